// The device copy form offscreen, over a small catalogue and the in-memory
// phone: which modules it offers and ticks, the refusal without a Bible, the
// destination box, and the installation's own wiring of the form.
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "install/InstallServices.h"
#include "install/PDAModules.h"
#include "install/PDASync.h"
#include "install/ui/InstallUiServices.h"
#include "install/ui/PDAHotsync.h"
#include "platform/Dialogs.h"
#include "shell/DictLib.h"
#include "shell/ModuleDiscovery.h"
#include "shell/ShellCommands.h"
#include "testing/TabTable.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Fixture with a scratch data folder, a catalogue of its own and an in-memory phone. Forms read
// these when they are built, so a test changes the catalogue, the reader's folder or the phone
// before it creates TPDAHotsync.
class PDAHotsyncFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = KyvTest::ScratchDir("pdahotsync") + "/";
        // An unset variable and an empty one both read as empty bytes, so whether it was set is
        // kept apart. TearDown needs this to choose between restoring and unsetting.
        hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        savedXdg = qgetenv("XDG_DATA_HOME");
        // The form derives its staging folder from this variable, so it has to point into the
        // scratch folder before any form is built. The reader path below is the folder the form
        // then arrives at.
        qputenv("XDG_DATA_HOME", (root + "share").toUtf8());
        reader = root + "share/ValdruneLite/";
        ASSERT_TRUE(QDir().mkpath(reader));
        ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + "/data/Messages.Eng", false), Msgs::lmLoaded);
        savedCatalogue = BibleFil::BibleCtl;
        // The fixture owns this catalogue and deletes it in TearDown; the saved pointer is only
        // put back, never deleted.
        BibleFil::BibleCtl = new TBibleCtl;
        // Only the two Bibles get real folders, since they are the ones the tests install. MyNotes
        // is the one text module, there to show that text sets are not offered.
        Add("KJV", VSN, mcBible, dbBinary, "King James Version", Module("KJV"));
        Add("WEB", VSN, mcBible, dbBinary, "World English Bible", Module("WEB"));
        Add("MyNotes", NTS, mcNotes, dbText, "My Notes");
        Add("MHC", NTS, mcNotes, dbBinary, "Matthew Henry");
        Add("Easton", TPC, mcDictionary, dbBinary, "Easton's Bible Dictionary");
        // The fixture keeps its own share of the phone, so tests can add or disconnect devices and
        // look at what was written while the form's code uses the same object.
        fake = std::make_shared<Platform::TFakePortableDevices>();
        PDAHotsync::SetDevices(fake);
    }
    void TearDown() override
    {
        PDAHotsync::SetDevices(nullptr);
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = savedCatalogue;
        if (hadXdg)
            qputenv("XDG_DATA_HOME", savedXdg);
        else
            qunsetenv("XDG_DATA_HOME");
        Services::ResetAll();
    }
    // A compiled module's folder with its text and version record.
    QString Module(const QString &abr)
    {
        const QString folder = root + "modules/" + abr + "/";
        // EXPECT is used because a function that returns a value cannot contain ASSERT.
        EXPECT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(KyvTest::WriteAll(folder + "Text.Dat", abr.toUtf8() + " text"));
        EXPECT_TRUE(KyvTest::WriteAll(folder + "Version.Dat", QByteArray(1424, 'v')));
        return folder;
    }
    void Add(const QString &abr, TNoteType type, TModuleCode code, TDataBaseType kind, const QString &title,
             const QString &path = QString())
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        // The setters below name no module: they act on the record just added, until EndAccess
        // closes it. A failure here leaves the helper, not the test.
        ASSERT_TRUE(catalogue.AddModuleWithNoteType(abr, type));
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(kind);
        catalogue.SetModuleTitle(title);
        // Without a path the record keeps whatever the catalogue gives a new module.
        if (!path.isEmpty())
            catalogue.SetModulePath(path);
        catalogue.EndAccess();
    }
    // Reduces the items to their first word, the abbreviation, in list order. Comparing the result
    // therefore checks the order as well as the contents.
    static QStringList Items(const QListWidget *list, bool tickedOnly)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            if (!tickedOnly || list->item(i)->checkState() == Qt::Checked)
                items << list->item(i)->text().section(' ', 0, 0);
        return items;
    }

    // Both end with a slash, so file names are appended directly.
    QString root, reader;
    QByteArray savedXdg;
    bool hadXdg = false;
    TBibleCtl *savedCatalogue = nullptr;
    std::shared_ptr<Platform::TFakePortableDevices> fake;
};

TEST_F(PDAHotsyncFormTest, AFirstInstallTicksTheBaseModulesAndOffersOnlyCompiledOnes)
{
    // These checks on the module functions come first, so that a fault there is not mistaken for
    // one in the form. WEB passes as a valid mobile module and is still not offered below: being
    // valid is not enough.
    EXPECT_FALSE(PDAModules::CatalogueAbr("KJV").isEmpty());
    EXPECT_TRUE(PDAModules::IsValidMobileModule("KJV"));
    EXPECT_TRUE(PDAModules::IsValidMobileModule("WEB"));
    QStringList missing;
    // PPCLib and PPCDct have no record in this catalogue, so KJV alone is left of the three names.
    EXPECT_EQ(PDAModules::LoadBaseModules("KJV PPCLib PPCDct", missing), QStringList({"KJV"}));
    TPDAHotsync form;
    EXPECT_EQ(form.Base, QStringList({"KJV"}));
    EXPECT_EQ(form.Exclude, QStringList({"SysDct", "SysLib"}));
    EXPECT_EQ(form.windowTitle(), "Copy to Handheld Device");
    EXPECT_EQ(Items(form.Sel[TPDAHotsync::pgBibles], false), QStringList({"KJV"}))
        << "WEB is neither selected, a base module nor on the device";
    EXPECT_EQ(Items(form.Sel[TPDAHotsync::pgBibles], true), QStringList({"KJV"}));
    // MHC is compiled but missing here too, for the same reason as WEB: not selected, not a base
    // module, not on the device.
    EXPECT_TRUE(Items(form.Sel[TPDAHotsync::pgCommentaries], false).isEmpty()) << "no text note set is offered";
    EXPECT_EQ(Items(form.Configuration, false), QStringList({"KJV"}));
    EXPECT_TRUE(form.CmdInstall->isEnabled());
    // The form has not been shown yet, so isVisible would be false for every control. isHidden
    // tells whether the button itself was hidden.
    EXPECT_TRUE(form.CmdUninstall->isHidden());
    EXPECT_EQ(form.SandboxDestination->count(), 1) << "no phone: the staging folder alone";
    EXPECT_EQ(form.SandboxDestination->itemText(0), reader);
    // Showing the form and handling its events lets the layout settle before the picture is taken.
    // The picture is saved for viewing and compared with nothing.
    form.show();
    QApplication::processEvents();
    QDir().mkpath(KyvTest::BinaryDir() + "/install/pictures");
    EXPECT_TRUE(form.grab().save(KyvTest::BinaryDir() + "/install/pictures/PDAHotsync.png"));
}

TEST_F(PDAHotsyncFormTest, EachTabOpensTheListItsCaptionNames)
{
    TPDAHotsync form;
    // Captions are paired with the list widgets themselves, so a page whose caption and list no
    // longer belong together is noticed.
    KyvTest::ExpectTabsOpenTheirPages(*form.PageControl,
                                      {{"Configuration", form.Configuration},
                                       {"Bibles", form.Sel[TPDAHotsync::pgBibles]},
                                       {"Commentaries", form.Sel[TPDAHotsync::pgCommentaries]},
                                       {"Books", form.Sel[TPDAHotsync::pgBooks]},
                                       {"Lexicons", form.Sel[TPDAHotsync::pgLexicons]},
                                       {"Dictionaries", form.Sel[TPDAHotsync::pgDictionaries]},
                                       {"Devotionals", form.Sel[TPDAHotsync::pgDevotionals]},
                                       {"Cross References", form.Sel[TPDAHotsync::pgCrossReferences]}});
    // The Bibles tab lists the Bibles, and no other tab lists them.
    EXPECT_EQ(Items(form.Sel[TPDAHotsync::pgBibles], false), QStringList({"KJV"}));
    // The page constants double as tab indexes, which is why one number serves both Sel and
    // tabText. The loop starts after the Bibles and leaves out Configuration, which does repeat
    // KJV.
    for (int page = TPDAHotsync::pgCommentaries; page < TPDAHotsync::PageCount; ++page)
        EXPECT_FALSE(Items(form.Sel[page], false).contains("KJV")) << form.PageControl->tabText(page).toStdString();
}

TEST_F(PDAHotsyncFormTest, ALaterOpeningTicksWhatTheReaderLists)
{
    // WEB and MHC are in the catalogue and end in 1. MyNotes is a text set and ends in 0, and Gone
    // has no catalogue record, so neither of these comes back. The names are returned sorted, not
    // in file order.
    ASSERT_TRUE(KyvTest::WriteAll(reader + "KYVLite.Ini",
                                  "* WEB 0 \"World English Bible\" * 1\r\n* MHC 6 \"Matthew Henry\" * 1\r\n"
                                  "* MyNotes 6 \"My Notes\" * 0\r\n* Gone 0 * * 1\r\n"));
    EXPECT_EQ(PDAModules::LoadInstalledModules(reader), QStringList({"MHC", "WEB"}));
    TPDAHotsync form;
    EXPECT_EQ(Items(form.Sel[TPDAHotsync::pgBibles], true), QStringList({"WEB"}));
    // KJV is still offered as a base module but no longer ticked: once the reader lists modules,
    // that list decides the ticks. WEB is offered now because it is on the device.
    EXPECT_EQ(Items(form.Sel[TPDAHotsync::pgBibles], false), QStringList({"KJV", "WEB"}));
    EXPECT_EQ(Items(form.Sel[TPDAHotsync::pgCommentaries], true), QStringList({"MHC"}));
    // The ticked modules of the separate pages come back as one sorted list, so MHC stands before
    // WEB although the Bibles page comes first.
    EXPECT_EQ(form.ConfiguredModules(), QStringList({"MHC", "WEB"}));
}

TEST_F(PDAHotsyncFormTest, WithoutABibleInstallShowsTheBiblesPage)
{
    TPDAHotsync form;
    // KJV is the only Bible offered, so item 0 is the last tick on this page. Clearing it has to
    // disable the button at once, without the form being shown.
    form.Sel[TPDAHotsync::pgBibles]->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(form.CmdInstall->isEnabled());
    // One OK is ready for the box that the refusal may bring up. Calling the click method directly
    // goes past the disabled button, so the method's own check is what gets tested.
    Platform::TScopedScriptedDialogs dialogs({Platform::dbOK});
    form.CmdInstallClick();
    EXPECT_EQ(form.PageControl->currentIndex(), int(TPDAHotsync::pgBibles));
}

TEST_F(PDAHotsyncFormTest, ThePhonesStoragesFollowTheStagingFolder)
{
    // The phone is added before the form is built, because the box is filled at that time. Two
    // storages and the staging folder make three entries.
    fake->AddDevice("usb:001,007", "Pixel 7", {"Internal shared storage", "SD card"});
    TPDAHotsync form;
    ASSERT_EQ(form.SandboxDestination->count(), 3);
    EXPECT_EQ(form.SandboxDestination->itemText(1), "Pixel 7 - Internal shared storage");
    EXPECT_EQ(form.SandboxDestination->itemText(2), "Pixel 7 - SD card");
    // A connected phone does not become the default; the user has to choose it.
    EXPECT_EQ(form.SandboxDestination->currentIndex(), 0);
    fake->SetConnected("usb:001,007", false);
    // The click looks for devices again and now finds none.
    form.SandboxDestinationClick();
    EXPECT_EQ(form.SandboxDestination->count(), 3) << "an empty list leaves the box as it was";
}

// Without the device module no phone is listed: the box keeps the staging
// folder alone, and the status line and the start-up log say why.
TEST_F(PDAHotsyncFormTest, WithoutTheDeviceModuleTheReasonIsShownAndLogged)
{
    // A folder with nothing in it stands for an installation that lacks the device module.
    const QString empty = root + "no-module";
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString savedLog = WinSys::GetStartupLogPath();
    // The log goes to the scratch folder, so its contents can be read below and the real start-up
    // log stays untouched. The form's scope closes before the path is put back.
    WinSys::SetStartupLogPath(root);
    Platform::TDeviceModule module(empty);
    // Takes the place of the in-memory phone from SetUp for this test.
    PDAHotsync::SetDevices(module.CreateDevices());
    {
        TPDAHotsync form;
        EXPECT_EQ(form.SandboxDestination->count(), 1);
        EXPECT_EQ(form.CommandStatus->text(), module.ErrorText());
        form.SandboxDestinationClick();
        EXPECT_EQ(form.SandboxDestination->count(), 1);
    }
    WinSys::SetStartupLogPath(savedLog);
    const QString log = QString::fromUtf8(KyvTest::ReadAll(root + "Startup.Log"));
    EXPECT_TRUE(module.ErrorText().contains("the device module is missing")) << module.ErrorText().toStdString();
    // The form looked for devices twice, once when built and once on the click, yet the reason may
    // stand in the log only once.
    EXPECT_EQ(log.count("PDAHotsync.SandboxDestination: " + module.ErrorText()), 1) << log.toStdString();
}

// Install with the staging folder chosen fills it and sends nothing to the
// phone; a module no longer ticked leaves it at the next install; with the
// phone chosen the staged modules reach it.
TEST_F(PDAHotsyncFormTest, InstallFillsTheStagingFolderAndCopiesToAChosenPhone)
{
    // AddDevice gives back the storages' identifiers; the first one is needed later to list the
    // files on the phone.
    const QString storage = fake->AddDevice("usb:001,007", "Pixel 7", {"Internal shared storage"}).value(0);
    // One supply of OK answers serves the three installs of this test, with more than enough in
    // it.
    Platform::TScopedScriptedDialogs dialogs(QList<Platform::TDialogButton>(20, Platform::dbOK));
    {
        TPDAHotsync form;
        form.Sel[TPDAHotsync::pgBibles]->item(0)->setCheckState(Qt::Checked);   // KJV, a base module
        ASSERT_EQ(form.SandboxDestination->currentIndex(), 0);
        form.CmdInstallClick();
        EXPECT_TRUE(QFileInfo::exists(reader + "KJV/Text.Dat"));
        // The phone is connected during this install, so the zero shows that the choice in the box
        // decides, not the presence of a device.
        EXPECT_EQ(fake->WritesDone, 0) << "the staging folder alone was chosen";
    }
    {
        // WEB is offered once it is selected in the catalogue.
        ASSERT_TRUE(BibleFil::BibleCtl->FindModule("WEB"));
        // The selection applies to the record FindModule made current. It is set before the form
        // is built, because the form decides then what to offer.
        BibleFil::BibleCtl->SetSelected(true);
        BibleFil::BibleCtl->EndAccess();
        TPDAHotsync form;
        // Asserted, not just expected, because item(1) below must exist and must be WEB.
        ASSERT_EQ(Items(form.Sel[TPDAHotsync::pgBibles], false), QStringList({"KJV", "WEB"}));
        form.Sel[TPDAHotsync::pgBibles]->item(1)->setCheckState(Qt::Checked);
        form.CmdInstallClick();
        EXPECT_TRUE(QFileInfo::exists(reader + "WEB/Text.Dat"));
    }
    TPDAHotsync form;
    // The test wrote no list of installed modules here, so these ticks come from what the two
    // earlier installs left in the staging folder.
    EXPECT_EQ(Items(form.Sel[TPDAHotsync::pgBibles], true), QStringList({"KJV", "WEB"}));
    form.Sel[TPDAHotsync::pgBibles]->item(1)->setCheckState(Qt::Unchecked);
    // Entry 0 is the staging folder, so 1 is the phone's single storage.
    form.SandboxDestination->setCurrentIndex(1);
    form.CmdInstallClick();
    // The staging folder is brought up to date even though the phone is the chosen target.
    EXPECT_FALSE(QFileInfo::exists(reader + "WEB")) << "no longer chosen: taken off the target";
    EXPECT_TRUE(QFileInfo::exists(reader + "KJV/Text.Dat"));
    const QStringList tree = fake->Tree(storage);
    EXPECT_TRUE(tree.contains("Android/data/org.valdrune.lite/files/Valdrune/KJV/Text.Dat")) << tree.join(" ").toStdString();
    // WEB was installed only while the staging folder was chosen, and it is unticked now, so it
    // must never show up on the phone.
    EXPECT_FALSE(tree.contains("Android/data/org.valdrune.lite/files/Valdrune/WEB/"));
}

// A user with the King James Bible only: the form's install gets the device
// dictionary and library from kyv's own builder (empty sets: the form's list
// holds no topic module) and puts the Bible, the two sets and the reader's
// files in the reader's folder, without a box.
TEST_F(PDAHotsyncFormTest, AKingJamesOnlyInstallationGetsWhatTheReaderNeeds)
{
    // TearDown does not restore these three globals, so the test puts them back itself at the end.
    const QString savedUser = KyvTypes::UDPath, savedProgram = KyvTypes::HDPath, savedLanguage = KyvTypes::Opt.Language;
    KyvTypes::Opt.Language = "Eng";
    KyvTypes::UDPath = root + "user/";
    // The program folder and the reader's folder lie side by side under build/apps, and the
    // reader's files are picked up from there.
    KyvTypes::HDPath = root + "build/apps/kyv/";
    ASSERT_TRUE(QDir().mkpath(KyvTypes::UDPath));
    ASSERT_TRUE(QDir().mkpath(KyvTypes::HDPath));
    ASSERT_TRUE(QDir().mkpath(root + "build/apps/kyvlite"));
    ASSERT_TRUE(KyvTest::WriteAll(root + "build/apps/kyvlite/kyvlite", "reader"));
    ASSERT_TRUE(KyvTest::WriteAll(root + "build/apps/kyvlite/KYVMsgs.Eng", "reader messages"));
    BibleFil::InstallNoteSetCatalogue();
    DLLNotes::InitializationDLLNotes();
    Installer::InstallServices();
    Installer::InstallUiServices();
    // The marker tells a builder that was never called from one called with an empty list; both
    // would otherwise leave the list empty.
    QStringList askedFor{"(not asked)"};
    // The installer's own build, which also records what it was asked for.
    PDASync::DeviceQueries.BuildSystemDictionaryAndLibraryPDA.Set([&askedFor](const QStringList &topics) {
        askedFor = topics;
        DictLib::BuildSystemDictionaryAndLibraryPDA(topics, PDASync::PPCDictionary(),
                                                    PDASync::PPCLibrary());
    });
    // No box is expected. The answers are there so that an unexpected one is closed and then
    // reported by the check on Shown, instead of holding up the test.
    Platform::TScopedScriptedDialogs dialogs(QList<Platform::TDialogButton>(5, Platform::dbOK));
    {
        TPDAHotsync form;
        ASSERT_EQ(form.ConfiguredModules(), QStringList({"KJV"}));
        // The query reads the open form and returns its ticked modules unfiltered, so KJV is in it
        // although it is a Bible. The builder is nevertheless asked for no topics, as askedFor
        // shows afterwards.
        EXPECT_EQ(PDAHotsync::ConfiguredTopicModules(), QStringList({"KJV"}));
        form.CmdInstallClick();
    }
    EXPECT_TRUE(PDAHotsync::ConfiguredTopicModules().isEmpty()) << "no form open";
    EXPECT_TRUE(askedFor.isEmpty()) << askedFor.join(' ').toStdString();
    // The text of the first box is evaluated only when the check fails, so first() is not called
    // on an empty list.
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << dialogs->Shown().first().Text.toStdString();
    EXPECT_TRUE(QFileInfo::exists(reader + "KJV/Text.Dat"));
    // Both sets must exist as folders even though they were built from no topics.
    EXPECT_TRUE(QFileInfo(reader + "KYVDct00").isDir());
    EXPECT_TRUE(QFileInfo(reader + "KYVLib00").isDir());
    // The contents are compared with what the test wrote above, which proves where the copies came
    // from.
    EXPECT_EQ(KyvTest::ReadAll(reader + "kyvlite"), "reader");
    EXPECT_EQ(KyvTest::ReadAll(reader + "KYVMsgs.Eng"), "reader messages");
    // The notes are shut down and their maps freed before the note set catalogue is reset, the
    // reverse of the order in which they were set up.
    DLLNotes::FinalizationDLLNotes();
    DLLNotes::FreeNoteMaps();
    Common::ResetNoteSetCatalogue();
    KyvTypes::UDPath = savedUser;
    KyvTypes::HDPath = savedProgram;
    KyvTypes::Opt.Language = savedLanguage;
}

// Needs no catalogue or phone, so it does without the fixture: it checks that the hooks are filled
// and runs none of them. The reset at the end keeps the wiring from reaching later tests.
TEST(PDAHotsyncInstall, TheDeviceCopyIsWired)
{
    Installer::InstallServices();
    Installer::InstallUiServices();
    EXPECT_TRUE(ShellCommands::Handler(miToolsPDASync).IsInstalled());
    EXPECT_TRUE(ModuleDiscovery::Hooks().InstallPocketPC.IsInstalled());
    EXPECT_TRUE(PDASync::DeviceQueries.ConfiguredTopicModules.IsInstalled());
    EXPECT_TRUE(PDASync::DeviceQueries.BuildSystemDictionaryAndLibraryPDA.IsInstalled());
    Services::ResetAll();
}

} // namespace
