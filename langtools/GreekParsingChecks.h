#pragma once
// Parsing checks between the Greek texts the editors keep (unit
// GreekParsingChecks): the definite article against the noun after it in
// "_Analytical", the Strong's numbers and parsings of "_TGBVNT" against
// "_LVBGNT", and the parsed words of "_TR1995" against the words of "_TR".
// Every file is in the debug folder.
#include <QString>
#include <QStringList>

namespace GreekParsingChecks {

// The fixed references and those of the working file FileName, each once, in
// Bible order; the merged list is also written to FileName + ".New". A line
// of the file that is no reference is reported and left out.
QStringList AddToVerseSkipList(const QStringList &fixed, const QString &fileName);
// The article check's list: its fixed references plus "SkipList.Txt" (built once).
bool IsArticleSkipVerse(const QString &reference);
// The module check's list: "Mt 1:1", "Mt 1:2" plus "SkipCheckForModule.Lst" (built once).
bool IsModuleSkipVerse(const QString &reference);
// Forgets both lists so that the next check builds them again.
void ResetSkipLists();

// A noun parsing that need not agree with its article.
bool IsSkipParsingCheck(const QString &parsing);
// The part of a parsing from its first "-" (or its second character), lower-cased.
QString GetParsing(const QString &parsing);
// The article rule on one verse: the findings go to Errors, "#" + reference to
// Verses. True when the verse was listed.
bool CheckForParsingErrors(const QStringList &numbers, const QStringList &parsings, const QString &reference,
                           const QString &literal, QStringList &errors, QStringList &verses);
// The Strong's numbers of a note's tokens and the parsing number after each
// ("0" where none follows).
void GetStrongsAndVerbParsing(const QStringList &lines, QStringList &strongs, QStringList &parsings);

// Menu item 8.
void CheckForDefiniteArticleErrors();
// Menu item 9.
void CheckBaseModuleAnotherVersion();
// The developer tool of a desktop titled "Check TR1995" (the widget layer
// shows the hourglass while it runs).
void CheckTR1995AndTR();

} // namespace GreekParsingChecks
