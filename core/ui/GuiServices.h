#pragma once
// Installs the services that need the screen and the widget toolkit into the
// core's hooks: screen width, pixel density, the cursor, the application title,
// the common dialogs (colour, font, file, folder), ShowForm and the
// keyboard selector for check lists.
class QBitmap;

namespace GuiServices {

void InstallGuiServices();
// The program's monochrome bitmap; null before the start-up made it.
QBitmap *MonochromeBitmap();

} // namespace GuiServices
