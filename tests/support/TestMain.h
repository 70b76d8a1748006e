#pragma once

#include "platform/HTMLViewer.h"

#include <QApplication>
#include <QTest>

// What a test waits for gets half a minute: Qt's five seconds are too short for a web page
// to load while the suite runs eight programs at once beside other work. A condition that
// holds ends the wait at once; only a failing test waits it out.
constexpr int kConditionTimeoutMs = 30000;
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT((expr), kConditionTimeoutMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT((expr), (message), kConditionTimeoutMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT((expr), (expected), kConditionTimeoutMs)

// The main of a test that opens windows: the map page's address schemes are registered
// before the application object exists, as the program does it.
#define LUMETRA_TEST_MAIN(TestClass)                \
    int main(int argc, char** argv)                 \
    {                                               \
        HTMLViewer::RegisterSchemes();              \
        QApplication app(argc, argv);               \
        TestClass test;                             \
        return QTest::qExec(&test, argc, argv);     \
    }
