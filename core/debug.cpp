/*
 * Chooses the folder for debug files once at start-up and writes dumps of strings and form
 * messages there. InitializationDebug sets debugFolder, which the path and dump routines then
 * read, so it has to run before them and after KyvTypes::UDPath has its value. Dumps are extended
 * by loading the old lines, adding the new ones and saving everything again.
 */
#include "core/debug.h"

#include "core/Common.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace debug {

namespace {

// Either empty or ending in "/", so file names are appended to it directly. It is empty before
// InitializationDebug and after FinalizationDebug.
QString debugFolder;

QString WithSeparator(const QString &folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool IsWritableFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // Opening a real file for writing is the test, since a folder that exists may still refuse new
    // files. The probe is removed again at once.
    QFile probe(WithSeparator(folder) + QStringLiteral("~WriteTest.$$$"));
    const bool ok = probe.open(QIODevice::WriteOnly);
    probe.remove();
    return ok;
}

QStringList LoadLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // SaveLines ends every line with a break, so the split leaves an empty last element. Without
    // dropping it, each load and save would add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A dump that cannot be saved is named in the start-up log.
void SaveLines(const QString &path, const QStringList &lines, const char *routine)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += (line + QStringLiteral("\r\n")).toUtf8();
    if (!SafeSave::ReplaceFile(path, bytes))
        WinSys::StartupLog(QLatin1String(routine) + QStringLiteral(" Save failed for path <") + path +
                           QLatin1Char('>'));
}

} // namespace

void InitializationDebug()
{
    debugFolder = WithSeparator(KyvTypes::UDPath);
    const QString developer = KyvTypes::IsMyComputer() ? DeveloperDebugFolder() : QString();
    if (!developer.isEmpty()) {
        // The developer's folder replaces the default only if it can be written; otherwise the
        // default set above stays and the user is told.
        if (IsWritableFolder(developer))
            debugFolder = developer;
        else
            IOLib::SignalContinueWarning(QStringLiteral("debug.InitializationDebug: The debug folder <") + developer +
                                         QStringLiteral("> cannot be written; debug files are saved in <") +
                                         debugFolder + QStringLiteral("> instead."));
    }
    // With an empty folder the names below would be relative, and files in the current directory
    // would be deleted.
    if (debugFolder.isEmpty())
        return;
    for (const char *name : {"Debug.Txt", "Debug.Log", "Component.Txt"})
        QFile::remove(debugFolder + QLatin1String(name));
}

void FinalizationDebug() { debugFolder.clear(); }

QString DebugFolder() { return debugFolder; }

QString DebugPathAndFileName(const QString &Name)
{
    // Any folder in Name is dropped, so "C:\x\a.txt" and "a.txt" lead to the same debug file.
    return debugFolder + QFileInfo(QDir::fromNativeSeparators(Name)).fileName();
}

bool IsDebugPath(const QString &FileName)
{
    if (debugFolder.isEmpty())
        return false;
    // Both sides end in "/" here, so only files directly in the debug folder match, not those in
    // its subfolders.
    const QString folder = WithSeparator(QFileInfo(QDir::fromNativeSeparators(FileName)).path());
    return folder.compare(debugFolder, Qt::CaseInsensitive) == 0;
}

QString DeveloperWorkPath()
{
    QString folder = QDir::fromNativeSeparators(
        Services::ShellQueries.IniRegistryRead(QStringLiteral("DeveloperWorkFolder")).trimmed());
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString DeveloperDebugFolder()
{
    const QString work = DeveloperWorkPath();
    return work.isEmpty() ? QString() : work + QStringLiteral("Debug/");
}

bool DebugMode() { return MdiForm && MdiForm->DebugFlg; }

void DebugMsg(const QString &Text) { WinSys::StartupLog(Text); }

// Adding 1000 and cutting the first digit pads with zeros: 7 becomes 1007 and then "007". This
// gives three digits for 0 to 999.
QString DumpInt(int N) { return QString::number(N + 1000).mid(1); }

void DumpStrings(const QString &Title, const QStringList &Lines)
{
    QStringList dump = LoadLines(debugFolder + QStringLiteral("Debug.Txt"));
    dump << QStringLiteral("***") << Title << QString();
    for (int i = 0; i < Lines.size(); ++i) {
        QString wrapped = Common::WrapLine(Lines[i], 120);
        // Continuation lines are indented, so only the first line of an entry starts with its
        // number.
        wrapped.replace(QStringLiteral("\r\n"), QStringLiteral("\r\n    "));
        dump << DumpInt(i) + QStringLiteral(" <") + wrapped + QLatin1Char('>');
    }
    SaveLines(debugFolder + QStringLiteral("Debug.Txt") + Title, dump, "debug.DumpStrings");
}

void DumpFormMsg(const QString &Text)
{
    const QString path = debugFolder + QStringLiteral("Component.Txt");
    QStringList lines = LoadLines(path);
    lines << QStringLiteral("*** ") + Text;
    SaveLines(path, lines, "debug.DumpFormMsg");
}

bool CopyStartupLogFileToDesktop()
{
    const QString source = WithSeparator(KyvTypes::UDPath) + QStringLiteral("Startup.Log");
    const QString target = Platform::SpecialFolders::DesktopFolder() + QStringLiteral("/Startup.Log");
    // Tested before the old copy is removed, so a missing log leaves the copy on the desktop
    // alone.
    if (!QFileInfo::exists(source))
        return false;
    // QFile::copy does not overwrite an existing file, so the old copy has to go first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

} // namespace debug
