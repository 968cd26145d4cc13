// Tokens, character translation, Roman numerals, Soundex and the Strong's
// number check. The book-id and reference routines live in DllMiscBooks.cpp.
#include "core/DllMisc.h"

#include "core/IOLibSignal.h"
#include "core/StrPos.h"
#include "core/UniCode.h"

#include <QStringList>

#include <algorithm>

using namespace StrPos;

namespace DllMisc {

// Tokens -------------------------------------------------------------------

bool IsTokenSeparator(QChar c)
{
    switch (c.unicode()) {
    case 0x0009:
    case 0x000A:
    case 0x000D:
    case 0x0020:
    case 0x00A0:
    case 0x200B:
        return true;
    default:
        return false;
    }
}

// Counts tokens from 1 and returns at token n, leaving the rest of s unread. The count is at least
// 1 when it is compared, so n below 1 matches nothing and gives the default span with start -1.
TTokenSpan FindToken(const QString &s, int n, bool (*isSeparator)(QChar))
{
    const qsizetype len = s.size();
    qsizetype i = 0;
    int count = 0;
    while (i < len) {
        while (i < len && isSeparator(s[i]))
            ++i;
        if (i >= len)
            break;
        ++count;
        qsizetype start = i;
        qsizetype end;
        // A quote opens a quoted token only as the first character of a token; inside an unquoted
        // one it is ordinary text. Without a closing quote the token runs to the end of s.
        // Scanning resumes right after the closing quote, so "ab"cd holds two tokens, ab and cd,
        // with no separator between them. An empty pair of quotes counts as a token of length 0.
        if (s[i] == u'"') {
            start = i + 1;
            const qsizetype close = s.indexOf(QLatin1Char('"'), start);
            end = close < 0 ? len : close;
            i = close < 0 ? len : close + 1;
        } else {
            while (i < len && !isSeparator(s[i]))
                ++i;
            end = i;
        }
        if (count == n)
            return {start, end - start};
    }
    return {};
}

QString Token(const QString &s, int n)
{
    if (n < 1)
        IOLib::Signal(QStringLiteral("DllMisc:Token - Token - Tokenid < 1"));
    const TTokenSpan span = FindToken(s, n, IsTokenSeparator);
    // A start of -1 is the sign for "not found"; the length can't serve, because an empty quoted
    // token has length 0 too.
    return span.start < 0 ? QString() : s.mid(span.start, span.length);
}

int TokenPos(const QString &s, int n)
{
    if (n < 1)
        IOLib::Signal(QStringLiteral("DllMisc:TokenPos - Token - Tokenid < 1"));
    const TTokenSpan span = FindToken(s, n, IsTokenSeparator);
    // The span is 0-based and the result 1-based: in ab "cd" the second token has span start 4,
    // just past the quote, so the result is 5.
    return span.start < 0 ? -1 : int(span.start) + 1;
}

int TokenInt(const QString &s, int n)
{
    return StrToIntDef(Token(s, n), -1);
}

// Characters ---------------------------------------------------------------

QString Translate(const QString &s, const QString &toChars, const QString &fromChars)
{
    // The loop below uses a place found in fromChars as an index into toChars, so the lengths have
    // to agree before it runs.
    if (toChars.size() != fromChars.size())
        IOLib::Signal(QStringLiteral("DllMisc:Translate - Invalid Translate Lengths *") + toChars + QStringLiteral("**") +
                      fromChars + QLatin1Char('*'));
    QString result = s;
    for (QChar &c : result) {
        // Each character is looked up once and its replacement is not looked up again, so swaps
        // work: toChars "ba" with fromChars "ab" turns "ab" into "ba". If fromChars repeats a
        // character, its first place counts.
        const qsizetype k = fromChars.indexOf(c);
        if (k >= 0)
            c = toChars[k];
    }
    return result;
}

int Verify(const QString &s, const QString &allowed)
{
    // With the digits allowed, "12a4" gives 3. An empty s has nothing to refuse and gives 0.
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!allowed.contains(s[i]))
            return int(i) + 1;
    return 0;
}

QString Replace(const QString &s, const QString &sub, int index)
{
    QString result = s;
    // Deleting first and inserting at the same index overwrites in place: "abcdef" with sub "XY"
    // at index 3 becomes "abXYef".
    Delete(result, index, Length(sub));
    Insert(sub, result, index);
    return result;
}

QString RemoveCharacters(const QString &s, const QString &chars)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s)
        if (!chars.contains(c))
            result += c;
    return result;
}

QString DeleteChar(const QString &s, QChar ch)
{
    QString result = s;
    result.remove(ch);
    return result;
}

int CountCharacters(const QString &s, QChar ch)
{
    return int(s.count(ch));
}

QString ReverseString(const QString &s)
{
    QString result = s;
    std::reverse(result.begin(), result.end());
    return result;
}

QString ReverseString(const QString &s, int first, int last)
{
    // After clamping, first and last are inclusive 1-based positions. An empty or one-character
    // range, and an empty s, return s as it is.
    first = std::max(first, 1);
    last = std::min(last, Length(s));
    if (first >= last)
        return s;
    QString result = s;
    // The end iterator lies one past position last: for "abcdef" with 2 and 4 the range is offsets
    // 1 to 3, giving "adcbef".
    std::reverse(result.begin() + (first - 1), result.begin() + last);
    return result;
}

QString FmtDec(int n)
{
    // Adding 100000 puts a 1 before the padded digits and mid drops it: 42 becomes 100042, then
    // "00042". The sum is made in 64 bits so that a large n can't overflow int.
    return QString::number(qint64(n) + 100000).mid(1, 5);
}

QString FmtMacNotes(const QString &s)
{
    const int bar = Pos(QChar(u'|'), s);
    if (bar == 0)
        return s;
    const int hash = Pos(QChar(u'#'), s, 2);
    if (hash == 0 || hash > bar)
        return s;
    // The first character of the note decides what closes it: a brace or parenthesis is closed by
    // its partner, any other character by itself. Since a bar was found, s isn't empty and s[0]
    // exists.
    QChar closing = s[0];
    if (closing == u'{')
        closing = u'}';
    else if (closing == u'(')
        closing = u')';
    // If the note closes between the first hash and the bar, the two don't belong together and the
    // text is returned unchanged.
    if (Pos(closing, Copy(s, hash + 1, bar - hash - 1)) != 0)
        return s;

    const QString boldOpen = QStringLiteral("\\\\#");
    const QString boldClose = QStringLiteral("\\\\");
    QString result;
    qsizetype i = 0;
    // Pairs each hash with the next bar after it and goes on behind that bar. The first hash
    // without a bar ends the loop, and the text from i onward is appended unchanged.
    for (;;) {
        const qsizetype open = s.indexOf(QLatin1Char('#'), i);
        const qsizetype close = open < 0 ? -1 : s.indexOf(QLatin1Char('|'), open + 1);
        if (close < 0)
            break;
        result += s.mid(i, open - i) + boldOpen + s.mid(open + 1, close - open - 1) + boldClose;
        i = close + 1;
    }
    return result + s.mid(i);
}

// Roman numerals -----------------------------------------------------------

namespace {

// The list is built once, on first use, and the numeral for n stands at index n - 1; both
// conversions depend on that offset.
const QStringList &RomanNumerals()
{
    static const QStringList numerals = [] {
        struct Step {
            int value;
            const char *numeral;
        };
        static const Step steps[] = {{100, "c"}, {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"},
                                     {9, "ix"},  {5, "v"},   {4, "iv"}, {1, "i"}};
        QStringList list;
        for (int n = 1; n <= 150; ++n) {
            QString numeral;
            int rest = n;
            // Takes the largest value that still fits, which needs the steps in descending order
            // with the subtractive pairs among them: 94 gives xc, leaving 4, then iv, so "xciv".
            for (const Step &step : steps)
                for (; rest >= step.value; rest -= step.value)
                    numeral += QLatin1String(step.numeral);
            list.append(numeral);
        }
        return list;
    }();
    return numerals;
}

// A numeral written wholly in capitals is read in lower case; mixed case is not.
QString RomanLowered(const QString &s)
{
    return UniCode::IsUpper(s) ? UniCode::ToLower(s) : s;
}

} // namespace

QString ArabicToRomanNumerals(int n)
{
    return n >= 1 && n <= 150 ? RomanNumerals()[n - 1] : QString();
}

QString RomanNumeralsToArabic(const QString &s)
{
    const qsizetype index = RomanNumerals().indexOf(RomanLowered(s));
    // Text that isn't in the table comes back unchanged, so "xiv" (index 13) gives "14" while "12"
    // stays "12". ReadNumber relies on this when it converts the result. Only the table's own
    // spelling counts: "iiii" is not found.
    return index < 0 ? s : QString::number(index + 1);
}

bool IsRomanNumeral(const QString &s)
{
    const QString lowered = RomanLowered(s);
    // Every numeral from 1 to 150 begins with one of these five letters, so most other words are
    // turned away without searching the list. The empty test must come first because lowered[0] is
    // read next.
    if (lowered.isEmpty() || !QStringLiteral("cilvx").contains(lowered[0]))
        return false;
    return RomanNumerals().contains(lowered);
}

bool IsRomanNumeralChapterNumber(const QString &s)
{
    // The table is lower case, so an exact match is written in lower case.
    return s.endsWith(QLatin1Char('.')) && RomanNumerals().contains(s.chopped(1));
}

QString CovertRomanNumeralToLowercase(const QString &s)
{
    return RomanLowered(s);
}

// Soundex ------------------------------------------------------------------

namespace {

// byTable tells a code digit from a character that merely stands for itself, such as a literal '1'
// in the word, which must not add to the key.
struct SoundexCode {
    QChar coded;
    bool byTable;
};

// Expects lower case. A blank code marks characters that add no digit but do separate equal codes.
SoundexCode SoundexCodeOf(QChar c)
{
    switch (c.unicode()) {
    case u':': case u'-': case u'a': case u'e': case u'i': case u'o': case u'u':
    case u'h': case u'w': case u'y': case u' ': case 0x2019:
        return {QChar(u' '), true};
    case u'b': case u'f': case u'p': case u'v':
        return {QChar(u'1'), true};
    case u'c': case u'g': case u'j': case u'k': case u'q': case u's': case u'z': case u'x':
        return {QChar(u'2'), true};
    case u'd': case u't':
        return {QChar(u'3'), true};
    case u'l':
        return {QChar(u'4'), true};
    case u'm': case u'n':
        return {QChar(u'5'), true};
    case u'r':
        return {QChar(u'6'), true};
    default:
        return {c, false};
    }
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

int Soundex(const QString &word)
{
    qsizetype start = 0;
    // Leading characters that aren't ASCII letters are skipped, so the key starts from the first
    // real letter.
    while (start < word.size() && !IsAsciiLetter(word[start]))
        ++start;
    if (start >= word.size())
        return 0;
    const QString rest = UniCode::ExtendedAnsiToAnsi(UniCode::ToLower(word.mid(start)));
    if (rest.isEmpty() || rest[0].unicode() <= u'`')
        return 0;

    // The letter counts a = 1 to z = 26, and each code then adds one octal digit. "Robert" starts
    // at 18, b gives 18 * 8 + 1 = 145, r gives 1166 and t gives 9331.
    int key = rest[0].unicode() - 96;
    int codes = 0;
    for (qsizetype i = 1; i < rest.size() && codes < 3; ++i) {
        const SoundexCode code = SoundexCodeOf(rest[i]);
        const SoundexCode previous = SoundexCodeOf(rest[i - 1]);
        // A code is compared with that of the character directly before it, the first letter
        // included. The "ck" in a word therefore counts once, but equal codes with a vowel between
        // them count twice.
        if (code.coded != previous.coded && code.byTable && code.coded != u' ') {
            key = key * 8 + (code.coded.unicode() - u'0');
            ++codes;
        }
    }
    // Short words are padded with zero digits so that the letter keeps its weight of 512: "Lee"
    // gives 12 * 512 = 6144.
    for (; codes < 3; ++codes)
        key *= 8;
    return key;
}

bool ChkStrng(int n, TNoteType noteType)
{
    if (n < 0)
        return false;
    switch (noteType) {
    case GRK:
        return n <= 5999 && n != 2717 && !(n >= 3203 && n <= 3302);
    case HEB:
        return n <= 8853;
    default:
        // Note types other than GRK and HEB have no valid numbers here, whatever n is.
        return false;
    }
}

} // namespace DllMisc
