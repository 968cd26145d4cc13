#pragma once
// The Hebrew parsing table (unit CCAT): for every Strong's number, verb
// parsing number and written Hebrew word of the analytical module, the
// parsing the editors gave it. Closing an analytical note teaches the table
// the parsings of the note's Hebrew lines, normalises those lines and appends
// an error text (" *** " + message) to each line that breaks a parsing rule;
// the editor's final save writes the table back to "Parsing.New" in the note
// folder of "_Analytical".
//
// "Parsing.New" holds one entry a line: Strong's number and verb parsing
// number as five digits, the word (blanks as "_"), the parsing between double
// quotes. A line that is no such entry (the affix count lines the initial
// table builder appends, or a damaged line) is kept as written, in its place,
// and written back unchanged, so that a save never loses what it could not read.
#include <QList>
#include <QString>
#include <QStringList>

namespace CCAT {

struct TParsingEntry {
    int StrongsNo = 0;      // 0..8674; -1 for a line kept as written
    int VerbParsing = 0;    // 0, or a Hebrew verb parsing number above 8678
    QString HebrewWord;     // as written at the line's start, blanks as "_"
    QString Parsing;        // the parsing footnotes, blank-separated
    QString KeptLine;       // the file's line when it is no entry
};
using TParsingTable = QList<TParsingEntry>;

constexpr int MaxHebrewStrongs = 8674;
extern const QString ParsingFileName; // "Parsing.New"

// Start-up: empties the list of lookup failures already shown and the table.
void InitializationCCat();
void FinalizationCCat();

// Folder of "_Analytical"'s notes joined with Name; the bare name when the
// catalogue has no "_Analytical".
QString InterlinerarFilepath(const QString &name);

// Reads "Parsing.New" (or FileName); false, with the table left as it was,
// when it cannot be read. Lines that are no entry are logged once each.
bool LoadParsingTable();
bool LoadParsingTable(const QString &fileName);
// Writes the table back (nothing while it is empty); false when the save failed.
bool SaveParsingTable();
bool SaveParsingTable(const QString &fileName);
// The table as it stands (for the tools and tests).
const TParsingTable &ParsingTable();
bool IsParsingTableLoaded();
// An editor opens: each look-up failure shows once again in its session.
void ClearParsingLookUps();
// Forgets the table so the next update reads the file again (tests).
void ResetParsingTable();

// Entry position, -1 when not found (reported as the Part's messages say).
int FindParsing(int strongsNo, int verbParsing, const QString &word, int lineNo, const QString &line);
// Teaches the table one reading of a Hebrew line; the last error text found
// (" *** CCAT.UpdateParsingFromLine: ..."), empty when the reading is sound.
QString UpdateParsingFromLine(const QString &reading, int lineNo);
// Updates a note: true when some Hebrew line received an error text.
bool UpdateParsings(QStringList &lines);
// "/v", "KTZ_", "//", "=" and "/" shorthands of Hebrew lines; true when a line changed.
bool UpdateParsingsAbbreviations(QStringList &lines);
// The contributor tags the update adds to a line, in the order of their rules.
QString ApplyTagRules(const QString &line);

// Line helpers.
QString DeleteHebrewFootnoteComments(const QString &text);
bool IsParsing(const QString &line);
bool IsParsingFootNote(const QString &footnote);
bool ExtractFootnotes(const QString &line, QStringList &footnotes);
QString DeleteGKIdsFromFootnote(const QString &text);
QString ExtractHebrew(const QString &line);
void ExtractStrongs(const QString &line, int &strongsNo, int &verbParsing);
int HebrewMorphologicalCount(const QString &word);
QString FormatHebrewLinePrefixesAndSuffixesExternal(const QString &line);
QString FormatHebrewLinePrefixesAndSuffixesInternal(const QString &line);
QString ParsingEntryToString(int position, const TParsingEntry &entry);
// The core's line wrapper, under the name the tools know it by.
QString WrapLine(const QString &text, int width);

} // namespace CCAT

namespace CCAT {

// ---- initial parsing table and interlinear parsing check
// The provisional parsing of a prefix or suffix part, with its use count.
struct TAffixParsing {
    QString Part;
    QString Parsing;
    int Count = 0;
};
// The 9 prefix and 41 suffix rows in their search order.
QList<TAffixParsing> &PrefixParsings();
QList<TAffixParsing> &SuffixParsings();
constexpr int LexiconWordTypes = MaxHebrewStrongs + 1;

// Asks before "Parsing.New" is rebuilt; on Yes the present table becomes
// "Parsing.Bak" (replacing an older one). True when the rebuild may go on
// (also when there is no table yet).
bool ConfirmInitialParsingRebuild();
// Builds "Parsing.New" from "_Analytical.Exp" and "_HebEng.Exp" of the
// developer work folder and corrects it from the parsings in the text.
// False when no work folder is set, the lexicon is missing, the export holds
// no verse, a file of the run cannot be saved, or Cancel was pressed: the
// table in use before the run is then kept as it was.
bool CreateInitialHebrewParsings();
// Writes "Parsing.txt" and "TextErr.Lst" beside "Parsing.New"; false when
// one could not be saved (the save has said why).
bool BuildParsingTable(const QStringList &lines);
// The 8675 word types ("*" + type, "*???" when none) of a lexicon export;
// writes "Parse.Txt" and "Unique.txt" into the developer work folder.
QStringList GetLexiconWordType(const QString &fileName);
QString FixParsingAbbreviation(const QString &type);
QString VawConsec(const QString &word, const QString &parsing, bool isVerb);

// Lists the parsed Hebrew words of "_Analytical.Exp" of the work folder; the
// stop text when an unparsed Hebrew line ended the check, else empty.
QString CheckParsingsForInterlinear();
bool CheckParsingForInterlinear(const QString &reading, const QString &reference, QStringList &parsings,
                                QStringList &wordParsings, QStringList &hebrewParsings);
void CheckParsingsForInterlinearSave(QStringList &list, const QString &fileName, const QString &lastChapter);
void FlagNewParsings(QStringList &list, const QString &lastChapter);
void FlagNewParsing(QStringList &list, int first, int last, const QString &lastChapter);
void ProcessHebrewWordParsings(QStringList &list, const QString &lastChapter);
QString GetLastChapter(const QStringList &lines);

// The parsing of a word's stem: prefix and suffix parsings taken off; Word
// becomes the stem. An error text (A) or (B) when the parsings do not fit.
QString GetHebrewParsingWithoutPrefixesAndSuffixes(QString &word, const QStringList &parsings, const QString &reference,
                                                   bool keepAll);
QString RemoveMarkups(const QString &line);
QString RemoveMarkupsForPsalmTitles(const QString &line, bool title);
QString ExtractTranslation(const QString &line);
QString GetData(const QString &text, const QString &separator);
QString GetSortKey(const QString &text, const QString &separator);
bool IsVerseIdInLastChapter(const QString &line, const QString &lastChapter);
bool IsNoParsingForWordInVerse(const QString &reference);
bool IsValidDualParsing(const QString &line);
bool IsSuffixParsing(const QString &parsing);
bool IsPrefixParsing(const QString &parsing);
// The verse number of a reference ("Ge 1:1"), 0 when it does not resolve.
int VerseNumberOf(const QString &reference);
// The reference ("Ge 1:1") of a verse number, empty outside the Bible.
QString ReferenceOfVerse(int number);

} // namespace CCAT
