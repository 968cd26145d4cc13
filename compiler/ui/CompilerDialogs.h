#pragma once
// The compiler's dialogs as the main window opens them, and the read-only
// listing viewer that shows a series' errors until the notes editor opens
// them itself.
#include "compiler/CompileModule.h"

class QWidget;

namespace CompilerDialogs {

void ShowCompileModule(CompileModule::TAction action, QWidget *parent);
void ShowConversionTools(QWidget *parent);
// A window of its own showing the file's lines as they are now (the caller
// may delete the file afterwards); it does not wait.
void ShowListingReadOnly(const QString &fileName, const QString &moduleAbr);
// The listing viewer in place of the notes editor.
void InstallUi();

} // namespace CompilerDialogs
