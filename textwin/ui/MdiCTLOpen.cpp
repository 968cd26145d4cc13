// MdiCTL: opening text windows, keeping them on one verse, reloading and
// closing them all.
#include "textwin/ui/MdiCTL.h"

#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispSrch.h"
#include "textwin/ui/DispXref.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Tiling.h"

#include <QApplication>
#include <QPointer>

using namespace MdiChildHooks;

namespace MdiCTL {

namespace {

// Null both without a main form and when its window object is not a widget. MdiMake uses the
// result as the parent of new windows, and TB_Image passes it as the caller.
QWidget *MainWidget() { return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; }

// The catalogue's note type and content code of a module; a note set counts
// as a standard Bible, a module not in the catalogue as unclassified.
void ModuleClass(TNoteType noteType, TNotePtr notePtr, TNoteType &classType, TModuleCode &code)
{
    // Both answers are preset, so a module that is not found, or a missing catalogue, leaves them
    // undefined. MdiSync relies on this: it skips windows whose type stays ntUndefined.
    classType = ntUndefined;
    code = mcUndefined;
    if (BibleFil::BibleCtl && BibleFil::BibleCtl->FindModuleType(noteType, notePtr)) {
        classType = BibleFil::BibleCtl->GetModuleNoteType();
        code = BibleFil::BibleCtl->GetModuleCode();
    }
    // Ends the catalogue access whether or not the module was found. The type and code must be
    // copied out before this point.
    if (BibleFil::BibleCtl)
        BibleFil::BibleCtl->EndAccess();
    // This folding lets a notes window follow a Bible in MdiSync: a found NTS module comes back as
    // VSN with mcBible and so passes the same type and code tests as a standard Bible. Callers
    // that must tell the two apart have to look at the original note type, as TB_Srch does.
    if (classType == NTS) {
        classType = VSN;
        code = mcBible;
    }
}

// Decides whether an opening routine may search for a window at all. In the wsKyvStyle layout the
// search runs even with NewWindowFlg on; in other layouts that flag forces a new window. On false,
// child is null and the caller goes on to MdiMake.
bool FindWithNewWindowRule(TChildType kindA, TChildType kindB, const QList<TNoteType> &noteTypes, TMdiChild *&child)
{
    child = nullptr;
    if (!MdiForm || !(MdiForm->MdiWinState == wsKyvStyle || !MdiForm->NewWindowFlg))
        return false;
    return FindChild(kindA, kindB, noteTypes, child, true);
}

bool ParagraphMode() { return MdiChildHooks::Display.OptionsParagraphMode(); }

// Whether item NoteNmbr of a module is an index (a dictionary index or a
// library), which the dictionary view shows rather than a text window.
bool IsIndexItem(TNoteType noteType, TNotePtr notePtr, int noteNmbr, bool &library)
{
    library = false;
    if (!BibleFil::BibleCtl)
        return false;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool catalogued = catalogue.FindModuleType(noteType, notePtr);
    // The code and index number are read while the catalogue still stands on this module, ahead of
    // EndAccess. The -1 stands in when the module is not found, a case that returns just below.
    const TModuleCode code = catalogued ? catalogue.GetModuleCode() : mcUndefined;
    const int noteIndex = catalogued ? catalogue.GetModuleNoteIndex() : -1;
    catalogue.EndAccess();
    if (!catalogued)
        return false;
    // The catalogue already names this item as the index, so the answer comes without opening the
    // module. Other items are judged by their first line below.
    if (noteNmbr == noteIndex && (code == mcDictionary || code == mcLibraryIndex)) {
        library = code == mcLibraryIndex;
        return true;
    }
    bool index = false;
    try {
        QString header, firstLine;
        if (DLLCalls::NoteOpen(noteType, notePtr, noteNmbr, header)) {
            if (DLLNotes::NoteGet(firstLine, false)) {
                // A leading \. token is dropped before the test: the line "\. $Index A" splits
                // into three tokens, and $Index becomes the first. On an empty line value(0) gives
                // an empty string, which matches neither word, so the item counts as ordinary
                // text.
                QStringList tokens = firstLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (tokens.value(0) == QLatin1String("\\."))
                    tokens.removeFirst();
                const QString token = tokens.value(0);
                library = token.compare(QLatin1String("$Library"), Qt::CaseInsensitive) == 0;
                index = library || token.compare(QLatin1String("$Index"), Qt::CaseInsensitive) == 0;
            }
            // Pairs with a successful NoteOpen, and runs also when NoteGet delivered no line.
            DLLCalls::NoteCls();
        }
    } catch (const std::exception &) {
        // An item that cannot be read goes to a window, which reports it.
        index = false;
    }
    return index;
}

} // namespace

// The first question about a window fixes its answer: it is derived from the lock flag and stored,
// and later calls return the stored value even if the lock has changed since. A new answer has to
// come through SetWindowIsReuseable.
bool IsChildWindowReusable(TMdiChild *Child)
{
    bool known = false;
    const bool answer = GetWindowIsReuseable(Child, known);
    if (known)
        return answer;
    SetWindowIsReuseable(Child, !Child->LockedWindowFlg);
    return !Child->LockedWindowFlg;
}

// An unlocked window qualifies at once. A locked one is refused while NewWindowFlg is on, which
// matters in the wsKyvStyle layout, where the search runs in spite of that flag. Otherwise the
// user level decides: with Userlevel(ulDeveloper) true the kept answer counts, else the window may
// be reused despite its lock.
bool IsWindowReusable(TMdiChild *Child)
{
    if (!Child->LockedWindowFlg)
        return true;
    if (MdiForm && MdiForm->NewWindowFlg)
        return false;
    return KyvTypes::Userlevel(ulDeveloper) ? IsChildWindowReusable(Child) : true;
}

// The active window has first claim, then the others in the order GetChild delivers them. A window
// fits if it is not minimised, has one of the two kinds, shows one of the listed note types and is
// reusable. Callers with one kind pass it twice. On false, Child is null.
bool FindChild(TChildType KindA, TChildType KindB, const QList<TNoteType> &NoteTypes, TMdiChild *&Child,
               bool SearchOthers)
{
    const auto fits = [&](TMdiChild *c) {
        return c && !c->Frame()->isMinimized() && (c->FormId == KindA || c->FormId == KindB) &&
               NoteTypes.contains(c->NoteType) && IsWindowReusable(c);
    };
    TMdiChild *active = GetActiveChild();
    if (fits(active)) {
        Child = active;
        return true;
    }
    if (SearchOthers) {
        int cursor = 0;
        TMdiChild *c = nullptr;
        while (GetChild(cursor, c))
            if (c != active && fits(c)) {
                Child = c;
                return true;
            }
    }
    Child = nullptr;
    return false;
}

// Builds the bare window; the caller must still call FormInit to give it content. Returns null
// without a main form or when construction throws, so callers must test the result.
TMdiChild *MdiMake(QObject *Caller, TChildType Kind, int State, const WinSys::TWindow &Rect, TNoteType NoteType,
                   TNotePtr NotePtr)
{
    if (!MdiForm)
        return nullptr;
    // A dialog that asked for the window comes back when the window closes.
    QPointer<QWidget> callerForm;
    // Leaves out the main window, text windows, frames that contain a text window, and stay-on-top
    // windows, so what remains is taken for a dialog. The QPointer turns null by itself if that
    // dialog is destroyed before it is used.
    if (QWidget *active = QApplication::activeWindow();
        active && active != MainWidget() && !qobject_cast<TMdiChild *>(active) &&
        !active->findChild<TMdiChild *>() && !(active->windowFlags() & Qt::WindowStaysOnTopHint))
        callerForm = active;

    const WinSys::TWindow area = Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("MdiCtl.MdiMake"));
    WinSys::TWindow rect = Rect;
    // In the single-window layout a normal or maximised request becomes state 0 filling the whole
    // child area; a minimised request (State 1) keeps its state and rectangle.
    if (MdiForm->MdiWinState == wsSingleWindow && State != 1) {
        State = 0;
        rect = area;
    }
    // The constructor receives just the parent widget, so kind, state, module and rectangle are
    // placed in the main form before the window is created.
    MdiForm->ChildFormID = Kind;
    MdiForm->ChildWindowState = State;
    MdiForm->ChildNoteType = NoteType;
    MdiForm->ChildNotePtr = NotePtr;
    // The first text window fills the child area, or takes the rectangle remembered for its kind
    // and module in the custom cascade layout. Images keep the rectangle they were given, as does
    // a window made before EnvLoaded is set or in the wsCascade and wsKyvStyle layouts.
    if (GetChildCount() == 0 && Kind != ctIMG && MdiForm->MdiWinState != wsCascade &&
        MdiForm->MdiWinState != wsKyvStyle && MdiForm->EnvLoaded) {
        WinSys::TWindow remembered;
        if (MdiForm->MdiWinState == wsCustomCascade && Tiling::CustomCascadeGet(Kind, NoteType, NotePtr, remembered))
            rect = remembered;
        else
            rect = area;
    }
    // A rectangle of zero width and height stays so: the window places itself.
    if (area.W > 0 && area.H > 0)
        TileGeometry::AdjustDimensions(rect, area);
    MdiForm->ChildLeft = rect.L;
    MdiForm->ChildTop = rect.T;
    MdiForm->ChildWidth = rect.W;
    MdiForm->ChildHeight = rect.H;

    WatchMainWindow();
    TMdiChild *child = nullptr;
    try {
        child = new TMdiChild(MainWidget());
        child->setToolTipDuration(MdiForm && MdiForm->ShowHintsFlg ? -1 : 0);
        // The inner call is the MdiCTL routine, which works out the flag from the caller; the
        // outer one sets it on the new window.
        child->SetSyncScrolling(SetSyncScrolling(Caller));
    } catch (const std::exception &) {
        child = nullptr;
    }
    // With no window to bring the dialog back later, it is shown again at once. The TB_ routines
    // that make a window set CallerID back to null right afterwards, so the link lasts just for
    // callers that leave it alone.
    if (child)
        child->CallerID = callerForm;
    else if (callerForm)
        callerForm->show();
    return child;
}

// Runs the same search with the same arguments as TB_Text, so both come to the same window while
// nothing changes in between. No window is opened or altered, though asking about a locked window
// may store its reuse answer.
TMdiChild *PassageWindowToReuse()
{
    TMdiChild *child = nullptr;
    return FindWithNewWindowRule(ctVSN, ctVSN, {VSN}, child) ? child : nullptr;
}

TMdiChild *TB_Text(QObject *Sender, int VerseNo, TNotePtr Version, const TAltVersion &AltVersions,
                   TDataBaseOptions Options)
{
    MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Text"));
    TMdiChild *child = nullptr;
    if (FindWithNewWindowRule(ctVSN, ctVSN, {VSN}, child)) {
        // Must come while the window still holds its old item, because the assignments below
        // overwrite it.
        DispNote::DispNote_PushItem(child);
        child->FormId = ctVSN;
        child->NoteType = VSN;
        child->NotePtr = Version;
        child->SetVersionId(Version);
        child->AltVersionID = AltVersions;
        child->Options = Options;
        // FormRefresh is given just the verse number, so version, alternates and options have to
        // be in the window's fields by now.
        child->FormRefresh(VerseNo);
        MdicformPopup::PopMenuSetup(child);
        MdicformTabs::ShowTabs(child);
        child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
    } else {
        child = MdiMake(Sender, ctVSN, 0, {}, VSN, Version);
        if (!child)
            return nullptr;
        child->CallerID = nullptr;
        child->Options = Options;
        child->SetChildFontSize(GetChildFontSize(Sender));
        child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
        // Entry 0 of a verse list is its count and the verses start at entry 1, so {0} is an empty
        // list. FormInit comes last, once options, font size and caller order are set.
        child->FormInit(ctVSN, QString(), VSN, Version, VerseNo, ntUndefined, -1, Version, AltVersions, {0}, 0, 0,
                        false, ParagraphMode(), QString());
    }
    if (MdiForm)
        MdiForm->Child = child;
    return child;
}

void TB_Xref(QObject *Sender, const TVerseListArray &VerseList, TNotePtr Version, int XrefVerseNo,
             TDataBaseOptions Options, const TAltVersion &AltVersions, bool TSKXrefs, bool FromDictionary,
             const QString &Title)
{
    MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Xref"));
    const bool fourPane = MdiForm && MdiForm->MdiWinState == wsKyvStyle;
    TMdiChild *child = nullptr;
    // Shared by the reuse and the new-window path, so both carry the same cross-reference state
    // before their form is initialised.
    const auto setUp = [&](TMdiChild *c) {
        c->NoteType = VSN;
        c->NotePtr = Version;
        c->SetVersionId(Version);
        c->XrefVerseNo = XrefVerseNo;
        c->Options = Options;
        c->TSKXrefs = TSKXrefs;
        SetCreatedFromDictionary(c, FromDictionary);
        c->VerseListTitle = Title;
        c->VerseList = VerseList;
    };
    // In the four-pane layout a search window may be taken over as well; setting FormId below
    // turns it into a cross-reference window. Elsewhere ctXRF is given twice and search windows
    // are left alone.
    if (FindWithNewWindowRule(ctXRF, fourPane ? ctSCH : ctXRF, {VSN}, child)) {
        DispNote::DispNote_PushItem(child);
        child->FormId = ctXRF;
        child->AltVersionID = AltVersions;
        setUp(child);
        child->SetNoteNmbr(XrefVerseNo);
        DispXref::DispXref_FormInit(child);
        MdicformPopup::PopMenuSetup(child);
        MdicformTabs::ShowTabs(child);
        child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
    } else {
        child = MdiMake(Sender, ctXRF, 0, {}, VSN, Version);
        if (!child)
            return;
        child->CallerID = nullptr;
        setUp(child);
        child->SetChildFontSize(GetChildFontSize(Sender));
        child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
        child->FormInit(ctXRF, QString(), VSN, Version, XrefVerseNo, ntUndefined, -1, Version, AltVersions, VerseList,
                        0, 0, false, ParagraphMode(), QString());
    }
    if (MdiForm)
        MdiForm->Child = child;
}

void TB_Srch(QObject *Sender, TNoteType NoteType, TNotePtr NotePtr, TDataBaseOptions Options, bool WithAltVersions)
{
    MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Srch"));
    // Alternates accompany a search just when it is over a Bible text and the caller asked for
    // them; otherwise the list is empty.
    const TAltVersion alternates =
        NoteType == VSN && WithAltVersions ? KyvTypes::AlternateVersions : TAltVersion();
    TMdiChild *child = nullptr;
    // One search window serves searches of all five listed types, so a Greek search may replace
    // the results of a Bible search.
    if (FindWithNewWindowRule(ctSCH, ctSCH, {GRK, HEB, TPC, NTS, VSN}, child)) {
        DispNote::DispNote_PushItem(child);
        child->FormId = ctSCH;
        child->Options = Options;
        child->NoteType = NoteType;
        child->NotePtr = NotePtr;
        child->SetVersionId(KyvTypes::CurrentBibleVersion);
        child->AltVersionID = alternates;
        child->VerseList = KyvTypes::SearchVerseList;
        child->SearchPtr = 1;
        // New hits start at the first one, which the window shows at its top.
        child->IndexPtr = 1;
        DispSrch::DispSrch_FormInit(child);
        // FormId is tested again because the initialisation works on the window and may leave it
        // as another kind. value(0) yields 0 for an empty list, so nothing is indexed then. With
        // the list 3, a, b, c and IndexPtr still 1, the note number becomes a.
        if (child->FormId == ctSCH && child->VerseList.value(0) > 0)
            child->SetNoteNmbr(child->VerseList[child->IndexPtr]);
        MdicformPopup::PopMenuSetup(child);
        MdicformTabs::ShowTabs(child);
        child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
        return;
    }
    child = MdiMake(Sender, ctSCH, 0, {}, NoteType, NotePtr);
    if (!child)
        return;
    child->CallerID = nullptr;
    child->Options = Options;
    child->SetChildFontSize(GetChildFontSize(Sender));
    TNotePtr version = KyvTypes::CurrentBibleVersion;
    TNoteType classType = ntUndefined;
    TModuleCode code = mcUndefined;
    ModuleClass(NoteType, NotePtr, classType, code);
    // A search in a standard Bible shows its hits in that Bible, other searches in the current
    // version. The NoteType test is needed because ModuleClass reports mcBible for a note set too.
    if (NoteType == VSN && code == mcBible)
        version = NotePtr;
    child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
    child->FormInit(ctSCH, QString(), NoteType, NotePtr, -1, ntUndefined, -1, version, alternates,
                    KyvTypes::SearchVerseList, 0, 0, false, ParagraphMode(), QString());
}

TMdiChild *TB_Note(QObject *Sender, const QString &Lang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                   const QString &Locator, bool FromDictionary)
{
    MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Note"));
    bool library = false;
    // Comes ahead of the window search, so that an index item does not take over or create a text
    // window. Callers get null although the dictionary view has been opened.
    if (IsIndexItem(NoteType, NotePtr, NoteNmbr, library)) {
        MdiChildHooks::Display.OpenDictionaryIndex(NoteType, NotePtr, NoteNmbr, library);
        return nullptr;
    }
    // Note sets keep to their own windows, while GRK, HEB and TPC items share theirs: a Hebrew
    // item may replace a Greek one but not a note.
    const QList<TNoteType> families = NoteType == NTS ? QList<TNoteType>{NTS} : QList<TNoteType>{GRK, HEB, TPC};
    TMdiChild *child = nullptr;
    if (FindWithNewWindowRule(ctNTS, ctNTS, families, child)) {
        DispNote::DispNote_PushItem(child);
        child->NoteLang = Lang;
        child->NoteType = NoteType;
        child->NotePtr = NotePtr;
        child->SetNoteNmbr(NoteNmbr);
        // The selection belonged to the previous item, so it is cleared before FormRefresh loads
        // the new one.
        child->MwpCntrl.MemoSelStart = 0;
        child->MwpCntrl.MemoSelLength = 0;
        child->LocatorString = Locator;
        SetCreatedFromDictionary(child, FromDictionary);
        child->FormRefresh(NoteNmbr);
        child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
    } else {
        child = MdiMake(Sender, ctNTS, 0, {}, NoteType, NotePtr);
        if (!child)
            return nullptr;
        child->CallerID = nullptr;
        child->noteline = 1;
        child->NoteChar = 1;
        child->SetChildFontSize(GetChildFontSize(Sender));
        SetCreatedFromDictionary(child, FromDictionary);
        child->ChildCallerZOrder = SetChildCallerZOrder(Sender);
        child->FormInit(ctNTS, Lang, NoteType, NotePtr, NoteNmbr, ntUndefined, -1, KyvTypes::CurrentBibleVersion,
                        KyvTypes::AlternateVersions, {0}, 0, 0, false, ParagraphMode(), Locator);
    }
    if (MdiForm)
        MdiForm->Child = child;
    return child;
}

// Makes a new window at each call, without looking for one to reuse. The start rectangle is a
// centred square: in an area of 1000 by 700, L is (1000 - 200) / 2 = 400 and T is 250. MdiMake may
// still adjust it or, in the single-window layout, replace it with the child area.
TMdiChild *TB_Image(const QString &Lang, TNotePtr NotePtr, int NoteNmbr, TNoteType ImageNoteType,
                    TNotePtr ImageNotePtr, bool FromDictionary)
{
    MdiPrefixRoutine(QStringLiteral("MdiCtl.TB_Image"));
    constexpr int side = 200;
    const WinSys::TWindow area = Services::TextWindowQueries.GetWindowSize(QStringLiteral("MdiCtl.TB_Image"));
    WinSys::TWindow rect;
    rect.L = (area.W - side) / 2;
    rect.T = (area.H - side) / 2;
    rect.W = side;
    rect.H = side;
    TMdiChild *child = MdiMake(MainWidget(), ctIMG, 0, rect, IMG, NotePtr);
    if (!child)
        return nullptr;
    child->CallerID = nullptr;
    SetCreatedFromDictionary(child, FromDictionary);
    child->FormInit(ctIMG, Lang, IMG, NotePtr, NoteNmbr, ImageNoteType, ImageNotePtr, KyvTypes::CurrentBibleVersion,
                    {}, {0}, 0, 0, false, ParagraphMode(), QString());
    return child;
}

// Hands the request straight to the editor's hook, with neither the opening prefix nor a search
// for a text window, and returns what the hook returns.
QObject *TB_Edit(QObject *Sender, TEditType, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                 const QString &FileName, const QString &PositionString, int NoteLine, int NoteChar,
                 TEditorSource EditorSource)
{
    return MdiChildHooks::Display.BasicEditorFormInit(Sender, NoteType, NotePtr, NoteNmbr, FileName, PositionString,
                                                      NoteLine, NoteChar, EditorSource);
}

void MdiSync(TMdiChild *Source, int VerseNo, bool SyncFlag, TNoteType NoteType, TNotePtr NotePtr)
{
    // Synchronisation is switched off in the main form while the windows are moved, so a nested
    // call made by a window that is being moved ends here instead of starting another round.
    if (!MdiForm || !MdiForm->GetSyncScrolling() || !SyncFlag)
        return;
    MdiForm->DesktopBeginUpdate();
    MdiForm->SetSyncScrolling(false);
    // Keeps the text boxes from taking the keyboard focus while they are repositioned; switched on
    // again once all windows have followed.
    TRichBox::SetFocusEnabled(false);

    TNoteType sourceType = ntUndefined;
    TModuleCode sourceCode = mcUndefined;
    ModuleClass(NoteType, NotePtr, sourceType, sourceCode);
    bool audio = Source && Source->AudioProcessing;
    // A source in a non-standard Bible moves no other window, as the whole loop is skipped.
    if (sourceCode != mcNonStdBible) {
        TMdiChild *candidate = nullptr;
        int cursor = 0;
        TMdiChild *w = nullptr;
        while (GetChild(cursor, w)) {
            audio |= w->AudioProcessing;
            if (w == Source)
                continue;
            TNoteType type = ntUndefined;
            TModuleCode code = mcUndefined;
            ModuleClass(w->NoteType, w->NotePtr, type, code);
            if (type != sourceType || type == ntUndefined)
                continue;
            switch (w->FormId) {
            case ctXRF:
            case ctSCH:
                // At most one cross-reference or search window follows, and it is moved after the
                // loop. The first that fits is taken, and a later one replaces it if it has
                // TSKXrefs. For plain A, then B with TSKXrefs, then plain C, the choice goes from
                // A to B and stays there.
                if (sourceCode == mcBible && w->XrefVerseNo != VerseNo && (!candidate || w->TSKXrefs))
                    candidate = w;
                break;
            case ctVSN:
                // The code must match as well as the type, so a standard Bible moves just other
                // standard Bibles. A window already on the verse is not reloaded.
                if (code == sourceCode && w->IndexPtr != VerseNo)
                    w->FormSync(VerseNo);
                break;
            case ctNTS:
                if (w->NoteType == NoteType && w->NotePtr == NotePtr && w->GetNoteNmbr() == VerseNo)
                    break;
                // Notes windows follow by item number. A VSN source must be a standard Bible to
                // move them; for the other types the matching type found above is enough.
                if (w->GetNoteNmbr() != VerseNo && (sourceType != VSN || sourceCode == mcBible))
                    w->FormSync(VerseNo);
                break;
            case ctIMG:
                break;
            }
        }
        if (candidate && Source) {
            TNoteType type = ntUndefined;
            TModuleCode code = mcUndefined;
            ModuleClass(VSN, candidate->GetVersionId(), type, code);
            // The candidate follows when the version it shows is a standard Bible, its own sync
            // flag is on and it is not locked. Its lock flag and the source's AudioInterruptFlg
            // are saved around FormSync and put back, so the move changes neither.
            if (code == mcBible && candidate->GetSyncScrolling() && !candidate->IsWindowLocked()) {
                const bool interrupt = Source->AudioInterruptFlg;
                const bool locked = candidate->LockedWindowFlg;
                candidate->LockedWindowFlg = false;
                candidate->FormSync(VerseNo);
                candidate->LockedWindowFlg = locked;
                Source->AudioInterruptFlg = interrupt;
                // repaint() draws at once, where update() would wait for the event loop.
                candidate->repaint();
            }
        }
    }
    TRichBox::SetFocusEnabled(true);
    // Setting true restores the former state, since the routine gets past its first test just when
    // the flag is on. The early return lies before the first of these switches, so they stay
    // paired.
    MdiForm->SetSyncScrolling(true);
    MdiForm->DesktopEndUpdate();
    // If the source or a window visited in the loop was processing audio, all text boxes are
    // painted now. Windows without a text box are passed over.
    if (audio) {
        int cursor = 0;
        TMdiChild *w = nullptr;
        while (GetChild(cursor, w))
            if (w->MWPBox)
                w->MWPBox->PaintRichBoxNow();
    }
}

void MdiRefresh(uint8_t Kinds)
{
    // The mask has one bit per kind, at the position of its TChildType value, and the loop tests
    // 1u << FormId against it. Image windows are not in the default set and must be asked for by
    // their own bit.
    if (Kinds == 0)
        Kinds = (1u << ctXRF) | (1u << ctSCH) | (1u << ctVSN) | (1u << ctNTS);
    // Remembered because refreshing may change which window is active. It is activated again at
    // the end if it still passes IsMdiChild.
    QWidget *active = ActiveChild();
    if (MdiForm)
        MdiForm->DesktopBeginUpdate();
    int cursor = 0;
    TMdiChild *w = nullptr;
    while (GetChild(cursor, w))
        if (Kinds & (1u << w->FormId))
            w->FormRefresh(w->GetNoteNmbr());
    if (MdiForm)
        MdiForm->DesktopEndUpdate();
    if (active && IsMdiChild(active))
        SetChildActive(active, QStringLiteral("MdiCTL.MdiRefresh"));
}

// Gives the text windows the program-wide alternate versions, and moves a Bible window to the
// current version when its module is gone from the catalogue or no longer selected. Menu, tabs and
// toolbar are then rebuilt to match. FormRefresh is not called here.
void MdiUpdateChildren()
{
    int cursor = 0;
    TMdiChild *w = nullptr;
    while (GetChild(cursor, w)) {
        w->AltVersionID = KyvTypes::AlternateVersions;
        if (w->NoteType == VSN && BibleFil::BibleCtl) {
            // GetModuleSelected is asked just after a successful find, since it speaks of the
            // module found last. A module not found counts as not selected.
            const bool selected =
                BibleFil::BibleCtl->FindModuleType(VSN, w->NotePtr) && BibleFil::BibleCtl->GetModuleSelected();
            BibleFil::BibleCtl->EndAccess();
            if (!selected) {
                w->SetVersionId(KyvTypes::CurrentBibleVersion);
                w->NotePtr = KyvTypes::CurrentBibleVersion;
            }
        }
        MdicformPopup::PopMenuSetup(w);
        MdicformTabs::ShowTabs(w);
        MdicformToolBar::SetupWindowToolbarResize(w);
    }
}

// The dictionary view and the notes editors are closed in either case; CloseWindows decides just
// about the text windows.
void MdiCloseAll(bool CloseWindows)
{
    if (MdiForm && MdiForm->DictionaryForm) {
        if (auto *view = qobject_cast<QWidget *>(MdiForm->DictionaryForm))
            view->close();
        MdiForm->DictionaryForm = nullptr;
    }
    Services::NotesEditor.CloseAllBasicEditors();
    if (!CloseWindows)
        return;
    // Runs from the end because a closing window may leave the list: entries behind it move down,
    // while the lower indexes still to be visited stay valid.
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        TMdiChild *child = GetChildren(i);
        if (!child)
            continue;
        child->LockedWindowFlg = false;
        SetChildVisibleAttribute(child, false);
        // A window already quitting is not closed a second time. CloseAllFlg is set first so that
        // it is in place while the close is handled, and the close goes to the frame, the outer
        // window around the text form.
        if (!child->QuitFlg) {
            child->CloseAllFlg = true;
            child->Frame()->close();
        }
    }
}

} // namespace MdiCTL
