#include "core/FormScaling.h"

#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/WinSysCalls.h"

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

int32_t MonitorScaleFactor(int32_t LogicalPixelsPerInch)
{
    // No density known (no screen): designed size.
    if (LogicalPixelsPerInch <= 0)
        return 100;
    return LogicalPixelsPerInch * 100 / 96;
}

void SetDefaultSystemScaleFactor()
{
    if (WinSys::SysGetScaleFactorForMonitor() == 100)
        return;
    QString text = Language::InstallMessage(40);
    text.replace(QStringLiteral("$1"), QString::number(KyvTypes::Opt.FScalingFactor));
    Msgs::MessageBox(text, MDialog::mtInformation, MDialog::TMsgDlgButtons{MDialog::mbOK},
                     QStringLiteral("Form Scaling"));
}

TScalingFactorGuard::TScalingFactorGuard() : saved_(KyvTypes::Opt.FScalingFactor) {}

TScalingFactorGuard::~TScalingFactorGuard() { KyvTypes::Opt.SetScalingFactor(saved_); }

} // namespace FormScaling
