#pragma once
// The message file of the interface language: every text the user sees.
//
// LoadMessages reads "Messages." + language code into memory, checks its
// check line and headers, converts it to Unicode, strips its comments and
// indexes its headers. Readers then walk the lines with one program-wide
// reading cursor: GetMessage(Id) starts message Id and gives its first line,
// GetMessage(mgNextMessage) the next one, GetMessageText the rest of the
// message up to its "/*" line, GetMessageList the lines of a list message.
// Main thread only; a reader finishes one message before starting another.
//
// The message boxes of the unit build their texts from the message file and
// show them in the program's message dialog (core/MDialog.h).
#include "core/HelpIds.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

class TStringList;

namespace Msgs {

// ---- loading --------------------------------------------------------------

// Results of LoadMessages.
enum TLoadResult : uint8_t {
    lmLoaded = 0,          // loaded and usable
    lmFileNotFound = 1,
    lmCheckMismatch = 2,   // check line wrong; refused only in developer mode
    lmHeaderError = 3,     // header or library-category errors
    lmLaterRevision = 4,   // the file's revision is later than the program's
};

// The revision of the message file this program reads.
inline constexpr char MessageFileRevision[] = "6.90";
// Owner tag of the message lines in the string-list registry.
inline constexpr char MessageLinesOwner[] = "Msgs.LoadMessages:KyvMessages";

// Loads FileName. With Quiet nothing is shown, no diagnostic copies are
// written, and the lines are freed again before returning (a check only).
uint8_t LoadMessages(const QString &FileName, bool Quiet);
// Frees the message lines; messages then read as "Msg: " + name.
void EndMessages();
// Start-up state: no lines, reading cursor reset.
void InitializationMsgs();
bool MessagesLoaded();

// The comment rule of message files, on any list of lines: "//" to the end
// of a line is a comment, except in the first "http://" and "//www." of a
// line; "/$" stands for a literal "//". A line that only a comment filled is
// removed; a line that was empty stays.
void StripComments(TStringList &Lines);
void StripComments(QStringList &Lines);
// Checks the check line (the last line, "_ZEnd " + check characters) against
// the other lines and rewrites the last line with the correct check; trailing
// blanks of the other lines are trimmed in the list. True when they matched.
bool MsgVerifyCrc(TStringList &Lines);
bool MsgVerifyCrc(QStringList &Lines);

// Characters the automatic menu hot-key assignment may use. Start-up fills
// it; the loader and the form conventions only append to it.
QString &ValidHotKeys();
void AddHotKeyToSystem(QChar Ch);

// Library categories in the order of message ControlLibraryCategories.
const QList<int32_t> &LibraryCategories();
// Index of category N in LibraryCategories, -1 when absent.
int IsValidCategory(int N);

// ---- reading --------------------------------------------------------------

// Id = mgNextMessage: the next line of the current message. Otherwise the
// first line of message Id, which becomes the current message. Before the
// file is loaded a message reads "Msg: " + its name and a next line is empty.
QString GetMessage(int Id);
// The remaining lines of the current message up to "/*", joined by blanks.
QString GetMessageText();
// The lines of message Id up to "/*" appended to Lines ("%1" in every line
// after the first replaced by Arg once). Message ControlLibraryCategories
// clears Lines first and adds each title with its category number as object.
void GetMessageList(int Id, TStringList &Lines, const QString &Arg = QString());
void GetMessageList(int Id, QStringList &Lines, const QString &Arg = QString());
// The lines of message Id for a form's captions: none before the message
// file is loaded, so that the form falls back to its own texts.
QStringList FormMessageLines(int Id);
// Line N (1-based) of Lines, or Fallback when the message has no such line
// or leaves it empty.
QString FormMessageLine(const QStringList &Lines, int N, const QString &Fallback);
// Class of message Id as the loaded file has it (by its name before loading).
TMessageClass GetMessageClass(int Id);
// Text + " [" + header name of Id + "]".
QString AssignMessageId(const QString &Text, int Id);
// In developer mode reports lines of the current message left unread;
// always resets the cursor.
void CheckExcessMessageLines(const QString &Sender);
// Resets the cursor, for readers that stop reading a message early.
void ClearExcessMessageLines();
// Appends Text to the clipboard and returns it with the line of the
// installation texts that asks the user to paste it into a report.
QString CopyMessageToClipboard(const QString &Text);
// The same text without touching the clipboard: what an error box shows. A
// warning never replaces what the user put on the clipboard; the box's own
// copy (Ctrl+C) gives the text for a report.
QString ReportMessage(const QString &Text);

// ---- message boxes ----------------------------------------------------------

// An information box with one button.
bool MessageBox(const QString &Text);
// True when the first button was pressed. A box with No or Cancel is a
// question; warnings and errors are written to the start-up log.
bool MessageBox(const QString &Text, MDialog::TMsgDlgType DlgType, MDialog::TMsgDlgButtons Buttons,
                const QString &Caption);
// Shows (ShowIt) and logs (LogIt) Error, Status or Warning message Id with
// Arg; returns the text.
// The box's caption is the message's title (its internal name only in
// developer mode).
QString ErrMsgRtn(int Id, const QString &Arg, bool LogIt = true, bool ShowIt = true);
// ErrMsgRtn for a notice that a command meets at every run: shown the first
// time in a session, only logged after that.
QString ErrMsgOncePerSession(int Id, const QString &Arg);
// Forgets which notices were shown (a new session; tests).
void ForgetNoticesShown();
// Asks Query message Id with Arg; true for the first button.
QString QueryMessageText(int Id, const QString &Arg);
bool QueryMessage(int Id, const QString &Arg = QString(), int HelpId = 0);

// ---- help topics -----------------------------------------------------------

// Chooses the help of the interface language: the index page of the help
// pages beside the program ("help/" + code + "/index.htm" when the language
// has pages of its own, else "help/index.htm"); none under the compatibility
// layer.
void SetUpSystemHelpPath();
// Folder of the help pages in the program folder.
inline const QString HelpFolderName = QStringLiteral("help");
QString SystemHelpFile();
// The help file's date as text, for the about box.
QString HelpFileDate();
// The base address of the web help pages (line 4 of message Control).
// Only an http or https address is kept (anything else is logged and
// leaves the web help unused).
void SetWebHelpBase(const QString &Address);
QString WebHelpBase();
// Opens help topic HelpId of HelpFile (the system help file when empty), or
// its web page; the first call asks once whether to use the web pages.
void TB_Help(int HelpId, const QString &HelpFile = QString());
// Writes the topic header file "Kyv.H" into the user data folder.
bool UpdateKyvHpj();
// Back to the start: ask about web help again, no help file.
void ResetHelp();

// Puts the routines of this unit into the error box hooks (Services::Msgs).
void InstallServiceHooks();

} // namespace Msgs
