#pragma once
// The main window's side of the "Printer Options" dialog (textwin/ui/FormPrint):
// the print settings the window keeps (PrintDoubleSpaced, PrintTwoColumns,
// PrintNumberOfCopies), the window's printer options command and its
// caption, and OptSave, which writes the user configuration and the current
// desktop when the dialog's OK has changed the options and histories.

namespace PrinterSettings {

// Connects the dialog's hooks to the main window. While no main window
// exists the dialog keeps its settings in its own record.
void Install();

} // namespace PrinterSettings
