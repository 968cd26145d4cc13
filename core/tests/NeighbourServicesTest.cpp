#include "core/NeighbourServices.h"

#include <gtest/gtest.h>

using namespace Services;

namespace {

class NeighbourServices : public ::testing::Test {
protected:
    // Resetting on both sides keeps out routines left by earlier tests and leaves none behind for
    // the registry tests, which do not use this fixture.
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
};

TEST_F(NeighbourServices, NoteTypeNames)
{
    EXPECT_EQ(ShellQueries.StrToNoteType("ntVSN"), VSN);
    EXPECT_EQ(ShellQueries.StrToNoteType("ntDoc"), DOC);
    EXPECT_EQ(ShellQueries.StrToNoteType("ntDOC"), ntUndefined) << "case counts";
    EXPECT_EQ(ShellQueries.StrToNoteType(""), ntUndefined);
    EXPECT_EQ(ShellQueries.NoteTypeToStr(ADB), "ntADB");
    EXPECT_EQ(ShellQueries.NoteTypeToStr(ntUndefined), "nt???");
}

TEST_F(NeighbourServices, MultiMediaKinds)
{
    // The extension may come with or without its dot and in capitals. Pictures give 1, sound 2,
    // video 3 and anything unknown 0.
    EXPECT_EQ(TextWindowQueries.MultiMediaType("AVI"), 3);
    EXPECT_EQ(TextWindowQueries.MultiMediaType(".jpg"), 1);
    EXPECT_EQ(TextWindowQueries.MultiMediaType("wav"), 2);
    EXPECT_EQ(TextWindowQueries.MultiMediaType(".txt"), 0);
    EXPECT_EQ(TextWindowQueries.GetMultiMediaNoteType("Sound.WAV"), ntUndefined) << "a whole name is no extension";
    // Both are sound, yet wav and mp3 have different note types.
    EXPECT_EQ(TextWindowQueries.GetMultiMediaNoteType(".wav"), SMP);
    EXPECT_EQ(TextWindowQueries.GetMultiMediaNoteType("mp3"), MMP);
    EXPECT_EQ(TextWindowQueries.GetMultiMediaNoteType("png"), IMG);
}

TEST_F(NeighbourServices, SmallTextRules)
{
    EXPECT_TRUE(CompilerQueries.IsInvalidTokenMarkerInToken("!!abc"));
    EXPECT_FALSE(CompilerQueries.IsInvalidTokenMarkerInToken("!a"));
    EXPECT_EQ(CompilerQueries.UserCompiledModuleName("_KJV"), "KJV");
    EXPECT_EQ(CompilerQueries.UserCompiledModuleName("KJV"), "KJV");
    // The blanks in front of the backslashes are removed.
    EXPECT_EQ(TextWindowQueries.FixHyperlinkPath("C: \\Docs \\a"), "C:\\Docs\\a");
    // RTF counts \fs in half points: 16 is 8 points, smaller than the 12 passed in. In projector
    // mode 24 keeps the full 12 points.
    EXPECT_EQ(TextWindowQueries.GetFootNoteFontSize(12), "\\fs16 ");
    ShellQueries.ProjectorMode.Set([] { return true; });
    EXPECT_EQ(TextWindowQueries.GetFootNoteFontSize(12), "\\fs24 ");
    // PadLine only fills up and leaves longer text whole; PadR also cuts it to the width.
    EXPECT_EQ(BookkeepingQueries.PadLine("ab", 5), "ab   ");
    EXPECT_EQ(BookkeepingQueries.PadLine("abcdef", 3), "abcdef");
    EXPECT_EQ(BookkeepingQueries.PadR("ab", 4), "ab  ");
    EXPECT_EQ(BookkeepingQueries.PadR("abcdef", 3), "abc");
    EXPECT_EQ(BookkeepingQueries.GetRtfCodesForMarginSettings(true, "x}"), "") << "no codes until bookkeeping is in";
    EXPECT_TRUE(InstallQueries.IsDefFile("Kjv.DEF"));
    EXPECT_TRUE(NotesQueries.IsSpellingDictionaryFileName("User.dct"));
    // The OneDrive folder is taken out whatever its case, but only as a whole folder name, so
    // "xOneDrive" stays. At the very start of a path, with no separator before it, it is kept too.
    EXPECT_EQ(InstallQueries.FixOneDrivePathToPathOnComputer("C:\\Users\\a\\onedrive\\Documents"), "C:\\Users\\a\\Documents");
    EXPECT_EQ(InstallQueries.FixOneDrivePathToPathOnComputer("/home/a/xOneDrive/OneDrive/Kyv"), "/home/a/xOneDrive/Kyv");
    EXPECT_EQ(InstallQueries.FixOneDrivePathToPathOnComputer("OneDrive/Kyv"), "OneDrive/Kyv");
    EXPECT_EQ(ShellQueries.IniRegistryRead("ScanForKyvCD"), "1");
    EXPECT_EQ(ShellQueries.IniRegistryRead("Other"), "");
    // The dollar sign is needed, and it may stand behind other text.
    EXPECT_TRUE(SearchQueries.IsIndex("\\. $index of words"));
    EXPECT_TRUE(SearchQueries.IsIndex("$Library"));
    EXPECT_FALSE(SearchQueries.IsIndex("Index"));
    EXPECT_TRUE(NotesQueries.IsWebSite("see https://example"));
    EXPECT_FALSE(NotesQueries.IsWebSite("Genesis 1:1"));
}

TEST_F(NeighbourServices, VerseStyleToEnglish)
{
    // With no routine set, the outer blanks go and the dot between chapter and verse becomes a
    // colon.
    EXPECT_EQ(NotesQueries.FormatVerseStyleToEnglish(" Joh 3.16 "), "Joh 3:16");
    ShellQueries.AutoFormatVerseStyleToEnglish.Set([] { return 1; });
    EXPECT_EQ(NotesQueries.FormatVerseStyleToEnglish("Joh 3:16.2"), "Joh 3:16.2");
    // With 2 the comma is read as the chapter separator and the dot as the verse separator:
    // "3,16.18" becomes "3:16,18". A blank after the comma is dropped.
    ShellQueries.AutoFormatVerseStyleToEnglish.Set([] { return 2; });
    EXPECT_EQ(NotesQueries.FormatVerseStyleToEnglish("Joh 3,16.18"), "Joh 3:16,18");
    EXPECT_EQ(NotesQueries.FormatVerseStyleToEnglish("Joh 3, 16"), "Joh 3:16");
}

TEST_F(NeighbourServices, DictionaryItemSelectorZeroKeepsTheModule)
{
    THT ht;
    ht.NoteNmbr = 42;
    EXPECT_TRUE(SearchQueries.GetDictionaryItem("header", ht));
    EXPECT_EQ(ht.NoteNmbr, 42);
    // 300042 carries a part above the note number 42. The call returns false, but still cuts the
    // number down to 42, so the caller's ht is changed in both outcomes.
    ht.NoteNmbr = 300042;
    EXPECT_FALSE(SearchQueries.GetDictionaryItem("header", ht));
    EXPECT_EQ(ht.NoteNmbr, 42);
}

TEST_F(NeighbourServices, CallsAreRecordedAndRealRoutinesReplaceStandIns)
{
    // Clears earlier calls so that the list holds this one alone. A call is recorded by name,
    // without its argument.
    ClearCalls();
    TextWindowQueries.MdiRefresh(7);
    EXPECT_EQ(Calls(), QStringList{"MdiRefresh"});
    EXPECT_TRUE(ShellQueries.NotePtrToStr.IsStandIn());
    ShellQueries.NotePtrToStr.Set([](TNoteType, TNotePtr p) { return QString::number(p); });
    EXPECT_FALSE(ShellQueries.NotePtrToStr.IsStandIn());
    EXPECT_EQ(ShellQueries.NotePtrToStr(VSN, 3), "3");
    ResetAll();
    EXPECT_EQ(ShellQueries.NotePtrToStr(VSN, 3), "-1");
}

// ---- the hook registry as the wiring checks and the start-up dump read it:
// every hook alive, by name, with whether its owner's routine is installed.

int CountInRegistry(const QList<Services::THookState> &states, const QString &name, bool installed)
{
    // A count rather than a yes or no lets the tests also catch a hook that is listed twice.
    int n = 0;
    for (const Services::THookState &state : states)
        n += state.Name == name && state.Installed == installed ? 1 : 0;
    return n;
}

TEST(HookRegistry, AHookIsListedOnItsStandInUntilSetAndAgainAfterReset)
{
    Services::THook<int()> hook{"RegistryTest.Answer", [] { return 1; }};
    EXPECT_EQ(CountInRegistry(Services::HookStates(), "RegistryTest.Answer", false), 1);
    hook.Set([] { return 2; });
    // Both states are checked, because installing must change the existing entry and not add a
    // second one.
    EXPECT_EQ(CountInRegistry(Services::HookStates(), "RegistryTest.Answer", true), 1);
    EXPECT_EQ(CountInRegistry(Services::HookStates(), "RegistryTest.Answer", false), 0);
    hook.Reset();
    EXPECT_EQ(CountInRegistry(Services::HookStates(), "RegistryTest.Answer", false), 1);
}

TEST(HookRegistry, AHookThatEndsLeavesTheRegistry)
{
    {
        // The inner block ends the hook's life before the second look at the registry.
        Services::VoidHook hook{"RegistryTest.ShortLived"};
        EXPECT_EQ(CountInRegistry(Services::HookStates(), "RegistryTest.ShortLived", false), 1);
    }
    EXPECT_EQ(CountInRegistry(Services::HookStates(), "RegistryTest.ShortLived", false), 0);
}

TEST(HookRegistry, TheStatesAreOrderedByName)
{
    const QList<Services::THookState> states = Services::HookStates();
    // An empty list would pass the loop below without comparing anything.
    ASSERT_FALSE(states.isEmpty());
    // Starts at 1 because each entry is compared with the one before it. Equal names are allowed.
    for (qsizetype i = 1; i < states.size(); ++i)
        EXPECT_LE(states[i - 1].Name.compare(states[i].Name), 0) << states[i].Name.toStdString();
}

TEST(HookRegistry, TheLogLinesNameEveryHookAndEndWithTheCounts)
{
    // One hook in each state, so that both kinds of line are sure to appear.
    Services::VoidHook standIn{"RegistryTest.Waiting"};
    Services::VoidHook installed{"RegistryTest.Running"};
    installed.Set([] {});
    const QStringList lines = Services::HookRegistryLines();
    const QList<Services::THookState> states = Services::HookStates();
    // One line for each hook and one more for the totals. Both lists are taken while the same
    // hooks are alive, otherwise the counts could not be compared.
    ASSERT_EQ(lines.size(), states.size() + 1);
    EXPECT_TRUE(lines.contains("Hook RegistryTest.Waiting stand-in"));
    EXPECT_TRUE(lines.contains("Hook RegistryTest.Running installed"));
    int installedCount = 0;
    for (const Services::THookState &state : states)
        installedCount += state.Installed ? 1 : 0;
    EXPECT_EQ(lines.last(), QStringLiteral("Hooks: %1, installed %2, stand-in %3")
                                .arg(states.size())
                                .arg(installedCount)
                                .arg(states.size() - installedCount));
}

} // namespace
