#pragma once
// Routines the auto formatter calls in units that are not built yet, as
// named hooks (see core/Services.h). The editor's paragraph reflow belongs
// to the note editor's formatting unit, the status line of long conversions
// to the note-set builders; the builders link this library, so they reach it
// only from their side, by setting these hooks.
#include "core/Services.h"
#include "engine/NoteParagraph.h"

class TStringList;
struct TWorkSpace;

namespace AutoFmt {

struct TAutoFmtHooks {
    // Reflows the paragraph that begins at Row by its kind. The stand-in
    // leaves the paragraph as it is.
    Services::THook<void(TWorkSpace &WorkSpace, TStringList &Lines, int Row, NoteParagraph::TTextType TextType,
                         TNotePtr AssociatedBible, bool HyperText, bool HebrewMapping)>
        Edit_FormFmt{"Edit_FormFmt"};
    // Shows a status text of a long-running conversion; the stand-in shows nothing.
    Services::THook<void(const QString &Text)> StatusLog{"StatusLog"};
};
extern TAutoFmtHooks AutoFmtHooks;

} // namespace AutoFmt
