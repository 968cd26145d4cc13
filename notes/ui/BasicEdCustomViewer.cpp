#include "notes/ui/BasicEdCustomViewer.h"

#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "notes/BasicEdCustom.h"
#include "notes/BasicEdHooks.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/MbCntrlMemo.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "textwin/ui/Showtxt.h"

#include <QPlainTextEdit>

namespace BasicEd {

QWidget *BasicEdCustomRtn(TBasicEditor *Editor)
{
    if (!Editor || !Analytical::IsAnalytical(Editor->StdWS.NoteType, Editor->StdWS.NotePtr))
        return nullptr;
    bool found = false;
    TNotePtr notePtr = TNotePtrNone;
    if (const BibleFil::TModuleLookup entry(QLatin1String(AnalyticalCompareModule), BibleFil::TModuleLookup::AnyEntry);
        entry) {
        found = true;
        notePtr = entry->GetModuleNotePtr();
    }
    QString header;
    TStringList lines;
    if (!found || !DLLNotes::NoteTextRead(NTS, notePtr, Editor->StdWS.NoteNmbr, header, lines))
        return nullptr;
    // The comparison goes to a viewer of its own: the edit control keeps the
    // edited note, so that saving it afterwards cannot store the other
    // module's text in its place.
    const QStringList shown = CustomCompareLines(MbCntrl::MemoLines(Editor->MwpBox), lines.ToQStringList());
    TShowText *viewer =
        Showtxt::MakeTextViewer(QLatin1String(AnalyticalCompareModule) + QStringLiteral(" ") + header, shown);
    if (!viewer)
        return nullptr;
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    return viewer;
}

} // namespace BasicEd
