#pragma once
// Line and word preparation for the spelling checker, the dictionary builder
// and the long-line check (unit SpellCheck's line routines): what is left of
// a note line once web addresses, marked tokens, single-letter
// abbreviations and footnote letters are blanked out, and the word forms
// the dictionaries hold.
#include <QString>
#include <QStringList>

namespace SpellLine {

// The first web address written as a double quote, "http" (any case) and the
// text up to the next double quote is deleted.
QString DeleteWebsiteFromLine(const QString &Line);
// Every "!!" with the characters after it up to the next blank is deleted.
QString DeleteTokensMarkedToSkip(const QString &Line);
// Two-character tokens made of a letter and "." become blanks.
QString IgnoreSingleLetterAbbreviations(const QString &Line);
// A footnote marker of one lower-case letter in braces becomes three blanks.
QString PrepareFootnotes(const QString &Line);
QString PrepareLine(const QString &Line);
QString PrepareWord(const QString &Word);

// The blank-separated tokens of a prepared line.
QStringList Tokens(const QString &Line);

} // namespace SpellLine
