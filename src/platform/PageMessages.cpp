#include "platform/PageMessages.h"

#include "platform/Services.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>

int PageMessages::quietMilliseconds = 10000;
qint64 (*PageMessages::clock)() = [] {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return qint64(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
};

namespace {

// Every character a box starts a new line at.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

PageMessages::PageMessages(QObject* parent)
    : QObject(parent)
{ }

void PageMessages::Show(const QString& text)
{
    if (mExpected > 0) {
        --mExpected;
        mWaiting << Bounded(text);
        if (!mOpen)
            showWaiting();
        return;
    }
    if (mOpen)
        return;
    earn();
    if (mAllowance == 0)
        return;
    --mAllowance;
    mWaiting << Bounded(text);
    showWaiting();
}

void PageMessages::showWaiting()
{
    mOpen = true;
    // The box runs the event loop: the view, and this with it, may be gone when it closes.
    const QPointer<PageMessages> alive(this);
    while (!mWaiting.isEmpty()) {
        Services::instance().MsgBox(mWaiting.takeFirst(), qobject_cast<QWidget*>(parent()));
        if (!alive)
            return;
    }
    mOpen = false;
    mQuietSince = clock();
}

void PageMessages::Restart()
{
    mAllowance = Burst;
    mExpected = 0;
}

void PageMessages::Expect()
{
    ++mExpected;
}

void PageMessages::earn()
{
    const qint64 earned = (clock() - mQuietSince) / std::max(quietMilliseconds, 1);
    if (earned == 0)
        return;
    mAllowance = int(std::min<qint64>(Burst, mAllowance + earned));
    mQuietSince += earned * std::max(quietMilliseconds, 1);
}

QString PageMessages::Bounded(const QString& text, qsizetype maxCharacters)
{
    // Laying out a long text takes the box minutes; lines past the screen hide its button.
    qsizetype end = std::min(text.size(), maxCharacters);
    int lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        if (!isLineBreak(text.at(i)))
            continue;
        if (++lines > MaxLines)
            end = i;
        // "\r\n" is one break.
        else if (text.at(i) == u'\r' && i + 1 < end && text.at(i + 1) == u'\n')
            ++i;
    }
    if (end == text.size())
        return text;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}
