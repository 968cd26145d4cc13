#include "textwin/WordWidthTable.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// Small at first: a font that measures a few hundred words (a chapter's)
// grows it a few times, where a large first table was written in full for
// every font of every box.
constexpr std::size_t FirstSlotCount = 256;

} // namespace

TWordWidthTable::TWordWidthTable() : FSlots(FirstSlotCount) { FKeys.reserve(FirstSlotCount * 6); }

// FNV-1a over the UTF-16 code units with a final mix, so that short words that
// differ in one letter land far apart.
std::uint32_t TWordWidthTable::HashOf(QStringView word)
{
    std::uint32_t hash = 2166136261u;
    for (QChar c : word) {
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6Du;
    hash ^= hash >> 12;
    return hash;
}

std::size_t TWordWidthTable::SlotOf(QStringView word, std::uint32_t hash) const
{
    const std::size_t mask = FSlots.size() - 1;
    const std::size_t bytes = std::size_t(word.size()) * sizeof(char16_t);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const TSlot &slot = FSlots[i];
        if (slot.Offset == Empty)
            return i;
        if (slot.Hash == hash && slot.Length == std::size_t(word.size()) &&
            (bytes == 0 || std::memcmp(FKeys.data() + slot.Offset, word.utf16(), bytes) == 0))
            return i;
    }
}

bool TWordWidthTable::Find(QStringView word, int &width) const
{
    const TSlot &slot = FSlots[SlotOf(word, HashOf(word))];
    if (slot.Offset == Empty)
        return false;
    width = slot.Width;
    return true;
}

void TWordWidthTable::Insert(QStringView word, int width)
{
    if (std::size_t(FCount + 1) * 2 > FSlots.size())
        Grow();
    const std::uint32_t hash = HashOf(word);
    TSlot &slot = FSlots[SlotOf(word, hash)];
    assert(slot.Offset == Empty);
    slot.Hash = hash;
    slot.Offset = std::uint32_t(FKeys.size());
    slot.Length = std::uint32_t(word.size());
    slot.Width = width;
    FKeys.insert(FKeys.end(), word.utf16(), word.utf16() + word.size());
    ++FCount;
}

void TWordWidthTable::Grow()
{
    std::vector<TSlot> old(FSlots.size() * 2);
    old.swap(FSlots);
    const std::size_t mask = FSlots.size() - 1;
    for (const TSlot &slot : old) {
        if (slot.Offset == Empty)
            continue;
        std::size_t i = slot.Hash & mask;
        while (FSlots[i].Offset != Empty)
            i = (i + 1) & mask;
        FSlots[i] = slot;
    }
}
