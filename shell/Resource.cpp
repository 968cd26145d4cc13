/*
 * Works out the quick-study panel's widths and rectangles, and holds the rows, default and
 * selection of one favourites tab. Show fills a page from the module catalogue, the click and
 * select methods edit the page's own fields, and Save writes them back if UpdateEnabled is on. The
 * catalogue is used through a current module: FindModuleType picks it, the getters and setters
 * that follow act on it, and EndAccess closes the access. Saving also updates the current Bible
 * version and the parallel versions in KyvTypes, which the rest of the program shares.
 */
#include "shell/Resource.h"
#include "core/HookGroup.h"

#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "shell/Startup.h"

#include <algorithm>

namespace Resource {

namespace {

// Either 1 or 2; changed only by ToggleExpanded and ResetWidthFactor.
int widthFactor = 1;

TBibleCtl *Catalogue() { return BibleFil::BibleCtl; }

struct TTabKind {
    TNoteType NoteKind;
    QSet<TModuleCode> Filter;
};

// Books, dictionaries and devotionals share the kind TPC, so only the module codes tell them
// apart. Bibles and parallel Bibles have the same kind and no filter; there the tab itself makes
// the difference.
TTabKind KindOf(TFavouriteTab tab)
{
    switch (tab) {
    case ftBibles: return {VSN, {}};
    case ftCommentaries: return {NTS, {}};
    case ftBooks: return {TPC, {mcBook, mcLanguageTranslation}};
    case ftDictionaries: return {TPC, {mcDictionary}};
    case ftGreek: return {GRK, {}};
    case ftHebrew: return {HEB, {}};
    case ftParallel: return {VSN, {}};
    case ftDevotionals: return {TPC, {mcDailyDevotional, mcDailyDevotionalMorningEvening}};
    }
    return {VSN, {}};
}

// Dictionaries have a default of their own because the default of TPC is shared by books and
// devotionals. The -1 for the parallel tab also tells Show where to take the check marks from.
TNotePtr DefaultOf(TFavouriteTab tab, TNoteType kind)
{
    if (tab == ftParallel)
        return -1;
    if (tab == ftDictionaries)
        return Catalogue()->DefaultDictionary();
    return Catalogue()->GetModuleDefault(kind);
}

// Selects the module and gives its abbreviation; empty when it is gone.
QString SelectModule(TNoteType kind, TNotePtr ptr)
{
    // On success the module stays current, so callers can set its flags directly and call
    // EndAccess afterwards.
    return Catalogue() && Catalogue()->FindModuleType(kind, ptr) ? Catalogue()->GetModuleAbr() : QString();
}

} // namespace

// ---------------------------------------------------------------- width

int TurnOnWidth(int ClientWidth, int Stored) { return std::max(ClientWidth / 5, -Stored); }

int WidthFactor() { return widthFactor; }

bool IsResourceFormExpanded() { return widthFactor == 2; }

int SetWidth(int W) { return W * widthFactor; }

void ToggleExpanded(int32_t &ResourcesFormWidth)
{
    const int before = widthFactor;
    widthFactor = before == 1 ? 2 : 1;
    // Dividing by the old factor first gives the normal width: 200 becomes 400 when expanded, then
    // 400 / 2 * 1 = 200 again. A hidden panel's width (0 or below) is left alone.
    if (ResourcesFormWidth > 0)
        ResourcesFormWidth = ResourcesFormWidth / before * widthFactor;
}

void ResetWidthFactor() { widthFactor = 1; }

int LayoutWidth(int ClientWidth, int FrameAllowance, int HelpWidth)
{
    int base = ClientWidth / 5;
    if (2 * HelpWidth + 30 > ClientWidth - FrameAllowance)
        base = FrameAllowance + 2 * HelpWidth + 30;
    return SetWidth(base);
}

int FrameAllowance(int BorderWidth, int BevelWidth) { return 2 * (BorderWidth + BevelWidth) + 4; }

TLibraryPageLayout LibraryPageLayout(int PageWidth, int PageHeight, int TabRows, QSize Close, QSize Help)
{
    const int tabs = TabRows * TabHeight;
    const int w = PageWidth - TabHeight;
    TLibraryPageLayout layout;
    layout.Close = QRect(w - Close.width() - 10, 10, Close.width(), Close.height());
    // One and a half button widths to the left leaves a gap of half a button. With a page 300 wide
    // and buttons 20 wide, w is 275, Close starts at 245 and Expand at 215.
    layout.Expand = QRect(layout.Close.left() - Close.width() * 3 / 2, 10, Close.width(), Close.height());
    // The subtractions put the tree's lower edge 30 pixels above the top of the help button.
    layout.Tree = QRect(10, Close.height() + 20, w - 20,
                        PageHeight - Help.height() - Close.height() - 20 - tabs - 20 - 30);
    layout.Help = QRect(w - Help.width() - 10, PageHeight - Help.height() - tabs - 20, Help.width(), Help.height());
    return layout;
}

TFavouritesTabLayout FavouritesTabLayout(int SheetWidth, int SheetHeight, QRect PanelClose, int ButtonWidth,
                                         int ButtonHeight)
{
    TFavouritesTabLayout layout;
    const int listTop = PanelClose.height() + 20;
    // The list ends 10 pixels above the buttons: with a sheet 400 high and buttons 25 high it ends
    // at 355 and they start at 365.
    layout.List = QRect(0, listTop, SheetWidth - 5, SheetHeight - ButtonHeight - 20 - listTop);
    const int bottom = SheetHeight - ButtonHeight - 10;
    layout.Help = QRect(SheetWidth - ButtonWidth - 5, bottom, ButtonWidth, ButtonHeight);
    layout.Update = QRect(layout.Help.left() - ButtonWidth - 5, bottom, ButtonWidth, ButtonHeight);
    // Left plus width is used because QRect::right() is one less than that sum.
    layout.Close = QRect(layout.List.left() + layout.List.width() - PanelClose.width(), PanelClose.top(),
                         PanelClose.width(), PanelClose.height());
    layout.Expand = QRect(layout.Close.left() - PanelClose.width() * 3 / 2, PanelClose.top(), PanelClose.width(),
                          PanelClose.height());
    return layout;
}

// ---------------------------------------------------------- favourites

void TFavouritesPage::Show(TFavouriteTab Tab_)
{
    Tab = Tab_;
    const TTabKind kind = KindOf(Tab);
    NoteKind = kind.NoteKind;
    Filter = kind.Filter;
    Rows.clear();
    DefaultRow = -1;
    SelectedRow = -1;
    UpdateEnabled = false;
    TBibleCtl *catalogue = Catalogue();
    if (!catalogue)
        return;
    DefaultPtr = DefaultOf(Tab, NoteKind);
    const QString device = Hooks().PPCDictionary();
    // Pointers run from 0 until the catalogue finds no more. Skipped modules make row numbers
    // differ from pointers: if pointer 1 is left out, row 1 holds pointer 2, hence RowOf.
    for (TNotePtr ptr = 0; catalogue->FindModuleType(NoteKind, ptr); ++ptr) {
        const QString abbr = catalogue->GetModuleAbr();
        const TModuleCode code = catalogue->GetModuleCode();
        const bool selected = catalogue->GetModuleSelected();
        catalogue->EndAccess();
        if (BibleFil::CompareModuleAbr(abbr, device) == 0 || (!Filter.isEmpty() && !Filter.contains(code)))
            continue;
        TFavouriteRow row;
        row.NotePtr = ptr;
        row.Text = catalogue->TitleAndDate(NoteKind, ptr);
        // Without a default, as on the parallel tab, the check marks come from the parallel
        // versions and not from the catalogue's selected flag.
        row.Checked = DefaultPtr >= 0 ? selected : KyvTypes::AlternateVersions.contains(ptr);
        // The row is not yet appended, so the present size is the index it will get.
        if (ptr == DefaultPtr)
            DefaultRow = SelectedRow = int(Rows.size());
        Rows << row;
    }
    catalogue->EndAccess();
}

int TFavouritesPage::RowOf(TNotePtr NotePtr) const
{
    for (int i = 0; i < Rows.size(); ++i)
        if (Rows[i].NotePtr == NotePtr)
            return i;
    return -1;
}

bool TFavouritesPage::SelectFavouriteDefault(int Row)
{
    if (Row < 0 || Row >= Rows.size())
        return false;
    if (NoteKind == VSN && Tab == ftBibles) {
        // A version the catalogue no longer finds counts as not standard and is refused too.
        const bool standard = Catalogue()->FindModuleType(VSN, Rows[Row].NotePtr) &&
                              Catalogue()->GetModuleCode() == mcBible;
        Catalogue()->EndAccess();
        if (!standard) {
            SelectedRow = DefaultRow;
            return false;
        }
    }
    // The previous default row keeps its check mark; only its role as default moves.
    SelectedRow = DefaultRow = Row;
    DefaultPtr = Rows[Row].NotePtr;
    Rows[Row].Checked = true;
    UpdateEnabled = true;
    return true;
}

void TFavouritesPage::SelectFavouriteClick(int Row)
{
    if (Row >= 0 && Row < Rows.size())
        SelectedRow = Row;
    // A click on a check box does not move an existing default: with the default in row 2, a click
    // on row 4 puts the selection back on 2. Only when there is no default does the clicked row
    // become it.
    if (SelectedRow != DefaultRow) {
        if (DefaultRow < 0 && SelectedRow >= 0) {
            DefaultRow = SelectedRow;
            DefaultPtr = Rows[DefaultRow].NotePtr;
        } else {
            SelectedRow = DefaultRow;
        }
    }
    // The default module must stay checked, so unchecking its box is undone here.
    if (DefaultRow >= 0)
        Rows[DefaultRow].Checked = true;
    UpdateEnabled = true;
}

void TFavouritesPage::SelectFavouriteParallelClick(int Row)
{
    SelectedRow = -1;
    // Whichever box was clicked, the main version's row is looked up, so Row is not needed. Taking
    // off its check mark leaves UpdateEnabled as it was.
    const int main = RowOf(KyvTypes::CurrentBibleVersion);
    if (main >= 0 && Rows[main].Checked) {
        Rows[main].Checked = false;
        return;
    }
    Q_UNUSED(Row);
    UpdateEnabled = true;
}

void TFavouritesPage::SelectAll()
{
    // On the parallel tab this checks the main version as well; SaveFavouritesParallel passes over
    // it.
    for (TFavouriteRow &row : Rows)
        row.Checked = true;
    UpdateEnabled = true;
}

void TFavouritesPage::ClearAll()
{
    for (int i = 0; i < Rows.size(); ++i)
        Rows[i].Checked = i == DefaultRow && DefaultRow >= 0;
    UpdateEnabled = true;
}

bool TFavouritesPage::Save()
{
    if (!UpdateEnabled || !Catalogue())
        return false;
    bool changed = false;
    switch (Tab) {
    case ftBooks:
    case ftDevotionals: SaveFavouritesBooks(); break;
    case ftDictionaries: SaveFavouritesDictionaries(); break;
    case ftParallel:
        changed = SaveFavourites();
        // SaveFavourites has switched the flag off, and SaveFavouritesParallel would return at
        // once without it.
        UpdateEnabled = true;
        SaveFavouritesParallel();
        break;
    default: changed = SaveFavourites(); break;
    }
    UpdateEnabled = false;
    return changed;
}

bool TFavouritesPage::SaveFavourites()
{
    if (!UpdateEnabled || !Catalogue())
        return false;
    TBibleCtl &catalogue = *Catalogue();
    bool changed = false;
    for (const TFavouriteRow &row : Rows) {
        const QString abbr = SelectModule(NoteKind, row.NotePtr);
        if (abbr.isEmpty())
            continue;
        // Compared before the new value is set, since afterwards the two would be equal. Once
        // changed is true the comparison is skipped, but the flag below is still written for every
        // module found.
        changed = changed || catalogue.GetModuleSelected() != row.Checked;
        catalogue.SetModuleSelected(row.Checked);
        catalogue.EndAccess();
        if (row.Checked)
            Common::AddWindowTabModule(abbr, false);
        else
            Common::RemoveWindowTabModule(abbr);
    }
    // Not done on the parallel tab, where DefaultPtr is -1, so the current Bible version stays.
    if (DefaultPtr >= 0) {
        if (catalogue.GetModuleDefault(NoteKind) != DefaultPtr) {
            catalogue.SetModuleDefault(NoteKind, DefaultPtr);
            changed = true;
        }
        // Position 0 takes the default module; the parallel versions follow from position 1.
        catalogue.ReplaceDefaultNote(NoteKind, DefaultPtr, 0);
        if (NoteKind == VSN)
            KyvTypes::CurrentBibleVersion = DefaultPtr;
    }
    catalogue.EndAccess();
    // Combined with the old value so that a change already waiting is not lost.
    catalogue.ChangeFlg = catalogue.ChangeFlg || changed;
    Hooks().MdiUpdateChildren();
    Hooks().StatusLineUpdate();
    UpdateEnabled = false;
    return changed;
}

void TFavouritesPage::SaveFavouritesBooks()
{
    if (!UpdateEnabled || !Catalogue())
        return;
    TBibleCtl &catalogue = *Catalogue();
    for (const TFavouriteRow &row : Rows)
        if (!SelectModule(NoteKind, row.NotePtr).isEmpty())
            catalogue.SetModuleSelected(row.Checked);
    // No row is selected when the TPC default belongs to another tab, for example a devotional
    // while Books is shown. The catalogue's default is then left alone.
    if (SelectedRow >= 0 && SelectedRow < Rows.size()) {
        catalogue.SetModuleDefault(NoteKind, Rows[SelectedRow].NotePtr);
        catalogue.ReplaceDefaultNote(NoteKind, Rows[SelectedRow].NotePtr, 0);
    }
    catalogue.EndAccess();
    Hooks().MdiUpdateChildren();
    Hooks().StatusLineUpdate();
    UpdateEnabled = false;
}

void TFavouritesPage::SaveFavouritesDictionaries()
{
    if (!UpdateEnabled || !Catalogue())
        return;
    TBibleCtl &catalogue = *Catalogue();
    for (const TFavouriteRow &row : Rows)
        if (!SelectModule(NoteKind, row.NotePtr).isEmpty())
            catalogue.SetModuleSelected(row.Checked);
    // Stored apart from the TPC default, matching where DefaultOf reads it, so the books' default
    // is not overwritten.
    if (SelectedRow >= 0 && SelectedRow < Rows.size())
        catalogue.SetDefaultDictionary(Rows[SelectedRow].NotePtr);
    catalogue.EndAccess();
    UpdateEnabled = false;
}

void TFavouritesPage::SaveFavouritesParallel()
{
    if (!UpdateEnabled || !Catalogue())
        return;
    TBibleCtl &catalogue = *Catalogue();
    TAltVersion parallel;
    QStringList names;
    for (const TFavouriteRow &row : Rows) {
        // The main version already has position 0, so it is left out of its own parallels.
        if (!row.Checked || row.NotePtr == KyvTypes::CurrentBibleVersion)
            continue;
        const QString abbr = SelectModule(VSN, row.NotePtr);
        if (abbr.isEmpty())
            continue;
        catalogue.SetModuleSelected(true);
        catalogue.EndAccess();
        Common::AddWindowTabModule(abbr, false);
        // Both lists grow together, so the pointers and the abbreviations stay in the same order.
        parallel << row.NotePtr;
        names << abbr;
    }
    KyvTypes::AlternateVersions = parallel;
    // Clears the old parallel entries by deleting at position 1 until the call returns false; the
    // new ones would otherwise be added to them.
    while (catalogue.DeleteDefaultNote(VSN, 1)) {
    }
    // Two names go to positions 1 and 2.
    for (qsizetype i = 0; i < names.size(); ++i)
        catalogue.AddDefaultNote(VSN, int(i) + 1, names[i]);
    catalogue.ChangeFlg = true;
    catalogue.EndAccess();
    Hooks().MdiUpdateChildren();
    Hooks().MdiRefresh();
    Startup::OptSave();
    Hooks().StatusLineUpdate();
    UpdateEnabled = false;
}

THooks &Hooks()
{
    // Made at the first call, so code running during static initialisation can use it already.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

void ResetHooks()
{
    // A hook added to THooks needs its line here too, or it keeps its installed handler after a
    // reset.
    THooks &hooks = Hooks();
    hooks.PPCDictionary.Reset();
    hooks.MdiUpdateChildren.Reset();
    hooks.MdiRefresh.Reset();
    hooks.StatusLineUpdate.Reset();
}

} // namespace Resource
