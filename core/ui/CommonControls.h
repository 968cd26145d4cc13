#pragma once
// Small helpers every form shares for its controls: the owner-drawn tab
// painter, the control line height, edit-box and speed-button defaults, the
// page keys (Ctrl+Tab) and the text search of a text box.
#include "core/KyvTypes.h"
#include "core/MsgIds.h"

#include <QColor>
#include <QRect>
#include <QString>

class QLineEdit;
class QPainter;
class QListWidget;
class QTabBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace Common {

// The program's colours are stored as 0x00BBGGRR.
QColor ToQColor(TColor Colour);

// Draws tab Index of TabControl into Rect: the active tab on the tab
// highlight colour, the others on the tab background; the caption in a
// colour that stays readable on it, at (Rect.left + 2, Rect.top + 5).
void TabControlDrawTabRtn(QPainter &Painter, QTabBar *TabControl, int Index, const QRect &Rect, bool Active);
// From now on TabControl is drawn by TabControlDrawTabRtn, every tab in its
// own place and the current tab as active; repaints it.
void TabControlRefresh(QTabBar *TabControl);

// The line height of the interface's controls: "Ag" in the menu font, plus
// a quarter.
int TextHeightForControl();
// Shows N on a speed button in a font half the button's width (at most 16).
void SetFontSizeNumber(QToolButton *SpeedButton, int N);
// The menu font and the editor background; a box too low for the font
// grows to the font height + 7.
void SetEditBoxDefaults(QLineEdit *Edit);

// Ctrl+Tab shows the page after the active one, Ctrl+Shift+Tab the page
// before it (both wrap); true when the key was one of them.
bool NextTabPage(QTabWidget *PageControl, int Key, Qt::KeyboardModifiers Shift);
// Makes Sheet the active page; the page control's change handler runs.
// A page control nobody listens to is reported (the page changes anyway).
void SetActivePageForPageControl(QTabWidget *PageControl, QWidget *Sheet);
// The keyboard selector over a check list, shown modally; the ticks chosen
// there are set in CheckListBox.
void DoCheckList(QListWidget *CheckListBox, Msgs::TMessageId SelectType, bool MultiSelect, QWidget *Owner);

// Raises and activates Form, unless it is null, or the main window exists
// and the program's message dialog is showing, or the main window has
// finished its first showing while bringing to front is switched off.
void FormBringToFront(QWidget *Form);

// The position of SearchStr in Box's text from SelStart, else from the
// start; -1 when absent or when the match is the one already selected
// (nearer to SelStart than its own length). Box offers
// FindText(SearchStr, Start) giving the position or -1.
template <class TBox>
int FindTextLocation(const QString &SearchStr, TBox &Box, int SelStart)
{
    int found = Box.FindText(SearchStr, SelStart);
    if (found < 0)
        found = Box.FindText(SearchStr, 0);
    const int distance = found > SelStart ? found - SelStart : SelStart - found;
    if (found < 0 || distance < SearchStr.size())
        return -1;
    return found;
}

} // namespace Common
