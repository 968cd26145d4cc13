#pragma once
// The directory backup's checkpoint "KyvCheckPoint.Dat" in the user data
// folder: the backup state and the form's controls, kept while the form is
// closed (the batch in the editor, a run on the worker) and across the end of
// the program. One packed record of 4122 bytes, little-endian, no header:
//
//   offset width field
//        0   512 batch path (text)
//      512     1 cancel flag
//      513     1 Edit enabled
//      514     1 Execute enabled
//      515     1 Set Source enabled
//      516     1 Start enabled
//      517     4 command total (signed)
//      521   512 summary prefix (text)
//     1033     4 the run's generation entry (signed, -1 for a new generation)
//     1037   512 execution caption (text)
//     1549     1 Quick Check ticked
//     1550     1 Run Copies in Background ticked
//     1551     8 total size (signed)
//     1559     1 source folder enabled
//     1560     1 source folder label enabled
//     1561   512 run stamp (text)
//     2073     1 Use Latest Generation ticked
//     2074   512 source folder text (text)
//     2586   512 target folder text (text)
//     3098   512 target path (text)
//     3610   512 saved status caption (text)
//
// A text field is a 16-bit length L (0..255) and 255 UTF-16 units, the first
// L of them the text; longer texts keep their first 255 units. A boolean is
// one byte, 0 or 1.
//
// The generation entry is the one chosen at the run's first Execute, so a
// resumed run into an existing generation still counts as one.
#include "install/DirBkup.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace Checkpoint {

inline const QString FileName = QStringLiteral("KyvCheckPoint.Dat");
constexpr int RecordSize = 4122;
constexpr int TextUnits = 255;
constexpr int TextFieldSize = 2 + 2 * TextUnits;

// The record's fields.
struct TRecord {
    QString BatchPath;
    bool Cancel = false;
    bool EditEnabled = false;
    bool ExecEnabled = false;
    bool SetSourceEnabled = false;
    bool StartEnabled = false;
    qint32 CommandTotal = 0;
    QString SummaryPrefix;
    qint32 ItemIndex = -1;
    QString ExecutionCaption;
    bool QuickCheck = false;
    bool RunCopiesInBackground = false;
    qint64 TotalSize = 0;
    bool SourceEnabled = false;
    bool SourceLabelEnabled = false;
    QString RunStamp;
    bool UseLatestGeneration = false;
    QString SourceText;
    QString TargetText;
    QString TargetPath;
    QString SavedStatusCaption;
};

// The field offsets, in record order.
namespace Offset {
constexpr int BatchPath = 0;
constexpr int Cancel = 512;
constexpr int EditEnabled = 513;
constexpr int ExecEnabled = 514;
constexpr int SetSourceEnabled = 515;
constexpr int StartEnabled = 516;
constexpr int CommandTotal = 517;
constexpr int SummaryPrefix = 521;
constexpr int ItemIndex = 1033;
constexpr int ExecutionCaption = 1037;
constexpr int QuickCheck = 1549;
constexpr int RunCopiesInBackground = 1550;
constexpr int TotalSize = 1551;
constexpr int SourceEnabled = 1559;
constexpr int SourceLabelEnabled = 1560;
constexpr int RunStamp = 1561;
constexpr int UseLatestGeneration = 2073;
constexpr int SourceText = 2074;
constexpr int TargetText = 2586;
constexpr int TargetPath = 3098;
constexpr int SavedStatusCaption = 3610;
} // namespace Offset

// The 4122 bytes of a record.
QByteArray Encode(const TRecord &record);
// The record from Bytes; false with Why when Bytes is not a whole record or a
// length word exceeds 255 (nothing past 255 units is ever read).
bool Decode(QByteArrayView bytes, TRecord &record, QString &why);

// The record of a form state and back (the form's fields and the backup state).
TRecord FromFormState(const DirBkup::TFormState &form, bool cancel);
void ToFormState(const TRecord &record, DirBkup::TFormState &form);
// The backup-state fields of the record from the backup state.
void TakeBackupState(TRecord &record, const DirBkup::TBackupState &state, bool cancel);

// The user data folder joined with "KyvCheckPoint.Dat".
QString CheckpointPath();
bool IsFormStateRestore();
// Writes the checkpoint; Form null keeps the form fields of the file (a file
// that cannot be read whole is logged and this save skipped). Holds the
// shared lock for the whole save.
void FormStateSave(const DirBkup::TFormState *form);
void FormStateSaveWithoutForm();
// The form-less save of the worker, from its own copy of the backup state.
void FormStateSaveWithoutForm(const DirBkup::TBackupState &state);
// Reads the checkpoint into Form; false when there is none, or when it is
// damaged (reported with its name, the backup's files removed).
bool FormStateRestore(DirBkup::TFormState &form);
// Deletes the checkpoint; one that stays is reported and the program goes on.
void FormStateDelete();
// Forgets the record image and the form state saved in this run, as a
// program start finds them: only the file is read back.
void ForgetSavedState();

// At the end of the main window's start-up: with a checkpoint and its batch,
// OpenForm opens the backup form (which offers Execute); with a checkpoint
// alone the leftovers are removed and no form opens.
void FormDirectoryBackupResumeAfterStartup(const std::function<void()> &openForm);

} // namespace Checkpoint
