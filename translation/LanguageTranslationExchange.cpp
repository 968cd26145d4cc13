/*
 * Carries a module's notes to and from an exchange file, checks the numbering of their items, and
 * keeps a module's note files aside while a restore runs. The exchange file is a run of blocks,
 * each a "$$$ number <stamp>" line followed by the note's text; the export picks notes by stamp
 * and the import weighs each block against the stored note before writing it. Stamps are compared
 * as plain text, so both sides first bring them to one form. The index checks hold the note texts
 * against the shared ItemIndex. A restore moves the old notes to a sibling ".aside" folder, and a
 * later run settles that folder if the restore was cut short.
 */
#include "translation/LanguageTranslationExchange.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "platform/FileApi.h"
#include "notes/In_Notes.h"
#include "notes/NoteSetDateStamp.h"
#include "platform/FindFiles.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageTranslationToolState.h"

#include "engine/BibleFil.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace LanguageTranslationTool {

namespace {

const QString ExchangeFormUnit = QStringLiteral("TLanguageTranslationToolForm.");
// Highest note number an import writes and the upper bound of the walk in CheckItemIndex.
constexpr int LastExchangeNote = 99997;

// "yyyy/mm/dd hh:mm" of a stored or exchanged stamp, "-" read as "/".
QString ExchangeStampText(const QString &Stamp)
{
    QString text = Stamp.trimmed();
    if (text.startsWith(QLatin1Char('<')))
        text = text.mid(1);
    if (text.endsWith(QLatin1Char('>')))
        text.chop(1);
    text.replace(QLatin1Char('-'), QLatin1Char('/'));
    // Sixteen characters end at the minutes, so seconds are dropped. With the year first and fixed
    // widths, comparing two stamps as strings gives their order in time, which ExportChanges and
    // IsUpdateNote rely on.
    return text.trimmed().left(16);
}

// Reads a stored note with its stamp in the form used for comparison. False when no note set is
// open (NotePtr below 0) or the read fails; Stamp is then left as it was.
bool ExchangeReadStored(const TLanguageTranslationToolState &State, int Note, TStringList &Lines, QString &Stamp)
{
    QString header;
    Lines.Clear();
    if (State.NotePtr < 0 || !DLLNotes::NoteTextRead(State.NoteType, State.NotePtr, Note, header, Lines))
        return false;
    // A header from which no stamp can be extracted is itself taken as the stamp text.
    Stamp = ExchangeStampText(DLLNotes::ExtractNoteTimeStampFromHeader(header).isEmpty()
                          ? header
                          : DLLNotes::ExtractNoteTimeStampFromHeader(header));
    return true;
}

// LastNote is asked only once the item index exists, so the index is built here on first use.
int ExchangeLastItemNote(TLanguageTranslationToolState &State)
{
    if (!State.IsFormItemIndexInitialized())
        State.BuildItemIndex();
    return State.LastNote();
}

} // namespace

// Looks at the first ten characters only; a time after them is not checked.
bool IsValidExportDate(const QString &Date) { return In_Notes::IsValidDate(Date.trimmed().left(10)); }

// Brings a typed date to the sixteen-character form of the stored stamps, so that the two can be
// compared as text. The caller checks the date part beforehand.
QString NormaliseExportDate(const QString &Date)
{
    QString date = Date.trimmed();
    // A date without a time starts at midnight, which takes in the whole of that day.
    if (date.size() <= 10)
        return date + QStringLiteral(" 00:00");
    QString time = date.mid(10).trimmed();
    // "9:05" becomes "09:05"; without the zero it would sort after "10:00".
    if (time.size() == 4)
        time.prepend(QLatin1Char('0'));
    return date.left(10) + QLatin1Char(' ') + time;
}

// Writes the notes stamped at or after Date to FileName. Date is normalised in place, so the
// caller gets back the form that was compared.
bool ExportChanges(TLanguageTranslationToolState &State, QString &Date, const QString &FileName,
                   const TProgress &Progress)
{
    // The length test must stand before the two slash tests, which index characters 4 and 7.
    if (!IsValidExportDate(Date) || Date.trimmed().size() < 10 || Date.trimmed()[4] != QLatin1Char('/') ||
        Date.trimmed()[7] != QLatin1Char('/')) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidDate, Date);
        return false;
    }
    Date = NormaliseExportDate(Date);
    const int last = ExchangeLastItemNote(State);
    TStringList text, lines;
    bool readFailed = false;
    for (int note = 0; note <= last; ++note) {
        if (IsSkipNote(note))
            continue;
        if (note % 100 == 0 && Progress)
            Progress(QString::number(note + 1) + QLatin1Char('/') + QString::number(last));
        QString stamp;
        // One unreadable note gives up the whole export before the file is touched, so a partial
        // set is never written as if complete.
        if (!ExchangeReadStored(State, note, lines, stamp)) {
            readFailed = true;
            break;
        }
        // The comparison includes Date itself. Empty notes are not exported, whatever their stamp.
        if (lines.Count() > 0 && Date <= stamp) {
            text.Add(QStringLiteral("$$$ ") + QString::number(note) + QStringLiteral(" <") + stamp +
                     QLatin1Char('>'));
            text.AddStrings(lines);
        } else if (lines.Count() == 0 && note > 15) {
            // Notes up to 15 may be empty without ending the walk; the first empty note beyond
            // them is taken as the end of the set.
            break;
        }
    }
    bool result = !readFailed;
    if (result) {
        // Saved whole or not at all: the exchange file of the last export
        // stays until the new one is complete.
        if (text.Count() > 0)
            result = StrngLst::SaveToFile(text, FileName, false);
        else
            QFile::remove(FileName);
    }
    if (result) {
        // Cleared only after success, also when there was nothing to export; a failed export
        // leaves both flags as they were.
        State.BackupReminderIntervalFlg = false;
        State.ChangeFlg = false;
    } else {
        Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, FileName);
    }
    return result;
}

// The counts are compared first, so the loop cannot index past the end of the second list.
bool CompareNote(const TStringList &Lines1, const TStringList &Lines2)
{
    if (Lines1.Count() != Lines2.Count())
        return false;
    for (int i = 0; i < Lines1.Count(); ++i)
        if (Lines1[i] != Lines2[i])
            return false;
    return true;
}

// Decides whether an imported block may replace the stored note. The question is put only when the
// stored note can be read, is newer than the block and differs in text; note 5 is replaced without
// asking.
bool IsUpdateNote(TLanguageTranslationToolState &State, const TStringList &Lines, int NoteNmbr,
                  const QString &TimeStamp, const TAskReplace &Ask)
{
    TStringList stored;
    QString storedStamp;
    if (!ExchangeReadStored(State, NoteNmbr, stored, storedStamp))
        return true;
    // A block without a stamp gives empty text here, which sorts before any stored stamp, so it
    // counts as the older one.
    const QString imported = ExchangeStampText(TimeStamp);
    if (NoteNmbr == 5 || storedStamp <= imported)
        return true;
    // Equal texts need no question; the write that follows then changes only the stamp.
    if (CompareNote(stored, Lines))
        return true;
    // Both texts are on disk before the question appears, for note 7 as "Old7.Txt" and "New7.Txt".
    StrngLst::SaveToFile(stored, debug::DebugPathAndFileName(QStringLiteral("Old%1.Txt").arg(NoteNmbr)), false);
    StrngLst::SaveToFile(Lines, debug::DebugPathAndFileName(QStringLiteral("New%1.Txt").arg(NoteNmbr)), false);
    const QString text = Language::InstallMessage(37) + QStringLiteral(" <") + State.ModuleAbr + QLatin1Char('-') +
                         NoteDescription(NoteNmbr) + QStringLiteral(" (Update Date:") + imported +
                         QStringLiteral(" <--> File Date:") + storedStamp + QStringLiteral(")>");
    // Without an Ask function the newer stored note is kept.
    return Ask && Ask(ExchangeFormUnit + QStringLiteral("CmdImportClick"), text);
}

// Works in two passes: the first checks each block header and refuses the file before anything is
// written, the second stores the blocks.
bool ImportChanges(TLanguageTranslationToolState &State, const QString &FileName, const TAskReplace &Ask,
                   const TProgress &Progress)
{
    TStringList lines;
    if (!StrngLst::LoadFromFileExtended(lines, FileName)) {
        // The publisher's file is kept: it may be read on another try.
        Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, FileName);
        return false;
    }
    // Stands in for the stamp of blocks that carry none.
    const QString defaultStamp = NoteSetDateStamp::GetFileTimeStamp(FileName);
    bool corrupted = false;
    // The loop runs on after a bad header, so one import reports all of them.
    for (int i = 0; i < lines.Count(); ++i) {
        const QString first = DllMisc::Token(lines[i], 1);
        // Tests for "contains" rather than equality, so that a damaged header such as "$$$12" is
        // caught instead of passing as note text.
        if (!first.contains(QLatin1String("$$$")))
            continue;
        bool numeric = false;
        DllMisc::Token(lines[i], 2).toInt(&numeric);
        if (first != QLatin1String("$$$") || !numeric) {
            IOLib::SignalContinue(ExchangeFormUnit + QStringLiteral("CmdImportClick Export File has corrupted header at location ") +
                                  QString::number(i + 1) + QStringLiteral(" <") + lines[i] +
                                  QStringLiteral(">. Import Aborted."));
            corrupted = true;
        }
    }
    if (corrupted)
        return false;

    TNoteSetDateStamp dates;
    dates.DefaultTimeStamp = defaultStamp;
    bool result = true;
    // -1 means no block is open yet; lines before the first header are dropped because store()
    // does nothing then.
    int note = -1;
    QString stamp;
    TStringList block;
    // Stores the block gathered so far. True lets the import go on, also when the block was
    // refused or the user kept the stored note; false, after a failed write, ends it.
    auto store = [&]() {
        if (note < 0)
            return true;
        // Checked here because the number comes from the file and could otherwise reach a note the
        // exchange leaves out.
        if (IsSkipNote(note) || note > LastExchangeNote) {
            LogMessage(QStringLiteral("*** ") + ExchangeFormUnit + QStringLiteral("CmdImportClick block for note ") +
                       QString::number(note) + QStringLiteral(" refused"));
            return true;
        }
        if (!IsUpdateNote(State, block, note, stamp, Ask))
            return true;
        const QString written = stamp.isEmpty() ? ExchangeStampText(defaultStamp) : ExchangeStampText(stamp);
        if (!DLLNotes::NoteTextWrite(State.NoteType, State.NotePtr, note, block, written, false, false)) {
            IOLib::SignalContinue(ExchangeFormUnit + QStringLiteral("CmdImportClick Export File write failed for note ") +
                                  QString::number(note));
            return false;
        }
        // Reached only after a successful write, so refused or declined blocks do not enter the
        // note dates.
        dates.AddNoteFileDate(note, written);
        return true;
    };
    for (int i = 0; i < lines.Count() && result; ++i) {
        if (i % 1000 == 0 && Progress)
            Progress(QString::number(i + 1) + QLatin1Char('/') + QString::number(lines.Count()));
        const QString &line = lines[i];
        if (DllMisc::Token(line, 1) == QLatin1String("$$$")) {
            // A header closes the block before it. This must run before block, stamp and note are
            // overwritten, since store() reads them by reference.
            result = store();
            block.Clear();
            stamp = DLLNotes::ExtractNoteTimeStampFromHeader(line);
            bool numeric = false;
            note = DllMisc::Token(line, 2).toInt(&numeric);
            if (!numeric)
                result = false;
        } else {
            block.Add(line);
        }
    }
    if (result) {
        dates.GetNoteSetFileDate(State.ModuleAbr);
        // No header follows the last block, so it is stored here.
        result = store();
    }
    if (!result)
        Msgs::ErrMsgRtn(Msgs::ErrorNoteSaveFailed, FileName);
    // Also done after a failure: blocks stored before the failing one are not taken back.
    DLLNotes::NoteTextFlushNoteBuffer();
    dates.SetNoteSetFileDate();
    return result;
}

// ---- index checks

bool CheckItemIndex(TLanguageTranslationToolState &State, QString &Error)
{
    Error.clear();
    // Counts on across notes: if one note's last paragraph line is "</p> 12", the first in the
    // next note must be "</p> 13".
    int expected = 1;
    TStringList lines;
    for (int note = FirstItemNote; note <= LastExchangeNote; ++note) {
        // The first unreadable or empty note ends the check without an error.
        if (!State.ReadNote(note, lines) || lines.Count() == 0)
            break;
        // Slot 0 of ItemIndex belongs to FirstItemNote. A note past the end of the index is
        // reported with -1 as its indexed number.
        const int entry = note - FirstItemNote;
        const int named = entry < ItemIndex.size() ? ItemIndex[entry].ItemNoteNmbr : -1;
        if (named != note) {
            Error = ExchangeFormUnit + QStringLiteral("DumpItemIndex-Invalid index ") + QString::number(note) +
                    QLatin1Char('/') + QString::number(named);
            return false;
        }
        for (int i = 0; i < lines.Count(); ++i) {
            if (DllMisc::Token(lines[i], 1) != QLatin1String("</p>"))
                continue;
            if (DllMisc::TokenInt(lines[i], 2) != expected) {
                Error = ExchangeFormUnit + QStringLiteral("DumpItemIndex-Missing entry: ") + QString::number(note) +
                        QLatin1Char('/') + QString::number(expected) + QLatin1Char('/') + lines[i];
                return false;
            }
            ++expected;
        }
    }
    return true;
}

// Finds item numbers that no note holds and items lying in the wrong note. Both go into Missing as
// text, and an empty Missing means success; an empty index passes.
bool CheckNoteSetIntegrity(TLanguageTranslationToolState &State, QString &Missing)
{
    Missing.clear();
    if (ItemIndex.isEmpty())
        return true;
    const int lastItem = ItemIndex.last().ItemLastEntry;
    // One slot more than the last item, so item numbers index the list directly and slot 0 stays
    // unused. The qMax keeps the size valid for a negative last entry.
    QList<bool> seen(qMax(0, lastItem) + 1, false);
    QString rangeErrors;
    int firstOfNote = 1;
    TStringList lines;
    for (const TItemIndex &entry : ItemIndex) {
        if (State.ReadNote(entry.ItemNoteNmbr, lines)) {
            for (int i = 0; i < lines.Count(); ++i) {
                if (!GoogleToolKit::IsItemBegin(lines[i]))
                    continue;
                const int k = DllMisc::TokenInt(lines[i], 2);
                // Each entry covers the numbers after the previous entry's last one up to its own.
                // With last entries 12 and 30, the second note may hold 13 to 30, and a 9 in it is
                // a range error.
                if (k < firstOfNote || k > entry.ItemLastEntry)
                    rangeErrors += QLatin1Char(' ') + QString::number(entry.ItemNoteNmbr) + QLatin1Char(':') +
                                   QString::number(k);
                // An item in the wrong note still counts as seen, so it is listed as a range error
                // and not also as missing.
                if (k >= 1 && k <= lastItem)
                    seen[k] = true;
            }
        }
        // Moves on even when the note could not be read; its numbers then show up as missing.
        firstOfNote = entry.ItemLastEntry + 1;
    }
    for (int k = 1; k <= lastItem; ++k)
        if (!seen[k])
            Missing += QLatin1Char(' ') + QString::number(k);
    if (!rangeErrors.isEmpty())
        Missing += QStringLiteral(" Index Range Errors: ") + rangeErrors;
    return Missing.isEmpty();
}

// Runs both checks, whatever the first one finds, and returns the lines to show.
QStringList CheckIndex(TLanguageTranslationToolState &State, QString &Status)
{
    QStringList box;
    Status = QStringLiteral("Index OK");
    if (!State.IsFormItemIndexInitialized())
        State.BuildItemIndex();
    QString error, missing;
    if (!CheckItemIndex(State, error)) {
        box << error;
        Status = QStringLiteral("Index Errors-1");
    }
    CheckNoteSetIntegrity(State, missing);
    if (!missing.isEmpty()) {
        box << QStringLiteral("Missing Item Numbers:") + missing;
        // Replaces "Index Errors-1" when both checks fail; the first check's message stays in the
        // box.
        Status = QStringLiteral("Index Errors-2");
    }
    box << QStringLiteral("Done Check ") + Status;
    return box;
}

namespace {

QString FolderWithoutSlash(QString folder)
{
    // The size test keeps a lone "/" from becoming an empty path.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// File names are appended directly to the result, so it must end in exactly one slash.
QString NoteFolderWithSlash(const QString &folder) { return FolderWithoutSlash(folder) + QLatin1Char('/'); }

// The item notes of a note folder: "t" and digits, the control file
// "t03000" not among them.
QStringList ItemNoteFiles(const QString &folder)
{
    QStringList files;
    // An empty path would make QDir list the current directory.
    if (folder.isEmpty())
        return files;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        // The size test is needed because all_of is true for an empty range, which would let a
        // bare "t" through.
        const bool digits =
            name.size() > 1 && std::all_of(name.begin() + 1, name.end(), [](QChar c) { return c.isDigit(); });
        if (digits && name[0].toLower() == QLatin1Char('t') && name != QLatin1String("t03000"))
            files << name;
    }
    return files;
}

// "mods/abc/" gives "mods/abc.aside/", next to the note folder, where RecoverRestoreAsides finds
// it by listing the parent.
QString AsideOf(const QString &folder) { return FolderWithoutSlash(folder) + QStringLiteral(".aside/"); }

// The run that set the notes aside: "pid start" in the aside folder.
QString OwnerOf(const QString &aside) { return aside + QStringLiteral(".Owner"); }

// The start time tells the owner from a later process that was given the same pid. A missing or
// malformed owner file counts as not running.
bool OwnerRuns(const QString &aside)
{
    QFile file(OwnerOf(aside));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> fields = file.readAll().trimmed().split(' ');
    return fields.size() == 2 && SafeSave::ProcessRuns(fields[0].toLongLong(), fields[1].toULongLong());
}

// The journals of the moves lie in the folder of the note folder, which the
// start recovers (the folder of the modules).
QString JournalFolderOf(const QString &folder) { return QFileInfo(FolderWithoutSlash(folder)).path(); }

// Moves every item note of From into To (or, with ToAside, keeps each in To
// as it leaves From), all or none.
bool MoveNotes(const QString &from, const QString &to, bool toAside)
{
    const QStringList names = ItemNoteFiles(from);
    if (names.isEmpty())
        return true;
    // Whichever way the notes move, the path passed is the note folder's, and the journal goes
    // into its parent.
    SafeSave::TFileSet set(JournalFolderOf(toAside ? from : to));
    for (const QString &name : names) {
        if (toAside)
            set.Add(QString(), from + name, to + name);
        else
            set.AddExisting(from + name, to + name);
    }
    if (!set.Commit())
        return false;
    set.Finish();
    return true;
}

// The aside folder goes once nothing of the job is in it.
void RemoveAside(const QString &aside)
{
    // Notes still inside keep the folder and its owner file in place.
    if (!ItemNoteFiles(aside).isEmpty())
        return;
    // Deleted first because rmdir removes only an empty folder.
    Platform::DeleteFile(OwnerOf(aside));
    QDir().rmdir(aside);
}

// What a run that ended while the notes were aside left: the restore had
// brought notes into the folder (the old ones then go, as that run would
// have done), or it had not (they go back).
void SettleAside(const QString &folder, const QString &aside)
{
    if (ItemNoteFiles(aside).isEmpty()) {
        RemoveAside(aside);
        return;
    }
    // Without the note folder there is nowhere to put the notes back, so they are left where they
    // are.
    if (!QFileInfo(folder).isDir()) {
        WinSys::StartupLog(QStringLiteral("LanguageTranslationTool: the notes kept aside in <") + aside +
                           QStringLiteral("> stay: their note folder is gone"));
        return;
    }
    // Item notes in the folder mean the restore had delivered, since the old ones were moved out
    // as one set.
    if (!ItemNoteFiles(folder).isEmpty()) {
        QDir(aside).removeRecursively();
        WinSys::StartupLog(QStringLiteral("LanguageTranslationTool: removed the notes a restore replaced in <") +
                           aside + QLatin1Char('>'));
        return;
    }
    if (MoveNotes(aside, NoteFolderWithSlash(folder), false))
        RemoveAside(aside);
    WinSys::StartupLog(QStringLiteral("LanguageTranslationTool: put back the notes of an interrupted restore into <") +
                       folder + QLatin1Char('>'));
}

} // namespace

// Settles each ".aside" folder whose owner no longer runs. Returns how many were dealt with,
// including those whose notes had to stay aside.
int RecoverRestoreAsides(const QString &modulesFolder)
{
    const QString parent = FolderWithoutSlash(modulesFolder);
    if (parent.isEmpty() || !QFileInfo(parent).isDir())
        return 0;
    // Must come before the folders are looked at: SettleAside judges by which folder holds notes,
    // and an unfinished move would mislead it.
    SafeSave::RecoverFileSets(parent);
    int settled = 0;
    for (const QString &name :
         Platform::EntryList(QDir(parent), {QStringLiteral("*.aside")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString aside = parent + QLatin1Char('/') + name + QLatin1Char('/');
        // A restore still in progress needs its aside folder, so it is passed over.
        if (OwnerRuns(aside))
            continue;
        // Takes off the six characters of ".aside": "abc.aside" leads back to "abc".
        SettleAside(parent + QLatin1Char('/') + name.chopped(6), aside);
        ++settled;
    }
    return settled;
}

// Runs Restore with the old notes out of the way, then drops them or puts them back depending on
// whether new ones arrived. True only when the note folder holds item notes afterwards.
bool RestoreModuleNotes(TLanguageTranslationToolState &State, const std::function<void()> &Restore)
{
    QString folder;
    if (const BibleFil::TModuleLookup entry(State.ModuleAbr, BibleFil::TModuleLookup::AnyEntry); entry)
        folder = entry->GetModuleNoteControlPath();
    // Pending note text has to reach the files before they are moved.
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    const QString aside = folder.isEmpty() ? QString() : AsideOf(folder);
    // Notes an earlier run left aside are settled first.
    if (!aside.isEmpty() && QFileInfo(aside).isDir())
        RecoverRestoreAsides(JournalFolderOf(folder));
    // The notes leave the folder as one set (a kill leaves all of them in
    // it or all aside, and the next start puts them back or, when a restore
    // brought notes, lets them go).
    bool setAside = false;
    if (!aside.isEmpty() && !ItemNoteFiles(folder).isEmpty()) {
        // Pid and start time, separated by one space, as OwnerRuns reads them.
        const QByteArray owner =
            QByteArray::number(QCoreApplication::applicationPid()) + ' ' + QByteArray::number(SafeSave::OwnStartTime());
        // The order matters: the owner file must exist before any note moves, or another run
        // starting meanwhile would take the aside folder for abandoned. If a step fails, Restore
        // is not called.
        if (!QDir().mkpath(aside) || !SafeSave::WriteWholeFile(OwnerOf(aside), owner) ||
            !MoveNotes(NoteFolderWithSlash(folder), aside, true)) {
            RemoveAside(aside);
            DisplayMessage(QStringLiteral("The notes of <") + folder +
                           QStringLiteral("> could not be kept aside; nothing was restored."));
            return false;
        }
        setAside = true;
    }
    if (Restore)
        Restore();
    // Restore may have replaced the files, so buffered note state is dropped before anything is
    // read again.
    DLLNotes::NoteTextReset();
    // Restore returns no result, so success is judged by the item notes found in the folder.
    const bool restored = !ItemNoteFiles(folder).isEmpty();
    if (setAside) {
        if (restored) {
            QDir(aside).removeRecursively();
        } else if (MoveNotes(aside, NoteFolderWithSlash(folder), false)) {
            RemoveAside(aside);
        } else {
            // The aside folder keeps its notes and owner file, so RecoverRestoreAsides can settle
            // it once this process has ended.
            DisplayMessage(QStringLiteral("The notes could not be put back; they are kept in <") + aside +
                           QStringLiteral(">."));
            return false;
        }
    }
    if (!restored && setAside)
        DisplayMessage(QStringLiteral("Module not restored; its notes were kept."));
    return restored;
}

bool CheckNoteSetForUnprocessedItems(TLanguageTranslationToolState &State, const TProgress &Progress)
{
    const int last = ExchangeLastItemNote(State);
    TStringList all, lines;
    for (int note = 0; note <= last; ++note) {
        if (IsSkipNote(note))
            continue;
        if (note % 100 == 0 && Progress)
            Progress(QString::number(note + 1) + QLatin1Char('/') + QString::number(last));
        if (State.ReadNote(note, lines))
            all.AddStrings(lines);
    }
    int count = 0;
    for (int i = 1; i < all.Count(); ++i)
        if (all[i].contains(QLatin1String("???")))
            ++count;
    if (count > 0) {
        LogMessage(QStringLiteral("*** Unprocessed errors in file ") + QString::number(count));
        DisplayMessage(QStringLiteral("Unprocessed errors in file ") + QString::number(count));
    }
    return count > 0;
}

} // namespace LanguageTranslationTool
