#include "textwin/ui/GlyphAdvanceTable.h"

#include "textwin/OpenTypeLayout.h"

#include <cmath>

TGlyphAdvanceTable::TGlyphAdvanceTable(const QFont &font)
    : FFont(font), FMetrics(font), FRawFont(QRawFont::fromFont(font))
{
    FUsable = FRawFont.isValid() &&
              OpenTypeLayout::AddShapingStartGlyphs(FRawFont.fontTable("GSUB"), false, FStartGlyphs) &&
              OpenTypeLayout::AddShapingStartGlyphs(FRawFont.fontTable("GPOS"), true, FStartGlyphs) &&
              OpenTypeLayout::AddMarkGlyphs(FRawFont.fontTable("GDEF"), FStartGlyphs);
}

int TGlyphAdvanceTable::SlotOf(char16_t c)
{
    // Controls, the soft hyphen (shown only at a line end) and the fraction
    // slash (it turns on fraction rules) are never added up.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD)
        return -1;
    if (c < LatinEnd)
        return c;
    if (c >= PunctuationFirst && c <= PunctuationLast)
        return LatinEnd + (c - PunctuationFirst);
    return -1;
}

void TGlyphAdvanceTable::Classify(char16_t c, int slot)
{
    const QString text(QChar{c});
    const QList<quint32> glyphs = FRawFont.glyphIndexesForString(text);
    const bool plain = glyphs.size() == 1 && glyphs[0] != 0 &&
                       !(glyphs[0] < FStartGlyphs.size() && FStartGlyphs[glyphs[0]]) && !QChar(c).isMark();
    FState[size_t(slot)] = plain ? Plain : Shaped;
    if (plain)
        FAdvance[size_t(slot)] = FMetrics.horizontalAdvance(text);
}

bool TGlyphAdvanceTable::Width(QStringView text, int &width)
{
    if (!FUsable || text.isEmpty())
        return false;
    // Shaped widths are multiples of 1/64 pixel: their sum is exact in a double.
    qreal sum = 0;
    for (QChar ch : text) {
        const int slot = SlotOf(ch.unicode());
        if (slot < 0)
            return false;
        if (FState[size_t(slot)] == Unknown)
            Classify(ch.unicode(), slot);
        if (FState[size_t(slot)] != Plain)
            return false;
        sum += FAdvance[size_t(slot)];
    }
    // Rounded as the shaped width is: halves up.
    width = int(std::floor(sum + 0.5));
    return true;
}
