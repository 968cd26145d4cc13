// The markup-to-RTF table, its size codes and fonts, and the conversion of
// marked-up verse text through it.
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "engine/DLLCallsHT.h"
#include "textwin/TextBox.h"
#include "textwin/tests/TestOptions.h"

#include <gtest/gtest.h>

namespace TextBoxTableTestUnit {

using namespace DLLCalls;

namespace {

// Gives each test default options and an empty table, so slot numbers such as 6 and 222 in the
// tests below do not depend on which test ran before.
class TextBoxTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestOptions();
        TextBox::ResetHTStringsCheck();
        HTClr();
    }
    // Tests replace module services with lambdas of their own; the reset keeps those out of the
    // next test.
    void TearDown() override { TextWin::ResetServices(); }
};

// One table slot reduced to the values the tests compare. Kind is the number of the bit set in the
// slot's Key, so a Key of 4 gives kind 2.
struct TEntry {
    TStringType Kind;
    QString Search;
    QString First;
    QString Second;
    TFontHandler Font;
};

// The used slots of the table, in order.
std::vector<TEntry> TableEntries()
{
    std::vector<TEntry> entries;
    const TReps &reps = Reps();
    for (int i = 0; i <= reps.LastEntry; ++i) {
        // Unused slots have no output kind. They must be skipped before the bit search below,
        // which would never find a set bit in 0 and would shift past the width of the integer.
        const TReplacements &e = reps.Entry[size_t(i)];
        if (e.Key == 0)
            continue;
        int kind = 0;
        while (!(e.Key & (1u << kind)))
            ++kind;
        // The search stops at the lowest set bit, so an entry meant for several outputs at once
        // would be listed under its first kind only. This check reports such an entry.
        EXPECT_EQ(e.Key, 1u << kind) << "one output kind per entry";
        entries.push_back({TStringType(kind), e.SearchString, e.FirstTime, e.SecondTime, e.FontKind});
    }
    return entries;
}

// U+001F is an invisible control character, so it is named here to keep the expected entries
// readable. In verse and clipboard text it becomes a blank; in search hits it becomes an ellipsis
// at either end.
const QString US(QChar(0x1F));
const QString NBSP(QChar(0xA0));

} // namespace

// Pins the whole table, texts and order alike, so adding, moving or rewording an entry means
// changing the list here too.
TEST_F(TextBoxTableTest, EveryEntryOfTheTableForAnEnglishModuleAtTwelvePoints)
{
    TextBox::HTStrings(12, 10, false, VSN, 0);
    // RTF counts \fs in half points: N is 12 points, F is 8, T is bold 13.5 and X is the 10 points
    // of the fixed font. P goes back to font 1, not bold, colour 17.
    const QString P = "\\f1 \\b0 \\cf17 ", N = "\\fs24 ", F = "\\fs16 ", T = "\\b1 \\fs27 ", X = "\\fs20 ";
    const QString thin(QChar(0x2009));
    // Order matters because entries are applied in turn. The doubled "[[" and "]]" are taken
    // before the single brackets, so they stay as they are instead of switching italics. The
    // rich-text escapes of backslash and braces come last, so they meet only characters that no
    // earlier selected entry has claimed as a code.
    const std::vector<TEntry> expected = {
        {stNotesDataBaseSearch, "\\\\", "", "", fhNoChange},
        {stNotesDataBaseSearch, "\\%", "", "", fhNoChange},
        {stNotesDataBaseSearch, "\\@", "", "", fhNoChange},
        {stNotesDataBaseSearch, "\\!", "", "", fhNoChange},
        {stNotesDataBaseSearch, "\\$", "", "", fhNoChange},
        {stNotesDataBaseSearch, US, P + N + QChar(0x2026) + " ", " " + QString(QChar(0x2026)) + "\\par ", fhNormal},
        {stVerseText, "||", "\\li360\\fi-360 " + P + N, "\\par ", fhNormal},
        {stVerseText, "|*", "\\li360\\fi-360 " + P + N, "\\par ", fhNormal},
        {stVerseText, "\\$", T, P + N, fhLarge},
        {stVerseText, US, " ", " ", fhNoChange},
        {stVerseText, "<<", F + QChar(0xAB) + NBSP, F + QChar(0xAB) + NBSP, fhSmallFontBegin},
        {stVerseText, ">>", NBSP + QChar(0xBB) + N, NBSP + QChar(0xBB) + N, fhSmallFontEnd},
        {stClipboard, "\\\\", "\\cf18 ", "\\cf17 ", fhNoChange},
        {stClipboard, "\\_", "\\ul1 \\cf18 ", "\\ul0 \\cf17 ", fhNoChange},
        {stClipboard, "||", P + N, "", fhNoChange},
        {stClipboard, "\\page", "\\page", "\\page", fhNoChange},
        {stClipboard, "\\$", T, P + N, fhLarge},
        {stClipboard, US, " ", " ", fhNoChange},
        {stEditor, "||", "", "", fhNoChange},
        {stUnformattedPrinting, "\\\\", "", "", fhNoChange},
        {stUnformattedPrinting, "\\@", "", "", fhNoChange},
        {stUnformattedPrinting, "\\_", "", "", fhNoChange},
        {stUnformattedPrinting, "\\%", "", "", fhNoChange},
        {stUnformattedPrinting, "||", "", "", fhNoChange},
        {stUnformattedPrinting, "\\~", "", "", fhNoChange},
        {stUnformattedPrinting, "\\;", "", "", fhNoChange},
        {stUnformattedPrinting, "\\^", "", "", fhNoChange},
        {stUnformattedPrinting, "\\&", "", "", fhNoChange},
        {stUnformattedPrinting, "\\page", "", "", fhNoChange},
        {stUnformattedPrinting, "\\.", "", "", fhNoChange},
        {stUnformattedPrinting, "\\:", "", "", fhNoChange},
        {stUnformattedPrinting, "\\+", "", "", fhNoChange},
        {stUnformattedPrinting, "\\-", "", "", fhNoChange},
        {stUnformattedPrinting, "\\=", "", "", fhNoChange},
        {stUnformattedPrinting, "\\!", "", "", fhNoChange},
        {stUnformattedPrinting, "\\$", "", "", fhNoChange},
        {stNoteText, "||", P + N, "", fhNormal},
        {stItalics, "[[", "[[", "[[", fhNoChange},
        {stItalics, "]]", "]]", "]]", fhNoChange},
        {stItalics, "[", "\\i1 ", "\\i1 ", fhNoChange},
        {stItalics, "]", "\\i0 ", "\\i0 ", fhNoChange},
        {stFootNote, "{", F + "\\i1 \\{", F + "\\i1 \\{", fhSmallFontBegin},
        {stFootNote, "}", thin + "\\}\\i0 " + N, thin + "\\}\\i0 ", fhSmallFontEnd},
        {stVerseNote, "\\\\", "\\cf18 ", "\\cf17 ", fhNoChange},
        {stVerseNote, "\\_", "\\ul1 \\cf18 ", "\\cf17 \\ul0 ", fhNoChange},
        {stVerseNote, "\\%", "\\ul1 ", "\\ul0 ", fhNoChange},
        {stVerseNote, "\\@", "\\i1 ", "\\i0 ", fhNoChange},
        {stVerseNote, "\\!", F, N, fhSmall},
        {stVerseNote, "\\:", "\\f", P, fhNoChange},
        {stVerseNote, "\\.", "\\f10 ", P, fhNoChange},
        {stVerseNote, "\\-", X + "\\f4 ", X + "\\f4 ", fhNoChange},
        {stVerseNote, "\\+", P + N, P + N, fhNoChange},
        {stVerseNote, "\\=", P + N, P + N, fhNoChange},
        {stVerseNote, "\\&", "\\par ", "\\par ", fhNoChange},
        {stVerseNote, "\\page", "\\page", "\\page", fhNoChange},
        {stVerseNote, "\\$", T, "\\b0 " + N, fhLarge},
        {stFormatted, "\\~", "\\f3 ", P, fhNoChange},
        {stFormatted, "\\^", "\\f2 ", QChar(0x200E) + P, fhNoChange},
        {stFormatted, "\\;", "\\i1 ", "\\i0 ", fhNoChange},
        {stUnformatted, "\\~", "\\f3 ", "\\f4 ", fhNoChange},
        {stUnformatted, "\\^", "\\f2 ", "\\f4 ", fhNoChange},
        {stUnformatted, "\\;", "\\i1 ", "\\i0 ", fhNoChange},
        {stRichText, "\\", "\\\\", "\\\\", fhNoChange},
        {stRichText, "{", "\\{", "\\{", fhNoChange},
        {stRichText, "}", "\\}", "\\}", fhNoChange},
        {stRichText, " !!", " ", " ", fhNoChange},
    };
    const std::vector<TEntry> actual = TableEntries();
    // Stops here on a different count, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The number is the place in the list of used slots, which can be lower than the slot
        // number once an unused slot has been passed.
        SCOPED_TRACE("entry " + std::to_string(i) + " " + expected[i].Search.toStdString());
        EXPECT_EQ(actual[i].Kind, expected[i].Kind);
        EXPECT_EQ(actual[i].Search, expected[i].Search);
        EXPECT_EQ(actual[i].First, expected[i].First);
        EXPECT_EQ(actual[i].Second, expected[i].Second);
        EXPECT_EQ(actual[i].Font, expected[i].Font);
    }
    EXPECT_EQ(Reps().NormalFont, N);
    EXPECT_EQ(Reps().SmallFont, F);
    EXPECT_EQ(Reps().LargeFont, T);
    // UseTestOptions has reports recorded, so an empty record shows that building the table
    // reported nothing.
    EXPECT_TRUE(TextWin::Services().Reported.isEmpty());
}

// The codes hold twice the point size: the footnote's 16 is 8 points, two thirds of 12, and the
// Hebrew 30 is 15 points, a quarter more than 12. The title code also turns bold on.
TEST_F(TextBoxTableTest, SizeCodesAtTwelvePoints)
{
    EXPECT_EQ(TextBox::GetNormalTextFontSize(12), "\\fs24 ");
    EXPECT_EQ(TextBox::GetFootNoteFontSize(12), "\\fs16 ");
    EXPECT_EQ(TextBox::GetTitleFontSize(12), "\\b1 \\fs27 ");
    EXPECT_EQ(TextBox::GetHebrewFontSize(12), "\\fs30 ");
    EXPECT_EQ(TextBox::GetQuotedTextFontSize(12), "\\fs22 ");
    EXPECT_EQ(TextBox::GetFixedTextFontSize(10), "\\fs20 ");
    Services::Shell.ScreenReaderMode.Set([] { return true; });
    EXPECT_EQ(TextBox::GetFootNoteFontSize(12), "\\fs24 ");
    // Screen reader mode is switched off again so that projector mode alone accounts for the
    // full-size footnote below.
    Services::Shell.ScreenReaderMode.Set([] { return false; });
    Services::ShellQueries.ProjectorMode.Set([] { return true; });
    EXPECT_EQ(TextBox::GetFootNoteFontSize(12), "\\fs24 ");
}

// The services set here add up: each step changes one answer and keeps the earlier ones. Greek
// takes font 10 only when the module uses a special font.
TEST_F(TextBoxTableTest, FontResetFollowsTheModule)
{
    TextWin::Services().ModuleCodePage.Set([](TNoteType, int) { return CDPG_Greek; });
    TextWin::Services().ModuleUsesSpecialFont.Set([](TNoteType, int) { return true; });
    EXPECT_EQ(TextBox::FontReset(false, VSN, 3), "\\f10 \\b0 \\cf17 ");
    TextWin::Services().ModuleUsesSpecialFont.Set([](TNoteType, int) { return false; });
    EXPECT_EQ(TextBox::FontReset(false, VSN, 3), "\\f1 \\b0 \\cf17 ");
    // Korean gets font 10 even though the special-font answer is still false.
    TextWin::Services().ModuleCodePage.Set([](TNoteType, int) { return CDPG_Korean; });
    EXPECT_EQ(TextBox::FontReset(false, VSN, 3), "\\f10 \\b0 \\cf17 ");
    // A module that does not exist falls back to font 1, although its code page is still given as
    // Korean.
    TextWin::Services().ModuleExists.Set([](TNoteType, int) { return false; });
    EXPECT_EQ(TextBox::FontReset(false, VSN, 3), "\\f1 \\b0 \\cf17 ");
    KyvTypes::Opt.FontStyle = {fsBold};
    // With true as first argument the code is for font 4 and carries no colour; the bold comes
    // from the style set just above.
    EXPECT_EQ(TextBox::FontReset(true, VSN, 3), "\\f4 \\b1 ");
}

TEST_F(TextBoxTableTest, FixedFontVersesAndReusedSizes)
{
    TextBox::HTStrings(12, 10, true, VSN, 0);
    // Slots 0 to 5 hold the six search-hit entries, so slot 6 is the first verse entry, the "||"
    // that opens a paragraph. With the fixed font asked for, it has font 4 at 10 points in place
    // of font 1 at 12.
    EXPECT_EQ(Reps().Entry[6].FirstTime, "\\li360\\fi-360 \\f4 \\b0 \\fs20 ");
    // A size of -1 is not taken as a size: the table still holds 12 and 10, and the normal code is
    // still twice 12.
    TextBox::HTStrings(-1, -1, false, VSN, 0);
    EXPECT_EQ(Reps().FontSize, 12);
    EXPECT_EQ(Reps().FixedFontSize, 10);
    EXPECT_EQ(Reps().NormalFont, "\\fs24 ");
}

TEST_F(TextBoxTableTest, ScreenReaderFootnotesAndPlainBrackets)
{
    // Both answers are set before HTStrings, because the entries are made from them when the table
    // is filled.
    Services::Shell.ScreenReaderMode.Set([] { return true; });
    TextWin::Services().ModuleSquareBracketsAsBrackets.Set([](TNoteType, int) { return true; });
    TextBox::HTStrings(12, 10, false, VSN, 0);
    bool squareBracket = false;
    QString footnoteOpen;
    // The whole table is read, since a missing "[" entry can only be shown by passing every one.
    // If no footnote entry turned up, footnoteOpen would stay empty and fail the check below.
    for (const TEntry &e : TableEntries()) {
        squareBracket = squareBracket || (e.Kind == stItalics && e.Search == "[");
        if (e.Kind == stFootNote && e.Search == "{")
            footnoteOpen = e.First;
    }
    EXPECT_FALSE(squareBracket);
    // The opening brace keeps the normal 12 points and has no italic code, unlike the "\\fs16 \\i1
    // \\{" of the full table above.
    EXPECT_EQ(footnoteOpen, "\\fs24 \\{");
}

TEST_F(TextBoxTableTest, GetFontPerCodePage)
{
    QString name;
    int size = 0;
    // Starts as true, and size as 0, so that the Hebrew checks pass only if GetFont writes both.
    bool bold = true;
    TextBox::GetFont(CDPG_Hebrew, name, size, bold);
    EXPECT_EQ(name, "DejaVu Sans");
    // The same 15 points that GetHebrewFontSize writes as \fs30.
    EXPECT_EQ(size, 15);
    EXPECT_FALSE(bold);
    KyvTypes::Opt.FontStyle = {fsBold};
    TextBox::GetFont(CDPG_English, name, size, bold);
    EXPECT_EQ(name, KyvTypes::Opt.FontName);
    EXPECT_EQ(size, 12);
    EXPECT_TRUE(bold);
}

TEST_F(TextBoxTableTest, ReplacementAlternatesAndRespectsTheChosenOutput)
{
    // Underline, not italics: the conversion first moves italic codes to word
    // boundaries, which is not what this test is about.
    HTRep(Kinds({stVerseNote}), "\\%", "<u>", "</u>", fhNoChange);
    // An entry with two kinds applies only when both are among the selected outputs.
    HTRep(Kinds({stVerseText, stClipboard}), "##", "[both]", "[both]", fhNoChange);
    HTSelect(Kinds({stVerseNote, stVerseText}));
    // The third "\\%" gets the first text again, so an odd count ends with an open <u>. "##" stays
    // because the clipboard is not selected.
    EXPECT_EQ(HTStr("a\\%b\\%c\\%d ##"), "a<u>b</u>c<u>d ##");
    HTSelect(Kinds({stVerseText, stClipboard}));
    EXPECT_EQ(HTStr("##"), "[both]");
    // The table holds no entry for the double backslash here, so it passes through unchanged.
    EXPECT_EQ(HTStr("keep \\\\break"), "keep \\\\break");
}

TEST_F(TextBoxTableTest, FullTableRefusesOneMore)
{
    for (int i = 0; i < 216; ++i)
        ASSERT_NO_THROW(HTRep(Kinds({stVerseText}), "x" + QString::number(i), "", "", fhNoChange)) << i;
    // Counted from 0, slots up to 222 make 223, seven more than the 216 entries added. The last
    // slot number is therefore not a count of entries.
    EXPECT_EQ(Reps().LastEntry, 222);
    try {
        HTRep(Kinds({stVerseText}), "more", "", "", fhNoChange);
        // Reached only if HTRep returns normally, so a missing exception fails the test too.
        ADD_FAILURE() << "a full table takes no more entries";
    } catch (const SystemError &error) {
        EXPECT_TRUE(error.Message().contains("DllCalls:HTRep3 - Out of String Space")) << error.Message().toStdString();
    }
}

TEST_F(TextBoxTableTest, MarkedUpVerseBecomesOneRtfParagraph)
{
    TextBox::HTStrings(12, 10, false, VSN, 0);
    // The footnote entries stand before the rich-text ones, so "{" and "}" are taken as footnote
    // marks and come out with the footnote's codes, not as bare escaped braces.
    HTSelect(Kinds({stVerseText, stVerseNote, stItalics, stFootNote, stFormatted, stRichText}));
    const QChar verse(0xFF43);
    // "||" and "\\!" each occur twice, so the first opens the paragraph or small run and the
    // second closes it. The wide character around 16 has no entry and must come through untouched.
    const QString marked = "||\\!" + QString(verse) + "16" + verse + " \\!For God [so] loved{Or, cared for}||";
    // In the result "\\i0  loved" has two blanks: RTF swallows the first as the end of the code,
    // and the second is the blank between the words.
    const QString rtf = HTStr(marked);
    // The footnote's closing code carries the normal size, and the end of the
    // small run adds the table's normal size once more.
    const QString expected = "\\li360\\fi-360 \\f1 \\b0 \\cf17 \\fs24 \\fs16 " + QString(verse) + "16" + verse +
                             " \\fs24 For God \\i1 so\\i0  loved\\fs16 \\i1 \\{Or, cared for" + QChar(0x2009) +
                             "\\}\\i0 \\fs24 \\fs24 \\par ";
    EXPECT_EQ(rtf, expected) << rtf.toStdString() << "\n" << expected.toStdString();
}

} // namespace TextBoxTableTestUnit
