// Front-coded words of Tokens.Dat and the records of XrefNdx.Dat.
#include "engine/ModuleLayout.h"

#include "core/CodePages.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace ModuleLayout {

// ---- XrefNdx.Dat records

bool EncodeXrefIndexRecord(const TXrefIndexRecord &record, QByteArray &bytes, QString &why)
{
    bytes.clear();
    // Both offsets are stored in three bytes, so a larger one is refused here rather than losing
    // its high bits.
    if (record.XrefOffset > MaxU24 || record.TokenOffset > MaxU24) {
        why = QStringLiteral("offset %1 / %2 does not fit 3 bytes").arg(record.XrefOffset).arg(record.TokenOffset);
        return false;
    }
    PutU24(bytes, record.XrefOffset);
    // The sign survives as a bit pattern: -2 is stored as 254, and the decoder's cast through
    // quint8 to qint8 makes it -2 again.
    PutU8(bytes, quint8(record.SignedLength));
    PutU24(bytes, record.TokenOffset);
    Q_ASSERT(bytes.size() == XrefIndexRecordSize);
    return true;
}

bool DecodeXrefIndexRecord(QByteArrayView file, quint32 i, TXrefIndexRecord &record, QString &why)
{
    // A record is 3 + 1 + 3 bytes, so record 10 starts at byte 70. The product is formed in 64
    // bits so that a huge index fails the Fits test instead of wrapping round to a valid place.
    const qint64 at = qint64(i) * XrefIndexRecordSize;
    if (!Fits(file, at, XrefIndexRecordSize)) {
        why = QStringLiteral("record %1 lies past the end (%2 bytes)").arg(i).arg(file.size());
        return false;
    }
    record.XrefOffset = GetU24(file, at);
    record.SignedLength = qint8(quint8(GetU8(file, at + 3)));
    record.TokenOffset = GetU24(file, at + 4);
    return true;
}

// Weaves two packed index files into one in which each token record is followed by the occurrence
// record of the same number. Joined stays empty when a check fails.
bool JoinXrefIndex(QByteArrayView tokenPart, QByteArrayView xrefPart, quint32 tokenCount, QByteArray &joined,
                   QString &why)
{
    joined.clear();
    const TIndexHeader xrefHeader = ReadIndexHeader(xrefPart);
    const int xrefLength = xrefHeader.Part1Length;
    if (xrefLength != Packed12 && xrefLength != Packed16) {
        why = QStringLiteral("the occurrence index has %1-byte records (51 or 67 needed)").arg(xrefLength);
        return false;
    }
    if (!CheckPackedFile(tokenPart, TokenPartLength, why) || !CheckPackedFile(xrefPart, xrefLength, why))
        return false;
    // The token header serves as the header of the joined file, changed to give the length of the
    // second part and the token count. The occurrence file's own first record follows it
    // unchanged, so record 0 has the same two-part shape as the rest.
    TIndexHeader header = ReadIndexHeader(tokenPart);
    header.Part2Length = quint8(xrefLength);
    header.ShortCount = 0;
    header.LongCount = tokenCount;
    joined = EncodeIndexHeader(header, TokenPartLength) + Slice(xrefPart, 0, xrefLength).toByteArray();
    // The shorter file sets the number of records, and the surplus of the longer one is left out.
    // Counting starts at 1 because record 0 of both files was joined above.
    const qint64 records = qMin(tokenPart.size() / TokenPartLength, xrefPart.size() / xrefLength);
    for (qint64 k = 1; k < records; ++k) {
        joined += Slice(tokenPart, k * TokenPartLength, TokenPartLength).toByteArray();
        joined += Slice(xrefPart, k * xrefLength, xrefLength).toByteArray();
    }
    Q_ASSERT(joined.size() == records * (TokenPartLength + xrefLength));
    return true;
}

// ---- front coding

int SharedPrefixLength(const QString &previous, const QString &word)
{
    // The limit keeps the comparison inside both words as well as inside what the front code can
    // hold. A repeated word of three letters shares all 3 and has an empty suffix.
    const int limit = int(qMin<qsizetype>(MaxSharedPrefix, qMin(previous.size(), word.size())));
    int shared = 0;
    while (shared < limit && previous[shared] == word[shared])
        ++shared;
    return shared;
}

// On failure the bytes hold the characters before the unsuitable one, so they are of use only when
// the result is true.
bool StoredWordBytes(const QString &stored, bool unicode, QByteArray &bytes, QString &why)
{
    bytes.clear();
    for (QChar c : stored) {
        if (unicode) {
            PutU16(bytes, c.unicode());
        } else if (c.unicode() > 0xFF) {
            why = QStringLiteral("the word \"%1\" holds a character that is not ANSI").arg(stored);
            return false;
        } else {
            PutU8(bytes, c.unicode());
        }
    }
    return true;
}

bool TextToAnsiStored(const QString &text, QString &stored)
{
    // The text must survive the trip to the ANSI code page and back, which exposes characters the
    // code page lacks or replaces. Stored then holds one character per byte, all at most 0xFF, as
    // StoredWordBytes needs for the ANSI form; it is untouched on failure.
    const QByteArray bytes = CodePages::Encode(text, CodePages::kSystemAnsi);
    if (CodePages::Decode(bytes, CodePages::kSystemAnsi) != text)
        return false;
    stored = QString::fromLatin1(bytes);
    return true;
}

bool TokensAreUnicode(QByteArrayView tokensFile)
{
    // A Latin letter in two-byte form has a zero high byte, for instance 0x61 0x00 for "a", so a
    // zero near the start marks the Unicode form.
    const QByteArrayView start = Slice(tokensFile, 0, 17);
    return std::find(start.begin(), start.end(), '\0') != start.end();
}

bool EncodeTokenBlock(const QStringList &stored, bool unicode, TTokenBlock &block, QString &why)
{
    block = {};
    if (stored.size() > EntriesPerRecord) {
        why = QStringLiteral("a block holds at most 32 words");
        return false;
    }
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QString &word = stored[i];
        if (word.size() > MaxWordLength) {
            why = QStringLiteral("the word \"%1\" is longer than 31 characters").arg(word);
            return false;
        }
        // The first word of a block shares nothing, so a block can be decoded without the one
        // before it. After "abide", the word "abides" is coded as 5 shared characters and a suffix
        // of 1, and just the "s" is added to Chars.
        const int shared = i == 0 ? 0 : SharedPrefixLength(stored[i - 1], word);
        QByteArray bytes;
        if (!StoredWordBytes(word.mid(shared), unicode, bytes, why))
            return false;
        block.Entries[size_t(i)] = FrontCodeByte(shared, int(word.size()) - shared);
        block.Chars += bytes;
    }
    return true;
}

namespace {

// Word Index decoded word after word, as the front coding defines it; also
// what a damaged block reads as, with its reason.
bool DecodeTokenInOrder(QByteArrayView chars, bool unicode, const quint8 *entries, int index, QString &stored,
                        QString &why)
{
    const int charSize = unicode ? 2 : 1;
    char16_t work[MaxWordLength];
    // A damaged block may claim shared characters that no earlier word wrote; those places read as
    // "*".
    std::fill(std::begin(work), std::end(work), u'*');
    const auto *data = reinterpret_cast<const quint8 *>(chars.data());
    qint64 position = 0;
    int length = 0;
    for (int w = 0; w <= index; ++w) {
        const int shared = SharedOf(entries[w]);
        const int suffix = SuffixOf(entries[w]);
        if (shared + suffix > MaxWordLength) {
            why = QStringLiteral("Overflow ") + QStringView(work, shared).toString();
            return false;
        }
        // Positions count characters, so they are multiplied by the character size to get bytes.
        if (!Fits(chars, position * charSize, qint64(suffix) * charSize)) {
            why = QStringLiteral("word %1 of its block runs past the end of the file").arg(w);
            return false;
        }
        const quint8 *from = data + position * charSize;
        // Writing starts after the shared part, which leaves the earlier words' characters in
        // place as the prefix of this word.
        for (int c = 0; c < suffix; ++c)
            work[shared + c] = unicode ? char16_t(from[2 * c] | (from[2 * c + 1] << 8)) : char16_t(from[c]);
        position += suffix;
        length = shared + suffix;
    }
    stored = QStringView(work, length).toString();
    return true;
}

} // namespace

bool DecodeToken(QByteArrayView chars, bool unicode, const quint8 *entries, int index, QString &stored,
                 QString &why)
{
    Q_ASSERT(index >= 0 && index < EntriesPerRecord);
    // Every opening and search reads words one at a time through here, so the
    // block is not decoded word after word: each character of the word is
    // taken from the last word before it that wrote its place (a word shares
    // at most 7 characters with the one before). A block with a fault is
    // decoded in order, which finds the fault and its reason.
    const int charSize = unicode ? 2 : 1;
    std::array<qint64, EntriesPerRecord> start{};   // where each word's suffix begins, in characters
    qint64 position = 0;
    // The suffixes lie end to end without separators, so finding one means adding up the lengths
    // of those before it.
    for (int w = 0; w <= index; ++w) {
        if (SharedOf(entries[w]) + SuffixOf(entries[w]) > MaxWordLength)
            return DecodeTokenInOrder(chars, unicode, entries, index, stored, why);
        start[size_t(w)] = position;
        position += SuffixOf(entries[w]);
    }
    // Covers the suffixes up to the wanted word; a fault in later words of the block does not
    // matter here.
    if (!Fits(chars, 0, position * charSize))
        return DecodeTokenInOrder(chars, unicode, entries, index, stored, why);
    const auto *data = reinterpret_cast<const quint8 *>(chars.data());
    auto charAt = [&](qint64 at) {
        return unicode ? char16_t(data[2 * at] | (data[2 * at + 1] << 8)) : char16_t(data[at]);
    };
    const int shared = SharedOf(entries[index]);
    const int suffix = SuffixOf(entries[index]);
    char16_t word[MaxWordLength];
    for (int p = 0; p < shared; ++p) {
        word[p] = u'*';   // a place no word wrote
        // Take "abide", "abides", "abode" with codes 0+5, 5+1 and 2+3. For place 0 of "abode", the
        // search passes "abides", which wrote place 5 alone, and takes the "a" from "abide". The
        // nearest writer must win, since in order it would have overwritten the older character.
        for (int w = index - 1; w >= 0; --w) {
            const int from = SharedOf(entries[w]);
            if (from <= p && p < from + SuffixOf(entries[w])) {
                word[p] = charAt(start[size_t(w)] + p - from);
                break;
            }
        }
    }
    for (int c = 0; c < suffix; ++c)
        word[shared + c] = charAt(start[size_t(index)] + c);
    stored = QStringView(word, shared + suffix).toString();
    return true;
}

bool BuildTokenFiles(const QStringList &stored, bool unicode, TTokenFiles &files, QString &why)
{
    files = {};
    QByteArray records;
    qsizetype largestBlock = 0;
    // One block more than the full ones: 70 words give blocks of 32, 32 and 6, while 64 words give
    // two full blocks and an empty one. That empty block still gets a record, whose offset is the
    // end of the words.
    const qsizetype blocks = stored.size() / EntriesPerRecord + 1;
    for (qsizetype k = 0; k < blocks; ++k) {
        TTokenBlock block;
        if (!EncodeTokenBlock(stored.mid(k * EntriesPerRecord, EntriesPerRecord), unicode, block, why))
            return false;
        // The limit applies to where a block starts, since that offset is what the three-byte
        // field stores.
        if (quint64(files.Tokens.size()) > MaxU24) {
            why = QStringLiteral("the words need more than 16 MiB");
            return false;
        }
        // The offset is in bytes and must be taken before this block's characters are appended, or
        // it would point to the next block.
        PutU24(records, quint32(files.Tokens.size()));
        for (quint8 entry : block.Entries)
            PutU8(records, entry);
        files.Tokens += block.Chars;
        largestBlock = qMax(largestBlock, block.Chars.size());
    }
    TIndexHeader header;
    header.Form = ifPackedLarge;
    header.Part1Length = TokenPartLength;
    // The largest block is counted in units of two bytes, rounded up: 301 bytes give 151 units,
    // and TokenWorkBytes becomes 302.
    header.TokenWorkUnits = quint32((largestBlock + 1) / 2);
    files.TokenIndex = EncodeIndexHeader(header, TokenPartLength) + records;
    files.TokenWorkBytes = 2 * header.TokenWorkUnits;
    Q_ASSERT(files.TokenIndex.size() == (blocks + 1) * TokenPartLength);
    return true;
}

} // namespace ModuleLayout
