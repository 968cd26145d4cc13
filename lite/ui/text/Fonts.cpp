/*
 * Keeps the TFonts objects in one shared list and measures and draws text with them. A format
 * character goes to NewFontRequest, which toggles its bits in the style and works out the font
 * that follows; FontForNewFontStyle then has FindFont look that font up or make it. Objects enter
 * the list in their constructor and leave it in their destructor. ChangeCanvasFont makes a font
 * current on a canvas, and the FMX functions work with that one. Emptying the cache ends the life
 * of every font handed out, and the generation number lets holders notice.
 */
#include "lite/ui/text/Fonts.h"

#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/ScreenSettings.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace Fonts {

namespace {

// The state shared by all canvases. The counter numbers the fonts and is not reset when the list
// is emptied; the generation goes up when fonts are cleared, so a kept pointer can be checked
// against it.
struct TCache {
    std::vector<TFonts *> list; // the front first
    int counter = 0;
    int generation = 0;
    QRgb textColour = 0xFF000000;
};

TCache &Cache()
{
    // Made on first use, so it exists however early a font is asked for.
    static TCache cache;
    return cache;
}

QFont MakeQFont(const QString &family, TFontStyles fontStyle, float size)
{
    QFont font(family);
    // Qt accepts only point sizes above 0, so 0 or less becomes 1.
    font.setPointSizeF(size > 0 ? size : 1.0);
    font.setBold(fontStyle & fsBold);
    font.setItalic(fontStyle & fsItalic);
    font.setUnderline(fontStyle & fsUnderline);
    font.setStrikeOut(fontStyle & fsStrikeOut);
    // A token is measured as the sum of its letters and drawn as one string:
    // without kerning the two agree.
    font.setKerning(false);
    return font;
}

TFontStyles Toggle(TFontStyles styles, TFontStyles bit, bool on) { return on ? (styles | bit) : (styles & ~bit); }

// Toggles Bit in Style; true when it is now set.
bool ToggleBit(quint16 &style, quint16 bit)
{
    style ^= bit;
    return (style & bit) != 0;
}

} // namespace

QString GreekHebrewFamily() { return QStringLiteral("DejaVu Sans"); }

void Initialize()
{
    Global::TRoutine trace("Fonts.Initialize");
    Cache().textColour = 0xFF000000;
}

void Finalize()
{
    Global::TRoutine trace("Fonts.Finalize");
    FontsMemoryLeakCheck();
}

// Reports and deletes the fonts still listed, and returns whether there were any. The text for the
// report has to be built before the delete.
bool FontsMemoryLeakCheck()
{
    bool any = false;
    while (!Cache().list.empty()) {
        TFonts *font = Cache().list.back();
        any = true;
        Debug::ShowSystemError(QStringLiteral("Fonts object not freed: ") + font->ToString());
        delete font;
    }
    if (any)
        ++Cache().generation;
    return any;
}

void FreeAndNullAllFonts()
{
    Global::TRoutine trace("Fonts.FreeAndNullAllFonts");
    EmptyFontCache();
}

void EmptyFontCache()
{
    // The loop ends because each destructor takes its font out of the list. Deleting from the back
    // leaves the others where they are.
    while (!Cache().list.empty())
        delete Cache().list.back();
    // Counts up even when the list was already empty, unlike the leak check.
    ++Cache().generation;
}

int CacheGeneration() { return Cache().generation; }
int FontCount() { return int(Cache().list.size()); }
const TFonts *FontAt(int index)
{
    return index >= 0 && index < FontCount() ? Cache().list[size_t(index)] : nullptr;
}

TFonts *FindFont(const QString &family, TFontStyles fontStyle, quint16 style, float size)
{
    auto &list = Cache().list;
    for (size_t i = 0; i < list.size(); ++i) {
        TFonts *font = list[i];
        // The font style is not part of the key: two requests that differ
        // only in it share one font.
        if (font->KyvStyle == style && font->FontSize == size && font->FontFamily == family) {
            // Only a font found at position 7 or deeper moves to the front: the eighth becomes the
            // first and the seven before it slide back by one. Nearer ones stay, which saves
            // shifting the list for fonts that are found quickly anyway.
            if (i >= 7) {
                list.erase(list.begin() + std::ptrdiff_t(i));
                list.insert(list.begin(), font);
            }
            return font;
        }
    }
    // The constructor puts the new font at the front of the list, so it must not be inserted here
    // as well.
    return new TFonts(family, style, fontStyle, size);
}

TFonts *GetInitialFont(quint16 &style)
{
    // The caller's style is cleared along with the font, so its toggles start from "all off" and
    // agree with the font returned.
    style = 0;
    const auto &settings = ScreenSettings::Get();
    return FindFont(settings.FontFamily, 0, 0, settings.NormalFontSize);
}

QString ModuleFontFamily(const TDataBase *database)
{
    const QString family = database ? database->Version.VersionExt().FontFamily : QString();
    return family.isEmpty() ? ScreenSettings::Get().FontFamily : family;
}

TFonts *FontForNewFontStyle(const TFonts *font, const TDataBase *database, QChar code, quint16 &style)
{
    // Style is changed by this call, and FindFont below needs the new value as part of its key, so
    // the order matters. Font must not be null.
    const TFontRequest request =
        NewFontRequest(TFontRequest{font->FontFamily, font->FontStyle, font->FontSize}, database, code, style);
    return FindFont(request.Family, request.FontStyle, style, request.Size);
}

// Works out the font that follows a format character without making one. The same character opens
// and closes its formatting, because each call flips its bits in Style. Besides Style it can also
// change the shared text colour.
TFontRequest NewFontRequest(const TFontRequest &from, const TDataBase *database, QChar code, quint16 &style)
{
    const auto &settings = ScreenSettings::Get();
    QString family = from.Family;
    TFontStyles fontStyle = from.FontStyle;
    float size = from.Size;
    // Called after a closing toggle has cleared its own bit, so the style that is left decides
    // between the fixed and the normal family.
    const auto restoredFamily = [&] { return IsFixedFormatFont(style) ? settings.FixedFontFamily : settings.FontFamily; };
    // The size a closing footnote or Strong's mark returns to, read before the toggle.
    const auto previousSize = [&](quint16 otherBit) {
        // Large wins over small. With style 0x2040 a closing U+FF56 finds 0x2000 still set and
        // returns to the small size; with 0x0060 it returns to the large one.
        if (style & 0x0020)
            return settings.LargeFontSize;
        if ((style & 0x0010) || (style & otherBit))
            return settings.SmallFontSize;
        return settings.NormalFontSize;
    };
    const auto colour = [&](bool on) {
        SetFontTextColour(on ? settings.HighlightTextColour : settings.NormalTextColour);
    };
    switch (code.unicode()) {
    case 0xFF4A: family = ToggleBit(style, 0x4000) ? settings.FixedFontFamily : settings.FontFamily; break;
    case 0xFF4B:
    case 0xFF4C: {
        // Both codes select the same family but have separate bits, so each closes only its own
        // run.
        const quint16 bit = code.unicode() == 0xFF4B ? 0x0001 : 0x0002;
        family = ToggleBit(style, bit) ? GreekHebrewFamily() : restoredFamily();
        break;
    }
    case 0xFF4D: fontStyle = Toggle(fontStyle, fsItalic, ToggleBit(style, 0x0004)); break;
    case 0xFF4E: family = ToggleBit(style, 0x0008) ? ModuleFontFamily(database) : restoredFamily(); break;
    case 0xFF4F: size = ToggleBit(style, 0x0010) ? settings.SmallFontSize : settings.NormalFontSize; break;
    case 0xFF50: size = ToggleBit(style, 0x0020) ? settings.LargeFontSize : settings.NormalFontSize; break;
    case 0xFF51: colour(ToggleBit(style, 0x0080)); break;
    // Flips two bits, sharing the underline with U+FF53 and the colour with U+FF51: style 0
    // becomes 0x0280, and the next U+FF52 takes it back to 0.
    case 0xFF52:
        fontStyle = Toggle(fontStyle, fsUnderline, ToggleBit(style, 0x0200));
        colour(ToggleBit(style, 0x0080));
        break;
    case 0xFF53: fontStyle = Toggle(fontStyle, fsUnderline, ToggleBit(style, 0x0200)); break;
    case 0xFF54: fontStyle = Toggle(fontStyle, fsItalic, ToggleBit(style, 0x0400)); break;
    case 0xFF55: fontStyle = Toggle(fontStyle, fsBold, ToggleBit(style, 0x0800)); break;
    case 0xFF56: {
        const float previous = previousSize(0x2000);
        size = ToggleBit(style, 0x0040) ? settings.SmallFontSize : previous;
        break;
    }
    // The bold bit is the one U+FF55 uses, while the size has its own: style 0 becomes 0x1800,
    // bold and small.
    case 0xFF57:
        fontStyle = Toggle(fontStyle, fsBold, ToggleBit(style, 0x0800));
        size = ToggleBit(style, 0x1000) ? settings.SmallFontSize : settings.NormalFontSize;
        break;
    case 0xFF58: {
        const float previous = previousSize(0x0040);
        size = ToggleBit(style, 0x2000) ? settings.SmallFontSize : previous;
        break;
    }
    default: break; // U+FF40..U+FF49 change nothing
    }
    return TFontRequest{family, fontStyle, size};
}

QRgb FontTextColour() { return Cache().textColour; }
void SetFontTextColour(QRgb colour) { Cache().textColour = colour; }

void ChangeCanvasFont(TCanvas &canvas, const TFonts *font)
{
    canvas.Font = font;
    // The canvas takes a copy of the shared colour, so a colour set later shows only after the
    // next call of this function.
    canvas.FillColour = FontTextColour();
}

float FMXTextWidth(const TCanvas &canvas, QChar c)
{
    if (!canvas.Font)
        return 0;
    // Codes below 0x100 are read from the table filled in the constructor; others are measured
    // once for each font and remembered.
    return c.unicode() < 0x100 ? canvas.Font->LetterWidth[c.unicode()] : canvas.Font->WideCharWidth(c);
}

float FMXTextWidth(const TCanvas &canvas, const QString &text)
{
    if (!canvas.Font)
        return 0;
    // One character above 0xFF is enough to have the whole string measured by Qt; otherwise the
    // table widths are added up.
    if (!IsAnsiString(text))
        return float(canvas.Font->Metrics().horizontalAdvance(text));
    float width = 0;
    for (QChar c : text)
        width += canvas.Font->LetterWidth[c.unicode()];
    return width;
}

float FMXTextHeight(const TCanvas &canvas, const QString &text)
{
    if (!canvas.Font)
        return 0;
    return IsAnsiString(text) ? canvas.Font->TextHeight : float(canvas.Font->Metrics().boundingRect(text).height());
}

void FMXTextOut(TCanvas &canvas, const QString &text, float x, float y, float width, float height, QRectF &rect)
{
    // Set before the early return, so the caller gets the rectangle even when nothing can be drawn
    // outside a scene.
    rect = QRectF(QPointF(x, y), QPointF(x + width, y + height));
    QPainter *painter = canvas.Painter();
    if (!painter || !canvas.Font)
        return;
    painter->setFont(canvas.Font->Font());
    // The alpha is forced to opaque, whatever the colour carries.
    painter->setPen(QColor::fromRgba(canvas.FillColour | 0xFF000000));
    // The rectangle gives only the position: text wider or higher than it is still drawn in full.
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, text);
}

bool IsItalcsInFont(const TCanvas &canvas) { return canvas.Font && (canvas.Font->FontStyle & fsItalic); }

bool IsAnsiString(const QString &text)
{
    // True for an empty string too, which therefore measures 0 wide but a full TextHeight high.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

} // namespace Fonts

// Measures the letters up front so that text widths can be summed without asking Qt. The metrics
// have no default constructor, so they start with a plain font and are replaced once the real one
// is made; both use the 72 dpi device to match the canvas.
TFonts::TFonts(const QString &family, quint16 style, Fonts::TFontStyles fontStyle, float size)
    : metrics_(QFont(), &TCanvas::MeasuringDevice())
{
    auto &cache = Fonts::Cache();
    FontId = ++cache.counter;
    FontFamily = family;
    FontSize = size;
    FontStyle = fontStyle;
    // The bold setting goes into FontStyle but not into KyvStyle, by which FindFont searches.
    // Fonts already in the cache therefore keep their old weight until the cache is emptied.
    if (ScreenSettings::Get().BoldScreenText)
        FontStyle |= Fonts::fsBold;
    KyvStyle = style;
    font_ = Fonts::MakeQFont(family, FontStyle, size);
    metrics_ = QFontMetricsF(font_, &TCanvas::MeasuringDevice());

    int count = 0;
    for (int c = 32; c <= 255; ++c) {
        if (c >= 127 && c <= 150)
            continue; // these stay 0 wide
        const float h = float(metrics_.height());
        const float w = float(metrics_.horizontalAdvance(QChar(c)));
        LetterWidth[size_t(c)] = w;
        // Only letters with a width enter the averages, and the count guards the division below
        // against a font that has none.
        if (w > 0) {
            ++count;
            AverageLetterHeight += h;
            AverageLetterWidth += w;
        }
        TextHeight = std::max(TextHeight, h);
    }
    if (count > 0) {
        AverageLetterWidth /= float(count);
        AverageLetterHeight /= float(count);
    }
    cache.list.insert(cache.list.begin(), this);
}

TFonts::~TFonts()
{
    auto &list = Fonts::Cache().list;
    // Unlisting here lets a font be deleted from anywhere without leaving a dead pointer for
    // FindFont.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

float TFonts::WideCharWidth(QChar c) const
{
    // The first request for a character measures it and stores the width; later ones are answered
    // from the map.
    auto it = wideWidths_.constFind(c.unicode());
    if (it != wideWidths_.constEnd())
        return *it;
    const float width = float(metrics_.horizontalAdvance(c));
    wideWidths_.insert(c.unicode(), width);
    return width;
}

QString TFonts::ToString() const
{
    // The size is rounded, so 10.5 reads as 11, and the style shown comes from KyvStyle, not from
    // the Qt style bits.
    return QStringLiteral("Fonts FontFamily ") + FontFamily + QStringLiteral(" FontSize: ") +
           QString::number(qRound(FontSize)) + QStringLiteral(" FontStyle: ") + Global::FCFontStyleToString(KyvStyle);
}
