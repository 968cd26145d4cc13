#pragma once
// The quick-study panel's widgets (the widget half of unit Resource): a
// panel docked at the left of the main window's client area with a library
// page (the library tree) and a favourites page of eight check lists. Its
// width and visibility are the main window's ResourcesFormWidth; the rules
// are in shell/Resource.h. Switching, expanding and resizing re-tile the
// text windows around it.
#include "shell/Resource.h"
#include "search/ui/Dctnry.h"

#include <QWidget>

#include <array>

class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class TMdiForm;

class TResourcePanel : public QWidget {
public:
    explicit TResourcePanel(QWidget *parent);

    QTabWidget *ResourcePageControl = nullptr;
    QWidget *ResourceLibraryPage = nullptr;
    QTabWidget *ResourceFavouritesPage = nullptr;
    QListWidget *ResourceLibraries = nullptr;
    QTreeWidget *ResourceLibraryItems = nullptr;
    QPushButton *ResourceCmdClose = nullptr, *ResourceCmdExpandContract = nullptr, *ResourceCmdHelp = nullptr;
    // One check list and Update button per favourites tab (Resource::TFavouriteTab order).
    std::array<QListWidget *, Resource::FavouriteTabCount> SelectLists{};
    std::array<QPushButton *, Resource::FavouriteTabCount> UpdateButtons{};

    // The favourites tab on show and its rows.
    Resource::TFavouritesPage Page;
    TLibrary Library;

    void LibraryPageShow();
    void ResourcesUpdateLibraries();
    // Fills Tab's list from the catalogue and makes it the current page.
    void ShowFavourites(Resource::TFavouriteTab Tab);
    // Runs the Update button of the page when it has changes and the user agrees.
    void QuerySaveChanges();
    void UpdateClick();

private:
    void PageChanged(int Index);
    void FavouriteTabChanged(int Index);
    void ListChanged(Resource::TFavouriteTab Tab);
    void RowCurrentChanged(int Row);
    void RowCheckChanged(int Row);
    // The list shows the page's rows and checks.
    void SyncList();
    QListWidget *CurrentList() const { return SelectLists[Page.Tab]; }
    bool syncing_ = false;
};

namespace ResourceUi {

// The panel of the main window (null before ResourceFormCreate).
TResourcePanel *Panel();
// Creates the panel (hidden until switched on) and installs its commands.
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
void TrackParentForm();

} // namespace ResourceUi
