/*
 * Reads X11 window properties through Qt's own xcb connection and drives the pointer and keyboard
 * by running xdotool. Each query interns a property's atom by name and reads the property as
 * 32-bit values, which the Motif, size, transient, atom-list and managed checks decode; a missing
 * property gives an empty list and default results. Available must hold before other calls, since
 * the rest use the connection unchecked.
 */
#include "X11Probe.h"

#include <QGuiApplication>
#include <QProcess>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace X11Probe {

namespace {

// Bits of the _MOTIF_WM_HINTS flags word that put the functions and decorations fields in force;
// bit 0 of either field means all of them.
constexpr uint32_t kHintsFunctions = 1u << 0;
constexpr uint32_t kHintsDecorations = 1u << 1;
constexpr uint32_t kAll = 1u << 0;
// WM_NORMAL_HINTS: flags, then 4 obsolete fields, then the minimum and maximum sizes.
constexpr uint32_t kMinSize = 1u << 4;
constexpr uint32_t kMaxSize = 1u << 5;

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// xcb replies are allocated with malloc and must be released with free, which this deleter does
// for Reply.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, Free>;

// Interns with only_if_exists false, so an unknown name is created rather than returned as none;
// none comes only when the reply fails.
xcb_atom_t atom(const char* name)
{
    xcb_connection_t* c = connection();
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QString atomName(xcb_atom_t a)
{
    xcb_connection_t* c = connection();
    Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr));
    if (!reply)
        return QString();
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

// The 32-bit values of a property, empty when it is missing.
QList<uint32_t> values(uint32_t window, xcb_atom_t property)
{
    xcb_connection_t* c = connection();
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, false, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr));
    QList<uint32_t> list;
    if (!reply || reply->format != 32)
        return list;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // For format 32 the value length comes in bytes, so dividing by 4 gives the number of values.
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < n; ++i)
        list << data[i];
    return list;
}

bool allows(bool named, uint32_t field, uint32_t bit)
{
    if (!named)
        return true;
    // With the all bit set, the listed bits are exceptions; otherwise they are the only allowed
    // ones. Functions 0x5 (all plus bit 2) forbids bit 2, while 0x4 allows bit 2 alone. A field
    // the flags do not name restricts nothing.
    return (field & kAll) ? !(field & bit) : (field & bit) != 0;
}

} // namespace

bool Available()
{
    return connection() != nullptr;
}

uint32_t WindowOf(const QWidget* widget)
{
    return uint32_t(widget->window()->winId());
}

bool WindowManagerRuns()
{
    xcb_connection_t* c = connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    // A window manager sets this property on the root window, so its presence is taken as one
    // running.
    return !values(root, atom("_NET_SUPPORTING_WM_CHECK")).isEmpty();
}

bool MotifHints::allowsFunction(uint32_t function) const
{
    return allows(flags & kHintsFunctions, functions, function);
}

bool MotifHints::namesDecorations() const
{
    return flags & kHintsDecorations;
}

bool MotifHints::allowsDecoration(uint32_t decoration) const
{
    return allows(flags & kHintsDecorations, decorations, decoration);
}

QString MotifHints::text() const
{
    if (!present)
        return QStringLiteral("none");
    return QStringLiteral("flags %1 functions %2 decorations %3")
        .arg(flags, 0, 16)
        .arg(functions, 0, 16)
        .arg(decorations, 0, 16);
}

MotifHints Motif(uint32_t window)
{
    const QList<uint32_t> v = values(window, atom("_MOTIF_WM_HINTS"));
    MotifHints hints;
    if (v.size() < 3)
        return hints;
    hints.present = true;
    hints.flags = v[0];
    hints.functions = v[1];
    hints.decorations = v[2];
    return hints;
}

SizeHints NormalHints(uint32_t window)
{
    const QList<uint32_t> v = values(window, XCB_ATOM_WM_NORMAL_HINTS);
    SizeHints hints;
    if (v.size() < 9)
        return hints;
    // Example: flags 0x30 set both bits, so values 5 and 6 give the minimum and 7 and 8 the
    // maximum.
    if (v[0] & kMinSize)
        hints.minimum = QSize(int(v[5]), int(v[6]));
    if (v[0] & kMaxSize)
        hints.maximum = QSize(int(v[7]), int(v[8]));
    return hints;
}

uint32_t TransientFor(uint32_t window)
{
    const QList<uint32_t> v = values(window, XCB_ATOM_WM_TRANSIENT_FOR);
    return v.isEmpty() ? 0 : v.first();
}

QStringList AtomNames(uint32_t window, const char* property)
{
    QStringList names;
    for (uint32_t a : values(window, atom(property)))
        names << atomName(a);
    return names;
}

bool Managed(uint32_t window)
{
    // The window manager sets WM_STATE on windows it manages, so its presence means the window is
    // managed.
    return !values(window, atom("WM_STATE")).isEmpty();
}

uint32_t CursorSerial()
{
    xcb_connection_t* c = connection();
    Reply<xcb_xfixes_get_cursor_image_reply_t> reply(
        xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr));
    // The serial changes with the cursor, so comparing two reads shows whether it changed; 0 when
    // no reply came.
    return reply ? reply->cursor_serial : 0;
}

bool MovePointer(const QWidget* widget, QPoint at)
{
    // Relative to the X window, wherever a window manager has put its frame.
    const QPoint p = widget->mapTo(widget->window(), at);
    // execute blocks until xdotool ends; only exit status 0 counts, so a missing tool or a failed
    // command gives false.
    return QProcess::execute(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(WindowOf(widget)),
                   QString::number(p.x()), QString::number(p.y())})
        == 0;
}

bool PressButton(bool down)
{
    return QProcess::execute(QStringLiteral("xdotool"),
               {down ? QStringLiteral("mousedown") : QStringLiteral("mouseup"), QStringLiteral("1")})
        == 0;
}

bool Activate(const QWidget* widget)
{
    // Without a window manager nobody but the client sets the focus.
    const QString how = WindowManagerRuns() ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus");
    // --sync makes xdotool wait until the window is active or focused before it exits.
    return QProcess::execute(QStringLiteral("xdotool"),
               {how, QStringLiteral("--sync"), QString::number(WindowOf(widget))})
        == 0;
}

bool PressKeys(const QString& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

} // namespace X11Probe
