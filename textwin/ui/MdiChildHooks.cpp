#include "textwin/ui/MdiChildHooks.h"

#include "core/MainForm.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "search/SrchXref.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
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
      IsNotSearch("DLLSrch.IsNotSearch", [](const QString &text) { return text.trimmed().isEmpty(); }),
      GetAssociatedBibleVersion("DLLCalls.GetAssociatedBibleVersion",
                                [](TNoteType noteType, TNotePtr notePtr) {
                                    if (!BibleFil::BibleCtl)
                                        return KyvTypes::CurrentBibleVersion;
                                    bool isDefault = true;
                                    return DLLCalls::GetAssociatedBibleVersion(noteType, notePtr, isDefault);
                                })
{
}

namespace {

bool ListFormInit(TMdiChild *child)
{
    if (!child)
        return false;
    const int index = SrchXref::VerseNoToVerseIndex(*child, child->GetNoteNmbr());
    child->IndexPtr = qMax(1, index);
    SrchXref::SrchXref_VerseLoad(*child, sdReload);
    return !child->VerseList.isEmpty() && child->VerseList[0] > 0;
}

} // namespace

TDisplayHooks::TDisplayHooks()
    : DispXref_FormInit("DispXref.DispXref_FormInit", &ListFormInit),
      DispSrch_FormInit("DispSrch.DispSrch_FormInit", &ListFormInit),
      DispXref_FormLoadVerse("DispXref.DispXref_FormLoadVerse",
                             [](TMdiChild *child, int para, int index, TNotePtr version, bool more) {
                                 return DispTxt::DispTxt_FormLoadVerse(child, para, index, version, more);
                             }),
      DispSrch_FormLoadVerse("DispSrch.DispSrch_FormLoadVerse",
                             [](TMdiChild *child, int para, int index) {
                                 return DispTxt::DispTxt_FormLoadVerse(child, para, index, child->NotePtr, true);
                             }),
      DispList_FormTitle("DispSrch.DispSrch_FormTitle",
                         [](TMdiChild *child, int verse) {
                             const QString caption = child->VerseListTitle + QStringLiteral(" <") +
                                                     DispTxt::VrsToRef(VSN, child->GetVersionId(), verse) +
                                                     QLatin1Char('>');
                             child->FormCaption = DispTxt::AddWindowName(child->FormId, child->NoteType, caption);
                             child->FormCaptionSet(child->FormCaption);
                         }),
      DispNote_DeleteItem("DispNote.DispNote_DeleteItem",
                          [](TMdiChild *child) {
                              if (child && !child->State.isEmpty())
                                  child->State.removeLast();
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
      PopMenuMaximizeRestoreClick("MdiCform.PopMenuMaximizeRestoreClick",
                                  [](TMdiChild *child) {
                                      if (!child)
                                          return;
                                      child->WindowMaximized = !child->WindowMaximized;
                                      QWidget *frame = child->Frame();
                                      frame->setWindowState(child->WindowMaximized
                                                                ? frame->windowState() | Qt::WindowMaximized
                                                                : frame->windowState() & ~Qt::WindowMaximized);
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
