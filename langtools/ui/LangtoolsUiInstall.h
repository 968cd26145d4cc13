#pragma once
// Puts the original-language tools' menu behind the developer's Custom Tool
// and their routines behind the notes editor's analytical steps.
namespace LangTools {

void InstallUiServices();
// The notes editor's hooks for analytical notes (part of InstallUiServices).
void InstallEditorServices();

} // namespace LangTools
