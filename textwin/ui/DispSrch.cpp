/*
 * Fills a window with the hits of a search and weeds out those that don't stand up to a check
 * against their text. FormInit drives the work: it checks hits until the first one stands, loads
 * that one alone, lets pending events run, then checks the rest and loads the document again from
 * the first hit. Checking and loading a hit can both shorten VerseList, so its count is read
 * afresh after such steps. SearchPtr, kept on the child, carries the progress of checking from one
 * call to the next, and the module is selected before hits are built.
 */
#include "textwin/ui/DispSrch.h"

#include "core/MainForm.h"
#include "core/VB.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLVTxt.h"
#include "search/SrchXref.h"
#include "textwin/MwpCntrl.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

namespace DispSrch {

namespace {

constexpr int NotBuilt = DLLCallsSearch::vsNotBuilt;
constexpr int NoMatch = DLLCallsSearch::vsNoMatch;
// How many checks go by between two refreshes of the caption.
constexpr int ChecksPerCaption = 10;

// An array without elements has no count to read, so it is taken as a list of zero hits.
int ListCount(const TVerseListArray &list) { return list.isEmpty() ? 0 : list[0]; }

void SelectModule(TMdiChild *child, TDataBaseOptions options)
{
    try {
        if (BibleFil::BibleCtl)
            DLLCalls::SetMdsPtr(child->NoteType, child->NotePtr, options, 0);
    } catch (const std::exception &) {
        // The module's failure was reported; its hits fail to build below.
    }
}

// Turns an exception into NotBuilt, so that callers have one failure path. It does not test index;
// both callers make sure it lies in 1..count first.
int GuardedHit(TMdiChild *child, int index)
{
    try {
        return DLLCallsSearch::VerseHit(child->NoteType, child->NotePtr, child->VerseList[index], child->Options,
                                       child->VerseList, child->AltVersionID);
    } catch (const std::exception &) {
        return NotBuilt;
    }
}

// Back to the window's previous content, or closed when it has none; false
// when it closes.
bool BackOrClose(TMdiChild *child)
{
    if (!child->PaneHasHistory()) {
        child->PanePostClose();
        return false;
    }
    // The pop comes first because the refresh then asks the child for its note number.
    DispNote::DispNote_PopItemIntoWindow(child);
    child->FormRefresh(child->GetNoteNmbr());
    Tiling::ChildBringToFront(child, QStringLiteral("DispSrch_FormInit"));
    return true;
}

} // namespace

TSearchHitCalls SearchHitCalls;

TSearchHitCalls::TSearchHitCalls()
    : VerseSch("DLLCalls.VerseSch", &DLLCallsSearch::VerseSch),
      NeedsElimination("DLLCalls.DoElm",
                       [](TNoteType noteType, TNotePtr notePtr) {
                           // Without BibleCtl, or when the engine throws, the answer is false, and
                           // DispSrch_Eliminate then counts the whole list as checked.
                           try {
                               return BibleFil::BibleCtl && DLLCalls::DoElm(noteType, notePtr, 3);
                           } catch (const std::exception &) {
                               return false;
                           }
                       })
{
}

void DispSrch_VLstClr(TVerseListArray &List, int Index)
{
    const int count = ListCount(List);
    if (Index < 1 || Index > count)
        return;
    // With a trailer the shift must run to its last element. For {3, 10, 20, 30, 2, 7, 8} and
    // Index 2, end is min(6, 4 + 2) = 6 and the result is {2, 10, 30, 2, 7, 8}. Without one, end
    // stays at count. The qMin keeps a trailer length larger than the array from causing a read
    // past its end.
    int end = count;
    if (count + 1 < List.size())
        end = qMin(int(List.size()) - 1, count + 1 + List[count + 1]);
    for (int i = Index; i < end; ++i)
        List[i] = List[i + 1];
    --List[0];
    List.resize(List.size() - 1);
}

// Checks hits from SearchPtr on until UpTo of them have stood or the list ends. UpTo counts places
// in the shrinking list: with UpTo 1 and two failing hits in front, the third original hit moves
// to place 1 and is the one kept.
void DispSrch_Eliminate(TMdiChild *Child, int UpTo)
{
    TVerseListArray &list = Child->VerseList;
    if (!SearchHitCalls.NeedsElimination(Child->NoteType, Child->NotePtr)) {
        // One past the end means that nothing is left to check; DispSrch_FormLoadVerse reads it
        // the same way.
        Child->SearchPtr = ListCount(list) + 1;
        return;
    }
    TDataBaseOptions options = Child->Options;
    options.Exclude(dbGrammarSymbols);
    SelectModule(Child, options);
    int checks = 0;
    while (Child->SearchPtr <= ListCount(list) && Child->SearchPtr <= UpTo) {
        const int result = GuardedHit(Child, Child->SearchPtr);
        if (result == 0) {
            ++Child->SearchPtr;
        } else {
            if (result == NotBuilt)
                TextWin::MessageBox(QStringLiteral("Search Elimination"), QStringLiteral("Error"));
            // SearchPtr stays put here, since the next hit has just moved into this place. A hit
            // that could not be built goes too, or the loop would test it forever.
            DispSrch_VLstClr(list, Child->SearchPtr);
        }
        // Removing the last entry leaves SearchPtr past the end, hence the range test before the
        // list is indexed.
        if (++checks % ChecksPerCaption == 0 && Child->SearchPtr <= ListCount(list))
            DispSrch_FormTitle(Child, list[Child->SearchPtr]);
    }
}

void DispSrch_FormLoad(TMdiChild *Child, int Count)
{
    Child->DocumentStart();
    Child->PanePrepareRenderer();
    const int versions = Child->NumberOfVersions();
    // The size is tested before each hit, so the last one added may take the document over the
    // limit. IndexHigh ends at the last hit that went in.
    for (int i = 1; i <= Count && Child->DocumentSize() <= Child->DocumentLoadLimit(); ++i) {
        // Paragraph numbers end at MaxParagraphNo: no hit is asked for past it.
        if (i * versions > SrchXref::MaxParagraphNo)
            break;
        if (!SrchXref::SrchXref_VerseAdd(*Child, i, i))
            break;
        Child->IndexHigh = i;
    }
    Child->DocumentEnd(versions, SrchXref::SetLowerLimitForExtremeScrollBar(*Child, 1), ListCount(Child->VerseList));
}

bool DispSrch_FormLoadVerse(TMdiChild *Child, int ParaNo, int Index)
{
    TVerseListArray &list = Child->VerseList;
    SelectModule(Child, Child->Options);
    if (Index < 1 || Index > ListCount(list))
        return false;
    QString text;
    int result = 0;
    // Once SearchPtr is past the end, the whole list has been checked and the separate check is
    // skipped.
    if (Child->SearchPtr <= ListCount(list))
        result = GuardedHit(Child, Index);
    if (result == 0) {
        try {
            result = SearchHitCalls.VerseSch(Child->NoteType, Child->NotePtr, list[Index], Child->Options, text, list,
                                             fmXref, true, false, Child->AltVersionID);
            // A hit the search call finds no match in is still shown, as plain verse text without
            // the search marking. The VerseTxt result is then mapped to this method's own codes,
            // where 0 is success.
            if (result == NoMatch) {
                text.clear();
                result = DLLVTxt::VerseTxt(Child->NoteType, Child->NotePtr, list[Index], Child->Options, text, fmXref,
                                           true, Child->AltVersionID, false, true);
                result = result == DLLVTxt::vtBuilt ? 0 : result == DLLVTxt::vtNotBuilt ? NotBuilt : 1;
            }
        } catch (const std::exception &) {
            result = NotBuilt;
        }
    }
    if (result != 0) {
        if (result == NotBuilt)
            TextWin::MessageBox(QStringLiteral("Search Display"), QStringLiteral("Error"));
        // The hit leaves the list, so the following one now has this Index; the false return tells
        // the caller that no paragraph was inserted.
        DispSrch_VLstClr(list, Index);
        return false;
    }
    if (Child->SearchPtr < Index)
        Child->SearchPtr = Index;
    MwpCntrl::MWPBox_ParaInsert(Child->MwpCntrl, ParaNo, text);
    return true;
}

void DispSrch_FormTitle(TMdiChild *Child, int Key)
{
    const TVerseListArray &list = Child->VerseList;
    const int count = ListCount(list);
    // A Key that is not in the list is shown at the last position; of duplicates, the first
    // counts. Key in place 3 of 12 gives "(3/12)".
    int position = qMax(1, count);
    for (int i = 1; i <= count; ++i)
        if (list[i] == Key) {
            position = i;
            break;
        }
    DispTxt::ShowListCaption(Child,
                             DispTxt::AddVersionNames(Child->NoteType, Child->NotePtr, Child->AltVersionID, Key) +
                                 QStringLiteral(" (") + QString::number(position) + QLatin1Char('/') +
                                 QString::number(count) + QStringLiteral(") <") + Child->SearchText +
                                 QLatin1Char('>'),
                             position, count);
}

bool DispSrch_FormInit(TMdiChild *Child)
{
    const TModuleCode code = DispTxt::ModuleCode(Child->NoteType, Child->NotePtr);
    if (code != mcBible && code != mcNotes && code != mcXrefs && code != mcThemes)
        Child->AltVersionID.clear();
    TVerseListArray &list = Child->VerseList;
    if (ListCount(list) < 1)
        return BackOrClose(Child);
    Child->SearchText = MdiForm ? MdiForm->search_text : QString();
    DispSrch_Eliminate(Child, 1);
    if (ListCount(list) > 0) {
        DispSrch_FormLoad(Child, 1);
        if (Child->MWPBox)
            Child->MWPBox->setVisible(true);
        // Running events here lets the first hit appear before the long check of the rest. They
        // may also set QuitFlg, which is tested below, or change the selected module, which is why
        // it is selected again.
        VB::Doevents();
        SelectModule(Child, Child->Options);
    }
    if (Child->QuitFlg) {
        Child->PanePostClose();
        return false;
    }
    if (ListCount(list) > 0) {
        DispSrch_Eliminate(Child, ListCount(list));
        Child->IndexLow = 1;
        DispSrch_FormLoad(Child, ListCount(list));
        SrchXref::SetThreshHold(*Child);
        Child->MwpCntrl.MemoSelStart = 0;
        // Loading can remove hits as well, so the count is tested again before the list is copied
        // to the shared SearchVerseList.
        if (ListCount(list) > 0 && (Child->NoteType == NTS || code == mcBible))
            KyvTypes::SearchVerseList = list;
        // qBound needs a lower limit no greater than the upper one, so the upper limit is held at
        // 1 even for an empty list.
        Child->IndexPtr = qBound(1, Child->IndexPtr, qMax(1, ListCount(list)));
        DispSrch_FormTitle(Child, list.value(Child->IndexPtr));
        return true;
    }
    Child->FormCaptionSet(QString());
    if (!MdiChildHooks::Display.MultiDataBaseSearch())
        TextWin::Services().ErrMsgRtn(QStringLiteral("ErrorVersesNotFoundInSearch"), QString());
    return BackOrClose(Child);
}

} // namespace DispSrch
