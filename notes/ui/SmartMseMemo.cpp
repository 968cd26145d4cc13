/*
 * Turns text and selection requests into cursor operations on a QPlainTextEdit held by plain
 * pointer.
 */
#include "notes/ui/SmartMseMemo.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace SmartMse {

QString TMemoText::Text() const { return memo_->toPlainText(); }

int TMemoText::SelStart() const { return memo_->textCursor().selectionStart(); }

int TMemoText::SelLength() const
{
    const QTextCursor cursor = memo_->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TMemoText::SetSelection(int Start, int Length)
{
    QTextCursor cursor = memo_->textCursor();
    cursor.setPosition(Start);
    // Moving with the anchor kept selects the range: Start 4 and Length 3 give positions 4 to 7.
    cursor.setPosition(Start + Length, QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
}

void TMemoText::SetText(const QString &Text)
{
    // Replacing through a cursor keeps the undo history, which setPlainText would empty.
    QTextCursor cursor(memo_->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(Text);
}

} // namespace SmartMse
