#include "shell/ui/ResourceUi.h"

#include "core/HelpIds.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "engine/BibleFil.h"
#include "shell/ShellCommands.h"
#include "shell/ui/LibraryTree.h"
#include "shell/ui/Quorvel.h"
#include "textwin/ui/Tiling.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Resource::TFavouriteTab;

namespace {

// The panel is a child of the frame and goes with it.
QPointer<TMdiForm> resourceFrame;
QPointer<TResourcePanel> resourcePanel;
bool resourceResizing = false;

QStringList ResourceLines()
{
    QStringList lines;
    if (Msgs::MessagesLoaded())
        Msgs::GetMessageList(Msgs::FormResources, lines);
    return lines;
}

// Line of the message for each favourites tab (TFavouriteTab order).
constexpr int ResourceTabCaptionLine[Resource::FavouriteTabCount] = {3, 4, 5, 9, 6, 7, 8, -1};
const char *const ResourceTabFallback[Resource::FavouriteTabCount] = {"Bibles",          "Commentaries",    "Books",
                                                              "Dictionaries",    "Greek Lexicons",  "Hebrew Lexicons",
                                                              "Parallel Bibles", "Devotionals"};

// The area the panel docks in: the MDI area's viewport, else the client area.
QWidget *ResourceDockArea(TMdiForm &form)
{
    if (auto *area = qobject_cast<QMdiArea *>(form.ClientArea))
        return area->viewport();
    return form.ClientArea ? form.ClientArea : &form;
}

void ResourceRetile(const char *trail, bool visible)
{
    if (resourceFrame && resourceFrame->MdiWinState == wsCustomCascade)
        Tiling::TileCustomCascade(QString::fromLatin1(trail), visible);
    else
        Tiling::TileWindow();
}

// Keeps the panel beside the client area whenever the frame changes.
class TResourceFrameTracker : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            ResourceUi::ResourceResize();
        return false;
    }
};

} // namespace

TResourcePanel::TResourcePanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Resources"));
    setAutoFillBackground(true);
    const QStringList lines = ResourceLines();
    ResourcePageControl = new QTabWidget(this);
    ResourceLibraryPage = new QWidget;
    ResourceLibraries = new QListWidget(ResourceLibraryPage);
    ResourceLibraryItems = new QTreeWidget(ResourceLibraryPage);
    ResourceLibraryItems->setHeaderHidden(true);
    ResourceLibraryItems->setToolTip(lines.value(11));
    auto *library = new QVBoxLayout(ResourceLibraryPage);
    library->addWidget(ResourceLibraries, 1);
    library->addWidget(ResourceLibraryItems, 4);
    Library.Libraries = ResourceLibraries;
    Library.LibraryItems = ResourceLibraryItems;

    ResourceFavouritesPage = new QTabWidget;
    const QString update = lines.value(10, QStringLiteral("Update"));
    for (int tab = 0; tab < Resource::FavouriteTabCount; ++tab) {
        auto *sheet = new QWidget;
        auto *list = new QListWidget(sheet);
        list->setToolTip(lines.value(12));
        auto *button = new QPushButton(update, sheet);
        button->setEnabled(false);
        auto *column = new QVBoxLayout(sheet);
        column->addWidget(list, 1);
        column->addWidget(button, 0, Qt::AlignRight);
        SelectLists[tab] = list;
        UpdateButtons[tab] = button;
        const int line = ResourceTabCaptionLine[tab];
        ResourceFavouritesPage->addTab(sheet, line < 0 ? QString::fromLatin1(ResourceTabFallback[tab])
                                                       : lines.value(line, QString::fromLatin1(ResourceTabFallback[tab])));
        connect(list, &QListWidget::currentRowChanged, this, &TResourcePanel::RowCurrentChanged);
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem *item) { RowCheckChanged(list->row(item)); });
        connect(button, &QPushButton::clicked, this, &TResourcePanel::UpdateClick);
    }
    ResourcePageControl->addTab(ResourceLibraryPage, lines.value(1, QStringLiteral("Library")));
    ResourcePageControl->addTab(ResourceFavouritesPage, lines.value(2, QStringLiteral("Favourites")));

    ResourceCmdClose = new QPushButton(QStringLiteral("X"), this);
    ResourceCmdExpandContract = new QPushButton(QStringLiteral("+"), this);
    ResourceCmdHelp = new QPushButton(QStringLiteral("Help"), this);
    for (QPushButton *button : {ResourceCmdClose, ResourceCmdExpandContract})
        button->setFixedSize(22, 22);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(ResourceCmdExpandContract);
    top->addWidget(ResourceCmdClose);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ResourceCmdHelp);
    auto *form = new QVBoxLayout(this);
    form->setContentsMargins(2, 2, 2, 2);
    form->addLayout(top);
    form->addWidget(ResourcePageControl, 1);
    form->addLayout(bottom);

    connect(ResourceCmdClose, &QPushButton::clicked, this, [] { ResourceUi::ResourcesTurnOnOff(); });
    connect(ResourceCmdExpandContract, &QPushButton::clicked, this, [] { ResourceUi::ResourceExpandContract(); });
    connect(ResourceCmdHelp, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpLibrary); });
    connect(ResourcePageControl, &QTabWidget::currentChanged, this, &TResourcePanel::PageChanged);
    connect(ResourceFavouritesPage, &QTabWidget::currentChanged, this, &TResourcePanel::FavouriteTabChanged);
}

void TResourcePanel::LibraryPageShow()
{
    QuerySaveChanges();
    ResourcesUpdateLibraries();
    ResourceUi::TrackParentForm();
}

void TResourcePanel::ResourcesUpdateLibraries()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    if (catalogue->FindModule(QStringLiteral("SysLib")) && catalogue->GetModuleNoteType() == TPC)
        catalogue->SetDefaultLibrary(catalogue->GetModuleNotePtr());
    catalogue->EndAccess();
    TNoteType type = ntUndefined;
    TNotePtr ptr = -1;
    int nmbr = 0;
    LibraryTree::ShowLibrary(type, ptr, nmbr, Library);
}

void TResourcePanel::ShowFavourites(TFavouriteTab Tab)
{
    QuerySaveChanges();
    Page.Show(Tab);
    syncing_ = true;
    ResourcePageControl->setCurrentWidget(ResourceFavouritesPage);
    ResourceFavouritesPage->setCurrentIndex(Tab);
    syncing_ = false;
    // The main version is never its own parallel.
    if (Tab == Resource::ftParallel) {
        const int main = Page.RowOf(KyvTypes::CurrentBibleVersion);
        if (main >= 0)
            Page.Rows[main].Checked = false;
    }
    SyncList();
}

void TResourcePanel::SyncList()
{
    syncing_ = true;
    QListWidget *list = CurrentList();
    list->setEnabled(false);
    list->clear();
    for (const Resource::TFavouriteRow &row : Page.Rows) {
        auto *item = new QListWidgetItem(row.Text, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(row.Checked ? Qt::Checked : Qt::Unchecked);
    }
    list->setCurrentRow(Page.SelectedRow);
    list->setEnabled(true);
    UpdateButtons[Page.Tab]->setEnabled(Page.UpdateEnabled);
    syncing_ = false;
}

void TResourcePanel::RowCurrentChanged(int Row)
{
    if (syncing_ || Row < 0 || Page.Tab == Resource::ftParallel)
        return;
    Page.SelectFavouriteDefault(Row);
    SyncList();
}

void TResourcePanel::RowCheckChanged(int Row)
{
    if (syncing_ || Row < 0 || Row >= Page.Rows.size())
        return;
    Page.Rows[Row].Checked = CurrentList()->item(Row)->checkState() == Qt::Checked;
    if (Page.Tab == Resource::ftParallel)
        Page.SelectFavouriteParallelClick(Row);
    else
        Page.SelectFavouriteClick(Row);
    SyncList();
}

void TResourcePanel::QuerySaveChanges()
{
    if (Page.UpdateEnabled && Msgs::QueryMessage(Msgs::QueryEditDataChanged))
        UpdateClick();
}

void TResourcePanel::UpdateClick()
{
    Page.Save();
    UpdateButtons[Page.Tab]->setEnabled(false);
}

void TResourcePanel::PageChanged(int Index)
{
    if (syncing_)
        return;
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

TResourcePanel *Panel() { return resourcePanel; }

void ResourceFormCreate(TMdiForm &Form)
{
    resourceFrame = &Form;
    Resource::ResetWidthFactor();
    resourcePanel = new TResourcePanel(ResourceDockArea(Form));
    resourcePanel->hide();
    Form.installEventFilter(new TResourceFrameTracker(resourcePanel));
    if (!ShellCommands::IsBuilt(miWindowResourcesMenu))
        ShellCommands::Handler(miWindowResourcesMenu).Set([](QObject *) { ResourcesTurnOnOff(); });
    Tiling::MainFrame().ActivateResourcePanel.Set([] {
        if (!Tiling::IsResourceFormVisible())
            ResourcesTurnOnOff();
    });
    if (Form.ResourcesFormWidth > 0) {
        resourcePanel->LibraryPageShow();
        ResourceResize();
    }
}

void ResourceFormDestroy()
{
    Tiling::MainFrame().ActivateResourcePanel.Reset();
    delete resourcePanel.data();
    resourceFrame = nullptr;
}

void ResourcesTurnOnOff()
{
    if (!resourceFrame || !resourcePanel)
        return;
    QAction *item = resourceFrame->MenuItem(miWindowResourcesMenu);
    const bool on = item ? !item->isChecked() : !Tiling::IsResourceFormVisible();
    if (item) {
        item->setCheckable(true);
        item->setChecked(on);
    }
    if (on) {
        if (Tiling::IsResourceFormVisible())
            return;
        resourceFrame->ResourcesFormWidth = Resource::TurnOnWidth(ResourceDockArea(*resourceFrame)->width(), resourceFrame->ResourcesFormWidth);
        resourcePanel->LibraryPageShow();
        if (resourceFrame->EnvLoaded)
            resourcePanel->show();
        TrackParentForm();
        ResourceRetile("Resources.ResourcesTurnOnOff-2", true);
        return;
    }
    if (!Tiling::IsResourceFormVisible())
        return;
    resourcePanel->hide();
    resourceFrame->ResourcesFormWidth = -resourceFrame->ResourcesFormWidth;
    ResourceRetile("Resources.ResourcesTurnOnOff-1", false);
}

bool ResourcesHide()
{
    QAction *item = resourceFrame ? resourceFrame->MenuItem(miWindowResourcesMenu) : nullptr;
    if (!item || !item->isChecked())
        return false;
    ResourcesTurnOnOff();
    return true;
}

void ResourceExpandContract()
{
    if (!resourceFrame || !resourcePanel)
        return;
    Resource::ToggleExpanded(resourceFrame->ResourcesFormWidth);
    const QString sign = Resource::IsResourceFormExpanded() ? QStringLiteral("-") : QStringLiteral("+");
    resourcePanel->ResourceCmdExpandContract->setText(sign);
    TrackParentForm();
    if (resourceFrame->FormShowExitCompleted)
        ResourceRetile("Resources.ResourceExpandContract", Tiling::IsResourceFormVisible());
}

void ResourceResize()
{
    if (resourceResizing || !resourceFrame || !resourcePanel || !Tiling::IsResourceFormVisible() || !resourceFrame->EnvLoaded)
        return;
    resourceResizing = true;
    const int help = resourcePanel->ResourceCmdHelp->sizeHint().width();
    resourceFrame->ResourcesFormWidth = Resource::LayoutWidth(ResourceDockArea(*resourceFrame)->width(), 0, help);
    TrackParentForm();
    resourceResizing = false;
}

void TrackParentForm()
{
    if (!resourceFrame || !resourcePanel)
        return;
    const bool visible = Tiling::IsResourceFormVisible();
    if (visible) {
        const QRect bounds(0, 0, resourceFrame->ResourcesFormWidth, ResourceDockArea(*resourceFrame)->height());
        if (resourcePanel->geometry() != bounds)
            resourcePanel->setGeometry(bounds);
        resourcePanel->raise();
    }
    resourcePanel->setVisible(visible && resourceFrame->EnvLoaded);
}

} // namespace ResourceUi
