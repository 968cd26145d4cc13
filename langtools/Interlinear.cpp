/*
 * Formats and cleans interlinear notes held as lists of lines. Auto Format takes two runs over the
 * same note: the first adds verb parsings, stars and "»»" meaning lines, and the presence of such
 * a line sends the next run to SecondPass, which strips them again, appends the English reading
 * and compares the Strong's numbers with "_AV". The other public functions are separate helpers
 * that change lines in place or answer a question about them. What outlives a call is the lexicon
 * file name and the resolved Aramaic ranges.
 */
#include "langtools/Interlinear.h"

#include "core/Common.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/debug.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "langtools/CnvtInt.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHebText.h"

#include <algorithm>

namespace Interlinear {

namespace {

// Splits the verse numbers for the first pass: AutoAddVerbParsings gets true below this number and
// false from it on.
constexpr int FirstNTVerse = 23146;
// Opens the lines InsertMeanings appends, so that SecondPass and DeleteMarkups can find them
// again, and tells AutoFormatInterlinear which pass is due.
const QString Meaning = QStringLiteral("»»");

// Returns a reference so that SetLexiconFile can assign through it. The static inside the function
// is constructed on first use, whatever the order in which other static objects are initialised.
QString &LexiconFile()
{
    static QString file;
    return file;
}

// Kept as text, not as numbers, because the codes are searched for inside the note's lines.
const QStringList &ImperfectCodes()
{
    static const QStringList codes = QStringLiteral(
        "8799 8686 8762 8735 8691 8714 8748 8681 8696 8698 8704 8709 8720 8721 8725 8729 8731 8733 8741 8746 8755 "
        "8766 8770 8779 8783 8787 8792 8807").split(u' ');
    return codes;
}

// Unlike trimmed(), this keeps leading blanks, which matter where a line is rebuilt from its
// tokens.
QString TrimRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.left(end);
}

// ASCII digits only; QChar::isDigit would also accept the decimal digits of other scripts.
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Pads so that keys compare as text in number order: "430" becomes "0430", and the pair "430 8799"
// becomes "0430 8799". A key that is already long enough is returned unchanged.
QString PadKey(const QString &key) { return key.rightJustified(key.size() > 4 ? 9 : 4, u'0'); }

// The word lines' modal verbs and imperfect verb forms get their "*".
void MarkModalsAndImperfects(QStringList &lines)
{
    const QString text = lines.join(u'\n');
    // The stars are added only if the note holds 1961, "shall", "will" or an imperfect code
    // somewhere. A note with just "may" in it is therefore left alone, although "may" is in the
    // list below.
    bool wanted = text.contains(QStringLiteral("1961")) || text.contains(QStringLiteral("shall"))
                  || text.contains(QStringLiteral("will"));
    for (const QString &code : ImperfectCodes())
        wanted = wanted || text.contains(code);
    if (!wanted)
        return;
    static const char *const modals[] = {"Let", "let", "may", "must", "can", "might", "could", "should", "would", "shall", "had", "will"};
    for (QString &line : lines) {
        for (const char *modal : modals)
            line.replace(QLatin1String(modal), QLatin1String(modal) + QStringLiteral("*"));
        line.replace(QStringLiteral("1961"), QStringLiteral("1961*"));
        // Here the number itself changes. SecondPass later removes the star but not the new
        // number, so the note keeps 3212, and InsertMeanings looks up 3212 as well.
        line.replace(QStringLiteral("1980"), QStringLiteral("3212*"));
        for (const QString &code : ImperfectCodes()) {
            qsizetype at = 0;
            while ((at = line.indexOf(code, at)) >= 0) {
                // Stepping past the code first keeps the search moving forward, and the test for a
                // following star keeps "8799*" from becoming "8799**".
                at += code.size();
                if (at >= line.size() || line[at] != u'*')
                    line.insert(at, u'*');
            }
        }
    }
}

// Looks up each word line's number, and for verbs the word's number once more without its parsing,
// and appends what the lexicon says. Without a lexicon the note gets no "»»" line, so the next
// Auto Format is a first pass again.
void InsertMeanings(QStringList &lines)
{
    QString file = LexiconFile();
    if (file.isEmpty())
        file = debug::DeveloperWorkPath() + QStringLiteral("Lex.Txt");
    TStringList loaded;
    if (debug::DeveloperWorkPath().isEmpty() && LexiconFile().isEmpty())
        return;
    if (!StrngLst::LoadFromFile(loaded, file))
        return;
    const QStringList lexicon = loaded.ToQStringList();
    // Appended before any lookup, so the next run is a second pass even when no number has a
    // meaning. It holds no digit and so yields no key below.
    lines.append(Meaning);
    QStringList keys, verbs;
    for (const QString &line : QStringList(lines)) {
        const QString key = AutoFormatInterlinearGetStrongsNumber(line);
        if (key.isEmpty())
            continue;
        keys.append(key);
        // A key with a blank is a word number plus a parsing: "1961 8799" puts "1961" into the
        // verb list. As the lookup compares only the key's length, "1961" also finds lexicon lines
        // that begin "1961 8799".
        if (key.contains(u' '))
            verbs.append(key.section(u' ', 0, 0));
    }
    std::sort(keys.begin(), keys.end());
    std::sort(verbs.begin(), verbs.end());
    for (const QString &key : keys) {
        const QString meaning = AutoFormatInterlinearGetStrongsNumberMeaning(lexicon, key);
        // The meaning may hold several lines joined by "\r\n". They are split because a note is
        // one list entry per line, and each piece starts with "»»" so that it can be stripped
        // later.
        if (!meaning.isEmpty())
            lines += (Meaning + key + u' ' + meaning).split(QStringLiteral("\r\n"));
    }
    for (const QString &key : verbs) {
        const QString meaning = AutoFormatInterlinearGetStrongsNumberMeaning(lexicon, key);
        // For verbs each definition goes on a line of its own; putting the marker after the break
        // keeps these lines recognisable too.
        if (!meaning.isEmpty())
            lines += (Meaning + key + QStringLiteral(" *** ") + QString(meaning).replace(u';', QStringLiteral("\r\n") + Meaning))
                         .split(QStringLiteral("\r\n"));
    }
}

// Italics for the "$" tags and the small words of the English reading.
QString ItalicTags(const QString &line)
{
    // The added blank guarantees that a tag at the very end of the line finds its end. "$the man"
    // becomes "\@the\@ man", and since each turn removes one "$" the loop ends.
    QString s = line + u' ';
    qsizetype at;
    while ((at = s.indexOf(u'$')) >= 0) {
        const qsizetype end = s.indexOf(u' ', at);
        s = s.left(at) + QStringLiteral("\\@") + s.mid(at + 1, end - at - 1) + QStringLiteral("\\@") + s.mid(end);
    }
    s = TrimRight(s);
    // Joins neighbouring italics: "\@of\@ \@the\@" becomes "\@of the\@". It is repeated below
    // because the small words italicised there can stand next to others.
    s.replace(QStringLiteral("\\@ \\@"), QStringLiteral(" "));
    for (const char *word : {" a ", " an ", " oh "}) {
        const QString w = QLatin1String(word);
        s.replace(w, u' ' + QStringLiteral("\\@") + w.trimmed() + QStringLiteral("\\@") + u' ');
    }
    s.replace(QStringLiteral(" O "), QStringLiteral(" \\@oh\\@ "));
    s.replace(QStringLiteral("\\@ \\@"), QStringLiteral(" "));
    return s;
}

// The line without its Hebrew and Greek words; Markers counts their codes.
QString EnglishOnly(const QString &line, int &markers)
{
    // The sign before "\^" belongs to the code and is dropped with it; otherwise it would end up
    // in the English. Any code switches between inside and outside, so a word opened by "-\^" is
    // closed by a plain "\^".
    static const QStringList codes = {"-\\^", "+\\^", "!\\^", "@\\^", "\\^", "\\~"};
    markers = 0;
    bool inside = false;
    QString out;
    for (qsizetype i = 0; i < line.size();) {
        bool code = false;
        for (const QString &c : codes)
            if (line.mid(i, c.size()) == c) {
                inside = !inside;
                ++markers;
                i += c.size();
                code = true;
                break;
            }
        if (code)
            continue;
        if (!inside)
            out += line[i];
        ++i;
    }
    return out;
}

// Moves the first run of digits and blanks (from the first digit) to the end.
QString MoveNumbersToEnd(const QString &line, QString &run)
{
    qsizetype first = 0;
    while (first < line.size() && !IsDigit(line[first]))
        ++first;
    run.clear();
    if (first >= line.size())
        return line;
    // Blanks belong to the run so that a word number and its parsing move together: "created 1254
    // 8804 God" becomes "created God 1254 8804" and run is "1254 8804". A line without digits
    // comes back unchanged with an empty run.
    qsizetype end = first;
    while (end < line.size() && (IsDigit(line[end]) || line[end] == u' '))
        ++end;
    run = line.mid(first, end - first).trimmed();
    return TrimRight(line.left(first) + line.mid(end)) + u' ' + run;
}

// Turns the note of the first pass into its final form: word lines with their numbers at the end,
// then "\&\&", then the English taken from each word line, and last the "_AV" numbers no word has
// claimed.
void SecondPass(QStringList &lines, int verse)
{
    // The stars must go first, since MoveNumbersToEnd ends its run at a star and would separate
    // "1961*" from the parsing after it.
    for (QString &line : lines)
        line.remove(u'*');
    for (QString &line : lines) {
        const qsizetype cut = line.indexOf(QStringLiteral("//"));
        if (cut >= 0)
            line = line.left(cut).trimmed();
        if (line.startsWith(Meaning))
            line.clear();
        line = TrimRight(line);
    }
    // Removes the lines emptied just above. The note's own blank lines were turned into "\&" by
    // the caller and survive.
    lines.removeAll(QString());
    const QList<int> numbers = Common::GetStrongsNumbersFromBible(QStringLiteral("_AV"), verse);
    QList<bool> matched(numbers.size(), false);
    // A number followed by 0 counts as matched from the start, so no word has to claim it and it
    // is not reported.
    for (int k = 0; k + 1 < numbers.size(); ++k)
        if (numbers[k + 1] == 0)
            matched[k] = true;
    // Taken before anything is appended, so the loop covers the word lines and not the English
    // lines growing behind them.
    const int count = int(lines.size());
    lines.append(QStringLiteral("\\&\\&"));
    for (int i = 0; i < count; ++i) {
        lines[i] = ItalicTags(lines[i]);
        int markers = 0;
        QString copy = EnglishOnly(lines[i], markers);
        // An odd number of markers means a word is not closed, so English and original cannot be
        // told apart. The line is flagged and gives no English line.
        if (markers % 2 != 0) {
            lines[i] += QStringLiteral(" *** Unmatched Hebrew/Greek markers");
            continue;
        }
        QString run;
        copy = MoveNumbersToEnd(copy, run).trimmed();
        // Two markers enclose one word, so four or more mean several on one line. Both the line
        // and its English are flagged, and its numbers are neither moved nor matched.
        if (markers >= 4) {
            lines[i] += QStringLiteral(" ***");
            lines.append(copy + QStringLiteral(" ***"));
            continue;
        }
        if (i == 0 && !copy.isEmpty())
            copy[0] = copy[0].toUpper();
        // The longer forms go first; removing "_ " before them would leave a stray "!!" or "⁴"
        // behind.
        copy.remove(QStringLiteral("!!_ "));
        copy.remove(QStringLiteral("⁴_ "));
        copy.remove(QStringLiteral("_ "));
        copy = copy.trimmed();
        if (!copy.isEmpty())
            lines.append(copy);
        if (copy.startsWith(QStringLiteral("\\!(")))
            continue;
        lines[i] = MoveNumbersToEnd(lines[i], run);
        // Each number of the line claims one entry of the list. If the list holds 853 twice and
        // the note once, one 853 is reported as left over.
        for (const QString &number : run.split(u' ', Qt::SkipEmptyParts))
            for (int k = 0; k < numbers.size(); ++k)
                if (!matched[k] && numbers[k] == number.toInt()) {
                    matched[k] = true;
                    break;
                }
    }
    QString unmatched;
    for (int k = 0; k < numbers.size(); ++k)
        if (!matched[k])
            unmatched += u' ' + QString::number(numbers[k]);
    if (!unmatched.isEmpty())
        lines.append(QStringLiteral("*** ") + unmatched);
    // Acrostic letters. Inside a Greek word "=" is the circumflex of its
    // coding and stays, so the word keeps its closing "\~".
    for (QString &line : lines) {
        QString out;
        bool greek = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u'\\' && i + 1 < line.size() && line[i + 1] == u'~') {
                greek = !greek;
                out += QStringLiteral("\\~");
                ++i;
            } else if (line[i] == u'=' && !greek && i + 1 < line.size()) {
                // "=A" becomes "\@\^A\^\@". An "=" that ends the line has no letter to mark and is
                // kept as it is.
                out += QStringLiteral("\\@\\^") + line[i + 1] + QStringLiteral("\\^\\@");
                ++i;
            } else {
                out += line[i];
            }
        }
        line = out;
    }
}

} // namespace

// An empty name brings back "Lex.Txt" of the developer work folder.
void SetLexiconFile(const QString &fileName) { LexiconFile() = fileName; }

bool IsVerbParsing(int number, bool greek)
{
    // 5625 and 5626 fail and 5627 passes; for Hebrew 8675 to 8678 fail and 8679 is the first to
    // pass.
    if (greek)
        return number > 5624 && number != 5625 && number != 5626;
    return number > 8674 && (number < 8675 || number > 8678);
}

bool IsAramaic(int verse)
{
    static QList<QPair<int, int>> ranges;
    if (ranges.isEmpty()) {
        // The end of a range lacks its book, so it is borrowed from the start: "Ezr 4:8-6:18" is
        // resolved as "Ezr 4:8" and "Ezr 6:18". The verse numbers are kept for later calls.
        for (const char *range : {"Ezr 4:8-6:18", "Ezr 7:12-7:26", "Jer 10:11-10:11", "Dan 2:4-7:28"}) {
            const QStringList ends = QString::fromLatin1(range).split(u'-');
            const QString book = ends[0].section(u' ', 0, 0);
            const int first = DLLCalls::ReferencePassageToVerseNumber(VSN, KyvTypes::CurrentBibleVersion, ends[0]);
            const int last = DLLCalls::ReferencePassageToVerseNumber(VSN, KyvTypes::CurrentBibleVersion, book + u' ' + ends[1]);
            if (first <= 0 || last <= 0)
                return false;
            ranges.append({first, last});
        }
    }
    for (const auto &range : ranges)
        if (verse >= range.first && verse <= range.second)
            return true;
    return false;
}

bool IsInterlinearFormatted(const QStringList &lines)
{
    int count = 0;
    for (const QString &line : lines)
        if (Analytical::IsGreekOrHebrewLine(line) && line.contains(u'{'))
            ++count;
    // A single word line with a parsing is not enough; at least two are needed.
    return count > 1;
}

bool IsStrongsNoteSet(const QStringList &lines)
{
    for (const QString &line : lines)
        if (line.contains(QStringLiteral("$$ _")))
            return true;
    return false;
}

// Lines are shortened but not removed, so a line that held nothing but a message stays as an empty
// one. Running from the end keeps the index right after a removal, and a "■" directly after "*" is
// kept.
void DeleteErrorMessagesFromAnalytical(QStringList &lines)
{
    for (QString &line : lines) {
        for (qsizetype i = line.size() - 1; i >= 0; --i)
            if (line[i] == u'■' && (i == 0 || line[i - 1] != u'*'))
                line.remove(i, 1);
        const qsizetype cut = line.indexOf(QStringLiteral("***"));
        if (cut >= 0)
            line.truncate(cut);
        line = TrimRight(line);
    }
}

// Removes the meaning lines at the end, then the " *** " remarks up to the line after the literal
// start, and last whatever follows the literal text. Without a literal part only the first step
// happens.
void DeleteMarkups(QStringList &lines)
{
    while (!lines.isEmpty() && lines.last().contains(Meaning))
        lines.removeLast();
    const int literal = CnvtInt::LiteralStart(lines, -1);
    if (literal < 0)
        return;
    for (int i = 0; i <= literal + 1 && i < lines.size(); ++i) {
        const qsizetype cut = lines[i].indexOf(QStringLiteral(" *** "));
        if (cut >= 0)
            lines[i] = lines[i].left(cut).trimmed();
    }
    for (int i = literal + 1; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty() && !lines[i].contains(Meaning))
            continue;
        // The first blank or "»»" line ends the literal text, and what comes below it is dropped.
        // Text standing before the marker on that line is kept.
        while (lines.size() > i + 1)
            lines.removeLast();
        const qsizetype cut = lines[i].indexOf(Meaning);
        if (cut >= 0)
            lines[i].truncate(cut);
        if (lines[i].trimmed().isEmpty())
            lines.removeAt(i);
        break;
    }
}

void FixForSave(QStringList &lines)
{
    const int literal = Analytical::StartOfLiteral(lines);
    if (literal < 0)
        return;
    const QString mark = QStringLiteral("\\!");
    // The marks alternate between opening and closing across line ends, so this must not be reset
    // for each line. Only an opening mark gets a blank: "word\!<430>\!" becomes "word \!<430>\!".
    bool opening = true;
    for (int k = literal; k < lines.size(); ++k) {
        QString &line = lines[k];
        for (qsizetype at = line.indexOf(mark); at >= 0; at = line.indexOf(mark, at + mark.size())) {
            if (opening && at > 0) {
                const QChar before = line[at - 1];
                if (before != u' ' && before != u'“' && before != u'(' && before != u'‘' && before != u'"') {
                    line.insert(at, u' ');
                    ++at;
                }
            }
            opening = !opening;
        }
        line.replace(QStringLiteral("\\!{"), QStringLiteral("\\! {"));
    }
}

void DeleteZeroStrongsNumbers(QStringList &lines, bool newTestament)
{
    // Collects the digits of a token whatever surrounds them, so "\!<430>\!" gives 430. A token
    // without digits gives 0, which is not a verb parsing.
    auto numberOf = [](const QString &token) {
        QString digits;
        for (QChar c : token)
            if (IsDigit(c))
                digits += c;
        return digits.toInt();
    };
    for (int k = 0; k < lines.size(); ++k) {
        QStringList tokens = lines[k].split(u' ');
        for (int j = 0; j < tokens.size(); ++j) {
            // A zero that ends its line is left alone, and so is one that opens the note, as it
            // has nothing before it.
            const bool zero = tokens[j] == QStringLiteral("0") && j + 1 < tokens.size() && (j > 0 || k > 0);
            if (!zero)
                continue;
            if (j > 0) {
                if (IsVerbParsing(numberOf(tokens[j - 1]), newTestament))
                    continue;
                // Clearing the token instead of removing it leaves its blank: "In 853 0 man"
                // becomes "In man" with two blanks. Stepping back makes the loop look at the token
                // that moved into the zero's place.
                tokens[j - 1].clear();
                tokens.removeAt(j);
                --j;
                continue;
            }
            // A zero opening a line belongs to the last word of the line before.
            QStringList previous = lines[k - 1].split(u' ');
            if (previous.isEmpty() || IsVerbParsing(numberOf(previous.last()), newTestament))
                continue;
            previous.removeLast();
            lines[k - 1] = TrimRight(previous.join(u' '));
            tokens.removeAt(0);
            // The empty token makes the line start with a blank, so "0 said" becomes " said".
            tokens.prepend(QString());
        }
        lines[k] = tokens.join(u' ');
    }
}

void MarkHypensAndNumericTokenMarker(QStringList &lines, bool protect)
{
    const QString greek = QStringLiteral("\\~");
    const QString aside(QChar(0xE001));
    for (QString &line : lines) {
        // The Greek marker "\~" contains a tilde, so it is parked in a private-use character while
        // hyphens and tildes are exchanged.
        line.replace(greek, aside);
        if (protect) {
            // The two-character form goes first in both directions: "a-b -# c" becomes "a~b ~~ c"
            // and comes back the same. With the single replacement first, "-#" would turn into
            // "~#".
            line.replace(QStringLiteral("-#"), QStringLiteral("~~"));
            line.replace(u'-', u'~');
        } else {
            line.replace(QStringLiteral("~~"), QStringLiteral("-#"));
            line.replace(u'~', u'-');
        }
        line.replace(aside, greek);
    }
}

// With literal set, a "■" is put before each matching word of the literal part; otherwise a line
// before that part gets one at its start, however many words match. Comparison ignores case.
void MarkDifferences(QStringList &lines, const QStringList &words, bool literal)
{
    QStringList wanted;
    for (const QString &word : words)
        wanted.append(QString(word).toLower().replace(u'<', u' ').replace(u'>', u' ').trimmed().remove(QStringLiteral("\\@")));
    const int start = Analytical::StartOfLiteral(lines);
    const int from = literal ? qMax(start, 0) : 0;
    const int to = literal ? int(lines.size()) : (start < 0 ? int(lines.size()) : start);
    bool comment = false;
    for (int k = 0; k < lines.size(); ++k) {
        QString &line = lines[k];
        // Lines outside the range are still walked, because a "{§" comment may open there and run
        // on into the next lines. A literal scan of a note without a literal part marks nothing.
        const bool scanned = k >= from && k < to && !(literal && start < 0);
        bool marked = false;
        for (qsizetype i = 0; i < line.size();) {
            if (comment) {
                if (line[i] == u'}')
                    comment = false;
                ++i;
                continue;
            }
            if (line.mid(i, 2) == QStringLiteral("{§")) {
                comment = true;
                i += 2;
                continue;
            }
            if (!UniCode::IsTokenCharacter(line[i])) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < line.size() && UniCode::IsTokenCharacter(line[end]))
                ++end;
            const QString word = line.mid(i, end - i).toLower();
            if (scanned && wanted.contains(word)) {
                if (literal) {
                    line.insert(i, u'■');
                    // The inserted mark shifts the word by one; without this the word's last
                    // letter would be read as a word of its own.
                    ++end;
                } else if (!marked) {
                    line.prepend(u'■');
                    marked = true;
                    ++end;
                }
            }
            i = end;
        }
    }
}

QString AutoFormatInterlinearGetStrongsNumber(const QString &line)
{
    qsizetype i = 0;
    while (i < line.size() && !IsDigit(line[i]))
        ++i;
    // Remembers the last digit, so that trailing blanks and stars are cut off: "was 1961* 8799* "
    // gives "1961 8799".
    qsizetype last = -1;
    const qsizetype first = i;
    while (i < line.size() && (IsDigit(line[i]) || line[i] == u' ' || line[i] == u'*')) {
        if (IsDigit(line[i]))
            last = i;
        ++i;
    }
    if (last < 0)
        return QString();
    return PadKey(line.mid(first, last - first + 1).remove(u'*'));
}

// Puts "$" before the first " the " when the Hebrew, read without vowels, lacks the sign tested
// for, and ItalicTags later turns that into italics: "and the man" becomes "and $the man".
QString AutoFormatInterlinearTagTheWord_THE(const QString &line, bool aramaic)
{
    const qsizetype at = line.indexOf(QStringLiteral(" the "));
    if (at < 0)
        return line;
    bool state = false;
    const QString bare = GrkHebText::RemoveHebrewVowels(line, state);
    if (bare.contains(aramaic ? QStringLiteral("\\^a:") : QStringLiteral(":h")))
        return line;
    return QString(line).insert(at + 1, u'$');
}

QString AutoFormatInterlinearGetStrongsNumberMeaning(const QStringList &lexicon, const QString &key)
{
    QList<QPair<QString, QString>> definitions;
    for (const QString &line : lexicon) {
        const QString lead = line.left(key.size());
        // Relies on the lexicon being sorted by its zero-padded numbers: the first larger one ends
        // the search.
        if (QString::compare(lead, key) > 0)
            break;
        if (lead != key)
            continue;
        const QString definition = line.mid(key.size()).trimmed();
        // The figure in parentheses is padded to four digits so that comparing text ranks it as a
        // number, "0012" above "0009". Definitions without one rank as 1.
        QString count = QStringLiteral("0001");
        const qsizetype open = definition.indexOf(u'(');
        const qsizetype close = open < 0 ? -1 : definition.indexOf(u')', open);
        if (close > open) {
            QString digits;
            for (QChar c : definition.mid(open + 1, close - open - 1))
                if (IsDigit(c))
                    digits += c;
            if (!digits.isEmpty())
                count = digits.rightJustified(4, u'0');
        }
        definitions.append({count, definition});
    }
    if (definitions.isEmpty())
        return QString();
    // Highest count first; equal counts come in reverse alphabetical order.
    std::sort(definitions.begin(), definitions.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return QString::compare(a.second, b.second, Qt::CaseInsensitive) > 0;
    });
    QString rest;
    for (const auto &definition : definitions)
        rest += QStringLiteral("; ") + definition.second;
    rest = rest.mid(2);
    QString out;
    while (rest.size() > 65) {
        // Breaks at the last semicolon within 65 characters: with one at 50, the line gets 50
        // characters and the rest continues at 52, after "; ". A definition too long to break is
        // written whole with an error text.
        const qsizetype semicolon = rest.left(65).lastIndexOf(u';');
        if (semicolon < 0) {
            rest += QStringLiteral("***Format Error for meaning of number ") + key;
            break;
        }
        out += QStringLiteral("»» ") + rest.left(semicolon) + QStringLiteral("\r\n");
        rest = rest.mid(semicolon + 2);
    }
    out += QStringLiteral("»» ") + rest;
    return out.trimmed();
}

// The result is true on every path; what was done shows only in the lines.
bool AutoFormatInterlinear(QStringList &lines, int verse)
{
    if (std::all_of(lines.begin(), lines.end(), [](const QString &line) { return line.trimmed().isEmpty(); }))
        return true;
    CnvtInt::AutoLoadParsings();
    // Outer blank lines go before the loop below, which would turn them into "\&" lines.
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const bool aramaic = IsAramaic(verse);
    for (QString &line : lines) {
        line = AutoFormatInterlinearTagTheWord_THE(line, aramaic);
        // The separator written by SecondPass shows that the English is already there, so neither
        // pass runs.
        if (line.trimmed() == QStringLiteral("\\&\\&"))
            return true;
        if (line.trimmed().isEmpty())
            line = QStringLiteral("\\&");
    }
    bool secondPass = false;
    for (int k = 1; k < lines.size(); ++k)
        secondPass = secondPass || lines[k].startsWith(Meaning);
    if (secondPass) {
        SecondPass(lines, verse);
        return true;
    }
    for (QString &line : lines)
        line = CnvtInt::AutoAddVerbParsings(line, verse < FirstNTVerse);
    // Stars come before meanings so that the lexicon text gets none; the lookup removes them from
    // its keys.
    MarkModalsAndImperfects(lines);
    InsertMeanings(lines);
    return true;
}

} // namespace Interlinear
