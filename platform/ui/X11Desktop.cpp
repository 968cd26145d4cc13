// Xlib's headers define macros (None, Bool, Status, KeyPress...) that clash
// with Qt's names: this file stays out of unity batches and includes them last.
#include "platform/ui/X11Desktop.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace X11Desktop {

namespace {

// Windows vanish between one request and the next; their errors are noted
// here instead of ending the program through Xlib's default handler.
int LastError = 0;

// Xlib ignores the returned value. The code stays in LastError until a trap or ClientList clears
// it.
int NoteError(Display *, XErrorEvent *event)
{
    LastError = event->error_code;
    return 0;
}

// Holds our handler for one round of requests and syncs before handing the
// previous one back, so every error of the round reaches ours.
class TErrorTrap {
public:
    // LastError is shared, and a new trap sets it to zero, so traps must not be nested: an inner
    // one would wipe out what the outer one had noted.
    explicit TErrorTrap(Display *display) : display_(display)
    {
        LastError = 0;
        previous_ = XSetErrorHandler(&NoteError);
    }
    ~TErrorTrap()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    bool Failed()
    {
        // Requests are buffered and their errors arrive later; the sync waits until the server has
        // handled them all. The error stays noted afterwards, so a second call reports it again.
        XSync(display_, False);
        return LastError != 0;
    }

private:
    Display *display_;
    int (*previous_)(Display *, XErrorEvent *);
};

} // namespace

// The state of one connection. The atoms are looked up once on opening and hold for as long as the
// connection does; the display is closed by TConnection's destructor.
struct TConnection::TData {
    Display *display = nullptr;
    Window root = 0;
    bool xtest = false;
    Atom clientList = 0, activeWindow = 0, wmName = 0, utf8 = 0, supported = 0;

    // A property's items (format 32 items arrive as longs); empty when unset.
    QList<unsigned long> LongProperty(Window window, Atom property, Atom type)
    {
        QList<unsigned long> out;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        // The length counts 32-bit units, so at most 4096 items are read. A property of another
        // type also returns Success, but without its items, hence the check of the type.
        if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && actualType == type && format == 32) {
            const auto *items = reinterpret_cast<const unsigned long *>(data);
            for (unsigned long i = 0; i < count; ++i)
                out.append(items[i]);
        }
        // Xlib may hand back a buffer even when there are no items or the type differs, so it is
        // freed outside the check.
        if (data)
            XFree(data);
        return out;
    }

    // Prefers the UTF-8 title and falls back to the older WM_NAME, read as Latin-1, when that is
    // missing or empty. The length of 1024 units allows 4096 bytes.
    QString Title(Window window)
    {
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        QString title;
        if (XGetWindowProperty(display, window, wmName, 0, 1024, False, utf8, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && actualType == utf8 && format == 8)
            title = QString::fromUtf8(reinterpret_cast<const char *>(data), int(count));
        if (data)
            XFree(data);
        if (title.isEmpty()) {
            char *name = nullptr;
            if (XFetchName(display, window, &name) && name)
                title = QString::fromLatin1(name);
            if (name)
                XFree(name);
        }
        return title;
    }

    QString ClassName(Window window)
    {
        XClassHint hint{nullptr, nullptr};
        QString name;
        if (XGetClassHint(display, window, &hint)) {
            if (hint.res_class)
                name = QString::fromLocal8Bit(hint.res_class);
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
        return name;
    }

    // Asks afresh on each call, so a window manager started or replaced meanwhile is noticed. With
    // no list on the root window the answer is false, and Activate then moves the focus itself.
    bool WindowManagerActivates()
    {
        return LongProperty(root, supported, XA_ATOM).contains(activeWindow);
    }

    // The window holding the keyboard focus, or 0 for none and for the
    // pointer's window.
    Window FocusWindow()
    {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        // None is already 0, while PointerRoot is a special value and no window that could be
        // walked up from.
        return focus == PointerRoot ? 0 : focus;
    }

    // Whether Ancestor is Window or holds it.
    bool Holds(Window ancestor, Window window)
    {
        // Climbs from the inner window to the root, since the focus often sits in a child of the
        // client window. Each step asks the server; a window that vanishes on the way ends the
        // climb with false.
        while (window != 0 && window != root) {
            if (window == ancestor)
                return true;
            Window rootReturn = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(display, window, &rootReturn, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            window = parent;
        }
        return false;
    }
};

TConnection::TConnection(std::unique_ptr<TData> data) : d(std::move(data)) {}

TConnection::~TConnection()
{
    if (d && d->display)
        XCloseDisplay(d->display);
}

// Refuses on any Qt platform but xcb, even where an X server could be reached; OpenDisplay skips
// that check.
std::unique_ptr<TConnection> TConnection::Open(const QByteArray &displayName)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return OpenDisplay(displayName);
}

std::unique_ptr<TConnection> TConnection::OpenDisplay(const QByteArray &displayName)
{
    // For a null name Xlib takes the display from DISPLAY.
    Display *display = XOpenDisplay(displayName.isEmpty() ? nullptr : displayName.constData());
    if (!display)
        return nullptr;
    auto data = std::make_unique<TData>();
    data->display = display;
    data->root = DefaultRootWindow(display);
    int event = 0, error = 0, major = 0, minor = 0;
    // The connection is useful without XTEST too: just SendCtrlV refuses then.
    data->xtest = XTestQueryExtension(display, &event, &error, &major, &minor);
    // False creates an atom that does not exist yet, so these are valid even before a window
    // manager has started.
    data->clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
    data->activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    data->wmName = XInternAtom(display, "_NET_WM_NAME", False);
    data->utf8 = XInternAtom(display, "UTF8_STRING", False);
    data->supported = XInternAtom(display, "_NET_SUPPORTED", False);
    return std::unique_ptr<TConnection>(new TConnection(std::move(data)));
}

QList<TClientWindow> TConnection::ClientList()
{
    TErrorTrap trap(d->display);
    QList<TClientWindow> out;
    for (unsigned long window : d->LongProperty(d->root, d->clientList, XA_WINDOW)) {
        TClientWindow item{d->ClassName(window), d->Title(window), quintptr(window)};
        // Failed waits for the server, so an error here belongs to this window, which is then left
        // out.
        if (!trap.Failed())
            out.append(item);
        // Cleared so that one vanished window does not drop those after it.
        LastError = 0;
    }
    return out;
}

// Gives the listed client that is, or contains, the focus window. The result is 0 when nothing has
// the focus, when no listed client holds it, or when a request failed.
quintptr TConnection::FocusedClient()
{
    TErrorTrap trap(d->display);
    const Window focus = d->FocusWindow();
    if (focus == 0)
        return 0;
    for (unsigned long window : d->LongProperty(d->root, d->clientList, XA_WINDOW))
        if (d->Holds(window, focus))
            return trap.Failed() ? 0 : quintptr(window);
    return 0;
}

bool TConnection::Activate(quintptr window, int waitMs)
{
    {
        // The trap ends with this block, before the loop below calls FocusedClient, which sets its
        // own.
        TErrorTrap trap(d->display);
        if (d->WindowManagerActivates()) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = Window(window);
            event.xclient.message_type = d->activeWindow;
            event.xclient.format = 32;
            event.xclient.data.l[0] = 2;   // asked for by the user, through a tool acting for them
            event.xclient.data.l[1] = CurrentTime;
            // Goes to the root window with the masks a window manager selects. No error comes back
            // for a handle that is gone, so on this path just the wait below can tell.
            XSendEvent(d->display, d->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        } else {
            // With no manager to ask, the window is raised and focused directly; a vanished or
            // unmapped one causes an error that the trap catches.
            XRaiseWindow(d->display, Window(window));
            XSetInputFocus(d->display, Window(window), RevertToParent, CurrentTime);
        }
        if (trap.Failed())
            return false;
    }
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        // Success means the focus has really arrived. It is tested before the deadline, so even a
        // wait of 0 gets one look.
        if (FocusedClient() == window)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

bool TConnection::SendCtrlV(quintptr window)
{
    // XTEST keys go to whatever has the focus, so the target must hold it right before they are
    // sent. Zero is refused separately because FocusedClient also returns 0 for "none" and would
    // match it.
    if (!d->xtest || window == 0 || FocusedClient() != window)
        return false;
    const KeyCode control = XKeysymToKeycode(d->display, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(d->display, XK_v);
    // A key code of 0 means the current keyboard layout has no such key.
    if (control == 0 || v == 0)
        return false;
    TErrorTrap trap(d->display);
    // Control goes down first and comes up last, so that V arrives as Ctrl+V; without the releases
    // the keys would stay held down.
    XTestFakeKeyEvent(d->display, control, True, CurrentTime);
    XTestFakeKeyEvent(d->display, v, True, CurrentTime);
    XTestFakeKeyEvent(d->display, v, False, CurrentTime);
    XTestFakeKeyEvent(d->display, control, False, CurrentTime);
    // True says that the server took the keys, not that the program has pasted.
    return !trap.Failed();
}

} // namespace X11Desktop
