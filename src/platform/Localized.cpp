#include "platform/Localized.h"

#include <QCoreApplication>

QString GetLocalizedString(const char* context, const char* name, const char* defaultText)
{
    // Qt answers a missing translation with the source text itself, here the constant's name.
    const QString text = QCoreApplication::translate(context, name);
    if (text == QLatin1String(name))
        return QString::fromUtf8(defaultText);
    return text;
}

QString GetLocalizedCount(const char* context, const char* name, int n, const char* one, const char* other)
{
    const QString text = QCoreApplication::translate(context, name, nullptr, n);
    if (text == QLatin1String(name))
        return QString::fromUtf8(n == 1 ? one : other).replace(QLatin1String("%n"), QString::number(n));
    return text;
}
