#pragma once
// The quick-study panel's own state (unit Resource): its width and whether
// it shows, both carried by the main window's ResourcesFormWidth (above 0:
// shown that wide; 0 or below: hidden, the magnitude the width to use when
// it shows again), the expanded factor, and the favourites pages, on which
// the user checks the modules offered throughout the program and chooses
// one default module. The panel's widgets are shell/ui/ResourceUi.h; this
// part needs no window, so every rule here is tested on its own.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "shell/ShellHooks.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QSet>
#include <QString>

namespace Resource {

// ---- width

// The width the panel takes when switched on: the larger of a fifth of the
// client width and the remembered width (-Stored).
int TurnOnWidth(int ClientWidth, int Stored);
// 1 normal, 2 expanded.
int WidthFactor();
bool IsResourceFormExpanded();
// W times the factor.
int SetWidth(int W);
// Toggles the factor; the stored width (when shown) doubles or halves with it.
void ToggleExpanded(int32_t &ResourcesFormWidth);
void ResetWidthFactor();
// The layout pass: a fifth of the client width (at least what the help
// button needs), times the factor.
int LayoutWidth(int ClientWidth, int FrameAllowance, int HelpWidth);

// ---- layout inside the panel

// What the panel's border and bevel take on both sides, plus 4.
int FrameAllowance(int BorderWidth, int BevelWidth);
// The page control's tabs are 25 pixels high.
constexpr int TabHeight = 25;

// The library page: its close and expand buttons at the top right, the
// library tree below them and the help button at the bottom right.
// PageWidth and PageHeight are the page control's client size (tabs
// included, TabRows rows of them); Close and Help are the buttons' sizes.
struct TLibraryPageLayout {
    QRect Close, Expand, Tree, Help;
};
TLibraryPageLayout LibraryPageLayout(int PageWidth, int PageHeight, int TabRows, QSize Close, QSize Help);

// One favourites tab: the check list under the close and expand buttons,
// Update and Help side by side at the bottom right. SheetWidth and
// SheetHeight are the tab's client size, PanelClose the library page's
// close button (its top and size), ButtonWidth the width of Update and
// Help and ButtonHeight their height.
struct TFavouritesTabLayout {
    QRect List, Update, Help, Close, Expand;
};
TFavouritesTabLayout FavouritesTabLayout(int SheetWidth, int SheetHeight, QRect PanelClose, int ButtonWidth,
                                         int ButtonHeight);

// ---- favourites

enum TFavouriteTab {
    ftBibles,
    ftCommentaries,
    ftBooks,
    ftDictionaries,
    ftGreek,
    ftHebrew,
    ftParallel,
    ftDevotionals,
};
constexpr int FavouriteTabCount = 8;

struct TFavouriteRow {
    TNotePtr NotePtr = -1;
    QString Text;
    bool Checked = false;
};

// One favourites tab: its rows, its default module and its Update switch
// (on while the tab has changes not yet saved).
class TFavouritesPage {
public:
    // Fills the page for Tab from the catalogue (the tab's note kind, default
    // module and module-code filter).
    void Show(TFavouriteTab Tab);

    TFavouriteTab Tab = ftBibles;
    TNoteType NoteKind = VSN;
    QSet<TModuleCode> Filter;   // empty: every module of the kind
    TNotePtr DefaultPtr = -1;   // -1: none (Parallel Bibles)
    int DefaultRow = -1;
    int SelectedRow = -1;
    QList<TFavouriteRow> Rows;
    bool UpdateEnabled = false;

    // The row of NotePtr; -1 when not listed.
    int RowOf(TNotePtr NotePtr) const;

    // The selection moved to Row: it becomes the default (checked), except
    // that on the Bibles tab a version that is not a standard Bible cannot;
    // the selection then returns to the default row. False when refused.
    bool SelectFavouriteDefault(int Row);
    // Row's check box was clicked (its new state already in the row).
    void SelectFavouriteClick(int Row);
    // Parallel Bibles: the main version cannot be its own parallel.
    void SelectFavouriteParallelClick(int Row);
    void SelectAll();
    // Every row unchecked except the default module's.
    void ClearAll();

    // The saving routine of the tab; nothing unless Update is enabled.
    // True when the catalogue changed.
    bool Save();
    bool SaveFavourites();
    void SaveFavouritesBooks();
    void SaveFavouritesDictionaries();
    void SaveFavouritesParallel();
};

} // namespace Resource
