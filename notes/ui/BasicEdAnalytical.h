#pragma once
// What the notes editor calls of the original-language tools while it edits a
// note of an analytical module ("_Analytical", "Analytical",
// "_AnalyticalCompare"), as named hooks (core/Services.h) that the language
// tools install. Every stand-in leaves the lines as they are and finds no
// error, so an editor without those tools edits such a note as plain text.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "notes/ui/NotesUiHooks.h"

#include <QString>
#include <QStringList>

namespace BasicEd {

class TBasicEditor;

// The desktop on which closing a note of the working copy waits until its
// parsings agree with "_Analytical".
inline const QString ParsingsCompareDesktop = QStringLiteral("Analytical Old Testament Parsings Compare");

// The close of an analytical note, on its lines: the parsing table taught,
// check marks, error texts and meaning lines removed. After Save Exit the
// row and column (from 0) of the first "*" (other than a kept "*■", and so
// also of an error text " *** ") or "»»" left; -1 for none.
void AnalyticalCloseLines(QStringList &Lines, bool AfterSaveExit, int &ProblemRow, int &ProblemColumn);
// The final save's preparation: error texts removed, blanks before Strong's
// marks fixed, the compare's punctuation and "»» " lines gone.
void AnalyticalSaveLines(QStringList &Lines);

// The editor's steps for a note of an analytical module (any other text
// passes untouched). The close: the note's lines cleaned and the parsing
// table taught; a footnote error marked; on the parsings compare desktop a
// note of the working copy closes only when its parsings agree; after Save
// Exit a problem left in the text asks the developer "Close?" and refuses
// the close at other levels. True when the close may go on.
bool AnalyticalCloseQuery(TBasicEditor &Editor);
// The close's final save: the lines prepared (AnalyticalSaveLines).
void AnalyticalPrepareFinalSave(TBasicEditor &Editor);
// After the close's final save: the parsing table written back.
void AnalyticalAfterFinalSave(TBasicEditor &Editor);
// An editor opens on a note or file.
void AnalyticalEditorOpens();
// Save Exit's checks: a check copy of the text (parsing lines fixed, "•" as
// "■", meaning lines and error texts gone, parsing shorthands written out)
// is shown with the interlinear's errors appended and the definite articles
// marked; true when something was found (the editor stays open on it).
bool AnalyticalSaveExitCheck(TBasicEditor &Editor);
// A user's save: the parsing shorthands written out in the lines to save.
void AnalyticalUserSave(const TBasicEditor &Editor, QStringList &Lines);

} // namespace BasicEd
