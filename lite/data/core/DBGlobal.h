#pragma once
// The reader's folders and the markup conversion of its data units.
//
// On this system the reader keeps everything it writes and reads (its log,
// catalogue, bookmarks and the modules that Kyv copies to it) in one data
// folder, $XDG_DATA_HOME/ValdruneLite/, outside every folder Kyv scans; in
// debug mode ("?" in the first argument) $XDG_DATA_HOME/ValdruneLiteDebug/.
// The program folder (where kyvlite and the files it ships lie) is only read.
// Every folder ends with "/".
#include <QString>
#include <QStringList>

namespace DBGlobal {

struct TFolders {
    QString program;
    QString shared;
    QString userData;
    QString temp;
    QString resource;
};

// Fixes the folders for the run (start sequence step 2).
void InitializeGlobal();
const TFolders &Folders();
inline const QString &ProgramFolder() { return Folders().program; }
inline const QString &SharedFolder() { return Folders().shared; }
inline const QString &UserDataFolder() { return Folders().userData; }
inline const QString &TempFolder() { return Folders().temp; }
inline const QString &ResourceFolder() { return Folders().resource; }

// The data units' own entry points to the routine trace.
void StackTrace(const QString &routineName);
void StackTrace();

// The base modules every reader library should hold: the lines of message 1
// of the message file.
const QStringList &DefaultBaseModules();
void SetDefaultBaseModules(const QStringList &modules);

// The reader-wide default Bible version (set from the user's settings).
const QString &DefaultVersion();
void SetDefaultVersion(const QString &abbreviation);

// The rest of the reader-wide defaults the user's settings write and the data
// layer and the screens read: default modules, fonts and the view options.
struct TDBGlobalData {
    QString DefaultCommentary;
    QString DefaultGreekLexicon;
    QString DefaultHebrewLexicon;
    QString FontFamily;
    QString FixedFontFamily;
    bool ViewAlternateReadings = false;
    bool ViewStrongsNumbers = false;
    bool ViewFootnotes = false;
};
TDBGlobalData &GlobalData();

// The fourteen markup characters that follow a backslash, in the order of the
// format codes they stand for (NewLine to Italic).
QString MarkupCodes();
// Every backslash followed by one of them becomes its format code; any other
// backslash stays as it is.
QString ConvertMarkup(const QString &text);

} // namespace DBGlobal
