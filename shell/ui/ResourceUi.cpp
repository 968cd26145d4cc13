/*
 * Builds the docked study panel on demand, keeps it sized beside the text windows, and carries the
 * user's ticks to the catalogue. The frame's ResourcesFormWidth is the shared state: the
 * ResourceUi functions change it, then TrackParentForm places or hides the panel by it and the
 * text windows are tiled again. Inside the panel, Page holds the rows of one favourites tab;
 * clicks change Page first, and SyncList then writes it back to the widgets with syncing_ set so
 * that their signals are ignored. ResourceFormCreate must run before anything else can make the
 * panel, and ResourceFormDestroy ends its life.
 */
#include "shell/ui/ResourceUi.h"

#include "core/FormScaling.h"
#include "core/HelpIds.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "engine/BibleFil.h"
#include "shell/Icons.h"
#include "shell/ShellCommands.h"
#include "shell/Startup.h"
#include "shell/ui/DesktopManager.h"
#include "shell/ui/IconsUi.h"
#include "shell/ui/LibraryTree.h"
#include "shell/ui/Quorvel.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/Tiling.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

using Resource::TFavouriteTab;

namespace {

// The panel is a child of the frame and goes with it.
QPointer<TMdiForm> resourceFrame;
// Becomes null by itself when Qt deletes the panel along with its parent, and MadePanel takes null
// to mean that a panel has yet to be built.
QPointer<TResourcePanel> resourcePanel;
// Set while ResourceResize runs, so that a resize caused by its own work does not start it again.
bool resourceResizing = false;
// The panel has been set up once (library shown, laid out).
bool resourceCreated = false;

// The list is empty when no messages are loaded, so callers read it with value() and mostly give
// an English fallback.
QStringList ResourceLines()
{
    QStringList lines;
    if (Msgs::MessagesLoaded())
        Msgs::GetMessageList(Msgs::FormResources, lines);
    return lines;
}

// Line of the message for each favourites tab (TFavouriteTab order).
constexpr int ResourceTabCaptionLine[Resource::FavouriteTabCount] = {3, 4, 5, 9, 6, 7, 8, -1};
// Used when the message line is absent, and for the last tab in every case, since its line number
// is -1.
const char *const ResourceTabFallback[Resource::FavouriteTabCount] = {"Bibles",          "Commentaries",    "Books",
                                                              "Dictionaries",    "Greek Lexicons",  "Hebrew Lexicons",
                                                              "Parallel Bibles", "Devotionals"};
// The tabs a refresh shows again, in its order (the devotionals are not).
constexpr TFavouriteTab ResourceRefreshOrder[] = {Resource::ftBibles, Resource::ftCommentaries, Resource::ftBooks,
                                                  Resource::ftHebrew, Resource::ftGreek,        Resource::ftParallel,
                                                  Resource::ftDictionaries};

// The area the panel docks in: the MDI area's viewport, else the client area.
QWidget *ResourceDockArea(TMdiForm &form)
{
    // The MDI windows live in the viewport too, which makes the panel their sibling and lets
    // raise() put it above them.
    if (auto *area = qobject_cast<QMdiArea *>(form.ClientArea))
        return area->viewport();
    return form.ClientArea ? form.ClientArea : &form;
}

// Both arguments matter only in the custom cascade; any other window state is tiled by the plain
// routine and ignores them.
void ResourceRetile(const char *trail, bool visible)
{
    if (resourceFrame && resourceFrame->MdiWinState == wsCustomCascade)
        Tiling::TileCustomCascade(QString::fromLatin1(trail), visible);
    else
        Tiling::TileWindow();
}

QString ResourceHelpCaption()
{
    return MdiForm && !MdiForm->CmdHelpCaption.isEmpty() ? MdiForm->CmdHelpCaption : QStringLiteral("Help");
}

// Sets no size: LoadButtonIcons gives the button its fixed square. Without a focus policy, a click
// leaves the keyboard focus where it was.
QToolButton *ResourceSquareButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The rows of a favourites page into its check list.
void ResourceWriteList(QListWidget *list, const Resource::TFavouritesPage &page)
{
    // Filling the list emits currentRowChanged and itemChanged, because each item is in the list
    // before its flags and check are set. Callers therefore set syncing_ first; otherwise the
    // half-filled list would be taken for user clicks and written into Page.
    list->setEnabled(false);
    list->clear();
    for (const Resource::TFavouriteRow &row : page.Rows) {
        auto *item = new QListWidgetItem(row.Text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(page.SelectedRow);
    list->setEnabled(true);
}

// Fills Page for Tab from the catalogue; on Parallel Bibles the main
// version is never its own parallel.
void ResourceShowPage(Resource::TFavouritesPage &page, TFavouriteTab tab)
{
    page.Show(tab);
    if (tab == Resource::ftParallel) {
        // A negative row means that the current version is not among the rows, and nothing needs
        // clearing.
        const int main = page.RowOf(KyvTypes::CurrentBibleVersion);
        if (main >= 0)
            page.Rows[main].Checked = false;
    }
}

// Keeps the panel beside the client area whenever the frame changes.
class TResourceFrameTracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only watches: the false below lets the frame handle the event as usual.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            ResourceUi::ResourceResize();
        return false;
    }
};

// Lays a page out again whenever its size changes.
class TResourcePageTracker : public QObject {
public:
    explicit TResourcePageTracker(TResourcePanel *panel) : QObject(panel), panel_(panel) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // LayoutPages may resize the page control and so its sheets, which leads back here. The
        // chain ends once the geometry is the same as before, as Qt then sends no resize.
        if (event->type() == QEvent::Resize)
            panel_->LayoutPages();
        return false;
    }

private:
    TResourcePanel *panel_;
};

} // namespace

// Builds both pages from the message lines. The signals of the two tab controls are connected only
// after their tabs are in, and the buttons get their pictures and sizes last, when all the
// controls that LayoutPages touches exist.
TResourcePanel::TResourcePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Resources"));
    setAutoFillBackground(true);
    const QStringList lines = ResourceLines();
    auto *tracker = new TResourcePageTracker(this);
    installEventFilter(tracker);
    ResourcePageControl = new QTabWidget(this);
    ResourcePageControl->installEventFilter(tracker);

    ResourceLibraryPage = new QWidget;
    ResourceLibraries = new QListWidget(ResourceLibraryPage);
    ResourceLibraries->hide();
    ResourceLibraryItems = new QTreeWidget(ResourceLibraryPage);
    ResourceLibraryItems->setHeaderHidden(true);
    ResourceLibraryItems->setToolTip(lines.value(11));
    // ShowLibrary gets its widgets through this record, so both must be in it before
    // ResourcesUpdateLibraries runs.
    Library.Libraries = ResourceLibraries;
    Library.LibraryItems = ResourceLibraryItems;
    ResourceCmdClose = ResourceSquareButton(ResourceLibraryPage);
    ResourceCmdClose->setObjectName(QStringLiteral("ResourceCmdClose"));
    ResourceCmdExpandContract = ResourceSquareButton(ResourceLibraryPage);
    ResourceCmdExpandContract->setObjectName(QStringLiteral("ResourceCmdExpandContract"));
    ResourceCmdHelp = new QPushButton(ResourceHelpCaption(), ResourceLibraryPage);
    ResourceLibraryPage->installEventFilter(tracker);

    ResourceFavouritesPage = new QTabWidget;
    ResourceFavouritesPage->setObjectName(QStringLiteral("Favourites"));
    const QString update = lines.value(10, QStringLiteral("Update"));
    const QString selectAll = lines.value(13, QStringLiteral("Select All"));
    const QString clearAll = lines.value(14, QStringLiteral("Clear All"));
    // The loop index is the TFavouriteTab value, so the arrays filled here can be indexed directly
    // with Page.Tab.
    for (int tab = 0; tab < Resource::FavouriteTabCount; ++tab) {
        auto *sheet = new QWidget;
        auto *list = new QListWidget(sheet);
        list->setToolTip(lines.value(12));
        // The list's pop-up menu: Select All and Clear All.
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        auto *all = new QAction(selectAll, list);
        auto *none = new QAction(clearAll, list);
        list->addAction(all);
        list->addAction(none);
        auto *button = new QPushButton(update, sheet);
        // Stays off until SyncList finds Page.UpdateEnabled set.
        button->setEnabled(false);
        auto *help = new QPushButton(ResourceHelpCaption(), sheet);
        SelectLists[tab] = list;
        UpdateButtons[tab] = button;
        HelpButtons[tab] = help;
        CloseButtons[tab] = ResourceSquareButton(sheet);
        ExpandButtons[tab] = ResourceSquareButton(sheet);
        sheet->installEventFilter(tracker);
        const int line = ResourceTabCaptionLine[tab];
        ResourceFavouritesPage->addTab(sheet, line < 0 ? QString::fromLatin1(ResourceTabFallback[tab])
                                                       : lines.value(line, QString::fromLatin1(ResourceTabFallback[tab])));
        connect(list, &QListWidget::currentRowChanged, this, &TResourcePanel::RowCurrentChanged);
        // The row is looked up when the signal comes, as the list is cleared and refilled many
        // times during the panel's life.
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem *item) { RowCheckChanged(list->row(item)); });
        // Changes Page in one go and then redraws the list, so no per-row signal is acted on.
        connect(all, &QAction::triggered, this, [this] {
            Page.SelectAll();
            SyncList();
        });
        connect(none, &QAction::triggered, this, [this] {
            Page.ClearAll();
            SyncList();
        });
        connect(button, &QPushButton::clicked, this, &TResourcePanel::UpdateClick);
        connect(help, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpPreSelectItems); });
        // Passes the click to the library page's button, so that switching off and saving the
        // desktop are written in one place.
        connect(CloseButtons[tab], &QToolButton::clicked, ResourceCmdClose, &QToolButton::click);
        connect(ExpandButtons[tab], &QToolButton::clicked, this, [] { ResourceUi::ResourceExpandContract(); });
    }
    ResourcePageControl->addTab(ResourceLibraryPage, lines.value(1, QStringLiteral("Library")));
    ResourcePageControl->addTab(ResourceFavouritesPage, lines.value(2, QStringLiteral("Favourites")));

    // The panel is switched before the save, so the desktop is saved after the width and menu mark
    // have changed. Without a desktop title nothing is saved.
    connect(ResourceCmdClose, &QToolButton::clicked, this, [] {
        ResourceUi::ResourcesTurnOnOff();
        if (MdiForm && !MdiForm->DeskTopTitle.isEmpty())
            Services::Shell.EnvDeskTopSave(Services::Shell.GetDeskTopPathAndFileName(MdiForm->DeskTopTitle),
                                           QStringLiteral("TMdiForm.ResourceCmdCloseClick"));
    });
    connect(ResourceCmdExpandContract, &QToolButton::clicked, this, [] { ResourceUi::ResourceExpandContract(); });
    connect(ResourceCmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpSelectResourcesMenu); });
    // Adding the first tab emits currentChanged. Connected any earlier, that would reach
    // LibraryPageShow and TrackParentForm while resourcePanel is still null, and MadePanel could
    // start on a second panel.
    connect(ResourcePageControl, &QTabWidget::currentChanged, this, &TResourcePanel::PageChanged);
    connect(ResourceFavouritesPage, &QTabWidget::currentChanged, this, &TResourcePanel::FavouriteTabChanged);
    LoadButtonIcons(16);
}

// Must run again whenever the icon size or the expanded state changes, since the plus or minus
// sign is chosen here and not kept up to date elsewhere.
void TResourcePanel::LoadButtonIcons(int IconSize)
{
    const int side = Icons::SubToolBarCmdButtonHeight(IconSize);
    const int picture = Icons::DefaultSubIconSize(IconSize);
    QPixmap sign;
    const bool expanded = Resource::IsResourceFormExpanded();
    const bool signLoaded = IconsUi::LoadGraphicIntoGlyph(sign, expanded ? QStringLiteral("Large-") : QStringLiteral("Large+"), picture);
    // Slot 0 is the library page's button and tab n sits in slot n + 1, so both kinds of page go
    // through the same loops.
    std::array<QToolButton *, Resource::FavouriteTabCount + 1> closes{}, expands{};
    closes[0] = ResourceCmdClose;
    expands[0] = ResourceCmdExpandContract;
    for (int tab = 0; tab < Resource::FavouriteTabCount; ++tab) {
        closes[tab + 1] = CloseButtons[tab];
        expands[tab + 1] = ExpandButtons[tab];
    }
    for (QToolButton *close : closes) {
        IconsUi::LoadSmallCloseIcon(close, IconSize);
        close->setIconSize(QSize(picture, picture));
        close->setFixedSize(side, side);
    }
    for (QToolButton *expand : expands) {
        expand->setIcon(signLoaded ? QIcon(sign) : QIcon());
        // The sign is shown as text only if its picture could not be loaded; the text is emptied
        // otherwise, in case an earlier call had set it.
        expand->setText(signLoaded ? QString() : expanded ? QStringLiteral("-") : QStringLiteral("+"));
        expand->setIconSize(QSize(picture, picture));
        expand->setFixedSize(side, side);
    }
    // The layout starts from the close button's size, which has just changed.
    LayoutPages();
}

// Works from the outside in: the page control is placed first because the library layout uses its
// size. With a factor of 1 and a FrameAllowance of 4, a panel of 300 by 500 gives it a rectangle
// at (2, 2) of 296 by 496.
void TResourcePanel::LayoutPages()
{
    const int factor = Resource::WidthFactor();
    // The panel's frame: the page control fills what it leaves.
    const QRect inner(factor * FrameAllowance / 2, FrameAllowance / 2, width() - factor * FrameAllowance,
                      height() - FrameAllowance);
    if (ResourcePageControl->geometry() != inner)
        ResourcePageControl->setGeometry(inner);
    const QSize help(HelpWidth, ResourceCmdHelp->sizeHint().height());
    const Resource::TLibraryPageLayout library = Resource::LibraryPageLayout(
        ResourcePageControl->width(), ResourcePageControl->height(), 1, ResourceCmdClose->size(), help);
    ResourceCmdClose->setGeometry(library.Close);
    ResourceCmdExpandContract->setGeometry(library.Expand);
    ResourceLibraryItems->setGeometry(library.Tree);
    ResourceCmdHelp->setGeometry(library.Help);
    const int buttonWidth = FormScaling::ScaleForMonitor(65);
    for (int tab = 0; tab < Resource::FavouriteTabCount; ++tab) {
        const QWidget *sheet = SelectLists[tab]->parentWidget();
        // The library page's Close rectangle is handed in, so the favourites sheets are laid out
        // from the same button position and size.
        const Resource::TFavouritesTabLayout favourites =
            Resource::FavouritesTabLayout(sheet->width(), sheet->height(), library.Close, buttonWidth,
                                          UpdateButtons[tab]->sizeHint().height());
        SelectLists[tab]->setGeometry(favourites.List);
        UpdateButtons[tab]->setGeometry(favourites.Update);
        HelpButtons[tab]->setGeometry(favourites.Help);
        CloseButtons[tab]->setGeometry(favourites.Close);
        ExpandButtons[tab]->setGeometry(favourites.Expand);
    }
}

// Reads the catalogue again without asking about unsaved ticks. Each tab is filled through a
// temporary page, so Page is replaced only once, at the end, for the tab that was on show.
void TResourcePanel::RefreshPages()
{
    const bool favourites = ResourcePageControl->currentWidget() == ResourceFavouritesPage;
    const TFavouriteTab shown = Page.Tab;
    ResourcesUpdateLibraries();
    syncing_ = true;
    for (TFavouriteTab tab : ResourceRefreshOrder) {
        Resource::TFavouritesPage page;
        ResourceShowPage(page, tab);
        ResourceWriteList(SelectLists[tab], page);
        UpdateButtons[tab]->setEnabled(false);
    }
    // The tab on show is the catalogue's now; its unsaved ticks are gone.
    ResourceShowPage(Page, shown);
    // For Devotionals this is the only refill, as the loop skips that tab. With the library on
    // show it can wait: PageChanged fills the list when the user returns to the favourites.
    if (favourites)
        ResourceWriteList(SelectLists[shown], Page);
    syncing_ = false;
}

// The question about unsaved ticks comes first. The two measures are set before TrackParentForm,
// because a change of geometry there leads to LayoutPages, which reads them.
void TResourcePanel::LibraryPageShow()
{
    QuerySaveChanges();
    FrameAllowance = Resource::FrameAllowance(0, 1);
    HelpWidth = FormScaling::ScaleForMonitor(65);
    ResourcesUpdateLibraries();
    ResourceUi::TrackParentForm();
}

void TResourcePanel::ResourcesUpdateLibraries()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    // FindModule makes the module it finds the current one, and the two calls after it read that
    // module's type and pointer. SysLib becomes the default library only if its type is TPC.
    if (catalogue->FindModule(QStringLiteral("SysLib")) && catalogue->GetModuleNoteType() == TPC)
        catalogue->SetDefaultLibrary(catalogue->GetModuleNotePtr());
    catalogue->EndAccess();
    // Starting values that name no particular note; whatever ShowLibrary leaves in them is not
    // used.
    TNoteType type = ntUndefined;
    TNotePtr ptr = -1;
    int nmbr = 0;
    LibraryTree::ShowLibrary(type, ptr, nmbr, Library);
}

void TResourcePanel::ShowFavourites(TFavouriteTab Tab)
{
    // Must precede ResourceShowPage, which overwrites Page while it still holds the ticks of the
    // tab being left.
    QuerySaveChanges();
    ResourceShowPage(Page, Tab);
    // Changing the current tab emits currentChanged, which would call this method again through
    // PageChanged or FavouriteTabChanged.
    syncing_ = true;
    ResourcePageControl->setCurrentWidget(ResourceFavouritesPage);
    ResourceFavouritesPage->setCurrentIndex(Tab);
    syncing_ = false;
    SyncList();
}

// One-way copy from Page to the widgets. It clears syncing_ at its end, and the flag does not
// count nesting, so do not call it inside a block that still relies on the flag.
void TResourcePanel::SyncList()
{
    syncing_ = true;
    ResourceWriteList(CurrentList(), Page);
    UpdateButtons[Page.Tab]->setEnabled(Page.UpdateEnabled);
    syncing_ = false;
}

void TResourcePanel::RowCurrentChanged(int Row)
{
    // Row is -1 when the list has no current row. On Parallel Bibles moving to a row chooses no
    // default; only the ticks count there.
    if (syncing_ || Row < 0 || Page.Tab == Resource::ftParallel)
        return;
    Page.SelectFavouriteDefault(Row);
    SyncList();
}

void TResourcePanel::RowCheckChanged(int Row)
{
    if (syncing_ || Row < 0 || Row >= Page.Rows.size())
        return;
    // The tick goes into Page before the click rule runs, since the rule works on Page; SyncList
    // then shows any other rows it changed.
    Page.Rows[Row].Checked = CurrentList()->item(Row)->checkState() == Qt::Checked;
    if (Page.Tab == Resource::ftParallel)
        Page.SelectFavouriteParallelClick(Row);
    else
        Page.SelectFavouriteClick(Row);
    SyncList();
}

void TResourcePanel::QuerySaveChanges()
{
    // The message appears only when there are changes. On a refusal Page is left alone, and it is
    // up to the caller to replace it.
    if (Page.UpdateEnabled && Msgs::QueryMessage(Msgs::QueryEditDataChanged))
        UpdateClick();
}

void TResourcePanel::UpdateClick()
{
    const TFavouriteTab tab = Page.Tab;
    const bool saved = Page.Save();
    UpdateButtons[tab]->setEnabled(false);
    // The new choice is offered as a desktop of its own; the plain lists
    // only when they changed the catalogue.
    const bool plain = tab == Resource::ftBibles || tab == Resource::ftCommentaries || tab == Resource::ftGreek ||
                       tab == Resource::ftHebrew;
    // If Save returns false on Books, a desktop is still offered; on Bibles it is not.
    if (saved || !plain)
        DesktopManager::CreateNewDesktop();
}

void TResourcePanel::PageChanged(int Index)
{
    if (syncing_)
        return;
    // Returning to the favourites loads the selected tab afresh from the catalogue.
    if (ResourcePageControl->widget(Index) == ResourceLibraryPage)
        LibraryPageShow();
    else
        ShowFavourites(TFavouriteTab(ResourceFavouritesPage->currentIndex()));
}

void TResourcePanel::FavouriteTabChanged(int Index)
{
    if (!syncing_ && Index >= 0)
        ShowFavourites(TFavouriteTab(Index));
}

namespace ResourceUi {

namespace {

// The panel is made the first time it is shown or asked for: a start with
// the panel off builds none of its pages, lists and buttons.
TResourcePanel *MadePanel()
{
    // Gives null when there is no frame. The pointer is assigned before anything else is done with
    // the panel, so calls that come back here find it. The frame tracker belongs to the panel, so
    // its event filter disappears with it.
    if (!resourcePanel && resourceFrame) {
        resourcePanel = new TResourcePanel(ResourceDockArea(*resourceFrame));
        resourcePanel->hide();
        resourcePanel->LoadButtonIcons(resourceFrame->IconSize);
        resourceFrame->installEventFilter(new TResourceFrameTracker(resourcePanel));
    }
    return resourcePanel;
}

} // namespace

TResourcePanel *Panel() { return MadePanel(); }

void InitializationResource()
{
    // Tests the pointer rather than calling MadePanel, so that start-up does not build a panel
    // just to clear it.
    if (resourcePanel)
        resourcePanel->Library = TLibrary();
}

// Keeps a pointer to Form, so ResourceFormDestroy must be called before the frame is gone.
void ResourceFormCreate(TMdiForm &Form)
{
    resourceFrame = &Form;
    resourceCreated = false;
    Resource::ResetWidthFactor();
    if (!ShellCommands::IsBuilt(miWindowResourcesMenu))
        ShellCommands::Handler(miWindowResourcesMenu).Set([](QObject *) { ResourcesTurnOnOff(); });
    // ResourcesTurnOnOff is a toggle; without this test, activating a visible panel would switch
    // it off.
    Tiling::MainFrame().ActivateResourcePanel.Set([] {
        if (!Tiling::IsResourceFormVisible())
            ResourcesTurnOnOff();
    });
    // What the favourites and the preselection dialog bring up to date.
    Resource::THooks &hooks = Resource::Hooks();
    hooks.MdiUpdateChildren.Set(&MdiCTL::MdiUpdateChildren);
    hooks.MdiRefresh.Set([] { MdiCTL::MdiRefresh(0); });
    hooks.StatusLineUpdate.Set([] {
        if (resourceFrame)
            resourceFrame->StatusUpDt();
    });
    // A positive width means on, while a negative one is the remembered width of a panel that is
    // off. Marking the panel as created spares ResourcesTurnOnOff a second first-time setup.
    if (Form.ResourcesFormWidth > 0) {
        MadePanel()->LibraryPageShow();
        resourceCreated = true;
        ResourceResize();
    }
}

void ResourceFormDestroy()
{
    // The hooks go before the panel and the frame pointer, so they cannot be called for a panel
    // being deleted.
    Tiling::MainFrame().ActivateResourcePanel.Reset();
    Resource::ResetHooks();
    delete resourcePanel.data();
    resourceFrame = nullptr;
    resourceCreated = false;
}

void ResourcesTurnOnOff()
{
    if (!resourceFrame || !MadePanel())
        return;
    QAction *item = resourceFrame->MenuItem(miWindowResourcesMenu);
    // The menu's check mark decides if there is a menu item, otherwise the panel's own state. If
    // the mark is turned on or off and the panel already agrees, only the mark changes.
    const bool on = item ? !item->isChecked() : !Tiling::IsResourceFormVisible();
    if (item) {
        item->setCheckable(true);
        item->setChecked(on);
    }
    if (on) {
        if (Tiling::IsResourceFormVisible())
            return;
        // Ticks left unsaved when the panel was hidden are dropped here without a question, and
        // the lists are read again because the catalogue may have changed since.
        if (resourcePanel->ResourcePageControl->currentWidget() == resourcePanel->ResourceFavouritesPage) {
            resourcePanel->UpdateButtons[resourcePanel->Page.Tab]->setEnabled(false);
            resourcePanel->Page.UpdateEnabled = false;
            ResourcesRefresh();
        }
        // The width must be positive again before TrackParentForm, which uses it for the panel's
        // rectangle.
        resourceFrame->ResourcesFormWidth =
            Resource::TurnOnWidth(ResourceDockArea(*resourceFrame)->width(), resourceFrame->ResourcesFormWidth);
        // The icon size may have changed while the panel was hidden.
        resourcePanel->LoadButtonIcons(resourceFrame->IconSize);
        if (!resourceCreated) {
            resourcePanel->LibraryPageShow();
            resourceCreated = true;
        }
        if (resourceFrame->EnvLoaded)
            resourcePanel->show();
        TrackParentForm();
        ResourceRetile("Resources.ResourcesTurnOnOff-2", true);
        return;
    }
    if (!Tiling::IsResourceFormVisible())
        return;
    resourcePanel->hide();
    // A width of 260 becomes -260, which marks the panel as off and still keeps the size for the
    // next time. This must happen before the text windows are tiled again.
    resourceFrame->ResourcesFormWidth = -resourceFrame->ResourcesFormWidth;
    ResourceRetile("Resources.ResourcesTurnOnOff-1", false);
}

bool ResourcesHide()
{
    // Goes by the menu mark alone, so without a frame or menu item it returns false and does
    // nothing.
    QAction *item = resourceFrame ? resourceFrame->MenuItem(miWindowResourcesMenu) : nullptr;
    if (!item || !item->isChecked())
        return false;
    ResourcesTurnOnOff();
    return true;
}

void ResourceExpandContract()
{
    if (!resourceFrame || !MadePanel())
        return;
    // Toggled before the icons are loaded, because LoadButtonIcons picks the sign from the new
    // state.
    Resource::ToggleExpanded(resourceFrame->ResourcesFormWidth);
    resourcePanel->LoadButtonIcons(resourceFrame->IconSize);
    ResourceResize();
    // Needed even after ResourceResize, which returns early until EnvLoaded is set and would leave
    // the panel at its old place.
    TrackParentForm();
    if (resourceFrame->FormShowExitCompleted)
        ResourceRetile("Resources.ResourceExpandContract", Tiling::IsResourceFormVisible());
}

void ResourceResize()
{
    // MadePanel is tested last, so a hidden panel is not built merely because the frame was
    // resized.
    if (resourceResizing || !resourceFrame || !Tiling::IsResourceFormVisible() || !resourceFrame->EnvLoaded ||
        !MadePanel())
        return;
    resourceResizing = true;
    resourceFrame->ResourcesFormWidth = Resource::LayoutWidth(
        ResourceDockArea(*resourceFrame)->width(), resourcePanel->FrameAllowance, resourcePanel->HelpWidth);
    TrackParentForm();
    resourceResizing = false;
}

int ResourcesHeight()
{
    if (!resourceFrame)
        return 0;
    int height = ResourceDockArea(*resourceFrame)->height();
    // One minimised window is enough, and the status line is taken off once however many there
    // are: with an area 600 high and a status line of 22, the result is 578.
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i) {
        TMdiChild *child = MdiCTL::GetChildren(i);
        if (child && child->Frame() && (child->Frame()->windowState() & Qt::WindowMinimized)) {
            height -= resourceFrame->StatusLine ? resourceFrame->StatusLine->height() : 0;
            break;
        }
    }
    return height;
}

void TrackParentForm()
{
    // Read before MadePanel is reached, so that tracking a panel that is off does not build it.
    const bool visible = Tiling::IsResourceFormVisible();
    // A panel not made yet has nothing to hide.
    if (!resourceFrame || (!resourcePanel && !visible) || !MadePanel())
        return;
    if (visible) {
        // Two pixels below the client area's top, as wide as the panel's
        // share of the client area.
        const QRect bounds(0, 2, resourceFrame->ResourcesFormWidth, ResourcesHeight() - 2);
        if (resourcePanel->geometry() != bounds)
            resourcePanel->setGeometry(bounds);
        resourcePanel->raise();
    }
    // Until EnvLoaded is set the panel gets its geometry but stays hidden.
    resourcePanel->setVisible(visible && resourceFrame->EnvLoaded);
}

void ResourcesRefresh()
{
    // Only an existing panel is refilled; one built later reads the catalogue then. The text
    // windows are refreshed in either case.
    if (resourcePanel && BibleFil::BibleCtl)
        resourcePanel->RefreshPages();
    MdiCTL::MdiRefresh(0);
}

} // namespace ResourceUi
