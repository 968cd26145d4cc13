#pragma once
// The editor's look-ups under a point of its edit control (viewport
// coordinates): the word, whether the text there is highlighted, the
// hypertext there. A point off the rectangle of the line it maps to (and
// off that line's rectangle one line lower) gives no word.
#include "core/KyvTypes.h"
#include "textwin/FloatExt.h"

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

// The same at the editor's last pointer position (MousePointerCaret), and
// the word at its last release (MouseUpCaret); superscripts follow the
// editor's module.
QString GetWordAtMousePointer(const TBasicEditor *Editor);
QString GetWordAtMouseUp(const TBasicEditor *Editor);
QString GetHypertextAtMousePointer(const TBasicEditor *Editor, bool IncludeLeadingControlCode);
// The point lies on a shown find or replace panel.
bool IsMousePointerInSubmenu(const TBasicEditor *Editor, int X, int Y);
// What the pop-up classifier reads under the editor's pointer.
FloatExt::TPointerText PointerText(const TBasicEditor *Editor);
// The editor whose pointer the pop-up code is asking about (the current
// editor when none is asking).
TBasicEditor *PointerEditor();
void SetPointerEditor(TBasicEditor *Editor);
// A hypertext of the pointer's editor resolved against its note.
bool EditorHTGet(const QString &Hypertext, THT &HT);

// Sets the search dialog's proposal from the current editor: its selection
// or the word at its caret, with its module.
void InstallPointerQueries();

} // namespace BasicEd
