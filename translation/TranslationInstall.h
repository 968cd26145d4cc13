#pragma once
// Puts the translation tools' routines behind the hooks the start-up, the
// note writer and the desktop file call.
namespace Translation {

void InstallServices();

} // namespace Translation
