#include "engine/BibleDatServices.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/Msgs.h"
#include "core/UniCode.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/debug.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace BibleDatServices {

namespace {

THooks DefaultHooks()
{
    THooks hooks;
    hooks.SignalContinue = [](const QString &text) { IOLib::SignalContinue(text); };
    hooks.StartupLog = [](const QString &text) { WinSys::StartupLog(text); };
    hooks.AddUnsupportedModule = [](const QString &text) { KyvTypes::UnsupportedModules += text; };
    hooks.IsValidCategory = [](int category) { return Msgs::IsValidCategory(category) >= 0; };
    hooks.IsPocketPCExist = [] { return false; };
    hooks.LoadLegacyVersion = [](TDBControl &, const QString &) { return false; };
    hooks.SaveDebugList = [](const QString &name, const QStringList &lines) {
        TStringList list;
        list.SetLines(lines);
        StrngLst::SaveToFile(list, debug::DebugPathAndFileName(name), false);
    };
    hooks.ErrMsgRtn = [](int messageId, const QString &argument) { Msgs::ErrMsgRtn(messageId, argument); };
    hooks.ModuleDateForBinaryModulePath = &ModuleDateOfFolder;
    hooks.CurrentVersion = []() -> const TDBControl * { return nullptr; };
    return hooks;
}

} // namespace

THooks &Hooks()
{
    static THooks hooks = DefaultHooks();
    return hooks;
}

void ResetHooks()
{
    Hooks() = DefaultHooks();
}

QString ModuleDateOfFolder(const QString &path, int errors, bool userCompiled)
{
    const QDir folder(path);
    const QString folderName = QFileInfo(QDir::cleanPath(path)).fileName();
    QDate newest;
    for (const QFileInfo &file : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString name = file.fileName();
        const bool record = UniCode::SysSameText(name, "Version.Dat") || UniCode::SysSameText(name, "Version.Ext") ||
                            UniCode::SysSameText(name, "TextOpt.Dat");
        const bool namedLikeFolder =
            UniCode::SysSameText(name, folderName) || UniCode::SysSameText(file.completeBaseName(), folderName);
        if (record || namedLikeFolder)
            continue;
        const QDate date = file.lastModified().date();
        if (!newest.isValid() || date > newest)
            newest = date;
    }
    QString text = newest.isValid() ? newest.toString(QStringLiteral("yyyy/MM/dd")) : QString();
    if (errors > 10)
        text += ",Errors=" + QString::number(errors);
    if (userCompiled)
        text += ",User";
    return text.trimmed();
}

QString ResolveFileName(const QString &folder, const QString &name)
{
    return WinSys::ResolveFileName(folder + name);
}

bool SaveFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    return SafeSave::ReplaceFile(fileName, bytes);
}

} // namespace BibleDatServices
