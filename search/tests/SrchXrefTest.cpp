// The verse slices on a fake window whose document is a list of paragraph
// lengths: what is loaded first, how a slice grows, trims and jumps, the
// paragraph bound, projector mode, and the list keys.
#include "search/SrchXref.h"

#include <QList>

#include <gtest/gtest.h>

namespace {

// Windows virtual-key codes, which the key handler takes as plain integers.
constexpr int VkEscape = 27, VkEnd = 35, VkHome = 36, VkUp = 38, VkDown = 40, VkDelete = 46;

// Stands in for a window so that the paging code runs against simple arithmetic. Lines and
// LoadedIndexes are parallel: entry 0 is the header, the last is the trailer, and the verse
// paragraphs lie between. Each insertion or deletion must change both, or Slice no longer shows
// what is loaded.
class TFakePane : public TSrchXrefWindow {
public:
    TChildType Kind = ctVSN;
    // Entry 0 is the count and the verses follow from entry 1, so a list index can be used
    // directly as a subscript.
    TVerseListArray List{0};
    int Total = 31102;
    // IndexLow and IndexHigh bound the loaded slice, both included. A high one below the low means
    // that nothing is loaded.
    int IndexPtr = 1, IndexLow = 0, IndexHigh = -1, PreviousVerse = -1, NoteNmbr = 1;
    int Versions = 1;
    bool Projector = false;
    int VerseLength = 100;                 // characters of each verse paragraph
    QList<int> Lines;                      // header, paragraphs (verse index of each), trailer
    QList<int> LoadedIndexes;              // verse index per paragraph line
    int LoadLimit = 0x10000, ThreshHold = 0x4000;
    // Keeps the highest position ever requested, so an excess shows up even if paragraphs are
    // deleted afterwards.
    int HighestParagraphAsked = 0;
    bool Owner = false;
    int ScrollPosition = 0;
    QStringList Reports;
    int Closed = 0;
    QList<int> Synced;
    int Current = 0;

    TChildType PaneKind() const override { return Kind; }
    TVerseListArray &PaneVerseList() override { return List; }
    int PaneTotalVerses() const override { return Total; }
    int &PaneIndexPtr() override { return IndexPtr; }
    int &PaneIndexLow() override { return IndexLow; }
    int &PaneIndexHigh() override { return IndexHigh; }
    int &PanePreviousVerse() override { return PreviousVerse; }
    int PaneNoteNmbr() const override { return NoteNmbr; }
    // Values below -1 are ignored and leave the old number in place; -1 itself is accepted.
    void PaneSetNoteNmbr(int v) override { if (v >= -1) NoteNmbr = v; }
    int PaneNumberOfVersions() const override { return Versions; }
    bool PaneHasHistory() const override { return false; }
    bool PaneProjectorMode() const override { return Projector; }
    QString PaneModuleAbbreviation() const override { return QStringLiteral("KJV"); }

    // Each paragraph costs two characters beyond its length. A fresh document is 302 + 3 = 305,
    // and a verse of the default length adds 102.
    int DocumentSize() const override
    {
        int size = 0;
        for (int length : Lines)
            size += length + 2;
        return size;
    }
    int DocumentMaxParaNo() const override { return int(Lines.size()) - 1; }
    int DocumentLoadLimit() const override { return LoadLimit; }
    int DocumentThreshHold() const override { return ThreshHold; }
    void DocumentStart() override
    {
        // A 300-character header and a 1-character trailer, with index 0 as a placeholder for each
        // so that the two lists stay aligned.
        Lines = {300, 1};
        LoadedIndexes = {0, 0};
        LoadLimit = Kind == ctSCH ? 0x200000 : Kind == ctXRF ? 0x40000 : 0x10000;
        ThreshHold = 0x4000;
    }
    void DocumentEnd(int, int, int) override {}
    void DocumentUpdateBegin() override {}
    void DocumentUpdateEnd(int, int, int) override {}
    void DocumentParaDelete(int p) override
    {
        // The header at 0 and the trailer at the end must survive, so only paragraphs strictly
        // between them may be deleted.
        ASSERT_GE(p, 1);
        ASSERT_LT(p, DocumentMaxParaNo());
        Lines.removeAt(p);
        LoadedIndexes.removeAt(p);
    }
    bool LoadVerse(int p, int index, int, bool) override
    {
        HighestParagraphAsked = std::max(HighestParagraphAsked, p);
        // A position past the end means append, which still goes in front of the trailer. With
        // only header and trailer present, p = 2 exceeds the maximum of 1 and the verse is
        // inserted at 1.
        if (p > DocumentMaxParaNo()) {
            Lines.insert(DocumentMaxParaNo(), VerseLength);
            LoadedIndexes.insert(LoadedIndexes.size() - 1, index);
        } else {
            Lines.insert(p, VerseLength);
            LoadedIndexes.insert(p, index);
        }
        // Both limits grow to hold at least four verses. At 100 characters that is 400, so the
        // values from DocumentStart stand.
        ThreshHold = std::max(ThreshHold, 4 * VerseLength);
        LoadLimit = std::max(LoadLimit, 4 * VerseLength);
        return true;
    }
    void BindReloads(bool owner, int, int, int) override { Owner = owner; }
    void SetScrollBarPosition(int index) override { ScrollPosition = index; }
    bool SetScrollBarPositionEx(int index, TScrollDirection) override
    {
        // An index outside the loaded slice is refused. PanePositionPassage relies on this answer
        // to decide between scrolling and reloading.
        if (index < IndexLow || index > IndexHigh)
            return false;
        ScrollPosition = index;
        return true;
    }
    int GetScrollBarPosition() const override { return ScrollPosition; }
    bool IsScrollBarActive() const override { return true; }
    void RemoveSelection() override {}
    void PaneUpdateBegin() override {}
    void PaneUpdateEnd() override {}
    void PaneSyncScrollingDebounce(int) override {}
    int PaneCurrentVerse() const override { return Current; }
    void PanePrepareRenderer() override {}
    bool PaneKindFormInit() override
    {
        // The order matters: the document is emptied first, then the bounds are set to an empty
        // slice at IndexPtr, and LoadHigh extends it from there. Nothing earlier than IndexPtr is
        // loaded on this path.
        DocumentStart();
        IndexLow = IndexPtr;
        IndexHigh = IndexPtr - 1;
        SrchXref::SrchXref_LoadHigh(*this);
        return true;
    }
    void PaneKindFormTitle(int) override {}
    void PanePositionPassage(int verse, TScrollDirection direction) override
    {
        if (!SetScrollBarPositionEx(verse, direction))
            SrchXref::SrchXref_ReLoadTextBox(*this, verse, direction);
    }
    void PaneHistoryBack() override {}
    void PaneSelectModule() override {}
    void PanePostClose() override { ++Closed; }
    void PaneSyncOthers(int verse) override { Synced.append(verse); }
    void PaneReportWarning(const QString &text) override { Reports << text; }
    void PaneReportError(const QString &text) override { Reports << text; }

    // The verse indexes loaded, in document order; each version's paragraph
    // of a verse carries the same index.
    QList<int> Slice() const { return LoadedIndexes.mid(1, LoadedIndexes.size() - 2); }
    // Repeats each index once per version, so 700 to 700 with three versions gives 700, 700, 700.
    // Comparing this with Slice catches gaps, duplicates and wrong order at once.
    QList<int> Expected(int low, int high) const
    {
        QList<int> expected;
        for (int i = low; i <= high; ++i)
            for (int v = 0; v < Versions; ++v)
                expected.append(i);
        return expected;
    }
};

// Builds a counted list with verses three apart: ListOf(3) is {3, 100, 103, 106}. The gaps leave
// numbers such as 107 that are in range but not in the list.
TVerseListArray ListOf(int n, int first = 100)
{
    TVerseListArray list{n};
    for (int i = 0; i < n; ++i)
        list.append(first + 3 * i);
    return list;
}

} // namespace

TEST(SrchXrefTest, AFirstLoadGoesForwardOnlyAndStaysWithinTheBudget)
{
    TFakePane w;
    w.IndexPtr = w.NoteNmbr = 26137;
    SrchXref::SrchXref_FormInit(w);
    EXPECT_EQ(w.IndexLow, 26137) << "nothing before the current verse";
    EXPECT_GT(w.IndexHigh, 26137);
    EXPECT_EQ(w.Slice(), w.Expected(w.IndexLow, w.IndexHigh));
    // The two checks fix the exact stopping point. With 305 + 102n characters and a limit of
    // 65536, 639 verses give 65483 and 640 give 65585, so 640 are loaded.
    EXPECT_GE(w.DocumentSize(), w.LoadLimit);
    EXPECT_LT(w.DocumentSize() - (w.VerseLength + 2), w.LoadLimit) << "stops at the first verse past the limit";
    EXPECT_TRUE(w.Owner) << "a passage window always reloads";
}

TEST(SrchXrefTest, ScrollingUpTrimsLaterVersesThenLoadsEarlierOnes)
{
    TFakePane w;
    w.IndexPtr = w.NoteNmbr = 20000;
    SrchXref::SrchXref_FormInit(w);
    const int highBefore = w.IndexHigh;
    // IndexPtr sits on the first loaded verse, the edge from which LoadLow is to extend the slice
    // upwards.
    w.IndexPtr = 20000;
    SrchXref::SrchXref_LoadLow(w);
    EXPECT_LT(w.IndexLow, 20000);
    EXPECT_LT(w.IndexHigh, highBefore);
    // The bounds must still describe the document after trimming at one end and loading at the
    // other.
    EXPECT_EQ(w.Slice(), w.Expected(w.IndexLow, w.IndexHigh));
    EXPECT_GE(w.DocumentSize(), w.LoadLimit);

    // Down again past the end: earlier verses go first while over two thresholds.
    w.IndexPtr = w.IndexHigh;
    const int lowBefore = w.IndexLow;
    SrchXref::SrchXref_LoadHigh(w);
    EXPECT_GT(w.IndexLow, lowBefore);
    EXPECT_EQ(w.Slice(), w.Expected(w.IndexLow, w.IndexHigh));
}

TEST(SrchXrefTest, ARefreshPutsOneThresholdOfEarlierVersesInFront)
{
    TFakePane w;
    w.NoteNmbr = 5000;
    SrchXref::SrchXref_FormRefresh(w);
    // In a passage window the refresh takes its position from NoteNmbr; IndexPtr was left at 1
    // here.
    EXPECT_EQ(w.IndexPtr, 5000);
    EXPECT_LT(w.IndexLow, 5000);
    // Counts the earlier verses against the threshold of 16384, header and trailer included. 157
    // verses give 16319 and 158 give 16421, so 158 precede verse 5000 and loading stops at the
    // first that reaches the threshold.
    const int before = (5000 - w.IndexLow) * (w.VerseLength + 2);
    EXPECT_GE(before + 302 + 3, w.ThreshHold);
    EXPECT_LT(before - (w.VerseLength + 2) + 305, w.ThreshHold);
    EXPECT_EQ(w.Slice(), w.Expected(w.IndexLow, w.IndexHigh));
    EXPECT_EQ(w.ScrollPosition, 5000);
}

TEST(SrchXrefTest, AShortListLoadsWholeAndTheBoxGetsNoReloadOwner)
{
    TFakePane w;
    w.Kind = ctXRF;
    w.List = ListOf(12);
    w.IndexPtr = 5;
    SrchXref::SrchXref_FormRefresh(w);
    EXPECT_EQ(w.IndexLow, 1);
    EXPECT_EQ(w.IndexHigh, 12);
    // The whole list fits, so there is nothing left to load on demand and no owner is bound.
    EXPECT_FALSE(w.Owner);
    // In a list the direction is reversed: IndexPtr decides and NoteNmbr follows, entry 5 being
    // 100 + 3 * 4 = 112.
    EXPECT_EQ(w.NoteNmbr, 112);
}

TEST(SrchXrefTest, TheParagraphBoundIsNeverPassed)
{
    // 9,000 hits with two alternate versions: three paragraphs a verse.
    TFakePane w;
    // Short verses make the paragraph bound act before the size limit. All 27,000 paragraphs of 12
    // characters would take about 324,000, far below the 0x200000 allowed for this kind.
    w.Kind = ctSCH;
    w.List = ListOf(9000, 1);
    w.Versions = 3;
    w.VerseLength = 10;
    w.IndexPtr = 1;
    SrchXref::SrchXref_FormRefresh(w);
    EXPECT_LE(w.HighestParagraphAsked, SrchXref::MaxParagraphNo);
    EXPECT_LE(w.DocumentMaxParaNo(), SrchXref::MaxParagraphNo);
    EXPECT_EQ(w.Slice(), w.Expected(w.IndexLow, w.IndexHigh));
    EXPECT_TRUE(w.Owner) << "the rest of the list is loaded on demand";
    w.IndexPtr = 9000;
    // The jump to the last hit rebuilds the slice around it, and the highest position asked for
    // still covers both loads.
    SrchXref::SrchXref_ReLoadTextBox(w, 9000, sdScrollDown);
    EXPECT_LE(w.HighestParagraphAsked, SrchXref::MaxParagraphNo);
    EXPECT_EQ(w.IndexHigh, 9000);
}

TEST(SrchXrefTest, ProjectorModeKeepsOneVerseWithItsVersions)
{
    TFakePane w;
    w.Projector = true;
    w.Versions = 3;
    w.NoteNmbr = 700;
    SrchXref::SrchXref_FormRefresh(w);
    EXPECT_EQ(w.IndexLow, 700);
    EXPECT_EQ(w.IndexHigh, 700);
    EXPECT_EQ(w.Slice(), (QList<int>{700, 700, 700}));
    // Reloads are owned even though the slice is complete for display, since moving to another
    // verse needs a new load.
    EXPECT_TRUE(w.Owner);
}

TEST(SrchXrefTest, ListKeysMoveWithinTheList)
{
    TFakePane w;
    w.Kind = ctSCH;
    w.List = ListOf(5);
    w.IndexPtr = 3;
    SrchXref::SrchXref_FormRefresh(w);
    // Ctrl+End is consumed even on the last entry, whereas Ctrl+Home and Ctrl+Up on the first and
    // Ctrl+Down on the last are passed on. Adding Shift leaves Ctrl+Down unhandled, and Escape is
    // not consumed here.
    struct {
        int key;
        bool ctrl, shift;
        int from, to;
        bool consumed;
    } const cases[] = {
        {VkEnd, true, false, 3, 5, true},   {VkEnd, true, false, 5, 5, true},  {VkHome, true, false, 4, 1, true},
        {VkHome, true, false, 1, 1, false}, {VkUp, true, false, 1, 1, false}, {VkDown, true, false, 5, 5, false},
        {VkDown, true, false, 2, 3, true},  {VkDown, true, true, 2, 2, false}, {VkEscape, false, false, 2, 2, false},
    };
    for (const auto &c : cases) {
        w.IndexPtr = c.from;
        // The handler takes the key by reference and sets it to 0 once consumed, so each case
        // needs its own copy.
        int key = c.key;
        SrchXref::SrchXref_FormKeyDown(w, key, c.ctrl, c.shift, false);
        EXPECT_EQ(w.IndexPtr, c.to) << c.key << " from " << c.from;
        EXPECT_EQ(key == 0, c.consumed) << c.key << " from " << c.from;
        if (c.consumed && c.key != VkEscape)
            EXPECT_EQ(w.NoteNmbr, w.List[w.IndexPtr]);
    }
}

TEST(SrchXrefTest, DeleteRemovesTheCurrentHitAndTheWorkingListFollows)
{
    TFakePane w;
    w.Kind = ctSCH;
    w.List = ListOf(3);
    // The list is now {3, 100, 103, 106, 42}. The count covers only the verses, so code must go by
    // entry 0 and not by the size of the array.
    w.List.append(42); // a search list's own block after the verses
    w.IndexPtr = 3;
    SrchXref::SrchXref_FormRefresh(w);
    // Delete looks up the verse that the pane reports as current, here 106, the third entry.
    w.Current = w.List[3];
    int key = VkDelete;
    SrchXref::SrchXref_FormKeyDown(w, key, false, false, false);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(w.List, (TVerseListArray{2, 100, 103, 42}));
    EXPECT_EQ(w.IndexPtr, 2) << "the last hit went: the new last one is current";
    EXPECT_EQ(w.NoteNmbr, 103);
    // The program-wide list receives the count and the verses only; the extra block stays with the
    // window's own list.
    EXPECT_EQ(KyvTypes::SearchVerseList, (TVerseListArray{2, 100, 103}));
    EXPECT_EQ(w.Synced, QList<int>{103});

    // A current verse missing from the list is reported and nothing is removed.
    w.Current = 999;
    key = VkDelete;
    SrchXref::SrchXref_FormKeyDown(w, key, false, false, false);
    EXPECT_EQ(w.Reports, QStringList{"SrchXref_FormKeyDown: Verse Not found: 999"});
    EXPECT_EQ(w.List[0], 2);

    // With one hit left the window closes, although the current verse is still 999 and not in the
    // list.
    w.List = {1, 100};
    key = VkDelete;
    SrchXref::SrchXref_FormKeyDown(w, key, false, false, false);
    EXPECT_EQ(w.Closed, 1) << "a one-hit list closes its window";
    // This test has no fixture to restore the program-wide list, so it is emptied here to keep
    // later tests unaffected.
    KyvTypes::SearchVerseList.clear();
}

TEST(SrchXrefTest, VerseIndexesOfListsAndPassages)
{
    TFakePane w;
    // Index 0 gives the number of verses: the module's total for a passage window, and entry 0 of
    // the list for a list window.
    EXPECT_EQ(SrchXref::VerseIndexToVerseNo(w, 0), 31102);
    EXPECT_EQ(SrchXref::VerseIndexToVerseNo(w, 17), 17);
    EXPECT_EQ(SrchXref::VerseNoToVerseIndex(w, 17), 17);
    w.Kind = ctXRF;
    w.List = ListOf(3);
    EXPECT_EQ(SrchXref::VerseIndexToVerseNo(w, 0), 3);
    EXPECT_EQ(SrchXref::VerseIndexToVerseNo(w, 2), 103);
    // Indexes past either end of a list give 0, which is no verse.
    EXPECT_EQ(SrchXref::VerseIndexToVerseNo(w, 4), 0);
    EXPECT_EQ(SrchXref::VerseIndexToVerseNo(w, -1), 0);
    EXPECT_EQ(SrchXref::VerseNoToVerseIndex(w, 106), 3);
    // A verse not in the list falls back to the first entry, so a result of 1 does not prove a
    // match. Only an empty list gives -1.
    EXPECT_EQ(SrchXref::VerseNoToVerseIndex(w, 107), 1);
    w.List = {0};
    EXPECT_EQ(SrchXref::VerseNoToVerseIndex(w, 107), -1);
    w.Kind = ctNTS;
    EXPECT_EQ(SrchXref::VerseNoToVerseIndex(w, 107), -1);
    EXPECT_EQ(SrchXref::RichBoxExPargraphToParagraphNo(2, 3), 4);
}
