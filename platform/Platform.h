#pragma once
// Stand-ins for the operating-system services the program was written
// against. Each service has its own header in this folder.
namespace Platform {
// Name of the platform layer, for the start-up log.
const char *Name();
}
