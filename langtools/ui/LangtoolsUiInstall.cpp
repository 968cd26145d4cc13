#include "langtools/ui/LangtoolsUiInstall.h"

#include "compiler/ConversionTools.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/GreekParsingChecks.h"
#include "langtools/ui/AnalyticalMenu.h"
#include "shell/ui/About.h"

#include <QApplication>

namespace LangTools {

void InstallUiServices()
{
    AnalyticalMenu::InstallItems();
    // A desktop whose title holds "Analytical" opens the menu.
    ConversionTools::CustomRoutines().AnalyticalNTCheck.Set(&AnalyticalMenu::AnalyticalNTCheck);
    // A desktop whose title holds "Check TR1995" compares "_TR1995" with "_TR".
    ConversionTools::CustomRoutines().CheckTR1995AndTR.Set([] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        GreekParsingChecks::CheckTR1995AndTR();
        QApplication::restoreOverrideCursor();
    });
    AnalyticalTools::SetProgramVersionQuery(&About::GetProgramVersion);
}

} // namespace LangTools
