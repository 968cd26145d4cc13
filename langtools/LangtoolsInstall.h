#pragma once
// Puts the original-language tools' routines behind the service hooks that
// the core's start-up and the other subsystems call.
namespace LangTools {

void InstallServices();

} // namespace LangTools
