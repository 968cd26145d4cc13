/*
 * Stateless helpers for searching, trimming, sorting, comparing and converting text, for
 * little-endian numbers in byte buffers and for module and file names. Text positions in arguments
 * and results count from 1, while the loops work on Qt's 0-based indexes, hence the many "- 1" and
 * "+ 1". TokenSubString is the scanner that Token and ParseStringToInt32Array build on.
 */
#include "lite/data/core/Common.h"

#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "platform/StringList.h"

#include <algorithm>

namespace Common {

namespace {

bool IsTokenSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool IsWhite(QChar c) { return c.isSpace(); }

// The character at 0-based index i, or Filler past the end.
QChar At(const QString &text, qsizetype i, QChar filler)
{
    return i < text.size() ? text.at(i) : filler;
}

} // namespace

QChar Character(const QString &text, int p)
{
    return p >= 1 && p <= text.size() ? text.at(p - 1) : QLatin1Char(' ');
}

bool CharInSetU(QChar c, const QString &set) { return set.contains(c); }

// Gives the position of the first character that is in Set, and -1 when there is none: "ab,c" with
// the set "," gives 3.
int Verify(const QString &text, const QString &set)
{
    for (qsizetype i = 0; i < text.size(); ++i)
        if (set.contains(text.at(i)))
            return int(i) + 1;
    return -1;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool IsNumber(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), IsDigit);
}

QString BoolToStr(bool value) { return value ? QStringLiteral("T") : QStringLiteral("F"); }
bool StrToBool(const QString &text) { return text == QLatin1String("T"); }

int CompareText(const QString &a, const QString &b) { return TStringList::CompareText(a, b); }
int CompareModuleAbr(const QString &a, const QString &b) { return CompareText(a, b); }

int LookupWord(const QString &word, const QStringList &table, int high)
{
    for (int i = 0; i <= high && i < table.size(); ++i)
        if (table.at(i) == word)
            return i;
    return -1;
}

// Cuts each entry to Length characters and compares it with the whole of Word, so Word should
// itself be no longer than Length or nothing can match.
int LookupWordPrefix(const QString &word, int length, const QStringList &table, int high)
{
    for (int i = 0; i <= high && i < table.size(); ++i)
        if (table.at(i).left(length) == word)
            return i;
    return -1;
}

// Drops a blank only when the output already ends in one, so the first of each run stays; tabs and
// line ends are untouched.
void DeleteRunsOfBlanks(QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!(c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))))
            out += c;
    text = out;
}

QString ReverseSubstring(const QString &text, int first, int last)
{
    QString out = text;
    // Clamping both ends keeps the swaps inside the text; a range that is empty or reversed after
    // it leaves the text as it was.
    first = std::max(first, 1);
    last = std::min(last, int(text.size()));
    for (int i = first, j = last; i < j; ++i, --j)
        std::swap(out[i - 1], out[j - 1]);
    return out;
}

QString ReverseString(const QString &text) { return ReverseSubstring(text, 1, int(text.size())); }

QString ReplaceString(const QString &text, const QString &oldText, const QString &newText)
{
    // An empty search text is found at every position without moving forward, so the loop below
    // would not end.
    if (oldText.isEmpty())
        return text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(oldText); at >= 0; at = text.indexOf(oldText, from)) {
        out += QStringView(text).mid(from, at - from);
        out += newText;
        // The search goes on in the source text after the replaced part, so a NewText that
        // contains OldText is not replaced again: "a" to "aa" in "aba" gives "aabaa".
        from = at + oldText.size();
    }
    out += QStringView(text).mid(from);
    return out;
}

QString ReplaceCharacter(const QString &text, QChar oldChar, QChar newChar)
{
    QString out = text;
    out.replace(oldChar, newChar);
    return out;
}

QString Translate(const QString &text, const QString &to, const QString &from)
{
    Global::TRoutine trace("Common.Translate");
    // Equal lengths are what makes to.at(p) valid below, as p is an index into From.
    if (to.size() != from.size())
        Debug::ShowRuntimeError(QStringLiteral("DllMisc:Translate - Invalid Translate Lengths *") + to +
                                QStringLiteral("**") + from + QStringLiteral("*"));
    QString out = text;
    for (QChar &c : out) {
        // When From holds a character twice, its first place decides the replacement.
        const qsizetype p = from.indexOf(c);
        if (p >= 0)
            c = to.at(p);
    }
    return out;
}

// Finds the first character of the span that is not white: "  ab" from 1 over 4 gives 3. A span
// that is all white or empty gives Start back.
int TrimStartPos(const QString &text, int start, int length)
{
    const int last = std::min(start + length - 1, int(text.size()));
    for (int p = std::max(start, 1); p <= last; ++p)
        if (!IsWhite(text.at(p - 1)))
            return p;
    return start;
}

// The counterpart of TrimStartPos from the other end. An all-white span gives its own last
// position, so the two together leave such a span untrimmed rather than empty.
int TrimEndPos(const QString &text, int start, int length)
{
    const int spanLast = start + length - 1;
    for (int p = std::min(spanLast, int(text.size())); p >= std::max(start, 1); --p)
        if (!IsWhite(text.at(p - 1)))
            return p;
    return spanLast;
}

int LineCount(const QString &text) { return int(text.count(QChar(Global::FC::NewLine))); }

int StartOfNoteText(const QString &text)
{
    return !text.isEmpty() && text.at(0) == QChar(Global::FC::Version) ? 2 : 1;
}

// A line is entered only when its NewLine is reached, so text after the last NewLine has no offset
// and the list is as long as LineCount says. With N for NewLine, "abNcdN" gives 1 and 4.
QList<int> LineOffsets(const QString &text)
{
    QList<int> offsets;
    int lineStart = StartOfNoteText(text);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == QChar(Global::FC::NewLine)) {
            offsets << lineStart;
            lineStart = int(i) + 2;
        }
    return offsets;
}

// The stable sort keeps strings that differ only in case in the order they came in.
void StringDynArraySort(QStringList &strings)
{
    std::stable_sort(strings.begin(), strings.end(),
                     [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
}

// High is the last index to add, not a count, and may lie past the end. The 64-bit sum leaves room
// for totals beyond an int.
qint64 SumIntArray(const QList<int> &integers, int high)
{
    qint64 sum = 0;
    for (int i = 0; i <= high && i < integers.size(); ++i)
        sum += integers.at(i);
    return sum;
}

// Reads token after token until TokenSubString gives 0 or less, so a NewLine or an empty quoted
// token ends the list as the end of the text does. A token that is no int is reported instead of
// added.
QList<int> ParseStringToInt32Array(const QString &text)
{
    Global::TRoutine trace("Common.ParseStringToInt32Array");
    QList<int> numbers;
    for (int n = 1;; ++n) {
        int start = 0;
        const int length = TokenSubString(text, 1, n, start);
        if (length <= 0)
            break;
        const QString token = text.mid(start - 1, length);
        bool ok = false;
        const int value = token.toInt(&ok);
        if (ok)
            numbers << value;
        else
            Debug::ShowSystemError(QStringLiteral("Common.ParseStringToInt32Array: Invalid number in input: <") +
                                   token + QStringLiteral("> Input String <") + text + QStringLiteral(">"));
    }
    return numbers;
}

int ToInt24(const QByteArray &bytes, int offset)
{
    if (offset < 0 || offset + 3 > bytes.size())
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData()) + offset;
    // The result is unsigned, from 0 to 16777215: the bytes 01 02 00 give 1 + 2 * 256 = 513.
    return int(b[0]) | int(b[1]) << 8 | int(b[2]) << 16;
}

qint32 ToInt32(const QByteArray &bytes, int offset)
{
    if (offset < 0 || offset + 4 > bytes.size())
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData()) + offset;
    // Joined as unsigned, so the top byte can be shifted into the sign bit; the cast then gives FF
    // FF FF FF as -1.
    return qint32(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24);
}

quint16 ToWord(const QByteArray &bytes, int offset)
{
    if (offset < 0 || offset + 2 > bytes.size())
        return 0;
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData()) + offset;
    return quint16(b[0] | b[1] << 8);
}

QString PathAddDelimiter(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString PathMake(const QString &folder, const QString &name) { return PathAddDelimiter(folder) + name; }

// The root "/" keeps its slash, as removing it would leave an empty path.
QString PathUnMake(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) && folder.size() > 1 ? folder.chopped(1) : folder;
}

bool IsUserTextModuleName(const QString &name) { return name.startsWith(QLatin1Char('_')); }

QString MakeCompiledModuleNameFromUserTextModuleName(const QString &name)
{
    return IsUserTextModuleName(name) ? name.mid(1) : name;
}

QString MakeUserTextModuleNameFromCompiledModuleName(const QString &name) { return QLatin1Char('_') + name; }

// Adding 100000 pads the number with zeros, and the letter then takes the place of the leading 1:
// 42 becomes 100042 and with N gives "N00042". This holds for N from 0 to 99999.
QString MakeNoteFileName(QChar letter, int n)
{
    QString digits = QString::number(qint64(n) + 100000);
    digits[0] = letter;
    return digits;
}

// Gives 0 when a NewLine comes before the N-th token and -1 when the text ends first; TokenStart
// is 0 in both cases. In the text a "b c" d the second token starts at 4 and has length 3, without
// its quotes.
int TokenSubString(const QString &text, int start, int n, int &tokenStart)
{
    if (n < 1)
        Debug::ShowRuntimeError(QStringLiteral("DllMisc:Token - Token - Tokenid < 1"));
    tokenStart = 0;
    const QChar newLine(Global::FC::NewLine);
    qsizetype i = std::max(start, 1) - 1;
    int count = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == newLine)
            return 0;
        if (IsTokenSeparator(c)) {
            ++i;
            continue;
        }
        ++count;
        qsizetype begin = i;
        qsizetype end;
        bool endedByNewLine = false;
        // A quote counts only as the first character of a token; inside an unquoted token it is an
        // ordinary character.
        if (c == QLatin1Char('"')) {
            begin = i + 1;
            end = begin;
            while (end < text.size() && text.at(end) != QLatin1Char('"') && text.at(end) != newLine)
                ++end;
            endedByNewLine = end < text.size() && text.at(end) == newLine;
            // Steps over the closing quote, or the next round would take it for an opening one. An
            // unclosed token ends at the NewLine or the end of the text.
            i = end < text.size() && text.at(end) == QLatin1Char('"') ? end + 1 : end;
        } else {
            end = i;
            while (end < text.size() && !IsTokenSeparator(text.at(end)) && text.at(end) != newLine)
                ++end;
            endedByNewLine = end < text.size() && text.at(end) == newLine;
            i = end;
        }
        if (count == n) {
            tokenStart = int(begin) + 1;
            return int(end - begin);
        }
        if (endedByNewLine)
            return 0;
    }
    return -1;
}

// An absent token and an empty quoted one both come back as an empty string; callers that must
// tell them apart need TokenSubString.
QString Token(const QString &text, int n)
{
    int start = 0;
    const int length = TokenSubString(text, 1, n, start);
    return length > 0 ? text.mid(start - 1, length) : QString();
}

// Wildcards work on both sides. A "*" reached before any difference ends the comparison as equal,
// whatever follows it, and "?" matches one character. The shorter text is filled with blanks, so
// "ab" equals "ab ".
int WildStringCompare(const QString &a, const QString &b)
{
    const qsizetype longer = std::max(a.size(), b.size());
    const QChar blank(QLatin1Char(' '));
    for (qsizetype i = 0; i < longer; ++i) {
        const QChar ca = At(a, i, blank);
        const QChar cb = At(b, i, blank);
        if (ca == QLatin1Char('*') || cb == QLatin1Char('*'))
            return 0;
        if (ca == QLatin1Char('?') || cb == QLatin1Char('?'))
            continue;
        if (ca != cb)
            return int(ca.unicode()) - int(cb.unicode());
    }
    return 0;
}

int WildStringCompareText(const QString &a, const QString &b)
{
    return WildStringCompare(a.toUpper(), b.toUpper());
}

// Only "?" in Pattern is a wildcard here, and "*" is compared as itself. Filling with NUL makes
// "ab" differ from "ab ", yet a "?" past the end of the token still matches: "ab?" equals "ab".
int AnyCharacterCompare(const QString &pattern, const QString &token)
{
    const qsizetype longer = std::max(pattern.size(), token.size());
    const QChar nul(0);
    auto upper = [](QChar c) { return Global::IsFormatCode(c) ? c : c.toUpper(); };
    for (qsizetype i = 0; i < longer; ++i) {
        const QChar p = At(pattern, i, nul);
        if (p == QLatin1Char('?'))
            continue;
        const QChar cp = upper(p);
        const QChar ct = upper(At(token, i, nul));
        if (cp != ct)
            return int(cp.unicode()) - int(ct.unicode());
    }
    return 0;
}

} // namespace Common
