#pragma once
// Where the program would see a Windows compatibility layer. The program
// once asked the Windows system folder for the files that tell such a layer
// from a real Windows; this system is neither, so no system folder and no
// wrapper marker are named and the layer is never taken as present.
#include <QString>

namespace Platform::CompatibilityLayer {

// The Windows system folder (ends with "/"); empty when the system has none.
QString WindowsSystemFolder();
// The file whose presence marks the Mac wrapper of the layer; empty when the
// system has no place for it.
QString MacWrapperMarkerFile();

} // namespace Platform::CompatibilityLayer
