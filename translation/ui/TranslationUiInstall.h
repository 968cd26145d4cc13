#pragma once
// The translation tools' widget services: Tools > Language Translation opens
// the workbench, Tools > User Material Tools > Language Conversion the
// conversion form.
class QObject;
class TLanguageConversionForm;
class TLanguageTranslationToolForm;

namespace Translation {

void InstallUiServices();
// The main window's command: from the menu (a Sender) the workbench belongs
// to the main window and starts in create mode; from the tool bar or a key
// (no Sender) it has no owner and starts on File Functions. An open
// workbench is brought forward instead.
TLanguageTranslationToolForm *ToolsLanguageTranslationClick(QObject *Sender);
// Tools > User Material Tools > Language Conversion (developer level): the
// conversion form, brought forward when open.
TLanguageConversionForm *ToolsLanguageConversionClick();

} // namespace Translation
