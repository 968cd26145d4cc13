/*
 * Mirrors saved notes to a folder on a removable volume. MemoryStickOpen looks the folder up,
 * stores it in the path shared through MemoryStickPath and deletes surplus copies; MemoryStickSave
 * then writes to that path without searching again. Saving deletes no old copies, so their number
 * can exceed the limit until the next opening.
 */
#include "notes/BasicEdMemoryStick.h"

#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/StrngLstFiles.h"
#include "platform/RemovableVolumes.h"
#include "platform/StringList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace BasicEd {

namespace {

// A folder takes a file: a probe is written and deleted.
bool IsWritableFolder(const QString &Folder)
{
    // An existing folder may still refuse writes, which only a real write shows. Folder has to end
    // in "/", as the name is appended directly.
    const QString probe = Folder + QStringLiteral("KyvWriteTest.$$$");
    if (!SafeSave::WriteNewFile(probe, QByteArrayLiteral("test")))
        return false;
    QFile::remove(probe);
    return true;
}

} // namespace

QString MemoryStickSavePath()
{
    if (!KyvTypes::Opt.EditorAutoMemoryStickSave)
        return QString();
    for (const QString &root : Platform::RemovableVolumes::MountedVolumes()) {
        const QString folder = root + MemoryStickFolderName + QLatin1Char('/');
        if (QFileInfo(folder).isDir() && IsWritableFolder(folder))
            return folder;
    }
    return QString();
}

QString MemoryStickCopyName(const QString &NoteFile)
{
    // The full path keeps notes of the same name in different folders apart: "/home/t00050"
    // becomes "«home«t00050". Saving a note again yields the same name.
    QString name = QDir::fromNativeSeparators(QFileInfo(NoteFile).absoluteFilePath());
    name.replace(QLatin1Char(':'), QChar(u'»'));
    name.replace(QLatin1Char('/'), QChar(u'«'));
    return name;
}

bool IsMemoryStickCopyName(const QString &FileName)
{
    // A full path begins at the root: the name begins with its separator.
    return FileName.size() > 1 && FileName.startsWith(QChar(u'«')) && !FileName.contains(QLatin1Char('/'));
}

void MemoryStickCleanup(const QString &Path)
{
    if (Path.isEmpty())
        return;
    struct TCopy {
        // The modification time in digits of fixed width, then the file name: text order is time
        // order, and equal times still sort the same way.
        QString Key;
        QString File;
    };
    QList<TCopy> copies;
    const QFileInfoList files = QDir(Path).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files)
        if (IsMemoryStickCopyName(file.fileName()))
            copies.append({file.lastModified().toString(QStringLiteral("yyyyMMddhhmmss.zzz")) + file.fileName(),
                           file.absoluteFilePath()});
    if (copies.size() <= MemoryStickCopiesKept)
        return;
    std::sort(copies.begin(), copies.end(), [](const TCopy &a, const TCopy &b) { return a.Key < b.Key; });
    for (qsizetype i = 0; i < copies.size() - MemoryStickCopiesKept; ++i)
        QFile::remove(copies[i].File);
}

QString &MemoryStickPath()
{
    static QString path;
    return path;
}

void MemoryStickOpen()
{
    MemoryStickPath() = MemoryStickSavePath();
    MemoryStickCleanup(MemoryStickPath());
}

bool MemoryStickSave(const QString &NoteFile, const QStringList &Lines)
{
    QString &path = MemoryStickPath();
    if (path.isEmpty() || NoteFile.isEmpty())
        return false;
    // The volume can be gone since the folder was found. Clearing the shared path stops further
    // attempts until MemoryStickOpen finds a folder again.
    if (!QFileInfo(path).isDir()) {
        path.clear();
        return false;
    }
    TStringList copy;
    copy.SetLines(Lines);
    return StrngLst::SaveToFile(copy, path + MemoryStickCopyName(NoteFile), false);
}

} // namespace BasicEd
