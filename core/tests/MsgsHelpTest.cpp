// Help topics: the help file or the web pages, opened without a shell.
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/tests/MessageFileFixture.h"
#include "platform/Launcher.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace Msgs;

namespace {

class MsgsHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir("help") + "/";
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
        ResetHelp();
        Platform::SetProgramLauncher([this](const QString &program, const QStringList &arguments) {
            launched.append(QStringList{program} + arguments);
            return true;
        });
    }
    void TearDown() override
    {
        Platform::SetProgramLauncher(nullptr);
        ResetHelp();
        Services::Install.IsWine.Reset();
        env.reset();
    }
    QString dir;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
    QList<QStringList> launched;
};

} // namespace

TEST_F(MsgsHelp, ContentsOnTheWebOpenTheIndexPage)
{
    SetWebHelpBase("https://help.example.org/Kyv/");
    env->Dialogs().Queue(Platform::dbOK);
    TB_Help(HelpContents);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first(), (QStringList{"xdg-open", "https://help.example.org/Kyv/index.htm"}));
}

TEST_F(MsgsHelp, TopicPagesAreLowerCaseAndTheQuestionIsAskedOnce)
{
    SetWebHelpBase("https://help.example.org/");
    env->Dialogs().Queue(Platform::dbOK);
    TB_Help(HelpViewPassage);
    TB_Help(HelpWordWheel);
    EXPECT_EQ(env->Dialogs().Shown().size(), 1);
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched.at(0).at(1), "https://help.example.org/source/html/helpviewpassage.htm");
    EXPECT_EQ(launched.at(1).at(1), "https://help.example.org/source/html/helpwordwheel.htm");
}

TEST_F(MsgsHelp, WithoutWebPagesTheHelpFileOpensAtItsTopic)
{
    KyvTest::WriteAll(dir + "HelpEng.Chm", "help");
    KyvTypes::Opt.Language = "Eng";
    SetUpSystemHelpPath();
    EXPECT_EQ(SystemHelpFile(), dir + "HelpEng.Chm");
    EXPECT_FALSE(HelpFileDate().isEmpty());
    TB_Help(HelpViewPassage);
    // No question without a web address.
    EXPECT_TRUE(env->Dialogs().Shown().isEmpty());
    ASSERT_EQ(launched.size(), 1);
    // No viewer of the program's own beside the test: the desktop opens the file.
    EXPECT_EQ(launched.first(), (QStringList{"xdg-open", dir + "HelpEng.Chm"}));
    KyvTypes::Opt = TOpt();
}

TEST_F(MsgsHelp, DecliningWebHelpUsesTheHelpFile)
{
    KyvTest::WriteAll(dir + "HelpEng.Chm", "help");
    SetUpSystemHelpPath();
    SetWebHelpBase("https://help.example.org/");
    env->Dialogs().Queue(Platform::dbNo);
    TB_Help(HelpViewPassage);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first().at(1), dir + "HelpEng.Chm");
}

TEST_F(MsgsHelp, MissingHelpFileIsReported)
{
    SetUpSystemHelpPath();
    TB_Help(HelpViewPassage);
    EXPECT_TRUE(launched.isEmpty());
    ASSERT_EQ(env->Shown().size(), 1);
    EXPECT_EQ(env->Shown().first(), "Msgs.TB_Help Error opening help <" + dir + "HelpEng.Chm> topic 139");
}

TEST_F(MsgsHelp, UnderTheCompatibilityLayerOnlyTheWebPagesAreUsed)
{
    Services::Install.IsWine.Set([] { return true; });
    SetUpSystemHelpPath();
    SetWebHelpBase("https://help.example.org/");
    TB_Help(HelpContents);
    EXPECT_TRUE(env->Dialogs().Shown().isEmpty());
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first().at(1), "https://help.example.org/index.htm");
}

TEST_F(MsgsHelp, AnAddressThatLooksLikeAnOptionIsRefused)
{
    EXPECT_FALSE(Platform::OpenWithDesktop("--version"));
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(MsgsHelp, TopicHeaderFile)
{
    ASSERT_TRUE(UpdateKyvHpj());
    const QString text = QString::fromLatin1(KyvTest::ReadAll(dir + "Kyv.H"));
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 154);
    EXPECT_EQ(lines.first(), "#define IDH_HelpAboutHelp  1");
    EXPECT_EQ(lines.last(), "#define IDH_HelpWordWheel  145");
}

TEST_F(MsgsHelp, WebPageWithoutABaseAddressIsReportedAndNotOpened)
{
    Services::Install.IsWine.Set([] { return true; });
    SetUpSystemHelpPath();
    TB_Help(HelpViewPassage);
    EXPECT_TRUE(launched.isEmpty());
    ASSERT_EQ(env->Shown().size(), 1);
    EXPECT_EQ(env->Shown().first(), "Msgs.TB_Help Error linking to help <source/html/helpviewpassage.htm>");
}

TEST_F(MsgsHelp, TheProgramsOwnViewerGetsTheFileAndTopicAsTwoArguments)
{
    // The viewer lies beside the program (here: beside the test binary).
    struct TViewer {
        QString path = QCoreApplication::applicationDirPath() + "/" + Platform::HelpViewerName;
        TViewer()
        {
            KyvTest::WriteAll(path, "#!/bin/sh\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        ~TViewer() { QFile::remove(path); }
    } viewer;
    KyvTest::WriteAll(dir + "HelpEng.Chm", "help");
    SetUpSystemHelpPath();
    TB_Help(HelpViewPassage);
    TB_Help(HelpContents);
    // A file name with shell characters is only a name: missing, it is
    // reported and nothing starts.
    TB_Help(HelpViewPassage, dir + "Help; rm -rf x.Chm");
    ASSERT_EQ(launched.size(), 2);
    EXPECT_EQ(launched.at(0), (QStringList{viewer.path, dir + "HelpEng.Chm", "139"}));
    EXPECT_EQ(launched.at(1), (QStringList{viewer.path, dir + "HelpEng.Chm"}));
    ASSERT_EQ(env->Shown().size(), 1);
    EXPECT_TRUE(env->Shown().first().startsWith("Msgs.TB_Help Error opening help <" + dir + "Help; rm -rf x.Chm>"));
}
