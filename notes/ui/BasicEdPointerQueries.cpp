#include "notes/ui/BasicEdPointerQueries.h"

#include "notes/BasicEdPointer.h"
#include "notes/MbCntrl.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/MbCntrlMemo.h"
#include "search/Analytical.h"
#include "search/ui/SearchForm.h"

#include <QPlainTextEdit>
#include <QTextBlock>

namespace BasicEd {

namespace {

QString SystemText(const QPlainTextEdit *Memo)
{
    return MbCntrl::MemoLines(Memo).join(QLatin1String("\r\n"));
}

// The rectangle of the text line (as laid out) holding the Qt position.
QRect LineRectangle(const QPlainTextEdit *Memo, int QtPosition)
{
    QTextCursor cursor(Memo->document());
    cursor.setPosition(QtPosition);
    cursor.movePosition(QTextCursor::StartOfLine);
    const QRect start = Memo->cursorRect(cursor);
    cursor.movePosition(QTextCursor::EndOfLine);
    const QRect end = Memo->cursorRect(cursor);
    return QRect(QPoint(start.left(), start.top()), QPoint(end.right(), end.bottom()));
}

bool IsOnText(const QPlainTextEdit *Memo, const QPoint &Caret, int &Index)
{
    const QString plain = Memo->toPlainText();
    if (plain.isEmpty())
        return false;
    Index = MbCntrl::MemoMouseCaretToSelStart(Memo, Caret);
    const QRect line = LineRectangle(Memo, MbCntrl::SystemToQtPosition(plain, Index));
    const int height = std::max(MbCntrl::MemoLineHeight(Memo), 1);
    return line.contains(Caret) || line.contains(Caret - QPoint(0, height));
}

} // namespace

QString GetWordAtCaretPoint(const TBasicEditor *Editor, const QPoint &Caret, bool Superscripts)
{
    int index = 0;
    if (!Editor || !IsOnText(Editor->MwpBox, Caret, index))
        return QString();
    return GetWordAtIndex(SystemText(Editor->MwpBox), index, Superscripts);
}

bool IsTextAtCaretHighLighted(const TBasicEditor *Editor, const QPoint &Caret)
{
    if (!Editor || Editor->MwpBox->toPlainText().isEmpty())
        return false;
    return IsTextAtIndexHighLighted(SystemText(Editor->MwpBox),
                                    MbCntrl::MemoMouseCaretToSelStart(Editor->MwpBox, Caret));
}

QString GetHypertextAtCaretPoint(const TBasicEditor *Editor, const QPoint &Caret, bool IncludeLeadingControlCode)
{
    if (!Editor || Editor->MwpBox->toPlainText().isEmpty())
        return QString();
    return GetHypertextAtIndex(SystemText(Editor->MwpBox), MbCntrl::MemoMouseCaretToSelStart(Editor->MwpBox, Caret),
                               IncludeLeadingControlCode);
}

QString GetWordAtCaret(const TBasicEditor *Editor, bool Superscripts)
{
    if (!Editor)
        return QString();
    return GetWordAtIndex(SystemText(Editor->MwpBox), MbCntrl::GetSelStart(Editor->MwpBox), Superscripts);
}

void InstallPointerQueries()
{
    SearchForm::Hooks().EditorProposal.Set([](SearchForm::TEditorProposal &Proposal) {
        const TBasicEditor *editor = CurrentEditor();
        if (!editor)
            return false;
        const QString selected = editor->MwpBox->textCursor().selectedText();
        const bool superscripts = Analytical::IsAnalyticalOrLiteral(editor->StdWS.NoteType, editor->StdWS.NotePtr);
        Proposal.Text = selected.isEmpty() ? GetWordAtCaret(editor, superscripts) : selected;
        Proposal.NoteType = editor->StdWS.NoteType;
        Proposal.NotePtr = editor->StdWS.NotePtr;
        return !Proposal.Text.isEmpty();
    });
}

} // namespace BasicEd
