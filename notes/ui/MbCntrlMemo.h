#pragma once
// The memo position helpers over a plain multi-line edit control (unit
// MbCntrl, widget side): selection, top row and caret in the system's offsets
// (a line break counts two), font sizing, and the checkpoint stack applied
// to a control. Every caller goes through these, so Qt positions never leak.
#include "notes/MbCntrl.h"
#include "notes/MemoChkPt.h"

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPoint;
class QWidget;
class QFont;

namespace MbCntrl {

// The most text an editor holds; typing and pasting stop there.
constexpr int MaxMemoTextLength = 1048576;

QStringList MemoLines(const QPlainTextEdit *Memo);
int GetSelStart(const QPlainTextEdit *Memo);
int GetSelLength(const QPlainTextEdit *Memo);
// Selects Length characters from SelStart (system offsets, clamped to the text).
void SetSelection(QPlainTextEdit *Memo, int SelStart, int SelLength);
void SetSelStart(QPlainTextEdit *Memo, int SelStart);
// Row (0-based) shown at the top of the control.
int FirstVisibleRow(const QPlainTextEdit *Memo);
// Scrolls so that Row is the top row when the text allows.
void ScrollRowToTop(QPlainTextEdit *Memo, int Row);
// The caret made visible (the edit control's scroll-caret request).
void MemoPositionCaret(QPlainTextEdit *Memo);
// Caret to the end and into view, then to SelStart and into view, so that the
// row of SelStart comes to the top when the text allows.
void MemoPositionBox(QPlainTextEdit *Memo, int SelStart);

// Caller is a trail for diagnostics.
void MemoSavePosition(const QString &Caller, const QPlainTextEdit *Memo, TMemoTextPosition &Position);
void MemoRestorePosition(const QString &Caller, QPlainTextEdit *Memo, const TMemoTextPosition &Position, bool Focus);

// Drops leading lines made only of blanks and sets the font.
void MemoInit(QPlainTextEdit *Memo, const QFont &Font);
// Height of "Ag" and width of "X" in the font.
void GetTextSizeForFont(const QFont &Font, int &Width, int &Height);
int NumberOfLinesInWindow(const QPlainTextEdit *Memo);
int MemoLineHeight(const QPlainTextEdit *Memo);
// The system offset under a client point, at most the text length - 1.
int MemoMouseCaretToSelStart(const QPlainTextEdit *Memo, const QPoint &Point);

// Checkpoints of a control: the whole text, selection and top row.
void CheckPointMemoPush(TCheckPointMemo &Stack, const QPlainTextEdit *Memo, const QString &UserData);
bool CheckPointMemoPop(TCheckPointMemo &Stack, QPlainTextEdit *Memo, QString &UserData);

} // namespace MbCntrl
