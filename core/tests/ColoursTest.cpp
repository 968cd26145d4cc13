/*
 * Checks the text form of colours, the default colours of each window kind and the palette calls.
 * Text and number are converted both ways, and the defaults are compared through ExportColour, so
 * a fault in the text form would show in that test as well.
 */
#include "core/Colours.h"
#include "core/IOLibSignal.h"

#include <gtest/gtest.h>

using namespace Colours;

// The signed value at the end splits by truncating division: 16777201 is 255 * 65536 + 255 * 256 +
// 241, and each part keeps the minus sign.
TEST(Colours, TextForm)
{
    const TColor colour = 232u << 16 | 255u << 8 | 212u; // blue 232, green 255, red 212
    EXPECT_EQ(ExportColour(colour), QStringLiteral("232.255.212"));
    EXPECT_EQ(ImportColour(QStringLiteral("232.255.212")), colour);
    EXPECT_EQ(ImportColour(QStringLiteral("0 128 0")), ImportColour(QStringLiteral("0.128.0")));
    EXPECT_EQ(ImportColour(QStringLiteral("0.128.0")), 32768u);
    // Each part multiplies the sum so far by 256, so two parts fill only the low two bytes: 12 *
    // 256 + 34 = 3106.
    EXPECT_EQ(ImportColour(QStringLiteral("12.34")), 12u * 256 + 34);
    EXPECT_EQ(ImportColour(QString()), 0u);
    EXPECT_EQ(ImportColour(QStringLiteral("1.256.0")), 2u * 65536); // spills into the next byte
    EXPECT_THROW(ImportColour(QStringLiteral("1.x.3")), SystemError);
    // A system colour (negative as a signed value) exports negative parts.
    EXPECT_EQ(ExportColour(static_cast<TColor>(-16777201)), QStringLiteral("-255.-255.-241"));
}

TEST(Colours, Defaults)
{
    struct Case {
        TWindowTypes kind;
        const char *text, *highlight, *background;
    } cases[] = {
        {wcPassageWindow, "0.0.0", "0.128.0", "212.255.255"}, {wcNoteWindow, "0.0.0", "0.128.0", "212.255.255"},
        {wcUnknown, "0.0.0", "0.128.0", "212.255.255"},       {wcMarkup, "0.0.0", "0.128.0", "212.255.255"},
        {wcSearchWindow, "0.0.0", "0.128.0", "255.255.255"},  {wcBookWindow, "0.0.0", "0.128.0", "255.255.255"},
        {wcEditorWindow, "0.0.0", "0.128.0", "255.255.255"},  {wcXrefsWindow, "0.0.0", "0.128.0", "232.255.232"},
        {wcLexiconWindow, "0.0.0", "0.128.0", "232.232.255"}, {wcFloatingWindow, "0.0.0", "0.128.0", "255.244.234"},
        {wcTab, "0.0.0", "225.208.157", "216.233.236"},
    };
    // Filled with 7 first, so an entry SetDefaultColours left out would export as "0.0.7" and
    // fail.
    KyvTypes::Opt.TextColor.fill(7);
    KyvTypes::Opt.HighlightColor.fill(7);
    KyvTypes::Opt.BackColor.fill(7);
    SetDefaultColours();
    for (const Case &c : cases) {
        EXPECT_EQ(ExportColour(KyvTypes::Opt.TextColor[c.kind]), QLatin1String(c.text)) << int(c.kind);
        EXPECT_EQ(ExportColour(KyvTypes::Opt.HighlightColor[c.kind]), QLatin1String(c.highlight)) << int(c.kind);
        EXPECT_EQ(ExportColour(KyvTypes::Opt.BackColor[c.kind]), QLatin1String(c.background)) << int(c.kind);
    }
    EXPECT_EQ(VisibleContrast(1, 2), 2u);
}

TEST(Colours, PalettesAreNotUsedOnTrueColourDisplays)
{
    EXPECT_FALSE(GetWinColours());
    EXPECT_FALSE(SetWinColours());
}
