/*
 * Reads the raw bytes of GSUB, GPOS and GDEF tables and collects glyph ids in bit vectors indexed
 * by glyph. AddShapingStartGlyphs walks from the feature list through the lookups to their
 * subtables; each subtable adds the glyphs of a coverage, narrowed for some contextual rules by
 * what plain text can hold. AddMarkGlyphs needs only the class definition reader. Table bytes are
 * read through TReader, and a failed read comes back as false through the whole chain of calls.
 * The caller's vector may then be partly filled, so its contents count only after a true result.
 */
#include "textwin/OpenTypeLayout.h"

#include <cstdint>
#include <cstring>

namespace OpenTypeLayout {

namespace {

// Big-endian reads with the bounds checked: a font file is outside input.
class TReader
{
public:
    // Keeps a reference, not a copy, so the byte array must outlive the reader. A read that would
    // pass the end returns false and leaves its output untouched.
    explicit TReader(const QByteArray &bytes) : FBytes(bytes) {}
    bool U16(std::size_t at, std::uint16_t &value) const
    {
        if (at + 2 > std::size_t(FBytes.size()))
            return false;
        const auto *p = reinterpret_cast<const unsigned char *>(FBytes.constData()) + at;
        // The high byte comes first: the bytes 01 2C give 0x012C, which is 300, on any host.
        value = std::uint16_t((p[0] << 8) | p[1]);
        return true;
    }
    // Both halves are read before value is written. The halves 0x0001 and 0x1170 give 0x00011170,
    // which is 70000.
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

// Marking glyph 70 in an empty vector makes 71 entries with only the last one true. The vector can
// be shorter than the font's glyph count, so its users must test the size before indexing.
void MarkGlyph(std::vector<bool> &glyphs, std::uint16_t glyph)
{
    if (glyphs.size() <= glyph)
        glyphs.resize(std::size_t(glyph) + 1, false);
    glyphs[glyph] = true;
}

// Format 1 lists glyph ids of two bytes each; format 2 lists six-byte records of first glyph, last
// glyph and a coverage index, which is left unread because only membership matters. Glyphs are
// marked as they are read, so a false result can leave some behind.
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
            // The counter has 32 bits because with last at 0xFFFF a 16-bit one would wrap to 0 and
            // the loop would not end.
            for (std::uint32_t glyph = first; glyph <= last; ++glyph)
                MarkGlyph(glyphs, std::uint16_t(glyph));
        }
        return true;
    }
    return false;
}

// Reserved as the answer for damage, so a definition that really stores 0xFFFF as a class is
// treated as damaged too.
constexpr std::uint16_t InvalidClass = 0xFFFF;

// The class of Glyph in the class definition at ClassDef; InvalidClass when damaged.
std::uint16_t ClassOfGlyph(const TReader &reader, std::size_t classDef, std::uint16_t glyph)
{
    std::uint16_t format = 0;
    if (!reader.U16(classDef, format))
        return InvalidClass;
    if (format == 1) {
        std::uint16_t first = 0, count = 0, value = 0;
        if (!reader.U16(classDef + 2, first) || !reader.U16(classDef + 4, count))
            return InvalidClass;
        // Glyphs outside the array are in class 0. With first 50 and count 10, glyph 59 reads
        // entry 9 and glyph 60 gets class 0. The 32-bit sum cannot wrap.
        if (glyph < first || glyph >= std::uint32_t(first) + count)
            return 0;
        return reader.U16(classDef + 6 + 2 * std::size_t(glyph - first), value) && value != InvalidClass ? value
                                                                                                      : InvalidClass;
    }
    if (format == 2) {
        std::uint16_t count = 0;
        if (!reader.U16(classDef + 2, count))
            return InvalidClass;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t first = 0, last = 0, value = 0;
            const std::size_t record = classDef + 4 + 6 * i;
            if (!reader.U16(record, first) || !reader.U16(record + 2, last) || !reader.U16(record + 4, value))
                return InvalidClass;
            if (glyph >= first && glyph <= last)
                return value == InvalidClass ? InvalidClass : value;
        }
        // No range holds the glyph, which is a valid answer (class 0) and not damage.
        return 0;
    }
    return InvalidClass;
}

// Calls Visit(First, Last, Class) for every range of glyphs a class
// definition lists, in order; format 1 lists one glyph at a time, and its
// glyph numbers may run past 0xFFFF. False when damaged or of a format this
// reader does not know.
template <typename TVisit>
bool ForEachClassRange(const TReader &reader, std::size_t classDef, TVisit visit)
{
    std::uint16_t format = 0;
    if (!reader.U16(classDef, format))
        return false;
    if (format == 1) {
        std::uint16_t first = 0, count = 0;
        if (!reader.U16(classDef + 2, first) || !reader.U16(classDef + 4, count))
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t value = 0;
            if (!reader.U16(classDef + 6 + 2 * i, value))
                return false;
            // Kept in 32 bits: first 0xFFF0 and i 32 give 0x10010 instead of wrapping to a low
            // glyph id. The visitors have to drop such numbers themselves.
            const std::uint32_t glyph = first + std::uint32_t(i);
            visit(glyph, glyph, value);
        }
        return true;
    }
    if (format == 2) {
        std::uint16_t count = 0;
        if (!reader.U16(classDef + 2, count))
            return false;
        for (std::size_t i = 0; i < count; ++i) {
            std::uint16_t first = 0, last = 0, value = 0;
            const std::size_t record = classDef + 4 + 6 * i;
            if (!reader.U16(record, first) || !reader.U16(record + 2, last) || !reader.U16(record + 4, value) ||
                last < first)
                return false;
            // Ranges visited before damage is found have already taken effect, so a visitor's
            // results are incomplete when the function returns false.
            visit(std::uint32_t(first), std::uint32_t(last), value);
        }
        return true;
    }
    return false;
}

// What the readers below share: the table, the glyphs plain text can hold
// (empty: any glyph) and the glyphs found so far.
struct TScan {
    // Only references to the caller's objects, which must outlive the scan. Starts can be written
    // through a const TScan, because constness does not reach the vector referred to.
    const TReader &Reader;
    bool Positioning;
    const std::vector<bool> &Possible;
    std::vector<bool> &Starts;

    bool IsPossible(std::uint32_t glyph) const
    {
        // A glyph past the end of a non-empty Possible counts as impossible, so callers may pass
        // any 32-bit number.
        return Possible.empty() || (glyph < Possible.size() && Possible[glyph]);
    }
};

// False when the coverage holds no glyph plain text can hold.
bool CoverageIsPossible(const TScan &scan, std::size_t coverage, bool &possible)
{
    // Collected in a local vector so that testing a coverage adds no starts. The return value
    // tells whether it could be read; possible is set only when it could.
    std::vector<bool> glyphs;
    if (!AddCoverage(scan.Reader, coverage, glyphs))
        return false;
    possible = false;
    for (std::size_t g = 0; g < glyphs.size() && !possible; ++g)
        possible = glyphs[g] && scan.IsPossible(std::uint32_t(g));
    return true;
}

// The classes (of a class definition) that glyphs of plain text fall in.
// An offset of 0 is a definition without entries: every glyph is in class 0.
bool PossibleClasses(const TScan &scan, std::size_t subtable, std::uint16_t offset, std::vector<bool> &classes)
{
    // Has to come before the work per glyph: with an empty Possible, classed would have no entries
    // while IsPossible accepts every glyph, and the writes would run past its end.
    if (scan.Possible.empty()) {
        classes.assign(65536, true);   // any glyph: every class may occur
        return true;
    }
    classes.assign(1, false);   // class 0: the glyphs the definition leaves out
    if (offset == 0) {
        classes[0] = true;
        return true;
    }
    auto addClass = [&classes](std::uint16_t value) {
        if (classes.size() <= value)
            classes.resize(std::size_t(value) + 1, false);
        classes[value] = true;
    };
    // Remembers the glyphs given a class other than 0, so the last loop can find those left over.
    // With possible glyphs 5 and 6 and one range 5 to 5 of class 2, both class 2 and class 0 end
    // up set.
    std::vector<bool> classed(scan.Possible.size(), false);
    const auto addRange = [&](std::uint32_t first, std::uint32_t last, std::uint16_t value) {
        for (std::uint32_t glyph = first; glyph <= last; ++glyph) {
            if (!scan.IsPossible(glyph))
                continue;
            addClass(value);
            if (value != 0)
                classed[glyph] = true;
        }
    };
    if (!ForEachClassRange(scan.Reader, subtable + offset, addRange))
        return false;
    for (std::size_t g = 0; g < scan.Possible.size(); ++g)
        if (scan.Possible[g] && !classed[g])
            classes[0] = true;
    return true;
}

bool ClassIsPossible(const std::vector<bool> &classes, std::uint16_t value)
{
    // A class beyond the end of the vector was not met among the possible glyphs, so short vectors
    // need no padding.
    return value < classes.size() && classes[value];
}

// Chained rules by classes: a rule set can start only where one of its rules
// asks for classes that plain text has, before, within and after it.
bool AddChainedClassRuleStarts(const TScan &scan, std::size_t subtable)
{
    std::uint16_t coverage = 0, backtrackDef = 0, inputDef = 0, lookaheadDef = 0, setCount = 0;
    if (!scan.Reader.U16(subtable + 2, coverage) || !scan.Reader.U16(subtable + 4, backtrackDef) ||
        !scan.Reader.U16(subtable + 6, inputDef) || !scan.Reader.U16(subtable + 8, lookaheadDef) ||
        !scan.Reader.U16(subtable + 10, setCount))
        return false;
    // The three definitions number their classes independently, so a class number means something
    // only together with its own definition.
    std::vector<bool> backtrackClasses, inputClasses, lookaheadClasses;
    if (!PossibleClasses(scan, subtable, backtrackDef, backtrackClasses) ||
        !PossibleClasses(scan, subtable, inputDef, inputClasses) ||
        !PossibleClasses(scan, subtable, lookaheadDef, lookaheadClasses))
        return false;
    std::vector<bool> setCanStart(setCount, false);
    for (std::size_t k = 0; k < setCount; ++k) {
        std::uint16_t set = 0, rules = 0;
        if (!scan.Reader.U16(subtable + 12 + 2 * k, set))
            return false;
        // An offset of 0 stands for a class without rules; its set stays unable to start.
        if (set == 0)
            continue;
        const std::size_t setAt = subtable + set;
        if (!scan.Reader.U16(setAt, rules))
            return false;
        // One possible rule settles the set, so the rules after it are not read.
        for (std::size_t r = 0; r < rules && !setCanStart[k]; ++r) {
            std::uint16_t rule = 0;
            if (!scan.Reader.U16(setAt + 2 + 2 * r, rule))
                return false;
            std::size_t at = setAt + rule;
            bool possible = true;
            // Backtrack classes, input classes after the first, lookahead classes.
            for (int part = 0; part < 3; ++part) {
                std::uint16_t count = 0;
                if (!scan.Reader.U16(at, count))
                    return false;
                // The input count includes the first glyph, whose class is the set number k and is
                // not stored. A count of 3 is followed by two classes, so this part takes 2 + 2 *
                // 2 = 6 bytes.
                const std::size_t classes = part == 1 && count > 0 ? count - 1 : count;
                const std::vector<bool> &known = part == 0 ? backtrackClasses : part == 1 ? inputClasses : lookaheadClasses;
                for (std::size_t c = 0; c < classes; ++c) {
                    std::uint16_t value = 0;
                    if (!scan.Reader.U16(at + 2 + 2 * c, value))
                        return false;
                    // An impossible class does not end the loop: the remaining reads still show
                    // whether the rule is cut short by the end of the table.
                    possible = possible && ClassIsPossible(known, value);
                }
                at += 2 + 2 * classes;
            }
            setCanStart[k] = possible;
        }
    }
    // Glyphs of the coverage start a rule when the set of their input class can.
    std::vector<bool> covered;
    if (!AddCoverage(scan.Reader, subtable + coverage, covered))
        return false;
    for (std::size_t g = 0; g < covered.size(); ++g) {
        if (!covered[g])
            continue;
        const std::uint16_t glyphClass =
            inputDef == 0 ? 0 : ClassOfGlyph(scan.Reader, subtable + inputDef, std::uint16_t(g));
        if (glyphClass == InvalidClass)
            return false;
        // A class beyond the last set has no rules, so its glyphs start nothing.
        if (glyphClass < setCanStart.size() && setCanStart[glyphClass])
            MarkGlyph(scan.Starts, std::uint16_t(g));
    }
    return true;
}

// Rules by coverages (format 3): the first input coverage starts them, unless
// another coverage of the rule holds no glyph of plain text.
bool AddCoverageRuleStarts(const TScan &scan, std::size_t subtable, bool chained)
{
    std::vector<std::uint16_t> others;
    std::uint16_t first = 0;
    // The chained form holds three counted lists in a row: backtrack, input and lookahead
    // coverages. The plain form has one list with its count at +2 and its offsets from +6, after a
    // second count that is not needed here.
    if (chained) {
        std::size_t at = subtable + 2;
        for (int part = 0; part < 3; ++part) {
            std::uint16_t count = 0;
            // A rule needs a first input glyph to start at, so an empty input list is refused,
            // while empty backtrack and lookahead lists are normal.
            if (!scan.Reader.U16(at, count) || (part == 1 && count == 0))
                return false;
            for (std::size_t c = 0; c < count; ++c) {
                std::uint16_t offset = 0;
                if (!scan.Reader.U16(at + 2 + 2 * c, offset))
                    return false;
                if (part == 1 && c == 0)
                    first = offset;
                else
                    others.push_back(offset);
            }
            at += 2 + 2 * std::size_t(count);
        }
    } else {
        std::uint16_t count = 0;
        if (!scan.Reader.U16(subtable + 2, count) || count == 0)
            return false;
        for (std::size_t c = 0; c < count; ++c) {
            std::uint16_t offset = 0;
            if (!scan.Reader.U16(subtable + 6 + 2 * c, offset))
                return false;
            if (c == 0)
                first = offset;
            else
                others.push_back(offset);
        }
    }
    for (std::uint16_t offset : others) {
        bool possible = true;
        if (!CoverageIsPossible(scan, subtable + offset, possible))
            return false;
        // The rule cannot match in plain text. The subtable was still understood, hence true
        // without new starts.
        if (!possible)
            return true;
    }
    // The first coverage is added whole, including glyphs outside Possible; extra starts only err
    // on the careful side.
    return AddCoverage(scan.Reader, subtable + first, scan.Starts);
}

// The glyphs a rule of this subtable can start at.
bool AddSubtableStart(const TScan &scan, std::size_t subtable, int type)
{
    std::uint16_t format = 0, offset = 0;
    if (!scan.Reader.U16(subtable, format))
        return false;
    const int contextType = scan.Positioning ? 7 : 5;
    const int chainedType = scan.Positioning ? 8 : 6;
    const int lastSimpleType = scan.Positioning ? 6 : 4;   // single, pair, cursive, marks / single, multiple, alternate, ligature
    if (type == chainedType && format == 2)
        return AddChainedClassRuleStarts(scan, subtable);
    if ((type == contextType || type == chainedType) && format == 3)
        return AddCoverageRuleStarts(scan, subtable, type == chainedType);
    // These forms all keep the offset of their first coverage at +2. For the context rules among
    // them the rules themselves are not examined, so the result may name too many glyphs but not
    // too few.
    const bool coverageFirst = (type >= 1 && type <= lastSimpleType) ||
                               ((type == contextType || type == chainedType) && (format == 1 || format == 2)) ||
                               (!scan.Positioning && type == 8 && format == 1);
    if (coverageFirst)
        return scan.Reader.U16(subtable + 2, offset) && AddCoverage(scan.Reader, subtable + offset, scan.Starts);
    // An unknown type or format gives up the whole table, since reporting no starts would let the
    // caller rely on an incomplete answer.
    return false;
}

bool AddLookupStarts(const TScan &scan, std::size_t lookup)
{
    std::uint16_t type = 0, flags = 0, count = 0;
    if (!scan.Reader.U16(lookup, type) || !scan.Reader.U16(lookup + 2, flags) || !scan.Reader.U16(lookup + 4, count))
        return false;
    const int extensionType = scan.Positioning ? 9 : 7;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t offset = 0;
        if (!scan.Reader.U16(lookup + 6 + 2 * i, offset))
            return false;
        std::size_t subtable = lookup + offset;
        int subtableType = type;
        // An extension subtable leads to the real one by a 32-bit offset counted from itself: a
        // lookup at 100 with offset 20 and extension 70000 gives 70120. An extension that names
        // another extension is refused.
        if (type == extensionType) {
            std::uint16_t format = 0, realType = 0;
            std::uint32_t extension = 0;
            if (!scan.Reader.U16(subtable, format) || format != 1 || !scan.Reader.U16(subtable + 2, realType) ||
                !scan.Reader.U32(subtable + 4, extension) || realType == extensionType)
                return false;
            subtable += extension;
            subtableType = realType;
        }
        if (!AddSubtableStart(scan, subtable, subtableType))
            return false;
    }
    return true;
}

} // namespace

bool IsDefaultFeature(const char tag[4])
{
    static const char *const defaults[] = {"abvm", "blwm", "ccmp", "locl", "mark", "mkmk", "rlig", "calt", "clig",
                                           "curs", "dist", "liga", "rclt", "rvrn", "ltra", "ltrm", "rand"};
    // The tag is four raw bytes without a closing zero, so exactly four are compared; string
    // functions must not be used on it.
    for (const char *name : defaults)
        if (std::memcmp(tag, name, 4) == 0)
            return true;
    return false;
}

bool AddShapingStartGlyphs(const QByteArray &table, bool positioning, const std::vector<bool> &possibleGlyphs,
                           std::vector<bool> &startGlyphs)
{
    if (table.isEmpty())
        return true;
    const TReader reader(table);
    std::uint16_t major = 0, minor = 0, featureList = 0, lookupList = 0;
    // The script list offset at 4 is not read. Features are therefore taken for all scripts and
    // languages together, which can only add starts.
    if (!reader.U16(0, major) || !reader.U16(2, minor) || major != 1 || !reader.U16(6, featureList) ||
        !reader.U16(8, lookupList))
        return false;
    if (minor >= 1) {
        // Feature variations swap lookups under conditions this reader does not follow.
        std::uint32_t variations = 0;
        // An offset of 0 means the table has no variations, and it is then read like version 1.0.
        if (!reader.U32(10, variations) || variations != 0)
            return false;
    }
    std::uint16_t features = 0, lookups = 0;
    if (!reader.U16(featureList, features) || !reader.U16(lookupList, lookups))
        return false;
    const TScan scan{reader, positioning, possibleGlyphs, startGlyphs};
    // Features may share a lookup, and each one is scanned once. Setting the mark before the scan
    // is enough, because a failure ends the whole call.
    std::vector<bool> lookupDone(lookups, false);
    for (std::size_t f = 0; f < features; ++f) {
        // A record is a four-byte tag and an offset from the feature list. With the list at 40,
        // record 2 starts at 40 + 2 + 12 = 54 and its offset is at 58.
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
            // The range test also protects the indexing of lookupDone just below.
            if (!reader.U16(featureAt + 4 + 2 * i, index) || index >= lookups)
                return false;
            if (lookupDone[index])
                continue;
            lookupDone[index] = true;
            if (!reader.U16(lookupList + 2 + 2 * std::size_t(index), lookup) ||
                !AddLookupStarts(scan, lookupList + lookup))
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
    // A table without glyph classes is valid and simply names no marks.
    if (classDef == 0)
        return true;
    constexpr std::uint16_t MarkClass = 3;
    const auto markRange = [&glyphs](std::uint32_t first, std::uint32_t last, std::uint16_t glyphClass) {
        if (glyphClass != MarkClass)
            return;
        // The second test drops the numbers past 0xFFFF that a format 1 definition can give; cast
        // to 16 bits they would mark unrelated low glyphs.
        for (std::uint32_t glyph = first; glyph <= last && glyph <= 0xFFFF; ++glyph)
            MarkGlyph(glyphs, std::uint16_t(glyph));
    };
    return ForEachClassRange(reader, classDef, markRange);
}

} // namespace OpenTypeLayout
