#pragma once
// X11Desktop: the other programs' windows on an X11 desktop, as far as a
// program may reach them there: the window manager's client list
// (_NET_CLIENT_LIST) with each window's class (WM_CLASS) and title
// (_NET_WM_NAME, else WM_NAME), bringing one forward (_NET_ACTIVE_WINDOW, or
// a plain raise and focus where no window manager answers it), which one
// holds the keyboard focus, and Ctrl+V sent through the XTest extension.
//
// Keys sent through XTest go to whatever window holds the focus, so
// SendCtrlV checks the focus first and sends nothing unless the window it was
// asked for (or a window inside it) has it.
//
// Wayland lets no program list other programs' windows or send them keys;
// there Open() gives nothing and the callers keep their null behaviour.
#include <QList>
#include <QString>

#include <memory>

namespace X11Desktop {

struct TClientWindow {
    QString ClassName;   // WM_CLASS's class part
    QString Title;
    quintptr Handle = 0;
};

class TConnection {
public:
    // A connection of its own to the display the program shows on; null
    // unless the program runs on X11 (Qt's xcb platform) and the display
    // opens. DisplayName empty: $DISPLAY.
    static std::unique_ptr<TConnection> Open(const QByteArray &DisplayName = {});
    // The same without asking which platform Qt runs on (tests, tools).
    static std::unique_ptr<TConnection> OpenDisplay(const QByteArray &DisplayName = {});
    ~TConnection();
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;

    // The window manager's managed windows, oldest first; empty without a
    // window manager that keeps the list.
    QList<TClientWindow> ClientList();
    // Asks for Window to come forward and waits up to WaitMs for it to take
    // the focus; true when it has it.
    bool Activate(quintptr Window, int WaitMs = 1500);
    // The managed window that holds the keyboard focus (the focus may sit on
    // a window inside it); 0 when none does or the focus follows the pointer.
    quintptr FocusedClient();
    // Ctrl down, V down, V up, Ctrl up through XTest, only while Window holds
    // the focus; false when nothing was sent.
    bool SendCtrlV(quintptr Window);

private:
    struct TData;
    explicit TConnection(std::unique_ptr<TData> Data);
    std::unique_ptr<TData> d;
};

} // namespace X11Desktop
