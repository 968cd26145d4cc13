// The reader's wiring: once its main window is made as the program makes it,
// no start-up step runs a stand-in except those in AllowedStandIns.txt, and
// the text box reaches the main window's search button and scroll bar.
#include "lite/data/core/StandIns.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/ui/text/TextBox.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace {

QSet<QString> AllowedStandIns(QString *error)
{
    const QString path = LiteTest::SourceDir() + "/lite/tests/AllowedStandIns.txt";
    QFile file(path);
    QSet<QString> names;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = path + ": cannot be read";
        return names;
    }
    static const QRegularExpression line("^(\\S+)\\s+(8|9)\\s*$");
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString text = QString::fromUtf8(file.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(u'#'))
            continue;
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            names.insert(match.captured(1));
        else
            *error += path + QStringLiteral(" line %1: not \"<routine> <8 or 9>\": ").arg(number) + text + u'\n';
    }
    return names;
}

class LiteWiringTest : public LiteTest::MainWindowTest {};

TEST_F(LiteWiringTest, NoStartStepRunsAStandInUnlessListed)
{
    QString error;
    const QSet<QString> allowed = AllowedStandIns(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    QStringList unexpected;
    for (const QString &call : StandIns::Calls())
        if (!allowed.contains(call) && !unexpected.contains(call))
            unexpected << call;
    EXPECT_TRUE(unexpected.isEmpty()) << "stand-ins run while the main window was made:\n  "
                                      << unexpected.join("\n  ").toStdString();
}

TEST_F(LiteWiringTest, TheTextBoxReachesTheMainWindow)
{
    EXPECT_TRUE(TextBox::Hooks().SearchButton);
    EXPECT_TRUE(TextBox::Hooks().BringScrollBarToFront);
    EXPECT_TRUE(TextBox::Hooks().ProcessHypertext);
}

// The tab-font step makes the window tabs bold (their size is the rescaler's,
// which fits each caption to its tab).
TEST_F(LiteWiringTest, TheWindowTabsAreBold)
{
    for (TSubTab *tab : form_->WindowTabItems) {
        ASSERT_NE(tab, nullptr);
        EXPECT_TRUE(tab->font().bold()) << tab->text().toStdString();
    }
}

} // namespace
