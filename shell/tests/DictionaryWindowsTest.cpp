// The default dictionary's index made ready for the floating window's word
// look-up, on a main window over the compiled King James module: switching
// the option from a tool-bar button and from its menu item, and leaving the
// module preselection with another default dictionary.
#include "shell/tests/PickerFixture.h"

#include "search/DictCtl.h"
#include "shell/ShellCommands.h"
#include "shell/ui/DictionaryWindows.h"
#include "shell/ui/SelectNotes.h"

#include <QAction>

namespace DictionaryWindowsTestUnit {

using namespace PickerFixture;

class DictionaryWindowsTest : public TPickerTest {
protected:
    void SetUp() override
    {
        TPickerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        form->DictionaryIndices = new TStringList;
        form->DeskTopTitle = "Study";
        DictionaryWindows::Install();
        first = Dictionary("FIRST", "aaron");
        second = Dictionary("SECOND", "zion");
    }
    void TearDown() override
    {
        if (form && form->DictionaryIndices) {
            DictCtl::UnloadDictionaries();
            delete form->DictionaryIndices;
            form->DictionaryIndices = nullptr;
        }
        ShellCommands::ResetAll();
        TPickerTest::TearDown();
    }

    // A dictionary note set whose index (note 0) holds one headword.
    TNotePtr Dictionary(const QString &abbr, const QString &headword)
    {
        const TNotePtr set = NoteSet(abbr, mcDictionary, abbr + " words", {});
        TStringList lines;
        lines.SetLines({"$Index", "00001 " + headword});
        EXPECT_TRUE(DLLNotes::NoteTextWrite(TPC, set, 0, lines, "2024/05/01 10:30", false, true));
        return set;
    }
    static bool Cached(const QString &abbr) { return DictCtl::FindCached(DictCtl::BuildKey(abbr, 0)) >= 0; }
    QAction *WordLookup() const { return form->MenuItem(miOptionsFloatingWindowWordLookup); }

    TNotePtr first = -1, second = -1;
};

TEST_F(DictionaryWindowsTest, SwitchingWordLookupOnLoadsTheDefaultDictionarysIndex)
{
    BibleFil::BibleCtl->SetDefaultDictionary(second);
    ASSERT_NE(WordLookup(), nullptr);
    ASSERT_TRUE(ShellCommands::IsBuilt(miOptionsFloatingWindowWordLookup));
    const bool startedOn = WordLookup()->isChecked();

    // A tool-bar button runs the command without a sender.
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        DictCtl::UnloadDictionaries();
        form->RunCommand(miOptionsFloatingWindowWordLookup);
        const bool on = WordLookup()->isChecked();
        EXPECT_EQ(on, click % 2 == 1 ? !startedOn : startedOn);
        EXPECT_EQ(Cached("SECOND"), on);
        EXPECT_FALSE(Cached("FIRST"));
    }

    // The menu item turns its own mark once.
    DictCtl::UnloadDictionaries();
    WordLookup()->setChecked(false);
    WordLookup()->trigger();
    EXPECT_TRUE(WordLookup()->isChecked());
    EXPECT_TRUE(Cached("SECOND"));
}

TEST_F(DictionaryWindowsTest, LeavingThePreselectionLoadsTheDefaultDictionary)
{
    form->RunCommand(miOptionsFloatingWindowWordLookup);
    if (!WordLookup()->isChecked())
        form->RunCommand(miOptionsFloatingWindowWordLookup);
    ASSERT_TRUE(WordLookup()->isChecked());
    BibleFil::BibleCtl->SetDefaultDictionary(first);
    DictCtl::UnloadDictionaries();

    // The user chose another default dictionary before leaving.
    BibleFil::BibleCtl->SetDefaultDictionary(second);
    TSelectNotes dialog;
    dialog.CmdExitClick();
    EXPECT_TRUE(Cached("SECOND"));
    EXPECT_FALSE(Cached("FIRST"));

    // With word look-up off, leaving loads nothing.
    form->RunCommand(miOptionsFloatingWindowWordLookup);
    ASSERT_FALSE(WordLookup()->isChecked());
    DictCtl::UnloadDictionaries();
    TSelectNotes again;
    again.CmdExitClick();
    EXPECT_FALSE(Cached("SECOND"));
}

} // namespace DictionaryWindowsTestUnit
