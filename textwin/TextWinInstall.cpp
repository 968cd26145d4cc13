#include "textwin/TextWinInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "textwin/TextBox.h"
#include "textwin/MwpCntrl.h"

namespace TextWin {

void InstallServices()
{
    Services::TextWindows.InitializationMwpControl.Set(&MwpCntrl::InitializationMwpControl);
    Services::TextWindows.FinalizationMwpControl.Set(&MwpCntrl::FinalizationMwpControl);
    Services::TextWindows.InitialMwpCntrl.Set(&MwpCntrl::InitialMwpCntrl);
    Services::TextWindowQueries.GetFootNoteFontSize.Set(&TextBox::GetFootNoteFontSize);
}

} // namespace TextWin
