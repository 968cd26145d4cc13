#pragma once
// Version records of the old compilers for tests and fuzz seeds: the
// standard Bible's record written field by field, and the scrambled form in
// which version 7 stored it.
#include "engine/BookTables.h"
#include "engine/DLLCrypt.h"
#include "engine/Legacy.h"

#include <QByteArray>
#include <QString>

namespace LegacyRecords {

// The standard Bible's record of Version (6 or 7), unscrambled: its books,
// chapters and verses, footnotes on, hot tokens FirstHotToken..127 spelled
// HotPrefix + their number.
inline Legacy::TVersion7 StandardBible(int Version, int FirstHotToken, const QString &HotPrefix)
{
    using namespace Legacy::Offset;
    const TBuiltInBookSet &bible = BookTables::BibleSet();
    Legacy::TVersion7 r;
    r.SetByte(Legacy::Offset::Version, quint8(Version));
    r.SetByte(Accepted, 4);
    r.SetFlag(Legacy::lfFootNotes, true);
    r.SetWord(FirstNTVerse, 23146);
    r.SetWord(TotalBooks, 66);
    r.SetWord(TotalChapters, 1189);
    r.SetWord(Legacy::Offset::FirstHotToken, quint16(FirstHotToken));
    for (int x = FirstHotToken; x <= 127; ++x) {
        r.SetShort(HotTokens + (x - 5) * 10, 10, HotPrefix + QString::number(x));
        r.SetByte(HotTokenCase + x, x % 2 ? 1 : 0);
    }
    r.SetShort(AssociatedBible, 18, QStringLiteral("KJV"));
    for (int b = 0; b < 66; ++b) {
        r.SetShort(BookNames + 16 * b, 16, bible.Names[b]);
        r.Bytes.replace(BookAbr + 4 * b, 4, bible.Abbreviations[b].leftJustified(4, u' ').toLatin1());
    }
    for (int b = 0; b <= 66; ++b) {
        r.SetWord(BookIndex + 2 * b, quint16(bible.BookIndex[b]));
        r.SetWord(BookChapterIndex + 2 * b, quint16(bible.BookChapterIndex[b]));
    }
    for (int c = 0; c < 1189; ++c)
        r.SetByte(VersesPerChapter + c, quint8(qint8(bible.VersesPerChapter[c] - 100)));
    r.SetByte(ModuleCode, mcBible);
    r.SetByte(LanguageCode, lcEnglish);
    r.SetByte(OwnerIndex, 1);
    r.SetLong(TotalVerses, 31102);
    return r;
}

// Record as version 7 stored it: scrambled under Key.
inline QByteArray Scrambled(Legacy::TVersion7 r, quint8 Key)
{
    r.SetByte(Legacy::Offset::Key, Key);
    DLLCrypt::SetRandomSeed(Key);
    DLLCrypt::EncryptBlock(r.Bytes.data() + 1, Legacy::RecordSize - 2);
    return r.Bytes;
}

} // namespace LegacyRecords
