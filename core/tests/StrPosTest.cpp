/*
 * Pins down string helpers that count characters from 1 and answer a bad position with a clamp, a
 * no-op, an empty string or 0 instead of failing. The searches return 0 for "not found", so a
 * result can be tested directly before it is passed on as a position. Delete, Insert and SetAt
 * change the string they are given, so in those tests each expectation builds on the calls above
 * it.
 */
#include "core/StrPos.h"

#include <gtest/gtest.h>

using namespace StrPos;

TEST(StrPos, CopyClampsLikeTheOriginalPrimitive)
{
    const QString s = QStringLiteral("abcdef");
    EXPECT_EQ(Copy(s, 1, 3), QStringLiteral("abc"));
    EXPECT_EQ(Copy(s, 0, 2), QStringLiteral("ab"));
    // A start below 1 counts as 1 and the count is not shortened for it: from -5, two characters
    // still give "ab".
    EXPECT_EQ(Copy(s, -5, 2), QStringLiteral("ab"));
    EXPECT_EQ(Copy(s, 5, 100), QStringLiteral("ef"));
    EXPECT_EQ(Copy(s, 7, 1), QString());
    EXPECT_EQ(Copy(s, 2, -1), QString());
    EXPECT_EQ(CopyFrom(s, 4), QStringLiteral("def"));
}

TEST(StrPos, PosIsOneBasedAndZeroWhenAbsent)
{
    const QString s = QStringLiteral("abcabc");
    EXPECT_EQ(Pos(QStringLiteral("bc"), s), 2);
    EXPECT_EQ(Pos(QStringLiteral("bc"), s, 3), 5);
    EXPECT_EQ(Pos(QStringLiteral("x"), s), 0);
    // An empty search text is never found here, whereas QString::indexOf would report a match at
    // the start.
    EXPECT_EQ(Pos(QString(), s), 0);
    // A start outside 1 to 6 finds nothing. It is not clamped as in Copy, so even the "a" at
    // position 1 is missed from 0.
    EXPECT_EQ(Pos(QStringLiteral("a"), s, 0), 0);
    EXPECT_EQ(Pos(QStringLiteral("a"), s, 7), 0);
    EXPECT_EQ(Pos(QChar(u'c'), s), 3);
    EXPECT_EQ(LastPos(QChar(u'c'), s), 6);
    EXPECT_EQ(LastPos(QChar(u'z'), s), 0);
    // The first argument is a set of characters, not a sequence: in a/b\c the last one that
    // belongs to it is the backslash at 4.
    EXPECT_EQ(LastDelimiter(QStringLiteral("/\\"), QStringLiteral("a/b\\c")), 4);
}

TEST(StrPos, DeleteAndInsertIgnoreOutOfRange)
{
    QString s = QStringLiteral("abcdef");
    Delete(s, 2, 2);
    EXPECT_EQ(s, QStringLiteral("adef"));
    Delete(s, 0, 2);
    EXPECT_EQ(s, QStringLiteral("adef"));
    Delete(s, 3, 100);
    EXPECT_EQ(s, QStringLiteral("ad"));
    Insert(QStringLiteral("XY"), s, 2);
    EXPECT_EQ(s, QStringLiteral("aXYd"));
    // Insert clamps where Delete does nothing: -3 puts the text in front, 99 at the end.
    Insert(QStringLiteral("<"), s, -3);
    Insert(QStringLiteral(">"), s, 99);
    EXPECT_EQ(s, QStringLiteral("<aXYd>"));
}

TEST(StrPos, CharactersOutsideTheStringReadAsNul)
{
    QString s = QStringLiteral("ab");
    EXPECT_EQ(At(s, 1), QChar(u'a'));
    EXPECT_EQ(At(s, 3), QChar(0));
    SetAt(s, 2, QChar(u'z'));
    // Writing past the end does not lengthen the string, so only the z of the line before shows
    // up.
    SetAt(s, 3, QChar(u'q'));
    EXPECT_EQ(s, QStringLiteral("az"));
    EXPECT_EQ(StringOfChar(u'-', 3), QStringLiteral("---"));
    EXPECT_EQ(StringOfChar(u'-', -1), QString());
}

TEST(StrPos, TrimRemovesControlCharactersButNotNoBreakSpace)
{
    EXPECT_EQ(Trim(QStringLiteral("\t a b \r\n")), QStringLiteral("a b"));
    // QString::trimmed() would strip U+00A0, so it cannot stand in for Trim.
    EXPECT_EQ(Trim(QStringLiteral("\u00A0a\u00A0")), QStringLiteral("\u00A0a\u00A0"));
    EXPECT_EQ(TrimLeft(QStringLiteral("  a ")), QStringLiteral("a "));
    EXPECT_EQ(TrimRight(QStringLiteral("  a ")), QStringLiteral("  a"));
}

TEST(StrPos, IntegerParsing)
{
    // A leading blank and a sign are accepted, a trailing blank is not, and both $ and 0x
    // introduce hexadecimal. The lowest int is written as a subtraction because 2147483648 does
    // not fit an int literal.
    struct Case {
        const char *text;
        std::optional<int> value;
    } cases[] = {
        {"12", 12},      {" -7", -7},       {"+3", 3},         {"$1F", 31},
        {"0x10", 16},    {"", std::nullopt}, {"-", std::nullopt}, {"12 ", std::nullopt},
        {"1a", std::nullopt}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TryStrToInt(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_EQ(StrToIntDef(QStringLiteral("x"), -1), -1);
    EXPECT_EQ(TryStrToInt64(QStringLiteral("9223372036854775807")), std::optional<qint64>(9223372036854775807LL));
    EXPECT_EQ(TryStrToInt64(QStringLiteral("9223372036854775808")), std::nullopt);
}
