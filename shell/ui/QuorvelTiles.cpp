// The Window menu's arrangements (SetWindowMode, the tile commands and
// Arrange Icons) and the frame's share of the tiling: its tab-window button,
// its new-window switch, its tool bar, and the text windows' Ctrl+F1.
#include "shell/ui/Quorvel.h"

#include "shell/ShellCommands.h"
#include "shell/ui/ResourceUi.h"
#include "shell/ui/WindowMenu.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/Tiling.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace {

constexpr std::pair<TMenuItems, TWinState> TileItems[] = {
    {miWindowTileDefault, wsDefault},       {miWindowTileKyvStyle, wsKyvStyle},
    {miWindowTileCustomCascade, wsCustomCascade}, {miWindowTileSingleWindow, wsSingleWindow},
    {miWindowTileCascade, wsCascade},       {miWindowTileHorizontal, wsHorizontal},
    {miWindowTileVertical, wsVertical},     {miWindowTileVerticalHorizontal, wsVerticalHorizontal},
};

// The main window while it exists; the hooks outlive a window in tests.
TMdiForm *QuorvelTilesFrame() { return MdiForm ? dynamic_cast<TMdiForm *>(MdiForm) : nullptr; }

} // namespace

// The Window menu's marks show the state they stand for whenever the menu
// opens: the synchronised scrolling (also as a desktop or the start-up set
// it) and the radio mark of the tile in use. The tile items are one
// exclusive group, drawn with radio marks.
void TMdiForm::ShowWindowMenuMarks()
{
    if (QAction *sync = MenuItem(miWindowSynchroniseScrolling)) {
        sync->setCheckable(true);
        sync->setChecked(GetSyncScrolling());
    }
    QActionGroup *group = findChild<QActionGroup *>(QStringLiteral("WindowTileGroup"));
    if (!group) {
        group = new QActionGroup(this);
        group->setObjectName(QStringLiteral("WindowTileGroup"));
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    for (const auto &[id, state] : TileItems)
        if (QAction *item = MenuItem(id)) {
            item->setCheckable(true);
            if (item->actionGroup() != group)
                group->addAction(item);
            item->setChecked(MdiWinState == state);
        }
}

void TMdiForm::InstallTileHandlers()
{
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        if (menu->menuAction()->objectName() == QLatin1String("mnuWindow"))
            connect(menu, &QMenu::aboutToShow, this, [this] { ShowWindowMenuMarks(); });
    Tiling::MainFrame().ToolBarSwitch.Set([] {
        TMdiForm *frame = QuorvelTilesFrame();
        return !frame || frame->ShowToolBarFlg;
    });
    Tiling::MainFrame().ShowToolBar.Set([](bool shown) {
        TMdiForm *frame = QuorvelTilesFrame();
        if (!frame || !frame->ToolBarArea)
            return;
        if (auto *bar = frame->findChild<QToolBar *>(QStringLiteral("ToolBar"))) {
            bar->setVisible(shown);
            bar->setEnabled(shown);
        }
        frame->ToolBarArea->setVisible(shown);
        frame->ToolBarArea->setEnabled(shown);
    });
    Tiling::MainFrame().FormResize.Set([] {
        if (TMdiForm *frame = QuorvelTilesFrame())
            frame->FormResize();
    });
    // Ctrl+F1 in a text window: the first tool-bar button's click.
    MdicformKeys::Hooks.FirstToolBarButtonClick.Set([] {
        if (TMdiForm *frame = QuorvelTilesFrame(); frame && !frame->Buttons.isEmpty())
            CommandRouting::FXClick(*frame, 0);
    });
    ShellCommands::Handler(miWindowArrangeIcons).Set([](QObject *) { Tiling::TileMinimized(); });
    Tiling::MainFrame().EnableTabWindowButton.Set([this](bool enabled) {
        if (QToolButton *button = FixedButton(QStringLiteral("CmdTabWindow")))
            button->setEnabled(enabled);
    });
    Tiling::MainFrame().SetNewWindowFlg.Set([this](bool value) {
        NewWindowFlg = value;
        if (QAction *item = MenuItem(miWindowOpenNewWindow)) {
            item->setCheckable(true);
            item->setChecked(value);
        }
    });
    for (const auto &[id, state] : TileItems) {
        ShellCommands::Handler(id).Set([this, id = id, state = state](QObject *) {
            // The four panes have no room for the quick-study panel, and their
            // links follow on a double click.
            if (state == wsKyvStyle) {
                ResourceUi::ResourcesHide();
                DoubleClickFlg = true;
            }
            // The four panes reuse windows: the new-window switch waits aside.
            if (state != MdiWinState && MdiWinState == wsKyvStyle)
                NewWindowFlg = SaveWindowFlg;
            else if (state != MdiWinState && state == wsKyvStyle)
                SaveWindowFlg = NewWindowFlg;
            Tiling::SetWindowMode(state);
            for (const auto &[other, otherState] : TileItems)
                if (QAction *item = MenuItem(other)) {
                    item->setCheckable(true);
                    item->setChecked(other == id);
                }
            if (QAction *item = MenuItem(miWindowOpenNewWindow)) {
                item->setCheckable(true);
                item->setChecked(NewWindowFlg);
            }
            if (state == wsCustomCascade)
                return;
            if (state == wsKyvStyle)
                Tiling::TileKYVCloseExcessWindows();
            Tiling::TileWindow();
        });
    }
}
