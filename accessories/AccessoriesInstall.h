#pragma once
// Installs the accessories' routines that other subsystems reach through the
// core's service hooks: the diary formatters of the note editor's Auto Format.
namespace Accessories {
void InstallServices();
}
