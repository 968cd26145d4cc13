/*
 * Turns a point in an editor's edit control into the word, highlighting or hypertext found there,
 * and offers these look-ups to the pop-up code and the search dialog through hooks. A query maps
 * the point to an offset in the text joined with CR LF and hands both to the index functions,
 * which do the reading. One guarded pointer, shared by the functions here, remembers which editor
 * is being asked about: the pointer-text hook sets it, and EditorHTGet reads it later to resolve a
 * hypertext against that editor's note. InstallPointerQueries has to run before the hooks can
 * answer from here.
 */
#include "notes/ui/BasicEdPointerQueries.h"

#include "notes/BasicEdPointer.h"
#include "notes/MbCntrl.h"
#include "engine/DLLCalls.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/MbCntrlMemo.h"
#include "search/Analytical.h"
#include "search/ui/SearchForm.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>

namespace BasicEd {

namespace {

// The memo offsets used here count a line break as two characters, so the text must be joined with
// CR LF to match them. In "ab", "cd" the c is at offset 4 here and at 3 in Qt's own text.
QString SystemText(const QPlainTextEdit *Memo)
{
    return MbCntrl::MemoLines(Memo).join(QLatin1String("\r\n"));
}

// The rectangle of the text line (as laid out) holding the Qt position.
QRect LineRectangle(const QPlainTextEdit *Memo, int QtPosition)
{
    // This cursor is a copy, so moving it leaves the user's caret alone. StartOfLine and EndOfLine
    // stop at the laid-out row, so a wrapped paragraph gives the rectangle of one row.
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
    // Index counts CR LF breaks and must go through SystemToQtPosition before a QTextCursor can
    // use it.
    Index = MbCntrl::MemoMouseCaretToSelStart(Memo, Caret);
    const QRect line = LineRectangle(Memo, MbCntrl::SystemToQtPosition(plain, Index));
    const int height = std::max(MbCntrl::MemoLineHeight(Memo), 1);
    // The second test lifts the point by one line height: with a height of 16 and a line from y 20
    // to 35, a point at y 45 passes as 29.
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
    // There is no rectangle test here, so a point beside the line is answered for the offset it
    // maps to.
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

namespace {

QPointer<TBasicEditor> &PointerEditorRef()
{
    // The QPointer turns null by itself when the editor is destroyed, so PointerEditor never hands
    // out a dead one from here.
    static QPointer<TBasicEditor> editor;
    return editor;
}

bool Superscripts(const TBasicEditor *Editor)
{
    return Analytical::IsAnalyticalOrLiteral(Editor->StdWS.NoteType, Editor->StdWS.NotePtr);
}

QPoint Point(const TCaret &Caret) { return QPoint(Caret.X, Caret.Y); }

} // namespace

QString GetWordAtMousePointer(const TBasicEditor *Editor)
{
    return Editor ? GetWordAtCaretPoint(Editor, Point(Editor->MousePointerCaret), Superscripts(Editor)) : QString();
}

QString GetWordAtMouseUp(const TBasicEditor *Editor)
{
    return Editor ? GetWordAtCaretPoint(Editor, Point(Editor->MouseUpCaret), Superscripts(Editor)) : QString();
}

QString GetHypertextAtMousePointer(const TBasicEditor *Editor, bool IncludeLeadingControlCode)
{
    // The highlight test comes first, so a point over plain text gives an empty string without a
    // hypertext search.
    if (!Editor || !IsTextAtCaretHighLighted(Editor, Point(Editor->MousePointerCaret)))
        return QString();
    return GetHypertextAtCaretPoint(Editor, Point(Editor->MousePointerCaret), IncludeLeadingControlCode);
}

bool IsMousePointerInSubmenu(const TBasicEditor *Editor, int X, int Y)
{
    const TFindPanels *panels = TFindPanels::Existing(Editor);
    return panels && panels->IsMousePointerInSubmenu(X, Y);
}

FloatExt::TPointerText PointerText(const TBasicEditor *Editor)
{
    FloatExt::TPointerText at;
    // Editor is set even for a null editor; the texts are then left as TPointerText creates them.
    at.Editor = true;
    if (!Editor)
        return at;
    at.Hypertext = GetHypertextAtMousePointer(Editor, false);
    at.HypertextWithCode = GetHypertextAtMousePointer(Editor, true);
    at.Word = GetWordAtMousePointer(Editor);
    return at;
}

TBasicEditor *PointerEditor()
{
    if (TBasicEditor *editor = PointerEditorRef().data())
        return editor;
    return CurrentEditor();
}

void SetPointerEditor(TBasicEditor *Editor) { PointerEditorRef() = Editor; }

bool EditorHTGet(const QString &Hypertext, THT &HT)
{
    const TBasicEditor *editor = PointerEditor();
    if (!editor || Hypertext.isEmpty())
        return false;
    // An exception ends here as false, so callers see the same answer as for a hypertext that does
    // not resolve.
    try {
        return DLLCalls::HTGet(Hypertext, HT, editor->StdWS.NoteType, editor->StdWS.NotePtr, editor->StdWS.NoteNmbr);
    } catch (const std::exception &) {
        // A damaged module resolves nothing.
        return false;
    }
}

void InstallPointerQueries()
{
    FloatExt::Hooks.EditorVerseNoteLookup.Set(&EditorHTGet);
    FloatExt::Hooks.EditorPointerText.Set([](QObject *Sender, FloatExt::TPointerText *At) -> QObject * {
        auto *editor = qobject_cast<TBasicEditor *>(Sender);
        if (!editor)
            return nullptr;
        // A null At asks just for the viewport, and the remembered pointer editor then stays as it
        // was.
        if (At) {
            SetPointerEditor(editor);
            *At = PointerText(editor);
        }
        return editor->MwpBox->viewport();
    });
    SearchForm::Hooks().EditorProposal.Set([](SearchForm::TEditorProposal &Proposal) {
        const TBasicEditor *editor = CurrentEditor();
        if (!editor)
            return false;
        const QString selected = editor->MwpBox->textCursor().selectedText();
        const bool superscripts = Analytical::IsAnalyticalOrLiteral(editor->StdWS.NoteType, editor->StdWS.NotePtr);
        // A selection wins over the word at the caret; with neither, the hook answers false.
        Proposal.Text = selected.isEmpty() ? GetWordAtCaret(editor, superscripts) : selected;
        Proposal.NoteType = editor->StdWS.NoteType;
        Proposal.NotePtr = editor->StdWS.NotePtr;
        return !Proposal.Text.isEmpty();
    });
}

} // namespace BasicEd
