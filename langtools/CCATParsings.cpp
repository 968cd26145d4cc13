// The initial Hebrew parsing table, the interlinear parsing check and the
// parsing helpers the lexicon builder and the interlinear conversion share
// (unit CCAT). Coding errors of single words never stop these tools: they
// show as "???" in a provisional parsing, as error texts or as lines of the
// error lists.
#include "langtools/CCAT.h"
#include "langtools/AnalyticalTools.h"

#include "core/Common.h"
#include "core/CommonScreen.h"
#include "core/Strtstat.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/BookTables.h"
#include "langtools/CnvtInt.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace CCAT {

namespace {

// Serves both as the default word type and as the marker in error texts and flags, so a search for
// it in the lists finds each open spot.
const QString Unknown = QStringLiteral("???");
// Appended behind a list line, so the sort part in front stays readable by token. FlagNewParsing
// adds "Cnst" directly to it when the construct parsing is the one that is absent.
const QString NewParsingFlag = QStringLiteral(" *New Parsing* ???");
const QChar Hidden(0xFF00);

QString ParsCollapse(const QString &text) { return Common::RemoveExcessBlanks(text).trimmed(); }

// Pads but never cuts (the last argument is false): a text longer than the width stays whole and
// pushes the following column to the right.
QString ParsPad(const QString &text, int width) { return text.leftJustified(width, u' ', false); }

// Accepts ASCII digits alone, which is narrower than QChar::isDigit. An empty token is no number.
bool ParsIsAllDigits(const QString &token)
{
    if (token.isEmpty())
        return false;
    for (QChar c : token)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString ParsVerse5(int verse) { return DllMisc::FmtDec(verse); }

// A missing file is answered here without calling the loader. On failure the result is an empty
// list, so a caller that must tell "empty" from "unreadable" has to look at ok.
QStringList ParsLoad(const QString &fileName, bool &ok)
{
    TStringList lines;
    ok = QFile::exists(fileName) && StrngLst::LoadFromFile(lines, fileName);
    return ok ? lines.ToQStringList() : QStringList();
}

bool ParsSave(const QStringList &lines, const QString &fileName)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, fileName, true);
}

// Compares UTF-16 code units, case-sensitively and without locale rules. Case matters because
// capitals and small letters are different letters in the Hebrew transliteration. The grouping
// loops below compare neighbours only, so they need this sort to bring equal keys together.
void ParsSortCodeUnits(QStringList &list) { std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return QString::compare(a, b) < 0; }); }

bool ParsContainsAny(const QString &text, const QStringList &parts)
{
    for (const QString &part : parts)
        if (text.contains(part))
            return true;
    return false;
}

// The tokens of a list line, a double-quoted token without its quotes.
QString ParsToken(const QString &line, int n) { return DllMisc::Token(line, n); }

// Joins without adding a separator, so the work folder path has to end with one.
QString WorkFile(const QString &name) { return debug::DeveloperWorkPath() + name; }

} // namespace

// ---------------------------------------------------------------- tables

QList<TAffixParsing> &PrefixParsings()
{
    // Built on the first call and then shared by every caller through the reference. The Count
    // fields therefore survive a run, and CreateInitialHebrewParsings must set them to zero before
    // it counts again.
    static QList<TAffixParsing> rows = [] {
        QList<TAffixParsing> list;
        const char *const table[][2] = {{"m", "{prep}"},         {"l", "{prep}"},     {"b", "{prep}"},
                                        {"k", "{prep}"},         {"w", "{conj-consec}"}, {"h", "{def-art}"},
                                        {"e", "{def-art}"},      {"h?", "{interr}"},  {"v", "{rel-pr}"}};
        for (const auto &row : table)
            list.append(TAffixParsing{QString::fromLatin1(row[0]), QString::fromLatin1(row[1]), 0});
        return list;
    }();
    return rows;
}

QList<TAffixParsing> &SuffixParsings()
{
    // The same shared, mutable storage as the prefix rows. The parsings are first collected in a
    // map by part, because several parts share one parsing, and are then laid out in the separate
    // order list.
    static QList<TAffixParsing> rows = [] {
        const QMap<QString, QString> parsing = [] {
            QMap<QString, QString> map;
            const auto set = [&](std::initializer_list<const char *> parts, const char *p) {
                for (const char *part : parts)
                    map.insert(QString::fromLatin1(part), QString::fromLatin1(p));
            };
            set({"h"}, "{3fs-sf/*3ms-sf/*def-art}");
            set({"a", "ha", "ya"}, "{def-art}");
            set({"@a"}, "{dir-aleph}");
            set({"an", "wny"}, "{1cp-sf}");
            set({"Nwk", "Mky", "Mk"}, "{2mp-sf}");
            set({"Kw", "Ky", "hk"}, "{2ms-sf}");
            set({"yh", "yhw", "wy", "wh", "w"}, "{3ms-sf}");
            set({"Nwh", "Nyh", "Mwh", "wm", "hmhy", "Mh", "M"}, "{3mp-sf}");
            set({"@h"}, "{dir-he}");
            set({"!h"}, "{coh-he}");
            set({"Nk", "hnk"}, "{2fp-sf}");
            set({"Nh", "hnhy", "N"}, "{3fp-sf}");
            set({"y", "yn"}, "{1cs-sf}");
            set({"hy", "ah", "hn"}, "{3fs-sf}");
            set({"K"}, "{2ms/*fs-sf}");
            set({"yky", "yk"}, "{2fs-sf}");
            set({"wn"}, "{1cp/*3ms-sf}");
            return map;
        }();
        // The map would return its keys sorted, so this list fixes the row order. Parts are
        // matched by equality and each occurs once, so the order shows in the count lines of the
        // table, not in which row matches. A part added here without a set() line above would get
        // an empty parsing.
        const char *const order[] = {"h",   "a",   "ha", "ya", "@a",  "an",   "Nwk",  "Kw", "yh", "yhw", "Nwh",
                                     "Nyh", "Mwh", "@h", "!h", "Nk",  "wm",   "Nh",   "y",  "Ky", "wy",  "hy",
                                     "wny", "Mky", "hmhy", "hnhy", "yn", "K", "hk", "ah", "yky", "yk", "wh",
                                     "w",   "hn",  "wn", "Mk", "hnk", "Mh",   "M",    "N"};
        QList<TAffixParsing> list;
        for (const char *part : order)
            list.append(TAffixParsing{QString::fromLatin1(part), parsing.value(QString::fromLatin1(part)), 0});
        return list;
    }();
    return rows;
}

bool IsSuffixParsing(const QString &parsing)
{
    // Markers are searched as substrings. "-sf}" covers every person, as in "{3ms-sf}", but needs
    // the closing brace right behind it, which is why the stem search takes " pausal" off first.
    // Markers without a closing brace also accept additions.
    static const QStringList markers = {"-sf}", "{coh-he}", "{dir-aleph", "{dir-he", "{def-art}", "{loc-he", "{vol-he}"};
    return ParsContainsAny(parsing, markers);
}

bool IsPrefixParsing(const QString &parsing)
{
    // "{conj" is left open to cover both "{conj}" and "{conj-consec}". "{def-art}" stands in the
    // suffix list too, so whether it is a prefix or a suffix depends on which end of the word the
    // caller is looking at.
    static const QStringList markers = {"{conj", "{def-art}", "{interr}", "{prep}", "{prep def-art}", "{prep def-art-vp}",
                                        "{rel-pr}"};
    return ParsContainsAny(parsing, markers);
}

bool IsNoParsingForWordInVerse(const QString &reference)
{
    // The comparison is exact, so the reference must have this spelling of book, blank, chapter
    // and verse. For these verses a word without any parsing gets an empty stem instead of an
    // error text, and CheckParsingForInterlinear then lists no stem for it.
    static const QStringList verses = {
        "Ru 3:5",     "1Sa 2:16",   "1Sa 24:8",  "1Sa 31:10", "2Sa 8:3",   "2Sa 16:23", "2Sa 18:20",
        "2Ki 18:27",  "1Ch 9:4",    "2Ch 34:6",  "Ne 2:13",   "Ps 44:14",  "Ps 55:15",  "Ps 57:9",
        "Ps 108:3",   "Ps 149:7",   "Ec 4:10",   "Isa 36:12", "Isa 44:24", "Jer 6:29",  "Jer 18:3",
        "La 1:6",     "La 4:3",     "Eze 9:11",  "Da 1:5",    "Da 11:26",  "Ge 30:11",  "Jud 16:25",
        "Jud 20:13",  "Ru 3:17",    "2Ki 19:31", "2Ki 19:37", "Jer 50:29"};
    return verses.contains(reference);
}

bool IsValidDualParsing(const QString &) { return true; }

int VerseNumberOf(const QString &reference)
{
    // The analytical texts follow the Bible's own numbering: the built-in
    // book table answers without any module being open.
    const TBuiltInBookSet &set = BookTables::BibleSet();
    // The split is at the last blank, because book names and abbreviations may contain blanks
    // themselves. A text without a book in front of the blank gives 0.
    QString s = reference.trimmed();
    const qsizetype blank = s.lastIndexOf(u' ');
    if (blank <= 0)
        return 0;
    const QString book = s.left(blank).trimmed();
    const QString place = s.mid(blank + 1);
    // A reference without a colon names a chapter and stands for its first verse: "Ge 2" gives the
    // same number as "Ge 2:1".
    const qsizetype colon = place.indexOf(u':');
    bool okChapter = false, okVerse = true;
    const int chapter = (colon < 0 ? place : place.left(colon)).toInt(&okChapter);
    const int verse = colon < 0 ? 1 : place.mid(colon + 1).toInt(&okVerse);
    // The checks turn hundreds of thousands of references: the books by
    // name, looked up once (the first book holding the name answers).
    static const QHash<QString, int> books = [&set] {
        // Keys are lower case, so the lookup ignores case, and both the abbreviation and the full
        // name lead to the book. The contains() test keeps the first book when a name occurs
        // twice.
        QHash<QString, int> byName;
        for (int b = 0; b < set.Abbreviations.size(); ++b)
            for (const QString &name : {set.Abbreviations[b], set.Names.value(b)})
                if (!name.isEmpty() && !byName.contains(name.toLower()))
                    byName.insert(name.toLower(), b);
        return byName;
    }();
    const int id = books.value(book.toLower(), -1);
    // These range tests must come before the table accesses below, which use the book and chapter
    // as indexes without checking them again.
    if (id < 0 || !okChapter || !okVerse || chapter < 1 || chapter > set.ChapterCounts[id] || verse < 1)
        return 0;
    // BookChapterIndex counts chapters through the whole Bible from 1, while VersesPerChapter is
    // indexed from 0, hence the "- 1" in the loop. For "Ge 2:3" the number starts at 1, the loop
    // adds the 31 verses of chapter 1, and the result is 32 + 3 - 1 = 34.
    const int firstChapter = set.BookChapterIndex[id];
    int number = set.BookIndex[id];
    for (int c = firstChapter; c < firstChapter + chapter - 1; ++c)
        number += set.VersesPerChapter[c - 1];
    // The index is the zero-based place of the requested chapter. Without this test a verse past
    // the chapter's end would silently become a verse of the next chapter.
    if (verse > set.VersesPerChapter[firstChapter + chapter - 2])
        return 0;
    return number + verse - 1;
}

// The inverse of VerseNumberOf, using the same book table, so a number goes to a reference and
// back unchanged.
QString ReferenceOfVerse(int number)
{
    const TBuiltInBookSet &set = BookTables::BibleSet();
    if (number < 1 || number > set.TotalVerses())
        return QString();
    int id = 0;
    // Stops at the last book whose first verse is not beyond the number. The test on the next
    // book's index is guarded, so the last book needs no end mark.
    while (id + 1 < set.TotalBooks() && set.BookIndex[id + 1] <= number)
        ++id;
    int rest = number - set.BookIndex[id];
    int chapter = set.BookChapterIndex[id];
    // The rest counts from 0, so a rest equal to the chapter's length already belongs to the next
    // chapter. Number 34 gives rest 33; taking off the 31 verses of Genesis 1 leaves 2 in chapter
    // 2, which is printed as "Ge 2:3".
    while (rest >= set.VersesPerChapter[chapter - 1]) {
        rest -= set.VersesPerChapter[chapter - 1];
        ++chapter;
    }
    return set.Abbreviations[id] + u' ' + QString::number(chapter - set.BookChapterIndex[id] + 1) + u':'
           + QString::number(rest + 1);
}

// ---------------------------------------------------------------- line helpers

QString RemoveMarkups(const QString &line)
{
    // Alternate verse ids would lose characters to the removals below. Each is swapped for its
    // index between two Hidden characters and put back at the end. The split keeps empty tokens,
    // so runs of blanks survive the join.
    QStringList tokens = line.split(u' ');
    QStringList kept;
    for (QString &token : tokens)
        if (Common::IsAlternateVerseId(token)) {
            kept.append(token);
            token = QString(Hidden) + QString::number(kept.size() - 1) + Hidden;
        }
    QString s = tokens.join(u' ');
    // Longer codes come before the shorter ones they contain: were ">" removed first, ">\!" would
    // leave "\!" behind. A number such as "<07225>" loses "<0" and ">" and becomes "7225".
    for (const char *code : {"\\!<0", "\\!<", "<0", ">\\!", ">", "\\!(", ")\\!"})
        s.remove(QString::fromLatin1(code));
    // The Hidden character on both sides of the index keeps index 1 from matching inside index 10.
    for (int k = 0; k < kept.size(); ++k)
        s.replace(QString(Hidden) + QString::number(k) + Hidden, kept[k]);
    return s;
}

QString RemoveMarkupsForPsalmTitles(const QString &line, bool title)
{
    if (!title)
        return line;
    QString s = line;
    // Looks for a bracketed four-digit number starting with 8. Those above the last Hebrew
    // Strong's number lose their brackets: "(8675)" becomes "8675", while "(8674)" stays. The loop
    // bound keeps s[i + 5] inside the text.
    for (qsizetype i = 0; i + 5 < s.size(); ++i) {
        if (s[i] != u'(' || s[i + 1] != u'8' || s[i + 5] != u')')
            continue;
        const QString digits = s.mid(i + 1, 4);
        if (ParsIsAllDigits(digits) && digits.toInt() > MaxHebrewStrongs) {
            // Overwriting instead of removing keeps the positions valid while the loop runs; both
            // brackets are deleted together afterwards.
            s[i] = Hidden;
            s[i + 5] = Hidden;
        }
    }
    s.remove(Hidden);
    return s;
}

// Takes the text behind the first "\^ " up to the next digit, backslash or opening brace, or to
// the line's end when none follows. "\^ in the beginning 7225" gives "in the beginning". A line
// without the marker gives an empty text.
QString ExtractTranslation(const QString &line)
{
    const QString s = CnvtInt::RemoveItalics(line);
    const qsizetype start = s.indexOf(QStringLiteral("\\^ "));
    if (start < 0)
        return QString();
    qsizetype end = start + 3;
    while (end < s.size() && !(s[end].isDigit() || s[end] == u'\\' || s[end] == u'{'))
        ++end;
    return s.mid(start + 3, end - start - 3).trimmed();
}

// The counterpart of GetSortKey: the list lines are built as a sort part, a separator and an
// output part, and these two take them apart at the first separator. Without a separator both
// return the whole text.
QString GetData(const QString &text, const QString &separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

QString GetSortKey(const QString &text, const QString &separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

// Reads the digits behind "#" as a verse number and compares it with the number of the last
// chapter's first verse. A line without "#" counts as belonging to the last chapter, so it is not
// exempt from the duplicate check.
bool IsVerseIdInLastChapter(const QString &line, const QString &lastChapter)
{
    const qsizetype at = line.indexOf(u'#');
    if (at < 0)
        return true;
    qsizetype end = at + 1;
    while (end < line.size() && line[end].isDigit())
        ++end;
    return line.mid(at + 1, end - at - 1).toInt() >= lastChapter.toInt();
}

// The prefix table gives "{conj-consec}" for each "w", and this turns it into the plain "{conj}"
// unless the word is a verb and its pointing shows one of the two forms tested. Other parsings
// pass through untouched. It needs the word with its vowel points.
QString VawConsec(const QString &word, const QString &parsing, bool isVerb)
{
    if (parsing != QStringLiteral("{conj-consec}"))
        return parsing;
    if (isVerb && (word.contains(QStringLiteral("a:Aw\\^")) || word.contains(QStringLiteral(":Bw\\^"))))
        return parsing;
    return QStringLiteral("{conj}");
}

QString FixParsingAbbreviation(const QString &type)
{
    QString s = type;
    // The order matters, as later pairs work on what earlier ones produced: "n pr loc m" first
    // becomes "n loc m" and then "nm-loc". Blanks left over become hyphens, so "n m pl" ends as
    // "nm-pl".
    const char *const pairs[][2] = {{"pr loc", "loc"},   {"n m", "nm"},        {"n f", "nf"},       {"n pr m", "nm-pr"},
                                    {"n pr f", "nf-pr"}, {"n loc m", "nm-loc"}, {"n loc f", "nf-loc"}};
    for (const auto &pair : pairs)
        s.replace(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
    s.replace(u' ', u'-');
    return s;
}

// ---------------------------------------------------------------- stem parsing

QString GetHebrewParsingWithoutPrefixesAndSuffixes(QString &word, const QStringList &parsings, const QString &reference,
                                                   bool keepAll)
{
    // The word as passed in, kept for the error texts because w is cut down to the stem below.
    const QString given = word;
    QString w = word;
    w.replace(u' ', u'_');
    QStringList parts = GrkHebText::GetHebrewMorphologicalParts(w);
    QString joined = parsings.join(u' ');
    joined.replace(QStringLiteral(" pausal}"), QStringLiteral("}"));
    // Parsings and written parts are matched by position, so unequal counts cannot be resolved.
    // One proper-name parsing for a word of several parts is accepted as it is; anything else
    // gives an empty parsing. Both returns leave the caller's word unchanged and skip the clean-up
    // below.
    if (parsings.size() != parts.size()) {
        if (parsings.size() == 1 && parsings.first().contains(QStringLiteral("-pr-")) && parts.size() >= 2)
            return parsings.first();
        return QString();
    }
    QStringList p = parsings;
    // Suffixes come off the end before prefixes come off the front, and both lists shrink together
    // so their positions keep matching. The size test leaves at least one parsing for the stem.
    // From "{conj} {prep} {nm} {3ms-sf}" the suffix goes first, then the two prefixes, and "{nm}"
    // stays with the third part.
    while (p.size() > 1 && IsSuffixParsing(QString(p.last()).remove(QStringLiteral(" pausal")))) {
        p.removeLast();
        parts.removeLast();
    }
    while (p.size() > 1 && IsPrefixParsing(p.first())) {
        p.removeFirst();
        parts.removeFirst();
    }
    QString result;
    if (p.size() == 1) {
        result = p.first();
        w = parts.first();
    } else if (p.isEmpty()) {
        if (IsNoParsingForWordInVerse(reference))
            w.clear();
        else
            result = QStringLiteral("CCAT.GetHebrewParsingWithoutPrefixesAndSuffixes (B) Incorrectly Coded word ") + joined
                     + u' ' + Unknown + QStringLiteral(" for <") + given + QStringLiteral("> ") + reference;
    } else {
        result = QStringLiteral("CCAT.GetHebrewParsingWithoutPrefixesAndSuffixes (A): ")
                 + QStringLiteral(" Undefined Prefix/Suffix ") + joined + u' ' + Unknown + QStringLiteral(" for <") + given
                 + u'>' + reference;
        w = parts.first();
    }
    result = Analytical::DeleteGKIdsFromFootnote(result);
    // Without keepAll, state and mood details are dropped so that forms differing only in these
    // are listed as one. The compound endings stand before " apoc", which would otherwise leave
    // "-juss" or "-vol" behind.
    if (!keepAll)
        for (const char *drop : {"-abs", "-cnst", " apoc-juss", " apoc-vol", " apoc", " vol", " juss"})
            result.remove(QString::fromLatin1(drop));
    if (w.startsWith(u'-') || w.startsWith(u'+'))
        w.remove(0, 1);
    // Words are spelled with their last letter first, as the suffix rows show ("Mk" for the ending
    // -km), so w[0] is the stem's final letter. Once a suffix is gone that letter stands at the
    // word's end and takes its final form, written as a capital.
    if (!w.isEmpty() && QStringLiteral("kmnpu").contains(w[0]))
        w[0] = w[0].toUpper();
    result.remove(QStringLiteral(" pausal"));
    if (!keepAll) {
        // The second person masculine and third person feminine singular of the Hebrew imperfect
        // look alike, as do the two feminine plurals, so both are listed under one joint name. The
        // look-ahead keeps "impf-2ms/3fs" from being expanded a second time.
        static const QRegularExpression singular(QStringLiteral("impf-(2ms|3fs)(?!/)"));
        static const QRegularExpression plural(QStringLiteral("impf-(2fp|3fp)(?!/)"));
        result.replace(singular, QStringLiteral("impf-2ms/3fs"));
        result.replace(plural, QStringLiteral("impf-2fp/3fp"));
    }
    w.replace(u'_', u' ');
    // The caller's word is replaced here, at the end, so it is changed only together with a result
    // from the steps above.
    word = w;
    return result;
}

// ---------------------------------------------------------------- initial table

bool BuildParsingTable(const QStringList &lines)
{
    // Two lists grow in one pass: errors for numbered words without a Strong's number, and
    // parsings with one line for each reading, in the form key, padded word, verse id. Sorting and
    // grouping the second gives the word list that ProvisionalParsing reads.
    QStringList errors, parsings;
    QString reference, verseId;
    for (int k = 0; k < lines.size(); ++k) {
        QString s = RemoveMarkups(lines[k]).trimmed();
        if (s.startsWith(QStringLiteral("$$$"))) {
            reference = ParsToken(s, 2) + u' ' + ParsToken(s, 3);
            // The "$$" in front of the verse number is where the grouping below cuts the line, so
            // occurrences of one word in different verses have the same key. The lines that follow
            // use this id until the next "$$$" line.
            verseId = QStringLiteral("$$") + ParsVerse5(VerseNumberOf(reference)) + QStringLiteral("$$ \"") + reference + u'"';
            continue;
        }
        s = CnvtInt::RemoveItalics(s);
        QString footnotes;
        if (CnvtInt::IsValidFootnote(s))
            s = CnvtInt::RemoveFootnotes(s, k + 1, reference, footnotes);
        if (!Analytical::IsHebrewLine(s))
            continue;
        // A line can hold a written (Kethiv) and a read (Qere) form. Each goes into the list as a
        // word of its own, and an empty one is skipped.
        for (const QString &reading : {Analytical::GetKethivReading(s), Analytical::GetQereReading(s)}) {
            if (reading.trimmed().isEmpty())
                continue;
            const QString r = FormatHebrewLinePrefixesAndSuffixesExternal(reading);
            // A word of several written words keeps one token.
            const QString word = CnvtInt::ExtractOriginalWord(r, GrkHeb::HebrewMarker).trimmed().replace(u' ', u'_');
            const QString key = CnvtInt::GetStrongsNumbersKey(r);
            // A zero Strong's number is an error only when the reading does contain a number;
            // affixes standing alone have none. The break keeps it to one error for a reading with
            // several numbers, and the reading is added to the word list all the same.
            if (key.startsWith(QStringLiteral("00000"))) {
                for (const QString &token : r.split(u' ', Qt::SkipEmptyParts))
                    if (ParsIsAllDigits(token)) {
                        errors.append(u'#' + reference + QStringLiteral(" * ") + word);
                        break;
                    }
            }
            parsings.append(key + u' ' + ParsPad(word, 30) + u' ' + verseId);
        }
    }
    ParsSortCodeUnits(errors);
    if (!ParsSave(errors, InterlinerarFilepath(QStringLiteral("TextErr.Lst"))))
        return false;
    ParsSortCodeUnits(parsings);
    QStringList table;
    // Equal keys are neighbours after the sort. The first line represents its group and carries
    // the number of uses when there is more than one: three verses with the same word leave one
    // line ending in " (3)".
    for (int k = 0; k < parsings.size();) {
        const QString key = GetSortKey(parsings[k], QStringLiteral("$$"));
        int end = k + 1;
        while (end < parsings.size() && GetSortKey(parsings[end], QStringLiteral("$$")) == key)
            ++end;
        table.append(end - k > 1 ? parsings[k] + QStringLiteral(" (") + QString::number(end - k) + u')' : parsings[k]);
        k = end;
    }
    return ParsSave(table, InterlinerarFilepath(QStringLiteral("Parsing.txt")));
}

QStringList GetLexiconWordType(const QString &fileName)
{
    // One slot for each number from 0 to 8674, already filled with the unknown mark, so a number
    // the lexicon lacks or gives no type for needs no special case later.
    QStringList types(LexiconWordTypes, Unknown);
    bool ok = false;
    const QStringList lines = ParsLoad(fileName, ok);
    for (int k = 0; k < lines.size(); ++k) {
        if (!lines[k].startsWith(QStringLiteral("$$$ ")))
            continue;
        bool numeric = false;
        const int number = ParsToken(lines[k], 2).toInt(&numeric);
        if (!numeric || number < 0 || number >= LexiconWordTypes)
            continue;
        // Skips the first block of the entry, up to a blank line or a "\+" line; the type is
        // looked for in the block behind it.
        int at = k + 1;
        while (at < lines.size() && !lines[at].trimmed().isEmpty() && lines[at].trimmed() != QStringLiteral("\\+")
               && !lines[at].startsWith(QStringLiteral("$$$")))
            ++at;
        QStringList body;
        for (int j = at + 1; j < lines.size() && !lines[j].trimmed().isEmpty() && !lines[j].startsWith(QStringLiteral("$$$"));
             ++j)
            body.append(lines[j].trimmed());
        const QString text = body.join(u' ');
        QString type;
        // A double semicolon takes precedence over a single one. The type is then the text behind
        // it up to the first "{", without semicolons, and it is used as written, with no
        // shortening of abbreviations.
        const qsizetype twin = text.indexOf(QStringLiteral(";;"));
        if (twin >= 0) {
            type = text.mid(twin + 2);
            const qsizetype brace = type.indexOf(u'{');
            if (brace >= 0)
                type.truncate(brace);
            type = type.remove(u';').trimmed();
        } else {
            // With a single semicolon the type runs from there to the first "{" or "[". From
            // "beginning; n f; {" the steps leave "n f;", then "n f", and the abbreviation table
            // makes it "nf".
            const qsizetype semi = text.indexOf(u';');
            if (semi >= 0) {
                type = text.mid(semi + 1);
                for (QChar cut : {u'{', u'['}) {
                    const qsizetype at2 = type.indexOf(cut);
                    if (at2 >= 0)
                        type.truncate(at2);
                }
                type = type.trimmed();
                if (type.endsWith(u';'))
                    type.chop(1);
                type = FixParsingAbbreviation(type.trimmed());
            }
        }
        if (!type.isEmpty())
            types[number] = type;
    }
    QStringList parse;
    for (int n = 0; n < types.size(); ++n)
        parse.append(ParsPad(types[n], 30) + DllMisc::FmtDec(n));
    ParsSortCodeUnits(parse);
    QMap<QString, int> unique;
    for (const QString &line : parse)
        ++unique[line.left(30).trimmed()];
    QStringList uniqueLines;
    for (auto it = unique.cbegin(); it != unique.cend(); ++it)
        uniqueLines.append(ParsPad(it.key(), 30) + QStringLiteral(" (") + QString::number(it.value()) + u')');
    ParsSortCodeUnits(uniqueLines);
    // With no work folder the names would be bare and the files would land in the current
    // directory. Both lists are for reading only, so a failed save does not stop the caller.
    if (!debug::DeveloperWorkPath().isEmpty()) {
        ParsSave(parse, WorkFile(QStringLiteral("Parse.Txt")));
        ParsSave(uniqueLines, WorkFile(QStringLiteral("Unique.txt")));
    }
    // The star is added after the two lists are written, so they show the plain types. In the
    // parsing table it marks a type taken from the lexicon rather than from an editor.
    for (QString &type : types)
        type.prepend(u'*');
    return types;
}

// Only asks; the renaming is done by CreateInitialHebrewParsings, which does not ask by itself. A
// caller therefore has to call this first and go on only when it returns true.
bool ConfirmInitialParsingRebuild()
{
    const QString table = InterlinerarFilepath(ParsingFileName);
    if (!QFile::exists(table))
        return true;
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = QStringLiteral("Initial Hebrew Parsing Table");
    request.Text = QStringLiteral("The parsing table <") + table
                   + QStringLiteral("> holds what closing the analytical notes taught it. Rebuild it and keep the present "
                                    "table as \"Parsing.Bak\"?");
    request.Buttons = Platform::dbYes | Platform::dbNo;
    // No is the default, so a hasty Enter keeps the table.
    request.DefaultButton = Platform::dbNo;
    return Platform::Dialogs().Show(request) == Platform::dbYes;
}

namespace {

// The present table becomes "Parsing.Bak"; false when it could not be kept.
bool KeepOldParsingTable()
{
    const QString table = InterlinerarFilepath(ParsingFileName);
    if (!QFile::exists(table))
        return true;
    const QString backup = InterlinerarFilepath(QStringLiteral("Parsing.Bak"));
    // QFile::rename does not overwrite an existing file, so an older backup has to be removed
    // first.
    if (QFile::exists(backup) && !QFile::remove(backup)) {
        IOLib::SignalContinue(QStringLiteral("CCAT.CreateInitialHebrewParsings: Could not replace <") + backup + u'>');
        return false;
    }
    if (!QFile::rename(table, backup)) {
        IOLib::SignalContinue(QStringLiteral("CCAT.CreateInitialHebrewParsings: Could not keep <") + table + QStringLiteral("> as <")
                              + backup + u'>');
        return false;
    }
    return true;
}

// The provisional parsing of one line of "Parsing.txt".
QString ProvisionalParsing(const QString &line, int index, const QString &file, const QStringList &types)
{
    // Tokens 1 to 3 of the line are the Strong's number, the verb parsing number and the word. The
    // parsing is put together from the left: known prefixes, the stem's type, then one suffix.
    const int strongs = DllMisc::TokenInt(line, 1);
    int verb = DllMisc::TokenInt(line, 2);
    // Numbers 8675 to 8678 are no verb parsings, so such a word is treated as having none and gets
    // its type from the lexicon.
    if (verb >= LexiconWordTypes && verb <= LexiconWordTypes + 3)
        verb = 0;
    const QString word = ParsToken(line, 3);
    QString bare = word;
    QString construct;
    // The joining marks are taken out before the word is split, as they belong to no part. Having
    // seen one is remembered as "{cnst}", which is written behind the closing quote.
    for (QChar mark : {u'-', u'+'}) {
        const qsizetype at = bare.indexOf(mark);
        if (at >= 0) {
            bare.remove(at, 1);
            construct = QStringLiteral("{cnst}");
        }
    }
    bool state = false;
    QStringList parts = GrkHebText::GetHebrewMorphologicalParts(GrkHebText::RemoveHebrewVowels(bare, state));
    QString parsing;
    int used = 0;
    // Runs up to the last part but one, so a word is never used up by prefixes alone, and stops at
    // the first part that is no known prefix. The written word, not the vowelless one, goes to
    // VawConsec, which needs the vowel points.
    while (used < parts.size() - 1) {
        int row = -1;
        for (int r = 0; r < PrefixParsings().size() && row < 0; ++r)
            if (PrefixParsings()[r].Part == parts[used])
                row = r;
        if (row < 0)
            break;
        parsing += u' ' + VawConsec(word, PrefixParsings()[row].Parsing, verb > 0);
        ++PrefixParsings()[row].Count;
        ++used;
    }
    // Counts the parts not yet explained. For four parts with two prefixes and a Strong's number,
    // left is 2, the stem takes one, and the last part is looked up as a suffix. A preposition
    // with a suffix has no stem: parts "l" and "w" give "{prep} {3ms-sf}".
    int left = int(parts.size()) - used;
    if (strongs > 0 && verb == 0) {
        QString type = QStringLiteral("*???");
        if (strongs > MaxHebrewStrongs)
            IOLib::SignalContinue(QStringLiteral("CCAT.CreateInitialHebrewParsings Invalid Strongs Number: ") + QString::number(strongs)
                                  + QStringLiteral(" <") + line + QStringLiteral("> at ") + QString::number(index)
                                  + QStringLiteral(" Path=") + file);
        else
            type = types.value(strongs, QStringLiteral("*???"));
        parsing += QStringLiteral(" {") + type + u'}';
    } else if (verb > 0) {
        QString text;
        CnvtInt::HebrewStrongsType(verb, text);
        parsing += QStringLiteral("{*") + text.toLower().replace(u' ', u'-') + u'}';
    }
    if (strongs > 0 && left > 0)
        --left; // the stem
    const int suffixAt = int(parts.size()) - 1;
    if (left == 1 && suffixAt >= used) {
        for (TAffixParsing &row : SuffixParsings())
            if (row.Part == parts[suffixAt]) {
                parsing += u' ' + row.Parsing;
                ++row.Count;
                --left;
                break;
            }
    }
    if (left > 0)
        parsing += QStringLiteral(" ???");
    return ParsCollapse(ParsToken(line, 1) + u' ' + ParsToken(line, 2) + u' ' + word + QStringLiteral(" \"") + parsing.trimmed()
                        + QStringLiteral("\" ") + construct);
}

} // namespace

bool CreateInitialHebrewParsings()
{
    const QString work = debug::DeveloperWorkPath();
    if (work.isEmpty()) {
        IOLib::SignalContinueInfo(QStringLiteral("CCAT.CreateInitialHebrewParsings: No developer work folder is set"));
        return false;
    }
    // Checked this early because GetLexiconWordType does not report an unreadable file: it would
    // return unknown types for all numbers, and the run would go on with them.
    const QString lexicon = work + QStringLiteral("_HebEng.Exp");
    if (!QFile::exists(lexicon)) {
        IOLib::SignalContinue(QStringLiteral("CCAT.CreateInitialHebrewParsings: Lexicon not found: <") + lexicon + u'>');
        return false;
    }
    // The export is read before the present table is touched: a table built
    // without it would hold affix counts only.
    bool ok = false;
    const QString exportFile = work + QStringLiteral("_Analytical.Exp");
    const QStringList exportLines = ParsLoad(exportFile, ok);
    const auto unreadable = [](const QString &file) {
        IOLib::SignalContinue(QStringLiteral("CCAT.CreateInitialHebrewParsings: Unable to read <") + file
                              + QStringLiteral(">; the parsing table was left as it was."));
    };
    if (!ok) {
        unreadable(exportFile);
        return false;
    }
    // An export without a verse would teach the table nothing: it would only
    // replace what the editors taught.
    if (std::none_of(exportLines.cbegin(), exportLines.cend(),
                     [](const QString &line) { return line.trimmed().startsWith(QStringLiteral("$$$")); })) {
        IOLib::SignalContinue(QStringLiteral("CCAT.CreateInitialHebrewParsings: <") + exportFile
                              + QStringLiteral("> holds no verse; the parsing table was left as it was."));
        return false;
    }
    const QString tableFile = InterlinerarFilepath(ParsingFileName);
    // Has to be noted before the table is renamed; afterwards the file is gone and restoreOldTable
    // could not tell whether there had been one.
    const bool hadTable = QFile::exists(tableFile);
    if (!KeepOldParsingTable())
        return false;
    // The table the editors taught goes back when no new one takes its place.
    const auto restoreOldTable = [&] {
        // Puts the backup back only when this run renamed a table and no file stands in its place,
        // since a rename onto an existing file would fail.
        if (hadTable && !QFile::exists(tableFile))
            QFile::rename(InterlinerarFilepath(QStringLiteral("Parsing.Bak")), tableFile);
    };
    QFile::remove(work + QStringLiteral("Parsings.Txt"));
    // Drops the table in memory, which still holds the contents of the file just renamed. The
    // failure paths below do the same before restoring, so that the next use reads the restored
    // file.
    ResetParsingTable();
    // A word list that could not be saved (its save said why) would leave an
    // older list to be read as this export's.
    if (!BuildParsingTable(exportLines)) {
        ResetParsingTable();
        restoreOldTable();
        return false;
    }
    const QStringList types = GetLexiconWordType(lexicon);
    // The rows live for the whole program run, so counts of an earlier build would otherwise be
    // added to this one.
    for (TAffixParsing &row : PrefixParsings())
        row.Count = 0;
    for (TAffixParsing &row : SuffixParsings())
        row.Count = 0;
    // The word list the export was just grouped into.
    const QString parsingText = InterlinerarFilepath(QStringLiteral("Parsing.txt"));
    const QStringList words = ParsLoad(parsingText, ok);
    if (!ok) {
        ResetParsingTable();
        restoreOldTable();
        unreadable(parsingText);
        return false;
    }
    QStringList table;
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Initial Hebrew Parsing Table"));
    bool cancelled = false;
    for (int k = 0; k < words.size() && !cancelled; ++k) {
        if (Common::IsStatusUpdate(1000))
            Strtstat::ProgressFormStatus(QString::number(k + 1) + u'/' + QString::number(words.size()));
        // Asked once for each word. On Cancel the current word is not added, and the loop
        // condition ends the run before anything is saved.
        cancelled = AnalyticalTools::IsCancelled();
        if (!cancelled && !words[k].trimmed().isEmpty())
            table.append(ProvisionalParsing(words[k], k, parsingText, types));
    }
    Strtstat::ProgressFormEnd(cpProgramWorking);
    if (cancelled) {
        // The table the editors taught stays the table.
        ResetParsingTable();
        restoreOldTable();
        return false;
    }
    // The affix counts go behind the words in the same file. They do not have the form of an
    // entry, so loading keeps them as plain lines.
    for (const QList<TAffixParsing> *rows : {&PrefixParsings(), &SuffixParsings()})
        for (const TAffixParsing &row : *rows)
            table.append(ParsPad(row.Part, 10) + QStringLiteral(" {") + QString::number(row.Count) + u'}');
    if (!ParsSave(table, tableFile)) {
        ResetParsingTable();
        restoreOldTable();
        return false;
    }

    // Second pass: the provisional parsings are now corrected from the footnotes in the text. It
    // works on a fresh copy because UpdateParsings writes error texts into the lines. If the copy
    // cannot be read, the provisional table stays and the run still counts as done.
    QStringList again = ParsLoad(exportFile, ok);
    if (ok) {
        // The old error file goes first, so that one found after the run belongs to this run.
        QFile::remove(work + QStringLiteral("_Analytical.Err"));
        // Makes UpdateParsings start from the file saved just above instead of a table already in
        // memory.
        ResetParsingTable();
        if (UpdateParsings(again))
            ParsSave(again, work + QStringLiteral("_Analytical.Err"));
        SaveParsingTable();
    }
    return true;
}

// ---------------------------------------------------------------- interlinear check

QString GetLastChapter(const QStringList &lines)
{
    // Searches from the end, so the last verse line decides. Turning the separators into blanks
    // makes the chapter a token of its own: "$$$ Ge 1:5" leads to "Ge 1:1", and the result is that
    // verse's number as text.
    for (qsizetype k = lines.size() - 1; k >= 0; --k) {
        if (!lines[k].startsWith(QStringLiteral("$$$")))
            continue;
        QString s = lines[k];
        for (QChar &c : s)
            if (c == u'/' || c == u'#' || c == u':')
                c = u' ';
        const QString reference = ParsToken(s, 2) + u' ' + ParsToken(s, 3) + QStringLiteral(":1");
        return ParsVerse5(VerseNumberOf(reference));
    }
    // With no verse at all the limit is 0, and every verse number then counts as lying in the last
    // chapter.
    return ParsVerse5(0);
}

// Adds one line for the reading to each of the three lists, or nothing and false when it has no
// footnotes. The lines have a sort part and, behind " $$ ", the text for the saved file.
bool CheckParsingForInterlinear(const QString &reading, const QString &reference, QStringList &parsings,
                                QStringList &wordParsings, QStringList &hebrewParsings)
{
    QStringList footnotes;
    if (!Analytical::ExtractFootnotes(reading, footnotes))
        return false;
    int strongs = 0, verb = 0;
    ExtractStrongs(reading, strongs, verb);
    // The verb number and its substitute "    0" both take five characters, so the numbers fill
    // nine in either case. ProcessHebrewWordParsings counts on this width.
    const QString numbers = DllMisc::FmtDec(strongs).right(4)
                            + (verb > 0 ? u' ' + DllMisc::FmtDec(verb).right(4) : QStringLiteral("    0"));
    const QString word = ExtractHebrew(reading);
    const QString translation = ExtractTranslation(CnvtInt::RemoveItalics(reading));
    QStringList cleaned;
    for (const QString &footnote : footnotes)
        cleaned.append(Analytical::DeleteGKIdsFromFootnote(footnote));
    const QString notes = cleaned.join(u' ');
    const QString verse = ParsVerse5(VerseNumberOf(reference));
    // Quotes keep a field with blanks together as one token, which the later reading by token
    // number depends on.
    const auto q = [](const QString &s) { return u'"' + s + u'"'; };
    // FlagNewParsing reads this part by position: token 3 is the notes and token 5 the verse. A
    // field added or moved here has to be followed there.
    parsings.append(q(numbers) + u' ' + q(word) + u' ' + q(notes) + u' ' + q(translation) + u' ' + verse + u' '
                    + QStringLiteral(" $$ ") + numbers + u' ' + ParsPad(word, 30) + u' ' + notes + QStringLiteral(" <")
                    + translation + QStringLiteral("> ") + reference);
    // The same line without the translation, so that renderings do not separate equal parsings.
    // The "*" takes the translation's place as token 4 and keeps the verse at token 5.
    hebrewParsings.append(q(numbers) + u' ' + q(word) + u' ' + q(notes) + QStringLiteral(" * ") + u' ' + verse + u' '
                          + QStringLiteral(" $$ ") + numbers + u' ' + ParsPad(word, 30) + u' ' + notes + QStringLiteral(" * ")
                          + u' ' + reference);
    // Words without a Strong's number have no stem to list. The text up to the "*" is the key
    // ProcessHebrewWordParsings groups by, and the "#" marks the verse number for
    // IsVerseIdInLastChapter.
    if (strongs > 0) {
        QString stem = word;
        const QString stemParsing = GetHebrewParsingWithoutPrefixesAndSuffixes(stem, cleaned, reference, false);
        if (!stem.isEmpty())
            wordParsings.append(q(numbers) + QStringLiteral("  ") + stem + QStringLiteral("  ") + q(stemParsing)
                                + QStringLiteral(" * ") + QStringLiteral(" #") + verse + u' ' + QStringLiteral(" $$ ")
                                + numbers + u' ' + ParsPad(stem, 30) + u' ' + stemParsing + QStringLiteral(" * ") + u' '
                                + reference);
    }
    return true;
}

void FlagNewParsing(QStringList &list, int first, int last, const QString &lastChapter)
{
    // Both bounds are inclusive. A word that occurs once has nothing to be compared with and is
    // not flagged.
    if (last <= first)
        return;
    // A "+" in the group's first line marks a joined word, for which each line is expected to name
    // the construct state; those that do not are flagged.
    if (list[first].contains(u'+'))
        for (int k = first; k <= last; ++k)
            if (!list[k].contains(QStringLiteral("cnst")))
                list[k] += NewParsingFlag + QStringLiteral("Cnst");
    const int chapter = lastChapter.toInt();
    int from = first;
    while (from <= last && ParsToken(list[from], 5).toInt() < chapter)
        ++from;
    for (int k = from; k <= last; ++k) {
        // A parsing is new when no other line of the group has the same notes. The search starts
        // at first, not at from, so that a match in an older chapter counts too.
        const QString notes = ParsToken(list[k], 3);
        bool shared = false;
        for (int j = first; j <= last && !shared; ++j)
            shared = j != k && ParsToken(list[j], 3) == notes;
        if (!shared)
            list[k] += NewParsingFlag;
    }
}

void FlagNewParsings(QStringList &list, const QString &lastChapter)
{
    // Number and word together identify a group. The line break between them cannot occur in a
    // list line, so two different pairs never give the same key.
    const auto group = [](const QString &line) { return ParsToken(line, 1) + u'\n' + ParsToken(line, 2); };
    int first = 0;
    // Runs one step past the end to close the last group; the size test comes first, so the list
    // is not read there. An empty list does not enter the loop.
    for (int k = 1; k <= list.size(); ++k)
        if (k == list.size() || group(list[k]) != group(list[first])) {
            FlagNewParsing(list, first, k - 1, lastChapter);
            first = k;
        }
}

void CheckParsingsForInterlinearSave(QStringList &list, const QString &fileName, const QString &lastChapter)
{
    // The order of the steps is fixed: the flagging needs equal words side by side and reads
    // tokens of the sort part, which the loop below then cuts off.
    ParsSortCodeUnits(list);
    FlagNewParsings(list, lastChapter);
    QStringList out;
    for (const QString &line : list)
        out.append(GetData(line, QStringLiteral(" $$ ")));
    ParsSave(out, fileName);
}

void ProcessHebrewWordParsings(QStringList &list, const QString &lastChapter)
{
    ParsSortCodeUnits(list);
    QStringList lines, verses;
    for (int k = 0; k < list.size();) {
        // The key ends at the first "*", so lines for one stem and parsing in different verses
        // fall into one group, whatever their verse.
        const QString key = GetSortKey(list[k], QStringLiteral("*"));
        int end = k + 1;
        while (end < list.size() && GetSortKey(list[end], QStringLiteral("*")) == key)
            ++end;
        // The group's latest verse tells whether the parsing is used in the last chapter.
        verses.append(GetSortKey(list[end - 1], QStringLiteral(" $$ ")));
        lines.append(GetData(list[end - 1], QStringLiteral(" $$ ")) + QStringLiteral(" (") + QString::number(end - k) + u')');
        k = end;
    }
    // Two neighbouring lines with the same number and stem are the same word with different
    // parsings. The first 40 characters decide: 9 for the numbers, a blank and 30 for the padded
    // stem. The mark is added at the end and so does not disturb the comparison.
    const QString mark = QStringLiteral(" Duplicate Parsing ") + Unknown;
    QList<bool> marked(lines.size(), false);
    for (int k = int(lines.size()) - 1; k >= 1; --k)
        if (lines[k].left(40) == lines[k - 1].left(40) && IsVerseIdInLastChapter(verses[k], lastChapter)) {
            lines[k] += mark;
            marked[k] = true;
        }
    // The pass above marks the later line of a pair. This one catches pairs in which only the
    // earlier line is used in the last chapter, and skips those where either line is marked
    // already.
    for (int k = 0; k + 1 < lines.size(); ++k)
        if (lines[k].left(40) == lines[k + 1].left(40) && IsVerseIdInLastChapter(verses[k], lastChapter) && !marked[k]
            && !marked[k + 1]) {
            lines[k] += mark;
            marked[k] = true;
        }
    // The list now holds finished output lines without their sort part, so it can be saved
    // directly and must not go through CheckParsingsForInterlinearSave.
    list = lines;
}

QString CheckParsingsForInterlinear()
{
    const QString work = debug::DeveloperWorkPath();
    // An empty result also means that the check went through, so the caller cannot tell the two
    // apart from the returned text.
    if (work.isEmpty())
        return QString();
    bool ok = false;
    const QStringList lines = ParsLoad(work + QStringLiteral("_Analytical.Exp"), ok);
    const QString lastChapter = GetLastChapter(lines);
    QStringList parsings, wordParsings, hebrewParsings;
    QString reference;
    int counter = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QStringLiteral("$$$"))) {
            reference = ParsToken(line, 2) + u' ' + ParsToken(line, 3);
            counter = 0;
            continue;
        }
        if (!Analytical::IsHebrewLine(line))
            continue;
        // Counts Hebrew lines within the verse, starting over at each "$$$" line, so the number in
        // the stop text is the line's place in its verse.
        ++counter;
        // The first unparsed line ends the check before any list is saved, which leaves the files
        // of an earlier check as they were.
        if (!IsParsing(line))
            return QStringLiteral("CCAT.CheckParsingsForInterlinear: Last Verse processed: ") + reference + QStringLiteral(" <")
                   + line + QStringLiteral("> Line No. ") + QString::number(counter);
        // The return value is not needed: a reading without footnotes simply adds no line. The
        // Qere is checked as a second reading of the same line, under the same reference.
        CheckParsingForInterlinear(Analytical::GetKethivReading(line), reference, parsings, wordParsings, hebrewParsings);
        if (Analytical::IsQereReading(line))
            CheckParsingForInterlinear(Analytical::GetQereReading(line), reference, parsings, wordParsings, hebrewParsings);
    }
    CheckParsingsForInterlinearSave(parsings, work + QStringLiteral("Parsings.Txt"), lastChapter);
    CheckParsingsForInterlinearSave(hebrewParsings, work + QStringLiteral("HebrewParsings.Txt"), lastChapter);
    ProcessHebrewWordParsings(wordParsings, lastChapter);
    ParsSave(wordParsings, work + QStringLiteral("HebrewWordParsings.Txt"));
    return QString();
}

} // namespace CCAT
