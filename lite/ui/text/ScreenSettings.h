#pragma once
// What the screens read of the user's settings: fonts, colours and the two
// layout switches. The user settings object writes them here when it loads a
// bookmark or a setting changes; until then they hold the settings' defaults
// (DejaVu Sans 24, small 0.75 and large 1.15 times that, black text, green
// highlight on light yellow, verses on new lines, no bold screen text).
#include <QRgb>
#include <QString>

namespace ScreenSettings {

struct TScreenSettings {
    QString FontFamily;
    QString FixedFontFamily;
    float NormalFontSize = 24.0f;
    float SmallFontSize = 18.0f;
    float LargeFontSize = 27.6f;
    QRgb NormalTextColour = 0xFF000000;
    QRgb HighlightTextColour = 0xFF008000;
    QRgb BackgroundColour = 0xFFFFFFE0;
    bool StartVersesOnNewLine = true;
    bool BoldScreenText = false;
};

// The defaults of a new user.
TScreenSettings Defaults();
const TScreenSettings &Get();
// Stores the settings. A change of the bold-screen setting empties the font
// cache, since every cached font was made with the old setting.
void Set(const TScreenSettings &settings);
// Normal size and the two sizes that follow from it.
void SetNormalFontSize(TScreenSettings &settings, float size);

} // namespace ScreenSettings
