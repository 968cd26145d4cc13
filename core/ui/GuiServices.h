#pragma once
// Installs the services that need the screen and the widget toolkit into the
// core's hooks: screen width, pixel density, the cursor, the application title,
// the common dialogs (colour, font, file, folder), ShowForm and the
// keyboard selector for check lists.
namespace GuiServices {

void InstallGuiServices();

} // namespace GuiServices
