#pragma once
// The handlers of the Tools and Help menus (customisation, reset, system
// information, about, tutorial, help topics and web pages, the diagnostics)
// and the power-user, developer and Customer File items. The main window
// installs them once its menus exist.
#include "core/Services.h"
#include "shell/ui/ShellUiHooks.h"

#include <QString>

class QAction;
class TMdiForm;

namespace ToolsCommands {

// The web addresses of the help videos and of the frequently asked
// questions, as the user configured them in User.Ini [Registry]; empty (the
// default) leaves the commands that open them disabled.
inline const QString HelpVideosAddressKey = QStringLiteral("HelpVideosAddress");
inline const QString QuestionsAddressKey = QStringLiteral("QuestionsAddress");
// The Bible stories' web address (File > Open > Bible Stories), the same way.
inline const QString BibleStoriesAddressKey = QStringLiteral("BibleStoriesAddress");
// Opens the configured Bible stories address; without one says so.
void OpenBibleStories();
QString HelpVideosAddress();
QString QuestionsAddress();
// The help-videos item is enabled only with an address to open.
void SetWebAddressItems(TMdiForm &Frame);

void Install(TMdiForm &Frame);
// Shows the quiet-time diary's item with the diary's own caption, or hides
// and disables it when the diary's texts are not installed.
void SetMenuCaptionForQuietTime(TMdiForm &Frame);

// Reset Program: with AskFirst the user must confirm QueryResetProgram.
// Then the opening-screen form is offered again, the error log and the
// desktop index are deleted, User.Ini is reset and the program ends, to
// rebuild its catalogue at the next start. False when the user declined.
bool ResetProgram(bool AskFirst);

// The items that only power users, developers, or users without the
// original-language data see.
void SetPowerUserOptions(TMdiForm &Frame);
// The developer items of Diagnostics (Test Help Messages, Debug Flag, Custom
// Tool), which the computer and its markers decide once at start.
void SetDeveloperItems(TMdiForm &Frame);
// The Customer File menu: visible only with the bookkeeping package and a
// client folder.
void CustomInit(TMdiForm &Frame);
// The developer items and the Customer File menu the main menu does not
// build itself.
QAction *ExtraItem(TMdiForm &Frame, const QString &Name);

// The tutorial's help file for Language in Folder: "Tutor" + language +
// ".htm", else the English one, else the help contents.
QString TutorialFile(const QString &Folder, const QString &Language);
// The update address: "99999" in the template replaced by the revision code.
QString UpdateAddress(const QString &Template, const QString &Revision);

} // namespace ToolsCommands
