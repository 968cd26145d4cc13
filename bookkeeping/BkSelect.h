#pragma once
// Finding bookkeeping clients (unit BkSelect). A client is a folder named
// "<client>.acc" holding its account table "Books.Ttl"; the first line of the
// table ("t1 Title") gives the name the selection shows. Client folders are
// looked for in the folders of the setting AccountingSearchFolders (a
// [Registry] key of User.Ini: folders separated by ";", the home folder when
// it is missing), going up from each, and last in the user data folder.
// Folder names are compared without case ("FARM.ACC", "BOOKS.TTL").
#include <QString>
#include <QStringList>

namespace BkSelect {

// The first of Folder and its parents holding an entry "*.acc", ending in
// "/"; empty when none up to "/".
QString FindAccountingPath(const QString &Folder);
// The search folders in order: the setting's, then the user data folder.
QStringList AccountingSearchFolders();
// Sets the main window's AccountPath from the first search folder that
// finds one.
void SetAccountingPath();
// The folder found last (the main window's field while it exists).
QString AccountPath();
void SetAccountPath(const QString &Path);
// Adds the display name and folder of every client directly in Folder, in
// name order; an entry is skipped when both are listed already.
void GetAccountClients(const QString &Folder, QStringList &Paths, QStringList &Clients);
bool IsEntryExist(const QStringList &List, const QString &Text);
// True when any client is found (always while a screen recording runs).
bool IsAccountingSystem();
// The answer of the first call, kept for the program's run (the main
// window asks while it is made and at every reopening of the hub).
bool IsAccountingSystemOnce();
void ResetAccountingSystemAnswer();

// The four-digit years of a client's book files, newest first, and the
// months of one year, December first.
QStringList ClientYears(const QString &ClientFolder);
QStringList ClientMonths(const QString &ClientFolder, const QString &Year);

} // namespace BkSelect
