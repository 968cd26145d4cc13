/*
 * Pins down the list helpers in Common: membership lookups, dictionary entry lookup, the hit
 * counter lines, array editing and sorting. The tests build small lists in memory and compare
 * returned indices with positions in the literals, so reordering a literal changes the expected
 * numbers. State is local to each test, except for the shell service hooks, which one test
 * installs and must reset before it ends.
 */
#include "core/Common.h"
#include "core/Services.h"
#include "core/StrngLst.h"

#include <gtest/gtest.h>

namespace CommonListsTestUnit {

using namespace Common;

namespace {
// Line order is kept, so an index in an expectation is the position in the literal. The caller
// owns the list.
std::unique_ptr<TStringList> MakeList(const QStringList &lines)
{
    auto list = std::make_unique<TStringList>();
    list->AddStrings(lines);
    return list;
}
} // namespace

TEST(CommonLists, Membership)
{
    const QList<QChar> chars{u'a', u'b', u'c'};
    EXPECT_TRUE(IsItemInList(QChar(u'b'), chars, 2));
    // The last argument is an inclusive index: "c" sits at 2, so a limit of 1 hides it.
    EXPECT_FALSE(IsItemInList(QChar(u'c'), chars, 1)); // only up to High
    EXPECT_EQ(IsItemInListIndex(QChar(u'c'), chars, 2), 2);
    EXPECT_EQ(IsItemInListIndex(QChar(u'x'), chars, 2), -1);
    EXPECT_TRUE(IsItemInList(5, QList<int>{1, 5}, 1));
    EXPECT_FALSE(IsItemInList(7, QList<int>{1, 5}, 1));

    const QStringList sorted{QStringLiteral("Apple"), QStringLiteral("Banana"), QStringLiteral("Cherry"), QStringLiteral("Date"),
                             QStringLiteral("Fig")};
    // On sorted input both values of the flag must give the same index.
    for (int i = 0; i < sorted.size(); ++i) {
        EXPECT_EQ(IsItemInListIndex(sorted[i], sorted, 4, true), i);
        EXPECT_EQ(IsItemInListIndex(sorted[i], sorted, 4, false), i);
    }
    // "Coconut" would fall between "Cherry" and "Date", so the miss happens inside the range and
    // not at an end.
    EXPECT_EQ(IsItemInListIndex(QStringLiteral("Coconut"), sorted, 4, true), -1);
    EXPECT_EQ(IsItemInListIndex(QStringLiteral("apple"), sorted, 4, true), -1);
    // A limit of -1 means an empty range, so even an item that is present is not found.
    EXPECT_EQ(IsItemInListIndex(QStringLiteral("Apple"), sorted, -1, true), -1);
    EXPECT_EQ(IsItemInListIndex(QStringLiteral("Apple"), QStringList(), -1, false), -1);
    // The Text variants ignore case with either flag value, unlike the exact lookups above, where
    // "apple" misses "Apple".
    EXPECT_EQ(IsItemInListIndexText(QStringLiteral("cherry"), sorted, 4, true), 2);
    EXPECT_EQ(IsItemInListIndexText(QStringLiteral("FIG"), sorted, 4, false), 4);
    EXPECT_TRUE(IsItemInListText(QStringLiteral("date"), sorted, 4, true));
    EXPECT_TRUE(IsItemInList(QStringLiteral("Fig"), sorted, 4, true));

    auto list = MakeList({QStringLiteral("x"), QStringLiteral("y")});
    EXPECT_EQ(IsItemInListIndex(QStringLiteral("y"), *list, true), 1);
    EXPECT_FALSE(IsItemInList(QStringLiteral("Y"), *list, false));
}

TEST(CommonLists, LocateItemAndString)
{
    auto lines = MakeList({QStringLiteral("Aaron"), QStringLiteral(" son of Amram"), QStringLiteral("Abel"),
                           QStringLiteral(" a shepherd"), QStringLiteral(" second line"), QStringLiteral("Abraham, father"),
                           QStringLiteral(" of many"), QStringLiteral("Isaac"), QStringLiteral("Jacob?")});
    // A line starting with a space continues the entry above it, so the search walks back from 4
    // over 3 to the head line "Abel" at 2.
    EXPECT_EQ(LocateItem(*lines, 4), 2);
    EXPECT_EQ(LocateItem(*lines, 2), 2);
    auto continuation = MakeList({QStringLiteral(" a"), QStringLiteral(" b")});
    // With no head line above, the starting index comes back unchanged.
    EXPECT_EQ(LocateItem(*continuation, 1), 1);

    EXPECT_EQ(LocateString(VSN, 0, *lines, QStringLiteral("Abel")), 2);
    EXPECT_EQ(LocateString(VSN, 0, *lines, QStringLiteral("aaron")), 0);
    EXPECT_EQ(LocateString(VSN, 0, *lines, QStringLiteral("Abraham")), 5); // single-token key: first token of the entry
    EXPECT_EQ(LocateString(VSN, 0, *lines, QStringLiteral("isaac")), 7);
    EXPECT_EQ(LocateString(VSN, 0, *lines, QStringLiteral("jacob")), 8);   // "?" is a blank in entries
    // A miss is only required to be not positive. Since 0 is also the index of the first entry and
    // the result for an empty list or key, callers can't read 0 alone as a match.
    EXPECT_LE(LocateString(VSN, 0, *lines, QStringLiteral("Adam")), 0);
    EXPECT_EQ(LocateString(VSN, 0, TStringList(), QStringLiteral("x")), 0);
    EXPECT_EQ(LocateString(VSN, 0, *lines, QString()), 0);

    // The system dictionary reduces each head line before comparing.
    Services::Shell.IsSystemDictionary.Set([](TNoteType, TNotePtr) { return true; });
    // Cutting two characters turns "2 beta" into "beta", which is what the key is compared with.
    Services::Shell.SystemDictionaryEntry.Set([](const QString &line) { return line.mid(2); });
    auto system = MakeList({QStringLiteral("1 alpha"), QStringLiteral("2 beta"), QStringLiteral("3 gamma")});
    EXPECT_EQ(LocateString(GRK, 0, *system, QStringLiteral("beta")), 1);
    // The hooks are shared, so leaving them set would make later lookups treat their lists as
    // system dictionaries too.
    Services::Shell.IsSystemDictionary.Reset();
    Services::Shell.SystemDictionaryEntry.Reset();
}

TEST(CommonLists, AddToList)
{
    TStringList lines;
    // False means a new line was added, true that an existing one was counted up.
    EXPECT_FALSE(AddToList(lines, QStringLiteral("Gen1"), QStringLiteral("word")));
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines[0], QStringLiteral("10 # \"word\"      * Gen1                "));
    EXPECT_TRUE(AddToList(lines, QStringLiteral("Gen1"), QStringLiteral("other")));
    // The entry is matched by its reference: the number rises from 10 to 11, the first word stays
    // although "other" was passed, and the trailing padding goes.
    EXPECT_EQ(lines[0], QStringLiteral("11 # \"word\"      * Gen1"));
    EXPECT_TRUE(AddToList(lines, QStringLiteral("Gen1"), QStringLiteral("other")));
    EXPECT_EQ(lines[0], QStringLiteral("12 # \"word\"      * Gen1"));
    EXPECT_FALSE(AddToList(lines, QStringLiteral("Exo2"), QStringLiteral("a long phrase")));
    // A phrase wider than the padded column is not cut; one space still separates it from the
    // asterisk.
    EXPECT_EQ(lines[1], QStringLiteral("10 # \"a long phrase\" * Exo2                "));
    EXPECT_EQ(lines.Count(), 2);
}

TEST(CommonLists, Arrays)
{
    TAltVersion alt;
    GrowArray(alt, 5);
    EXPECT_EQ(alt.size(), 5);
    TAltVersion three{1, 2, 3};
    // Only the empty array reached the requested length; this one, holding three items, grows by a
    // single slot to 4.
    GrowArray(three, 5);
    EXPECT_EQ(three.size(), 4);
    DeleteArrayItem(three, 0);
    // The trailing 0 is the slot added by the growth above, shifted down by the deletion.
    EXPECT_EQ(three, (TAltVersion{2, 3, 0}));
    TAltVersion one{9};
    DeleteArrayItem(one, 0);
    EXPECT_TRUE(one.isEmpty());
    TAltVersion copy;
    AssignAltVersion(copy, three);
    EXPECT_EQ(copy, three);

    TVerseListArray list{2, 10, 20};
    ConcatenateVerseList(list, TVerseListArray{1, 30});
    // Element 0 holds the number of entries after it, so 2 and 1 add up to 3 and the second list's
    // own count is not copied.
    EXPECT_EQ(list, (TVerseListArray{3, 10, 20, 30}));
    EXPECT_EQ(CopyList(list), list);
    EXPECT_EQ(CopyList(QStringList{QStringLiteral("a")}), QStringList{QStringLiteral("a")});
    int a = 1, b = 2;
    Exchange(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(CommonLists, Sorting)
{
    auto lines = MakeList({QStringLiteral("pear"), QStringLiteral("Apple"), QStringLiteral("banana")});
    lines->PutObject(0, 7);
    // The second argument is the index of a line to follow, and the result is its new place:
    // "pear" goes from 0 to 2. An index of -1 stays -1.
    EXPECT_EQ(SortStrings(*lines, 0), 2);
    EXPECT_EQ(lines->ToQStringList(), (QStringList{QStringLiteral("Apple"), QStringLiteral("banana"), QStringLiteral("pear")}));
    EXPECT_EQ(lines->Objects(2), 7); // objects travel with their lines
    EXPECT_EQ(SortStrings(*lines, -1), -1);
    auto single = MakeList({QStringLiteral("x")});
    EXPECT_EQ(SortStrings(*single, 0), 0);

    QStringList items{QStringLiteral("b "), QStringLiteral("a"), QStringLiteral("b")};
    SortStringArray(items);
    // "b " and "b" end up as one entry, so trailing blanks and duplicates are both dropped.
    EXPECT_EQ(items, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    QStringList names{QStringLiteral("b.txt"), QStringLiteral("A.txt"), QStringLiteral("a.txt")};
    SortFileNames(names);
    // Names differing only in case are both kept, and their order relative to each other is left
    // open.
    EXPECT_EQ(names.size(), 3);
    EXPECT_EQ(names[2], QStringLiteral("b.txt"));
    // The limit is inclusive, so 1 yields two strings out of three.
    EXPECT_EQ(SortArrayOfStrings(QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}, 1),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Two lists from this test are still alive here, so plain string lists must not add to this
    // count.
    EXPECT_EQ(StrngLst::RegisteredCount(), 0);
}

} // namespace CommonListsTestUnit
