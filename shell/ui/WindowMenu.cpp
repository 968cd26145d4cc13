/*
 * Runs the main window's list of open windows, its quick-study panel commands and projector mode.
 * Install connects these functions to the hooks and command handlers through which text windows,
 * key handling and desktop loading reach them. Each listed window has a menu item carrying its
 * pointer in the "kyvWindow" property, and WindowCount decides whether the separator above the
 * list shows. Projector mode keeps the user's font and screen-reader choice in one shared record,
 * which is given back when the mode is switched off or a desktop is read.
 */
#include "shell/ui/WindowMenu.h"
#include "core/HookGroup.h"

#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "engine/DLLCalls.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Quorvel.h"
#include "shell/ui/ResourceUi.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>

namespace WindowMenuUnit {

// What projector mode changed and gives back when it ends.
struct TProjectorSaved {
    // Set while FontName and FontSize hold values to give back; cleared afterwards, so a second
    // give-back cannot bring an old font over a newer choice.
    bool Fonts = false;
    // True only if the user had the mode on; false leaves the configuration alone when projector
    // mode ends.
    bool ScreenReaderMode = false;
    QString FontName;
    int FontSize = 0;
};

TProjectorSaved &ProjectorSaved()
{
    static TProjectorSaved saved;
    return saved;
}

QMenu *WindowMenuOf(TMdiForm &form)
{
    // findChild sees only actions owned below the menu bar. An action merely added to the bar can
    // belong to another object, so the bar's own list is searched next.
    QAction *item = form.menuBar()->findChild<QAction *>(QStringLiteral("mnuWindow"));
    if (!item) {
        for (QAction *top : form.menuBar()->actions())
            if (top->objectName() == QLatin1String("mnuWindow"))
                item = top;
    }
    return item ? item->menu() : nullptr;
}

// Finds the separator or makes it, hidden, at the end of the menu. Install calls this first so
// that window items added later stand below it.
QAction *Separator(TMdiForm &form)
{
    QMenu *menu = WindowMenuOf(form);
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->objectName() == QLatin1String("WindowBar2"))
            return action;
    QAction *bar = menu->addSeparator();
    bar->setObjectName(QStringLiteral("WindowBar2"));
    bar->setVisible(false);
    return bar;
}

// " (" + the item's caption without its first "&" + ")".
QString ProjectorSuffix(TMdiForm &form)
{
    // "&Projector Mode" gives " (Projector Mode)". The same text is added to the desktop title
    // when the mode starts and searched for when it ends, so both must build it here. Without an
    // "&" the removal length is 0 and nothing is cut.
    QString caption = form.MenuItem(miViewApplyProjectorOptions) ? form.MenuItem(miViewApplyProjectorOptions)->text()
                                                                 : QStringLiteral("&Projector Mode");
    caption.remove(caption.indexOf(QLatin1Char('&')), caption.contains(QLatin1Char('&')) ? 1 : 0);
    // A "$" and what follows it in the caption are left out of the suffix.
    const qsizetype dollar = caption.indexOf(QLatin1Char('$'));
    if (dollar >= 0)
        caption = caption.left(dollar);
    return QStringLiteral(" (") + caption.trimmed() + QLatin1Char(')');
}

// Takes the first match in MdiCTL's order, passing over empty entries and windows no longer live;
// null when there is none.
TMdiChild *FirstOfKind(TChildType kind)
{
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive() && child->FormId == kind)
            return child;
    return nullptr;
}

void ProjectorOn(TMdiForm &form, QAction *item, const QString &suffix)
{
    const QString path = Desktop::GetDeskTopPathAndFileName(form.DeskTopTitle);
    // Asked before anything is changed, so a user who declines keeps the mode, title and fonts as
    // they were.
    if (Desktop::IsDesktopLocked(path) && !Msgs::QueryMessage(Msgs::QueryDeskTopLocked, form.DeskTopTitle))
        return;
    // The screen-reader mode is off while the text is this large; the user's
    // choice is kept and comes back when projector mode ends.
    TProjectorSaved &saved = ProjectorSaved();
    saved.ScreenReaderMode = Configur::UserConfiguration.OptScreenReaderMode;
    Configur::UserConfiguration.OptScreenReaderMode = false;
    // Must come before the title and fonts change: this is the desktop, under its plain name, that
    // ProjectorOff loads again.
    DesktopLoad::SaveCurrentDesktop();
    ResourceUi::ResourcesHide();
    if (item)
        item->setChecked(true);
    form.ProjectorModeFlg = true;
    // "Study" becomes "Study (Projector Mode)", so the title no longer names the user's saved
    // desktop until ProjectorOff cuts the suffix off.
    form.DeskTopTitle += suffix;

    // The count comes from a hook that can be replaced, so Qt's real list is checked again before
    // its second entry is used. Handling the waiting events lets the move take effect before the
    // windows are laid out.
    if (WindowMenu::Screens().ScreenCount() == 2 && Msgs::QueryMessage(Msgs::QueryUseSecondaryMonitor)) {
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (screens.size() == 2)
            form.setGeometry(screens[1]->availableGeometry());
        QCoreApplication::processEvents();
    }

    // Held until DesktopEndUpdate at the end; a return added in between would leave the desktop in
    // its updating state.
    form.DesktopBeginUpdate();
    // The old values are recorded before Opt is overwritten. With a scale of 2, a size of 12 would
    // become 24 here and return to 12 later.
    saved.Fonts = true;
    saved.FontName = KyvTypes::Opt.FontName;
    saved.FontSize = KyvTypes::Opt.GetFontSize();
    KyvTypes::Opt.FontName = QLatin1String(WindowMenu::ProjectorFontName);
    KyvTypes::Opt.SetFontSize(saved.FontSize * WindowMenu::ProjectorFontScale);
    KyvTypes::SetDefaultWindowFontSize();
    const int size = KyvTypes::Opt.GetFontSize();
    // Refreshing a window may change the windows' order: every window is
    // taken from a list made first, so that none is missed.
    QList<QPointer<TMdiChild>> children;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        children << MdiCTL::GetChildren(i);
    for (const QPointer<TMdiChild> &child : children) {
        // The QPointer turns null if refreshing an earlier window has destroyed this one.
        if (!child || !child->IsLive())
            continue;
        QFont font = child->font();
        font.setFamily(QLatin1String(WindowMenu::ProjectorFontName));
        child->setFont(font);
        child->SetChildFontSize(size);
        child->FormForceResize();
        // Refreshing at the window's own note number keeps it at the place being read.
        child->FormRefresh(child->GetNoteNmbr());
    }
    form.StatusUpDt();
    form.FormResize();
    form.RunCommand(miWindowTileSingleWindow);
    // Tiling to a single window leaves one in view, so a ctVSN window is preferred, then ctSCH,
    // then ctXRF. With none of these the order stays as tiling left it.
    for (const TChildType kind : {ctVSN, ctSCH, ctXRF})
        if (TMdiChild *first = FirstOfKind(kind)) {
            Tiling::ChildBringToFront(first, QStringLiteral("TMdiForm.ViewProjectorModeClick"));
            break;
        }
    form.DesktopEndUpdate();
}

// The text font and the user's screen-reader mode as they were before
// projector mode; the check mark off.
void ProjectorGiveBack(TMdiForm &form, QAction *item)
{
    // Reached from ProjectorOff and from the EndProjectorMode hook, perhaps twice for one ending.
    // The saved flags make a repeat change no font or option.
    if (item)
        item->setChecked(false);
    form.ProjectorModeFlg = false;
    TProjectorSaved &saved = ProjectorSaved();
    if (saved.Fonts) {
        KyvTypes::Opt.FontName = saved.FontName;
        KyvTypes::Opt.SetFontSize(saved.FontSize);
        KyvTypes::SetDefaultWindowFontSize();
        saved.Fonts = false;
    }
    if (saved.ScreenReaderMode) {
        // Saved as well as set, so that the stored configuration agrees with the restored choice.
        Configur::UserConfiguration.OptScreenReaderMode = true;
        Configur::SaveUserConfiguration();
        saved.ScreenReaderMode = false;
    }
}

void ProjectorOff(TMdiForm &form, QAction *item, const QString &suffix)
{
    // Comes before loading so that the desktop's windows are built with the user's own font.
    ProjectorGiveBack(form, item);
    // "Study (Projector Mode)" gives "Study"; a title without the suffix is used whole. If no
    // desktop file has that name, the default desktop is restored.
    const qsizetype at = form.DeskTopTitle.indexOf(suffix);
    const QString title = at >= 0 ? form.DeskTopTitle.left(at) : form.DeskTopTitle;
    if (QFile::exists(Desktop::GetDeskTopPathAndFileName(title)))
        DesktopLoad::LoadDesktop(title, false);
    else
        DesktopLoad::RestoreDefaultDesktop(false);
}

} // namespace WindowMenuUnit

namespace WindowMenu {

using namespace WindowMenuUnit;

void SwitchPanelOn()
{
    auto *form = dynamic_cast<TMdiForm *>(MdiForm);
    QAction *item = form ? form->MenuItem(miWindowResourcesMenu) : nullptr;
    // ResourcesTurnOnOff switches either way, so it is called only when the menu does not show the
    // panel as on. A missing window or item counts as off.
    if (!item || !item->isChecked())
        ResourceUi::ResourcesTurnOnOff();
}

void ShowPanelLibraryPage()
{
    // Setting a page that is already current causes no page change in Qt, so that case calls
    // LibraryPageShow directly. The focus moves only if the panel can be seen.
    TResourcePanel *panel = ResourceUi::Panel();
    if (!panel)
        return;
    // Turning to the page shows it (the panel's page change).
    if (panel->ResourcePageControl->currentWidget() != panel->ResourceLibraryPage)
        panel->ResourcePageControl->setCurrentWidget(panel->ResourceLibraryPage);
    else
        panel->LibraryPageShow();
    if (panel->isVisible())
        panel->setFocus();
}

void ShowPanelFavouritesPage()
{
    TResourcePanel *panel = ResourceUi::Panel();
    if (!panel)
        return;
    // Here the focus goes to the page itself, not to the panel as a whole.
    panel->ResourcePageControl->setCurrentWidget(panel->ResourceFavouritesPage);
    if (panel->isVisible())
        panel->ResourceFavouritesPage->setFocus();
}

// The default answer of the ScreenCount hook, which ProjectorOn asks before offering the second
// monitor.
int ScreensOnOffer() { return int(QGuiApplication::screens().size()); }

TPanelHooks::TPanelHooks()
    : SwitchOn("ResourcesForm.SwitchOn", &SwitchPanelOn),
      ShowLibraryPage("ResourcesForm.ShowLibraryPage", &ShowPanelLibraryPage),
      ShowFavouritesPage("ResourcesForm.ShowFavouritesPage", &ShowPanelFavouritesPage)
{
}

TPanelHooks &Panel()
{
    // Created on first use, so callers in other files need not care about the order of static
    // initialisation.
    static TPanelHooks hooks;
    return hooks;
}
const Services::THookGroup PanelGroup([] { Panel(); });

TScreenHooks::TScreenHooks() : ScreenCount("TMdiForm.ScreenCount", &ScreensOnOffer) {}

TScreenHooks &Screens()
{
    static TScreenHooks hooks;
    return hooks;
}
const Services::THookGroup ScreensGroup([] { Screens(); });

QAction *WindowListItem(TMdiForm &Form, QObject *Child)
{
    QMenu *menu = WindowMenuOf(Form);
    // Ordinary menu items lack the property and read as null, so a null Child would match one of
    // them; it is refused first.
    if (!menu || !Child)
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->property("kyvWindow").value<QObject *>() == Child)
            return action;
    return nullptr;
}

void WindowListAdd(TMdiForm &Form, QObject *Child, const QString &Caption)
{
    QMenu *menu = WindowMenuOf(Form);
    // A window already listed is ignored, which keeps WindowCount equal to the number of window
    // items.
    if (!menu || !Child || WindowListItem(Form, Child))
        return;
    ++Form.WindowCount;
    if (QAction *bar = Separator(Form))
        bar->setVisible(true);
    QAction *item = menu->addAction(Caption);
    item->setProperty("kyvWindow", QVariant::fromValue<QObject *>(Child));
    // The item may outlive its window; the guarded pointer then makes a click do nothing.
    QPointer<QObject> window(Child);
    QObject::connect(item, &QAction::triggered, item, [window] {
        if (window)
            WindowListClick(window);
    });
}

void WindowListDelete(TMdiForm &Form, QObject *Child)
{
    QAction *item = WindowListItem(Form, Child);
    // An unlisted window returns here, so the count falls only when an item really goes.
    if (!item)
        return;
    if (QMenu *menu = WindowMenuOf(Form))
        menu->removeAction(item);
    // The item leaves the menu at once but is destroyed later, since its own click may still be
    // running.
    item->deleteLater();
    Form.WindowCount = qMax(0, Form.WindowCount - 1);
    if (Form.WindowCount == 0)
        if (QAction *bar = Separator(Form))
            bar->setVisible(false);
}

void WindowListUpdate(TMdiForm &Form, QObject *Child, const QString &Caption)
{
    // A window not yet listed is passed over; WindowListAdd gives it its caption when it is added.
    if (QAction *item = WindowListItem(Form, Child))
        item->setText(Caption);
}

void WindowListClick(QObject *Child)
{
    // Text windows are restored from minimised or maximised size and focused through MdiCTL. Any
    // other listed widget takes the path below.
    if (auto *child = qobject_cast<TMdiChild *>(Child)) {
        QWidget *frame = child->Frame();
        if (frame->isMinimized() || frame->isMaximized())
            frame->showNormal();
        MdiCTL::FocusChild(child, QStringLiteral("TMdiForm.WindowListClick"));
        return;
    }
    // The note editor: forward, and kept inside the frame.
    auto *editor = qobject_cast<QWidget *>(Child);
    if (!editor || !MdiForm)
        return;
    editor->raise();
    editor->activateWindow();
    const QRect frame = MdiForm->FrameGeometry();
    if (frame.isEmpty())
        return;
    QRect r = editor->geometry();
    // The corner is pulled in first because the size depends on it. With the frame at left 100 and
    // 800 wide, an editor at left 300 and 700 wide is cut to 800 - 200 = 600.
    r.moveTop(qMax(r.top(), frame.top()));
    r.moveLeft(qMax(r.left(), frame.left()));
    r.setWidth(qMin(r.width(), frame.width() - (r.left() - frame.left())));
    r.setHeight(qMin(r.height(), frame.height() - (r.top() - frame.top())));
    editor->setGeometry(r);
}

void WindowCloseAllWindowsClick(TMdiForm &Form)
{
    // The user's desktop is saved while its windows are still open. A locked one is reported and
    // left unwritten, but the windows close all the same.
    const QString path = Desktop::GetDeskTopPathAndFileName(Form.DeskTopTitle);
    if (Desktop::IsDesktopLocked(path))
        Msgs::MessageBox(QStringLiteral("MdiForm.WindowCloseAllWindows Desktop marked ReadOnly, not saved: ") + path);
    else
        DesktopLoad::SaveCurrentDesktop();
    // Renamed before closing, so that the save at the end writes the emptied layout under the
    // default name and not over the user's desktop.
    Form.DeskTopTitle = Desktop::EnvDeskTopDefaults();
    MdiCTL::MdiCloseAll(true);
    // Follows MdiCloseAll so that the text windows are closed before their databases.
    DLLCalls::ShutDownAllDatabases();
    QAction *resources = Form.MenuItem(miWindowResourcesMenu);
    if (KyvTypes::Userlevel(ulDeveloper) && resources && resources->isChecked())
        WindowResourcesMenuClick(Form);
    ResourceUi::ResourcesHide();
    Form.StatusUpDt();
    Form.raise();
    DesktopLoad::SaveCurrentDesktop();
}

void WindowResourcesMenuClick(TMdiForm &Form)
{
    Q_UNUSED(Form);
    // Switching on comes first because ShowPanelLibraryPage does nothing while there is no panel.
    // Both go through hooks, so a replacement set there is used here too.
    Panel().SwitchOn();
    Panel().ShowLibraryPage();
}

void ViewProjectorModeClick(TMdiForm &Form)
{
    QAction *item = Form.MenuItem(miViewApplyProjectorOptions);
    // Qt lets only a checkable action hold a check mark, so this must precede the setChecked calls
    // in both branches.
    if (item)
        item->setCheckable(true);
    const QString suffix = ProjectorSuffix(Form);
    // The flag is only read here; ProjectorOn sets it, unless the user declines, and
    // ProjectorGiveBack clears it.
    if (Form.ProjectorModeFlg)
        ProjectorOff(Form, item, suffix);
    else
        ProjectorOn(Form, item, suffix);
}

void Install(TMdiForm &Form)
{
    using ShellCommands::Handler;
    Separator(Form);
    // The lambdas below keep this pointer, so the main window must live as long as the hooks and
    // handlers can be called.
    TMdiForm *form = &Form;
    MdiChildHooks::Arrange.WindowListAdd.Set(
        [form](TMdiChild *child, const QString &caption) { WindowListAdd(*form, child, caption); });
    MdiChildHooks::Arrange.WindowListDelete.Set([form](TMdiChild *child) { WindowListDelete(*form, child); });
    MdicformLayout::Hooks.WindowListUpdate.Set(
        [form](TMdiChild *child, const QString &caption) { WindowListUpdate(*form, child, caption); });
    // Ctrl+F6 in a text window: the quick-study panel takes the focus when
    // the menu shows it switched on.
    MdicformKeys::Hooks.FocusQuickStudyPanel.Set([] {
        // Looked up at each key press, since the main window or panel may be absent; the result
        // tells the caller whether the focus moved.
        auto *frame = MdiForm ? dynamic_cast<TMdiForm *>(MdiForm) : nullptr;
        QAction *item = frame ? frame->MenuItem(miWindowResourcesMenu) : nullptr;
        TResourcePanel *panel = ResourceUi::Panel();
        if (!item || !item->isChecked() || !panel)
            return false;
        panel->setFocus();
        return true;
    });
    // Reading a desktop ends projector mode without loading the desktop of
    // before: the check mark goes, the font and screen-reader mode come back.
    DesktopLoad::Hooks().EndProjectorMode.Set([] {
        if (auto *frame = MdiForm ? dynamic_cast<TMdiForm *>(MdiForm) : nullptr)
            ProjectorGiveBack(*frame, frame->MenuItem(miViewApplyProjectorOptions));
    });
    Handler(miWindowCloseAllWindows).Set([form](QObject *) { WindowCloseAllWindowsClick(*form); });
    Handler(miViewApplyProjectorOptions).Set([form](QObject *) { ViewProjectorModeClick(*form); });
    // Answers false while there is no main window.
    Services::ShellQueries.ProjectorMode.Set([] { return MdiForm && MdiForm->ProjectorModeFlg; });
}

} // namespace WindowMenu
