#include "search/ui/SearchUiInstall.h"

#include "core/MainForm.h"
#include "core/ui/VBUi.h"
#include "search/ui/SearchForm.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QWidget>

namespace Search {

namespace {

QWidget *MainWindowWidget()
{
    return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
}

// The menu's word-or-phrase command proposes phrase search, its word
// command word search; a tool-bar button (no sender) proposes the choice the
// main window remembers and writes the user's choice back to it.
void ShowSearch(QObject *Sender, bool WordSearch)
{
    auto *dialog = new SearchForm::TSearch(MainWindowWidget());
    const bool toolBar = Sender == nullptr;
    dialog->FormInit(toolBar, toolBar ? SearchForm::MainWindowState().SearchForWords : WordSearch);
    VB::ShowForm(dialog);
}

} // namespace

void InstallUiServices()
{
    ShellCommands::Handler(miSearchForPhrase).Set([](QObject *sender) { ShowSearch(sender, false); });
    ShellCommands::Handler(miSearchForWord).Set([](QObject *sender) { ShowSearch(sender, true); });
    MdiChildHooks::Pane.FormSearchActivate.Set(&SearchForm::TSearch::FormSearchActivate);
}

} // namespace Search
