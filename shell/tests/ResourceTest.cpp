// The quick-study panel's rules without its widgets: the width carried by
// ResourcesFormWidth, the expanded factor, and the favourites pages.
#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/tests/EngineWorld.h"
#include "shell/Configur.h"
#include "shell/Resource.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace ResourceTestUnit {

using namespace Resource;

// Checks the panel's arithmetic and its favourites pages without creating a widget. The width and
// layout tests compare plain numbers, starting from a known expansion factor, which is shared
// state. The favourites tests fill a small catalogue, let a page show one kind of module, change
// its rows as a user would and save it. They then read the result back from the catalogue, the
// global Bible versions and the list of window tabs, so a page must be shown before it is changed
// and saved before its effect is looked up.
TEST(ResourceWidth, SwitchingOnTakesAFifthOrTheRememberedWidth)
{
    struct TCase {
        int Client, Stored, Expected;
    };
    // The result is the larger of a fifth of the client width and the remembered width without its
    // sign. 1000 / 5 = 200 gives way to 300, 2000 / 5 = 400 wins, 0 remembers nothing, and at 1500
    // both are 300.
    const TCase cases[] = {{1000, -300, 300}, {2000, -300, 400}, {1000, 0, 200}, {1500, -300, 300}};
    for (const TCase &c : cases)
        EXPECT_EQ(TurnOnWidth(c.Client, c.Stored), c.Expected) << c.Client << " " << c.Stored;
}

TEST(ResourceWidth, ExpandingTwiceRestoresTheWidth)
{
    // The factor is shared by the whole process, so it is set back first in case an earlier test
    // left it expanded.
    ResetWidthFactor();
    int32_t width = 300;
    ToggleExpanded(width);
    EXPECT_TRUE(IsResourceFormExpanded());
    EXPECT_EQ(width, 600);
    // While expanded, a width that is set is doubled too: 150 becomes 300.
    EXPECT_EQ(SetWidth(150), 300);
    // A fifth of 1000 is 200, doubled 400. The lower limit of 10 + 2 * 65 + 30 = 170 does not come
    // into play.
    EXPECT_EQ(LayoutWidth(1000, 10, 65), 400);
    ToggleExpanded(width);
    EXPECT_FALSE(IsResourceFormExpanded());
    EXPECT_EQ(width, 300);
    int32_t hidden = -300;
    ToggleExpanded(hidden);
    EXPECT_EQ(hidden, -300) << "a hidden panel keeps its remembered width";
    // Resetting here keeps the next figure independent of what the toggle on the hidden panel did
    // to the factor.
    ResetWidthFactor();
    // A fifth of 100 is only 20, so the limit of 170 decides.
    EXPECT_EQ(LayoutWidth(100, 10, 65), 10 + 130 + 30) << "narrow frames still fit the help button twice";
}

TEST(ResourceLayout, ThePanelsPixelRules)
{
    EXPECT_EQ(FrameAllowance(0, 1), 6);
    // Raising the first argument from 0 to 2 adds 4 pixels, twice the difference.
    EXPECT_EQ(FrameAllowance(2, 1), 10);

    // A 300 x 500 page control with one row of tabs, 20-pixel close and
    // expand buttons and a 65 x 24 help button.
    const TLibraryPageLayout library = LibraryPageLayout(300, 500, 1, QSize(20, 20), QSize(65, 24));
    // The tabs stand at the side and take their height from the width: 300 - 25 = 275. Close then
    // starts at 245, expand at 215, and help at 200 with its top at 431.
    const int w = 300 - TabHeight;
    EXPECT_EQ(library.Close, QRect(w - 20 - 10, 10, 20, 20));
    EXPECT_EQ(library.Expand, QRect(w - 30 - 30, 10, 20, 20)) << "one and a half buttons left of the close button";
    // The tree is 255 wide and 361 high; the sum keeps each gap as its own term, so a failing case
    // can be compared with the rule term by term.
    EXPECT_EQ(library.Tree, QRect(10, 40, w - 20, 500 - 24 - 20 - 20 - 25 - 20 - 30));
    EXPECT_EQ(library.Help, QRect(w - 65 - 10, 500 - 24 - 25 - 20, 65, 24));
    // Two rows of tabs take another 25 pixels from the tree and lift the help button.
    const TLibraryPageLayout twoRows = LibraryPageLayout(300, 500, 2, QSize(20, 20), QSize(65, 24));
    EXPECT_EQ(twoRows.Tree.height(), library.Tree.height() - TabHeight);
    // The tree drops from 361 to 336 and the help button rises from 431 to 406.
    EXPECT_EQ(twoRows.Help.top(), library.Help.top() - TabHeight);

    // One favourites tab of 280 x 400 under that close button, with 65 x 24 buttons.
    const TFavouritesTabLayout tab = FavouritesTabLayout(280, 400, library.Close, 65, 24);
    // The list ends 5 pixels before the sheet's right edge, at 275, and is 316 high.
    EXPECT_EQ(tab.List, QRect(0, 40, 275, 400 - 24 - 20 - 40));
    EXPECT_EQ(tab.Help, QRect(280 - 65 - 5, 400 - 24 - 10, 65, 24));
    // Update stands left of help with a gap of 5: help starts at 210, update at 140.
    EXPECT_EQ(tab.Update, QRect(280 - 65 - 5 - 65 - 5, 400 - 24 - 10, 65, 24));
    // The vertical position and the size come from the library page's close button; only the left
    // edge, 255, is worked out anew.
    EXPECT_EQ(tab.Close, QRect(275 - 20, 10, 20, 20)) << "at the list's right edge";
    EXPECT_EQ(tab.Expand, QRect(275 - 20 - 30, 10, 20, 20));
}

class FavouritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.Open(KyvTest::ScratchDir("favourites"));
        // Saving the favourites saves the options too: User.Ini goes to a
        // user folder of the test's own.
        savedUserPath = KyvTypes::UDPath;
        // The folder must be switched before any test saves, and needs the closing slash.
        KyvTypes::UDPath = KyvTest::ScratchDir("favourites-user") + "/";
        savedAlternates = KyvTypes::AlternateVersions;
        KyvTypes::AlternateVersions.clear();
        // The hook hands out a pointer to the fixture's own list, which saving fills; TearDown has
        // to remove the hook before that list is destroyed.
        Common::ModuleQueryHooks().WindowTabModules.Set([this] { return &tabs; });
        // KJV comes first, so it can serve as module 0 below. NST is a Bible that may not be the
        // default, and of the two dictionaries only one may be listed.
        for (const auto &[abbr, code] : std::initializer_list<std::pair<const char *, TModuleCode>>{
                 {"KJV", mcBible}, {"NST", mcNonStdBible}, {"ASV", mcBible}, {"Book", mcBook},
                 {"KYVDct", mcDictionary}, {"Dict", mcDictionary}, {"Daily", mcDailyDevotional}}) {
            TBibleCtl &catalogue = *BibleFil::BibleCtl;
            catalogue.AddModuleWithModuleCode(abbr, code);
            // The setters name no module: they work on the one just added, until EndAccess ends
            // the access.
            catalogue.SetModuleCode(code);
            catalogue.SetModuleDBCode(dbBinary);
            catalogue.SetModuleTitle(QString(abbr) + " title");
            catalogue.EndAccess();
        }
        BibleFil::BibleCtl->SetModuleDefault(VSN, 0);
        BibleFil::BibleCtl->EndAccess();
        // KJV starts as both the default Bible and the main version.
        KyvTypes::CurrentBibleVersion = 0;
    }
    void TearDown() override
    {
        Common::ModuleQueryHooks().WindowTabModules.Reset();
        KyvTypes::AlternateVersions = savedAlternates;
        KyvTypes::UDPath = savedUserPath;
        Resource::ResetHooks();
        world.Close();
    }
    TNotePtr Ptr(const QString &abbr)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        // An unknown module gives -1, the value that a page also uses for having no default.
        // EndAccess runs either way.
        const TNotePtr ptr = catalogue.FindModule(abbr) ? catalogue.GetModuleNotePtr() : -1;
        catalogue.EndAccess();
        return ptr;
    }
    bool Selected(const QString &abbr)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        // The selected flag belongs to the module last found, so it is read only when the search
        // succeeded.
        const bool selected = catalogue.FindModule(abbr) && catalogue.GetModuleSelected();
        catalogue.EndAccess();
        return selected;
    }
    static QList<bool> Checks(const TFavouritesPage &page)
    {
        QList<bool> checks;
        for (const TFavouriteRow &row : page.Rows)
            checks << row.Checked;
        return checks;
    }

    TEngineWorld world;
    TAltVersion savedAlternates;
    QString savedUserPath;
    QStringList tabs;
};

TEST_F(FavouritesTest, ANonStandardBibleCannotBecomeTheDefaultBible)
{
    TFavouritesPage page;
    page.Show(ftBibles);
    // All three Bibles are listed, as NST may be a favourite even though it may not be the
    // default.
    ASSERT_EQ(page.Rows.size(), 3);
    EXPECT_EQ(page.DefaultRow, page.RowOf(Ptr("KJV")));
    EXPECT_FALSE(page.SelectFavouriteDefault(page.RowOf(Ptr("NST"))));
    EXPECT_EQ(page.SelectedRow, page.DefaultRow) << "the selection returns to the default";
    EXPECT_FALSE(page.UpdateEnabled);
    EXPECT_TRUE(page.SelectFavouriteDefault(page.RowOf(Ptr("ASV"))));
    EXPECT_EQ(page.DefaultPtr, Ptr("ASV"));
    EXPECT_TRUE(page.Rows[page.DefaultRow].Checked);
    EXPECT_TRUE(page.UpdateEnabled);
    // Saving carries the new default to three places: the main version, the catalogue's default
    // note 0 and the window tabs.
    EXPECT_TRUE(page.Save());
    EXPECT_EQ(KyvTypes::CurrentBibleVersion, Ptr("ASV")) << "the default Bible becomes the main version";
    EXPECT_EQ(BibleFil::BibleCtl->FindDefaultNote(VSN, 0), "ASV");
    EXPECT_FALSE(page.UpdateEnabled);
    EXPECT_TRUE(tabs.contains("ASV"));

    TFavouritesPage books;
    books.Show(ftBooks);
    ASSERT_EQ(books.Rows.size(), 1);
    EXPECT_TRUE(books.SelectFavouriteDefault(0)) << "any listed book may be the default";
}

TEST_F(FavouritesTest, ClearAllKeepsTheDefaultAndUncheckingItChecksItAgain)
{
    TFavouritesPage page;
    page.Show(ftBibles);
    page.SelectAll();
    EXPECT_EQ(Checks(page), QList<bool>({true, true, true}));
    page.ClearAll();
    EXPECT_EQ(Checks(page), QList<bool>({true, false, false}));
    // The row is unchecked before the call, because the click rule runs after the check box has
    // already changed and has to put the mark back.
    page.Rows[page.DefaultRow].Checked = false;
    page.SelectFavouriteClick(page.DefaultRow);
    EXPECT_TRUE(page.Rows[page.DefaultRow].Checked);
    page.Rows[2].Checked = true;
    page.SelectFavouriteClick(2);
    EXPECT_EQ(page.SelectedRow, page.DefaultRow) << "a click elsewhere leaves the default where it is";
    page.Save();
    // KJV was kept by its role as default, ASV was checked by hand in row 2, and NST stayed
    // cleared.
    EXPECT_TRUE(Selected("KJV"));
    EXPECT_FALSE(Selected("NST"));
    EXPECT_TRUE(Selected("ASV"));

    TFavouritesPage parallel;
    parallel.Show(ftParallel);
    parallel.SelectAll();
    parallel.ClearAll();
    EXPECT_EQ(Checks(parallel), QList<bool>({false, false, false})) << "Parallel Bibles have no default";
}

TEST_F(FavouritesTest, TheMainVersionIsNeverItsOwnParallel)
{
    TFavouritesPage page;
    page.Show(ftParallel);
    EXPECT_EQ(page.DefaultPtr, -1);
    const int main = page.RowOf(KyvTypes::CurrentBibleVersion);
    page.Rows[main].Checked = true;
    // The rule takes the check back, so the page ends as it began and has nothing to update.
    page.SelectFavouriteParallelClick(main);
    EXPECT_FALSE(page.Rows[main].Checked);
    EXPECT_FALSE(page.UpdateEnabled) << "taking the main version back is no change";
    // ASV is checked before NST, yet NST is saved first: the order comes from the rows and not
    // from the clicks.
    const int asv = page.RowOf(Ptr("ASV")), nst = page.RowOf(Ptr("NST"));
    page.Rows[asv].Checked = true;
    page.SelectFavouriteParallelClick(asv);
    page.Rows[nst].Checked = true;
    page.SelectFavouriteParallelClick(nst);
    EXPECT_TRUE(page.UpdateEnabled);
    // An older parallel in place 1 must be overwritten. After saving, places 1 and 2 hold NST and
    // ASV, and place 3 is empty.
    BibleFil::BibleCtl->AddDefaultNote(VSN, 1, "OLD");
    // The options are saved with the favourites: User.Ini is written again.
    const QString userIni = Configur::UserConfigurationFileName();
    // With the file removed, its existence after Save proves that the options were written.
    QFile::remove(userIni);
    page.Save();
    EXPECT_EQ(KyvTypes::AlternateVersions, TAltVersion({Ptr("NST"), Ptr("ASV")})) << "in row order";
    EXPECT_EQ(BibleFil::BibleCtl->FindDefaultNote(VSN, 1), "NST");
    EXPECT_EQ(BibleFil::BibleCtl->FindDefaultNote(VSN, 2), "ASV");
    EXPECT_EQ(BibleFil::BibleCtl->FindDefaultNote(VSN, 3), "");
    EXPECT_TRUE(QFileInfo::exists(userIni)) << "the options saved";
    EXPECT_TRUE(Selected("NST"));
}

TEST_F(FavouritesTest, TheDeviceDictionaryIsNeverListed)
{
    TFavouritesPage page;
    page.Show(ftDictionaries);
    // KYVDct and Dict were added with the same dictionary code, but only Dict gets a row.
    ASSERT_EQ(page.Rows.size(), 1);
    EXPECT_EQ(page.Rows[0].NotePtr, Ptr("Dict"));
    page.SelectFavouriteDefault(0);
    page.Save();
    EXPECT_EQ(BibleFil::BibleCtl->DefaultDictionary(), Ptr("Dict"));
    TFavouritesPage devotionals;
    devotionals.Show(ftDevotionals);
    ASSERT_EQ(devotionals.Rows.size(), 1);
    EXPECT_TRUE(devotionals.Rows[0].Text.startsWith("Daily"));
}

} // namespace ResourceTestUnit
