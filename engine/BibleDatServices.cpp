#include "engine/BibleDatServices.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/debug.h"

#include <QSaveFile>

namespace BibleDatServices {

namespace {

THooks DefaultHooks()
{
    THooks hooks;
    hooks.SignalContinue = [](const QString &text) { IOLib::SignalContinue(text); };
    hooks.StartupLog = [](const QString &text) { WinSys::StartupLog(text); };
    hooks.AddUnsupportedModule = [](const QString &text) { KyvTypes::UnsupportedModules += text; };
    hooks.IsValidCategory = [](int category) { return category >= 0 && category <= 999; };
    hooks.IsPocketPCExist = [] { return false; };
    hooks.LoadLegacyVersion = [](TDBControl &, const QString &) { return false; };
    hooks.SaveDebugList = [](const QString &name, const QStringList &lines) {
        TStringList list;
        list.SetLines(lines);
        StrngLst::SaveToFile(list, debug::DebugPathAndFileName(name), false);
    };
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

TModuleCode ConvertTextModuleCodeToModuleCode(TModuleCode code)
{
    switch (code) {
    case mcTopics:
        return mcBook;
    case mcBibleText:
        return mcBible;
    case mcNonStdBibleText:
        return mcNonStdBible;
    case mcApocryphaText:
        return mcApocrypha;
    case mcKoranText:
        return mcKoran;
    default:
        return code;
    }
}

QString ResolveFileName(const QString &folder, const QString &name)
{
    return WinSys::ResolveFileName(folder + name);
}

bool SaveFileAtomically(const QString &fileName, const QByteArray &bytes)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace BibleDatServices
