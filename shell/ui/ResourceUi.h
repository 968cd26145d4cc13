#pragma once
// The quick-study panel's widgets (the widget half of unit Resource): a
// panel docked at the left of the main window's client area with a library
// page (the library tree) and a favourites page of eight check lists. Its
// width and visibility are the main window's ResourcesFormWidth; the rules
// and the pixel layout are in shell/Resource.h. Switching, expanding and
// resizing re-tile the text windows around it.
#include "shell/Resource.h"
#include "search/ui/Dctnry.h"

#include <QWidget>

#include <array>

class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TMdiForm;

class TResourcePanel : public QWidget {
public:
    explicit TResourcePanel(QWidget *parent);

    QTabWidget *ResourcePageControl = nullptr;
    QWidget *ResourceLibraryPage = nullptr;
    QTabWidget *ResourceFavouritesPage = nullptr;
    // The library modules on offer: a hidden list the tree is filled from.
    QListWidget *ResourceLibraries = nullptr;
    QTreeWidget *ResourceLibraryItems = nullptr;
    QToolButton *ResourceCmdClose = nullptr, *ResourceCmdExpandContract = nullptr;
    QPushButton *ResourceCmdHelp = nullptr;
    // The controls of each favourites tab (Resource::TFavouriteTab order).
    std::array<QListWidget *, Resource::FavouriteTabCount> SelectLists{};
    std::array<QPushButton *, Resource::FavouriteTabCount> UpdateButtons{};
    std::array<QPushButton *, Resource::FavouriteTabCount> HelpButtons{};
    std::array<QToolButton *, Resource::FavouriteTabCount> CloseButtons{};
    std::array<QToolButton *, Resource::FavouriteTabCount> ExpandButtons{};

    // The favourites tab on show and its rows.
    Resource::TFavouritesPage Page;
    TLibrary Library;
    // Remembered when the library page is shown: the help button's width
    // and what the panel's frame takes.
    int HelpWidth = 65;
    int FrameAllowance = Resource::FrameAllowance(0, 1);

    void LibraryPageShow();
    void ResourcesUpdateLibraries();
    // Fills Tab's list from the catalogue and makes it the current page.
    void ShowFavourites(Resource::TFavouriteTab Tab);
    // Runs the Update button of the page when it has changes and the user agrees.
    void QuerySaveChanges();
    void UpdateClick();
    // The buttons' pictures for the panel's icon size: the small close
    // picture ("X" without one) and plus or minus on the expand buttons.
    void LoadButtonIcons(int IconSize);
    // Places the pages' controls by the panel's pixel rules.
    void LayoutPages();
    // The library and every favourites list but Devotionals filled again
    // from the catalogue; the tab on show stays, without unsaved ticks.
    void RefreshPages();

private:
    void PageChanged(int Index);
    void FavouriteTabChanged(int Index);
    void RowCurrentChanged(int Row);
    void RowCheckChanged(int Row);
    // The list shows the page's rows and checks.
    void SyncList();
    QListWidget *CurrentList() const { return SelectLists[Page.Tab]; }
    bool syncing_ = false;
};

namespace ResourceUi {

// The panel of the main window (null before ResourceFormCreate), made on
// the first call.
TResourcePanel *Panel();
// Installs the panel's commands; the panel itself is made when it is first
// shown or asked for (at once when the frame starts with it on).
void ResourceFormCreate(TMdiForm &Form);
void ResourceFormDestroy();
// The Window menu's switch: on with the larger of a fifth of the client
// width and the remembered width; off keeps the width negated.
void ResourcesTurnOnOff();
// Switches the panel off when it is on; true when it was on.
bool ResourcesHide();
void ResourceExpandContract();
// The layout pass and the panel's place beside the client area.
void ResourceResize();
// Start-up: the panel's library has no list, no tree and no node.
void InitializationResource();
void TrackParentForm();
// The height the panel takes: the client area's, less the status line's
// while a text window is minimised.
int ResourcesHeight();
// After module changes: the library page and every favourites tab but
// Devotionals shown again from the catalogue, the tab on show kept, and
// the passage, search, cross-reference and note windows refreshed.
void ResourcesRefresh();

} // namespace ResourceUi
