/*
 * Carries a directory backup's progress and its form's controls across a closed form or a program
 * end, as one fixed-size file. A save builds a TRecord from the form or, without one, lays the
 * backup state over the record read from the file; Encode then makes the bytes that replace the
 * file. A restore decodes the file and lays its fields over the last form state kept in memory.
 * The record image and that form state are shared between threads, so saving, restoring and
 * deleting hold DirBkup::SharedLock(). At start-up the checkpoint counts only together with its
 * batch file.
 */
#include "install/BackupCheckpoint.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>
#include <QtEndian>

#include <cstring>
#include <optional>

namespace Checkpoint {

namespace {

// The record image the writer fills and the reader copies out of; it outlives
// the form. Guarded by DirBkup::SharedLock().
TRecord &Image()
{
    static TRecord image;
    return image;
}

// The last state a form saved, for what the record does not keep (the list's
// entries, the label, Update the target only); the record's fields are laid
// over it on a restore. Lives for the run of the program.
std::optional<DirBkup::TFormState> &LastFormState()
{
    static std::optional<DirBkup::TFormState> state;
    return state;
}

// Clamps to 255 units, so the last one ends at offset + 2 + 2 * 255 = offset + 512, just where the
// next field begins. A 300-unit path is stored as length 255 and its first 255 units. Units after
// a shorter text are not written and keep the zeros Encode filled in.
void PutText(QByteArray &bytes, int offset, const QString &text)
{
    const int units = int(std::min<qsizetype>(text.size(), TextUnits));
    qToLittleEndian<quint16>(quint16(units), bytes.data() + offset);
    for (int i = 0; i < units; ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + offset + 2 + 2 * i);
}

// Bytes must already hold a whole record, as the offsets are not checked here. Testing the length
// before the loop keeps the reads inside the field: for the last text, at 3610, they end by byte
// 4121 of 4122.
bool GetText(QByteArrayView bytes, int offset, QString &text, const char *field, QString &why)
{
    const quint16 units = qFromLittleEndian<quint16>(bytes.data() + offset);
    if (units > TextUnits) {
        why = QStringLiteral("the %1 field's length %2 is above 255").arg(QLatin1String(field)).arg(units);
        return false;
    }
    text.resize(units);
    for (int i = 0; i < units; ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.data() + offset + 2 + 2 * i));
    return true;
}

void PutBool(QByteArray &bytes, int offset, bool value) { bytes[offset] = value ? 1 : 0; }
// Any non-zero byte reads as true, so a value other than 0 or 1 is not treated as damage.
bool GetBool(QByteArrayView bytes, int offset) { return bytes[offset] != 0; }

// The file read whole into Record; false with Why when it is not a record.
bool ReadFile(TRecord &record, QString &why, bool &opened)
{
    // Opened lets the callers tell a file that could not be opened, where Why stays unset, from
    // one that was read but is no record.
    QFile file(CheckpointPath());
    opened = file.open(QIODevice::ReadOnly);
    if (!opened)
        return false;
    // One byte more than a record is asked for, so a longer file fails Decode's size test without
    // being read whole. A 10000-byte file is therefore reported as 4123 bytes.
    const QByteArray bytes = file.read(RecordSize + 1);
    return Decode(bytes, record, why);
}

} // namespace

QByteArray Encode(const TRecord &r)
{
    // Zero-filled, so the unused tail of a text field has fixed content and equal records give
    // equal bytes.
    QByteArray bytes(RecordSize, '\0');
    PutText(bytes, Offset::BatchPath, r.BatchPath);
    PutBool(bytes, Offset::Cancel, r.Cancel);
    PutBool(bytes, Offset::EditEnabled, r.EditEnabled);
    PutBool(bytes, Offset::ExecEnabled, r.ExecEnabled);
    PutBool(bytes, Offset::SetSourceEnabled, r.SetSourceEnabled);
    PutBool(bytes, Offset::StartEnabled, r.StartEnabled);
    // The numbers lie at unaligned offsets such as 517, so they go through Qt's endian helpers,
    // which accept any address, and not through a cast pointer.
    qToLittleEndian<qint32>(r.CommandTotal, bytes.data() + Offset::CommandTotal);
    PutText(bytes, Offset::SummaryPrefix, r.SummaryPrefix);
    qToLittleEndian<qint32>(r.ItemIndex, bytes.data() + Offset::ItemIndex);
    PutText(bytes, Offset::ExecutionCaption, r.ExecutionCaption);
    PutBool(bytes, Offset::QuickCheck, r.QuickCheck);
    PutBool(bytes, Offset::RunCopiesInBackground, r.RunCopiesInBackground);
    qToLittleEndian<qint64>(r.TotalSize, bytes.data() + Offset::TotalSize);
    PutBool(bytes, Offset::SourceEnabled, r.SourceEnabled);
    PutBool(bytes, Offset::SourceLabelEnabled, r.SourceLabelEnabled);
    PutText(bytes, Offset::RunStamp, r.RunStamp);
    PutBool(bytes, Offset::UseLatestGeneration, r.UseLatestGeneration);
    PutText(bytes, Offset::SourceText, r.SourceText);
    PutText(bytes, Offset::TargetText, r.TargetText);
    PutText(bytes, Offset::TargetPath, r.TargetPath);
    PutText(bytes, Offset::SavedStatusCaption, r.SavedStatusCaption);
    Q_ASSERT(bytes.size() == RecordSize);
    return bytes;
}

bool Decode(QByteArrayView bytes, TRecord &r, QString &why)
{
    // This test comes first because each read below uses a fixed offset without checking it
    // against the size.
    if (bytes.size() != RecordSize) {
        why = QStringLiteral("%1 bytes instead of %2").arg(bytes.size()).arg(RecordSize);
        return false;
    }
    // Decoded into a local record, so the caller's record stays unchanged when a field is refused.
    // Save relies on that when it passes in a copy of the image.
    TRecord out;
    if (!GetText(bytes, Offset::BatchPath, out.BatchPath, "batch path", why) ||
        !GetText(bytes, Offset::SummaryPrefix, out.SummaryPrefix, "summary prefix", why) ||
        !GetText(bytes, Offset::ExecutionCaption, out.ExecutionCaption, "execution caption", why) ||
        !GetText(bytes, Offset::RunStamp, out.RunStamp, "run stamp", why) ||
        !GetText(bytes, Offset::SourceText, out.SourceText, "source folder", why) ||
        !GetText(bytes, Offset::TargetText, out.TargetText, "target folder", why) ||
        !GetText(bytes, Offset::TargetPath, out.TargetPath, "target path", why) ||
        !GetText(bytes, Offset::SavedStatusCaption, out.SavedStatusCaption, "status caption", why))
        return false;
    out.Cancel = GetBool(bytes, Offset::Cancel);
    out.EditEnabled = GetBool(bytes, Offset::EditEnabled);
    out.ExecEnabled = GetBool(bytes, Offset::ExecEnabled);
    out.SetSourceEnabled = GetBool(bytes, Offset::SetSourceEnabled);
    out.StartEnabled = GetBool(bytes, Offset::StartEnabled);
    out.CommandTotal = qFromLittleEndian<qint32>(bytes.data() + Offset::CommandTotal);
    out.ItemIndex = qFromLittleEndian<qint32>(bytes.data() + Offset::ItemIndex);
    out.QuickCheck = GetBool(bytes, Offset::QuickCheck);
    out.RunCopiesInBackground = GetBool(bytes, Offset::RunCopiesInBackground);
    out.TotalSize = qFromLittleEndian<qint64>(bytes.data() + Offset::TotalSize);
    out.SourceEnabled = GetBool(bytes, Offset::SourceEnabled);
    out.SourceLabelEnabled = GetBool(bytes, Offset::SourceLabelEnabled);
    out.UseLatestGeneration = GetBool(bytes, Offset::UseLatestGeneration);
    r = out;
    return true;
}

// The generation entry is not among these fields, so a save without a form keeps the ItemIndex
// already in the record.
void TakeBackupState(TRecord &r, const DirBkup::TBackupState &state, bool cancel)
{
    r.BatchPath = state.BatchPath;
    r.Cancel = cancel;
    r.CommandTotal = state.CommandTotal;
    r.SummaryPrefix = state.SummaryPrefix;
    r.ExecutionCaption = state.ExecutionCaption;
    r.TotalSize = state.TotalSize;
    r.RunStamp = state.RunStamp;
    r.TargetPath = state.TargetPath;
    r.SavedStatusCaption = state.SavedStatusCaption;
}

TRecord FromFormState(const DirBkup::TFormState &form, bool cancel)
{
    TRecord r;
    r.EditEnabled = form.EditEnabled;
    r.ExecEnabled = form.ExecEnabled;
    r.SetSourceEnabled = form.SourceEnabled;
    r.StartEnabled = form.StartEnabled;
    // Once a run has begun, the entry chosen at its first Execute.
    r.ItemIndex = form.Backup.RunStamp.isEmpty() ? form.GenerationIndex : form.Backup.RunItemIndex;
    r.QuickCheck = form.QuickCheck;
    r.RunCopiesInBackground = form.RunCopiesInBackground;
    r.SourceEnabled = form.SourceEnabled;
    r.SourceLabelEnabled = form.SourceEnabled;
    r.UseLatestGeneration = form.UseLatestGeneration;
    r.SourceText = form.SourceText;
    r.TargetText = form.TargetText;
    TakeBackupState(r, form.Backup, cancel);
    return r;
}

// Form fields the record lacks are left as they are. The one ItemIndex goes to both places: a run
// begun with entry 2 while the list now shows 5 was saved as 2, and both read 2 afterwards. The
// cancel flag has no place in the form, so FormStateRestore sets it separately.
void ToFormState(const TRecord &r, DirBkup::TFormState &form)
{
    form.Backup.BatchPath = r.BatchPath;
    form.EditEnabled = r.EditEnabled;
    form.ExecEnabled = r.ExecEnabled;
    form.StartEnabled = r.StartEnabled;
    form.Backup.SummaryPrefix = r.SummaryPrefix;
    form.GenerationIndex = r.ItemIndex;
    form.Backup.RunItemIndex = r.ItemIndex;
    form.Backup.ExecutionCaption = r.ExecutionCaption;
    form.QuickCheck = r.QuickCheck;
    form.RunCopiesInBackground = r.RunCopiesInBackground;
    form.Backup.TotalSize = r.TotalSize;
    form.SourceText = r.SourceText;
    form.SourceEnabled = r.SourceEnabled;
    form.TargetText = r.TargetText;
    form.Backup.RunStamp = r.RunStamp;
    form.Backup.TargetPath = r.TargetPath;
    form.UseLatestGeneration = r.UseLatestGeneration;
    form.Backup.SavedStatusCaption = r.SavedStatusCaption;
    form.Backup.CommandTotal = r.CommandTotal;
}

QString CheckpointPath() { return WinSys::PathCombine(KyvTypes::UDPath, FileName); }

bool IsFormStateRestore() { return QFileInfo::exists(CheckpointPath()); }

namespace {

void Save(const DirBkup::TFormState *form, const DirBkup::TBackupState &state)
{
    // Held from reading the old record to the commit, so that a save by the form and one by the
    // worker cannot each start from the same record and lose the other's fields.
    QMutexLocker lock(&DirBkup::SharedLock());
    TRecord &image = Image();
    const bool cancel = DirBkup::IsDirectoryBackupCancel();
    if (form) {
        image = FromFormState(*form, cancel);
        LastFormState() = *form;
    } else {
        // The form's fields stay as the form last saved them.
        TRecord read = image;
        // When the file cannot be opened, as before the first save, the copy of the image serves
        // as the base. When it opens but is damaged, neither the file nor the image is touched.
        QString why;
        bool opened = false;
        if (!ReadFile(read, why, opened) && opened) {
            WinSys::StartupLog(QStringLiteral("DirBkup.FormStateSave skipped: <") + CheckpointPath() +
                               QStringLiteral("> ") + why);
            return;
        }
        image = read;
        TakeBackupState(image, state, cancel);
    }
    const QByteArray bytes = Encode(image);
    // Written whole or not at all: a failed save leaves the earlier record.
    QSaveFile file(CheckpointPath());
    // Commit is reached only after a full write; otherwise QSaveFile drops its temporary file when
    // it goes out of scope.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        WinSys::StartupLog(QStringLiteral("DirBkup.FormStateSave not written <") + CheckpointPath() + u'>');
}

} // namespace

void ForgetSavedState()
{
    QMutexLocker lock(&DirBkup::SharedLock());
    Image() = TRecord();
    LastFormState().reset();
}

void FormStateSave(const DirBkup::TFormState *form) { Save(form, form ? form->Backup : DirBkup::State()); }

void FormStateSaveWithoutForm() { Save(nullptr, DirBkup::State()); }

void FormStateSaveWithoutForm(const DirBkup::TBackupState &state) { Save(nullptr, state); }

bool FormStateRestore(DirBkup::TFormState &form)
{
    if (!IsFormStateRestore())
        return false;
    QString why;
    bool opened = false;
    bool damaged = false;
    {
        QMutexLocker lock(&DirBkup::SharedLock());
        // A file that exists but cannot be opened is not taken for damage: the restore goes on
        // from the image in memory.
        TRecord read;
        if (ReadFile(read, why, opened))
            Image() = read;
        else
            damaged = opened;
        if (!damaged) {
            // The order matters: copied after ToFormState, the older form state would overwrite
            // the record's fields.
            if (LastFormState())
                form = *LastFormState();
            DirBkup::SetDirectoryBackupCancel(Image().Cancel);
            DirBkup::State().CommandTotal = Image().CommandTotal;
            ToFormState(Image(), form);
        }
    }
    // Handled once the lock is released, so it is not held during the reset and the report. The
    // form passed in has not been changed.
    if (damaged) {
        const QString path = CheckpointPath();
        DirBkup::FormDirectoryBackupReset();
        IOLib::SignalContinue(QStringLiteral("TDirectoryBackup.FormStateRestore Read size error. <") + path +
                              QStringLiteral("> ") + why);
        return false;
    }
    return true;
}

// The record image stays, so a later save without a form that finds no file starts from it;
// ForgetSavedState clears that too. A checkpoint that was already gone is no error, as the test
// afterwards asks just whether the file exists.
void FormStateDelete()
{
    const QString path = CheckpointPath();
    {
        QMutexLocker lock(&DirBkup::SharedLock());
        LastFormState().reset();
        WinSys::FileDelete(path, true);
    }
    if (QFileInfo::exists(path))
        IOLib::SignalContinue(QStringLiteral("TDirectoryBackup.FormStateRestore Checkpoint not found <") + path +
                              u'>');
}

void FormDirectoryBackupResumeAfterStartup(const std::function<void()> &openForm)
{
    if (!IsFormStateRestore())
        return;
    // The batch is looked for at its default path, since the checkpoint has not been read at this
    // point. Without a callback, a checkpoint that has its batch is simply kept.
    DirBkup::State().BatchPath = DirBkup::DefaultBatchPath();
    if (QFileInfo::exists(DirBkup::State().BatchPath)) {
        if (openForm)
            openForm();
        return;
    }
    DirBkup::FormDirectoryBackupReset();
}

} // namespace Checkpoint
