#pragma once
// The study commands of the File, Edit, Search, View and Library menus
// (the Audio menu has a unit of its own): each opens a dialog or window, or
// forwards the command to the active text window or the note editor. A
// command run from a tool-bar button has no sender; the handlers that choose
// a dialog's mode by it tell the two apart.
#include "core/Services.h"

#include <QString>

class QObject;
class TMdiForm;

namespace StudyCommands {

// One dialog a command asks for: the form's class name and what decides its
// mode (a message id, a search flag, a page).
struct TFormRequest {
    QString Form;
    int Mode = 0;
    bool Flag = false;
    QObject *Sender = nullptr;
};

// Makes, initialises and shows the dialog of a request modally; tests
// replace it to record the requests.
Services::THook<void(const TFormRequest &)> &FormFactory();

// Installs the handlers into the main window's command table.
void Install(TMdiForm &Form);

} // namespace StudyCommands
