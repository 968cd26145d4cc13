/*
 * Turns the ranked list of token candidates into the module's hot tokens and the text cache, and
 * logs how much of the text they cover. HotTokens gives the first slots to the build record,
 * sorted by text, and the following ones to the shared cache in candidate order, then saves the
 * cache to the destination folder. Both kinds of slot split a candidate's fixed-width entry
 * through TokenValue and TokenCase.
 */
#include "compiler/BMHotok.h"

#include "compiler/BMBldMod.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "engine/BibleDat.h"
#include "engine/TextOpt.h"

#include <algorithm>
#include <memory>

using namespace BuildServices;

namespace BMHotok {

namespace {

constexpr int kEntryStart = 6;    // characters 7-16 of a candidate line
constexpr int kEntryLength = 10;
constexpr qint64 kCountBase = 0x100000;

// A line starts with six hexadecimal digits holding the base less the count, so that in text order
// the most frequent come first: "0FFFF0" stands for 16. Unreadable digits count as 0.
qint64 candidateCount(const QString &line)
{
    bool ok = false;
    const qint64 value = line.left(kEntryStart).toLongLong(&ok, 16);
    return ok ? kCountBase - value : 0;
}

int bandOf(int slot)
{
    if (slot <= kLastHotSlot)
        return 0;
    if (slot <= 255)
        return 1;
    if (slot <= 511)
        return 2;
    if (slot <= kLastCacheSlot)
        return 3;
    return 4;
}

} // namespace

// The last character of an entry is its flag: anything but a blank gives true, as does an entry
// that begins with a blank.
bool TokenCase(const QString &entry)
{
    if (entry.isEmpty())
        return false;
    return entry.back() != u' ' || entry.front() == u' ';
}

// Drops the flag and the padding. An entry of blanks alone keeps them, since trimming would leave
// no token.
QString TokenValue(const QString &entry)
{
    const QString withoutFlag = entry.left(entry.size() - 1);
    qsizetype end = withoutFlag.size();
    while (end > 0 && withoutFlag[end - 1] == u' ')
        --end;
    return end == 0 ? withoutFlag : withoutFlag.left(end);
}

QStringList HitRatioLines(const QStringList &candidates, qint64 wordRecords)
{
    std::array<qint64, 5> bands{};
    bands[0] = wordRecords / 200 - 1;
    // Every token the candidates count is a token of the text: when they
    // count more than the word records (markup tokens are no words), the
    // ratio is of all of them, so that no band hits more than every token.
    qint64 tokens = bands[0];
    int slot = kFirstSlot - 1;
    for (const QString &line : candidates) {
        const qint64 count = candidateCount(line);
        // Candidates beyond the last counted slot still enter the total, though no band.
        tokens += count;
        if (++slot <= kLastCountedSlot)
            bands[size_t(bandOf(slot))] += count;
    }
    const qint64 total = std::max(wordRecords, tokens);
    // Each band takes in those before it. With 1000 word records band 0 starts at 4; 500 hits
    // there and 100 in the next give 504 and 604, shown as 50% and 60%.
    for (size_t i = 1; i < bands.size(); ++i)
        bands[i] += bands[i - 1];
    static const char *const labels[] = {" 127", " 255", " 511", "1023", "2047"};
    QStringList lines;
    for (size_t i = 0; i < bands.size(); ++i) {
        // A build without words has no ratio to give: 0 % rather than a division by zero.
        const qint64 percent = wordRecords > 0 ? bands[i] * 100 / total : 0;
        lines << QStringLiteral("Hot Tokens Hit Ratio at ") + labels[i] + QStringLiteral(": ")
                + QString::number(percent) + u'%';
    }
    return lines;
}

TTextOpt &BuildCache()
{
    static TTextOpt cache;
    return cache;
}

// SystemTools must be set and the candidate list ready before the call. A failed save gives false,
// but the record and the cache in memory stay filled.
bool HotTokens()
{
    TSystemTools &t = *SystemTools;
    SysTool::SysStatus("HotTokens Starting");
    const QStringList &candidates = BMBldMod::HotTokenList();
    for (const QString &line : HitRatioLines(candidates, t.WordRecordCount))
        SysTool::SysLog(line, miStatus);

    // This is a slot number, not a count: three candidates end at kFirstSlot + 2, and an empty
    // list ends just before kFirstSlot, so that neither loop runs.
    const int lastSlot = kFirstSlot - 1 + int(qMin<qsizetype>(candidates.size(), kLastCountedSlot - kFirstSlot + 1));
    auto entryOf = [&](int slot) { return candidates[slot - kFirstSlot].mid(kEntryStart, kEntryLength); };

    const int lastHot = qMin(lastSlot, kLastHotSlot);
    QStringList hot;
    for (int slot = kFirstSlot; slot <= lastHot; ++slot)
        hot << entryOf(slot);
    // Equal entries keep their order; the set is at most 123 entries.
    std::stable_sort(hot.begin(), hot.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    TDBControl &v = BuildRecord();
    for (int slot = kFirstSlot; slot <= lastHot; ++slot) {
        const QString &entry = hot[slot - kFirstSlot];
        v.SetHotTokens(slot, TokenValue(entry));
        v.SetHotTokensCase(slot, TokenCase(entry));
    }

    TTextOpt &cache = BuildCache();
    // The cache outlives a build, so entries of an earlier one must be cleared.
    cache.Clear();
    // Count is the highest slot in use, hot slots included, although their places in the cache
    // stay unfilled.
    cache.Count = qMin(lastSlot, kLastCacheSlot);
    for (int slot = kLastHotSlot + 1; slot <= cache.Count; ++slot) {
        const QString entry = entryOf(slot);
        cache.CaseType[size_t(slot)] = TokenCase(entry) ? 1 : 0;
        cache.Words[size_t(slot)] = TokenValue(entry);
        cache.Key[size_t(slot)] = 0;
    }
    bool saved = true;
    if (!cache.SaveCache(t.Destination)) {
        SysTool::SysLog("Unable to Save File " + t.Destination + "TextOpt.Dat", miError);
        saved = false;
    }
    SysTool::SysStatus("HotTokens Ended - Cache Count=" + QString::number(cache.Count));
    return saved;
}

} // namespace BMHotok
