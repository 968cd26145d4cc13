// The quick-study panel on a main window: switched on and off through the
// Window menu, expanded, and kept beside the client area.
#include "shell/tests/MainWindowFixture.h"

#include "shell/Resource.h"
#include "shell/ShellCommands.h"
#include "shell/ui/ResourceUi.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QTabWidget>

namespace ResourcePanelTestUnit {

class ResourcePanelTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        form->EnvLoaded = true;
        form->FormShowExitCompleted = true;
        form->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        Resource::ResetWidthFactor();
        TMainWindowTest::TearDown();
    }
    int ClientWidth() const { return form->ClientArea->width(); }
    void SwitchAt(int width)
    {
        form->resize(width + form->width() - ClientWidth(), 400);
        QCoreApplication::processEvents();
        ShellCommands::Handler(miWindowResourcesMenu)(nullptr);
        QCoreApplication::processEvents();
    }
};

TEST_F(ResourcePanelTest, SwitchingKeepsTheWidthInTheSign)
{
    TResourcePanel *panel = ResourceUi::Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    form->ResourcesFormWidth = -300;
    SwitchAt(1000);
    EXPECT_EQ(form->ResourcesFormWidth, 300) << "the remembered width beats a fifth of 1000";
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(form->MenuItem(miWindowResourcesMenu)->isChecked());
    EXPECT_EQ(panel->geometry().left(), 0);
    EXPECT_EQ(panel->width(), 300);
    ShellCommands::Handler(miWindowResourcesMenu)(nullptr);
    EXPECT_EQ(form->ResourcesFormWidth, -300);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(form->MenuItem(miWindowResourcesMenu)->isChecked());
    SwitchAt(2000);
    EXPECT_EQ(form->ResourcesFormWidth, 400) << "a fifth of 2000 beats the remembered width";
}

TEST_F(ResourcePanelTest, ExpandingTwiceRestoresTheWidth)
{
    TResourcePanel *panel = ResourceUi::Panel();
    form->ResourcesFormWidth = -300;
    SwitchAt(1000);
    ResourceUi::ResourceExpandContract();
    EXPECT_EQ(form->ResourcesFormWidth, 600);
    EXPECT_EQ(panel->width(), 600);
    EXPECT_EQ(panel->ResourceCmdExpandContract->text(), "-");
    ResourceUi::ResourceExpandContract();
    EXPECT_EQ(form->ResourcesFormWidth, 300);
    EXPECT_EQ(panel->width(), 300);
    EXPECT_EQ(panel->ResourceCmdExpandContract->text(), "+");
    // The layout pass applies the one-fifth rule once the frame changes.
    form->resize(form->width() + 500, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->ResourcesFormWidth, ClientWidth() / 5);
}

TEST_F(ResourcePanelTest, ResourcesHideOnlyWhenOn)
{
    EXPECT_FALSE(ResourceUi::ResourcesHide());
    form->ResourcesFormWidth = -300;
    SwitchAt(1000);
    EXPECT_TRUE(ResourceUi::ResourcesHide());
    EXPECT_EQ(form->ResourcesFormWidth, -300);
}

} // namespace ResourcePanelTestUnit
