/*
 * Connects the version record to the rest of the program through replaceable hooks, and decides
 * which record counts as current. InstallHooks points the hooks at the small adapters defined
 * here, and ResetHooks resets the same set. CurrentVersion tries a chain of nested scopes before
 * its hook. Folder dates, file names and saving bypass the hooks.
 */
#include "engine/BibleDatServices.h"

#include "engine/BibleFil.h"
#include "engine/DLLVrsn.h"
#include "engine/Legacy.h"

#include "core/HookGroup.h"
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

#include <initializer_list>

namespace BibleDatServices {

void ReportContinue(const QString &text) { IOLib::SignalContinue(text); }
void LogLine(const QString &text) { WinSys::StartupLog(text); }
void AddUnsupported(const QString &text) { KyvTypes::UnsupportedModules += text; }
// Category 0 counts as valid and only a negative result is refused, so a plain conversion to bool
// would not do.
bool IsMessageFileCategory(int category) { return Msgs::IsValidCategory(category) >= 0; }
bool LoadOldFormat(TDBControl &control, const QString &folder) { return Legacy::LoadLegacyVersion(control, folder); }

void SaveToDebugFolder(const QString &name, const QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    StrngLst::SaveToFile(list, debug::DebugPathAndFileName(name), false);
}

void ReportMessage(int messageId, const QString &argument) { Msgs::ErrMsgRtn(messageId, argument); }

THooks &Hooks()
{
    // Built on the first call, so static initialisers in other units can use the hooks whatever
    // order they run in.
    static THooks hooks;
    return hooks;
}
namespace {
const Services::THookGroup BibleDatHooksGroup([] { Hooks(); });
// The innermost scope alive; nullptr when none.
const TCurrentVersionScope *InnermostVersionScope = nullptr;
} // namespace

void ResetHooks()
{
    THooks &hooks = Hooks();
    // The list is kept by hand: a hook added to InstallHooks needs an entry here too, or a reset
    // passes it by.
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &hooks.SignalContinue, &hooks.StartupLog, &hooks.AddUnsupportedModule, &hooks.IsValidCategory,
             &hooks.LoadLegacyVersion, &hooks.SaveDebugList, &hooks.ErrMsgRtn, &hooks.CurrentVersion})
        hook->Reset();
}

void InstallHooks()
{
    THooks &hooks = Hooks();
    hooks.SignalContinue.Set(&ReportContinue);
    hooks.StartupLog.Set(&LogLine);
    hooks.AddUnsupportedModule.Set(&AddUnsupported);
    hooks.IsValidCategory.Set(&IsMessageFileCategory);
    hooks.LoadLegacyVersion.Set(&LoadOldFormat);
    hooks.SaveDebugList.Set(&SaveToDebugFolder);
    hooks.ErrMsgRtn.Set(&ReportMessage);
    hooks.CurrentVersion.Set([]() -> const TDBControl * {
        // MdsPtr is read at each call, not at installation, so the answer follows a change of the
        // engine's module.
        return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version.get() : nullptr;
    });
}

const TDBControl *CurrentVersion()
{
    // The test is on the scope, not its record: a scope made with nullptr hides the engine's
    // module and gives nullptr.
    if (InnermostVersionScope)
        return InnermostVersionScope->version_;
    return Hooks().CurrentVersion();
}

TCurrentVersionScope::TCurrentVersionScope(const TDBControl *version) : previous_(InnermostVersionScope), version_(version)
{
    InnermostVersionScope = this;
}

// Scopes must end in reverse order of creation: with A and then B alive, ending B makes A the
// innermost again.
TCurrentVersionScope::~TCurrentVersionScope() { InnermostVersionScope = previous_; }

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
