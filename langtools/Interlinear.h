#pragma once
// The note editor's routines for analytical (interlinear) notes: Auto Format
// builds the English reading and the Strong's meanings, Check and Save strip
// the marks that checks left behind, Format protects hyphens, and Save
// spaces the Strong's marks of the literal part. A note is its list of lines.
#include <QString>
#include <QStringList>

namespace Interlinear {

// Greek numbers above 5624 but 5625 and 5626, Hebrew above 8674 but 8675..8678.
bool IsVerbParsing(int number, bool greek);
// Ezra 4:8-6:18, Ezra 7:12-26, Jer 10:11, Da 2:4-7:28 in the default Bible.
bool IsAramaic(int verse);
bool IsInterlinearFormatted(const QStringList &lines);
bool IsStrongsNoteSet(const QStringList &lines);
void DeleteErrorMessagesFromAnalytical(QStringList &lines);
void DeleteMarkups(QStringList &lines);
void FixForSave(QStringList &lines);
// Deletes each zero Strong's number with the word before it, unless that
// word's number is a verb parsing; lines are never joined.
void DeleteZeroStrongsNumbers(QStringList &lines, bool newTestament);
void MarkHypensAndNumericTokenMarker(QStringList &lines, bool protect);
void MarkDifferences(QStringList &lines, const QStringList &words, bool literal);
QString AutoFormatInterlinearGetStrongsNumber(const QString &line);
QString AutoFormatInterlinearTagTheWord_THE(const QString &line, bool aramaic);
// The meaning lines of Key from a sorted lexicon ("»» " first), empty when none.
QString AutoFormatInterlinearGetStrongsNumberMeaning(const QStringList &lexicon, const QString &key);
// Auto Format of one note; a note that is blank throughout stays as it is.
bool AutoFormatInterlinear(QStringList &lines, int verse);
// The lexicon "Lex.Txt" of the developer work folder, or FileName (tests).
void SetLexiconFile(const QString &fileName);

// ---- the exhaustive New Testament check (InterlinearCheck.cpp)

// Quotation marks counted over the literal text of one chapter.
struct TQuotes {
    int OpeningDouble = 0;
    int ClosingDouble = 0;
    int OpeningSingle = 0;
    int ClosingSingle = 0;
    int Straight = 0;
};
void QuotesReset(TQuotes &quotes);
void QuotesTally(TQuotes &quotes, const QString &text);
// "Before chapter: " and what does not pair; empty when all pair.
QString QuotesCheck(const TQuotes &quotes);
// "’s" and "s’" become "s" in every line.
void RemovePossessives(QStringList &lines);
// Verses the check leaves out.
bool IsSkipCheckVerse(const QString &reference);
// A Strong's mark ("\!<40>\!") whose English may differ in case from the Greek.
bool IsSkipCaseCheck(const QString &strongsMark);
// Greek words (between their markers) that carry no accent of their own.
bool IsUnaccentedGreekSkip(const QString &greek);
// Marks every line whose Greek carries no accent; the index of the last one,
// or -1 (also when that line's Strong's number is 0).
int IsUnaccentedGreek(QStringList &lines);
// A "_TR1995" line made readable, its numbers marked as Strong's or verb numbers.
QString TR1995Fmt(const QString &line);
// False when a reading opens with a Greek marker but has not exactly two.
bool CheckNTAnaltyicalGreekOn(const QString &line);
// No capital letter after the first "{" of either reading of the line.
bool IsParsingDone(const QString &line);
// The first token of the literal part whose Strong's or verb number has no
// parsing after it; empty when every number has one.
QString CheckStrongsForParsing(const QStringList &note);
// The text of the first line rule that Reading breaks against the "_TR1995"
// reading TRReading; empty when it passes.
QString CheckNTAnaltyicalLine(const QString &reading, const QString &trReading, bool checkEnglish);
// Checks an "_Analytical" note against its "_TR1995" note line by line; the
// failing lines get " *** ERROR " and the rule's text. True when no rule failed.
bool CheckNTAnaltyical(QStringList &analytical, const QStringList &tr1995, int verse, QString &headerMessage,
                       QString &lineMessage);
// Menu item 2: every New Testament note of "_Analytical" from First to Last.
void ExhaustiveCheckAnalyticalNT(const QString &first, const QString &last);

} // namespace Interlinear
