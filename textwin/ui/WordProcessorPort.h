#pragma once
// WordProcessorPort: what the clipboard service needs of the desktop to paste
// into another running program: the list of top-level windows (class name,
// title, handle), raising one of them, which one has the keyboard focus, and
// sending it the paste keystroke.
//
// On X11 the port in use reaches the desktop through platform/X11Desktop (the
// window manager's client list, _NET_ACTIVE_WINDOW, XTest). Wayland lets no
// program list other programs' windows or send them keys, so there (and
// offscreen) the port is the null port: no windows, nothing raised, nothing
// sent. Tests install ports of their own with made-up window lists. A port
// sends keys only to the window it was asked for, and only while that window
// has the focus: keystrokes that reach another window would paste the user's
// text into whatever program happens to be in front.
#include <QList>
#include <QString>

namespace WordProcessorPort {

struct TWindow {
    QString ClassName;
    QString Title;
    quintptr Handle = 0;
};

class TPort {
public:
    virtual ~TPort();
    virtual QList<TWindow> TopLevelWindows() = 0;
    virtual bool BringWindowToTop(quintptr Window) = 0;
    // The window holding the keyboard focus; 0 when unknown.
    virtual quintptr FocusedWindow() = 0;
    // Ctrl down, V down, V up, Ctrl up, to Window; false when nothing was sent.
    virtual bool SendPasteKeySequence(quintptr Window) = 0;
};

// No windows, nothing raised, no focus known, nothing sent.
class TNullPort : public TPort {
public:
    QList<TWindow> TopLevelWindows() override { return {}; }
    bool BringWindowToTop(quintptr) override { return false; }
    quintptr FocusedWindow() override { return 0; }
    bool SendPasteKeySequence(quintptr) override { return false; }
};

// The port in use: an installed one, else the X11 port when the program shows
// on X11, else the null port.
TPort &Port();
// Installs Port (the caller keeps it and uninstalls it with nullptr).
void SetPort(TPort *Port);

// The class name the clipboard's word-processor table knows for an X11 window
// class: the table names the word processors by their classes on Windows.
// Other classes come back as they are.
QString TableClassName(const QString &X11Class);

} // namespace WordProcessorPort
