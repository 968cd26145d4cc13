#pragma once
// Hot-token selection: from the merge's frequency-ordered candidates, the
// commonest tokens become one-byte codes 5..127 kept in the version record,
// and the next ones (slots 128..1023) fill the module's frequent-word cache
// "TextOpt.Dat". Also reports how much of the text each band covers.
#include <QString>
#include <QStringList>

#include <array>

class TTextOpt;

namespace BMHotok {

constexpr int kFirstSlot = 5;
constexpr int kLastHotSlot = 127;
constexpr int kLastCacheSlot = 1023;
constexpr int kLastCountedSlot = 2047;

bool HotTokens();

bool TokenCase(const QString &entry);
QString TokenValue(const QString &entry);

// The five "Hot Tokens Hit Ratio at ..." lines for the sorted candidates of a
// build that wrote WordRecords word and markup records (0 % when it wrote none).
QStringList HitRatioLines(const QStringList &candidates, qint64 wordRecords);

// The frequent-word cache of the build in progress: filled here, completed by
// the text maker.
TTextOpt &BuildCache();

} // namespace BMHotok
