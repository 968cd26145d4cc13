#pragma once
// The hyper-index of an index note: a pair of files beside the module's note
// files that Kyv writes for a dictionary or library index note n, so that a
// look-up needs two file reads instead of parsing the note.
//
//   "y<nnnnn>.Ext": one module abbreviation per line; line k names module
//                   slot k (slot 0 is the index's own module).
//   "y<nnnnn>.Dat", little-endian:
//     0             int32  C, the entry count
//     4 + 4i        int32  key of entry i: module slot x 100000 + note number
//     4 + 4C + 4i   int32  locator of entry i: character offset x 64 + length (0..63)
//     (2C + 1) x 4  the text area: the entry texts as UTF-16LE, back to back
// An entry whose text begins with a blank is a secondary (indented) one.
//
// Both files come from outside: the count, every locator and every key's slot
// are checked against the file when the pair opens, and a pair that fails is
// refused (the caller then parses the index note itself).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DBHyperIndex {

// The two paths of note N's pair; both empty when the module is not in the catalogue.
void HyperPaths(const QString &moduleAbr, int n, QString &datPath, QString &extPath);
// True when both files exist.
bool IsHyperIndex(const QString &moduleAbr, int n);

} // namespace DBHyperIndex

class TDBHyperIndex {
public:
    // False when a file is missing or empty, or the pair is damaged (logged with its file name).
    bool Open(const QString &moduleAbr, int n);
    // The same over the two files given.
    bool OpenFiles(const QString &datPath, const QString &extPath);
    // Entry I (0..Count - 1); 0 and empty for any other I.
    int Key(int i) const;
    QString Line(int i) const;
    bool IsPrimaryIndexEntry(int i) const;

    int IndexDataOffsetInBytes = 0;
    QByteArray IndexData;
    int Count = 0;
    QStringList Modules;

private:
    qint32 Word(qint64 offset) const;
    int OffsetAndLength(int i) const;
    // The byte offset of entry I's text in IndexData; its length in characters.
    int LineOffset(int i, int &length) const;
    bool Refuse(const QString &path, const QString &why);
};
