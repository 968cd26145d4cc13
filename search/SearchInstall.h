#pragma once
// Puts the search subsystem's routines behind the service hooks that the
// core, the engine and the other subsystems call.
namespace Search {

void InstallServices();

} // namespace Search
