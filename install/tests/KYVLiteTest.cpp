// The companion reader's installation: the language's message file and
// manual found whatever their letter case, the English ones otherwise, a
// rerun that replaces the copies and keeps the reader's own settings.
#include "install/KYVLite.h"

#include "core/KyvTypes.h"
#include "core/Services.h"
#include "install/PocketPC.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each test runs in a scratch root that stands for both ends of an install: `KyvTypes::HDPath`
// points at its Program folder, the source, and XDG_DATA_HOME at its share folder, from which the
// reader's folder is derived. These settings and the language are process-wide, so SetUp saves
// them before changing them and TearDown puts them back for the tests that follow.
class KYVLiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = KyvTest::ScratchDir(QStringLiteral("kyvlite")) + u'/';
        savedProgram_ = KyvTypes::HDPath;
        savedLanguage_ = KyvTypes::Opt.Language;
        // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
        // tells them apart so that TearDown can unset the variable again.
        hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        savedXdg_ = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", (root_ + QStringLiteral("share")).toUtf8());
        KyvTypes::HDPath = root_ + QStringLiteral("Program/");
        QDir().mkpath(KyvTypes::HDPath);
        // Must come after XDG_DATA_HOME is set, because the path is worked out from it; earlier,
        // it would name the real user's folder.
        KYVLite::KYVLiteInstallPath(reader_);
    }

    void TearDown() override
    {
        KyvTypes::HDPath = savedProgram_;
        KyvTypes::Opt.Language = savedLanguage_;
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", savedXdg_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // Creates missing parent folders and replaces an existing file's contents. The ASSERT needs a
    // function returning void, and its failure ends this helper, not the calling test.
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }

    // A file that can't be opened reads as empty, so comparing it with expected text also fails
    // when the file is missing.
    static QByteArray Read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The sort is case-sensitive, with capitals first, which is why the expected lists put
    // "KYVMsgs.Fra" before "kyvlite".
    QStringList ReaderFiles() const
    {
        return QDir(reader_).entryList(QDir::Files, QDir::Name);
    }

    QString root_;
    QString reader_;
    QString savedProgram_;
    QString savedLanguage_;
    bool hadXdg_ = false;
    QByteArray savedXdg_;
};

TEST_F(KYVLiteTest, ReaderFolderIsTheReadersOwnDataFolder)
{
    EXPECT_EQ(reader_, root_ + QStringLiteral("share/ValdruneLite/"));
    QString source;
    // Neither the program folder nor a build folder beside it holds a reader here, so the answer
    // falls back to the program folder.
    KYVLite::KYVLiteStartupInstallPath(source);
    EXPECT_EQ(source, KyvTypes::HDPath);
    EXPECT_TRUE(KYVLite::IsKYVLiteModule(QStringLiteral("kyvlite")));
    EXPECT_FALSE(KYVLite::IsKYVLiteModule(QStringLiteral("KYVLite2")));
}

TEST_F(KYVLiteTest, LanguageFilesFoundWithoutRegardToCase)
{
    // Each row gives the files on disk and the names expected back. Fra finds "KYVMsgs.fra" but
    // returns "KYVMsgs.Fra", the wanted spelling and not the one on disk; Deu has no files of its
    // own and gets the English names; Eng has no manual at all and still gets a name.
    const struct {
        const char *language;
        QStringList files;
        const char *messages;
        const char *help;
    } table[] = {
        {"Fra", {"KYVMsgs.fra", "KyvMsgs.Eng", "HelpFra.pdf", "HelpEng.Pdf"}, "KYVMsgs.Fra", "HelpFra.Pdf"},
        {"Deu", {"KyvMsgs.Eng", "HelpEng.Pdf"}, "KyvMsgs.Eng", "HelpEng.Pdf"},
        {"Eng", {"kyvmsgs.eng"}, "KYVMsgs.Eng", "HelpEng.Pdf"},
    };
    for (const auto &row : table) {
        // Files left from the row before would satisfy this row's search; Write makes the folder
        // again.
        QDir(KyvTypes::HDPath).removeRecursively();
        for (const QString &file : row.files)
            Write(KyvTypes::HDPath + file, file.toUtf8());
        KyvTypes::Opt.Language = QString::fromLatin1(row.language);
        QString messages;
        QString help;
        KYVLite::KYVLiteMsgsFileName(messages);
        KYVLite::KYVLiteHelpFileName(help);
        EXPECT_EQ(messages, row.messages) << row.language;
        EXPECT_EQ(help, row.help) << row.language;
    }
}

TEST_F(KYVLiteTest, InstallCopiesUnderTheWantedNamesAndKeepsTheReadersSettings)
{
    KyvTypes::Opt.Language = QStringLiteral("Fra");
    Write(KyvTypes::HDPath + KYVLite::ReaderProgramName, "reader 1");
    Write(KyvTypes::HDPath + QStringLiteral("KYVMsgs.fra"), "messages 1");
    Write(KyvTypes::HDPath + QStringLiteral("HelpEng.Pdf"), "manual 1");
    ASSERT_TRUE(KYVLite::KYVLiteInstall(false));
    // There is no French manual, so the English one is copied, while the message file changes from
    // ".fra" to ".Fra" on the way.
    EXPECT_EQ(ReaderFiles(), (QStringList{"HelpEng.Pdf", "KYVMsgs.Fra", "kyvlite"}));
    // Write creates the source without execute permission, so the install itself has to set it on
    // the copy.
    EXPECT_TRUE(QFileInfo(reader_ + KYVLite::ReaderProgramName).isExecutable());

    Write(reader_ + QStringLiteral("KYVLite.Ini"), "[Settings]");
    Write(reader_ + QStringLiteral("KYVLite.Log"), "log");
    Write(KyvTypes::HDPath + KYVLite::ReaderProgramName, "reader 2, longer");
    Write(KyvTypes::HDPath + QStringLiteral("KYVMsgs.fra"), "messages 2, longer");
    Write(KyvTypes::HDPath + QStringLiteral("HelpEng.Pdf"), "manual 2, longer");
    ASSERT_TRUE(KYVLite::KYVLiteInstall(false));
    EXPECT_EQ(Read(reader_ + KYVLite::ReaderProgramName), "reader 2, longer");
    EXPECT_EQ(Read(reader_ + QStringLiteral("KYVMsgs.Fra")), "messages 2, longer");
    EXPECT_EQ(Read(reader_ + QStringLiteral("HelpEng.Pdf")), "manual 2, longer");
    EXPECT_EQ(Read(reader_ + QStringLiteral("KYVLite.Ini")), "[Settings]");

    // Cleanup takes away the reader's settings and log but leaves the three installed files.
    KYVLite::KYVLiteCleanup();
    EXPECT_EQ(ReaderFiles(), (QStringList{"HelpEng.Pdf", "KYVMsgs.Fra", "kyvlite"}));
}

// A program run from its build tree finds the reader in the reader's own
// build folder beside its own; a reader beside the program (as set-up puts
// it) comes first.
TEST_F(KYVLiteTest, TheReaderIsFoundInItsBuildFolderBesideTheProgram)
{
    KyvTypes::Opt.Language = QStringLiteral("Eng");
    KyvTypes::HDPath = root_ + QStringLiteral("build/apps/kyv/");
    const QString built = root_ + QStringLiteral("build/apps/kyvlite/");
    Write(KyvTypes::HDPath + QStringLiteral("kyv"), "program");
    Write(built + KYVLite::ReaderProgramName, "built reader");
    Write(built + QStringLiteral("KYVMsgs.Eng"), "built messages");
    QString source;
    KYVLite::KYVLiteStartupInstallPath(source);
    EXPECT_EQ(source, built);
    // No manual exists in either folder, so the checks look at the two files that can be copied
    // and not at the result.
    KYVLite::KYVLiteInstall(false);
    EXPECT_EQ(Read(reader_ + KYVLite::ReaderProgramName), "built reader");
    EXPECT_EQ(Read(reader_ + QStringLiteral("KYVMsgs.Eng")), "built messages");

    // The built reader is still there; the one beside the program now wins.
    Write(KyvTypes::HDPath + KYVLite::ReaderProgramName, "installed reader");
    KYVLite::KYVLiteStartupInstallPath(source);
    EXPECT_EQ(source, KyvTypes::HDPath);
}

TEST_F(KYVLiteTest, MissingSourceFailsButTheOthersAreCopied)
{
    KyvTypes::Opt.Language = QStringLiteral("Eng");
    Write(KyvTypes::HDPath + QStringLiteral("KyvMsgs.Eng"), "messages");
    Write(KyvTypes::HDPath + QStringLiteral("HelpEng.Pdf"), "manual");
    // The reader program is missing, which makes the result false without stopping the copies of
    // the other two files.
    EXPECT_FALSE(KYVLite::KYVLiteInstall(false));
    EXPECT_EQ(ReaderFiles(), (QStringList{"HelpEng.Pdf", "KYVMsgs.Eng"}));
}

TEST_F(KYVLiteTest, FirstStartHookInstallsTheReader)
{
    KyvTypes::Opt.Language = QStringLiteral("Eng");
    Write(KyvTypes::HDPath + KYVLite::ReaderProgramName, "reader");
    Write(KyvTypes::HDPath + QStringLiteral("KyvMsgs.Eng"), "messages");
    Write(KyvTypes::HDPath + QStringLiteral("HelpEng.Pdf"), "manual");
    Services::Install.KYVLiteInstall.Set(&KYVLite::KYVLiteInstall);
    EXPECT_TRUE(Services::Install.KYVLiteInstall(false));
    // The hook is global, so it is reset before the last check and doesn't reach later tests.
    Services::Install.KYVLiteInstall.Reset();
    EXPECT_EQ(ReaderFiles().size(), 3);
}

} // namespace
