#include "langtools/ui/LangtoolsUiInstall.h"

#include "compiler/ConversionTools.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/ui/AnalyticalMenu.h"
#include "shell/ui/About.h"

namespace LangTools {

void InstallUiServices()
{
    AnalyticalMenu::InstallItems();
    // A desktop whose title holds "Analytical" opens the menu.
    ConversionTools::CustomRoutines().AnalyticalNTCheck.Set(&AnalyticalMenu::AnalyticalNTCheck);
    AnalyticalTools::SetProgramVersionQuery(&About::GetProgramVersion);
}

} // namespace LangTools
