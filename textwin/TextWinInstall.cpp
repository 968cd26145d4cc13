#include "textwin/TextWinInstall.h"

#include "core/Services.h"
#include "textwin/MwpCntrl.h"

namespace TextWin {

void InstallServices()
{
    Services::TextWindows.InitializationMwpControl.Set(&MwpCntrl::InitializationMwpControl);
    Services::TextWindows.FinalizationMwpControl.Set(&MwpCntrl::FinalizationMwpControl);
    Services::TextWindows.InitialMwpCntrl.Set(&MwpCntrl::InitialMwpCntrl);
}

} // namespace TextWin
