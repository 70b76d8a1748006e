/*
 * Drops the user's input to the windows visible when the block is made, and shows a busy cursor
 * until it is destroyed. An application-wide event filter does the dropping. windowOf finds the
 * top-level window an event is for, and TakesInput lets input through to a modal window or popup
 * that was not among the recorded windows.
 */
#include "platform/InputBlock.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace {

QWidget* windowOf(QObject* watched)
{
    if (auto* widget = qobject_cast<QWidget*>(watched))
        return widget->window();
    if (auto* window = qobject_cast<QWindow*>(watched)) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == window)
                return top;
    }
    // An object in no known window maps to null, and its input is dropped.
    return nullptr;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

} // namespace

InputBlock::InputBlock()
{
    // QPointer entries turn null if a recorded window is deleted during the wait.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible())
            mWaiting << top;
    QCoreApplication::instance()->installEventFilter(this);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

InputBlock::~InputBlock()
{
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

bool InputBlock::TakesInput(QObject* watched) const
{
    QWidget* window = windowOf(watched);
    if (!window || mWaiting.contains(window))
        return false;
    return window->windowModality() != Qt::NonModal || window->windowType() == Qt::Popup;
}

bool InputBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (!isInput(event->type()))
        return false;
    // Input the program itself posts is not spontaneous and is dropped too; spontaneous input
    // reaches only a window that takes it.
    return !(event->spontaneous() && TakesInput(watched));
}
