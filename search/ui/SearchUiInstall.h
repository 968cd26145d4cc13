#pragma once
// Puts the search dialogs behind the main window's commands and the text
// windows' hooks.
namespace Search {

void InstallUiServices();

} // namespace Search
