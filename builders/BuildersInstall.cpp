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
#include "builders/Html2kyv.h"
#include "builders/Html2kyvPoetry.h"
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvProcess.h"
#include "builders/ParagraphNumbers.h"
#include "builders/bmascii.h"
#include "builders/bmcvtbbl.h"
#include "core/NeighbourServices.h"
#include "notes/AutoFmtHooks.h"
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
        [](TStringList &lines, QStringList &errors, TNotePtr associatedBible) {
            Html2kyv::ConvertHtml2KyvRoutine(lines, errors, associatedBible);
        });
    autoFormat.CreatePoetryFormat.Set([](TStringList &lines) { Html2kyv::CreatePoetryFormat(lines); });
    // The editor's paragraph numbering (Ctrl+N) numbers its note from Start.
    autoFormat.AddParagraphNumbers.Set([](QStringList &lines, int start) {
        int number = start;
        ParagraphNumbers::AddParagraphNumbers(lines, number, false);
    });
    // Long conversions show their steps on the tool runner's status line.
    AutoFmt::AutoFmtHooks.StatusLog.Set(&Html2kyv::StatusLog);
    bmcvtbbl::RegisterBuilders();
    // Tools > Conversion Tools: Convert Html/Xml to Kyv.
    Html2kyv::RegisterBuilder();
    // Tools > Conversion Tools: Number Paragraphs in a Book.
    ParagraphNumbers::RegisterBuilder();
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
