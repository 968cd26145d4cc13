// Command identity, captions and routing, with a recording main window.
#include "shell/CommandRouting.h"
#include "shell/MdiFormState.h"
#include "shell/MenuCommands.h"
#include "shell/tests/ShellTestSupport.h"

#include "core/MsgIds.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the main window. Each action the routing code asks for appends one line of text to
// calls, so a test compares both what ran and in which order. The questions it asks (is this
// command enabled, does the audio player take the key, does this text parse) are answered from the
// fields below and leave no trace in calls.
class TRecordingTarget : public CommandRouting::TCommandTarget {
public:
    // Fills Buttons with the twelve function key buttons, indexes 0 to 11. The tests index these
    // directly, and a button they append lands at 12.
    TRecordingTarget() { state.CreateFunctionKeyButtons(); }

    TMdiFormState &State() override { return state; }
    bool FileMenuEnabled() const override { return fileMenuEnabled; }
    // A command is enabled unless a test lists it in disabled, so tests name only the exceptions.
    bool CommandEnabled(TMenuItems Id) const override { return !disabled.contains(Id); }
    void RunCommand(TMenuItems Id) override { calls << QStringLiteral("run %1").arg(Id); }
    void BringNoteEditorToFront() override { calls << "editor"; }
    void OpenButtonEditor(int Button) override { calls << QStringLiteral("button editor %1").arg(Button); }
    void HideFloatingWindows() override { calls << "hide floating"; }
    bool AudioTakesKey(int, TShiftState) override { return audioTakes; }
    // Looks the text up as an exact key in links. An unknown text returns false and leaves Link
    // untouched.
    bool ParseHypertext(const QString &Text, THT &Link) override
    {
        if (!links.contains(Text))
            return false;
        Link = links.value(Text);
        return true;
    }
    void OpenImage(const QString &NoteLang, TNotePtr NotePtr, int NoteNmbr) override
    {
        calls << QStringLiteral("image %1 %2 %3").arg(NoteLang).arg(NotePtr).arg(NoteNmbr);
    }
    void OpenPassage(int Verse) override { calls << QStringLiteral("passage %1").arg(Verse); }
    void OpenCrossReferences(const TVerseListArray &Verses) override
    {
        // Records the first verse only, so a list of 2, 10, 20 gives "xrefs 2".
        calls << QStringLiteral("xrefs %1").arg(Verses.value(0));
    }
    void PlayMedia(TNoteType Kind, const QString &Item) override
    {
        calls << QStringLiteral("media %1 %2").arg(Kind).arg(Item);
    }
    void OpenLink(const QString &Target) override { calls << "link " + Target; }
    void OpenNote(const QString &NoteLang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                  const QString &Modifier) override
    {
        calls << QStringLiteral("note %1 %2 %3 %4 %5").arg(NoteLang).arg(NoteType).arg(NotePtr).arg(NoteNmbr).arg(Modifier);
    }

    TMdiFormState state;
    QStringList calls;
    QList<TMenuItems> disabled;
    QMap<QString, THT> links;
    bool fileMenuEnabled = true;
    bool audioTakes = false;
};

// Builds a button for a test to append behind the function key buttons. The text matters to the
// tests when map is miHypertext: it is then the key looked up in the target's links.
TButtons ExtraButton(TMenuItems map, uint16_t shortCut, const QString &hypertext = QString())
{
    TButtons button;
    button.ButtonMap = map;
    button.ButtonShortCut = shortCut;
    button.ButtonHypertext = hypertext;
    return button;
}

} // namespace

TEST(MenuCommandsTest, NameRuleAndItsExceptions)
{
    EXPECT_EQ(MenuCommands::ItemName(miViewPassage), "ViewPassage");
    EXPECT_EQ(MenuCommands::ItemName(mimnuFile), "mnuFile");
    // Ids whose names are spelled out one by one. Each is checked in both directions, so a name
    // changed on one side only is caught.
    const std::pair<int, const char *> exceptions[] = {
        {39, "ViewDevotional"},   {47, "OptionsFootNotes"},       {53, "ViewProjectorMode"},
        {61, "WindowTileKYVStyle"}, {74, "ToolsCopyCDFilestoDisk"}, {77, "ToolsBackupKYV"},
        {78, "ToolsRestoreKYV"},  {107, "HelpWhatIsNew"},         {111, "HelpWebsite"},
        {115, "HelpCheckForProgramUpdates"}};
    for (const auto &[id, name] : exceptions) {
        EXPECT_EQ(MenuCommands::ItemName(id), name) << id;
        EXPECT_EQ(MenuCommands::CommandOfItem(name), id);
    }
    // These ids name no command, so the result is empty rather than a made-up name.
    for (const int reserved : {0, 83, 112, int(miHypertext), int(miUnknown)})
        EXPECT_TRUE(MenuCommands::ItemName(reserved).isEmpty()) << reserved;
    EXPECT_FALSE(MenuCommands::IsCheckedCommand(49));
    EXPECT_FALSE(MenuCommands::IsCheckedCommand(108));
    EXPECT_TRUE(MenuCommands::IsCheckedCommand(117));
}

TEST(MenuCommandsTest, CaptionEntries)
{
    struct Case {
        const char *Line;
        const char *Caption;
        const char *Title;
        bool HasTitle;
    };
    // The first $ splits the line and later ones belong to the title: "Search $ Find $ More" gives
    // "Search" and "Find $ More". Blanks around both parts are trimmed, while the & stays in the
    // caption. HasTitle records whether there was a $ at all.
    const Case cases[] = {
        {"&Passage $ Text", "&Passage", "Text", true},
        {"  E&xit  ", "E&xit", "", false},
        {"Search $ Find $ More", "Search", "Find $ More", true},
        {"$Only", "", "Only", true},
    };
    for (const Case &test : cases) {
        const MenuCommands::TCaptionEntry entry = MenuCommands::ParseCaptionEntry(test.Line);
        EXPECT_EQ(entry.Caption, test.Caption) << test.Line;
        EXPECT_EQ(entry.DisplayTitle, test.Title) << test.Line;
        EXPECT_EQ(entry.HasTitle, test.HasTitle) << test.Line;
    }
}

TEST(MenuCommandsTest, LoadMenuTitlesMapsBothWaysAndStopsAtAShortMessage)
{
    TMdiFormState state;
    QStringList lines;
    // Odd ids get a title and even ids do not. Since arg replaces both markers, id 3 gives "Item3
    // $ T3" and id 4 gives "Item4".
    for (int id = 1; id <= MenuCommands::CommandCount; ++id)
        lines << (id % 2 ? QStringLiteral("Item%1 $ T%1").arg(id) : QStringLiteral("Item%1").arg(id));
    ASSERT_TRUE(state.LoadMenuTitles(lines));
    // The lines count from 0 but the captions are indexed by command id, so lines[2] ends up in
    // MenuCaptionTexts[3].
    EXPECT_EQ(state.MenuCaptionTexts[3], "Item3");
    // -1 marks a command without a display title.
    EXPECT_EQ(state.MapMenuToDisplayTitles[2], -1);
    const int index = state.MapMenuToDisplayTitles[3];
    // Stops here if command 3 has no title, because the next lines use index as a subscript.
    ASSERT_GE(index, 0);
    EXPECT_EQ(state.DisplayTitles[index], "T3");
    EXPECT_EQ(state.MapDisplayTitlesToMenu[index], 3);
    // One title for each odd id from 1 to CommandCount.
    EXPECT_EQ(state.DisplayTitles.size(), 59);

    TMdiFormState shortState;
    // A marker behind the fiftieth command, to show whether a short message overwrites or clears
    // what it does not reach.
    shortState.MenuCaptionTexts[60] = "design";
    // A short list returns false, yet the 50 lines it does have are still stored.
    EXPECT_FALSE(shortState.LoadMenuTitles(lines.mid(0, 50)));
    EXPECT_EQ(shortState.MenuCaptionTexts[50], "Item50");
    EXPECT_EQ(shortState.MenuCaptionTexts[60], "design") << "the commands after the end keep their captions";
}

TEST(CommandRoutingTest, ToolBarButtons)
{
    ShellTest::TScratchInstall install("RoutingButtons");
    TRecordingTarget target;
    target.state.Buttons[1].ButtonMap = miViewPassage;
    target.state.Buttons[2].ButtonMap = miSearchForWord;
    target.disabled << miSearchForWord;

    CommandRouting::FXClick(target, 1);
    // The command runs first and the note editor is brought to the front afterwards. 33 is the id
    // of miViewPassage.
    EXPECT_EQ(target.calls, QStringList({"run 33", "editor"}));
    target.calls.clear();
    CommandRouting::FXClick(target, 2);
    EXPECT_TRUE(target.calls.isEmpty()) << "a disabled command does nothing";
    target.fileMenuEnabled = false;
    CommandRouting::FXClick(target, 1);
    EXPECT_TRUE(target.calls.isEmpty()) << "nothing runs while the File menu is disabled";
    target.fileMenuEnabled = true;
    // miUnknown on a button and an index past the end of Buttons are both ignored without a call.
    target.state.Buttons[3].ButtonMap = miUnknown;
    CommandRouting::FXClick(target, 3);
    CommandRouting::FXClick(target, 99);
    EXPECT_TRUE(target.calls.isEmpty());

    // An unconfigured button: the editor for a power user, message 135 otherwise.
    target.state.Buttons[4].ButtonMap = miUndefined;
    target.state.PowerUser = true;
    CommandRouting::FXClick(target, 4);
    EXPECT_EQ(target.calls, QStringList({"button editor 4"}));
    target.calls.clear();
    target.state.PowerUser = false;
    CommandRouting::FXClick(target, 4);
    EXPECT_TRUE(target.calls.isEmpty());
    // The one dialog is the message for the unconfigured button; the disabled and unknown clicks
    // before it raised none.
    ASSERT_EQ((*install.dialogs).Shown().size(), 1);
}

TEST(CommandRoutingTest, Keys)
{
    ShellTest::TScratchInstall install("RoutingKeys");
    TRecordingTarget target;
    target.state.Buttons[0].ButtonMap = miHelpAbout;
    const TShiftState ctrl{ssCtrl};
    EXPECT_TRUE(CommandRouting::FormKeyDown(target, VirtualKeys::VK_F1, ctrl));
    // Floating windows are hidden before the command runs, and the result true tells the caller
    // that the key is used up.
    EXPECT_EQ(target.calls, QStringList({"hide floating", "run 117", "editor"})) << "Ctrl+F1 runs button 0";

    // Extra buttons: a hypertext button's key is consumed, another's is not.
    target.state.Buttons.append(ExtraButton(miViewPassage, CommandRouting::ShortCut('P', ctrl)));
    target.state.Buttons.append(ExtraButton(miHypertext, CommandRouting::ShortCut('H', ctrl), "Joh 3:16"));
    THT passage;
    passage.NoteType = VSN;
    passage.XrefType = xtPassage;
    passage.NoteNmbr = 26137;
    target.links.insert("Joh 3:16", passage);
    target.calls.clear();
    // Ctrl+P belongs to button 12, but that holds an ordinary command, so the key is left to the
    // caller and nothing runs here.
    EXPECT_FALSE(CommandRouting::FormKeyDown(target, 'P', ctrl));
    EXPECT_EQ(target.calls, QStringList({"hide floating"}));
    target.calls.clear();
    EXPECT_TRUE(CommandRouting::FormKeyDown(target, 'H', ctrl));
    // The button's text is looked up in links; the result is a VSN link of kind xtPassage, so its
    // NoteNmbr goes to OpenPassage.
    EXPECT_EQ(target.calls, QStringList({"hide floating", "passage 26137"}));
    target.calls.clear();
    EXPECT_FALSE(CommandRouting::FormKeyDown(target, 'Z', ctrl));

    // A key the audio player takes goes no further.
    target.audioTakes = true;
    target.calls.clear();
    EXPECT_TRUE(CommandRouting::FormKeyDown(target, VirtualKeys::VK_F1, ctrl));
    // The floating windows are still hidden, but "run 117" and "editor" are missing although
    // button 0 has this key.
    EXPECT_EQ(target.calls, QStringList({"hide floating"}));

    target.audioTakes = false;
    target.calls.clear();
    // Index 13 is the hypertext button and opens its passage. Index 1 is a function key button and
    // is ignored, so a single call is recorded.
    CommandRouting::FormButtonShortCutsClick(target, 13);
    CommandRouting::FormButtonShortCutsClick(target, 1);
    EXPECT_EQ(target.calls, QStringList({"passage 26137"})) << "hidden shortcut items serve extra buttons only";

    // Button 0 answers to Ctrl+F1, with 0x4000 as the Ctrl bit, and button 11 to F12 without a
    // modifier.
    EXPECT_EQ(CommandRouting::FunctionKeyShortCut(0), 0x4000 | VirtualKeys::VK_F1);
    EXPECT_EQ(CommandRouting::FunctionKeyShortCut(11), VirtualKeys::VK_F1 + 11);
}

TEST(CommandRoutingTest, ButtonExecOpensTheWindowOfEachKind)
{
    TRecordingTarget target;
    struct Case {
        TNoteType Type;
        TXrefType Xref;
        TNotePtr Ptr;
        const char *Expected;
    };
    // Each row gives a link and the one call it must cause; nullptr means no call. A negative
    // pointer reaches the window as 0 (-1 for IMG, -4 for HEB), while 3 for GRK is passed on
    // unchanged. A VSN link needs its Xref kind to choose between passage and cross references,
    // and with xtUndefined it opens nothing.
    const Case cases[] = {
        {IMG, xtUndefined, -1, "image Eng 0 7"},
        {VSN, xtPassage, 0, "passage 7"},
        {VSN, xtXrefs, 0, "xrefs 2"},
        {MMP, xtUndefined, 0, "media 6 item"},
        {SMP, xtUndefined, 0, "media 7 item"},
        {WE, xtUndefined, 0, "link item"},
        {DOC, xtUndefined, 0, "link item"},
        {GRK, xtUndefined, 3, "note Eng 0 3 7 item"},
        {HEB, xtUndefined, -4, "note Eng 1 0 7 item"},
        {TPC, xtUndefined, 1, "note Eng 2 1 7 item"},
        {NTS, xtUndefined, 2, "note Eng 4 2 7 item"},
        {LAT, xtUndefined, 0, nullptr},
        {VSN, xtUndefined, 0, nullptr},
    };
    // Appended once as button 12. Its text stays "link" while the loop changes what that text
    // parses to.
    target.state.Buttons.append(ExtraButton(miHypertext, 0, "link"));
    for (const Case &test : cases) {
        THT link;
        link.NoteType = test.Type;
        link.XrefType = test.Xref;
        link.NotePtr = test.Ptr;
        link.NoteNmbr = 7;
        link.NoteLang = "Eng";
        link.NoteModifier = "item";
        // Set for every row, so that a row opening cross references by mistake would show up in
        // calls.
        link.xrefs = {2, 10, 20};
        target.links["link"] = link;
        target.calls.clear();
        CommandRouting::ButtonExec(target, 12);
        EXPECT_EQ(target.calls, test.Expected ? QStringList({test.Expected}) : QStringList()) << int(test.Type);
    }
    target.links.clear();
    target.calls.clear();
    CommandRouting::ButtonExec(target, 12);
    EXPECT_TRUE(target.calls.isEmpty()) << "a link that does not parse does nothing";
}
