// Module backup dates: the archive's last-write time against the content's.
#include "engine/ModuleBackupDates.h"

#include "core/IOLibFileDates.h"
#include "core/IOLibSignal.h"
#include "core/WinSysFiles.h"
#include "engine/BibleCtlSelection.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace ModuleBackupDates {

namespace {

const QString NoDate = QStringLiteral("00000000");

QString InFolder(const QString &folder, const QString &name)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The abbreviation of (NoteType, NotePtr), the catalogue's selection kept;
// empty when the module is unknown.
bool Find(TNoteType noteType, TNotePtr notePtr, QString &abbr, QString &contentFile)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    const TKeptSelection kept(*catalogue);
    const bool found = catalogue->FindModuleType(noteType, notePtr);
    if (found) {
        abbr = catalogue->GetModuleAbr();
        contentFile = catalogue->GetModuleDBCode() == dbBinary
                          ? InFolder(catalogue->GetModulePath(), QStringLiteral("Tokens.Dat"))
                          : catalogue->GetModuleNoteControlFile(noteType);
    }
    return found;
}

} // namespace

QString GetBackupFileForModule(TNoteType noteType, TNotePtr notePtr, const QString &folder)
{
    QString abbr, content;
    if (!Find(noteType, notePtr, abbr, content))
        return QString();
    for (const char *extension : {".801", ".101"}) {
        const QString archive = InFolder(folder, abbr + QLatin1String(extension));
        if (QFileInfo::exists(archive))
            return archive;
    }
    return QString();
}

QString GetModuleControlPath(TNoteType noteType, TNotePtr notePtr)
{
    QString abbr, content;
    return Find(noteType, notePtr, abbr, content) ? content : QString();
}

bool IsBackupRestoreRequired(TNoteType noteType, TNotePtr notePtr, const QString &folder)
{
    const QString archive = GetBackupFileForModule(noteType, notePtr, folder);
    if (archive.isEmpty())
        return true;
    const QString contentDate = IOLib::FileCreationDateEx(GetModuleControlPath(noteType, notePtr));
    if (contentDate == NoDate || contentDate != IOLib::FileCreationDateEx(archive))
        return true;
    if (KyvTypes::Userlevel(ulDeveloper))
        IOLib::SignalContinue(QStringLiteral("Backup/Restore not required for ") + folder);
    return false;
}

void SetBackupDateForBackupFile(const QString &extraFile, TNoteType noteType, TNotePtr notePtr,
                                const QString &folder)
{
    // The time comes from a file written now, so that the archive carries
    // the clock of the drive it lies on.
    const QString temporary = InFolder(folder, IOLib::GetTempFileName(QStringLiteral("TmpFileName"),
                                                                      QStringLiteral("SetBackupDateForBackupFile")));
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.close();
    const quint32 now = WinSys::GetFileDateTime(temporary);
    const QString archive = GetBackupFileForModule(noteType, notePtr, folder);
    if (!archive.isEmpty())
        WinSys::SetFileDateTime(archive, now);
    if (!extraFile.isEmpty())
        WinSys::SetFileDateTime(extraFile, now);
    QFile::remove(temporary);
}

void SetBackupDateForNoteSet(TNoteType noteType, TNotePtr notePtr)
{
    // Only the time is renewed: loading and saving the file as lines could
    // change its bytes (line ends, encoding), which a backup must never do.
    const QString content = GetModuleControlPath(noteType, notePtr);
    if (content.isEmpty() || !QFileInfo::exists(content))
        return;
    QFile file(content);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
}

} // namespace ModuleBackupDates
