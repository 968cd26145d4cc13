// Help topics: the help file or the web pages, opened without a shell.
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/tests/MessageFileFixture.h"
#include "platform/Launcher.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

using namespace Msgs;

namespace {

// Runs the help routines against a scratch help folder and records program starts in launched
// instead of performing them. Each recorded list holds the program first and its arguments after
// it.
class MsgsHelp : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir("help") + "/";
        // Creates the French subfolder and the help folder above it; no page is in either until a
        // test writes one.
        QDir().mkpath(dir + "help/Fra");
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
        // Help state, such as the web address and the answer to the web question, is kept between
        // calls and would leak in from an earlier test.
        ResetHelp();
        // The launcher reports success, so the help routine takes the page as opened and shows no
        // error. It captures this fixture, so it must be taken out again before the fixture is
        // destroyed.
        Platform::SetProgramLauncher([this](const QString &program, const QStringList &arguments) {
            launched.append(QStringList{program} + arguments);
            return true;
        });
    }
    void TearDown() override
    {
        Platform::SetProgramLauncher(nullptr);
        ResetHelp();
        // The environment does not restore this hook, and some tests replace it.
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
    // The contents page lies directly under the base address, unlike the topic pages, which lie
    // under source/html/.
    EXPECT_EQ(launched.first(), (QStringList{"xdg-open", "https://help.example.org/Kyv/index.htm"}));
}

TEST_F(MsgsHelp, TopicPagesAreLowerCaseAndTheQuestionIsAskedOnce)
{
    SetWebHelpBase("https://help.example.org/");
    // One answer is queued for two calls: the choice of web pages is remembered, so the second
    // topic opens without a box.
    env->Dialogs().Queue(Platform::dbOK);
    TB_Help(HelpViewPassage);
    TB_Help(HelpWordWheel);
    EXPECT_EQ(env->Dialogs().Shown().size(), 1);
    ASSERT_EQ(launched.size(), 2);
    // The page name is the topic's name in lower case: HelpViewPassage becomes
    // helpviewpassage.htm.
    EXPECT_EQ(launched.at(0).at(1), "https://help.example.org/source/html/helpviewpassage.htm");
    EXPECT_EQ(launched.at(1).at(1), "https://help.example.org/source/html/helpwordwheel.htm");
}

TEST_F(MsgsHelp, WithoutWebPagesTheHelpFileOpensAtItsTopic)
{
    KyvTest::WriteAll(dir + "help/index.htm", "help");
    // The language is a global that the environment does not save, so the test sets the options
    // back to their defaults at the end.
    KyvTypes::Opt.Language = "Eng";
    // The path is worked out here from the language and the pages found on disk, so the page must
    // be written and the language set before this call.
    SetUpSystemHelpPath();
    EXPECT_EQ(SystemHelpFile(), dir + "help/index.htm");
    EXPECT_FALSE(HelpFileDate().isEmpty());
    TB_Help(HelpViewPassage);
    // No question without a web address.
    EXPECT_TRUE(env->Dialogs().Shown().isEmpty());
    ASSERT_EQ(launched.size(), 1);
    // No viewer of the program's own beside the test: the desktop opens the file.
    EXPECT_EQ(launched.first(), (QStringList{"xdg-open", dir + "help/index.htm"}));
    KyvTypes::Opt = TOpt();
}

TEST_F(MsgsHelp, ALanguageWithPagesOfItsOwnOpensThem)
{
    KyvTest::WriteAll(dir + "help/index.htm", "help");
    KyvTest::WriteAll(dir + "help/Fra/index.htm", "aide");
    // "Fra" has an index in its own subfolder and gets it. "Deu" has none and falls back to the
    // common index, so a language without translated pages still has help.
    KyvTypes::Opt.Language = "Fra";
    SetUpSystemHelpPath();
    EXPECT_EQ(SystemHelpFile(), dir + "help/Fra/index.htm");
    KyvTypes::Opt.Language = "Deu";
    // Changing the language does not move the help path by itself; it has to be set up again.
    SetUpSystemHelpPath();
    EXPECT_EQ(SystemHelpFile(), dir + "help/index.htm");
    KyvTypes::Opt = TOpt();
}

TEST_F(MsgsHelp, DecliningWebHelpUsesTheHelpFile)
{
    KyvTest::WriteAll(dir + "help/index.htm", "help");
    SetUpSystemHelpPath();
    SetWebHelpBase("https://help.example.org/");
    // No leads to the local file instead of ending the help request.
    env->Dialogs().Queue(Platform::dbNo);
    TB_Help(HelpViewPassage);
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first().at(1), dir + "help/index.htm");
}

TEST_F(MsgsHelp, MissingHelpFileIsReported)
{
    // No index.htm has been written, so the path points to a file that does not exist. The report
    // names that path and the topic number, and nothing is started.
    SetUpSystemHelpPath();
    TB_Help(HelpViewPassage);
    EXPECT_TRUE(launched.isEmpty());
    ASSERT_EQ(env->Shown().size(), 1);
    EXPECT_EQ(env->Shown().first(), "Msgs.TB_Help Error opening help <" + dir + "help/index.htm> topic 139");
}

TEST_F(MsgsHelp, UnderTheCompatibilityLayerOnlyTheWebPagesAreUsed)
{
    // With this hook answering true the web question is skipped and the base address is used
    // straight away, so no answer is queued.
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
    // The desktop opener would take a leading dash as the start of an option, so the call returns
    // false before the launcher is reached.
    EXPECT_FALSE(Platform::OpenWithDesktop("--version"));
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(MsgsHelp, TopicHeaderFile)
{
    // The header is written to the environment's folder, which is why it is found under dir.
    ASSERT_TRUE(UpdateKyvHpj());
    const QString text = QString::fromLatin1(KyvTest::ReadAll(dir + "Kyv.H"));
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
    // The 154th line carries the number 145, so a topic's number cannot be derived from its
    // position in the file.
    ASSERT_EQ(lines.size(), 154);
    EXPECT_EQ(lines.first(), "#define IDH_HelpAboutHelp  1");
    EXPECT_EQ(lines.last(), "#define IDH_HelpWordWheel  145");
}

TEST_F(MsgsHelp, WebPageWithoutABaseAddressIsReportedAndNotOpened)
{
    // This forces the web path while no base address is set. Only the relative page name is left,
    // and it is reported instead of being passed to the desktop.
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
        // This is the real folder of the running test binary, not the scratch folder, so the file
        // has to be removed again: other tests expect xdg-open, which is used when no viewer is
        // found here.
        QString path = QCoreApplication::applicationDirPath() + "/" + Platform::HelpViewerName;
        TViewer()
        {
            KyvTest::WriteAll(path, "#!/bin/sh\n");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Removal in the destructor also covers the early return of a failed ASSERT.
        ~TViewer() { QFile::remove(path); }
    } viewer;
    KyvTest::WriteAll(dir + "help/index.htm", "help");
    SetUpSystemHelpPath();
    TB_Help(HelpViewPassage);
    // The contents need no topic number, so the viewer gets the file alone.
    TB_Help(HelpContents);
    // A file whose name holds shell characters reaches the viewer as one
    // argument, exactly as spelled: the opener never goes through a shell.
    const QString odd = dir + "Help; rm -rf x $(touch y) `z` 'q\".htm";
    KyvTest::WriteAll(odd, "help");
    // A file given as the second argument is used in place of the system help file, with the same
    // topic number.
    TB_Help(HelpViewPassage, odd);
    ASSERT_EQ(launched.size(), 3);
    // The topic is passed as the decimal text "139", in an argument of its own.
    EXPECT_EQ(launched.at(0), (QStringList{viewer.path, dir + "help/index.htm", "139"}));
    EXPECT_EQ(launched.at(1), (QStringList{viewer.path, dir + "help/index.htm"}));
    EXPECT_EQ(launched.at(2), (QStringList{viewer.path, odd, "139"}));
    EXPECT_TRUE(env->Shown().isEmpty());
}

// The web help address comes from the message file: only http and https
// addresses are used; anything else never reaches the desktop's opener.
TEST_F(MsgsHelp, OnlyWebAddressesAreUsedForTheWebHelp)
{
    KyvTest::WriteAll(dir + "help/index.htm", "help");
    SetUpSystemHelpPath();
    // The list covers other schemes, a web address that does not stand at the start, "https:/"
    // with a slash too few, and a plain word. After each one the base address reads back empty.
    for (const char *address : {"file:///etc/", "javascript:alert(1)//", "-x https://a/", "ftp://host/", "https:/", "help"}) {
        SetWebHelpBase(address);
        EXPECT_EQ(WebHelpBase(), "") << address;
    }
    // With no usable web address the local file opens at once, without the question.
    TB_Help(HelpViewPassage);
    EXPECT_TRUE(env->Dialogs().Shown().isEmpty());
    ASSERT_EQ(launched.size(), 1);
    EXPECT_EQ(launched.first(), (QStringList{"xdg-open", dir + "help/index.htm"}));
    // Accepted addresses are kept as given, with their path and closing slash, because page names
    // are appended directly to them.
    for (const char *address : {"http://help.example.org/", "https://help.example.org/kyv/"}) {
        SetWebHelpBase(address);
        EXPECT_EQ(WebHelpBase(), address);
    }
}

namespace {

// The help topics the program's own sources name (tests excluded).
QSet<int> TopicsTheProgramOpens()
{
    // Maps each topic's name in the source code to its number, so that words found in the sources
    // can be looked up. The contents topic is entered under a spelled-out name instead of the one
    // HelpName gives.
    QHash<QString, int> ids;
    for (int id = 0; id < HelpIdCount; ++id)
        ids.insert(id == HelpContents ? QStringLiteral("HelpContents") : HelpName(id), id);
    QSet<int> used;
    const QString root = KyvTest::SourceDir();
    // Matches whole words made of "Help" and a capital letter: HelpViewPassage is found, but
    // ShowHelpPage is not, since no word starts at its "Help". The scan is textual, so a topic
    // named in a comment or a string counts as used too.
    const QRegularExpression word(QStringLiteral("\\bHelp[A-Z][A-Za-z0-9]*\\b"));
    QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The relative path keeps its leading slash, which the comparisons with "/build" and
        // "/tests/" rely on.
        const QString relative = path.mid(root.size());
        // The main window's command table names a topic per menu item only for
        // the start-up's check of the table; no command opens it.
        if (relative.startsWith("/build") || relative.contains("/tests/") || relative.endsWith("/HelpIds.h") ||
            relative.endsWith("/HelpIds.cpp") || relative.endsWith("/shell/MenuCommands.cpp"))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = word.globalMatch(text); match.hasNext();) {
            // Many matching words are not topics, HelpIdCount for one; those without an entry are
            // passed over.
            const auto id = ids.constFind(match.next().captured());
            if (id != ids.constEnd())
                used.insert(*id);
        }
    }
    return used;
}

} // namespace

// Every help topic the program opens has its page among the shipped help
// pages, every page belongs to a topic, and the index leads to every page.
TEST_F(MsgsHelp, EveryTopicTheProgramOpensHasAHelpPage)
{
    const QString pages = KyvTest::SourceDir() + "/data/help/";
    const QSet<int> used = TopicsTheProgramOpens();
    // Guards the scan itself: if it found nothing, the loop below would have nothing to check and
    // the test would pass.
    ASSERT_TRUE(used.contains(HelpContents));
    QStringList missing;
    for (int id : used)
        if (!QFile::exists(pages + HelpPageFileName(id)))
            missing << (id == HelpContents ? "HelpContents" : HelpName(id)) + " (" + HelpPageFileName(id) + ")";
    // A QSet has no fixed order, so the names are sorted to keep the failure text the same from
    // run to run.
    missing.sort();
    EXPECT_TRUE(missing.isEmpty()) << "topics without a page: " << missing.join(", ").toStdString();

    // Only the keys matter here: they are the page names that may exist. If two topics share a
    // page, the later number replaces the earlier one without harm.
    QHash<QString, int> pageIds;
    for (int id = 0; id < HelpIdCount; ++id)
        pageIds.insert(HelpPageFileName(id), id);
    const QString index = QString::fromUtf8(KyvTest::ReadAll(pages + "index.htm"));
    const QStringList files = QDir(pages).entryList({"*"}, QDir::Files);
    // One file would be the index alone, or a stray one; more are needed for the loop to check any
    // topic page.
    ASSERT_GT(files.size(), 1);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(pageIds.contains(file)) << "a page of no help topic";
        const QString text = QString::fromUtf8(KyvTest::ReadAll(pages + file));
        EXPECT_TRUE(text.contains(QRegularExpression("<title>[^<]+</title>")));
        // The index is spared these two checks, as it need not list itself or link back to itself.
        if (file != "index.htm") {
            EXPECT_TRUE(index.contains("href=\"" + file + "\"")) << "not listed in the index";
            EXPECT_TRUE(text.contains("href=\"index.htm\"")) << "no way back to the contents";
        }
    }
}

// The viewer and the pages are built beside the program, where the help
// opener looks for them.
TEST_F(MsgsHelp, TheViewerAndThePagesLieBesideTheProgram)
{
    // This looks at the build output, so the program, the viewer and the pages must have been
    // built before the test is run.
    const QString program = KyvTest::BinaryDir() + "/apps/kyv/";
    ASSERT_TRUE(QFileInfo(program + "kyv").isExecutable());
    EXPECT_TRUE(QFileInfo(program + Platform::HelpViewerName).isExecutable());
    EXPECT_TRUE(QFile::exists(program + HelpFolderName + "/index.htm"));
    EXPECT_TRUE(QFile::exists(program + HelpFolderName + "/" + HelpPageFileName(HelpViewPassage)));
}

// kyvhelp refuses what it cannot show instead of opening an empty window.
TEST_F(MsgsHelp, TheViewerRefusesAMissingIndexAndATopicThatIsNotANumber)
{
    const QString viewer = KyvTest::BinaryDir() + "/apps/kyv/" + Platform::HelpViewerName;
    const QString index = KyvTest::SourceDir() + "/data/help/index.htm";
    // The three cases are a file that does not exist, a topic with a letter behind its digits, and
    // one argument too many. In the last two the index is real, so the refusal can only come from
    // the other arguments.
    const QList<QStringList> refused = {{dir + "missing/index.htm"}, {index, "12x"}, {index, "139", "extra"}};
    for (const QStringList &arguments : refused) {
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(viewer, arguments);
        // A viewer that opened a window would keep running, so the wait would end after 60 seconds
        // and fail the test.
        ASSERT_TRUE(process.waitForFinished(60000)) << arguments.join(' ').toStdString();
        EXPECT_EQ(process.exitCode(), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(process.readAllStandardError().contains("usage: kyvhelp")) << arguments.join(' ').toStdString();
    }
}
