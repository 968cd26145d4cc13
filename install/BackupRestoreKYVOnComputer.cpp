#include "install/BackupRestoreKYVOnComputer.h"

#include "core/IOLibFolders.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/WinSysNames.h"
#include "core/WinSysFiles.h"
#include "install/ArcTypes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace BackupRestoreKYVOnComputer {

namespace {

const QLatin1String BackupBaseName("ValdruneComputerBackup");

QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }

void PutInt(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

quint32 GetInt(const QByteArray &bytes, int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }

bool Report(const TProgress &progress, int done, int total) { return !progress || progress(done, total); }

// Reads exactly Count bytes; false on a short read.
bool ReadExactly(QFile &file, char *data, qint64 count)
{
    while (count > 0) {
        const qint64 got = file.read(data, count);
        if (got <= 0)
            return false;
        data += got;
        count -= got;
    }
    return true;
}

// Copies exactly Size bytes from In to Out through one buffer.
bool CopyBytes(QFile &in, QFile &out, qint64 size, QByteArray &buffer)
{
    while (size > 0) {
        const qint64 piece = std::min<qint64>(size, buffer.size());
        if (!ReadExactly(in, buffer.data(), piece) || out.write(buffer.constData(), piece) != piece)
            return false;
        size -= piece;
    }
    return true;
}

TRunResult Failed(TRunResult result, const QString &error)
{
    result.Ok = false;
    result.Error = error;
    return result;
}

// One file into the open backup file, its size taken now that it is open.
bool WriteFileToBackup(QFile &backup, const QString &fullPath, QByteArray &buffer, QString &error)
{
    QFile in(fullPath);
    if (!in.open(QIODevice::ReadOnly)) {
        error = fullPath + QStringLiteral(" cannot be read");
        return false;
    }
    const qint64 size = in.size();
    if (size >= kFileSizeLimit) {
        error = fullPath + QStringLiteral(" is 2 GB or larger");
        return false;
    }
    TFileHeader header;
    header.StoredName = SetHeaderFileName(fullPath);
    if (header.StoredName.size() > kMaxStoredName) {
        error = fullPath + QStringLiteral(" has a name longer than ") + QString::number(kMaxStoredName - 1) +
                QStringLiteral(" characters");
        return false;
    }
    header.Size = qint32(size);
    header.DateTime = WinSys::GetFileDateTime(fullPath);
    const QByteArray bytes = EncodeFileHeader(header);
    if (backup.write(bytes) != bytes.size()) {
        error = backup.fileName() + QStringLiteral(" cannot be written");
        return false;
    }
    if (!CopyBytes(in, backup, size, buffer)) {
        error = in.size() < size ? fullPath + QStringLiteral(" became shorter while it was copied")
                                 : fullPath + QStringLiteral(" could not be copied");
        return false;
    }
    return true;
}

struct TRecord {
    TFileHeader Header;
    QString Target;
    qint64 DataAt = 0;
};

// A folder name that ends in a space, as no backup written by the program
// holds: the file layer trims it away.
bool HasFolderEndingInSpace(const QString &storedName)
{
    const QStringList parts = storedName.split(u'\\');
    return std::any_of(parts.cbegin(), parts.cend() - 1, [](const QString &part) {
        return !part.isEmpty() && part.back().isSpace();
    });
}

// A name that is a file in one record and a folder in another, a file whose
// place is a folder on this computer, or a folder the file layer cannot make
// would stop the restore half done: such a backup is refused before anything
// is written.
bool CheckTargets(const QList<TRecord> &records, QString &error)
{
    QSet<QString> folders;
    for (const TRecord &record : records) {
        for (QString folder = QFileInfo(record.Target).path(); folder.size() > 1 && !folders.contains(folder);
             folder = QFileInfo(folder).path())
            folders.insert(folder);
    }
    for (int i = 0; i < records.size(); ++i) {
        const TRecord &record = records[i];
        if (HasFolderEndingInSpace(record.Header.StoredName)) {
            error = QStringLiteral("record ") + QString::number(i + 1) + QStringLiteral(": <") +
                    record.Header.StoredName + QStringLiteral("> has a folder name ending in a space");
            return false;
        }
        if (folders.contains(record.Target) || QFileInfo(record.Target).isDir()) {
            error = QStringLiteral("record ") + QString::number(i + 1) + QStringLiteral(": <") +
                    record.Header.StoredName + QStringLiteral("> names a folder");
            return false;
        }
    }
    return true;
}

// Reads every record header of File and checks it; nothing is written.
bool ReadRecords(QFile &file, QList<TRecord> &records, QString &error)
{
    const qint64 end = file.size();
    QByteArray head(4, '\0');
    if (!ReadExactly(file, head.data(), 4)) {
        error = QStringLiteral("the file has no header");
        return false;
    }
    const qint32 count = qint32(GetInt(head, 0));
    if (count < 0) {
        error = QStringLiteral("the file count is negative");
        return false;
    }
    qint64 at = 4;
    for (qint32 i = 0; i < count; ++i) {
        const QString where = QStringLiteral("record ") + QString::number(i + 1) + QStringLiteral(": ");
        if (!file.seek(at) || !ReadExactly(file, head.data(), 4)) {
            error = where + QStringLiteral("cut short");
            return false;
        }
        const qint32 length = qint32(GetInt(head, 0));
        if (length < kFixedHeaderSize || length > kFixedHeaderSize + 2 * kMaxStoredName || at + length > end) {
            error = where + QStringLiteral("header length ") + QString::number(length) + QStringLiteral(" is wrong");
            return false;
        }
        QByteArray bytes = head;
        bytes.resize(length);
        TRecord record;
        if (!ReadExactly(file, bytes.data() + 4, length - 4) || !DecodeFileHeader(bytes, record.Header, error)) {
            error = where + (error.isEmpty() ? QStringLiteral("cut short") : error);
            return false;
        }
        record.Target = GetHeaderFileName(record.Header.StoredName);
        if (record.Target.isEmpty()) {
            error = where + QStringLiteral("the name <") + record.Header.StoredName +
                    QStringLiteral("> leaves the data folders");
            return false;
        }
        record.DataAt = at + length;
        at = record.DataAt + record.Header.Size;
        if (at > end) {
            error = where + QStringLiteral("<") + record.Header.StoredName + QStringLiteral("> runs past the file's end");
            return false;
        }
        records.append(record);
    }
    return CheckTargets(records, error);
}

// What a restore changed, so that a restore that is cancelled or fails
// partway can be taken back: the files it wrote (with the old file each one
// replaced, kept under a temporary name) and the folders it made.
struct TRestoreUndo {
    struct TWritten {
        QString Target;
        QString Kept; // the file it replaced, empty when there was none
    };
    QList<TWritten> Written;
    QStringList MadeFolders; // in the order they were made

    // Puts every replaced file back, removes the new ones and the folders
    // made for them; the names it could not put back.
    QStringList Undo()
    {
        QStringList left;
        for (auto it = Written.crbegin(); it != Written.crend(); ++it) {
            QFile::remove(it->Target);
            if (!it->Kept.isEmpty() && !QFile::rename(it->Kept, it->Target))
                left.append(it->Target);
        }
        for (auto it = MadeFolders.crbegin(); it != MadeFolders.crend(); ++it)
            QDir().rmdir(*it);
        Written.clear();
        MadeFolders.clear();
        return left;
    }
    // The restore is whole: the replaced files go.
    void Commit()
    {
        for (const TWritten &written : std::as_const(Written))
            if (!written.Kept.isEmpty())
                QFile::remove(written.Kept);
        Written.clear();
        MadeFolders.clear();
    }
};

bool WriteFileToComputer(QFile &backup, const TRecord &record, QByteArray &buffer, TRestoreUndo &undo,
                         QString &error)
{
    QStringList missing;
    for (QString folder = QFileInfo(record.Target).path(); folder.size() > 1 && !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path())
        missing.prepend(folder);
    if (!IOLib::MakeDir4File(record.Target)) {
        error = record.Target + QStringLiteral(": its folder cannot be made");
        return false;
    }
    undo.MadeFolders += missing;
    const QString temp = SafeSave::TempNameBeside(record.Target);
    QFile out(temp);
    bool ok = backup.seek(record.DataAt) && out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              CopyBytes(backup, out, record.Header.Size, buffer) && out.flush();
    out.close();
    ok = ok && WinSys::SetFileDateTime(temp, record.Header.DateTime);
    if (!ok) {
        QFile::remove(temp);
        error = record.Target + QStringLiteral(" could not be written");
        return false;
    }
    QString kept;
    if (QFileInfo::exists(record.Target)) {
        kept = SafeSave::TempNameBeside(record.Target);
        if (!QFile::rename(record.Target, kept)) {
            QFile::remove(temp);
            error = record.Target + QStringLiteral(" could not be replaced");
            return false;
        }
    }
    if (!QFile::rename(temp, record.Target)) {
        QFile::remove(temp);
        if (!kept.isEmpty())
            QFile::rename(kept, record.Target);
        error = record.Target + QStringLiteral(" could not be replaced");
        return false;
    }
    undo.Written.append({record.Target, kept});
    return true;
}

void AddTree(const QString &folder, QStringList &files)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    std::sort(found.begin(), found.end());
    files += found;
}

} // namespace

QString GetBackupPathAndFilename(const QString &path, const QDateTime &now)
{
    if (path.contains(BackupBaseName, Qt::CaseInsensitive))
        return path;
    return WithSlash(path) + BackupBaseName + now.toString(QStringLiteral("yy-MM-dd_hh.mm")) + QStringLiteral(".KYV");
}

QString SetHeaderFileName(const QString &fullPath)
{
    const QString user = KyvTypes::UDPath;
    if (!user.isEmpty() && fullPath.startsWith(user, Qt::CaseInsensitive))
        return u'-' + ArcTypes::StoredName(fullPath.mid(user.size()));
    return u'+' + ArcTypes::StoredName(fullPath.mid(KyvTypes::SDPath.size()));
}

QString GetHeaderFileName(const QString &storedName)
{
    const QString rest = storedName.mid(1);
    if (!ArcTypes::IsSafeStoredName(rest))
        return QString();
    const QString folder = storedName.startsWith(u'-') ? KyvTypes::UDPath : KyvTypes::SDPath;
    if (folder.isEmpty())
        return QString();
    return WithSlash(folder) + ArcTypes::ProgramName(rest);
}

QByteArray EncodeFileHeader(const TFileHeader &header)
{
    QByteArray bytes;
    const int length = int(header.StoredName.size());
    PutInt(bytes, quint32(kFixedHeaderSize + 2 * length));
    PutInt(bytes, quint32(header.Size));
    PutInt(bytes, header.DateTime);
    PutInt(bytes, quint32(length));
    for (QChar c : header.StoredName) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

bool DecodeFileHeader(const QByteArray &bytes, TFileHeader &header, QString &error)
{
    error.clear();
    if (bytes.size() < kFixedHeaderSize) {
        error = QStringLiteral("header cut short");
        return false;
    }
    header.HeaderLength = qint32(GetInt(bytes, 0));
    header.Size = qint32(GetInt(bytes, 4));
    header.DateTime = GetInt(bytes, 8);
    const qint32 length = qint32(GetInt(bytes, 12));
    if (length < 1 || length > kMaxStoredName) {
        error = QStringLiteral("name length ") + QString::number(length) + QStringLiteral(" is out of range");
        return false;
    }
    if (header.HeaderLength != kFixedHeaderSize + 2 * length || bytes.size() != header.HeaderLength) {
        error = QStringLiteral("header length ") + QString::number(header.HeaderLength) +
                QStringLiteral(" does not fit a name of ") + QString::number(length);
        return false;
    }
    if (header.Size < 0) {
        error = QStringLiteral("size ") + QString::number(header.Size) + QStringLiteral(" is negative");
        return false;
    }
    header.StoredName.resize(length);
    for (int i = 0; i < length; ++i) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + kFixedHeaderSize + 2 * i);
        header.StoredName[i] = QChar(char16_t(p[0] | (p[1] << 8)));
    }
    return true;
}

QStringList ListFiles(bool userDataOnly)
{
    QStringList files;
    AddTree(KyvTypes::UDPath, files);
    if (!userDataOnly) {
        // A shared folder inside the user folder is listed there already.
        const bool nested = !KyvTypes::UDPath.isEmpty() && KyvTypes::SDPath.startsWith(KyvTypes::UDPath, Qt::CaseInsensitive);
        if (!nested)
            AddTree(KyvTypes::SDPath, files);
    }
    return files;
}

TRunResult BackupTarget(const QString &folder, bool userDataOnly, const TProgress &progress, const QDateTime &now)
{
    TRunResult result;
    const QStringList files = ListFiles(userDataOnly);
    result.File = GetBackupPathAndFilename(folder, now);
    // A backup killed halfway left its temporary file (of the size of the
    // whole installation) beside its target.
    SafeSave::RemoveDeadRunTemps(WinSys::ExtractFilePath(result.File), BackupBaseName, false);
    const QString temp = SafeSave::TempNameBeside(result.File);
    QFile backup(temp);
    if (!backup.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Failed(result, QStringLiteral("Backup Open Error <") + result.File + u'>');
    QByteArray count;
    PutInt(count, quint32(files.size()));
    QString error;
    bool ok = backup.write(count) == 4;
    if (!ok)
        error = QStringLiteral("Backup Header Write Error <") + result.File + u'>';
    QByteArray buffer(kCopyBuffer, '\0');
    for (int i = 0; ok && i < files.size(); ++i) {
        if (!Report(progress, i, int(files.size()))) {
            ok = false;
            error = QStringLiteral("Backup cancelled <") + result.File + u'>';
            break;
        }
        ok = WriteFileToBackup(backup, files[i], buffer, error);
    }
    ok = ok && backup.flush();
    backup.close();
    if (ok && !SafeSave::SwapIntoPlace(temp, result.File)) {
        ok = false;
        error = result.File + QStringLiteral(" could not be put in place");
    }
    if (!ok) {
        QFile::remove(temp);
        return Failed(result, error.isEmpty() ? result.File + QStringLiteral(" could not be written") : error);
    }
    Report(progress, int(files.size()), int(files.size()));
    result.Ok = true;
    result.Files = int(files.size());
    return result;
}

TRunResult RestoreTarget(const QString &file, const TProgress &progress)
{
    TRunResult result;
    result.File = file;
    QFile backup(file);
    if (!backup.open(QIODevice::ReadOnly))
        return Failed(result, file + QStringLiteral(" cannot be opened"));
    QList<TRecord> records;
    QString error;
    if (!ReadRecords(backup, records, error))
        return Failed(result, file + QStringLiteral(": ") + error);
    // A restore that stops partway takes back what it wrote: the
    // installation is either the old one or the restored one.
    QByteArray buffer(kCopyBuffer, '\0');
    TRestoreUndo undo;
    const auto stop = [&](const QString &why) {
        const QStringList left = undo.Undo();
        result.Files = 0;
        QString text = file + QStringLiteral(": ") + why;
        if (!left.isEmpty())
            text += QStringLiteral("; not put back: ") + left.join(QStringLiteral(", "));
        return Failed(result, text);
    };
    for (int i = 0; i < records.size(); ++i) {
        if (!Report(progress, i, int(records.size())))
            return stop(QStringLiteral("restore cancelled"));
        if (!WriteFileToComputer(backup, records[i], buffer, undo, error))
            return stop(error);
        ++result.Files;
    }
    undo.Commit();
    Report(progress, int(records.size()), int(records.size()));
    result.Ok = true;
    return result;
}

} // namespace BackupRestoreKYVOnComputer
