#include "engine/DLLVrsnCheck.h"

#include "engine/DLLVrsn.h"

#include "core/IOLibSignal.h"
#include "core/SafeSave.h"
#include "platform/FileApi.h"
#include "platform/ReadOnlyFile.h"
#include "platform/SpecialFolders.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

using namespace ModuleLayout;

namespace DLLVrsnCheck {

namespace {

const TKyv &Kyv() { return DLLVrsn::MdsPtr->Kyv; }

qint64 SizeOf(int n) { return Kyv().openflg[size_t(n)] ? Kyv().FileSize[size_t(n)] : 0; }

// The sum of the 32 deltas of a packed record that is all there, read
// straight from its bytes: every record of an index is checked at opening.
quint64 DeltaSum(const quint8 *deltas, int partLength)
{
    quint64 sum = 0;
    switch (partLength) {
    case Packed08:
        for (int p = 0; p < EntriesPerRecord; ++p)
            sum += deltas[p];
        return sum;
    case Packed12:
        // Two deltas in every three bytes: b0 + (b1 & 15) * 256 and (b1 >> 4) + b2 * 16.
        for (int at = 0; at < EntriesPerRecord / 2 * 3; at += 3)
            sum += deltas[at] + (deltas[at + 1] & 0x0F) * 256u + (deltas[at + 1] >> 4) + deltas[at + 2] * 16u;
        return sum;
    default:
        for (int p = 0; p < EntriesPerRecord; ++p)
            sum += deltas[2 * p] | deltas[2 * p + 1] << 8;
        return sum;
    }
}

// Where the last entry of a packed record ends: its base plus all 32 deltas.
quint64 RecordEnd(QByteArrayView part, int partLength)
{
    if (part.size() >= partLength) {
        const auto *bytes = reinterpret_cast<const quint8 *>(part.data());
        return (bytes[0] | bytes[1] << 8 | quint32(bytes[2]) << 16) + DeltaSum(bytes + IndexBaseSize, partLength);
    }
    quint64 end = GetU24(part, 0);
    for (int p = 0; p < EntriesPerRecord; ++p)
        end += PackedDelta(part, partLength, p);
    return end;
}

bool CheckUnpacked(QByteArrayView file, int width, qint64 limit, const QString &target, QString &why)
{
    if (file.size() % width != 0 || file.size() < 2 * width) {
        why = QStringLiteral("its size %1 is not a list of %2-byte offsets").arg(file.size()).arg(width);
        return false;
    }
    quint32 previous = 0;
    for (qint64 at = 0; at < file.size(); at += width) {
        const quint32 value = width == 3 ? GetU24(file, at) : GetU32(file, at);
        if (value < previous) {
            why = QStringLiteral("entry %1 lies before the one ahead of it").arg(at / width + 1);
            return false;
        }
        previous = value;
    }
    if (qint64(previous) > limit) {
        why = QStringLiteral("its entries end at %1, past the end of %2 (%3 bytes)").arg(previous).arg(target).arg(limit);
        return false;
    }
    return true;
}

bool CheckPacked(QByteArrayView file, int recordLength, int partOffset, int partLength, quint64 scale, qint64 limit,
                 const QString &target, QString &why)
{
    if (!IsPackedLength(partLength)) {
        why = QStringLiteral("unknown record length %1").arg(partLength);
        return false;
    }
    if (!CheckPackedFile(file, recordLength, why))
        return false;
    const TPackedIndexView view{file, recordLength, partOffset, partLength};
    const quint32 records = view.DataRecords();
    // The file is whole records: a part that lies inside its record is read
    // straight from the file's bytes (every record is checked at opening).
    const bool inside = partOffset >= 0 && partOffset + partLength <= recordLength;
    const auto *bytes = reinterpret_cast<const quint8 *>(file.data());
    for (quint32 k = 1; k <= records; ++k) {
        const quint64 end =
            (inside ? RecordEnd(QByteArrayView(bytes + qint64(k) * recordLength + partOffset, partLength), partLength)
                    : RecordEnd(view.Part(k), partLength)) * scale;
        if (end > quint64(limit)) {
            why = QStringLiteral("record %1 reaches %2, past the end of %3 (%4 bytes)").arg(k).arg(end).arg(target).arg(limit);
            return false;
        }
    }
    return true;
}

bool CheckTokenBlocks(QByteArrayView file, int recordLength, QString &why)
{
    const TKyv &kyv = Kyv();
    const qint64 tokensSize = SizeOf(ftTokens);
    const int charSize = DLLVrsn::MdsPtr->TextNdx->IsUnicode() ? 2 : 1;
    const TPackedIndexView view{file, recordLength, 0, TokenPartLength};
    for (quint32 k = 1; k <= view.DataRecords(); ++k) {
        const QByteArrayView part = view.Part(k);
        const qint64 base = GetU24(part, 0);
        qint64 chars = 0;
        const bool whole = part.size() >= IndexBaseSize + EntriesPerRecord;
        const auto *codes = reinterpret_cast<const quint8 *>(part.data()) + IndexBaseSize;
        for (int p = 0; p < EntriesPerRecord; ++p) {
            const auto entry = whole ? codes[p] : quint8(GetU8(part, IndexBaseSize + p));
            if (SharedOf(entry) + SuffixOf(entry) > MaxWordLength || (p == 0 && SharedOf(entry) != 0)) {
                why = QStringLiteral("word %1 of block %2 has the impossible code %3").arg(p).arg(k).arg(entry);
                return false;
            }
            chars += SuffixOf(entry);
        }
        const qint64 bytes = chars * charSize;
        if (base + bytes > tokensSize) {
            why = QStringLiteral("block %1 reaches %2, past the end of Tokens.Dat (%3 bytes)").arg(k).arg(base + bytes).arg(tokensSize);
            return false;
        }
        if (kyv.tokenblksize > 0 && bytes > kyv.tokenblksize) {
            why = QStringLiteral("block %1 holds %2 bytes, more than its token work area of %3").arg(k).arg(bytes).arg(kyv.tokenblksize);
            return false;
        }
    }
    return true;
}

bool CheckLegacyWordIndex(QByteArrayView file, QString &why)
{
    TXrefIndexRecord previous;
    for (quint32 i = 0; i < quint32(file.size() / XrefIndexRecordSize); ++i) {
        TXrefIndexRecord record;
        if (!DecodeXrefIndexRecord(file, i, record, why))
            return false;
        if (record.XrefOffset < previous.XrefOffset || record.TokenOffset < previous.TokenOffset ||
            qint64(record.XrefOffset) > SizeOf(ftXref) || qint64(record.TokenOffset) > SizeOf(ftTokens)) {
            why = QStringLiteral("record %1 points outside Xref.Dat or Tokens.Dat").arg(i);
            return false;
        }
        previous = record;
    }
    return true;
}

} // namespace

bool CheckTextIndex(QString &why)
{
    const TKyv &kyv = Kyv();
    const int length = kyv.lrecl[ftTextNdx];
    const QByteArrayView file = DLLVrsn::FileBytes(ftTextNdx);
    if (length == 3 || length == 4)
        return CheckUnpacked(file, length, SizeOf(ftText), FileName(ftText), why);
    return CheckPacked(file, length, 0, length, kyv.LargeTextFileIndex ? 2 : 1, SizeOf(ftText), FileName(ftText), why);
}

namespace {

bool CheckWordIndexAfresh(QString &why)
{
    const TKyv &kyv = Kyv();
    const QByteArrayView file = DLLVrsn::FileBytes(ftXrefNdx);
    if (kyv.lrecl[ftXrefNdx] == XrefIndexRecordSize)
        return CheckLegacyWordIndex(file, why);
    if (kyv.xrefndxsz[0] != TokenPartLength) {
        why = QStringLiteral("unknown record length %1 of its word part").arg(kyv.xrefndxsz[0]);
        return false;
    }
    const int recordLength = kyv.lrecl[ftXrefNdx];
    if (!CheckPacked(file, recordLength, TokenPartLength, kyv.xrefndxsz[1], 1, SizeOf(ftXref), FileName(ftXref), why))
        return false;
    const TPackedIndexView view{file, recordLength, 0, TokenPartLength};
    if (quint32(kyv.indexsize) > view.Capacity()) {
        why = QStringLiteral("its header counts %1 words, but its records hold %2").arg(kyv.indexsize).arg(view.Capacity());
        return false;
    }
    return CheckTokenBlocks(file, recordLength, why);
}

} // namespace

bool CheckStrongsIndex(QString &why)
{
    const TKyv &kyv = Kyv();
    const int length = kyv.lrecl[ftXrefNdxs];
    const QByteArrayView file = DLLVrsn::FileBytes(ftXrefNdxs);
    if (length == 3)
        return CheckUnpacked(file, length, SizeOf(ftXref), FileName(ftXref), why);
    return CheckPacked(file, length, 0, length, 1, SizeOf(ftXref), FileName(ftXref), why);
}

namespace {

// What identifies the word files of a module found in order (each file's
// device, inode, size and times: the word index, the words, and the word
// places the index points into), and the one flag that changes the form its
// words are compared in. Empty when a file cannot be looked at. Changed
// receives the latest time a file changed.
QByteArray WordFilesStamp(qint64 &changed)
{
    QByteArray stamp = DLLVrsn::MdsPtr->Version->CaseSensitiveSearchesFlg() ? "C" : "c";
    changed = 0;
    for (const int n : {int(ftXrefNdx), int(ftTokens), int(ftXref)}) {
        if (n == ftXref && !Kyv().openflg[size_t(n)]) {
            stamp += "|-";
            continue;
        }
        qint64 fileChanged = 0;
        const QByteArray file = Platform::FileStamp(Kyv().FilePath[size_t(n)], &fileChanged);
        if (file.isEmpty())
            return QByteArray();
        stamp += '|' + file;
        changed = std::max(changed, fileChanged);
    }
    return stamp;
}

// The word files found in order are listed, a stamp a line, in a file of
// the user's cache folder, so that a module is read through once after it
// was compiled or copied, not at every start. Only an order found sound is
// listed: a module out of order is checked (and reported) again at its next
// opening. Nor is a module whose files changed moments ago: a change within
// the same tick of the system's file clock could leave them the same stamp.
struct TOrderList {
    QString Path = Platform::SpecialFolders::CacheHomeFolder() + QStringLiteral("/Valdrune/WordOrder.Lst");
    qint64 SettledAfter = 2000;   // milliseconds
};
TOrderList &OrderListSettings()
{
    static TOrderList list;
    return list;
}
const QString &OrderListPath() { return OrderListSettings().Path; }
// Enough for a large library; the oldest entries go first.
constexpr int KeptStamps = 512;

QByteArray OrderList()
{
    Platform::TReadOnlyFile file(OrderListPath());
    bool ok = false;
    const QByteArray list = file.ReadAll(ok);
    return ok ? list : QByteArray();
}

bool Listed(const QByteArray &list, const QByteArray &stamp)
{
    for (qsizetype at = list.indexOf(stamp); at >= 0; at = list.indexOf(stamp, at + 1)) {
        const qsizetype end = at + stamp.size();
        if ((at == 0 || list[at - 1] == '\n') && (end == list.size() || list[end] == '\n'))
            return true;
    }
    return false;
}

void ListInOrder(const QByteArray &stamp, qint64 changed)
{
    if (OrderListPath().isEmpty() || QDateTime::currentMSecsSinceEpoch() - changed < OrderListSettings().SettledAfter)
        return;
    QList<QByteArray> lines = OrderList().split('\n');
    lines.removeAll(stamp);
    lines.removeAll(QByteArray());
    lines.append(stamp);
    if (lines.size() > KeptStamps)
        lines.remove(0, lines.size() - KeptStamps);
    // A list that cannot be written only costs the next opening a check.
    if (Platform::CreateFolderPath(QFileInfo(OrderListPath()).path()))
        SafeSave::ReplaceFile(OrderListPath(), lines.join('\n') + '\n');
}

// Whether A sorts after B, UTF-16 unit by unit as QString::compare does:
// written out for the check's tens of thousands of short words.
bool Follows(QStringView a, QStringView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t *x = a.utf16(), *y = b.utf16();
    for (qsizetype i = 0; i < common; ++i)
        if (x[i] != y[i])
            return x[i] > y[i];
    return a.size() > b.size();
}

QHash<QByteArray, bool> &CheckedModules()
{
    static QHash<QByteArray, bool> modules;
    return modules;
}

} // namespace

void ForgetCheckedModules() { CheckedModules().clear(); }

// A module is listed in order only after its word index passed this check at
// the same opening, so files with a listed stamp are not read through again.
bool CheckWordIndex(QString &why)
{
    qint64 changed = 0;
    const QByteArray stamp = WordFilesStamp(changed);
    if (!stamp.isEmpty()) {
        const auto known = CheckedModules().constFind(stamp);
        if (known != CheckedModules().constEnd())
            return known.value() || CheckWordIndexAfresh(why);
        // Listed: the order check that follows at the same opening finds it
        // here and does not read the list again.
        if (Listed(OrderList(), stamp)) {
            CheckedModules().insert(stamp, true);
            return true;
        }
    }
    return CheckWordIndexAfresh(why);
}

void SetOrderListFile(const QString &path, qint64 settledAfterMs)
{
    OrderListSettings() = {path, settledAfterMs};
}

bool CheckWordOrder(bool &ordered, bool &first, QString &why)
{
    TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    qint64 changed = 0;
    const QByteArray stamp = WordFilesStamp(changed);
    const auto known = stamp.isEmpty() ? CheckedModules().constEnd() : CheckedModules().constFind(stamp);
    first = known == CheckedModules().constEnd();
    ordered = first || known.value();
    if (!first && ordered)
        return true;
    if (first && !stamp.isEmpty() && Listed(OrderList(), stamp)) {
        CheckedModules().insert(stamp, true);
        return true;
    }
    // ReadFil's state is the word last read: a check leaves it as it was.
    const TCurrentWord savedWord = DLLVrsn::CurrentWord;
    const QString savedText = kyv.TokenString;
    const qint32 savedNumber = kyv.token_no;
    bool readable = true;
    ordered = true;
    try {
        // The word before, copied into one buffer that every word reuses.
        QVarLengthArray<QChar, 64> previous;
        const auto inOrder = [&](qint32 i, QStringView text) {
            const QStringView before(previous.data(), previous.size());
            if (i > 0 && Follows(before, text)) {
                why = QStringLiteral("word %1 \"%2\" stands after \"%3\", out of the order of its words")
                          .arg(i + 1).arg(text.toString(), before.toString());
                ordered = false;
            }
            previous.resize(text.size());
            std::copy(text.begin(), text.end(), previous.begin());
            return ordered;
        };
        // The words are read a block at a time as far as their blocks are
        // sound; from a damaged one on, word by word, which names the fault.
        for (qint32 i = DLLVrsn::ReadWordsInOrder(inOrder); i < kyv.indexsize && ordered; ++i) {
            DLLVrsn::ReadFil(i);
            inOrder(i, kyv.TokenString);
        }
    } catch (const SystemError &error) {
        why = error.Message();
        readable = false;
    }
    DLLVrsn::CurrentWord = savedWord;
    kyv.TokenString = savedText;
    kyv.token_no = savedNumber;
    if (readable && !stamp.isEmpty()) {
        CheckedModules().insert(stamp, ordered);
        if (ordered)
            ListInOrder(stamp, changed);
    }
    return readable;
}

} // namespace DLLVrsnCheck
