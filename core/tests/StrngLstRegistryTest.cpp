/*
 * Checks the registry that gives a tag and a number to string lists as they are created, and the
 * report of lists still live at shut-down. A test creates lists, frees them with or without naming
 * the tag, and compares the registered tags, which stand in creation order. The registry is held
 * in a scope that starts empty, and messages are recorded, so both can be checked exactly. Tests
 * of the report file first call DebugFolder, whose setting is undone after the test.
 */
#include "core/KyvTypes.h"
#include "core/debug.h"
#include "core/tests/FileTestSupport.h"
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

class StrngLstRegistry : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Runs after each test, including those that never called DebugFolder, so finalization
        // also happens without a matching initialization.
        KyvTypes::UDPath.clear();
        debug::FinalizationDebug();
    }
    // The debug folder in a scratch folder.
    QString DebugFolder()
    {
        const QString folder = KyvTest::ScratchDir("debug");
        // The setting ends in a slash, while the returned folder does not: callers add their own
        // slash before a file name.
        KyvTypes::UDPath = folder + "/";
        debug::InitializationDebug();
        return folder;
    }
    StrngLst::TScopedEmptyRegistry registry;
    FileTest::FastRetries reports;
};

TEST_F(StrngLstRegistry, NumbersCountTheLiveListsOfATag)
{
    TStringList *first = StrngLst::TStringListCreate("A.B:L");
    TStringList *second = StrngLst::TStringListCreate("A.B:L");
    EXPECT_EQ(StrngLst::RegisteredOwners(), QStringList({"A.B:L-1", "A.B:L-2"}));
    StrngLst::TStringListFreeAndNil("A.B:L", first);
    EXPECT_EQ(first, nullptr);
    TStringList *third = StrngLst::TStringListCreate("A.B:L");
    // The number is the count of live lists at creation, not a unique id. With one list left, the
    // third gets 1 + 1 = 2, the same as the second.
    EXPECT_EQ(StrngLst::RegisteredOwners(), QStringList({"A.B:L-2", "A.B:L-2"}));
    StrngLst::TStringListFreeAndNil("A.B:L", second);
    StrngLst::TStringListFreeAndNil(third);
    EXPECT_EQ(StrngLst::RegisteredCount(), 0);
}

TEST_F(StrngLstRegistry, LongerTagsBeginningWithTheOwnerCountToo)
{
    TStringList *longer = StrngLst::TStringListCreate("A.B:Lines");
    TStringList *shorter = StrngLst::TStringListCreate("A.B:L");
    // Counting goes by how a tag begins: "A.B:Lines-1" starts with "A.B:L", so the first list of
    // the shorter tag already gets 2.
    EXPECT_EQ(StrngLst::RegisteredOwners().last(), QString("A.B:L-2"));
    StrngLst::TStringListFreeAndNil(longer);
    StrngLst::TStringListFreeAndNil(shorter);
}

TEST_F(StrngLstRegistry, NewListsHaveTheUtf8DefaultEncoding)
{
    TStringList *list = StrngLst::TStringListCreate("T.Enc:L");
    EXPECT_EQ(list->DefaultEncoding(), TTextEncoding::Utf8);
    StrngLst::TStringListFreeAndNil(list);
}

TEST_F(StrngLstRegistry, BlankOwnerRaises)
{
    EXPECT_THROW(StrngLst::TStringListCreate("  "), SystemError);
    EXPECT_EQ(StrngLst::RegisteredCount(), 0);
    TStringList *list = StrngLst::TStringListCreate("T.Blank:L");
    EXPECT_THROW(StrngLst::TStringListFreeAndNil("", list), SystemError);
    // The refused free left the list alive and registered, so it still has to be freed here, this
    // time by its pointer.
    StrngLst::TStringListFreeAndNil(list);
}

TEST_F(StrngLstRegistry, FreeingNullDoesNothing)
{
    TStringList *list = nullptr;
    StrngLst::TStringListFreeAndNil("T.Null:L", list);
    EXPECT_TRUE(FileTest::NothingShown());
}

TEST_F(StrngLstRegistry, FreeingAnUnregisteredListFreesAndReportsIt)
{
    TStringList *kept = StrngLst::TStringListCreate("T.Kept:L");
    // Made with plain new, so the registry has no entry for it. The free still deletes it, then
    // names the given tag and the tags still live.
    TStringList *stray = new TStringList;
    StrngLst::TStringListFreeAndNil("T.Stray:L", stray);
    EXPECT_EQ(stray, nullptr);
    ASSERT_EQ(reports.dialogs->Shown().size(), 1);
    EXPECT_TRUE(reports.dialogs->Shown()[0].Text.contains(
        "StrngList.TStringListFreeAndNil String list free that was not in the active list <T.Stray:L> List  "
        "T.Kept:L-1"));
    EXPECT_EQ(StrngLst::RegisteredOwners(), QStringList({"T.Kept:L-1"}));
    StrngLst::TStringListFreeAndNil(kept);
}

TEST_F(StrngLstRegistry, AListFromBeforeARestartIsFreedQuietly)
{
    TStringList *old = StrngLst::TStringListCreate("T.Old:L");
    // Empties the registry without deleting the lists. The free below must still tell such a list
    // from one the registry never made, which would be reported.
    StrngLst::InitialStrngLst();
    EXPECT_EQ(StrngLst::RegisteredCount(), 0);
    StrngLst::TStringListFreeAndNil("T.Old:L", old);
    EXPECT_EQ(old, nullptr);
    EXPECT_TRUE(FileTest::NothingShown());
}

TEST_F(StrngLstRegistry, SetCaptionReplacesTheTagAsGiven)
{
    TStringList *list = StrngLst::TStringListCreate("T.Cap:L");
    StrngLst::TStringListSetCaption(list, "Window caption");
    // Never registered: giving it a caption neither adds an entry nor raises.
    TStringList other;
    StrngLst::TStringListSetCaption(&other, "ignored");
    EXPECT_EQ(StrngLst::RegisteredOwners(), QStringList({"Window caption"}));
    StrngLst::TStringListFreeAndNil(list);
}

TEST_F(StrngLstRegistry, FreeingHookSeesTheListBeforeItGoes)
{
    TStringList *seen = nullptr;
    StrngLst::SetListFreeingHook([&](TStringList *l) { seen = l; });
    TStringList *list = StrngLst::TStringListCreate("T.Hook:L");
    // A second copy of the pointer, since the free sets the first to null.
    TStringList *address = list;
    StrngLst::TStringListFreeAndNil(list);
    // The hook refers to a local variable, so it must be removed before the test returns.
    StrngLst::SetListFreeingHook(nullptr);
    EXPECT_EQ(seen, address);
}

TEST_F(StrngLstRegistry, ShutDownWritesTheLiveTagsSortedWithoutCase)
{
    const QString debug = DebugFolder();
    // The results are dropped so that both lists are still live at shut-down.
    StrngLst::TStringListCreate("b.Second:L");
    StrngLst::TStringListCreate("A.First:L");
    StrngLst::FinalStngLst();
    EXPECT_EQ(StrngLst::RegisteredCount(), 0);
    EXPECT_EQ(KyvTest::ReadAll(debug + "/NotFreed.Txt"), QByteArray("A.First:L-1\r\nb.Second:L-1\r\n"));
    EXPECT_TRUE(FileTest::LoggedContains(
        "StrngLst.FinalStrngLst Stringlist not freed: \r\n    A.First:L-1\r\n    b.Second:L-1"));
}

TEST_F(StrngLstRegistry, ShutDownWithNoLiveListsWritesNoFile)
{
    const QString debug = DebugFolder();
    StrngLst::FinalStngLst();
    // The debug folder is set up as in the test before, so a missing file means that an empty
    // registry skips the writing.
    EXPECT_FALSE(QFile::exists(debug + "/NotFreed.Txt"));
}

} // namespace
