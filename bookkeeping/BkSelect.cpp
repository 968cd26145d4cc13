/*
 * Locates the folder that holds the client folders and reads from it the client names and the
 * years and months on file. The search folders are tried in order, climbing from each towards the
 * root until a level holds an "*.acc" entry, and the result goes through SetAccountPath into a
 * static path and into the main window while there is one. IsAccountingSystem runs that search
 * before it lists clients, because the listing starts from the path just set.
 * IsAccountingSystemOnce keeps the outcome until ResetAccountingSystemAnswer empties it.
 */
#include "bookkeeping/BkSelect.h"

#include "bookkeeping/BkRtns.h"
#include "core/CommonScreen.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/StrPos.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "platform/FileNameResolver.h"
#include "platform/FindFiles.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

using namespace StrPos;

namespace BkSelect {

namespace {

QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Used while no main window exists (tests, the first question before it).
QString &OwnAccountPath()
{
    static QString path;
    return path;
}

// No value means the question has not been asked yet, which a plain bool could not tell from a
// "no".
std::optional<bool> &Answer()
{
    static std::optional<bool> answer;
    return answer;
}

// The client's name from the first line of its account table; empty when
// the table cannot be read.
QString ClientName(const QString &clientFolder)
{
    const QString table = Platform::FindNameInFolder(clientFolder, QStringLiteral("Books.Ttl"));
    if (table.isEmpty() || !QFileInfo(clientFolder + table).isFile())
        return QString();
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, clientFolder + table) || lines.Count() == 0)
        return QString();
    // CopyFrom counts from 1, so the two characters of the tag go and Trim takes the blank: "t1
    // Title" gives "Title".
    return Trim(CopyFrom(lines[0], 3));
}

} // namespace

QString FindAccountingPath(const QString &Folder)
{
    QString folder = QDir::cleanPath(Folder);
    if (folder.isEmpty())
        return QString();
    for (;;) {
        QDir dir(folder);
        if (dir.exists() && !Platform::EntryList(dir, {QStringLiteral("*.acc")}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            return WithSlash(folder);
        if (folder == QLatin1String("/") || folder.isEmpty())
            return QString();
        // A relative folder ends here too: "books" climbs to ".", whose parent is again ".", and
        // without the test below the loop would never stop.
        const QString parent = QFileInfo(folder).path();
        if (parent == folder)
            return QString();
        folder = parent;
    }
}

QStringList AccountingSearchFolders()
{
    QStringList folders;
    const QString setting = Services::ShellQueries.IniRegistryRead(QStringLiteral("AccountingSearchFolders"));
    for (const QString &folder : setting.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!Trim(folder).isEmpty())
            folders << Trim(folder);
    if (folders.isEmpty())
        folders << QDir::homePath();
    if (!KyvTypes::UDPath.isEmpty())
        folders << KyvTypes::UDPath;
    return folders;
}

QString AccountPath() { return MdiForm ? MdiForm->AccountPath : OwnAccountPath(); }

void SetAccountPath(const QString &Path)
{
    // Written even while a main window exists; IsAccountingSystemOnce hands this copy to a window
    // that is made later.
    OwnAccountPath() = Path;
    if (MdiForm)
        MdiForm->AccountPath = Path;
}

void SetAccountingPath()
{
    QString found;
    for (const QString &folder : AccountingSearchFolders()) {
        found = FindAccountingPath(folder);
        if (!found.isEmpty())
            break;
    }
    SetAccountPath(found);
}

void GetAccountClients(const QString &Folder, QStringList &Paths, QStringList &Clients)
{
    if (Folder.isEmpty())
        return;
    const QString folder = WithSlash(Folder);
    const QStringList names =
        Platform::EntryList(QDir(folder), {QStringLiteral("*.acc")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        const QString path = folder + name + QLatin1Char('/');
        const QString client = ClientName(path);
        if (client.isEmpty())
            continue;
        // Both must match, so two clients of the same name in different folders are both kept,
        // while a folder reached through the accounting path and the user data folder is listed
        // once. Clients and Paths grow together, so one index serves both.
        if (IsEntryExist(Clients, client) && IsEntryExist(Paths, path))
            continue;
        Clients << client;
        Paths << path;
    }
}

bool IsEntryExist(const QStringList &List, const QString &Text)
{
    return std::any_of(List.begin(), List.end(), [&](const QString &item) { return UniCode::SysSameText(item, Text); });
}

bool IsAccountingSystem()
{
    // This returns before SetAccountingPath, so the account path stays as it was.
    if (Common::IsScreenRecorderActive())
        return true;
    SetAccountingPath();
    QStringList paths;
    QStringList clients;
    GetAccountClients(AccountPath(), paths, clients);
    GetAccountClients(KyvTypes::UDPath, paths, clients);
    return !clients.isEmpty();
}

bool IsAccountingSystemOnce()
{
    if (!Answer())
        Answer() = IsAccountingSystem();
    // A main window made after the first question still learns the folder.
    else if (MdiForm && MdiForm->AccountPath.isEmpty())
        MdiForm->AccountPath = OwnAccountPath();
    return *Answer();
}

void ResetAccountingSystemAnswer() { Answer().reset(); }

QStringList ClientYears(const QString &ClientFolder)
{
    QStringList years;
    const QStringList names = Platform::EntryList(QDir(ClientFolder), {QStringLiteral("Books??.???")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString year = BkRtns::BookYear(name);
        // A year turns up once for every month on file, hence the duplicate test; names that yield
        // no year are passed over.
        if (!year.isEmpty() && !years.contains(year))
            years << year;
    }
    BkRtns::SortYearListBoxInReverseOrder(years);
    return years;
}

QStringList ClientMonths(const QString &ClientFolder, const QString &Year)
{
    QStringList months;
    const QString pattern = QStringLiteral("Books") + BkRtns::FormatYear(Year) + QStringLiteral(".*");
    const QStringList names = Platform::EntryList(QDir(ClientFolder), {pattern}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString month = BkRtns::BookMonth(name);
        if (!month.isEmpty() && !months.contains(month))
            months << month;
    }
    BkRtns::SortMonthListBoxInReverseOrder(months);
    return months;
}

} // namespace BkSelect
