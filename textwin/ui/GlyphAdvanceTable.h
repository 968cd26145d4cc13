#pragma once
// Word widths without shaping, where shaping would not change them. A word
// of plain spacing characters (Latin letters, digits, punctuation) at none of
// which a default rule of the font can start is exactly as wide as its
// characters shaped one by one, so the text box adds those widths instead of
// shaping each new word. Any other word is left to the caller to shape.
#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <vector>

class TGlyphAdvanceTable
{
public:
    explicit TGlyphAdvanceTable(const QFont &font);

    // True with Width = the shaped width of Text in whole pixels when the
    // characters' widths add up to it; false when Text must be shaped.
    bool Width(QStringView text, int &width);
    // False when the font's layout tables could not be read: no word is offered.
    bool IsUsable() const { return FUsable; }

private:
    enum TState : quint8 { Unknown, Plain, Shaped };
    static constexpr int LatinEnd = 0x250;          // Basic Latin to Latin Extended-B
    static constexpr char16_t PunctuationFirst = 0x2010, PunctuationLast = 0x2026;   // dashes, quotes, ellipsis
    static constexpr int SlotCount = LatinEnd + (PunctuationLast - PunctuationFirst + 1);

    static int SlotOf(char16_t c);   // -1: never added up
    void Classify(char16_t c, int slot);

    QFont FFont;
    QFontMetricsF FMetrics;
    QRawFont FRawFont;
    std::vector<bool> FStartGlyphs;   // glyphs a default rule starts at, and marks
    bool FUsable = false;
    std::array<TState, SlotCount> FState{};
    std::array<qreal, SlotCount> FAdvance{};
};
