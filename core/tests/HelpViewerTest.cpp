// The program's own help viewer on the shipped help pages, offscreen.
#include "core/HelpIds.h"
#include "core/ui/HelpViewer.h"
#include "platform/Launcher.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QStatusBar>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// The other pages lie beside the index, so OpenTopic is given this one path and CurrentPage
// answers with a bare file name.
QString ShippedIndex() { return KyvTest::SourceDir() + "/data/help/index.htm"; }

// Replaces the program launcher by one that records the program and its arguments and reports
// success, so no browser starts during the tests.
class HelpViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::SetProgramLauncher([this](const QString &program, const QStringList &arguments) {
            launched.append(QStringList{program} + arguments);
            return true;
        });
    }
    // The launcher holds a pointer to this fixture, so it has to be taken away before the fixture
    // is destroyed.
    void TearDown() override { Platform::SetProgramLauncher(nullptr); }
    QList<QStringList> launched;
};

} // namespace

TEST_F(HelpViewer, ATopicNumberOpensItsPage)
{
    THelpViewer viewer;
    EXPECT_TRUE(viewer.OpenTopic(ShippedIndex(), Msgs::HelpTopicNumber(Msgs::HelpViewPassage)));
    EXPECT_EQ(viewer.CurrentPage(), "helpviewpassage.htm");
    EXPECT_EQ(viewer.windowTitle(), "The passage window - Valdrune Help");
    // Topic 0 means the contents, and counts as found.
    EXPECT_TRUE(viewer.OpenTopic(ShippedIndex(), 0));
    EXPECT_EQ(viewer.CurrentPage(), "index.htm");
    // The title is the page's own title followed by the viewer's name. The contents page is titled
    // with that same name, so it appears twice.
    EXPECT_EQ(viewer.windowTitle(), "Valdrune Help - Valdrune Help");
}

TEST_F(HelpViewer, ATopicWithoutAPageShowsTheContentsWithANote)
{
    THelpViewer viewer;
    // One topic the program knows but has no page for, and one number outside its topics; both are
    // treated alike.
    for (int topic : {Msgs::HelpTopicNumber(Msgs::HelpMailReports), 9999}) {
        // False tells the caller that the topic was missing, although a page is shown.
        EXPECT_FALSE(viewer.OpenTopic(ShippedIndex(), topic)) << topic;
        EXPECT_EQ(viewer.CurrentPage(), "index.htm");
        EXPECT_EQ(viewer.statusBar()->currentMessage(),
                  "There is no help page for topic " + QString::number(topic) + ": the contents are shown.");
    }
}

TEST_F(HelpViewer, LinksStayAmongTheHelpPagesAndWebLinksGoToTheBrowser)
{
    THelpViewer viewer;
    viewer.OpenTopic(ShippedIndex(), 0);
    // The signal is emitted directly, which tests the handling of a link without needing its place
    // on the page.
    emit viewer.Browser()->anchorClicked(QUrl("helpwordsearch.htm"));
    EXPECT_EQ(viewer.CurrentPage(), "helpwordsearch.htm");
    emit viewer.Browser()->anchorClicked(QUrl("index.htm"));
    EXPECT_EQ(viewer.CurrentPage(), "index.htm");
    // Nothing outside the help folder opens, and no other kind of address.
    emit viewer.Browser()->anchorClicked(QUrl("../Messages.Eng"));
    emit viewer.Browser()->anchorClicked(QUrl("file:///etc/passwd"));
    emit viewer.Browser()->anchorClicked(QUrl("javascript:alert(1)"));
    EXPECT_EQ(viewer.CurrentPage(), "index.htm");
    // The refused addresses were not passed to the browser either.
    EXPECT_TRUE(launched.isEmpty());
    emit viewer.Browser()->anchorClicked(QUrl("https://www.example.org/page"));
    ASSERT_EQ(launched.size(), 1);
    // The address travels as an argument of its own, not as part of a command line.
    EXPECT_EQ(launched.first(), (QStringList{"xdg-open", "https://www.example.org/page"}));
}

// The help page of the main window as kyvhelp shows it, saved for the eye.
TEST_F(HelpViewer, MainWindowHelpPageAsAPicture)
{
    THelpViewer viewer;
    viewer.resize(760, 560);
    ASSERT_TRUE(viewer.OpenTopic(ShippedIndex(), 0));
    viewer.show();
    const QString dir = KyvTest::BinaryDir() + "/core/pictures";
    // Saving a picture does not create missing folders.
    QDir().mkpath(dir);
    const QString path = dir + "/HelpMainWindow.png";
    ASSERT_TRUE(viewer.grab().save(path));
    std::cout << "picture: " << path.toStdString() << "\n";
    EXPECT_TRUE(viewer.Browser()->toPlainText().contains("The main window"));
}
