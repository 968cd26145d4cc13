// Every tabbed form of the shell, opened with the shipped message file: each
// tab's caption names the page it opens, checked against a control only that
// page holds (or, for the desktops, against the page's own title and fields).
#include "shell/tests/MainWindowFixture.h"

#include "core/KeyRtns.h"
#include "shell/Configur.h"
#include "shell/ui/Customise.h"
#include "shell/ui/DesktopManager.h"
#include "shell/ui/ResourceUi.h"
#include "shell/Resource.h"
#include "shell/ShellCommands.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "engine/BibleFil.h"
#include "engine/tests/EngineWorld.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

namespace TabCaptionsTestUnit {

// Opens the customise dialog, the desktop dialog and the quick-study panel on the main window
// fixture and follows their tabs by caption. Each test keeps a table that pairs a caption with
// evidence of its page, compares the table's length with the tab count, lets TabOf turn the
// caption into an index and examines the page at that index. The printer answers set in SetUp are
// shared through Customise::Hooks() and are taken back in TearDown.
class TabCaptionsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        Configur::LoadUserConfiguration();
        // Fixed answers, given before a dialog is built, so that the printer page does not depend
        // on the printers of the machine running the tests.
        Customise::Hooks().Printers.Set([] { return QStringList{"Office"}; });
        Customise::Hooks().DefaultPrinter.Set([] { return QString("Office"); });
    }
    void TearDown() override
    {
        // The hooks outlive the fixture: without the reset, "Office" would still be the answer in
        // later tests of the same process.
        Customise::Hooks().Reset();
        TMainWindowTest::TearDown();
    }

    // Exact, case-sensitive comparison after the '&' of keyboard mnemonics is removed, so "&Load"
    // is found as "Load". The first match wins; -1 means no such tab, which callers must rule out
    // before they ask for the page.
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
    // The six captions differ and each must be found below, so an equal count means that the rows
    // cover every tab. A new tab without a row fails here.
    ASSERT_EQ(dialog.PageControl->count(), int(std::size(cases)));
    for (const auto &c : cases) {
        const int tab = TabOf(*dialog.PageControl, c.caption);
        ASSERT_GE(tab, 0) << c.caption;
        // isAncestorOf looks through all levels, so the control may sit in a group box or other
        // container inside the page.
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
        // The window title and the name field follow the current page, so the tab has to be
        // selected before either is read.
        dialog.PageControl->setCurrentIndex(tab);
        EXPECT_TRUE(dialog.windowTitle().startsWith(QLatin1String(c.title)))
            << "the tab \"" << c.caption << "\" opens " << dialog.windowTitle().toStdString();
        // isHidden() reads the field's own state. isVisible() would be false on each page, because
        // the test does not show the dialog.
        EXPECT_EQ(!dialog.NewDeskTopName->isHidden(), c.nameField) << c.caption;
        // A widget has one parent at a time, yet the same list must be found in each of the eight
        // pages: it has to move to the page that becomes current.
        EXPECT_TRUE(dialog.PageControl->widget(tab)->isAncestorOf(dialog.DeskTopList)) << c.caption;
    }
    KeyRtns::FinalizeKeyRtns();
}

TEST_F(TabCaptionsTest, QuickStudyTabsListTheModulesTheyName)
{
    TEngineWorld world;
    world.Open(root);
    const struct {
        const char *Abbr;
        TModuleCode Code;
    } modules[] = {{"KJV", mcBible},   {"MHC", mcNotes},      {"Book", mcBook},   {"Dict", mcDictionary},
                   {"Grk", mcGreek},   {"Heb", mcHebrew},     {"Dev", mcDailyDevotional}};
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    for (const auto &m : modules) {
        // The setters name no module, so they belong between adding the entry and EndAccess. The
        // title, such as "KJV title", is what the lists are searched for later.
        catalogue.AddModuleWithModuleCode(m.Abbr, m.Code);
        catalogue.SetModuleCode(m.Code);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModuleTitle(QString::fromLatin1(m.Abbr) + " title");
        catalogue.SetModuleSelected(true);
        catalogue.EndAccess();
    }
    form->EnvLoaded = true;
    form->FormShowExitCompleted = true;
    form->show();
    QApplication::processEvents();
    ShellCommands::Handler(miWindowResourcesMenu)(nullptr);
    TResourcePanel *panel = ResourceUi::Panel();
    ASSERT_NE(panel, nullptr);
    QStringList lines;
    Msgs::GetMessageList(Msgs::FormResources, lines);
    // The two pages of the panel.
    ASSERT_EQ(panel->ResourcePageControl->count(), 2);
    EXPECT_EQ(panel->ResourcePageControl->tabText(TabOf(*panel->ResourcePageControl, lines.value(1))),
              lines.value(1));
    EXPECT_TRUE(panel->ResourcePageControl->widget(TabOf(*panel->ResourcePageControl, lines.value(1)))
                    ->isAncestorOf(panel->ResourceLibraryItems));
    // The favourites page is itself the tab's widget and is compared directly, while the library
    // page is recognised by the tree inside it.
    EXPECT_EQ(panel->ResourcePageControl->widget(TabOf(*panel->ResourcePageControl, lines.value(2))),
              panel->ResourceFavouritesPage);
    // Each favourites tab by its caption, and the module only its list holds.
    const struct {
        QString Caption;
        const char *Module;
    } cases[] = {
        {lines.value(3), "KJV"},  {lines.value(4), "MHC"}, {lines.value(5), "Book"},
        {lines.value(6), "Grk"},  {lines.value(7), "Heb"}, {lines.value(8), "KJV"},
        {lines.value(9), "Dict"}, {"Devotionals", "Dev"},
    };
    QTabWidget &favourites = *panel->ResourceFavouritesPage;
    ASSERT_EQ(favourites.count(), int(std::size(cases)));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Caption.toStdString());
        const int tab = TabOf(favourites, c.Caption);
        ASSERT_GE(tab, 0);
        // As a click on it: from another tab.
        favourites.setCurrentIndex((tab + 1) % favourites.count());
        // Selecting the tab that is already current emits no change signal, hence the detour. The
        // modulo wraps it: the last of eight tabs, 7, is reached from 0.
        favourites.setCurrentIndex(tab);
        QApplication::processEvents();
        const QListWidget *list = favourites.widget(tab)->findChild<QListWidget *>();
        ASSERT_NE(list, nullptr);
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        // All seven modules are looked for in each list: one must be there and six must not. The
        // '|' between rows keeps a title from matching across two of them.
        for (const auto &m : modules) {
            const bool listed = texts.join(u'|').contains(QString::fromLatin1(m.Abbr) + " title");
            EXPECT_EQ(listed, qstrcmp(m.Abbr, c.Module) == 0) << m.Abbr << " in " << texts.join(u'|').toStdString();
        }
    }
    ShellCommands::Handler(miWindowResourcesMenu)(nullptr);
    world.Close();
}

} // namespace TabCaptionsTestUnit
