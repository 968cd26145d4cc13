#pragma once
// WordProcessorPort: what the clipboard service needs of the desktop to paste
// into another running program: the list of top-level windows (class name,
// title, handle), raising one of them, which one has the keyboard focus, and
// sending it the paste keystroke.
//
// A Linux desktop offers no portable way to list other programs' windows or
// to send them keys, so the port in use is the null port: no windows, nothing
// raised, nothing sent. Tests install ports of their own with made-up window
// lists. A real port must send keys only to the window it was asked for, and
// only while that window has the focus: keystrokes that reach another window
// would paste the user's text into whatever program happens to be in front.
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

// The port in use; the null port until another is installed.
TPort &Port();
// Installs Port (the caller keeps it and uninstalls it with nullptr).
void SetPort(TPort *Port);

} // namespace WordProcessorPort
