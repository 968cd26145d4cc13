#pragma once
// The editor's look-ups under a point of its edit control (viewport
// coordinates): the word, whether the text there is highlighted, the
// hypertext there. A point off the rectangle of the line it maps to (and
// off that line's rectangle one line lower) gives no word.
#include <QPoint>
#include <QString>

namespace BasicEd {

class TBasicEditor;

// Superscripts: the module is analytical or literal (its superscript
// letters and figures belong to words).
QString GetWordAtCaretPoint(const TBasicEditor *Editor, const QPoint &Caret, bool Superscripts = false);
bool IsTextAtCaretHighLighted(const TBasicEditor *Editor, const QPoint &Caret);
QString GetHypertextAtCaretPoint(const TBasicEditor *Editor, const QPoint &Caret, bool IncludeLeadingControlCode);
// The word at the editor's caret (no rectangle test).
QString GetWordAtCaret(const TBasicEditor *Editor, bool Superscripts = false);

// Sets the search dialog's proposal from the current editor: its selection
// or the word at its caret, with its module.
void InstallPointerQueries();

} // namespace BasicEd
