/*
 * Translates between 1-based positions and Qt's 0-based indices: one is subtracted on the way in
 * and added on the way out, so that Qt's -1 for "not found" becomes 0 without a test of its own.
 * Routines that take a position settle its bounds before they call Qt. The integer readers all go
 * through ParseInteger, which works in 64 bits and takes the permitted range from its caller.
 */
#include "core/StrPos.h"

#include <limits>

namespace StrPos {

QString Copy(const QString &s, int index, int count)
{
    // Count is not reduced when Index is raised: Copy("abc", -1, 2) gives "ab".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > Length(s))
        return {};
    return s.mid(index - 1, count);
}

QString CopyFrom(const QString &s, int index)
{
    return Copy(s, index, std::numeric_limits<int>::max());
}

int Pos(const QString &sub, const QString &s, int offset)
{
    if (sub.isEmpty() || offset < 1 || offset > Length(s))
        return 0;
    return int(s.indexOf(sub, offset - 1)) + 1;
}

int Pos(QChar ch, const QString &s, int offset)
{
    if (offset < 1 || offset > Length(s))
        return 0;
    return int(s.indexOf(ch, offset - 1)) + 1;
}

int LastPos(QChar ch, const QString &s)
{
    return int(s.lastIndexOf(ch)) + 1;
}

int LastDelimiter(const QString &delimiters, const QString &s)
{
    for (int i = Length(s); i >= 1; --i)
        if (delimiters.contains(s[i - 1]))
            return i;
    return 0;
}

void Delete(QString &s, int index, int count)
{
    if (index < 1 || index > Length(s) || count <= 0)
        return;
    s.remove(index - 1, count);
}

void Insert(const QString &sub, QString &s, int index)
{
    if (index < 1)
        index = 1;
    if (index > Length(s))
        s.append(sub);
    else
        s.insert(index - 1, sub);
}

QChar At(const QString &s, int index)
{
    if (index < 1 || index > Length(s))
        return QChar(0);
    return s[index - 1];
}

void SetAt(QString &s, int index, QChar ch)
{
    if (index >= 1 && index <= Length(s))
        s[index - 1] = ch;
}

QString StringOfChar(QChar ch, int count)
{
    return count > 0 ? QString(count, ch) : QString();
}

QString Trim(const QString &s)
{
    return TrimRight(TrimLeft(s));
}

QString TrimLeft(const QString &s)
{
    int i = 0;
    // QString::trimmed() would not do here: it also removes U+00A0 and leaves control characters
    // such as U+0001.
    while (i < Length(s) && s[i].unicode() <= 32)
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString &s)
{
    int n = Length(s);
    while (n > 0 && s[n - 1].unicode() <= 32)
        --n;
    return s.left(n);
}

QString IntToStr(qint64 n)
{
    return QString::number(n);
}

namespace {

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int v = -1;
    if (u >= '0' && u <= '9')
        v = u - '0';
    else if (u >= 'a' && u <= 'f')
        v = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        v = u - 'A' + 10;
    // A letter in a decimal number fails here: "A" is 10, which is not below base 10, and gives
    // -1.
    return v < base ? v : -1;
}

std::optional<qint64> ParseInteger(const QString &s, qint64 lowest, qint64 highest)
{
    int i = 0;
    while (i < Length(s) && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < Length(s) && (s[i] == u'-' || s[i] == u'+'))
        negative = s[i++] == u'-';
    int base = 10;
    // The prefix follows the sign, so "-$1F" is read as -31.
    if (i < Length(s) && s[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < Length(s) && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // Refuses an empty text, a lone sign and a bare "$" or "0x".
    if (i >= Length(s))
        return std::nullopt;
    // Accumulate as a negative number so that the lowest value fits.
    qint64 value = 0;
    for (; i < Length(s); ++i) {
        const int d = DigitValue(s[i], base);
        if (d < 0)
            return std::nullopt;
        // The division truncates towards zero, which gives the lowest value that can still take
        // the digit. In base 10 with value -922337203685477580, the digit 8 reaches the lowest
        // qint64 exactly, while 9 moves the limit to -922337203685477579 and is refused.
        if (value < (std::numeric_limits<qint64>::min() + d) / base)
            return std::nullopt;
        value = value * base - d;
    }
    if (!negative) {
        // The lowest qint64 has no positive counterpart, so negating it would overflow.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<int> TryStrToInt(const QString &s)
{
    // Hexadecimal digits do not wrap into the sign: "$FFFFFFFF" is 4294967295, above the range,
    // and gives no value.
    const auto v = ParseInteger(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!v)
        return std::nullopt;
    return int(*v);
}

std::optional<qint64> TryStrToInt64(const QString &s)
{
    return ParseInteger(s, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
}

int StrToIntDef(const QString &s, int fallback)
{
    return TryStrToInt(s).value_or(fallback);
}

} // namespace StrPos
