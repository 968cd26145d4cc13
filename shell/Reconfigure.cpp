/*
 * Keeps a list of folders as numbered entries in one section of the user's ini file. A load looks
 * for the older text file first and, if it exists, takes the list from there and saves it at once.
 * Otherwise it reads keys from 0 upwards.
 */
#include "shell/Reconfigure.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "shell/Configur.h"
#include "shell/MemIniFile.h"

#include <QFile>

namespace Reconfigure {

namespace {

// The old list file's lines, CRLF or LF, blank lines left out.
QStringList ReadOldList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // Splitting at LF leaves a CR at the end of CRLF lines; trimmed() removes it.
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

} // namespace

void LoadAdditionalKYVDirectories(QStringList &Lines)
{
    const QString oldList = KyvTypes::UDPath + OldListName;
    if (QFile::exists(oldList)) {
        Lines = ReadOldList(oldList);
        // The old file goes only once its folders are safely in User.Ini.
        if (SaveAdditionalKYVDirectories(Lines) && !WinSys::FileDelete(oldList, true))
            WinSys::StartupLog(QStringLiteral("Reconfigure: unable to delete <") + oldList + QLatin1Char('>'));
        // The lines just read are the result even when the save failed; the old file then stays
        // and the next load tries the move again.
        return;
    }
    Lines.clear();
    const TMemIniFile ini(Configur::UserConfigurationFileName());
    for (int key = 0;; ++key) {
        const QString folder = ini.ReadString(Section, QString::number(key), QString());
        if (folder.isEmpty())
            break;
        Lines << folder;
    }
}

bool SaveAdditionalKYVDirectories(const QStringList &Lines)
{
    TMemIniFile ini(Configur::UserConfigurationFileName());
    // Without this, a list cut from three folders to one would leave keys 1 and 2 behind, and the
    // next load would read them back.
    ini.EraseSection(Section);
    for (qsizetype i = 0; i < Lines.size(); ++i)
        ini.WriteString(Section, QString::number(i), Lines[i]);
    if (ini.UpdateFile())
        return true;
    IOLib::SignalContinue(QStringLiteral("Reconfigure: Unable to save configuration file <") + ini.FileName() +
                          QStringLiteral("> ") + Configur::SaveFailureReason());
    return false;
}

} // namespace Reconfigure
