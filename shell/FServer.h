#pragma once
// The request interpreter (unit FServer): one request text from another
// program, or from a tool inside this one, becomes one reply text. Replies
// begin "Reply: " or "Error: (n) ..." and are plain 7-bit text: every
// character outside 32..127 travels as "&#" + decimal code + ";".
//
// The interpreter is closed until "OpenServer" (or OpenServerLocal) opens it;
// nothing closes it again. All requests run on the user-interface thread and
// share the program's state: the display options, the search hits and the
// reply separator are program-wide.
//
// A request never leaves a modal box behind: whatever the routines it calls
// would show goes to the start-up log instead and the reply says what went
// wrong. An engine failure ends in error 1 (the module cannot be opened) or
// error 2 (a value does not resolve), never in a missing reply.
//
// The Bible-version commands live here; the module and hypertext commands in
// FServerEx.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "shell/ShellHooks.h"

#include <QString>

#include <array>
#include <functional>

class TMdiFormState;

namespace FServer {

// The command words in their fixed order; the index is the command number.
enum TRemoteCommand : int {
    rcGetBookAbbreviationsForVersion = 0,
    rcGetBookNamesForVersion,
    rcGetChapterCountForBook,
    rcGetPassage,
    rcGetSearchList,
    rcGetVerseCountForChapter,
    rcGetVerseText,
    rcGetVersionList,
    rcGetVersionTitleList,
    rcShowPassage,
    rcOpenServer,
    rcOptions,
    rcCloseServer,
    rcGetModuleList,
    rcGetModuleLastNote,
    rcGetModuleTitle,
    rcGetModuleText,
    rcGetHyperText,
    rcSetModuleOptions,
    rcCommandCount,
};
const QString &CommandWord(int Command);
// The command number of Word (any letter case); -1 when it is none.
int FindCommand(const QString &Word);

// A request split into its first five tokens (decoded; "*" read as empty)
// and the rest of the line after the command word, trimmed.
struct TRemoteRequest {
    std::array<QString, 5> Tokens;
    QString Rest;
};
TRemoteRequest ParseRequest(const QString &Request);

// What one request may ask of the program. A client must not be able to
// hold the user's windows for minutes or exhaust memory: a separator is a
// few characters, a request at most MaxRequestChars, an encoded reply at
// most MaxReplyChars. Anything larger is answered with error 8.
constexpr int MaxSeparatorChars = 16;
constexpr qsizetype MaxRequestChars = 64 * 1024;
constexpr qsizetype MaxReplyChars = 4 * 1024 * 1024;
// The error of a request or reply over its limit, or of a request that ran
// out of memory.
constexpr int TooLargeError = 8;
// A search query is checked before it runs: the engine's work grows with
// every word (a wildcard word may stand for hundreds), and a request runs on
// the user's window. A longer query, or a request whose checking of hits
// runs past MaxRequestMs, is answered with error 8.
constexpr qsizetype MaxSearchChars = 1000;
constexpr int MaxSearchWords = 50;
constexpr int MaxRequestMs = 5000;

// The whole interpreter: never raises, always answers. The start-up log
// gets the command word and the reply's length, never the request's
// arguments or the reply's text (a remote client may read personal notes);
// warnings and failures on the way are logged without their text, and none
// reaches the clipboard.
QString ExecuteRemoteRequest(const QString &Request);
// True when Reply begins "Error: ".
bool IsError(const QString &Reply);
// Reply from its seventh character on (the caller trims the blank).
QString DeleteStatusIndicator(const QString &Reply);
// Opens the interpreter for callers inside the program: verse texts keep
// their typographic characters. Returns "4.00".
QString OpenServerLocal();
bool IsServerOpen();
// "Error: (" + n + ") " + error line n of the message file, then " <" +
// Argument + ">" unless Argument is empty.
QString ErrorMessage(int Number, const QString &Argument);
// Every character outside 32..127 as "&#" + decimal code + ";".
QString EncodeReply(const QString &Reply);
// The same, but false (Encoded left short) as soon as the encoded text would
// pass Limit characters.
bool EncodeReplyWithin(const QString &Reply, qsizetype Limit, QString &Encoded);
// Text without the formatting codes that output kind FormatType drops.
QString RemoveFormattingCodes(const QString &Text, TFormatType FormatType);

// The verse text of Reference in the Bible version Abbreviation through the
// interpreter, as the program's own tools ask for it; empty when it has none.
QString LocalVerseText(const QString &Abbreviation, const QString &Reference);

// Self tests: run fixed requests and write "FServer.Txt" / "FServerEx.Txt"
// to the debug folder.
void CheckServer();
void CheckServerEx();

// The interpreter's state back to start-up (tests): closed, not local, open
// count 0, separator CR LF.
void ResetServerState();
int OpenCount();
QString ReplySeparator();
// The separator of the client whose request runs next: each client of the
// request server keeps its own (an "Options" of one client is not another's).
void SetReplySeparator(const QString &Separator);

// Installs RemoveFormattingCodes into the engine's service hook.
void InstallServiceHooks();

// ---- shared with FServerEx
namespace Detail {
// Lists join with the reply separator.
QString JoinItems(const QStringList &Items);
// The main window's state (or a private one).
TMdiFormState &State();
} // namespace Detail

} // namespace FServer
