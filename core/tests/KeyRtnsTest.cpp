/*
 * Tests the histories of earlier inputs, one stack per kind of key, and the keyboard mapping that
 * belongs to them. KeyPush puts an entry on top of its stack, KeyStack reads the stack newest
 * first, and the save and load functions carry all stacks through a section of the desktop file.
 * The stacks are shared by the whole module, so the fixture sets them up and empties them before
 * each test. Kinds differ in how they treat blanks, case and empty input, and the tests choose
 * their kinds accordingly.
 */
#include "core/KeyRtns.h"
#include "core/Services.h"
#include "core/StrngLst.h"
#include "core/ui/KeyRtnsUi.h"
#include "testing/TestSupport.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace KeyRtnsTestUnit {

using namespace KeyRtns;

namespace {

// ScreenReaderMode is reset here because the key mapping test replaces it with a function that
// refers to its own local data.
class KeyStacks : public ::testing::Test {
protected:
    void SetUp() override { InitialKeyRtns(); KeyClearStack(); }
    void TearDown() override
    {
        FinalizeKeyRtns();
        Services::Shell.ScreenReaderMode.Reset();
    }
};

// The caller owns the list. Tests keep the pointer because the functions under test edit the list
// in place.
std::unique_ptr<TStringList> MakeList(const QStringList &lines)
{
    auto list = std::make_unique<TStringList>();
    list->AddStrings(lines);
    return list;
}

} // namespace

TEST_F(KeyStacks, RegisteredLists)
{
    EXPECT_TRUE(StrngLst::RegisteredOwners().contains(QStringLiteral("KEYRTNS.InitialKeyRtns:SCH-1")));
    EXPECT_TRUE(StrngLst::RegisteredOwners().contains(QStringLiteral("KEYRTNS.InitialKeyRtns:NIL-1")));
}

TEST_F(KeyStacks, CaseRulesOfTheKinds)
{
    // Search entries are trimmed and compared without regard to case, so both pushes are the same
    // entry and the newer spelling wins.
    KeyPush(QStringLiteral("  grace "), ksSearch);
    KeyPush(QStringLiteral("GRACE"), ksSearch);
    EXPECT_EQ(KeyStack(ksSearch), QStringList{QStringLiteral("GRACE")});
    // Pattern entries keep their blanks and case, so these are two different entries.
    KeyPush(QStringLiteral(" grace "), ksPattern);
    KeyPush(QStringLiteral("GRACE"), ksPattern);
    EXPECT_EQ(KeyStack(ksPattern), (QStringList{QStringLiteral("GRACE"), QStringLiteral(" grace ")}));
    // Pushing an entry that is already there moves it to the top and adds no second copy.
    KeyPush(QStringLiteral(" grace "), ksPattern);
    EXPECT_EQ(KeyStack(ksPattern), (QStringList{QStringLiteral(" grace "), QStringLiteral("GRACE")}));
    // A line break inside an entry turns into one blank, which keeps the entry on a single line of
    // the desktop file.
    KeyPush(QStringLiteral("a\r\nb"), ksSearch);
    EXPECT_EQ(KeyGetTopEntry(ksSearch), QStringLiteral("a b"));
}

TEST_F(KeyStacks, DepthAndEmptyEntries)
{
    // A stack holds 15 entries, so of 20 pushes the oldest five, 1 to 5, fall off the bottom.
    for (int i = 1; i <= 20; ++i)
        KeyPush(QString::number(i), ksVerseReference);
    const QStringList stack = KeyStack(ksVerseReference);
    ASSERT_EQ(stack.size(), 15);
    EXPECT_EQ(stack.first(), QStringLiteral("20"));
    EXPECT_EQ(stack.last(), QStringLiteral("6"));
    // Trimming leaves nothing of this entry, and an empty search is not stored. For a replacement
    // the empty string is a valid entry and must be kept.
    KeyPush(QStringLiteral("   "), ksSearch);
    EXPECT_TRUE(KeyStack(ksSearch).isEmpty());
    KeyPush(QString(), ksReplacement);
    EXPECT_EQ(KeyStack(ksReplacement), QStringList{QString()});
    // An empty stack also yields an empty string, so the top entry alone does not tell an empty
    // stack from a stored empty replacement.
    EXPECT_EQ(KeyGetTopEntry(ksTopics), QString());
}

TEST_F(KeyStacks, Codes)
{
    EXPECT_EQ(KeyTypeToStr(ksSearch), QStringLiteral("SCH"));
    EXPECT_EQ(KeyTypeToStr(ksFilesToTranslate), QStringLiteral("FTT"));
    EXPECT_EQ(KeyTypeToStr(ksNil), QStringLiteral("NIL"));
    // Goes through every kind, so a new kind without a distinct code of its own fails here.
    for (int kind = 0; kind < TKeyTypeCount; ++kind)
        EXPECT_EQ(StrToKeyType(KeyTypeToStr(TKeyType(kind))), TKeyType(kind));
    // Codes are case-sensitive, and unknown ones fall back to ksNil.
    EXPECT_EQ(StrToKeyType(QStringLiteral("sch")), ksNil);
    EXPECT_EQ(StrToKeyType(QStringLiteral("XYZ")), ksNil);
}

TEST_F(KeyStacks, SaveAndLoadTheDesktopSection)
{
    KeyPush(QStringLiteral("love"), ksSearch);
    KeyPush(QStringLiteral("joy"), ksSearch);
    KeyPush(QStringLiteral(" a b "), ksFindPattern);
    KeyPush(QStringLiteral("/data/in"), ksTargetDirectory);
    TStringList desktop;
    desktop.Add(QStringLiteral("[Other]"));
    KeySaveKeyStacks(desktop);
    desktop.Add(QStringLiteral("[Next]"));
    // Entries are written newest first within a kind, and the kinds follow a fixed order: DTG
    // comes before FND although it was pushed later. After the code one blank separates the entry,
    // so " a b " shows two blanks in front and keeps the one behind.
    EXPECT_EQ(desktop.ToQStringList(),
              (QStringList{QStringLiteral("[Other]"), QStringLiteral("[KeyBoard Stack]"), QString(),
                           QStringLiteral("KeyEntry=SCH joy"), QStringLiteral("KeyEntry=SCH love"),
                           QStringLiteral("KeyEntry=DTG /data/in"), QStringLiteral("KeyEntry=FND  a b "), QString(),
                           QStringLiteral("[Next]")}));

    KeyClearStack();
    // Each insert at 5 pushes the previous one down, so the three odd lines stand between the SCH
    // and DTG entries. Loading must pass over them and still reach the entries behind.
    desktop.Insert(5, QStringLiteral("KeyEntry=ZZZ skipped"));
    desktop.Insert(5, QStringLiteral("KeyEntry=NIL ignored"));
    desktop.Insert(5, QStringLiteral("not an entry"));
    // Starts at the line after the section heading and returns the index where the caller goes on
    // reading, here that of "[Next]".
    const int next = KeyLoadKeyStacks(desktop, 2);
    EXPECT_EQ(desktop[next], QStringLiteral("[Next]"));
    // The file has the newest entry first, and loading must restore that order and not reverse it.
    EXPECT_EQ(KeyStack(ksSearch), (QStringList{QStringLiteral("joy"), QStringLiteral("love")}));
    EXPECT_EQ(KeyStack(ksFindPattern), QStringList{QStringLiteral(" a b ")});
    EXPECT_EQ(KeyStack(ksTargetDirectory), QStringList{QStringLiteral("/data/in")});
    EXPECT_TRUE(KeyStack(ksNil).isEmpty());
}

TEST_F(KeyStacks, SaveToADesktopLineFile)
{
    KeyPush(QStringLiteral("hope"), ksTopics);
    const QString file = KyvTest::ScratchDir(QStringLiteral("keystacks")) + QStringLiteral("/Test.Usr");
    StrngLst::TStrngLst *desktop = nullptr;
    ASSERT_TRUE(StrngLst::OpenList(file, StrngLst::ioOutputText, desktop, StrngLst::kfPermanent));
    StrngLst::PutLine(QStringLiteral("[Desktop]"), desktop);
    KeySaveKeyStacks(desktop);
    // "[Desktop]", the section heading, a blank line, one entry and the closing blank line.
    EXPECT_EQ(desktop->RecordCount, 5);
    ASSERT_TRUE(StrngLst::CloseList(desktop));
    EXPECT_EQ(KyvTest::ReadAll(file), QByteArray("[Desktop]\r\n[KeyBoard Stack]\r\n\r\nKeyEntry=TPC hope\r\n\r\n"));
}

TEST_F(KeyStacks, MissingDirectoryHistoriesGetTheDataFolders)
{
    KyvTypes::SDPath = QStringLiteral("/shared/");
    KyvTypes::UDPath = QStringLiteral("/user/");
    KyvTypes::HDPath = QStringLiteral("/program/");
    // The section has a search entry but no directory entries, so loading fills both directory
    // stacks itself, with the program folder on top, then the user and the shared folder.
    auto desktop = MakeList({QStringLiteral("[KeyBoard Stack]"), QString(), QStringLiteral("KeyEntry=SCH x"), QString()});
    KeyLoadKeyStacks(*desktop, 1);
    const QStringList expected{QStringLiteral("/program/"), QStringLiteral("/user/"), QStringLiteral("/shared/")};
    EXPECT_EQ(KeyStack(ksTargetDirectory), expected);
    EXPECT_EQ(KeyStack(ksSourceDirectory), expected);
}

TEST_F(KeyStacks, DuplicatesAndFiles)
{
    auto entries = MakeList({QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("a")});
    // The first occurrence stays and later ones go. For a search, "A" equals "a"; for a pattern,
    // only the repeated "a" is dropped.
    KeyEliminateDupicateStackEntries(*entries, ksSearch);
    EXPECT_EQ(entries->ToQStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    auto patterns = MakeList({QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("a")});
    KeyEliminateDupicateStackEntries(*patterns, ksPattern);
    EXPECT_EQ(patterns->ToQStringList(), (QStringList{QStringLiteral("a"), QStringLiteral("A")}));

    const QString existing = KyvTest::ScratchDir(QStringLiteral("keyrtns")) + QStringLiteral("/present.txt");
    ASSERT_TRUE(KyvTest::WriteAll(existing, QByteArray("x")));
    auto files = MakeList({existing, QStringLiteral("/no/such/file.txt")});
    DeleteNonexistentFiles(*files);
    EXPECT_EQ(files->ToQStringList(), QStringList{existing});
}

TEST_F(KeyStacks, ComboBox)
{
    KeyPush(QStringLiteral("first"), ksDictionary);
    KeyPush(QStringLiteral("second"), ksDictionary);
    QComboBox combo;
    combo.setEditable(true);
    int changed = 0;
    QObject::connect(&combo, &QComboBox::currentTextChanged, [&changed] { ++changed; });
    // With false as the last argument the box is refilled without its text change reaching the
    // connected slot. With true the slot hears of it exactly once, although the text ends up as
    // "second" again.
    KeyLoadComboBox(&combo, ksDictionary, false);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), QStringLiteral("second"));
    EXPECT_EQ(changed, 0);
    KeyLoadComboBox(&combo, ksDictionary, true);
    EXPECT_EQ(changed, 1);
}

TEST_F(KeyStacks, KeyMapping)
{
    using namespace VirtualKeys;
    // 166 and 167 are translated to 33 and 34, while a key such as 65 comes back unchanged.
    EXPECT_EQ(KeyMapKeyboardKeys(166, {}), 33);
    EXPECT_EQ(KeyMapKeyboardKeys(167, {}), 34);
    EXPECT_EQ(KeyMapKeyboardKeys(65, {}), 65);

    const TShiftState none;
    const TShiftState ctrl{ssCtrl};
    const TShiftState ctrlShift{ssCtrl, ssShift};
    // In ctNTS, left and right flip Ctrl, but Ctrl with Shift stays as it is. In ctVSN, up and
    // down add Ctrl if it is not yet held. Return flips Ctrl in ctVSN while a screen reader is
    // active.
    struct Case {
        TChildType child;
        int key;
        TShiftState before, after;
        bool screenReader;
    } cases[] = {
        {ctIMG, VK_LEFT, none, none, false},
        {ctNTS, VK_LEFT, none, ctrl, false},
        {ctNTS, VK_RIGHT, ctrl, none, false},
        {ctNTS, VK_RIGHT, ctrlShift, ctrlShift, false},
        {ctNTS, VK_UP, none, none, false},
        {ctVSN, VK_UP, none, ctrl, false},
        {ctVSN, VK_DOWN, ctrl, ctrl, false},
        {ctSCH, VK_RETURN, none, none, false},
        {ctVSN, VK_RETURN, none, ctrl, true},
        {ctVSN, VK_RETURN, ctrl, none, true},
        {ctVSN, VK_LEFT, none, none, true},
    };
    for (const Case &c : cases) {
        Services::Shell.ScreenReaderMode.Set([&c] { return c.screenReader; });
        TShiftState shift = c.before;
        // The result is the shift state as it was before the call, while the variable passed in
        // receives the new one. A caller can therefore put the old state back.
        EXPECT_EQ(KeyMoveCodes(c.child, VSN, c.key, shift), c.before);
        EXPECT_EQ(shift, c.after) << int(c.child) << " key " << c.key;
    }
}

} // namespace KeyRtnsTestUnit
