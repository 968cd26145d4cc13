#pragma once
// A block index of a compiled module ("TextNdx.Dat", "XrefNdx.Dat",
// "XrefNdxs.Dat") held whole in memory: for an entry number, the offset and
// length of the entry's data. Records of 32 entries: a 24-bit base and 32
// deltas of 8, 12 or 16 bits (record lengths 35, 51, 67); record 0 is the
// header. The unpacked form is a plain list of 32-bit offsets. Every read is
// checked against the loaded bytes; a damaged file gives an error naming it.
#include <QByteArray>
#include <QString>

class TDBIndexRead {
public:
    enum TIndexTokenType { txNormal, txLarge, txHuge };

    bool Open(const QString &path);
    qint64 IndexOffsetPrimary(int n, int &length) const;
    qint64 IndexOffsetSecondary(int n, int &length) const;
    // The byte offset of the record holding entry n, and n's place K in it.
    qint64 IndexOffset(int n, int &k) const;
    const QByteArray &DBIndexPtr() const { return DBIndex; }
    // Where the primary entries reach past Size bytes of the data file they
    // index (which entries, how far), or empty when every one lies inside.
    // A module cut short or whose data file is another's shows here before
    // any entry is read; an index covering fewer entries than the module's
    // verses is no fault.
    QString PrimaryEntriesPast(qint64 size) const;

    QString DatabasePath;
    QByteArray DBIndex;
    TIndexTokenType FIndexTokenType = txNormal;
    int IndexEntrySizePrimary = 0;
    int IndexEntrySizeSecondary = 0;
    int IndexBlockSize = 0;
    int IndexTokenBlockSize = 0;
    int IndexSize = 0;

private:
    void ProcessIndexHeader();
    qint64 EntryOffset(int n, int partLength, int partPosition, int &length) const;
    [[noreturn]] void Damaged(const QString &why) const;
    static qint64 RecordBase(const quint8 *record);
    static int RecordDelta(const quint8 *record, int partLength, int j);
};
