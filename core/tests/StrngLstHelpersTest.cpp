/*
 * Covers functions that work on whole string lists: measuring, copying, searching, sorting,
 * dropping duplicates and tidying blank lines, first in memory and then on note files. The return
 * values do not all point the same way. The duplicate removers answer true where they dropped a
 * line, while the DeleteExtraneousLines functions answer true when nothing needed tidying. Lists
 * returned by ToStringList are entered in a register under an owner name and have to be released
 * through TStringListFreeAndNil, whereas the lists the tests make themselves are not registered.
 */
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace StrngLstHelpersTestUnit {

using namespace StrngLst;

namespace {
// The unique_ptr owns the list and frees it with the test. Lists made here stay out of the
// register, which the count of 0 in the first test relies on.
std::unique_ptr<TStringList> MakeList(const QStringList &lines)
{
    auto list = std::make_unique<TStringList>();
    list->AddStrings(lines);
    return list;
}
QStringList Lines(const TStringList &list) { return list.ToQStringList(); }
} // namespace

TEST(StrngLstHelpers, SizesAndCopies)
{
    TStringList empty;
    EXPECT_EQ(LengthOf(empty), 0);
    auto oneEmpty = MakeList({QString()});
    // Each line counts with two more characters for its line end, so one empty line measures 2,
    // and "ab" with "c" gives 2 + 2 + 1 + 2 = 7.
    EXPECT_EQ(LengthOf(*oneEmpty), 2);
    auto two = MakeList({QStringLiteral("ab"), QStringLiteral("c")});
    EXPECT_EQ(LengthOf(*two), 7);

    TStringList grown;
    GrowStringList(grown);
    AddStringToHugeStringList(grown, QStringLiteral("x"));
    // Growing makes room but adds no lines, so the one added string is the only one counted.
    EXPECT_EQ(grown.Count(), 1);

    TStringList dest;
    dest.Add(QStringLiteral("old"));
    CopyStrings(*two, dest);
    // The copy replaces what dest held: "old" is gone and not merely followed by the new lines.
    EXPECT_EQ(Lines(dest), Lines(*two));
    EXPECT_TRUE(CompareStrings(dest, *two));
    // Only the case of one letter differs, and that is enough to make the lists unequal.
    dest.Put(1, QStringLiteral("C"));
    EXPECT_FALSE(CompareStrings(dest, *two));
    EXPECT_FALSE(CompareStrings(empty, *two));

    TStringList appended;
    AppendStringToStringList(QStringLiteral("a\r\nb\nc"), appended);
    EXPECT_EQ(Lines(appended), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // None of the helpers above may leave a list in the register. The count is not tied to this
    // test, so a registered list that an earlier test in the same process forgot to free would
    // show up here.
    EXPECT_EQ(RegisteredCount(), 0);
}

TEST(StrngLstHelpers, InsertAndFind)
{
    auto source = MakeList({QStringLiteral("x"), QStringLiteral("y")});
    auto dest = MakeList({QStringLiteral("a"), QStringLiteral("b")});
    // Positions out of range are clamped: -5 inserts at the front and 99 at the end.
    TStringListInsertStrings(*source, *dest, -5);
    EXPECT_EQ(Lines(*dest), (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("a"), QStringLiteral("b")}));
    TStringListInsertStrings(*source, *dest, 99);
    EXPECT_EQ(dest->Count(), 6);
    // The list is now x, y, a, b, x, y. Inserting at 3 gives x, y, a, x, y, b, x, y, so the source
    // lines keep their order.
    TStringListInsertStrings(*source, *dest, 3);
    EXPECT_EQ((*dest)[3], QStringLiteral("x"));
    EXPECT_EQ((*dest)[4], QStringLiteral("y"));

    auto lines = MakeList({QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("gamma")});
    // This search finds part of a line, "et" inside "Beta", and returns an index from 0 with -1
    // for none. IsItemInStringList wants the whole line. Both respect case.
    EXPECT_EQ(FindLineInStringList(QStringLiteral("et"), *lines), 1);
    EXPECT_EQ(FindLineInStringList(QStringLiteral("BETA"), *lines), -1);
    EXPECT_TRUE(IsItemInStringList(QStringLiteral("Beta"), *lines));
    EXPECT_FALSE(IsItemInStringList(QStringLiteral("beta"), *lines));
    EXPECT_EQ(GetLineInStringList(*lines, 2), QStringLiteral("gamma"));
    // An index out of range yields an empty string, so a caller cannot tell it from a line that is
    // really empty.
    EXPECT_EQ(GetLineInStringList(*lines, 3), QString());
    EXPECT_EQ(GetLineInStringList(*lines, -1), QString());
}

TEST(StrngLstHelpers, CleanUpAndArrays)
{
    auto lines = MakeList({QStringLiteral("a\r\nb"), QStringLiteral("  "), QStringLiteral("//* note"), QStringLiteral("c")});
    FormatNewLines(*lines);
    EXPECT_EQ(lines->Count(), 5);
    DeleteBlankLines(*lines);
    DeleteIgnoreLines(*lines);
    EXPECT_EQ(Lines(*lines), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));

    QStringList items;
    ToStringDynArray(*lines, items);
    EXPECT_EQ(items, Lines(*lines));
    // The second argument is the last index to take, not a number of items: 1 gives two lines.
    TStringList *fromArray = ToStringList(items, 1);
    EXPECT_EQ(Lines(*fromArray), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(RegisteredOwners().contains(QStringLiteral("StrngLst.ToStringList:Result-1")));
    // The name for the release is given without the -1 that the register shows.
    TStringListFreeAndNil(QStringLiteral("StrngLst.ToStringList:Result"), fromArray);
    TStringList *whole = ToStringList(items);
    EXPECT_EQ(whole->Count(), 3);
    TStringListFreeAndNil(QStringLiteral("StrngLst.ToStringList:Result"), whole);
}

TEST(StrngLstHelpers, Orders)
{
    EXPECT_EQ(StringCompare(QStringLiteral("ab"), QStringLiteral("ab")), 0);
    // Past the end of the shorter text a character counts as 0, so the result is 0 minus the code
    // of "c". The size of the result is a difference of codes; for ordering only its sign matters.
    EXPECT_EQ(StringCompare(QStringLiteral("ab"), QStringLiteral("abc")), -int(u'c'));
    // Plain comparison goes by character code, where "B" (66) comes before "a" (97). The Text
    // variant ignores case and turns this pair round.
    EXPECT_LT(StringCompare(QStringLiteral("B"), QStringLiteral("a")), 0);
    EXPECT_GT(StringCompareText(QStringLiteral("B"), QStringLiteral("a")), 0);
    EXPECT_EQ(StringCompareText(QStringLiteral("\u00C9"), QStringLiteral("\u00E9")), 0);
    auto unsorted = MakeList({QStringLiteral("b"), QStringLiteral("a")});
    // The answer is 1 for a list out of order and -1 for one already in order. Both are non-zero,
    // so it must not be used as a truth value.
    EXPECT_EQ(IsSortRequired(*unsorted), 1);
    auto sorted = MakeList({QStringLiteral("B"), QStringLiteral("a")});
    EXPECT_EQ(IsSortRequired(*sorted), -1);
    EXPECT_EQ(IsSortTextRequired(*sorted), 1);
}

TEST(StrngLstHelpers, SortAndCheckShowsProgress)
{
    auto list = MakeList({QStringLiteral("c"), QStringLiteral("B"), QStringLiteral("a")});
    EXPECT_TRUE(SortAndCheckStringList(*list));
    EXPECT_EQ(Lines(*list), (QStringList{QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_TRUE(SortAndCheckStringListText(*list));
    EXPECT_EQ(Lines(*list), (QStringList{QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("c")}));

    // The numbers are strings added in descending order, and they are sorted as text, so "10"
    // comes before "2". A list of 30000 is long enough for the progress callback to be called.
    TStringList big;
    for (int i = 30000; i > 0; --i)
        big.Add(QString::number(i));
    QStringList shown;
    EXPECT_TRUE(SortAndCheckStringList(big, [&](const QString &text) { shown.append(text); }, QStringLiteral("Numbers")));
    // Stops the test before first() is called on an empty list, which QList does not allow.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), QStringLiteral("Sort: 1 Numbers"));
    EXPECT_EQ(IsSortRequired(big), -1);
}

TEST(StrngLstHelpers, Duplicates)
{
    auto exact = MakeList({QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_TRUE(DeleteDuplicates(*exact));
    QStringList kept = Lines(*exact);
    // Sorted here so that the test does not depend on the order in which the remaining lines come
    // back.
    kept.sort();
    EXPECT_EQ(kept, (QStringList{QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("b")}));
    // Telling "A" from "a" needs an exact comparison, but the list must not come back set to
    // case-sensitive.
    EXPECT_FALSE(exact->CaseSensitive());

    auto folded = MakeList({QStringLiteral("apple"), QStringLiteral("Apple")});
    EXPECT_TRUE(DeleteDuplicatesText(*folded));
    EXPECT_EQ(folded->Count(), 1);

    auto blanks = MakeList({QStringLiteral("x"), QStringLiteral(" "), QStringLiteral("y"), QStringLiteral("X")});
    EXPECT_TRUE(DeleteDuplicatesTextAndSort(*blanks));
    // A blank line sorts first and only later blank lines are dropped.
    EXPECT_EQ(Lines(*blanks), (QStringList{QStringLiteral(" "), QStringLiteral("x"), QStringLiteral("y")}));

    // A single line cannot have a duplicate, and both functions answer false.
    auto one = MakeList({QStringLiteral("x")});
    EXPECT_FALSE(DeleteDuplicates(*one));
    EXPECT_FALSE(DeleteDuplicatesText(*one));
}

TEST(StrngLstHelpers, DeleteExtraneousLines)
{
    auto note = MakeList({QStringLiteral("Heading"), QString(), QStringLiteral("   "), QString(), QStringLiteral("Text  ")});
    // False means that something was changed. The three blank lines, one of them made of spaces,
    // shrink to a single empty one, and the spaces after "Text" go. The second call finds nothing
    // left to do and answers true.
    EXPECT_FALSE(DeleteExtraneousLines(*note));
    EXPECT_EQ(Lines(*note), (QStringList{QStringLiteral("Heading"), QString(), QStringLiteral("Text")}));
    EXPECT_TRUE(DeleteExtraneousLines(*note));

    auto flow = MakeList({QString(), QStringLiteral("a"), QStringLiteral("b"), QString(), QStringLiteral("\\page"),
                          QString(), QStringLiteral("c"), QStringLiteral("\\-"), QStringLiteral("\\-"), QStringLiteral("!!"),
                          QStringLiteral("d"), QString()});
    // Empty lines at the start, at the end and on both sides of \page are removed. The second \-
    // and the !! leave one empty line between \- and "d".
    EXPECT_FALSE(DeleteExtraneousLines(*flow));
    EXPECT_EQ(Lines(*flow), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("\\page"), QStringLiteral("c"),
                                         QStringLiteral("\\-"), QString(), QStringLiteral("d")}));

    // A single empty line between text lines is left alone, so this list passes unchanged.
    auto indent = MakeList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("\\&x"), QString(), QStringLiteral("c")});
    EXPECT_TRUE(DeleteExtraneousLines(*indent));
    EXPECT_EQ(indent->Count(), 5);
}

TEST(StrngLstHelpers, DeleteExtraneousLinesInNotes)
{
    const QString dir = KyvTest::ScratchDir(QStringLiteral("extraneous"));
    const QString file = dir + QStringLiteral("/Notes.B01");
    // Two notes; the second has a run of empty lines.
    ASSERT_TRUE(KyvTest::WriteAll(file, QByteArray("00001 <2024/01/02 10:11>\r\n Text one\r\n"
                                                   "00002 <2024/01/02 10:12>\r\n Head\r\n\r\n\r\n\r\n Body\r\n")));
    // A time well in the past: a rewrite that did not put the old time back would leave the
    // current one and be noticed.
    const QDateTime stamp = QDateTime(QDate(2020, 5, 6), QTime(7, 8, 10));
    {
        // The inner block closes this handle before the file is rewritten, so that a late close
        // cannot touch the file again.
        QFile stamped(file);
        ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
        ASSERT_TRUE(stamped.setFileTime(stamp, QFileDevice::FileModificationTime));
    }

    // Three empty lines between Head and Body become one, and the false result reports the change.
    // The first note must come through byte for byte.
    EXPECT_FALSE(DeleteExtraneousLinesInNotes(file));
    const QByteArray cleaned = KyvTest::ReadAll(file);
    EXPECT_TRUE(cleaned.contains(" Head\r\n\r\n Body")) << cleaned.constData();
    EXPECT_FALSE(cleaned.contains("\r\n\r\n\r\n"));
    EXPECT_TRUE(cleaned.contains("00001 <2024/01/02 10:11>\r\n Text one\r\n"));
    // Compared in whole seconds, since file systems differ in how finely they store times.
    EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
    EXPECT_TRUE(DeleteExtraneousLinesInNotes(file));

    // A UTF-8 note file keeps its letters (no DOS table on Unicode text).
    const QString unicode = dir + QStringLiteral("/Notes.B02");
    // Two empty lines, one too many, make sure the file is really rewritten. Without a change the
    // letters would prove nothing.
    ASSERT_TRUE(KyvTest::WriteAll(unicode, QByteArray("\xEF\xBB\xBF" "00001 x\r\n \xC3\xA1\xC3\xBF\r\n\r\n\r\n end\r\n")));
    EXPECT_FALSE(DeleteExtraneousLinesInNotes(unicode));
    TStringList reread;
    ASSERT_TRUE(LoadFromFileExtended(reread, unicode));
    EXPECT_EQ(reread.ToQStringList(), (QStringList{QStringLiteral("00001 x"), QString::fromUtf16(u" \u00E1\u00FF"), QString(),
                                                   QStringLiteral(" end")}));

    // An empty file goes, and so does its folder when nothing else is left.
    const QString emptyDir = KyvTest::ScratchDir(QStringLiteral("extraneous-empty"));
    const QString empty = emptyDir + QStringLiteral("/Notes.B03");
    ASSERT_TRUE(KyvTest::WriteAll(empty, QByteArray()));
    EXPECT_TRUE(DeleteExtraneousLinesInNotes(empty));
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_FALSE(QFileInfo::exists(emptyDir));
    // A missing file counts as nothing to tidy and gives true, the same answer as for the empty
    // file that was deleted.
    EXPECT_TRUE(DeleteExtraneousLinesInNotes(dir + QStringLiteral("/missing")));
}

} // namespace StrngLstHelpersTestUnit
