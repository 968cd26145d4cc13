#pragma once
// The text conversions of the unit UniCode for the program's outputs and
// inputs: RTF and HTML escapes, ASCII tables drawn with box characters,
// quotation marks and the spacing of dashes and ellipses.
#include "platform/StringList.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace UniCode {

// RTF escapes ----------------------------------------------------------------

// Characters above 127 become "\u0" + five decimal digits + two blanks; a
// text without such characters is returned unchanged.
QString ConvertStringToUniCodeRTF(const QString &s);
void ConvertStringsToUniCodeRTF(TStringList &strings);
// Decodes those escapes; "!!\u0" is a literal and stays.
QString ConvertUniCodeRTFToString(const QString &s);
void ConvertUniCodeRTFToStrings(TStringList &strings);
// The plain text of an RTF document the program wrote; italics in brackets.
QString ExtractPlainTextFromRTF(const QString &rtf);

// HTML references ------------------------------------------------------------

QString ConvertStringToUniCodeHTML(const QString &s);
void ConvertStringsToUniCodeHTML(TStringList &strings);
QString ConvertStringHTMLCodesToUniCode(const QString &s, int lineNo);
void ConvertStringsHTMLCodesToUniCode(TStringList &strings);
// One numeric reference "&#65;" or "&#x41;"; 65535 for anything invalid.
QChar HtmlMetaCharacterToUnicode(const QString &ref);

// Text tables ------------------------------------------------------------------
// Tables are drawn in notes with "+" at corners and junctions, "=" (internal
// form) or "-" (editor form) along rules, and "|" at column borders.

// The next table from line First whose border marker is "+" + C, at least
// three lines long; First and Last are set to its lines.
bool FindTable(const TStringList &strings, QChar c, int &first, int &last);
void ConvertTableFormat(TStringList &strings, int first, int last, QChar newChar, QChar oldChar);
bool ConvertTablesToEditorFormat(TStringList &strings);
bool ConvertTablesToInternalFormat(TStringList &strings);
// Every "=" table redrawn with box-drawing characters; true when any was.
bool ConvertTableToRTFUnicode(TStringList &strings);
void ConvertTableLineToRtfUnicode(const QString &line, int start, int junction, QString &result, int end);
QChar BoxDrawing(int index);

// Quotation marks and punctuation ----------------------------------------------

// Straight double quotes nested inside “ ” become ‘ ’; false (and nothing
// changes) when “ and ” do not balance or a partner is missing.
bool ConvertToUnicodeQuotes(TStringList &strings, int &count);
// ". . ." becomes the ellipsis "…", joined to the words on both sides; an
// ellipsis at the start of a continuation line keeps the blank that marks
// the line.
QString ConvertDittoToUnicode(const QString &text);
QString DeleteUnicodeQuotes(const QString &s);
QString RemoveQuotes(const QString &s);

// Blanks go around a long dash except when the interface language of the
// user configuration is English or German.
bool IsSpaceAroundLongDash();
QString UnicodeInsertPunctuationSpaces(const QString &s);
void UnicodeInsertPunctuationSpaces(QStringList &lines);
void UnicodeInsertPunctuationSpaces(TStringList &lines);
// The blank before italics: a thin space.
QChar SpacerBeforeItalics();
// In English verse style, commas and full stops go inside closing quotes and
// colons and semicolons outside.
QString StandardEnglishPunctuation(const QString &s);

// Sort order of superscript letters: each superscript letter and its private
// sort key U+FF41..U+FF72 trade places, so the lexicon builder applies it
// before a sort (superscripts then sort after every letter) and again after.
QString UnicodeSuperscriptSortOrder(const QString &s);
void UnicodeSuperscriptSortOrder(TStringList &strings);

// Every character below 32 or equal to 127 becomes "¿", and so does every
// empty line between two lines.
void MarkInvalidCharacters(TStringList &strings);
// One entry " c code #=count" per code unit outside 32..127, in code order.
void BuildUnicodeCharacterMap(const TStringList &strings, QString &map);

} // namespace UniCode
