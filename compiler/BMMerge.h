#pragma once
// The merge: reads the 32 sorted buckets of the sort store as one ordered
// stream, groups the token records by key (type and text) and writes, per
// key, its text ("Tokens.Dat"), its compressed occurrence list ("Xref.Dat")
// and its 7-byte index record ("XrefNdx.Dat"), the Strong's-number index
// ("XrefNdxs.Dat"), the hot-token candidates and the concordance lists. It also
// decides the module's size class. The index optimiser packs these first forms.
#include "compiler/ToolTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TDBControl;

namespace BMMerge {

constexpr int kMaxListEntries = 49999;       // verses kept per key
constexpr int kMaxCompressedList = 32767;    // bytes a list may take (the engine's list length is 16-bit signed)
constexpr int kMinimumKeys = 139;
constexpr int kHotTokenMaxLength = 9;
constexpr int kStrongsIndexEnd = 8850;

bool Merge();

// A key's occurrence list in its stored form. False with a reason when the
// list cannot be stored: an entry that no code of this module holds, or a
// compressed list longer than kMaxCompressedList bytes.
bool CompressList(const QList<qint32> &verses, qint32 totalVerses, QByteArray &bytes, QString &why);

// The hot-token candidate line of a key: 6 hexadecimal digits of
// 1048576 - Count, the token padded to 9 characters, "*" or a blank.
QString HotTokenLine(const QString &token, int count, bool allCapitalised);

// The size class of a module after its merge (N = keys written - Strong's keys).
void SetSizeClass(TDBControl &module, int keysWritten, int strongsKeys);

} // namespace BMMerge
