#include "core/FormScaling.h"

#include "core/KyvTypes.h"

namespace FormScaling {

namespace {
int32_t Factor()
{
    // A factor of 0 or less would divide by zero in UnscaleForMonitor; the
    // options never hold one, but a damaged configuration could.
    const int32_t f = KyvTypes::Opt.FScalingFactor;
    return f > 0 ? f : 100;
}
} // namespace

int32_t RoundUp() { return (Factor() - 1) / 2; }

int32_t ScaleForMonitor(int32_t N)
{
    const int64_t f = Factor();
    if (N > 0)
        return int32_t((int64_t(N) * f + (f - 1) / 2) / 100);
    return int32_t(int64_t(N) * f / 100);
}

int32_t UnscaleForMonitor(int32_t N)
{
    const int64_t f = Factor();
    if (N > 0)
        return int32_t((int64_t(N) * 100 + (f - 1) / 2) / f);
    return int32_t(int64_t(N) * 100 / f);
}

} // namespace FormScaling
