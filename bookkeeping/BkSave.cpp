/*
 * Saves several texts as one set and clears up client folders after a run that stopped halfway.
 * Consolidated months are held in a subfolder together with a list of their names, and
 * TrashHeldMonths works through that list, keeping it until the last month is gone.
 * RecoverClientFolders gathers the client folders and hands each to RecoverClientFolder, which
 * completes pending file sets before it touches the held months.
 */
#include "bookkeeping/BkSave.h"

#include "bookkeeping/BkSelect.h"
#include "core/CommonDocuments.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "platform/FileApi.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BkSave {

namespace {

QString WithoutSlash(QString folder)
{
    // A lone "/" is kept, since the root would otherwise become an empty path.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// An empty folder turns into "/", so an empty path has to be ruled out beforehand, as
// RecoverClientFolder does.
QString WithSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QStringList ListedMonths(const QString &list)
{
    QFile file(list);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Trimming also removes the carriage return of a line that ends in CR LF.
        const QString name = QString::fromUtf8(line).trimmed();
        // Bare names only: the list never sends anything outside its folder.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
            name != QLatin1String(".."))
            names << name;
    }
    return names;
}

} // namespace

void ReportNotSaved(const QString &path, int code)
{
    IOLib::SignalContinue(QStringLiteral("The file <") + path + QStringLiteral("> was not saved. ") +
                          StrngLst::SaveFailureCause(path, code));
}

bool SaveTogether(const QList<TText> &texts)
{
    QList<SafeSave::TNewFile> files;
    // All texts are encoded before ReplaceFiles is called, so the set is handed over complete.
    for (const TText &text : texts)
        files.append({text.Path, StrngLst::EncodeLinesFor(*text.Lines, text.Path)});
    if (files.isEmpty() || SafeSave::ReplaceFiles(files))
        return true;
    // Read at once, before other calls can overwrite the error code.
    const int failure = Platform::GetLastError();
    QStringList others;
    // Starts at 1 because the first file is named at the head of the message.
    for (qsizetype i = 1; i < texts.size(); ++i)
        others << QLatin1Char('<') + texts[i].Path + QLatin1Char('>');
    IOLib::SignalContinue(QStringLiteral("The file <") + texts.first().Path + QStringLiteral("> was not saved") +
                          (others.isEmpty() ? QString()
                                            : QStringLiteral(", nor the files saved with it: ") + others.join(", ")) +
                          QStringLiteral(". ") + StrngLst::SaveFailureCause(texts.first().Path, failure));
    return false;
}

QString HeldMonthsFolder(const QString &clientFolder)
{
    return WithSlash(clientFolder) + QStringLiteral(".Consolidated/");
}

QString HeldMonthsList(const QString &clientFolder) { return HeldMonthsFolder(clientFolder) + QStringLiteral(".Months"); }

bool TrashHeldMonths(const QString &clientFolder, bool showErrors)
{
    const QString held = HeldMonthsFolder(clientFolder);
    const QString list = HeldMonthsList(clientFolder);
    if (!QFileInfo(list).isFile()) {
        // A run stopped before its list was written moved nothing.
        QDir().rmdir(held);
        return true;
    }
    bool allGone = true;
    for (const QString &name : ListedMonths(list)) {
        const QString path = held + name;
        const QFileInfo info(path);
        // A month that is already gone is no failure, so a run that was interrupted can simply be
        // repeated. Symbolic links are left where they are.
        if (!info.isFile() || info.isSymLink())
            continue;
        const bool trashed = showErrors ? Common::SendToRecycleBin(path) : WinSys::SysSendToRecycleBin(path);
        if (!trashed) {
            allGone = false;
            WinSys::StartupLog(QStringLiteral("BkSave: a consolidated month stays in <") + path +
                               QStringLiteral(">: the trash did not take it"));
        }
    }
    // A set whose journal is still to be finished may move more months in.
    if (allGone && SafeSave::NamedByJournals(WithoutSlash(clientFolder)).isEmpty()) {
        // The list goes last, and only when no month was refused, because the next attempt needs
        // its names. It must go before the folder, as rmdir takes only an empty one.
        Platform::DeleteFile(list);
        QDir().rmdir(held);
    }
    return allGone;
}

void RecoverClientFolder(const QString &clientFolder)
{
    const QString folder = WithoutSlash(clientFolder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Must come first: completing a set may still move months into the held folder, and trashing
    // them needs the finished state.
    SafeSave::RecoverFileSets(folder);
    SafeSave::RemoveDeadRunTemps(folder, QString(), false);
    if (QFileInfo(HeldMonthsFolder(folder)).isDir())
        TrashHeldMonths(folder, false);
}

void RecoverClientFolders()
{
    QStringList paths;
    QStringList clients;
    for (const QString &folder : BkSelect::AccountingSearchFolders())
        BkSelect::GetAccountClients(BkSelect::FindAccountingPath(folder), paths, clients);
    BkSelect::GetAccountClients(KyvTypes::UDPath, paths, clients);
    // as_const keeps the loop from detaching the shared list and copying it.
    for (const QString &path : std::as_const(paths))
        RecoverClientFolder(path);
}

} // namespace BkSave
