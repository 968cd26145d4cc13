#pragma once
// Puts the translation tools' routines behind the hooks the start-up, the
// note writer and the desktop file call.
namespace Translation {

void InstallServices();
// The HTML pipeline's steps alone (normalisation, parts for the service,
// captions, word counts and the checks of translated text); part of
// InstallServices.
void InstallHtmlPipelineServices();

} // namespace Translation
