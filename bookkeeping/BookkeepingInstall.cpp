/*
 * Puts five bookkeeping routines into the core's hook table as function pointers, so that code
 * which sees only the hooks can call them, and passes start-up recovery on to BkSave.
 */
#include "bookkeeping/BookkeepingInstall.h"

#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSave.h"
#include "bookkeeping/MailRtns.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"

namespace Bookkeeping {

void InstallServices()
{
    Services::BookkeepingQueries.PadLine.Set(&BkRtns::PadLine);
    Services::BookkeepingQueries.PadR.Set(&MailRtns::PadR);
    Services::BookkeepingQueries.StringsToStr.Set(&MailRtns::StringsToStr);
    Services::BookkeepingQueries.StrToStrings.Set(&MailRtns::StrToStrings);
    Services::BookkeepingQueries.GetRtfCodesForMarginSettings.Set(&BKPrint::GetRtfCodesForMarginSettings);
}

// InstallServices does not run this, so start-up has to call it as well.
void RecoverInterruptedWork() { BkSave::RecoverClientFolders(); }

} // namespace Bookkeeping
