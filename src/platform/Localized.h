#pragma once

#include <QString>

// The localized-string lookup: the text the loaded translations hold for
// context "." name (e.g. "App.kFileQuit"), else the default.
QString GetLocalizedString(const char* context, const char* name, const char* defaultText = "");

// The same for a text that counts n things: the translations hold its forms by the
// language's plural rules (Qt Linguist's numerus forms), %n standing for the number;
// without one, `one` stands for 1 and `other` for any other number, %n replaced likewise.
QString GetLocalizedCount(const char* context, const char* name, int n, const char* one, const char* other);

// Declares and defines one localizable constant of a class as a static function:
//   LOCALIZED_TEXT(App, kFileQuit, "&Quit")
#define LOCALIZED_TEXT_DECL(name) static QString name()
#define LOCALIZED_TEXT(cls, name, def) \
    QString cls::name() { return GetLocalizedString(#cls, #name, def); }
// The same, with the texts kept under another class's context.
#define LOCALIZED_TEXT_IN(cls, context, name, def) \
    QString cls::name() { return GetLocalizedString(#context, #name, def); }
// A counted text, the same way: LOCALIZED_COUNT(NetworkText, lkNoAnswer, "... %n second", "... %n seconds")
#define LOCALIZED_COUNT_DECL(name) static QString name(int n)
#define LOCALIZED_COUNT(cls, name, one, other) \
    QString cls::name(int n) { return GetLocalizedCount(#cls, #name, n, one, other); }
#define LOCALIZED_COUNT_IN(cls, context, name, one, other) \
    QString cls::name(int n) { return GetLocalizedCount(#context, #name, n, one, other); }
