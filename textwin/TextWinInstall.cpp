#include "textwin/TextWinInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "textwin/Audio.h"
#include "textwin/BmAudio.h"
#include "textwin/TextBox.h"
#include "textwin/MwpCntrl.h"

namespace TextWin {

void InstallServices()
{
    Services::TextWindows.InitializationMwpControl.Set(&MwpCntrl::InitializationMwpControl);
    Services::TextWindows.FinalizationMwpControl.Set(&MwpCntrl::FinalizationMwpControl);
    Services::TextWindows.InitialMwpCntrl.Set(&MwpCntrl::InitialMwpCntrl);
    Services::TextWindowQueries.GetFootNoteFontSize.Set(&TextBox::GetFootNoteFontSize);
    Services::TextWindowQueries.FixHyperlinkPath.Set(Services::TextWindowQueries.FixHyperlinkPath.StandIn());
    // The engine builds the markup table through this when it selects a text
    // box's kind (notes, print, clipboard) and around table sections.
    Services::TextWindowQueries.HTStrings.Set(&TextBox::HTStrings);
    BmAudio::InstallBuilder();
    Audio::InstallServices();
}

} // namespace TextWin
