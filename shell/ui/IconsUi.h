#pragma once
// Loading the program's button pictures from the icon folder: PNG at the
// file's own size, then ICO and BMP at the requested square size; the
// main tool bar's button pictures, the fixed buttons', the text windows'
// and editor's tool-bar pictures and the text windows' own icons; removing
// an icon set before a new one is installed. A missing picture never stops
// anything: the loader answers false and only developer mode hears of it.
#include "core/KyvTypes.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

class QToolButton;

namespace IconsUi {

bool LoadPngIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size);
bool LoadIconIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size);
bool LoadBMPIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size);
// PNG, then ICO, then BMP; in developer mode a MissingText reports a name
// none of them has.
bool LoadGraphicIntoGlyph(QPixmap &Bitmap, const QString &Name, int Size, const QString &MissingText = QString());
void ClearGlyphOfImage(QPixmap &Bitmap);

// The picture of a main tool-bar button, in the icon tool bar only
// (MaxButtonsRows 1), when it has a command and a picture name; IconSize
// is the main window's choice.
void LoadButtonIcon(TButtons &Button, int IconSize, int MaxButtonsRows);
// The same under another picture name (the floating-window buttons); the
// record keeps its own name.
void LoadButtonIconAs(TButtons &Button, const QString &IconName, int MaxButtonsRows);

// A window icon: PNG, BMP, ICO in this order, 32 x 32; an empty icon when
// none loads.
QIcon LoadWindowFormIcon(const QString &Name);
// The icon of a text window of ChildType (and NoteType for note windows).
QIcon LoadChildFormIcon(int ChildType, int NoteType);
bool LoadChildFormToolbarIcon(QPixmap &Bitmap, int Number, int IconSize);
bool LoadEditorToolBarIcon(QPixmap &Bitmap, int Number, int IconSize);

// The fixed buttons' pictures (32 pixels; the tab button 16).
enum TLargeIcon { liCustomise, liMinus, liPlus, liResetProgram, liRestoreDefaultDeskTop, liTabWindow };
bool LoadLargeIcon(QPixmap &Bitmap, TLargeIcon Icon);
// Sub tool-bar close button: its picture, or the caption "X".
void LoadSmallCloseIcon(QToolButton *Button, int IconSize);

// Removes the icon set's files from the icon folder; a file that stays is
// reported and the rest go on.
void DeleteToolBarIcons();

} // namespace IconsUi
