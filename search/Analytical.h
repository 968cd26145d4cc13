#pragma once
// The analytical module's verse notes (unit Analytical). A verse note is a
// list of lines: first one line per Greek or Hebrew word or phrase, the word
// in the legacy code between its markers, then English words, the Strong's
// number as small text "\!<n>\!", for a verb its parsing number "\!(n)\!"
// (or a mapped verse id "\!(c:v)\!"), parsing footnotes in braces and
// comment footnotes "{§...}", and an alternative reading in square brackets;
// then the literal translation, with a title between "«" and "»", italic
// words between "\@" pairs and grammar symbols at English words.
//
// This is the one reader of that structure. Damaged lines are reported
// through the continue-signal naming the line and the caller's context, and
// give an empty or partial result.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Analytical {

// ---- module names
bool IsAnalytical(const QString &abbreviation);
bool IsAnalytical(TNoteType noteType, TNotePtr notePtr);
bool IsLiteral(const QString &abbreviation);
bool IsLiteral(TNoteType noteType, TNotePtr notePtr);
bool IsAnalyticalOrLiteral(TNoteType noteType, TNotePtr notePtr);
// Exact comparison.
bool IsInAnalyticalGroup(const QString &abbreviation);
bool IsInAnalyticalGroup(TNoteType noteType, TNotePtr notePtr);

// ---- lines and sections of one verse note
// A marker outside italics makes a Greek (Hebrew) line.
bool IsGreekLine(const QString &line);
bool IsHebrewLine(const QString &line);
bool IsGreekOrHebrewLine(const QString &line);
// Index of the first literal line; -1 without any Greek or Hebrew line.
int StartOfLiteral(const QStringList &lines);
bool GetAnalyticalText(const QStringList &lines, QStringList &out);
bool GetOriginalText(const QStringList &lines, QStringList &out);
// Turns every "_" of the literal lines into a blank, in Lines too.
bool GetLiteralFromAnalytical(QStringList &lines, QStringList &out);
bool GetLiteralTitle(const QStringList &lines, QStringList &out);
bool GetLiteralBody(const QStringList &lines, QStringList &out);

// ---- one line
QString GetOriginalGreekTextForLine(const QString &line, const QString &context);
QString GetOriginalHebrewTextForLine(const QString &line, const QString &context);
QString GetLiteralTextForLine(const QString &line, const QString &context = QString());
QString GetEnglishTranslationForGreekLine(const QString &line);
QString GetStrongsNumber(const QString &line, const QString &context);
QString GetStrongsNumberEx(const QString &line, const QString &context);
int GetStrongsNumberInt(const QString &line, const QString &context);
QString GetVerbParsingNumber(const QString &line, const QString &context);
QString GetVerbParsingNumberEx(const QString &line, const QString &context);
int GetVerbParsingNumberInt(const QString &line, const QString &context);
QString GetStrongsWithoutMarkups(const QString &text);
bool IsVerb(const QString &line, const QString &context);
// Verb parsing numbers lie above 5624, the largest Greek Strong's number.
bool IsGreekVerb(int number);
bool IsNTVerse(int verse);
bool IsGreekAoristImperative(const QString &number);
bool IsGreekAoristInfinitive(const QString &number);
bool IsGreekAoristSubjunctive(const QString &number);

QString GetParsingsForLine(const QString &line, const QString &context);
QStringList GetAllParsingsForLine(const QString &line, const QString &context);
QStringList GetAllParsingsForLineEx(const QString &line, const QString &context);
QStringList GetAllParsingsForLiteral(const QStringList &lines);
QStringList GetAllStrongsForLine(const QString &line, const QString &context);
QStringList GetAllStrongsNumbersForLiteral(const QStringList &lines);
// A footnote without its lexicon ids and contributor tags; an id at the
// text's end is deleted to the end.
QString DeleteGKIdsFromFootnote(const QString &footnote);
// The text trimmed, runs of blanks reduced to one; a footnote right after the
// Hebrew word ("\\^ {") no longer counts as one (its braces become U+FF00
// and U+FF01).
QString DeleteHebrewFootnoteComments(const QString &text);
// A Greek or Hebrew line whose first footnote begins with a lower-case
// letter or "*" (a parsing).
bool IsParsing(const QString &line);
// The footnotes of a parsed line (or of a text that begins with "{"), braces
// included, comments ("{§") and "{v.supra}" left out; false when none.
// Braces that do not pair are reported and the scan goes on.
bool ExtractFootnotes(const QString &line, QStringList &footnotes);

// ---- readings: before "[" (Kethiv or Textus Receptus) and inside it (Qere
// or the 1611 translation)
QString GetKethivReading(const QString &line);
QString GetTRReading(const QString &line);
QString GetQereReading(const QString &line);
QString Get1611Reading(const QString &line);
bool IsQereReading(const QString &line);
bool Is1611Reading(const QString &line);
// One reading as a quoted variant: literal text, Strong's number, verb number.
QString GetVariantReading(const QString &reading, const QString &context, int verse);
// Footnotes of the verse's differing readings, numbered across calls; verse
// -1 or the first New Testament verse restarts the numbering.
QString GetVariantReadings(const QStringList &lines, const QString &context, int verse);
QList<int> GetStrongsForKethivReadings(const QStringList &lines);

// ---- parsing descriptions
QString GetAnalyticalParsingDataNT(const QString &text, QString &code);
QString GetAnalyticalParsingDataOT(const QString &text);
// The Hebrew parsing notes of "_AnalyticalParsings" (notes 1 to 850).
constexpr int OTParsingNotes = 850;
void OTParsingsInitial(QStringList &notes);
bool OTParsingsRead(const QStringList &notes, QStringList &lines, int noteNmbr);
// Where the parsing notes come from: the note's lines by number, and the
// dictionary's note number for a parsing code (-1 when none). The program
// installs the engine's readers; until then nothing is found.
using TParsingNoteReader = std::function<QStringList(int noteNmbr)>;
using TParsingLookUp = std::function<int(const QString &parsing)>;
void SetParsingSources(TParsingNoteReader reader, TParsingLookUp lookUp);
// Note NoteNmbr of the catalogued "_AnalyticalParsings" module, read through
// the engine; empty when the module or the note is missing.
QStringList ReadParsingNote(int noteNmbr);
// The most recently used parsings, newest first (at most 40).
constexpr int ParsingCacheSize = 40;
struct TParsing {
    QString Code;
    QString Description;
};
const QList<TParsing> &TParsings();
void ResetParsingCaches();

// ---- module compiler
// Whether the verse of note NoteNumber (through the default notes module's
// note map) lies in the compile selection, the whole Bible; the selection
// and the module are fixed on first use.
bool SelectAnalyticalVersesToCompile(int noteNumber);
void ResetCompileSelection();
// Called by the module compiler; nothing to do.
void CompileNotice();

// ---- start-up
// Tells the user when the catalogued "Analytical" module is dated before
// 2025: it is obsolete, and a free update can be downloaded from the site.
void CheckForOldAnaltyical();
void SetAnalyticalUpdateSite(const QString &site);

// ---- markup removal
QString DeleteCommentFootnotes(const QString &text);
// Removes the brace group Start..End (1-based) and one neighbouring blank.
QString DeleteFootnote(const QString &text, int start, int end);
QString GetLiteralWithoutFootnoteComments(const QString &text);
QString GetLiteralWithoutFootnotes(const QString &text);
QString GetLiteralWithoutParsing(const QString &text);
QString DeleteItalicsFromTranslation(const QString &text);
QString DeleteVowelsFromHebrew(const QString &text);
bool IsHebrewPreposition(const QString &word);
bool IsHebrewVowelPointedPreposition(const QString &word);
// Deletes every contributor's parsing tag "KTZ-..." with the character before it.
QString RemoveTarvelHebrewParsings(const QString &text);
void RemoveTarvelHebrewParsingsFromCompiledModule(QStringList &lines);
void RemoveLiteralStrongsMarkups(QStringList &lines);
void RemoveMappedVerseIds(QStringList &lines);
bool IsMappedVerseId(const QString &text);
void RemoveLineFormating(QStringList &lines);
QString MapToExternalUntranslatedPrefix(const QString &text);
void MapToExternalUntranslatedPrefix(TNoteType noteType, TNotePtr notePtr, QStringList &lines);

} // namespace Analytical
