/*
 * Checks the notes of the "_Analytical" module for capitals, split lines, grammar symbols and
 * footnote signs, and compares the module with "_AnalyticalCompare". Verses are walked by number,
 * with RefOf and VerseOf converting between numbers and references; ReadNote fetches the text and
 * small rule functions judge it. AnalyticalChapterCheck can first run CheckAnalyticalWithLiteral
 * and then compares export texts line by line. The Old Testament verb check also writes changed
 * notes back. Both runs collect a log and a verse list, saved as the work files Errors.Txt and
 * Verses.Lst, and stop early when the cancel query says so.
 */
#include "langtools/AnalyticalTools.h"

#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/Strtstat.h"
#include "core/UniCode.h"
#include "core/WinSysNames.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "langtools/CnvtInt.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/AnalyticalSymbols.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace AnalyticalTools {

namespace {

// Verses are numbered through the whole Bible from 1 to 31102. Numbers up to 23145 count as Old
// Testament, so 23146 is the first verse judged by the New Testament symbol rule.
constexpr int LastOTVerse = 23145;
constexpr int LastVerse = 31102;

// Returns a reference to one stored function, so SetCancelQuery can assign to it and IsCancelled
// can call it. It starts out empty.
std::function<bool()> &CancelQuery()
{
    static std::function<bool()> query;
    return query;
}

std::function<QString()> &VersionQuery()
{
    static std::function<QString()> query;
    return query;
}

// A reference list with the ranges written out verse by verse, sorted once.
QStringList Expanded(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items) {
        const QString text = QString::fromUtf8(item);
        const qsizetype dash = text.indexOf(u'-');
        if (dash < 0) {
            list << text;
            continue;
        }
        // "1Ch 11:27-33": every verse of the chapter in the range.
        const QString first = text.left(dash);
        // For "1Ch 11:27-33" the text up to the colon is "1Ch 11:", from is 27 and to is 33, which
        // gives seven entries. An item without a dash was already taken over as it stands.
        const qsizetype colon = first.lastIndexOf(u':');
        const int from = first.mid(colon + 1).toInt();
        const int to = text.mid(dash + 1).toInt();
        for (int v = from; v <= to; ++v)
            list << first.left(colon + 1) + QString::number(v);
    }
    // InSorted does a binary search, which needs this order. It is plain string order, not Bible
    // order: "1Ch 1:25" comes before "1Ch 1:3".
    std::sort(list.begin(), list.end());
    return list;
}

// Verses whose first letter CheckFirstLetterOfVerse accepts without looking at it. Entries may be
// added in any order, since Expanded sorts them, but must be spelled just as RefOf writes the
// reference, for example "Joh" and "Mr".
const QStringList &FirstLetterSkipList()
{
    static const QStringList list = Expanded({
        "Ge 25:15", "Ge 32:18", "Ge 46:34", "Ex 1:3", "Ex 1:4", "Ex 4:5", "Ex 12:27", "Le 17:3", "De 6:21",
        "Jos 4:22", "Jos 13:17", "Jos 15:37", "Jos 15:42", "Jos 15:44", "Jos 15:45", "Jos 15:47", "Jos 15:51",
        "Jos 15:52", "Jos 15:55", "Jos 15:58", "Jos 15:60", "Jos 18:25", "Jos 19:7", "Jos 21:29", "Jos 21:30",
        "Jos 21:31", "Jos 21:35", "Jos 21:37", "Jos 21:39", "Jud 5:26", "1Ki 4:3", "1Ki 4:12", "1Ki 4:14",
        "1Ki 4:15", "1Ki 4:16", "1Ki 4:17", "1Ki 4:18", "1Ki 4:19", "1Ki 10:13", "2Ki 22:16", "1Ch 1:2", "1Ch 1:3",
        "1Ch 1:4", "1Ch 1:25", "1Ch 1:26", "1Ch 1:30", "1Ch 1:31", "1Ch 2:2", "1Ch 2:14", "1Ch 2:15", "1Ch 2:51",
        "1Ch 3:11", "1Ch 3:12", "1Ch 3:13", "1Ch 3:14", "1Ch 4:25", "1Ch 5:5", "1Ch 5:15", "1Ch 7:26", "1Ch 7:27",
        "1Ch 7:37", "1Ch 8:2", "1Ch 8:18", "1Ch 11:27-33", "1Ch 11:35-47", "1Ch 26:3", "1Ch 26:5", "1Ch 26:11",
        "2Ch 34:24", "Ezr 10:32", "Ezr 10:35", "Ezr 10:36", "Ezr 10:37", "Ezr 10:40", "Ezr 10:41", "Ezr 10:42",
        "Ne 11:30", "Ne 11:33", "Ne 11:34", "Ne 11:35", "Ne 12:2-7", "Ne 12:34", "Job 39:16", "Job 39:21",
        "Ps 23:6", "Ps 49:19", "Ps 145:12", "Jer 25:19", "Jer 25:21", "Jer 29:4", "Jer 29:32", "Eze 24:8",
        "Eze 25:4", "Eze 25:8", "Eze 37:19", "Eze 38:6", "Eze 47:16", "Da 5:27", "Hag 2:12", "Mt 10:3", "Mt 10:4",
        "Mr 15:43", "Lu 1:25", "Lu 3:16", "Lu 6:15", "Lu 6:16", "Lu 7:5", "Joh 13:3", "Ac 2:11", "Ac 3:20",
        "Ac 27:31", "Ro 1:7", "1Ti 1:2", "1Ti 3:6", "Jas 4:14", "Phm 1:24", "Heb 2:4", "Heb 11:40",
    });
    return list;
}

// Verses exempt from the capital checks of the two verse loops. CheckAnalyticalWithLiteral uses
// the list to pass over the first-letter test, the verb check to pass over CheckVerseForCaps.
const QStringList &CapsSkipList()
{
    static const QStringList list = Expanded({
        "Ge 19:20",  "Ex 13:14",  "Jos 15:24", "Jos 15:26", "Jos 15:29", "Jos 15:35", "Jos 15:39", "Jos 15:57",
        "Jud 4:20",  "2Sa 3:12",  "2Sa 11:21", "Isa 29:15", "Isa 40:25", "Jer 5:9",   "Jer 5:19",  "Jer 5:22",
        "Jer 5:29",  "Jer 7:19",  "Jer 9:9",   "Jer 15:2",  "Jer 18:6",  "Jer 22:16", "Jer 23:24", "Jer 23:28",
        "Jer 23:29", "Jer 23:33", "Jer 23:35", "Jer 23:37", "Jer 30:21", "Jer 35:13", "Eze 21:7",  "Am 2:11",
        "Am 9:7",    "Hag 1:9",   "Zec 8:6",   "Mal 1:2",   "Mal 1:13",  "Mt 6:31",   "Mt 10:36",  "Mt 12:10",
        "Mt 16:11",  "Mt 21:13",  "Mt 24:15",  "Mr 10:6",   "Mr 11:17",  "Mr 13:14",  "Lu 1:17",   "Lu 10:27",
        "Lu 19:46",  "Lu 20:37",  "Lu 22:25",  "Joh 1:38",  "Joh 4:27",  "Joh 13:3",  "Joh 16:17", "Joh 21:12",
        "Ac 1:4",    "Ac 7:7",    "Ac 7:49",   "Ac 8:31",   "Ac 25:5",   "Ro 2:6",    "Ro 2:24",   "Ro 4:22",
        "Ro 10:6",   "Ro 10:7",   "Ro 10:13",  "1Co 2:16",  "1Co 5:13",  "1Co 10:26", "1Co 15:27", "2Co 10:10",
        "2Co 13:5",  "Ga 3:12",   "Eph 4:9",   "1Ti 5:18",  "Heb 2:4",   "Heb 5:10",  "Heb 7:2",   "Heb 8:8",
        "Heb 8:10",  "Heb 11:5",  "Jas 2:11",  "1Pe 4:8",   "Re 1:8",    "Re 14:13",
    });
    return list;
}

// Exact, case-sensitive match. The list must be in the order Expanded leaves it in, or entries may
// be missed.
bool InSorted(const QStringList &list, const QString &reference)
{
    return std::binary_search(list.begin(), list.end(), reference);
}

// Index of the brace that closes the group opened at Open (or the text's end).
qsizetype SkipBraceGroup(const QString &text, qsizetype open)
{
    // Groups are not nested: the first closing brace ends the group. For an unclosed group the
    // result is the text's size, which ends the callers' loops.
    const qsizetype close = text.indexOf(u'}', open + 1);
    return close < 0 ? text.size() : close;
}

// A symbol character right after a backslash belongs to an in-line code and does not count. k must
// be a valid index of text.
bool IsSymbolAt(const QString &text, qsizetype k)
{
    return AnalyticalSymbols::IsGrammarSymbol(text[k]) && (k == 0 || text[k - 1] != u'\\');
}

// Leading and repeated spaces are skipped, so "  And he" gives "And"; a blank text gives an empty
// string.
QString FirstToken(const QString &text) { return text.section(u' ', 0, 0, QString::SectionSkipEmpty); }

void ShowInfo(const QString &caption, const QString &text)
{
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Information;
    request.Caption = caption;
    request.Text = text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

// True only for the Yes answer, so any other result counts as No.
bool Ask(const QString &caption, const QString &text)
{
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = caption;
    request.Text = text;
    request.Buttons = Platform::dbYes | Platform::dbNo;
    return Platform::Dialogs().Show(request) == Platform::dbYes;
}

// Compares with the last entry alone. That is enough while a loop reports on one verse at a time,
// since its repeats are neighbours: A, A, B becomes A, B. A repeat further back is kept.
void AddOnce(QStringList &list, const QString &line)
{
    if (list.isEmpty() || list.last() != line)
        list << line;
}

// A header line reads like "$$$ Ge 1:1": token 2 is the book, token 3 the chapter and verse,
// joined again by one space to match the form of the references.
QString ReferenceOfHeader(const QString &line) { return DllMisc::Token(line, 2) + u' ' + DllMisc::Token(line, 3); }

} // namespace

// ---- run support

QString WorkFile(const QString &name) { return WinSys::ResolveFileName(debug::DebugPathAndFileName(name)); }

void DeleteWorkFile(const QString &name)
{
    const QString path = WorkFile(name);
    if (QFile::exists(path))
        QFile::remove(path);
}

bool SaveWorkFile(const QStringList &lines, const QString &name)
{
    TStringList file;
    file.SetLines(lines);
    return StrngLst::SaveToFile(file, WorkFile(name), true);
}

bool LoadWorkFile(QStringList &lines, const QString &name)
{
    const QString path = WorkFile(name);
    // Cleared before anything can fail, so the caller never goes on with lines from an earlier
    // load.
    lines.clear();
    if (!QFile::exists(path))
        return false;
    TStringList file;
    if (!StrngLst::LoadFromFile(file, path))
        return false;
    lines = file.ToQStringList();
    return true;
}

namespace {

bool HasDefaultBible()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || KyvTypes::CurrentBibleVersion < 0)
        return false;
    const bool found = catalogue->FindModuleType(VSN, KyvTypes::CurrentBibleVersion);
    // The result is held in a variable so that EndAccess follows the lookup whether or not the
    // module was found.
    catalogue->EndAccess();
    return found;
}

// The references of the standard numbering, made once.
const QHash<QString, int> &StandardVerses()
{
    // The lambda runs once, on the first call, and turns BibleReference around: it asks for the
    // reference of each number from 1 to 31102 and files the number under it. Later calls cost a
    // hash lookup.
    static const QHash<QString, int> verses = [] {
        QHash<QString, int> hash;
        const TDBControl &standard = DLLNotes::StandardBible();
        for (int v = 1; v <= LastVerse; ++v)
            hash.insert(DLLNotes::BibleReference(standard, v), v);
        return hash;
    }();
    return verses;
}

} // namespace

// Prefers the numbering of the default Bible. An empty answer, or one without a colon and so
// without chapter and verse, is replaced by the reference in the standard numbering.
QString RefOf(int verse)
{
    QString reference;
    if (HasDefaultBible())
        reference = DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, verse, fmXref).trimmed();
    if (reference.isEmpty() || !reference.contains(u':'))
        reference = DLLNotes::BibleReference(DLLNotes::StandardBible(), verse);
    return reference;
}

// The reverse of RefOf: tries the default Bible, then the standard table. The result is 0 for a
// reference neither knows, so callers must treat 0 as "no verse".
int VerseOf(const QString &reference)
{
    if (HasDefaultBible()) {
        const int verse = DLLCalls::ReferencePassageToVerseNumber(VSN, KyvTypes::CurrentBibleVersion, reference);
        if (verse > 0)
            return verse;
    }
    // Without a default Bible the references are read in the standard numbering.
    return StandardVerses().value(reference.simplified(), 0);
}

// False means there is nothing to check: the module is not listed, the note cannot be read or it
// has no lines. In each of these cases lines is empty, whatever it held before.
bool ReadNote(const QString &module, int verse, QStringList &lines)
{
    lines.clear();
    TNotePtr notePtr;
    {
        // The block ends the catalogue lookup before the note is read; just the note pointer is
        // carried out of it.
        const BibleFil::TModuleLookup entry(module, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return false;
        notePtr = entry->GetModuleNotePtr();
    }
    QString header;
    TStringList note;
    if (!DLLNotes::NoteTextRead(NTS, notePtr, verse, header, note) || note.Count() == 0)
        return false;
    lines = note.ToQStringList();
    return true;
}

// Stops at the first missing module and names it together with the calling routine, so a run can
// give up before it deletes or writes work files.
bool RequireModules(const QString &unit, const QStringList &modules)
{
    for (const QString &module : modules) {
        if (!BibleFil::TModuleLookup(module, BibleFil::TModuleLookup::AnyEntry).Found()) {
            IOLib::SignalContinue(unit + QStringLiteral(": Module not found: ") + module);
            return false;
        }
    }
    return true;
}

void SetCancelQuery(std::function<bool()> query) { CancelQuery() = std::move(query); }

// The first pair of parentheses fetches the stored function, the second calls it. With no query
// set a run cannot be cancelled. The loops ask before each verse, so a verse once begun is
// finished.
bool IsCancelled() { return CancelQuery() && CancelQuery()(); }

void SetProgramVersionQuery(std::function<QString()> query) { VersionQuery() = std::move(query); }

// The first line of the chapter check's report. A query that has been set supplies the whole line;
// otherwise it is built from the program version.
QString AddTitle()
{
    if (VersionQuery())
        return VersionQuery()();
    return QStringLiteral("Version: ") + KyvTypes::ProgramVersion.trimmed();
}

// ---- skip lists

bool IsFirstLetterSkip(const QString &reference) { return InSorted(FirstLetterSkipList(), reference); }

bool IsSkipCheckVerseForCaps(const QString &reference) { return InSorted(CapsSkipList(), reference); }

// ---- capital rules

QString LiteralText(const QStringList &note)
{
    // StartOfLiteral gives the index of the line that opens the literal translation. The text
    // starts after it, and each line is led in by a space so that the words of neighbouring lines
    // do not run together. A note without that part gives an empty string.
    const int start = Analytical::StartOfLiteral(note);
    if (start < 0)
        return QString();
    QString text;
    for (int k = start + 1; k < note.size(); ++k)
        text += u' ' + note[k];
    return text;
}

// Reads the text backwards until a character decides whether what follows must begin with a
// capital. "earth." gives true and "earth," gives false; spaces, quotes and digits are passed
// over. A colon sets loose, which tells the caller that either case is acceptable. If nothing
// decides, the answer is false.
bool IsUppercaseRequired(const QString &text, bool &loose)
{
    loose = false;
    QString s = text;
    // Removed first because the "!" of this code would otherwise be read as the end of a sentence.
    s.remove(QStringLiteral("\\!"));
    s = AnalyticalSymbols::RemoveGrammarSymbols(s);
    for (qsizetype k = s.size() - 1; k >= 0; --k) {
        const QChar c = s[k];
        if (c == u'}') {
            // A brace group at the end says nothing about the sentence, so the scan jumps to its
            // opening brace and goes on before it: "said, {note}" is decided by the comma. A
            // closing brace without an opening one gives up with false.
            const qsizetype open = s.lastIndexOf(u'{', k);
            if (open < 0)
                return false;
            k = open;
            continue;
        }
        if (c == u':') {
            loose = true;
            return true;
        }
        if (c == u'.' || c == u'!' || c == u'?' || AnalyticalSymbols::IsGrammarSymbol(c))
            return true;
        if (c == u';' || c == u',' || c.isLetter())
            return false;
    }
    return false;
}

// Returns true when the verse's first letter has the expected case, and also whenever the rule
// cannot be applied: no previous note, an exempt verse, a colon before it, no literal text or no
// letter at all. A false result therefore means a definite mismatch.
bool CheckFirstLetterOfVerse(const QStringList &note, const QStringList &previousNote, const QString &reference)
{
    if (previousNote.isEmpty() || IsFirstLetterSkip(reference))
        return true;
    const QString previous = LiteralText(previousNote);
    bool loose = false;
    const bool required = IsUppercaseRequired(previous, loose);
    if (loose || previous.trimmed().isEmpty())
        return true;

    const int start = Analytical::StartOfLiteral(note);
    if (start < 0 || start + 1 >= note.size())
        return true;
    QString line = AnalyticalSymbols::RemoveGrammarSymbols(note[start + 1].trimmed());
    // A leading token that contains the code "\^" is cut off, so the alternate verse id test and
    // the letter search below start with the token after it.
    const QString first = FirstToken(line);
    if (first.contains(QStringLiteral("\\^")))
        line = line.mid(line.indexOf(first) + first.size()).trimmed();
    if (Common::IsAlternateVerseId(FirstToken(line)))
        return true;

    // The line that opens the literal part also tells the layout. The "\@" codes are dropped so
    // that a marker wrapped in them still compares equal to "\=".
    QString flow = note[start];
    flow.remove(QStringLiteral("\\@"));
    // A capital is expected after an opening quote, in the first verse of a chapter, in a part
    // opened by "\=", or when the previous verse ended a sentence. The colon in ":1" matters: "Ge
    // 1:1" matches, "Ge 1:11" and "Ge 1:21" do not.
    const bool expected = line.startsWith(u'“') || line.startsWith(u'‘') || reference.endsWith(QStringLiteral(":1")) ||
                          flow.trimmed() == QStringLiteral("\\=") || required;
    for (qsizetype k = 0; k < line.size(); ++k) {
        const QChar c = line[k];
        if (c == u'{') {
            k = SkipBraceGroup(line, k);
            continue;
        }
        if (c == u'\\') {
            ++k; // an in-line code is no letter of the text
            continue;
        }
        if (!c.isLetter())
            continue;
        // The first real letter settles the matter, in both directions: a capital where none is
        // expected is a mismatch too.
        if (c.isUpper() == expected)
            return true;
        // A mismatch is still accepted when the line holds "I ", as where the verse opens with
        // that pronoun in the middle of a sentence.
        return line.contains(QStringLiteral("I "));
    }
    return true;
}

// Fetches the previous verse from "_Analytical" for the overload above. Verse 1, or a verse whose
// predecessor has no note, passes, since there is nothing to judge it by.
bool CheckFirstLetterOfVerse(const QStringList &note, int verse)
{
    QStringList previous;
    if (verse <= 1 || !ReadNote(QStringLiteral("_Analytical"), verse - 1, previous))
        return true;
    return CheckFirstLetterOfVerse(note, previous, RefOf(verse));
}

// Returns the 1-based position, within LiteralText, of the first lower-case letter that follows a
// full stop or question mark, or 0 if there is none. Just the stretches between pairs of "\^" are
// examined. For the single literal line "\^Go. he\^" LiteralText adds a leading space, the "h"
// stands at index 7 and the result is 8.
int CheckVerseForCaps(const QStringList &note)
{
    const QString text = LiteralText(note);
    bool checking = false;
    bool capital = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == u'\\' && k + 1 < text.size() && text[k + 1] == u'^') {
            checking = !checking;
            ++k;
            continue;
        }
        if (!checking)
            continue;
        if (c == u'“' || c == u'‘')
            continue;
        if (c == u'{') {
            k = SkipBraceGroup(text, k);
            continue;
        }
        if (AnalyticalSymbols::IsGrammarSymbol(c))
            continue;
        if (c == u'.' || c == u'?') {
            // Stays set across spaces, quotes, symbols and brace groups until the next letter
            // examined uses it up.
            capital = true;
            continue;
        }
        if (c.isLetter()) {
            if (capital && c.isLower())
                return int(k) + 1;
            capital = false;
        }
    }
    return 0;
}

// True when the line starts with something that belongs to the end of the line before: a closing
// brace whose opening is not in the first token, or punctuation ahead of the first word. ", and
// he" is reported, while "and, he" is not, because the "a" ends the search.
bool CheckForSplitLine(const QString &line)
{
    const QString first = FirstToken(line);
    if (first.contains(u'}') && !first.contains(u'{'))
        return true;
    static const QString italicDot = QStringLiteral("!!\\@(.)\\@");
    const QString s = line;
    qsizetype k = 0;
    while (k < s.size()) {
        const QChar c = s[k];
        // Tested ahead of the general formatting codes so that just the two characters are dropped
        // and the text behind them is still examined.
        if (s.mid(k, 2) == QStringLiteral("\\@")) {
            k += 2;
            continue;
        }
        if (c == u'\\' && k + 1 < s.size() && Common::IsFormattingCode(s, int(k) + 1)) {
            // For other formatting codes the whole stretch up to the same code's next occurrence
            // is skipped. A code that is not closed skips the rest of the line, which then counts
            // as unsplit.
            const QString code = s.mid(k, 2);
            const qsizetype close = s.indexOf(code, k + 2);
            k = close < 0 ? s.size() : close + 2;
            continue;
        }
        if (c == u'{') {
            k = SkipBraceGroup(s, k) + 1;
            continue;
        }
        // Must come before the test for "!!", with which this sequence begins; otherwise the dot
        // inside it would be taken for punctuation.
        if (s.mid(k, italicDot.size()) == italicDot) {
            k += italicDot.size();
            continue;
        }
        if (s.mid(k, 2) == QStringLiteral("!!")) {
            k += 2; // a lone "!!" is a token marker, not punctuation
            continue;
        }
        if (c == u',' || c == u'.' || c == u'!' || c == u'?')
            return true;
        if (UniCode::IsTokenCharacter(c))
            return false;
        ++k;
    }
    return false;
}

// Returns the symbols that belong to the other Testament, in the order they occur and with
// repeats; an empty string means none was found. Verse 23145 is checked for New Testament symbols,
// verse 23146 for Old Testament ones.
QString CheckForValidGrammarSymbol(const QString &line, int verse)
{
    const bool newTestament = verse > LastOTVerse;
    QString wrong;
    for (qsizetype k = 0; k < line.size(); ++k) {
        if (!IsSymbolAt(line, k))
            continue;
        const QChar c = line[k];
        if (newTestament ? AnalyticalSymbols::IsGrammarSymbolOT(c) : AnalyticalSymbols::IsGrammarSymbolNT(c))
            wrong += c;
    }
    return wrong;
}

// ---- export texts

int FindBatchHeader(const QStringList &lines, int from)
{
    // The line at from is itself a candidate, so a caller that stands on a header must pass the
    // next index to move on. A negative start counts as 0, and -1 means no further header.
    for (int k = qMax(0, from); k < lines.size(); ++k)
        if (DllMisc::Token(lines[k], 1) == QStringLiteral("$$$"))
            return k;
    return -1;
}

int FindBatchHeader(const QStringList &lines, const QString &reference)
{
    // Moves from header to header and compares the rebuilt reference, so the spelling must match
    // the export's exactly.
    for (int k = FindBatchHeader(lines, 0); k >= 0; k = FindBatchHeader(lines, k + 1))
        if (ReferenceOfHeader(lines[k]) == reference)
            return k;
    return -1;
}

namespace {

// When the module was last written: its control file or any note file,
// whichever is newest (notes are written without touching the control file).
QDateTime ModuleTime(const QString &module)
{
    // Stays invalid when the module is not found or has no files. IsModuleUpdate then treats an
    // existing export as current.
    QDateTime newest;
    if (!BibleFil::TModuleLookup(module).Found())
        return newest;
    for (const QString &file : Common::GetNoteFileNames(module)) {
        const QDateTime time = QFileInfo(file).lastModified();
        if (!newest.isValid() || time > newest)
            newest = time;
    }
    return newest;
}

} // namespace

// Tells whether the export has to be made again. A missing file counts as out of date. Equal times
// count as current, which LoadExport relies on when it gives the file the module's own time.
bool IsModuleUpdate(const QString &module, const QString &fileName)
{
    const QFileInfo file(WinSys::ResolveFileName(fileName));
    if (!file.exists())
        return true;
    const QDateTime module_ = ModuleTime(module);
    return module_.isValid() && module_ > file.lastModified();
}

// ---- the check against the literal translation

namespace {

// Every note with a "¹" must have the marker in the text as well as the comment "{§¹" behind it.
// In "word¹ {§¹ see}" the first sign is at 4 and the comment at 6, so it passes. With the comment
// alone, the first sign found is the one inside it, two places after its start, and the test
// fails.
bool FootnoteSignsValid(const QStringList &note)
{
    QString text = note.join(QStringLiteral("\r\n"));
    if (!text.contains(u'¹'))
        return true;
    if (!AnalyticalSymbols::IsFootnoteIndicatorValid(text))
        return false;
    // The sign after an "N" is not a footnote marker here, so it is blanked before the first sign
    // is looked for.
    text.replace(QStringLiteral("N¹"), QStringLiteral("N "));
    text.replace(QStringLiteral("{§\\#"), QStringLiteral(" §\\#"));
    const qsizetype sign = text.indexOf(u'¹');
    if (sign < 0)
        return true;
    const qsizetype comment = text.indexOf(QStringLiteral("{§¹"));
    return comment >= 0 && sign < comment;
}

} // namespace

// Runs the rules on each readable verse of the range, adding messages to log and "#reference"
// entries to verseList. The result is false for a wrong first letter, a footnote fault or a
// mismatch found by CheckInterlinearWithLiteral. Invalid grammar symbols and split lines are
// logged and listed but leave the result alone.
bool CheckAnalyticalWithLiteral(const QString &module, int firstVerse, int lastVerse, QStringList &verseList,
                                QStringList &log)
{
    bool result = true;
    const qsizetype listed = verseList.size();
    QStringList previous;
    // The first verse needs its predecessor too, although that lies outside the range. If it
    // cannot be read, previous stays empty and the first-letter test passes.
    ReadNote(module, firstVerse - 1, previous);
    for (int verse = firstVerse; verse <= lastVerse && !IsCancelled(); ++verse) {
        QStringList note;
        if (!ReadNote(module, verse, note)) {
            // Without this the next verse would be judged by a note that does not directly precede
            // it.
            previous.clear();
            continue;
        }
        const QString reference = RefOf(verse);
        const QString entry = u'#' + reference;
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(reference, true);

        if (!IsSkipCheckVerseForCaps(reference) && !CheckFirstLetterOfVerse(note, previous, reference)) {
            log << entry + QStringLiteral("   *** Wrong Case INSIDE of verse ") + QStringLiteral(" Lower case required <") +
                       reference + u'>';
            AddOnce(verseList, entry);
            result = false;
        }
        const int start = Analytical::StartOfLiteral(note);
        // The word lines stand before the literal part. A note without a literal part is searched
        // to its end.
        for (int k = 0; k < (start < 0 ? note.size() : start); ++k) {
            if (!Analytical::IsGreekOrHebrewLine(note[k]))
                continue;
            // The footnote sign is taken out so that it has no influence on the symbol test.
            const QString line = note[k].trimmed().remove(u'¹');
            if (!AnalyticalSymbols::IsGrammarSymbolValid(line)) {
                log << reference + QStringLiteral(" Grammar Symbol invalid or inside of Italics in Line: <") + line + u'>';
                AddOnce(verseList, entry);
            }
        }
        bool poetry = false;
        // Starts on the opening line of the literal part, because that line sets the first layout:
        // "\=" turns the split-line test on, "\+" turns it off. A note without a literal part
        // skips the loop.
        for (int k = qMax(0, start); start >= 0 && k < note.size(); ++k) {
            const QString trimmed = note[k].trimmed();
            if (trimmed == QStringLiteral("\\+"))
                poetry = false;
            else if (trimmed == QStringLiteral("\\="))
                poetry = true;
            else if (poetry && CheckForSplitLine(note[k])) {
                log << reference + QStringLiteral(" Split Line: <") + note[k] + u'>';
                AddOnce(verseList, entry);
            }
        }
        if (!FootnoteSignsValid(note)) {
            log << reference + QStringLiteral(" Missing footnote or footnote marker");
            AddOnce(verseList, entry);
            result = false;
        }
        // The check is given copies, so note stays as it was read and can serve as previous for
        // the next verse.
        QStringList work = note;
        QStringList display = note;
        if (!CnvtInt::CheckInterlinearWithLiteral(work, display, log, reference, verse)) {
            AddOnce(verseList, entry);
            result = false;
        }
        previous = note;
    }
    log.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    // Counts what this call added, since the list may already have held entries. A verse with
    // several messages counts once.
    log << QStringLiteral("Diferences: ") + QString::number(verseList.size() - listed);
    return result;
}

// ---- the chapter check

namespace {

// One side of the comparison: the module, the work file that holds its export, and that text line
// by line.
struct TExport {
    QString Module;
    QString FileName;
    QStringList Lines;
};

// The module's export text: made again when the module changed since the
// file was written, which then gets the time of the module's control file.
bool LoadExport(TExport &exp)
{
    const QString path = WorkFile(exp.FileName);
    // The stored file is used only if it is current and can be loaded; a failed load leads to a
    // fresh export just as an outdated file does.
    if (!IsModuleUpdate(exp.Module, path) && LoadWorkFile(exp.Lines, exp.FileName))
        return true;
    TStringList *made = DLLNotes::NoteSetToExpFile(exp.Module, 1, LastVerse);
    // The lines are copied out before the list is freed below. If no list was made, the export is
    // empty and WalkChapters finds no header in it.
    exp.Lines = made ? made->ToQStringList() : QStringList();
    StrngLst::TStringListFreeAndNil(made);
    // Even when saving fails, exp.Lines already holds the new text, so the current run can go on
    // with it.
    if (!SaveWorkFile(exp.Lines, exp.FileName))
        return false;
    const QDateTime time = ModuleTime(exp.Module);
    // With the module's time on it the file is neither older nor newer, so it is reused until a
    // module file is written later. The file's own time could hide a change made while the export
    // was running.
    if (time.isValid()) {
        QFile file(WorkFile(exp.FileName));
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(time, QFileDevice::FileModificationTime);
    }
    return true;
}

bool IsWordLine(const QString &line) { return Analytical::IsGreekOrHebrewLine(line); }

// Blank lines and alternate verse ids may stand on one side alone; skipping them keeps the two
// indices on matching word lines.
bool IsPassedOver(const QString &line)
{
    return line.trimmed().isEmpty() || Common::IsAlternateVerseId(line.trimmed());
}

// The literal texts of two lines with "*" at their first difference.
void MarkDifference(QString &before, QString &after)
{
    // For "In beginning" and "In the beginning" the common start is "In ", which gives "In
    // *beginning" and "In *the beginning". If one text is the start of the other, the mark ends
    // the shorter one. Equal texts both get it at the end, as when two lines differ outside the
    // literal text.
    qsizetype k = 0;
    while (k < before.size() && k < after.size() && before[k] == after[k])
        ++k;
    before.insert(k, u'*');
    after.insert(k, u'*');
}

// Collects the results of one run. Verb differences go into Log and again into VerbLog, which is
// appended as a section of its own at the end; the two counters feed the closing totals.
struct TChapterCheck {
    QStringList Log, VerbLog, VerseList;
    int Changes = 0;
    int VerbChanges = 0;
};

// Compares one verse's word lines; false when the "After" text ended first.
bool CompareVerse(const TExport &before, int &b, const TExport &after, int &a, const QString &reference, int verse,
                  TChapterCheck &check)
{
    const QString entry = u'#' + reference;
    bool verseLogged = false;
    bool verbLogged = false;
    // On entry both indices stand on the header lines; the header and the line after it are not
    // compared. The indices are references, so WalkChapters continues from where this loop stops.
    b += 2;
    a += 2;
    while (true) {
        while (b < before.Lines.size() && IsPassedOver(before.Lines[b]))
            ++b;
        while (a < after.Lines.size() && IsPassedOver(after.Lines[a]))
            ++a;
        // The Before text sets the length: its first line that is not a word line ends the verse.
        if (b >= before.Lines.size() || !IsWordLine(before.Lines[b]))
            return true;
        // Before still has a word here while After has reached its end or the next verse. From
        // this point the lines can no longer be paired, so the caller stops the whole walk.
        if (a >= after.Lines.size() || Common::IsBatchSeparator(after.Lines[a])) {
            check.Log << QStringLiteral("*** Sync Error ") + reference + QStringLiteral(" Before ") + QString::number(b) +
                             QStringLiteral(" After ") + QString::number(a) + QStringLiteral(" (end of ") +
                             after.FileName + QStringLiteral(" verse)");
            check.Log << QStringLiteral("   Before <") + before.Lines[b] + u'>';
            check.Log << QStringLiteral("   After  <") +
                             (a < after.Lines.size() ? after.Lines[a] : QStringLiteral("end of ") + after.FileName) +
                             u'>';
            return false;
        }
        const QString &bl = before.Lines[b];
        const QString &al = after.Lines[a];
        // The original words must agree before the translations can be compared sensibly. The
        // symbol test runs only if they do, and looks at the After line alone.
        if (Analytical::GetOriginalGreekTextForLine(bl, reference) !=
            Analytical::GetOriginalGreekTextForLine(al, reference)) {
            check.Log << QStringLiteral("*** Error ") + reference + QStringLiteral(" Before ") + QString::number(b + 1) +
                             QStringLiteral(" After ") + QString::number(a + 1);
            check.Log << QStringLiteral("   1 Before <") + bl + u'>';
            check.Log << QStringLiteral("   1 After  <") + al + u'>';
            ++check.Changes;
            AddOnce(check.VerseList, entry);
        } else if (const QString wrong = CheckForValidGrammarSymbol(al, verse); !wrong.isEmpty()) {
            check.Log << QStringLiteral("Invalid Grammar Symbol(s) <") + wrong + u'>';
            ++check.Changes;
            AddOnce(check.VerseList, entry);
        }
        // Runs in addition to the tests above, so a line with a different original word adds 2 to
        // Changes: once there and once here.
        if (bl != al) {
            // The reference is written once per verse, as a heading for all its differences;
            // verbLogged does the same for the verb section.
            if (!verseLogged) {
                check.Log << reference;
                AddOnce(check.VerseList, entry);
                verseLogged = true;
            }
            QString bt = Analytical::GetLiteralTextForLine(bl, reference);
            QString at = Analytical::GetLiteralTextForLine(al, reference);
            MarkDifference(bt, at);
            check.Log << QStringLiteral("2 Before: ") + bt;
            check.Log << QStringLiteral("2 After:  ") + at;
            ++check.Changes;
            if (Analytical::IsVerb(bl, reference)) {
                if (!verbLogged) {
                    check.VerbLog << reference;
                    verbLogged = true;
                }
                check.VerbLog << QStringLiteral("3 Before: ") + bt;
                check.VerbLog << QStringLiteral("3 After:  ") + at;
                ++check.VerbChanges;
            }
        }
        ++b;
        ++a;
    }
}

// Walks both exports from the header of first to that of last, verse by verse. If first is missing
// from either text nothing is compared; if last is never met, the walk goes on to the end of the
// shorter text.
void WalkChapters(const TExport &before, const TExport &after, const QString &first, const QString &last,
                  TChapterCheck &check)
{
    int b = FindBatchHeader(before.Lines, first);
    int a = FindBatchHeader(after.Lines, first);
    while (b >= 0 && a >= 0 && !IsCancelled()) {
        const QString reference = ReferenceOfHeader(before.Lines[b]);
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(reference, true);
        if (!CompareVerse(before, b, after, a, reference, VerseOf(reference), check))
            return;
        if (reference == last)
            return;
        // CompareVerse has moved both indices past the old headers, so these searches find the
        // following verse and not the same one again.
        b = FindBatchHeader(before.Lines, b);
        a = FindBatchHeader(after.Lines, a);
        if (b < 0 || a < 0)
            return;
        // Compares chapter and verse of the two headers. If a verse is present on one side alone,
        // all later pairs would be shifted, so the walk ends with a log entry.
        if (DllMisc::Token(before.Lines[b], 3) != DllMisc::Token(after.Lines[a], 3)) {
            check.Log << QStringLiteral("*** Sync Error ") + ReferenceOfHeader(before.Lines[b]) +
                             QStringLiteral(" Before ") + QString::number(b) + QStringLiteral(" After ") +
                             QString::number(a);
            check.Log << QStringLiteral("   Before <") + before.Lines[b] + u'>';
            check.Log << QStringLiteral("   After  <") + after.Lines[a] + u'>';
            return;
        }
    }
}

} // namespace

// Optionally checks "_Analytical" against its literal translation, then compares it with
// "_AnalyticalCompare" between the two references. Both modules must exist, otherwise it returns
// before touching the old result files. After that point there is no early return, so the progress
// form is always closed and the log is saved even when the comparison is left out.
void AnalyticalChapterCheck(const QString &first, const QString &last)
{
    if (!RequireModules(QStringLiteral("AnalyticalTools.AnalyticalChapterCheck"),
                        {QStringLiteral("_Analytical"), QStringLiteral("_AnalyticalCompare")}))
        return;
    DeleteWorkFile(QStringLiteral("Verses.Lst"));
    DeleteWorkFile(QStringLiteral("Errors.Txt"));
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Checking Updates"));
    TChapterCheck check;
    bool compare = true;
    // Answering No goes straight to the comparison. Answering Yes makes the comparison depend on
    // the check: if it fails, just its own messages reach the log.
    if (Ask(QStringLiteral("Parsings"), QStringLiteral("Check Analytical text with Literal? "))) {
        if (!CheckAnalyticalWithLiteral(QStringLiteral("_Analytical"), VerseOf(first), VerseOf(last), check.VerseList,
                                        check.Log)) {
            ShowInfo(QStringLiteral("Parsings"), QStringLiteral("Check INCOMPLETE"));
            compare = false;
        }
    }
    if (compare) {
        TExport before{QStringLiteral("_AnalyticalCompare"), QStringLiteral("_AnalyticalCompare.Txt"), {}};
        TExport after{QStringLiteral("_Analytical"), QStringLiteral("_Analytical.Txt"), {}};
        LoadExport(before);
        LoadExport(after);
        // These lines follow the messages of the optional check, since both parts write to the
        // same log.
        check.Log << AddTitle() << QStringLiteral("*** All Changes ***") << QString();
        WalkChapters(before, after, first, last, check);
        check.Log << QString() << QStringLiteral("*** Only Verbs Changes ***") << QString();
        check.Log << check.VerbLog;
        if (check.Changes > 0)
            check.Log << QStringLiteral("Changes: ") + QString::number(check.Changes);
        if (check.VerbChanges > 0)
            check.Log << QStringLiteral("Verb Changes: ") + QString::number(check.VerbChanges);
    }
    SaveWorkFile(check.Log, QStringLiteral("Errors.Txt"));
    IOLib::SignalContinueInfo(QString::number(check.VerseList.size()) + QStringLiteral(" Differences in List <") +
                              WorkFile(QStringLiteral("Errors.Txt")));
    SaveWorkFile(check.VerseList, QStringLiteral("Verses.Lst"));
    Strtstat::ProgressFormEnd(cpProgramWorking);
}

// ---- Old Testament verbs

bool CheckOldTestamentVerbsForCorrectGrammarSymbols(const QString &first, const QString &last)
{
    if (!RequireModules(QStringLiteral("AnalyticalTools.CheckOldTestamentVerbsForCorrectGrammarSymbols"),
                        {QStringLiteral("_Analytical")}))
        return false;
    DeleteWorkFile(QStringLiteral("Verses.Lst"));
    DeleteWorkFile(QStringLiteral("Errors.Txt"));
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Check Old Testament Verbs For CorrectGrammar Symbols"));
    QStringList log, verseList;
    // Needed for writing notes back; reading goes through ReadNote, which looks up the module by
    // itself.
    TNotePtr notePtr = TNotePtrNone;
    if (const BibleFil::TModuleLookup analytical(QStringLiteral("_Analytical"), BibleFil::TModuleLookup::AnyEntry);
        analytical)
        notePtr = analytical->GetModuleNotePtr();
    const int lastVerse = VerseOf(last);
    // An unknown first reference gives 0, and the test for a positive number then keeps the loop
    // from running.
    for (int verse = VerseOf(first); verse > 0 && verse <= lastVerse && !IsCancelled(); ++verse) {
        const QString reference = RefOf(verse);
        const QString entry = u'#' + reference;
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(reference, true);
        QStringList note;
        if (!ReadNote(QStringLiteral("_Analytical"), verse, note)) {
            log << QStringLiteral("Unable to read verse: ") + reference;
            continue;
        }
        if (AnalyticalSymbols::IsGrammarSymbols(note)) {
            // IsVerbGrammarSymbolValid works on this copy, and the copy is what gets written back
            // when it reports a fault. The capital check below still sees the note as it was read.
            QStringList marked = note;
            if (!AnalyticalSymbols::IsVerbGrammarSymbolValid(marked)) {
                log << QStringLiteral("Invalid verb symbol(s): ") + reference;
                AddOnce(verseList, entry);
                TStringList lines;
                lines.SetLines(marked);
                const QString stamp = DLLNotes::DeleteNoteTimeStampDelimiters(
                    DLLNotes::CreateNoteTimeStamp(QDateTime::currentDateTime()));
                // A failed write is logged and the run goes on with the next verse.
                if (!DLLNotes::NoteTextWrite(NTS, notePtr, verse, lines, stamp, false, true))
                    log << QStringLiteral("Unable to write verse: ") + reference;
            }
        }
        if (!IsSkipCheckVerseForCaps(reference) && CheckVerseForCaps(note) > 0) {
            log << entry + QStringLiteral("   *** Wrong Case INSIDE of verse ") + QStringLiteral(" Lower case required <") +
                       reference + u'>';
            AddOnce(verseList, entry);
        }
    }
    // Without errors no files are written, and those of an earlier run were deleted at the start,
    // so existing result files belong to a run that had something to report.
    if (log.isEmpty()) {
        ShowInfo(QString(), QStringLiteral("No Errors Found"));
    } else {
        SaveWorkFile(log, QStringLiteral("Errors.Txt"));
        SaveWorkFile(verseList, QStringLiteral("Verses.Lst"));
        ShowInfo(QString(), QStringLiteral("Errors: ") + QString::number(log.size()) + QStringLiteral("\n   Error Log: ") +
                                WorkFile(QStringLiteral("Errors.Txt")) + QStringLiteral("\n   Verse List: ") +
                                WorkFile(QStringLiteral("Verses.Lst")));
    }
    Strtstat::ProgressFormEnd(cpProgramWorking);
    // True means the run took place, even with errors found or after a cancel; false is returned
    // only for the missing module.
    return true;
}

} // namespace AnalyticalTools
