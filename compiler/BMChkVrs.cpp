/*
 * Checks the source text of a module before it is compiled, and also works out which list file
 * suits a module and which verses a Bible-text note set lacks. CheckVerses takes the file list
 * from SourceFiles and hands each file to CheckBook, where CheckVerse decides whether a line
 * begins a verse and CheckBrackets settles the verse before it. Bracket counts live in one shared
 * set of counters: ordinary books start with it cleared, while Bible-text notes run on through all
 * their files and are settled after the last one. Faults are logged as they are met, and the
 * checks carry on so that one run reports as much as it can.
 */
#include "compiler/BMChkVrs.h"

#include "compiler/BMBldMod.h"
#include "compiler/BMToken.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace BuildServices;

namespace BMChkVrs {

namespace {

// Counting goes character by character, so CheckBook folds each two-character mark into one code
// that ordinary text does not hold. Without that step "[[" would count as two single brackets.
const QChar kDoubleOpen(0x01);    // "[[" while a line is checked
const QChar kDoubleClose(0x02);   // "]]"

struct TPair {
    QChar open, close;
    const char *openName;
    const char *closeName;
};

// The position of a pair here is its index in TBracketCounters, and the enum below names some of
// these positions, so a change of order must be made in both. A ninth pair would also need two
// more counters.
const std::array<TPair, 8> kPairs = {{
    {u'<', u'>', "<", ">"},
    {kDoubleOpen, kDoubleClose, "[[", "]]"},
    {u'[', u']', "[", "]"},
    {u'(', u')', "(", ")"},
    {u'"', u'"', "\"", "\""},
    {u'{', u'}', "{", "}"},
    {QChar(0xAB), QChar(0xBB), "«", "»"},
    {u'|', u'|', "|", "|"},
}};

enum { kSquare = 2, kParen = 3, kQuote = 4, kBrace = 5, kBar = 7 };

// A pair's counters lie side by side: the brace, pair 5, has its opening count at 10 and its
// closing count at 11.
int &opening(TBracketCounters &c, int pair)
{
    return c.Count[2 * pair];
}

int &closing(TBracketCounters &c, int pair)
{
    return c.Count[2 * pair + 1];
}

QString pairName(int pair, bool open)
{
    return QString::fromUtf8(open ? kPairs[pair].openName : kPairs[pair].closeName);
}

void logError(const QString &text)
{
    SysTool::SysLog(text, miError);
}

TDBControl &module()
{
    return BuildRecord();
}

bool isBibleTextModule()
{
    return BMBldMod::IsBibleTextCode(module().ModuleCode());
}

// A footnote item label such as "a)" inside braces is not a closing parenthesis.
bool isFootnoteLabel(TBracketCounters &c, const QString &line, int i)
{
    // The label only counts inside a brace that is still open, and only when this parenthesis
    // would be one more than those opened. In "{a) text" it is skipped; in "{(a) text" it closes
    // the "(" and is counted.
    if (opening(c, kBrace) != closing(c, kBrace) + 1)
        return false;
    if (closing(c, kParen) + 1 - opening(c, kParen) != 1)
        return false;
    // Two characters before the parenthesis are read below, so the line must hold them.
    if (i < 2)
        return false;
    const QChar label = line[i - 1];
    const bool labelChar = (label >= u'1' && label <= u'9') || (label >= u'a' && label <= u'i');
    return labelChar && (line[i - 2] == u' ' || line[i - 2] == u'{');
}

// For the quote and the variant bar the opening and closing characters are the same, so one
// occurrence raises both counts and they stay equal. Comparing them proves nothing, which is why
// checkEndedVerse tests these two by remainder instead.
void countCharacters(TBracketCounters &c, const QString &line)
{
    for (int i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        for (int pair = 0; pair < int(kPairs.size()); ++pair) {
            if (ch == kPairs[pair].open)
                opening(c, pair) += 1;
            if (ch == kPairs[pair].close) {
                if (pair == kParen && isFootnoteLabel(c, line, i))
                    continue;
                closing(c, pair) += 1;
            }
        }
    }
}

// Whether a mark left open in a verse fails the check: "[" always, the brace
// and the variant bar where the module's text uses them as marks (a notes
// database only with its footnote or variant option).
bool failsWhenOpen(int pair)
{
    const BMToken::TMarkupCharacters markup = BMToken::MarkupCharacters();
    if (pair == kBrace)
        return markup.Open == kPairs[kBrace].open;
    if (pair == kBar)
        return markup.Bar == kPairs[kBar].open;
    return true;
}

// A mark left open that fails the check goes to the log itself, not only to
// the status line ("~"): the build stops on it.
void logOpenMark(int pair, const QString &text)
{
    if (failsWhenOpen(pair))
        logError(text);
    else
        logError("~" + text);
}

// The counts so far belong to the verse (and chapter) that has just ended.
// A bracket, brace or variant bar left open in a verse would take the text
// after it into a note or a reading of its own.
bool checkEndedVerse(TBracketCounters &c, const QString &verseId, const QString &ref)
{
    bool failed = false;
    // A variant takes three bars, so a verse with two variants has six and passes, while four or
    // five leave one unfinished.
    if (opening(c, kBar) % 3 != 0) {
        logOpenMark(kBar, "Unmatched | ... | ... | at: " + ref);
        failed = failed || failsWhenOpen(kBar);
    }
    for (int pair : {kSquare, kBrace}) {
        if (opening(c, pair) == closing(c, pair))
            continue;
        logOpenMark(pair, "Unmatched Punctuation/Brackets " + pairName(pair, true) + "(Count="
                              + QString::number(opening(c, pair)) + ")" + QStringLiteral("…") + pairName(pair, false)
                              + "(Count=" + QString::number(closing(c, pair)) + ")" + " Before Chapter: " + ref);
        failed = failed || failsWhenOpen(pair);
    }
    // These three must balance within a verse. Clearing them keeps one open mark from being
    // reported again at each later verse; the other pairs may span verses and are carried on to
    // the end of the chapter.
    for (int pair : {kSquare, kBrace, kBar}) {
        opening(c, pair) = 0;
        closing(c, pair) = 0;
    }
    // A new verse 1 means that a chapter has ended, so the pairs still carried are due. What is
    // found here is a warning and does not change the result.
    if (verseId.endsWith(QLatin1String(":1"))) {
        // An odd quote count has equal halves, for example 3 and 3. Setting the opening one to 0
        // makes the comparison below see 0 against 3 and report it.
        if (opening(c, kQuote) % 2 != 0)
            opening(c, kQuote) = 0;
        for (int pair = 0; pair < int(kPairs.size()); ++pair)
            if (opening(c, pair) != closing(c, pair))
                SysTool::SysLog("~Unmatched Punctuation/Brackets " + pairName(pair, true) + QStringLiteral("…")
                                    + pairName(pair, false) + " Before Chapter: " + ref,
                                miWarning);
        c.Clear();
    }
    return failed;
}

QString sourceFileOfBook(int book)
{
    const QString source = SystemTools ? SystemTools->Source : QString();
    return ResolveFileName(source + BibleDat::DefaultBookAbbreviation(book));
}

QString controlFile(const QString &name)
{
    return ResolveFileName((SystemTools ? SystemTools->Control : QString()) + name);
}

} // namespace

TBracketCounters &Counters()
{
    static TBracketCounters counters;
    return counters;
}

// Digits are needed on both sides of the separator: "3:16" passes, ":16" and "3:" do not. A
// missing separator gives -1 and fails the same test.
bool IsValidVerseIdFormat(const QString &id, QChar separator)
{
    const int at = id.indexOf(separator);
    if (at < 1 || at >= id.size() - 1)
        return false;
    for (QChar c : id)
        if (c != separator && (c < u'0' || c > u'9'))
            return false;
    return true;
}

// Tells whether a line begins a verse; false marks a continuation line. In a Bible-text module the
// five-digit note number at the start of the line decides, and id is replaced by the reference of
// its verse, which the callers then use.
bool CheckVerse(QString &id, const QString &line)
{
    if (!isBibleTextModule())
        return IsValidVerseIdFormat(id, u':') || IsValidVerseIdFormat(id, u'.');
    if (line.size() < 5)
        return false;
    for (int i = 0; i < 5; ++i)
        if (line[i] < u'0' || line[i] > u'9')
            return false;
    // Bible-text notes are numbered New Testament first.
    const TDBControl &bible = AssociatedBibleRecord();
    const int n = line.left(5).toInt();
    const int total = bible.TotalVerses(), firstNT = bible.FirstNTVerseBase();
    // The New Testament holds total - firstNT + 1 verses. With 31102 verses and the New Testament
    // starting at 23146 that is 7957, so note 1 is verse 23146, note 7957 is verse 31102 and note
    // 7958 goes back to verse 1.
    const int verse = n >= total - firstNT + 2 ? n - (total - firstNT + 1) : n + firstNT - 1;
    id = VrsToRef(bible, verse, 1);
    return true;
}

// A non-empty verseId says that line begins a new verse, while ref still names the one just ended.
// An empty verseId adds a continuation line to the current verse and cannot report an error.
bool CheckBrackets(TBracketCounters &counters, const QString &verseId, const QString &line, const QString &ref)
{
    // Text in the Chinese code page is neither counted nor checked.
    if (CodePage() == CDPG_Chinese)
        return false;
    bool failed = false;
    // The ended verse must be settled before the new line is counted, or the marks of the new
    // verse would be charged to it.
    if (!verseId.isEmpty())
        failed = checkEndedVerse(counters, verseId, ref);
    countCharacters(counters, line);
    return failed;
}

bool CheckBook(const QString &file, int bookIndex)
{
    QStringList lines;
    // Read through the rereading store: the tokenizer reads the same files next.
    if (!OpenSourceForRereading(file, lines)) {
        logError("File Not Found - <" + file + ">");
        return false;
    }
    TBracketCounters &counters = Counters();
    const bool bibleText = isBibleTextModule();
    const TDBControl &m = module();
    int previous = 0, expected = 0;
    if (!bibleText) {
        counters.Clear();
        // Verse numbers run through the whole module, so the number before the book's first verse
        // is the start of the sequence, and the distance to the next book's index is the number of
        // verses the book should have.
        previous = m.GetBookIndex(bookIndex) - 1;
        expected = m.GetBookIndex(bookIndex + 1) - m.GetBookIndex(bookIndex);
    }
    const QString abbreviation = BibleDat::DefaultBookAbbreviation(bookIndex);
    int found = 0;
    // The verse whose counts are checked when the next one begins, with the
    // file and line it starts on, as the tokenizer names them.
    QString ref = file + " FirstLine";
    const QString fileName = ExtractFilePrefix(file);
    bool failed = false;
    // A verse with a bracket left open fails the book too, but the lines
    // after it are still counted: their verses are checked on their own.
    bool unbalanced = false;

    for (int i = 0; i < lines.size(); ++i) {
        if (BMBldMod::SysBreak())
            break;
        QString line = lines[i];
        // This must come before any counting, since the counters know the double brackets only by
        // these codes.
        line.replace(QLatin1String("[["), QString(kDoubleOpen));
        line.replace(QLatin1String("]]"), QString(kDoubleClose));
        QString id = Token(line, 1);
        if (!CheckVerse(id, line)) {
            if (!failed)
                CheckBrackets(counters, QString(), line, ref);
            // Text on the first line without a verse id belongs to no verse of this file; on later
            // lines it simply continues the current one.
            if (i == 0) {
                logError("~Invalid text before first verse in Book " + abbreviation);
                failed = true;
            }
            continue;
        }
        if (CheckBrackets(counters, id, line, ref))
            unbalanced = true;
        const QString at = " At - File: " + fileName + "-" + QString::number(i + 1);
        if (bibleText) {
            // Note numbers are not checked for gaps, so a Bible-text file needs nothing more than
            // the reference for later messages.
            ref = id + at;   // the note's verse, in the associated Bible
            continue;
        }
        found += 1;
        const QString verse = abbreviation + " " + id;
        ref = verse + at;
        int n = ReferencePassageToVerseNumber(m, verse);
        if (n == 0) {
            logError("~Invalid Verse " + verse);
            // An unknown verse is taken to fill the expected place, so that the valid verse after
            // it is not reported as well.
            n = previous + 1;
            failed = true;
        } else if (n != previous + 1) {
            logError("~Missing Before Verse " + verse);
            failed = true;
        }
        // The sequence goes on from the verse found, so one gap gives one message: after 10, verse
        // 12 is reported and 13 passes. A repeated verse breaks the sequence too and gets the same
        // message.
        previous = n;
    }

    if (!bibleText) {
        // No further verse comes to settle the last one, so a made-up "1:1" ends both the verse
        // and its chapter.
        if (!failed)
            failed = CheckBrackets(counters, QStringLiteral("1:1"), QString(), ref);
        // Verses missing at the end of a book leave no later verse to show the gap; only the total
        // reveals them. After an earlier failure the difference is not logged again.
        if (found == expected) {
            SysTool::SysLog("~Correct Verse Count for " + abbreviation, miStatus);
        } else if (!failed) {
            logError("~Incorrect Total Verse Count " + abbreviation + " " + QString::number(expected) + " "
                     + QString::number(found));
            failed = true;
        }
    }
    return !failed && !unbalanced;
}

// Writes "Books.Inp" from the note folders, numbered 00 to 99 after the module name. Files come
// folder by folder and by name within each, so five-digit names follow in number order; folders
// that do not exist are passed over.
bool BuildInputFile()
{
    const QString name = SystemTools ? SystemTools->ModuleName : QString();
    const QString source = SystemTools ? SystemTools->Source : QString();
    QStringList files;
    for (int folder = 0; folder <= 99; ++folder) {
        const QString dir = ResolveFileName(source + name + QString::number(folder).rightJustified(2, u'0'));
        if (!QFileInfo(dir).isDir())
            continue;
        const QStringList names = QDir(dir).entryList({"v?????"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        for (const QString &file : names) {
            if (folder == 0 && file.mid(1) == QLatin1String("03000"))
                continue;
            files << dir + "/" + file;
        }
    }
    return SaveToFile(files, (SystemTools ? SystemTools->Control : QString()) + "Books.Inp");
}

QString GetFileNameForList(TNoteType noteType, TNotePtr notePtr, const QString &fileName)
{
    QString controlFolder, language;
    if (const BibleFil::TModuleLookup entry(noteType, notePtr); entry) {
        controlFolder = SysTool::UnMakePath(entry->GetModulePath()) + "00/";
        language = BibleFil::LanguageAbr(entry->GetModuleLanguageCode());
    }
    const QString user = UserDataFolder();
    const QString stem = fileName.contains(u'.') ? fileName.left(fileName.lastIndexOf(u'.')) : fileName;
    const QString localised = stem + "." + language;
    QStringList candidates;
    // Without a known language the localised names would end in a bare dot, so they are not tried.
    if (!language.isEmpty()) {
        if (!controlFolder.isEmpty())
            candidates << controlFolder + localised;
        candidates << user + localised;
    }
    if (!controlFolder.isEmpty())
        candidates << controlFolder + fileName;
    for (const QString &candidate : std::as_const(candidates)) {
        const QString found = ResolveFileName(candidate);
        if (QFileInfo(found).isFile())
            return found;
    }
    // The last choice is returned whether or not the file exists, so the caller has to deal with a
    // missing one.
    return user + fileName;
}

bool SourceFiles(QList<TSourceFile> &files)
{
    files.clear();
    const QString list = controlFile("Books.Inp");
    const TDBControl &m = module();
    if (!QFileInfo::exists(list)) {
        for (int book = 0; book < m.TotalBooks(); ++book)
            files.append({sourceFileOfBook(book), book});
        return true;
    }
    const QString control = SystemTools ? SystemTools->Control : QString();
    QStringList lines;
    if (!LoadFromFile(lines, list)) {
        logError("Unable to Open " + control + "Books.Inp");
        return false;
    }
    // Blank lines go before counting, since the position of a line decides its book: a blank third
    // line would otherwise shift every later file by one book.
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    // A notes database's records carry their own numbers; in any other module
    // line i of the list holds book i, whose verse ids name its verses.
    const bool notes = m.NotesDataBaseFlg();
    if (!notes && lines.size() > m.TotalBooks()) {
        logError("*** Error *** " + control + "Books.Inp lists " + QString::number(lines.size())
                 + " source files, but the module has " + QString::number(m.TotalBooks())
                 + " books: line n of Books.Inp holds the file of book n, in the order of the book table");
        return false;
    }
    for (int i = 0; i < lines.size(); ++i)
        files.append({lines[i].trimmed(), notes ? 0 : i});
    return true;
}

// Runs the whole check and goes on after a failed book, so that the log covers all of them. For
// Bible text the control folder's own "Books.Inp" is set aside, a list built from the note folders
// takes its place during the check, and the original is put back at the end.
bool CheckVerses()
{
    SysTool::SysLog("CheckVerses Started", miStatus);
    const bool bibleText = isBibleTextModule();
    const QString control = SystemTools ? SystemTools->Control : QString();
    if (bibleText) {
        const QString list = controlFile("Books.Inp");
        if (QFileInfo::exists(list)) {
            // QFile::rename does not overwrite, so an old "books.tmp" has to go first.
            QFile::remove(control + "books.tmp");
            QFile::rename(list, control + "books.tmp");
        }
        BuildInputFile();
    }
    Counters().Clear();

    QList<TSourceFile> files;
    bool result = SourceFiles(files);
    QStringList paths;
    for (const TSourceFile &file : std::as_const(files))
        paths << file.Path;
    ReadSourcesAhead(paths);
    for (int i = 0; i < paths.size(); ++i)
        if (!CheckBook(paths[i], i))
            result = false;

    // CheckBook leaves the last verse of Bible text open because the counts run on into the next
    // file. The notes put the Old Testament last, so the verse settled here is Malachi 4:6.
    if (bibleText && CheckBrackets(Counters(), QStringLiteral("1:1"), QString(), QStringLiteral("Mal 4:6")))
        result = false;
    SysTool::SysLog("CheckVerses Completed", miStatus);
    if (bibleText && QFileInfo::exists(control + "books.tmp")) {
        QFile::remove(controlFile("Books.Inp"));
        QFile::rename(control + "books.tmp", control + "Books.Inp");
    }
    return result;
}

// Appends the missing verses to list, runs joined as "first to last", then a total, and returns
// their number. An unknown module or one that is not Bible text also gives 0 and leaves list as it
// was.
int CheckForMissingVerses(const QString &abbreviation, QStringList &list)
{
    TModuleCode code;
    TNoteType type;
    TNotePtr pointer;
    {
        const BibleFil::TModuleLookup entry(abbreviation, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return 0;
        code = entry->GetModuleCode();
        type = entry->GetModuleNoteType();
        pointer = entry->GetModuleNotePtr();
    }
    if (code != mcBibleText)
        return 0;
    // The verses are those of the standard Bible, named as it names them.
    constexpr int kBibleVerses = 31102;
    const TDBControl &bible = AssociatedBibleRecord();
    // A runStart of 0 means that no run is open. If verses 5, 6, 7 and 9 are missing, verse 8
    // closes the run 5 to 7, verse 10 closes 9 as a single reference, and the count is 4.
    int missing = 0, runStart = 0;
    const auto endRun = [&](int last) {
        QString line = VrsToRef(bible, runStart, 2);
        if (last > runStart)
            line += " to " + VrsToRef(bible, last, 2);
        list << line;
        runStart = 0;
    };
    for (int verse = 1; verse <= kBibleVerses; ++verse) {
        // The set's map is kept by note number, the New Testament first.
        if (DLLNotes::NoteMTst(type, pointer, DLLNotes::NoteMap(type, pointer, verse))) {
            if (runStart > 0)
                endRun(verse - 1);
            continue;
        }
        ++missing;
        if (runStart == 0)
            runStart = verse;
    }
    // A run that reaches the last verse has no present verse after it to close it.
    if (runStart > 0)
        endRun(kBibleVerses);
    if (missing > 0)
        list << "Total Missing Verses: " + QString::number(missing);
    return missing;
}

} // namespace BMChkVrs
