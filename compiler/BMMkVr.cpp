/*
 * Builds a module's version record from its text definition. MakeVersion sets defaults, lets
 * TKeywordParser apply keywords until DefineContents, checks the result, then has LoadBooks read
 * the book table from the lines that remain and UpdateBookNames replace the names if a list
 * exists. Readers take lines off the front of the caller's list, so each stage starts where the
 * one before stopped and the list is used up. Errors are logged through logLine, which also copies
 * them to the output list held in g_output, and a false result ends the work. InstallEngineHooks
 * makes the same parser available to the engine.
 */
#include "compiler/BMMkVr.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/ModuleLayout.h"
#include "engine/Legacy.h"
#include "engine/NonStdBl.h"

#include <QDate>

#include <functional>

using namespace BuildServices;
using namespace BibleFil;
using ModuleLayout::CodeWidthOf;
using ModuleLayout::MaxCode;
using ModuleLayout::TCodeWidth;

namespace BMMkVr {

namespace {

// The base used when a definition says "StrongsBase 0".
constexpr int kDefaultStrongsBase = 23900;
// The largest int, set as the base of a module until a StrongsBase line replaces it.
constexpr int kNoStrongsBase = 2147483647;
// A base above this makes the StrongsBase keyword switch the module to the large format.
constexpr int kLargeStrongsBase = 32767;

// What the module files can hold. Verse numbers: an occurrence list codes a
// verse in at most 23 bits. Every chapter holds a verse and every book a
// chapter, so the verses bound the chapters and the chapters the books.
constexpr int kMaxVerses = 0x7FFFFF;
// Word codes begin after the control codes and hot tokens; Strong's number n
// is coded StrongsBase + n, up to the highest number the tokenizer accepts.
constexpr int kFirstWordCode = 257;
constexpr int kHighestStrongsNumber = 8853;

// The order matters: the position in this table is the owner index that the OwnerName hook
// receives.
const TModuleOwner kOwners[] = {
    {"PD", "Public Domain"},
    {"VAL", "Valdrune"},
    {"USR", "User Generated Module"},
    {"ORG", "Original language text"},
    {"TRN", "Translation committee"},
    {"SOC", "Bible society"},
    {"MIS", "Mission"},
    {"UNI", "University"},
    {"SEM", "Seminary"},
    {"CHU", "Church"},
};
constexpr int kListedOwners = int(std::size(kOwners));
constexpr int kOwnerTableSize = 76;

// The table holds 76 rows; those not listed above are free ids "O11".."O76".
struct TOwnerTable {
    QList<QByteArray> ids, names;
    TOwnerTable()
    {
        for (int i = 0; i < kOwnerTableSize; ++i) {
            if (i < kListedOwners) {
                ids << kOwners[i].Id;
                names << kOwners[i].Name;
            } else {
                // Row 10, the first free one, becomes "O11" with the name "Owner 11".
                ids << "O" + QByteArray::number(i + 1).rightJustified(2, '0');
                names << "Owner " + QByteArray::number(i + 1);
            }
        }
    }
};

const TOwnerTable &ownerTable()
{
    // Built on first use and shared by every later call.
    static const TOwnerTable table;
    return table;
}

// Lines are taken from the front of the definition; "*" starts a comment.
class TDefReader {
public:
    // Holds a reference to the caller's list, so every line read is gone from it. linesBefore lets
    // a second reader continue the line numbers of the first.
    TDefReader(QStringList &lines, int linesBefore = 0) : m_lines(lines), m_lineNumber(linesBefore) {}

    // Returns the next line with content, without its comment and trailing blanks: "NumberOfBooks
    // 66 * all" gives "NumberOfBooks 66". Lines left empty are skipped but still counted. A star
    // inside a title cuts the title too.
    bool ReadLine(QString &line)
    {
        while (!m_lines.isEmpty()) {
            line = m_lines.takeFirst();
            ++m_lineNumber;
            const int star = line.indexOf(u'*');
            if (star >= 0)
                line = line.left(star);
            while (!line.isEmpty() && line.back().isSpace())
                line.chop(1);
            if (!line.isEmpty())
                return true;
        }
        return false;
    }

    // The file's line number (from 1) of the line read last.
    int LineNumber() const { return m_lineNumber; }

private:
    QStringList &m_lines;
    int m_lineNumber;
};

// The caller's output list while a definition is parsed.
QStringList *g_output = nullptr;

// Every line of this unit goes to the runner's log and, unless it is a plain
// status line, to the caller's output list.
void logLine(const QString &text, TToolsMessageType kind)
{
    SysTool::SysLog(text, kind);
    if (g_output && kind != miStatus)
        g_output->append(text);
}

using TLog = std::function<void(const QString &, TToolsMessageType)>;

// Sets g_output for the life of the object and puts the previous list back on every return path,
// so nested calls do not lose the outer list.
struct TOutputScope {
    explicit TOutputScope(QStringList *output) : previous(g_output) { g_output = output; }
    ~TOutputScope() { g_output = previous; }
    QStringList *previous;
};

// Accepts an optional sign followed by the digits 0 to 9 only, so "1.5", "+" and the empty string
// fail.
bool toNumber(const QString &token, int &value)
{
    if (token.isEmpty())
        return false;
    int start = token[0] == u'-' || token[0] == u'+' ? 1 : 0;
    if (start == token.size())
        return false;
    for (int i = start; i < token.size(); ++i)
        if (token[i] < u'0' || token[i] > u'9')
            return false;
    bool ok = false;
    // Digits alone do not guarantee a value: toInt still fails when the number does not fit an
    // int.
    value = token.toInt(&ok);
    return ok;
}

// Compares the names exactly, including case. codePage is left alone when nothing matches.
bool isCodePageName(const QString &name, TCodePage &codePage)
{
    for (int cp = 0; cp < TCodePageCount; ++cp) {
        if (ConvertFromCodePage(TCodePage(cp)) == name) {
            codePage = TCodePage(cp);
            return true;
        }
    }
    return false;
}

// Takes the numeric version if it is set, else derives it from the program version text, else from
// the built-in text.
int compileToolsVersion()
{
    if (KyvTypes::NumericVersion != 0)
        return KyvTypes::NumericVersion;
    const QString version = KyvTypes::ProgramVersion.isEmpty() ? QStringLiteral("6.95.00.03") : KyvTypes::ProgramVersion;
    return KyvTypes::NumericVersionOf(version);
}

// Keeps the requested Bible if it is found among the VSN modules, otherwise takes the default one.
// Without BibleCtl nothing can be looked up, and the request is returned as it came.
TNotePtr defaultBible(TNotePtr requested)
{
    if (BibleCtl) {
        if (requested >= 0 && BibleFil::TModuleLookup(VSN, requested).Found())
            return requested;
        return BibleCtl->GetModuleDefault(VSN);
    }
    return requested;
}

// Starts from a 66-book, 31102-verse Bible, so a definition has to name only what differs. Title,
// abbreviation, module code and language are left empty or undefined on purpose of the later test:
// checkDefinition refuses a record where they are still unset.
void setDefaults(TDBControl &v, TNoteEditFlgs &flags, TNotePtr &bible)
{
    v.VersionClear();
    v.SetVersionNumber(8);
    v.SetTotalBooks(66);
    v.SetTotalChapters(1189);
    v.SetTotalVerses(31102);
    v.SetFirstNTVerseBase(23146);
    // The same value as BMHotok::kFirstSlot, the first one-byte token code.
    v.SetHotTokensBase(5);
    v.SetLordGodFlg(true);
    v.SetStrongsBase(kNoStrongsBase);
    v.SetReverseTextFlg(false);
    v.SetMediumDataBaseFlg(false);
    v.SetCaseSensitiveSearchesFlg(false);
    v.SetCodePage(CDPG_English);
    v.SetModuleTitle(QString());
    v.SetModuleAbr(QString());
    v.SetAssociatedBibleVersion(QString());
    v.SetModuleCode(mcUndefined);
    v.SetLanguageCode(lcUndefined);
    v.SetModuleCompileDate(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    // 0 stands for no note index; -1 is set by the parser for an invalid one.
    v.SetModuleNoteIndex(0);
    v.SetCompileToolsVersion(compileToolsVersion());
    v.SetUseModuleFont(false);
    v.SetWindowsAnsiCharSet(true);
    flags = TNoteEditFlgs();
    bible = defaultBible(bible);
}

// applyOwner takes the first row that matches, ignoring case, so a later row with the same id
// would never be reached. A duplicate is logged but does not stop the build.
void logDuplicateOwners(const TLog &log)
{
    const TOwnerTable &t = ownerTable();
    for (int i = 1; i < t.ids.size(); ++i)
        for (int j = i + 1; j < t.ids.size(); ++j)
            if (t.ids[i].compare(t.ids[j], Qt::CaseInsensitive) == 0)
                log("*** Error *** Duplicate Module Owner Id " + QString::fromLatin1(t.ids[i]), miError);
}

void applyModuleCode(TDBControl &v, TModuleCode code)
{
    v.SetModuleCode(code);
    const TNoteType type = BuildServices::ModuleCodeToNoteType(code);
    // A module that is not a Bible text becomes a notes database and loses its footnote,
    // alternate-reading and Strong's flags. Keywords are applied in file order, so such a flag set
    // before the ModuleCode line is cleared here, while one set after it stays.
    if (type != VSN) {
        v.SetNotesDataBaseFlg(true);
        v.SetFootNotesFlg(false);
        v.SetAlternateReadingsFlg(false);
        v.SetStrongsNumbersFlg(false);
    }
    // These modules have no Old Testament part to skip, so their base is verse 1. A FirstNTVerse
    // line given before ModuleCode is overwritten.
    if ((type != NTS && type != VSN) || code == mcNonStdBibleText || code == mcApocryphaText || code == mcKoranText)
        v.SetFirstNTVerseBase(1);
}

void applyOwner(TDBControl &v, const QString &id)
{
    const TOwnerTable &t = ownerTable();
    for (int i = 0; i < t.ids.size(); ++i) {
        if (QString::fromLatin1(t.ids[i]).compare(id, Qt::CaseInsensitive) == 0) {
            v.SetAuthor(QString::fromLatin1(t.names[i]));
            v.SetCopyrightHolder(QString::fromLatin1(t.names[i]));
            return;
        }
    }
}

// One keyword with its values, starting at token Index of Line. False ends the parse.
class TKeywordParser {
public:
    // Everything is kept by reference, the log function included, so all four arguments must
    // outlive the parser.
    TKeywordParser(TDBControl &v, TNoteEditFlgs &flags, TNotePtr &bible, const TLog &log)
        : m_v(v), m_flags(flags), m_bible(bible), m_log(log)
    {
    }

    bool Parse(const QString &line, int lineNumber, int &index, bool &contentsFollow);

private:
    bool number(const QString &line, int &index, int &value) { return GetNumber(value, line, index); }
    // A count or number Keyword gives: false, naming the line, when it lies outside Low..High.
    bool ranged(const QString &keyword, int value, int low, int high)
    {
        if (value >= low && value <= high)
            return true;
        m_log("*** Error *** " + keyword + " " + QString::number(value) + " on line " + QString::number(m_lineNumber)
                  + " is outside " + QString::number(low) + " to " + QString::number(high),
              miError);
        return false;
    }
    // Takes the next token and moves on. When the line has no more tokens the result is empty, and
    // no error is raised here.
    QString text(const QString &line, int &index) { return Token(line, index++); }

    TDBControl &m_v;
    TNoteEditFlgs &m_flags;
    TNotePtr &m_bible;
    const TLog &m_log;
    int m_lineNumber = 0;
};

// Leaves index behind the keyword and its values, so one line can hold several keywords. With
// "NumberOfBooks 66 FootnotesFlag" the index goes from 1 to 3, and the next call starts at
// FootnotesFlag. Values already stored stay in the record when a later keyword fails.
bool TKeywordParser::Parse(const QString &line, int lineNumber, int &index, bool &contentsFollow)
{
    m_lineNumber = lineNumber;
    const QString keyword = Token(line, index++);
    int n = 0;
    if (keyword == QLatin1String("NumberOfBooks")) {
        // Only the absolute range is tested here. How books, chapters and verses relate is left to
        // checkDefinition, since the keywords may come in any order.
        if (!number(line, index, n) || !ranged(keyword, n, 1, kMaxVerses))
            return false;
        m_v.SetTotalBooks(n);
    } else if (keyword == QLatin1String("NumberOfVerses")) {
        if (!number(line, index, n) || !ranged(keyword, n, 1, kMaxVerses))
            return false;
        m_v.SetTotalVerses(n);
    } else if (keyword == QLatin1String("NumberOfChapters")) {
        if (!number(line, index, n) || !ranged(keyword, n, 1, kMaxVerses))
            return false;
        m_v.SetTotalChapters(n);
    } else if (keyword == QLatin1String("FirstNTVerse")) {
        if (!number(line, index, n) || !ranged(keyword, n, 1, kMaxVerses))
            return false;
        m_v.SetFirstNTVerseBase(n);
    } else if (keyword == QLatin1String("FootnotesFlag")) {
        m_v.SetFootNotesFlg(true);
    } else if (keyword == QLatin1String("AlternateFlag")) {
        m_v.SetAlternateReadingsFlg(true);
    } else if (keyword == QLatin1String("StrongsBase")) {
        if (!number(line, index, n))
            return false;
        // The upper bound leaves room for the highest Strong's number within the widest codes. 0
        // skips the test because it selects the default base.
        if (n != 0 && !ranged(keyword, n, kFirstWordCode, MaxCode(TCodeWidth::Large) - kHighestStrongsNumber))
            return false;
        const int base = n == 0 ? kDefaultStrongsBase : n;
        m_v.SetStrongsBase(base);
        // A base of 40000, for example, turns on the large format even without a LargeDataBase
        // line.
        if (base > kLargeStrongsBase)
            m_v.SetLargeDatabaseFlg(true);
        m_v.SetStrongsNumbersFlg(true);
    } else if (keyword == QLatin1String("CaseSensitive")) {
        m_v.SetCaseSensitiveSearchesFlg(true);
    } else if (keyword == QLatin1String("ReverseDisplay")) {
        m_v.SetReverseTextFlg(true);
    } else if (keyword == QLatin1String("VersionID")) {
        // Remembers where the number stands, so that index can be set back to it when the value
        // does not fit.
        const int at = index;
        if (!number(line, index, n))
            return false;
        if (n < 0 || n > 255) {
            // The field is one byte.
            index = at;
            m_log("*** Error *** Invalid Number \"" + line + "\"", miError);
            return false;
        }
        m_v.SetVersionNumber(quint8(n));
    } else if (keyword == QLatin1String("ModuleShortTitle")) {
        m_v.SetModuleAbr(text(line, index));
    } else if (keyword == QLatin1String("ModuleTitle")) {
        m_v.SetModuleTitle(text(line, index));
    } else if (keyword == QLatin1String("ModuleCode")) {
        const QString name = text(line, index);
        const TModuleCode code = ConvertToModuleCode(name);
        if (code == mcUndefined) {
            m_log("Undefined ModuleCode " + name, miError);
            return false;
        }
        // Runs at once, not after the last keyword, so the position of this line among the flags
        // has an effect.
        applyModuleCode(m_v, code);
    } else if (keyword == QLatin1String("ModuleVersion")) {
        // The value is read past and not stored. Left in place, it would be taken as the next
        // keyword and refused.
        text(line, index);
    } else if (keyword == QLatin1String("ModuleOwner")) {
        applyOwner(m_v, text(line, index));
    } else if (keyword == QLatin1String("LanguageCode")) {
        const QString value = text(line, index);
        const TLanguageCode language = GetLanguageCode(value);
        if (language == lcUndefined) {
            m_log("*** Error *** Undefined Language " + value, miError);
            return false;
        }
        m_v.SetLanguageCode(language);
        // The language also picks a code page, so a CodePage line has effect only when it comes
        // after LanguageCode.
        m_v.SetCodePage(DefaultCodePageOfLanguage(language));
    } else if (keyword == QLatin1String("CodePage")) {
        const QString value = text(line, index);
        TCodePage codePage = CDPG_English;
        if (!isCodePageName(value, codePage)) {
            m_log("*** Error *** Undefined Codepage " + value, miError);
            return false;
        }
        m_v.SetCodePage(codePage);
    } else if (keyword == QLatin1String("SmartScrolling")) {
        m_v.SetSmartScrollingFlg(true);
    } else if (keyword == QLatin1String("DefineContents")) {
        // Ends the keyword part: MakeVersion stops after this token, ignores the rest of the line
        // and reads the following lines as the book table.
        contentsFollow = true;
    } else if (keyword == QLatin1String("NoteIndex")) {
        int value = 0;
        // A value that is not a number is not refused here but becomes -1, which checkDefinition
        // reports.
        m_v.SetModuleNoteIndex(toNumber(text(line, index), value) ? value : -1);
    } else if (keyword == QLatin1String("LargeDataBase")) {
        m_v.SetLargeDatabaseFlg(true);
        m_v.SetMediumDataBaseFlg(false);
    } else if (keyword == QLatin1String("BlankLines")) {
        m_flags.Add(nfShowBlankLinesMessage);
    } else if (keyword == QLatin1String("ImbeddedBrackets")) {
        m_flags.Add(nfAllowImbeddedBrackets);
    } else if (keyword == QLatin1String("CheckAns")) {
        m_flags.Add(nfAnsCheck);
    } else if (keyword == QLatin1String("OrphanCheck")) {
        m_flags.Add(nfOrphanCheck);
    } else if (keyword == QLatin1String("MixedCaseTokens")) {
        m_flags.Add(nfMixedCaseTokens);
    } else if (keyword == QLatin1String("AssociatedBibleVersion")) {
        const QString abbreviation = text(line, index);
        m_v.SetAssociatedBibleVersion(abbreviation);
        const BibleFil::TModuleLookup entry(abbreviation);
        if (!entry) {
            m_log("*** Error *** Associated Bible Version not Found " + abbreviation, miError);
            return false;
        }
        // Hands the note pointer of the named Bible back to MakeVersion's caller in place of the
        // default from setDefaults.
        m_bible = entry->GetModuleNotePtr();
    } else if (keyword == QLatin1String("CheckGrammar")) {
        m_flags.Add(nfGrammarCheck);
    } else if (keyword == QLatin1String("CheckStrict")) {
        m_flags.Add(nfCheckStrict);
    } else if (keyword == QLatin1String("Author")) {
        m_v.SetAuthor(text(line, index));
    } else if (keyword == QLatin1String("CopyrightHolder")) {
        m_v.SetCopyrightHolder(text(line, index));
    } else if (keyword == QLatin1String("CreationDatPlace")) {
        m_v.SetCreationDatePlace(text(line, index));
    } else if (keyword == QLatin1String("Creator")) {
        m_v.SetCreator(text(line, index));
    } else if (keyword == QLatin1String("Categories")) {
        TCategories categories;
        // Passes the abbreviation known so far, which is still empty if ModuleShortTitle comes
        // later in the definition.
        BibleDat::ConvertToInternalCategories(text(line, index), m_v.ModuleAbr(), categories);
        for (int category : categories)
            m_v.SetCategories(-1, category);
    } else if (keyword == QLatin1String("FontName")) {
        m_v.SetFontName(text(line, index));
    } else if (keyword == QLatin1String("FixedFontName")) {
        m_v.SetFixedFontName(text(line, index));
    } else if (keyword == QLatin1String("UseModuleFont")) {
        m_v.SetUseModuleFont(true);
    } else if (keyword == QLatin1String("BibleSquareBracketsAsBrackets")) {
        m_v.SetBibleSquareBracketsAsBrackets(true);
    } else if (keyword == QLatin1String("NoSpacesBetweenWords")) {
        m_v.SetNoSpacesBetweenWordsFlg(true);
    } else {
        m_log("*** Error *** Invalid Keyword " + keyword, miError);
        return false;
    }
    return true;
}

// Returns the message of the first rule that fails, or an empty string. It runs after the last
// keyword, because these rules compare values that separate lines set.
QString checkDefinition(const TDBControl &v)
{
    const TModuleCode code = v.ModuleCode();
    if (v.ModuleTitle().isEmpty())
        return "*** Error *** Missing Module Title. A note set's title is set in Create User Material > Module "
               "Description, a definition's in its ModuleTitle line.";
    // Modules of these codes must have the standard 31102 verses; other codes may have any total.
    const bool fullBible = code == mcBible || code == mcNotes || code == mcXrefs || code == mcBibleText || code == mcThemes;
    if (fullBible && v.TotalVerses() != 31102)
        return "*** Error *** Bible or Notes Module must has 31102 verses";
    if (v.ModuleAbr().isEmpty())
        return "*** Error *** Missing Module Abbreviation";
    if (code == mcUndefined)
        return "*** Error *** Missing Module Code";
    if (v.LanguageCode() == lcUndefined)
        return "*** Error *** Missing Language Code";
    if (v.ModuleNoteIndex() == -1)
        return "*** Error *** Invalid Note Index";
    if (v.TotalBooks() > v.TotalChapters())
        return "*** Error *** NumberOfBooks " + QString::number(v.TotalBooks()) + " is more than NumberOfChapters "
            + QString::number(v.TotalChapters()) + ": every book has a chapter";
    if (v.TotalChapters() > v.TotalVerses())
        return "*** Error *** NumberOfChapters " + QString::number(v.TotalChapters()) + " is more than NumberOfVerses "
            + QString::number(v.TotalVerses()) + ": every chapter has a verse";
    if (v.StrongsNumbersFlg()) {
        // The Strong's codes must end where this module's codes end; where
        // the word codes end is known once the words are merged.
        const qint64 last = qint64(v.StrongsBase()) + kHighestStrongsNumber;
        const quint32 limit = MaxCode(CodeWidthOf(v.LargeDatabaseFlg(), v.MediumDataBaseFlg()));
        if (last > qint64(limit))
            return "*** Error *** StrongsBase " + QString::number(v.StrongsBase()) + " puts Strong's codes up to "
                + QString::number(last) + " past the highest code of this module, " + QString::number(limit)
                + ": lower StrongsBase or add LargeDataBase";
    }
    return QString();
}

// Everything here is logged as miStatus, so it reaches the runner's log but not the caller's
// output list. Optional features are listed only when they are set.
void logSummary(const TDBControl &v, const TLog &log)
{
    auto status = [&log](const QString &text) { log(text, miStatus); };
    status("Module Title  - \"" + v.ModuleTitle() + "\"");
    status("Module Abbr.  - \"" + v.ModuleAbr() + "\"");
    status("Code Page     - " + ConvertFromCodePage(v.CodePage()));
    status("Language Code - " + LanguageName(v.LanguageCode()));
    status("Module Code   - " + ConvertFromModuleCode(v.ModuleCode()));
    status("Author - " + v.Author());
    status("Copyright Holder - " + v.CopyrightHolder());
    status("Creation Date & Place - " + v.CreationDatePlace());
    status("Module Creator - " + v.Creator());
    status("Version Code    " + QString::number(v.VersionNumber()));
    status("Encoding Offset " + QString::number(v.HotTokensBase()));
    status("Number of Verses " + QString::number(v.TotalVerses()));
    status("NT Verse No.    " + QString::number(v.FirstNTVerseBase()));
    status("Number of Books " + QString::number(v.TotalBooks()));
    status("Number of Chapters " + QString::number(v.TotalChapters()));
    if (v.ModuleNoteIndex() > 0)
        status("Module Note Index   " + QString::number(v.ModuleNoteIndex()));
    if (v.StrongsNumbersFlg())
        status("Strongs Number Base " + QString::number(v.StrongsBase()));
    if (v.FootNotesFlg())
        status("Module has Footnotes");
    if (v.SmartScrollingFlg())
        status("Smart Scrolling for Notes Module");
    if (v.ReverseTextFlg())
        status("Reverse Text");
    if (v.AlternateReadingsFlg())
        status("Module has Alternate Readings");
    if (v.LargeDatabaseFlg())
        status("Large > 64K word Database");
    if (v.CaseSensitiveSearchesFlg())
        status("Case Sensitive Searches");
    if (!v.AssociatedBibleVersion().isEmpty())
        status("Associated Bible Version: " + v.AssociatedBibleVersion());
}

QString standardAbbreviation(int book)
{
    return BibleDat::DefaultBookAbbreviation(book);
}

void logError(const QString &text)
{
    logLine(text, miError);
}

} // namespace

// Returns only the named owners, not the 76 rows that applyOwner searches.
const TModuleOwner *ModuleOwners(int &count)
{
    count = kListedOwners;
    return kOwners;
}

// Tries all abbreviations before any full name, so an abbreviation wins if a text could be both.
// Case is ignored, and the undefined language is skipped so that its own label cannot be matched.
TLanguageCode GetLanguageCode(const QString &name)
{
    for (int code = 0; code < TLanguageCodeCount; ++code)
        if (code != lcUndefined && LanguageAbr(TLanguageCode(code)).compare(name, Qt::CaseInsensitive) == 0)
            return TLanguageCode(code);
    for (int code = 0; code < TLanguageCodeCount; ++code)
        if (code != lcUndefined && LanguageName(TLanguageCode(code)).compare(name, Qt::CaseInsensitive) == 0)
            return TLanguageCode(code);
    return lcUndefined;
}

TCodePage DefaultCodePageOfLanguage(TLanguageCode language)
{
    // A language without a case of its own gets the English code page; an undefined or special one
    // gets CDPG_Special.
    switch (language) {
    case lcSpecial:
    case lcUndefined:
        return CDPG_Special;
    case lcKYVGreek:
        return CDPG_Greek;
    case lcThai:
        return CDPG_Thai;
    case lcChinese:
        return CDPG_Chinese;
    case lcKorean:
        return CDPG_Korean;
    default:
        return CDPG_English;
    }
}

// tokenIndex moves on even when the token is not a number. The message quotes the whole line, and
// value then has no defined meaning for the caller.
bool GetNumber(int &value, const QString &line, int &tokenIndex)
{
    if (toNumber(Token(line, tokenIndex++), value))
        return true;
    logError("*** Error *** Invalid Number \"" + line + "\"");
    return false;
}

bool MakeVersion(QStringList &lines, TDBControl &version, TNoteEditFlgs &editFlags, TNotePtr &associatedBible,
                 bool batchMode, bool autoMode, QStringList *output)
{
    // Must come first, so that every message below can reach the caller's list. It is undone on
    // each return.
    const TOutputScope scope(output);
    // A named object rather than a temporary, because the parser keeps a reference to it.
    const TLog log = logLine;
    log("MakeVersion Starting", miStatus);
    logDuplicateOwners(log);
    setDefaults(version, editFlags, associatedBible);

    TDefReader reader(lines);
    TKeywordParser parser(version, editFlags, associatedBible, log);
    bool contentsFollow = false;
    QString line;
    while (!contentsFollow && reader.ReadLine(line)) {
        // Tokens count from 1, and an empty token marks the end of the line.
        int index = 1;
        while (!contentsFollow && !Token(line, index).isEmpty())
            if (!parser.Parse(line, reader.LineNumber(), index, contentsFollow))
                return false;
    }

    // The orphan check stays as the definition set it only in automatic mode outside a batch; in
    // the other modes it is switched on.
    if (batchMode || !autoMode)
        editFlags.Add(nfOrphanCheck);
    // Comes after the mode test and the keywords, so for these code pages the orphan check is off
    // whatever they asked for.
    if (version.CodePage() == CDPG_Arabic || version.CodePage() == CDPG_Chinese) {
        version.SetCaseSensitiveSearchesFlg(true);
        editFlags.Remove(nfOrphanCheck);
    }

    const QString failure = checkDefinition(version);
    bool ok = failure.isEmpty();
    if (!ok) {
        log(failure, miError);
    } else {
        logSummary(version, log);
        // lines now holds only what follows DefineContents. The line count is passed on so that
        // messages about books still give positions in the whole definition.
        ok = LoadBooks(version, lines, reader.LineNumber());
        // The name list lies in the runner's control folder, so without a runner the names from
        // the definition stand.
        if (ok && SystemTools)
            ok = UpdateBookNames(version, SystemTools->Control + "NewBkNms.Lst");
    }
    if (!ok) {
        if (SystemTools)
            log("*** Error *** Incompleted. Process aborted.", miError);
        return false;
    }
    // Runs last, when books, chapters and names have their final values.
    version.VersionOptimizeStructures();
    log("MakeVersion Completed", miStatus);
    return true;
}

// Refuses an abbreviation of one character or none, one that belongs to another standard book, and
// one that an earlier book already uses. Comparisons are case-sensitive.
bool CheckAbbreviation(TDBControl &version, const QString &abbreviation, int bookIndex)
{
    const QString quoted = "\"" + abbreviation + "\"";
    if (abbreviation.size() <= 1) {
        logError("*** Error *** One character book abbreviations are invalidpuser: " + quoted + " Line Number "
                 + QString::number(bookIndex + 1));
        return false;
    }
    // Only a 66-book module is held against the standard set. A book may use its own standard
    // abbreviation, but book 3 may not use that of book 5.
    if (version.TotalBooks() == 66) {
        const QStringList &standard = BookTables::BibleSet().Abbreviations;
        for (int book = 0; book < standard.size(); ++book) {
            if (book != bookIndex && standard[book] == abbreviation) {
                logError("*** Error *** Abbreviation conflict " + quoted + " with standard abbreviation \""
                         + standard[book]);
                return false;
            }
        }
    }
    // Looks only at books before this one, so callers must check and store the books in ascending
    // order.
    for (int earlier = 0; earlier < bookIndex && earlier < version.FVersionExt.BookAbr.size(); ++earlier) {
        if (version.FVersionExt.BookAbr[earlier] == abbreviation) {
            logError("*** Error *** Duplicate abbreviation " + quoted + " " + standardAbbreviation(bookIndex) + " "
                     + standardAbbreviation(earlier));
            return false;
        }
    }
    return true;
}

namespace {

// The verse counts of a book's chapters: tokens after the book line, read on
// as many lines as they take.
class TCountReader {
public:
    // Begins with an empty line, so the first call to Next reads the line after the book line.
    // LoadBooks creates a new reader per book, and therefore every book starts on a line of its
    // own.
    explicit TCountReader(TDefReader &reader) : m_reader(reader) {}
    enum class TResult { Ok, NotANumber, EndOfFile };
    TResult Next(int &value, QString &token)
    {
        // Moves to the next line once the current one is used up; the counts of a book may be
        // split over lines at any token.
        while (Token(m_line, m_index).isEmpty()) {
            if (!m_reader.ReadLine(m_line))
                return TResult::EndOfFile;
            m_index = 1;
        }
        // The token is returned even when it is not a number, so that the caller can quote it.
        token = Token(m_line, m_index++);
        return toNumber(token, value) ? TResult::Ok : TResult::NotANumber;
    }

private:
    TDefReader &m_reader;
    QString m_line;
    int m_index = 1;
};

} // namespace

// Reads one header line per book (name, abbreviation, chapters, verses) and then a verse count for
// each chapter. The counted values, not the stated ones, set where the next book starts; the
// stated module totals must agree at the end.
bool LoadBooks(TDBControl &version, QStringList &lines, int linesBefore)
{
    TDefReader reader(lines, linesBefore);
    // Numbers, from 1, of the first verse and chapter of the current book. After a first book of
    // 50 chapters and 1533 verses they are 51 and 1534.
    int verseStart = 1, chapterStart = 1;
    const int books = version.TotalBooks();
    for (int i = 0; i < books; ++i) {
        QString line;
        if (!reader.ReadLine(line)) {
            // A definition without a book table is valid: the function returns before VersionInit
            // and leaves the record's books as they are.
            if (i == 0)
                return true;
            logError("*** Error *** Unexpected End-of-File");
            return false;
        }
        if (i == 0)
            version.VersionInit();
        // "%" stands for a blank inside a name, since a real blank would split it into two tokens.
        const QString name = Token(line, 1).replace(u'%', u' ');
        const QString abbreviation = Token(line, 2).left(4);
        version.SetBookIndex(i, verseStart);
        version.SetBookChapterIndex(i, chapterStart);
        version.SetBooks(i, name);
        // Checked before it is stored, and after the cut to four characters, so names that differ
        // only later count as duplicates.
        if (!CheckAbbreviation(version, abbreviation, i))
            return false;
        version.SetBookAbr(i, abbreviation);
        int chapters = 0, verses = 0;
        if (!toNumber(Token(line, 3), chapters)) {
            logError("*** Error *** Invalid Chapter Number <" + Token(line, 3) + "> for book " + name);
            return false;
        }
        if (chapters < 1 || chapters > kMaxVerses) {
            logError("*** Error *** Chapter Number <" + Token(line, 3) + "> for book " + name + " on line "
                     + QString::number(reader.LineNumber()) + " is outside 1 to " + QString::number(kMaxVerses));
            return false;
        }
        if (!toNumber(Token(line, 4), verses)) {
            logError("*** Error *** Invalid Verse Number <" + Token(line, 4) + "> for book " + name);
            return false;
        }
        TCountReader counts(reader);
        int sum = 0;
        for (int k = 0; k < chapters; ++k) {
            int count = 0;
            QString token;
            const auto result = counts.Next(count, token);
            if (result == TCountReader::TResult::EndOfFile) {
                logError("*** Error *** Unexpected End-of-File");
                return false;
            }
            if (result == TCountReader::TResult::NotANumber) {
                logError("*** Error *** Invalid Verse/Chapter Number <" + token + "> for book " + name);
                return false;
            }
            if (count < 1 || count > kMaxVerses) {
                logError("*** Error *** Verse count <" + token + "> of chapter " + QString::number(k + 1)
                         + " of book " + name + " on line " + QString::number(reader.LineNumber())
                         + " is outside 1 to " + QString::number(kMaxVerses));
                return false;
            }
            // Chapters beyond the stated total are not stored, but they are still counted, so the
            // comparison at the end reports them.
            if (chapterStart + k <= version.TotalChapters())
                version.SetVersesPerChapter(chapterStart + k - 1, count);
            sum += count;
            // Tested after every chapter. Sum and count are each bounded by kMaxVerses at this
            // point, so the addition cannot overflow an int.
            if (verseStart - 1 + sum > kMaxVerses) {
                logError("*** Error *** Book " + name + " on line " + QString::number(reader.LineNumber())
                         + " takes the verses past " + QString::number(kMaxVerses));
                return false;
            }
        }
        // A wrong total in a book's header is reported without ending the load; the counted sum is
        // used from here on.
        if (sum != verses)
            logError("*** Error *** Incorrect Verse Total for Book " + abbreviation + " Correct Total: "
                     + QString::number(sum) + " Total Specified: " + QString::number(verses));
        verseStart += sum;
        chapterStart += chapters;
    }
    QString extra;
    // A line left after the last book means that NumberOfBooks is lower than the number of books
    // listed.
    if (reader.ReadLine(extra)) {
        logError("*** Error *** Unprocessed data in file <" + extra + "> Number of Books likely too small.");
        return false;
    }
    // One entry past the last book holds the end positions, so a book's size is the next entry
    // minus its own, for the last book too.
    version.SetBookIndex(books, verseStart);
    version.SetBookChapterIndex(books, chapterStart);
    logLine("Books Loaded From " + version.FVersionExt.Books.value(0) + "  "
                        + version.FVersionExt.Books.value(books - 1),
                    miStatus);
    if (verseStart - 1 != version.TotalVerses()) {
        logError("*** Error *** Incorrect Total Number of Verses.  Correct Total: " + QString::number(verseStart - 1)
                 + " Total Specified: " + QString::number(version.TotalVerses()));
        return false;
    }
    if (chapterStart - 1 != version.TotalChapters()) {
        logError("*** Error *** Incorrect Total Number of Chapters.  Correct Total: "
                 + QString::number(chapterStart - 1) + " Total Specified: " + QString::number(version.TotalChapters()));
        return false;
    }
    return true;
}

// Replaces names and abbreviations from an optional list, one line per book in book order. A file
// that cannot be loaded or has only blank lines counts as no list and succeeds.
bool UpdateBookNames(TDBControl &version, const QString &path)
{
    QStringList lines;
    if (!LoadFromFile(lines, path))
        return true;
    // Blank lines are dropped before counting, so the line numbers in the messages below count
    // only lines with content.
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    if (lines.isEmpty())
        return true;
    if (lines.size() != version.TotalBooks()) {
        logError("*** Error *** Incorrect Number of booknames: " + QString::number(lines.size())
                 + ". Correct count is: " + QString::number(version.TotalBooks()));
        return false;
    }
    // Called only after the line count has been found right, just before the books are stored
    // again from the first on.
    version.VersionInit();
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        // The last word is the abbreviation and everything before it the name, so a line needs at
        // least two words.
        const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
        if (tokens.size() < 2) {
            logError("*** Error *** Missing BookName Abbreviation on line: " + QString::number(i + 1) + " <<" + line
                     + ">>");
            return false;
        }
        const QString abbreviation = tokens.last();
        if (!CheckAbbreviation(version, abbreviation, i))
            return false;
        // Searching from the end finds the abbreviation itself even if the name contains the same
        // letters: "1 Samuel 1Sam" leaves "1 Samuel".
        QString name = RemoveExcessBlanks(line.left(line.lastIndexOf(abbreviation)));
        // Joins a leading 1 to 4 to the name, so "1 Samuel" becomes "1Samuel". This runs before
        // "_" and "%" turn into blanks, so "1_Samuel" keeps its blank and becomes "1 Samuel".
        if (name.size() > 1 && name[0] >= u'1' && name[0] <= u'4' && name[1] == u' ')
            name.remove(1, 1);
        name.replace(u'_', u' ').replace(u'%', u' ');
        version.SetBooks(i, name);
        version.SetBookAbr(i, abbreviation);
    }
    return true;
}

// Registers two callbacks with the engine: one that reads a definition into a version record, and
// one that names an owner by index. It has to run before the engine needs either.
void InstallEngineHooks()
{
    NonStdBl::Hooks().MakeVersion.Set([](QStringList &lines, TDBControl &version, QStringList &errors) {
        TNoteEditFlgs flags;
        // A negative request makes defaultBible fall back to the default Bible when BibleCtl
        // exists. The value and the flags are dropped after the call.
        TNotePtr associatedBible = -1;
        QStringList output;
        // Batch and automatic: a definition read for the engine asks nothing.
        const bool ok = MakeVersion(lines, version, flags, associatedBible, true, true, &output);
        // The collected messages are handed over only on failure; a successful definition may have
        // logged errors that did not stop it.
        if (!ok)
            errors << output;
        return ok;
    });
    Legacy::Hooks().OwnerName.Set([](int ownerIndex) {
        int count = 0;
        const TModuleOwner *owners = ModuleOwners(count);
        // The index covers the listed owners only; any other value gives a null string instead of
        // reading past the table.
        return ownerIndex >= 0 && ownerIndex < count ? QString::fromUtf8(owners[ownerIndex].Name) : QString();
    });
}

} // namespace BMMkVr
