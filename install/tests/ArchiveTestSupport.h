#pragma once
// Helpers of the archive tests: folders of small files, reading a whole set
// back through the program's reader, and a raw volume encoder for archives
// the program's writer never makes (the legacy 12-byte form, hostile names).
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "install/ArcTypes.h"
#include "install/RestoreArchive.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>

#include <gtest/gtest.h>

namespace ArchiveTest {

struct TEntry {
    QString Name;
    QByteArray Bytes;
    qint32 DateTime = 0;
    TNoteType NoteType = ntUndefined;
    int SubType = 0;
};

struct TReadBack {
    bool Ok = false;
    QString Error;
    QString Title;
    QList<TEntry> Entries;
};

// Every entry of the set whose first volume is FirstVolume. Answers the
// missing-volume question with No.
inline TReadBack ReadSet(const QString &firstVolume)
{
    TReadBack result;
    TRestoreArchive reader(firstVolume);
    reader.AskNextVolume = [](const QString &) { return false; };
    bool ok = reader.ArcInit() && reader.ArcHeader();
    result.Title = reader.Title();
    while (ok) {
        TEntry entry;
        entry.Name = reader.Archive().AName;
        entry.DateTime = reader.Archive().ADateTime;
        entry.NoteType = reader.NoteType();
        entry.SubType = reader.Archive().ASubType;
        ok = reader.ArcCreate([&](const char *data, qint64 count) {
            entry.Bytes.append(data, count);
            return true;
        });
        if (!ok)
            break;
        result.Entries.append(entry);
        if (!reader.MoreEntries())
            break;
        ok = reader.ArcHeader();
    }
    reader.ArcEnd();
    result.Ok = ok;
    result.Error = reader.ErrorText();
    return result;
}

// Bytes that the compressor cannot shrink, from a fixed seed.
inline QByteArray Noise(int size, uint32_t seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    return bytes;
}

inline QByteArray Text(int size)
{
    const QByteArray line = "In the beginning God created the heaven and the earth.\r\n";
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += line;
    return bytes.left(size);
}

// Writes Files (relative name -> bytes) under Folder with a fixed date.
inline void WriteFolder(const QString &folder, const QMap<QString, QByteArray> &files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = folder + u'/' + it.key();
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(KyvTest::WriteAll(path, it.value()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 5, 17), QTime(10, 20, 30)), QFileDevice::FileModificationTime));
    }
}

// The names of the files in Folder, sorted.
inline QStringList FilesIn(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
}

// A raw archive entry: plain data, stored name bytes as given.
struct TRawEntry {
    QByteArray StoredName; // empty: NoteNumber is stored instead
    int NoteNumber = 0;
    uint16_t Type = 0x0400;
    QByteArray Data;
};

// One volume in the 14-byte form (with a title record) or in the legacy
// 12-byte form (without one).
inline QByteArray RawVolume(const QList<TRawEntry> &entries, bool legacy, const QString &title = QStringLiteral("Raw"))
{
    QByteArray out = legacy ? QByteArray() : ArcTypes::EncodeTitleRecord(title);
    const auto word = [&](uint16_t v) {
        out.append(char(v & 0xFF));
        out.append(char(v >> 8));
    };
    const auto dword = [&](uint32_t v) {
        word(uint16_t(v));
        word(uint16_t(v >> 16));
    };
    for (const TRawEntry &entry : entries) {
        const int name = entry.StoredName.isEmpty() ? entry.NoteNumber : -int(entry.StoredName.size());
        if (legacy)
            word(uint16_t(int16_t(name)));
        else
            dword(uint32_t(name));
        word(entry.Type);
        dword(0x50AE5A8Bu);
        dword(uint32_t(entry.Data.size()));
        out += entry.StoredName;
        out += entry.Data;
        word(ArcTypes::ArchiveCrc(entry.Data.constData(), entry.Data.size(), ArcTypes::kCrcStart));
    }
    return out;
}

} // namespace ArchiveTest
