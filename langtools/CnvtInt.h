#pragma once
// Checks of analytical notes (unit CnvtInt): the English words of the word
// lines against the literal translation, the balance of Strong's and verb
// parsing codes, the pairing of quotation marks chapter by chapter; the
// English descriptions of verb parsing numbers that Auto Format appends to
// word lines; and the line helpers the interlinear tools share.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace CnvtInt {

constexpr int FirstHebrewVerbParsing = 8679;
constexpr int LastHebrewVerbParsing = 8809;
constexpr int FirstGreekVerbParsing = 5627;
constexpr int LastGreekVerbParsing = 5773;

// ---- verb parsing lists
// Fills the Hebrew list from "_HebEng" (8680..8809) and then the Greek one
// from "_GrkEng" (5627..5773); a filled list is not read again.
void AutoLoadParsings();
// Notes First..Last of Module, first lines cleaned, at index number - First;
// false (list emptied) when the module is not catalogued. The sixth empty
// note ends the reading.
bool LoadParsings(const QString &module, int first, int last, QStringList &list);
// Line + " //" + the description of its verb parsing number, else Line.
QString AutoAddVerbParsings(const QString &line, bool hebrew);
const QStringList &HebrewParsings();
const QStringList &GreekParsings();
void ResetParsings();

// 1 for a Strong's number 1..8674, 0 for a verb parsing number 8679..8809
// (Text then holds its stem and form, as "Qal Impf"), 8 for anything else.
int HebrewStrongsType(int number, QString &text);
bool IsHebrewVerbParsingCode(const QString &number);

// ---- checks
// True when the codes are balanced; else Error holds the message.
bool CheckStrongsFormatting(const QStringList &lines, int verse, QString &error);
// Matches both halves of one note. Work is rewritten (its words lower-cased
// and stripped for the match, "■" before the first literal word left over);
// Display gets "■" marks at the words left over. Errors receive one line a
// finding. True when both halves match.
bool CheckInterlinearWithLiteral(QStringList &work, QStringList &display, QStringList &errors, const QString &reference);
// The same with the verse number known (below 23146 an Old Testament verse).
bool CheckInterlinearWithLiteral(QStringList &work, QStringList &display, QStringList &errors, const QString &reference,
                                 int verse);
// Quotation marks of an export, chapter by chapter; True when none is unmatched.
bool CheckQuotes(const QStringList &lines, QStringList &errors, bool lastChapter);

// ---- line helpers
int LiteralStart(const QStringList &lines, int start);
bool IsValidFootnote(const QString &text);
QString RemoveFootnotes(const QString &text, int lineNo, const QString &reference, QString &footnotes);
QString RemoveItalics(const QString &text);
QString RemoveContructFromLine(const QString &line);
QString RemoveBlanksFromLine(const QString &text);
QString ExtractOriginalWord(const QString &line, const QString &code);
QString GetStrongs(const QString &line);
QString GetStrongsNumbersKey(const QString &line);
bool IsNumberInLine(const QString &line);
void EliminateCommentedFootnotes(QStringList &lines);
void FixFootNotes(QStringList &lines);

// ---- the affix table
// One string a line: a string with ":" is an affix key (":" + letters for a
// prefix, letters + ":" for a suffix), the strings after it up to the next
// key are the English words that may render it ("_" alone: none).
struct TOffsets {
    qint32 Affix = 0;      // position of the key in the table
    qint32 AffixStart = 0; // position of its first rendering
    qint32 AffixEnd = 0;   // position of its last rendering
};
// The table file: "Affixes.Tbl" of the program folder, or FileName (tests).
// The table is read once; setting a file reads it again.
void SetAffixTableFile(const QString &fileName);
const QStringList &AffixTable();
// "\^" + Key + "\^=" and the renderings in case-folded order; empty for no key.
QString GetEnglishForAffix(const QString &key);
// An empty line and the affix line of each prefix and then each suffix of a
// Hebrew word (Unicode or coded); empty for a word without ":".
QString GetEnglishForAffixes(const QString &word);
// The lexicon notes of the same number under a "_LitHeb" ("_HebEng", "_BDB")
// or "_LitGrk" ("_GrkEng", "_Thayers") note, each block after a line "\+".
void AppendEnglishLexicons(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QStringList &lines);
// Builds the prefix and suffix groups and sets every counter to 0.
void Setup();
const QList<TOffsets> &PrefixOffsets();
const QList<TOffsets> &SuffixOffsets();
// One use count a table position, and one a construct word.
QList<int> &AffixCounts();
QList<int> &ConstructCounts();
const QStringList &ConstructWords();
// The prefix group of Parts[Index] (one letter, or "h?"), else -1.
int IsPrefix(const QStringList &parts, int index);
// The suffix group of Parts[Index], else -1.
int IsSuffix(const QStringList &parts, int index);
// Writes the counts to "Affixes.Txt" of the developer work folder; false
// when no work folder is set or the file cannot be written.
bool FormatAffixesCounts();

} // namespace CnvtInt

namespace CnvtInt {

// ---- English word elimination for Hebrew word lines
// One verb pronoun: the word and the person codes of the parsings that imply
// it; a code beginning with "&" is compared without it.
struct TVerbPronoun {
    QString Word;
    QStringList Codes;
};
const QList<TVerbPronoun> &VerbPronouns();
const QStringList &JoinedPrepositions();
const QStringList &MarkedArticleWords();
// True for the 18 construct words.
bool IsHebrewCnstWord(const QString &word);
// 0 when Word is not the pronoun; 2 when Parsing is empty, the pronoun has no
// codes or one of its codes occurs in Parsing; 1 otherwise.
int IsIgnoreWordInVerb(const QString &word, const TVerbPronoun &pronoun, QStringList &errors, const QString &reference,
                       const QString &parsing, const QString &line);
// Strips a Hebrew word line (footnotes and Strong's markup removed) down to the
// English words that render the stem, counting the affix renderings used.
// Gloss receives the numbers (at least 4 digits) and the remaining English
// words; the result is the gloss, "\^" + the Hebrew parts left unmatched + "\^"
// and the Hebrew token as given. Pronouns that contradict the verb's parsing
// add a "Subject/Verb Agreement" line to Errors.
QString EliminateExtraneousWords(const QString &line, QString &gloss, const QString &parsing, const QString &reference,
                                 QStringList &errors);

// Small list helpers.
QStringList Tokenize(const QString &text);
void AddWordToEnd(QStringList &words, const QString &word);
void RemoveWord(QStringList &words, int index);
QString WordsToString(const QStringList &words);

} // namespace CnvtInt

namespace CnvtInt {

// ---- Hebrew interlinear conversion
// Checks the Hebrew half of "_Analytical.Exp" in the developer work folder
// and writes the working lists of the Hebrew interlinear there ("Int.Txt",
// "Lex.Txt", "_LitHeb.Exp", "_Literal.Exp" and the reports). False when no
// work folder is set, or when Cancel was pressed (asked between verses): the
// run then writes none of its lists and leaves the date of the last run.
bool ConvertHebrewInterlinearWords();

// Steps of the conversion.
QStringList FindPointedArticles(const QStringList &lines);
void RemoveHebrewPoetryMarkers(QStringList &lines);
bool CheckFootnotes(const QStringList &lines, QStringList &errors);
QStringList ExtractLiteralTranslation(const QStringList &lines);
QStringList ProcessVariantReadings(const QString &line, const QString &tag);
QStringList CreateLitHebLexicon(const QStringList &glosses);
bool IsPointedArticle(const QString &literal);
bool IsEmbeddedArticle(const QString &line);
bool IsIgnoreStrongsNumber(const QString &code);
bool IsAffixException(const QString &line);
// " //#" + reference + "//" tags and " {} " parsing tails of word lines.
QString TagAdd(const QString &line, const QString &tag);
QString TagDelete(const QString &line);
QString ParsingsAdd(const QString &line, const QString &footnotes);
QString ParsingsExtract(const QString &line);
QString ParsingsDelete(const QString &line);

} // namespace CnvtInt
