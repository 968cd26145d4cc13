#pragma once
// The index optimiser: rewrites the plain offset lists of the merge and the
// text maker into the packed forms the engine reads (blocks of 32 entries,
// one 3-byte base and 32 deltas of 8, 12 or 16 bits), front-codes the word
// list "Tokens.Dat" in blocks of 32 and joins its block index with the
// occurrence index into the final "XrefNdx.Dat".
#include <QByteArray>
#include <QList>
#include <QString>

namespace BMOptNdx {

bool OptXrefIndex();
bool OptTextIndex();

// Packs the offset list in InFile (3-byte values) into OutFile in the smallest
// form that holds it (08 only when Allow08).
bool OptIndex(bool allow08, const QString &inFile, const QString &outFile);
bool OptIndex08(const QString &inFile, const QString &outFile);
bool OptIndex12(const QString &inFile, const QString &outFile);
bool OptIndex16(const QString &inFile, const QString &outFile);

bool OptSplit();
bool OptTokens(bool unicodeTokens);
bool OptJoin();

// The 3-byte values of an offset list file's bytes (a trailing part value is dropped).
QList<quint32> ReadOffsets(const QByteArray &bytes);

} // namespace BMOptNdx
