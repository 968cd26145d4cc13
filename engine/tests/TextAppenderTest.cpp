// The append buffers of the verse builder: what they write, past their first
// room, and the string's length when the appender goes.
#include "engine/TextAppender.h"

#include <gtest/gtest.h>

#include <algorithm>

// Checks that an appender adds to the end of an existing string and grows when its first room runs
// out, and that a piece collects text and can be reused. Each appender lives in its own block,
// because the string is compared only after the appender has gone.
TEST(TextAppenderTest, AppendsAfterTheTextAlreadyThereAndCutsToTheLengthWritten)
{
    QString text = QStringLiteral("||");
    {
        TTextAppender out(text, 64);
        EXPECT_FALSE(out.IsEmpty());
        EXPECT_EQ(out.Back(), QChar(u'|'));
        out.Append(QStringView(u"In"));
        out.Append(QChar(u' '));
        out.Append(QStringView(u"the beginning"));
        EXPECT_EQ(out.Back(), QChar(u'g'));
    }
    EXPECT_EQ(text, QStringLiteral("||In the beginning"));
}

TEST(TextAppenderTest, GrowsPastItsFirstRoom)
{
    QString text;
    QString expected;
    {
        // Room for one character against the 1890 written below, so the buffer has to grow on the
        // way.
        TTextAppender out(text, 1);
        EXPECT_TRUE(out.IsEmpty());
        for (int i = 0; i < 500; ++i) {
            const QString word = QString::number(i);
            out.Append(word);
            out.Append(QChar(u' '));
            expected += word + u' ';
        }
    }
    EXPECT_EQ(text, expected);
}

TEST(TextAppenderTest, NothingAppendedLeavesTheTextAsItWas)
{
    QString text = QStringLiteral("abc");
    // Shares its characters with text under Qt's copy on write, so an appender that wrote without
    // detaching would change it too.
    const QString shared = text;
    { TTextAppender out(text, 100); }
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_EQ(shared, QStringLiteral("abc"));
}

TEST(TextAppenderTest, PieceIsReusedAfterClearing)
{
    TTextPiece piece;
    EXPECT_TRUE(piece.IsEmpty());
    piece.Append(QStringView(u"Jesus"));
    piece.Append(QChar(u','));
    EXPECT_EQ(piece.View(), QStringView(u"Jesus,"));
    EXPECT_EQ(piece.Size(), 6);
    EXPECT_EQ(piece.At(0), QChar(u'J'));
    piece.Clear();
    EXPECT_TRUE(piece.IsEmpty());
    const QString longWord(300, QChar(u'x'));
    piece.Append(longWord);
    EXPECT_EQ(piece.View(), QStringView(longWord));
    piece.Assign(QStringView(u"wept"));
    EXPECT_EQ(piece.View(), QStringView(u"wept"));
    // Begin and End allow writing in place, so the length stays at 4.
    std::replace(piece.Begin(), piece.End(), u'e', u'E');
    EXPECT_EQ(piece.View(), QStringView(u"wEpt"));
}
