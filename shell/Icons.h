#pragma once
// The names and sizes of the program's button pictures. Every picture is a
// file in the icon folder ("Icons" beside the program), so that a picture set
// can be replaced without building the program; a few names borrow another
// name's file (MapToolBarName). The loaders are in shell/ui/IconsUi.
#include <QString>
#include <QStringList>

namespace Icons {

// "Icons" under the program folder, with a trailing separator.
QString GetIconPath();
// Start-up: lists the picture files ("*.Png", "*.Bmp", "*.Ico") of the icon
// folder, so that a missing picture is known without asking the disk again.
void InitialIcons();
// The file names InitialIcons found, sorted.
const QStringList &IconFileNames();
// The file name a picture name is sought under ("F3_" -> "F3", "W01" ->
// "ArrowLt", ...); other names pass unchanged (compared case-sensitively).
QString MapToolBarName(const QString &Name);
// With large icons the first "_" goes (the large picture has none).
QString ToolbarIconName(const QString &Name, bool LargeIcons);

// IconSize is the main window's choice: 16 small, 24 medium, 32 large.
bool IsLargeToolBarIcons(int IconSize);
// The main tool bar always loads 32-pixel pictures.
constexpr int PrimaryToolBarIconHeight = 32;
int DefaultSubIconSize(int IconSize);
int SubToolBarCmdButtonHeight(int IconSize);
// H, but at most the sub tool bar's button height - 8.
int SubToolBarFontHeight(int H, int IconSize);
// SubToolBarFontHeight of V, doubled first with large icons.
int ScaleForToolBar(int V, int IconSize);
// 42 for 32-pixel pictures, else Size x 4 / 3.
int ToolBarIconSpacingWidth(int Size);
// A work area wider than 2024 pixels or a scaling factor above 100 %.
bool IsLargeMonitor(int ScreenWidth, int ScalingFactor);
// The same for the screen the main window is on and the options' factor.
bool IsLargeMonitor();

// The name of text-window tool-bar button Number ("W" + two digits),
// mapped, with "_" for the small pictures of buttons 1, 6, 8, 14 and 15.
QString ChildFormToolbarIconName(int Number, bool LargeIcons);
// The same for the editor's tool bar ("B"; "_" for 0, 1, 8, 9, 11 and 15).
QString EditorToolBarIconName(int Number, bool LargeIcons);
// The window icon of a text window's kind ("X1" .. "X7"); empty for none.
QString ChildFormIconName(int ChildType, int NoteType);

} // namespace Icons
