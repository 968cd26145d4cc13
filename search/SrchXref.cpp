/*
 * Keeps a stretch of verses loaded in a pane's document and moves it as the user scrolls, presses
 * keys or deletes a verse. PaneIndexPtr is the current index, and PaneIndexLow to PaneIndexHigh
 * are the loaded ones, both ends included, so adding or deleting a verse must go with a change of
 * these bounds. Each verse takes one paragraph per version, and a trailing paragraph follows the
 * last. SrchXref_VerseLoad extends the stretch upwards or downwards or rebuilds it, after which
 * projector mode cuts the document down to the current verse.
 */
#include "search/SrchXref.h"

namespace SrchXref {

namespace {

constexpr int VkEscape = 27, VkEnd = 35, VkHome = 36, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40,
              VkDelete = 46, VkPrior = 33, VkNext = 34;

bool IsListKind(TChildType kind) { return kind == ctXRF || kind == ctSCH; }

bool IsPaneKind(TChildType kind) { return IsListKind(kind) || kind == ctVSN; }

int ListCount(TSrchXrefWindow &W)
{
    // Entry 0 holds the number of verses, which start at entry 1. The array may be longer than
    // that, so its size is no substitute for the count.
    const TVerseListArray &list = W.PaneVerseList();
    return list.isEmpty() ? 0 : int(list[0]);
}

// One more verse (all its versions) keeps the trailer within the paragraph range.
bool RoomForVerse(TSrchXrefWindow &W) { return W.DocumentMaxParaNo() + W.PaneNumberOfVersions() <= MaxParagraphNo; }

// A verse that cannot be read ends the growth there: the loader has told the
// user, and going on would ask again for every verse of a damaged module.
bool LoadBoxHighOne(TSrchXrefWindow &W)
{
    const int v = W.PaneNumberOfVersions();
    W.PaneIndexHigh() += 1;
    // The new verse goes into the slot before the trailing paragraph: with two versions and 7
    // paragraphs, (7 - 1) / 2 + 1 gives slot 4. The bound is raised first and taken back if the
    // verse cannot be added.
    if (SrchXref_VerseAdd(W, (W.DocumentMaxParaNo() - 1) / v + 1, W.PaneIndexHigh()))
        return true;
    W.PaneIndexHigh() -= 1;
    return false;
}

} // namespace

int VerseIndexToVerseNo(TSrchXrefWindow &W, int Index)
{
    // Index 0 gives the number of verses for both sorts of pane, which Count relies on: a list
    // holds it in entry 0, and the other kinds return their total for an index below 1.
    if (IsListKind(W.PaneKind())) {
        const TVerseListArray &list = W.PaneVerseList();
        return Index >= 0 && Index < list.size() ? int(list[Index]) : 0;
    }
    return Index < 1 ? W.PaneTotalVerses() : Index;
}

int VerseNoToVerseIndex(TSrchXrefWindow &W, int VerseNo)
{
    const TChildType kind = W.PaneKind();
    if (IsListKind(kind)) {
        const TVerseListArray &list = W.PaneVerseList();
        // A verse listed twice gives its first index. A verse not in the list gives 1, so the pane
        // still has a current entry, and an empty list gives -1.
        const int n = ListCount(W);
        for (int i = 1; i <= n && i < list.size(); ++i)
            if (list[i] == VerseNo)
                return i;
        return n > 0 ? 1 : -1;
    }
    return kind == ctVSN ? VerseNo : -1;
}

int RichBoxExPargraphToParagraphNo(int Slot, int Versions) { return Versions * (Slot - 1) + 1; }

void SetVerseList(TSrchXrefWindow &W, int Index, int VerseNo)
{
    TVerseListArray &list = W.PaneVerseList();
    if (IsListKind(W.PaneKind()) && Index >= 0 && Index < list.size())
        list[Index] = VerseNo;
}

int SetLowerLimitForExtremeScrollBar(TSrchXrefWindow &W, int Limit)
{
    return IsPaneKind(W.PaneKind()) && !W.PaneProjectorMode() ? Limit : -1;
}

int Count(TSrchXrefWindow &W) { return VerseIndexToVerseNo(W, 0); }

void SetThreshHold(TSrchXrefWindow &W)
{
    // A list loaded from first to last has nothing left to fetch, so it binds reloads only while
    // part of it is outside the loaded range; ctVSN binds them regardless.
    const TChildType kind = W.PaneKind();
    bool owner = false;
    if (kind == ctVSN)
        owner = true;
    else if (IsListKind(kind))
        owner = ListCount(W) > 0 && !(W.PaneIndexLow() == 1 && W.PaneIndexHigh() == ListCount(W));
    W.BindReloads(owner, W.PaneIndexLow(), W.PaneIndexHigh(), W.PaneNumberOfVersions());
}

bool SrchXref_FormInit(TSrchXrefWindow &W)
{
    const bool result = W.PaneKindFormInit();
    const int current = W.PaneIndexPtr();
    const TVerseListArray &list = W.PaneVerseList();
    // The verse before the current one is recorded only when the next entry follows on directly.
    // In a list of 10, 11, 20 the first entry gives 9, while the second gives -1 because 20 is not
    // 12.
    if (IsListKind(W.PaneKind()) && current >= 1 && current + 1 < list.size() &&
        list[current + 1] == list[current] + 1)
        W.PanePreviousVerse() = VerseIndexToVerseNo(W, current) - 1;
    else
        W.PanePreviousVerse() = -1;
    return result;
}

void SrchXref_FormRefresh(TSrchXrefWindow &W)
{
    W.PaneIndexLow() = -1;
    W.PaneIndexHigh() = -1;
    if (W.PaneKind() == ctVSN) {
        // In ctVSN the index is the verse number. In the other kinds an index other than -1 is
        // kept, which DeleteCurrentVerse depends on; -1 asks for a search by note number, falling
        // back to the first entry.
        W.PaneIndexPtr() = W.PaneNoteNmbr();
    } else if (W.PaneIndexPtr() == -1) {
        const int n = ListCount(W);
        int found = -1;
        for (int i = 1; i <= n && i < W.PaneVerseList().size(); ++i)
            if (W.PaneVerseList()[i] == W.PaneNoteNmbr()) {
                found = i;
                break;
            }
        if (found < 0) {
            found = 1;
            W.PaneSetNoteNmbr(VerseIndexToVerseNo(W, 1));
        }
        W.PaneIndexPtr() = found;
    }
    SrchXref_VerseLoad(W, sdReload);
    SrchXref_FormTitle(W);
    W.SetScrollBarPosition(W.PaneIndexPtr());
}

bool SrchXref_FormTitle(TSrchXrefWindow &W)
{
    if (!IsPaneKind(W.PaneKind()))
        return false;
    W.PaneKindFormTitle(VerseIndexToVerseNo(W, W.PaneIndexPtr()));
    return true;
}

void SrchXref_FormSyncToVerseNo(TSrchXrefWindow &W, int VerseNo)
{
    if (!(W.IsScrollBarActive() || W.PaneNoteNmbr() == 31102 || W.PaneProjectorMode()))
        return;
    if (IsListKind(W.PaneKind())) {
        SrchXref_PositionToVerseNo(W, VerseNo);
    } else if (W.PaneKind() == ctVSN) {
        W.PanePositionPassage(VerseNo, VerseNo < W.GetScrollBarPosition() ? sdScrollUp : sdScrollDown);
    }
}

void SrchXref_PositionToVerseNo(TSrchXrefWindow &W, int VerseNo)
{
    const int index = VerseNoToVerseIndex(W, VerseNo);
    // The direction compares the target with the scroll bar, so it must be worked out before the
    // bar is moved. The text is reloaded here only if that move returns false or the pane is in
    // projector mode.
    const TScrollDirection direction = index < W.GetScrollBarPosition() ? sdScrollUp : sdScrollDown;
    if (!W.SetScrollBarPositionEx(index, direction) || W.PaneProjectorMode()) {
        W.RemoveSelection();
        SrchXref_ReLoadTextBox(W, index, direction);
    }
    if (IsListKind(W.PaneKind()))
        W.PaneSyncScrollingDebounce(VerseNo);
}

bool SrchXref_ReLoadTextBox(TSrchXrefWindow &W, int Index, TScrollDirection Direction)
{
    W.PaneIndexPtr() = Index;
    // Scrolling loads only extend the stretch at its edges, so an index outside it needs a
    // rebuild.
    if (Index < W.PaneIndexLow() || Index > W.PaneIndexHigh())
        Direction = sdReload;
    SrchXref_VerseLoad(W, Direction);
    return SrchXref_FormTitle(W);
}

void SrchXref_VerseLoad(TSrchXrefWindow &W, TScrollDirection Direction)
{
    W.PaneSetNoteNmbr(VerseIndexToVerseNo(W, W.PaneIndexPtr()));
    if (IsPaneKind(W.PaneKind()))
        W.PanePrepareRenderer();
    W.PaneUpdateBegin();
    switch (Direction) {
    case sdScrollUp:
        SrchXref_LoadLow(W);
        break;
    case sdScrollDown:
        SrchXref_LoadHigh(W);
        break;
    case sdReload:
        W.RemoveSelection();
        SrchXref_LoadAll(W, sdScrollDown);
        break;
    default:
        break;
    }
    W.PaneUpdateEnd();
    // This comes after the normal load because it replaces whatever that load left in the
    // document; outside projector mode it does nothing.
    SrchXref_ProjectorMode(W);
    W.SetScrollBarPosition(W.PaneIndexPtr());
}

void SrchXref_LoadAll(TSrchXrefWindow &W, TScrollDirection Direction)
{
    W.DocumentStart();
    // The range starts empty, with High one below Low. For index 10, LoadBoxLow adds 9, 8 and so
    // on, each at the top, and LoadBoxHigh then adds 10, 11 and onwards at the end, so the order
    // comes out right.
    W.PaneIndexLow() = W.PaneIndexPtr();
    W.PaneIndexHigh() = W.PaneIndexPtr() - 1;
    const int limit =
        Direction == sdScrollUp ? W.DocumentLoadLimit() - W.DocumentThreshHold() : W.DocumentThreshHold();
    if (!W.PaneProjectorMode())
        SrchXref_LoadBoxLow(W, limit);
    SrchXref_LoadBoxHigh(W);
    W.DocumentEnd(W.PaneNumberOfVersions(), SetLowerLimitForExtremeScrollBar(W, 1), Count(W));
    SetThreshHold(W);
    W.SetScrollBarPosition(W.PaneIndexPtr());
}

void SrchXref_LoadBoxLow(TSrchXrefWindow &W, int SizeLimit)
{
    while (W.DocumentSize() < SizeLimit && W.PaneIndexLow() > 1 && RoomForVerse(W)) {
        W.PaneIndexLow() -= 1;
        // Slot 1 pushes the loaded verses down. On failure the bound goes back, so it still names
        // the first verse loaded.
        if (!SrchXref_VerseAdd(W, 1, W.PaneIndexLow())) {
            W.PaneIndexLow() += 1;
            break;
        }
    }
}

void SrchXref_LoadBoxHigh(TSrchXrefWindow &W)
{
    const int count = Count(W);
    if (W.PaneIndexHigh() > count)
        W.PaneIndexHigh() = count;
    // Projector mode adds one verse at most, whatever the size limit allows.
    if (W.PaneProjectorMode()) {
        if (W.PaneIndexHigh() < count && RoomForVerse(W))
            LoadBoxHighOne(W);
        return;
    }
    while (W.DocumentSize() < W.DocumentLoadLimit() && W.PaneIndexHigh() < count && RoomForVerse(W))
        if (!LoadBoxHighOne(W))
            break;
}

void SrchXref_LoadHigh(TSrchXrefWindow &W)
{
    if (W.PaneIndexHigh() >= Count(W))
        return;
    W.DocumentUpdateBegin();
    // Verses leave at the top to make room below, but the current verse is never deleted and at
    // least one verse stays loaded.
    while (W.DocumentSize() > 2 * W.DocumentThreshHold() && W.PaneIndexPtr() != W.PaneIndexLow() &&
           W.PaneIndexLow() < W.PaneIndexHigh()) {
        SrchXref_VerseDelete(W, 1);
        W.PaneIndexLow() += 1;
    }
    SrchXref_LoadBoxHigh(W);
    W.DocumentUpdateEnd(W.PaneNumberOfVersions(), SetLowerLimitForExtremeScrollBar(W, 1), Count(W));
    SetThreshHold(W);
}

void SrchXref_LoadLow(TSrchXrefWindow &W)
{
    if (W.PaneIndexLow() <= 1)
        return;
    const int v = W.PaneNumberOfVersions();
    W.DocumentUpdateBegin();
    while (W.DocumentSize() > W.DocumentLoadLimit() - 2 * W.DocumentThreshHold()) {
        // This is the last loaded verse: with two versions, 9 paragraphs give slot 4. Slot 0 means
        // that no verse is left to delete although the document is still too large, so the loop
        // must stop.
        const int slot = (W.DocumentMaxParaNo() - 1) / v;
        if (slot <= 0) {
            W.PaneReportWarning(QStringLiteral("SrchXref.LoadLow:  Breakup verses in module that are larger than ") +
                                QString::number(W.DocumentThreshHold()) + QStringLiteral(" for Module: ") +
                                W.PaneModuleAbbreviation());
            break;
        }
        SrchXref_VerseDelete(W, slot);
        W.PaneIndexHigh() -= 1;
    }
    SrchXref_LoadBoxLow(W, W.DocumentLoadLimit());
    W.DocumentUpdateEnd(v, SetLowerLimitForExtremeScrollBar(W, 1), Count(W));
    SetThreshHold(W);
}

bool SrchXref_VerseAdd(TSrchXrefWindow &W, int Slot, int Index)
{
    const int v = W.PaneNumberOfVersions();
    if (v <= 1)
        return W.LoadVerse(Slot, Index, -1, true);
    // With three versions, slot 2 starts at paragraph 4: the verse's own version goes there, and
    // alternates 0 and 1 go to 5 and 6. The last argument is false only for the final alternate.
    const int p = RichBoxExPargraphToParagraphNo(Slot, v);
    bool ok = W.LoadVerse(p, Index, -1, true);
    // A verse whose own version fails shows none of its alternate versions.
    for (int i = 0; ok && i < v - 1; ++i)
        ok = W.LoadVerse(p + 1 + i, Index, i, i < v - 2);
    return ok;
}

void SrchXref_VerseDelete(TSrchXrefWindow &W, int Slot)
{
    const int v = W.PaneNumberOfVersions();
    const int p = v * (Slot - 1) + 1;
    // The same paragraph number is deleted each time, because the following paragraphs move up
    // into its place.
    for (int i = 0; i < v; ++i)
        W.DocumentParaDelete(p);
}

void SrchXref_ProjectorMode(TSrchXrefWindow &W)
{
    if (!W.PaneProjectorMode())
        return;
    W.DocumentUpdateBegin();
    // Deleting stops when only the trailing paragraph is left, so the verse added below is the
    // only one shown.
    while (W.DocumentMaxParaNo() > 1)
        SrchXref_VerseDelete(W, 1);
    W.PaneIndexLow() = W.PaneIndexPtr();
    W.PaneIndexHigh() = W.PaneIndexPtr();
    SrchXref_VerseAdd(W, 1, W.PaneIndexPtr());
    W.DocumentUpdateEnd(W.PaneNumberOfVersions(), SetLowerLimitForExtremeScrollBar(W, 1), Count(W));
    // Reloads are bound directly, as SetThreshHold would leave them off for a list whose only
    // verse is loaded.
    W.BindReloads(true, W.PaneIndexLow(), W.PaneIndexHigh(), W.PaneNumberOfVersions());
}

namespace {

void DeleteCurrentVerse(TSrchXrefWindow &W)
{
    TVerseListArray &list = W.PaneVerseList();
    const int n = ListCount(W);
    // Deleting the only verse closes the pane and leaves the list as it was.
    if (n < 2) {
        W.PanePostClose();
        return;
    }
    const int verse = W.PaneCurrentVerse();
    int position = -1;
    for (int i = 1; i <= n && i < list.size(); ++i)
        if (list[i] == verse) {
            position = i;
            break;
        }
    if (position < 0) {
        W.PaneReportError(QStringLiteral("SrchXref_FormKeyDown: Verse Not found: ") + QString::number(verse));
        return;
    }
    // Whatever follows the verses (a search list's own block) moves with them.
    list.removeAt(position);
    // After a deletion further up, the unchanged index names the verse that moved into the gap;
    // after the last one it must step back. The clamp keeps it within the shortened list.
    if (position == n)
        W.PaneIndexPtr() -= 1;
    W.PaneIndexPtr() = qBound(1, W.PaneIndexPtr(), n - 1);
    list[0] = n - 1;
    W.PaneSetNoteNmbr(VerseIndexToVerseNo(W, W.PaneIndexPtr()));
    // The first n entries are the new count and the n - 1 verses left, so a block stored behind
    // the verses is not copied.
    KyvTypes::SearchVerseList = list.mid(0, n);
    SrchXref_FormRefresh(W);
    W.PaneSyncOthers(W.PaneNoteNmbr());
}

} // namespace

void SrchXref_FormKeyDown(TSrchXrefWindow &W, int &Key, bool Ctrl, bool Shift, bool Alt)
{
    // Left and Right act below only with Ctrl, so here the changed Key is simply handed back to
    // the caller.
    if (W.PaneProjectorMode() && !Ctrl && !Shift && !Alt) {
        if (Key == VkPrior)
            Key = VkLeft;
        else if (Key == VkNext)
            Key = VkRight;
    }
    const bool ctrlAlone = Ctrl && !Shift && !Alt;
    const int count = Count(W);
    // This is a reference, so each change below moves the pane's current index at once. Setting
    // Key to 0 marks the key as used.
    int &index = W.PaneIndexPtr();
    bool moved = false;
    switch (Key) {
    case VkEscape:
        if (W.PaneHasHistory()) {
            W.PaneHistoryBack();
            Key = 0;
        }
        return;
    case VkEnd:
        if (!ctrlAlone)
            return;
        if (index < count) {
            index = count;
            moved = true;
        }
        // Ctrl+End is used up even on the last verse, whereas Home, Left and Up are used up only
        // when they move.
        Key = 0;
        break;
    case VkHome:
        if (ctrlAlone && index > 1) {
            index = 1;
            moved = true;
            Key = 0;
        }
        break;
    case VkLeft:
    case VkUp:
        if (ctrlAlone && index > 1) {
            index -= 1;
            moved = true;
            Key = 0;
        }
        break;
    case VkRight:
    case VkDown:
        if (!ctrlAlone)
            return;
        W.PaneSelectModule();
        if (index < count) {
            index += 1;
            moved = true;
            Key = 0;
        }
        break;
    case VkDelete:
        if (!Ctrl && !Shift && !Alt && IsListKind(W.PaneKind())) {
            DeleteCurrentVerse(W);
            Key = 0;
        }
        return;
    default:
        return;
    }
    if (!moved)
        return;
    // A copy is needed because index refers to PaneIndexPtr, which the synchronising call can
    // change.
    const int target = index;
    W.PaneSetNoteNmbr(VerseIndexToVerseNo(W, target));
    SrchXref_FormSyncToVerseNo(W, W.PaneNoteNmbr());
    // While it scrolls the text box reports the hit on its top line; near
    // the end of the list that is not the hit the key went to (the last
    // hits share the last screen), and Ctrl+End pressed again would step
    // back to it.
    W.PaneIndexPtr() = target;
    // A list that fits the window has no scroll bar and does not move, so
    // nothing else tells the caption that the current hit changed.
    SrchXref_FormTitle(W);
    // This call is also reached when SrchXref_FormSyncToVerseNo returned early because the scroll
    // bar is inactive.
    W.PaneSyncScrollingDebounce(W.PaneNoteNmbr());
}

} // namespace SrchXref
