#pragma once
// Puts the original-language tools' menu behind the developer's Custom Tool.
namespace LangTools {

void InstallUiServices();

} // namespace LangTools
