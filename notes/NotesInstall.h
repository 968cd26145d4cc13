#pragma once
// Puts the notes subsystem's routines behind the service hooks that the
// core, the engine and the other subsystems call.
namespace Notes {

void InstallServices();

} // namespace Notes
