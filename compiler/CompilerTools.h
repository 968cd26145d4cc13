#pragma once
// The compiler's own tools as builders of the tool runner's actions: the
// configuration summary, the message-file checker and the file transfer
// encoding. The program installs them once at start-up; tests install them
// to run a tool through the runner as a user does.
namespace CompilerTools {

void InstallBuilders();

} // namespace CompilerTools
