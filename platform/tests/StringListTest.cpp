/*
 * Pins down the behaviour of TStringList that callers can rely on: line splitting and joining,
 * lookup, sorted insertion, sorting, editing and name=value lines. Each test builds its own list,
 * and most compare the whole content through Lines, so a wrong order shows up as well as a wrong
 * line.
 */
#include "platform/StringList.h"

#include <gtest/gtest.h>

namespace {

QStringList Lines(const TStringList &list) { return list.ToQStringList(); }

TEST(StringList, TextJoinsEveryLineWithCrLf)
{
    TStringList list;
    EXPECT_EQ(list.Text(), QString());
    list.Add("a");
    list.Add("");
    // The last line gets its CR LF too, so the empty second line shows as a second pair.
    EXPECT_EQ(list.Text(), QString("a\r\n\r\n"));
}

// An ending closes a line and does not open another, so "a\r\n" is one line and "\n" is one empty
// line. LF followed by CR is no pair: "a\n\rb" has two endings and an empty line between them.
TEST(StringList, SetTextSplitsAtEachKindOfLineEnd)
{
    struct Case {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case &c : cases) {
        TStringList list;
        list.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringList, UnsortedIndexOfIgnoresCaseUnlessCaseSensitive)
{
    TStringList list;
    list.Add("Alpha");
    list.Add("beta");
    EXPECT_EQ(list.IndexOf("ALPHA"), 0);
    list.SetCaseSensitive(true);
    EXPECT_EQ(list.IndexOf("ALPHA"), -1);
    EXPECT_EQ(list.IndexOf("beta"), 1);
}

TEST(StringList, SortedListInsertsInOrderAndIgnoresDuplicates)
{
    TStringList list;
    list.SetSorted(true);
    list.Add("pear");
    list.Add("Apple");
    list.Add("banana");
    // -1 tells the caller that the duplicate was dropped; it matches "Apple" because case is
    // ignored.
    EXPECT_EQ(list.Add("APPLE"), -1);
    EXPECT_EQ(Lines(list), QStringList({"Apple", "banana", "pear"}));
    int index = -1;
    EXPECT_TRUE(list.Find("BANANA", index));
    EXPECT_EQ(index, 1);
    // A miss still sets the index, to the place where the line would go: "cherry" belongs between
    // "banana" at 1 and "pear" at 2.
    EXPECT_FALSE(list.Find("cherry", index));
    EXPECT_EQ(index, 2);
    // A caller-chosen position could break the order, so a sorted list refuses Insert.
    EXPECT_THROW(list.Insert(0, "x"), std::logic_error);
}

TEST(StringList, SortedAcceptingDuplicatesKeepsThem)
{
    TStringList list;
    list.SetDuplicates(TDuplicates::dupAccept);
    list.SetSorted(true);
    list.Add("b");
    list.Add("a");
    list.Add("b");
    EXPECT_EQ(Lines(list), QStringList({"a", "b", "b"}));
    list.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(list.Add("a"), std::runtime_error);
}

TEST(StringList, CaseSensitiveSortIsOrdinal)
{
    TStringList list;
    list.SetCaseSensitive(true);
    // The code points decide: capitals (A is 65) come before small letters (a is 97), and U+00E9
    // follows them all.
    list.SetLines({"b", "a", "B", "\u00e9", "A"});
    list.Sort();
    EXPECT_EQ(Lines(list), QStringList({"A", "B", "a", "b", "\u00e9"}));
}

TEST(StringList, CustomSortKeepsObjectsWithTheirLines)
{
    TStringList list;
    list.AddObject("c", 3);
    list.AddObject("a", 1);
    list.AddObject("b", 2);
    list.CustomSort([](const TStringList &l, int i, int j) { return TStringList::CompareStr(l[i], l[j]); });
    EXPECT_EQ(Lines(list), QStringList({"a", "b", "c"}));
    EXPECT_EQ(list.Objects(0), 1);
    EXPECT_EQ(list.Objects(2), 3);
}

TEST(StringList, EditingOperations)
{
    TStringList list;
    list.SetLines({"a", "b", "c"});
    // Step by step: a x b c, then x b c after the delete, c b x after the exchange, and b c x
    // after the move.
    list.Insert(1, "x");
    list.Delete(0);
    list.Exchange(0, 2);
    list.Move(0, 1);
    EXPECT_EQ(Lines(list), QStringList({"b", "c", "x"}));
    EXPECT_THROW(list.Delete(3), std::out_of_range);
    EXPECT_THROW(list[-1], std::out_of_range);
    list.SetCapacity(100);
    EXPECT_EQ(list.Capacity(), 100);
}

TEST(StringList, NameValueLines)
{
    TStringList list;
    list.SetLines({"Public=/data", "User_ann=/home/ann", "plain"});
    EXPECT_EQ(list.Values("public"), QString("/data"));
    EXPECT_EQ(list.Names(1), QString("User_ann"));
    // A line without "=" has no name, so it is not found even by its whole text.
    EXPECT_EQ(list.IndexOfName("plain"), -1);
}

} // namespace
