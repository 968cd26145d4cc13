#include "textwin/ui/GlyphAdvanceTable.h"

#include "textwin/OpenTypeLayout.h"

#include <cmath>

TGlyphAdvanceTable::TGlyphAdvanceTable(const QFont &font)
    : FFont(font), FMetrics(font), FRawFont(QRawFont::fromFont(font))
{
    if (!FRawFont.isValid())
        return;
    // The glyphs a word of plain characters is made of: a rule that needs any
    // other glyph next to it never applies to such a word.
    QString plain;
    for (int c = 0; c <= 0xFFFF; ++c)
        if (SlotOf(char16_t(c)) >= 0)
            plain += QChar(char16_t(c));
    std::vector<bool> possible;
    for (quint32 glyph : FRawFont.glyphIndexesForString(plain)) {
        if (glyph == 0 || glyph > 0xFFFF)
            continue;
        if (possible.size() <= glyph)
            possible.resize(size_t(glyph) + 1, false);
        possible[glyph] = true;
    }
    FUsable = OpenTypeLayout::AddShapingStartGlyphs(FRawFont.fontTable("GSUB"), false, possible, FStartGlyphs) &&
              OpenTypeLayout::AddShapingStartGlyphs(FRawFont.fontTable("GPOS"), true, possible, FStartGlyphs) &&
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
