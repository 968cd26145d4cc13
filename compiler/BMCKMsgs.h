#pragma once
// The message-file checker: prepares a translated message file for use. It
// puts the file in header order, normalises its comment and end marks,
// compares it message by message with "Messages.Eng" of the program folder,
// checks the hot keys of form and menu messages and, when nothing is wrong,
// gives the file the check line the message loader demands. The file the
// translator handed in is kept as "<file>.Bak" before it is rewritten.
#include <QList>
#include <QString>
#include <QStringList>

namespace BMCKMsgs {

// One message of a loaded file: its header line and the number of its lines
// that are not comments (the header itself not counted), plus 1000 when it
// holds an end-of-message line "/*".
struct THeaderCount {
    QString Header;
    int Count = 0;
};
using THeaders = QList<THeaderCount>;

// The classes of message headers by their beginning; 0 for any other.
enum TMessageClassNumber : int {
    mcOther = 0,
    mcControl = 1,
    mcError = 2,
    mcForm = 3,
    mcHint = 4,
    mcList = 5,
    mcPopMenu = 6,
    mcQuery = 7,
    mcStatus = 8,
    mcWarning = 9,
    mcZEnd = 10,
};
int GetMessageClassForHeader(const QString &header);

// The runner's action: checks the file of the Source box; true when no error
// was counted.
bool PrepareUnicodeMessageFile();

// Reads a file just given its check line back byte for byte, as the program
// will, and verifies the check line. A mismatch shows "Message file CRC
// corrupt", keeps the copy read back (with the check line it should have) as
// "<file>.CRC", logs the error and gives false; a match logs "Message CRC
// updated.".
bool VerifySavedCheckLine(const QString &path);

// Loads FileName sorted and normalised, with its header list; false (logged)
// when it cannot be read.
bool LoadMessages(QStringList &lines, THeaders &headers, const QString &fileName);
// Puts the messages in header order, each keeping its lines in order; a file
// already in order is left as it is.
void SortMessageFile(QStringList &lines);
// Character codes compared one by one, a missing character counting as a blank.
int SortCompare(const QString &a, const QString &b);
void TrimTrailingSpaces(QStringList &lines);

void CheckForDuplicateHotKeys(const QStringList &english, const QStringList &target, const QString &header,
                              int &errors);
// The errors of the control descriptors ("$") of the main form's message.
int VerifyMessageComments(QStringList english, QStringList target);

} // namespace BMCKMsgs
