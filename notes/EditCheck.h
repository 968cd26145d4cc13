#pragma once
// Proofreading checks of note text (unit EditCheck): paired formatting
// codes, brackets and quotation marks, footnote markers, runs of dashes,
// tokens with punctuation inside them, letters that cannot stand in Greek,
// Hebrew or Latin text, verse links, the optional English grammar checks and
// (developer mode) over-long lines. The editor's Check runs them paragraph by
// paragraph from the caret and stops at the first problem; the note-set
// builders run them silently through StrictEditorCheck.
//
// Positions handed back are selection starts: 0-based offsets into the
// editor text with every line break counted as two characters; -1 is
// "nothing found". Positions inside a paragraph's text are 1-based.
#include "core/KyvTypes.h"
#include "core/MsgIds.h"

#include <QString>
#include <QStringList>

namespace EditCheck {

// The whole check from the caret's paragraph on. True when nothing was
// reported; WS.MemoSelStart (and MemoSelLength) hold the selection to show:
// the problem, else the first "???" of the text, else its end. Trailing
// blanks are removed from the lines on the way.
bool Edit_FormCheck(TWorkSpace &WS, bool Interactive);
// One paragraph (its text, lines StartLine..EndLine): a selection start, or -1.
int Edit_CheckParagraph(TWorkSpace &WS, const QString &Paragraph, int StartLine, int EndLine);
// Footnote braces and markers over all lines: a selection start, or -1.
int Edit_FormCheckFootNotes(TWorkSpace &WS);
// The start of the first line (FromLine..ToLine) with an odd count of the
// Greek or the Hebrew code, with that code in Code; -1 when none.
int Edit_CheckForBalancedLanguageCodes(TWorkSpace &WS, int FromLine, int ToLine, QString &Code);
// Code occurs an even number of times in S.
bool Edit_CheckForBalancedLanguageCodes(const QString &S, const QString &Code);
// False for a run of 3, 5, 7 ... dashes inside the line, or a line ending
// in "-" (but for "num} -").
bool Edit_FormCheckHyphens(const QString &Line);
// Developer mode, an open editor, prose: the first line over 80 characters; -1.
int Edit_CheckForLongLines(TWorkSpace &WS, int FromLine, int ToLine);

// ---- positions
int Edit_FindErrorPosition(const TWorkSpace &WS, int Pos, int StartLine);
int Edit_FindHypertextErrorPosition(const TWorkSpace &WS, const QString &Code, int StartLine, int EndLine);
int Edit_FormCheckFind(const TWorkSpace &WS, int StartLine, int EndLine, const QString &Open, const QString &Close,
                       int Pos);

// Reports message Id with Text (a single character is shown with its code,
// "α (#$03B1)"); shown only while the check is interactive.
void ErrorMessageRoutine(Msgs::TMessageId Id, const QString &Text, bool LogIt = false);
QString LastErrorMessage();
// The message and argument of the last report.
Msgs::TMessageId LastErrorId();
QString LastErrorArgument();
// The module's text is Bible text (its notes are verses).
bool IsBibleModule(TNoteType NoteType, TNotePtr NotePtr);
bool IsBrokenParagraph(const QString &Line, const TWorkSpace &WS);
// Off after a line holding "\-", on after "\+" or "\=", else Flag.
bool SetOrphanCheck(bool Flag, const QString &Line);
// The silent check of the note-set builders; Msg holds the first problem.
bool StrictEditorCheck(const QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr, QString &Msg);

} // namespace EditCheck
