#pragma once
// The widget form of the common-dialog provider: Qt's colour, font and file
// dialogs, run modally over the owner's window.
#include "core/ui/CommonDialogs.h"

namespace CommonDialogs {

class TWidgetDialogs : public TDialogProvider {
public:
    TDialogAnswer Run(const TDialogRequest &Request, QWidget *Owner) override;
};

// Installs the widget form for the program's lifetime, except in batch runs
// (dialog answers given) and without a screen to show it on (offscreen),
// where no one could answer it: there every dialog is cancelled.
void InstallWidgetDialogs();

} // namespace CommonDialogs
