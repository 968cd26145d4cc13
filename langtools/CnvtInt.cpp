/*
 * Compares the analytical half of a verse note with its literal half, checks the paired formatting
 * codes and quotation marks, and supplies verb parsing texts. A comparison runs in a fixed order:
 * format check, text normalising, footnote removal, then word matching, because each step removes
 * marks that an earlier one still needs. The parsing texts sit in one shared pair of lists, which
 * must be loaded before lines can be given their descriptions. The remaining functions are
 * stateless line helpers. Faults are returned as error strings, or signalled when a lexicon or
 * footnote cannot be read.
 */
#include "langtools/CnvtInt.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "langtools/Interlinear.h"
#include "langtools/MoveParsings.h"
#include "platform/StringList.h"
#include "search/Analytical.h"

namespace CnvtInt {

namespace {

// Verse numbers below this one are handled as Old Testament. The format check of the original
// lines and the treatment of square brackets depend on it.
constexpr int FirstNTVerse = 23146;

// Slots are addressed by offset: Hebrew slot 0 holds code FirstHebrewVerbParsing + 1, Greek slot 0
// holds FirstGreekVerbParsing. A number without text keeps an empty slot, so the offsets stay
// right.
struct TLists {
    QStringList Hebrew;
    QStringList Greek;
};
TLists &Lists()
{
    // Built at first use and handed out by reference, so the loader, the accessors and the reset
    // work on the same two lists.
    static TLists lists;
    return lists;
}

QString Collapse(const QString &text) { return Common::RemoveExcessBlanks(text); }
// Accepts ASCII digits only, so a sign, a letter or a digit of another script fails, and so does
// an empty token.
bool IsAllDigits(const QString &token)
{
    if (token.isEmpty())
        return false;
    for (QChar c : token)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The 131 Hebrew verb parsings 8679..8809 as stem and form, in the order of
// the concordance's name list.
const QStringList &VerbParsingNames()
{
    // The names are split and shortened once, on the first call; later calls return the same list.
    static const QStringList names = [] {
        const char *const list =
            "Aphel Participle Passive|Aphel Imperative|Aphel Imperfect|Aphel Infinitive|Aphel Participle|Aphel Perfect|"
            "Hiphil Imperative|Hiphil Imperfect|Hiphil Infinitive|Hiphil Participle|Hiphil Perfect|Hithpael Imperative|"
            "Hithpael Imperfect|Hithpael Infinitive|Hithpael Participle|Hithpael Perfect|Hithpalel Imperative|"
            "Hithpalel Imperfect|Hithpalpel Imperative|Hithpalpel Imperfect|Hithpalpel Infinitive|Hithpalpel Participle|"
            "Hithpalpel Perfect|Hithpeil Perfect|Hithpoel Imperative|Hithpoel Imperfect|Hithpoel Infinitive|"
            "Hithpoel Participle|Hithpoel Perfect|Hithpolel Imperative|Hithpolel Imperfect|Hithpolel Infinitive|"
            "Hithpolel Participle|Hithpolel Perfect|Hophal Imperative|Hophal Imperfect|Hophal Infinitive|Hophal Participle|"
            "Hophal Perfect|Hothpael Infinitive|Hothpael Perfect|Ishtaphel Imperfect|Ithpael Imperfect|Ithpael Infinitive|"
            "Ithpael Participle|Ithpael Perfect|Ithpeal Imperfect|Ithpeal Infinitive|Ithpeal Participle|Ithpeal Perfect|"
            "Ithpeel Imperfect|Ithpeel Perfect|Ithpeil Imperfect|Ithpeil Participle|Ithpolel Imperfect|Niphal Imperative|"
            "Niphal Imperfect|Niphal Infinitive|Niphal Participle|Niphal Perfect|Nithpael Perfect|Pael Imperative|"
            "Pael Imperfect|Pael Infinitive|Pael Participle|Pael Participle Passive|Pael Perfect|Pulpal Imperfect|"
            "Peal Imperative|Peal Imperfect|Peal Infinitive|Peal Participle|Peal Participle Active|Peal Participle Passive|"
            "Peal Participle Peil|Peal Perfect|Peel Or Peil Imperfect|Peel Or Peil Infinitive|Peel Or Peil Participle|"
            "Peel Or Peil Perfect|Peil Participle|Peil Perfect|Piel Imperative|Piel Imperfect|Piel Infinitive|"
            "Piel Participle|Piel Perfect|Pilel Imperfect|Pilel Participle|Pilel Perfect|Pilpel Imperative|"
            "Pilpel Imperfect|Pilpel Infinitive|Pilpel Participle|Pilpel Perfect|Poal Infinitive|Poal Participle|"
            "Poal Perfect|Poalal Perfect|Poel Imperative|Poel Imperfect|Poel Infinitive|Poel Participle|Poel Perfect|"
            "Polal Imperfect|Polal Participle|Polal Perfect|Polel Imperative|Polel Imperfect|Polel Infinitive|"
            "Polel Participle|Polel Perfect|Polpal Perfect|Pual Imperfect|Pual Infinitive|Pual Participle|Pual Perfect|"
            "Pulal Participle|Pulal Perfect|Qal Imperative|Qal Imperfect|Qal Infinitive|Qal Participle|"
            "Qal Participle Active|Qal Participle Passive|Qal Perfect|Shaphel Infinitive|Shaphel Perfect|Tiphel Imperfect|"
            "Tiphel Participle|Tiphel Perfect";
        static const QList<QPair<QString, QString>> forms = {
            {"Participle Passive", "Ptc Pass"}, {"Participle Active", "Ptc Act"}, {"Participle Peil", "Ptc Peil"},
            {"Imperative", "Impv"},        {"Imperfect", "Impf"},        {"Infinitive", "Inf"},
            {"Participle", "Ptc"},         {"Perfect", "Pf"}};
        QStringList out;
        for (const QString &name : QString::fromLatin1(list).split(u'|')) {
            // The blank put before the form makes it match as a whole word. "Aphel Participle
            // Passive" has 24 characters and its form 18, so the 6 of "Aphel " are kept and the
            // result is "Aphel Ptc Pass".
            for (const auto &form : forms)
                if (name.endsWith(u' ' + form.first)) {
                    out.append(name.left(name.size() - form.first.size()) + form.second);
                    break;
                }
        }
        // A name ending in none of the forms would be dropped and shift the names after it to
        // wrong codes. The count check catches that in builds with assertions.
        Q_ASSERT(out.size() == LastHebrewVerbParsing - FirstHebrewVerbParsing + 1);
        return out;
    }();
    return names;
}

// The cleaned first line of a lexicon note.
QString CleanLexiconLine(const QString &line, bool greek)
{
    QString s = line;
    // Digits and code characters become blanks instead of vanishing, so the words around them do
    // not run together.
    for (QChar &c : s)
        if (c == u'\\' || c == u'_' || (c >= u'0' && c <= u'9'))
            c = u' ';
    const qsizetype count = s.indexOf(QStringLiteral("Count"));
    // Removes the word "Count" and what follows it, up to 100 characters in all.
    if (count >= 0)
        s.remove(count, 100);
    // A Greek line loses everything up to its first blank. A line without a blank becomes empty
    // and is then reported by LoadParsings as an empty entry.
    if (greek) {
        const qsizetype blank = s.indexOf(u' ');
        s = blank >= 0 ? s.mid(blank + 1) : QString();
    }
    s = Collapse(s).replace(QStringLiteral(" ,"), QStringLiteral(","));
    if (s.endsWith(u','))
        s.chop(1);
    return s;
}

int CountOf(const QString &text, const QString &code) { return int(text.count(code)); }

// Where the codes of one body line fail to pair: the 1-based position of the
// opening "\!" of the first bad pair, 0 when every pair closes two codes.
int BodyFaultPosition(const QString &line)
{
    const QString mark = QStringLiteral("\\!");
    qsizetype open = line.indexOf(mark);
    // Marks are taken two at a time, and the search goes on behind the closing one. In
    // "\!<07225>\!" the marks stand at 0 and 9; "\!<" is found at 0 and ">\!" at 8, which gives
    // the two codes required.
    while (open >= 0) {
        const qsizetype close = line.indexOf(mark, open + 2);
        // A mark without a partner is itself the fault. Adding 1 keeps 0 free for a line without
        // faults.
        if (close < 0)
            return int(open) + 1;
        int codes = 0;
        for (qsizetype i = open; i <= close; ++i)
            for (const char *code : {"\\!<", ">\\!", "\\!(", ")\\!"})
                if (line.mid(i).startsWith(QLatin1String(code)))
                    ++codes;
        const QString between = line.mid(open, close - open + 2);
        if (codes != 2 || between.contains(QStringLiteral("< ")) || between.contains(QStringLiteral("> ")))
            return int(open) + 1;
        open = line.indexOf(mark, close + 2);
    }
    return 0;
}

QStringList TokensOf(const QString &line) { return line.split(u' ', Qt::SkipEmptyParts); }

QString JoinLeftOver(const QStringList &words)
{
    QStringList kept;
    for (const QString &word : words)
        if (!word.isEmpty())
            kept.append(word);
    // NormaliseForMatch turned hyphens standing next to a blank into tildes; they are turned back
    // here for the error message.
    return Collapse(kept.join(u' ').replace(u'~', u'-'));
}

// The text transformations before the words of both halves are compared.
QString NormaliseForMatch(QString text, bool oldTestament)
{
    // A private use character stands in for "!!" while the punctuation is blanked, since "!" is
    // one of the characters blanked.
    const QChar guard(0xE000);
    text = Analytical::DeleteCommentFootnotes(text);
    // The line break and the word after it are matched together, so the lines must arrive joined
    // by "\r\n". The closing brace moves back to the line its footnote began on.
    text.replace(QStringLiteral("\r\npausal}"), QStringLiteral("}\r\n"));
    text.replace(QStringLiteral("\r\npausal "), QStringLiteral("\r\n "));
    text.remove(QStringLiteral(" pausal"));
    text = Analytical::RemoveTarvelHebrewParsings(text);
    text.remove(QStringLiteral("\\!"));
    // Hyphens next to a blank become tildes and so survive the blanking below. A hyphen inside a
    // word is blanked, which splits the word in two for the comparison.
    text.replace(QStringLiteral(" - "), QStringLiteral(" ~ "));
    text.replace(QStringLiteral(" -"), QStringLiteral(" ~"));
    text.replace(QStringLiteral("- "), QStringLiteral("~ "));
    text.replace(QStringLiteral("⁴_ "), QStringLiteral(" "));
    text.replace(QStringLiteral("_ "), QStringLiteral(" "));
    text.replace(QStringLiteral("!!"), QString(2, guard));
    text = text.toLower();
    // These brackets are removed before the blanking, because a blank in their place would part
    // the code from its word.
    text.replace(QStringLiteral("\\@\\^("), QStringLiteral("\\@\\^"));
    text.replace(QStringLiteral(")\\^\\@"), QStringLiteral("\\^\\@"));
    for (const char *gone : {"\\+", "\\=", "{v.supra}", "/v"})
        text.remove(QString::fromUtf8(gone));
    QString blanks = QStringLiteral("()-,.:;?!_«»‘’“”—\"");
    // In the New Testament square brackets stay part of the words and have to agree in both
    // halves.
    if (oldTestament)
        blanks += QStringLiteral("[]");
    for (QChar &c : text)
        if (blanks.contains(c))
            c = u' ';
    text.replace(QString(2, guard), QStringLiteral("!!"));
    text.replace(QStringLiteral("!!_ "), QStringLiteral("_ "));
    // Joins the mark to the word behind it: "!! word" becomes "!!word", a single token that the
    // comparison skips because of its start.
    text.replace(QStringLiteral("!! "), QStringLiteral("!!"));
    return text;
}

// Tokens 2 and 3 of a "$$$" header, joined by a blank. CheckQuotes tests the end of the result for
// ":1".
QString ReferenceOf(const QString &header)
{
    return QStringList{DllMisc::Token(header, 2), DllMisc::Token(header, 3)}.join(u' ');
}

} // namespace

// ---------------------------------------------------------------- verb parsings

const QStringList &HebrewParsings() { return Lists().Hebrew; }
const QStringList &GreekParsings() { return Lists().Greek; }
// Empties both lists, so the next AutoLoadParsings reads the lexicons again.
void ResetParsings() { Lists() = TLists(); }

// Fills the list with one slot per number from first to last, so that the index is number - first.
// A missing module gives false and an empty list. Empty entries are signalled but do not make the
// result false.
bool LoadParsings(const QString &module, int first, int last, QStringList &list)
{
    list.clear();
    bool found = false;
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = TNotePtrNone;
    if (const BibleFil::TModuleLookup entry(module, BibleFil::TModuleLookup::AnyEntry); entry) {
        found = true;
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
    }
    if (!found) {
        IOLib::SignalContinue(QStringLiteral("CnvtInt.LoadParsings: Module not found ") + module);
        return false;
    }
    // All slots are created beforehand, so skipped numbers and an early stop leave empty texts and
    // not a shorter list.
    for (int k = first; k <= last; ++k)
        list.append(QString());
    int empties = 0;
    for (int number = first; number <= last; ++number) {
        QString header;
        TStringList lines;
        const bool read = DLLNotes::NoteTextRead(noteType, notePtr, number, header, lines);
        const QString text = read && lines.Count() > 0 ? CleanLexiconLine(lines[0], noteType == GRK) : QString();
        if (text.isEmpty()) {
            IOLib::SignalContinue(QStringLiteral("CnvtInt.LoadParsings: Empty Lexicon Entry ") + QString::number(number)
                                  + QStringLiteral(" for Module: ") + module);
            // Five empty entries are tolerated; the sixth ends the reading, which also limits the
            // number of messages.
            if (++empties >= 6)
                break;
            continue;
        }
        list[number - first] = text;
    }
    return true;
}

// Loads only what is still empty, so repeated calls do not read a loaded list again. The Greek
// list is tried only when the Hebrew one is there. Hebrew loading starts one past
// FirstHebrewVerbParsing, and AutoAddVerbParsings uses the same offset.
void AutoLoadParsings()
{
    TLists &lists = Lists();
    bool hebrew = !lists.Hebrew.isEmpty();
    if (!hebrew)
        hebrew = LoadParsings(QStringLiteral("_HebEng"), FirstHebrewVerbParsing + 1, LastHebrewVerbParsing, lists.Hebrew);
    if (hebrew && lists.Greek.isEmpty())
        LoadParsings(QStringLiteral("_GrkEng"), FirstGreekVerbParsing, LastGreekVerbParsing, lists.Greek);
}

// Appends " //" and the parsing text for the second number found on the line. The line comes back
// unchanged when it has fewer than two numbers, or when the lists are not loaded or have no text
// for the code.
QString AutoAddVerbParsings(const QString &line, bool hebrew)
{
    const QStringList numbers = TokensOf(Interlinear::AutoFormatInterlinearGetStrongsNumber(line));
    if (numbers.size() < 2)
        return line;
    const int number = numbers[1].toInt();
    const TLists &lists = Lists();
    if (hebrew) {
        // Rules out codes below the first slot, so the index that follows cannot be negative.
        if (number <= FirstHebrewVerbParsing)
            return line;
        const int index = number - (FirstHebrewVerbParsing + 1);
        if (index < lists.Hebrew.size()) {
            if (lists.Hebrew[index].isEmpty())
                return line;
            return line + QStringLiteral(" //") + lists.Hebrew[index];
        }
        // The message appears only when a list is loaded; otherwise each line with a parsing code
        // would raise one.
        if (lists.Hebrew.size() > 1)
            IOLib::SignalContinue(QStringLiteral("Invalid Hebrew Parsing <") + QString::number(number) + QStringLiteral("> ")
                                  + line);
        return line;
    }
    // A Greek number past the list has no description.
    const int index = number - FirstGreekVerbParsing;
    if (number <= FirstGreekVerbParsing - 1 || index >= lists.Greek.size() || lists.Greek[index].isEmpty())
        return line;
    return line + QStringLiteral(" //") + lists.Greek[index];
}

// Returns 1 for a word number, 0 for a verb parsing, whose short name is put in text, and 8 for
// any other number. For example, 8804 gives index 125 and the text "Qal Pf", while 8675 gives 8
// and an empty text.
int HebrewStrongsType(int number, QString &text)
{
    text.clear();
    if (number >= 1 && number <= 8674)
        return 1;
    if (number >= FirstHebrewVerbParsing && number <= LastHebrewVerbParsing) {
        text = VerbParsingNames()[number - FirstHebrewVerbParsing];
        return 0;
    }
    return 8;
}

// Accepts the codes for which AutoLoadParsings makes a slot, so the range begins one past
// FirstHebrewVerbParsing. Blanks around the number are allowed; text that is no number gives
// false.
bool IsHebrewVerbParsingCode(const QString &number)
{
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    return ok && n >= FirstHebrewVerbParsing + 1 && n <= LastHebrewVerbParsing;
}

// ---------------------------------------------------------------- line helpers

int LiteralStart(const QStringList &lines, int start)
{
    int end = start + 1;
    while (end < lines.size() && !lines[end].startsWith(QStringLiteral("$$$")))
        ++end;
    // Searching backwards finds the last Greek or Hebrew line; the literal half starts behind it.
    // When that is the final line the result equals the end index, so callers must test it before
    // using it.
    for (int k = end - 1; k > start; --k)
        if (Analytical::IsGreekOrHebrewLine(lines[k]))
            return k + 1;
    return -1;
}

// Braces must open and close in turn. Nested braces such as "{a{b}}" fail, while text without
// braces passes.
bool IsValidFootnote(const QString &text)
{
    bool open = false;
    for (QChar c : text) {
        if (c == u'{') {
            if (open)
                return false;
            open = true;
        } else if (c == u'}') {
            if (!open)
                return false;
            open = false;
        }
    }
    return !open;
}

// Cuts out each "{...}" and collects it in footnotes, separated by blanks. Unbalanced braces are
// signalled and give an empty string, so the caller loses the whole line and not just the
// footnote.
QString RemoveFootnotes(const QString &text, int lineNo, const QString &reference, QString &footnotes)
{
    footnotes.clear();
    if (!IsValidFootnote(text)) {
        IOLib::SignalContinue(QStringLiteral("CnvtInt.RemoveFootnotes Unbalanced footnotes for <") + text + QStringLiteral("> at ")
                              + QString::number(lineNo) + u' ' + reference);
        return QString();
    }
    QString s = text;
    qsizetype open;
    while ((open = s.indexOf(u'{')) >= 0) {
        // The balance test above guarantees that a closing brace follows.
        const qsizetype close = s.indexOf(u'}', open);
        footnotes += u' ' + s.mid(open, close - open + 1);
        s.remove(open, close - open + 1);
        // Only one of the two blanks around a footnote may stay: "a {b} c" is first cut to "a  c"
        // and then becomes "a c".
        if (open < s.size() && s[open] == u' ')
            s.remove(open, 1);
    }
    footnotes = footnotes.trimmed();
    return s.trimmed();
}

QString RemoveItalics(const QString &text)
{
    QString s = text;
    // A hyphen that ties a word to the italics would be left hanging after the removal, so it
    // becomes a blank.
    s.replace(QStringLiteral("-\\@"), QStringLiteral(" \\@"));
    const QString mark = QStringLiteral("\\@");
    qsizetype open = 0;
    while ((open = s.indexOf(mark, open)) >= 0) {
        const qsizetype close = s.indexOf(mark, open + 2);
        if (close < 0)
            break;
        // The length takes in both marks and one character behind them: "a \@b\@ c" becomes "a c".
        // A mark without a partner ends the loop and stays in the text.
        s.remove(open, close + 2 - open + 1);
    }
    return s;
}

QString RemoveContructFromLine(const QString &line)
{
    if (line.contains(QStringLiteral("\\^")) && line.startsWith(u'-') && !line.contains(QStringLiteral("-cnst"))
        && line.contains(u'{'))
        return line.mid(1);
    return line;
}

// Reduces runs of blanks to one, but does not trim: a single blank at either end stays.
QString RemoveBlanksFromLine(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (!(c == u' ' && out.endsWith(u' ')))
            out += c;
    return out;
}

// The result runs from the start of the line through the second occurrence of the code, so text
// before the first one is included. Fewer than two occurrences give an empty string.
QString ExtractOriginalWord(const QString &line, const QString &code)
{
    const qsizetype first = line.indexOf(code);
    const qsizetype second = first < 0 ? -1 : line.indexOf(code, first + code.size());
    return second < 0 ? QString() : line.left(second + code.size());
}

// Takes the first two tokens made only of digits, wherever they stand in the line; with fewer, the
// result is shorter or empty.
QString GetStrongs(const QString &line)
{
    QStringList numbers;
    for (const QString &token : TokensOf(line)) {
        if (IsAllDigits(token))
            numbers.append(token);
        if (numbers.size() == 2)
            break;
    }
    return numbers.join(u' ');
}

// Builds the key from the one or two numbers that end the line, with 0 for a missing one. A number
// followed by other text does not count.
QString GetStrongsNumbersKey(const QString &line)
{
    QStringList tokens = TokensOf(line);
    int a = 0, b = 0;
    if (!tokens.isEmpty() && IsAllDigits(tokens.last())) {
        a = tokens.takeLast().toInt();
        if (!tokens.isEmpty() && IsAllDigits(tokens.last())) {
            // The last token was read first, so it moves to second place: "word 07225 8804" gives
            // a = 7225 and b = 8804.
            b = a;
            a = tokens.last().toInt();
        }
    }
    return DllMisc::FmtDec(a) + u' ' + DllMisc::FmtDec(b);
}

bool IsNumberInLine(const QString &line)
{
    for (const QString &token : TokensOf(line))
        if (IsAllDigits(token))
            return true;
    return false;
}

// Overwrites footnotes that begin with "{§" by blanks of the same length, so positions and the
// number of lines stay the same.
void EliminateCommentedFootnotes(QStringList &lines)
{
    // Kept across lines, because such a footnote may close on a later line. One that is not closed
    // blanks the rest of the list.
    bool inside = false;
    for (QString &line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (!inside && line.mid(i, 2) == QStringLiteral("{§"))
                inside = true;
            if (inside) {
                const bool closes = line[i] == u'}';
                line[i] = u' ';
                if (closes)
                    inside = false;
            }
        }
    }
}

void FixFootNotes(QStringList &lines)
{
    for (int k = 1; k < lines.size(); ++k) {
        const qsizetype close = lines[k].indexOf(u'}');
        const qsizetype open = lines[k].indexOf(u'{');
        if (close < 0 || (open >= 0 && open < close))
            continue;
        lines[k - 1] += u' ' + lines[k].left(close + 1);
        lines[k] = lines[k].mid(close + 1);
    }
}

// ---------------------------------------------------------------- checks

bool CheckStrongsFormatting(const QStringList &lines, int verse, QString &error)
{
    // Three checks follow, on the original text, the title and the literal body. The first fault
    // fills error and ends the function; on success error stays empty.
    error.clear();
    const QString mark = QStringLiteral("\\!");
    if (verse < FirstNTVerse) {
        QStringList original;
        Analytical::GetOriginalText(lines, original);
        Analytical::RemoveMappedVerseIds(original);
        Analytical::RemoveLineFormating(original);
        for (const QString &line : original) {
            if (line.contains(QStringLiteral("(.)")))
                continue;
            // Each angle or round bracket needs its own "\!" mark: "\!<07225>\!" has two of both.
            const int brackets = int(line.count(u'<') + line.count(u'>') + line.count(u'(') + line.count(u')'));
            if (CountOf(line, mark) != brackets) {
                error = QStringLiteral("CnvtInt.CheckStrongsFormatting A: Unmatched Formatting Codes in Original <<") + line
                        + QStringLiteral(">>");
                return false;
            }
        }
    }
    QStringList titleLines;
    Analytical::GetLiteralTitle(lines, titleLines);
    // The lines are joined so that a code may begin on one title line and end on the next.
    const QString title = titleLines.join(u' ');
    if (CountOf(title, mark) % 2 != 0 || title.count(u'<') != title.count(u'>') || title.count(u'(') != title.count(u')')) {
        error = QStringLiteral("CnvtInt.CheckStrongsFormatting B: Unmatched Formatting Codes in Title <<") + title
                + QStringLiteral(">>");
        return false;
    }
    QStringList bodyLines;
    Analytical::GetLiteralBody(lines, bodyLines);
    const QString body = bodyLines.join(u' ');
    // Each mark in the body must belong to one of these four codes, so a surplus mark makes the
    // two counts differ.
    const int codes = CountOf(body, QStringLiteral("\\!<")) + CountOf(body, QStringLiteral(">\\!"))
                      + CountOf(body, QStringLiteral("\\!(")) + CountOf(body, QStringLiteral(")\\!"));
    // A blank inside a code ("\\!< 07225>\\!") is a fault as well as one outside it.
    if (CountOf(body, mark) == codes && !body.contains(QStringLiteral("> ")) && !body.contains(QStringLiteral(" <"))
        && !body.contains(QStringLiteral("< ")) && !body.contains(QStringLiteral(" >")))
        return true;
    // The quick test covers the whole body; the lines are searched singly only after it fails, to
    // name the line and position.
    for (const QString &line : bodyLines) {
        const int position = BodyFaultPosition(line);
        if (position > 0) {
            error = QStringLiteral("CnvtInt.CheckStrongsFormatting Error C Line <") + line + QStringLiteral("> Position: ")
                    + QString::number(position);
            return false;
        }
    }
    // The counts disagree but no single place shows it: name the whole body.
    error = QStringLiteral("CnvtInt.CheckStrongsFormatting Error C Literal <<") + body + QStringLiteral(">>");
    return false;
}

// Finds the verse number from the reference, cut off at "<", and hands over to the overload below,
// which makes the same cut for its messages.
bool CheckInterlinearWithLiteral(QStringList &work, QStringList &display, QStringList &errors, const QString &reference)
{
    QString ref = reference;
    const qsizetype lt = ref.indexOf(u'<');
    if (lt >= 0)
        ref.truncate(lt);
    ref = ref.trimmed();
    const int verse = DLLCalls::ReferencePassageToVerseNumber(VSN, KyvTypes::CurrentBibleVersion, ref);
    return CheckInterlinearWithLiteral(work, display, errors, reference, verse);
}

// Returns true when the codes are sound and both halves hold the same words, in whatever order.
// The work list is rewritten: it comes back normalised, in lower case and possibly with a "■"
// mark. Messages are added to errors, and entries already there are kept.
bool CheckInterlinearWithLiteral(QStringList &work, QStringList &display, QStringList &errors, const QString &reference,
                                 int verse)
{
    QString ref = reference;
    const qsizetype lt = ref.indexOf(u'<');
    if (lt >= 0)
        ref.truncate(lt);
    ref = ref.trimmed();
    for (QString &line : work) {
        QStringList tokens = line.split(u' ');
        // The colon becomes a blank, so an alternate verse id is compared as separate numbers.
        // Splitting with empty parts kept lets the join restore the other blanks as they were.
        for (QString &token : tokens)
            if (Common::IsAlternateVerseId(token))
                token.replace(u':', u' ');
        line = tokens.join(u' ');
    }
    bool result = true;
    QString formatError;
    // Must run before NormaliseForMatch, which deletes the "\!" marks tested here. A format fault
    // is recorded, but the words are still compared.
    if (!CheckStrongsFormatting(work, verse, formatError)) {
        errors.append(QStringLiteral("\r\n»»") + ref + u' '
                      + Common::WrapLine(formatError, 78).replace(QStringLiteral("\r\n"), QStringLiteral("\r\n»»   ")));
        result = false;
    }
    const bool oldTestament = verse < FirstNTVerse;
    EliminateCommentedFootnotes(work);
    work = NormaliseForMatch(work.join(QStringLiteral("\r\n")), oldTestament).split(QStringLiteral("\r\n"));

    const int literal = LiteralStart(work, -1);
    // The index may be -1 or one past the last line, so both ends are tested before the line is
    // read.
    const bool moved = literal >= 0 && literal < work.size() && MoveParsings::MoveParsingsIsDone(work[literal]);
    // Once the parsings have been moved, footnotes stay in the text and take part in the
    // comparison.
    if (!moved)
        for (int k = 0; k < work.size(); ++k) {
            QString removed;
            work[k] = RemoveFootnotes(work[k], k, ref, removed);
        }
    FixFootNotes(work);

    QStringList interlinear, literalWords;
    for (int k = 0; k < work.size(); ++k) {
        QString line = work[k];
        if (line.contains(QStringLiteral("???")))
            continue;
        line.remove(QStringLiteral(" pausal"));
        if (!oldTestament && Analytical::Is1611Reading(line))
            line = Analytical::Get1611Reading(line);
        const QStringList tokens = TokensOf(line);
        // Without a literal half, all lines count as interlinear.
        if (literal < 0 || k < literal) {
            int last = -1;
            // The last token ending in "\^" or "\~" closes the original words, and only what
            // follows it is compared. A line without such a token adds nothing.
            for (int t = 0; t < tokens.size(); ++t)
                if (tokens[t].endsWith(QStringLiteral("\\^")) || tokens[t].endsWith(QStringLiteral("\\~")))
                    last = t;
            if (last < 0)
                continue;
            for (int t = last + 1; t < tokens.size(); ++t)
                if (tokens[t] != QStringLiteral("_") && tokens[t] != QStringLiteral("⁴_")
                    && !tokens[t].startsWith(QStringLiteral("!!")))
                    interlinear.append(tokens[t]);
        } else {
            line.replace(line.indexOf(QStringLiteral("\\&")), line.contains(QStringLiteral("\\&")) ? 2 : 0, QString());
            for (const QString &token : TokensOf(line))
                if (token != QStringLiteral("©") && !token.startsWith(QStringLiteral("!!")))
                    literalWords.append(token);
        }
    }
    // Each literal word uses up one equal interlinear word. With "in the the" against "the in",
    // one "the" is left over. Matches are emptied first and removed after the loop, so the list is
    // not shortened while it is walked.
    for (QString &word : literalWords) {
        const qsizetype match = interlinear.indexOf(word);
        if (match >= 0) {
            interlinear[match].clear();
            word.clear();
        }
    }
    interlinear.removeAll(QString());
    literalWords.removeAll(QString());
    Interlinear::MarkDifferences(display, interlinear, false);
    const QString leftInterlinear = JoinLeftOver(interlinear);
    if (!leftInterlinear.isEmpty()) {
        errors.append(QStringLiteral("\r\n»»") + ref + QStringLiteral(" Unmatched Item in Analytical: ") + leftInterlinear);
        result = false;
    }
    Interlinear::MarkDifferences(display, literalWords, true);
    const QString leftLiteral = JoinLeftOver(literalWords);
    if (!leftLiteral.isEmpty()) {
        // Only the first unmatched word is marked, at its first place in the literal half of work.
        const QString first = literalWords.first();
        for (int k = qMax(literal, 0); k < work.size(); ++k) {
            const qsizetype at = work[k].indexOf(first, 0, Qt::CaseInsensitive);
            if (at >= 0) {
                work[k].insert(at, QStringLiteral("■"));
                break;
            }
        }
        errors.append(QStringLiteral("\r\n»»") + ref + QStringLiteral(" Unmatched Item in Literal: ") + leftLiteral);
        result = false;
    }
    // An empty entry separates this verse's messages from the next.
    if (!result)
        errors.append(QString());
    return result;
}

// Counts curly and straight quotation marks outside footnotes and Greek text and reports groups
// that do not balance. True means that this call added no errors; an empty input gives true.
bool CheckQuotes(const QStringList &input, QStringList &errors, bool lastChapter)
{
    if (input.isEmpty())
        return true;
    QStringList lines = input;
    int start = 0;
    // Each ":1" header overwrites start, so the last one wins and only the final chapter is
    // checked.
    if (lastChapter)
        for (int k = 0; k < lines.size(); ++k)
            if (lines[k].startsWith(QStringLiteral("$$$")) && ReferenceOf(lines[k]).endsWith(QStringLiteral(":1")))
                start = k;
    // The repeated line serves as an end mark: when it is a ":1" header, it triggers the
    // comparison of counts still open at the end.
    lines.append(lines[start]);
    const int before = int(errors.size());
    int openD = 0, closeD = 0, openS = 0, closeS = 0, straight = 0;
    QString reference, groupStart;
    QStringList locations;
    bool inFootnote = false, inGreek = false;
    const QString q = QStringLiteral("\"");
    auto compareDouble = [&] {
        if (openD != closeD)
            errors.append(QStringLiteral("Unmatched double quotes: ") + groupStart + u' ' + reference + QStringLiteral(" “ ")
                          + QString::number(openD) + QStringLiteral(" ” ") + QString::number(closeD));
    };
    auto compareSingle = [&] {
        if (openS != closeS)
            errors.append(QStringLiteral("Unmatched single quotes: ") + groupStart + u' ' + reference + QStringLiteral(" ‘ ")
                          + QString::number(openS) + QStringLiteral(" ’ ") + QString::number(closeS));
    };
    auto compareStraight = [&] {
        if (straight % 2 != 0)
            errors.append(QStringLiteral("Unmatched ") + q + QStringLiteral(" quotes: ") + groupStart + u' ' + reference + u' ' + q
                          + u' ' + QString::number(straight));
    };
    for (int k = start; k < lines.size(); ++k) {
        QString line = lines[k];
        if (line.startsWith(QStringLiteral("$$$"))) {
            reference = ReferenceOf(line);
            // Quotations may not run across a ":1" header: open counts are compared there and
            // reset, so one fault does not spread into the next chapter.
            if (reference.endsWith(QStringLiteral(":1"))) {
                compareDouble();
                compareSingle();
                compareStraight();
                openD = closeD = openS = closeS = straight = 0;
                groupStart = reference;
                inGreek = false;
            }
            continue;
        }
        // The apostrophe in these words is the same character as a closing single quote, so they
        // are rewritten before counting.
        static const QList<QPair<QString, QString>> possessives = {
            {"ram’s", "ram"},       {"rams’", "rams"},   {"goat’s", "goat"},     {"goats’", "goats"},
            {"weaver’s", "weavers"}, {"day’s", "days"},  {"stone’s", "stones"}, {"conscience’", "conscience"}};
        for (const auto &p : possessives)
            line.replace(p.first, p.second);
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (c == u'{')
                inFootnote = true;
            else if (c == u'}')
                inFootnote = false;
            // The two-character mark switches Greek on and off. The extra step passes its second
            // character.
            if (line.mid(i, 2) == QStringLiteral("\\~")) {
                inGreek = !inGreek;
                ++i;
                continue;
            }
            if (inFootnote || inGreek)
                continue;
            if (c == u'"') {
                ++straight;
                continue;
            }
            if (c != u'“' && c != u'”' && c != u'‘' && c != u'’')
                continue;
            locations.append(QString(c) + u' ' + reference + u' ' + QString::number(k) + u' ' + QString::number(i + 1));
            if (c == u'“') {
                // A new group starts only when no double quote is open, so the message names where
                // the outermost quotation began.
                if (openD == closeD)
                    groupStart = reference;
                ++openD;
            } else if (c == u'‘') {
                ++openS;
            } else if (c == u'’') {
                ++closeS;
                // A closing single quote settles the singles at once, unless straight quotes have
                // been counted; then they wait for a closing double quote or a ":1" header.
                if (straight == 0) {
                    compareSingle();
                    openS = closeS = straight = 0;
                }
            } else {
                // A closing double quote ends the whole group, so single quotes inside it must be
                // closed by then. With “a ‘b” the singles count 1 to 0 and are reported.
                ++closeD;
                compareDouble();
                compareSingle();
                compareStraight();
                openD = closeD = openS = closeS = straight = 0;
                groupStart = reference;
            }
        }
    }
    // The caller's list may already hold errors, so only its growth counts. The quote positions
    // are saved just for a failed check.
    const bool clean = errors.size() == before;
    if (!clean) {
        TStringList out;
        out.SetLines(locations);
        StrngLst::SaveToFile(out, debug::DebugPathAndFileName(QStringLiteral("Quotes.Txt")), false);
    }
    return clean;
}

} // namespace CnvtInt
