#pragma once
// The part of the main window's start-up that concerns the message file,
// until the application shell provides its own start-up sequence: choose the
// interface language, load its message file (English as the fallback), set
// up help and the progress window, and give the stand-in main window its
// title and its menus from the message file.
#include <QString>
#include <QStringList>

class QMainWindow;
class QMenuBar;
class QWidget;

namespace ShellStartupStandIn {

// Chooses the language and loads its message file; false when no message
// file could be loaded (the reasons have been shown).
bool LoadInterfaceMessages(QWidget *parent);

// The command entries of the main window's caption message: the caption of
// each command id 1..117 (the text before a "$") and its short display
// title (after it); empty entries when the message ended early.
struct TMenuTitles {
    QString WindowCaption;
    QStringList Captions;      // index id - 1
    QStringList DisplayTitles; // index id - 1; empty for none
    bool Complete = false;
};
TMenuTitles MenuTitleLoad();

// Builds the main menu of Window from the command captions.
void BuildMainMenu(QMainWindow &Window, const TMenuTitles &Titles);

// The main window's caption: the product title of the installation texts and
// the program version.
QString MainWindowCaption();

// All of the above, run once by the stand-in main window's start-up.
void RunMessageStartup(QMainWindow &Window);

} // namespace ShellStartupStandIn
