/*
 * Keeps one registry of the program's open child windows and answers who is active, who is next
 * and how they are stacked. The list order records activation, while ChildZOrder numbers the text
 * windows for GetChild, which walks them from the lowest number up. AddChild and DeleteChild
 * maintain the list, and SetChildActive moves a form to its end and renumbers. A removal locks
 * activation until a short timer brings the last listed form forward. Most geometry and visibility
 * functions first ask IsMdiApplication, because windows inside the main window and top-level
 * windows need different treatment. InstallServiceHooks makes part of this available through the
 * Services tables.
 */
#include "textwin/ui/MdiCTL.h"

#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace MdiCTL {

namespace {

// One stored answer per form; a form without an entry has not been asked about yet, which
// GetWindowIsReuseable reports separately from a stored false.
struct TWindowIsReuseable {
    QWidget *Form = nullptr;
    bool IsReuseable = false;
};

// Sees the main window's close before the window handles it.
class TMainWindowWatch : public QObject {
public:
    bool Closing = false;
    // A QPointer, so it turns null when the main window is destroyed and IsMainWindowClosing then
    // answers false.
    QPointer<QObject> Watched;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == Watched && event->type() == QEvent::Close)
            Closing = true;
        // Returning false lets the close event travel on to the window; the filter only takes note
        // of it.
        return false;
    }
};

struct TRegistry {
    TMainWindowWatch MainWatch;
    // Plain pointers that the list does not own: a window has to leave through DeleteChild before
    // it is destroyed, or the loops over this list would touch a dead object.
    QList<QWidget *> Children;          // activation order, the active form last
    QList<TWindowIsReuseable> Reuse;
    // While set, SetChildActive ignores activations, so the order of Children stays as it was.
    bool ActivateLock = false;
    std::optional<bool> MdiMode;        // set by tests; otherwise decided by the windowing system
};

TRegistry &Registry()
{
    // Built on the first call, so it can be used whatever the order in which other static objects
    // are initialised.
    static TRegistry registry;
    return registry;
}

QString CaptionOf(const QWidget *form) { return form ? form->windowTitle() : QString(); }

// A listed text window that is not closing and carries its tag.
TMdiChild *LiveChild(QWidget *form)
{
    // The cast yields null for a null form and for other kinds of form, such as an editor, so
    // callers can pass any list entry without checking its type.
    auto *child = qobject_cast<TMdiChild *>(form);
    if (!child || child->QuitFlg || child->MdiFormTitle.isEmpty())
        return nullptr;
    return child;
}

QWidget *MainWidget() { return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; }

void BringForward(QWidget *form)
{
    if (!form)
        return;
    QWidget *frame = form;
    if (auto *child = qobject_cast<TMdiChild *>(form))
        frame = child->Frame();
    // The frame is raised even when hidden, but only a visible one is activated.
    frame->raise();
    if (frame->isVisible())
        frame->activateWindow();
}

// The top of the child area on the screen, as tiling measures it.
int ChildAreaTop()
{
    // The tiling service's own measure is preferred once it is installed; before that the top of
    // the main window's client area serves instead.
    if (!Services::TextWindowQueries.GetWindowChildSize.IsStandIn())
        return Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("MdiCTL.ChildFormTop")).T;
    return GetClientAreaTop();
}

} // namespace

// ---------------------------------------------------------- list maintenance

void AddChild(QWidget *Form)
{
    TRegistry &r = Registry();
    if (!Form)
        return;
    // A second entry for the same form would survive DeleteChild, which removes only the first
    // match, so a duplicate is reported and dropped.
    if (r.Children.contains(Form)) {
        TextWin::SignalContinue(QStringLiteral("MdiCtl.AddChild: Form already in list: ") + CaptionOf(Form));
        return;
    }
    r.Children.append(Form);
    // As a top-level window the new form is hidden here; inside the main window its visibility is
    // left alone.
    if (!IsMdiApplication())
        SetChildVisibleAttribute(Form, false);
    if (!Services::Shell.ScreenReaderMode())
        return;
    // A screen reader works through a short list of windows: the least
    // recently activated text windows go so that at most 11 entries stay.
    // Other entries (an editor) count but stay, so a text window activated
    // after them may have to go instead.
    QList<TMdiChild *> toClose;
    // With 13 entries excess is 2, so the first two text windows not already closing are picked;
    // with 11 or fewer the loop does not run.
    const int n = int(r.Children.size());
    for (int i = 0, excess = n - 11; i < n && excess > 0; ++i)
        if (auto *child = qobject_cast<TMdiChild *>(r.Children[i]); child && !child->QuitFlg) {
            toClose.append(child);
            --excess;
        }
    // The windows are closed only after the walk, since a close can end in DeleteChild and shift
    // the indexes the loop above relies on.
    for (TMdiChild *child : toClose) {
        child->CloseAllFlg = true;
        child->Frame()->close();
    }
}

void DeleteChild(QWidget *Form)
{
    TRegistry &r = Registry();
    // Reuse answers go first, even for a form that is not listed, so that a later window at the
    // same address does not inherit one.
    r.Reuse.erase(std::remove_if(r.Reuse.begin(), r.Reuse.end(),
                                 [Form](const TWindowIsReuseable &e) { return e.Form == Form; }),
                  r.Reuse.end());
    const qsizetype index = r.Children.indexOf(Form);
    if (index < 0) {
        TextWin::SignalContinue(QStringLiteral("MdiCtl.DeleteChild: Form not in list: ") + CaptionOf(Form));
        return;
    }
    r.Children.removeAt(index);
    // With no window left the shell is asked to come to the front. Otherwise the lock keeps the
    // activations caused by the closing from reordering the list, until the timer brings its last
    // entry forward.
    if (r.Children.isEmpty())
        Services::ShellQueries.BringFormToFront(0, true);
    else
        SetActivateLock(true);
}

void SetChildActive(QWidget *Form, const QString &Trail)
{
    Q_UNUSED(Trail);
    TRegistry &r = Registry();
    if (r.ActivateLock)
        return;
    // An unlisted form changes no position and gets no number; the call then only renumbers the
    // others.
    const qsizetype index = r.Children.indexOf(Form);
    if (index >= 0)
        r.Children.move(index, r.Children.size() - 1);
    if (TMdiChild *child = qobject_cast<TMdiChild *>(Form); child && index >= 0) {
        // Example: windows numbered 1, 2, 3 with MdiZOrder 3. Activating number 1 gives it 4, and
        // the renumbering below turns 2, 3, 4 into 1, 2, 3, so it ends on top. A window already
        // holding the highest number keeps it.
        const int highest = FindHighestZOrder(MdiForm ? MdiForm->MdiZOrder : 0);
        if (child->ChildZOrder != highest)
            child->ChildZOrder = highest + 1;
    }
    SetZOrderForChildren();
}

void FocusChild(TMdiChild *Child, const QString &Trail)
{
    if (!Child || !Child->IsLive())
        return;
    // Raising and activating come before the focus is set, because activating a window can itself
    // move the keyboard focus.
    Tiling::ChildBringToFront(Child, Trail);
    QWidget *frame = Child->Frame();
    if (auto *sub = qobject_cast<QMdiSubWindow *>(frame)) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
    } else {
        frame->activateWindow();
    }
    if (Child->MWPBox)
        Child->MWPBox->setFocus(Qt::OtherFocusReason);
    else
        Child->setFocus(Qt::OtherFocusReason);
}

void SetZOrderForChildren()
{
    QList<TMdiChild *> live;
    for (QWidget *form : Registry().Children)
        if (TMdiChild *child = LiveChild(form))
            live.append(child);
    // Closes the gaps left by closed or reactivated windows: 2, 5, 9 become 1, 2, 3. The sort is
    // stable, so windows with equal numbers keep their activation order. Afterwards the live
    // windows have distinct numbers from 1 up, which GetChild depends on.
    std::stable_sort(live.begin(), live.end(),
                     [](const TMdiChild *a, const TMdiChild *b) { return a->ChildZOrder < b->ChildZOrder; });
    int number = 0;
    for (TMdiChild *child : live)
        child->ChildZOrder = ++number;
    // The highest number in use equals the count of live windows, and SetChildActive takes it as
    // the floor for the next one.
    if (MdiForm)
        MdiForm->MdiZOrder = number;
}

void SetActivateLock(bool Flag)
{
    TRegistry &r = Registry();
    if (Flag) {
        r.ActivateLock = true;
        if (MdiForm && MdiForm->BringToFrontChildTimer) {
            QTimer *timer = MdiForm->BringToFrontChildTimer;
            // The handler is this unit's; it is connected once per main window.
            if (!timer->property("MdiCTLConnected").toBool()) {
                QObject::connect(timer, &QTimer::timeout, [] { BringToFrontChildTimerTimer(); });
                timer->setProperty("MdiCTLConnected", true);
            }
            // Starting a running timer begins its 100 ms again, so several closes in quick
            // succession lead to one bring-forward after the last of them.
            timer->start(100);
        }
        return;
    }
    // Unlocking by hand also cancels the pending timer, so no window is brought forward
    // afterwards.
    if (MdiForm && MdiForm->BringToFrontChildTimer)
        MdiForm->BringToFrontChildTimer->stop();
    r.ActivateLock = false;
}

bool IsActivateLocked() { return Registry().ActivateLock; }

void BringToFrontChildTimerTimer()
{
    // The handler stops the timer itself, so each start leads to a single run even if the timer
    // repeats.
    if (MdiForm && MdiForm->BringToFrontChildTimer)
        MdiForm->BringToFrontChildTimer->stop();
    // The lock is released before the window comes forward, so that the resulting activation can
    // be recorded by SetChildActive.
    Registry().ActivateLock = false;
    try {
        QWidget *active = ActiveChild();
        if (!active)
            return;
        BringForward(active);
    } catch (const std::exception &) {
        // A window that went away meanwhile: nothing is to come forward.
    }
}

// -------------------------------------------------------------------- queries

bool GetChild(int &Cursor, TMdiChild *&Child)
{
    // Each call searches the list afresh for the lowest number above Cursor, so a walk keeps no
    // position in the list and tolerates changes to it between calls. Start with Cursor at 0:
    // windows 1, 2, 3 come back in that order, then the result is false with Child null and Cursor
    // unchanged. A window numbered 0 is not found from that start.
    Child = nullptr;
    int best = 0;
    for (QWidget *form : Registry().Children) {
        TMdiChild *child = LiveChild(form);
        if (!child)
            continue;
        if (child->MdiFormTitle != TMdiChild::ValidTitle)
            IOLib::Signal(QStringLiteral("MdiCtl:GetChild - Invalid MDI Child Pointer"));
        if (child->ChildZOrder > Cursor && (!Child || child->ChildZOrder <= best)) {
            Child = child;
            best = child->ChildZOrder;
        }
    }
    if (!Child)
        return false;
    Cursor = best;
    return true;
}

// Counts every listed form, editors and closing windows included, so it can exceed the number of
// windows a GetChild walk yields.
int GetChildCount() { return MdiForm ? int(Registry().Children.size()) : 0; }

TMdiChild *GetChildren(int Index)
{
    const QList<QWidget *> &children = Registry().Children;
    if (Index < 0 || Index >= children.size())
        return nullptr;
    // Null also for a listed form that is not a text window, so a loop up to GetChildCount has to
    // check each result.
    return qobject_cast<TMdiChild *>(children[Index]);
}

QWidget *ActiveChild()
{
    const QList<QWidget *> &children = Registry().Children;
    return children.isEmpty() ? nullptr : children.last();
}

QWidget *GetActiveForm() { return ActiveChild(); }

TMdiChild *GetActiveChild()
{
    if (TMdiChild *child = LiveChild(ActiveChild()))
        return child;
    // Reached when the last listed form is an editor or a closing window: the text window that
    // holds the keyboard focus, itself or through a widget inside it, is taken instead.
    for (QWidget *form : Registry().Children) {
        auto *child = qobject_cast<TMdiChild *>(form);
        if (child && (child->hasFocus() || child->isAncestorOf(QApplication::focusWidget())))
            return LiveChild(child);
    }
    return nullptr;
}

TMdiChild *ActiveMdiChildForm()
{
    TMdiChild *child = GetActiveChild();
    // Stricter than GetActiveChild: the window must also have a text box that is enabled and
    // visible.
    if (child && child->MWPBox && child->MWPBox->isEnabled() && child->MWPBox->isVisible())
        return child;
    return nullptr;
}

bool IsMdiChild(const QObject *Obj)
{
    // Only addresses are compared; Obj itself is not accessed.
    for (QWidget *form : Registry().Children)
        if (form == Obj)
            return true;
    return false;
}

TMdiChild *MdiCheck(QObject *Obj)
{
    auto *child = qobject_cast<TMdiChild *>(Obj);
    return child && IsMdiChild(child) ? LiveChild(child) : nullptr;
}

TMdiChild *FindChildFormWithZOrder(int Z)
{
    for (QWidget *form : Registry().Children)
        if (TMdiChild *child = LiveChild(form); child && child->ChildZOrder == Z)
            return child;
    return nullptr;
}

int FindHighestZOrder(int Floor)
{
    // Floor is the answer when no live window has a higher number, also when the list is empty.
    int highest = Floor;
    for (QWidget *form : Registry().Children)
        if (TMdiChild *child = LiveChild(form))
            highest = std::max(highest, child->ChildZOrder);
    return highest;
}

bool GetChildNextAndPrevious(QWidget *Form, QWidget *&Next, QWidget *&Previous)
{
    const QList<QWidget *> &children = Registry().Children;
    const qsizetype index = children.indexOf(Form);
    if (index < 0) {
        Next = Previous = nullptr;
        return false;
    }
    const qsizetype n = children.size();
    // The list is treated as a ring. With 3 forms and index 0, Next is entry 1 and Previous is (0
    // + 3 - 1) % 3 = entry 2; adding n keeps the remainder from going negative. A single form is
    // its own neighbour on both sides.
    Next = children[(index + 1) % n];
    Previous = children[(index + n - 1) % n];
    return true;
}

int FormType(const QObject *Form)
{
    // Answers 1 for an editor, 2 for a text window and 0 for anything else; an exception while
    // asking is logged and also answered with 0.
    try {
        if (Services::NotesQueries.IsBasicEditorForm(const_cast<QObject *>(Form)))
            return 1;
        return qobject_cast<const TMdiChild *>(Form) ? 2 : 0;
    } catch (const std::exception &) {
        WinSys::StartupLog(QStringLiteral("MdiCtl.FormType: Error"));
        return 0;
    }
}

namespace {
// Obj as a listed text window, never another kind of form.
TMdiChild *ListedChild(const QObject *Obj)
{
    // Unlike LiveChild this accepts a window that is already closing, so its number and settings
    // can still be read.
    auto *child = qobject_cast<TMdiChild *>(const_cast<QObject *>(Obj));
    return child && IsMdiChild(child) ? child : nullptr;
}
} // namespace

int SetChildCallerZOrder(const QObject *Obj)
{
    // Changes nothing: it reads the window's number, with 0 for an object that is not a listed
    // text window.
    const TMdiChild *child = ListedChild(Obj);
    return child ? child->ChildZOrder : 0;
}

int GetChildFontSize(const QObject *Obj)
{
    const TMdiChild *child = ListedChild(Obj);
    return child ? child->GetChildFontSize() : KyvTypes::Opt.GetFontSize();
}

bool SetSyncScrolling(const QObject *Caller)
{
    // Only reads the setting: the window's own for a listed text window, otherwise the main
    // window's, and false without a main window.
    if (const TMdiChild *child = ListedChild(Caller))
        return child->GetSyncScrolling();
    return MdiForm && MdiForm->GetSyncScrolling();
}

// ------------------------------------------------------------- reuse answers

void SetWindowIsReuseable(QWidget *Form, bool IsReuseable)
{
    // An existing entry is overwritten, so each form has at most one and the lookup can stop at
    // the first match.
    for (TWindowIsReuseable &entry : Registry().Reuse)
        if (entry.Form == Form) {
            entry.IsReuseable = IsReuseable;
            return;
        }
    Registry().Reuse.append({Form, IsReuseable});
}

bool GetWindowIsReuseable(QWidget *Form, bool &Known)
{
    for (const TWindowIsReuseable &entry : Registry().Reuse)
        if (entry.Form == Form) {
            Known = true;
            return entry.IsReuseable;
        }
    Known = false;
    return false;
}

// ----------------------------------------------------- window mode and geometry

bool IsMdiApplication()
{
    // A mode set through SetMdiApplication wins over the platform check until ResetMdiApplication
    // clears it.
    const TRegistry &r = Registry();
    if (r.MdiMode)
        return *r.MdiMode;
    // A Wayland session does not let a program place its top-level windows,
    // so the text windows live inside the main window there.
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

void SetMdiApplication(bool Mdi) { Registry().MdiMode = Mdi; }

void ResetMdiApplication() { Registry().MdiMode.reset(); }

QString MdiCaption() { return IsMdiApplication() ? QStringLiteral(" (Mdi)") : QStringLiteral(" (non-MDI)"); }

bool FormStyleChild(QWidget *Form)
{
    Q_UNUSED(Form);
    return IsMdiApplication();
}

bool FormStyleModal() { return false; }

QMdiArea *MdiArea()
{
    // Null in top-level mode, without a main window, or when that window contains no QMdiArea, so
    // callers have to check.
    if (!IsMdiApplication())
        return nullptr;
    QWidget *main = MainWidget();
    return main ? main->findChild<QMdiArea *>() : nullptr;
}

namespace {
QPoint ClientAreaOrigin()
{
    QWidget *main = MainWidget();
    if (!main)
        return {};
    // The central widget is measured where there is one, which leaves menu and tool bars above it
    // out of the area; without a main window the origin is (0, 0).
    QWidget *area = main;
    if (auto *window = qobject_cast<QMainWindow *>(main); window && window->centralWidget())
        area = window->centralWidget();
    return area->mapToGlobal(QPoint(0, 0));
}
} // namespace

int GetClientAreaLeft() { return IsMdiApplication() ? 0 : ClientAreaOrigin().x(); }

int GetClientAreaTop() { return IsMdiApplication() ? 0 : ClientAreaOrigin().y(); }

int ChildFormTopExternal(int Top)
{
    if (IsMdiApplication())
        return Top;
    // Example: with the child area starting at 120, a window at 300 on the screen is given as 180,
    // and ChildFormTopInternal turns 180 back into 300.
    return Top - ChildAreaTop();
}

int ChildFormTopInternal(int Top)
{
    if (IsMdiApplication())
        return Top;
    // The exact inverse of ChildFormTopExternal, also while the main window
    // is hidden: when the frame then moves as it shows, its top-level
    // windows follow it (TMdiForm::ShowFrameWithChildren). A correction by a
    // client offset measured at another showing moved the windows at every
    // save and load.
    return Top + ChildAreaTop();
}

void FormMove(int DY, int DX)
{
    // The vertical distance is the first parameter: FormMove(10, 0) moves every listed window down
    // by 10 pixels.
    for (QWidget *form : Registry().Children) {
        QWidget *frame = form;
        if (auto *child = qobject_cast<TMdiChild *>(form))
            frame = child->Frame();
        // geometry() and setGeometry() both speak of the client area; x() and
        // y() would be the decorated frame's corner, a frame margin off.
        frame->setGeometry(frame->geometry().translated(DX, DY));
    }
}

void BringChildrenToFront()
{
    if (IsMdiApplication())
        return;
    QWidget *active = ActiveChild();
    if (!active)
        return;
    auto *child = qobject_cast<TMdiChild *>(active);
    const bool maximised = child ? child->WindowMaximized || child->Frame()->isMaximized() : active->isMaximized();
    // With a maximised active window, or in single-window mode, only the active window is brought
    // forward, as the others would be covered or are not wanted on top.
    if (maximised || (MdiForm && MdiForm->MdiWinState == wsSingleWindow)) {
        BringForward(active);
        return;
    }
    // In list order, so the most recently activated ends on top.
    const QList<QWidget *> children = Registry().Children;
    // The loop runs over a copy, because bringing a window forward can activate it and so reorder
    // the registry's list through SetChildActive.
    for (QWidget *form : children)
        BringForward(form);
}

bool SetChildVisibleAttribute(QWidget *Form, bool Flag)
{
    if (IsMdiApplication() || !Form)
        return false;
    QWidget *frame = Form;
    if (auto *child = qobject_cast<TMdiChild *>(Form))
        frame = child->Frame();
    // True is returned only when the visibility really changes, which lets SetChildrenVisible
    // report whether it did anything.
    if (frame->isVisible() == Flag)
        return false;
    frame->setVisible(Flag);
    return true;
}

bool SetChildrenVisible(bool Flag)
{
    // Showing or hiding raises activation events that would reorder the
    // list; the order is kept on a copy and written back.
    const QList<QWidget *> copy = Registry().Children;
    bool changed = false;
    // The |= evaluates its right side each time, so every form is handled even after the first
    // change.
    for (QWidget *form : copy)
        changed |= SetChildVisibleAttribute(form, Flag);
    Registry().Children = copy;
    // After the order is restored the last form is activated again, which renews the numbers
    // unless activation is locked.
    if (Flag)
        SetChildActive(GetActiveForm(), QStringLiteral("Tiling.SetChildrenVisible"));
    return changed;
}

int ShowChildrenAgainAboveOwner()
{
    if (IsMdiApplication())
        return 0;
    const QList<QWidget *> copy = Registry().Children;
    int shown = 0;
    for (QWidget *form : copy) {
        auto *child = qobject_cast<TMdiChild *>(form);
        if (!child || !child->IsLive() || !child->isWindow() || !child->isVisible())
            continue;
        // Hiding and showing makes the windowing system place the window anew. List order puts the
        // most recently activated window last, and the saved order is written back because these
        // steps raise activation events.
        child->hide();
        child->show();
        ++shown;
    }
    Registry().Children = copy;
    return shown;
}

// ------------------------------------------------- settings applied to all windows

void SetChildrenFontSize(int Size)
{
    int cursor = 0;
    TMdiChild *child = nullptr;
    // GetChild skips closing windows and editors, so only live text windows get the new size.
    while (GetChild(cursor, child))
        child->SetChildFontSize(Size);
}

void SetShowHints(bool Flag)
{
    if (MdiForm)
        MdiForm->ShowHintsFlg = Flag;
    int cursor = 0;
    TMdiChild *child = nullptr;
    while (GetChild(cursor, child))
        child->setToolTipDuration(Flag ? -1 : 0);
}

void SetCreatedFromDictionary(TMdiChild *Child, bool Flag)
{
    if (!Child)
        return;
    Child->CreatedFromDictionary = Flag;
    // Only setting the flag closes the dictionary window; clearing it leaves that window open.
    if (Flag && MdiForm && MdiForm->DictionaryForm)
        if (auto *view = qobject_cast<QWidget *>(MdiForm->DictionaryForm))
            view->close();
}

// ------------------------------------------------- audio interruption and prefix

void SetAudioInterruptFlg(const QString &Caller)
{
    int key = 0;
    SetAudioInterruptFlg(Caller, key, false);
}

bool SetAudioInterruptFlg(const QString &Caller, int &Key, bool AnyModifier)
{
    // A key pressed with a modifier interrupts nothing, and Key stays as it is for further
    // handling.
    if (AnyModifier)
        return false;
    bool reading = false;
    for (QWidget *form : Registry().Children)
        if (TMdiChild *child = LiveChild(form)) {
            // Every live window gets the flag, reading or not; the log line is written only if at
            // least one was processing audio.
            child->AudioInterruptFlg = true;
            reading |= child->AudioProcessing;
        }
    if (reading)
        WinSys::StartupLog(QStringLiteral("Audio Terminated by ") + Caller);
    // The key is cleared and true returned even when no audio was running, so the result means the
    // key was accepted, not that a reading stopped.
    Key = 0;
    return true;
}

bool SetAudioInterruptFlgForButton(const QString &Caller, bool LeftButton, bool AnyModifier)
{
    if (!LeftButton)
        return false;
    int key = 0;
    return SetAudioInterruptFlg(Caller, key, AnyModifier);
}

void MdiPrefixRoutine(const QString &Caller)
{
    SetAudioInterruptFlg(Caller);
    if (MdiForm)
        MdiForm->Child = nullptr;
}

// ---------------------------------------------------------------- diagnostics

void DebugMdi(const QString &Text) { WinSys::StartupLog(WinSys::ElapsedTimeSinceStartup() + QLatin1Char(' ') + Text); }

void DumpMdiChildren(const QString &Heading)
{
    DebugMdi(Heading);
    for (QWidget *form : Registry().Children)
        DebugMdi(CaptionOf(form));
    DebugMdi(QStringLiteral("*** End ***"));
}

bool IsMainWindowClosing()
{
    const TMainWindowWatch &watch = Registry().MainWatch;
    return watch.Closing && watch.Watched;
}

void WatchMainWindow()
{
    TMainWindowWatch &watch = Registry().MainWatch;
    QWidget *main = MainWidget();
    // Repeated calls for the same main window return here, so the filter is not installed twice
    // and a noted close is not forgotten.
    if (!main || watch.Watched == main)
        return;
    if (watch.Watched)
        watch.Watched->removeEventFilter(&watch);
    watch.Watched = main;
    watch.Closing = false;
    main->installEventFilter(&watch);
}

// Empties the registry without closing any window and keeps a mode set by SetMdiApplication. A
// timer still running does no harm to the empty list: its handler finds no active form and
// returns.
void ClearMdiCTL()
{
    TRegistry &r = Registry();
    if (r.MainWatch.Watched)
        r.MainWatch.Watched->removeEventFilter(&r.MainWatch);
    r.MainWatch.Watched = nullptr;
    r.MainWatch.Closing = false;
    r.Children.clear();
    r.Reuse.clear();
    r.ActivateLock = false;
}

void InstallServiceHooks()
{
    Services::TextWindows.MdiPrefixRoutine.Set([](const QString &caller) { MdiPrefixRoutine(caller); });
    // SetAudioInterruptFlg is overloaded, so the lambda is what selects the version with the
    // caller's name alone.
    Services::TextWindowQueries.SetAudioInterruptFlg.Set([](const QString &caller) { SetAudioInterruptFlg(caller); });
    Services::TextWindowQueries.BringChildrenToFront.Set(&BringChildrenToFront);
    Services::TextWindowQueries.DumpMdiChildren.Set(&DumpMdiChildren);
    Services::TextWindowQueries.FormStyleModal.Set(&FormStyleModal);
    Services::TextWindowQueries.FormType.Set([](QObject *form) { return FormType(form); });
    Services::TextWindowQueries.IsMdiChild.Set([](QObject *object) { return IsMdiChild(object); });
    Services::TextWindowQueries.MdiCaption.Set(&MdiCaption);
    Services::TextWindowQueries.MdiRefresh.Set(&MdiRefresh);
    Services::TextWindows.MdiCloseAll.Set(&MdiCloseAll);
}

} // namespace MdiCTL
