/*
 * Builds, fills, refreshes and closes one text window, whether it is a sub-window of an MDI area
 * or a top-level window of its own. The constructor picks the frame and calls FormCreate, which
 * registers the window and takes kind and placement from the main window's fields; FormInit then
 * loads the content by FormId and returns false when the window is not to be used. FormRefresh
 * reloads an existing window through the same kinds. Closing runs from closeEvent through
 * AllowWindowClose to FormClose, and QuitFlg keeps that clean-up from running twice. Painting of
 * the text box is held back by a counter that FormCreate raises and FormInit lowers.
 */
#include "textwin/ui/Mdicform.h"

#include "core/FormScaling.h"
#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVrsn.h"
#include "search/SrchXref.h"
#include "textwin/Audio.h"
#include "textwin/TextWinServices.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/DispImg.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformSwitch.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Tiling.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <QWindow>

#include <climits>

using namespace MdiChildHooks;

const QString TMdiChild::ValidTitle = QStringLiteral("MdiChild");

namespace {

// The kinds that show Bible verses. FormCreate gives them the default height and leaves the other
// kinds the rest of the area.
bool IsBibleKind(TChildType kind) { return kind == ctXRF || kind == ctSCH || kind == ctVSN; }

bool IsDevotional(TModuleCode code) { return code == mcDailyDevotional || code == mcDailyDevotionalMorningEvening; }

// The Bible version that goes with a module (the current version while no
// catalogue is open).
TNotePtr AssociatedBibleVersionOf(TNoteType noteType, TNotePtr notePtr)
{
    if (!BibleFil::BibleCtl)
        return KyvTypes::CurrentBibleVersion;
    // The call wants a variable for this flag; its value afterwards is not read.
    bool isDefault = true;
    return DLLCalls::GetAssociatedBibleVersion(noteType, notePtr, isDefault);
}

// The catalogue knows a Bible version with this index.
bool IsBibleVersion(TNotePtr notePtr)
{
    if (!BibleFil::BibleCtl)
        return false;
    // The answer is kept in a variable so that EndAccess runs whether or not the index was found.
    const bool found = BibleFil::BibleCtl->FindModuleType(VSN, notePtr);
    BibleFil::BibleCtl->EndAccess();
    return found;
}

} // namespace

// The frame is settled before FormCreate runs, because FormCreate already sizes and places
// Frame(). The timers belong to the window, so their callbacks may hold this.
TMdiChild::TMdiChild(QWidget *owner) : QWidget(nullptr)
{
    EditFocusTimer = std::make_unique<TWindowTimer>(100, [this] { EditFocusTimerTimer(); });
    RefreshTimer = std::make_unique<TWindowTimer>(200, [this] { RefreshTimerTimer(true); });
    SyncScrollingDebounceTimer = std::make_unique<TWindowTimer>(400, [this] { SyncScrollingDebounceTimerTimer(); });
    // Fires once for each start: it stops itself and posts a message, so the reading begins from
    // the event loop and not inside the timer's callback.
    AudioTimer = std::make_unique<TWindowTimer>(100, [this] {
        AudioTimer->Stop();
        Platform::PostWindowMessage(this, WinSys::CM_ReadAudionBibleVerse, 0, 0);
    });
    // Until this timer fires, AllowWindowClose refuses to close the window. FormCreate clears
    // CloseFlg after the start, but still before the event loop can deliver the tick.
    CloseTimer = std::make_unique<TWindowTimer>(2000, [this] { CloseTimerTimer(); });
    CloseTimer->Start();

    // The area wraps this widget in a sub-window, which becomes its parent and from then on the
    // result of Frame().
    if (QMdiArea *area = MdiCTL::MdiArea()) {
        QMdiSubWindow *frame = area->addSubWindow(this);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->installEventFilter(this);
    } else if (owner) {
        // A top-level window of its own that stays with the main window. On
        // X11 only a dialog-type window carries its transient parent to the
        // window manager (a plain window's is not written), so the window
        // is of that type, with the buttons of a normal window.
        setParent(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                             Qt::WindowCloseButtonHint);
    }
    // Comes after setParent, which replaces the whole set of window flags when it is given flags.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    resize(695, 478);
    FormCreate();
}

// A top-level text window is transient for the main window, so that the
// window manager keeps it above its owner: without that, a click on the
// main window, or a menu or dialog over it, buries every text window. The
// window system handle exists by the show event, still before the window
// is mapped, which is when the window manager reads the hint. A main
// window not shown yet gets its handle now.
void TMdiChild::KeepAboveOwner()
{
    // Only a window that is its own frame and has an owner qualifies; a sub-window lives inside
    // the MDI area and needs no hint.
    if (Frame() != this || !isWindow() || !parentWidget())
        return;
    QWidget *owner = parentWidget()->window();
    if (!owner->windowHandle())
        owner->winId();
    // The hint is written only when it differs, so calling this again changes nothing.
    QWindow *own = windowHandle();
    QWindow *ownerWindow = owner->windowHandle();
    if (own && ownerWindow && own->transientParent() != ownerWindow)
        own->setTransientParent(ownerWindow);
}

// After a normal close FormClose has already taken the window off the list, so this covers only
// the other way out.
TMdiChild::~TMdiChild()
{
    // A window destroyed with its owner, without closing, leaves the list too.
    if (MdiCTL::IsMdiChild(this)) {
        QuitFlg = true;
        MdiCTL::DeleteChild(this);
    }
}

// Returns the widget to move, size, show or delete. Use it instead of this for geometry and window
// state, since inside an MDI area those belong to the sub-window.
QWidget *TMdiChild::Frame()
{
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        return frame;
    return this;
}

// Reads the kind, module and placement from the main window's Child fields, so these must be set
// before a window is constructed. The window stays disabled until the end of the set-up.
void TMdiChild::FormCreate()
{
    CloseFlg = false;
    ChildCallerZOrder = 0;
    MdiCTL::AddChild(this);
    setEnabled(false);
    DevotionalModuleCode = mcUndefined;
    LoadedFlg = false;

    // A provisional kind, replaced by FormInit. It already decides whether there is a text box: an
    // image window gets none, which is why later code tests MWPBox before using it.
    FormId = MdiForm ? MdiForm->ChildFormID : ctVSN;
    if (FormId != ctIMG) {
        SetMWPBoxCreateDefaults();
        MwpCntrl.MemoForm = this;
    }
    // Must follow the creation of the text box, as the first call is the one that stops its
    // painting. FormInit makes the matching UpdateEnd call.
    UpdateBegin();
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiCForm.FormCreate"));

    MdicformPopup::PopMenuCreate(this);
    MdicformKeys::InstallInputFilter(this);
    MdicformLayout::InstallLayoutFilter(this);

    MdiFormTitle = ValidTitle;
    // Places the window one above the highest order found: if that is 7, this one gets 8.
    // FormClose looks up a calling window by such a number.
    ChildZOrder = MdiCTL::FindHighestZOrder(MdiForm ? MdiForm->MdiZOrder : 0) + 1;
    // The caption is not known before the content is loaded, so the list starts with an empty one.
    Arrange.WindowListAdd(this, QString());
    MwpCntrl.MemoLoadedFlg = false;
    setWindowTitle(QString());
    DebugFlg = MdiForm && MdiForm->DebugFlg;

    SetVersionId(KyvTypes::CurrentBibleVersion);
    AltVersionID = KyvTypes::AlternateVersions;
    Options = KyvTypes::DataBaseOptions;
    WordWrapFlg = MdiForm && MdiForm->WordWrap;
    MdicformToolBar::SetupWindowToolbarInit(this);

    if (MdiForm) {
        const WinSys::TWindow area =
            Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("MdiCForm.FormCreate"));
        // Bible windows take DefaultHeight and the others what it leaves of the area. With an area
        // 700 high and a default of 300, a passage window gets 300 and a note window 400, never
        // less than 1. The width stays as it is.
        if (MdiForm->MdiWinState == wsDefault && MdiForm->DefaultHeight > 0)
            Tiling::SetOuterSize(Frame(), QSize(Tiling::OuterGeometry(Frame()).width(),
                                                IsBibleKind(FormId) ? MdiForm->DefaultHeight
                                                                    : qMax(1, area.H - MdiForm->DefaultHeight)));
        NoteType = MdiForm->ChildNoteType;
        NotePtr = MdiForm->ChildNotePtr;
        Arrange.LoadChildFormIcon(this, FormId, NoteType);
        // A height below 1 means that no placement was given, so the window is tiled as a new one;
        // otherwise the given rectangle is used as it stands.
        if (MdiForm->ChildHeight < 1)
            Tiling::TileWindowNew(this, INT_MAX);
        else
            Tiling::SetOuterGeometry(
                Frame(), QRect(MdiForm->ChildLeft, MdiForm->ChildTop, MdiForm->ChildWidth, MdiForm->ChildHeight));
        // 1 minimizes, 2 maximizes and other values leave the window as placed. The bit is added
        // to the state, so other state bits survive.
        if (MdiForm->ChildWindowState == 1)
            Frame()->setWindowState(Frame()->windowState() | Qt::WindowMinimized);
        else if (MdiForm->ChildWindowState == 2)
            Frame()->setWindowState(Frame()->windowState() | Qt::WindowMaximized);
    }

    SearchPtr = 1;
    IgnoreScrollRequest = false;
    IgnoreInterrupt = false;
    State = {TState()};
    SmartNoteNmbr = -1;
    SetChildFontSize(KyvTypes::Opt.GetFontSize());
    setEnabled(true);
}

// Creates the text box as a child of the window, with a layout without margins so that it fills
// the window and follows its size.
void TMdiChild::SetMWPBoxCreateDefaults()
{
    MWPBox = new TRichBox(this);
    MWPBox->HookRichBoxCreate(QStringLiteral("MdiChild.SetMWPBoxCreateDefaults"), WindowType);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MWPBox);
}

// ------------------------------------------------------------------ set-up

bool TMdiChild::FormInit(TChildType FormId_, const QString &NoteLang_, TNoteType NoteType_, TNotePtr NotePtr_,
                         int NoteNmbr, TNoteType NoteTypeImage_, TNotePtr NotePtrImage_, TNotePtr VersionId,
                         const TAltVersion &AltVersions, const TVerseListArray &VerseList_, int NoteLine,
                         int NoteChar_, bool NoteFlag, bool ParagraphMode, const QString &Locator)
{
    // Stores the request, settles the Bible version, loads by kind, then builds menu, tool bar and
    // tabs around the content and shows the window last. On a false return LoadedFlg keeps the
    // false that FormCreate gave it.
    const bool mdi = MdiCTL::IsMdiApplication();
    // A top-level window is hidden while it loads, so the user does not watch it being built.
    if (!mdi)
        MdiCTL::SetChildVisibleAttribute(this, false);
    PopMenuParagraphMode->setChecked(ParagraphMode);
    LocatorString = Locator;
    DLLCalls::ElapsedTime();
    QElapsedTimer elapsed;
    elapsed.start();

    AltVersionID = AltVersions;
    CloseAllFlg = false;
    TrackingFlg = false;
    // Held during loading and released once the layout has its final size.
    ScrollLock = true;
    QuitFlg = false;

    FormId = FormId_;
    // Keeps the kind as it was asked for; FormId may change below from a search to a
    // cross-reference window.
    SearchFormId = FormId_;
    NoteLang = NoteLang_;
    NoteType = NoteType_;
    NotePtr = NotePtr_;
    SetNoteNmbr(NoteNmbr);
    // Reads the number back instead of using the parameter, because SetNoteNmbr ignores values
    // below -1.
    DispNote::WindowPositionSetToFirstLine(NoteType, NotePtr, GetNoteNmbr());
    MdicformToolBar::SetupWindowToolbarInit(this);
    noteline = NoteLine;
    NoteChar = NoteChar_;
    CustomCascadeCode = Tiling::CustomCascadeType(FormId, NoteType, NotePtr);
    NoteTypeImage = NoteTypeImage_;
    NotePtrImage = NotePtrImage_;
    MouseClick = false;

    AssociatedBibleVersion = AssociatedBibleVersionOf(NoteType, NotePtr);
    AssociatedBibleVersionModuleCode = DispTxt::ModuleCode(VSN, AssociatedBibleVersion);

    // A note window works with the Bible version tied to its module, the others with the version
    // passed in. NoteType must be set by now, as SetVersionId reads it.
    SetVersionId(FormId == ctNTS ? AssociatedBibleVersion : VersionId);
    if (!IsBibleVersion(FVersionId))
        SetVersionId(KyvTypes::CurrentBibleVersion);

    // A Greek version is shown with all options on, whatever the current settings are. Search
    // windows keep their own options, and EndAccess runs even when the module was not found.
    if (NoteType == VSN && MdiForm && MdiForm->EnvLoaded && FormId != ctSCH && BibleFil::BibleCtl) {
        if (BibleFil::BibleCtl->FindModuleType(VSN, FVersionId) && BibleFil::BibleCtl->GetModuleCodePage() == CDPG_Greek)
            Options = KyvTypes::TDataBaseOptionsAll;
        BibleFil::BibleCtl->EndAccess();
    }

    // Stays 0 when a step of the chain fails. SetMdsPtr has to come first, since the total is read
    // through DLLVrsn::MdsPtr afterwards.
    TotalVerses = 0;
    if (BibleFil::BibleCtl && DLLCalls::SetMdsPtr(VSN, FVersionId, Options, 0) && DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version)
        TotalVerses = DLLVrsn::MdsPtr->Version->TotalVerses();
    if (MWPBox)
        MwpCntrl::MWPBox_ControlInit(MWPBox);
    MwpCntrl.MemoLines.clear();
    VerseList = VerseList_;

    // Must precede the switch: a text that is no search then takes the cross-reference path, while
    // SearchFormId still says ctSCH.
    if (FormId == ctSCH && DLLSrch::IsNotSearch(MdiForm ? MdiForm->search_text : QString()))
        FormId = ctXRF;

    switch (FormId) {
    case ctXRF:
        WindowType = wcXrefsWindow;
        // Without a list to show the window is given up here, before any menu or tabs are set up.
        if (!SrchXref::SrchXref_FormInit(*this))
            return false;
        SetSyncScrolling(false);
        SrchXref::SrchXref_FormSyncToVerseNo(*this, FNoteNmbr);
        break;
    case ctSCH:
        WindowType = wcSearchWindow;
        SearchNotePtr = NotePtr;
        if (!SrchXref::SrchXref_FormInit(*this)) {
            Pane.FormSearchActivate();
            return false;
        }
        SetSyncScrolling(false);
        // IndexPtr is a place in the hit list, so it is turned into a verse number before the
        // window moves there.
        SrchXref::SrchXref_FormSyncToVerseNo(*this, SrchXref::VerseIndexToVerseNo(*this, IndexPtr));
        break;
    case ctVSN:
        WindowType = wcPassageWindow;
        // Unlike in the two list kinds the result is not tested, so a passage window goes on in
        // either case.
        SrchXref::SrchXref_FormInit(*this);
        SrchXref::SrchXref_FormSyncToVerseNo(*this, FNoteNmbr);
        break;
    case ctNTS: {
        WindowType = wcNoteWindow;
        DispNote::DispNote_FormInit(this, NoteFlag);
        // Other modules leave the mcUndefined set by FormCreate.
        const TModuleCode code = DispTxt::ModuleCode(NoteType, NotePtr);
        if (IsDevotional(code))
            DevotionalModuleCode = code;
        break;
    }
    case ctIMG:
        FormCaption = DispImg::DispImg_FormInit(this);
        FormCaptionSet(FormCaption);
        break;
    }

    MdicformPopup::PopMenuSetup(this);
    // The close is posted, not called, so that the window is not torn down while this method is
    // still running in it.
    if (ReLoadDictionaryFlg) {
        Platform::PostWindowMessage(this, WinSys::CM_CloseForm, 0, 0);
        return false;
    }

    MwpCntrl.MemoLoadedFlg = true;
    MdicformToolBar::SetupWindowToolbarResize(this);
    MdicformTabs::ShowTabs(this);
    if (FormId == ctIMG)
        DispImg::DispImg_FitToPicture(this);
    MdicformLayout::Form_Resize(this);
    Tiling::ChildBringToFront(this, QStringLiteral("MdiChild.FormInit"));
    // Taken after the resize, so they record the size the content was laid out for.
    CurrentHeight = height();
    CurrentWidth = width();
    ScrollLock = false;

    if (MWPBox) {
        MWPBox->HookRichBoxSetFocus(QStringLiteral("TMdiChild.FormInit"));
        PositionToText(LocatorString, 0, MWPBox->GetTextSize());
    }

    // The start position serves only once. Left in place, the locator would make a later
    // FormRefresh jump back to it.
    noteline = 0;
    NoteChar = 0;
    LocatorString.clear();
    // In debug mode the caption ends with the loading time in milliseconds, such as {35}.
    if (DebugFlg)
        FormCaption += QStringLiteral(" {") + QString::number(elapsed.elapsed()) + QStringLiteral("}");
    FormCaptionSet(FormCaption);
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiChild.FormInit"));

    MdiCTL::MdiSync(this, FNoteNmbr, GetSyncScrolling(), NoteType, NotePtr);
    // Closes the UpdateBegin of FormCreate, so the text box paints again before the window
    // appears.
    UpdateEnd();
    // While the main window is still coming up, the window is left unshown here.
    if (MdiForm && MdiForm->FormShowExitCompleted) {
        if (mdi)
            Frame()->show();
        else
            MdiCTL::SetChildVisibleAttribute(this, true);
    }
    PreviousWindowState = Frame()->windowState();
    // A locked window does not follow the scrolling of others, whatever the loading above has set.
    if (LockedWindowFlg)
        SetSyncScrolling(false);
    LoadedFlg = true;
    return true;
}

// Reloads the content in place. -1 keeps the current number; a new module or version must already
// be in the window's fields.
void TMdiChild::FormRefresh(int NewNoteNmbr)
{
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiChild.FormRefresh"));
    UpdateBegin();
    if (NewNoteNmbr != -1)
        SetNoteNmbr(NewNoteNmbr);
    PreviousIndexPtr = 0;
    MdicformSwitch::SetVersionAttributes(this);

    switch (FormId) {
    case ctXRF:
    case ctSCH:
        // In these kinds NotePtr names the Bible version, so FVersionId is brought in line before
        // the list is rebuilt.
        SetVersionId(NotePtr);
        SrchXref::SrchXref_FormRefresh(*this);
        break;
    case ctVSN:
        SrchXref::SrchXref_FormRefresh(*this);
        SyncScrollingDebounce(FNoteNmbr);
        break;
    case ctNTS:
        DispNote::DispNote_FormRefresh(this);
        DispNote::WindowPositionApply(this);
        break;
    // A picture is not reloaded; only the menu, tool bar and tabs around it are renewed below.
    case ctIMG:
        break;
    }

    MdicformPopup::PopMenuSetup(this);
    MdicformToolBar::SetupWindowToolbarResize(this);
    MdicformTabs::ShowTabs(this);
    if (MWPBox)
        PositionToText(LocatorString, 0, MWPBox->GetTextSize());
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiChild.FormRefresh"));
    update();
    FormSetFocus(QStringLiteral("TMdiChild.FormRefresh"));
    FormCaptionSet(FormCaption);
    Services::NotesQueries.BasicEditorBringToFront();
    UpdateEnd();
}

// ------------------------------------------------------------- values and services

void TMdiChild::SetNoteNmbr(int Value)
{
    // A value below -1 is dropped and the old number stays; -1 itself is stored.
    if (Value < -1)
        return;
    FNoteNmbr = Value;
}

// An index the catalogue does not know is replaced by the current version, and for a Bible window
// it is also reported. Without an open catalogue no index is known, so the current version is used
// each time.
void TMdiChild::SetVersionId(TNotePtr Value)
{
    if (IsBibleVersion(Value)) {
        FVersionId = Value;
        return;
    }
    if (NoteType == VSN)
        TextWin::SignalContinue(QStringLiteral("MdiCform.ValidateVersionId: Invalid Version Pointer=") +
                                QString::number(Value));
    FVersionId = KyvTypes::CurrentBibleVersion;
}

// Turns a paragraph number into the number of its verse group, both counted from 1. If
// NumberOfVersions() is 2, a group has three paragraphs: 1 to 3 give 1, and 4 gives (4 - 1) / 3 +
// 1 = 2.
int TMdiChild::AltNumber(int Number) const
{
    if (AltVersionID.isEmpty())
        return Number;
    return (Number - 1) / (NumberOfVersions() + 1) + 1;
}

// IndexLow is the position of the first loaded group: group 3 with IndexLow 101 gives 103. In a
// passage window that is the verse number; in the list kinds it is a place in the list and has to
// be looked up. An image window answers 0.
int TMdiChild::CurrentVerse() const
{
    const int paragraph = MWPBox ? MWPBox->GetCurrentParagraphNo() : 0;
    switch (FormId) {
    case ctXRF:
    case ctSCH:
        return SrchXref::VerseIndexToVerseNo(*const_cast<TMdiChild *>(this), AltNumber(paragraph) + IndexLow - 1);
    case ctVSN:
        return AltNumber(paragraph) + IndexLow - 1;
    case ctNTS:
        return FNoteNmbr;
    case ctIMG:
        break;
    }
    return 0;
}

// With alternate versions the text box reports only the first paragraph of
// a verse group, so the line under the caret cannot tell which version it
// shows; the window's own version is the one answer that never names the
// wrong text.
TNotePtr TMdiChild::CurrentVersion() const { return NotePtr; }

// Calls may be nested: only the step from 0 to 1 stops the painting, and only the return to 0 in
// UpdateEnd resumes it. During audio processing both calls do nothing.
void TMdiChild::UpdateBegin()
{
    if (AudioProcessing)
        return;
    if (UpdateCount++ == 0 && MWPBox)
        MWPBox->setUpdatesEnabled(false);
}

void TMdiChild::UpdateEnd()
{
    // A surplus call is ignored, so the count cannot go below zero.
    if (AudioProcessing || UpdateCount == 0)
        return;
    if (--UpdateCount == 0 && MWPBox)
        MWPBox->setUpdatesEnabled(true);
}

// The field holds the size without monitor scaling, while callers of this getter and of the setter
// deal in sizes as seen on the screen.
int TMdiChild::GetChildFontSize() const { return FormScaling::ScaleForMonitor(FChildFontSize); }

void TMdiChild::SetChildFontSize(int Value) { FChildFontSize = FormScaling::UnscaleForMonitor(Value); }

void TMdiChild::AddToChildFontSize(int Delta)
{
    // A step of zero would never change the size, and the loop below could run for ever.
    if (Delta == 0)
        return;
    // Steps until the size on the screen moves, as the user sees one step;
    // the bounds stop the steps, so no size keeps the loop going.
    const int visible = GetChildFontSize();
    int stored = FChildFontSize;
    for (;;) {
        stored += Delta;
        const int scaled = FormScaling::ScaleForMonitor(stored);
        // The bounds are screen sizes, so they go through SetChildFontSize, which removes the
        // scaling.
        if (scaled <= MinChildFontSize || scaled >= MaxChildFontSize) {
            SetChildFontSize(scaled <= MinChildFontSize ? MinChildFontSize : MaxChildFontSize);
            return;
        }
        // If 10 and 11 both scale to the same screen size, a step of 1 from 10 goes on to 12.
        if (scaled != visible)
            break;
    }
    // Stored directly, since this value is already unscaled; the setter would unscale it a second
    // time.
    FChildFontSize = stored;
}

// The window's own WindowMaximized flag counts as well as the frame's state, and both must be
// clear.
bool TMdiChild::WindowStateIsNormal()
{
    const Qt::WindowStates state = Frame()->windowState();
    return !(state & (Qt::WindowMinimized | Qt::WindowMaximized)) && !WindowMaximized;
}

// Selects the place that Locator names, either a text to search for or "SelStart=" with a
// position. Locator is the caller's variable and is emptied once used, so the jump happens only
// once.
void TMdiChild::PositionToText(QString &Locator, int StartPos, int LengthToSearch)
{
    if (MWPBox)
        MWPBox->SetSelLength(0);
    if (Locator.trimmed().isEmpty())
        return;
    // Markup codes are a backslash and the character after it.
    QString text;
    for (int i = 0; i < Locator.size(); ++i) {
        // The step skips the backslash and its code, so \bgrace\b becomes grace. A backslash at
        // the very end is dropped too.
        if (Locator[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        text += Locator[i];
    }
    Locator = text;
    static const QString selStart = QStringLiteral("SelStart=");
    if (!Locator.startsWith(selStart)) {
        // A locator made only of codes is empty by now and counts as not found.
        MwpCntrl.MemoSelStart = TRichBox::IsRichBoxExists(MWPBox) && !Locator.isEmpty()
                                    ? MWPBox->FindText(Locator, StartPos, LengthToSearch)
                                    : -1;
    } else {
        // "SelStart=120" gives 120, and a number that cannot be read gives 0. The single space put
        // into Locator makes the selection one character long.
        bool ok = false;
        const int position = Locator.mid(selStart.size()).trimmed().toInt(&ok);
        MwpCntrl.MemoSelStart = ok ? position : 0;
        Locator = QStringLiteral(" ");
    }
    // Nothing found, or a place before StartPos: the remembered start goes to 0 and the caret in
    // the box is not moved.
    if (MwpCntrl.MemoSelStart == -1 || MwpCntrl.MemoSelStart < StartPos) {
        MwpCntrl.MemoSelStart = 0;
    } else {
        MwpCntrl.MemoSelLength = int(Locator.size());
        if (MWPBox) {
            MWPBox->SetSelStart(MwpCntrl.MemoSelStart);
            MWPBox->SetSelLength(MwpCntrl.MemoSelLength);
        }
    }
    Locator.clear();
}

void TMdiChild::FormCaptionSet(const QString &Caption) { MdicformLayout::FormCaptionSet(this, Caption); }

// ------------------------------------------------------------------ closing

bool TMdiChild::AllowWindowClose()
{
    // The tests run in order: the delay after creation, playing audio, then the lock. Program end
    // lifts only the delay, so audio and a locked window still refuse.
    bool allow = true;
    // At program end the delay that keeps a new window from an accidental
    // close would keep the program from ending.
    if (!CloseFlg && !MdiCTL::IsMainWindowClosing()) {
        WinSys::StartupLog(WinSys::SysTimeStamp() + QStringLiteral("MdiChild.AllowWindowClose False Close"));
        allow = false;
    } else if (Audio::IsAudioActive()) {
        allow = false;
    } else if (LockedWindowFlg) {
        allow = false;
        // No message appears while the desktop is being updated; the close is refused all the
        // same.
        if (!(MdiForm && MdiForm->IsDesktopUpdate()))
            Msgs::MessageBox(LockedWindowMsg, MDialog::mtInformation, {MDialog::mbOK}, windowTitle());
    }
    WindowCloseMessageFlg = false;
    return allow;
}

void TMdiChild::CmdLockWindowClick()
{
    // Unlocking needs no question, and it does not switch synchronized scrolling back on.
    if (LockedWindowFlg) {
        LockedWindowFlg = false;
        return;
    }
    // The answer becomes the flag, so Cancel leaves the window unlocked.
    LockedWindowFlg = Msgs::MessageBox(QStringLiteral("Lock Window?"), MDialog::mtConfirmation,
                                       {MDialog::mbOK, MDialog::mbCancel}, windowTitle());
    if (LockedWindowFlg)
        SetSyncScrolling(false);
}

void TMdiChild::CloseTimerTimer()
{
    CloseTimer->Stop();
    CloseFlg = true;
}

void TMdiChild::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the window open with its content untouched.
    if (!AllowWindowClose()) {
        event->ignore();
        return;
    }
    MwpCntrl.MemoLines.clear();
    event->accept();
    // Runs before the deletion is requested, so the window is off the lists while the object still
    // exists.
    FormClose();
    // The class library frees a closed form; a sub-window takes its window with it.
    Frame()->deleteLater();
}

void TMdiChild::FormClose()
{
    // Makes a second call harmless, also after the destructor has set the flag.
    if (QuitFlg)
        return;
    // Leaves the list first, before TileWindow below arranges the windows.
    MdiCTL::DeleteChild(this);
    Arrange.WindowListDelete(this);
    QuitFlg = true;
    // The object outlives this call until its deferred deletion, and a late tick would meet a
    // window without its text box.
    EditFocusTimer->Stop();
    RefreshTimer->Stop();
    SyncScrollingDebounceTimer->Stop();
    AudioTimer->Stop();
    if (MWPBox) {
        MWPBox->hide();
        MWPBox->deleteLater();
        // The box is deleted later, but the pointer is cleared now so that the tests for it
        // elsewhere take effect at once.
        MWPBox = nullptr;
    }
    VerseList = {0};
    if (CallerID)
        CallerID->show();
    AltVersionID.clear();
    State.clear();
    if (MdiForm && MdiForm->DictionaryForm && CreatedFromDictionary) {
        Arrange.FormUnStack(true);
        CreatedFromDictionary = false;
    }
    // A maximized window's size says nothing about its place in the cascade, so it is not
    // remembered.
    if (MdiForm && MdiForm->MdiWinState == wsCustomCascade && !WindowMaximized)
        Tiling::CustomCascadeRemember(this);
    Services::Common.RestoreDefaultCursor();
    // When all windows are being closed, raising the caller and tiling again after each one would
    // be wasted work.
    if (!CloseAllFlg) {
        MdiCTL::SetActivateLock(false);
        // 0, the value set by FormCreate, means that no window called this one. The caller may
        // have been closed meanwhile, hence the test of the lookup.
        if (ChildCallerZOrder != 0)
            if (TMdiChild *caller = MdiCTL::FindChildFormWithZOrder(ChildCallerZOrder))
                Tiling::ChildBringToFront(caller, QStringLiteral("MdiCForm.FormClose"));
        Tiling::TileWindow();
    }
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiCForm.FormClose"));
    // Sent last, when the clean-up is done. Receivers still get a live object, but its text box
    // and verse list are gone.
    emit Closed(this);
}
