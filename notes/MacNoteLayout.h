#pragma once
// The byte layouts of a note set written for the program's Macintosh edition,
// in one place: the writer (CreateMacNoteset) builds its files with these
// routines and the tests read them back with the same ones.
//
// A set is a folder of files named by a stem and ".DAT":
//   ABOUT.DAT  the set's description, ANSI, ended by one CR
//   ID.DAT     "Created by KYV MacRtns Version: 6.95.00.03", no line end
//   map file   one bit per note number First..Last, eight to a byte, the
//              first number of each byte in its least significant bit
//   index file one big-endian entry per note number 0..Last and one more:
//              the offset of the note's block in the data file (for a missing
//              note the next note's offset); the final entry holds the data
//              file's length, so every block's length is the next entry
//              minus its own. Entries are 3 bytes (the low three) while the
//              final entry fits 0xFFFFFF, else 4 bytes.
//   data file  the blocks of the present notes in number order, each the
//              note's ANSI text scrambled by EncryptDecryptBlockForMac
//
// The block scrambler is a fixed transformation without a user key that
// keeps the block's length and is its own inverse: every byte is XORed with
// a key stream that depends only on the byte's place in the block (a 32-bit
// linear congruential generator, multiplier 1664525, increment 1013904223,
// seeded with 0x4B59564D at the start of every block; each byte takes bits
// 16..23 of the state after one step). It is our own; no reader of the other
// edition has been checked against it.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include "core/KyvTypes.h"

namespace MacNoteLayout {

inline const QString IdText = QStringLiteral("Created by KYV MacRtns Version: 6.95.00.03");
inline const QString FileExtension = QStringLiteral(".DAT");
// The largest block a note may have in the data file.
inline constexpr int MaxNoteBytes = 524288;

// The file stems and the note range of a note type; false for a note type the
// edition has no files for.
struct TMacNames {
    QString About, Id, Map, Index, Data;
    int First = 0;
    int Last = 0;
};
bool NamesAndRange(TNoteType NoteType, TMacNames &Names);

// Byte order reversed (the other edition's processor is big-endian).
quint32 IntelTo68KInteger(quint32 Value);

// ---- map
// Present[i] for note numbers 0..Present.size()-1.
QByteArray EncodeMap(const QList<bool> &Present);
bool IsPresent(QByteArrayView Map, int NoteNmbr);

// ---- index
// 3 or 4: by the final entry.
int IndexEntryWidth(quint32 FinalEntry);
QByteArray EncodeIndex(const QList<quint32> &Entries);
// Entries: the number of entries the file holds (note range + 1). False, with
// a reason, when the file's size fits neither width or the offsets go back.
bool DecodeIndex(QByteArrayView Bytes, int Entries, QList<quint32> &Offsets, QString &Error);

// ---- blocks
void EncryptDecryptBlockForMac(char *Block, qsizetype Length);
QByteArray EncryptDecryptBlockForMac(QByteArray Block);

} // namespace MacNoteLayout
