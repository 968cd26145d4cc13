#include "install/GenerationControl.h"

#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"

#include "core/IOLibDrives.h"
#include "core/IOLibFolders.h"
#include "core/Msgs.h"
#include "core/StrngLstFiles.h"
#include "core/Tools.h"
#include "core/WinSysNames.h"
#include "install/DirBkup.h"
#include "platform/StringList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>

namespace GenerationControl {

namespace {

QMutex g_clockLock;
std::function<QDateTime()> g_clock;

QString Join(const QString &root, const QString &name)
{
    return root.endsWith(u'/') ? root + name : root + u'/' + name;
}

bool OnMainThread() { return QCoreApplication::instance() && QThread::currentThread() == qApp->thread(); }

QString Quoted(const QString &text) { return text.contains(u' ') ? u'"' + text + u'"' : text; }

// The last argument is false on a worker thread, and also when there is no application object.
void RenameError(const QString &from, const QString &to)
{
    Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, from + QStringLiteral(" -> ") + to, true, OnMainThread());
}

// A folder renamed only when the new name is free.
bool RenameFolder(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to))
        return false;
    return QDir().rename(from, to);
}

// The oldest generation goes: its folder (a generation's name only) with its
// contents, then its line.
void DeleteOldest(TStringList &list, const QString &root)
{
    const QString name = GetGenerationBackupName(list[1]);
    if (IsGenerationName(name))
        IOLib::DirectoryDeleteTree(Join(root, name), true);
    list.Delete(1);
}

// Names are zero-padded from year down to minute, so plain string order is time order. The header
// is taken out first so that it cannot be sorted in among the generations.
void SortGenerations(TStringList &list)
{
    if (list.Count() < 2)
        return;
    QStringList lines = list.ToQStringList();
    const QString header = lines.takeFirst();
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return GetGenerationBackupName(a) < GetGenerationBackupName(b);
    });
    lines.prepend(header);
    list.SetLines(lines);
}

} // namespace

void SetClock(std::function<QDateTime()> clock)
{
    QMutexLocker lock(&g_clockLock);
    g_clock = std::move(clock);
}

QDateTime Now()
{
    QMutexLocker lock(&g_clockLock);
    // The clock runs while the lock is held, so a replacement must not call Now or SetClock
    // itself: the mutex is not recursive and would deadlock.
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

// Only the digit pattern is checked, not the calendar: "2024-99-99_99.99" passes too.
bool IsGenerationName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}_\\d{2}\\.\\d{2}(\\.[Bb][Aa][Kk])?$"));
    return pattern.match(name).hasMatch();
}

// The finished form has 16 characters and the ".Bak" ending adds 4, so a length of 20 identifies a
// partial name in either letter case.
bool IsPartialName(const QString &name) { return IsGenerationName(name) && name.size() == 20; }

// The header is not a generation; the lower bound makes an empty list count 0 instead of -1.
int GenerationCount(const TStringList &list) { return std::max(0, list.Count() - 1); }

int GetNumberOfGenerations(const TStringList &list)
{
    if (list.Count() == 0)
        return 0;
    bool number = false;
    const int maximum = Tools::Token(list[0], 1).toInt(&number);
    return number && maximum >= 1 && maximum <= 9999 ? maximum : 0;
}

QString GetGenerationBackupName(const QString &line) { return Tools::Token(line, 1); }

QString GetGenerationBackupNameSize(const QString &line)
{
    const QString size = Tools::Token(line, 2);
    return size.isEmpty() ? QStringLiteral("0") : size;
}

// Carries the size of the old line over to the new name.
QString SetGenerationBackupName(const QString &line, const QString &name)
{
    return Quoted(name) + u' ' + Tools::Token(line, 2);
}

QString GenerationCurrentDateAndTime() { return Now().toString(QStringLiteral("yyyy-MM-dd_hh.mm")); }
QString GenerationDirectoryNameTemp() { return GenerationCurrentDateAndTime() + QStringLiteral(".Bak"); }

QString GenerationGetPartialBackupPath(const QString &root)
{
    QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names)
        if (IsPartialName(name))
            return name;
    return QString();
}

bool GenerationSave(const TStringList &list, const QString &root)
{
    // A control file already found in the root is overwritten under its own path; the default name
    // serves only when there is none.
    const QString existing = DirBkup::GenerationControlPath(root);
    const QString path = existing.isEmpty() ? Join(root, DirBkup::GenerationControlFileName) : existing;
    return StrngLst::SaveToFile(list, path, false);
}

QString GroupedSize(const QString &size)
{
    QString out;
    const int n = int(size.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in where the digits left are a multiple of three. For "1234567" that is at
        // i = 1 (6 left) and i = 4 (3 left); i > 0 keeps "123456" from starting with a comma.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += size[i];
    }
    return out;
}

// For example, 5 with the folders /data and /my docs gives: 5 /data "/my docs".
QString HeaderLine(int maximum, const QStringList &folders)
{
    QString line = QString::number(maximum);
    for (const QString &folder : folders)
        line += u' ' + Quoted(folder);
    return line;
}

bool GenerationEnable(TStringList &list, const QString &root)
{
    list.Clear();
    // A generation renamed with its control file and cut short by a kill is
    // finished or undone before the file is read, and a control file that a
    // killed run was writing goes.
    if (!root.isEmpty() && QFileInfo(root).isDir()) {
        SafeSave::RecoverFileSets(QDir::cleanPath(root));
        SafeSave::RemoveDeadRunTemps(root, DirBkup::GenerationControlFileName, false);
    }
    const QString path = DirBkup::GenerationControlPath(root);
    if (path.isEmpty())
        return false;
    const bool loaded = StrngLst::LoadFromFile(list, path, false);
    if (!loaded || list.Count() == 0) {
        list.Clear();
        return false;
    }
    // Lines without a folder on disk are dropped, going backwards so that a deletion does not
    // shift lines still to be checked. The empty name needs its own test, because joined to the
    // root it would give the root itself, which exists.
    for (int i = list.Count() - 1; i >= 1; --i) {
        const QString name = GetGenerationBackupName(list[i]);
        if (name.isEmpty() || !QFileInfo(Join(root, name)).isDir())
            list.Delete(i);
    }
    QStringList listed;
    for (int i = 1; i < list.Count(); ++i)
        listed << GetGenerationBackupName(list[i]);
    // Generation folders that the file does not list are taken in without a size. Adding them at
    // the end breaks the oldest-first order, hence the sort. These changes stay in memory until a
    // later save.
    QStringList adopted;
    for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (IsGenerationName(name) && !listed.contains(name))
            adopted << name;
    if (!adopted.isEmpty()) {
        for (const QString &name : adopted)
            list.Add(name);
        SortGenerations(list);
    }
    return true;
}

QStringList GenerationLoad(const TStringList &list)
{
    // Entry 0 is the newest generation, the same numbering that GetGenerationBackupPath expects in
    // itemIndex.
    QStringList entries;
    for (int i = list.Count() - 1; i >= 1; --i)
        entries << GetGenerationBackupName(list[i]) + u' ' + GroupedSize(Tools::Token(list[i], 2));
    return entries;
}

bool GenerationDel(TStringList &list, const QString &root, const TStatus &status)
{
    const int maximum = GetNumberOfGenerations(list);
    QElapsedTimer timer;
    timer.start();
    int looked = 0;
    // Starts at the last line but one, so the newest generation keeps its line even if its folder
    // is missing.
    for (int i = list.Count() - 2; i >= 1; --i) {
        const QString folder = Join(root, GetGenerationBackupName(list[i]));
        ++looked;
        if (status && timer.elapsed() > 1000) {
            timer.restart();
            status(QStringLiteral("Delete ") + folder + u' ' + QString::number(looked));
        }
        if (!QFileInfo(folder).isDir())
            list.Delete(i);
    }
    while (maximum > 0 && GenerationCount(list) > maximum)
        DeleteOldest(list, root);
    // The largest size among the older generations serves as the estimate of the space needed; the
    // newest is left out. With 400, 700 and a newest of 900, needed is 700. Without a usable size
    // there is no estimate, and no pruning for space.
    qint64 needed = 0;
    for (int i = 1; i < list.Count() - 1; ++i) {
        bool number = false;
        const qint64 size = GetGenerationBackupNameSize(list[i]).toLongLong(&number);
        if (number)
            needed = std::max(needed, size);
    }
    if (needed == 0)
        return false;
    const QString controlPath = DirBkup::GenerationControlPath(root);
    bool removed = false;
    // Deletes from the oldest on until the estimate fits, but keeps at least one generation. A
    // negative free space ends the loop, so nothing is deleted on an unknown value. The list is
    // saved after each deletion, so that the control file keeps pace with the disk.
    while (GenerationCount(list) > 1) {
        const qint64 free = IOLib::GetDiskFreeSpace(controlPath.isEmpty() ? root : controlPath);
        if (free < 0 || free >= needed)
            break;
        DeleteOldest(list, root);
        GenerationSave(list, root);
        removed = true;
    }
    return removed;
}

QString GenerationSetPath(TStringList &list, const QString &root, const TStatus &status)
{
    // Has three ways to a folder: continue a partial newest generation, take over the oldest one
    // when the maximum is reached, or start another. In each case the chosen generation ends up as
    // the last line, which is where GenerationUpdate looks for it.
    const int maximum = GetNumberOfGenerations(list);
    if (maximum == 0) {
        Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, Join(root, DirBkup::GenerationControlFileName));
        return QString();
    }
    if (GenerationCount(list) > maximum)
        GenerationDel(list, root, status);
    QString name;
    const QString newest = GenerationCount(list) > 0 ? GetGenerationBackupName(list[list.Count() - 1]) : QString();
    if (IsPartialName(newest)) {
        name = newest;
        if (!QFileInfo(Join(root, name)).isDir() && !IOLib::MakeDir(Join(root, name))) {
            Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, Join(root, name));
            return QString();
        }
    } else if (GenerationCount(list) >= maximum) {
        // With a maximum of 3 and 3 generations, the oldest folder is renamed to the new partial
        // name and its line moves from position 1 to the end, so the count stays 3. The folder
        // keeps its contents.
        name = GenerationDirectoryNameTemp();
        const QString oldest = GetGenerationBackupName(list[1]);
        const QString from = Join(root, oldest);
        const QString to = Join(root, name);
        // Only a generation's own folder is taken over; a failed take-over
        // stops the run before anything is written.
        if (!IsGenerationName(oldest) || !RenameFolder(from, to)) {
            RenameError(from, to);
            return QString();
        }
        const QString line = SetGenerationBackupName(list[1], name);
        list.Delete(1);
        list.Add(line);
    } else {
        // A partial folder left in the root is reused before a new one is made.
        name = GenerationGetPartialBackupPath(root);
        if (name.isEmpty()) {
            name = GenerationDirectoryNameTemp();
            if (!IOLib::MakeDir(Join(root, name))) {
                Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, Join(root, name));
                return QString();
            }
        }
        // If the folder is already listed, its line moves to the end with its size instead of
        // appearing twice.
        QString line = name;
        for (int i = list.Count() - 1; i >= 1; --i)
            if (GetGenerationBackupName(list[i]) == name) {
                line = list[i];
                list.Delete(i);
            }
        list.Add(line);
    }
    // Saved with the partial name still in place, so a run that is cut short can be recognised and
    // continued by the next one.
    GenerationSave(list, root);
    return Join(root, name);
}

bool GenerationUpdate(TStringList &list, const QString &root, qint64 size)
{
    if (GenerationCount(list) == 0)
        return false;
    const int newest = list.Count() - 1;
    const QString oldLine = list[newest];
    const QString oldName = GetGenerationBackupName(oldLine);
    const QString newName = GenerationCurrentDateAndTime();
    const QString from = Join(root, oldName);
    const QString to = Join(root, newName);
    // An unchanged name, as when the same minute is reached again, is no conflict; only the size
    // is then rewritten.
    if (oldName != newName && QFileInfo::exists(to)) {
        RenameError(from, to);
        return false;
    }
    // The generation's new name and the control file that lists it go in
    // as one set: a kill between the two would leave a generation the
    // control file does not name.
    list.Put(newest, newName + u' ' + QString::number(size));
    const QString existing = DirBkup::GenerationControlPath(root);
    const QString control = existing.isEmpty() ? Join(root, DirBkup::GenerationControlFileName) : existing;
    const QString written = SafeSave::TempNameBeside(control);
    SafeSave::TFileSet set(root);
    // The generation is not the set's own: undone, it keeps its old name.
    if (oldName != newName)
        set.AddExisting(from, to);
    set.Add(written, control);
    // The list goes to the temporary file first, and the commit is tried only if that succeeded.
    // On failure the temporary file is removed and the old line put back, so the list in memory
    // again matches the old folder name.
    if (!StrngLst::SaveToFile(list, written, false) || !set.Commit()) {
        QFile::remove(written);
        list.Put(newest, oldLine);
        RenameError(from, to);
        return false;
    }
    set.Finish();
    return true;
}

QString GetGenerationBackupPath(TStringList &list, const QString &root, bool &useLatest, int &itemIndex)
{
    const int count = GenerationCount(list);
    const QString newest = count > 0 ? GetGenerationBackupName(list[list.Count() - 1]) : QString();
    // A partial newest generation is continued as a new one, so that it gets
    // its final name at the end.
    if (count > 0 && !IsPartialName(newest) && newest.left(10) == GenerationCurrentDateAndTime().left(10)) {
        useLatest = true;
        itemIndex = 0;
    }
    if (useLatest) {
        if (count == 0 || IsPartialName(newest)) {
            itemIndex = -1;
            return GenerationSetPath(list, root, {});
        }
        itemIndex = 0;
        return Join(root, newest);
    }
    if (itemIndex >= 0 && itemIndex < count)
        return Join(root, GetGenerationBackupName(list[list.Count() - 1 - itemIndex]));
    itemIndex = -1;
    return GenerationSetPath(list, root, {});
}

bool CreateGenerationControlFile(const QString &root, int maximum, const QStringList &folders)
{
    // The same range that GetNumberOfGenerations accepts; a header outside it would read back as
    // 0, and GenerationSetPath would refuse to run.
    if (maximum < 1 || maximum > 9999)
        return false;
    TStringList list;
    list.Add(HeaderLine(maximum, folders));
    return GenerationSave(list, root);
}

} // namespace GenerationControl
