#pragma once
// The two conversions between designed sizes (96 pixels per inch) and sizes
// on the monitor, with the program-wide scaling factor F in percent (the
// options record's FScalingFactor). Positive values round to nearest;
// zero and negative values truncate toward zero.
#include <cstdint>

namespace FormScaling {

int32_t ScaleForMonitor(int32_t N);
int32_t UnscaleForMonitor(int32_t N);
// (F - 1) div 2, the rounding term of both conversions.
int32_t RoundUp();

} // namespace FormScaling
