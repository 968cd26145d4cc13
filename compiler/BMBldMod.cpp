#include "compiler/BMBldMod.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"

#include <QDir>
#include <QFileInfo>

using namespace BuildServices;

namespace BMBldMod {

bool SysBreak()
{
    Doevents();
    return SystemTools && SystemTools->CancelFlg;
}

bool IsBinaryModule(const QString &folder)
{
    const QString dir = SysTool::DirectoryName(folder);
    return FileExists(dir + "Text.Dat") && FileExists(dir + "Xref.Dat");
}

void NotesTranslateTable(bool bibleSetting, const QString &)
{
    const QChar escape(0x1B);
    if (bibleSetting) {
        SetCharacterType(escape, ctLower);
        SetCharacterType(u'&', ctLower);
        SetCharacterType(u'#', ctOther);
    } else {
        SetCharacterType(escape, ctOther);
        SetCharacterType(u'&', ctOther);
        SetCharacterType(u'#', ctUpper);
    }
}

QString ModuleControlPath(const QString &moduleName)
{
    const QString source = SystemTools ? SystemTools->Source : QString();
    const QString path = source + moduleName + "00/";
    if (QFileInfo(path).isDir() || moduleName.startsWith(u'_'))
        return path;
    return source + "_" + moduleName + "00/";
}

bool BuildModule()
{
    SysTool::SysLog("Build Module: not available", miError);
    return false;
}

} // namespace BMBldMod
