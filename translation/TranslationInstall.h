#pragma once
// Puts the translation tools' routines behind the hooks the start-up, the
// note writer and the desktop file call.
namespace Translation {

void InstallServices();
// The HTML pipeline's steps alone (normalisation, parts for the service,
// captions, word counts and the checks of translated text); part of
// InstallServices.
void InstallHtmlPipelineServices();
// At start, before the main window: notes a translation job's restore kept
// aside when the program was stopped are put back or let go, in the folders
// that hold the modules (the user, shared and program data folders).
void RecoverInterruptedWork();

} // namespace Translation
