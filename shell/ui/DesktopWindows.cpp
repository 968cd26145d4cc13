/*
 * Turns live child windows into desktop blocks and blocks back into windows, and gives desktop
 * loading its screen, placement and layout routines. On capture, CaptureWindows calls Describe for
 * each live child, and Describe calls TopicOf for each history entry; module pointers go out as
 * text through NotePtrToStr. On load, MakeWindow reverses this with StrToNotePtr, where a negative
 * result means the module was not found, and LayOut then finishes the main window and the focus.
 * The routines share the child list of MdiCTL and the global MdiForm, which they test for null
 * before use. Install must run before the hooks can reach any of this.
 */
#include "shell/ui/DesktopWindows.h"

#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/WinSysCalls.h"
#include "core/WinSysMessages.h"
#include "core/IOLibSignal.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/DesktopState.h"
#include "shell/ShellCommands.h"
#include "shell/ui/DesktopManager.h"
#include "shell/ui/Quorvel.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/Vrs2Cpbd.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace DesktopWindows {

using DesktopFile::TDesktopTopic;
using DesktopFile::TDesktopWindow;
using DesktopState::NotePtrToStr;
using DesktopState::StrToNotePtr;

namespace {

QStringList Names(TNoteType noteType, const TAltVersion &versions)
{
    QStringList names;
    for (TNotePtr version : versions)
        names << NotePtrToStr(noteType, version);
    return names;
}

// Reverse of Names, except that a name that no longer resolves is dropped rather than kept as a
// negative pointer. The result can therefore be shorter than the input: three names with the
// middle one unknown give two versions, and the third moves up to second place.
TAltVersion Versions(const QStringList &names)
{
    TAltVersion versions;
    for (const QString &name : names) {
        const TNotePtr version = StrToNotePtr(VSN, name);
        if (version >= 0)
            versions << version;
    }
    return versions;
}

TDesktopTopic TopicOf(const TState &state)
{
    TDesktopTopic topic;
    topic.Lang = state.TopicLang;
    topic.Type = state.TopicType;
    topic.Ptr = NotePtrToStr(state.TopicType, state.TopicPtr);
    topic.Nmbr = state.TopicNmbr;
    topic.Line = state.TopicPosn;
    topic.Caption = state.TopicCaption;
    topic.FormId = state.TopicFormId;
    // An empty verse list is written as a list holding a single 0, so a block's list has at least
    // one element; Describe does the same for the window's own list.
    topic.VerseList = state.SrchVerseList.isEmpty() ? TVerseListArray{0} : state.SrchVerseList;
    topic.SearchText = state.SrchSearchText;
    topic.IndexLow = state.SrchIndexLow;
    topic.IndexHigh = state.SrchIndexHigh;
    topic.IndexPtr = state.SrchIndexPtr;
    topic.AltVersions = Names(VSN, state.AltVersionID);
    return topic;
}

// Reverse of TopicOf. A topic whose module is not found stays in the history with a negative
// pointer, so the number and order of the steps are kept. The single-0 verse list is taken over as
// it stands and not turned back into an empty one.
TState StateOf(const TDesktopTopic &topic)
{
    TState state;
    state.TopicLang = topic.Lang;
    state.TopicType = topic.Type;
    state.TopicPtr = StrToNotePtr(topic.Type, topic.Ptr);
    state.TopicNmbr = topic.Nmbr;
    state.TopicPosn = topic.Line;
    state.TopicCaption = topic.Caption;
    state.TopicFormId = topic.FormId;
    state.SrchVerseList = topic.VerseList;
    state.SrchSearchText = topic.SearchText;
    state.SrchIndexLow = topic.IndexLow;
    state.SrchIndexHigh = topic.IndexHigh;
    state.SrchIndexPtr = topic.IndexPtr;
    // The block has no field for this flag, so a restored topic starts with it cleared.
    state.CreatedFromDictionary = false;
    state.AltVersionID = Versions(topic.AltVersions);
    return state;
}

// The version a notes-type window shows when its block names none: its
// module's associated Bible version.
TNotePtr AssociatedVersion(TNoteType noteType, TNotePtr notePtr)
{
    using BibleFil::BibleCtl;
    // The search has to succeed first, because the associated version is then read from BibleCtl
    // without naming the module again. The -1 counts as "not found" in MakeWindow.
    if (!BibleCtl || !BibleCtl->FindModuleType(noteType, notePtr))
        return -1;
    return StrToNotePtr(VSN, BibleCtl->GetModuleAssociatedBibleVersion());
}

} // namespace

TDesktopWindow Describe(TMdiChild *child)
{
    TDesktopWindow w;
    w.FormId = child->FormId;
    w.NoteLang = child->NoteLang;
    w.NoteType = child->NoteType;
    w.NotePtr = NotePtrToStr(child->NoteType, child->NotePtr);
    w.NoteNmbr = child->GetNoteNmbr();
    w.NoteLine = child->noteline;
    w.NoteChar = child->NoteChar;
    w.VersionId = NotePtrToStr(VSN, child->GetVersionId());
    w.ChildZOrder = child->ChildZOrder;
    w.AltVersionIds = Names(VSN, child->AltVersionID);
    w.NoteTypeImage = child->NoteTypeImage;
    w.NotePtrImage = NotePtrToStr(child->NoteTypeImage, child->NotePtrImage);
    w.Options = child->Options;
    w.WordWrap = child->WordWrapFlg;
    w.SyncScroll = child->GetSyncScrolling();
    // Only a ctNTS window records a scroll bar position. For other kinds VertPosn stays unset, and
    // MakeWindow tests that before it reads the value.
    if (child->FormId == ctNTS)
        w.VertPosn = child->GetScrollBarPosition();
    w.Maximized = child->WindowMaximized;
    // The frame as it stands now is measured here, while the Normal fields below come from the
    // bounds the child keeps itself. The top goes through ChildFormTopExternal, which MakeWindow
    // undoes with ChildFormTopInternal; a change to one needs the same change to the other.
    const QRect frame = Tiling::OuterGeometry(child->Frame());
    w.Top = MdiCTL::ChildFormTopExternal(frame.top());
    w.Left = frame.left();
    w.Height = frame.height();
    w.Width = frame.width();
    w.NormalTop = child->WindowTop;
    w.NormalLeft = child->WindowLeft;
    w.NormalHeight = child->WindowHeight;
    w.NormalWidth = child->WindowWidth;
    w.CallerZOrder = child->ChildCallerZOrder;
    w.FontSize = child->StoredChildFontSize();
    w.Locked = child->LockedWindowFlg;
    w.ParagraphMode = child->PopMenuParagraphMode && child->PopMenuParagraphMode->isChecked();
    w.TSKXrefs = child->TSKXrefs;
    w.VerseListTitle = child->VerseListTitle;
    w.SearchPtr = child->SearchPtr;
    w.SearchText = child->SearchText;
    w.IndexPtr = child->IndexPtr;
    w.XrefVerseNo = child->XrefVerseNo;
    w.VerseList = child->VerseList.isEmpty() ? TVerseListArray{0} : child->VerseList;
    for (const TState &state : child->State)
        w.Topics << TopicOf(state);
    return w;
}

QList<TDesktopWindow> CaptureWindows()
{
    QList<TDesktopWindow> windows;
    TMdiChild *active = MdiCTL::GetActiveChild();
    QList<TMdiChild *> images;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i) {
        TMdiChild *child = MdiCTL::GetChildren(i);
        // The active window is passed over here because it is added after the loop; without this
        // test it would be described twice.
        if (!child || !child->IsLive() || child == active)
            continue;
        if (child->FormId == ctIMG)
            images << child;
        else
            windows << Describe(child);
    }
    // With children A, B (active), image C and D, the result is A, D, B, C. An active image window
    // is also added here, ahead of the other images. At most one block gets the Active flag.
    if (active && active->IsLive()) {
        windows << Describe(active);
        windows.last().Active = true;
    }
    for (TMdiChild *image : images)
        windows << Describe(image);
    return windows;
}

namespace {

// Whether the module a window shows opens: one whose folder is gone or whose
// files are damaged does not, and the engine has said so once.
bool ModuleOpens(TNoteType noteType, TNotePtr notePtr)
{
    // A trial opening, made while saved is alive; saved is destroyed only after the result has
    // been taken. Only SystemError is caught, so an exception of another type passes through
    // MakeWindow to its caller.
    try {
        DLLCalls::TSavedModule saved;
        return DLLCalls::SetMdsPtr(noteType, notePtr, {}, 0);
    } catch (const SystemError &) {
        return true;   // not a failure to open: the window meets it as before
    }
}

} // namespace

// True means "carry on" and covers both a window made and a block skipped; false comes only from
// MdiMake returning no child. The module checks stand before MdiMake so that a skipped block
// leaves no window behind. The child's fields are filled before FormInit, which runs on the
// prepared window.
bool MakeWindow(const TDesktopWindow &w)
{
    const TNotePtr notePtr = StrToNotePtr(w.NoteType, w.NotePtr);
    TNotePtr version = StrToNotePtr(VSN, w.VersionId);
    // Only ctNTS windows get a substitute version. If the module has no associated version that
    // resolves, version stays negative and the next test skips the block.
    if (w.FormId == ctNTS && version < 0 && notePtr >= 0)
        version = AssociatedVersion(w.NoteType, notePtr);
    if (w.FormId != ctIMG && (notePtr < 0 || version < 0))
        return true; // its module or version is gone: skipped
    // A module that cannot open is left out, and the desktop's other windows
    // still come: the next save leaves it out for good.
    if (w.FormId != ctIMG && !ModuleOpens(w.NoteType, notePtr))
        return true;
    const WinSys::TWindow rect{w.Left, MdiCTL::ChildFormTopInternal(w.Top), w.Width, w.Height};
    TMdiChild *child = MdiCTL::MdiMake(nullptr, w.FormId, w.Maximized ? 2 : 0, rect, w.NoteType, notePtr);
    if (!child)
        return false;
    child->Options = w.Options;
    child->XrefVerseNo = w.XrefVerseNo;
    child->TSKXrefs = w.TSKXrefs;
    // The written history is the window's whole list, its first slot
    // included: it replaces the new window's list rather than following it
    // (else every load would add an empty entry and a step back to nothing).
    if (!w.Topics.isEmpty()) {
        child->State.clear();
        for (const TDesktopTopic &topic : w.Topics)
            child->State << StateOf(topic);
    }
    child->WindowMaximized = w.Maximized;
    // Restored bounds stay inside the child area.
    const WinSys::TWindow area = Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("Desktop.MakeWindow"));
    child->WindowTop = w.NormalTop;
    child->WindowLeft = w.NormalLeft;
    // The size is cut to what remains beyond the top or left edge: in an area 600 high, a top of
    // 500 and a height of 300 end at 800, so the height becomes 100. An area size of 0 means it is
    // not known, and the stored size is kept.
    child->WindowHeight = area.H > 0 && w.NormalTop + w.NormalHeight > area.H ? area.H - w.NormalTop : w.NormalHeight;
    child->WindowWidth = area.W > 0 && w.NormalLeft + w.NormalWidth > area.W ? area.W - w.NormalLeft : w.NormalWidth;
    child->WordWrapFlg = w.WordWrap;
    child->SearchPtr = w.SearchPtr;
    child->SearchText = w.SearchText;
    // A list window's search text is the program's current one again: the
    // window takes its caption from it, and a search window without one
    // would read as a list of cross references.
    if (w.HasVerseList() && MdiForm)
        MdiForm->search_text = w.SearchText;
    child->IndexPtr = w.IndexPtr;
    child->LockedWindowFlg = w.Locked;
    child->DebugFlg = false;
    // A size of 0 or less means the block has none, and the window keeps the font size it was made
    // with.
    if (w.FontSize > 0)
        child->SetChildFontSize(w.FontSize);
    child->ChildZOrder = std::max(w.ChildZOrder, 0);
    child->ChildCallerZOrder = w.CallerZOrder;
    if (MdiForm) {
        // Keeps the highest order seen so far: starting from 0, blocks with orders 3, 7 and 5
        // leave it at 7.
        MdiForm->MdiZOrder = std::max(MdiForm->MdiZOrder, w.ChildZOrder);
        MdiForm->DebugFlg = false;
    }
    child->VerseListTitle = w.VerseListTitle;
    const TNotePtr imageType = StrToNotePtr(w.NoteTypeImage, w.NotePtrImage);
    int note = w.NoteNmbr;
    if (w.TodaysReading) {
        QString today;
        Desktop::GetTodaysReadingForDevotional(w.NotePtr, today, DesktopLoad::Hooks().Today());
        // toInt gives 0 for empty or non-numeric text, so a devotional without a reading for today
        // opens at note 1, while "45" opens note 45. The note number stored in the block is not
        // used in this case.
        note = std::max(today.toInt(), 1);
    }
    // The window and those that follow it keep the histories the desktop put back.
    const DispNote::THistoryHeld historyHeld;
    // Synchronised scrolling and the scroll position are set only after FormInit succeeds, since
    // they apply to the text it has set up. If it fails, both are left out and the block still
    // counts as handled.
    if (child->FormInit(w.FormId, w.NoteLang, w.NoteType, notePtr, note, w.NoteTypeImage, imageType, version,
                        Versions(w.AltVersionIds), w.VerseList, w.NoteLine, w.NoteChar, true, w.ParagraphMode, QString())) {
        child->SetSyncScrolling(w.SyncScroll);
        if (w.FormId == ctNTS && w.VertPosn)
            child->SetScrollBarPosition(*w.VertPosn);
    }
    return true;
}

namespace {

// The values are given by position, as height, left, top, width, so the order here must match the
// fields of TScreenArea. Left and top are coordinates across all monitors and can be negative for
// one placed left of or above the primary.
DesktopFile::TScreenArea AreaOf(const QScreen &screen)
{
    const QRect area = screen.availableGeometry();
    return {area.height(), area.left(), area.top(), area.width()};
}

} // namespace

DesktopFile::TScreenArea ScreenWorkArea()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Without a main window, or with one that has no screen, the primary screen set above is used.
    // With no screen at all the caller gets a default-constructed area.
    if (QWidget *main = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; main && main->screen())
        screen = main->screen();
    return screen ? AreaOf(*screen) : DesktopFile::TScreenArea{};
}

QList<DesktopFile::TScreenArea> ScreenWorkAreas()
{
    QList<DesktopFile::TScreenArea> areas;
    QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        areas.append(AreaOf(*primary));
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != primary)
            areas.append(AreaOf(*screen));
    return areas;
}

void SetFocusForDesktop()
{
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive())
            child->repaint();
    TMdiChild *target = MdiCTL::GetActiveChild();
    const bool activeFits = target && target->IsLive() && target->FormId == ctVSN && target->NoteType == VSN &&
                            !target->Frame()->isMinimized() && MdiCTL::IsWindowReusable(target);
    // The fallback accepts a live window of any kind. The loop ends at the first match because
    // target is then set; when every window is minimised, target stays null and no focus message
    // is posted.
    if (!activeFits) {
        target = nullptr;
        for (int i = 0; i < MdiCTL::GetChildCount() && !target; ++i)
            if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive() && !child->Frame()->isMinimized())
                target = child;
    }
    if (target)
        WinSys::SysPostMessage(target, WinSys::CM_SetChildFocus, 0, 0);
}

void PlaceMainWindow(TMdiForm &main)
{
    const QRect bounds(main.WindowLeft, main.WindowTop, main.WindowWidth, main.WindowHeight);
    // A width or height of 0 or less makes the rectangle empty, so bounds that were never filled
    // in leave the main window where it is.
    if (bounds.isEmpty())
        return;
    // The reader placed the bounds on a monitor there is; one unplugged since
    // leaves them off every screen, and the primary takes the window. On the
    // monitor it already stands on, the window stays as the user left it.
    QScreen *screen = QGuiApplication::screenAt(bounds.center());
    // Recorded before screen may be replaced by the primary, because the placement below still has
    // to tell the two cases apart. The centre of the bounds decides: with a left of 1800 and a
    // width of 400, it lies near 1999, on the monitor to the right of one 1920 wide.
    const bool onScreen = screen != nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || screen == main.screen())
        return;
    const QRect area = screen->availableGeometry();
    // A maximised window fills the work area. Otherwise each dimension is cut separately: 2500 by
    // 900 on a work area of 1920 by 1040 becomes 1920 by 900.
    if (main.WindowMaximized)
        main.setGeometry(area);
    else if (onScreen)
        main.setGeometry(QRect(bounds.topLeft(), bounds.size().boundedTo(area.size())));
    else
        main.setGeometry(QRect(area.topLeft(), bounds.size().boundedTo(area.size())));
}

void LayOut()
{
    auto *main = MdiForm ? qobject_cast<TMdiForm *>(MdiForm->WindowObject()) : nullptr;
    if (!main)
        return;
    // SetButtons lays out the bar and the status line and sets the caption.
    main->ButtonsFromDesktop();
    main->StatusUpDt();
    // The custom cascade's positions hold for the windows just read.
    if (main->MdiWinState == wsCustomCascade)
        Tiling::CustomCascadeSetWindowPosition();
    // Comes last, so the focus is chosen and the windows are painted after the buttons, status
    // line and cascade positions are in place.
    SetFocusForDesktop();
}

// The hooks that need the main window look up MdiForm when they are called, not here, so they can
// be installed before it exists and then do nothing until it does.
void Install()
{
    DesktopLoad::InstallServiceHooks();
    DesktopLoad::THooks &hooks = DesktopLoad::Hooks();
    hooks.CaptureWindows.Set(CaptureWindows);
    hooks.MakeWindow.Set(MakeWindow);
    hooks.ScreenWorkArea.Set(ScreenWorkArea);
    hooks.ScreenWorkAreas.Set(ScreenWorkAreas);
    hooks.LayOut.Set(LayOut);
    hooks.PlaceMainWindow.Set([] {
        if (auto *main = MdiForm ? qobject_cast<TMdiForm *>(MdiForm->WindowObject()) : nullptr)
            PlaceMainWindow(*main);
    });
    hooks.ShowMenuItem.Set([](TMenuItems command, bool visible) {
        auto *main = MdiForm ? qobject_cast<TMdiForm *>(MdiForm->WindowObject()) : nullptr;
        if (QAction *item = main ? main->MenuItem(command) : nullptr)
            item->setVisible(visible);
    });
    hooks.ShortCutToText.Set(&TMdiForm::ShortCutToText);
    hooks.TextToShortCut.Set(&TMdiForm::TextToShortCut);
    hooks.GetVersesToClipboardSettings.Set(&Vrs2Cpbd::GetVersesToClipboardSettings);
    hooks.SetVersesToClipboardSettings.Set(&Vrs2Cpbd::SetVersesToClipboardSettings);
    // Three sources are tried in turn: the height of the child area, the work area of the screen,
    // and finally 600, so the result is always above 0.
    hooks.ChildAreaHeight.Set([] {
        const WinSys::TWindow area = Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("Desktop.DefaultEditorSize"));
        if (area.H > 0)
            return int(area.H);
        const DesktopFile::TScreenArea screen = ScreenWorkArea();
        return screen.Height > 0 ? int(screen.Height) : 600;
    });
    ShellCommands::Handler(miDeskTopLoad).Set([](QObject *) { DesktopManager::ShowDeskTops(dtLoad); });
}

} // namespace DesktopWindows
