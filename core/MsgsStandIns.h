#pragma once
// Stand-ins for the services of other units that the message file, the
// message dialogs, the progress window and the interface languages call:
// the start-up log and error signalling, developer and debug mode, the data
// folders, the text conversions, the clipboard and the text-file layer.
//
// Every caller in these units goes through namespace MsgsStandIn, so that the
// real units can land at any time without clashing with these bodies. When a
// real unit is on main, the body here forwards to it; once all forward, the
// callers switch to the real names and this file goes.
#include <QString>
#include <QStringList>
#include <functional>

namespace MsgsStandIn {

// ---- start-up log and error signalling
void StartupLog(const QString &Text);
void StartupLogWithTime(const QString &Text);
QString GetStartupLogPath();
// Reports Text to the user in the message dialog and continues.
void SignalContinue(const QString &Text);
// Raises the program's internal error (never returns).
[[noreturn]] void Signal(const QString &Text);

// ---- program state
bool IsDeveloper();
bool DebugMode();
QString UDPath();
QString HDPath();
QString SPPath();
// For tests while the real units are missing.
void SetDeveloper(bool On);
void SetDebugMode(bool On);
void SetFolders(const QString &HD, const QString &UD, const QString &SP);

// ---- text
// Extended ANSI (Windows-1252 bytes held one per character) to Unicode.
QString ExtendedAnsiToUnicode(const QString &Text);
QChar UpCase(QChar C);
QString LowerCase(const QString &Text);
// Blank-separated token N (1-based) of Text; double quotes group a token.
QString Token(const QString &Text, int N);

// ---- text files
// Each byte one character, or UTF-8 after a byte-order mark; lines split at
// CR LF, CR or LF. False when the file cannot be read.
bool LoadFromFileRaw(QStringList &Lines, const QString &FileName);
// Text file: UTF-8 (with or without mark) when valid, else Windows-1252.
bool LoadFromFile(QStringList &Lines, const QString &FileName);
// Writes the lines with CR LF through a temporary file and a rename; UTF-8
// with a byte-order mark when a line holds a character above 127.
bool SaveToFile(const QStringList &Lines, const QString &FileName);
// One byte per character (low byte), CR LF after every line.
bool SaveToFileRaw(const QStringList &Lines, const QString &FileName);
bool FileDelete(const QString &FileName);
// The file's creation (or, lacking that, modification) date as text.
QString FileDateText(const QString &FileName);

// ---- clipboard
void ClipAppend(const QString &Text);
// What ClipAppend was given since the last clear (tests read it).
QStringList &ClipboardLog();

} // namespace MsgsStandIn

namespace MsgsStandIn {

// ---- message boxes (until the dialog service is on main)
// Kinds and results as the class library numbers them.
enum TBoxKind { bkWarning = 0, bkError = 1, bkInformation = 2, bkConfirmation = 3 };
// Shows an error, information or warning box with one OK button.
void Box(const QString &Text, TBoxKind Kind, const QString &Caption);
// Texts of the boxes and reports shown so far (tests read and clear it).
QStringList &Shown();

} // namespace MsgsStandIn

namespace MsgsStandIn {

// ---- files and folders
// Whether Path names an existing file, whatever the letter case of its name.
bool FileExistsAnyCase(const QString &Path);
// Names (without folder) of the files in Folder whose base name equals
// BaseName without regard to case, with any extension.
QStringList FilesWithBaseName(const QString &Folder, const QString &BaseName);
// Names that copies and backups skip (".Bak", "Thumbs.DB", ...).
bool IsBackupFileName(const QString &FileName);

// ---- options and program identity
QString OptLanguage();
void SetOptLanguage(const QString &Code);
void SetLanguageSelected(bool Selected);
void SetLanguageBibleVersion(const QString &Version);
// The user configuration's language, else the system user's language.
QString DefaultUserLanguage();
void SetProductName(const QString &Name);
void SetProgramVersion(const QString &Version);
// Reloads the user configuration, sets its language and saves it.
void SaveUserLanguage(const QString &Code);

} // namespace MsgsStandIn
