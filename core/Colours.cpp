/*
 * Converts colours to and from dotted decimal text and supplies the default colours of each window
 * kind. The defaults are themselves held as such text, so GetDefaultColours reads them through
 * ImportColour, and SetDefaultColours runs it over the window kinds to fill the colour arrays of
 * the shared Opt.
 */
#include "core/Colours.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrPos.h"

namespace Colours {

QString ExportColour(TColor colour)
{
    int32_t value = static_cast<int32_t>(colour);
    int parts[3];
    // Takes the lowest byte first and fills the parts from the back: 0x00FF8040 yields 64, 128,
    // 255 and so "255.128.64". The value is signed because % and / then keep a negative colour's
    // sign.
    for (int i = 2; i >= 0; --i) {
        parts[i] = value % 256;
        value /= 256;
    }
    return QStringLiteral("%1.%2.%3").arg(parts[0]).arg(parts[1]).arg(parts[2]);
}

TColor ImportColour(const QString &text)
{
    const QString blanked = QString(text).replace(QLatin1Char('.'), QLatin1Char(' '));
    int64_t value = 0;
    for (int n = 1; n <= 3; ++n) {
        const QString token = DllMisc::Token(blanked, n);
        if (token.isEmpty())
            break;
        const auto number = StrPos::TryStrToInt(token);
        // Signal raises here, so the line below reads number only when it holds a value.
        if (!number)
            IOLib::Signal(QStringLiteral("Colours.ImportColour: '") + token + QStringLiteral("' is not a valid integer value"));
        // Missing parts are not padded: "1.2" gives 1 * 256 + 2 = 258, while "0.128.0" gives
        // 32768.
        value = value * 256 + *number;
    }
    return static_cast<TColor>(value);
}

namespace {

struct DefaultColours {
    const char *text;
    const char *highlight;
    const char *background;
};

DefaultColours DefaultsOf(TWindowTypes windowType)
{
    switch (windowType) {
    case wcSearchWindow:
    case wcBookWindow:
    case wcEditorWindow:
        return {"0.0.0", "0.128.0", "255.255.255"};
    case wcXrefsWindow:
        return {"0.0.0", "0.128.0", "232.255.232"};
    case wcLexiconWindow:
        return {"0.0.0", "0.128.0", "232.232.255"};
    case wcFloatingWindow:
        return {"0.0.0", "0.128.0", "255.244.234"};
    case wcTab:
        return {"0.0.0", "225.208.157", "216.233.236"};
    case wcPassageWindow:
    case wcNoteWindow:
    case wcUnknown:
    case wcMarkup:
    default:
        return {"0.0.0", "0.128.0", "212.255.255"};
    }
}

} // namespace

void GetDefaultColours(TColor &text, TColor &highlight, TColor &background, TWindowTypes windowType)
{
    const DefaultColours d = DefaultsOf(windowType);
    background = ImportColour(QLatin1String(d.background));
    highlight = ImportColour(QLatin1String(d.highlight));
    text = ImportColour(QLatin1String(d.text));
    if (windowType == wcTab)
        text = VisibleContrast(background, text);
}

void SetDefaultColours()
{
    // Relies on the kinds from wcPassageWindow to wcMarkup being consecutive and valid indexes
    // into all three arrays.
    for (int k = wcPassageWindow; k <= wcMarkup; ++k)
        GetDefaultColours(KyvTypes::Opt.TextColor[k], KyvTypes::Opt.HighlightColor[k], KyvTypes::Opt.BackColor[k],
                          static_cast<TWindowTypes>(k));
}

TColor VisibleContrast(TColor /*background*/, TColor text)
{
    return text;
}

bool GetWinColours()
{
    return false;
}

bool SetWinColours()
{
    return false;
}

} // namespace Colours
