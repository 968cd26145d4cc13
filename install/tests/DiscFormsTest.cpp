// The disc forms offscreen, each driven through its buttons and saved as a
// picture under the build tree: module status, language groups, copy to disk,
// verification and supplementary material.
#include "InstallFixture.h"

#include "core/KeyRtns.h"
#include "core/NeighbourServices.h"
#include "shell/ShellCommands.h"
#include "install/AddCD.h"
#include "install/ModStat.h"
#include "install/ui/AddCDForm.h"
#include "install/ui/CDOption.h"
#include "install/ui/CopyCD.h"
#include "install/ui/ModuleStatus.h"
#include "install/ui/VerifyCD.h"
#include "testing/TabTable.h"
#include "shell/MemIniFile.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace ArchiveTest;

namespace {

// Creates the parent folders first, so a test can name a deep path directly. The result tells
// whether the file was written.
bool PutForm(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    return KyvTest::WriteAll(path, bytes);
}

class DiscFormsTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        pictures_ = KyvTest::ScratchDir(QStringLiteral("disc-forms"));
        // Settings go to a map in the fixture, so tests can preset and inspect them. A key that
        // was never written reads as an empty string.
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return registry_.value(key); });
        Services::ShellQueries.IniRegistryWrite.Set([this](const QString &key, const QString &value) {
            registry_[key] = value;
        });
    }
    void TearDown() override
    {
        // The opener is global and a test's version refers to its local list. It is replaced by
        // one that opens nothing and reports failure.
        ModStat::Opener() = [](const QString &) { return false; };
        AddCD::SupplementaryFolder().clear();
        InstallTest::TearDown();
    }

    // Shows the form before grabbing it and leaves it shown afterwards, so the rest of the test
    // works on a visible window.
    void Picture(QWidget &form, const char *name)
    {
        form.show();
        form.grab().toImage().save(pictures_ + "/" + name + ".png");
    }

    // Puts a finished module into the catalogue, as if it had been installed before. A failed
    // ASSERT leaves this helper but not the calling test.
    void Enter(const QString &abbr, TNoteType type, TModuleCode code, TDataBaseType storage, const QString &title,
               const QString &date, const QString &path)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        ASSERT_TRUE(catalogue.AddModuleWithNoteType(abbr, type));
        // Makes the new module the current one. The setters below take no name and act on
        // whichever module was found last.
        ASSERT_TRUE(catalogue.FindModule(abbr));
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(storage);
        catalogue.SetModuleTitle(title);
        catalogue.SetModuleDate(date);
        catalogue.SetModulePath(path);
        catalogue.SetModuleHeader(mhActiveHeader);
        catalogue.EndAccess();
        // The index is rebuilt after the module is complete, and access is ended both before and
        // after that, so the form starts from a closed catalogue.
        catalogue.InitialFastIndexing();
        catalogue.EndAccess();
    }

    QString pictures_;
    QMap<QString, QString> registry_;
};

} // namespace

TEST_F(DiscFormsTest, ModuleStatusOffersTheNewerVersionForDownload)
{
    // Both modules are dated 2024/05/01. The list below has a KJV of 2024/06/01, which makes it an
    // update, a YLT that is not installed, which makes it new, and no ASV, which therefore appears
    // in neither list.
    Enter("KJV", VSN, mcBible, dbBinary, "King James Version", "2024/05/01", KyvTypes::SDPath + "KJV");
    Enter("ASV", VSN, mcBible, dbBinary, "American Standard Version", "2024/05/01", KyvTypes::SDPath + "ASV");
    PutForm(KyvTypes::SDPath + "Internet.Lst",
            "KJV 2024/06/01 \"King James Version\" \"Authorised 1769 text\" \"https://modules.example.org/get/\"\r\n"
            "\"YLT YoungsLiteral\" 2023/01/01 \"Young's Literal Translation\" \"1898 text\"\r\n");
    registry_["ModuleListHost"] = "modules.example.org";
    QStringList opened;
    // Notes the address instead of starting a browser, and reports success.
    ModStat::Opener() = [&opened](const QString &address) {
        opened << address;
        return true;
    };
    TModuleStatus form;
    Picture(form, "TModuleStatus");
    EXPECT_EQ(form.PageControl->currentWidget(), form.ModulesToUpdate);
    EXPECT_TRUE(form.CmdUpdate->isEnabled());
    ASSERT_EQ(form.ModulesToUpdate->count(), 1);
    ASSERT_EQ(form.NewModules->count(), 1);
    // The page is hidden here, so its index still exists but its tab must not be shown.
    EXPECT_FALSE(form.PageControl->isTabVisible(form.PageControl->indexOf(form.InternetModulesToUpdate)));
    // Nothing chosen: nothing opens.
    EXPECT_FALSE(form.CmdUpdateClick());
    form.ModulesToUpdate->setCurrentRow(0);
    form.CmdUpdate->click();
    // The file name is the module's name in lower case with .801 added: KJV becomes kjv.801.
    EXPECT_EQ(opened, QStringList{"https://modules.example.org/get/kjv.801"});
    // Update works on the page in front, so the page has to be changed before a row is chosen and
    // the button clicked.
    form.PageControl->setCurrentWidget(form.NewModules);
    form.NewModules->setCurrentRow(0);
    form.CmdUpdate->click();
    // The entry "YLT YoungsLiteral" is fetched under its second name, so the file is
    // youngsliteral.801 and not ylt.801.
    EXPECT_EQ(opened.value(1), "https://modules.example.org/get/youngsliteral.801");
    form.PageControl->setCurrentWidget(form.ModulesInstalled);
    // Installed modules have nothing to fetch, so the button goes off with the page change.
    EXPECT_FALSE(form.CmdUpdate->isEnabled());
    const QStringList printed = form.PrintList();
    // The first caption comes third in the printed list, with its entries after it. value() gives
    // an empty string if the list is shorter, so the check fails without reading past the end.
    EXPECT_EQ(printed.value(2), form.PageControl->tabText(0));
    EXPECT_TRUE(printed.value(3).startsWith("KJV - King James Version"));
}

TEST_F(DiscFormsTest, ModuleStatusTabsOpenTheListsTheyName)
{
    Enter("KJV", VSN, mcBible, dbBinary, "King James Version", "2024/05/01", KyvTypes::SDPath + "KJV");
    PutForm(KyvTypes::SDPath + "Internet.Lst",
            "KJV 2024/06/01 \"King James Version\" \"Authorised 1769 text\" \"https://modules.example.org/get/\"\r\n"
            "\"YLT YoungsLiteral\" 2023/01/01 \"Young's Literal Translation\" \"1898 text\"\r\n");
    registry_["ModuleListHost"] = "modules.example.org";
    TModuleStatus form;
    // Pairs each caption with the list it must open, so two pages swapped in the form are noticed
    // even if both lists are filled correctly.
    KyvTest::ExpectTabsOpenTheirPages(*form.PageControl, {{"Modules To Update", form.ModulesToUpdate},
                                                          {"New Modules", form.NewModules},
                                                          {"Internet Modules To Update", form.InternetModulesToUpdate},
                                                          {"Installed Module", form.ModulesInstalled},
                                                          {"Unused BibleCtl Modules", form.UnusedBibleCtlModules}});
    // What each list holds goes with its caption.
    ASSERT_EQ(form.ModulesToUpdate->count(), 1);
    EXPECT_TRUE(form.ModulesToUpdate->item(0)->text().startsWith("KJV")) << form.ModulesToUpdate->item(0)->text().toStdString();
    // The count is asserted before the first item is used, because item(0) returns null for an
    // empty list.
    ASSERT_EQ(form.NewModules->count(), 1);
    EXPECT_TRUE(form.NewModules->item(0)->text().contains("Young's Literal")) << form.NewModules->item(0)->text().toStdString();
    ASSERT_GE(form.ModulesInstalled->count(), 1);
    EXPECT_TRUE(form.ModulesInstalled->item(0)->text().startsWith("KJV - King James Version"));
}

TEST_F(DiscFormsTest, GroupFormTicksTheOnlyGroupAndWritesItsKeys)
{
    KyvTypes::CDPath = Made("/Disc/Kyv/");
    // English is the one group folder on this disc, so the form has no choice to offer and may
    // close itself.
    Made("/Disc/Kyv/English/");
    const QString ini = root_ + "/User.Ini";
    {
        TCDOption form(ini);
        Picture(form, "TCDOption");
        EXPECT_TRUE(form.ClosesItself());
        // The first box is English, which is present and ticked at once; the fourth belongs to a
        // group this disc lacks and cannot be ticked.
        EXPECT_TRUE(form.Boxes[0]->isChecked());
        EXPECT_FALSE(form.Boxes[3]->isEnabled());
        form.CmdOKClick();
        EXPECT_EQ(form.Chosen, QStringList{"English"});
    }
    // Reads the keys back from the file after the form is gone, so what counts is what was written
    // and not what the form remembered.
    TMemIniFile written(ini);
    EXPECT_TRUE(written.ReadBool("CDOption", "CDOptEnglish", false));
    // Asks whether the key exists, since ReadBool with a default of false could not tell a missing
    // key from one written as false.
    EXPECT_FALSE(written.ValueExists("CDOption", "CDOptGerman")); // not on the disc

    Made("/Disc/Kyv/German/");
    TCDOption both(ini);
    // With a second group on the disc there is something to choose, so the form has to stay open.
    EXPECT_FALSE(both.ClosesItself());
    both.Boxes[0]->setChecked(false);
    both.CmdOK->click();
    EXPECT_EQ(both.Chosen, QStringList{"English"}); // nothing ticked: the first available
}

TEST_F(DiscFormsTest, CopyFormCopiesTheChosenNoteSet)
{
    KyvTypes::CDPath = Made("/Disc/Kyv/");
    const QString english = Made("/Disc/Kyv/English/");
    PutForm(english + "Sermons00/n00001", "A sermon on Genesis 1");
    PutForm(english + "Sermons.Map", "map");
    // The catalogue path lies on the disc and is a prefix without ending: the set's files are
    // Sermons00/n00001 and Sermons.Map beside it.
    Enter("Sermons", NTS, mcNotes, dbText, "Sermon Notes", "2024/01/01", english + "Sermons");
    TCopyCD form;
    Picture(form, "TCopyCD");
    ASSERT_EQ(form.Selection->count(), 1);
    EXPECT_FALSE(form.CmdCopy->isEnabled());
    form.Selection->setCurrentRow(0);
    // click() does nothing on a disabled button, so the test enables Copy itself after setting the
    // row in code.
    form.CmdCopy->setEnabled(true);
    form.CmdCopy->click();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "Sermons00/n00001"), "A sermon on Genesis 1");
    EXPECT_EQ(form.Selection->count(), 0);

    // A second form finds nothing either, so the copy is remembered beyond the first form's own
    // list.
    TCopyCD empty;
    EXPECT_TRUE(empty.NothingToCopy());

    // Select closes the form and opens the library's selection preferences.
    bool preferences = false;
    ShellCommands::Handler(miLibrarySelectionPreferences).Set([&preferences](QObject *) { preferences = true; });
    TCopyCD select;
    select.show();
    select.CmdSelect->click();
    EXPECT_TRUE(preferences);
    EXPECT_FALSE(select.isVisible());
    // The handler refers to the local preferences, so it is taken out before the test ends.
    ShellCommands::Handler(miLibrarySelectionPreferences).Reset();
}

TEST_F(DiscFormsTest, VerifyFormShowsTheDamagedFile)
{
    const QString program = Made("/Image/Kyv/");
    PutForm(program + "Bible/KJV/Text.Dat", "In the beginning God created the heaven and the earth.");
    // The list exists but is empty when locking begins; LockDVD then records the state that the
    // later check compares against.
    PutForm(program + "filechk.lst", "");
    TestCD::TDiscCheck lock;
    ASSERT_TRUE(lock.SetDiscFolder(program));
    ASSERT_TRUE(lock.LockDVD());
    // Changes the final full stop to an exclamation mark after locking. The length stays the same,
    // so the size alone would not give the damage away.
    PutForm(program + "Bible/KJV/Text.Dat", "In the beginning God created the heaven and the earth!");
    KyvTypes::CDPath = program;
    TVerifyCD form;
    EXPECT_TRUE(form.CmdOK->isEnabled());
    // Returns false because a damaged file was found; the form stays open to show it.
    EXPECT_FALSE(form.CmdOKClick());
    Picture(form, "TVerifyCD");
    // Files are named in lower case with backslashes, beginning at the program folder:
    // Bible/KJV/Text.Dat below Kyv is looked for in that form.
    EXPECT_TRUE(form.ErrorList->toPlainText().contains("\\kyv\\bible\\kjv\\text.dat"));
    EXPECT_FALSE(form.CmdOK->isEnabled());
}

TEST_F(DiscFormsTest, VerifyFormKeepsTheDevelopersDiscImagesInItsHistory)
{
    const QString program = Made("/Image/Kyv/");
    PutForm(program + "Bible/KJV/Text.Dat", "In the beginning God created the heaven and the earth.");
    PutForm(program + "filechk.lst", "");
    // The flag is global, so its former value is kept and put back at the end for the tests that
    // follow.
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = true;
    KeyRtns::InitialKeyRtns();
    // Empties the history, so that the entry found at the end must come from this test.
    KeyRtns::KeyClearStack();
    KyvTypes::CDPath = program;
    {
        TVerifyCD form;
        // isVisible() is false for any child of a hidden window, so the form has to be shown
        // before the rows are checked.
        form.show();
        EXPECT_TRUE(form.DVDPath->isVisible());
        EXPECT_TRUE(form.BrowseDVDPath->isVisible());
        EXPECT_TRUE(form.BrowseDVDUpdatePath->isVisible());
        ASSERT_TRUE(form.CmdLockDVD->isEnabled());
        EXPECT_TRUE(form.CmdLockDVDClick());
        EXPECT_FALSE(form.BrowseDVDPath->isVisible()) << "the path's row goes while the disc is written";
    }
    // Without a disc path the second form cannot take the folder from there, so the first entry
    // must come from the history left by the locked disc.
    KyvTypes::CDPath.clear();
    TVerifyCD again;
    ASSERT_GE(again.DVDPath->count(), 1);
    EXPECT_EQ(again.DVDPath->itemText(0), program);
    KeyRtns::KeyClearStack();
    KeyRtns::FinalizeKeyRtns();
    KyvTypes::DeveloperMarkerFlg = developer;
}

TEST_F(DiscFormsTest, SupplementaryFormListsAndInstallsAnArchive)
{
    Archive("ASV", Module("ASV", "American Standard Version", {{"Text.Dat", "In the beginning"}}));
    PutForm(archives_ + "KyvOwner.Id", "Study Bible Library\r\nSupplementary disc 1");
    AddCD::SupplementaryFolder() = archives_;
    // The working folder belongs to the whole process, so it is noted here and put back after the
    // install, whatever happens to it in between.
    const QString current = QDir::currentPath();
    TAddCD form;
    Picture(form, "TAddCD");
    ASSERT_EQ(form.Selection->count(), 1);
    // The list shows the title "ASV title", not the "American Standard Version" passed to Module
    // above.
    EXPECT_EQ(form.Selection->item(0)->text(), "ASV title");
    EXPECT_TRUE(form.Description->toPlainText().startsWith("Study Bible Library"));
    form.Selection->setCurrentRow(0);
    // Enabled by hand for the same reason as in the copy form: a click on a disabled button is
    // ignored.
    form.CmdCopy->setEnabled(true);
    form.CmdCopy->click();
    QDir::setCurrent(current);
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "ASV/Text.Dat"), "In the beginning");
    EXPECT_TRUE(form.CopyFlg);
    EXPECT_EQ(registry_.value("RebuildSystemLibrary"), "1"); // the list ran empty: the form closed
}
