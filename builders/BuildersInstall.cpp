#include "builders/BuildersInstall.h"

#include "builders/BMBldNdx.h"
#include "builders/BMBldSpell.h"
#include "builders/BMCompare.h"
#include "builders/BmFmtNdx.h"
#include "builders/BmFootnotes.h"
#include "builders/BmIndex.h"
#include "builders/CnvtFarsi2.h"
#include "builders/CnvtMyr.h"
#include "builders/CnvtRADU.h"
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvProcess.h"
#include "builders/bmascii.h"
#include "builders/bmcvtbbl.h"
#include "core/NeighbourServices.h"
#include "notes/AutoFormatHooks.h"
#include "platform/StringList.h"

namespace Builders {

void InstallServices()
{
    Services::TBuilderQueries &queries = Services::BuilderQueries;
    queries.ExpandBookAbbreviations.Set([](TStringList &lines) { BMCompare::ExpandBookAbbreviations(lines); });
    queries.ConvertGodPronounsToLowerCase.Set(
        [](TStringList &lines) { CnvtMyr::ConvertGodPronounsToLowerCase(lines); });
    queries.IsRADU.Set(&CnvtRADU::IsRADU);
    queries.ConvertRADU.Set([](TStringList &lines) { CnvtRADU::ConvertRADU(lines); });
    // The note editor's Auto Format converts an HTML note pasted into it.
    AutoFmt::TAutoFormatHooks &autoFormat = AutoFmt::AutoFormatHooks();
    autoFormat.IsHTML.Set(&Html2kyv::IsHTML);
    autoFormat.ConvertHtml2KyvRoutine.Set(
        [](TStringList &lines, QStringList &errors, TNotePtr) { Html2kyv::ConvertHtml2KyvRoutine(lines, errors); });
    bmcvtbbl::RegisterBuilders();
    // Tools > Conversion Tools: the note-set index, dictionary, footnote,
    // spelling and typographic-quote tools.
    BmFmtNdx::RegisterBuilder();
    BMBldNdx::RegisterBuilder();
    BmIndex::RegisterBuilder();
    BmFootnotes::RegisterBuilder();
    BMBldSpell::RegisterBuilder();
    bmascii::RegisterBuilder();
    CnvtFarsi2::RegisterConverter();
}

} // namespace Builders
