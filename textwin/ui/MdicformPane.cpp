// TMdiChild as the verse-slice logic sees it: its document, its loaders by
// kind, its text box's reload binding and the window services the slices use.
#include "textwin/ui/Mdicform.h"

#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "platform/Messages.h"
#include "textwin/TextBox.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispSrch.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/DispXref.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/RichBox.h"

using namespace MdiChildHooks;

bool TMdiChild::PaneProjectorMode() const { return MdiForm && MdiForm->ProjectorModeFlg; }

QString TMdiChild::PaneModuleAbbreviation() const
{
    QString abbr;
    if (BibleFil::BibleCtl && BibleFil::BibleCtl->FindModuleType(NoteType, NotePtr))
        abbr = BibleFil::BibleCtl->GetModuleAbr();
    if (BibleFil::BibleCtl)
        BibleFil::BibleCtl->EndAccess();
    return abbr.isEmpty() ? QStringLiteral("????") : abbr;
}

int TMdiChild::DocumentSize() const
{
    qint64 size = 0;
    for (const QString &line : MwpCntrl.MemoLines)
        size += line.size() + 2;
    return int(qMin<qint64>(size, INT_MAX));
}

void TMdiChild::DocumentStart()
{
    bool rightToLeft = false;
    if (BibleFil::BibleCtl && BibleFil::BibleCtl->FindModuleType(NoteType, NotePtr))
        rightToLeft = BibleFil::BibleCtl->GetModuleReverseText();
    if (BibleFil::BibleCtl)
        BibleFil::BibleCtl->EndAccess();
    MwpCntrl::MWPBox_FormInit(MWPBox, MwpCntrl, false, FVersionId, QVector<int>(AltVersionID.begin(), AltVersionID.end()),
                              NoteType, NotePtr, WindowType, rightToLeft);
}

void TMdiChild::DocumentEnd(int Versions, int Low, int High)
{
    MwpCntrl::MWPBox_FormEnd(MWPBox, MwpCntrl, WindowType, Versions, Low, High);
}

void TMdiChild::DocumentUpdateBegin() { MwpCntrl::MWPBox_FormUpdtBegin(MWPBox); }

void TMdiChild::DocumentUpdateEnd(int Versions, int Low, int High)
{
    MwpCntrl::MWPBox_FormUpdtEnd(MWPBox, MwpCntrl, WindowType, Versions, Low, High);
}

void TMdiChild::DocumentParaDelete(int ParaNo) { MwpCntrl::MWPBox_ParaDelete(MwpCntrl, ParaNo); }

bool TMdiChild::LoadVerse(int ParaNo, int VerseIndex, int AltVersion, bool More)
{
    const TNotePtr version = AltVersion < 0 ? NotePtr : AltVersionID.value(AltVersion, NotePtr);
    switch (FormId) {
    case ctVSN:
        return DispTxt::DispTxt_FormLoadVerse(this, ParaNo, VerseIndex, version, More);
    case ctXRF:
        return DispXref::DispXref_FormLoadVerse(this, ParaNo, VerseIndex, version, More);
    case ctSCH:
        // A search hit's alternate versions are read as cross references are.
        if (AltVersion >= 0)
            return DispXref::DispXref_FormLoadVerse(this, ParaNo, VerseIndex, version, More);
        return DispSrch::DispSrch_FormLoadVerse(this, ParaNo, VerseIndex);
    default:
        return false;
    }
}

void TMdiChild::BindReloads(bool Owner, int Low, int High, int Versions)
{
    if (MWPBox)
        MWPBox->SetThreshHold(Owner ? this : nullptr, Low, High, Versions);
}

void TMdiChild::SetScrollBarPosition(int Index)
{
    if (MWPBox)
        MWPBox->SetScrollBarPosition(Index);
}

bool TMdiChild::SetScrollBarPositionEx(int Index, TScrollDirection Direction)
{
    return MWPBox && MWPBox->SetScrollBarPositionEx(Index, Direction);
}

int TMdiChild::GetScrollBarPosition() const { return MWPBox ? MWPBox->GetScrollBarPosition() : 0; }

bool TMdiChild::IsScrollBarActive() const { return MWPBox && MWPBox->IsScrollBarActive(); }

void TMdiChild::RemoveSelection()
{
    if (MWPBox)
        MWPBox->SetSelLength(0);
}

void TMdiChild::PanePrepareRenderer()
{
    // The table is built for this window's module and size, and the output
    // chosen for its kind: the engine converts search hits through whatever
    // output is chosen, and with none its codes reach the box raw. Hits in
    // notes and books are extracts with the note-search codes; verses,
    // cross-references and Bible hits are verse text.
    const TTextBox box = FormId == ctSCH && NoteType != VSN ? tbNoteSearch : tbVerse;
    const int size = GetChildFontSize();
    const int fixedSize = KyvTypes::Opt.GetFixedFontSize();
    bool chosen = false;
    try {
        chosen = BibleFil::BibleCtl && Common::HTXTBOX(NoteType, NotePtr, box, size, fixedSize, false, false);
    } catch (const std::exception &) {
        // The module was reported; the table below still serves its text.
    }
    if (!chosen)
        TextBox::HTStrings(size, fixedSize, false, NoteType, NotePtr);
}

bool TMdiChild::PaneKindFormInit()
{
    switch (FormId) {
    case ctVSN:
        DispTxt::DispTxt_FormInit(this);
        return true;
    case ctXRF:
        return DispXref::DispXref_FormInit(this);
    case ctSCH:
        return DispSrch::DispSrch_FormInit(this);
    default:
        return false;
    }
}

void TMdiChild::PaneKindFormTitle(int VerseNo)
{
    if (FormId == ctVSN)
        DispTxt::DispTxt_FormTitle(this, VerseNo);
    else if (FormId == ctSCH)
        DispSrch::DispSrch_FormTitle(this, VerseNo);
    else
        DispXref::DispXref_FormTitle(this, VerseNo);
}

void TMdiChild::PanePositionPassage(int VerseNo, TScrollDirection Direction)
{
    DispTxt::DispTxt_PositionToVerseNo(this, VerseNo, Direction);
}

void TMdiChild::PaneHistoryBack()
{
    DispNote::DispNote_PopItemIntoWindow(this);
    // A passage window's item names its version: stepping back over a change
    // of version shows the version the item was read in.
    if (FormId == ctVSN && NoteType == VSN)
        SetVersionId(NotePtr);
    FormRefresh(FNoteNmbr);
    Tiling::ChildBringToFront(this, QStringLiteral("DispTxt_FormKeyDown"));
    SyncScrollingDebounce(FNoteNmbr);
}

void TMdiChild::PaneSelectModule()
{
    if (BibleFil::BibleCtl)
        DLLCalls::SetMdsPtr(NoteType, NotePtr, Options, 0);
}

void TMdiChild::PanePostClose() { Platform::PostWindowMessage(this, WinSys::CM_CloseForm, 0, 0); }

void TMdiChild::PaneSyncOthers(int VerseNo) { MdiCTL::MdiSync(this, VerseNo, GetSyncScrolling(), NoteType, NotePtr); }

void TMdiChild::PaneReportWarning(const QString &Text)
{
    WinSys::StartupLog(Text);
    TextWin::SignalContinue(Text);
}

void TMdiChild::PaneReportError(const QString &Text) { TextWin::SignalContinue(Text); }
