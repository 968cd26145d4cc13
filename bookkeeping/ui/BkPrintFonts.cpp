/*
 * Gives BKPrint a callback that looks up RTF font entries by name through MwpCntrl.
 */
#include "bookkeeping/ui/BkPrintFonts.h"

#include "bookkeeping/BKPrint.h"
#include "textwin/ui/MwpCntrlBox.h"

namespace BkPrintFonts {

void InstallMeasuredFontEntries()
{
    BKPrint::SetFontEntry([](const QString &name) { return MwpCntrl::MWPBox_MGetFontRTFHeader(nullptr, name); });
}

} // namespace BkPrintFonts
