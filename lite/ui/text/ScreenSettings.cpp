/*
 * Holds the one settings record that Get hands out by reference and Set replaces as a whole, with
 * the small and large font sizes derived from the normal one.
 */
#include "lite/ui/text/ScreenSettings.h"

#include "lite/data/core/IOLib.h"
#include "lite/ui/text/Fonts.h"

namespace ScreenSettings {

namespace {

// Built on the first call, so the system's font families are not asked for earlier.
TScreenSettings &Current()
{
    static TScreenSettings settings = Defaults();
    return settings;
}

} // namespace

TScreenSettings Defaults()
{
    TScreenSettings settings;
    settings.FontFamily = IOLib::SystemFontFamily();
    settings.FixedFontFamily = IOLib::SystemFixedFontFamily();
    SetNormalFontSize(settings, 24.0f);
    return settings;
}

const TScreenSettings &Get() { return Current(); }

void Set(const TScreenSettings &settings)
{
    // Compared before the assignment, after which the old value is gone.
    const bool boldChanged = settings.BoldScreenText != Current().BoldScreenText;
    Current() = settings;
    if (boldChanged)
        Fonts::EmptyFontCache();
}

void SetNormalFontSize(TScreenSettings &settings, float size)
{
    settings.NormalFontSize = size;
    settings.SmallFontSize = 0.75f * size;
    settings.LargeFontSize = 1.15f * size;
}

} // namespace ScreenSettings
