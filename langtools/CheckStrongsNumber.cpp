/*
 * Compares the Strongs numbers in the verses of a Bible module with those a concordance note set
 * gives for them, and reports what differs. The concordance is arranged by number, so it is first
 * turned round into a list of numbers per verse, stored as a cache file in the concordance folder
 * and read back from there. The numbers picked out of a verse are paired with their verb parsing
 * codes and struck off against that list; what remains becomes an error line. The error lines are
 * then numbered, saved and regrouped by number into an addendum, a step that finds its values by
 * word position in the line.
 */
#include "langtools/CheckStrongsNumber.h"

#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "langtools/CCAT.h"
#include "langtools/CheckGK.h"
#include "langtools/CnvtInt.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/Vlform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace CheckStrongsNumber {

namespace {

const QString CacheName = QStringLiteral("_Strongs.Exp");

// The result of a library lookup. Folder is either empty or ends with a slash, so a file name can
// be appended to it directly.
struct TModuleAt {
    bool Found = false;
    TNoteType Type = ntUndefined;
    TNotePtr Ptr = TNotePtrNone;
    QString Folder;
};

// When nothing is found the defaults stay in place, so callers test Found before they use the
// other fields.
TModuleAt FindAt(const QString &abbreviation)
{
    TModuleAt at;
    const BibleFil::TModuleLookup entry(abbreviation, BibleFil::TModuleLookup::AnyEntry);
    at.Found = entry.Found();
    if (at.Found) {
        at.Type = entry->GetModuleNoteType();
        at.Ptr = entry->GetModuleNotePtr();
        at.Folder = entry->GetModuleNoteControlPath();
        if (!at.Folder.isEmpty() && !at.Folder.endsWith(u'/'))
            at.Folder += u'/';
    }
    return at;
}

QString Ref(int verse) { return CCAT::ReferenceOfVerse(verse); }

void SaveLines(const QStringList &lines, const QString &fileName)
{
    TStringList list;
    list.SetLines(lines);
    StrngLst::SaveToFile(list, fileName, true);
}

// Whether the concordance changed after the cache was written: a control
// file, or an entry. A text module keeps its entries in folders beside the
// control folder (its name with other two digits); every save of an entry
// replaces its file in such a folder, which dates the folder.
bool IsCacheStale(const QString &folder)
{
    // A missing cache counts as stale, which is how the first run comes to build it.
    const QFileInfo cache(folder + CacheName);
    if (!cache.exists())
        return true;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files))
        if (file.fileName().compare(CacheName, Qt::CaseInsensitive) != 0 && file.lastModified() > cache.lastModified())
            return true;
    const QString control = QDir(folder).dirName();
    // Without two closing digits in the folder name there are no sibling folders to look for, and
    // the control files alone decide.
    if (control.size() < 3 || !control.right(2).at(0).isDigit() || !control.right(2).at(1).isDigit())
        return false;
    const QString stem = control.chopped(2);
    QDir parent(folder);
    if (!parent.cdUp())
        return false;
    for (const QFileInfo &entries : parent.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = entries.fileName();
        // The size test keeps out longer names that merely begin alike: for a control folder
        // "abc00" the stem is "abc", so "abc01" is examined while "abcd01" and "abc00" itself are
        // passed over.
        if (name.size() != stem.size() + 2 || !name.startsWith(stem, Qt::CaseInsensitive) || !name.at(stem.size()).isDigit()
            || !name.at(stem.size() + 1).isDigit() || name.compare(control, Qt::CaseInsensitive) == 0)
            continue;
        if (entries.lastModified() > cache.lastModified())
            return true;
    }
    return false;
}

// New Testament numbers whose absence on either side is not reported: the comparison excuses them
// in the concordance list as well as in the module.
const QList<int> &IgnoreNT()
{
    static const QList<int> list = {846, 3588, 5104, 5625};
    return list;
}

// Old Testament numbers that are excused only when the module has them and the concordance does
// not. A number of this list that is missing from the module is still reported.
const QList<int> &IgnoreOT()
{
    static const QList<int> list = {
        0,    8675, 8676, 8677, 8678, 176,  194,  227,  335,  346,  349,  369,  389,  408,  413,  428,  518,  575,  587,
        589,  595,  637,  834,  853,  854,  859,  905,  996,  1077, 1097, 1115, 1157, 1223, 1571, 1768, 1931, 1961, 1992,
        2005, 2007, 2008, 2009, 2063, 2088, 2675, 2684, 2962, 3282, 3381, 3541, 3588, 3602, 3605, 3644, 3651, 3808, 4069,
        4100, 4229, 4310, 4480, 4616, 4970, 4994, 5048, 5066, 5375, 5437, 5493, 5668, 5674, 5704, 5750, 5782, 5921, 5927,
        5971, 5973, 5978, 6258, 6311, 6381, 6435, 6950, 6965, 7311, 7324, 7350, 7535, 7617, 7684, 7923, 7925, 8033, 8478};
    return list;
}

} // namespace

// ---------------------------------------------------------------- helpers

bool IsVerbParsingCode(int number, bool nt)
{
    // For the New Testament this leaves the codes from 5627 up. For the Old Testament, 8675 to
    // 8678 lie among the codes but are treated as ordinary numbers, so they are never joined to
    // the number before them.
    if (nt)
        return number > 5624 && number != 5625 && number != 5626;
    return number > CCAT::MaxHebrewStrongs && (number < 8675 || number > 8678);
}

// Looks the text up, without regard to case, in a table of full parsing names that is built on the
// first call. Returns the code, or -1 for an unknown name; if two codes had the same name, the
// lower one would be returned.
int GetVerbParsing(const QString &text)
{
    static const QStringList names = [] {
        static const QList<QPair<QString, QString>> forms = {
            {"Ptc Pass", "Participle Passive"}, {"Ptc Act", "Participle Active"}, {"Ptc Peil", "Participle Peil"},
            {"Impv", "Imperative"},             {"Impf", "Imperfect"},            {"Inf", "Infinitive"},
            {"Ptc", "Participle"},              {"Pf", "Perfect"}};
        QStringList list;
        // One name is added per code, without gaps, because the position in the list is turned
        // back into the code by adding the first code.
        for (int code = CnvtInt::FirstHebrewVerbParsing; code <= CnvtInt::LastHebrewVerbParsing; ++code) {
            QString name;
            CnvtInt::HebrewStrongsType(code, name);
            for (const auto &form : forms)
                if (name.endsWith(u' ' + form.first)) {
                    // Only the abbreviated ending is exchanged: a name ending in " Impf" comes to
                    // end in "imperfect" once it is lowercased.
                    name = name.left(name.size() - form.first.size()) + form.second;
                    break;
                }
            list << name.toLower();
        }
        return list;
    }();
    const int at = int(names.indexOf(text.trimmed().toLower()));
    return at < 0 ? -1 : CnvtInt::FirstHebrewVerbParsing + at;
}

// Blanks out everything from "{" to "}", braces included, instead of removing it, so "ab{1}c"
// becomes "ab   c" and the text around a footnote does not run together. A brace that is not
// closed blanks the rest of the text passed in.
QString DeleteFootnotes(const QString &text)
{
    QString s = text;
    bool inside = false;
    for (QChar &c : s) {
        if (c == u'{')
            inside = true;
        // Tested before the character is overwritten, since the closing brace would no longer be
        // recognisable afterwards.
        const bool closes = inside && c == u'}';
        if (inside)
            c = u' ';
        if (closes)
            inside = false;
    }
    return s;
}

// Joins a number and the parsing code after it into one value, so that both must agree to count as
// a match: for the New Testament, 3004 followed by 5719 becomes 30045719. A code with no number
// before it stays on its own.
TNumbers VerbParsingsCombine(const TNumbers &numbers, bool nt)
{
    TNumbers out;
    for (int n : numbers) {
        // The limit of 10000 stops a second code from being joined to a value that already holds
        // one, and keeps the result within eight digits.
        if (IsVerbParsingCode(n, nt) && !out.isEmpty() && out.last() > 0 && out.last() < 10000)
            out.last() = out.last() * 10000 + n;
        else
            out << n;
    }
    return out;
}

// Reverses VerbParsingsCombine: 30045719 gives 3004 and 5719 again, while smaller values pass
// unchanged.
TNumbers VerbParsingsExpand(const TNumbers &numbers)
{
    TNumbers out;
    for (int n : numbers) {
        if (n >= 10001)
            out << n / 10000 << n % 10000;
        else
            out << n;
    }
    return out;
}

// Keeps what is still unmatched, since the comparison marks a matched number by negating it. A
// zero is dropped too.
TNumbers DeleteNegativeNumbers(const TNumbers &numbers)
{
    TNumbers out;
    for (int n : numbers)
        if (n > 0)
            out << n;
    return out;
}

bool IsIgnoreNumber(bool nt, int number) { return (nt ? IgnoreNT() : IgnoreOT()).contains(number); }

// Position of the first equal value, or -1. A number joined with its parsing code is not found by
// the plain number.
int IsNumberInList(int number, const TNumbers &numbers) { return int(numbers.indexOf(number)); }

// Verses left out of the check when the module is an analytical one; for other modules they are
// compared like the rest.
bool IsSkipVerse(int verse)
{
    static const QList<int> verses = {4369,  4993,  5843,  5857,  6015,  6134,  6175,  6185,  6206,  6216,  6393,  6526,
                                      6582,  6761,  6775,  6863,  6910,  6971,  6975,  7816,  8022,  8181,  8261,  8296,
                                      8439,  8466,  8587,  8662,  8858,  9806,  9871,  10330, 10361, 10605, 10651, 11780,
                                      11940, 12390, 14891, 15463, 21699, 21731, 21743, 22453, 22370};
    return verses.contains(verse);
}

// ---------------------------------------------------------------- concordance and cache

bool GetStrongsFromWigram(TVerseNumbers &verses, bool hebrew, QStringList &errors, TNoteType type, TNotePtr ptr)
{
    // The list is indexed by verse number, with slot 0 unused. It is reset only when its size is
    // wrong, so that the Hebrew and the Greek call can add to the same list one after the other.
    if (verses.size() != TotalVerses + 1)
        verses = TVerseNumbers(TotalVerses + 1);
    const int last = hebrew ? CCAT::MaxHebrewStrongs : 5624;
    // Entries are read at an offset that separates the two languages: Greek 3588 is note 13588,
    // Hebrew 3588 is note 23588. The lists per verse hold the number without the offset.
    const int base = hebrew ? 20000 : 10000;
    bool sound = true;
    for (int n = 1; n <= last; ++n) {
        // Strong's Greek numbering has no entries for these numbers, so their absence must not be
        // reported.
        if (!hebrew && (n == 2717 || (n >= 3203 && n <= 3302)))
            continue;
        const int note = base + n;
        TStringList entry;
        if (!DLLNotes::NoteRead(type, ptr, note, entry) || entry.Count() == 0) {
            errors << QStringLiteral("??? Wigram Entry not found: ") + QString::number(note);
            sound = false;
            continue;
        }
        // The first line of a Hebrew entry is skipped below, so a usable entry needs at least one
        // more.
        if (entry.Count() < (hebrew ? 2 : 1)) {
            errors << QStringLiteral("??? Wigram Entry too small: ") + QString::number(note) + u'/' + QString::number(entry.Count());
            sound = false;
            continue;
        }
        QStringList lines;
        for (int k = hebrew ? 1 : 0; k < entry.Count(); ++k)
            if (!entry[k].trimmed().isEmpty())
                lines << entry[k].trimmed();
        // This closing mark makes the loop store the last group of references, which has no
        // further heading after it.
        lines << QStringLiteral("* end");
        // References gather here over several "#" lines until a heading or the closing mark ends
        // the group. References before the first heading have parsing 0 and are stored without a
        // code.
        QString pending;
        int parsing = 0;
        for (const QString &line : lines) {
            if (line.startsWith(u'#')) {
                pending += u' ' + line.mid(1);
                continue;
            }
            // In a Greek entry only the closing mark gets past this test, so all its references
            // form one group and no parsing codes are stored for the New Testament.
            if (!line.startsWith(u'*') || line.startsWith(QStringLiteral("**")) || (!hebrew && line != QStringLiteral("* end")))
                continue;
            // The gathered references belong to the heading before this one, so they must be
            // stored before parsing is replaced further down.
            if (!pending.trimmed().isEmpty()) {
                const QList<int> found = CheckGK::GetVersesFromNote(pending);
                if (found.isEmpty()) {
                    errors << QStringLiteral("??? Wigram Entry ") + QString::number(note) + QStringLiteral(" Contains invalid cross reference <")
                                  + pending.trimmed() + u'>';
                    sound = false;
                }
                for (int verse : found) {
                    // The code goes directly behind its number, because VerbParsingsCombine joins
                    // neighbours only.
                    verses[verse] << n;
                    if (parsing > 0)
                        verses[verse] << parsing;
                }
                pending.clear();
            }
            if (line == QStringLiteral("* end"))
                break;
            QString text = line.mid(1).trimmed().toLower();
            text.replace(u'-', u' ');
            // Brings the heading to the spelling used by the table in GetVerbParsing; a heading
            // ending in "Participle Poel" is looked up with the ending "participle active". The
            // pairs are in lower case, so the text has to be lowercased first.
            for (const auto &pair : QList<QPair<QString, QString>>{{"participle poel", "participle active"},
                                                                     {"participle paul", "participle passive"},
                                                                     {"participle p’il", "participle peil"},
                                                                     {"ithp’il", "ithpeil"},
                                                                     {"ithp’el", "ithpeel"},
                                                                     {"p’al", "peal"},
                                                                     {"p’il", "peil"}})
                text.replace(pair.first, pair.second);
            parsing = GetVerbParsing(text);
            // After an unknown heading the references that follow are still recorded, only without
            // a parsing code.
            if (parsing < 0) {
                errors << QStringLiteral("??? Wigram Entry ") + QString::number(note) + QStringLiteral(" Contains invalid verb parsing <")
                              + line.mid(1).trimmed() + u'>';
                sound = false;
                parsing = 0;
            }
        }
    }
    return sound;
}

// Writes one block per verse: a "$$$" line with the reference, the verse number, the count, then
// one number per line, so a verse with three numbers takes six lines. Parsing codes are included
// in the count. Verses without numbers are reported and get no block, and load again as empty
// lists.
bool CreateStrongsNoteset(const TVerseNumbers &verses, QStringList &errors, const QString &folder)
{
    QStringList out;
    for (int verse = 1; verse <= TotalVerses && verse < verses.size(); ++verse) {
        if (verses[verse].isEmpty()) {
            errors << QStringLiteral("Missing numbers for ") + Ref(verse);
            continue;
        }
        out << QStringLiteral("$$$ ") + Ref(verse) << QString::number(verse) << QString::number(verses[verse].size());
        for (int n : verses[verse])
            out << QString::number(n);
    }
    TStringList list;
    list.SetLines(out);
    return StrngLst::SaveToFile(list, folder + CacheName, true);
}

// Empties the list before reading. If it returns false, the list may already hold the blocks read
// before the damaged one, so it must not be used for comparing.
bool LoadStrongsNoteset(TVerseNumbers &verses, QStringList &errors, const QString &folder)
{
    verses = TVerseNumbers(TotalVerses + 1);
    TStringList list;
    if (!QFile::exists(folder + CacheName) || !StrngLst::LoadFromFile(list, folder + CacheName)) {
        errors << QStringLiteral("??? Strongs File not found <") + folder + CacheName + u'>';
        return false;
    }
    const QStringList lines = list.ToQStringList();
    QString header;
    for (int k = 0; k < lines.size();) {
        if (!lines[k].startsWith(QStringLiteral("$$$"))) {
            // At this point the header is still that of the block before, which tells where the
            // last readable block began.
            errors << QStringLiteral("??? Strongs File corrupted at reference <") + header.mid(2) + u'>';
            return false;
        }
        header = lines[k];
        bool okVerse = false, okCount = false;
        // value() yields an empty string beyond the end of the list, so a file that stops inside a
        // block fails the number test instead of being read out of range.
        const int verse = lines.value(k + 1).trimmed().toInt(&okVerse);
        const int count = lines.value(k + 2).trimmed().toInt(&okCount);
        if (!okVerse || !okCount || verse < 1 || verse > TotalVerses || count < 0 || k + 3 + count > lines.size()) {
            errors << QStringLiteral("??? Strongs File corrupted at reference <") + header.mid(2) + u'>';
            return false;
        }
        for (int j = 0; j < count; ++j) {
            bool ok = false;
            const int n = lines[k + 3 + j].trimmed().toInt(&ok);
            if (!ok) {
                errors << QStringLiteral("??? Strongs File corrupted at reference <") + header.mid(2) + u'>';
                return false;
            }
            verses[verse] << n;
        }
        k += 3 + count;
    }
    return true;
}

// ---------------------------------------------------------------- one verse

bool GetStrongsNumbersFromLines(const QStringList &input, int verse, const QString &reference, bool trModule,
                                TNumbers &numbers, QStringList &errors, TNumbers &preBracket)
{
    // Verse numbers from 23146 up are handled as New Testament throughout this code.
    const bool nt = verse >= 23146;
    const QString key = QStringLiteral("???$") + DllMisc::FmtDec(verse) + u'*';
    // Declared outside the loop because italics opened on one line stay in force on the next.
    bool italics = false;
    for (QString line : input) {
        line = DeleteFootnotes(line);
        for (QChar c : {QChar(u'_'), QChar(u'"'), QChar(u'«'), QChar(u'»'), QChar(u'‘'), QChar(u'’'), QChar(u'“'), QChar(u'”')})
            line.replace(c, u' ');
        if (line.contains(QStringLiteral("***")))
            continue;
        // Numbers before the first "[" of a line are collected apart: in "7 [ 8" the 7 goes to
        // preBracket and the 8 to numbers. A line without a bracket puts everything into numbers.
        const qsizetype bracket = line.indexOf(u'[');
        qsizetype position = 0;
        int tokenIndex = 0;
        for (const QString &raw : line.split(u' ', Qt::SkipEmptyParts)) {
            // The search resumes after the previous token, so a number that occurs twice in a line
            // gets its own position each time and falls on the correct side of the bracket.
            position = line.indexOf(raw, position);
            const qsizetype tokenAt = position;
            position += raw.size();
            ++tokenIndex;
            // These begin like numbers of the text and have to be passed over before any digits
            // are read.
            if (Common::IsAlternateVerseId(raw))
                continue;
            // A token with one mark switches italics on or off; one that holds both the opening
            // and the closing mark leaves the state as it was.
            if (raw.count(QStringLiteral("\\@")) == 1)
                italics = !italics;
            QString token = raw;
            // Turns "<1254>" or "(1254)" into the bare number. Only leading digits are read
            // afterwards, so "12>34" gives 12.
            for (QChar &c : token)
                if (QStringLiteral("\\!<>()").contains(c))
                    c = u' ';
            token = token.trimmed();
            QString digits;
            for (QChar c : token) {
                if (!c.isDigit())
                    break;
                digits += c;
            }
            if (digits.isEmpty())
                continue;
            const int n = digits.toInt();
            // The concordance lists have no parsing codes for the New Testament, so each code kept
            // here would show up as a difference.
            if (nt && IsVerbParsingCode(n, true))
                continue;
            // As the first token of its line, the number has no word in front of it on that line.
            if (trModule && tokenIndex == 1)
                errors << key + QStringLiteral(" Strongs Number: ") + QString::number(n) + QStringLiteral(" by itself ") + reference;
            if (italics)
                errors << key + QStringLiteral(" Strongs Number: ") + QString::number(n) + QStringLiteral(" in italics text for ")
                              + reference;
            if (n != 0) {
                if (bracket >= 0 && tokenAt < bracket)
                    preBracket << n;
                else
                    numbers << n;
            } else if (numbers.isEmpty()) {
                errors << QStringLiteral("??? Invalid Line format <") + line + QStringLiteral("> ") + reference;
            } else {
                // A zero cancels the number collected before it. If that was a parsing code, the
                // number it belongs to goes as well, so no half of a pair is left behind.
                const int removed = numbers.takeLast();
                if (IsVerbParsingCode(removed, nt) && !numbers.isEmpty())
                    numbers.removeLast();
            }
        }
    }
    // The numbers may already hold values from the caller. A verse whose only numbers stand before
    // a bracket gives false and is therefore not compared.
    return !numbers.isEmpty();
}

bool CompareStrongsNumbersForVerse(int verse, const QString &reference, const TNumbers &concordanceIn, const TNumbers &moduleIn,
                                   QStringList &errors, const TNumbers &preBracket)
{
    const bool nt = verse >= 23146;
    TNumbers concordance = VerbParsingsCombine(concordanceIn, nt);
    TNumbers module = VerbParsingsCombine(moduleIn, nt);
    // Each match negates one entry on both sides, so an entry cannot be used twice and repetitions
    // count: two 7s in an Old Testament concordance list against one 7 in the module leave one 7
    // over.
    for (int &c : concordance) {
        const int at = IsNumberInList(c, module);
        if (at >= 0) {
            module[at] = -module[at];
            c = -c;
        } else if (nt && IsIgnoreNumber(true, c)) {
            c = -c;
        }
    }
    // Runs after the main matching, so these numbers can only excuse what the concordance still
    // has left. Those that match nothing are not reported.
    for (int p : preBracket) {
        const int at = IsNumberInList(p, concordance);
        if (at >= 0)
            concordance[at] = -concordance[at];
    }
    TNumbers leftModule = VerbParsingsExpand(DeleteNegativeNumbers(module));
    const TNumbers leftConcordance = VerbParsingsExpand(DeleteNegativeNumbers(concordance));
    TNumbers kept;
    for (int k = 0; k < leftModule.size(); ++k) {
        if (IsIgnoreNumber(nt, leftModule[k]) && !IsVerbParsingCode(leftModule[k], nt)) {
            // An ignored number takes its parsing code with it; otherwise the code would remain
            // alone and be reported as a difference.
            if (k + 1 < leftModule.size() && IsVerbParsingCode(leftModule[k + 1], nt))
                ++k;
            continue;
        }
        kept << leftModule[k];
    }
    leftModule = kept;
    if (leftModule.isEmpty() && leftConcordance.isEmpty())
        return true;
    QString text;
    for (int n : leftModule)
        text += u' ' + QString::number(n);
    // Leftovers of the module come first and those of the concordance after "//", so "7 // 8"
    // means that 7 is only in the module and 8 only in the concordance.
    if (!leftConcordance.isEmpty()) {
        text += QStringLiteral(" //");
        for (int n : leftConcordance)
            text += u' ' + QString::number(n);
    }
    // Lists all numbers of one side and puts a star on those left over. The leftovers are passed
    // by value and struck off as they are used, so with one 7 left the list 7 7 is shown as "7*
    // 7".
    const auto marked = [](const TNumbers &all, TNumbers left) {
        QString s;
        for (int n : all) {
            const int at = int(left.indexOf(n));
            s += u' ' + QString::number(n);
            if (at >= 0) {
                s += u'*';
                left.removeAt(at);
            }
        }
        return s;
    };
    text += QStringLiteral("\r\n    Module:") + marked(moduleIn, leftModule);
    text += QStringLiteral("\r\n    Wigram:") + marked(concordanceIn, leftConcordance);
    // FixMissingNumbers picks this line apart by word position, so the order of verse number,
    // reference and differing numbers must not change without changing it there too.
    errors << QStringLiteral("??? ") + DllMisc::FmtDec(verse) + u' ' + reference + u' ' + text.trimmed();
    return false;
}

// ---------------------------------------------------------------- the addendum

void FixMissingNumbers(const QStringList &errors)
{
    // Expects lines that already have their running number in front, since that number counts as
    // the first word. The result has one entry for each value found as the sixth word, with the
    // verses it was reported for.
    QStringList keys;
    for (const QString &line : errors) {
        // Only the comparison lines: number, "???", the verse as five digits.
        const QString verse = DllMisc::Token(line, 3);
        if (DllMisc::Token(line, 2) != QStringLiteral("???") || verse.size() != 5 || verse.toInt() < 1)
            continue;
        // The value is padded to four places and put first so that a plain text sort gives numeric
        // order, "   7" before " 430", and verse order within the same number.
        keys << DllMisc::Token(line, 6).rightJustified(4) + u' ' + verse + QStringLiteral(" \"") + DllMisc::Token(line, 4) + u' '
                    + DllMisc::Token(line, 5) + u'"';
    }
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; });
    QStringList out;
    for (int k = 0; k < keys.size();) {
        const QString number = DllMisc::Token(keys[k], 1);
        // Slot 0 is reserved for the count of verses, which is why the search for duplicates
        // starts at slot 1.
        TVerseListArray verses{0};
        QStringList references;
        int end = k;
        // After sorting, lines with the same number stand together, so a group ends where the
        // number changes, and the next group starts there.
        for (; end < keys.size() && DllMisc::Token(keys[end], 1) == number; ++end) {
            const int verse = DllMisc::Token(keys[end], 2).toInt();
            if (!verses.mid(1).contains(verse))
                verses << verse;
            references << DllMisc::Token(keys[end], 3);
        }
        // With two verses the array has three slots, so the count is 2.
        verses[0] = int32_t(verses.size()) - 1;
        QStringList list;
        try {
            list = Vlform::BuildVerseList(QStringLiteral("**Addendum"), verses, 80, VSN, KyvTypes::CurrentBibleVersion, false);
        } catch (...) {
            // A failure and an empty result are treated alike: the list of references is then put
            // together by hand below.
            list.clear();
        }
        if (list.isEmpty()) {
            QStringList refs;
            for (int v = 1; v < verses.size(); ++v)
                refs << Ref(verses[v]);
            // If a verse has no reference text, the references copied from the error lines are
            // written instead.
            if (refs.contains(QString()))
                list = {QStringLiteral("??? ") + references.join(QStringLiteral("; "))};
            else
                list = {QStringLiteral("**Addendum"), QString(), QStringLiteral("#") + refs.join(QStringLiteral("; "))};
        }
        out << QStringLiteral("$$$ ") + number << QStringLiteral(" ") << list;
        k = end;
    }
    const QString file = debug::DebugPathAndFileName(QStringLiteral("_WigramConcordance.Exp"));
    // Without differences the addendum of an earlier run is removed, so that it cannot be taken
    // for the result of this one.
    if (out.isEmpty())
        QFile::remove(file);
    else
        SaveLines(out, file);
}

// ---------------------------------------------------------------- the tool

bool CheckTranslationForStrongsNumbers(const QString &moduleName)
{
    SysTool::SysLog(QStringLiteral("Checking Strongs Numbers in Bible: ") + moduleName, miStatus);
    const QString concordanceName = QStringLiteral("_WigramConcordance");
    const TModuleAt concordance = FindAt(concordanceName);
    // What the check needs is said in the run's log as well as in its
    // errors: a run that ends with its start line alone reads as a success.
    if (!concordance.Found) {
        SysTool::SysLog(QStringLiteral("??? _WigramConcordance not found."), miError);
        SysTool::SysLog(QStringLiteral("Strongs Numbers not checked: the concordance note set ") + concordanceName
                            + QStringLiteral(" is needed in the library (install or compile it first)"),
                        miStatus);
        return false;
    }
    const TModuleAt module = FindAt(moduleName);
    if (!module.Found) {
        SysTool::SysLog(QStringLiteral("??? Module to check <") + moduleName + QStringLiteral("> not found."), miError);
        SysTool::SysLog(QStringLiteral("Strongs Numbers not checked: choose a Bible text note set of the library to check"),
                        miStatus);
        return false;
    }
    const QString errorFile = debug::DebugPathAndFileName(QStringLiteral("Errors.Txt"));
    // Removed before the check so that a run without findings leaves no old list behind. The two
    // early returns above do not touch it.
    QFile::remove(errorFile);
    QStringList errors, differing;
    int compared = 0;   // verses of the module that carry numbers
    TVerseNumbers verses;
    // A cache older than the concordance would compare against old numbers.
    if (IsCacheStale(concordance.Folder)) {
        // Both languages must be collected before the cache is written, because the file holds the
        // verses of both Testaments.
        GetStrongsFromWigram(verses, true, errors, concordance.Type, concordance.Ptr);
        GetStrongsFromWigram(verses, false, errors, concordance.Type, concordance.Ptr);
        CreateStrongsNoteset(verses, errors, concordance.Folder);
    }
    QStringList loadErrors;
    // Loading replaces whatever was built just above, so the comparison works from the contents of
    // the file in every case.
    bool loaded = LoadStrongsNoteset(verses, loadErrors, concordance.Folder);
    if (!loaded && QFile::exists(concordance.Folder + CacheName)) {
        // A damaged cache is built again once.
        errors << loadErrors;
        loadErrors.clear();
        // A fresh list is needed, because the failed load may have left numbers in the other one
        // and the collecting calls add to what they find.
        TVerseNumbers rebuilt;
        GetStrongsFromWigram(rebuilt, true, errors, concordance.Type, concordance.Ptr);
        GetStrongsFromWigram(rebuilt, false, errors, concordance.Type, concordance.Ptr);
        CreateStrongsNoteset(rebuilt, errors, concordance.Folder);
        loaded = LoadStrongsNoteset(verses, loadErrors, concordance.Folder);
    }
    errors << loadErrors;
    if (loaded) {
        const bool analytical = Analytical::IsAnalytical(moduleName);
        const bool tr = moduleName.compare(QStringLiteral("_TR1995"), Qt::CaseInsensitive) == 0;
        for (int verse = 1; verse <= TotalVerses; ++verse) {
            if (analytical && IsSkipVerse(verse))
                continue;
            TStringList note;
            const QString reference = Ref(verse);
            if (!DLLNotes::NoteRead(module.Type, module.Ptr, verse, note)) {
                // Missing Old Testament verses are passed over in silence, so a module with the
                // New Testament alone gives no message for the first 23145 verses.
                if (verse >= 23146)
                    errors << QStringLiteral("??? Unable to read verse for ") + reference;
                continue;
            }
            QStringList lines = note.ToQStringList();
            TNumbers numbers, preBracket;
            if (analytical) {
                // Has to come before the lines are replaced by the literal text. The numbers found
                // in that text are then added to these.
                numbers = Analytical::GetStrongsForKethivReadings(lines);
                QStringList literal;
                Analytical::GetLiteralFromAnalytical(lines, literal);
                lines = literal;
            }
            // A verse without numbers is neither compared nor counted, even if the concordance
            // lists numbers for it.
            if (!GetStrongsNumbersFromLines(lines, verse, reference, tr, numbers, errors, preBracket))
                continue;
            compared += 1;
            if (!CompareStrongsNumbersForVerse(verse, reference, verses[verse], numbers, errors, preBracket))
                differing << reference;
        }
        if (!differing.isEmpty())
            SaveLines({u'#' + QStringLiteral(" ") + differing.join(QStringLiteral(" "))}, debug::DebugPathAndFileName(QStringLiteral("Verses.Lst")));
    }
    // Must happen before the numbering, which would make every line different.
    errors.removeDuplicates();
    QStringList numbered;
    for (int k = 0; k < errors.size(); ++k) {
        QString line = errors[k];
        // Cuts a "$…*" mark out of the message, both signs included; lines without such a pair
        // stay as they are.
        const qsizetype dollar = line.indexOf(u'$');
        const qsizetype star = dollar < 0 ? -1 : line.indexOf(u'*', dollar);
        if (dollar >= 0 && star > dollar)
            line.remove(dollar, star - dollar + 1);
        numbered << QString::number(k + 1) + u' ' + line;
    }
    if (!numbered.isEmpty()) {
        SaveLines(numbered, errorFile);
        SysTool::SysLog(QStringLiteral("Error List saved in ") + errorFile, miStatus);
    }
    // Called for an empty list as well, since that is what clears away an old addendum.
    FixMissingNumbers(numbered);
    // The run's outcome in one line, whatever it found: a check that ends
    // with the start line alone reads as one that never ran.
    QString outcome = QStringLiteral("Strongs Numbers checked in ") + QString::number(compared) + QStringLiteral(" verses of ")
        + moduleName + QStringLiteral(": ") + QString::number(differing.size()) + QStringLiteral(" verses differ from ")
        + concordanceName + QStringLiteral(", ") + QString::number(numbered.size()) + QStringLiteral(" findings");
    if (!numbered.isEmpty())
        outcome += QStringLiteral(" listed in ") + errorFile;
    if (!differing.isEmpty())
        outcome += QStringLiteral("; the verses in ") + debug::DebugPathAndFileName(QStringLiteral("Verses.Lst"));
    SysTool::SysLog(outcome, miStatus);
    // True only when nothing at all was reported. Messages from reading the concordance or about
    // unreadable verses also give false, even if no compared verse differs.
    return numbered.isEmpty();
}

void RegisterBuilders()
{
    // Ties the check to its program code. The source path is reduced to the module name the check
    // expects, and its result is not passed on, so the outcome is seen only in the log and the
    // files.
    SysTool::RegisterBuilder(TProgram::pgCheckStrongsInBible, [](TSystemTools &t) {
        CheckTranslationForStrongsNumbers(SysTool::UnMakePath(t.Source));
    });
}

} // namespace CheckStrongsNumber
