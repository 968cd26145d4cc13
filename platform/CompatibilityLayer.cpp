/*
 * Answers both questions with an empty string, meaning no such place.
 */
#include "platform/CompatibilityLayer.h"

namespace Platform::CompatibilityLayer {

QString WindowsSystemFolder() { return QString(); }

QString MacWrapperMarkerFile() { return QString(); }

} // namespace Platform::CompatibilityLayer
