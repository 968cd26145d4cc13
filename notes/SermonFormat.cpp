/*
 * Turns the raw lines of a sermon into marked-up text and modernises its old wording.
 * FormatSpurgeonSermon rebuilds the head of the text and then runs the exposition and outline
 * steps, while UpdateOldEnglish runs a word table over the lines. Both begin with
 * FormatSpurgeonHyphens, which applies the built-in and the editor's replacements and collects new
 * hyphenated words. Lines are edited in place, and a "\$" in the first one marks a text as
 * formatted. The word table and the skip list are statics shared by all callers, so passes that
 * use them must not overlap.
 */
#include "notes/SermonFormat.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/ParagraphMarker.h"
#include "core/StrngLstFiles.h"
#include "platform/StringList.h"
#include "core/Services.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVTxt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace SermonFormat {

namespace {

const QString CollectionAbbreviation = QStringLiteral("_Spurgeon_Sermons");

QList<TOldEnglishRow> &Table()
{
    static QList<TOldEnglishRow> rows;
    return rows;
}
bool &TableLoaded()
{
    static bool loaded = false;
    return loaded;
}
QSet<QString> &SkipList()
{
    static QSet<QString> words;
    return words;
}

// Takes a flat list of find, replacement, find, replacement. The count must be even, because the
// loop steps by two and reads the item after the current one. Order is kept, and it matters to
// ReplaceAll.
QList<QPair<QString, QString>> Pairs(std::initializer_list<const char *> items)
{
    QList<QPair<QString, QString>> pairs;
    for (auto it = items.begin(); it != items.end(); it += 2)
        pairs.append({QString::fromUtf8(*it), QString::fromUtf8(*(it + 1))});
    return pairs;
}

// A line containing "\=" opens a quoted block; inside it, a line holding
// "\-" or "\+" closes it. Lines of a block are left as they are.
struct TQuoteTracker {
    // Carries over from line to line, so one tracker serves one pass and must see the lines in
    // order, once each. A block opened and closed on the same line counts as quoted but leaves
    // this false.
    bool Inside = false;
    bool Quoted(const QString &line)
    {
        if (!Inside) {
            if (line.contains(QLatin1String("\\=")))
                Inside = !(line.contains(QLatin1String("\\-")) || line.contains(QLatin1String("\\+")));
            else
                return false;
            return true;
        }
        if (line.contains(QLatin1String("\\-")) || line.contains(QLatin1String("\\+")))
            Inside = false;
        return true;
    }
};

// Digits and punctuation are ignored, but a string without a single letter is not in capitals, so
// "12:3" gives false.
bool AllCapitals(const QString &s)
{
    bool letter = false;
    for (QChar c : s) {
        if (c.isLower())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

// Gives the replacement the case of the matched text: with the replacement "you", "THOU" gives
// "YOU", "Thou" gives "You" and "thou" gives "you".
QString CasedLike(const QString &original, const QString &replacement)
{
    if (AllCapitals(original))
        return replacement.toUpper();
    if (!original.isEmpty() && original.at(0).isUpper() && !replacement.isEmpty())
        return replacement.at(0).toUpper() + replacement.mid(1);
    return replacement;
}

// Every match of Row in Line (searched from the end backwards in its lower
// case form) replaced by the row's replacement and a review mark.
void ApplyOldEnglishRow(QString &line, const TOldEnglishRow &row)
{
    // An asterisk at either end of the old word lifts the word-boundary test on that side. With
    // "*eth" and the replacement "es", "cometh" matches at position 3 and becomes "comes*";
    // without the asterisk only a separate word "eth" would match.
    QString word = row.Old;
    const bool checkStart = !word.startsWith(u'*');
    const bool checkEnd = !word.endsWith(u'*');
    if (!checkStart)
        word.remove(0, 1);
    if (!checkEnd)
        word.chop(1);
    if (word.isEmpty())
        return;
    QString lower = line.toLower();
    // Positions found in the lower case copy are used to cut the original line, so both must have
    // the same length; lower-casing can lengthen some letters.
    if (lower.size() != line.size())
        return; // a case change altered the length: leave such a line alone
    int from = lower.size() - 1;
    while (from >= 0) {
        // Working from the end leaves the positions still to be searched unshifted by a
        // replacement, and a replacement that contains the old word is not matched again at its
        // own place. The loop must stop below zero, because lastIndexOf reads -1 as the end of the
        // string.
        const int at = lower.lastIndexOf(word, from);
        if (at < 0)
            break;
        const int end = at + int(word.size());
        if ((!checkStart || IsWhiteSpace(line, at - 1)) && (!checkEnd || IsWhiteSpace(line, end))) {
            const QString replacement = CasedLike(line.mid(at, word.size()), row.New) + u'*';
            // Both copies get the same change so that later matches still point at the same place
            // in each.
            line.replace(at, word.size(), replacement);
            lower.replace(at, word.size(), replacement.toLower());
        }
        from = at - 1;
    }
}

// Plain, case-sensitive replacement, also inside words. The pairs run one after the other over the
// whole line, so a later pair sees what an earlier one produced, and reordering a table can change
// the result.
void ReplaceAll(QString &line, const QList<QPair<QString, QString>> &pairs)
{
    for (const auto &[find, by] : pairs)
        line.replace(find, by);
}

// Used for both reading and saving. The spelling is the name on disk, so correcting it here would
// leave an existing list unread.
QString HyphenListPath() { return KyvTypes::UDPath + QStringLiteral("Hypens.Lst"); }

} // namespace

// ---------------------------------------------------------------- tables

const QList<QPair<QString, QString>> &PunctuationRepairs()
{
    // Doubled punctuation keeps one mark and gains an asterisk for review: "came,; and" becomes
    // "came;* and".
    static const auto pairs = Pairs({",;", ";*", "..", ".*", ",?", "?*", ".,", ",*", ".?", "?*", ":;", ";*", ":.",
                                     ":*", ";:", ";*", ",.", ".*"});
    return pairs;
}

const QList<QPair<QString, QString>> &RepairTable()
{
    // The find strings match anywhere in a line, which is why some are only parts of words:
    // "o-day" serves both "to-day" and "To-day", and "inquir" serves "inquire" and "inquiry".
    // Pairs build on each other: "said — “Come" loses its first blank through the " —" pair and
    // its second through the later "— " pair, giving "said—“Come". A replacement ending in an
    // asterisk asks the editor to check it. "for$ever" is turned into "for ever" by the fixups in
    // UpdateOldEnglish.
    static const auto pairs = Pairs({
        " —", "—", " ‘’", " -“", " an one", " a one", " heritor", " inheritor", "-offering", " offering*",
        "-tree", " tree", "affright", "frighten", "anti-Christ", "antichrist", " any thing", " anything*",
        "Brethren and sisters", "Brothers and sisters", "brethren and sisters", "brothers and sisters",
        "builded", "built", "bullock", "young bull", "burgess-ship", "citizenship", "By Pastor", "By",
        "by and by", "eventually*", "cannot but", "can only/cannot but*", "Cod ", "God", "contemn", "condemn",
        "courser", "charger*", "cross's foot", "foot of the cross", "cross-foot", "foot of the cross",
        "cross foot", "foot of the cross", "dying bed", "deathbed*", "emmet", "ant", "exult", "exalt",
        "every thing", "everything*", "favor", "favour", "first-born", "firstborn", "forever", "for$ever",
        "gray", "grey", "He he says", "He says he", "he he says", "he says he", "I fear me", "I fear*",
        "ill-treat", "mistreat*", "inquir", "enquir", "Jesu’s", "Jesus’", "knew not ", "did not know* ",
        "labourious", "laborious", "lazar-house", "leper house", "like to", "like to*", "looking-glass", "mirror",
        "meet with", "meet/encounter/meet with*", "met with", "met/encountered/met with*", "mercy-seat",
        "mercy seat", "Methinks", "I think", "methinks", "I think", "o-day", "oday", "o-morrow", "omorrow",
        "o-night", "onight", "of it ", "of it* ", "offenses", "offences", "ow-a-days", "owadays", "Pharoah",
        "Pharaoh", "pourtray", "portray", "practice", "practice*", "practiced", "practised", "practicing",
        "practising", "prayer-meeting", "prayer meeting", "reewill", "ree will", "round about", "all around",
        "Sabbath-day", "Sabbath day", "Sabbath-school", "Sunday School", "savor", "savour", "self-same",
        "very same", "selfsame", "very same", "servitor", "servant", "shouldst", "shouldest", "so long as",
        "as long as", "stedfast", "steadfast", "straightway", "immediately", "succor", "help", "Sunday-school",
        "Sunday School", "unfrequent", "infrequent", "uppliant", "upplicant", "waggon", "wagon*", "water-floods",
        "flood waters", "Wellbeloved", "Well-Beloved", "wouldst", "wouldest", "y-and-by", "y and by", "y-and-bye",
        "y and by", "- “", "—“", "-”", "-“", "-‘’", "-“", "”!", "!”", "”?", "?”", "”- ", "“__", "— ", "—",
        "—???\n\\=", "—\n\\=", "—”", "—“", "“ ", "“", "‘Tis", "’Tis", "‘tis", "’tis", "‘Twas", "’Twas", "‘twas",
        "’twas", "‘Twere", "’Twere", "‘twere", "’twere",
        // personal names as the scans misspell them
        "Spurgoen", "Spurgeon", "Whitfield", "Whitefield",
    });
    return pairs;
}

// Reads rows of an old word, a tab and its replacement. A malformed row is reported, if Errors is
// given, and left out while the good rows are still returned; an unreadable file gives an empty
// table. An empty replacement is accepted.
QList<TOldEnglishRow> LoadOldEnglishTable(const QString &FileName, QStringList *Errors)
{
    QList<TOldEnglishRow> rows;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (Errors)
            Errors->append(QStringLiteral("%1: cannot be read").arg(FileName));
        return rows;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Counted before blank and "#" lines are passed over, so the number in a message is the
        // line number in the file.
        ++number;
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t');
        if (parts.size() != 2 || parts[0].isEmpty() || parts[0] == QLatin1String("!")) {
            if (Errors)
                Errors->append(QStringLiteral("%1(%2): expected an old word, a tab and its replacement")
                                   .arg(FileName)
                                   .arg(number));
            continue;
        }
        TOldEnglishRow row;
        // A leading "!" marks a row that runs only when UpdateOldEnglish is asked for marked rows:
        // "!Thou" is stored as Marked with Old "thou". Old is put in lower case because
        // ApplyOldEnglishRow searches a lower case copy of the line.
        row.Marked = parts[0].startsWith(u'!');
        row.Old = (row.Marked ? parts[0].mid(1) : parts[0]).toLower();
        row.New = parts[1];
        rows.append(row);
    }
    return rows;
}

// Loads the table on first use and returns a reference to the shared list. UpdateOldEnglish keeps
// pointers to its rows, so the table must not be replaced while a pass is running.
const QList<TOldEnglishRow> &OldEnglishTable()
{
    if (!TableLoaded()) {
        // Set before loading, so a missing or faulty file is reported once and not read again at
        // the next call; the rows that could be read stay in use.
        TableLoaded() = true;
        QStringList errors;
        Table() = LoadOldEnglishTable(KyvTypes::HDPath + QStringLiteral("OldEnglish.Tbl"), &errors);
        if (!errors.isEmpty())
            IOLib::SignalContinue(errors.join(u'\n'));
    }
    return Table();
}

// Puts the given rows in place of the file's. Setting the flag keeps a later OldEnglishTable call
// from loading the file over them.
void SetOldEnglishTable(const QList<TOldEnglishRow> &Rows)
{
    Table() = Rows;
    TableLoaded() = true;
}

// ---------------------------------------------------------------- questions

bool IsSpurgeonSermon(const QString &Abbreviation)
{
    // Only the collection itself: a part of its name ("S", "on") is another module.
    return Abbreviation.compare(CollectionAbbreviation, Qt::CaseInsensitive) == 0;
}

bool IsSpurgeonSermon(TNoteType NoteType, TNotePtr NotePtr)
{
    // A negative pointer, an undefined type or an absent BibleCtl answers false before any name is
    // looked up.
    if (!BibleFil::BibleCtl || NotePtr < 0 || NoteType == ntUndefined)
        return false;
    return IsSpurgeonSermon(BibleFil::BibleCtl->Name(NoteType, NotePtr));
}

QString SermonsControlPath() { return Services::Common.ModuleNoteControlPath(CollectionAbbreviation); }

// Builds a sermon's file name from the first word of its line in the index. An unreadable index, a
// number outside it or an empty line gives an empty string.
QString GetSermonFileNameForTopicNumber(int TopicNumber)
{
    QFile file(QDir(SermonsControlPath()).filePath(QStringLiteral("SpIndex.Txt")));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Topic 2 belongs to the first line of the index, so topics 0 and 1 give a negative index and
    // no name.
    const int index = TopicNumber - 2;
    if (index < 0 || index >= lines.size())
        return QString();
    const QStringList tokens = QString::fromUtf8(lines[index]).trimmed().split(u' ', Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return QString();
    QString number = tokens.first();
    // Only the digits in front are counted, so the first number is padded to four places whatever
    // follows it: "7,8" becomes "0007,8" and in the end "SP0007-8", while "2603" becomes "SP2603".
    int digits = 0;
    while (digits < number.size() && number[digits].isDigit())
        ++digits;
    number = QString(std::max(0, 4 - digits), u'0') + number;
    number.replace(u',', u'-');
    return QStringLiteral("SP") + number;
}

// FormatSpurgeonSermon writes this code around the title, which is how a later call knows that the
// layout is done.
bool IsSpurgeonSermonFormatted(const QStringList &Lines)
{
    return !Lines.isEmpty() && Lines.first().contains(QLatin1String("\\$"));
}

// Searches from the end, so the last heading wins; the first line is not looked at. Without a
// heading the index of the last line is returned, or -1 for an empty list, and callers use that as
// the end of the sermon.
int StartOfExposition(const QStringList &Lines)
{
    for (int i = int(Lines.size()) - 1; i >= 1; --i)
        if (Lines[i].startsWith(QLatin1String("\\$Exposition"), Qt::CaseInsensitive) ||
            Lines[i].startsWith(QLatin1String("\\\\Exposition"), Qt::CaseInsensitive))
            return i;
    return int(Lines.size()) - 1;
}

// A heading on the very last line gives the same index as no heading at all, so it counts as no
// exposition.
bool IsExposition(const QStringList &Lines) { return StartOfExposition(Lines) < int(Lines.size()) - 1; }

// A position before or after the text counts as a blank, so a word at either end of a line passes
// the boundary test in ApplyOldEnglishRow. Within the text, a blank is any character that
// UniCode::IsTokenCharacterEx turns down, punctuation included where it does so.
bool IsWhiteSpace(const QString &Text, int Position)
{
    if (Position < 0 || Position >= Text.size())
        return true;
    return !UniCode::IsTokenCharacterEx(Text.at(Position), QStringLiteral("&%’"));
}

// ---------------------------------------------------------------- skip list

void SkipListInitialize(const QString &ControlPath)
{
    // Cleared before anything can fail, so the words of an earlier module do not carry over when
    // this one has no control path or no list.
    SkipList().clear();
    if (ControlPath.isEmpty())
        return;
    QFile file(QDir(ControlPath).filePath(QStringLiteral("SkipList.Txt")));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        // Only the first word of a line counts; whatever follows it is ignored. Words are kept in
        // the case they are written in, while the rows they are compared with are in lower case.
        const QStringList tokens = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (!tokens.isEmpty())
            SkipList().insert(tokens.first());
    }
}

void SkipListFinalize() { SkipList().clear(); }

bool IsWordToSkip(const QString &Word) { return SkipList().contains(Word); }

// ---------------------------------------------------------------- repairs

void FormatSpurgeonHyphens(QStringList &Lines, bool Force)
{
    // These few repairs run on each line, formatted or quoted ones included, even when the method
    // then returns early. The last pair takes the review mark off "Holy Spirit*".
    static const auto first = Pairs({" ‘tis ", " ’tis ", " ‘Tis ", " ’Tis ", " ‘twas ", " ’twas ", " ‘Twas ",
                                     " ’Twas ", "__", "—", "Holy Spirit*", "Holy Spirit"});
    for (QString &line : Lines)
        ReplaceAll(line, first);
    // A formatted text gets no further unless Force is set, as UpdateOldEnglish does to repair a
    // sermon that has its layout already.
    if (IsSpurgeonSermonFormatted(Lines) && !Force)
        return;

    // The editor's own list of hyphenated words; lines starting "~" are
    // candidates not yet accepted.
    QStringList list;
    {
        // The entries are kept as written, "~" lines included, because this same list is written
        // back whole if a new word is found. Blank lines and duplicates are dropped.
        TStringList lines;
        if (StrngLst::LoadFromFile(lines, HyphenListPath()))
            for (const QString &l : lines.ToQStringList())
                if (!l.trimmed().isEmpty() && !list.contains(l))
                    list.append(l);
    }
    QList<QPair<QString, QString>> editorPairs;
    for (const QString &entry : std::as_const(list)) {
        if (entry.startsWith(u'~'))
            continue;
        const QString t = entry.trimmed();
        // The first blank parts the word from its replacement, and one pair of surrounding quotes
        // is taken off: lamb-like "like a lamb" gives "lamb-like" and the three words like a lamb.
        const int blank = int(t.indexOf(u' '));
        QString word = blank < 0 ? t : t.left(blank);
        QString replacement = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
        if (replacement.size() >= 2 && replacement.startsWith(u'"') && replacement.endsWith(u'"'))
            replacement = replacement.mid(1, replacement.size() - 2);
        if (replacement.isEmpty())
            continue; // reported only when the list is edited; a bare word is inert
        editorPairs.append({word, replacement});
    }

    // Entries are only added from here on, so a different size at the end means there is something
    // to save.
    const int before = int(list.size());
    TQuoteTracker quotes;
    for (QString &line : Lines) {
        if (quotes.Quoted(line))
            continue;
        QString changed = line;
        // Code marks that stand directly side by side are dropped first, so a word they cut in two
        // is whole again when the tables look for it.
        changed.remove(QStringLiteral("\\\\\\@"));
        changed.remove(QStringLiteral("\\\\\\\\"));
        changed.remove(QStringLiteral("\\@\\\\"));
        // The built-in table runs first and the editor's pairs see its result. An editor's entry
        // for "to-day" would find nothing, since "o-day" has already made it "today".
        ReplaceAll(changed, RepairTable());
        ReplaceAll(changed, editorPairs);
        line = changed;
        if (!line.contains(u'-'))
            continue;
        QString spaced = line;
        // The dash becomes a blank only in this copy, so that the words on either side of it are
        // looked at separately; the line itself keeps its dash.
        spaced.replace(QStringLiteral("—"), QStringLiteral(" "));
        for (QString token : spaced.split(u' ', Qt::SkipEmptyParts)) {
            // Punctuation is stripped from both ends but hyphens stay, so that the tests below can
            // turn down a token that begins or ends with one.
            while (!token.isEmpty() && !token.front().isLetterOrNumber() && token.front() != u'-')
                token.remove(0, 1);
            while (!token.isEmpty() && !token.back().isLetterOrNumber() && token.back() != u'-')
                token.chop(1);
            // The test for a hyphen comes first and also rules out an empty token, on which
            // front() must not be called.
            if (!token.contains(u'-') || token.startsWith(QLatin1String("LORD"), Qt::CaseInsensitive) ||
                token.endsWith(u'-') || !token.front().isLetter())
                continue;
            static const QStringList exceptions{QStringLiteral("self-"), QStringLiteral(","), QStringLiteral("."),
                                                QStringLiteral("“"), QStringLiteral("”")};
            // A comma, period or quotation mark still inside the token means that it is more than
            // one plain word, so it is not proposed.
            if (std::any_of(exceptions.begin(), exceptions.end(),
                            [&](const QString &e) { return token.contains(e); }))
                continue;
            // "well-known," in the text adds the entry ~well-known "well known". The "~" keeps it
            // from being applied. Once the editor removes that sign, the pair is applied before
            // tokens are read, so the same spelling is not proposed again.
            const QString candidate =
                u'~' + token + QStringLiteral(" \"") + QString(token).replace(u'-', u' ') + u'"';
            if (!list.contains(candidate))
                list.append(candidate);
        }
    }
    // The list is the editor's own file: it is replaced whole (a kill or a
    // full disk leaves the old list), and a save that fails says why.
    if (list.size() != before) {
        TStringList lines;
        lines.SetLines(list);
        StrngLst::SaveToFile(lines, HyphenListPath(), true);
    }
}

void FormatSpurgeonQuotes(QStringList &Lines)
{
    if (IsSpurgeonSermonFormatted(Lines))
        return;
    for (int i = 0; i < Lines.size(); ++i) {
        Lines[i].replace(QStringLiteral("- “"), QStringLiteral("—“"));
        // A line ending in a hyphen and a next line opening with a quotation mark are one
        // sentence: "he said-" and "“Come" become "he said—“Come".
        if (i + 1 < Lines.size() && Lines[i].endsWith(u'-') && Lines[i + 1].startsWith(QStringLiteral("“"))) {
            Lines[i].chop(1);
            Lines[i] += QStringLiteral("—") + Lines[i + 1];
            Lines.removeAt(i + 1);
            // Stays on the joined line, since its new end may be a hyphen before yet another
            // quotation.
            --i;
        }
    }
}

void FormatSpurgeonSermonsOCR(QStringList &Lines)
{
    for (QString &line : Lines) {
        // Runs before the punctuation repairs and also on paragraph number lines, which only the
        // italics step below leaves alone.
        while (line.endsWith(u' '))
            line.chop(1);
        ReplaceAll(line, PunctuationRepairs());
        if (Common::IsParagraphNumber(line))
            continue;
        // Italics codes paired from the left: one closing a run without a
        // blank in it goes, with its opening code (a single word is not set
        // in italics).
        int open = -1;
        bool blank = false;
        // Stops one short of the end because each step looks at a character and the one after it.
        for (int i = 0; i + 1 < line.size(); ++i) {
            if (line[i] == u'\\' && line[i + 1] == u'@') {
                if (open < 0) {
                    open = i;
                    blank = false;
                } else if (!blank) {
                    // The closing code goes first so that the position of the opening one still
                    // holds. For "\@word\@" the codes at 6 and then 0 are removed, leaving "word",
                    // and the scan goes on from where the opening code stood.
                    line.remove(i, 2);
                    line.remove(open, 2);
                    i = open - 1;
                    open = -1;
                    continue;
                } else {
                    open = -1;
                }
                ++i;
            } else if (line[i] == u'\\') {
                // Passing over the second character keeps the "\@" in "\\@" from being read as an
                // italics code.
                ++i; // another code
            } else if (line[i] == u' ' && open >= 0) {
                blank = true;
                open = -1; // a blank forgets the open code
            }
        }
    }
}

void FormatSpurgeonSermonsVerseNumbers(QStringList &Lines)
{
    // Sets the verse numbers of the exposition between "\\" marks. Only a line after an empty one
    // is considered, and without an exposition the start is the last line, so nothing is changed.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    const int start = StartOfExposition(Lines);
    auto isNumber = [](const QString &s) {
        bool ok = false;
        s.toInt(&ok);
        return ok && !s.isEmpty();
    };
    for (int i = start; i + 1 <= int(Lines.size()) - 2 + 1 && i < int(Lines.size()) - 1; ++i) {
        if (!Lines[i].trimmed().isEmpty())
            continue;
        QString next = Lines[i + 1];
        // Runs of blanks are reduced first because the two-number case below rebuilds its prefix
        // with a single blank and cuts the line by that length.
        next.replace(blanks, QStringLiteral(" "));
        next = next.trimmed();
        const QStringList tokens = next.split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            continue;
        const QString &t = tokens.first();
        if (t.size() >= 2 && t.endsWith(u'.') && isNumber(t.chopped(1))) {
            Lines[i + 1] = QStringLiteral("\\\\") + t + QStringLiteral("\\\\") + next.mid(t.size());
        } else if (t.endsWith(u',') && isNumber(t.chopped(1)) && tokens.size() >= 2) {
            const QString two = t + u' ' + tokens[1];
            Lines[i + 1] = QStringLiteral("\\\\") + two + QStringLiteral("\\\\") + next.mid(two.size());
        }
    }
}

// ---------------------------------------------------------------- layout

namespace {

QString ShortenBlanks(QString s)
{
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    return s.replace(blanks, QStringLiteral(" "));
}

} // namespace

// Moves the date to directly after "Delivered": "A Sermon Delivered At Exeter Hall, On Sunday
// Morning.\!" becomes "A Sermon Delivered On Sunday Morning, At Exeter Hall.\!". Details must end
// in a period and a two-character closing code, which is not checked here.
QString FormatSpurgeonSermonHeaderDate(const QString &Details)
{
    QString s = Details;
    // Supplies the period that the search for ". On " below needs when the date follows the place
    // name without punctuation.
    s.replace(QStringLiteral("Newington "), QStringLiteral("Newington. "));
    const int delivered = int(s.indexOf(QStringLiteral("Delivered")));
    int on = int(s.indexOf(QStringLiteral(", On ")));
    if (on < 0)
        on = int(s.indexOf(QStringLiteral(". On ")));
    if (delivered < 0 || on < 0 || on < delivered || s.size() < on + 4)
        return s;
    // The comma in front of the date becomes the period that ends the sentence, since the original
    // final period is taken away with the date.
    s[on] = u'.';
    // The moved text: from the blank after the mark up to the final "." that
    // precedes the closing code, which becomes ",".
    const int from = on + 1;
    const int to = int(s.size()) - 3; // the final "."
    if (to <= from)
        return s;
    QString moved = s.mid(from, to - from) + u',';
    s.remove(from, to - from + 1);
    s.insert(delivered + int(QStringLiteral("Delivered").size()), moved);
    return s;
}

namespace {

// The text of the verse Reference names in the version "AV", as printed,
// on one line; empty when the version or the verse is missing.
QString AuthorisedVersionVerse(const QString &Reference)
{
    // Stays undefined when the lookup finds no module, so the test for VSN below also covers a
    // missing version.
    TNoteType noteType = ntUndefined;
    TNotePtr version = TNotePtrNone;
    if (const BibleFil::TModuleLookup entry(QStringLiteral("AV"), BibleFil::TModuleLookup::AnyEntry); entry) {
        noteType = entry->GetModuleNoteType();
        version = entry->GetModuleNotePtr();
    }
    if (noteType != VSN)
        return QString();
    const DLLCalls::TSavedModule saved;
    int first = 0, last = 0;
    // A reference written as one token ("Ps119:105") gets its blank.
    QString reference = Reference;
    // "Ps119:105" becomes "Ps 119:105" and "1Co13:4" becomes "1Co 13:4"; a reference that has its
    // blank already does not match.
    static const QRegularExpression bookThenNumber(QStringLiteral("^(\\d?[A-Za-z]+)(\\d)"));
    reference.replace(bookThenNumber, QStringLiteral("\\1 \\2"));
    // Only first is used afterwards, so a reference to several verses brings in one verse.
    if (DLLCalls::GetRange(VSN, version, reference, first, last) != 0 || first <= 0)
        return QString();
    const TOpt &opt = KyvTypes::Opt;
    Common::HTXTBOX(VSN, version, tbClipBoard, opt.GetPrinterFontSize(), opt.PrinterFixedFontSize, true, false);
    QString text;
    try {
        if (DLLVTxt::VerseTxt(VSN, version, first, {}, text, fmNothing, false, {}, false, true) != DLLVTxt::vtBuilt)
            return QString();
    } catch (const std::exception &) {
        return QString(); // a damaged module: the line stays as it is
    }
    text.remove(QStringLiteral("\\par "));
    // The printer's font, colour and size codes in front of the words go too.
    static const QRegularExpression printCode(QStringLiteral("\\\\[a-z]+-?[0-9]* ?"));
    // The pattern wants a lower case letter after the backslash, so a code such as "\@" is left in
    // the text.
    text.remove(printCode);
    // The result becomes a single entry of the line list, so it must not hold line breaks.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return ShortenBlanks(text.trimmed());
}

} // namespace

void FormatSpurgeonSermonExposition(QStringList &Lines)
{
    // Takes the first line that begins with "exposition" in any case and has at least two lines
    // after it, since the passage is read from the second of them.
    int at = -1;
    for (int i = 0; i + 2 < Lines.size(); ++i)
        if (Lines[i].trimmed().left(10).toUpper() == QLatin1String("EXPOSITION")) {
            at = i;
            break;
        }
    if (at < 0)
        return;
    QString passage;
    if (at + 2 < Lines.size() && Lines[at + 1].trimmed().isEmpty() &&
        Lines[at + 2].startsWith(QLatin1String("\\\\#")))
        passage = u'{' + Lines[at + 2].trimmed() + u'}';
    else if (at + 2 < Lines.size())
        passage = QStringLiteral("{\\\\#") + Common::DeCapitaliseText(Lines[at + 2].trimmed()) +
                  QStringLiteral("\\\\}");
    // The heading now begins with "\$Exposition", which is what StartOfExposition looks for.
    Lines[at] = QStringLiteral("\\$Exposition\\$ \\!C. H. Spurgeon\\! ") + passage;
    // After the first removal the passage line has moved up to the same index, so both calls use
    // at + 1. Its text is already part of the heading.
    Lines.removeAt(at + 1);
    if (at + 1 < Lines.size())
        Lines.removeAt(at + 1);
    static const QRegularExpression verseToken(QStringLiteral("^\\\\@[0-9\\\\@,.\\-]*$"));
    for (int i = at + 1; i < Lines.size(); ++i) {
        const QString line = Lines[i].trimmed();
        if (line.startsWith(QLatin1String("\\\\Verse"))) {
            const int blank = int(line.indexOf(u' '));
            Lines[i] = blank < 0 ? line : line.left(2) + line.mid(blank + 1);
            continue;
        }
        const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty() || !verseToken.match(tokens.first()).hasMatch())
            continue;
        QString number = tokens.first();
        number.remove(QStringLiteral("\\@"));
        number = ShortenBlanks(number.trimmed().replace(u',', QStringLiteral(", ")));
        const QString token = QStringLiteral("\\\\") + number + QStringLiteral("\\\\ \\@");
        QString text;
        if (tokens.size() >= 2 && tokens[1] == QLatin1String("+")) {
            text = tokens.mid(2).join(u' ');
        } else {
            // The verse named by the third token, in the Authorised Version;
            // without that version or such a verse the line stays for the editor.
            text = tokens.size() >= 3 ? AuthorisedVersionVerse(tokens[2]) : QString();
            if (text.isEmpty())
                continue;
            text += QStringLiteral("\\@");
        }
        Lines[i] = token + text;
    }
}

void FormatSpurgeonSermonPoints(QStringList &Lines)
{
    // A first numeral already in the text means that the points have been numbered, so a second
    // run adds nothing.
    if (Lines.join(u'\n').contains(QLatin1String("\\\\I.\\\\")))
        return;
    // Keeps the search out of the exposition, so its heading must be in its final form by now;
    // that is why FormatSpurgeonSermon calls FormatSpurgeonSermonExposition first.
    const int last = StartOfExposition(Lines) - 2;
    int numeral = 0;
    // Beginning at 10 passes over the seven head lines that FormatSpurgeonSermon puts on top.
    for (int i = 10; i <= last && i + 1 < Lines.size(); ++i) {
        if (!Lines[i].trimmed().isEmpty())
            continue;
        const QString joined = Lines[i + 1] + u' ' + (i + 2 < Lines.size() ? Lines[i + 2] : QString());
        const QStringList tokens = joined.split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            continue;
        const QString &t = tokens.first();
        QString letters = t;
        letters.remove(QRegularExpression(QStringLiteral("[^\\p{L}]")));
        if (t.size() > 2 && !letters.isEmpty() && letters == letters.toUpper())
            Lines[i + 1] = QStringLiteral("\\\\") + DllMisc::ArabicToRomanNumerals(++numeral).toUpper() +
                           QStringLiteral(".\\\\ ") + Lines[i + 1];
    }
}

void FormatSpurgeonSermon(QStringList &Lines)
{
    // Works in stages, each needing something the one before found. When the number line, the
    // quotation or the end of the text is missing, it returns with the work done so far in place.
    if (Lines.isEmpty() || Lines.first().contains(QLatin1String("\\$")))
        return;
    FormatSpurgeonHyphens(Lines, true);
    // The searches below compare from the first column, so leading blanks would hide a line such
    // as "NO. 12". The title is trimmed separately.
    for (int i = 1; i < Lines.size(); ++i)
        while (Lines[i].startsWith(u' '))
            Lines[i].remove(0, 1);

    QString title = Common::DeCapitaliseText(Lines.first().trimmed());
    if (title.endsWith(u'.'))
        title.chop(1);
    title = QStringLiteral("\\$") + title + QStringLiteral("\\$");
    Lines[0] = title;

    int numberLine = -1;
    for (int i = 1; i < Lines.size(); ++i)
        if (Lines[i].left(4).toUpper() == QLatin1String("NO. ")) {
            numberLine = i;
            break;
        }
    if (numberLine < 0)
        return;
    int quoteLine = -1;
    for (int i = numberLine; i < Lines.size(); ++i)
        if (Lines[i].contains(QStringLiteral("“"))) {
            quoteLine = i;
            break;
        }
    if (quoteLine < 0)
        return;
    Lines[numberLine][0] = u'N';
    // The added period ends the number as a sentence: "NO. 12" joined with "Delivered" gives "12.
    // Delivered", the form that the replacements of ". Delivered" below look for. If there was a
    // period already, the two are reduced to one.
    Lines[numberLine] += u'.';
    QStringList detailParts;
    for (int i = numberLine; i < quoteLine; ++i)
        detailParts << Lines[i];
    QString details = detailParts.join(u' ');

    // The text: from the quote on until an empty line after the closing
    // quote, or a second empty line.
    QString text;
    int end = -1;
    int empties = 0;
    for (int i = quoteLine; i < Lines.size(); ++i) {
        if (Lines[i].trimmed().isEmpty()) {
            ++empties;
            if (text.contains(QStringLiteral("”")) || empties >= 2) {
                end = i;
                break;
            }
            continue;
        }
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + Lines[i];
    }
    if (end < 0)
        return;

    details.replace(QStringLiteral(".."), QStringLiteral("."));
    details.remove(QStringLiteral("\\@"));
    details.remove(QStringLiteral("\\\\"));
    details = Common::DeCapitaliseText(ShortenBlanks(details).trimmed());
    details = QStringLiteral("\\!") + details + QStringLiteral(".\\!");
    // Repeated because the closing ".\!" may have followed a period. A single one must remain in
    // front of the code, as FormatSpurgeonSermonHeaderDate counts three characters back from the
    // end.
    details.replace(QStringLiteral(".."), QStringLiteral("."));
    // The first three pairs work as a chain: "By Rev. C." becomes "By Pastor C." and then "By C.".
    // The ordinal pairs turn "4th," into "4,".
    static const auto rows = Pairs({"The Rev.", "Pastor", "By Rev.", "By Pastor", "By Pastor C.", "By C.",
                                    "St,", ",", "Nd,", ",", "Rd,", ",", "Th,", ",", "ST,", ",", "ND,", ",", "RD,",
                                    ",", "TH,", ",", "st,", ",", "nd,", ",", "rd,", ",", "th,", ",", "Jan.",
                                    "January", "Feb.", "February", "Aug.", "August", "Sep.", "September", "Sept.",
                                    "September", "Oct.", "October", "Nov.", "November", "Dec.", "December"});
    ReplaceAll(details, rows);
    // A sermon that was only delivered or intended gets "A Sermon" in front of that word. For a
    // published one it goes before "Published", an earlier "Sermon" gets an asterisk for review,
    // and the delivery is attached with a comma.
    if (!details.contains(QLatin1String("Published"), Qt::CaseInsensitive)) {
        details.replace(QStringLiteral(". Delivered"), QStringLiteral(". A Sermon Delivered"));
        details.replace(QStringLiteral(". Intended"), QStringLiteral(". A Sermon Intended"));
    } else {
        if (!details.contains(QLatin1String("Sermon Published"))) {
            const int sermon = int(details.indexOf(QStringLiteral("Sermon")));
            if (sermon >= 0)
                details.insert(sermon + 6, u'*');
            details.replace(QStringLiteral("Published"), QStringLiteral("A Sermon Published"));
        }
        details.replace(QStringLiteral(". Delivered"), QStringLiteral(", Delivered"));
    }
    details = FormatSpurgeonSermonHeaderDate(details);

    text = ShortenBlanks(text).trimmed();
    text.remove(QStringLiteral("\\@"));
    const int close = int(text.indexOf(QStringLiteral("”")));
    QString quotation = close < 0 ? text : text.left(close);
    QString reference = close < 0 ? QString() : text.mid(close + 1);
    while (reference.size() >= 2 && (reference.startsWith(u'-') || reference.startsWith(QStringLiteral("—"))))
        reference.remove(0, 1);
    reference.replace(u'.', u' ');
    reference = u'(' + reference.trimmed() + u')';
    reference.replace(QStringLiteral("Song of Solomon"), QStringLiteral("So"));
    quotation += QStringLiteral("\\\\");
    quotation.replace(QStringLiteral("“"), QStringLiteral("\\\\"));
    const QString textLine = quotation + u' ' + reference;

    // Everything above the empty line at end is replaced by the new head. That empty line itself
    // stays and separates the head from the sermon.
    Lines.erase(Lines.begin(), Lines.begin() + end);
    const QStringList head{title,   QString(), QStringLiteral("***Formatted but not modernized or thoroughly proofed.***"),
                           QString(), details,  QString(),
                           textLine};
    // Prepending from last to first leaves the head in its written order.
    for (int i = int(head.size()) - 1; i >= 0; --i)
        Lines.prepend(head[i]);
    FormatSpurgeonSermonExposition(Lines);
    FormatSpurgeonSermonPoints(Lines);
}

// ---------------------------------------------------------------- old English

namespace {

// Greek and Hebrew held as codes ("\\~lo/gov\\~", "\\^rb'd\\^") are no English:
// each run, code marks included, stands aside as one private-use character
// while the rules run, and comes back as it was. A run open at a line's end
// goes on in the next line (Open holds its code).
constexpr char16_t kHeldRunBase = 0xE000;
// The private-use characters from U+E000 on number 0x1900, and one stands for each held run of a
// line.
constexpr int kHeldRunLimit = 0x1900;

// "a \~lo/gov\~ b" becomes "a ", the character U+E000 and " b", with "\~lo/gov\~" as the first
// entry of held. The other code inside an open run is taken as part of it. Both open and held are
// changed, and open must be passed on from line to line.
QString HoldCodeRuns(const QString &line, QChar &open, QStringList &held)
{
    QString out;
    // When a run is still open from the line before, this line belongs to it from its first
    // character.
    qsizetype runStart = open.isNull() ? -1 : 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const bool code = line[i] == u'\\' && i + 1 < line.size() && (line[i + 1] == u'~' || line[i + 1] == u'^');
        if (!code) {
            if (runStart < 0)
                out += line[i];
            continue;
        }
        if (runStart < 0) {
            runStart = i;
            open = line[i + 1];
        } else if (line[i + 1] == open) {
            held << line.mid(runStart, i + 2 - runStart);
            out += QChar(char16_t(kHeldRunBase + held.size() - 1));
            runStart = -1;
            open = QChar();
        }
        ++i;
    }
    // The rest of the line is held without clearing open, so the next line continues the run.
    if (runStart >= 0) {
        held << line.mid(runStart);
        out += QChar(char16_t(kHeldRunBase + held.size() - 1));
    }
    return out;
}

// The distance from the base is the index into held, so held must be the list filled for this same
// line. Any other character is copied unchanged.
QString PutBackCodeRuns(const QString &line, const QStringList &held)
{
    QString out;
    for (QChar c : line) {
        const int index = c.unicode() - kHeldRunBase;
        out += index >= 0 && index < held.size() ? held[index] : QString(c);
    }
    return out;
}

bool HoldsPrivateUse(const QString &line)
{
    return std::any_of(line.cbegin(), line.cend(), [](QChar c) {
        return c.unicode() >= kHeldRunBase && c.unicode() < kHeldRunBase + kHeldRunLimit;
    });
}

} // namespace

// Looks up the control path of the module and leaves the work to the overload below. When the
// module is not found the path stays empty, and so does the skip list.
bool UpdateOldEnglish(TNoteType NoteType, TNotePtr NotePtr, QStringList &Lines, bool UseMarked)
{
    QString control;
    if (const BibleFil::TModuleLookup entry(NoteType, NotePtr); entry)
        control = entry->GetModuleNoteControlPath();
    return UpdateOldEnglish(Lines, UseMarked, control);
}

bool UpdateOldEnglish(QStringList &Lines, bool UseMarked, const QString &ControlPath)
{
    // Kept for the comparison at the end, so the return value also reports changes made by the
    // hyphen repairs alone.
    const QStringList original = Lines;
    SkipListInitialize(ControlPath);
    FormatSpurgeonHyphens(Lines, true);

    // Disguises words that the table could hit by mistake; an ending row such as "*eth" would
    // otherwise match "teeth" and "Nazareth". A form with "$" needs its way back in fixups, or the
    // sign stays in the text. "Holy Ghost" becomes "Holy Spirit*" here and loses its mark in
    // fixups, while "Ghost" elsewhere keeps it.
    static const auto protect = Pairs({"teeth", "t$$th", "Mark", "Mar$k", "Seth", "Se$th", "midst", "mid$t",
                                       "Japheth", "Japhe$th", "Nazareth", "Nazar$th", "Mephibosheth",
                                       "Mephibosh$th", "Sunday School", "$unday School", "oldest", "olde$t",
                                       "so forth", "so $orth/on/out", "for ever", "for$ever", "so as to",
                                       "so as$ to", "Ghost", "Spirit*"});
    // Restores the disguised words and mends what replacing word by word leaves behind: "you*
    // has*" becomes "you* have*", and "has* you*" becomes "have you*". The order matters: ". D/d"
    // first becomes ". d" and then ". D".
    static const auto fixups = Pairs({
        "could be*", "could be", "may be*", "may be", "might be*", "might be", "shall be*", "shall be",
        "should be*", "should be", "to be*", "to be", "would be*", "would be", "will be*", "will be", "Apostle",
        "apostle/Apostle*", "Psalmist", "p/Psalmist*", "do not*", "do not", "does not*", "does not", "did not*",
        "did not", "$orth", "forth*", "t$$th", "teeth", "Mar$k", "Mark", "Se$th", "Seth", "mid$t", "midst",
        "Japhe$th", "Japheth", "Nazar$th", "Nazareth", "Mephibosh$th", "Mephibosheth", "$unday School",
        "Sunday School", "olde$t", "oldest", "so as$ to", "so as to", "ou* has*", "ou* have*", "as* you*",
        "ave you*", "say* you*", "you say*", "Say* you*", "You say*", "Holy Spirit*", "Holy Spirit", "?”", "?*”",
        "D/d", "d", "H/h", "h",
        // a sentence start keeps its period and blank
        ". d", ". D", ". h", ". H", "for$ever", "for ever",
    });

    QList<const TOldEnglishRow *> rows;
    for (const TOldEnglishRow &row : OldEnglishTable()) {
        if (row.Marked && !UseMarked)
            continue;
        // A marked row is looked up with U+FFFF in front, so the plain word in the skip list holds
        // back only an unmarked row.
        if (IsWordToSkip(row.Marked ? QChar(0xFFFF) + row.Old : row.Old))
            continue;
        rows.append(&row);
    }

    TQuoteTracker quotes;
    QChar openRun;
    for (int i = 0; i < Lines.size(); ++i) {
        QString line = Lines[i];
        if (Common::IsNoteIndexMarker(line) || quotes.Quoted(line))
            continue;
        // A line that holds private-use characters of its own is left whole
        // rather than misread.
        if (HoldsPrivateUse(line)) {
            QStringList ignored;
            // The result is thrown away; the call only brings openRun up to date, so that the next
            // line knows whether it begins inside a run.
            HoldCodeRuns(line, openRun, ignored);
            continue;
        }
        QStringList held;
        line = HoldCodeRuns(line, openRun, held);
        if (held.size() >= kHeldRunLimit)
            continue;
        // The order is fixed: disguise, table, fixups, and only then the held runs, so that no
        // rule touches Greek or Hebrew codes.
        ReplaceAll(line, protect);
        for (const TOldEnglishRow *row : std::as_const(rows))
            ApplyOldEnglishRow(line, *row);
        ReplaceAll(line, fixups);
        Lines[i] = PutBackCodeRuns(line, held);
    }
    // "ou*" at a line's end with "has*" starting the next.
    for (int i = 0; i + 1 < Lines.size(); ++i)
        if (Lines[i].endsWith(QLatin1String("ou*")) && Lines[i + 1].startsWith(QLatin1String("has*")))
            Lines[i + 1].replace(0, 4, QStringLiteral("have*"));
    // The skip list belongs to this pass only; afterwards IsWordToSkip answers false until a list
    // is loaded again.
    SkipListFinalize();
    return Lines != original;
}

} // namespace SermonFormat
