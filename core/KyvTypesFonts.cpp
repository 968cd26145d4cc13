// The options record's font sizes and the default-font rules.
#include "core/KyvTypes.h"

#include "core/FormScaling.h"
#include "core/IOLibSignal.h"
#include "core/Services.h"
#include "core/WinSys.h"

#include <QDir>

#include <limits>
#include <stdexcept>

using FormScaling::ScaleForMonitor;
using FormScaling::UnscaleForMonitor;

// The fields hold unscaled sizes. A scaling getter scales on the way out, and its setter expects
// an already scaled size and unscales it, so the two must be used as a pair.
int32_t TOpt::GetFontSize() const { return ScaleForMonitor(FFontSize); }
void TOpt::SetFontSize(int32_t Size) { FFontSize = UnscaleForMonitor(Size); }
int32_t TOpt::GetFixedFontSize() const { return ScaleForMonitor(FFixedFontSize); }
void TOpt::SetFixedFontSize(int32_t Size) { FFixedFontSize = UnscaleForMonitor(Size); }
int32_t TOpt::GetEditorFontSize() const { return ScaleForMonitor(FEditorFontSize); }
void TOpt::SetEditorFontSize(int32_t Size) { FEditorFontSize = UnscaleForMonitor(Size); }
int32_t TOpt::GetStandardMenuFontSize() const { return ScaleForMonitor(FStandardMenuFontSize); }
void TOpt::SetStandardMenuFontSize(int32_t Size) { FStandardMenuFontSize = UnscaleForMonitor(Size); }
void TOpt::SetFloatingWindowFontSize(int32_t Size) { FFloatingWindowFontSize = UnscaleForMonitor(Size); }
int32_t TOpt::GetPrinterFontSize() const { return FPrinterFontSize; }
void TOpt::SetPrinterFontSize(int32_t Size) { FPrinterFontSize = Size; }
void TOpt::SetScalingFactor(int32_t Factor) { FScalingFactor = Factor; }

// The range test only reports, and only at developer level; a size outside the range is returned
// without clamping. The bounds are compared as stored, unscaled values.
int32_t TOpt::GetFloatingWindowFontSize() const
{
    if (KyvTypes::Userlevel(ulDeveloper) &&
        (FFloatingWindowFontSize < FStandardMenuFontSize || FFloatingWindowFontSize > FFontSize))
        IOLib::SignalContinue(QStringLiteral("Set: Floating Window Size May Be Out Of Range: ") +
                              QString::number(UnscaleForMonitor(FFloatingWindowFontSize)) + QStringLiteral(" Low Range: ") +
                              QString::number(FStandardMenuFontSize) + QStringLiteral(" High Range: ") +
                              QString::number(FFontSize));
    return ScaleForMonitor(FFloatingWindowFontSize);
}

namespace {

// Adds Delta to a stored size until its scaled size moves. A step that would
// overflow raises the run-time overflow error, as integer overflow does.
void StepUntilVisibleChange(int32_t &stored, int32_t Delta)
{
    // A zero step would never move the scaled size, so the loop below would not end.
    if (Delta == 0)
        return;
    const int32_t visible = ScaleForMonitor(stored);
    // Where scaling maps neighbouring stored sizes to one visible size, a single step would show
    // no change, hence the loop.
    do {
        int32_t next;
        // The sum goes to a separate variable, so an overflow leaves the last valid size in the
        // field. Steps already taken are not undone.
        if (__builtin_add_overflow(stored, Delta, &next))
            throw std::overflow_error("Integer overflow");
        stored = next;
    } while (ScaleForMonitor(stored) == visible);
}

} // namespace

void TOpt::AddToFontSize(int32_t Delta) { StepUntilVisibleChange(FFontSize, Delta); }
void TOpt::AddToEditorFontSize(int32_t Delta) { StepUntilVisibleChange(FEditorFontSize, Delta); }

namespace KyvTypes {

// Limits are tested in ascending order and the first match wins, so a new row must keep that
// order. A width of 759 takes the first row and 760 the second; 1920 is past 1559 but within 2007
// and gets {20, 20, 12}.
TDefaultFontSizes DefaultFontSizesForScreenWidth(int W)
{
    if (W < 760)
        return {10, 9, 8};
    if (W <= 983)
        return {10, 10, 8};
    if (W <= 1112)
        return {12, 12, 9};
    if (W <= 1239)
        return {14, 16, 10};
    if (W <= 1559)
        return {18, 18, 11};
    if (W <= 2007)
        return {20, 20, 12};
    if (W <= 4055)
        return {24, 22, 13};
    // Wider screens continue the table's steps rather than leaving the sizes unset.
    return {28, 24, 14};
}

void SetDefaultFonts(uint32_t Monitor)
{
    // Loading comes first, so the defaults assigned below replace whatever it puts into the same
    // fields.
    if (!UDPath.isEmpty())
        Services::Shell.LoadUserConfiguration();
    // Once a language has been selected, the two system font names keep their present values, and
    // the assignments below still copy from them.
    if (!Opt.LanguageSelected) {
        VariableSystemFont = WinSys::DefaultSystemVariableFont(Monitor);
        Opt.StandardMenuFontName = VariableSystemFont;
        FixedSystemFont = WinSys::DefaultSystemFixedFont(Monitor);
        Opt.StandardMenuFixedFont = FixedSystemFont;
        Opt.StandardMenuFontStyle.Clear();
    }
    Opt.FontName = VariableSystemFont;
    Opt.FontStyle.Clear();
    Opt.FixedFontName = FixedSystemFont;
    if (!Services::Shell.IsPrinterFontAssigned()) {
        Opt.PrinterFontName = QStringLiteral("Times New Roman");
        Opt.PrinterFontStyle.Clear();
        Opt.PrinterFixedFontName = FixedSystemFont;
        Opt.SetPrinterFontSize(12);
        Opt.PrinterFixedFontSize = 12;
    }
    const bool editorFontAssigned = Services::Shell.IsEditorFontAssigned();
    if (!editorFontAssigned) {
        Opt.EditorFontName = FixedSystemFont;
        Opt.EditorFontStyle = TFontStyles{fsBold};
    }
    Opt.PersonalNotesFontName = VariableSystemFont;

    const TDefaultFontSizes sizes = DefaultFontSizesForScreenWidth(Services::Common.ScreenWidth());
    // The setters unscale what they receive, so the table's size is scaled first to let the stored
    // field come back to the table's value.
    Opt.SetFontSize(ScaleForMonitor(sizes.Text));
    Opt.SetFixedFontSize(ScaleForMonitor(sizes.Text));
    Opt.SetEditorFontSize(ScaleForMonitor(sizes.Editor));
    Opt.SetStandardMenuFontSize(ScaleForMonitor(sizes.Menu));
    if (!editorFontAssigned)
        Opt.SetEditorFontSize(sizes.Editor);
    Opt.SetFloatingWindowFontSize(ScaleForMonitor(Opt.GetStandardMenuFontSize()));
    SetDefaultWindowFontSize();
}

namespace {
QString SpecialFont()
{
    // One file or folder whose name matches is enough. An empty result tells GreekFont and
    // HebrewFont to fall back to Times New Roman, so neither returns an empty name.
    const QDir fonts(WinSys::WindowsFontDirectory());
    if (!fonts.entryList({QStringLiteral("Liberation*")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        return QStringLiteral("Liberation Sans");
    return QString();
}
} // namespace

QString GetSpecialGreekFont() { return SpecialFont(); }
QString GetSpecialHebrewFont() { return SpecialFont(); }

QString GreekFont()
{
    const QString font = GetSpecialGreekFont();
    return font.isEmpty() ? QStringLiteral("Times New Roman") : font;
}

QString HebrewFont()
{
    const QString font = GetSpecialHebrewFont();
    return font.isEmpty() ? QStringLiteral("Times New Roman") : font;
}

void CheckFontSize(int, int) {}
void SetDefaultWindowFontSize() {}

} // namespace KyvTypes
