#pragma once
// The batch checks of the analytical module (unit AnalyticalTools): the
// chapter-by-chapter comparison of "_Analytical" with its working copy
// "_AnalyticalCompare", the check of every verse against its literal
// translation, the Old Testament verb-symbol and capitals check, and the
// capital rules and reference skip lists that the New Testament check shares.
//
// An analytical note as these checks read it: the word lines, then one flow
// control line ("\+" prose, "\=" poetry) at Analytical::StartOfLiteral, then
// the literal translation. "Literal text" is the lines after the flow control
// line, each preceded by one blank.
//
// Every working file lives in the debug folder and is found whatever the case
// of its name on disk.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace AnalyticalTools {

// ---- run support shared by the analytical batch tools
// The working file Name in the debug folder, in the letter case it has on disk.
QString WorkFile(const QString &name);
// Deletes the working file Name (any case).
void DeleteWorkFile(const QString &name);
// Saves Lines as the working file Name; false when the save failed.
bool SaveWorkFile(const QStringList &lines, const QString &name);
// Loads the working file Name; false when it cannot be read.
bool LoadWorkFile(QStringList &lines, const QString &name);
// "Ge 1:1" of a verse in the default Bible; the standard numbering when the
// default Bible cannot answer.
QString RefOf(int verse);
// The verse of a reference in the default Bible; 0 when it does not resolve.
int VerseOf(const QString &reference);
// Note Verse of a text note set; false when the set or the note is missing.
bool ReadNote(const QString &module, int verse, QStringList &lines);
// True when every module of Modules is in the catalogue. Otherwise the first
// missing one is named ("<Unit>: Module not found: _Analytical"), so that a
// tool stops before it deletes or writes a report.
bool RequireModules(const QString &unit, const QStringList &modules);
// The long runs ask this between verses; the widget layer sets it while a
// tool of the menu runs. Nothing set: never cancelled.
void SetCancelQuery(std::function<bool()> query);
bool IsCancelled();
// The program version line that begins a log (the About box's text).
void SetProgramVersionQuery(std::function<QString()> query);
QString AddTitle();

// ---- skip lists
bool IsFirstLetterSkip(const QString &reference);
bool IsSkipCheckVerseForCaps(const QString &reference);

// ---- capital rules
// The literal part joined as one text, each line preceded by a blank; empty
// when the note has no literal part.
QString LiteralText(const QStringList &note);
// Whether a text ends a sentence: Loose is set when a ":" decides it.
bool IsUppercaseRequired(const QString &text, bool &loose);
// The first-letter rule against the previous verse's note.
bool CheckFirstLetterOfVerse(const QStringList &note, const QStringList &previousNote, const QString &reference);
// The same with the verse before read from "_Analytical" (unreadable: true).
bool CheckFirstLetterOfVerse(const QStringList &note, int verse);
// The 1-based position in LiteralText of the first small letter that should
// be a capital inside the verse, or 0.
int CheckVerseForCaps(const QStringList &note);
// A poetry line that continues the line before it.
bool CheckForSplitLine(const QString &line);
// The grammar symbols of Line that do not belong to the testament of Verse.
QString CheckForValidGrammarSymbol(const QString &line, int verse);

// ---- export texts
// The next "$$$" line from index From (inclusive), or -1.
int FindBatchHeader(const QStringList &lines, int from);
// The first "$$$" line holding Reference as its second and third tokens, or -1.
int FindBatchHeader(const QStringList &lines, const QString &reference);
// True when the module's note control file is newer than the file (or the
// file is missing).
bool IsModuleUpdate(const QString &module, const QString &fileName);

// ---- the tools
bool CheckAnalyticalWithLiteral(const QString &module, int firstVerse, int lastVerse, QStringList &verseList,
                                QStringList &log);
void AnalyticalChapterCheck(const QString &first, const QString &last);
bool CheckOldTestamentVerbsForCorrectGrammarSymbols(const QString &first, const QString &last);

} // namespace AnalyticalTools
