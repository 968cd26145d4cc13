// Word codes of Text.Dat and occurrence lists of Xref.Dat.
#include "engine/ModuleLayout.h"

#include "core/asmrtns.h"

namespace ModuleLayout {

// ---- Text.Dat

TCodeWidth CodeWidthOf(bool largeDatabase, bool mediumDatabase)
{
    // The large flag wins when both flags are set; the medium flag counts only without it.
    if (largeDatabase)
        return TCodeWidth::Large;
    return mediumDatabase ? TCodeWidth::Medium : TCodeWidth::Normal;
}

// Normal and Large stop at 15 and 23 bits, one bit short of their two and three bytes, while
// Medium uses all 16 bits because it has no one-byte form to be told apart from.
quint32 MaxCode(TCodeWidth width)
{
    switch (width) {
    case TCodeWidth::Normal: return 0x7FFF;
    case TCodeWidth::Medium: return 0xFFFF;
    case TCodeWidth::Large: return 0x7FFFFF;
    }
    return 0;
}

bool AppendTextCode(QByteArray &run, quint32 code, TCodeWidth width, QString &why)
{
    // The range test runs before anything is appended, so a refused code leaves the run as it was.
    if (code > MaxCode(width)) {
        why = QStringLiteral("code %1 is larger than this module's codes can be (%2)").arg(code).arg(MaxCode(width));
        return false;
    }
    // Medium codes take two bytes whatever their value, so this branch must come before the
    // one-byte case: code 5 is two bytes here but a single byte in the other widths.
    if (width == TCodeWidth::Medium) {
        PutU16(run, code);
        return true;
    }
    if (code < 128) {
        PutU8(run, code);
        return true;
    }
    // Codes from 128 up are packed by Encode and written lowest byte first. Code 300 takes two
    // bytes in a Normal module and three in a Large one.
    const quint32 packed = asmrtns::Encode(code);
    PutU8(run, packed & 0xFF);
    PutU8(run, (packed >> 8) & 0xFF);
    if (width == TCodeWidth::Large)
        PutU8(run, (packed >> 16) & 0xFF);
    return true;
}

// ---- Xref.Dat

int AbsoluteCodeBytes(qint32 totalVerses) { return totalVerses < 32768 ? 2 : 3; }

// Verses must rise strictly and start at 1 or above. With 31000 verses in total, the list 5, 10,
// 300 becomes 5 as two absolute bytes, 10 as the one-byte distance 5, and 300 as two absolute
// bytes again because its distance of 290 exceeds 127. On failure the bytes written before the bad
// entry remain, so the result must be tested.
bool EncodeOccurrenceList(const QList<qint32> &verses, qint32 totalVerses, QByteArray &bytes, QString &why)
{
    bytes.clear();
    // The width follows from totalVerses alone and is not stored in the list, so decoding needs
    // the same total.
    const int codeBytes = AbsoluteCodeBytes(totalVerses);
    const qint64 limit = codeBytes == 2 ? 0x7FFF : 0x7FFFFF;
    qint64 previous = 0;
    for (qsizetype i = 0; i < verses.size(); ++i) {
        const qint64 verse = verses[i];
        if (verse < 1 || verse > limit || (i > 0 && verse <= previous)) {
            why = QStringLiteral("entry %1 (%2) is not a verse number above the one before it that %3 bytes hold")
                      .arg(i + 1).arg(verse).arg(codeBytes);
            return false;
        }
        const qint64 distance = verse - previous;
        // The first entry is written in absolute form even when it is small: a first byte without
        // the 0x80 bit would make DecodeOccurrences read the whole list as plain 32-bit entries.
        if (i > 0 && distance <= 127) {
            PutU8(bytes, quint32(distance));
        } else {
            const quint32 packed = asmrtns::Encode(quint32(verse));
            PutU8(bytes, packed & 0xFF);
            PutU8(bytes, (packed >> 8) & 0xFF);
            if (codeBytes == 3)
                PutU8(bytes, (packed >> 16) & 0xFF);
        }
        previous = verse;
    }
    return true;
}

TListDecode DecodeOccurrences(QByteArrayView bytes, qint32 totalVerses, qint32 *out, qint64 room, qint64 &n,
                              QString &why)
{
    // On damage or lack of room, n and out still hold the good entries read before the fault.
    n = 0;
    qint64 previous = 0;
    const auto take = [&](qint64 verse, qint64 at) {
        // Order is tested before room, so a bad entry is reported as damage even when out is
        // already full.
        if (verse <= previous) {
            why = QStringLiteral("entry %1 (%2) at byte %3 does not follow %4").arg(n + 1).arg(verse).arg(at).arg(previous);
            return ldDamaged;
        }
        if (n >= room) {
            why = QStringLiteral("more than %1 entries").arg(room);
            return ldFull;
        }
        out[n++] = qint32(verse);
        previous = verse;
        return ldOk;
    };
    if (bytes.isEmpty())
        return ldOk;
    if ((GetU8(bytes, 0) & 0x80) == 0) {
        // An old plain list of 32-bit entries.
        if (bytes.size() % 4 != 0) {
            why = QStringLiteral("a plain list of %1 bytes is not a whole number of 32-bit entries").arg(bytes.size());
            return ldDamaged;
        }
        // An entry above 0x7FFFFFFF turns negative in the cast and is then refused by take as not
        // following its predecessor.
        for (qint64 at = 0; at < bytes.size(); at += 4)
            if (const TListDecode result = take(qint32(GetU32(bytes, at)), at); result != ldOk)
                return result;
        return ldOk;
    }
    const int codeBytes = AbsoluteCodeBytes(totalVerses);
    for (qint64 at = 0; at < bytes.size();) {
        const quint32 first = GetU8(bytes, at);
        qint64 verse = 0;
        // Kept because the position has moved past the entry by the time take may need it for its
        // message.
        const qint64 entryAt = at;
        if (first & 0x80) {
            if (!Fits(bytes, at, codeBytes)) {
                why = QStringLiteral("the list ends inside an entry at byte %1").arg(at);
                return ldDamaged;
            }
            verse = asmrtns::Decode(codeBytes == 3 ? GetU24(bytes, at) : GetU16(bytes, at));
            at += codeBytes;
        } else {
            // A distance of zero gives the previous verse again, which take refuses.
            verse = previous + first;
            ++at;
        }
        if (const TListDecode result = take(verse, entryAt); result != ldOk)
            return result;
    }
    return ldOk;
}

bool DecodeOccurrenceList(QByteArrayView bytes, qint32 totalVerses, QList<qint32> &verses, QString &why)
{
    // Every entry takes at least one byte.
    verses.resize(bytes.size());
    qint64 n = 0;
    const bool ok = DecodeOccurrences(bytes, totalVerses, verses.data(), verses.size(), n, why) == ldOk;
    // Room cannot run out here, so a failure means damage, and the entries before it are dropped.
    verses.resize(ok ? n : 0);
    return ok;
}

} // namespace ModuleLayout
