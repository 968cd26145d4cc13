#include "textwin/ui/TextWinUiInstall.h"

#include "core/Services.h"
#include "textwin/ui/AudioReading.h"
#include "textwin/ui/DispImg.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/EditProxy.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/Float.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MediaAudioPlayer.h"
#include "textwin/ui/MultiMedWindow.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Tiling.h"

namespace TextWin {

void InstallUiServices()
{
    Services::TextWindows.InitialRichBox.Set(&TRichBox::InitialRichBox);
    Services::TextWindows.FinalRichBox.Set(&TRichBox::FinalRichBox);
    Services::TextWindows.InitialClpBrd.Set(&Clpbrd::InitialClpBrd);
    Services::TextWindows.FinalClpBrd.Set(&Clpbrd::FinalClpBrd);
    MdiCTL::InstallServiceHooks();
    Tiling::InstallTiling();
    MdicformTabs::UseMainWindowTabList();
    EditProxy::InstallAccessibleFactory();
    FormPrint::InstallPrintDialog();
    MediaAudioPlayer::Install();
    MultiMedWindow::InstallServices();
    AudioReading::InstallServices();
    DispImg::InstallServices();
    Float::InstallFloat();
}

} // namespace TextWin
