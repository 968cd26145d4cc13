#include "bookkeeping/ui/BookkeepingUiInstall.h"

#include "bookkeeping/BkSelect.h"
#include "bookkeeping/ui/BkExec.h"
#include "bookkeeping/ui/BkPrintFonts.h"
#include "shell/FrameHooks.h"

namespace Bookkeeping {

void InstallUiServices()
{
    BkPrintFonts::InstallMeasuredFontEntries();
    FrameHooks::THooks &hooks = FrameHooks::Hooks();
    // Asked while the main window is made; the answer holds for the run.
    hooks.BookkeepingInstalled.Set(&BkSelect::IsAccountingSystemOnce);
    hooks.ProcessBooks.Set(&BkExec::ProcessBooks);
    hooks.ReturnToBooks.Set(&BkExec::ShowBooksProcess);
}

} // namespace Bookkeeping
