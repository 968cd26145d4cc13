/*
 * Reads and sets the selection, top row and caret of a plain text edit in system offsets, where a
 * line break counts two while Qt counts one. Offsets are converted against the control's current
 * text on the way in and out, so a stored offset fits only the text it was taken from. Saving and
 * restoring a position, and the checkpoint push and pop, are built on the same selection and
 * scroll helpers. Setting a selection can move the view, so the top row is set after it.
 */
#include "notes/ui/MbCntrlMemo.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace MbCntrl {

// An empty memo gives no lines at all, where split alone would give one empty line. Text ending in
// a break gives a last empty line.
QStringList MemoLines(const QPlainTextEdit *Memo)
{
    const QString text = Memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// The lower end of the selection, whichever end the caret is at.
int GetSelStart(const QPlainTextEdit *Memo)
{
    return QtToSystemPosition(Memo->toPlainText(), Memo->textCursor().selectionStart());
}

// Both ends are converted before subtracting, because the breaks inside the selection add to its
// length: "b", a break and "c" are 3 Qt characters but 4 here.
int GetSelLength(const QPlainTextEdit *Memo)
{
    const QString text = Memo->toPlainText();
    const QTextCursor cursor = Memo->textCursor();
    return QtToSystemPosition(text, cursor.selectionEnd()) - QtToSystemPosition(text, cursor.selectionStart());
}

// Negative arguments count as 0. In "ab", break, "cd" the system offset 4 is the "c", Qt position
// 3. The anchor goes to the start and the caret to the end of the selection.
void SetSelection(QPlainTextEdit *Memo, int SelStart, int SelLength)
{
    const QString text = Memo->toPlainText();
    const int start = SystemToQtPosition(text, std::max(SelStart, 0));
    const int end = SystemToQtPosition(text, std::max(SelStart, 0) + std::max(SelLength, 0));
    QTextCursor cursor(Memo->document());
    cursor.setPosition(start);
    cursor.setPosition(std::max(end, start), QTextCursor::KeepAnchor);
    Memo->setTextCursor(cursor);
}

void SetSelStart(QPlainTextEdit *Memo, int SelStart) { SetSelection(Memo, SelStart, 0); }

int FirstVisibleRow(const QPlainTextEdit *Memo)
{
    // Without word wrap a row is a block, and the vertical scroll bar of a
    // plain text edit counts blocks.
    return Memo->verticalScrollBar()->value();
}

// The scroll bar limits the value to its own range, so near the end of the text the row may stay
// below the top.
void ScrollRowToTop(QPlainTextEdit *Memo, int Row) { Memo->verticalScrollBar()->setValue(std::max(Row, 0)); }

void MemoPositionCaret(QPlainTextEdit *Memo) { Memo->ensureCursorVisible(); }

void MemoPositionBox(QPlainTextEdit *Memo, int SelStart)
{
    QTextCursor cursor = Memo->textCursor();
    cursor.movePosition(QTextCursor::End);
    Memo->setTextCursor(cursor);
    Memo->ensureCursorVisible();
    SetSelStart(Memo, SelStart);
    const QStringList lines = MemoLines(Memo);
    int column = 1, row = 0;
    MapSelStart2ColumnRow(lines, SelStart, column, row);
    ScrollRowToTop(Memo, row);
    Memo->ensureCursorVisible();
}

void MemoSavePosition(const QString &, const QPlainTextEdit *Memo, TMemoTextPosition &Position)
{
    Position.SelStart = GetSelStart(Memo);
    Position.SelLength = GetSelLength(Memo);
    // The top row is kept as the offset of its first character, hence column 1; restoring maps it
    // back to a row.
    Position.FirstVisibleOffset = MapColumnRow2SelStart(MemoLines(Memo), 1, FirstVisibleRow(Memo));
}

void MemoRestorePosition(const QString &, QPlainTextEdit *Memo, const TMemoTextPosition &Position, bool Focus)
{
    int column = 1, row = 0;
    MapSelStart2ColumnRow(MemoLines(Memo), Position.FirstVisibleOffset, column, row);
    SetSelection(Memo, Position.SelStart, Position.SelLength);
    ScrollRowToTop(Memo, row);
    if (Focus)
        Memo->setFocus();
}

// Stops at the first line that is empty or holds anything but spaces, so of "  ", "", "a" only the
// first goes. The text is set again only when a line was dropped, as setPlainText resets the caret
// and the undo history.
void MemoInit(QPlainTextEdit *Memo, const QFont &Font)
{
    QStringList lines = MemoLines(Memo);
    int blank = 0;
    while (blank < lines.size() && !lines[blank].isEmpty() && lines[blank].trimmed().isEmpty() &&
           lines[blank].count(u' ') == lines[blank].size())
        ++blank;
    if (blank > 0) {
        lines.erase(lines.begin(), lines.begin() + blank);
        Memo->setPlainText(lines.join(u'\n'));
    }
    Memo->setFont(Font);
    Memo->viewport()->update();
}

void GetTextSizeForFont(const QFont &Font, int &Width, int &Height)
{
    const QFontMetrics metrics(Font);
    Height = metrics.boundingRect(QStringLiteral("Ag")).height();
    Width = metrics.horizontalAdvance(QStringLiteral("X"));
}

// A viewport of 100 pixels with 16 pixel text gives 85 / 16 = 5 lines. A font without height gives
// 10, which avoids dividing by zero.
int NumberOfLinesInWindow(const QPlainTextEdit *Memo)
{
    int width = 0, height = 0;
    GetTextSizeForFont(Memo->font(), width, height);
    if (height <= 0)
        return 10;
    return (Memo->viewport()->height() - height + 1) / height;
}

// Shares the viewport height among the lines: 100 pixels and 5 lines give 20. A viewport too low
// for one line counts as a single line.
int MemoLineHeight(const QPlainTextEdit *Memo)
{
    const int lines = NumberOfLinesInWindow(Memo);
    const int client = Memo->viewport()->height();
    return lines < 1 ? client : client / lines;
}

int MemoMouseCaretToSelStart(const QPlainTextEdit *Memo, const QPoint &Point)
{
    const QString text = Memo->toPlainText();
    const int offset = QtToSystemPosition(text, Memo->cursorForPosition(Point).position());
    const int total = QtToSystemPosition(text, int(text.size()));
    // In "abc" a click past the end gives 2, not 3. Empty text makes the upper limit -1, which the
    // outer max turns into 0.
    return std::max(std::min(offset, total - 1), 0);
}

void CheckPointMemoPush(TCheckPointMemo &Stack, const QPlainTextEdit *Memo, const QString &UserData)
{
    TCheckPoint entry;
    entry.UserData = UserData;
    entry.Text = Memo->toPlainText();
    entry.FirstLine = FirstVisibleRow(Memo);
    entry.TextSelStart = GetSelStart(Memo);
    entry.TextSelLength = GetSelLength(Memo);
    Stack.Push(entry);
}

// With nothing on the stack the memo and UserData stay as they were.
bool CheckPointMemoPop(TCheckPointMemo &Stack, QPlainTextEdit *Memo, QString &UserData)
{
    TCheckPoint entry;
    if (!Stack.Pop(entry))
        return false;
    // The text must come first, since the stored row and offsets refer to it and setPlainText
    // resets both caret and view.
    Memo->setPlainText(entry.Text);
    UserData = entry.UserData;
    ScrollRowToTop(Memo, entry.FirstLine);
    SetSelection(Memo, entry.TextSelStart, entry.TextSelLength);
    // Selecting may have scrolled to the caret, so the row is set again; the caret is then brought
    // into view if it lies outside.
    ScrollRowToTop(Memo, entry.FirstLine);
    MemoPositionCaret(Memo);
    return true;
}

} // namespace MbCntrl
