// The Window menu's arrangements (SetWindowMode and the tile commands) and
// the frame's share of the tiling: its tab-window button and its new-window
// switch.
#include "shell/ui/Quorvel.h"

#include "shell/ShellCommands.h"
#include "textwin/ui/Tiling.h"

#include <QAction>
#include <QToolButton>

#include <utility>

namespace {

constexpr std::pair<TMenuItems, TWinState> TileItems[] = {
    {miWindowTileDefault, wsDefault},       {miWindowTileKyvStyle, wsKyvStyle},
    {miWindowTileCustomCascade, wsCustomCascade}, {miWindowTileSingleWindow, wsSingleWindow},
    {miWindowTileCascade, wsCascade},       {miWindowTileHorizontal, wsHorizontal},
    {miWindowTileVertical, wsVertical},     {miWindowTileVerticalHorizontal, wsVerticalHorizontal},
};

} // namespace

void TMdiForm::InstallTileHandlers()
{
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
