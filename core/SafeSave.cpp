#include "core/SafeSave.h"

#include "core/IOLibFileDates.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "platform/FileApi.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace SafeSave {

namespace {

bool KeepBackup(const QString &target, const QString &backup)
{
    QFile::remove(backup);
    // A second name for the old file: the target itself stays in place.
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    return QFile::copy(target, backup);
}

} // namespace

QString TempNameBeside(const QString &target)
{
    const QString name = IOLib::GetTempFileName(target, QStringLiteral("SafeSave.TempNameBeside"));
    return WinSys::PathCombine(WinSys::ExtractFilePath(target), name);
}

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    const Platform::FileHandle handle = Platform::OpenFile(path, Platform::FileAccess::Write,
                                                           Platform::FileShare::Exclusive,
                                                           Platform::FileDisposition::CreateAlways);
    if (handle == Platform::kInvalidHandle)
        return false;
    bool written = true;
    for (qsizetype at = 0; written && at < bytes.size(); at += kWriteBlock) {
        const qint64 count = qMin<qint64>(kWriteBlock, bytes.size() - at);
        written = Platform::WriteFile(handle, bytes.constData() + at, count) == count;
    }
    written = written && Platform::FlushFile(handle);
    written = Platform::CloseFile(handle) && written;
    if (!written)
        Platform::DeleteFile(path);
    return written;
}

namespace {

bool swapIntoPlace(const QString &temp, const QString &target, bool keepBackup)
{
    const QString existing = WinSys::ResolveFileName(target);
    const bool hadTarget = QFileInfo(existing).isFile();
    const QString destination = hadTarget ? existing : WinSys::ResolveFolderOf(target);
    const QString backup = destination + QStringLiteral(".Bak");
    const bool backedUp = hadTarget && KeepBackup(destination, backup);
    if (keepBackup && hadTarget && !backedUp) {
        WinSys::FileDelete(temp, false);
        return false;
    }
    const bool moved = WinSys::SysMoveFileEx(temp, destination);
    if (moved) {
        if (backedUp && !keepBackup)
            QFile::remove(backup);
        // The name on disk takes the spelling asked for.
        WinSys::FileCreateCaseSensitiveFileName(target);
        return true;
    }
    WinSys::FileDelete(temp, false);
    if (backedUp) {
        if (QFileInfo(destination).isFile())
            QFile::remove(backup);
        else
            WinSys::SysMoveFileEx(backup, destination);
    }
    return false;
}

} // namespace

bool SwapIntoPlace(const QString &temp, const QString &target)
{
    return swapIntoPlace(temp, target, false);
}

bool SwapIntoPlaceKeepingBackup(const QString &temp, const QString &target)
{
    return swapIntoPlace(temp, target, true);
}

bool ReplaceFile(const QString &target, const QByteArray &bytes)
{
    const QString temp = TempNameBeside(target);
    return WriteWholeFile(temp, bytes) && SwapIntoPlace(temp, target);
}

} // namespace SafeSave
