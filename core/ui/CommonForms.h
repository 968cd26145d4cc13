#pragma once
// Form conventions shared by every form of the program. SetFormDefaults
// gives a form the program's look with no code of its own: the standard
// font, the button captions of the interface language, "&" hot keys that
// never collide on one tab page, hints shortened and broken into lines,
// captions shrunk to fit, the window colours, the form grown to hold its
// controls, scaled for the monitor and centred.
#include <QList>
#include <QSet>
#include <QString>

class QFont;
class QWidget;

namespace Common {

// The characters used as hot keys, one set per tab page index (controls not
// on a tab sheet count as page 0). One set of tables lives for one form set-up.
using THotKeys = QList<QSet<QChar>>;

// The caption with a hot key. A caption that has one keeps it and blocks its
// character (as written) on the page; otherwise the first letter or digit,
// upper-cased, not yet used on the page gets the "&" (never the last
// character). Parent decides the page: its index when it is a tab sheet.
QString AddHotKey(THotKeys &HotKeys, const QString &Text, const QWidget *Parent);

// The hint as shown: "\n" as a line break, no "&", only the part before a
// "|", and a hint of more than 50 characters broken at blanks into lines of
// about 25, after an empty first line.
QString FmtHint(const QString &Hint);

// Shrinks Font one point at a time until Caption fits Width x Height (each
// less a 2-pixel margin), never below 3 points. A font smaller than the menu
// font first grows to it; Height is held between 20 and 25, scaled for the
// monitor. Form is the form the control sits on (may be null); its font is
// left as it was.
void AutoFontSize(QWidget *Form, QFont &Font, int Width, int Height, const QString &Caption);

// When Standard: the standard menu font's name and style, Size and black.
void SetStandardFont(bool Standard, QFont &Font, int Size);
// The form's client area in cream.
void SetFormColour(QWidget *Form);
// Tool tips in the form's font at the menu font size.
void SetHintFontSize(QWidget *Form);

// Applies the program's conventions to Form and every control on it.
void SetFormDefaults(QWidget *Form);

// The width of the last OK button styled (read by the system report).
int LastOkButtonWidth();

// A dialog of fixed design that SetFormDefaults set up while the main window
// exists becomes the main window's modal form (ModalForm, ModalWidth,
// ModalHeight) and keeps that size: every resize of it comes here. While it
// shows, a resize is put back; a size given before it shows (its own set-up,
// the fit to the screen) becomes the size it keeps. Forms with a layout,
// never sized, or the video form are not recorded.
void OnFormResize(QWidget *Sender);
// The record is cleared when a modal form closes.
void ClearModalForm();

} // namespace Common
