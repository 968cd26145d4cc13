// The reader's folder as kyv's device copy prepares it (the fixture step runs
// "kyvbench stage" on the King James module and the commentary): the
// catalogue finds both, the verses read as from the module kyv compiled, the
// commentary's note reads as kyv wrote it, and the program passes its start
// check on that folder.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QThread>

namespace {

QString Staged() { return LiteTest::FixturesDir() + "/Staged/ValdruneLite"; }

class StagedTest : public LiteTest::ReaderTest {
protected:
    void SetUp() override
    {
        ReaderTest::SetUp();
        ASSERT_TRUE(QFileInfo(Staged()).isDir()) << "no staged folder: " << Staged().toStdString();
        ASSERT_TRUE(LiteTest::CopyFolder(Staged(), DataFolder()));
    }
};

TEST_F(StagedTest, TheCatalogueFindsTheBibleTheCommentaryAndTheDeviceDictionary)
{
    DbConfiguration::TDBConfiguration catalogue;
    ASSERT_TRUE(catalogue.FindModuleAbr("KJV"));
    EXPECT_TRUE(catalogue.GetModuleBinary());
    EXPECT_EQ(catalogue.GetModulePath(), DataFolder() + "KJV");
    ASSERT_TRUE(catalogue.FindModuleAbr("Com"));
    EXPECT_FALSE(catalogue.GetModuleBinary());
    EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("Fixture Commentary on the Bible"));
    EXPECT_TRUE(catalogue.FindModuleAbr("KYVDct"));
    EXPECT_TRUE(catalogue.FindModuleAbr("KYVLib"));

    TDataBase *set = catalogue.GetDatabaseForModule("Com");
    ASSERT_NE(set, nullptr);
    const QChar nl(Global::FC::NewLine);
    EXPECT_EQ(set->GetTextForNote(26137), "For God so loved the world x that he gave." + QString(nl));
    EXPECT_EQ(set->GetTextForNote(31102), "The grace of our Lord." + QString(nl) + "Amen." + nl);
    EXPECT_EQ(set->GetTextForNote(26138), QString());
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
}

TEST_F(StagedTest, EveryVerseReadsAsFromTheModuleKyvCompiled)
{
    // The files arrive byte for byte (under their canonical names) ...
    const QDir compiled(LiteTest::FixturesDir() + "/KJV");
    for (const QString &name : compiled.entryList(QDir::Files)) {
        const QString staged = DataFolder() + "KJV/" + name;
        EXPECT_EQ(LiteTest::ReadAll(staged), LiteTest::ReadAll(compiled.filePath(name))) << name.toStdString();
    }
    // ... and read as the compiled module does, whose words the verse reader's
    // own tests hold against kyv's verse dump.
    TDataBase original, staged;
    ASSERT_TRUE(original.Open(compiled.absolutePath()));
    ASSERT_TRUE(staged.Open(DataFolder() + "KJV"));
    ASSERT_EQ(staged.Version.TotalVerses(), 31102);
    for (int n = 1; n <= 31102; ++n)
        ASSERT_EQ(staged.GetVerseText(n), original.GetVerseText(n)) << n;
}

TEST(StagedProgramTest, TheReaderPassesItsStartCheckOnTheStagedFolder)
{
    ASSERT_TRUE(QFileInfo(Staged()).isDir());
    const QString xdg = LiteTest::ScratchDir(QStringLiteral("xdg"));
    const QString data = xdg + "/ValdruneLite";
    ASSERT_TRUE(LiteTest::CopyFolder(Staged(), data));
    QProcess reader;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", xdg);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KYV_DIALOG_ANSWERS", "OK,OK,OK");
    reader.setProcessEnvironment(env);
    reader.setProgram(QStringLiteral(LITE_KYVLITE));
    reader.start();
    ASSERT_TRUE(reader.waitForStarted(30000));
    // The catalogue is written once the start-up has read the folder.
    for (int i = 0; i < 600 && !QFile::exists(data + "/KYVLite.Ini") && reader.state() == QProcess::Running; ++i)
        QThread::msleep(100);
    const bool running = reader.state() == QProcess::Running;
    reader.terminate();
    reader.waitForFinished(60000);
    EXPECT_TRUE(running) << reader.readAllStandardError().toStdString();
    const QString log = QString::fromLatin1(LiteTest::ReadAll(data + "/KYVLite.Log"));
    EXPECT_FALSE(log.contains("not properly configured")) << log.toStdString();
    EXPECT_FALSE(QFile::exists(data + "/KYVLite.Err"));
}

} // namespace
