#pragma once
// The two conversions between designed sizes (96 pixels per inch) and sizes
// on the monitor, with the program-wide scaling factor F in percent (the
// options record's FScalingFactor). Positive values round to nearest;
// zero and negative values truncate toward zero.
//
// The widget side (scaling whole forms and their controls) is in
// core/ui/FormScalingUi.h.
#include <cstdint>

namespace FormScaling {

int32_t ScaleForMonitor(int32_t N);
int32_t UnscaleForMonitor(int32_t N);
// (F - 1) div 2, the rounding term of both conversions.
int32_t RoundUp();

// The monitor's scaling factor from its logical pixels per inch. Qt already
// multiplies every size by the screen's device-pixel ratio, so only the
// logical density (the user's text-size setting) may enter F; a 200 % screen
// at 96 logical dpi gives 100 and is never scaled a second time.
int32_t MonitorScaleFactor(int32_t LogicalPixelsPerInch);

// Tells the user, once at start, when the monitor's own scale is not 100:
// an information box "Form Scaling" with install text 40, "$1" replaced by F.
void SetDefaultSystemScaleFactor();

// Holds F for one scaling call and puts the value it found back on every
// way out, so a form scaled with a lowered factor never leaves it behind.
class TScalingFactorGuard {
public:
    TScalingFactorGuard();
    ~TScalingFactorGuard();
    TScalingFactorGuard(const TScalingFactorGuard &) = delete;
    TScalingFactorGuard &operator=(const TScalingFactorGuard &) = delete;
    int32_t Saved() const { return saved_; }

private:
    int32_t saved_;
};

} // namespace FormScaling
