/*
 * Routes the print dialog's hooks to the main window's state, its printer options command and
 * Startup::OptSave. The settings and caption hooks look the window up on every call instead of
 * holding a pointer, so they follow MdiForm as it is set and cleared.
 */
#include "shell/ui/PrinterSettings.h"

#include "core/MainForm.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "shell/Startup.h"
#include "textwin/ui/FormPrint.h"

namespace PrinterSettings {

namespace PrinterSettingsUnit {

// Null when MdiForm is null or is not a TMdiFormState, so callers must test the result.
TMdiFormState *MainWindowState() { return dynamic_cast<TMdiFormState *>(MdiForm); }

} // namespace PrinterSettingsUnit

void Install()
{
    using PrinterSettingsUnit::MainWindowState;
    FormPrint::TPrintHooks &hooks = FormPrint::Hooks;
    hooks.GetMainWindowSettings.Set([]() -> FormPrint::TMainWindowPrintSettings {
        const TMdiFormState *state = MainWindowState();
        if (!state)
            return FormPrint::Hooks.GetMainWindowSettings.StandIn()();
        // The values are positional: their order must match the members of
        // TMainWindowPrintSettings.
        return {state->PrintDoubleSpaced, state->PrintTwoColumns, state->PrintNumberOfCopies};
    });
    hooks.SetMainWindowSettings.Set([](const FormPrint::TMainWindowPrintSettings &settings) {
        TMdiFormState *state = MainWindowState();
        if (!state) {
            FormPrint::Hooks.SetMainWindowSettings.StandIn()(settings);
            return;
        }
        state->PrintDoubleSpaced = settings.PrintDoubleSpaced;
        state->PrintTwoColumns = settings.PrintTwoColumns;
        state->PrintNumberOfCopies = settings.PrintNumberOfCopies;
    });
    // The handler is fetched at call time, so one set after Install still runs; it must accept a
    // null sender.
    hooks.SetPrinterOptions.Set([] { ShellCommands::Handler(miPrintSetPrinterOptions)(nullptr); });
    hooks.SetPrinterOptionsCaption.Set([] {
        const TMdiFormState *state = MainWindowState();
        return state ? state->MenuCaptionTexts[miPrintSetPrinterOptions] : QString();
    });
    hooks.OptSave.Set(&Startup::OptSave);
}

} // namespace PrinterSettings
