/*
 * Takes a note set's map and a module's desktop file out of the control folder and puts them where
 * they belong, each by reading the file whole, replacing the target and then removing the source.
 * The two moves do not depend on each other; the result is false if either fails.
 */
#include "install/RestoreModuleFiles.h"

#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Restore {

namespace {

QString WithSlash(const QString &folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// Moves Source to Target through a whole new file; the source stays when the
// copy cannot be made, so a failure loses nothing.
bool MoveWhole(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        WinSys::StartupLog(QStringLiteral("Restore.CopyModuleDeskTopAndNoteMap: cannot read <") + source + u'>');
        return false;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !SafeSave::ReplaceFile(target, bytes)) {
        WinSys::StartupLog(QStringLiteral("Restore.CopyModuleDeskTopAndNoteMap: cannot write <") + target + u'>');
        return false;
    }
    QFile::remove(source);
    return true;
}

} // namespace

bool CopyModuleDeskTopAndNoteMap(const QString &Name, const QString &ControlFolder, TNoteType NoteType)
{
    const QString folder = WithSlash(ControlFolder);
    bool whole = true;
    if (NoteType == NTS) {
        const QString map = WinSys::ResolveFileName(folder + Name + QStringLiteral(".Map"));
        if (QFileInfo(map).isFile()) {
            QDir parent(folder);
            // With ControlFolder "/a/b/" and Name "X" this goes from "/a/b" up to "/a", so the map
            // ends as "/a/X.Map".
            parent.cdUp();
            whole = MoveWhole(map, WithSlash(parent.absolutePath()) + Name + QStringLiteral(".Map")) && whole;
        }
    }
    const QString desktop = Services::Shell.GetDeskTopPathAndFileName(Name);
    const QString restored = WinSys::ResolveFileName(folder + QFileInfo(desktop).fileName());
    // MoveWhole stands left of && so that the desktop is still moved when the map failed.
    if (!desktop.isEmpty() && QFileInfo(restored).isFile())
        whole = MoveWhole(restored, desktop) && whole;
    return whole;
}

} // namespace Restore
