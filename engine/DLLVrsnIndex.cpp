// Index entries, words and the code runs of the current module.
#include "engine/DLLVrsn.h"

#include "core/IOLibSignal.h"
#include "core/UniCode.h"

#include <algorithm>

using namespace ModuleLayout;

namespace DLLVrsn {

namespace {

TKyv &Kyv() { return MdsPtr->Kyv; }

// The file whose size bounds the entries of index file F.
int TargetOf(int f) { return f == ftTextNdx ? ftText : ftXref; }

// Entry N of the packed text index (N within the index): its record is
// decoded whole once, and the verses after it in the record are taken from
// there.
TIndexEntry TextIndexEntry(const TPackedIndexView &view, quint32 n)
{
    TKyv::TTextIndexRecord &kept = Kyv().TextIndexRecord;
    const quint32 record = RecordOfEntry(n);
    if (kept.Record != record || kept.File != view.File.data() || kept.Size != view.File.size() ||
        kept.Length != view.RecordLength) {
        kept.Entries = DecodePackedRecord(view.Part(record), view.RecordLength);
        kept.File = view.File.data();
        kept.Size = view.File.size();
        kept.Length = view.RecordLength;
        kept.Record = record;
    }
    return kept.Entries[size_t(PositionOfEntry(n))];
}

TIndexEntry LocateEntry(quint32 n, int f)
{
    const TKyv &kyv = Kyv();
    const qint32 length = kyv.lrecl[size_t(f)];
    if (length < 1 || length > 67)
        IOLib::Signal(QStringLiteral("DLLVrsn:ReadNdx - Invalid Recsize <") + kyv.FilePath[size_t(f)] + QLatin1Char('>'));
    TIndexEntry entry;
    QString why;
    if (length == 3 || length == 4) {
        if (!UnpackedEntry(FileBytes(f), length, n, entry, why))
            SignalDamaged(f, QStringLiteral("DLLVrsn:ReadNdx"), why);
        return entry;
    }
    if (!IsPackedLength(length))
        IOLib::Signal(QStringLiteral("DLLVrsn:ReadNdxB - Invalid Indexsize for ") + QString::number(kyv.MdsId) +
                      QStringLiteral(" - ") + QString::number(length));
    const TPackedIndexView view{FileBytes(f), length, 0, length};
    if (f == ftTextNdx && n >= 1 && n <= view.Capacity())
        return TextIndexEntry(view, n);
    if (!view.Entry(n, entry, why))
        SignalDamaged(f, QStringLiteral("DLLVrsn:ReadNdx"), why);
    return entry;
}

// The block of Tokens.Dat that holds the words of one XrefNdx.Dat record,
// copied into the token work area; Bytes is what the word reader needs.
QByteArrayView ReadTokenBlock(qint64 offset, qint64 bytes)
{
    const TKyv &kyv = Kyv();
    const qint64 available = kyv.FileSize[ftTokens] - offset;
    if (offset < 0 || available < 0)
        SignalDamaged(ftTokens, QStringLiteral("DLLVrsn:ReadFil"),
                      QStringLiteral("a block at %1 lies past the end").arg(offset));
    const qint64 count = std::min({bytes, available, qint64(TokenWorkSize)});
    // A cached file is read where it lies: the view is the same bytes the
    // work area would hold, without clearing and copying it for every word.
    if (const QByteArrayView cached = FileBytes(ftTokens); !cached.isEmpty())
        return Slice(cached, offset, count);
    auto &work = DLLInit::TextArea.TokenWork;
    work.fill('\0');
    DRead(ftTokens, count, work.data(), offset);
    return QByteArrayView(work.data(), count);
}

QString ReadPackedWord(qint32 i)
{
    TKyv &kyv = Kyv();
    const int recordLength = kyv.lrecl[ftXrefNdx];
    const quint32 n = quint32(i) + 1;
    const TPackedIndexView lists{FileBytes(ftXrefNdx), recordLength, TokenPartLength, kyv.xrefndxsz[1]};
    TIndexEntry list;
    QString why;
    if (!lists.Entry(n, list, why))
        SignalDamaged(ftXrefNdx, QStringLiteral("DLLVrsn:ReadFil"), why);
    CurrentWord.XrefOffset = qint32(list.Offset);
    CurrentWord.XrefLength = qint16(list.Length);

    const QByteArrayView part1 = TPackedIndexView{FileBytes(ftXrefNdx), recordLength, 0, TokenPartLength}.Part(RecordOfEntry(n));
    const int charSize = MdsPtr->TextNdx->IsUnicode() ? 2 : 1;
    const quint32 base = GetU24(part1, 0);
    qint64 blockBytes = kyv.tokenblksize;
    CurrentWord.TokenBlockOffset = qint32(base);
    if (blockBytes == 0) {
        // Without a token work area the record itself says how long its block is.
        const TIndexEntry own = DecodePackedEntry(part1, TokenPartLength, PositionOfEntry(n), 31);
        CurrentWord.TokenBlockOffset = qint32(base + (own.Offset - base) * quint32(charSize));
        blockBytes = 0;
        for (int p = 0; p < EntriesPerRecord; ++p)
            blockBytes += SuffixOf(quint8(GetU8(part1, IndexBaseSize + p))) * charSize;
    }
    const QByteArrayView block = ReadTokenBlock(base, blockBytes);
    return MdsPtr->TextNdx->ReadToken(block, PositionOfEntry(n), part1, kyv.FilePath[ftTokens]);
}

QString ReadLegacyWord(qint32 i)
{
    const TKyv &kyv = Kyv();
    TXrefIndexRecord record, next;
    QString why;
    if (!DecodeXrefIndexRecord(FileBytes(ftXrefNdx), quint32(i), record, why) ||
        !DecodeXrefIndexRecord(FileBytes(ftXrefNdx), quint32(i) + 1, next, why))
        SignalDamaged(ftXrefNdx, QStringLiteral("DLLVrsn:ReadFil"), why);
    CurrentWord.XrefOffset = qint32(record.XrefOffset);
    CurrentWord.XrefLength = qint16(next.XrefOffset - record.XrefOffset);
    CurrentWord.TokenBlockOffset = qint32(record.TokenOffset);
    const qint64 bytes = qint64(next.TokenOffset) - record.TokenOffset;
    if (!FileFits(ftTokens, record.TokenOffset, bytes))
        SignalDamaged(ftTokens, QStringLiteral("DLLVrsn:ReadFil"), QStringLiteral("word %1 lies past the end").arg(i));
    const QByteArrayView chars = Slice(FileBytes(ftTokens), record.TokenOffset, bytes);
    QString word;
    if (MdsPtr->TextNdx->IsUnicode()) {
        for (qint64 at = 0; at + 1 < chars.size(); at += 2)
            word += QChar(char16_t(GetU16(chars, at)));
        return word;
    }
    Q_UNUSED(kyv);
    return UniCode::ExtendedAnsiToUnicode(QString::fromLatin1(chars.data(), chars.size()));
}

} // namespace

quint32 LongType(quint32 x) { return x & 0xFFFFFF; }

qint32 ReadNdx(quint32 n, int f, qint32 &offset)
{
    const TKyv &kyv = Kyv();
    const TIndexEntry entry = LocateEntry(n, f);
    const quint64 scale = f == ftTextNdx && kyv.LargeTextFileIndex ? 2 : 1;
    if (!FileFits(TargetOf(f), qint64(entry.Offset * scale), qint64(entry.Length * scale)))
        SignalDamaged(f, QStringLiteral("DLLVrsn:ReadNdx"),
                      QStringLiteral("entry %1 lies outside %2").arg(n).arg(FileName(TargetOf(f))));
    offset = qint32(entry.Offset);
    return qint32(entry.Length);
}

namespace {

// Whether C keeps a word's first letter as it is when it stands after it: a
// capital, or a letter with another small form.
bool KeepsFirst(char16_t c)
{
    return c < 128 ? c >= u'A' && c <= u'Z' : UniCode::ToLower(QChar(c)).unicode() != c;
}

// Whether the search form raises the word's first letter: no capital stands
// after it.
bool SearchFormRaisesFirst(QStringView word)
{
    for (qsizetype i = 1; i < word.size(); ++i) {
        const QChar c = word[i];
        // The ASCII capitals are the only ASCII letters with another small form.
        if (KeepsFirst(c.unicode()))
            return false;
    }
    return !word.isEmpty();
}

// The first letter of a word in its search form.
char16_t RaisedFirst(char16_t first)
{
    if (first < 128)
        return first >= u'a' && first <= u'z' ? char16_t(first - 32) : first;
    return UniCode::ToUpper(QChar(first)).unicode();
}

} // namespace

QString SearchForm(QString stored)
{
    // The test reads through a view: the writing subscript would copy a
    // shared text before the one character that may change.
    if (SearchFormRaisesFirst(stored))
        stored[0] = UniCode::ToUpper(stored[0]);
    return stored;
}

qint32 ReadWordsInOrder(const std::function<bool(qint32, QStringView)> &visit)
{
    const TKyv &kyv = Kyv();
    const QByteArrayView tokens = FileBytes(ftTokens);
    if (kyv.lrecl[ftXrefNdx] == XrefIndexRecordSize || tokens.isEmpty() || tokens.size() != kyv.FileSize[ftTokens])
        return 0;
    const int recordLength = kyv.lrecl[ftXrefNdx];
    const TPackedIndexView blocks{FileBytes(ftXrefNdx), recordLength, 0, TokenPartLength};
    const quint32 capacity = TPackedIndexView{FileBytes(ftXrefNdx), recordLength, TokenPartLength, kyv.xrefndxsz[1]}.Capacity();
    const bool unicode = MdsPtr->TextNdx->IsUnicode();
    const int charSize = unicode ? 2 : 1;
    const bool searchForm = !MdsPtr->Version->CaseSensitiveSearchesFlg();
    // A block is decoded in order: a word's first characters are the places
    // the words before it in the block wrote last ("*" where none did).
    char16_t work[MaxWordLength];
    // A word is handed on as a view: of work itself, of formed (its search
    // form: work with the first letter raised, the rest always as in work) or
    // of its Unicode form (an ANSI module), made here without a string of its own.
    char16_t formed[MaxWordLength];
    QString converted;
    // The first place after the first letter where work holds a letter that
    // keeps the first letter as it is (MaxWordLength: none): the places a
    // word shares with the one before need no second look.
    int keeper = MaxWordLength;
    QByteArrayView chars;
    const quint8 *entries = nullptr;
    qint64 position = 0;   // characters of the block taken so far
    for (qint32 i = 0; i < kyv.indexsize; ++i) {
        const quint32 n = quint32(i) + 1;
        if (n > capacity)
            return i;
        const int p = PositionOfEntry(n);
        if (p == 0) {
            const QByteArrayView part1 = blocks.Part(RecordOfEntry(n));
            if (part1.size() < TokenPartLength)
                return i;
            entries = reinterpret_cast<const quint8 *>(part1.data()) + IndexBaseSize;
            const qint64 base = GetU24(part1, 0);
            qint64 blockBytes = kyv.tokenblksize;
            if (blockBytes == 0)
                for (int w = 0; w < EntriesPerRecord; ++w)
                    blockBytes += SuffixOf(entries[w]) * charSize;
            const qint64 available = kyv.FileSize[ftTokens] - base;
            if (available < 0)
                return i;
            chars = Slice(tokens, base, std::min({blockBytes, available, qint64(TokenWorkSize)}));
            std::fill(std::begin(work), std::end(work), u'*');
            std::fill(std::begin(formed), std::end(formed), u'*');
            keeper = MaxWordLength;
            position = 0;
        }
        const int shared = SharedOf(entries[p]);
        const int suffix = SuffixOf(entries[p]);
        if (shared + suffix > MaxWordLength || !Fits(chars, position * charSize, qint64(suffix) * charSize))
            return i;
        const auto *from = reinterpret_cast<const quint8 *>(chars.data()) + position * charSize;
        for (int c = 0; c < suffix; ++c) {
            const char16_t unit = unicode ? char16_t(from[2 * c] | (from[2 * c + 1] << 8)) : char16_t(from[c]);
            work[shared + c] = unit;
            formed[shared + c] = unit;
        }
        position += suffix;
        QStringView text(work, shared + suffix);
        if (!unicode) {
            converted = UniCode::ExtendedAnsiToUnicode(text.toString());
            if (searchForm && SearchFormRaisesFirst(converted))
                converted[0] = QChar(RaisedFirst(converted[0].unicode()));
            text = converted;
        } else if (searchForm) {
            if (keeper >= shared) {
                keeper = MaxWordLength;
                for (int k = std::max(shared, 1); k < shared + suffix; ++k)
                    if (KeepsFirst(work[k])) {
                        keeper = k;
                        break;
                    }
            }
            if (keeper >= shared + suffix && shared + suffix > 0) {
                formed[0] = RaisedFirst(work[0]);
                text = QStringView(formed, shared + suffix);
            }
        }
        if (!visit(i, text))
            return i + 1;
    }
    return kyv.indexsize;
}

void ReadFil(qint32 wordIndex)
{
    TKyv &kyv = Kyv();
    if (wordIndex < 0 || wordIndex >= kyv.indexsize)
        SignalDamaged(ftXrefNdx, QStringLiteral("DLLVrsn:ReadFil"),
                      QStringLiteral("word %1 is not one of its %2 words").arg(wordIndex).arg(kyv.indexsize));
    QString text = kyv.lrecl[ftXrefNdx] == XrefIndexRecordSize ? ReadLegacyWord(wordIndex) : ReadPackedWord(wordIndex);
    const bool lower = !text.isEmpty() && UniCode::IsLower(text[0]);
    CurrentWord.TokenLength = qint8(lower ? -text.size() : text.size());
    if (!MdsPtr->Version->CaseSensitiveSearchesFlg())
        text = SearchForm(std::move(text));
    kyv.token_no = wordIndex + 257;
    kyv.TokenString = text;
}

} // namespace DLLVrsn
