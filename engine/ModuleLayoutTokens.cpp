// Front-coded words of Tokens.Dat and the records of XrefNdx.Dat.
#include "engine/ModuleLayout.h"

#include "core/CodePages.h"

#include <algorithm>

namespace ModuleLayout {

// ---- XrefNdx.Dat records

bool EncodeXrefIndexRecord(const TXrefIndexRecord &record, QByteArray &bytes, QString &why)
{
    bytes.clear();
    if (record.XrefOffset > MaxU24 || record.TokenOffset > MaxU24) {
        why = QStringLiteral("offset %1 / %2 does not fit 3 bytes").arg(record.XrefOffset).arg(record.TokenOffset);
        return false;
    }
    PutU24(bytes, record.XrefOffset);
    PutU8(bytes, quint8(record.SignedLength));
    PutU24(bytes, record.TokenOffset);
    Q_ASSERT(bytes.size() == XrefIndexRecordSize);
    return true;
}

bool DecodeXrefIndexRecord(QByteArrayView file, quint32 i, TXrefIndexRecord &record, QString &why)
{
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
    TIndexHeader header = ReadIndexHeader(tokenPart);
    header.Part2Length = quint8(xrefLength);
    header.ShortCount = 0;
    header.LongCount = tokenCount;
    joined = EncodeIndexHeader(header, TokenPartLength) + Slice(xrefPart, 0, xrefLength).toByteArray();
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
    const int limit = int(qMin<qsizetype>(MaxSharedPrefix, qMin(previous.size(), word.size())));
    int shared = 0;
    while (shared < limit && previous[shared] == word[shared])
        ++shared;
    return shared;
}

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
    const QByteArray bytes = CodePages::Encode(text, CodePages::kSystemAnsi);
    if (CodePages::Decode(bytes, CodePages::kSystemAnsi) != text)
        return false;
    stored = QString::fromLatin1(bytes);
    return true;
}

bool TokensAreUnicode(QByteArrayView tokensFile)
{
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
        const int shared = i == 0 ? 0 : SharedPrefixLength(stored[i - 1], word);
        QByteArray bytes;
        if (!StoredWordBytes(word.mid(shared), unicode, bytes, why))
            return false;
        block.Entries[size_t(i)] = FrontCodeByte(shared, int(word.size()) - shared);
        block.Chars += bytes;
    }
    return true;
}

bool DecodeToken(QByteArrayView chars, bool unicode, const quint8 *entries, int index, QString &stored,
                 QString &why)
{
    Q_ASSERT(index >= 0 && index < EntriesPerRecord);
    const int charSize = unicode ? 2 : 1;
    QString work(MaxWordLength, QLatin1Char('*'));
    qint64 position = 0;
    int length = 0;
    for (int w = 0; w <= index; ++w) {
        const int shared = SharedOf(entries[w]);
        const int suffix = SuffixOf(entries[w]);
        if (shared + suffix > MaxWordLength) {
            why = QStringLiteral("Overflow ") + work.left(shared);
            return false;
        }
        if (!Fits(chars, position * charSize, qint64(suffix) * charSize)) {
            why = QStringLiteral("word %1 of its block runs past the end of the file").arg(w);
            return false;
        }
        for (int c = 0; c < suffix; ++c) {
            const qint64 at = (position + c) * charSize;
            work[shared + c] = QChar(char16_t(unicode ? GetU16(chars, at) : GetU8(chars, at)));
        }
        position += suffix;
        length = shared + suffix;
    }
    stored = work.left(length);
    return true;
}

bool BuildTokenFiles(const QStringList &stored, bool unicode, TTokenFiles &files, QString &why)
{
    files = {};
    QByteArray records;
    qsizetype largestBlock = 0;
    const qsizetype blocks = stored.size() / EntriesPerRecord + 1;
    for (qsizetype k = 0; k < blocks; ++k) {
        TTokenBlock block;
        if (!EncodeTokenBlock(stored.mid(k * EntriesPerRecord, EntriesPerRecord), unicode, block, why))
            return false;
        if (quint64(files.Tokens.size()) > MaxU24) {
            why = QStringLiteral("the words need more than 16 MiB");
            return false;
        }
        PutU24(records, quint32(files.Tokens.size()));
        for (quint8 entry : block.Entries)
            PutU8(records, entry);
        files.Tokens += block.Chars;
        largestBlock = qMax(largestBlock, block.Chars.size());
    }
    TIndexHeader header;
    header.Form = ifPackedLarge;
    header.Part1Length = TokenPartLength;
    header.TokenWorkUnits = quint32((largestBlock + 1) / 2);
    files.TokenIndex = EncodeIndexHeader(header, TokenPartLength) + records;
    files.TokenWorkBytes = 2 * header.TokenWorkUnits;
    Q_ASSERT(files.TokenIndex.size() == (blocks + 1) * TokenPartLength);
    return true;
}

} // namespace ModuleLayout
