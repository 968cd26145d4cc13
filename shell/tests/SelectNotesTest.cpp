// The module preselection dialog on a main window with a small catalogue.
#include "shell/tests/MainWindowFixture.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/tests/EngineWorld.h"
#include "shell/Desktop.h"
#include "shell/ui/SelectNotes.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace SelectNotesTestUnit {

class SelectNotesTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        world.Open(root);
        savedAlternates = KyvTypes::AlternateVersions;
        KyvTypes::AlternateVersions.clear();
        form->DeskTopTitle = "Study";
    }
    void TearDown() override
    {
        KyvTypes::AlternateVersions = savedAlternates;
        world.Close();
        TMainWindowTest::TearDown();
    }
    void Add(const QString &abbr, TModuleCode code, bool selected = false)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithModuleCode(abbr, code);
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModuleTitle(abbr + " title");
        catalogue.SetModuleSelected(selected);
        catalogue.EndAccess();
    }
    bool Selected(const QString &abbr)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        const bool selected = catalogue.FindModule(abbr) && catalogue.GetModuleSelected();
        catalogue.EndAccess();
        return selected;
    }
    static QStringList Captions(const TSelectNotes &dialog)
    {
        QStringList captions;
        for (int i = 0; i < dialog.PageControl->count(); ++i)
            captions << dialog.PageControl->tabText(i);
        return captions;
    }

    TEngineWorld world;
    TAltVersion savedAlternates;
};

TEST_F(SelectNotesTest, WithOneBibleTheAlternatesTabIsHiddenAndTheOthersKeepTheirLines)
{
    Add("KJV", mcBible, true);
    Add("MHC", mcNotes);
    Add("Dict", mcDictionary);
    form->ShowWindowTabs = false;
    TSelectNotes dialog;
    QStringList lines;
    Msgs::GetMessageList(Msgs::FormPreselectionMenu, lines);
    EXPECT_EQ(Captions(dialog), QStringList({lines[1], lines[3], lines[6]}));
    EXPECT_EQ(dialog.Map2TabIndex(1), 2);
    EXPECT_EQ(dialog.Map2TabIndex(2), 5);
    EXPECT_FALSE(dialog.SelectTab(1));
    Add("ASV", mcBible);
    TSelectNotes withTwo;
    EXPECT_TRUE(withTwo.TabIndexMap[1]);
}

TEST_F(SelectNotesTest, ClearingATabKeepsItsDefaultSelected)
{
    Add("KJV", mcBible, true);
    Add("ASV", mcBible, true);
    Add("NST", mcNonStdBible, true);
    TSelectNotes dialog;
    ASSERT_EQ(dialog.ActiveTab(), 0);
    ASSERT_EQ(dialog.NtsList->count(), 3);
    EXPECT_EQ(dialog.DefaultNoteSet->count(), 2) << "only standard Bibles may be the default";
    dialog.DefaultNoteSet->setCurrentRow(1);
    dialog.CmdClearAll->click();
    dialog.SetDefaults(0);
    EXPECT_FALSE(Selected("KJV"));
    EXPECT_TRUE(Selected("ASV"));
    EXPECT_FALSE(Selected("NST"));
    EXPECT_EQ(BibleFil::BibleCtl->FindDefaultNote(VSN, 0), "ASV");
}

TEST_F(SelectNotesTest, ExitWritesTheActiveTabAndOnlyTheDefaultDesktopAsks)
{
    Add("KJV", mcBible, true);
    Add("MHC", mcNotes, true);
    Add("TSK", mcXrefs, true);
    {
        TSelectNotes dialog;
        ASSERT_TRUE(dialog.SelectTab(2));
        ASSERT_EQ(dialog.NtsList->count(), 2);
        dialog.NtsList->item(1)->setCheckState(Qt::Unchecked);
        dialog.CmdExit->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(Selected("MHC"));
    EXPECT_FALSE(Selected("TSK")) << "Exit keeps what the tab shows";
    EXPECT_TRUE(env->Shown().isEmpty()) << "no question on a desktop of the user's";

    form->DeskTopTitle = Desktop::EnvDeskTopDefaults();
    env->Dialogs().Queue(Platform::dbNo);
    TSelectNotes dialog;
    dialog.CmdOK->click();
    ASSERT_EQ(env->Shown().size(), 1);
}

} // namespace SelectNotesTestUnit
