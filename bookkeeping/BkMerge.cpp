/*
 * Consolidates the monthly files of the fiscal year, up to the selected month, into the file of
 * the last month found for each kind: the books, the statements by account, and the travel logs.
 * MergeBooks collects merged texts and the names to retire in memory first, through MergeKind, so
 * a repeated month stops the run before a file is touched. Then it writes the texts to temporary
 * files and swaps them in as one file set, with the replaced and retired months moved to a held
 * folder. Bank downloads of those months are retired without being merged.
 */
#include "bookkeeping/BkMerge.h"

#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkINet.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSave.h"
#include "core/CommonDocuments.h"
#include "core/IOLibSignal.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "platform/FileApi.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFileInfo>

#include <utility>
#include <vector>
#include <QString>

using namespace BkRtns;

namespace BkMerge {

// Cuts the block carried from the month before: the lines up to and including the first one that
// contains Marker. Date gets the first word of that marker line, or stays empty when no marker is
// found; then no carried lines are removed, but error codes still are.
void PurgeEntries(TStringList &Lines, const QString &Marker, QString &Date)
{
    Date.clear();
    for (int i = 0; i < Lines.Count(); ++i) {
        if (!Lines[i].contains(Marker))
            continue;
        QString line = Lines[i].trimmed();
        Date = GetFirstToken(line);
        for (int j = 0; j <= i; ++j)
            Lines.Delete(0);
        break;
    }
    DeleteErrorCodes(Lines);
}

// The first entry may have leaned on the date of the carried block that was cut, so it has to be
// given a full date of its own. Only the first line that is not a comment is changed.
void AddDateToFirstEntry(TStringList &Lines, const QString &Date)
{
    if (Date.isEmpty())
        return;
    for (int i = 0; i < Lines.Count(); ++i) {
        if (IsCommentLine(Lines[i]))
            continue;
        QString rest = Lines[i].trimmed();
        QString token = GetFirstToken(rest);
        bool digits = !token.isEmpty();
        for (const QChar c : token)
            digits = digits && c.isDigit();
        if (digits) {
            // A shorter number takes its missing leading digits from Date: with Date "0115" and
            // token "20", the entry starts with "0120".
            if (token.size() < Date.size())
                token = Date.left(Date.size() - token.size()) + token;
        } else {
            // The entry has no leading number, so the whole date goes in front of its first word.
            token = Date + QLatin1Char(' ') + token;
        }
        Lines.Put(i, rest.isEmpty() ? token : token + QLatin1Char(' ') + rest);
        return;
    }
}

// Puts the month's file name above its lines so that its origin shows in the merged text. A text
// that already opens with a comment line is left as it is.
void AddHeader(TStringList &Lines, const QString &FileName)
{
    if (Lines.IsEmpty() || IsCommentLine(Lines[0]))
        return;
    Lines.Insert(0, QStringLiteral("*"));
    Lines.Insert(1, QStringLiteral("* ") + QFileInfo(FileName).fileName());
    Lines.Insert(2, QStringLiteral("*"));
}

} // namespace BkMerge

namespace BkMerge {

// Line by line equality. Two empty lists do not count as duplicates.
bool CheckForDuplicateFiles(const TStringList &Earlier, const TStringList &Next)
{
    if (Earlier.Count() != Next.Count() || Earlier.IsEmpty())
        return false;
    for (int i = 0; i < Earlier.Count(); ++i)
        if (Earlier[i] != Next[i])
            return false;
    return true;
}

// Appends to Codes without clearing it, so entries the caller put there stay first and are not
// repeated.
void GetFilesForPrefix(const QString &Prefix, QStringList &Codes)
{
    const TBooksCtl *books = BooksCtl();
    if (!books)
        return;
    const QStringList names = QDir(books->Path).entryList({Prefix + QLatin1Char('*')}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QString code = GetAccountCodeFromFileName(name);
        const QString major = BkFil::GetMajorCode(code);
        if (books->IsValidAccountCode(code) && !Codes.contains(major))
            Codes << major;
    }
}

namespace {

struct TMonth {
    QString year;    // two digits, external
    QString month;   // "01" .. "12"
};

// The months of the fiscal year from its first to the selected one.
QList<TMonth> FiscalMonths(const TBooksCtl &books)
{
    const int yearEnd = books.FYearEndMonth.left(2).toInt();
    const int selected = books.NumericMonth.toInt();
    // The fiscal year began in the calendar year before unless the selected month comes after the
    // year end. With year end 06 and month 03 of 24, the list runs from 07 of 23 to 03 of 24. With
    // year end 12, the first step rolls over to month 01 and restores the year.
    int year = books.NumericYear.toInt();
    if (yearEnd >= selected)
        --year;
    int month = yearEnd;
    QList<TMonth> months;
    for (int i = 0; i < 12; ++i) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        // Adding 100 keeps the year in range when the step back from 00 gives -1, which becomes
        // "99".
        months.push_back({QStringLiteral("%1").arg((year + 100) % 100, 2, 10, QLatin1Char('0')),
                          QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'))});
        if (month == selected)
            break;
    }
    return months;
}

// A merged text held in memory with the file it will replace or create.
struct TUpdate {
    QString target;
    QStringList lines;
};

void DeleteInternetHeaders(TStringList &Lines)
{
    // Runs backwards so that a deletion does not shift lines still to be checked.
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (BkINet::IsInternetHeader(Lines[i]))
            Lines.Delete(i);
}

// One kind of monthly file merged in month order. Marker is the line that
// ends a carried block (none for travel logs). False when a month repeats
// an earlier one.
bool MergeKind(const QStringList &FileNames, const QString &Marker, bool DateFirstEntry, TStringList &Merged,
               QString &LastName, QStringList &Recycle)
{
    std::vector<std::pair<QString, QStringList>> loaded;
    for (const QString &name : FileNames) {
        TStringList lines;
        // Months without a readable, non-empty file are skipped and are not retired.
        if (!QFileInfo(name).isFile() || !StrngLst::LoadFromFile(lines, name) || lines.IsEmpty())
            continue;
        for (const auto &[earlierName, earlierLines] : loaded) {
            TStringList earlier;
            earlier.SetLines(earlierLines);
            if (CheckForDuplicateFiles(earlier, lines)) {
                Msgs::ErrMsgRtn(Msgs::ErrorDuplicateBooks, QStringLiteral("<") + earlierName + QStringLiteral("> <") +
                                                               name + QLatin1Char('>'));
                return false;
            }
        }
        // The lines are kept as loaded, before the purge below, so later months are compared with
        // the file's full text.
        loaded.emplace_back(name, lines.ToQStringList());
        // The first month found keeps its carried block, which opens the merged text; in later
        // months that block would repeat what is already merged.
        if (loaded.size() > 1 && !Marker.isEmpty()) {
            QString date;
            PurgeEntries(lines, Marker, date);
            if (DateFirstEntry)
                AddDateToFirstEntry(lines, date);
        }
        AddHeader(lines, name);
        Merged.AddStrings(lines);
        LastName = name;
        Recycle << name;
    }
    // Without the marker lines, a later import finds no earlier block to remove from the merged
    // text.
    DeleteInternetHeaders(Merged);
    return true;
}

} // namespace

bool MergeBooks()
{
    const TBooksCtl *books = BooksCtl();
    if (!books)
        return false;
    const QList<TMonth> months = FiscalMonths(*books);
    QStringList recycle;
    QList<TUpdate> updates;
    bool refused = false;

    QStringList names;
    for (const TMonth &m : months)
        names << GetBookName(m.year, m.month);
    TStringList merged;
    QString last;
    QString bookExtension;
    // A refusal is only noted here, so the other kinds are still checked and their duplicates
    // reported in the same run.
    if (!MergeKind(names, QStringLiteral("BTD"), true, merged, last, recycle))
        refused = true;
    else if (!merged.IsEmpty()) {
        updates.push_back({last, merged.ToQStringList()});
        bookExtension = QFileInfo(last).suffix();
    }

    // Account "a01" is tried even when no statement file name yields it.
    QStringList accounts{QStringLiteral("a01")};
    GetFilesForPrefix(QStringLiteral("Stm"), accounts);
    for (const QString &major : accounts) {
        names.clear();
        for (const TMonth &m : months)
            names << GetStatementName(m.year, m.month, major + QLatin1Char('0'));
        TStringList statements;
        last.clear();
        if (!MergeKind(names, QStringLiteral("-END-"), false, statements, last, recycle))
            refused = true;
        else if (!statements.IsEmpty())
            updates.push_back({last, statements.ToQStringList()});
    }

    names.clear();
    for (const TMonth &m : months)
        names << GetTravelLogName(m.year, m.month);
    TStringList travel;
    last.clear();
    if (!MergeKind(names, QString(), false, travel, last, recycle))
        refused = true;
    else if (!travel.IsEmpty()) {
        // The merged travel log takes the extension of the merged books. If that changes its name,
        // the old file is no longer a target and is retired with the other months.
        if (!bookExtension.isEmpty())
            last = QFileInfo(last).path() + QLatin1Char('/') + QFileInfo(last).completeBaseName() + QLatin1Char('.') +
                   bookExtension;
        updates.push_back({last, travel.ToQStringList()});
    }

    QStringList downloads;
    GetFilesForPrefix(QStringLiteral("Int"), downloads);
    for (const QString &major : downloads)
        for (const TMonth &m : months) {
            const QString name = GetInternetName(m.year, m.month, major + QLatin1Char('0'));
            if (QFileInfo(name).isFile())
                recycle << name;
        }

    if (refused)
        return false;
    // What an earlier run left goes first, so that the months it retired
    // are not taken for this run's.
    BkSave::RecoverClientFolder(books->Path);
    // Every merged text is on disk beside its target before any original
    // leaves: a refused write changes nothing.
    QStringList temps;
    const auto removeTemps = [&temps] {
        for (const QString &temp : std::as_const(temps))
            Platform::DeleteFile(temp);
    };
    for (const TUpdate &update : updates) {
        TStringList lines;
        lines.SetLines(update.lines);
        const QString temp = SafeSave::TempNameBeside(update.target);
        if (!SafeSave::WriteNewFile(temp, StrngLst::EncodeLinesFor(lines, update.target))) {
            // The error code is read before the cleanup, whose own file calls could overwrite it.
            const int failure = Platform::GetLastError();
            removeTemps();
            BkSave::ReportNotSaved(update.target, failure);
            return false;
        }
        temps << temp;
    }
    // The merged files take their places and the months leave the folder in
    // one set: a kill at any step leaves the year as it was or consolidated.
    // The months wait in the held folder, named in its list, for the trash.
    const QString held = BkSave::HeldMonthsFolder(books->Path);
    // Absolute paths, so that the comparison with the months to retire below does not depend on
    // how a name was written.
    QStringList targets;
    for (const TUpdate &update : updates)
        targets << QFileInfo(update.target).absoluteFilePath();
    QStringList retired;
    SafeSave::TFileSet set(QFileInfo(books->Path).absoluteFilePath());
    for (qsizetype i = 0; i < updates.size(); ++i) {
        const QString name = QFileInfo(targets[i]).fileName();
        const bool exists = QFileInfo(targets[i]).isFile();
        // An existing target is also a month of the merge, so its old text goes to the held folder
        // and its name into the list.
        set.Add(temps[i], targets[i], exists ? held + name : QString());
        if (exists)
            retired << name;
    }
    for (const QString &month : std::as_const(recycle)) {
        const QString path = QFileInfo(month).absoluteFilePath();
        // Targets were already added to the set above; adding one again would move the merged file
        // away.
        if (targets.contains(path) || !QFileInfo(path).isFile())
            continue;
        set.Add(QString(), path, held + QFileInfo(path).fileName());
        retired << QFileInfo(path).fileName();
    }
    const QByteArray list = retired.join(QLatin1Char('\n')).toUtf8() + '\n';
    // The list must be on disk before the commit moves the first month, since it names what the
    // held folder will contain.
    if (!QDir().mkpath(held) || !SafeSave::WriteWholeFile(BkSave::HeldMonthsList(books->Path), list)) {
        const int failure = Platform::GetLastError();
        removeTemps();
        // Removes the folder only if it is empty, so months already held there stay.
        QDir().rmdir(held);
        BkSave::ReportNotSaved(BkSave::HeldMonthsList(books->Path), failure);
        return false;
    }
    if (!set.Commit()) {
        const int failure = Platform::GetLastError();
        removeTemps();
        BkSave::TrashHeldMonths(books->Path, false);
        BkSave::ReportNotSaved(targets.value(0), failure);
        return false;
    }
    set.Finish();
    BkSave::TrashHeldMonths(books->Path, true);
    return true;
}

} // namespace BkMerge
