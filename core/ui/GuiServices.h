#pragma once
// Installs the services that need the screen and the widget toolkit into the
// core's hooks: screen width, pixel density, the cursor, the application title,
// and the common dialogs (colour, font, file, folder).
namespace GuiServices {

void InstallGuiServices();

} // namespace GuiServices
