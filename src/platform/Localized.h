#pragma once

#include <QString>

// The localized-string lookup: the text the loaded translations hold for
// context "." name (e.g. "App.kFileQuit"), else the default.
QString GetLocalizedString(const char* context, const char* name, const char* defaultText = "");
// The same for a counted text: the translations' singular or plural form for count, its
// "%n" replaced by count.
QString GetLocalizedCount(const char* context, const char* name, int count, const char* defaultText);

// Declares and defines one localizable constant of a class as a static function:
//   LOCALIZED_TEXT(App, kFileQuit, "&Quit")
#define LOCALIZED_TEXT_DECL(name) static QString name()
#define LOCALIZED_TEXT(cls, name, def) \
    QString cls::name() { return GetLocalizedString(#cls, #name, def); }
// The same, with the texts kept under another class's context.
#define LOCALIZED_TEXT_IN(cls, context, name, def) \
    QString cls::name() { return GetLocalizedString(#context, #name, def); }
// A counted text, a static function of the count:
//   LOCALIZED_COUNT(CsvFiles, lkLineBreaks, "Line breaks: %n.")
#define LOCALIZED_COUNT_DECL(name) static QString name(int count)
#define LOCALIZED_COUNT(cls, name, def) \
    QString cls::name(int count) { return GetLocalizedCount(#cls, #name, count, def); }
