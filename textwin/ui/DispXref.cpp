/*
 * Fills a window from a counted list of verse numbers and writes its caption. Entry 0 of the list
 * holds the number of entries, and the entries themselves start at index 1. The first load strips
 * leading version markers, starts at the verse whose references are listed, and hands over to
 * SrchXref, which asks back for the verses by their index in the list. The caption comes last,
 * because it shows the place reached and the length of the list without its markers.
 */
#include "textwin/ui/DispXref.h"

#include "engine/DLLVTxt.h"
#include "search/SrchXref.h"
#include "textwin/MwpCntrl.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

namespace DispXref {

namespace {

int ListCount(const TVerseListArray &list) { return list.isEmpty() ? 0 : list[0]; }

// Takes the first entry off a counted list (later entries move down).
void RemoveFirst(TVerseListArray &list)
{
    // The count in entry 0 must fall together with the removal: {3, 31105, 10, 20} becomes {2, 10,
    // 20}.
    list.remove(1);
    --list[0];
}

} // namespace

bool DispXref_FormInit(TMdiChild *Child)
{
    TVerseListArray &list = Child->VerseList;
    // IndexPtr is overwritten for the load, so its old value is kept and put back afterwards, held
    // between 1 and the count.
    const int back = qMax(1, Child->IndexPtr);
    while (ListCount(list) > 0) {
        // Entry 31105 selects version 2. With several markers in front, the last one decides.
        if (list[1] >= FirstVersionMarker) {
            Child->NotePtr = list[1] - FirstVersionMarker;
            Child->SetVersionId(Child->NotePtr);
            RemoveFirst(list);
            continue;
        }
        const int count = ListCount(list);
        // A verse that is not in the list leaves the load starting at entry 1.
        int found = 1;
        for (int i = 1; i <= count; ++i)
            if (list[i] == Child->XrefVerseNo) {
                found = i;
                break;
            }
        Child->IndexPtr = found;
        Child->DocumentStart();
        Child->PanePrepareRenderer();
        SrchXref::SrchXref_LoadAll(*Child, sdScrollUp);
        Child->DocumentEnd(Child->NumberOfVersions(), Child->PaneProjectorMode() ? -1 : 1, count);
        Child->IndexPtr = qMin(back, count);
        Child->SetNoteNmbr(list[Child->IndexPtr]);
        DispXref_FormTitle(Child, list[found]);
        return true;
    }
    Child->PanePostClose();
    return false;
}

bool DispXref_FormLoadVerse(TMdiChild *Child, int ParaNo, int VerseIndex, TNotePtr Version, bool MoreVersions)
{
    const TVerseListArray &list = Child->VerseList;
    // A marker further down the list has no verse text, so it is refused like an index outside the
    // list.
    if (VerseIndex < 1 || VerseIndex > ListCount(list) || list[VerseIndex] >= FirstVersionMarker)
        return false;
    const int verse = list[VerseIndex];
    const TFormatType format = Child->AltVersionID.isEmpty() ? fmXref : fmXrefAbbr;
    QString text;
    const int result = DispTxt::WindowVerseTxt(Child, Version, verse, format, MoreVersions, text);
    return DispTxt::InsertWindowVerse(Child, ParaNo, result, text, QStringLiteral("Cross Reference Display"),
                                      QStringLiteral("ErrorInvalidVerseCrossReference"), verse);
}

void DispXref_FormTitle(TMdiChild *Child, int VerseNo)
{
    const TVerseListArray &list = Child->VerseList;
    const int count = ListCount(list);
    int position = Child->IndexPtr;
    if (position < 1 || position > count || list[position] != VerseNo) {
        // Not found among the loaded entries: the last one looked at.
        const int searched = qMin(count, Child->IndexHigh - Child->IndexLow + 1);
        position = qMax(1, searched);
        for (int i = 1; i <= searched; ++i)
            if (list[i] == VerseNo) {
                position = i;
                break;
            }
    }
    QString title = Child->VerseListTitle;
    if (title.isEmpty())
        title = DispTxt::VrsToRef(VSN, Child->GetVersionId(), Child->XrefVerseNo);
    if (!title.isEmpty())
        title = QStringLiteral(" <") + title + QLatin1Char('>');
    DispTxt::ShowListCaption(Child,
                             DispTxt::AddVersionNames(Child->NoteType, Child->NotePtr, Child->AltVersionID, VerseNo) +
                                 title + QStringLiteral(" (") + QString::number(position) + QLatin1Char('/') +
                                 QString::number(count) + QLatin1Char(')'),
                             position, count);
}

} // namespace DispXref
