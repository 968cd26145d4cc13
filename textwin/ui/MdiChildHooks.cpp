#include "textwin/ui/MdiChildHooks.h"

#include "core/MainForm.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLSrch.h"
#include "search/SrchXref.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispSrch.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/DispXref.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdicformSwitch.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/RichBox.h"

namespace MdiChildHooks {

TPaneHooks Pane;
TDisplayHooks Display;
TArrangeHooks Arrange;
TReadingHooks Reading;

TPaneHooks::TPaneHooks()
    : SrchXref_FormInit("SrchXref.SrchXref_FormInit",
                        [](TMdiChild *child) { return SrchXref::SrchXref_FormInit(*child); }),
      SrchXref_FormRefresh("SrchXref.SrchXref_FormRefresh",
                           [](TMdiChild *child) { SrchXref::SrchXref_FormRefresh(*child); }),
      SrchXref_FormSyncToVerseNo("SrchXref.SrchXref_FormSyncToVerseNo",
                                 [](TMdiChild *child, int verse) { SrchXref::SrchXref_FormSyncToVerseNo(*child, verse); }),
      SrchXref_ReLoadTextBox("SrchXref.SrchXref_ReLoadTextBox",
                             [](TMdiChild *child, int position, TScrollDirection direction) {
                                 SrchXref::SrchXref_ReLoadTextBox(*child, position, direction);
                             }),
      SrchXref_FormTitle("SrchXref.SrchXref_FormTitle",
                         [](TMdiChild *child, int) { return SrchXref::SrchXref_FormTitle(*child); }),
      VerseIndexToVerseNo("SrchXref.VerseIndexToVerseNo",
                          [](TMdiChild *child, int index) { return SrchXref::VerseIndexToVerseNo(*child, index); }),
      IsNotSearch("DLLSrch.IsNotSearch", &DLLSrch::IsNotSearch),
      GetAssociatedBibleVersion("DLLCalls.GetAssociatedBibleVersion",
                                [](TNoteType noteType, TNotePtr notePtr) {
                                    if (!BibleFil::BibleCtl)
                                        return KyvTypes::CurrentBibleVersion;
                                    bool isDefault = true;
                                    return DLLCalls::GetAssociatedBibleVersion(noteType, notePtr, isDefault);
                                })
{
}

TDisplayHooks::TDisplayHooks()
    : DispNote_FormInit("DispNote.DispNote_FormInit", &DispNote::DispNote_FormInit),
      DispNote_FormRefresh("DispNote.DispNote_FormRefresh", &DispNote::DispNote_FormRefresh),
      DispNote_PushItem("DispNote.DispNote_PushItem", &DispNote::DispNote_PushItem),
      DispNote_PopItem("DispNote.DispNote_PopItem", &DispNote::DispNote_PopItemIntoWindow),
      DispNote_DeleteItem("DispNote.DispNote_DeleteItem",
                          [](TMdiChild *child) {
                              if (child && !child->State.isEmpty())
                                  child->State.removeLast();
                          }),
      DispNote_FormSync("DispNote.DispNote_FormSync", &DispNote::DispNote_FormSync),
      DispNote_ShowTitle("DispNote.DispNote_ShowTitle",
                         [](TMdiChild *child, intptr_t line) { DispNote::DispNote_ShowTitle(child, int(line)); }),
      WindowPositionSetToFirstLine("DispNote.WindowPositionSetToFirstLine",
                                   [](TMdiChild *child) {
                                       DispNote::WindowPositionSetToFirstLine(child->NoteType, child->NotePtr,
                                                                              child->GetNoteNmbr());
                                   }),
      WindowPositionRestore("DispNote.WindowPositionRestore", &DispNote::WindowPositionApply),
      DispXref_FormInit("DispXref.DispXref_FormInit", &DispXref::DispXref_FormInit),
      DispSrch_FormInit("DispSrch.DispSrch_FormInit", &DispSrch::DispSrch_FormInit),
      DispXref_FormLoadVerse("DispXref.DispXref_FormLoadVerse", &DispXref::DispXref_FormLoadVerse),
      DispSrch_FormLoadVerse("DispSrch.DispSrch_FormLoadVerse", &DispSrch::DispSrch_FormLoadVerse),
      DispList_FormTitle("DispSrch.DispSrch_FormTitle",
                         [](TMdiChild *child, int verse) {
                             if (child->FormId == ctSCH)
                                 DispSrch::DispSrch_FormTitle(child, verse);
                             else
                                 DispXref::DispXref_FormTitle(child, verse);
                         }),
      MdiSync("MdiCTL.MdiSync", [](TMdiChild *caller, int verse, bool sync, TNoteType noteType, TNotePtr notePtr) {
          MdiCTL::MdiSync(caller, verse, sync, noteType, notePtr);
      })
{
}

TArrangeHooks::TArrangeHooks()
    : ChildBringToFront("Tiling.ChildBringToFront",
                        [](TMdiChild *child, const QString &trail) {
                            if (!child)
                                return;
                            MdiCTL::SetChildActive(child, trail + QStringLiteral("/Tiling.ChildBringToFront"));
                            child->Frame()->raise();
                        }),
      PopMenuSetup("poprtns.PopMenuSetup", &MdicformPopup::PopMenuSetup),
      SetupWindowToolbarInit("MdiCform.SetupWindowToolbarInit", &MdicformToolBar::SetupWindowToolbarInit),
      SetupWindowToolbarResize("MdiCform.SetupWindowToolbarResize", &MdicformToolBar::SetupWindowToolbarResize),
      ShowTabs("MdiCform.ShowTabs", &MdicformTabs::ShowTabs),
      SetVersionAttributes("MdiCform.SetVersionAttributes", &MdicformSwitch::SetVersionAttributes),
      FormResize("MdiCform.Form_Resize", &MdicformLayout::Form_Resize),
      PopMenuXrefsClick("MdiCform.PopMenuXrefsClick",
                        [](TMdiChild *child) { MdicformCommands::PopMenuXrefsClick(child, nullptr); }),
      PopMenuMaximizeRestoreClick("MdiCform.PopMenuMaximizeRestoreClick",
                                  [](TMdiChild *child) {
                                      if (child)
                                          MdicformLayout::PopMenuMaximizeRestoreClick(child);
                                  }),
      WindowSynchroniseScrollingClick("TMdiForm.WindowSynchroniseScrollingClick", [](TMdiChild *) {
          if (MdiForm)
              MdiForm->SetSyncScrolling(!MdiForm->GetSyncScrolling());
      })
{
}

TReadingHooks::TReadingHooks()
    : RestoreCaret("RichBox.RestoreCaret",
                   [](TMdiChild *child) {
                       if (child && TRichBox::IsRichBoxExists(child->MWPBox))
                           child->MWPBox->RestoreCaret();
                   }),
      PositionCaretToSelStart("RichBox.PositionCaretToSelStart",
                              [](TMdiChild *child) {
                                  if (child && TRichBox::IsRichBoxExists(child->MWPBox))
                                      child->MWPBox->PositionCaretToSelStart();
                              }),
      FindText("RichBox.FindText", [](TMdiChild *child, const QString &text, int startPos, int length) {
          if (!child || !TRichBox::IsRichBoxExists(child->MWPBox) || text.isEmpty())
              return -1;
          return child->MWPBox->FindText(text, startPos, length);
      })
{
}

} // namespace MdiChildHooks
