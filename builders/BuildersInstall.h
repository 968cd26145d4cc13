#pragma once
// What the builders and converters give the rest of the program: the hooks of
// core they answer and the tool runner's actions they run.
namespace Builders {

void InstallServices();

} // namespace Builders
