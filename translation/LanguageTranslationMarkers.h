#pragma once
// Line markers and translation headers of text sent by hand through the
// machine-translation service, the repairs made to what comes back, and the
// mapping between stored and shown item text (unit LanguageTranslationTool).
//
// Every line going out gets a marker "§" + digit ("§" + the whole number on
// every tenth line), and the block is framed by two "*******" lines. What
// comes back must carry the markers in order, or it cannot be laid beside
// the English again.
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

namespace LanguageTranslationTool {

inline const QString MarkerSign = QStringLiteral("\u00A7");
inline const QString TranslationHeader = QStringLiteral("*******");

// "§" + n when n is a multiple of 10, else "§" + the last digit of n.
QString MarkerGet(int LineNmbr);
// "§" + n: a position label for messages.
QString MarkerGetEx(int LineNmbr);
int MarkerSize(int LineNmbr);

void MarkerAdd(TStringList &Lines);
// Removes the markers of returned text: -1 when every marker was found in
// order, else the index of the last line reported.
int MarkerDel(TStringList &Lines);
void MarkerDelFixLinesPutTogether(TStringList &Lines);
void MarkerDelFixMarkersForCCLines(TStringList &Lines);
// Drops the first "§" of each line and the character after it; -1.
int MarkerDelForTranslation(TStringList &Lines);
// A line label for messages: the marker of the nearest marked line at or
// above N, with the tens of a marker above it when it has one digit.
QString MarkerGetLineNumber(const TStringList &Lines, int N);

void AddTranslationHeaders(TStringList &Lines);
// False (list untouched, message shown) unless there are exactly two
// header lines; else everything up to the first and from the last is gone.
bool DeleteTranslationHeaders(TStringList &Lines);
bool IsTranslationHeader(const QString &Line);

void FixCCBeforeTranslation(TStringList &Lines);
void FixCCAfterTranslation(TStringList &Lines);
void FixTranslatedTextAfterTranslation(TStringList &Lines);
// False when a marked caption line has no text before its marker.
bool CheckCCForBlankLines(const TStringList &Lines);

// FileNames: the note-set control file first, then the note files. The
// first note file that holds a numbered item; empty when none does.
QString FindFirstTranslationFile(const QStringList &FileNames);

// ---- stored and shown item text
// Every character outside 32..127 as "&#code;" (tabs included).
QString MapTextToHTML(const QString &Text);
void MapTextToHTML(TStringList &Lines);
QString MapTabToHTML(const QString &Text);
void MapTabToHTML(TStringList &Lines);
QString MapHTMLToTab(const QString &Text);
void MapHTMLToTab(TStringList &Lines);
// Numeric character references to characters.
QString MapHTMLToText(const QString &Text);
// Per line: references and entities to characters, "&quot*;*" to a double
// quote, tabs kept visible as "&#9;".
void MapHTMLToText(TStringList &Lines);

} // namespace LanguageTranslationTool
