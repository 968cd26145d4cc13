// Every tabbed form of the shell, opened with the shipped message file: each
// tab's caption names the page it opens, checked against a control only that
// page holds (or, for the desktops, against the page's own title and fields).
#include "shell/tests/MainWindowFixture.h"

#include "core/KeyRtns.h"
#include "shell/Configur.h"
#include "shell/ui/Customise.h"
#include "shell/ui/DesktopManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace TabCaptionsTestUnit {

class TabCaptionsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        Configur::LoadUserConfiguration();
        Customise::Hooks().Printers.Set([] { return QStringList{"Office"}; });
        Customise::Hooks().DefaultPrinter.Set([] { return QString("Office"); });
    }
    void TearDown() override
    {
        Customise::Hooks().Reset();
        TMainWindowTest::TearDown();
    }

    static int TabOf(const QTabWidget &tabs, const QString &caption)
    {
        for (int i = 0; i < tabs.count(); ++i)
            if (QString(tabs.tabText(i)).remove('&') == caption)
                return i;
        return -1;
    }
};

TEST_F(TabCaptionsTest, CustomiseTabsOpenThePageTheyName)
{
    TCustomise dialog(*form);
    dialog.FormInit(ctPreferences);
    const struct {
        const char *caption;
        QWidget *onlyHere;
    } cases[] = {
        {"Preferences", dialog.PreferencesMenuCaptions}, {"Tool Bar", dialog.PreferencesToolBar},
        {"Printer", dialog.WindowsPrinter},              {"Fonts", dialog.FontObject},
        {"Colours", dialog.ColourObject},                {"Editor", dialog.EditorTabSizeValue},
    };
    ASSERT_EQ(dialog.PageControl->count(), int(std::size(cases)));
    for (const auto &c : cases) {
        const int tab = TabOf(*dialog.PageControl, c.caption);
        ASSERT_GE(tab, 0) << c.caption;
        EXPECT_TRUE(dialog.PageControl->widget(tab)->isAncestorOf(c.onlyHere))
            << "the tab \"" << c.caption << "\" opens the page of " << c.onlyHere->objectName().toStdString();
    }
}

TEST_F(TabCaptionsTest, DesktopTabsOpenThePageTheyName)
{
    KeyRtns::InitialKeyRtns();
    TDeskTops dialog;
    dialog.FormInit(dtLoad);
    const struct {
        const char *caption;
        const char *title; // the page's own title, from its own message
        bool nameField;    // the page asks for a new name
    } cases[] = {
        {"Load", "Load Desktop", false},    {"Save As", "Save Desktop As", false}, {"Create", "Create Desktop", true},
        {"Delete", "Delete Desktop", false}, {"Rename", "Rename Desktop", true},    {"Lock", "Lock Desktop", false},
        {"Merge", "Merge Desktops", false},  {"Daily", "Daily Desktop", false},
    };
    ASSERT_EQ(dialog.PageControl->count(), int(std::size(cases)));
    for (const auto &c : cases) {
        const int tab = TabOf(*dialog.PageControl, c.caption);
        ASSERT_GE(tab, 0) << c.caption;
        dialog.PageControl->setCurrentIndex(tab);
        EXPECT_TRUE(dialog.windowTitle().startsWith(QLatin1String(c.title)))
            << "the tab \"" << c.caption << "\" opens " << dialog.windowTitle().toStdString();
        EXPECT_EQ(!dialog.NewDeskTopName->isHidden(), c.nameField) << c.caption;
        EXPECT_TRUE(dialog.PageControl->widget(tab)->isAncestorOf(dialog.DeskTopList)) << c.caption;
    }
    KeyRtns::FinalizeKeyRtns();
}

} // namespace TabCaptionsTestUnit
