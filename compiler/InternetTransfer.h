#pragma once
// The file transfer encoding tool: any file becomes a ".vrs" file of letter
// pairs "a".."p" (high half-byte, low half-byte) that passes mail and upload
// channels which refuse program files, and such a file turns back into the
// original bytes. The runner starts it for pgVirusProofFile with the file in
// its Source path. A name keeps its own extension both ways: hiding a program
// under another extension would defeat the very filters the channel applies.
#include <QByteArray>
#include <QString>

namespace InternetTransfer {

// Bytes read and written per step; even, so a letter pair never splits.
constexpr qint64 kBlockSize = 262144;

// Encodes or decodes the runner's Source file beside it; true when no error
// occurred. The output appears only when the whole run succeeded.
bool InternetTransferRtn();

// True when the file's extension is exactly ".vrs".
bool IsFileEncripted(const QString &fileName);

// The letter pairs of Data (twice as long).
QByteArray EncriptFile(const QByteArray &data);
// The bytes of the letter pairs of Data; false (Out undefined) when Data has
// an odd length or holds anything but "a".."p".
bool DecriptFile(const QByteArray &data, QByteArray &out);

// The encoded form of a file name (without ".vrs"): the name with its
// extension in lower case, backwards, with a filler letter before every
// character. Fillers start at "a" + RunNumber mod 13, rise by two and wrap
// within "a".."z", so they never put a character into the name that a file
// system refuses.
QString EncriptFileName(const QString &name, int runNumber);
// The name back from its encoded form (given without ".vrs"): the characters
// at the even positions, read from the end; its extension in lower case.
QString DecriptFileName(const QString &name);

// True when both files open and have equal contents; the outcome is logged.
bool CompareFiles(const QString &a, const QString &b);

// A status line of the runner's log.
void DownloadMsg(const QString &text);

} // namespace InternetTransfer
