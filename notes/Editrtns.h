#pragma once
// Editor text routines (unit Editrtns): loading the text to edit, which
// tokens of note text count as valid, the words and marks the checks pass
// over, the abbreviation lists of the period-for-comma test, re-wrapping a
// paragraph to the line width, and small helpers of the editor's commands.
//
// Bodies: Editrtns.cpp (loading and text helpers), EditrtnsTokens.cpp
// (token rules and ignore lists), EditrtnsFmt.cpp (paragraph reformatting).
// Positions are 1-based unless a routine says otherwise.
#include "core/KyvTypes.h"
#include "engine/NoteParagraph.h"

#include <QString>
#include <QStringList>

class TStringList;

namespace Editrtns {

// ---- loading and text helpers

// etFile: the lines of FileName (a file that cannot be read is reported as
// ErrorInvalidPrintFileName); etNoteSet: note NoteNmbr of the module, each
// control character other than CR and LF shown as "%", "***Possible Missing
// Codes" lines dropped and surplus blank lines tidied. An index note (a
// "$Index" first line) is turned into its external form. False when nothing
// could be read.
bool Edit_FormLoadTextFile(TStringList &Lines, const QString &FileName, TEditType EditType, TNoteType NoteType,
                           TNotePtr NotePtr, int NoteNmbr);

// A comma standing before closing quotes, brackets or codes moves behind them.
void Edit_FormatCommas(TStringList &Lines);
QString Edit_FormatCommasLine(const QString &Line);
// Marks the paragraphs to be numbered with "$$" lines; SkipCount separators
// are passed over first (4 for the body of a sermon). Nothing happens when
// the text is numbered or marked already.
void Edit_FormatParagraphNumbers(TWorkSpace &WS, int SkipCount);
// Some line of the text is a paragraph number (or a "$$" mark).
bool IsModuleContainParagraphNumbers(const QStringList &Lines);
// The leading blanks of S; empty when S is empty or all blanks.
QString Edit_StrIndent(const QString &S);
// The leading blanks of S, then the rest trimmed with each run of blanks one blank.
QString Edit_DeleteExtraneousSpacesAndPreserveIndent(const QString &S);

// ---- token rules (EditrtnsTokens.cpp)

// True when Token may stand in note text; Text is the text it came from
// (file and folder links after "EXPLORER" or "DOCUMENT" pass).
bool IsValidToken(const QString &Token, const QString &Text, int ModuleIndex = 0);
// A sentence end before a lower-case word: the 1-based position of the
// first token of the pair in Paragraph, with the pair in Token; -1 when none.
// The first word is collected as a candidate abbreviation.
int Edit_CheckForPeriodsForCommas(const QString &Paragraph, QString &Token);
// Tokens marked "!!" blanked (the text keeps its length); "\!!" is kept.
QString Edit_SkipTokens(const QString &S);
// The elided words the checks pass over ("’tis", "till" ...) deleted.
QString Edit_SkipWords(const QString &S);
// One of the elided words begins at Index.
bool IsSpecialWord(const QString &S, int Index);
// The "’" at Index closes a quotation (it is no apostrophe, foot mark or elision).
bool Edit_ProcessClosingSingleQuote(const QString &S, int Index);
// The character at Index may stand in Latin text.
bool IsLatinCharacter(const QString &S, int Index);
bool IsNonAlphaCharacter(QChar Ch);
bool IsJournalReference(const QString &Token);
bool IsWebSite(const QString &S);

// The abbreviations that never end a sentence: the built-in table, then the
// "Ignore.Lst" of every module loaded so far. False when the module is not
// in the catalogue or its list was loaded already.
bool LoadUserIgnoreList(const QString &ModuleAbbreviation);
// The first line of the work space is a dictionary index header; open
// dictionary windows of the same entry are closed (through a hook).
bool Edit_DictionaryCheck(TWorkSpace &WS);
void InitializationEditRtns();
// Writes the collected candidate abbreviations to "Ignore.Lst" in the debug
// folder and frees the lists.
void FinalizationEditRtns();
// The lists (null outside start-up .. shut-down).
TStringList *IgnoreList();
TStringList *UserIgnoreWordList();
TStringList *UserIgnoreWordListModules();

// ---- paragraph reformatting (EditrtnsFmt.cpp)

// Re-wraps the paragraph that begins at Line to the line width option.
void Edit_FormFmt(TWorkSpace &WS, TStringList &Lines, int Line, NoteParagraph::TTextType Kind, TNotePtr BibleVersion,
                  bool HyperText, bool Flag);
// Inserts Paragraph re-wrapped to Width into Lines from FirstLine on; false
// (with a line in Errors) when a paired code is unbalanced; the text is
// wrapped all the same.
bool FormatParagraph(QString &Paragraph, const QString &Indent, TStringList &Lines, int FirstLine, int Width,
                     TNotePtr BibleVersion, bool HyperText, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                     int MinIndent, bool Flag, QStringList &Errors);
// Count: the occurrences of Code; true when even. For every code but the
// Greek one, each Greek code is read as two blanks first.
bool CheckCode(const QString &Text, const QString &Code, int &Count);
QString ConvertDOSToUnicode(const QString &Text, const QString &Description, QStringList &Errors,
                            bool QuotesToItalics);
bool DeleteDuplicateLineCodes(QString &Text, const QString &CodeA, const QString &CodeB);
QString FormatQuotes(const QString &Text, bool BibleText);
QString NoteDescription(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr);
void PreventLineBreaks(QString &Text);
// The blank at which no line may break.
inline constexpr QChar NoBreakMark = QChar(0x0002);

} // namespace Editrtns
