// The analytical tool menu driven through its MultipleChoice window.
#include "langtools/ui/AnalyticalMenu.h"

#include "compiler/BuildServices.h"
#include "compiler/ConversionTools.h"
#include "core/KyvTypes.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/MultipleChoice.h"
#include "langtools/ui/LangtoolsUiInstall.h"
#include "langtools/AnalyticalTools.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QDeadlineTimer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace AnalyticalMenuTestData {

// Runs Act on the menu once it shows; a menu left open is closed and the test fails.
void WhenMenuShown(std::function<void(TMultipleChoice *)> act)
{
    QTimer::singleShot(0, [act] {
        QPointer<TMultipleChoice> menu = qobject_cast<TMultipleChoice *>(QApplication::activeModalWidget());
        if (!menu) {
            ADD_FAILURE() << "no menu";
            return;
        }
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the hourglass while the menu is up";
        act(menu);
        if (menu && menu->isVisible()) {
            ADD_FAILURE() << "the menu stayed open";
            menu->close();
        }
    });
}

void ClickOption(TMultipleChoice *menu, int index)
{
    QLabel *option = menu->SelectOptions[index];
    const QPointF at(option->width() / 2.0, option->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, option->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(option, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, option->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(option, &release);
}

class AnalyticalMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AnalyticalMenu::ResetItems();
        for (int item = 1; item <= AnalyticalMenu::ItemCount; ++item)
            AnalyticalMenu::Items()[item] = [this, item] {
                ran_ << item;
                EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the hourglass while the item runs";
            };
    }
    void TearDown() override { AnalyticalMenu::ResetItems(); }

    QList<int> ran_;
};

} // namespace AnalyticalMenuTestData

using namespace AnalyticalMenuTestData;

TEST_F(AnalyticalMenuTest, EachItemRunsItsRoutine)
{
    for (int item = 1; item <= AnalyticalMenu::ItemCount; ++item) {
        ran_.clear();
        QStringList captions;
        WhenMenuShown([&](TMultipleChoice *menu) {
            EXPECT_EQ(menu->windowTitle(), AnalyticalMenu::MenuTitle);
            for (QLabel *label : menu->SelectOptions)
                if (label && label->isVisible())
                    captions << label->text();
            if (item == 1) {
                const QString picture = KyvTest::ScratchDir("analytical-menu") + "/AnalyticalMenu.png";
                menu->grab().save(picture);
                std::printf("menu picture: %s\n", qPrintable(picture));
            }
            ClickOption(menu, item - 1);
        });
        AnalyticalMenu::AnalyticalNTCheck();
        EXPECT_EQ(ran_, QList<int>{item});
        EXPECT_EQ(captions.size(), AnalyticalMenu::ItemCount + 1);
        EXPECT_EQ(captions.value(item - 1), AnalyticalMenu::Captions()[item]);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the cursor is restored";
    }
}

TEST_F(AnalyticalMenuTest, ExitAndClosingRunNothing)
{
    WhenMenuShown([](TMultipleChoice *menu) { ClickOption(menu, AnalyticalMenu::ItemCount); });
    AnalyticalMenu::AnalyticalNTCheck();
    WhenMenuShown([](TMultipleChoice *menu) { menu->close(); });
    AnalyticalMenu::AnalyticalNTCheck();
    EXPECT_TRUE(ran_.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AnalyticalMenuTest, ItemsNotBuiltAreLeftOutAndNumbersKept)
{
    AnalyticalMenu::ResetItems();
    LangTools::InstallUiServices();
    // The routines of items 4, 5 and 7 to 9 stand in as recording fakes.
    for (int item : {4, 5, 7, 8, 9})
        AnalyticalMenu::Items()[item] = [this, item] { ran_ << item; };
    AnalyticalMenu::Items()[1] = {};
    AnalyticalMenu::Items()[8] = {};
    AnalyticalMenu::Items()[9] = [this] { ran_ << 9; };
    QStringList captions;
    WhenMenuShown([&](TMultipleChoice *menu) {
        for (QLabel *label : menu->SelectOptions)
            if (label && label->isVisible())
                captions << label->text();
        ClickOption(menu, 5); // shown: 2, 3, 4, 5, 6, 7, 9, 10, 11 and Exit
    });
    ConversionTools::CustomRoutines().AnalyticalNTCheck();
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_TRUE(captions[0].startsWith("2 "));
    EXPECT_TRUE(captions[1].startsWith("3 "));
    EXPECT_TRUE(captions[5].startsWith("7 "));
    EXPECT_TRUE(captions[6].startsWith("9 "));
    EXPECT_EQ(captions.last(), "Exit");
    EXPECT_EQ(ran_, QList<int>{7});
    ConversionTools::ResetCustomRoutines();
}

// The developer's Custom Tool on a desktop named for the analytical tools
// opens the menu through the program's own installation.
TEST_F(AnalyticalMenuTest, TheCustomToolOpensTheMenuOnAnAnalyticalDesktop)
{
    LangTools::InstallUiServices();
    for (int item = 1; item <= AnalyticalMenu::ItemCount; ++item)
        AnalyticalMenu::Items()[item] = [this, item] { ran_ << item; };
    MsgsTest::TTestMainForm main;
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    BuildServices::SetDeveloperMode(true);
    main.DeskTopTitle = QStringLiteral("Analytical New Testament");
    QString title;
    WhenMenuShown([&](TMultipleChoice *menu) {
        title = menu->windowTitle();
        ClickOption(menu, 1);
    });
    EXPECT_TRUE(ConversionTools::ConvertText());
    EXPECT_EQ(title, AnalyticalMenu::MenuTitle);
    EXPECT_EQ(ran_, QList<int>{2});
    // another desktop: no menu
    main.DeskTopTitle = QStringLiteral("Study");
    ran_.clear();
    EXPECT_TRUE(ConversionTools::ConvertText());
    EXPECT_TRUE(ran_.isEmpty());
    BuildServices::SetDeveloperMode(developer);
    ConversionTools::ResetCustomRoutines();
}

// The parsings compare desktop's title holds "Analytical": the Custom Tool
// opens the menu there too, and nothing (no table rebuild) runs until an
// item is chosen; Exit runs nothing.
TEST_F(AnalyticalMenuTest, TheParsingsCompareDesktopOpensTheMenuAndStartsNothing)
{
    LangTools::InstallUiServices();
    for (int item = 1; item <= AnalyticalMenu::ItemCount; ++item)
        AnalyticalMenu::Items()[item] = [this, item] { ran_ << item; };
    MsgsTest::TTestMainForm main;
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    BuildServices::SetDeveloperMode(true);
    main.DeskTopTitle = QStringLiteral("Analytical Old Testament Parsings Compare");
    QString title;
    WhenMenuShown([&](TMultipleChoice *menu) {
        title = menu->windowTitle();
        EXPECT_TRUE(ran_.isEmpty()) << "nothing runs while the menu is up";
        for (int k = 0; k < int(menu->SelectOptions.size()); ++k)
            if (menu->SelectOptions[k] && menu->SelectOptions[k]->isVisible()
                && menu->SelectOptions[k]->text() == "Exit") {
                ClickOption(menu, k);
                return;
            }
        ADD_FAILURE() << "no Exit";
    });
    EXPECT_TRUE(ConversionTools::ConvertText());
    EXPECT_EQ(title, AnalyticalMenu::MenuTitle);
    EXPECT_TRUE(ran_.isEmpty());
    BuildServices::SetDeveloperMode(developer);
    ConversionTools::ResetCustomRoutines();
}

// The tools ask for Cancel between verses without letting window messages
// run themselves: the question lets the Cancel window paint and take its
// click, and the window keeps the main window's commands out meanwhile.
TEST_F(AnalyticalMenuTest, TheCancelWindowTakesItsClickWhileTheItemRuns)
{
    bool shown = false, modal = false, cancelled = false;
    AnalyticalMenu::Items()[11] = [&] {
        QPointer<QWidget> window;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QLatin1String("AnalyticalToolCancel"))
                window = widget;
        shown = window && window->isVisible();
        modal = window && window->isModal();
        QTimer::singleShot(0, [window] {
            if (auto *cancel = window ? window->findChild<QPushButton *>(QStringLiteral("Cancel")) : nullptr)
                cancel->click();
        });
        // Only the question runs here, as between a tool's verses: the click
        // is seen through it alone. The bound only ends a test whose click
        // is never seen; how soon it is seen is no part of the check.
        const QDeadlineTimer giveUp(60'000);
        while (!AnalyticalTools::IsCancelled() && !giveUp.hasExpired()) {
        }
        cancelled = AnalyticalTools::IsCancelled();
    };
    WhenMenuShown([](TMultipleChoice *menu) { ClickOption(menu, 10); });
    AnalyticalMenu::AnalyticalNTCheck();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(cancelled) << "the click was never seen";
    EXPECT_FALSE(AnalyticalTools::IsCancelled()) << "no question is left set after the item";
}
