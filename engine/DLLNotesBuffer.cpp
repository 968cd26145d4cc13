// The note buffer: one note file of a text note set held in memory, read and
// changed note by note, and written back (with the commentary's note map)
// when another file is needed, when a tool asks, or at the end.
#include "engine/DLLNotes.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "platform/FileApi.h"

#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace DLLNotes {

namespace {

const QString BufferOwner = QStringLiteral("DLLNOTES.InitializationDLLNotes:NoteControl.Note");

TStringList &Lines()
{
    TNoteBuffer &buffer = NoteControl();
    if (!buffer.Note)
        buffer.Note = StrngLst::TStringListCreate(BufferOwner);
    return *buffer.Note;
}

bool StartsWithBlank(const QString &line) { return !line.isEmpty() && line.at(0) == QLatin1Char(' '); }

// A line of the note's body: indented, or a document-flow control standing
// in the first column.
bool IsBodyLine(const QString &line)
{
    return line.isEmpty() || StartsWithBlank(line) || (!IsHeaderLine(line) && Common::IsDocumentFlowControl(line));
}

// Index after the last body line that follows Header.
int EndOfNote(const TStringList &lines, int header)
{
    int end = header + 1;
    while (end < lines.Count() && IsBodyLine(lines[end]) && !IsHeaderLine(lines[end]))
        ++end;
    return end;
}

// Where a note that is not in the buffer goes: before the first note whose
// key sorts above it. Only header lines count; a document-flow control line
// in the first column ("\page") belongs to the note above it, and putting the
// new header before it would hand that note's tail to the new note.
int PlaceOfNewNote(const TStringList &lines, const QString &key)
{
    for (int i = 0; i < lines.Count(); ++i)
        if (IsHeaderLine(lines[i]) && QString::compare(GetHeader(lines[i]), key) > 0)
            return i;
    return lines.Count();
}

// Lines that begin neither with a digit nor with a blank are damage; they
// are reported, the whole buffer is kept in "Note.Txt" for inspection, and
// they are given the leading blank of a body line.
void RepairDamagedLines(TStringList &lines, const QString &path)
{
    bool saved = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        if (line.isEmpty() || line.at(0).isDigit() || line.at(0) == QLatin1Char(' '))
            continue;
        IOLib::SignalContinue("DLLNotes.NoteTextFlushNoteBuffer: Corrupted Noteset <" + path + ">" + " Line No. " +
                              QString::number(i) + " Text <" + line + ">");
        if (!saved && !KyvTypes::UDPath.isEmpty()) {
            StrngLst::SaveToFile(lines, WinSys::PathCombine(KyvTypes::UDPath, QStringLiteral("Note.Txt")), false);
            saved = true;
        }
        lines.Put(i, QLatin1Char(' ') + line);
    }
}

TNoteSaveFailure &SaveFailure()
{
    static TNoteSaveFailure failure;
    return failure;
}

int &CallersReporting()
{
    static int count = 0;
    return count;
}

// A note file that could not be written: the file and the cause, in the log
// always and in a message unless the caller shows its own.
void ReportNotSaved(const QString &path, int code)
{
    SaveFailure() = {path, StrngLst::SaveFailureCause(path, code)};
    const QString text =
        QStringLiteral("The note file <") + path + QStringLiteral("> was not saved. ") + SaveFailure().Cause;
    if (CallersReporting() > 0)
        WinSys::StartupLog(QStringLiteral("DLLNotes.NoteTextFlushNoteBuffer: ") + text);
    else
        IOLib::SignalContinue(text);
}

// One note file of a save: its new bytes, or none when the file goes.
struct TNoteFileChange {
    QString Target;
    QByteArray Bytes;
    bool Remove = false;
};

// The buffer's file as a change of a save; false (reported) when its folder
// cannot be made.
bool BufferFileChange(TNoteBuffer &buffer, QList<TNoteFileChange> &changes)
{
    TStringList &lines = Lines();
    if (!IOLib::MakeDir4File(buffer.NotePath)) {
        ReportNotSaved(buffer.NotePath, Platform::GetLastError());
        return false;
    }
    if (lines.Count() == 0) {
        changes.append({buffer.NotePath, {}, true});
        return true;
    }
    RepairDamagedLines(lines, buffer.NotePath);
    changes.append({buffer.NotePath, StrngLst::EncodeLinesKeepingMark(lines, buffer.NotePath), false});
    return true;
}

// At program end a failed flush is the last chance: the buffer is about to
// be freed, so its lines go to a file of their own in the user data folder,
// named after the note file they belong to, and the user is told where.
void SaveUnsavedNotesForRecovery()
{
    const TNoteBuffer &buffer = NoteControl();
    if (!buffer.ChangedFlg || KyvTypes::UDPath.isEmpty())
        return;
    const QString name = QStringLiteral("Unsaved notes ") + WinSys::ExtractFileName(buffer.NotePath) +
                         Hooks().Now().toString(QStringLiteral(" yyyyMMdd-HHmmss")) + QStringLiteral(".Txt");
    const QString recovery = WinSys::PathCombine(KyvTypes::UDPath, name);
    if (StrngLst::SaveToFile(Lines(), recovery, false))
        IOLib::SignalContinue("DLLNotes.FinalizationDLLNotes: The notes of <" + buffer.NotePath +
                              "> could not be saved; they were written to <" + recovery + ">");
    else
        IOLib::SignalContinue("DLLNotes.FinalizationDLLNotes: The notes of <" + buffer.NotePath +
                              "> could not be saved, nor written to <" + recovery + ">");
}

// The note files of an open batch, by path (an empty list: the file goes),
// and the sets whose maps the commit writes.
struct TWriteBatch {
    bool Open = false;
    QMap<QString, QStringList> Files;
    QList<QPair<TNoteType, TNotePtr>> Sets;
};

TWriteBatch &Batch()
{
    static TWriteBatch batch;
    return batch;
}

// The buffer's file kept by the batch instead of written.
void KeepInBatch(const TNoteBuffer &buffer)
{
    TWriteBatch &batch = Batch();
    TStringList &lines = Lines();
    if (!buffer.NotePath.isEmpty()) {
        RepairDamagedLines(lines, buffer.NotePath);
        batch.Files.insert(buffer.NotePath, lines.ToQStringList());
    }
    const QPair<TNoteType, TNotePtr> set(buffer.NoteType, buffer.NotePtr);
    if (buffer.NoteType == NTS && !batch.Sets.contains(set))
        batch.Sets.append(set);
}

// The clean-up after a failed write keeps the write's error: the cause the
// user is told (a full disk) is the write's.
void RemoveTemps(const QList<QPair<QString, QString>> &written)
{
    const int failure = Platform::GetLastError();
    for (const auto &file : written)
        WinSys::FileDelete(file.first, false);
    Platform::SetLastError(failure);
}

// Writes the changed note files and then the maps of Sets beside their
// targets, and moves them in as one set, whose journal lies in the set's
// folder (where the map's first load looks). The maps are written last, so
// that a map is never older than a note file it counts. Batch: the files
// reach the disk with one wait for the file system, not one each. False
// (Failed: the file) and every file as before when one cannot be written or
// moved in.
bool ReplaceNoteFiles(const QList<TNoteFileChange> &changes, const QList<QPair<TNoteType, TNotePtr>> &sets,
                      bool batch, QString &failed)
{
    QList<QPair<QString, QString>> written; // temp, target
    QStringList removed;
    const auto write = [&](const QString &target, const QByteArray &bytes) {
        const QString temp = SafeSave::TempNameBeside(target);
        const bool ok = IOLib::MakeDir4File(target) &&
                        (batch ? SafeSave::WriteNewFileUnflushed(temp, bytes) : SafeSave::WriteNewFile(temp, bytes));
        if (ok) {
            written.append({temp, target});
        } else {
            const int failure = Platform::GetLastError();
            WinSys::FileDelete(temp, false);
            Platform::SetLastError(failure);
        }
        return ok;
    };
    for (const TNoteFileChange &change : changes) {
        if (change.Remove) {
            if (WinSys::File_Exists(change.Target))
                removed << change.Target;
        } else if (!write(change.Target, change.Bytes)) {
            failed = change.Target;
            RemoveTemps(written);
            return false;
        }
    }
    QString journalFolder;
    for (const auto &set : sets) {
        QString path;
        QByteArray bytes;
        if (!NoteMapFileContents(set.first, set.second, path, bytes) || (!path.isEmpty() && !write(path, bytes))) {
            failed = path.isEmpty() ? QStringLiteral("the note map") : path;
            RemoveTemps(written);
            return false;
        }
        if (journalFolder.isEmpty() && !path.isEmpty())
            journalFolder = WinSys::ExtractFilePath(path);
    }
    QStringList temps;
    for (const auto &file : std::as_const(written))
        temps << file.first;
    if (batch && !SafeSave::FlushWritten(temps, failed)) {
        RemoveTemps(written);
        return false;
    }
    // One file alone is one rename.
    if (written.size() + removed.size() <= 1) {
        const bool ok = written.isEmpty() ? removed.isEmpty() || WinSys::FileDelete(removed.first(), true)
                                          : SafeSave::SwapIntoPlace(written.first().first, written.first().second);
        if (!ok)
            failed = written.isEmpty() ? removed.first() : written.first().second;
        return ok;
    }
    SafeSave::TFileSet set(journalFolder);
    for (const auto &file : std::as_const(written))
        set.Add(file.first, file.second);
    for (const QString &target : std::as_const(removed))
        set.Add(QString(), target);
    if (!set.Commit()) {
        failed = written.isEmpty() ? removed.first() : written.first().second;
        RemoveTemps(written);
        return false;
    }
    set.Finish();
    return true;
}

} // namespace

TNoteBuffer &NoteControl()
{
    static TNoteBuffer buffer;
    return buffer;
}

void NoteTextReset()
{
    TNoteBuffer &buffer = NoteControl();
    buffer.ChangedFlg = false;
    buffer.NoteType = ntUndefined;
    buffer.NotePtr = -1;
    buffer.NoteNmbr = -1;
    buffer.NotePreviousPosn = -1;
    buffer.NotePosn = -1;
    buffer.NoteKey.clear();
    buffer.NotePath.clear();
    buffer.NoteLow = -1;
    buffer.NoteHigh = -2;
    Lines().Clear();
}

bool NoteTextFlushNoteBuffer()
{
    TNoteBuffer &buffer = NoteControl();
    if (!buffer.ChangedFlg)
        return true;
    if (Batch().Open) {
        KeepInBatch(buffer);
        buffer.ChangedFlg = false;
        return true;
    }
    // The note file and a commentary's map go in as one set: a kill between
    // the two never leaves a map without the note.
    QList<TNoteFileChange> changes;
    bool ok = buffer.NotePath.isEmpty() || BufferFileChange(buffer, changes);
    QList<QPair<TNoteType, TNotePtr>> maps;
    if (buffer.NoteType == NTS)
        maps.append({buffer.NoteType, buffer.NotePtr});
    QString failed;
    if (ok && !ReplaceNoteFiles(changes, maps, false, failed)) {
        ok = false;
        ReportNotSaved(failed, Platform::GetLastError());
    }
    // The edits stay in the buffer until they are on the disk.
    if (ok) {
        buffer.ChangedFlg = false;
        SaveFailure() = {};
    }
    return ok;
}

const TNoteSaveFailure &LastNoteSaveFailure() { return SaveFailure(); }

TCallerReportsSaveFailure::TCallerReportsSaveFailure()
{
    ++CallersReporting();
    SaveFailure() = {};
}

TCallerReportsSaveFailure::~TCallerReportsSaveFailure() { --CallersReporting(); }

bool NoteTextFlushNoteBufferAndReset()
{
    if (!NoteTextFlushNoteBuffer())
        return false;
    NoteTextReset();
    return true;
}

bool NoteTextLoad(TNoteType noteType, TNotePtr notePtr, int n)
{
    TNoteBuffer &buffer = NoteControl();
    if (buffer.NoteType == noteType && buffer.NotePtr == notePtr && buffer.NoteLow <= n && n <= buffer.NoteHigh)
        return true;
    if (!NoteTextFlushNoteBufferAndReset())
        return false;
    const QString path = NotePth(noteType, notePtr, n);
    if (path.isEmpty())
        return false;
    buffer.NotePath = path;
    buffer.NoteType = noteType;
    buffer.NotePtr = notePtr;
    buffer.NoteLow = DLLInit::Notes.NoteLow;
    buffer.NoteHigh = DLLInit::Notes.NoteHigh;
    bool loaded = true;
    const auto kept = Batch().Open ? Batch().Files.constFind(path) : Batch().Files.constEnd();
    if (kept != Batch().Files.constEnd()) {
        Lines().SetLines(*kept);
        buffer.DateTime = Hooks().Now();
    } else if (WinSys::File_Exists(path)) {
        loaded = StrngLst::LoadFromFile(Lines(), path);
        if (loaded)
            buffer.DateTime = WinSys::FileLastWriteTime(path);
        else
            NoteTextReset();
    } else {
        buffer.DateTime = Hooks().Now();
    }
    buffer.NotePreviousPosn = -1;
    buffer.NotePosn = 0;
    return loaded;
}

int NoteTextFind(int n)
{
    TNoteBuffer &buffer = NoteControl();
    const TStringList &lines = Lines();
    if (lines.Count() == 0)
        return -1;
    const QString key = DllMisc::FmtDec(n);
    const int last = lines.Count() - 1;
    if (buffer.NotePreviousPosn >= 0 && buffer.NotePreviousPosn < last && GetHeader(lines[buffer.NotePreviousPosn]) == key)
        return buffer.NotePreviousPosn;
    for (int i = qMax(0, buffer.NotePosn); i <= last; ++i) {
        if (!IsHeaderLine(lines[i]))
            continue;
        buffer.NotePosn = i;
        const int order = QString::compare(GetHeader(lines[i]), key);
        if (order == 0)
            return buffer.NotePreviousPosn = i;
        if (order > 0)
            break;
    }
    for (int i = qMin(qMax(0, buffer.NotePosn), last); i >= 0; --i) {
        if (!IsHeaderLine(lines[i]))
            continue;
        buffer.NotePosn = i;
        const int order = QString::compare(GetHeader(lines[i]), key);
        if (order == 0)
            return buffer.NotePreviousPosn = i;
        if (order < 0)
            break;
    }
    return -1;
}

bool NoteTextRead(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &header, TStringList &lines)
{
    lines.Clear();
    header.clear();
    if (TStringList *composite = Services::ShellQueries.GetCompositeDictionaryEntry(noteType, notePtr, noteNmbr)) {
        lines.AddStrings(*composite);
        return true;
    }
    const int n = NoteMap(noteType, notePtr, noteNmbr);
    if (!NoteChk(noteType, notePtr, n))
        return false;
    const bool loaded = NoteTextLoad(noteType, notePtr, n);
    const int headerLine = NoteTextFind(n);
    if (headerLine < 0)
        return loaded;
    TStringList &buffered = Lines();
    TNoteBuffer &buffer = NoteControl();
    int i = headerLine + 1;
    for (; i < buffered.Count(); ++i) {
        QString line = buffered[i];
        if (!StartsWithBlank(line) && !IsHeaderLine(line) && Common::IsDocumentFlowControl(line)) {
            line.prepend(QLatin1Char(' '));
            buffered.Put(i, line);
        }
        if (line.isEmpty()) {
            // A blank line whose marking blank was lost (trimmed by another
            // tool) is still the note's when more of the note follows it: a
            // save replaces the note up to the next header, and would drop
            // whatever a read stopped short of. Empty lines at the note's
            // end are no part of it.
            int next = i + 1;
            while (next < buffered.Count() && buffered[next].isEmpty())
                ++next;
            if (next >= buffered.Count() || !IsBodyLine(buffered[next]) || IsHeaderLine(buffered[next]))
                break;
            for (; i < next; ++i)
                lines.Add(QString());
            --i;
            continue;
        }
        if (!StartsWithBlank(line))
            break;
        lines.Add(line.mid(1));
    }
    buffer.NotePosn = i - 1;
    header = ExtractNoteTimeStampFromHeader(buffered[headerLine]);
    if (header.isEmpty() && lines.Count() > 0)
        header = CreateNoteTimeStamp(buffer.DateTime);
    return loaded;
}

bool NoteTextWrite(TNoteType noteType, TNotePtr notePtr, int noteNmbr, TStringList &newLines, const QString &timeStamp,
                   bool append, bool flushNow)
{
    const int n = NoteMap(noteType, notePtr, noteNmbr);
    // Note 0 of a commentary stands for no verse; it is never stored.
    if ((noteType == NTS && n <= 0) || !NoteChk(noteType, notePtr, n) || !NoteTextLoad(noteType, notePtr, n))
        return false;
    NotePth(noteType, notePtr, n);
    TNoteBuffer &buffer = NoteControl();
    TStringList &lines = Lines();
    int header = NoteTextFind(n);
    const QString key = DllMisc::FmtDec(n);
    DLLInit::Notes.notekey = key;
    const bool existed = header >= 0;
    if (!existed) {
        header = PlaceOfNewNote(lines, key);
        lines.Insert(header, QString());
    }
    if (!Services::TranslationQueries.IsLanguageTranslationModule(noteType, notePtr))
        StrngLst::DeleteExtraneousLines(newLines);
    bool deleted = false;
    bool inserted = false;
    int end = EndOfNote(lines, header);
    if (!append) {
        for (int i = end - 1; i > header; --i) {
            lines.Delete(i);
            deleted = true;
        }
        end = header + 1;
    }
    if (!append && newLines.Count() == 0) {
        // An absent note was given a header only to find its place.
        lines.Delete(header);
        deleted = deleted || existed;
    } else {
        lines.Put(header, FormatNoteHeader(noteType, timeStamp));
        for (int i = 0; i < newLines.Count(); ++i) {
            lines.Insert(end + i, QLatin1Char(' ') + newLines[i]);
            inserted = true;
        }
    }
    buffer.NotePreviousPosn = -1;
    buffer.NotePosn = 0;
    if (noteType == NTS && (deleted || inserted)) {
        const int headerNow = NoteTextFind(n);
        const bool hasText = headerNow >= 0 && EndOfNote(lines, headerNow) > headerNow + 1;
        NoteUpdateBitMapInMemory(noteType, notePtr, n, !hasText);
    }
    buffer.ChangedFlg = buffer.ChangedFlg || deleted || inserted;
    return flushNow ? NoteTextFlushNoteBuffer() : true;
}

void BeginNoteWriteBatch()
{
    NoteTextFlushNoteBuffer();
    TWriteBatch &batch = Batch();
    batch = TWriteBatch();
    batch.Open = true;
}

bool IsNoteWriteBatchOpen() { return Batch().Open; }

void DiscardNoteWriteBatch()
{
    Batch() = TWriteBatch();
    // The buffer and the maps hold the batch's changes: read again from disk.
    NoteTextReset();
    FreeNoteMaps();
}

bool CommitNoteWriteBatch()
{
    TWriteBatch &batch = Batch();
    if (!batch.Open)
        return true;
    NoteTextFlushNoteBuffer();
    batch.Open = false;
    QList<TNoteFileChange> changes;
    for (auto it = batch.Files.cbegin(); it != batch.Files.cend(); ++it) {
        TStringList lines;
        lines.SetLines(*it);
        changes.append({it.key(), it->isEmpty() ? QByteArray() : StrngLst::EncodeLines(lines), it->isEmpty()});
    }
    QString failed;
    const bool ok = ReplaceNoteFiles(changes, batch.Sets, true, failed);
    if (!ok)
        IOLib::SignalContinue("DLLNotes.CommitNoteWriteBatch: Cannot write <" + failed +
                              ">; no note of the batch was saved");
    batch = TWriteBatch();
    if (!ok) {
        // What is in memory may no longer be what is on the disk.
        NoteTextReset();
        FreeNoteMaps();
    }
    return ok;
}

void InitialDLLNotes()
{
    NoteCls();
    ResetBuffer();
}

void InitializationDLLNotes()
{
    Lines();
    NoteTextReset();
}

void FinalizationDLLNotes()
{
    // A batch still open did not finish: its sets stay as they were.
    if (Batch().Open)
        DiscardNoteWriteBatch();
    if (!NoteTextFlushNoteBuffer())
        SaveUnsavedNotesForRecovery();
    TNoteBuffer &buffer = NoteControl();
    if (buffer.Note)
        StrngLst::TStringListFreeAndNil(BufferOwner, buffer.Note);
    buffer = TNoteBuffer();
}

} // namespace DLLNotes
