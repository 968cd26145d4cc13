#pragma once
// The reader's message file "KYVMsgs." + language ("KYVMsgs.Eng") and its
// message boxes. Every caption, hint, menu text and message the reader shows
// comes from that file: 27 messages under headers in a fixed order, its last
// line a check line that tells a damaged file. Every box goes through the
// platform dialog service, so tests and batch runs answer them from a script.
#include <QString>
#include <QStringList>

namespace SysMessages {

constexpr int kMessageCount = 27; // messages 0..26; 27 is the end marker

// The headers in their fixed order (index = message number), "_ZEnd" last.
const QStringList &Headers();

// Message classes by the header's prefix; 0 when none matches.
int MessageClass(const QString &header);

// The check line's seven characters for these lines (the last line, the
// check line itself, is not counted). The lines lose their trailing blanks.
QString CheckCharacters(QStringList &lines);
// Whether the file's last line carries the check of the lines before it.
bool CheckLineMatches(QStringList lines);
// The last line of a file that carries Check: "_ZEndChk" and the check.
QString MakeCheckLine(const QStringList &linesBeforeIt);

// Comments cut ("//" to the end of a line, trailing blanks then removed) and
// lines that begin with "//" dropped.
void StripComments(QStringList &lines);

// The message file in use: "KYVMsgs.*" in the program, shared or user-data
// folder (letter case ignored), ".Eng" preferred.
QString FindMessageFile();

// Loads, checks and cuts the message file. Raises SystemError (after its
// box) when there is none: the reader cannot start without messages.
void SysMessagesInitialize();
void SysMessagesInitialize(const QString &path);
void SysMessagesFinalize();

QStringList GetMessage(int number);
// Line Line of message Number; a line the message does not have reads as
// empty text and is logged once, with the message and the line number.
QString GetMessageLine(int number, int line);
QString AssignDefaultCaptions(const QString &caption);

// A box without icon and one OK button: Heading, CR LF CR LF and Text, or
// Text alone when Heading is "*".
void ShowMessage(const QString &text, const QString &heading);
// An error box with the first line of message Number, " <Detail>" after it
// when Detail is not empty.
void ShowErrorMessage(int number, const QString &detail, const QString &heading);
// The same as an information box: for an answer, not a failure (a search
// that finds nothing).
void ShowInformationMessage(int number, const QString &detail, const QString &heading);

} // namespace SysMessages
