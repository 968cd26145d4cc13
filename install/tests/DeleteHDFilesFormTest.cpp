// The form of Tools > Delete Files from Disk driven as a user drives it: what
// it offers, selecting and deselecting, deleting a note set and leaving.
#include "install/DeleteHD.h"
#include "install/tests/SetUpFixture.h"
#include "install/ui/DeleteHDFiles.h"
#include "core/WinSys.h"
#include "platform/Dialogs.h"

#include <QListWidget>
#include <QPushButton>

using namespace SetUpTest;

namespace {

// Adds an entry and fills it in through the catalogue's setters, which take no abbreviation and so
// depend on FindModule having moved to the entry first; EndAccess closes that look-up. A kind
// other than VSN gets the code mcNotes, so an entry for images cannot be made here.
void Catalogue(const QString &abbr, TNoteType kind, const QString &path, TDataBaseType storage, const QString &title)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.AddModuleWithNoteType(abbr, kind));
    ASSERT_TRUE(catalogue.FindModule(abbr));
    catalogue.SetModulePath(path);
    catalogue.SetModuleDBCode(storage);
    catalogue.SetModuleTitle(title);
    catalogue.SetModuleCode(kind == VSN ? mcBible : mcNotes);
    catalogue.SetModuleHeader(mhActiveHeader);
    catalogue.EndAccess();
    catalogue.InitialFastIndexing();
}

// Keeps the order of the rows, so a position in the result is also the row number to click.
QStringList Texts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Fills a catalogue with modules in the program, shared and user folders and in one folder outside
// them, so that the tests can tell the cases apart by place and kind. The deleting tests act on
// ABC and WEB, while ABCD is there to show that a neighbour is left alone.
class DeleteHDFilesForm : public SetUpFixture {
protected:
    void SetUp() override
    {
        SetUpFixture::SetUp();
        // The flag is global and changes what the form lists, so it is switched off for a known
        // start and put back in TearDown.
        savedDeveloper_ = KyvTypes::DeveloperMarkerFlg;
        KyvTypes::DeveloperMarkerFlg = false;
        KyvTypes::HDPath = Made(QStringLiteral("Program/"));
        KyvTypes::SDPath = Made(QStringLiteral("Shared/"));
        KyvTypes::UDPath = Made(QStringLiteral("User/"));
        elsewhere_ = Made(QStringLiteral("Elsewhere/"));
        // ABC is also the beginning of ABCD. Deleting ABC must match the name followed by its
        // digits or extension, since a looser match on the beginning would take ABCD00 as well.
        for (const char *name : {"ABC00/n00001", "ABC03/n03001", "ABCD00/n00001"})
            WriteFile(KyvTypes::UDPath + QLatin1String(name));
        WriteFile(KyvTypes::UDPath + QStringLiteral("ABC.Map"), "map");
        // The path of a note set is the beginning of its file names and has no closing slash:
        // User/ABC covers ABC00, ABC03 and ABC.Map. The Bibles below have a folder of their own as
        // path, with the slash.
        Catalogue(QStringLiteral("ABC"), NTS, KyvTypes::UDPath + QStringLiteral("ABC"), dbText, QStringLiteral("Anchor Bible Commentary"));
        Catalogue(QStringLiteral("ABCD"), NTS, KyvTypes::UDPath + QStringLiteral("ABCD"), dbText, QStringLiteral("Anchor Bible Commentary Digest"));
        Catalogue(QStringLiteral("KJV"), VSN, KyvTypes::SDPath + QStringLiteral("KJV/"), dbBinary, QStringLiteral("King James Version"));
        Catalogue(QStringLiteral("WEB"), VSN, elsewhere_ + QStringLiteral("WEB/"), dbBinary, QStringLiteral("World English Bible"));
        Catalogue(QStringLiteral("Notes"), NTS, KyvTypes::UDPath + QStringLiteral("Notes"), dbText, QStringLiteral("Personal Notes"));
        Catalogue(QStringLiteral("RVR"), VSN, KyvTypes::HDPath + QStringLiteral("RVR/"), dbBinary, QStringLiteral("Reina-Valera"));
    }

    void TearDown() override
    {
        KyvTypes::DeveloperMarkerFlg = savedDeveloper_;
        SetUpFixture::TearDown();
    }

    // The result is taken before EndAccess, so that the look-up is closed whether or not the
    // module was found.
    bool Active(const QString &abbr)
    {
        const bool found = BibleFil::BibleCtl->FindActiveModule(abbr);
        BibleFil::BibleCtl->EndAccess();
        return found;
    }

    QString elsewhere_;
    bool savedDeveloper_ = false;
};

TEST_F(DeleteHDFilesForm, OffersTheUsersModulesAndOneOutsideWithItsFolder)
{
    // Declared before the form, so it is destroyed after it and the scripted dialogs stay in place
    // for the form's whole life.
    Platform::TScopedScriptedDialogs dialogs;
    TDeleteHDFiles form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Delete Files from Disk")) << "the caption names no folder";
    // The rows are in order of title. Personal Notes is in the catalogue but not offered here, and
    // the one module outside the three known folders shows where it is. Joining the rows makes a
    // failure print the complete list.
    EXPECT_EQ(Texts(*form.DeleteItems).join(" | ").toStdString(),
              (QStringList{"Anchor Bible Commentary", "Anchor Bible Commentary Digest", "King James Version", "Reina-Valera",
                           "World English Bible --> " + elsewhere_ + "WEB/"}).join(" | ").toStdString());
    EXPECT_FALSE(form.CmdDelete->isEnabled());
    form.show();
    form.grab().toImage().save(KyvTest::ScratchDir(QStringLiteral("delete-hd-form")) + QStringLiteral("/TDeleteHDFiles.png"));
    // Picking an item enables Delete; the same item again deselects it.
    form.DeleteItemsClick(0);
    EXPECT_TRUE(form.CmdDelete->isEnabled());
    form.DeleteItemsClick(0);
    EXPECT_FALSE(form.CmdDelete->isEnabled());
    // With -1 no row counts as picked, so the click on row 1 that follows selects instead of
    // deselecting.
    EXPECT_EQ(form.PreviousItemIndex, -1);
    form.DeleteItemsClick(1);
    EXPECT_TRUE(form.CmdDelete->isEnabled());

    // A developer sees every module by its title.
    KyvTypes::DeveloperMarkerFlg = true;
    TDeleteHDFiles developer;
    EXPECT_EQ(Texts(*developer.DeleteItems).join(" | ").toStdString(),
              "Anchor Bible Commentary | Anchor Bible Commentary Digest | King James Version | Personal Notes | Reina-Valera | "
              "World English Bible");
}

TEST_F(DeleteHDFilesForm, AModuleInAReadOnlyProgramFolderIsNotOffered)
{
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(QFile::setPermissions(KyvTypes::HDPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Some users, such as root, can write whatever the permission bits say. The module would then
    // rightly be offered, so the test is skipped, after giving the folder its write permission
    // back.
    if (WinSys::IsReadWriteAccess(KyvTypes::HDPath, true)) {
        QFile::setPermissions(KyvTypes::HDPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GTEST_SKIP() << "this user writes into read-only folders";
    }
    TDeleteHDFiles form;
    // The form made its list while the folder was read-only. The permission returns before the
    // checks, so that a failure cannot leave behind a folder that is hard to clean up.
    QFile::setPermissions(KyvTypes::HDPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(Texts(*form.DeleteItems).contains("Reina-Valera"));
    EXPECT_TRUE(Texts(*form.DeleteItems).contains("King James Version"));
}

TEST_F(DeleteHDFilesForm, DeletingANoteSetThenLeavingRemovesItsEntryAndEndsTheProgram)
{
    Platform::TScopedScriptedDialogs dialogs;
    TDeleteHDFiles form;
    // Row 0 is Anchor Bible Commentary, the first title in order.
    form.DeleteItemsClick(0);
    form.CmdDeleteClick();
    EXPECT_TRUE(form.ItemsDeleted);
    EXPECT_FALSE(Texts(*form.DeleteItems).contains("Anchor Bible Commentary"));
    // The picked row has left the list, so Delete must wait for a new choice.
    EXPECT_FALSE(form.CmdDelete->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "ABC00"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "ABC03"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "ABC.Map"));
    // The files and the entry of ABCD must both survive the deletion of the set whose name begins
    // its own.
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::UDPath + "ABCD00/n00001"));
    EXPECT_FALSE(Active("ABC"));
    EXPECT_TRUE(Active("ABCD"));
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << "nothing said before leaving";

    form.CmdExitClick();
    EXPECT_EQ(dialogs->Shown().size(), 1) << "the restart is announced";
    // The inactive entry is gone from the saved catalogue.
    TBibleCtl reloaded;
    reloaded.FileLoad(KyvTypes::UDPath);
    EXPECT_FALSE(reloaded.FindModule(QStringLiteral("ABC")));
    reloaded.EndAccess();
    EXPECT_TRUE(reloaded.FindModule(QStringLiteral("ABCD")));
    reloaded.EndAccess();
}

TEST_F(DeleteHDFilesForm, LeavingWithoutDeletingChangesNothing)
{
    Platform::TScopedScriptedDialogs dialogs;
    TDeleteHDFiles form;
    // A module is picked but Delete is not pressed, so leaving must not treat the selection as an
    // order to delete.
    form.DeleteItemsClick(0);
    form.CmdExitClick();
    EXPECT_FALSE(form.ItemsDeleted);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(Active("ABC"));
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::UDPath + "ABC00/n00001"));
    // The fixture builds its catalogue in memory and saves none, so this file would exist only if
    // leaving had written it.
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "Bible.Ctl")) << "no catalogue written";
}

// A module that the catalogue places in a folder of the user's (a compile's
// destination among the user's papers) is deleted only when the user
// agrees, and then only its own files go; the entry for the images of notes
// has no files and is not offered.
TEST_F(DeleteHDFilesForm, AModuleElsewhereIsAskedAboutAndGivesUpOnlyItsOwnFiles)
{
    const QString web = elsewhere_ + "WEB/";
    const QStringList own = {"Text.Dat", "TextNdx.Dat", "Tokens.Dat", "Version.Dat", "Version.Ext", "x00001"};
    for (const QString &name : own)
        WriteFile(web + name);
    // One file of the user's lies inside the module's folder and one beside it. The first rules
    // out deleting the folder as a whole, the second rules out touching the folder around it.
    WriteFile(web + "Sermon.odt", "the user's sermon");
    WriteFile(elsewhere_ + "Letter.txt", "beside the module");
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // Entered by hand because Catalogue would give this kind the code for notes instead of
    // mcImages.
    ASSERT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("Image"), IMG));
    ASSERT_TRUE(catalogue.FindModule(QStringLiteral("Image")));
    catalogue.SetModuleCode(mcImages);
    catalogue.SetModuleDBCode(dbVirtual);
    catalogue.SetModuleTitle(QStringLiteral("Images for Notes"));
    catalogue.SetModuleHeader(mhActiveHeader);
    catalogue.EndAccess();
    catalogue.InitialFastIndexing();
    const QString item = "World English Bible --> " + web;
    {
        Platform::TScopedScriptedDialogs dialogs({Platform::dbNo});
        TDeleteHDFiles form;
        EXPECT_FALSE(Texts(*form.DeleteItems).contains("Images for Notes"));
        const int row = int(Texts(*form.DeleteItems).indexOf(item));
        // A missing row gives -1; stopping here keeps that from being clicked as if it were a row.
        ASSERT_GE(row, 0);
        form.DeleteItemsClick(row);
        form.CmdDeleteClick();
        ASSERT_EQ(dialogs->Shown().size(), 1);
        // The question must name the folder, since that is what the user needs to know before
        // agreeing to a deletion among their own papers.
        EXPECT_TRUE(dialogs->Shown().first().Text.contains(elsewhere_ + "WEB")) << dialogs->Shown().first().Text.toStdString();
        EXPECT_FALSE(form.ItemsDeleted);
        EXPECT_TRUE(Texts(*form.DeleteItems).contains(item)) << "a module kept stays on offer";
        EXPECT_TRUE(Active("WEB"));
        for (const QString &name : own)
            EXPECT_TRUE(QFileInfo::exists(web + name)) << name.toStdString();
    }
    Platform::TScopedScriptedDialogs dialogs({Platform::dbYes});
    // Calls the deletion directly, without the form, so the question must come from DeleteModule
    // itself or from what it calls.
    ASSERT_TRUE(DeleteHD::DeleteModule(QStringLiteral("WEB")));
    EXPECT_FALSE(Active("WEB"));
    for (const QString &name : own)
        EXPECT_FALSE(QFileInfo::exists(web + name)) << name.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(web + "Sermon.odt"), "the user's sermon");
    EXPECT_EQ(KyvTest::ReadAll(elsewhere_ + "Letter.txt"), "beside the module");

    // A folder of the user's that held nothing but the module is removed;
    // the folder around it, the user's, stays even when empty.
    QFile::remove(elsewhere_ + "Letter.txt");
    // ASV is the sole content of Bibles, so removing it leaves that folder empty and shows that
    // the clean-up stops at the module's own folder.
    const QString asv = elsewhere_ + "Bibles/ASV/";
    WriteFile(asv + "Text.Dat");
    Catalogue(QStringLiteral("ASV"), VSN, asv, dbBinary, QStringLiteral("American Standard Version"));
    ASSERT_TRUE(DeleteHD::DeleteModule(QStringLiteral("ASV")));
    EXPECT_FALSE(QFileInfo::exists(asv));
    EXPECT_TRUE(QFileInfo(elsewhere_ + "Bibles").isDir());
}

TEST_F(DeleteHDFilesForm, DeleteModuleAndShutDownDeletesAndReportsTheRestart)
{
    Platform::TScopedScriptedDialogs dialogs;
    // One call does what the Delete and Exit buttons do in turn. For a note set in the user folder
    // no question is asked, so the single dialog is the one about the restart.
    DeleteHD::DeleteModuleAndShutDown(QStringLiteral("ABC"));
    EXPECT_FALSE(Active("ABC"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "ABC00"));
    EXPECT_EQ(dialogs->Shown().size(), 1) << "the restart is announced";
}

} // namespace
