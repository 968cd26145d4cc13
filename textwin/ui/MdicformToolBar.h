#pragma once
// The tool bar of a text window (part of unit Mdicform): fifteen small buttons
// that repeat the most used pop-up commands, the lock and text-size group on
// the right, and the panel of version or note-set tabs below them (the tabs'
// routines are in MdicformTabs). Each button follows the visibility and
// shortcut of its pop-up item and runs that item when clicked.
//
// The pop-up menu, its submenus and the main window's picture and icon-size
// choices are built by other units; this unit reaches them through the named
// hooks of ToolBarHooks, whose stand-ins do what a window can live with until
// the owners install their routines.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QList>
#include <QtGlobal>
#include <QString>
#include <QWidget>

#include <array>

class QAction;
class QPixmap;
class QTabBar;
class QToolButton;
class TMdiChild;

namespace MdicformToolBar {

constexpr int ToolBarButtonCount = 15;
// Pop-up item indices (the fixed order of the window's pop-up list).
constexpr int PopStartReadingFromCurrentVerse = 28;
constexpr int PopPronounceWord = 29;
constexpr int PopSyncScroll = 25;
constexpr int PopVrsn = 8;

// The gap between buttons on a bar ToolBarWidth wide holding Count icons of
// IconWidth: half an icon when each has an icon's width to spare, a third
// when half of one, else none; none with large icons.
int SpaceToolbarIcons(int ToolBarWidth, int IconWidth, int Count, bool LargeIcons);

// The window's tool bar with its buttons and the tab panel.
class TChildToolBar : public QWidget {
public:
    explicit TChildToolBar(TMdiChild *Child);

    std::array<QToolButton *, ToolBarButtonCount> Buttons{};
    // The hint of each button as set up (shown only with the main window's hints on).
    std::array<QString, ToolBarButtonCount> Hints;
    QToolButton *CmdLockWindow = nullptr;
    QToolButton *CmdFontPlus = nullptr;
    QToolButton *CmdFontMinus = nullptr;
    QToolButton *CmdWindowFontSize = nullptr;
    QWidget *TabControlPanel = nullptr;
    QTabBar *TabControl = nullptr;
    int Gap = 0;
    // The tool bar's own hint (the first line of the hints message).
    QString ToolBarHint;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    TMdiChild *child_;
};

// The window's tool bar; made on first use (the window's layout gets it and
// the tab panel above the text).
TChildToolBar *ToolBarOf(TMdiChild *Child);

// The pop-up index of button Position (1-based); 28 becomes 29 in notes windows.
int SetupWindowToolbarPopTypes(const TMdiChild *Child, int Position);
void SetupWindowToolbarInit(TMdiChild *Child);
void SetupWindowToolbarResize(TMdiChild *Child);
void SetupWindowToolbarButtonCaptions(TMdiChild *Child);
void SetupWindowToolBarAudioButton(TMdiChild *Child);
void TBHistoryClick(TMdiChild *Child);
void CmdFontPlusClick(TMdiChild *Child);
void CmdFontMinusClick(TMdiChild *Child);

// Sizes the tab panel: Width wide; TabHeight per row of tabs, or nothing when
// the main window shows no tabs or lists no tab modules. True when anything changed.
bool FormControls_ResizeTabControl(QTabBar *TabControl, QWidget *Panel, int Width, int TabHeight);

} // namespace MdicformToolBar
