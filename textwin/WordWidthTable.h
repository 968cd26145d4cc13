#pragma once
// The widths a text box has measured for one font, keyed by the token's text.
// Every layout looks up every token here, so the table keeps its keys in one
// block of characters and is probed with a view of the document line: a
// lookup copies no text and allocates nothing.
#include <QStringView>

#include <cstdint>
#include <vector>

class TWordWidthTable
{
public:
    TWordWidthTable();

    // True and Width set when Word has been measured.
    bool Find(QStringView word, int &width) const;
    // Word must not be in the table yet.
    void Insert(QStringView word, int width);
    int Count() const { return FCount; }

private:
    struct TSlot {
        std::uint32_t Hash = 0;
        std::uint32_t Offset = Empty;   // first character of the key in FKeys
        std::uint32_t Length = 0;
        std::int32_t Width = 0;
    };
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu;

    static std::uint32_t HashOf(QStringView word);
    std::size_t SlotOf(QStringView word, std::uint32_t hash) const;   // its slot, or the empty one it goes to
    void Grow();

    std::vector<TSlot> FSlots;         // a power of two, never more than half full
    std::vector<char16_t> FKeys;
    int FCount = 0;
};
