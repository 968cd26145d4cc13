#include "install/BackupRestoreKYVOnComputer.h"

#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/WinSysNames.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/SafeSaveJournal.h"
#include "install/ArcTypes.h"
#include "install/PrivateFiles.h"
#include "install/Setup2.h"
#include "platform/FileApi.h"
#include "platform/Dialogs.h"
#include "platform/FindFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <zlib.h>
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

// Writes all Count bytes. A write the disk takes only in part is followed by
// one for the rest, so that a full disk ends in a failed write whose error
// the file holds (a write that stores some bytes sets none).
bool WriteExactly(QFile &file, const char *data, qint64 count)
{
    while (count > 0) {
        const qint64 put = file.write(data, count);
        if (put <= 0)
            return false;
        data += put;
        count -= put;
    }
    return true;
}

bool WriteExactly(QFile &file, const QByteArray &bytes) { return WriteExactly(file, bytes.constData(), bytes.size()); }

quint32 Crc(quint32 crc, const char *data, qint64 count)
{
    return quint32(::crc32(uLong(crc), reinterpret_cast<const Bytef *>(data), uInt(count)));
}

// Copies exactly Size bytes from In to Out through one buffer; Crc, when
// given, takes in the bytes copied.
bool CopyBytes(QFile &in, QFile &out, qint64 size, QByteArray &buffer, quint32 *crc = nullptr,
               bool *writeFailed = nullptr)
{
    while (size > 0) {
        const qint64 piece = std::min<qint64>(size, buffer.size());
        if (!ReadExactly(in, buffer.data(), piece))
            return false;
        if (!WriteExactly(out, buffer.constData(), piece)) {
            if (writeFailed)
                *writeFailed = true;
            return false;
        }
        if (crc)
            *crc = Crc(*crc, buffer.constData(), piece);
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

// A write to the backup file failed: the fault is the target's (most often
// its disk is full, which the system's reason says), not the source file's.
QString BackupWriteError(const QString &backupName, const QFile &backup, const QString &fullPath = QString())
{
    QString error = backupName + QStringLiteral(" could not be written (") + backup.errorString() + u')';
    if (!fullPath.isEmpty())
        error += QStringLiteral(" while ") + fullPath + QStringLiteral(" was copied into it");
    return error;
}

// One file into the open backup file (a temporary file; BackupName is the
// name the user sees), its size taken now that it is open; Crc is the
// checksum of its record (header and bytes).
bool WriteFileToBackup(QFile &backup, const QString &backupName, const QString &fullPath, QByteArray &buffer,
                       quint32 &crc, QString &error)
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
    if (!WriteExactly(backup, bytes)) {
        error = BackupWriteError(backupName, backup, fullPath);
        return false;
    }
    crc = Crc(0, bytes.constData(), bytes.size());
    bool writeFailed = false;
    if (!CopyBytes(in, backup, size, buffer, &crc, &writeFailed)) {
        // The backup file's side (a full disk) is told apart from the source's.
        if (writeFailed)
            error = BackupWriteError(backupName, backup, fullPath);
        else
            error = in.size() < size ? fullPath + QStringLiteral(" became shorter while it was copied")
                                     : fullPath + QStringLiteral(" could not be read (") + in.errorString() + u')';
        return false;
    }
    return true;
}

struct TRecord {
    TFileHeader Header;
    QString Target;
    qint64 HeaderAt = 0;
    qint64 DataAt = 0;
    bool HasCrc = false;
    quint32 Crc = 0;
};

QByteArray EncodeChecksums(const QList<quint32> &crcs)
{
    QByteArray bytes(kChecksumMark.data(), kChecksumMark.size());
    PutInt(bytes, quint32(crcs.size()));
    for (quint32 crc : crcs)
        PutInt(bytes, crc);
    PutInt(bytes, Crc(0, bytes.constData(), bytes.size()));
    return bytes;
}

// The checksum record after the last file record, when there is one: a
// backup without it (written before the checksums) restores unchecked;
// anything else after the records is damage.
bool ReadChecksums(QFile &file, qint64 at, QList<TRecord> &records, QString &error)
{
    const qint64 left = file.size() - at;
    if (left == 0)
        return true;
    const qint64 expected = qint64(kChecksumMark.size()) + 8 + 4 * qint64(records.size());
    QByteArray bytes;
    if (left == expected && file.seek(at))
        bytes = file.read(left);
    if (bytes.size() != expected || !bytes.startsWith(QByteArray(kChecksumMark.data(), kChecksumMark.size())) ||
        GetInt(bytes, kChecksumMark.size()) != quint32(records.size()) ||
        GetInt(bytes, int(expected) - 4) != Crc(0, bytes.constData(), expected - 4)) {
        error = QStringLiteral("the checksum record after the files is damaged");
        return false;
    }
    for (int i = 0; i < records.size(); ++i) {
        records[i].HasCrc = true;
        records[i].Crc = GetInt(bytes, kChecksumMark.size() + 4 + 4 * i);
    }
    return true;
}

// A folder name that ends in a space, as no backup written by the program
// holds: the file layer trims it away.
bool HasFolderEndingInSpace(const QString &storedName)
{
    const QStringList parts = storedName.split(u'\\');
    return std::any_of(parts.cbegin(), parts.cend() - 1, [](const QString &part) {
        return !part.isEmpty() && part.back().isSpace();
    });
}

// The first folder on the way from the data folder to a record's file that
// is a link on this computer; empty when there is none. A file written
// through it could land anywhere the link points.
QString LinkOnTheWay(const TRecord &record)
{
    const QString root = WithSlash(record.Header.StoredName.startsWith(u'-') ? KyvTypes::UDPath : KyvTypes::SDPath);
    if (root.isEmpty() || !record.Target.startsWith(root))
        return QString();
    const QStringList parts = record.Target.mid(root.size()).split(u'/');
    QString path = root.chopped(1);
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        path += u'/' + parts[i];
        const QFileInfo info(path);
        if (info.isSymLink())
            return path;
        if (!info.exists())
            break;
    }
    return QString();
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
        if (const QString link = LinkOnTheWay(record); !link.isEmpty()) {
            error = QStringLiteral("record ") + QString::number(i + 1) + QStringLiteral(": <") +
                    record.Header.StoredName + QStringLiteral("> passes through the link <") + link +
                    QStringLiteral(">, which may lead out of the data folders");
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
        record.HeaderAt = at;
        record.DataAt = at + length;
        at = record.DataAt + record.Header.Size;
        if (at > end) {
            error = where + QStringLiteral("<") + record.Header.StoredName + QStringLiteral("> runs past the file's end");
            return false;
        }
        records.append(record);
    }
    return ReadChecksums(file, at, records, error) && CheckTargets(records, error);
}

// A restore is staged in one hidden folder in each data folder (same file
// system as its targets, so that a rename moves a file in), then goes in as
// one set (SafeSave::TFileSet) whose journal lies in the user data folder:
// a kill at any step leaves, once the next start has recovered the journal,
// the installation all old or all restored.
const QLatin1String StagingBaseName(".ValdruneRestore");

QRegularExpression StagingPattern()
{
    return QRegularExpression(QStringLiteral("^\\.ValdruneRestore-(\\d+)-\\d+\\.\\$\\$\\$$"));
}

struct TStaging {
    QString Root;    // the data folder, with "/"
    QString Folder;  // its staging folder, with "/"; empty until made
};

// What one restore stages: the staging folder of each data folder and the
// set of replacements, each a file or the topmost folder that is missing.
struct TRestoreSet {
    TStaging User, Shared;
    SafeSave::TFileSet Set{WithoutSlashOf(KyvTypes::UDPath)};
    QSet<QString> Added;
    QStringList Staged; // every file written, synced before the commit

    static QString WithoutSlashOf(const QString &folder)
    {
        return folder.endsWith(u'/') && folder.size() > 1 ? folder.chopped(1) : folder;
    }
    TStaging &StagingFor(const QString &storedName) { return storedName.startsWith(u'-') ? User : Shared; }
    void RemoveStaging()
    {
        for (TStaging *staging : {&User, &Shared})
            if (!staging->Folder.isEmpty())
                QDir(staging->Folder).removeRecursively();
    }
};

// Makes the staging folder of the user (User) or the shared data folder; a
// data folder that is missing is made as it would be at its first use.
bool MakeStaging(TStaging &staging, bool user, QString &error, QString &cause)
{
    staging.Root = WithSlash(user ? KyvTypes::UDPath : KyvTypes::SDPath);
    const QString folder = SafeSave::TempNameBeside(staging.Root + StagingBaseName);
    const bool made = (user ? PrivateFiles::MakeFolder(staging.Root, &cause)
                            : PrivateFiles::MakeFolders(staging.Root, 0777, &cause)) &&
                      PrivateFiles::MakeFolder(folder, &cause);
    if (!made) {
        error = folder + QStringLiteral(": the folder for the restored files cannot be made (") + cause + u')';
        return false;
    }
    staging.Folder = WithSlash(folder);
    return true;
}

// The staged place of Record and the entry that the set replaces for it:
// the file itself, or the topmost of its folders that does not exist yet
// (moved in whole, so that an undone restore leaves no new folder behind).
bool StagedPlace(TRestoreSet &restore, const TRecord &record, QString &staged, QString &error)
{
    TStaging &staging = restore.StagingFor(record.Header.StoredName);
    if (QString cause; staging.Folder.isEmpty() && !MakeStaging(staging, record.Header.StoredName.startsWith(u'-'), error, cause))
        return false;
    const QString relative = record.Target.mid(staging.Root.size());
    staged = staging.Folder + relative;
    restore.Staged.append(staged);
    QString entry = relative;
    for (QString folder = QFileInfo(relative).path(); folder != QLatin1String(".") && !folder.isEmpty();
         folder = QFileInfo(folder).path())
        if (!QFileInfo(staging.Root + folder).isDir())
            entry = folder;
    if (!restore.Added.contains(staging.Root + entry)) {
        restore.Added.insert(staging.Root + entry);
        restore.Set.Add(staging.Folder + entry, staging.Root + entry);
    }
    if (QString cause; !PrivateFiles::MakeFolders(QFileInfo(staged).path(), 0777, &cause)) {
        error = record.Target + QStringLiteral(": its folder cannot be made (") + cause + u')';
        return false;
    }
    return true;
}

bool StageFile(QFile &backup, const TRecord &record, QByteArray &buffer, TRestoreSet &restore, QString &error)
{
    QString staged;
    if (!StagedPlace(restore, record, staged, error))
        return false;
    QFile out(staged);
    QByteArray header(int(record.DataAt - record.HeaderAt), '\0');
    quint32 crc = 0;
    bool ok = backup.seek(record.HeaderAt) && ReadExactly(backup, header.data(), header.size());
    if (ok)
        crc = Crc(0, header.constData(), header.size());
    // Unbuffered: a write the disk cannot take fails with its reason (a
    // buffer flushed in part loses it).
    ok = ok && out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) &&
         CopyBytes(backup, out, record.Header.Size, buffer, &crc) && out.flush();
    const QString cause = out.error() != QFileDevice::NoError ? out.errorString() : QString();
    out.close();
    if (ok && record.HasCrc && crc != record.Crc) {
        error = record.Target + QStringLiteral(": its copy in the backup is damaged (the checksum of <") +
                record.Header.StoredName + QStringLiteral("> does not match)");
        return false;
    }
    ok = ok && WinSys::SetFileDateTime(staged, record.Header.DateTime);
    if (!ok)
        error = record.Target + QStringLiteral(" could not be written") +
                (cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + u')');
    return ok;
}

// Set-up's launchers and shared-path file at the top of a data folder name
// the installation's folders: restored into another installation they would
// lead it into the old one's. Set-up writes them anew, so they are neither
// backed up nor restored. Larger files are not set-up's.
constexpr qint64 kPathFileLimit = 4096;

// A record of set-up's launchers or shared-path file at the top of a data
// folder: it names the folders of the installation the backup was made in.
bool IsSetUpPathRecord(QFile &backup, const TRecord &record)
{
    const QString rest = record.Header.StoredName.mid(1);
    const QStringList names = Setup2::SetUpPathFileNames();
    if (rest.contains(u'\\') || record.Header.Size > kPathFileLimit ||
        std::none_of(names.cbegin(), names.cend(), [&](const QString &n) { return rest.compare(n, Qt::CaseInsensitive) == 0; }))
        return false;
    QByteArray bytes(record.Header.Size, '\0');
    return backup.seek(record.DataAt) && ReadExactly(backup, bytes.data(), bytes.size()) &&
           Setup2::IsSetUpPathFile(rest, bytes);
}

// "KJV (12 files), Notes.Map": the shared records left out, by their first
// folder.
QString SharedOutline(const QList<TRecord> &records, const QList<int> &left)
{
    QMap<QString, int> tops;
    QStringList order;
    for (int i : left) {
        const QString top = records[i].Header.StoredName.mid(1).section(u'\\', 0, 0);
        const bool folder = records[i].Header.StoredName.mid(1).contains(u'\\');
        const QString key = folder ? top + u'/' : top;
        if (!tops.contains(key))
            order << key;
        ++tops[key];
    }
    QStringList parts;
    for (const QString &key : std::as_const(order))
        parts << (key.endsWith(u'/') ? key.chopped(1) + QStringLiteral(" (") + QString::number(tops[key]) +
                                           (tops[key] == 1 ? QStringLiteral(" file)") : QStringLiteral(" files)"))
                                     : key);
    return parts.join(QStringLiteral(", "));
}

// The records the restore writes, in order. Set-up's path files of the
// installation the backup was made in stay out; so do the shared data
// folder's records when that folder cannot be written (a program started
// without set-up keeps its shared folder where only the system may write),
// as long as the user's own records can be restored. Skipped: what stayed
// out and why; Error: why nothing can be restored.
QList<int> RecordsToRestore(QFile &backup, const QList<TRecord> &records, TRestoreSet &restore, QStringList &skipped,
                            QString &error)
{
    QList<int> user, shared;
    QStringList pathFiles;
    for (int i = 0; i < records.size(); ++i) {
        if (IsSetUpPathRecord(backup, records[i]))
            pathFiles << records[i].Header.StoredName.mid(1) + (records[i].Header.StoredName.startsWith(u'-')
                                                                    ? QStringLiteral(" (user data folder)")
                                                                    : QStringLiteral(" (shared data folder)"));
        else
            (records[i].Header.StoredName.startsWith(u'-') ? user : shared).append(i);
    }
    if (!pathFiles.isEmpty())
        skipped << QStringLiteral("set-up's files that name the folders of the installation the backup was made in; "
                                  "set-up writes this installation's own: ") +
                       pathFiles.join(QStringLiteral(", "));
    QString sharedError, cause;
    if (!shared.isEmpty() && !MakeStaging(restore.Shared, false, sharedError, cause)) {
        if (user.isEmpty()) {
            error = sharedError;
            return {};
        }
        skipped << QString::number(shared.size()) + QStringLiteral(" files of the shared data folder <") +
                       KyvTypes::SDPath + QStringLiteral(">, ") + SharedOutline(records, shared) +
                       QStringLiteral(": that folder cannot be written (") + cause + u')';
        shared.clear();
    }
    QList<int> chosen = user + shared;
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

// The staging folders of restores whose run has ended, in Folder; one that a
// journal still names waits for its recovery.
void RemoveDeadStaging(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    const QDir dir(folder);
    const QStringList named = SafeSave::NamedByJournals(TRestoreSet::WithoutSlashOf(KyvTypes::UDPath));
    const QRegularExpression pattern = StagingPattern();
    for (const QString &name :
         Platform::EntryList(dir, {StagingBaseName + QStringLiteral("*")},
                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch() || SafeSave::ProcessRuns(match.captured(1).toLongLong()))
            continue;
        const QString path = dir.filePath(name);
        if (std::any_of(named.cbegin(), named.cend(), [&](const QString &n) { return n.startsWith(path + u'/'); }))
            continue;
        if (QDir(path).removeRecursively())
            WinSys::StartupLog(QStringLiteral("Restore Valdrune: removed the files of an interrupted restore <") + path +
                               u'>');
    }
}

// Backup files (and their temporary files) kept in the data folders are not
// data: a backup holding the one before would double with every backup.
bool IsBackupFile(const QString &name)
{
    return name.startsWith(BackupBaseName, Qt::CaseInsensitive) &&
           (name.endsWith(QStringLiteral(".KYV"), Qt::CaseInsensitive) || name.endsWith(QStringLiteral(".$$$")));
}

// The request server's secret stays on this computer: a backup file is
// carried and kept elsewhere, and whoever holds the secret can use the
// program's server.
bool IsServerSecret(const QString &path)
{
    return !KyvTypes::UDPath.isEmpty() &&
           path.compare(WithSlash(KyvTypes::UDPath) + QStringLiteral("Server.Secret"), Qt::CaseInsensitive) == 0;
}

// A file of set-up's at the top of Folder.
bool IsSetUpPathFileIn(const QString &folder, const QString &path)
{
    const QFileInfo info(path);
    if (QDir::cleanPath(info.path()) != QDir::cleanPath(folder) || info.size() > kPathFileLimit)
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && Setup2::IsSetUpPathFile(info.fileName(), file.readAll());
}

void AddTree(const QString &folder, QStringList &files)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!IsBackupFile(it.fileName()) && !IsServerSecret(path) && !IsSetUpPathFileIn(folder, path))
            found.append(path);
    }
    std::sort(found.begin(), found.end());
    files += found;
}

} // namespace

QString GetBackupPathAndFilename(const QString &path, const QDateTime &now)
{
    // A backup file the user renamed is still the file named, never a folder.
    if (path.contains(BackupBaseName, Qt::CaseInsensitive) || QFileInfo(path).isFile())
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
    // "-" (user data) or "+" (shared data) says where a record goes; a name
    // without either is refused, never read with its first letter dropped.
    if (!storedName.startsWith(u'-') && !storedName.startsWith(u'+'))
        return QString();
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
    if (QString cause; !PrivateFiles::MakeFolder(WinSys::ExtractFilePath(result.File), &cause))
        return Failed(result, WinSys::ExtractFilePath(result.File) + QStringLiteral(" cannot be made (") + cause + u')');
    // A backup killed halfway left its temporary file (of the size of the
    // whole installation) beside its target.
    SafeSave::RemoveDeadRunTemps(WinSys::ExtractFilePath(result.File), BackupBaseName, false);
    const QString temp = SafeSave::TempNameBeside(result.File);
    QFile backup(temp);
    // Unbuffered, as a restored file: a full disk fails the write that meets
    // it, with the system's reason. The backup holds the user's notes and
    // settings: only the user's account may read it.
    if (!backup.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered, PrivateFiles::kFileMode))
        return Failed(result, QStringLiteral("Backup Open Error <") + result.File + QStringLiteral("> (") +
                                  backup.errorString() + u')');
    QByteArray count;
    PutInt(count, quint32(files.size()));
    QString error;
    bool ok = WriteExactly(backup, count);
    if (!ok)
        error = QStringLiteral("Backup Header Write Error <") + result.File + QStringLiteral("> (") +
                backup.errorString() + u')';
    QByteArray buffer(kCopyBuffer, '\0');
    QList<quint32> crcs;
    for (int i = 0; ok && i < files.size(); ++i) {
        if (!Report(progress, i, int(files.size()))) {
            ok = false;
            error = QStringLiteral("Backup cancelled <") + result.File + u'>';
            break;
        }
        quint32 crc = 0;
        ok = WriteFileToBackup(backup, result.File, files[i], buffer, crc, error);
        crcs.append(crc);
    }
    if (ok) {
        const QByteArray checksums = EncodeChecksums(crcs);
        ok = WriteExactly(backup, checksums);
        if (!ok)
            error = BackupWriteError(result.File, backup);
    }
    backup.close();
    // The backup is on the disk before it takes its name.
    if (QString failed; ok && !SafeSave::FlushWritten({temp}, failed)) {
        ok = false;
        error = result.File + QStringLiteral(" could not be written to the disk");
    }
    if (ok)
        PrivateFiles::KeepToOwner(WinSys::ResolveFileName(result.File));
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

bool AskRestoreUnchecked(const QString &file)
{
    Platform::TDialogRequest request;
    request.Type = Platform::TDialogType::Confirmation;
    request.Caption = QStringLiteral("Restore Valdrune");
    request.Text = QStringLiteral("The backup <") + file +
                   QStringLiteral("> has no checksums. A backup of an older release has none; so has a backup "
                                  "whose end was cut off, and a damaged file cannot be told from a sound one.\n\n"
                                  "Restore it unchecked?");
    request.Buttons = Platform::dbYes | Platform::dbNo;
    request.DefaultButton = Platform::dbNo;
    return Platform::Dialogs().Show(request) == Platform::dbYes;
}

void RecoverInterruptedRestore()
{
    if (KyvTypes::UDPath.isEmpty())
        return;
    SafeSave::RecoverFileSets(TRestoreSet::WithoutSlashOf(KyvTypes::UDPath));
    RemoveDeadStaging(KyvTypes::UDPath);
    RemoveDeadStaging(KyvTypes::SDPath);
}

TRunResult RestoreTarget(const QString &file, const TProgress &progress, const TAcceptUnchecked &acceptUnchecked)
{
    TRunResult result;
    result.File = file;
    QFile backup(file);
    if (!backup.open(QIODevice::ReadOnly))
        return Failed(result, file + QStringLiteral(" cannot be opened (") + backup.errorString() + u')');
    QList<TRecord> records;
    QString error;
    if (!ReadRecords(backup, records, error))
        return Failed(result, file + QStringLiteral(": ") + error);
    // Without its checksum record a backup may be one of an older release,
    // or one whose end was cut off with the record: the user decides.
    if (!records.isEmpty() && !records.first().HasCrc && !(acceptUnchecked && acceptUnchecked(file)))
        return Failed(result, file + QStringLiteral(": the backup has no checksum record (it was written by an older "
                                                    "release, or its end was cut off); it was not restored"));
    RecoverInterruptedRestore();
    // Every file is written beside the data first; the data folders change
    // only when the whole backup is staged, in one set.
    QByteArray buffer(kCopyBuffer, '\0');
    TRestoreSet restore;
    const auto stop = [&](const QString &why) {
        restore.RemoveStaging();
        result.Files = 0;
        return Failed(result, file + QStringLiteral(": ") + why);
    };
    const QList<int> chosen = RecordsToRestore(backup, records, restore, result.Skipped, error);
    if (!error.isEmpty())
        return stop(error);
    for (int i = 0; i < chosen.size(); ++i) {
        if (!Report(progress, i, int(chosen.size())))
            return stop(QStringLiteral("restore cancelled"));
        if (!StageFile(backup, records[chosen[i]], buffer, restore, error))
            return stop(error);
    }
    // The commit mark must never reach the disk before the bytes it commits
    // (each data folder may lie on a file system of its own).
    for (const TStaging *staging : {&restore.User, &restore.Shared}) {
        QStringList written;
        for (const QString &path : std::as_const(restore.Staged))
            if (!staging->Folder.isEmpty() && path.startsWith(staging->Folder))
                written.append(path);
        if (QString failed; !SafeSave::FlushWritten(written, failed))
            return stop(failed + QStringLiteral(" could not be written to the disk"));
    }
    if (!restore.Set.Commit()) {
        const QString cause = Platform::SystemErrorText(Platform::GetLastError());
        return stop(QStringLiteral("the restored files could not be put in place") +
                    (cause.isEmpty() ? QString() : QStringLiteral(" (") + cause + u')') +
                    QStringLiteral("; the installation is as it was"));
    }
    if (!restore.Set.Finish())
        WinSys::StartupLog(QStringLiteral("Restore Valdrune: the replaced files could not all be removed; "
                                          "the next start does"));
    restore.RemoveStaging();
    result.Files = int(chosen.size());
    Report(progress, int(chosen.size()), int(chosen.size()));
    for (const QString &skipped : std::as_const(result.Skipped))
        WinSys::StartupLog(QStringLiteral("Restore Valdrune: not restored: ") + skipped);
    result.Ok = true;
    return result;
}

} // namespace BackupRestoreKYVOnComputer
