// The installation's file copy: the packed-file expander, the archive list
// for the first start, the temporary-folder tidy-up, a damaged install
// archive, and a whole installation through the real folder and copy forms.
#include "install/Setup3.h"
#include "install/tests/ArchiveTestSupport.h"
#include "install/tests/SetUpFixture.h"

#include "core/Paths.h"
#include "core/WinSys.h"
#include "install/BackupArchive.h"
#include "install/Setup2.h"
#include "install/ui/SetUpFileCopy.h"
#include "install/ui/SetupDirectory.h"

#include "core/WinSysRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

#include <sys/stat.h>

using namespace SetUpTest;

namespace {

// A packer of the "SZDD" form for tests: greedy matches of 3 to 18 bytes
// in the 4096-byte window, literals otherwise.
QByteArray LzPack(const QByteArray &plain)
{
    // The length is passed because the header is binary: eight signature bytes, then the two below
    // and the plain length in four, which makes 14 before the first flag byte.
    QByteArray out("SZDD\x88\xF0\x27\x33", 8);
    out.append('A').append('\0');
    const quint32 length = quint32(plain.size());
    // Low byte first: 10000, which is 0x2710, is written as 10 27 00 00 in hexadecimal.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char(length >> shift));
    unsigned char window[4096];
    std::fill(std::begin(window), std::end(window), ' ');
    // Window content and start position are part of the format: the expander has to begin with the
    // same blanks and at the same place, 4080, or the stored positions would point to the wrong
    // bytes.
    unsigned position = 4096 - 16;
    qsizetype at = 0;
    while (at < plain.size()) {
        // The flag byte stands before its eight items but is known only after them, so its place
        // is held and filled in at the end of the group. An index is kept, not a pointer, since
        // append may move the data.
        const qsizetype flagAt = out.size();
        out.append('\0');
        unsigned char flags = 0;
        for (int bit = 0; bit < 8 && at < plain.size(); ++bit) {
            int bestLength = 0;
            unsigned bestFrom = 0;
            // Matches only from bytes already written, never overlapping
            // the position being written.
            for (unsigned back = 1; back <= 4000 && back <= unsigned(at); ++back) {
                // The mask wraps a position that falls below zero: 10 - 20 becomes 4086. The bound
                // back <= at keeps the search off the blanks the window started with, and n < back
                // off the bytes about to be written. Data that starts with a run of one letter
                // therefore gives three literals, then matches of 3, 6 and 12 bytes.
                const unsigned from = (position - back) & 4095;
                int n = 0;
                // 18 is the longest match that fits, since the length is stored less 3 in four
                // bits (15 + 3).
                while (n < 18 && n < int(back) && at + n < plain.size() && window[(from + n) & 4095] == (unsigned char)plain[at + n])
                    ++n;
                if (n > bestLength) {
                    bestLength = n;
                    bestFrom = from;
                }
            }
            // A match costs two bytes, so fewer than three gain nothing; the stored length would
            // also fall below zero. Its flag bit stays 0.
            if (bestLength >= 3) {
                // The low eight bits of the position go first, its high four share a byte with the
                // length less 3: position 0xABC and length 5 give 0xBC 0xA2.
                out.append(char(bestFrom & 0xFF)).append(char(((bestFrom >> 4) & 0xF0) | (bestLength - 3)));
            } else {
                flags |= 1u << bit;
                out.append(plain[at]);
                bestLength = 1;
            }
            // Matched bytes go into the window just as literals do, because the expander does the
            // same with what it writes.
            for (int k = 0; k < bestLength; ++k) {
                window[position] = (unsigned char)plain[at++];
                position = (position + 1) & 4095;
            }
        }
        out[flagAt] = char(flags);
    }
    return out;
}

} // namespace

TEST(Setup3Lz, PackedFilesExpandAndPlainFilesCopyUnchanged)
{
    const QString folder = KyvTest::ScratchDir(QStringLiteral("lz")) + u'/';
    // Three kinds of data in one file: text longer than the window, so that positions wrap round,
    // noise for the literals, and a run of one letter for the longest matches.
    const QByteArray manual = ArchiveTest::Text(9000) + ArchiveTest::Noise(700, 7) + QByteArray(300, 'z');
    const QByteArray packed = LzPack(manual);
    // Literals alone would need nine bytes for eight, so a smaller result proves that matches were
    // used.
    ASSERT_LT(packed.size(), manual.size());
    QByteArray back;
    ASSERT_TRUE(Setup3::LzExpand(packed, back));
    EXPECT_EQ(back, manual);

    SetUpTest::WriteFile(folder + QStringLiteral("ManEng.PD_"), packed);
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(Setup3::CopyFile(folder + QStringLiteral("ManEng.PD_"), folder + QStringLiteral("ManEng.PDF")));
    EXPECT_EQ(KyvTest::ReadAll(folder + QStringLiteral("ManEng.PDF")), manual);
    // Both sources end in ".PD_", so it is the content, not the name, that makes CopyFile expand
    // one and copy the other as it is.
    SetUpTest::WriteFile(folder + QStringLiteral("Plain.PD_"), "%PDF-1.4 plain");
    ASSERT_TRUE(Setup3::CopyFile(folder + QStringLiteral("Plain.PD_"), folder + QStringLiteral("Plain.PDF")));
    EXPECT_EQ(KyvTest::ReadAll(folder + QStringLiteral("Plain.PDF")), "%PDF-1.4 plain");
    EXPECT_TRUE(dialogs->Shown().isEmpty());

    // A cut file is an error, and the target is not written.
    SetUpTest::WriteFile(folder + QStringLiteral("Cut.PD_"), packed.left(packed.size() / 2));
    // Half of the packed data still begins with the whole header, so the file is taken for a
    // packed one and fails only when its data runs out.
    EXPECT_FALSE(Setup3::CopyFile(folder + QStringLiteral("Cut.PD_"), folder + QStringLiteral("Cut.PDF")));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().last().Text.startsWith(QLatin1String("Error copying file \"")));
    EXPECT_TRUE(dialogs->Shown().last().Caption.startsWith(QLatin1String("CopyFile")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Cut.PDF")));
    EXPECT_FALSE(Setup3::CopyFile(folder + QStringLiteral("Missing.PD_"), folder + QStringLiteral("Missing.PDF")));
    EXPECT_TRUE(dialogs->Shown().last().Text.startsWith(QLatin1String("Error opening source file")));
}

TEST_F(SetUpFixture, OnlyTheUsersArchivesGoToTheFirstStartList)
{
    KyvTypes::HDPath = Made(QStringLiteral("Program/"));
    KyvTypes::UDPath = Made(QStringLiteral("User/"));
    for (const char *name : {"LangEng.801", "LangFra.801", "LangEngx.801", "BetaFra.801", "Common.801", "Extra.801", "KJV.101", "Notes.txt"})
        WriteFile(KyvTypes::SPPath + QLatin1String(name));
    // The result counts all eight files of the folder, "Notes.txt" and the install archives
    // included, while the list gets three. "LangEngx" is among them because four letters after
    // "Lang" do not make an install archive, and "KJV.101" shows that ".801" is not the only
    // ending accepted.
    EXPECT_EQ(Setup3::FindRestoreArchiveFiles(KyvTypes::SPPath, false), 8);
    EXPECT_EQ(Lines(KyvTypes::UDPath + QStringLiteral("AutoLoad.Lst")),
              (QStringList{KyvTypes::SPPath + QStringLiteral("Extra.801"), KyvTypes::SPPath + QStringLiteral("KJV.101"),
                           KyvTypes::SPPath + QStringLiteral("LangEngx.801")}));
    // A second search adds nothing twice.
    Setup3::FindRestoreArchiveFiles(KyvTypes::SPPath, false);
    EXPECT_EQ(Lines(KyvTypes::UDPath + QStringLiteral("AutoLoad.Lst")).size(), 3);
}

TEST_F(SetUpFixture, TemporaryFolderTidyUpCountsOnlyTheProgramsOwnFiles)
{
    WriteInstallSet();
    LoadTexts();
    const QString temp = Made(QStringLiteral("tmp/"));
    // 24 own files do not raise the question yet; the 25th, written further down, does. The three
    // other files bring the folder to 27 in the first round, so the question would come too early
    // if they were counted.
    for (int n = 0; n < 24; ++n)
        WriteFile(temp + QStringLiteral("Notes-%1.$$$").arg(n));
    for (const char *name : {"gimp-swap.dat", "browser-cache.tmp", "Kyv.Lck"})
        WriteFile(temp + QLatin1String(name));
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_EQ(Setup3::OwnTemporaryFiles(temp).size(), 24);
    EXPECT_EQ(Setup3::CleanupDirectory(temp), 0);
    EXPECT_TRUE(dialogs->Shown().isEmpty());

    WriteFile(temp + QStringLiteral("Notes-24.$$$"));
    // The answer has to be queued before the call that asks. After No nothing is deleted: 25 own
    // files and 3 others make the 28 counted below.
    dialogs->Queue(Platform::dbNo);
    EXPECT_EQ(Setup3::CleanupDirectory(temp), 0);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(QDir(temp).entryList(QDir::Files).size(), 28);
    for (const char *name : {"gimp-swap.dat", "browser-cache.tmp", "Kyv.Lck"})
        EXPECT_TRUE(QFileInfo::exists(temp + QLatin1String(name)));
}

TEST_F(SetUpFixture, DamagedInstallArchiveReportsAndReturns)
{
    WriteInstallSet();
    LoadTexts();
    KyvTypes::HDPath = Made(QStringLiteral("Program/"));
    KyvTypes::UDPath = Made(QStringLiteral("User/"));
    WriteFile(KyvTypes::SPPath + QStringLiteral("BetaEng.801"), "not an archive");
    SetUp::State().Success = true;
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(Setup3::InstallArchive(QStringLiteral("BetaEng"), KyvTypes::HDPath, true));
    EXPECT_FALSE(SetUp::State().Success);
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_EQ(dialogs->Shown().first().Text, QStringLiteral("Loading FAILED for Install Archive: BetaEng"));
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::SPPath + QStringLiteral("BetaEng.801")));
}

// A whole installation: the real folder form (its folders typed in) and the
// real copy form install a set of real archives into scratch folders.
TEST_F(SetUpFixture, WholeInstallationThroughTheFolderAndCopyForms)
{
    // The usual umask: what set-up makes for the user's data alone must
    // not depend on a strict one.
    const mode_t savedUmask = ::umask(022);
    // A failed ASSERT returns from the test at once; the guard puts the umask back on that path
    // too.
    const auto umaskBack = qScopeGuard([savedUmask] { ::umask(savedUmask); });
    WriteInstallSet();
    const QString staging = Made(QStringLiteral("Staging/"));
    auto archive = [&](const QString &name, const QMap<QString, QByteArray> &files) {
        ArchiveTest::WriteFolder(staging + name, files);
        QString error;
        ASSERT_TRUE(BackupArchive::ArchiveFolder(staging + name + u'/', KyvTypes::SPPath, name, name + QStringLiteral(" files"),
                                                 ArcTypes::bcOn, &error))
            << error.toStdString();
    };
    QFile::remove(KyvTypes::SPPath + QStringLiteral("Common.801"));
    QFile::remove(KyvTypes::SPPath + QStringLiteral("LangEng.801"));
    archive(QStringLiteral("Common"), {{QStringLiteral("Paragrap.Map"), "map"}, {QStringLiteral("Titles.Lst"), "titles"}});
    archive(QStringLiteral("LangEng"), {{QStringLiteral("Messages.Eng"), "messages"}});
    // "Titles.Lst" is in "Common" as well, so the text found after the run tells which archive was
    // unpacked last.
    archive(QStringLiteral("BetaEng"), {{QStringLiteral("Titles.Lst"), "beta titles"}});
    WriteFile(KyvTypes::SPPath + QStringLiteral("KJV.801"), "kjv");
    WriteFile(KyvTypes::SPPath + QStringLiteral("ManEng.PD_"), LzPack(ArchiveTest::Text(5000)));
    const QString shared = root_ + QStringLiteral("Shared/Valdrune/");
    WriteFile(program_ + QStringLiteral("Letter to Anna.txt"), "mine");

    SetUp::Hooks().ShowSetupDirectory.Set(&InstallUi::ShowSetupDirectory);
    SetUp::Hooks().ShowSetUpFileCopy.Set(&InstallUi::ShowSetUpFileCopy);
    // Pictures of the two forms, for the eye.
    const QString pictures = KyvTest::ScratchDir(QStringLiteral("setup-forms"));
    int folderForms = 0;
    // Called with the real form in place of a user: the three folders must be typed in before
    // CmdOKClick, which accepts them. The count of the calls shows later that the form came up
    // once.
    InstallUi::SetSetupDirectoryShow([&](TSetupDirectory &form) {
        ++folderForms;
        form.ProgramDirectoryName->setText(program_);
        form.DataDirectoryName->setText(user_);
        form.SharedDirectoryName->setText(shared);
        form.show();
        form.grab().toImage().save(pictures + QStringLiteral("/TSetupDirectory.png"));
        form.CmdOKClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    });
    QStringList shownPaths;
    InstallUi::SetSetUpFileCopyEnded([&](TSetUpFileCopy &form) {
        shownPaths << form.DestinationPath->text();
        form.show();
        form.grab().toImage().save(pictures + QStringLiteral("/TSetUpFileCopy-ended.png"));
    });
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(SetUp::DoSetup());
    // Both handlers hold references to locals of this test, so they are taken out before those go
    // out of scope.
    InstallUi::SetSetupDirectoryShow(nullptr);
    InstallUi::SetSetUpFileCopyEnded(nullptr);
    for (const Platform::TDialogRequest &request : dialogs->Shown())
        ADD_FAILURE() << request.Text.toStdString();
    EXPECT_EQ(folderForms, 1);
    EXPECT_EQ(shownPaths.size(), 1);
    EXPECT_EQ(SetUp::State().Colour, SetUp::TProgressColour::Lime);
    EXPECT_EQ(KyvTypes::HDPath, program_);
    EXPECT_EQ(KyvTypes::SDPath, shared);
    // The program's files, the beta archive's over Common's, the manual expanded.
    EXPECT_EQ(KyvTest::ReadAll(program_ + QStringLiteral("Messages.Eng")), "messages");
    EXPECT_EQ(KyvTest::ReadAll(program_ + QStringLiteral("Paragrap.Map")), "map");
    EXPECT_EQ(KyvTest::ReadAll(program_ + QStringLiteral("Titles.Lst")), "beta titles");
    EXPECT_EQ(KyvTest::ReadAll(program_ + QStringLiteral("ManEng.PDF")), ArchiveTest::Text(5000));
    EXPECT_TRUE(QFileInfo(program_ + SetUp::ProgramFileName).isExecutable());
    EXPECT_TRUE(QFileInfo(program_ + QStringLiteral("KyvDel.Exe")).isFile());
    EXPECT_EQ(KyvTest::ReadAll(program_ + QStringLiteral("Letter to Anna.txt")), "mine");
    // The install record names what the copy put there, not the user's file.
    const QStringList installed = SetUp::InstalledFiles(program_);
    for (const char *name : {"Install.Msg", "KyvDel.Exe", "ManEng.PDF", "Messages.Eng", "Paragrap.Map", "Titles.Lst", "kyv"})
        EXPECT_TRUE(installed.contains(QLatin1String(name))) << name;
    EXPECT_FALSE(installed.contains(QStringLiteral("Letter to Anna.txt")));
    // Only the user's archive waits for the first start; the install
    // archives were installed once and their volumes removed.
    EXPECT_EQ(Lines(user_ + QStringLiteral("AutoLoad.Lst")), QStringList{KyvTypes::SPPath + QStringLiteral("KJV.801")});
    for (const char *name : {"Common.801", "LangEng.801", "BetaEng.801"})
        EXPECT_FALSE(QFileInfo::exists(KyvTypes::SPPath + QLatin1String(name))) << name;
    // The installed program finds its data folders from its own folder.
    ASSERT_TRUE(Paths::LoadConfigurationPaths(program_));
    EXPECT_EQ(WinSys::MakePath(Paths::GetPublicPath(QString())), shared);
    EXPECT_EQ(WinSys::MakePath(Paths::GetUserPath(QString())), user_);
    EXPECT_EQ(KyvTest::ReadAll(shared + Setup2::SharedPathFileName), (shared + QStringLiteral("\r\n")).toUtf8());
    EXPECT_TRUE(QFileInfo(user_ + QStringLiteral("Go.Bat")).isFile());
    // The user data folder set-up made (and the one above it) is the user's
    // alone, as a plain start of the program makes it; the shared folder is
    // for every account.
    const auto mode = [](const QString &path) {
        // Masking with 07777 drops the file type and leaves the rights; -1 for a failed stat
        // matches none of the expected values.
        struct stat info = {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    // With umask 022 a folder made without further care would get 0755, as the shared one does.
    // 0700 for the user folder and its parent therefore proves that set-up narrowed the rights
    // itself.
    EXPECT_EQ(mode(user_), 0700);
    EXPECT_EQ(mode(root_ + QStringLiteral("Data")), 0700);
    EXPECT_EQ(mode(shared), 0755);
    EXPECT_TRUE(WinSys::RegistryRead(QStringLiteral("UninstallString")).startsWith(program_ + QStringLiteral("KyvDel.Exe \"")));
    // And it was started to complete the installation.
    ASSERT_FALSE(launches_.isEmpty());
    // Earlier entries are left open here; what counts is that the final start is the installed
    // program without arguments.
    EXPECT_EQ(launches_.last().Program, program_ + SetUp::ProgramFileName);
    EXPECT_TRUE(launches_.last().Arguments.isEmpty());
}
