#pragma once
// The pop-up (floating window): a frameless tool-tip window over the text
// the pointer rests on, showing the verses of a reference, a note, one
// footnote, a lexicon entry, a parsing description or a picture. The hover
// logic that decides when one opens is FloatHover's; what it shows is
// FloatExt's. This unit makes the window, fills its text box, offers the
// same text in the other modules of its kind as tabs, places it inside the
// main window, and handles its keys, mouse and menu.
#include "core/KyvTypes.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "textwin/MwpCntrl.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QTabBar;
class TMdiChild;
class TRichBox;

class TFloatingWindow : public QWidget {
    Q_OBJECT
public:
    explicit TFloatingWindow(QWidget *Owner);
    ~TFloatingWindow() override;

    TAltVersion AltVersion;
    int DefaultTabHeight = 0;
    THT HT;
    int Id = -1;
    TRichBox *MwpBox = nullptr;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    int NoteNmbr = 0;
    bool MultiLineTabs = false;
    TMwpCntrl MwpCntrl;

    QWidget *TabControlPanel = nullptr;
    QTabBar *TabControl = nullptr;
    QLabel *Image = nullptr;
    QMenu *Popup = nullptr;
    QAction *PopMenuClipboardCopy = nullptr;
    QAction *PopMenuClipBoardAppend = nullptr;
    QAction *PopMenuHelp = nullptr;

    // Fills the box (or the picture) for HT; false when there is nothing.
    bool GetFloatingWindowText();
    void TabControlLoadTabs();
    void TabControlSuppress();
    // Shows HT again after a tab chose another module.
    void TabControlTabChange();
    void TabControlPositionWindow();
    // Selects the footnote marker (or other modifier) in the text.
    void FloatWindowCompletionRtn();
    // Sizes the window to its text (within two thirds of the main window).
    void SizeToText();
    bool IsPictureShown() const;

    // Keys and mouse of the pop-up (virtual-key codes; X, Y in the box).
    void MwpBoxKeyDown(int &Key, TShiftState Shift);
    void MwpBoxMouseDown(WinSys::TMouseButton Button, TShiftState Shift, int X, int Y);
    void MwpBoxMouseMove(TShiftState Shift, int X, int Y);
    void MwpBoxMouseUp(WinSys::TMouseButton Button, TShiftState Shift, int X, int Y);
    void PopMenuClipBoardAppendClick();
    void PopMenuClipboardCopyClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void keyPressEvent(QKeyEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

private:
    void CreateMWPBox();
    void FormInit();
    void TabControlChange(int Index);
    void LayOutBox();
    QList<int> tabPositions_;
};

namespace Float {

// Every mouse move over a text box: Box is the box, its window the owner of
// the pop-up. False: the caller closes all pop-ups.
bool MouseMoveRtn(TRichBox *Box, TShiftState Shift, int X, int Y, TNoteType NoteType, TNotePtr NotePtr,
                  int NoteNmbr, int Interval);
// Ctrl+Enter in Box: the pop-up for the text at the caret.
bool KeyBoardFloatingWindow(TRichBox *Box, int &Key, TShiftState Shift, const TCaret &Caret, TNoteType NoteType,
                            TNotePtr NotePtr, int NoteNmbr);
// The same for a text window's own box, after the hover delay: false when
// there is nothing to show.
bool MouseMoveRtn(TMdiChild *Child, TShiftState Shift, int X, int Y, int HoverDelay);
// Ctrl+Enter and the like in a text window: true when the pop-up took the key.
bool KeyBoardFloatingWindow(TMdiChild *Child, int &Key, TShiftState Shift);
// The hover timer's tick: makes, fills, places and shows the pop-up.
bool OpenFloatingWindow(TFloatingWindow *&Popup, bool &Retry);

// Placement inside the main window's frame: a pop-up sticking out past its
// right or bottom edge (less the margin, half the height of the tool bar and
// status line, at least 20 pixels) moves in.
QRect KeepInsideMainWindow(const QRect &Popup, const QRect &Main, int BarsHeight);
// The pop-up's top (on the screen): just below the hovered line (LineTop to
// LineBottom, exclusive), so that the line and the links on it stay in
// sight; above the line when below it the pop-up would run past the bottom
// of Area (the child-window area; empty: no limit). With room on neither
// side it ends at Area's bottom.
int FloatWindowTop(int PopupHeight, int LineTop, int LineBottom, const QRect &Area);
constexpr int FloatLineGap = 2;
// The pop-up's place on the screen: its top by FloatWindowTop over the part of
// Area inside Screen (the screen's available area; empty: no limit), then
// moved in wherever it still runs past an edge of Screen.
QRect PlaceFloatingWindow(const QRect &Popup, int LineTop, int LineBottom, const QRect &Area, const QRect &Screen);

// Installs the pop-up routines into the hooks of the text windows, the
// hover logic and the service tables.
void InstallFloat();

} // namespace Float
