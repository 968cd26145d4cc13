/*
 * Opens the manual in the desktop's viewer or tells the user where it belongs, and recognises help
 * modules by the start of their abbreviation.
 */
#include "lite/ui/main/SysHelp.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "platform/Launcher.h"

namespace SysHelp {

QString ManualPath() { return Common::PathMake(DBGlobal::ProgramFolder(), QStringLiteral("HelpEng.Pdf")); }

void SysHelpMenuHelp()
{
    Global::TRoutine trace("SysHelp.SysHelpMenuHelp");
    const QString path = IOLib::ProcessCaseSensitiveFileNames(ManualPath());
    // The path goes to the opener as its one argument, never through a shell.
    if (IOLib::FileExists(path) && Platform::OpenWithDesktop(path))
        return;
    SysMessages::ShowMessage(QStringLiteral("The KyvLite manual was not found. It belongs beside the program: ") + ManualPath(),
                             QStringLiteral("*"));
}

bool IsHelpModule(const QString &moduleAbr)
{
    // 11 is the length of "KyvLiteHelp": "KyvLiteHelpEng" is cut to it and matches, while a
    // shorter abbreviation stays whole and does not.
    return Common::CompareModuleAbr(moduleAbr.left(11), QStringLiteral("KyvLiteHelp")) == 0;
}

} // namespace SysHelp
