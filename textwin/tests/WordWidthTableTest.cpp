/*
 * Checks a table that maps pieces of text to widths. Keys match as whole strings, exactly as
 * inserted, and the result of Find, not the width, tells whether an entry exists.
 */
#include "textwin/WordWidthTable.h"

#include <QString>

#include <gtest/gtest.h>

TEST(WordWidthTable, FindsWhatWasInsertedAndNothingElse)
{
    TWordWidthTable table;
    int width = -1;
    EXPECT_FALSE(table.Find(u"LORD", width));
    table.Insert(u"LORD", 41);
    table.Insert(u"LORD,", 44);
    // An empty key with width 0 is a proper entry, so a width of 0 can't be read as "not found".
    table.Insert(u"", 0);
    table.Insert(u" ", 4);
    ASSERT_TRUE(table.Find(u"LORD", width));
    EXPECT_EQ(width, 41);
    ASSERT_TRUE(table.Find(u"LORD,", width));
    EXPECT_EQ(width, 44);
    ASSERT_TRUE(table.Find(u"", width));
    EXPECT_EQ(width, 0);
    ASSERT_TRUE(table.Find(u" ", width));
    EXPECT_EQ(width, 4);
    // Case and length both matter: neither another spelling nor a mere prefix of a key may match.
    EXPECT_FALSE(table.Find(u"Lord", width));
    EXPECT_FALSE(table.Find(u"LOR", width));
    EXPECT_EQ(table.Count(), 4);
}

TEST(WordWidthTable, LooksUpByAViewIntoALongerLine)
{
    TWordWidthTable table;
    const QString line = QStringLiteral("Blessed is the man that walketh not");
    // Characters 8 and 9 of the line are "is".
    table.Insert(QStringView(line).mid(8, 2), 11);
    int width = 0;
    ASSERT_TRUE(table.Find(u"is", width));
    EXPECT_EQ(width, 11);
    EXPECT_FALSE(table.Find(QStringView(line).mid(8, 3), width));   // "is " is another word
}

TEST(WordWidthTable, KeepsEveryEntryWhileItGrows)
{
    TWordWidthTable table;
    constexpr int Words = 20000;   // several times the first size of the table
    // Base 36 gives each number its own short key, 19999 being "ffj". The strings are temporaries,
    // so the table has to keep its own copy of the text.
    for (int i = 0; i < Words; ++i)
        table.Insert(QString::number(i, 36), i);
    EXPECT_EQ(table.Count(), Words);
    for (int i = 0; i < Words; ++i) {
        int width = -1;
        ASSERT_TRUE(table.Find(QString::number(i, 36), width)) << i;
        ASSERT_EQ(width, i);
    }
    int width = -1;
    EXPECT_FALSE(table.Find(u"not-a-number", width));
}

TEST(WordWidthTable, HebrewAndMarkersAreOrdinaryKeys)
{
    TWordWidthTable table;
    const QString hebrew = QString::fromUtf8("\u05D1\u05B0\u05BC\u05E8\u05B5\u05D0\u05E9\u05B4\u05C1\u05D9\u05EA");
    const QString consonants = QString::fromUtf8("\u05D1\u05E8\u05D0\u05E9\u05D9\u05EA");
    table.Insert(hebrew, 70);
    int width = 0;
    ASSERT_TRUE(table.Find(hebrew, width));
    EXPECT_EQ(width, 70);
    // The same word without its vowel points is a different key; nothing is folded or stripped.
    EXPECT_FALSE(table.Find(consonants, width));
}
