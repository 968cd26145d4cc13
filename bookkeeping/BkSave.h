#pragma once
// Files of a client folder that change together (unit BkSave): the
// reconciliation's two statements, year forward's books and budget, a
// consolidation's merged files and the months it retires. Each group goes in
// through the file-set journal (core/SafeSaveJournal.h): a kill at any step
// leaves the client folder wholly old or wholly new once the folder is next
// opened (BooksCtlInit) or the program next starts (RecoverClientFolders).
//
// A consolidation moves the months it merged into the hidden folder
// ".Consolidated" of the client folder, in the same set as the merged files,
// with a list of their names (".Months"); they go from there to the trash.
// A run cut short after its set went in leaves them there, and the next
// recovery sends the listed ones to the trash. A file the user brings back
// from the trash into that folder is not listed any more and stays.
#include <QList>
#include <QString>
#include <QStringList>

class TStringList;

namespace BkSave {

struct TText {
    const TStringList *Lines = nullptr;
    QString Path;
};

// Saves every text to its path (as StrngLst::SaveToFile encodes it), all or
// none. False after a message naming the file and the cause.
bool SaveTogether(const QList<TText> &texts);

// What interrupted runs left in ClientFolder: the sets of its journals are
// finished or undone, the temporary files of runs that ended go, and the
// months a consolidation retired go to the trash.
void RecoverClientFolder(const QString &clientFolder);
// RecoverClientFolder for every client folder the client selection lists
// (the accounting search folders and the user data folder). At start.
void RecoverClientFolders();

// The folder of a consolidation's retired months, ending in "/".
QString HeldMonthsFolder(const QString &clientFolder);
// The list of their names in it.
QString HeldMonthsList(const QString &clientFolder);
// Sends the listed months to the trash; with ShowErrors a month the trash
// refuses is named in a message (it stays, listed, for the next try). True
// when none is left.
bool TrashHeldMonths(const QString &clientFolder, bool showErrors);

// The message of a text that could not be written.
void ReportNotSaved(const QString &path, int code);

} // namespace BkSave
