/*
 * Compares Greek New Testament texts held as verse notes and lists the verses whose parsings,
 * numbers or words disagree. Three entry points walk the same verse range: one holds the article
 * against the word after it, one strikes out what two modules share and reports the rest, and one
 * looks up parsed words in a word set. They gather findings in string lists and write them as work
 * files after the loop, so a cancelled run still saves what it has found. The first two pass over
 * verses on a skip list, which is built at the first question and kept until ResetSkipLists.
 */
#include "langtools/GreekParsingChecks.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "engine/BibleFil.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "core/Strtstat.h"
#include "engine/DLLNotes.h"
#include "langtools/AnalyticalTools.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHebText.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace GreekParsingChecks {

namespace {

// Running verse numbers, both ends included: 31102 - 23146 + 1 = 7957 verses. The same bounds go
// to NoteSetToExpFile and to the verse loops, so a change here moves the exports and the loops
// together.
constexpr int FirstNTVerse = 23146;
constexpr int LastVerse = 31102;
constexpr int WrapWidth = 78;
// Flags a finding in the listing. CheckForParsingErrors appends it to tokens and DumpVerse inserts
// it into the literal text, so one search for this sign finds both.
const QChar Mark(0x25A0);

// Expands the table into single references at the first call and returns the same list afterwards.
// A range must stay within one chapter, because the part after the dash is read as a bare verse
// number.
const QStringList &ArticleSkipFixed()
{
    static const QStringList list = [] {
        QStringList out;
        for (const char *item : {
        "Mr 2:18", "Mr 5:30", "Mr 14:24", "Mr 16:1", "Lu 2:27", "Lu 2:39", "Lu 3:7", "Lu 5:1", "Lu 5:10", "Lu 5:33",
        "Lu 6:15", "Lu 8:21", "Lu 8:30", "Lu 8:40", "Lu 8:51", "Lu 9:36", "Lu 9:44", "Lu 9:49", "Lu 9:51",
        "Lu 10:21", "Lu 10:25", "Lu 11:13", "Lu 12:28", "Lu 12:32", "Lu 13:14", "Lu 16:5", "Lu 16:8", "Lu 16:9",
        "Lu 16:11", "Lu 16:13", "Lu 16:25", "Lu 18:9", "Lu 18:30", "Lu 19:8", "Lu 19:33", "Lu 20:25", "Lu 22:52",
        "Joh 1:45", "Joh 1:48", "Joh 2:9", "Joh 2:16", "Joh 4:39", "Joh 4:42", "Joh 5:16", "Joh 5:34", "Joh 6:11",
        "Joh 7:2", "Joh 7:41", "Joh 8:56", "Joh 9:8", "Joh 9:13", "Joh 10:10", "Joh 10:11", "Joh 11:44", "Joh 12:1",
        "Joh 12:3", "Joh 12:34", "Joh 13:8", "Joh 13:12", "Joh 13:23", "Joh 13:29", "Joh 15:2", "Joh 16:2",
        "Joh 17:5", "Joh 18:15", "Joh 18:33", "Joh 18:36", "Joh 19:12", "Joh 19:21", "Joh 19:25", "Joh 19:39",
        "Joh 21:2", "Joh 21:15", "Joh 21:20", "Ac 2:1", "Ac 5:12", "Ac 6:1", "Ac 7:27", "Ac 7:49", "Ac 8:10",
        "Ac 8:37", "Ac 9:20", "Ac 9:27", "Ac 11:17", "Ac 13:14", "Ac 13:16", "Ac 13:22", "Ac 13:23", "Ac 15:9",
        "Ac 16:13", "Ac 16:38", "Ac 17:4", "Ac 17:6", "Ac 17:10", "Ac 17:11", "Ac 17:13", "Ac 17:14", "Ac 17:16",
        "Ac 17:19", "Ac 17:22", "Ac 17:30", "Ac 18:1", "Ac 18:2", "Ac 18:5", "Ac 18:13", "Ac 18:21", "Ac 18:28",
        "Ac 19:1", "Ac 19:3", "Ac 19:8", "Ac 19:11-13", "Ac 20:1", "Ac 20:20", "Ac 20:34", "Ac 21:11", "Ac 21:25",
        "Ac 21:29", "Ac 21:32", "Ac 21:37", "Ac 21:38", "Ac 21:40", "Ac 22:22", "Ac 22:25", "Ac 23:15", "Ac 23:19",
        "Ac 23:20", "Ac 23:30", "Ac 24:18", "Ac 24:27", "Ac 25:14", "Ac 25:27", "Ac 26:4", "Ac 26:6", "Ac 26:32",
        "Ac 27:4", "Ac 27:9", "Ac 27:10", "Ac 27:23", "Ac 27:24", "Ac 27:37", "Ac 27:40", "Ac 28:28", "Ro 1:24",
        "Ro 2:14", "Ro 2:20", "Ro 2:23", "Ro 3:4", "Ro 3:5", "Ro 3:25", "Ro 3:26", "Ro 4:9", "Ro 4:11-13", "Ro 4:16",
        "Ro 4:19", "Ro 5:8-10", "Ro 5:15", "Ro 5:17", "Ro 6:6", "Ro 7:3", "Ro 7:5", "Ro 8:5", "Ro 8:11", "Ro 8:12",
        "Ro 8:20", "Ro 8:21", "Ro 8:28", "Ro 8:29", "Ro 8:34", "Ro 9:5", "Ro 10:18", "Ro 11:2", "Ro 11:11",
        "Ro 11:22", "Ro 11:24", "Ro 11:31", "Ro 12:2", "Ro 12:16", "Ro 13:7", "Ro 13:11", "Ro 14:19", "Ro 15:4",
        "Ro 15:9", "Ro 15:27", "Ro 15:28", "Ro 16:4", "Ro 16:10", "Ro 16:11", "Ro 16:26", "Ro 16:27", "1Co 1:11",
        "1Co 1:18", "1Co 1:27", "1Co 1:28", "1Co 2:11", "1Co 2:14", "1Co 3:13", "1Co 4:10", "1Co 4:11", "1Co 4:14",
        "1Co 5:4", "1Co 6:15", "1Co 6:19", "1Co 7:3", "1Co 7:28", "1Co 7:29", "1Co 7:32-34", "1Co 8:10", "1Co 8:11",
        "1Co 9:3", "1Co 9:6", "1Co 9:7", "1Co 9:9", "1Co 9:10", "1Co 9:23", "1Co 9:24", "1Co 10:1", "1Co 10:26",
        "1Co 10:28", "1Co 10:29", "1Co 10:33", "1Co 11:6", "1Co 11:7", "1Co 11:21", "1Co 11:25", "1Co 11:31",
        "1Co 12:6", "1Co 12:18", "1Co 12:24-26", "1Co 13:3", "1Co 13:6", "1Co 13:12", "1Co 14:10", "1Co 15:23",
        "1Co 15:27", "1Co 15:28", "1Co 15:31", "1Co 15:37", "1Co 15:40", "1Co 15:53", "1Co 15:56", "1Co 16:4",
        "2Co 1:8", "2Co 2:6", "2Co 2:7", "2Co 2:13", "2Co 2:17", "2Co 3:5", "2Co 3:9", "2Co 3:11", "2Co 3:13",
        "2Co 4:2", "2Co 4:4", "2Co 4:5", "2Co 4:9", "2Co 4:10", "2Co 4:15", "2Co 4:17", "2Co 5:12", "2Co 6:4",
        "2Co 6:7", "2Co 7:1", "2Co 7:10", "2Co 8:8", "2Co 8:11", "2Co 8:15", "2Co 10:10", "2Co 10:14", "2Co 11:9",
        "2Co 11:28", "2Co 12:9", "2Co 12:19-21", "2Co 13:2", "Ga 1:14", "Ga 1:17", "Ga 1:18", "Ga 2:1", "Ga 2:6",
        "Ga 2:12", "Ga 3:8", "Ga 3:14", "Ga 3:16-19", "Ga 3:23", "Ga 4:8", "Ga 4:27", "Ga 5:4", "Ga 5:14", "Ga 5:24",
        "Ga 6:5", "Ga 6:9", "Ga 6:15-18", "Eph 1:4", "Eph 1:13", "Eph 1:19", "Eph 1:23", "Eph 2:7", "Eph 2:15",
        "Eph 2:18", "Eph 2:22", "Eph 3:9", "Eph 3:10", "Eph 3:17", "Eph 3:19", "Eph 4:14", "Eph 4:22", "Eph 4:28",
        "Eph 5:5", "Eph 5:12-14", "Eph 5:18", "Eph 5:20", "Eph 5:25", "Eph 6:10", "Eph 6:13", "Eph 6:16", "Php 1:7",
        "Php 1:29", "Php 2:4-6", "Php 2:12", "Php 2:21", "Php 3:5", "Php 3:13", "Php 3:21", "Php 4:1", "Php 4:9",
        "Php 4:22", "Col 1:11", "Col 1:19", "Col 1:20", "Col 1:22", "Col 1:24", "Col 2:3", "Col 2:12", "Col 2:18",
        "Col 3:9", "Col 3:16", "Col 3:22", "Col 4:1", "Col 4:8", "1Th 1:8", "1Th 2:8", "1Th 3:3", "1Th 3:5",
        "1Th 4:6", "2Th 1:10", "2Th 1:11", "2Th 2:4", "2Th 3:9", "2Th 3:16", "1Ti 1:2", "1Ti 1:11", "1Ti 2:8",
        "1Ti 4:8", "1Ti 5:13", "1Ti 6:2", "1Ti 6:10", "1Ti 6:21", "2Ti 1:2", "2Ti 1:18", "2Ti 3:9", "2Ti 3:11",
        "2Ti 3:16", "2Ti 4:4", "2Ti 4:8", "2Ti 4:15", "Tit 1:4", "Tit 2:4", "Tit 2:11", "Tit 3:4", "Tit 3:5",
        "Tit 3:9", "Tit 3:15", "Phm 1:10", "Phm 1:15", "Heb 1:10", "Heb 1:12", "Heb 1:13", "Heb 2:1", "Heb 2:6",
        "Heb 2:8", "Heb 2:10", "Heb 2:15", "Heb 3:3", "Heb 3:13", "Heb 4:2-4", "Heb 4:10", "Heb 5:12", "Heb 6:1",
        "Heb 6:8", "Heb 6:13", "Heb 6:20", "Heb 7:1", "Heb 7:4", "Heb 7:27", "Heb 8:4", "Heb 9:1-4", "Heb 9:6",
        "Heb 9:7", "Heb 9:9", "Heb 9:12", "Heb 9:13", "Heb 9:15", "Heb 9:21", "Heb 10:1", "Heb 10:2", "Heb 10:4",
        "Heb 10:9", "Heb 10:13", "Heb 10:25", "Heb 10:29", "Heb 10:33", "Heb 11:1", "Heb 11:3-5", "Heb 11:7",
        "Heb 11:12", "Heb 11:17", "Heb 11:26", "Heb 11:33", "Heb 11:34", "Heb 12:9", "Heb 12:11", "Heb 12:17",
        "Heb 12:22", "Heb 12:27", "Heb 13:7", "Heb 13:11", "Heb 13:12", "Heb 13:19", "Heb 13:20", "Jas 1:15",
        "Jas 1:23", "Jas 1:24", "Jas 2:18", "Jas 3:3", "Jas 3:14", "Jas 3:17", "Jas 4:9", "Jas 4:14", "Jas 5:10",
        "Jas 5:12", "Jas 5:17", "1Pe 1:6", "1Pe 1:14", "1Pe 2:7", "1Pe 2:12", "1Pe 2:16", "1Pe 3:6", "1Pe 3:21",
        "1Pe 4:3", "1Pe 4:10", "1Pe 4:14", "1Pe 4:17", "1Pe 5:1", "1Pe 5:9", "1Pe 5:10", "2Pe 1:5", "2Pe 2:6",
        "2Pe 2:7", "2Pe 2:19", "2Pe 2:22", "2Pe 3:2", "2Pe 3:6", "2Pe 3:7", "2Pe 3:16", "2Pe 3:17", "1Jo 1:3",
        "1Jo 1:6", "1Jo 1:8", "1Jo 2:2", "1Jo 2:4", "1Jo 2:7", "1Jo 2:8", "1Jo 2:12", "1Jo 2:14", "1Jo 2:23",
        "1Jo 2:25", "1Jo 2:27", "1Jo 3:10", "1Jo 3:16", "1Jo 4:3", "1Jo 4:9", "1Jo 5:2", "2Jo 1:3", "2Jo 1:12",
        "3Jo 1:4", "Jude 1:2", "Jude 1:5", "Jude 1:7", "Jude 1:9", "Jude 1:13-15", "Jude 1:18", "Jude 1:24",
        "Re 1:4", "Re 1:9", "Re 1:16", "Re 1:19", "Re 2:18", "Re 2:24", "Re 2:27", "Re 3:4", "Re 3:9", "Re 3:12",
        "Re 4:1", "Re 4:8", "Re 5:6", "Re 5:7", "Re 5:11", "Re 6:1", "Re 6:3", "Re 6:5-7", "Re 6:12", "Re 6:15",
        "Re 7:9", "Re 7:17", "Re 8:3", "Re 8:5", "Re 8:9", "Re 8:12", "Re 8:13", "Re 9:1", "Re 9:2", "Re 9:11",
        "Re 9:15", "Re 9:16", "Re 10:3", "Re 10:4", "Re 11:8", "Re 11:13", "Re 11:17", "Re 12:14", "Re 12:15",
        "Re 12:17", "Re 13:1", "Re 13:3", "Re 13:12", "Re 13:18", "Re 14:10", "Re 14:19", "Re 14:20", "Re 15:7",
        "Re 16:12", "Re 16:14", "Re 17:2", "Re 17:14-16", "Re 18:3", "Re 18:12", "Re 18:16", "Re 18:24", "Re 19:9",
        "Re 19:14", "Re 19:15", "Re 19:21", "Re 20:4", "Re 20:12", "Re 21:5", "Re 21:9", "Re 21:23", "Re 22:2",
        "Re 22:6", "Re 22:20",
             }) {
            const QString text = QString::fromLatin1(item);
            const qsizetype dash = text.indexOf(u'-');
            if (dash < 0) {
                out << text;
                continue;
            }
            // "Ac 19:11-13" is cut at the dash to "Ac 19:11"; the text up to the colon is kept and
            // v runs from 11 to 13, which gives "Ac 19:11", "Ac 19:12" and "Ac 19:13". Taking the
            // last colon leaves book names with a leading digit, such as "1Co 7:32-34", unharmed.
            const QString first = text.left(dash);
            const qsizetype colon = first.lastIndexOf(u':');
            for (int v = first.mid(colon + 1).toInt(); v <= text.mid(dash + 1).toInt(); ++v)
                out << first.left(colon + 1) + QString::number(v);
        }
        return out;
    }();
    return list;
}

// Built is kept apart from the set so that a list that turns out empty still counts as built and
// is not read from disk again for the next verse.
struct TSkipList {
    bool Built = false;
    QSet<QString> References;
};

TSkipList &ArticleSkip()
{
    static TSkipList list;
    return list;
}

TSkipList &ModuleSkip()
{
    static TSkipList list;
    return list;
}

// Builds the list at the first question and answers from the set afterwards. A change to the file
// during a session is therefore not seen until ResetSkipLists. The first call also writes the
// merged ".New" file, as a side effect of AddToVerseSkipList.
bool InList(TSkipList &list, const QStringList &fixed, const QString &fileName, const QString &reference)
{
    if (!list.Built) {
        const QStringList references = AddToVerseSkipList(fixed, fileName);
        list.References = QSet<QString>(references.begin(), references.end());
        list.Built = true;
    }
    return list.References.contains(reference);
}

// WrapLine returns one text with CR LF between its lines; splitting it again gives the listing one
// entry per printed line.
void AddWrapped(QStringList &out, const QString &text)
{
    out << Common::WrapLine(text, WrapWidth).split(QStringLiteral("\r\n"));
}

void ShowInfo(const QString &text)
{
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Information;
    request.Text = text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

// The note of a verse, read from an export when one is given.
QStringList NoteOf(const QString &module, int verse)
{
    QStringList lines;
    AnalyticalTools::ReadNote(module, verse, lines);
    return lines;
}

// Trims everything that is not a digit from both ends: "(5719)" gives "5719" and "{n-nsm}" gives
// an empty string. Characters between the outer digits stay, so "1-2" comes back unchanged and
// IsPlainNumber has to judge the result.
QString Cut(const QString &token)
{
    qsizetype first = 0;
    while (first < token.size() && !token[first].isDigit())
        ++first;
    qsizetype last = token.size() - 1;
    while (last >= first && !token[last].isDigit())
        --last;
    return first <= last ? token.mid(first, last - first + 1) : QString();
}

// An empty text is no number. That matters because Cut returns one for a token without digits, and
// the loop below would accept it.
bool IsPlainNumber(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

// ---- skip lists

QStringList AddToVerseSkipList(const QStringList &fixed, const QString &fileName)
{
    // Both sources are turned into verse numbers first, so that two spellings of one verse become
    // the same key and the result can be put in Bible order.
    QStringList fileLines;
    AnalyticalTools::LoadWorkFile(fileLines, fileName);
    QStringList keys;
    const auto add = [&keys](const QString &reference) {
        const int verse = AnalyticalTools::VerseOf(reference);
        if (verse <= 0)
            return false;
        // The keys are sorted as text. Adding 50000 gives them all five digits, so text order
        // equals verse order: verse 999 becomes "50999" and verse 1000 becomes "51000", while
        // plain "1000" would sort before "999".
        keys << QString::number(verse + 50000);
        return true;
    };
    // The result of add is ignored here: a fixed reference that yields no verse number drops out
    // silently, whereas a bad line of the file is reported below.
    for (const QString &reference : fixed)
        add(reference);
    for (const QString &line : fileLines) {
        if (line.trimmed().isEmpty())
            continue;
        if (!add(line.trimmed()))
            IOLib::SignalContinue(QStringLiteral("Invalid Verse Reference <") + line + u'>');
    }
    keys.removeDuplicates();
    std::sort(keys.begin(), keys.end());
    QStringList references, written;
    for (const QString &key : keys) {
        // The reference is written anew from the verse number. The checks ask with the text that
        // RefOf returns, so the set has to hold exactly that spelling.
        const QString reference = AnalyticalTools::RefOf(key.toInt() - 50000);
        references << reference;
        // Each line has the form of a quoted list item with a trailing comma. The result goes to a
        // file of its own, and the file that was read stays as it is.
        written << QStringLiteral("       '") + reference + QStringLiteral("',");
    }
    AnalyticalTools::SaveWorkFile(written, fileName + QStringLiteral(".New"));
    return references;
}

bool IsArticleSkipVerse(const QString &reference)
{
    return InList(ArticleSkip(), ArticleSkipFixed(), QStringLiteral("SkipList.Txt"), reference);
}

bool IsModuleSkipVerse(const QString &reference)
{
    static const QStringList fixed = {QStringLiteral("Mt 1:1"), QStringLiteral("Mt 1:2")};
    return InList(ModuleSkip(), fixed, QStringLiteral("SkipCheckForModule.Lst"), reference);
}

void ResetSkipLists()
{
    // Assigning a fresh object clears Built together with the set; clearing the set alone would
    // leave an empty list that still passes for complete.
    ArticleSkip() = TSkipList();
    ModuleSkip() = TSkipList();
}

// ---- the article rule

QString GetParsing(const QString &parsing)
{
    // Cuts off the part of speech so that the remainder of two parsings can be compared: "{t-nsm}"
    // and "{n-nsm}" both give "-nsm}". Without a dash just the opening brace goes, "{inj}" giving
    // "inj}". The closing brace stays, and the exempt list in IsSkipParsingCheck is spelled to
    // match.
    const qsizetype dash = parsing.indexOf(u'-');
    return (dash >= 0 ? parsing.mid(dash) : parsing.mid(1)).toLower();
}

bool IsSkipParsingCheck(const QString &parsing)
{
    // These are results of GetParsing, hence lower case, with the closing brace and with the dash
    // where the parsing has one. An entry written as "{n-oi}" would not match anything.
    static const QStringList exempt = {"aram}", "heb}", "inj}", "-li}", "-nui}", "-oi}", "-pri}", "-vsf}"};
    const QString p = GetParsing(parsing);
    if (exempt.contains(p))
        return true;
    // True when a single character stands between the last dash and the brace: in "-gsf-c}" the
    // third character from the end is a dash. Two-letter endings such as "-oi}" do not meet this
    // test and need their place in the list above.
    if (p.size() >= 3 && p[p.size() - 3] == u'-')
        return true;
    return p.contains(u'q') || p.contains(u'x');
}

namespace {

// The literal text with "■" after every listed word (any case).
QString DumpVerse(const QString &text, const QStringList &words)
{
    QString s = text;
    for (const QString &word : words) {
        // The position moves past the word and then past the inserted mark, so the search goes on
        // behind its own insertion. The words must not be empty, since an empty one matches at any
        // position and the loop would not end.
        qsizetype at = 0;
        while ((at = s.indexOf(word, at, Qt::CaseInsensitive)) >= 0) {
            at += word.size();
            s.insert(at, Mark);
            ++at;
        }
    }
    // If the text already had a mark behind a word, the insertion makes two in a row; they are
    // folded into one.
    s.replace(QString(2, Mark), QString(Mark));
    return s;
}

} // namespace

// The two lists are parallel: parsings[k] belongs to numbers[k]. Each verse that is listed adds
// exactly one entry to Verses, which is what the running number in the heading counts on.
bool CheckForParsingErrors(const QStringList &numbers, const QStringList &parsings, const QString &reference,
                           const QString &literal, QStringList &errors, QStringList &verses)
{
    // Taken before anything is appended: with four verses already listed the heading reads "5 Mr
    // 2:18".
    const QString running = QString::number(verses.size() + 1) + u' ' + reference;
    // With unequal counts the pairs cannot be matched by index, so the article rule is not tried.
    // The verse is listed with both lists in full, each led by its count, to show where they drift
    // apart.
    if (numbers.size() != parsings.size()) {
        errors << running;
        verses << u'#' + reference;
        AddWrapped(errors, QString::number(numbers.size()) + u' ' + numbers.join(u' '));
        AddWrapped(errors, QString::number(parsings.size()) + u' ' + parsings.join(u' '));
        return true;
    }
    static const QString article = QStringLiteral("<3588>");
    // Marks go into a copy. The comparisons below keep reading numbers, where a marked article
    // would no longer equal the article number.
    QStringList tokens = numbers;
    bool marked = false;
    // The word after the article is needed, so an article in last place is not examined, and empty
    // lists leave the loop at once.
    for (int k = 0; k + 1 < numbers.size(); ++k) {
        if (numbers[k] != article)
            continue;
        // Two articles in a row are a finding in themselves; the first of the pair gets the mark.
        if (numbers[k + 1] == article) {
            tokens[k] += Mark;
            marked = true;
        }
        // The rule applies when the very next word has "n" as the second character of its parsing,
        // as in "{n-gsm}"; an article followed by another kind of word is left alone. "{t-nsm}"
        // before "{n-gsm}" compares "-nsm}" with "-gsm}", so both tokens get their parsing and the
        // mark appended.
        const QString &noun = parsings[k + 1];
        if (noun.size() > 1 && noun[1] == u'n' && GetParsing(noun) != GetParsing(parsings[k]) &&
            !IsSkipParsingCheck(noun)) {
            tokens[k] += u' ' + parsings[k] + Mark;
            tokens[k + 1] += u' ' + noun + Mark;
            marked = true;
        }
    }
    if (!marked)
        return false;
    QString line;
    for (const QString &token : tokens)
        line += u' ' + token;
    errors << running;
    errors << DumpVerse(literal, {QStringLiteral("3588")});
    verses << u'#' + reference;
    AddWrapped(errors, line);
    return true;
}

void GetStrongsAndVerbParsing(const QStringList &lines, QStringList &strongs, QStringList &parsings)
{
    strongs.clear();
    parsings.clear();
    // The lines are joined first because a number at the end of one line may have its parsing at
    // the start of the next.
    const QStringList tokens = lines.join(u' ').split(u' ', Qt::SkipEmptyParts);
    for (int k = 0; k < tokens.size(); ++k) {
        const QString number = Cut(tokens[k]);
        // Strong's Greek numbers end at 5624. A higher number is taken for a verb parsing code and
        // cannot open a pair.
        if (!IsPlainNumber(number) || number.toInt() > 5624)
            continue;
        strongs << number;
        // When the second token after the number starts with "{v-", no parsing is stored and k is
        // not moved on. In "2036 5627 {v-" the 2036 is kept, and 5627 is then passed over by the
        // limit above. The parsing list can thus be shorter than the number list, and the two must
        // not be paired by index.
        if (tokens.value(k + 2).toLower().startsWith(QStringLiteral("{v-")))
            continue;
        if (k + 1 >= tokens.size())
            break;
        // The token after the number is used up whatever it holds: for "3056 {n-nsm}" Cut leaves
        // nothing, "0" is stored, and the loop goes on behind the parsing. A number that is the
        // very last token has left the loop before this point and gets no "0".
        const QString next = Cut(tokens[k + 1]);
        parsings << (IsPlainNumber(next) ? next : QStringLiteral("0"));
        ++k;
    }
}

// ---- the checks

void CheckForDefiniteArticleErrors()
{
    if (!AnalyticalTools::RequireModules(QStringLiteral("GreekParsingChecks.CheckForDefiniteArticleErrors"),
                                         {QStringLiteral("_Analytical")}))
        return;
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Check For Definite Article Errors"));
    // Results of an earlier run go first; otherwise a run without findings would leave them in
    // place, because the files are written only when there is something to report.
    AnalyticalTools::DeleteWorkFile(QStringLiteral("ParseErrors3588.Txt"));
    AnalyticalTools::DeleteWorkFile(QStringLiteral("Parse3588.Lst"));
    QStringList errors, verses;
    for (int verse = FirstNTVerse; verse <= LastVerse && !AnalyticalTools::IsCancelled(); ++verse) {
        const QString reference = AnalyticalTools::RefOf(verse);
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(reference, true);
        // Asked before the note is read, so a skipped verse costs no module access.
        if (IsArticleSkipVerse(reference))
            continue;
        QStringList note = NoteOf(QStringLiteral("_Analytical"), verse);
        if (note.isEmpty())
            continue;
        QStringList literal;
        if (!Analytical::GetLiteralFromAnalytical(note, literal))
            continue;
        CheckForParsingErrors(Analytical::GetAllStrongsNumbersForLiteral(literal),
                              Analytical::GetAllParsingsForLiteral(literal), reference, literal.join(u' '), errors,
                              verses);
    }
    // CheckForParsingErrors fills both lists for a listed verse and neither for others, so the two
    // files appear together or not at all.
    if (!verses.isEmpty())
        AnalyticalTools::SaveWorkFile(verses, QStringLiteral("Parse3588.Lst"));
    Strtstat::ProgressFormEnd(cpProgramWorking);
    if (!errors.isEmpty()) {
        AnalyticalTools::SaveWorkFile(errors, QStringLiteral("ParseErrors3588.Txt"));
        ShowInfo(QStringLiteral("Article verses errors in ") + AnalyticalTools::WorkFile(QStringLiteral("ParseErrors3588.Txt")) +
                 QStringLiteral(". Verse list in ") + AnalyticalTools::WorkFile(QStringLiteral("Parse3588.Lst")));
    }
}

namespace {

// Strikes every entry found in both lists from both.
void StrikeCommon(QStringList &a, QStringList &b)
{
    // Each hit removes one occurrence from either list, so repeated entries are matched by number:
    // {3588, 2316, 3588} against {3588} leaves {3588, 2316} and nothing. The order of words plays
    // no part. Walking backwards keeps the indexes still to be visited valid after removeAt.
    for (int k = int(a.size()) - 1; k >= 0; --k) {
        const qsizetype at = b.indexOf(a[k]);
        if (at < 0)
            continue;
        b.removeAt(at);
        a.removeAt(k);
    }
}

bool IsCatalogued(const QString &module)
{
    return BibleFil::TModuleLookup(module, BibleFil::TModuleLookup::AnyEntry).Found();
}

} // namespace

void CheckBaseModuleAnotherVersion()
{
    // Deleted before the modules are tested, so that an early return does not leave the lists of
    // an earlier run behind.
    AnalyticalTools::DeleteWorkFile(QStringLiteral("ParseErrors.Txt"));
    AnalyticalTools::DeleteWorkFile(QStringLiteral("ParseErrors.Lst"));
    const QString base = QStringLiteral("_TGBVNT");
    const QString other = QStringLiteral("_LVBGNT");
    if (!IsCatalogued(other)) {
        IOLib::SignalContinue(QStringLiteral("BMCNVT.CheckBaseParsingsWithBase1995: Missing module <_LVBGNT>"));
        return;
    }
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Check Parsing for _TGBVNT against _LVBGNT"));
    // The base module is exported once for the whole range, while the other module is read verse
    // by verse below. The export belongs to this method, which frees it on the early return as
    // well as after the loop.
    TStringList *exported = DLLNotes::NoteSetToExpFile(base, FirstNTVerse, LastVerse);
    if (!exported || exported->Count() == 0) {
        StrngLst::TStringListFreeAndNil(exported);
        IOLib::SignalContinue(QStringLiteral("BMCNVT.CheckBaseParsingsWithBase1995: Missing  module <_TGBVNT>"));
        Strtstat::ProgressFormEnd(cpProgramWorking);
        return;
    }
    QStringList errors, verses;
    int count = 0;
    int position = 0;
    for (int verse = FirstNTVerse; verse <= LastVerse && !AnalyticalTools::IsCancelled(); ++verse) {
        const QString reference = AnalyticalTools::RefOf(verse);
        if (IOLib::IsStatusUpdate())
            Strtstat::ProgressFormStatus(reference, true);
        if (IsModuleSkipVerse(reference))
            continue;
        TStringList baseNote;
        const int from = position;
        // The position in the export is carried from verse to verse. If a reference is not found
        // it is put back, so that the next verse is looked for from the same place and not from
        // wherever the failed search ended.
        if (!DLLNotes::NoteTextReadFromEXP(*exported, baseNote, reference, position))
            position = from;
        const QStringList baseLines = baseNote.ToQStringList();
        const QStringList otherLines = NoteOf(other, verse);
        // A verse missing in both modules is no difference. If just one of them has it, nothing
        // can be struck and all its numbers and parsings are reported.
        if (baseLines.isEmpty() && otherLines.isEmpty())
            continue;
        QStringList baseStrongs, baseVerbs, otherStrongs, otherVerbs;
        GetStrongsAndVerbParsing(baseLines, baseStrongs, baseVerbs);
        GetStrongsAndVerbParsing(otherLines, otherStrongs, otherVerbs);
        QStringList baseParsings = Analytical::GetAllParsingsForLiteral(baseLines);
        QStringList otherParsings = Analytical::GetAllParsingsForLiteral(otherLines);
        StrikeCommon(baseStrongs, otherStrongs);
        StrikeCommon(baseParsings, otherParsings);
        if (baseStrongs.isEmpty() && otherStrongs.isEmpty() && baseParsings.isEmpty() && otherParsings.isEmpty())
            continue;
        // A listed verse produces four lines, even where a list is empty, and the counter numbers
        // lines rather than verses: the second listed verse starts at 5.
        const auto line = [&](const QString &what, const QString &module, const QStringList &items) {
            errors << QString::number(++count) + u' ' + reference + what + module + u' ' + items.join(u' ');
        };
        line(QStringLiteral(" Unresolved Strongs: "), base, baseStrongs);
        line(QStringLiteral(" Unresolved Strongs: "), other, otherStrongs);
        line(QStringLiteral(" Unresolved Parsings: "), base, baseParsings);
        line(QStringLiteral(" Unresolved Parsings: "), other, otherParsings);
        verses << u'#' + reference;
    }
    StrngLst::TStringListFreeAndNil(exported);
    Strtstat::ProgressFormEnd(cpProgramWorking);
    if (verses.isEmpty())
        return;
    AnalyticalTools::SaveWorkFile(errors, QStringLiteral("ParseErrors.Txt"));
    AnalyticalTools::SaveWorkFile(verses, QStringLiteral("ParseErrors.Lst"));
    ShowInfo(QStringLiteral("Parse errors in ") + AnalyticalTools::WorkFile(QStringLiteral("ParseErrors.Txt")) +
             QStringLiteral(". Verse list on ") + AnalyticalTools::WorkFile(QStringLiteral("ParseErrors.Lst")) +
             QStringLiteral(". Verse Errors: ") + QString::number(verses.size()));
}

namespace {

// The Greek word of a reading as the word list of "_TR" spells it.
QString PlainGreek(const QString &reading)
{
    // Brings a reading to the spelling of the collected words: asterisks, accents and the "\~"
    // code are removed and the rest is lower-cased, since that list takes tokens that start with a
    // small letter.
    QString greek = Analytical::GetOriginalGreekTextForLine(reading, QStringLiteral("CheckTR1995AndTR"));
    greek.remove(u'*');
    greek = GrkHebText::RemoveGreekAccents(greek);
    greek.remove(QStringLiteral("\\~"));
    return greek.toLower();
}

// A reading without a parsing is not judged, nor is one whose word contains an underscore. What
// remains is wrong when the word set does not hold its plain spelling.
bool IsWrongReading(const QString &reading, const QSet<QString> &words)
{
    if (reading.isEmpty() || Analytical::GetParsingsForLine(reading, QStringLiteral("CheckTR1995AndTR")).isEmpty())
        return false;
    const QString word = PlainGreek(reading);
    return !word.contains(u'_') && !words.contains(word);
}

} // namespace

void CheckTR1995AndTR()
{
    QStringList words;
    TStringList *tr = DLLNotes::NoteSetToExpFile(QStringLiteral("_TR"), FirstNTVerse, LastVerse);
    // The test of tr covers a missing export: the word set then stays empty, and each parsed
    // reading without an underscore ends up in the error list.
    for (int k = 0; tr && k < tr->Count(); ++k) {
        if (Common::IsBatchSeparator((*tr)[k]))
            continue;
        // The first character picks out the words; tokens that begin with a digit, a bracket or a
        // capital are left out. Skipping empty parts guarantees that token[0] exists.
        for (const QString &token : (*tr)[k].split(u' ', Qt::SkipEmptyParts))
            if (token[0] >= u'a' && token[0] <= u'z')
                words << token;
    }
    StrngLst::TStringListFreeAndNil(tr);
    words.removeDuplicates();
    AnalyticalTools::SaveWorkFile(words, QStringLiteral("TR.Txt"));
    const QSet<QString> known(words.begin(), words.end());

    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Compare TR1995 with TR"));
    QStringList errors;
    for (int verse = FirstNTVerse; verse <= LastVerse && !AnalyticalTools::IsCancelled(); ++verse) {
        const QStringList note = NoteOf(QStringLiteral("_TR1995"), verse);
        if (note.isEmpty())
            continue;
        const QString reference = AnalyticalTools::RefOf(verse);
        if ((verse - FirstNTVerse) % 1000 == 0)
            Strtstat::ProgressFormStatus(reference, true);
        // Starts at 1, so the first line of the note is not examined. The line number in the
        // report is this index, counted from zero.
        for (int k = 1; k < note.size(); ++k) {
            const QString trReading = Analytical::GetTRReading(note[k]);
            const QString reading1611 = Analytical::Get1611Reading(note[k]);
            // The second blank-separated field of the reading leads the entry, filled to four
            // places so that sorting as text follows its value: "25" becomes "0025" and comes
            // before "1722".
            const auto entry = [&](const QString &reading, const QString &prefix, const QString &at) {
                return prefix + reading.section(u' ', 1, 1).rightJustified(4, u'0') + at + reference +
                       QStringLiteral(" Line: ") + QString::number(k) + QStringLiteral(" Parsing: ") + u'1' +
                       QStringLiteral(" <<") + reading + QStringLiteral(">>");
            };
            if (IsWrongReading(trReading, known))
                errors << entry(trReading, QString(), QStringLiteral(" At "));
            if (IsWrongReading(reading1611, known))
                errors << entry(reading1611, QStringLiteral("*"), QStringLiteral("At "));
        }
    }
    // Sorting brings the reports on the same leading number together across verses. Entries for
    // the 1611 reading start with "*", which sorts before the digits, so they form a block at the
    // top.
    std::sort(errors.begin(), errors.end());
    AnalyticalTools::SaveWorkFile(errors, QStringLiteral("Errors.Txt"));
    Strtstat::ProgressFormEnd(cpProgramWorking);
}

} // namespace GreekParsingChecks
