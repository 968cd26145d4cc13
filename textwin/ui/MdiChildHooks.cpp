#include "textwin/ui/MdiChildHooks.h"

#include "core/MainForm.h"
#include "engine/BibleFil.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

namespace MdiChildHooks {

TPaneHooks Pane;
TDisplayHooks Display;
TArrangeHooks Arrange;
TReadingHooks Reading;

TPaneHooks::TPaneHooks()
    : VerseIndexToVerseNo("SrchXref.VerseIndexToVerseNo", [](TMdiChild *child, int index) {
          // A passage window counts in verse numbers; a list window in
          // positions of its verse list (element 0 holds the count).
          if (!child || child->FormId == ctVSN)
              return index;
          const TVerseListArray &list = child->VerseList;
          return index >= 1 && index < list.size() ? int(list[index]) : 0;
      }),
      IsNotSearch("DLLSrch.IsNotSearch", [](const QString &text) { return text.trimmed().isEmpty(); }),
      GetAssociatedBibleVersion("BibleFil.GetAssociatedBibleVersion", [](TNoteType noteType, TNotePtr notePtr) {
          TNotePtr version = KyvTypes::CurrentBibleVersion;
          if (!BibleFil::BibleCtl)
              return version;
          if (BibleFil::BibleCtl->FindModuleType(noteType, notePtr)) {
              const QString abbr = BibleFil::BibleCtl->GetModuleAssociatedBibleVersion().trimmed();
              if (!abbr.isEmpty() && BibleFil::BibleCtl->FindModule(abbr) && BibleFil::BibleCtl->GetModuleNoteType() == VSN)
                  version = BibleFil::BibleCtl->GetModuleNotePtr();
          }
          BibleFil::BibleCtl->EndAccess();
          return version;
      })
{
}

TDisplayHooks::TDisplayHooks()
    : DispNote_DeleteItem("DispNote.DispNote_DeleteItem", [](TMdiChild *child) {
          if (child && !child->State.isEmpty())
              child->State.removeLast();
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
    : FindText("RichBox.FindText", [](TMdiChild *child, const QString &text, int startPos, int length) {
          if (!child || !child->MWPBox || text.isEmpty())
              return -1;
          // Selection positions count the text without the box's in-band markers.
          QString plain = child->MWPBox->GetTextBoxText(0, child->MWPBox->GetTextSize());
          plain.removeIf([](QChar c) { return c.unicode() >= 0xFF40 && c.unicode() <= 0xFF44; });
          const int found = plain.indexOf(text, qMax(0, startPos));
          if (found < 0 || found + text.size() > startPos + length)
              return -1;
          return found;
      })
{
}

} // namespace MdiChildHooks
