#include "textwin/ui/TextWinUiInstall.h"

#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "textwin/FloatHover.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispSrch.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/EditProxy.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/Float.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/MdicformOutput.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MediaAudioPlayer.h"
#include "textwin/ui/MultiMedWindow.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Showtxt.h"
#include "textwin/ui/TextBoxPlacement.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/poprtnsMenus.h"

#include <QWidget>

namespace TextWin {

namespace {

// The hooks whose defaults are this folder's own routines and that tests
// still replace (the search hits' reads, the tool bar's items): the program
// installs them by name, so that the registry shows them as its own and a
// test double cannot stand for them unseen.
template <typename... THooks>
void InstallOwn(THooks &...hooks)
{
    (hooks.Set(hooks.StandIn()), ...);
}

void InstallOwnRoutines()
{
    InstallOwn(DispSrch::SearchHitCalls.VerseSch, DispSrch::SearchHitCalls.NeedsElimination);
    Services::TextWindowQueries.CentreForm.Set([](QObject *form) {
        TextBox::CentreForm(qobject_cast<QWidget *>(form),
                            MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr);
    });
}

} // namespace

void InstallUiServices()
{
    InstallOwnRoutines();
    InstallOwn(MdicformToolBar::ToolBarHooks.PopMenuItem,
               MdicformToolBar::ToolBarHooks.PopMenuVrsnList);
    Services::TextWindows.InitialRichBox.Set(&TRichBox::InitialRichBox);
    Services::TextWindows.FinalRichBox.Set(&TRichBox::FinalRichBox);
    // The clipboard's start step installs it again when it runs.
    Services::TextWindows.ClipAppend.Set(&Clpbrd::ClipAppend);
    MdiCTL::InstallServiceHooks();
    Tiling::InstallTiling();
    MdicformTabs::UseMainWindowTabList();
    EditProxy::InstallAccessibleFactory();
    FormPrint::InstallPrintDialog();
    MediaAudioPlayer::Install();
    MultiMedWindow::InstallServices();
    Float::InstallFloat();
    // Read-me texts and other short texts open in the text viewer.
    Services::Common.ShowTextData.Set([](const QString &caption, const QString &text) {
        QString lines = text;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        Showtxt::ShowTextData(caption, lines.split(u'\n'));
    });
}

} // namespace TextWin
