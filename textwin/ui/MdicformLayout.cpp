/*
 * Keeps one text window's title, activation state and on-screen arrangement current, driven by an
 * event filter on the window that passes resize and activation events to the handlers through
 * GuardedHandler. A resize runs from FormResize to Form_Resize, which settles the controls first,
 * then records the new size in the main window's layout fields and has the windows tiled again.
 * Since tiling resizes windows too, a flag shared by the windows stops nested calls from recording
 * or tiling a second time. The window's own maximise command switches off MemoLoadedFlg while it
 * moves the frame, then calls Form_Resize itself.
 */
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/Tiling.h"

#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "textwin/TextWinServices.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"

#include <QApplication>
#include <QMdiArea>
#include <QEvent>
#include <QPointer>
#include <QTabBar>

#include <exception>

namespace MdicformLayout {

namespace {

bool IsBibleKind(TChildType kind) { return kind == ctXRF || kind == ctSCH || kind == ctVSN; }

bool HasBox(const TMdiChild *child) { return child->MWPBox && TRichBox::IsRichBoxExists(child->MWPBox); }

bool IsDevotionalModule(const TMdiChild *child)
{
    return child->DevotionalModuleCode == mcDailyDevotional ||
           child->DevotionalModuleCode == mcDailyDevotionalMorningEvening;
}

// Bible kinds, devotionals and the notes windows of lexicons and note sets
// keep their row of version tabs.
bool KeepsTabs(const TMdiChild *child)
{
    if (IsBibleKind(child->FormId))
        return true;
    if (IsDevotionalModule(child))
        return true;
    // Notes windows of any other NoteType lose the row: FormControls_Resize then hides the tab
    // panel and folds it to height 0.
    return child->FormId == ctNTS && (child->NoteType == GRK || child->NoteType == HEB || child->NoteType == NTS);
}

// The child area the windows are laid out in; while the tiling measures
// none, the main window's MDI area.
WinSys::TWindow ChildArea(const char *caller)
{
    // The caller's name is passed along only as a label. Either dimension being zero or less
    // counts as unmeasured and brings in the MDI viewport; without an MDI area the empty result is
    // returned, so callers test W and H before using them.
    WinSys::TWindow area = Services::TextWindowQueries.GetWindowChildSize(QString::fromLatin1(caller));
    if ((area.W <= 0 || area.H <= 0) && MdiCTL::MdiArea()) {
        const QRect viewport = MdiCTL::MdiArea()->viewport()->rect();
        area = WinSys::TWindow{0, 0, viewport.width(), viewport.height()};
    }
    return area;
}

// A resize that re-tiles the windows resizes them again; those nested
// resizes only lay their controls out.
bool InResize = false;

// The four-pane layout remembers the sizes the user gave its panes.
void RememberFourPaneSizes(TMdiChild *child, const WinSys::TWindow &area, int width, int height)
{
    TMainForm &main = *MdiForm;
    bool notesWindow = false;
    int cursor = 0;
    TMdiChild *other = nullptr;
    // Walks the windows until GetChild returns false. The split between upper panes and notes only
    // has a meaning while a live notes window is among them.
    while (MdiCTL::GetChild(cursor, other))
        notesWindow |= other->FormId == ctNTS && other->IsLive();
    switch (child->FormId) {
    case ctXRF:
    case ctSCH:
        // A pane as tall as the area, or one with no notes window below it, says nothing about the
        // split, so the stored height is kept rather than overwritten with the full height.
        if (notesWindow && height < area.H)
            main.KyvStyleHeight = height;
        main.KyvStyleWidth = Tiling::UnScaleFormWidth(width);
        break;
    case ctVSN:
        if (notesWindow && height < area.H)
            main.KyvStyleHeight = height;
        // KyvStyleWidth describes the pane beside the version window, so the remainder is stored:
        // in an area 1000 wide, a version window of 600 gives 400, which UnScaleFormWidth then
        // converts.
        main.KyvStyleWidth = Tiling::UnScaleFormWidth(area.W - width);
        break;
    case ctNTS:
        // KyvStyleHeight is the height of the upper panes, so a notes window stores what it leaves
        // free: an area of 800 and notes of 250 give 550, the same value an upper pane of 550
        // would store itself.
        main.KyvStyleHeight = area.H - height;
        // The note width belongs to the window whose NoteType is NTS. Other notes windows store
        // the rest of the row, so both sides of the divider lead to one value.
        main.KyvStyleNoteWidth = Tiling::UnScaleFormWidth(child->NoteType == NTS ? width : area.W - width);
        break;
    case ctIMG:
        break;
    }
}

} // namespace

TLayoutHooks Hooks;

TLayoutHooks::TLayoutHooks() = default;

// ------------------------------------------------------------------ captions

void FormCaptionSet(TMdiChild *Child, const QString &Caption)
{
    // FormCaption keeps the plain caption, without the suffixes added below. SetSyncScrolling
    // passes it back in here to rebuild the title, which would otherwise collect one suffix after
    // another.
    Child->FormCaption = Caption.trimmed();
    QString title = Child->FormCaption;
    if (Child->GetSyncScrolling())
        title += QStringLiteral(" Sync Scroll");
    else if ((Child->NoteType == GRK || Child->NoteType == HEB || Child->NoteType == NTS || Child->NoteType == VSN) &&
             Child->FormId != ctSCH)
        title += QLatin1Char('~');
    // The title is both source and result here. That works because the function copies Text into
    // Result first and does not read Text again afterwards.
    FormCaptionSetScreenReader(Child, title, title);
    if (KyvTypes::Userlevel(ulDeveloper))
        title += QStringLiteral(" ZOrder=") + QString::number(Child->ChildZOrder);
    Child->setWindowTitle(title);
    // When the window sits inside a separate frame, the frame carries a title bar of its own and
    // needs the same text.
    if (Child->Frame() != Child)
        Child->Frame()->setWindowTitle(title);
    Hooks.WindowListUpdate(Child, Child->FormCaption);
}

void FormCaptionSetScreenReader(const TMdiChild *Child, const QString &Text, QString &Result)
{
    Result = Text;
    if (!Services::ShellQueries.IsScreenReader())
        return;
    // Marks already in the text are cut off before the current ones are added, so options do not
    // pile up or go stale. With Strong's numbers and footnotes on, a Bible version ends in " «[#]
    // [{}]»"; with no option on, nothing is appended.
    const qsizetype marks = Result.indexOf(QStringLiteral(" \u00AB"));
    if (marks >= 0)
        Result.truncate(marks);
    if (Child->NoteType != VSN)
        return;
    QStringList on;
    if (Child->Options.Contains(dbStrongs))
        on << QStringLiteral("[#]");
    if (Child->Options.Contains(dbFootNotes))
        on << QStringLiteral("[{}]");
    if (Child->Options.Contains(dbVariants))
        on << QStringLiteral("[|]");
    if (!on.isEmpty())
        Result += QStringLiteral(" \u00AB") + on.join(QLatin1Char(' ')) + QStringLiteral("\u00BB");
}

// ------------------------------------------------------------------ activation

void FormActivate(TMdiChild *Child)
{
    // Activation events can arrive while the window is still being built or is closing; they are
    // ignored until LoadedFlg is set and the window is live.
    if (!MdiForm || !Child->LoadedFlg || !Child->IsLive())
        return;
    if (HasBox(Child)) {
        static const char *const kinds[] = {"ctXRF", "ctSCH", "ctVSN", "ctNTS", "ctIMG"};
        // An error while activating the box is reported here, so the caret and the active-window
        // record below are still updated.
        try {
            Child->MWPBox->HookRichBoxActivate(QStringLiteral("MdiChild.FormActivate ") +
                                               QString::fromLatin1(kinds[qBound(0, int(Child->FormId), 4)]));
        } catch (const std::exception &) {
            TextWin::SignalContinue(QStringLiteral("MdiChild.FormActivate: Richbox Activate Error"));
        }
    }
    Child->SetCaret();
    MdiCTL::SetChildActive(Child, QStringLiteral("MdiChild.FormActivate"));
}

void FormDeactivate(TMdiChild *Child)
{
    // Cleared so that CaretMessage has to set it again once the window is back in use.
    Child->CaretCreatedFlg = false;
    if (HasBox(Child))
        Child->MWPBox->HookRichBoxDeactivate(QStringLiteral("MdiChild.FormDeactivate"));
    if (Child->FormId == ctIMG && !Child->QuitFlg) {
        int images = 0, cursor = 0;
        TMdiChild *other = nullptr;
        // The count includes this window, so 1 means it is the only picture. The refresh timer
        // started then leads to RefreshTimerTimer, which brings a picture window to the front
        // again and stops the timer.
        while (MdiCTL::GetChild(cursor, other))
            images += other->FormId == ctIMG ? 1 : 0;
        if (images == 1)
            Child->RefreshTimer->Start();
    }
}

// ------------------------------------------------------------------ layout

void FormResize(TMdiChild *Child)
{
    // PopMenuMaximizeRestoreClick clears MemoLoadedFlg while it moves the frame, so the resize
    // events from that move end here.
    if (!Child->MwpCntrl.MemoLoadedFlg || Child->WindowLockedFlg || !Child->isEnabled() || Child->QuitFlg)
        return;
    Tiling::AdjustFormDimensions(Child);
    if (MdiForm)
        MdiForm->DesktopBeginUpdate();
    Child->UpdateBegin();
    if (Child->FormId != ctIMG)
        Form_Resize(Child);
    MdicformToolBar::SetupWindowToolbarResize(Child);
    Child->UpdateEnd();
    if (MdiForm)
        MdiForm->DesktopEndUpdate();
}

void Form_Resize(TMdiChild *Child)
{
    if (!Child->MwpCntrl.MemoLoadedFlg || Child->QuitFlg)
        return;
    const WinSys::TWindow area = ChildArea("MdiChild.Form_Resize");
    // Runs even when the size is unchanged, because the tabs or the tool bar may have to appear or
    // vanish without a resize.
    FormControls_Resize(Child);
    if (Child->width() == Child->CurrentWidth && Child->height() == Child->CurrentHeight)
        return;
    // Stored before the InResize test, so a nested resize from tiling also records its size.
    // Otherwise the next call would take the tiled size for a fresh change and tile again.
    Child->CurrentWidth = Child->width();
    Child->CurrentHeight = Child->height();
    if (InResize)
        return;
    InResize = true;
    QWidget *frame = Child->Frame();
    const Qt::WindowStates state = frame->windowState();
    // Minimised or maximised windows are neither remembered nor tiled, as their size is not a pane
    // size. One maximised by its own command is stretched to the child area again.
    if ((state & (Qt::WindowMinimized | Qt::WindowMaximized)) || Child->WindowMaximized) {
        if (Child->WindowMaximized && area.W > 0 && area.H > 0)
            Tiling::SetOuterGeometry(frame, QRect(area.L, area.T, area.W, area.H));
    } else if (MdiForm) {
        const QRect outer = Tiling::OuterGeometry(frame);
        const int width = outer.width(), height = outer.height();
        // A window larger than the area would give negative remainders in RememberFourPaneSizes,
        // so such sizes are not recorded.
        const bool inside = area.W > 0 && area.H > 0 && width <= area.W && height <= area.H;
        switch (MdiForm->MdiWinState) {
        case wsKyvStyle:
            if (MdiForm->EnvLoaded && inside) {
                try {
                    RememberFourPaneSizes(Child, area, width, height);
                } catch (const std::exception &) {
                    // If recording the sizes throws, this runs instead, and the common TileWindow
                    // call below still follows.
                    Tiling::TileKYVStyleInitial();
                }
            }
            break;
        case wsDefault:
            if (MdiForm->EnvLoaded && area.H > 0 && height < area.H) {
                // Both cases store the height of the upper part: with an area of 900, a Bible
                // window of 600 and a notes window of 300 each give 600. Pictures leave it alone.
                if (IsBibleKind(Child->FormId))
                    MdiForm->DefaultHeight = height;
                else if (Child->FormId == ctNTS)
                    MdiForm->DefaultHeight = area.H - height;
            }
            break;
        case wsCustomCascade:
            Tiling::CustomCascadeRemember(Child);
            break;
        default:
            break;
        }
        Tiling::TileWindow();
    }
    InResize = false;
    // Passing false only asks for a repaint, which RefreshTimerTimer holds back until resizing
    // pauses.
    Child->RefreshTimerTimer(false);
}

bool FormControls_Resize(TMdiChild *Child)
{
    bool changed = false;
    // The window's layout keeps the tab panel, the tool bar and the text box
    // one under the other at the client width; here only what is shown.
    // A picture has neither tabs nor a tool bar.
    if (!HasBox(Child))
        return false;
    MdicformToolBar::TChildToolBar *bar = MdicformToolBar::ToolBarOf(Child);
    if (!bar)
        return false;
    if (QWidget *panel = bar->TabControlPanel) {
        if (KeepsTabs(Child)) {
            changed |= MdicformToolBar::FormControls_ResizeTabControl(bar->TabControl, panel, Child->width(),
                                                                      Child->DefaultTabHeight);
        } else if (panel->isVisible() || panel->isEnabled() || panel->height() != 0) {
            panel->hide();
            panel->setEnabled(false);
            panel->setFixedHeight(0);
            Child->DefaultTabHeight = 0;
            changed = true;
        }
    }
    const bool showBar = HasBox(Child) && Child->FormId != ctIMG && (!MdiForm || MdiForm->ShowWindowToolBarFlg);
    // isVisibleTo asks whether the bar would show if the window were shown, so a window still
    // hidden is not reported as changed on each call.
    if (bar->isVisibleTo(Child) != showBar || bar->isEnabled() != showBar) {
        bar->setVisible(showBar);
        bar->setEnabled(showBar);
        changed = true;
    }
    return changed;
}

void PopMenuMaximizeRestoreClick(TMdiChild *Child)
{
    QWidget *frame = Child->Frame();
    const bool loaded = Child->MwpCntrl.MemoLoadedFlg;
    // Holds off FormResize and Form_Resize while the frame moves; both return at once when this
    // flag is off. The earlier value is put back, not simply true, so a window still loading stays
    // marked as loading.
    Child->MwpCntrl.MemoLoadedFlg = false;
    if (Child->WindowMaximized) {
        Tiling::SetOuterGeometry(frame,
                                 QRect(Child->WindowLeft, Child->WindowTop, Child->WindowWidth, Child->WindowHeight));
    } else {
        // The outer geometry is saved before the frame grows, and the next call restores from
        // these four fields.
        const QRect placed = Tiling::OuterGeometry(frame);
        Child->WindowLeft = placed.x();
        Child->WindowTop = placed.y();
        Child->WindowWidth = placed.width();
        Child->WindowHeight = placed.height();
        const WinSys::TWindow area = ChildArea("MdiChild.PopMenuMaximizeRestoreClick");
        if (area.W > 0 && area.H > 0)
            Tiling::SetOuterGeometry(frame, QRect(area.L, area.T, area.W, area.H));
    }
    // Flipped before Form_Resize, which reads it to choose between filling the area and tiling the
    // window as a normal pane.
    Child->WindowMaximized = !Child->WindowMaximized;
    Child->MwpCntrl.MemoLoadedFlg = loaded;
    Form_Resize(Child);
}

// ------------------------------------------------------------------ routing

namespace {

class TLayoutFilter : public QObject {
public:
    explicit TLayoutFilter(TMdiChild *child) : QObject(child), owner_(child) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A window being destroyed is no longer a TMdiChild, and is left alone.
        auto *child = qobject_cast<TMdiChild *>(owner_.data());
        // Events seen while the window is quitting are passed over, so no handler works on a
        // window that is closing.
        if (!child || child->QuitFlg || watched != child)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            child->GuardedHandler(QStringLiteral("FormResize"), [child] { FormResize(child); });
            break;
        case QEvent::WindowActivate:
            child->GuardedHandler(QStringLiteral("FormActivate"), [child] { FormActivate(child); });
            break;
        case QEvent::WindowDeactivate:
            child->GuardedHandler(QStringLiteral("FormDeactivate"), [child] { FormDeactivate(child); });
            break;
        default:
            break;
        }
        // False in each case: the filter only listens, and the window still receives the event for
        // its normal handling.
        return false;
    }

private:
    QPointer<QObject> owner_;
};

} // namespace

// The filter is made a child of the window, so Qt deletes it with the window and nobody else has
// to own it.
void InstallLayoutFilter(TMdiChild *Child) { Child->installEventFilter(new TLayoutFilter(Child)); }

} // namespace MdicformLayout
