/*
 * Manages the saved desktops, line-based ".Usr" files in the Desktops folder of the user data
 * folder: choosing one at start-up, saving, locking, renaming, building the default and installing
 * ready-made ones. DesktopFile loads and stores the lines and the routines here edit them; the
 * first line holds the run number, the second the title. EnvDeskTopSave raises the run number with
 * each successful save, and ChooseStartupDesktop falls back on the highest one when neither the
 * daily nor the current desktop applies. Daily.DTP in the same folder holds a title and the date
 * it was last chosen. A lock is nothing more than a missing owner write permission on the file.
 */
#include "shell/Desktop.h"

#include "core/CommonScreen.h"
#include "core/FormScaling.h"
#include "core/IOLibSignal.h"
#include "core/MDialog.h"
#include "core/Initial.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "platform/FileApi.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "platform/FindFiles.h"
#include "platform/StringList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace Desktop {

using DesktopFile::LoadDesktopLines;
using DesktopFile::SaveDesktopLines;

namespace {

bool g_loading = false;

const QString UsrExtension = QStringLiteral(".Usr");
const QString DailyName = QStringLiteral("Daily.DTP");
const QString TemplateName = QStringLiteral("Desktop.Idt");

// The desktop files of a folder in listing order (by name, ordinal), the
// way every routine here walks them.
QStringList DesktopFiles(const QString &folder)
{
    // The patterns name three spellings of the extension for file systems that tell case apart; a
    // file matched by more than one of them is reduced to one entry below.
    QDir dir(folder);
    QStringList names = Platform::EntryList(dir, {QStringLiteral("*.Usr"), QStringLiteral("*.usr"), QStringLiteral("*.USR")},
                                                QDir::Files | QDir::Hidden, QDir::Name);
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    QStringList paths;
    for (const QString &name : names)
        if (IsValidDeskTopFileName(name))
            paths << dir.filePath(name);
    return paths;
}

// Writes Lines over Path keeping Path's modification time.
bool SaveKeepingDate(const QString &path, const QStringList &lines)
{
    // Read before the save, which gives the file a new modification time.
    const QDateTime modified = QFileInfo(path).lastModified();
    if (!SaveDesktopLines(path, lines))
        return false;
    QFile file(path);
    // ReadWrite, because opening with WriteOnly alone would truncate the file just saved. A date
    // that can't be put back is not a failure: the lines are saved and the result stays true.
    if (modified.isValid() && file.open(QIODevice::ReadWrite))
        file.setFileTime(modified, QFileDevice::FileModificationTime);
    return true;
}

QString StampOf(const QDateTime &time) { return time.toString(QStringLiteral("yy-MM-dd hh.ss")); }

} // namespace

// ---------------------------------------------------------------- names

QString GetDeskTopPath() { return KyvTypes::UDPath + QStringLiteral("Desktops/"); }

// Appends ".Usr" unless the name already ends with it in any case, so titles and file names can
// both be passed: "Study" and "Study.Usr" give the same path. Daily.DTP keeps its own extension.
QString GetDeskTopPathAndFileName(const QString &name)
{
    if (name.endsWith(UsrExtension, Qt::CaseInsensitive) || name == DailyName || name == QLatin1String("*.Usr"))
        return GetDeskTopPath() + name;
    return GetDeskTopPath() + name + UsrExtension;
}

// Looks at the file name alone, not at the folder or the content. The template Desktop.Idt counts
// as valid too, although DesktopFiles never lists it because its patterns ask for ".Usr".
bool IsValidDeskTopFileName(const QString &name)
{
    const QString file = QFileInfo(name).fileName();
    return file.endsWith(UsrExtension, Qt::CaseInsensitive) || file.compare(TemplateName, Qt::CaseInsensitive) == 0;
}

bool IsDesktopArchive(const QString &name) { return name.compare(QLatin1String("Desktops"), Qt::CaseInsensitive) == 0; }

// Takes the application title up to its first "-", trimmed: "Alpha - Beta" gives "Alpha DeskTop".
// A title without a dash is used whole.
QString EnvDeskTopDefaults()
{
    const QString title = Initial::ApplicationTitle();
    const int dash = title.indexOf(QLatin1Char('-'));
    return (dash < 0 ? title : title.left(dash)).trimmed() + QStringLiteral(" DeskTop");
}

bool IsDefaultDesktop(const QString &title) { return title == EnvDeskTopDefaults(); }

// Cuts off the last extension only, so dots inside a title survive: "John 3.16.Usr" gives "John
// 3.16".
QString TitleOf(const QString &path) { return QFileInfo(path).completeBaseName(); }

// --------------------------------------------------------- run numbers

int32_t EnvDeskTopTitle(const QString &path, QString &title)
{
    // Set before any check, so the caller has a title even when the result is -1.
    title = TitleOf(path);
    if (!IsValidDeskTopFileName(path))
        return -1;
    QStringList lines;
    if (!LoadDesktopLines(path, lines, true))
        return -1;
    const int32_t run = DesktopFile::RunNumberOf(lines);
    // A file that loads but has no run number is reported and left on disk; the negative result
    // makes ChooseStartupDesktop pass over it.
    if (run < 0) {
        WinSys::StartupLog(QStringLiteral("Env.EnvDeskTopTitle: Damaged Desktop: ") + path + QStringLiteral(" Line 1"));
        IOLib::SignalContinue(QStringLiteral("Env.EnvDeskTopTitle: Damaged Desktop: ") + path +
                              QStringLiteral(" (line 1: no run number). The file is kept."));
    }
    return run;
}

// Picks the desktop in three steps: the daily one if it has not been chosen today, then the
// current one, then the one with the highest run number. Only desktops with a readable run number
// are candidates, so a damaged file is not picked even when it is named as daily or current. With
// no candidates the title stays empty and the run number is 0.
TStartupChoice ChooseStartupDesktop(bool daily, const QString &current, const QDate &today)
{
    struct TCandidate {
        QString Title;
        int32_t Run;
    };
    QList<TCandidate> candidates;
    for (const QString &path : DesktopFiles(GetDeskTopPath())) {
        QString title;
        const int32_t run = EnvDeskTopTitle(path, title);
        if (run >= 0)
            candidates.append({title, run});
    }
    TStartupChoice choice;
    if (daily) {
        QString title, date;
        const QString todayText = today.isValid() ? today.toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("0000/00/00");
        // The stored date limits the daily desktop to one opening a day: a second start on the
        // same date skips this block and goes on with the current desktop.
        if (ReadDailyDesktop(title, date) && date != todayText) {
            // The new date is stored before the desktop is looked up. If it can't be written, the
            // daily file is removed, since its old date would bring the daily desktop up again at
            // each start today.
            if (!WriteDailyDesktop(title, todayText))
                QFile::remove(DailyDesktopPath());
            if (QFile::exists(GetDeskTopPathAndFileName(title))) {
                // The title is taken from the candidate, so it has the spelling of the file name
                // rather than that of Daily.DTP. If the file exists but is no candidate, nothing
                // is chosen here and the later steps decide.
                for (const TCandidate &c : candidates)
                    if (c.Title.compare(title, Qt::CaseInsensitive) == 0) {
                        choice.Title = c.Title;
                        choice.Daily = true;
                    }
            } else {
                // The named desktop is gone, so the daily setting is dropped with it.
                QFile::remove(DailyDesktopPath());
            }
        }
    }
    if (choice.Title.isEmpty() && !current.isEmpty())
        for (const TCandidate &c : candidates)
            if (c.Title.compare(current, Qt::CaseInsensitive) == 0)
                choice.Title = c.Title;
    QString highest;
    int32_t best = -1;
    // ">=" lets the later name win a tie: with A at 5, B at 7 and C at 7, C is chosen.
    for (const TCandidate &c : candidates)
        if (c.Run >= best) {
            best = c.Run;
            highest = c.Title;
        }
    // The highest number among all candidates, not that of the chosen desktop; max turns the
    // starting -1 into 0 when there are none.
    choice.RunNumber = std::max(best, 0);
    if (choice.Title.isEmpty())
        choice.Title = highest;
    return choice;
}

// ----------------------------------------------------------------- daily

QString DailyDesktopPath() { return GetDeskTopPath() + DailyName; }

// The first line is the title and the second the date. A missing second line gives an empty date,
// which differs from any day and so counts as not yet chosen today. Without a file, or with an
// empty one, both arguments stay untouched.
bool ReadDailyDesktop(QString &title, QString &date)
{
    QStringList lines;
    if (!LoadDesktopLines(DailyDesktopPath(), lines) || lines.isEmpty())
        return false;
    title = lines.value(0);
    date = lines.value(1);
    return true;
}

bool WriteDailyDesktop(const QString &title, const QString &date)
{
    QDir().mkpath(GetDeskTopPath());
    return SaveDesktopLines(DailyDesktopPath(), {title, date});
}

// Compares without regard to case, as ChooseStartupDesktop does; false when no daily desktop is
// set.
bool IsDailyDesktop(const QString &title)
{
    QString daily, date;
    return ReadDailyDesktop(daily, date) && daily.compare(title, Qt::CaseInsensitive) == 0;
}

// ----------------------------------------------------------------- locks

bool IsDesktopLocked(const QString &path)
{
    // A file that does not exist is not locked, so a first save under a new name passes this test.
    const QFileInfo info(path);
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

bool SetDesktopLocked(const QString &path, bool locked)
{
    QFile::Permissions permissions = QFileInfo(path).permissions();
    // Locking takes the write permission from everyone, but unlocking gives it back to owner and
    // user only. A group or others that could write before the lock don't regain that here.
    if (locked)
        permissions &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther);
    else
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(path, permissions);
}

// ------------------------------------------------------ saving, renaming

namespace {

const QString FirewallNote = QStringLiteral(" likely blocked by your firewall or virus protector program.");

// What follows a failed save's text: a file held open by another program (a
// virus protector scanning it) is the firewall's note; any other cause is
// what the file system said (a full disk, a read-only disk, no permission).
QString CauseOf(const QString &path, int code)
{
    if (code == Platform::WinError::SharingViolation)
        return FirewallNote;
    return QStringLiteral(". ") + StrngLst::SaveFailureCause(path, code);
}

// The one report of a rename that could not write File: the desktop keeps
// its old name.
bool RenameRefused(const QString &oldTitle, const QString &file, int code)
{
    // Returns false so that a caller can report and leave in one statement; the code is passed in
    // because later file calls may replace the last error.
    IOLib::SignalContinue(QStringLiteral("The desktop <") + oldTitle + QStringLiteral("> was not renamed: <") + file +
                          QStringLiteral("> could not be written. ") + StrngLst::SaveFailureCause(file, code));
    return false;
}

// Writes the steps to a new file beside Path and renames it over Path; the
// old file stays whole until the rename. 0 when saved, -1 when the new file
// could not be made, else the step whose write failed (6: the end). Code:
// the file layer's error of the failure.
int WriteInSteps(const QString &path, const QList<DesktopFile::TWriteStep> &steps, int &code)
{
    QStringList all;
    for (const DesktopFile::TWriteStep &step : steps)
        all << step.Lines;
    // One encoding for the whole file, as a file written at once would have.
    const bool unicode = UniCode::IsUnicode(all);
    // The temporary file lies in the folder of the target, so putting it in place needs no copy
    // across volumes.
    const QString temp = SafeSave::TempNameBeside(path);
    const Platform::FileHandle handle = Platform::OpenFile(temp, Platform::FileAccess::Write,
                                                           Platform::FileShare::Exclusive,
                                                           Platform::FileDisposition::CreateAlways);
    if (handle == Platform::kInvalidHandle) {
        code = Platform::GetLastError();
        return -1;
    }
    int failed = 0;
    bool first = true;
    for (const DesktopFile::TWriteStep &step : steps) {
        TStringList lines;
        lines.SetLines(step.Lines);
        // Latin-1 unless some line of the whole desktop needs Unicode; then each step is written
        // as UTF-8, and the byte order mark goes before the first step alone.
        QByteArray bytes = unicode ? lines.Text().toUtf8() : lines.Text().toLatin1();
        if (unicode && first)
            bytes.prepend("\xEF\xBB\xBF");
        first = false;
        // Writes in blocks of at most kWriteBlock bytes. A short count is a failure as much as an
        // error is, and the step's number is kept for the message to the user.
        for (qsizetype at = 0; at < bytes.size() && !failed; at += SafeSave::kWriteBlock) {
            const qint64 count = qMin<qint64>(SafeSave::kWriteBlock, bytes.size() - at);
            if (Platform::WriteFile(handle, bytes.constData() + at, count) != count)
                failed = step.Step;
        }
        if (failed)
            break;
    }
    // Flushed before the swap, so that a disk error shows up while the old file is still in place.
    if (!failed && !Platform::FlushFile(handle))
        failed = 6;
    // Taken before CloseFile can replace it. An error on closing counts only if nothing failed
    // earlier, so the first cause is the one reported.
    code = Platform::GetLastError();
    if (!Platform::CloseFile(handle) && !failed) {
        failed = 6;
        code = Platform::GetLastError();
    }
    // The target has not been touched so far; dropping the new file leaves the old desktop as it
    // was.
    if (failed) {
        Platform::DeleteFile(temp);
        return failed;
    }
    if (SafeSave::SwapIntoPlace(temp, path))
        return 0;
    code = Platform::GetLastError();
    return 6;
}

} // namespace

// Saves Desktop under Path and reports a failure itself, so a caller needs only the result. A
// locked desktop is refused before anything is written, and the folder is created and tested for
// write access first.
bool EnvDeskTopSave(const QString &path, DesktopFile::TDesktop &desktop)
{
    if (IsDesktopLocked(path)) {
        Msgs::ErrMsgRtn(Msgs::ErrorDesktopLocked, path);
        return false;
    }
    const QString folder = QFileInfo(path).absolutePath();
    QDir().mkpath(folder);
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir() || !folderInfo.isWritable()) {
        WinSys::StartupLog(QStringLiteral("Unable to Save Desktop (Access/Rights) <") + path + QStringLiteral(">"));
        IOLib::SignalContinue(QStringLiteral("Unable to Save Desktop <") + folder + QStringLiteral(">"));
        return false;
    }
    // The number is raised before writing because it is part of the written lines, and put back on
    // failure: 7 is saved as 8, but a failed save leaves 7 in memory, matching the file that is
    // still on disk.
    const int32_t previous = desktop.RunNumber;
    desktop.RunNumber = previous + 1;
    int code = 0;
    const int status = WriteInSteps(path, DesktopFile::WriteDesktopSteps(desktop), code);
    if (status == 0)
        return true;
    desktop.RunNumber = previous;
    const QString cause = CauseOf(path, code);
    // A negative status means the new file could not be made at all; a positive one is the step
    // that failed and is shown as Status(n).
    if (status < 0) {
        if (code == Platform::WinError::SharingViolation)
            WinSys::StartupLog(QStringLiteral("Unable to update Desktop (Virus Program) <") + path + QStringLiteral(">"));
        IOLib::SignalContinue(QStringLiteral("Unable to update <") + path + QStringLiteral("> Update") + cause);
    } else {
        if (code == Platform::WinError::SharingViolation)
            WinSys::StartupLog(QStringLiteral("Unable to Save Desktop (Virus Program) <") + path + QStringLiteral(">"));
        IOLib::SignalContinue(QStringLiteral("Unable to save <") + path + QStringLiteral("> Status(") +
                              QString::number(status) + QStringLiteral(") Save") + cause);
    }
    return false;
}

bool EnvDeskTopSetTitle(const QString &path, const QString &title)
{
    QStringList lines;
    // The title belongs on the second line, so a shorter file is refused rather than extended.
    if (!LoadDesktopLines(path, lines) || lines.size() < 2)
        return false;
    lines[1] = QStringLiteral("DeskTop=") + title;
    return SaveDesktopLines(path, lines);
}

bool DesktopRename(const QString &oldTitle, const QString &newTitle)
{
    const QString from = GetDeskTopPathAndFileName(oldTitle);
    const QString to = GetDeskTopPathAndFileName(newTitle);
    // A rename onto another desktop fails instead of overwriting it.
    if (QFile::exists(to) || !QFileInfo(from).isFile()) {
        Msgs::ErrMsgRtn(Msgs::ErrorDesktopNameAlreadyExists, newTitle);
        return false;
    }
    // The desktop under its new name with the new title inside it, the old
    // file's removal and the daily desktop naming the new title are one set
    // (its journal in the user data folder, which the start looks at): a
    // kill leaves the old desktop or the renamed one, never both or none.
    SafeSave::TFileSet set(KyvTypes::UDPath);
    QStringList temps;
    // Common way out of a failed rename. The error code is fetched first, as removing the
    // temporary files may change it; then the files written so far are cleared away and the user
    // is told.
    const auto refused = [&](const QString &file) {
        const int code = Platform::GetLastError();
        for (const QString &temp : std::as_const(temps))
            QFile::remove(temp);
        return RenameRefused(oldTitle, file, code);
    };
    // A new file is written whole and as it stands (a save of its own would
    // put a temporary file of the temporary file beside it).
    const auto writeBeside = [&](const QString &target, const QStringList &lines) {
        const QString temp = SafeSave::TempNameBeside(target);
        TStringList list;
        list.SetLines(lines);
        if (!SafeSave::WriteNewFile(temp, StrngLst::EncodeLines(list)))
            return QString();
        temps << temp;
        return temp;
    };
    QStringList lines;
    if (LoadDesktopLines(from, lines) && lines.size() >= 2) {
        lines[1] = QStringLiteral("DeskTop=") + newTitle;
        const QString temp = writeBeside(to, lines);
        if (temp.isEmpty())
            return refused(to);
        // The new file takes over the permissions of the old one, so a locked desktop stays locked
        // under its new name.
        SafeSave::TakePermissions(from, temp);
        set.Add(temp, to);
        // The empty source stands for the removal of the old file, as part of the same set.
        set.Add(QString(), from);
    } else {
        // A file without a title line keeps its bytes under the new name.
        set.AddExisting(from, to);
    }
    const QString dailyPath = DailyDesktopPath();
    QStringList daily;
    // The daily file is rewritten only if it has exactly two lines and names the old title in the
    // same case. Its date is kept, so a rename does not make the daily desktop come up a second
    // time today.
    if (LoadDesktopLines(dailyPath, daily) && daily.size() == 2 && daily[0] == oldTitle) {
        const QString temp = writeBeside(dailyPath, {newTitle, daily[1]});
        if (temp.isEmpty())
            return refused(dailyPath);
        set.Add(temp, dailyPath);
    }
    // Up to this call the work has gone into temporary files, so a refusal leaves the old desktop
    // under its old name. Finish comes after a successful Commit only.
    if (!set.Commit())
        return refused(to);
    set.Finish();
    return true;
}

// Meant to be called for a list of names: it acts on the entry equal to the old file name and
// answers false for others. Folder and extension are stripped, as DesktopRename works with titles.
bool RenameDesktop(const QString &name, const QString &oldFileName, const QString &newFileName)
{
    if (name != oldFileName)
        return false;
    return DesktopRename(TitleOf(oldFileName), TitleOf(newFileName));
}

namespace {

// Value with every whole item equal to Old replaced; items are separated by
// blanks or "\" and the separators are kept as they are.
QString RenameItems(const QString &value, const QString &oldName, const QString &newName)
{
    QString result;
    QString item;
    // Ends the current item: a whole match is replaced, anything else is copied. With "MHC"
    // renamed to "New", "Notes\MHC MHCX" becomes "Notes\New MHCX".
    auto flush = [&] {
        result += item == oldName ? newName : item;
        item.clear();
    };
    for (const QChar c : value) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\\')) {
            flush();
            result += c;
        } else {
            item += c;
        }
    }
    // The last item has no separator after it and would be lost without this call.
    flush();
    return result;
}

} // namespace

// Prepares a module rename in the desktops without changing one of them: each affected file gets a
// new version beside it, and the pair {new file, desktop} is added to staged for the caller to put
// in place. A desktop that can't be read or written is reported and makes the result false, but
// the others are still staged, so staged can hold entries even then.
bool StageModuleNameInDesktops(const QString &oldName, const QString &newName,
                               QList<QPair<QString, QString>> &staged)
{
    bool ok = true;
    // An empty old name would match the empty item between two adjacent separators, and
    // RenameItems would insert the new name there.
    if (oldName.isEmpty())
        return ok;
    for (const QString &path : DesktopFiles(GetDeskTopPath())) {
        QStringList lines;
        if (!LoadDesktopLines(path, lines)) {
            IOLib::SignalContinue(QStringLiteral("Desktop.RenameModuleNameInDesktops Desktop not found <") + path + QStringLiteral(">"));
            ok = false;
            continue;
        }
        bool changed = false;
        for (QString &line : lines) {
            // Only the text after the first "=" is searched, so keys and section headings stay as
            // they are even if they contain the module's name.
            const int eq = line.indexOf(QLatin1Char('='));
            if (eq < 0)
                continue;
            const QString value = line.mid(eq + 1);
            const QString renamed = RenameItems(value, oldName, newName);
            if (renamed != value) {
                line = line.left(eq + 1) + renamed;
                changed = true;
            }
        }
        // Desktops that don't mention the module get no new file and keep their date.
        if (!changed)
            continue;
        const QString temp = SafeSave::TempNameBeside(path);
        if (!SaveDesktopLines(temp, lines)) {
            QFile::remove(temp);
            IOLib::SignalContinue(QStringLiteral("Desktop.RenameModuleNameInDesktops Desktop not updated <") + path + QStringLiteral(">"));
            ok = false;
            continue;
        }
        // Carries a lock over to the new version, which would otherwise replace a read-only
        // desktop with a writable one.
        SafeSave::TakePermissions(path, temp);
        staged.append({temp, path});
    }
    return ok;
}

// Builds a free name beside Path from its title and modification time. If that name is taken, "
// (2)", " (3)" and so on are tried before the extension. Nothing is renamed here.
QString StampedName(const QString &path)
{
    const QFileInfo info(path);
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char(' ') +
                         StampOf(info.lastModified());
    QString candidate = base + UsrExtension;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = base + QStringLiteral(" (%1)").arg(n) + UsrExtension;
    return candidate;
}

// --------------------------------------------------------- the default

const std::array<QString, 6> CommentarySubstitutes = {
    QStringLiteral("MHC"), QStringLiteral("JFB"), QStringLiteral("Barnes"),
    QStringLiteral("Clarke"), QStringLiteral("Gill"), QStringLiteral("Wesley")};

// Returns the index of the first line that contains Text anywhere, in the same case, or -1. With
// required set, a missing text is also signalled as a corrupted default desktop.
int FindString(const QStringList &lines, const QString &text, bool required)
{
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    if (required)
        IOLib::Signal(QStringLiteral("Desktop:FindString. Corrupted Default Desktop: Keyword: <") + text +
                      QStringLiteral("> missing. Reinstall program.") + Msgs::ReportMessage(QString()));
    return -1;
}

// Turns template lines into a first-use desktop, in memory only: run number 1, a fixed title, the
// first-time mark, devotionals reset, no topic stack and icon size 16. The lines searched for with
// required set must be in the template.
void DefaultDesktopSettings(QStringList &lines)
{
    DesktopFile::EnvDeskTopSetRunNumber(lines, 1);
    lines[FindString(lines, QStringLiteral("DeskTop="), true)] = QStringLiteral("DeskTop=Valdrune Desktop");
    // The mark is inserted once, before the DefaultNotes line, so calling this again on the same
    // lines does not add a second one.
    if (FindString(lines, QStringLiteral("FirstTime=Y"), false) < 0)
        lines.insert(FindString(lines, QStringLiteral("DefaultNotes="), true), QStringLiteral("FirstTime=Y"));
    // The line after a devotional's NotePtr is overwritten without a look at its content, so the
    // template must keep the note number directly below the pointer. The bound i + 1 skips a
    // pointer on the last line.
    for (const QString &devotional : {QStringLiteral("NotePtr=Spurgeon_MorningEvening"), QStringLiteral("NotePtr=Spurgeon_MananaTardeEsp")})
        for (int i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].contains(devotional))
                lines[i + 1] = QStringLiteral("NoteNmbr=$");
    // Removes the section's heading and its lines up to the next "[" or the end. The index stays
    // put after a removal because the following line has moved into its place; this way repeated
    // sections go too.
    for (int i = 0; i < lines.size();) {
        if (lines[i] != QLatin1String("[Mdi Topic Stack]")) {
            ++i;
            continue;
        }
        lines.removeAt(i);
        while (i < lines.size() && !lines[i].startsWith(QLatin1Char('[')))
            lines.removeAt(i);
    }
    const int icon = FindString(lines, QStringLiteral("IconSize="), false);
    if (icon >= 0)
        lines[icon] = QStringLiteral("IconSize=16");
    else
        lines << QStringLiteral("IconSize=16");
}

// Gives the editor the lower half of the height. An odd pixel goes to the editor, so top and
// height add up again: 601 gives a top of 300 and a height of 301.
void DefaultEditorSize(QStringList &lines, int height)
{
    const int top = height / 2;
    lines[FindString(lines, QStringLiteral("EditorTop="), true)] = QStringLiteral("EditorTop=") + QString::number(top);
    lines[FindString(lines, QStringLiteral("EditorHeight="), true)] =
        QStringLiteral("EditorHeight=") + QString::number(height - top);
}

// Tries the template of the language first. If it can't be read, the shipped Desktop.Idt is
// renamed to that name and read from there, so later calls find it at once.
bool ReadDefaultTemplate(const QString &language, QStringList &lines)
{
    const QString named = KyvTypes::HDPath + QStringLiteral("Desktop.") + language;
    const QString shipped = KyvTypes::HDPath + TemplateName;
    bool read = LoadDesktopLines(named, lines, true);
    if (!read && QFile::rename(shipped, named))
        read = LoadDesktopLines(named, lines, true);
    // Reached when the rename failed, for instance in a folder without write access or because the
    // named file exists but can't be read; the shipped template is then read where it is.
    if (!read)
        read = LoadDesktopLines(shipped, lines, true);
    if (!read)
        IOLib::SignalContinue(QStringLiteral("Desktop.RestoreDefaultDesktop: Default Desktop NOT found: ") + named);
    return read;
}

// Replaces the first line that points to the first commentary of the list, and no later one. The
// list is tried in order: if MHC is not active but JFB is, the line becomes "NotePtr=JFB". If none
// is active, the fallback is used, and with an empty fallback the line stays.
void SubstituteCommentary(QStringList &lines, const std::function<bool(const QString &)> &isActive,
                          const QString &fallbackNotes)
{
    const QString first = QStringLiteral("NotePtr=") + CommentarySubstitutes[0];
    for (QString &line : lines) {
        if (line.compare(first, Qt::CaseInsensitive) != 0)
            continue;
        for (const QString &module : CommentarySubstitutes)
            if (isActive(module)) {
                line = QStringLiteral("NotePtr=") + module;
                return;
            }
        if (!fallbackNotes.isEmpty())
            line = QStringLiteral("NotePtr=") + fallbackNotes;
        return;
    }
}

// Builds the default desktop from the template and returns its path, or an empty string if the
// template can't be read or the file can't be saved. Template clean-up, settings, sizes and the
// commentary are applied to the lines in memory, and the file is written once they are complete.
QString BuildDefaultDesktopFile(const QString &language, bool keepExisting, int childAreaHeight,
                                const std::function<bool(const QString &)> &isActive, const QString &fallbackNotes)
{
    QDir().mkpath(GetDeskTopPath());
    QStringList lines;
    if (!ReadDefaultTemplate(language, lines))
        return QString();
    DesktopFile::DeleteObsoleteItems(lines);
    DefaultDesktopSettings(lines);
    DefaultEditorSize(lines, childAreaHeight);
    // Searches the leading "key=value" lines only and stops at the first line without "=". The 16
    // characters are the length of "DictionaryWidth=", so left(16) keeps the key as spelled and
    // the number behind it is scaled; a value that is no number is left alone.
    for (QString &line : lines) {
        if (!line.contains(QLatin1Char('=')))
            break;
        if (line.left(16).compare(QLatin1String("DictionaryWidth="), Qt::CaseInsensitive) == 0) {
            if (const auto width = DesktopFile::EnvNumber(line))
                line = line.left(16) + QString::number(FormScaling::ScaleForMonitor(*width));
            break;
        }
    }
    SubstituteCommentary(lines, isActive, fallbackNotes);
    const QString title = EnvDeskTopDefaults();
    const QString path = GetDeskTopPathAndFileName(title);
    // The user's present default desktop is moved to a stamped name instead of being overwritten.
    // A lock moves along with it, so after a successful rename the test below finds no file and
    // the new desktop is written.
    if (keepExisting && QFile::exists(path)) {
        const QString kept = StampedName(path);
        if (QFile::rename(path, kept))
            Msgs::MessageBox(QStringLiteral("Current Desktop <") + path + QStringLiteral("> Renamed to <") + kept +
                                 QStringLiteral("> Press F6 to load it"),
                             MDialog::mtInformation, MDialog::TMsgDlgButtons{MDialog::mbOK}, QStringLiteral("Desktop Install"));
    }
    if (IsDesktopLocked(path)) {
        // A locked desktop is never written, the default one included: it is
        // used as it stands.
        Msgs::ErrMsgRtn(Msgs::ErrorDesktopLocked, path);
        return path;
    }
    if (!SaveDesktopLines(path, lines)) {
        IOLib::SignalContinue(QStringLiteral("Desktop.RestoreDefaultDesktop: Default Desktop NOT saved: ") + path);
        return QString();
    }
    // Puts the title derived from the application's name in place of the fixed one set by
    // DefaultDesktopSettings, so the title inside agrees with the file name.
    EnvDeskTopSetTitle(path, title);
    return path;
}

// ---------------------------------------------------------- housekeeping

bool DeleteObsoleteItemsInDesktops(const QString &folder)
{
    bool any = false;
    // The order of the conditions matters: a desktop is saved only if it was read and
    // DeleteObsoleteItems reported a change. The date is kept, so this housekeeping does not make
    // old desktops look recently used.
    for (const QString &path : DesktopFiles(folder)) {
        QStringList lines;
        if (LoadDesktopLines(path, lines) && DesktopFile::DeleteObsoleteItems(lines) && SaveKeepingDate(path, lines))
            any = true;
    }
    return any;
}

// Removes each desktop listed in the folder, whatever its title, so the caller must pass a folder
// whose desktops may all go.
void DeleteDefaultDesktops(const QString &folder)
{
    for (const QString &path : DesktopFiles(folder)) {
        // Lifts a lock first, because some systems refuse to delete a read-only file.
        QFile::setPermissions(path, QFileInfo(path).permissions() | QFileDevice::WriteOwner);
        WinSys::StartupLog(QStringLiteral("Desktop.CleanupDefaultDesktops Desktop <") + path + QStringLiteral(">"));
        QFile::remove(path);
    }
}

// Collects what follows "NotePtr=" (8 characters) at the start of a line, each module once and
// sorted by character code. An empty pointer gives an empty name in the list.
QStringList GetRequiredModulesInDeskTop(const QStringList &lines)
{
    QStringList modules;
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("NotePtr=")))
            modules << line.mid(8);
    modules.removeDuplicates();
    std::sort(modules.begin(), modules.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    return modules;
}

// Uses the program's own folder as the source and the module table as the test for known modules;
// the other overload does the work and takes both from its caller.
void InstallSpecialDesktops()
{
    InstallSpecialDesktops(KyvTypes::HDPath, [](const QString &module) {
        return BibleFil::TModuleLookup(module, BibleFil::TModuleLookup::AnyEntry).Found();
    });
}

// Copies ready-made desktops from source to the user's folder. One is installed only if the user
// has none of that name and isKnown accepts every module it points to; a desktop without modules
// passes. Each outcome but an unreadable source file is logged, and one skipped file does not stop
// the rest.
void InstallSpecialDesktops(const QString &source, const std::function<bool(const QString &)> &isKnown)
{
    const QString obsolete = QStringLiteral("KYV-Analytical Bible.usr");
    QFile::remove(QDir(source).filePath(obsolete));
    QFile::remove(GetDeskTopPath() + obsolete);
    WinSys::StartupLog(QStringLiteral("Desktop.InstallSpecialDesktops: Pattern <") + QDir(source).filePath(QStringLiteral("*.Usr")) +
                       QStringLiteral(">"));
    QDir().mkpath(GetDeskTopPath());
    for (const QString &from : DesktopFiles(source)) {
        const QString name = QFileInfo(from).fileName();
        const QString target = GetDeskTopPath() + name;
        // These names are removed at both ends, so a copy installed earlier disappears from the
        // user's folder as well.
        if (name.contains(QLatin1String("Spuregon")) || name.contains(QLatin1String("3363"))) {
            QFile::remove(from);
            QFile::remove(target);
            WinSys::StartupLog(QStringLiteral("Desktop.InstallSpecialDesktops: Obsolete File Deleted  <") + name + QStringLiteral(">"));
            continue;
        }
        // Any existing file wins, without a comparison of dates or contents, so the user's changes
        // to an installed desktop are kept.
        if (QFile::exists(target)) {
            WinSys::StartupLog(QStringLiteral("Desktop.InstallSpecialDesktops: Existing file is newer and not replaced  <") + target +
                               QStringLiteral(">"));
            continue;
        }
        QStringList lines;
        if (!LoadDesktopLines(from, lines))
            continue;
        DesktopFile::DeleteObsoleteItems(lines);
        const QStringList required = GetRequiredModulesInDeskTop(lines);
        if (!std::all_of(required.begin(), required.end(), isKnown)) {
            WinSys::StartupLog(QStringLiteral("Desktop.InstallSpecialDesktops: Required Module required for Desktop <") + from +
                               QStringLiteral("> do not exist <") + required.join(QLatin1Char(' ')) + QStringLiteral(">"));
            continue;
        }
        // Starts at 1, so a desktop the user has saved since ranks above it when
        // ChooseStartupDesktop looks for the highest run number.
        DesktopFile::EnvDeskTopSetRunNumber(lines, 1);
        if (SaveDesktopLines(target, lines)) {
            QFile file(target);
            // The copy gets the date of its source instead of the time of installation.
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(QFileInfo(from).lastModified(), QFileDevice::FileModificationTime);
            WinSys::StartupLog(QStringLiteral("Desktop.InstallSpecialDesktops: Installing from <") + from + QStringLiteral("> to <") +
                               target + QStringLiteral(">"));
        } else {
            WinSys::StartupLog(QStringLiteral("Desktop.InstallSpecialDesktops: Copy failed for <") + from + QStringLiteral("> to <") +
                               target + QStringLiteral(">"));
        }
    }
}

// ------------------------------------------------------------ list texts

bool TimeStampMarks = false;

// Puts the creation time before the title for display, if the marks are switched on. Where the
// file system gives no creation time the modification time is used, and a desktop without a file
// shows "00000000".
QString TimeStampAdd(const QString &title)
{
    if (!TimeStampMarks)
        return title;
    const QFileInfo info(GetDeskTopPathAndFileName(title));
    const QDateTime born = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
    const QString stamp = born.isValid() ? born.toString(QStringLiteral("yyyy/MM/dd hh:mm")) : QStringLiteral("00000000");
    return QStringLiteral("\u00AB") + stamp + QStringLiteral("\u00BB ") + title;
}

// Undoes TimeStampAdd by cutting after the first closing mark and its blank, so "«2024/03/05
// 14:30» Study" gives "Study". Text without a mark is only trimmed, so it can be called whether or
// not marks are on.
QString TimeStampDelete(const QString &text)
{
    const int mark = text.indexOf(QStringLiteral("\u00BB "));
    return (mark >= 1 ? text.mid(mark + 2) : text).trimmed();
}

bool IsDesktopLoading() { return g_loading; }
void SetDesktopLoading(bool loading) { g_loading = loading; }

// ------------------------------ devotionals, developer paths, the recorder

bool GetTodaysReadingForDevotional(const QString &module, QString &number, const QDate &today)
{
    // Cleared first, so an unknown module, the one case that returns false, leaves an empty
    // number. A missing entry for the day is reported and answered with reading "1" and true.
    number.clear();
    TNoteType noteType;
    TNotePtr notePtr;
    int indexNote;
    {
        const BibleFil::TModuleLookup entry(module, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return false;
        // What NoteRead needs is kept in locals, because the lookup entry ends with this block.
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
        indexNote = entry->GetModuleIndex();
    }
    // "/" whatever the locale's date separator.
    const QString day = QString::asprintf("%02d/%02d", today.month(), today.day());
    TStringList lines;
    if (DLLNotes::NoteRead(noteType, notePtr, indexNote, lines))
        for (int i = 0; i < lines.Count(); ++i)
            if (lines[i].contains(day)) {
                // The reading is the first word of the line that contains the day: on 5 March, "64
                // 03/05" gives "64". The first matching line is used.
                number = lines[i].trimmed().section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
                return true;
            }
    IOLib::SignalContinue(QStringLiteral("Default Desktop Module ") + module +
                          QStringLiteral("Does not have daily index entry for ") + day);
    number = QStringLiteral("1");
    return true;
}

// Replaces the old path prefix wherever it occurs in the lines, not just at the start of a value.
// An empty prefix on either side leaves the lines alone.
void FixPaths(QStringList &lines, const QString &oldPrefix, const QString &newPrefix)
{
    if (oldPrefix.isEmpty() || newPrefix.isEmpty())
        return;
    QStringList olds{oldPrefix};
    // A drive letter may have been stored in either case, so "C:\Data" is also searched as
    // "c:\Data". The rest of the path must match in case.
    if (oldPrefix.size() >= 2 && oldPrefix[1] == u':' && oldPrefix[0].isLetter()) {
        QString other = oldPrefix;
        other[0] = oldPrefix[0].isUpper() ? oldPrefix[0].toLower() : oldPrefix[0].toUpper();
        olds << other;
    }
    for (QString &line : lines)
        for (const QString &old : olds)
            line.replace(old, newPrefix);
}

// Keeps the names accepted by the screen recorder test, in their given order.
QStringList ExtractDesktopsForScreenRecorder(const QStringList &names)
{
    QStringList kept;
    for (const QString &name : names)
        if (Common::IsDesktopLoadedForScreenRecorder(name))
            kept << name;
    return kept;
}

} // namespace Desktop
