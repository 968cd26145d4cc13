#include "textwin/OpenTypeLayout.h"

#include <cstdint>
#include <cstring>

namespace OpenTypeLayout {

namespace {

// Big-endian reads with the bounds checked: a font file is outside input.
class TReader
{
public:
    explicit TReader(const QByteArray &bytes) : FBytes(bytes) {}
    bool U16(std::size_t at, std::uint16_t &value) const
    {
        if (at + 2 > std::size_t(FBytes.size()))
            return false;
        const auto *p = reinterpret_cast<const unsigned char *>(FBytes.constData()) + at;
        value = std::uint16_t((p[0] << 8) | p[1]);
        return true;
    }
    bool U32(std::size_t at, std::uint32_t &value) const
    {
        std::uint16_t high = 0, low = 0;
        if (!U16(at, high) || !U16(at + 2, low))
            return false;
        value = (std::uint32_t(high) << 16) | low;
        return true;
    }
    bool Tag(std::size_t at, char tag[4]) const
    {
        if (at + 4 > std::size_t(FBytes.size()))
            return false;
        std::memcpy(tag, FBytes.constData() + at, 4);
        return true;
    }

private:
    const QByteArray &FBytes;
};

void MarkGlyph(std::vector<bool> &glyphs, std::uint16_t glyph)
{
    if (glyphs.size() <= glyph)
        glyphs.resize(std::size_t(glyph) + 1, false);
    glyphs[glyph] = true;
}

bool AddCoverage(const TReader &reader, std::size_t coverage, std::vector<bool> &glyphs)
{
    std::uint16_t format = 0, count = 0;
    if (!reader.U16(coverage, format) || !reader.U16(coverage + 2, count))
        return false;
    if (format == 1) {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t glyph = 0;
            if (!reader.U16(coverage + 4 + 2 * i, glyph))
                return false;
            MarkGlyph(glyphs, glyph);
        }
        return true;
    }
    if (format == 2) {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t first = 0, last = 0;
            if (!reader.U16(coverage + 4 + 6 * i, first) || !reader.U16(coverage + 6 + 6 * i, last) || last < first)
                return false;
            for (std::uint32_t glyph = first; glyph <= last; ++glyph)
                MarkGlyph(glyphs, std::uint16_t(glyph));
        }
        return true;
    }
    return false;
}

// The coverage of the glyph a rule of this subtable starts at.
bool AddSubtableStart(const TReader &reader, std::size_t subtable, int type, bool positioning,
                      std::vector<bool> &glyphs)
{
    std::uint16_t format = 0, offset = 0;
    if (!reader.U16(subtable, format))
        return false;
    const int contextType = positioning ? 7 : 5;
    const int chainedType = positioning ? 8 : 6;
    const int lastSimpleType = positioning ? 6 : 4;   // single, pair, cursive, marks / single, multiple, alternate, ligature
    const bool coverageFirst = (type >= 1 && type <= lastSimpleType) ||
                               ((type == contextType || type == chainedType) && (format == 1 || format == 2)) ||
                               (!positioning && type == 8 && format == 1);
    if (coverageFirst)
        return reader.U16(subtable + 2, offset) && AddCoverage(reader, subtable + offset, glyphs);
    if (type == contextType && format == 3) {
        std::uint16_t glyphCount = 0;
        if (!reader.U16(subtable + 2, glyphCount) || glyphCount == 0)
            return false;
        return reader.U16(subtable + 6, offset) && AddCoverage(reader, subtable + offset, glyphs);
    }
    if (type == chainedType && format == 3) {
        std::uint16_t backtrack = 0, input = 0;
        if (!reader.U16(subtable + 2, backtrack))
            return false;
        const std::size_t inputAt = subtable + 4 + 2 * std::size_t(backtrack);
        if (!reader.U16(inputAt, input) || input == 0)
            return false;
        return reader.U16(inputAt + 2, offset) && AddCoverage(reader, subtable + offset, glyphs);
    }
    return false;
}

bool AddLookupStarts(const TReader &reader, std::size_t lookup, bool positioning, std::vector<bool> &glyphs)
{
    std::uint16_t type = 0, flags = 0, count = 0;
    if (!reader.U16(lookup, type) || !reader.U16(lookup + 2, flags) || !reader.U16(lookup + 4, count))
        return false;
    const int extensionType = positioning ? 9 : 7;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t offset = 0;
        if (!reader.U16(lookup + 6 + 2 * i, offset))
            return false;
        std::size_t subtable = lookup + offset;
        int subtableType = type;
        if (type == extensionType) {
            std::uint16_t format = 0, realType = 0;
            std::uint32_t extension = 0;
            if (!reader.U16(subtable, format) || format != 1 || !reader.U16(subtable + 2, realType) ||
                !reader.U32(subtable + 4, extension) || realType == extensionType)
                return false;
            subtable += extension;
            subtableType = realType;
        }
        if (!AddSubtableStart(reader, subtable, subtableType, positioning, glyphs))
            return false;
    }
    return true;
}

} // namespace

bool IsDefaultFeature(const char tag[4])
{
    static const char *const defaults[] = {"abvm", "blwm", "ccmp", "locl", "mark", "mkmk", "rlig", "calt", "clig",
                                           "curs", "dist", "liga", "rclt", "rvrn", "ltra", "ltrm", "rand"};
    for (const char *name : defaults)
        if (std::memcmp(tag, name, 4) == 0)
            return true;
    return false;
}

bool AddShapingStartGlyphs(const QByteArray &table, bool positioning, std::vector<bool> &startGlyphs)
{
    if (table.isEmpty())
        return true;
    const TReader reader(table);
    std::uint16_t major = 0, minor = 0, featureList = 0, lookupList = 0;
    if (!reader.U16(0, major) || !reader.U16(2, minor) || major != 1 || !reader.U16(6, featureList) ||
        !reader.U16(8, lookupList))
        return false;
    if (minor >= 1) {
        // Feature variations swap lookups under conditions this reader does not follow.
        std::uint32_t variations = 0;
        if (!reader.U32(10, variations) || variations != 0)
            return false;
    }
    std::uint16_t features = 0, lookups = 0;
    if (!reader.U16(featureList, features) || !reader.U16(lookupList, lookups))
        return false;
    std::vector<bool> lookupDone(lookups, false);
    for (std::size_t f = 0; f < features; ++f) {
        const std::size_t record = featureList + 2 + 6 * f;
        char tag[4];
        std::uint16_t feature = 0, indexCount = 0;
        if (!reader.Tag(record, tag) || !reader.U16(record + 4, feature))
            return false;
        if (!IsDefaultFeature(tag))
            continue;
        const std::size_t featureAt = featureList + feature;
        if (!reader.U16(featureAt + 2, indexCount))
            return false;
        for (std::size_t i = 0; i < indexCount; ++i) {
            std::uint16_t index = 0, lookup = 0;
            if (!reader.U16(featureAt + 4 + 2 * i, index) || index >= lookups)
                return false;
            if (lookupDone[index])
                continue;
            lookupDone[index] = true;
            if (!reader.U16(lookupList + 2 + 2 * std::size_t(index), lookup) ||
                !AddLookupStarts(reader, lookupList + lookup, positioning, startGlyphs))
                return false;
        }
    }
    return true;
}

bool AddMarkGlyphs(const QByteArray &table, std::vector<bool> &glyphs)
{
    if (table.isEmpty())
        return true;
    const TReader reader(table);
    std::uint16_t major = 0, classDef = 0;
    if (!reader.U16(0, major) || major != 1 || !reader.U16(4, classDef))
        return false;
    if (classDef == 0)
        return true;
    std::uint16_t format = 0;
    if (!reader.U16(classDef, format))
        return false;
    constexpr std::uint16_t MarkClass = 3;
    if (format == 1) {
        std::uint16_t start = 0, count = 0;
        if (!reader.U16(classDef + 2, start) || !reader.U16(classDef + 4, count))
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t glyphClass = 0;
            if (!reader.U16(classDef + 6 + 2 * i, glyphClass))
                return false;
            if (glyphClass == MarkClass && start + i <= 0xFFFF)
                MarkGlyph(glyphs, std::uint16_t(start + i));
        }
        return true;
    }
    if (format == 2) {
        std::uint16_t count = 0;
        if (!reader.U16(classDef + 2, count))
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t first = 0, last = 0, glyphClass = 0;
            const std::size_t record = classDef + 4 + 6 * i;
            if (!reader.U16(record, first) || !reader.U16(record + 2, last) || !reader.U16(record + 4, glyphClass) ||
                last < first)
                return false;
            if (glyphClass == MarkClass)
                for (std::uint32_t glyph = first; glyph <= last; ++glyph)
                    MarkGlyph(glyphs, std::uint16_t(glyph));
        }
        return true;
    }
    return false;
}

} // namespace OpenTypeLayout
