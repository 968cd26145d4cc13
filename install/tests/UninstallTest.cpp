// Removing an installation: a whole set-up through the real folder and copy
// forms into scratch folders, then the uninstaller's removal; only the user's
// files and data stay. Also the second set-up's care for the default Bible
// and the one message of a used install set.
#include "install/Uninstall.h"
#include "install/tests/ArchiveTestSupport.h"
#include "install/tests/SetUpFixture.h"

#include "core/WinSysRegistry.h"
#include "core/tests/WinSysTestSupport.h"
#include "install/ArcTypes.h"
#include "install/BackupArchive.h"
#include "install/Setup2.h"
#include "install/ui/SetUpFileCopy.h"
#include "install/ui/SetupDirectory.h"

#include "core/ui/MessageDialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QTest>
#include <QTimer>
#include <QLineEdit>

using namespace SetUpTest;

namespace {

class UninstallTest : public SetUpFixture {
protected:
    void SetUp() override
    {
        SetUpFixture::SetUp();
        shared_ = root_ + QStringLiteral("Shared/Valdrune/");
    }

    void TearDown() override
    {
        InstallUi::SetSetupDirectoryShow(nullptr);
        WinSys::RegistryDelete(QString(), WinSys::ukCurrentUser);
        SetUpFixture::TearDown();
    }

    // Set-up as a user runs it: the set's archives, the folder form given
    // the three folders, the copy form run to its end.
    void InstallThroughTheForms()
    {
        WriteInstallSet();
        const QString staging = Made(QStringLiteral("Staging/"));
        auto archive = [&](const QString &name, const QMap<QString, QByteArray> &files) {
            ArchiveTest::WriteFolder(staging + name, files);
            QString error;
            ASSERT_TRUE(BackupArchive::ArchiveFolder(staging + name + u'/', KyvTypes::SPPath, name, name, ArcTypes::bcOn, &error))
                << error.toStdString();
        };
        QFile::remove(KyvTypes::SPPath + QStringLiteral("Common.801"));
        QFile::remove(KyvTypes::SPPath + QStringLiteral("LangEng.801"));
        archive(QStringLiteral("Common"), {{QStringLiteral("Paragrap.Map"), "map"},
                                           {QStringLiteral("Icons/ArrowLt.Png"), "png"},
                                           {QStringLiteral("Desktop.Idt"), "desktop"}});
        archive(QStringLiteral("LangEng"), {{QStringLiteral("Messages.Eng"), "messages"}});
        SetUp::Hooks().ShowSetupDirectory.Set(&InstallUi::ShowSetupDirectory);
        SetUp::Hooks().ShowSetUpFileCopy.Set(&InstallUi::ShowSetUpFileCopy);
        InstallUi::SetSetupDirectoryShow([&](TSetupDirectory &form) {
            form.ProgramDirectoryName->setText(program_);
            form.DataDirectoryName->setText(user_);
            form.SharedDirectoryName->setText(shared_);
            form.CmdOKClick();
        });
        // A folder that exists is not asked about.
        QDir().mkpath(program_);
        Platform::TScopedScriptedDialogs dialogs;
        ASSERT_TRUE(SetUp::DoSetup());
        for (const Platform::TDialogRequest &request : dialogs->Shown())
            ADD_FAILURE() << request.Text.toStdString();
        ASSERT_EQ(SetUp::State().Colour, SetUp::TProgressColour::Lime);
    }

    Uninstall::TFolders Folders() const { return {program_, user_, shared_}; }

    // Every file below Folder, relative to it.
    static QStringList FilesBelow(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next().mid(folder.size());
        files.sort();
        return files;
    }

    QString shared_;
};

TEST_F(UninstallTest, TheInstallRecordNamesWhatTheFolderFormWroteAndTheUninstallerRuns)
{
    InstallThroughTheForms();
    const QStringList installed = SetUp::InstalledFiles(program_);
    // The shipped default desktop under the name the program gives it too.
    for (const char *name : {"Paths.Ini", "Go.Bat", "SDPath.Txt", "KyvDel.Exe", "kyv", "Icons/ArrowLt.Png", "Desktop.Eng"})
        EXPECT_TRUE(installed.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(QFileInfo(program_ + SetUp::UninstallerFileName).isExecutable());
    EXPECT_TRUE(Uninstall::IsUninstaller(program_ + QStringLiteral("kyvdel.exe")));
    EXPECT_FALSE(Uninstall::IsUninstaller(program_ + SetUp::ProgramFileName));
    // The program group offers the uninstaller beside the program.
    const QString group = QFileInfo(WinSys::RegistryRead(QStringLiteral("ProgramShortCut"))).absolutePath();
    EXPECT_TRUE(KyvTest::ReadAll(group + QStringLiteral("/Valdrune Uninstall.desktop")).contains("KyvDel.Exe"));
}

TEST_F(UninstallTest, UninstallRemovesWhatSetUpWroteAndKeepsTheUsersFilesAndData)
{
    WriteFile(program_ + QStringLiteral("Letter to Anna.txt"), "mine");
    InstallThroughTheForms();
    // The user's own data, and a batch file the user changed since.
    WriteFile(user_ + QStringLiteral("Notes/John.Not"), "note");
    WriteFile(user_ + QStringLiteral("Go.Bat"), "cd /my/own/place\r\n");
    WriteFile(shared_ + QStringLiteral("KJV/Text.Dat"), "kjv");
    const QString group = QFileInfo(WinSys::RegistryRead(QStringLiteral("ProgramShortCut"))).absolutePath();
    const QString desktop = WinSys::RegistryRead(QStringLiteral("DeskTopShortCut"));
    WriteFile(group + QStringLiteral("/Other Program.desktop"), "[Desktop Entry]\nExec=/usr/bin/other\nPath=/usr/bin/\n");
    ASSERT_TRUE(QFileInfo(group + QStringLiteral("/Valdrune.desktop")).isFile());

    const Uninstall::TRemoval removal = Uninstall::RemoveInstallation(Folders(), false);
    EXPECT_TRUE(removal.Failed.isEmpty()) << removal.Failed.join(u',').toStdString();
    EXPECT_FALSE(removal.UserDataTrashed);
    // The program folder holds only what the user put there.
    EXPECT_EQ(FilesBelow(program_), QStringList{QStringLiteral("Letter to Anna.txt")});
    EXPECT_EQ(removal.KeptInProgram, QStringList{QStringLiteral("Letter to Anna.txt")});
    // Set-up's files in the data folders are gone, the user's changed one stays.
    for (const QString &path : {shared_ + QStringLiteral("SDPath.Txt"), shared_ + QStringLiteral("Go.Bat"),
                                shared_ + QStringLiteral("GoUser.Bat"), user_ + QStringLiteral("SDPath.Txt")})
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(user_ + QStringLiteral("Go.Bat")), "cd /my/own/place\r\n");
    EXPECT_EQ(KyvTest::ReadAll(user_ + QStringLiteral("Notes/John.Not")), "note");
    EXPECT_EQ(KyvTest::ReadAll(shared_ + QStringLiteral("KJV/Text.Dat")), "kjv");
    // The launchers that start this program are gone, another program's stays.
    EXPECT_FALSE(QFileInfo::exists(group + QStringLiteral("/Valdrune.desktop")));
    EXPECT_FALSE(QFileInfo::exists(group + QStringLiteral("/Valdrune Uninstall.desktop")));
    EXPECT_FALSE(QFileInfo::exists(desktop));
    EXPECT_TRUE(QFileInfo(group + QStringLiteral("/Other Program.desktop")).isFile());
    QFile::remove(group + QStringLiteral("/Other Program.desktop"));
    EXPECT_TRUE(WinSys::RegistryRead(QStringLiteral("InstallPath")).isEmpty());
    // The message says what went and what stayed.
    const QString summary = Uninstall::Summary(Folders(), removal);
    EXPECT_TRUE(summary.contains(QStringLiteral("Valdrune was removed"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Letter to Anna.txt"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Kept: your notes and data in ") + user_)) << summary.toStdString();
}

// A user who kept no modules of their own in the shared folder and no other
// settings: after the uninstall only the user's data folder is left, no
// empty shared folder nor a settings file holding nothing. A module or
// another setting keeps its folder or file.
struct TLeftoverCase {
    const char *Name;
    bool ModuleInShared;
    bool OtherSetting;
};

void PrintTo(const TLeftoverCase &c, std::ostream *os) { *os << c.Name; }

class UninstallLeftoverTest : public UninstallTest, public ::testing::WithParamInterface<TLeftoverCase> {};

TEST_P(UninstallLeftoverTest, NothingButTheUsersDataIsLeftWhenSetUpsFilesWereAllTheOtherFoldersHeld)
{
    const TLeftoverCase &c = GetParam();
    const QString config = Made(QStringLiteral("Config/"));
    WinSysTest::ScopedEnv env("XDG_CONFIG_HOME", config);
    const QString settings = WinSys::RegistryFileName(WinSys::HKEY_CURRENT_USER);
    ASSERT_TRUE(settings.startsWith(config)) << settings.toStdString();
    InstallThroughTheForms();
    ASSERT_FALSE(WinSys::RegistryRead(QStringLiteral("InstallPath")).isEmpty());
    ASSERT_TRUE(QFileInfo(shared_ + QStringLiteral("SDPath.Txt")).isFile());
    WriteFile(user_ + QStringLiteral("Notes/John.Not"), "note");
    if (c.ModuleInShared)
        WriteFile(shared_ + QStringLiteral("KJV/Text.Dat"), "kjv");
    if (c.OtherSetting)
        ASSERT_TRUE(WinSys::RegistryWriteEx(QStringLiteral("Colour"), QStringLiteral("Blue"),
                                            QStringLiteral("Software\\Other"), WinSys::HKEY_CURRENT_USER));

    const Uninstall::TRemoval removal = Uninstall::RemoveInstallation(Folders(), false);
    EXPECT_TRUE(removal.Failed.isEmpty()) << removal.Failed.join(u',').toStdString();
    EXPECT_FALSE(QFileInfo::exists(program_));
    EXPECT_EQ(KyvTest::ReadAll(user_ + QStringLiteral("Notes/John.Not")), "note");
    EXPECT_TRUE(WinSys::RegistryRead(QStringLiteral("InstallPath")).isEmpty());
    const QString summary = Uninstall::Summary(Folders(), removal);
    if (c.ModuleInShared) {
        EXPECT_EQ(KyvTest::ReadAll(shared_ + QStringLiteral("KJV/Text.Dat")), "kjv");
        EXPECT_TRUE(summary.contains(QStringLiteral("Kept: the modules in ") + shared_)) << summary.toStdString();
    } else {
        EXPECT_FALSE(QFileInfo::exists(shared_));
        EXPECT_FALSE(summary.contains(QStringLiteral("Kept: the modules"))) << summary.toStdString();
        EXPECT_TRUE(summary.contains(shared_ + QStringLiteral(" held no modules and is gone"))) << summary.toStdString();
    }
    if (c.OtherSetting) {
        EXPECT_EQ(WinSys::RegistryReadEx(QStringLiteral("Colour"), QStringLiteral("Software\\Other"),
                                         WinSys::HKEY_CURRENT_USER),
                  QStringLiteral("Blue"));
    } else {
        EXPECT_FALSE(QFileInfo::exists(settings));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(settings).absolutePath()));
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UninstallLeftoverTest,
                         ::testing::Values(TLeftoverCase{"NothingElse", false, false},
                                           TLeftoverCase{"AModule", true, false},
                                           TLeftoverCase{"AnotherSetting", false, true}),
                         [](const ::testing::TestParamInfo<TLeftoverCase> &info) { return std::string(info.param.Name); });

TEST_F(UninstallTest, AskedForTheDataTooTheUserFolderGoesToTheTrashAndTheProgramFolderIsGone)
{
    InstallThroughTheForms();
    WriteFile(user_ + QStringLiteral("Notes/John.Not"), "note");
    const Uninstall::TRemoval removal = Uninstall::RemoveInstallation(Folders(), true);
    EXPECT_FALSE(QFileInfo::exists(program_));
    EXPECT_TRUE(removal.KeptInProgram.isEmpty());
    if (!removal.UserDataTrashed) {
        // No usable trash here: the folder stays and the message says so.
        EXPECT_TRUE(removal.Failed.contains(user_));
        EXPECT_EQ(KyvTest::ReadAll(user_ + QStringLiteral("Notes/John.Not")), "note");
        return;
    }
    EXPECT_FALSE(QFileInfo::exists(user_));
    EXPECT_TRUE(Uninstall::Summary(Folders(), removal).contains(QStringLiteral("is in the trash")));
}

TEST_F(UninstallTest, TheRunAsksFirstAndANoChangesNothing)
{
    InstallThroughTheForms();
    const QStringList before = FilesBelow(program_);
    {
        Platform::TScopedScriptedDialogs dialogs({Platform::dbNo});
        EXPECT_EQ(Uninstall::Run(program_ + SetUp::UninstallerFileName, {}), 1);
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_TRUE(dialogs->Shown().first().Text.contains(program_));
    }
    EXPECT_EQ(FilesBelow(program_), before);
    {
        // Yes to go on, the default (keep) for the data: one closing message.
        Platform::TScopedScriptedDialogs dialogs({Platform::dbYes});
        EXPECT_EQ(Uninstall::Run(program_ + SetUp::UninstallerFileName, {}), 0);
        ASSERT_EQ(dialogs->Shown().size(), 3);
        EXPECT_TRUE(dialogs->Shown().last().Text.contains(QStringLiteral("Valdrune was removed")));
    }
    EXPECT_FALSE(QFileInfo::exists(program_));
    EXPECT_TRUE(QFileInfo(user_).isDir());
}

// The box the user sees, not the scripted answer: Return on the question
// presses its default, No, and the installation stays.
TEST_F(UninstallTest, ReturnOnTheQuestionBoxKeepsTheProgram)
{
    InstallThroughTheForms();
    const QStringList before = FilesBelow(program_);
    TMessageDialogService boxes;
    Platform::TDialogService *previous = Platform::InstalledDialogService();
    Platform::SetDialogService(&boxes);
    int pressed = 0;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            ++pressed;
            QTest::keyClick(box, Qt::Key_Return);
        }
    });
    timer.start();
    const int result = Uninstall::Run(program_ + SetUp::UninstallerFileName, {});
    timer.stop();
    Platform::SetDialogService(previous);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(FilesBelow(program_), before);
}

TEST_F(UninstallTest, WithoutAnInstallRecordNothingIsTouched)
{
    WriteFile(program_ + QStringLiteral("kyv"), "program");
    WriteFile(program_ + QStringLiteral("Letter to Anna.txt"), "mine");
    const Uninstall::TRemoval removal = Uninstall::RemoveInstallation(Folders(), true);
    EXPECT_TRUE(removal.NoRecord);
    EXPECT_TRUE(removal.Removed.isEmpty());
    EXPECT_EQ(FilesBelow(program_), (QStringList{QStringLiteral("Letter to Anna.txt"), QStringLiteral("kyv")}));
    Platform::TScopedScriptedDialogs dialogs({Platform::dbYes, Platform::dbYes});
    EXPECT_EQ(Uninstall::Run(program_ + SetUp::UninstallerFileName, {QStringLiteral("Valdrune"), shared_, user_}), 1);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().first().Text.contains(SetUp::InstalledListName));
}

TEST_F(UninstallTest, ASecondSetUpKeepsTheDefaultBibleInTheUserDataFolder)
{
    KyvTypes::HDPath = Made(QStringLiteral("Program/"));
    KyvTypes::SDPath = Made(QStringLiteral("Shared/"));
    KyvTypes::UDPath = Made(QStringLiteral("User/"));
    // The default Bible the program compiled, one the set installed into the
    // shared folder under the same name, and an old-layout module.
    WriteFile(KyvTypes::UDPath + QStringLiteral("KJV/Text.Dat"), "compiled");
    WriteFile(KyvTypes::UDPath + QStringLiteral("KJV/Xref.Dat"), "x");
    WriteFile(KyvTypes::SDPath + QStringLiteral("KJV/Text.Dat"), "from the set");
    WriteFile(KyvTypes::UDPath + QStringLiteral("Web/Text.Dat"), "web");
    WriteFile(KyvTypes::UDPath + QStringLiteral("Web/Xref.Dat"), "x");
    Setup2::PrepareUDPathForInstallation();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + QStringLiteral("KJV/Text.Dat")), "compiled");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + QStringLiteral("KJV/Text.Dat")), "from the set");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + QStringLiteral("Web/Text.Dat")), "web");
}

TEST_F(UninstallTest, AUsedInstallSetSaysWhyInOneMessage)
{
    InstallThroughTheForms();
    // What a run leaves of the set: its texts and program, not its archives.
    ASSERT_TRUE(SetUp::IsUsedInstallSet(KyvTypes::SPPath));
    EXPECT_FALSE(SetUp::IsUsedInstallSet(program_));
    SetUp::ResetState();
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_TRUE(SetUp::DoSetup());
    ASSERT_EQ(dialogs->Shown().size(), 1);
    const QString text = dialogs->Shown().first().Text;
    EXPECT_TRUE(text.contains(QStringLiteral("This install set has been used"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Valdrune is installed in ") + program_)) << text.toStdString();
    // Nothing was installed over the installation.
    EXPECT_EQ(SetUp::State().Colour, SetUp::TProgressColour::Blue);
}

} // namespace
