#include "install/DeleteHD.h"

#include "core/CommonScreen.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "install/Setup2.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace DeleteHD {

namespace {

void ToTrash(const QString &path)
{
    const bool moved = WinSys::SysSendToRecycleBin(path);
    WinSys::StartupLog(QStringLiteral("DeleteHD.DeleteModule ") + (moved ? QStringLiteral("Moved to recycle bin <") : QStringLiteral("*NOT* moved to recycle bin <")) +
                       path + u'>');
}

} // namespace

bool DeleteModule(const QString &Abbr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || Abbr.isEmpty() || !catalogue->FindActiveModule(Abbr))
        return false;
    QString path = catalogue->GetModulePath();
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const TDataBaseType storage = catalogue->GetModuleDBCode();
    const QFileInfo module(path);
    const QString parent = module.absolutePath();
    const QString name = module.fileName();
    if (QFileInfo(path + QStringLiteral(".Map")).isFile())
        ToTrash(path + QStringLiteral(".Map"));
    if (storage == dbText) {
        const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral("[0-9]{2}$"),
                                     QRegularExpression::CaseInsensitiveOption);
        for (const QString &entry : QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (own.match(entry).hasMatch())
                ToTrash(parent + u'/' + entry);
    } else if (storage == dbBinary && module.isDir()) {
        ToTrash(path);
    }
    catalogue->SetModuleHeader(mhInactiveHeader);
    catalogue->EndAccess();
    // The folder that held it goes when empty, never one of the program's own.
    const QString held = parent + u'/';
    if (held != KyvTypes::HDPath && held != KyvTypes::UDPath && held != KyvTypes::SDPath)
        QDir().rmdir(parent);
    return true;
}

void DeleteModuleShutDown()
{
    if (TBibleCtl *catalogue = BibleFil::BibleCtl) {
        catalogue->DeleteInactiveEntries();
        if (!KyvTypes::UDPath.isEmpty() && !catalogue->FileSave(KyvTypes::UDPath))
            WinSys::StartupLog(QStringLiteral("DeleteHD.DeleteModuleShutDown: catalogue not saved <") + KyvTypes::UDPath + u'>');
    }
    Setup2::ReconfigureSharedPath();
    Msgs::ErrMsgRtn(Msgs::WarningDeleteItemsFromHardDrive, QString());
    Common::ShutDownProgram();
}

void DeleteModuleAndShutDown(const QString &Abbr)
{
    if (!DeleteModule(Abbr))
        WinSys::StartupLog(QStringLiteral("DeleteHD.DeleteModuleAndShutDown: no active module <") + Abbr + u'>');
    DeleteModuleShutDown();
}

} // namespace DeleteHD
