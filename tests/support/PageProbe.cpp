/*
 * Test helpers that read a web page back by running script in it and running Qt's event loop until
 * an answer or a condition arrives. Evaluate underlies the page queries, so each one waits on its
 * own time-out and yields an invalid QVariant when the page stays silent. WaitForMapPage and
 * ClickUntilHeard poll with pauses between turns, while RunUntil spins the loop without them.
 */
#include "support/PageProbe.h"

#include "platform/HTMLViewer.h"
#include "platform/UrlCodec.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace PageProbe {

QVariant Evaluate(HTMLViewer& view, const QString& script, int timeoutMs)
{
    // The answer may come after we stopped waiting: it must find its place still there.
    struct Answer {
        QVariant value;
        bool done = false;
    };
    auto answer = std::make_shared<Answer>();
    view.page()->runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
    });
    // qWaitFor processes events between its checks, which is what lets the callback run while we
    // wait.
    if (!QTest::qWaitFor([&] { return answer->done; }, timeoutMs))
        return QVariant();
    return answer->value;
}

bool WaitForMapPage(HTMLViewer& view, int timeoutMs)
{
    // Script sent while the page still loads slows its loading down: ask seldom.
    QElapsedTimer clock;
    clock.start();
    do {
        // Each check is an Evaluate with its ten-second default, so a page that never answers can
        // stretch the whole wait past timeoutMs; the do-while checks once even at a time-out of
        // zero.
        if (Evaluate(view, QStringLiteral("!!(window.LumetraMap && LumetraMap.state().channel)")).toBool())
            return true;
        QTest::qWait(100);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

bool RunUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    // The 1 ms timer re-checks the condition about once per loop turn, so the loop quits soon
    // after the condition first holds.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

QString OnFirstClick(const QString& script)
{
    return QStringLiteral("document.addEventListener('click', function (e) {"
                          " if (!e.isTrusted) return;"
                          " if (window.clicked) { e.preventDefault(); return; }"
                          " window.clicked = true; %1; });")
        .arg(script);
}

bool ClickUntilHeard(HTMLViewer& view, int timeoutMs)
{
    bool clicked = false;
    bool loading = false;
    const QMetaObject::Connection started
        = QObject::connect(view.page(), &QWebEnginePage::loadStarted, [&] { loading = clicked; });
    // The lambda refers to these locals, so the connection is cut on every way out of the
    // function.
    const auto disconnect = qScopeGuard([&] { QObject::disconnect(started); });
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (loading || Evaluate(view, QStringLiteral("!!window.clicked")).toBool())
            return true;
        QTest::mouseClick(view.focusProxy(), Qt::LeftButton, {}, QPoint(100, 100));
        clicked = true;
        // A click the page heard shows within a few passes; one it did not costs a repeat.
        (void)QTest::qWaitFor([&] { return loading; }, 200);
    }
    return false;
}

QVariantMap MapState(HTMLViewer& view)
{
    return Evaluate(view, QStringLiteral("LumetraMap.state()")).toMap();
}

QVariantMap SettledState(HTMLViewer& view)
{
    Evaluate(view, QStringLiteral("0"));
    return MapState(view);
}

void SendAlertProbe(HTMLViewer& view, const QString& text)
{
    // "x" is where hostile markup's images point in the tests: their errors come first.
    Evaluate(view, QStringLiteral("(function(){var i=new Image();"
                                  "i.onerror=function(){alert(decodeURIComponent('%1'));};"
                                  "i.src='x'; return 1;})()")
                       .arg(EncodeURLComponent(text)));
}

}  // namespace PageProbe
