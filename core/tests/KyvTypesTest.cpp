/*
 * Pins down the basic types and the font settings in Opt. The first tests fix enumeration
 * ordinals, sizes and option bits, so that an inserted or moved enumerator is noticed. The rest
 * deal with font sizes, which Opt stores unscaled and converts with the scaling factor when they
 * are read or set. The fixture clears the global Opt and the services around each of these tests,
 * and a test has to set the scaling factor before any size that depends on it.
 */
#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <gtest/gtest.h>

namespace KyvTypesTestUnit {

using namespace KyvTypes;

TEST(KyvTypes, OrdinalsAroundReservedValuesStayFixed)
{
    EXPECT_EQ(int(ADB), 12);
    EXPECT_EQ(int(ntUndefined), 15);
    EXPECT_EQ(int(mcControl), 12);
    EXPECT_EQ(int(mcKoran), 14);
    EXPECT_EQ(int(mcAudioBible), 27);
    EXPECT_EQ(int(mcLanguageTranslation), 29);
    EXPECT_EQ(int(mcQuietTimeDiary), 32);
    EXPECT_EQ(int(miToolsAddSupplementaryMaterial), 82);
    EXPECT_EQ(int(miToolsPDASync), 84);
    EXPECT_EQ(int(miHelpWebSite), 111);
    EXPECT_EQ(int(miHelpOrdering), 113);
    EXPECT_EQ(int(miHelpAbout), 117);
    // The two button values follow the last command, whatever commands come
    // after miHelpAbout.
    EXPECT_GT(int(miHypertext), int(miHelpAbout));
    EXPECT_EQ(int(miUnknown), int(miHypertext) + 1);
    EXPECT_EQ(TMenuItemsCount, int(miUnknown) + 1);
}

TEST(KyvTypes, MenuItemTensMatchTheirNames)
{
    // An item added or removed between two anchors shifts every later value, so the first ten that
    // fails shows where to look.
    const std::pair<TMenuItems, int> tens[] = {
        {miFileImport, 10},         {mimnuEdit, 20},     {miSearchForWord, 30},
        {miViewDictionary, 40},     {miOptionsParagraphMode, 50}, {miWindowTileVerticalHorizontal, 60},
        {mimnuTools, 70},           {miToolsBackup, 80}, {miToolsDiagnosticsTestVGA, 90},
        {miLibraryIndicies, 100},   {miHelpTechSupport, 110},
    };
    for (auto [item, value] : tens)
        EXPECT_EQ(int(item), value);
    // Each value is the previous plus one between the anchors above.
    EXPECT_EQ(int(miFileExit), 19);
    EXPECT_EQ(int(miEditPaste), 27);
    EXPECT_EQ(int(mimnuWindow), 55);
    EXPECT_EQ(int(miDeskTopLoad), 69);
    EXPECT_EQ(int(mimnuLibrary), 99);
    EXPECT_EQ(int(mimnuHelp), 105);
}

TEST(KyvTypes, OtherEnumerationsKeepTheirOrdinals)
{
    EXPECT_EQ(int(lcKYVGreek), 15);
    EXPECT_EQ(int(lcUndefined), 23);
    EXPECT_EQ(int(CDPG_Koran), 12);
    EXPECT_EQ(int(fmChapterVerseClipboard), 12);
    EXPECT_EQ(int(tbEditor), 9);
    EXPECT_EQ(int(wcMarkup), 10);
    EXPECT_EQ(int(wsDefault), 8);
    EXPECT_EQ(int(ccDct), 8);
    EXPECT_EQ(int(dtMerge), 7);
    EXPECT_EQ(int(ddEditNote), 4);
    EXPECT_EQ(int(esEditor), 6);
    EXPECT_EQ(int(eoMarkGreek), 4);
    // One byte limits each of these enumerations to 256 values.
    EXPECT_EQ(sizeof(TNoteType), 1u);
    EXPECT_EQ(sizeof(TModuleCode), 1u);
    EXPECT_EQ(sizeof(TMenuItems), 1u);
}

TEST(KyvTypes, DataBaseOptionsAreBitsOfOneByte)
{
    // Four options fill the low four bits.
    EXPECT_EQ(TDataBaseOptionsAll.ToBits(), 0x0Fu);
    // 0x0A is bits 1 and 3, and 0x04 below is bit 2.
    EXPECT_EQ(TDataBaseOptions({dbFootNotes, dbGrammarSymbols}).ToBits(), 0x0Au);
    EXPECT_TRUE(TDataBaseOptions::FromBits(0x04).Contains(dbVariants));
    // Bits outside the four options are dropped, so 0xFF reads as the full set.
    EXPECT_EQ(TDataBaseOptions::FromBits(0xFF), TDataBaseOptionsAll);
}

TEST(KyvTypes, TypedConstants)
{
    EXPECT_EQ(ImageFileExtensions[3], ".Jpeg");
    // Without the C++ escapes these are two backslashes, and below a backslash with a dollar sign.
    EXPECT_EQ(PairedMarkupCodes[0], "\\\\");
    EXPECT_EQ(PairedMarkupCodes[8], "\\$");
    EXPECT_EQ(DefaultButtonMap(0), miViewPassage);
    // Index 11 still has a command, while 12 already gives miUndefined.
    EXPECT_EQ(DefaultButtonMap(11), miPrint);
    EXPECT_EQ(DefaultButtonMap(12), miUndefined);
    EXPECT_EQ(NullPoint, QPoint(0, 0));
}

// Opt and the remembered system font names are globals, so they are cleared both before and after
// each test.
class OptFonts : public ::testing::Test {
protected:
    void SetUp() override
    {
        FinalKYVTypes();
        Services::ResetAll();
    }
    void TearDown() override
    {
        FinalKYVTypes();
        Services::ResetAll();
    }
};

TEST_F(OptFonts, ScalingRoundTrips)
{
    Opt.SetScalingFactor(100);
    Opt.SetFontSize(15);
    EXPECT_EQ(Opt.FFontSize, 15);
    EXPECT_EQ(Opt.GetFontSize(), 15);
    Opt.SetScalingFactor(150);
    Opt.SetFontSize(15);
    // At 150 percent a visible 15 is stored as 15 * 100 / 150 = 10, and reading it back gives 10 *
    // 150 / 100 = 15.
    EXPECT_EQ(Opt.FFontSize, 10);
    EXPECT_EQ(Opt.GetFontSize(), 15);
    Opt.SetPrinterFontSize(15);
    EXPECT_EQ(Opt.GetPrinterFontSize(), 15);
}

TEST_F(OptFonts, MonitorConversions)
{
    Opt.SetScalingFactor(125);
    // Halves are rounded upwards: 12.5 becomes 13 and -12.5 becomes -12. Going back, 13 / 1.25 =
    // 10.4 gives 10.
    EXPECT_EQ(FormScaling::ScaleForMonitor(10), 13);
    EXPECT_EQ(FormScaling::ScaleForMonitor(-10), -12);
    EXPECT_EQ(FormScaling::UnscaleForMonitor(13), 10);
    Opt.SetScalingFactor(150);
    EXPECT_EQ(FormScaling::ScaleForMonitor(1), 2);
}

TEST_F(OptFonts, AddToFontSizeAlwaysMovesTheVisibleSize)
{
    // At 250 percent one visible step is less than half a stored unit. A stored 10 shows as 25;
    // asking for 26 would give 10.4 and round back to 10, so the step functions must make sure
    // that the stored size changes.
    Opt.SetScalingFactor(250);
    for (int start : {1, 7, 10, 33}) {
        // Written to the field directly, so start is the stored size and not the visible one.
        Opt.FFontSize = start;
        const int before = Opt.GetFontSize();
        Opt.AddToFontSize(1);
        EXPECT_GT(Opt.GetFontSize(), before);
        Opt.FEditorFontSize = start;
        const int editorBefore = Opt.GetEditorFontSize();
        Opt.AddToEditorFontSize(-1);
        EXPECT_LT(Opt.GetEditorFontSize(), editorBefore);
    }
}

TEST_F(OptFonts, AddToFontSizeOverflowRaises)
{
    Opt.SetScalingFactor(100);
    // The largest stored size has no successor; the step must raise and not wrap to a negative
    // size.
    Opt.FFontSize = std::numeric_limits<int32_t>::max();
    EXPECT_THROW(Opt.AddToFontSize(1), std::overflow_error);
}

TEST_F(OptFonts, DefaultSizeTable)
{
    struct Row {
        int Width, Text, Editor, Menu;
    };
    // Most widths come in pairs on either side of a limit, such as 759 and 760, where only the
    // editor size changes, or 983 and 984, where all three do.
    const Row rows[] = {{759, 10, 9, 8},     {760, 10, 10, 8},    {983, 10, 10, 8},   {984, 12, 12, 9},
                        {1112, 12, 12, 9},   {1113, 14, 16, 10},  {1239, 14, 16, 10}, {1240, 18, 18, 11},
                        {1560, 20, 20, 12},  {2007, 20, 20, 12},  {2008, 24, 22, 13}, {4055, 24, 22, 13}};
    for (const Row &r : rows) {
        const TDefaultFontSizes s = DefaultFontSizesForScreenWidth(r.Width);
        EXPECT_EQ(s.Text, r.Text) << r.Width;
        EXPECT_EQ(s.Editor, r.Editor) << r.Width;
        EXPECT_EQ(s.Menu, r.Menu) << r.Width;
    }
    // Wider than the last row above; the only demand here is a usable size.
    EXPECT_GT(DefaultFontSizesForScreenWidth(5000).Text, 0);
}

TEST_F(OptFonts, SetDefaultFontsOnAScreen760Wide)
{
    // Set before SetDefaultFonts, which looks up the size table by this width. At 100 percent,
    // visible and stored sizes are equal, so the checks show the values of the row for 760.
    Services::Common.ScreenWidth.Set([] { return 760; });
    Opt.SetScalingFactor(100);
    SetDefaultFonts(uint32_t(-1));
    EXPECT_EQ(Opt.GetFontSize(), 10);
    EXPECT_EQ(Opt.GetFixedFontSize(), 10);
    EXPECT_EQ(Opt.GetEditorFontSize(), 10);
    EXPECT_EQ(Opt.GetStandardMenuFontSize(), 8);
    // Floating windows take the menu size of the row.
    EXPECT_EQ(Opt.GetFloatingWindowFontSize(), 8);
    EXPECT_EQ(Opt.PrinterFontName, "Times New Roman");
    // The row for 760 contains no 12, so the printer size does not come from it.
    EXPECT_EQ(Opt.GetPrinterFontSize(), 12);
    EXPECT_TRUE(Opt.EditorFontStyle.Contains(fsBold));
    EXPECT_EQ(Opt.FontName, VariableSystemFont);
    EXPECT_EQ(Opt.EditorFontName, FixedSystemFont);
    EXPECT_FALSE(VariableSystemFont.isEmpty());
}

TEST_F(OptFonts, LanguageSelectedKeepsMenuFontsAndUsesRememberedSystemFonts)
{
    Opt.LanguageSelected = true;
    Opt.StandardMenuFontName = "Menu Font";
    SetDefaultFonts(uint32_t(-1));
    EXPECT_EQ(Opt.StandardMenuFontName, "Menu Font");
    EXPECT_TRUE(Opt.FontName.isEmpty()); // nothing remembered on the first call
    // A call without a selected language fills the remembered system fonts. The menu font name is
    // then assigned again, so that the last check does not depend on what this call did to it.
    Opt.LanguageSelected = false;
    SetDefaultFonts(uint32_t(-1));
    Opt.LanguageSelected = true;
    Opt.StandardMenuFontName = "Menu Font";
    SetDefaultFonts(uint32_t(-1));
    EXPECT_EQ(Opt.StandardMenuFontName, "Menu Font");
    EXPECT_EQ(Opt.FontName, VariableSystemFont);
    EXPECT_FALSE(Opt.FontName.isEmpty());
}

TEST_F(OptFonts, EditorAndPrinterFontsKeptWhenAssigned)
{
    Services::Shell.IsEditorFontAssigned.Set([] { return true; });
    Services::Shell.IsPrinterFontAssigned.Set([] { return true; });
    // The factor is not 100, so a size stored directly can be told from one that was converted.
    Opt.SetScalingFactor(150);
    Opt.EditorFontName = "Mine";
    Opt.PrinterFontName = "Printer";
    Services::Common.ScreenWidth.Set([] { return 1000; });
    SetDefaultFonts(uint32_t(-1));
    EXPECT_EQ(Opt.EditorFontName, "Mine");
    EXPECT_EQ(Opt.PrinterFontName, "Printer");
    // Width 1000 lies between 984 and 1112, where the editor size is 12. With an assigned font it
    // is stored as it stands, so it would show as 18 at 150 percent.
    EXPECT_EQ(Opt.FEditorFontSize, 12);
}

TEST_F(OptFonts, UnassignedEditorSizeIsSetOnceMoreUnscaled)
{
    Opt.SetScalingFactor(150);
    Services::Common.ScreenWidth.Set([] { return 1000; });
    SetDefaultFonts(uint32_t(-1));
    // The text size keeps the table value as its stored size. The editor size below ends as 12 *
    // 100 / 150 = 8 and therefore shows as 12.
    EXPECT_EQ(Opt.FFontSize, 12);
    // The table value 12 itself goes through SetEditorFontSize, which stores it unscaled.
    EXPECT_EQ(Opt.FEditorFontSize, 8);
}

} // namespace KyvTypesTestUnit
