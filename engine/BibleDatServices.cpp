#include "engine/BibleDatServices.h"

#include "engine/BibleFil.h"
#include "engine/Legacy.h"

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
    hooks.LoadLegacyVersion = [](TDBControl &control, const QString &folder) {
        return Legacy::LoadLegacyVersion(control, folder);
    };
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
    return BibleFil::GetModuleLastAccessDateForBinaryModulePath(path, errors, userCompiled);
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
