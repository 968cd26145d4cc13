#pragma once
// The verse slices of search-hit, cross-reference and passage windows (unit
// SrchXref): which run of a long sequence of verses (the hits of a search,
// a cross-reference list, the whole Bible) a window's document holds, how the
// run grows and shrinks as the reader nears either end, jumps, projector mode
// (one verse at a time), the keys of list windows and deleting a listed verse.
//
// The pane logic needs no widgets: it works on a window through
// TSrchXrefWindow, which the text window implements (its slice fields, its
// document, the verse loaders of its kind and its text box's reload binding).
//
// Verse index: in list windows a position in VerseList (element 0 holds the
// count); in passage windows the verse number itself. Paragraphs: verse slot s
// of the slice takes paragraphs v x (s - 1) + 1 .. v x s with v versions per
// verse. Paragraph numbers end at MaxParagraphNo; no slice is grown past it.
#include "core/KyvTypes.h"

#include <QString>

class TSrchXrefWindow {
public:
    virtual ~TSrchXrefWindow() = default;

    // ---- slice fields of the window, read and written in place
    virtual TChildType PaneKind() const = 0;
    virtual TVerseListArray &PaneVerseList() = 0;
    virtual int PaneTotalVerses() const = 0;
    virtual int &PaneIndexPtr() = 0;
    virtual int &PaneIndexLow() = 0;
    virtual int &PaneIndexHigh() = 0;
    virtual int &PanePreviousVerse() = 0;
    virtual int PaneNoteNmbr() const = 0;
    virtual void PaneSetNoteNmbr(int Value) = 0;
    virtual int PaneNumberOfVersions() const = 0;
    virtual bool PaneHasHistory() const = 0;
    virtual bool PaneProjectorMode() const = 0;
    // The module's abbreviation for reports ("????" when not catalogued).
    virtual QString PaneModuleAbbreviation() const = 0;

    // ---- the document: its size in characters (each line and 2 more),
    // the number of its trailer line, and its budgets
    virtual int DocumentSize() const = 0;
    virtual int DocumentMaxParaNo() const = 0;
    virtual int DocumentLoadLimit() const = 0;
    virtual int DocumentThreshHold() const = 0;
    virtual void DocumentStart() = 0;
    virtual void DocumentEnd(int Versions, int Low, int High) = 0;
    virtual void DocumentUpdateBegin() = 0;
    virtual void DocumentUpdateEnd(int Versions, int Low, int High) = 0;
    virtual void DocumentParaDelete(int ParaNo) = 0;
    // Loads one verse into paragraph ParaNo: the window's own version
    // (AltVersion -1) through its kind's loader, or alternate version
    // AltVersion (0-based); More is false for a verse's last call.
    virtual bool LoadVerse(int ParaNo, int VerseIndex, int AltVersion, bool More) = 0;

    // ---- the text box
    // The reload binding: Owner false = the box sends no reload requests.
    virtual void BindReloads(bool Owner, int Low, int High, int Versions) = 0;
    virtual void SetScrollBarPosition(int Index) = 0;
    virtual bool SetScrollBarPositionEx(int Index, TScrollDirection Direction) = 0;
    virtual int GetScrollBarPosition() const = 0;
    virtual bool IsScrollBarActive() const = 0;
    virtual void RemoveSelection() = 0;

    // ---- the window
    virtual void PaneUpdateBegin() = 0;
    virtual void PaneUpdateEnd() = 0;
    virtual void PaneSyncScrollingDebounce(int VerseNo) = 0;
    virtual int PaneCurrentVerse() const = 0;
    virtual void PanePrepareRenderer() = 0;
    // The kind's first load (cross-reference, search or passage set-up).
    virtual bool PaneKindFormInit() = 0;
    // The kind's caption for a verse.
    virtual void PaneKindFormTitle(int VerseNo) = 0;
    // A passage window shows a verse (scrolling or reloading).
    virtual void PanePositionPassage(int VerseNo, TScrollDirection Direction) = 0;
    // Esc: the previous history item back, refreshed, in front, synchronised.
    virtual void PaneHistoryBack() = 0;
    virtual void PaneSelectModule() = 0;
    virtual void PanePostClose() = 0;
    virtual void PaneSyncOthers(int VerseNo) = 0;
    virtual void PaneReportWarning(const QString &Text) = 0;
    virtual void PaneReportError(const QString &Text) = 0;
};

namespace SrchXref {

constexpr int MaxParagraphNo = 8096;

int VerseIndexToVerseNo(TSrchXrefWindow &W, int Index);
int VerseNoToVerseIndex(TSrchXrefWindow &W, int VerseNo);
int RichBoxExPargraphToParagraphNo(int Slot, int Versions);
void SetVerseList(TSrchXrefWindow &W, int Index, int VerseNo);
int SetLowerLimitForExtremeScrollBar(TSrchXrefWindow &W, int Limit);
void SetThreshHold(TSrchXrefWindow &W);
// The count of the sequence: the list's count, or the passage's last verse.
int Count(TSrchXrefWindow &W);

bool SrchXref_FormInit(TSrchXrefWindow &W);
void SrchXref_FormRefresh(TSrchXrefWindow &W);
bool SrchXref_FormTitle(TSrchXrefWindow &W);
void SrchXref_FormSyncToVerseNo(TSrchXrefWindow &W, int VerseNo);
void SrchXref_PositionToVerseNo(TSrchXrefWindow &W, int VerseNo);
bool SrchXref_ReLoadTextBox(TSrchXrefWindow &W, int Index, TScrollDirection Direction);
void SrchXref_VerseLoad(TSrchXrefWindow &W, TScrollDirection Direction);
void SrchXref_LoadAll(TSrchXrefWindow &W, TScrollDirection Direction);
void SrchXref_LoadLow(TSrchXrefWindow &W);
void SrchXref_LoadHigh(TSrchXrefWindow &W);
void SrchXref_LoadBoxLow(TSrchXrefWindow &W, int SizeLimit);
void SrchXref_LoadBoxHigh(TSrchXrefWindow &W);
bool SrchXref_VerseAdd(TSrchXrefWindow &W, int Slot, int Index);
void SrchXref_VerseDelete(TSrchXrefWindow &W, int Slot);
void SrchXref_ProjectorMode(TSrchXrefWindow &W);
// Virtual-key codes; Ctrl, Shift and Alt as held. Key becomes 0 when consumed.
void SrchXref_FormKeyDown(TSrchXrefWindow &W, int &Key, bool Ctrl, bool Shift, bool Alt);

} // namespace SrchXref
