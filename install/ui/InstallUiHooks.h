#pragma once
// The installer forms' hooks, all of them test seams; the installer's
// widget installation (Installer::InstallUiServices) sets each to the
// program's routine.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "textwin/PrintCanvas.h"

#include <QString>

#include <memory>

namespace BackupForm {

// A test seam: the backup form's tests choose a range without the modal
// range dialog.
struct THooks {
    // The range dialog: true, with Range changed, when a range was chosen.
    Services::THook<bool(QString &Range, TNotePtr Version)> SetRanges{"Backup.TSetRanges"};
};
THooks &Hooks();

} // namespace BackupForm

namespace Tstprint {

// The program's printer canvas, the printer the options name (the system's
// default when they name none) and the options' save.
std::unique_ptr<TPrintCanvas> PrinterCanvas();
QString ConfiguredPrinter();
void SaveOptions();

// Test seams: the printer test form's tests print on a canvas they keep,
// name the printer and count the option saves without a printer or the
// options file. The stand-ins are the same routines.
struct THooks {
    // The canvas the test page is printed on.
    Services::THook<std::unique_ptr<TPrintCanvas>()> MakeCanvas{"Tstprint.MakeCanvas", &PrinterCanvas};
    // The name of the selected printer; empty when none is selected.
    Services::THook<QString()> SelectedPrinter{"Tstprint.SelectedPrinter", &ConfiguredPrinter};
    // Saves the options record.
    Services::VoidHook OptSave{"Tstprint.OptSave", &SaveOptions};
};
THooks &Hooks();
// Every hook back to its stand-in.
void ResetHooks();
// Sets the hooks to the program's routines.
void InstallHooks();

} // namespace Tstprint
