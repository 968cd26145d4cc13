// The font cache, the widths it measures and the style state machine.
#include "lite/data/core/Global.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Fonts.h"

#include <QFontInfo>

namespace {

using namespace Global::FC;
using LiteTest::TextTest;

// Apply starts afresh on each call, so a test can reuse one style variable between runs: whatever
// the last run left in it is overwritten before the first code acts.
class FontsTest : public TextTest {
protected:
    // The font after each code of Codes acted in turn, from the initial font.
    TFonts *Apply(const QString &codes, quint16 &style)
    {
        // GetInitialFont sets style to 0 as well as returning the font; without that, codes
        // toggled by an earlier run would count as already open in this one.
        TFonts *font = Fonts::GetInitialFont(style);
        // The codes act in order, since a code toggles: the font and style word left by one are
        // the input of the next. The nullptr stands where a module would be given, so Version
        // falls back to the normal family here.
        for (QChar c : codes)
            font = Fonts::FontForNewFontStyle(font, nullptr, c, style);
        return font;
    }
};

QString Codes(std::initializer_list<char16_t> codes)
{
    QString text;
    for (char16_t c : codes)
        text += QChar(c);
    return text;
}

TEST_F(FontsTest, TheInitialFontIsDejaVuSansAtTheNormalPixelSize)
{
    // Starts with all bits set, so that the 0 expected below can come only from GetInitialFont
    // writing it.
    quint16 style = 0xFFFF;
    TFonts *font = Fonts::GetInitialFont(style);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(font->FontFamily, QStringLiteral("DejaVu Sans"));
    // QFontInfo tells which font the system really matched, while FontFamily holds the name asked
    // for. Where DejaVu Sans is not installed this fails, and the pixel measures below could not
    // be relied on.
    EXPECT_EQ(QFontInfo(font->Font()).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font->FontSize, 24.0f);
    EXPECT_EQ(font->FontStyle, 0);
    // 24 pixels of DejaVu Sans: a line of 28 pixels, "M" 21 pixels wide.
    EXPECT_EQ(qRound(font->TextHeight), 28);
    EXPECT_EQ(qRound(font->LetterWidth['M']), 21);
    EXPECT_EQ(font->ToString(), QStringLiteral("Fonts FontFamily DejaVu Sans FontSize: 24 FontStyle: Default"));
    // The same pointer, not an equal font: the second request is answered from the cache.
    EXPECT_EQ(Fonts::GetInitialFont(style), font);
}

TEST_F(FontsTest, CharactersBelowSpaceAnd127To150MeasureZeroWide)
{
    quint16 style = 0;
    TFonts *font = Fonts::GetInitialFont(style);
    for (int c = 0; c < 256; ++c) {
        // Both ends of the range count, so 127 and 150 are zero wide while 126 and 151 are not.
        // The 0x85 measured further down is 133 and falls inside it.
        const bool zero = c < 32 || (c >= 127 && c <= 150);
        if (zero) {
            EXPECT_EQ(font->LetterWidth[size_t(c)], 0.0f) << c;
        } else if (c != 0xAD) { // the soft hyphen has no width of its own
            EXPECT_GT(font->LetterWidth[size_t(c)], 0.0f) << c;
        }
    }
    EXPECT_GT(font->AverageLetterWidth, 0.0f);
    EXPECT_EQ(font->AverageLetterHeight, font->TextHeight);

    TCanvas canvas;
    Fonts::ChangeCanvasFont(canvas, font);
    // A string's width is the sum of its letters' table widths, with no kerning. Doubling a float
    // is exact, so the two sides can be compared without a tolerance.
    EXPECT_EQ(Fonts::FMXTextWidth(canvas, QStringLiteral("MM")), 2 * font->LetterWidth['M']);
    EXPECT_EQ(Fonts::FMXTextWidth(canvas, QChar(0x85)), 0.0f);
    // A Greek letter is measured on the font itself.
    EXPECT_GT(Fonts::FMXTextWidth(canvas, QChar(0x03B1)), 0.0f);
    EXPECT_EQ(Fonts::FMXTextHeight(canvas, QStringLiteral("abc")), font->TextHeight);
}

// One row of the table: the codes to act in turn from the initial font, then the style word,
// family, size and font style expected after the last of them.
struct StyleCase {
    const char *name;
    QString codes;
    quint16 style;
    const char *family; // "normal", "fixed" or "greek"
    float size;         // 0 normal, 1 small, 2 large
    Fonts::TFontStyles fontStyle;
};

TEST_F(FontsTest, EachCodeTogglesItsBitsAndFontAsTheTableSays)
{
    // The style word and the font are expected separately because they can disagree. LargeFont,
    // SmallFont, SmallFont sets 0x0020, then sets and clears 0x0010: the word still says large
    // (0x0020), but the size is the normal one. Likewise Italic, Latin, Latin keeps 0x0400 in the
    // word while the font is no longer italic.
    const StyleCase cases[] = {
        {"SmallFont inside LargeFont ends at the normal size", Codes({LargeFont, SmallFont, SmallFont}), 0x0020,
         "normal", 0, 0},
        {"SmallFont on", Codes({SmallFont}), 0x0010, "normal", 1, 0},
        {"LargeFont on", Codes({LargeFont}), 0x0020, "normal", 2, 0},
        {"StrongsNumbers closed inside FootnoteIndicator stays small",
         Codes({FootnoteIndicator, StrongsNumbers, StrongsNumbers}), 0x0040, "normal", 1, 0},
        {"StrongsNumbers closed inside LargeFont returns to large", Codes({LargeFont, StrongsNumbers, StrongsNumbers}),
         0x0020, "normal", 2, 0},
        {"FootnoteIndicator closed inside StrongsNumbers stays small",
         Codes({StrongsNumbers, FootnoteIndicator, FootnoteIndicator}), 0x2000, "normal", 1, 0},
        {"FootnoteIndicator closed alone returns to normal", Codes({FootnoteIndicator, FootnoteIndicator}), 0,
         "normal", 0, 0},
        {"Greek closed inside FixedFormat returns to the fixed family", Codes({FixedFormat, Greek, Greek}), 0x4000,
         "fixed", 0, 0},
        {"Hebrew on", Codes({Hebrew}), 0x0002, "greek", 0, 0},
        {"Greek closed outside FixedFormat returns to normal", Codes({Greek, Greek}), 0, "normal", 0, 0},
        {"Latin closed inside Italic removes italic", Codes({Italic, Latin, Latin}), 0x0400, "normal", 0, 0},
        {"Latin on is italic", Codes({Latin}), 0x0004, "normal", 0, Fonts::fsItalic},
        {"VerseHighlight on is small and bold", Codes({VerseHighlight}), 0x1800, "normal", 1, Fonts::fsBold},
        {"VerseHighlight off is normal again", Codes({VerseHighlight, VerseHighlight}), 0, "normal", 0, 0},
        {"KyvBoldUnderline underlines", Codes({KyvBoldUnderline}), 0x0280, "normal", 0, Fonts::fsUnderline},
        {"Underline and Bold", Codes({Underline, Bold}), 0x0A00, "normal", 0, Fonts::fsUnderline | Fonts::fsBold},
        {"Version without a module takes the normal family", Codes({Version}), 0x0008, "normal", 0, 0},
        {"paragraph, line and layout codes change nothing",
         Codes({UndefinedParagraph, HangingIndentParagraph, FixedFormatParagraph, NewLine, VariableFormat,
                PoetryFormat}),
         0, "normal", 0, 0},
    };
    const auto &settings = ScreenSettings::Get();
    for (const StyleCase &c : cases) {
        // The requests themselves: the cache would answer a request with a
        // font of the same style word made for another font style.
        quint16 style = 0;
        // The same start as GetInitialFont, written as a request: normal family, no font style,
        // normal size, with the style word at 0.
        Fonts::TFontRequest font{settings.FontFamily, 0, settings.NormalFontSize};
        for (QChar code : c.codes)
            font = Fonts::NewFontRequest(font, nullptr, code, style);
        // Greek and Hebrew share one family, so the "greek" rows serve for both.
        const QString family = QLatin1String(c.family) == QLatin1String("fixed") ? settings.FixedFontFamily
                               : QLatin1String(c.family) == QLatin1String("greek") ? Fonts::GreekHebrewFamily()
                                                                                   : settings.FontFamily;
        const float size = c.size == 0 ? settings.NormalFontSize
                           : c.size == 1 ? settings.SmallFontSize
                                         : settings.LargeFontSize;
        EXPECT_EQ(style, c.style) << c.name;
        EXPECT_EQ(font.Family, family) << c.name;
        EXPECT_EQ(font.Size, size) << c.name;
        EXPECT_EQ(font.FontStyle, c.fontStyle) << c.name;
        // The same codes again, now through the cache. FontStyle is left out of these checks:
        // Italic, Latin, Latin asks for the word 0x0400 after its first code and after its last,
        // and the second request gets the font made for the first, whatever its font style.
        TFonts *cached = Apply(c.codes, style);
        EXPECT_EQ(cached->KyvStyle, c.style) << c.name;
        EXPECT_EQ(cached->FontFamily, family) << c.name;
        EXPECT_EQ(cached->FontSize, size) << c.name;
    }
}

TEST_F(FontsTest, KyvBoldSwitchesTheTextColourAndAFontMadeInsideKeepsIt)
{
    Settings([](auto &s) { s.HighlightTextColour = 0xFF008000; });
    quint16 style = 0;
    Apply(Codes({KyvBold}), style);
    EXPECT_EQ(Fonts::FontTextColour(), 0xFF008000u);
    // A small font made for the first time inside the bold run.
    Apply(Codes({KyvBold, SmallFont}), style);
    EXPECT_EQ(Fonts::FontTextColour(), 0xFF008000u);
    // The second KyvBold closes the run and brings back black. The colour is kept beside the fonts
    // rather than in them: FontTextColour takes no font.
    Apply(Codes({KyvBold, KyvBold}), style);
    EXPECT_EQ(Fonts::FontTextColour(), 0xFF000000u);
}

TEST_F(FontsTest, RequestsThatDifferOnlyInFontStyleShareOneFont)
{
    // The cache looks a font up by family, style word and size. The font style is not part of that
    // key, so the first request decides it and the italic one below gets the plain font. A change
    // in any of the three key parts, even 24 to 24.5, makes a new font.
    TFonts *plain = Fonts::FindFont(QStringLiteral("DejaVu Sans"), 0, 0x0400, 24);
    TFonts *italic = Fonts::FindFont(QStringLiteral("DejaVu Sans"), Fonts::fsItalic, 0x0400, 24);
    EXPECT_EQ(plain, italic);
    EXPECT_EQ(Fonts::FontCount(), 1);
    EXPECT_NE(Fonts::FindFont(QStringLiteral("DejaVu Sans"), 0, 0x0400, 24.5f), plain);
    EXPECT_NE(Fonts::FindFont(QStringLiteral("DejaVu Sans Mono"), 0, 0x0400, 24), plain);
    EXPECT_NE(Fonts::FindFont(QStringLiteral("DejaVu Sans"), 0, 0x0401, 24), plain);
}

TEST_F(FontsTest, AFontFoundFromTheEighthPlaceOnMovesToTheFront)
{
    // New fonts go to the front, so place 0 holds size 19, place 6 size 13 and place 7 size 12.
    for (int size = 10; size < 20; ++size)
        Fonts::FindFont(QStringLiteral("DejaVu Sans"), 0, 0, float(size)); // size 19 at the front
    const TFonts *seventh = Fonts::FontAt(6);
    const TFonts *eighth = Fonts::FontAt(7);
    // A hit at place 6 leaves the order alone, which also keeps the eighth font at place 7 for the
    // next request.
    EXPECT_EQ(Fonts::FindFont(QStringLiteral("DejaVu Sans"), 0, 0, seventh->FontSize), seventh);
    EXPECT_EQ(Fonts::FontAt(6), seventh);
    EXPECT_EQ(Fonts::FindFont(QStringLiteral("DejaVu Sans"), 0, 0, eighth->FontSize), eighth);
    EXPECT_EQ(Fonts::FontAt(0), eighth);
    // Moving a font neither copies nor drops it: ten were made and ten remain.
    EXPECT_EQ(Fonts::FontCount(), 10);
}

TEST_F(FontsTest, TheBoldScreenSettingEmptiesTheCacheAndMakesEveryFontBold)
{
    quint16 style = 0;
    TFonts *italic = Apply(Codes({Latin}), style);
    EXPECT_EQ(italic->FontStyle, Fonts::fsItalic);
    // Read before the setting changes, to be compared after. The font count falls to 0 and grows
    // again, whereas the generation goes up when the cache is emptied.
    const int generation = Fonts::CacheGeneration();

    Settings([](auto &s) { s.BoldScreenText = true; });
    EXPECT_EQ(Fonts::FontCount(), 0);
    EXPECT_GT(Fonts::CacheGeneration(), generation);
    for (const QString &codes : {QString(), Codes({Latin}), Codes({SmallFont}), Codes({FixedFormat, Greek})}) {
        TFonts *font = Apply(codes, style);
        // Tests the one bit, since the Latin run is italic as well; the exact combination is
        // checked after the loop.
        EXPECT_TRUE(font->FontStyle & Fonts::fsBold) << codes.size();
        EXPECT_TRUE(font->Font().bold());
    }
    EXPECT_EQ(Apply(Codes({Latin}), style)->FontStyle, Fonts::fsItalic | Fonts::fsBold);

    // Other settings leave the cache as it is; turning bold off empties it again.
    const int fonts = Fonts::FontCount();
    Settings([](auto &s) { s.HighlightTextColour = 0xFFFF0000; });
    EXPECT_EQ(Fonts::FontCount(), fonts);
    Settings([](auto &s) { s.BoldScreenText = false; });
    EXPECT_EQ(Fonts::FontCount(), 0);
    EXPECT_EQ(Apply(QString(), style)->FontStyle, 0);
}

TEST_F(FontsTest, FontsLeftAtTheEndAreReportedAndFreed)
{
    quint16 style = 0;
    Fonts::GetInitialFont(style);
    // Apply begins with the initial font, which is already cached, so this adds just the small
    // one. Two fonts are left, hence two messages below.
    Apply(Codes({SmallFont}), style);
    EXPECT_TRUE(Fonts::FontsMemoryLeakCheck());
    EXPECT_EQ(Fonts::FontCount(), 0);
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 2);
    // The first made is reported first (the list's last).
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Fonts object not freed: Fonts FontFamily DejaVu Sans FontSize: 24 "
                                                 "FontStyle: Default")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("FontSize: 18 FontStyle: SmallFont"))) << shown[1].toStdString();
    EXPECT_TRUE(Log().contains(QStringLiteral("Fonts object not freed: ")));
    // The first check emptied the cache, so a second finds nothing to report and returns false.
    EXPECT_FALSE(Fonts::FontsMemoryLeakCheck());
}

TEST_F(FontsTest, TextIsDrawnInTheCanvasFontAndColourAtItsTopLeft)
{
    TCanvas canvas;
    canvas.SetSize(QSize(200, 60));
    canvas.Clear(0xFFFFFFFF);
    quint16 style = 0;
    // The colour is set before the font is fetched and has to survive that, as the text must still
    // come out red.
    Fonts::SetFontTextColour(0xFFFF0000);
    Fonts::ChangeCanvasFont(canvas, Fonts::GetInitialFont(style));
    canvas.BeginScene();
    QRectF rect;
    // Left 100, top 10, width 50, height 28, the last being one line of the initial font. The
    // rectangle used comes back in rect.
    Fonts::FMXTextOut(canvas, QStringLiteral("IIII"), 100, 10, 50, 28, rect);
    canvas.EndScene();
    EXPECT_EQ(rect, QRectF(100, 10, 50, 28));
    int red = 0, elsewhere = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb pixel = canvas.Image().pixel(x, y);
            if (pixel == 0xFFFFFFFF)
                continue;
            // Smoothed edges are blends of red and white, so a pixel counts as red when red
            // outweighs green, not when it equals the text colour. The box spans x 100 to 149 and
            // y 10 to 37; a grey pixel inside it, or any mark outside it, counts as elsewhere.
            if (x >= 100 && x < 150 && y >= 10 && y < 38 && qRed(pixel) > qGreen(pixel))
                ++red;
            else
                ++elsewhere;
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
