#include "textwin/TextWinInstall.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "textwin/Audio.h"
#include "textwin/BmAudio.h"
#include "textwin/TextBox.h"
#include "textwin/MwpCntrl.h"
#include "textwin/FloatExt.h"
#include "textwin/TextWinServices.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"

namespace TextWin {

namespace {

// The text box's own services: the reports, the configuration's switches the
// core hooks answer, and the catalogue's answers about a module.
void InstallTextBoxServices()
{
    TServices &s = Services();
    s.SignalContinue.Set(&ReportSignalContinue);
    s.DebugMsg.Set(&ReportDebugMsg);
    s.MessageBox.Set(&ReportMessageBox);
    s.ErrMsgRtn.Set(&ReportNamedMessage);
    s.ModuleExists.Set(&Common::IsModuleCatalogued);
    s.ModuleCodePage.Set(&Common::ModuleCodePage);
    s.ModuleUsesSpecialFont.Set(&Common::IsModuleUseSpecialFont);
    s.ModuleSquareBracketsAsBrackets.Set(&Common::ModuleSquareBracketsAsBrackets);
    s.DisplayFontName.Set(&Common::SetDisplayFont);
    s.ModuleFontName.Set(&CatalogueFontName);
    s.ModuleFontId.Set(&CatalogueFontId);
    s.DefaultFontName.Set(&DLLCalls::GetDefaultFontName);
}

} // namespace

void InstallServices()
{
    InstallTextBoxServices();
    FloatExt::Hooks.LatinParserCommand.Set(&FloatExt::ConfiguredLatinParserCommand);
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
