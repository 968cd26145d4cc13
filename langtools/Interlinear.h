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

} // namespace Interlinear
