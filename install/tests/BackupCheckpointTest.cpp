// The directory backup's checkpoint: its record field by field, texts cut to
// 255 units, damaged files, the form-less save, and the resume at start-up.
#include "install/BackupCheckpoint.h"
#include "install/DirBkup.h"
#include "platform/Dialogs.h"

#include "DirBackupFixture.h"

#include <QtEndian>

namespace {

using Checkpoint::TRecord;

// Checks how the state of a directory backup is packed into a fixed-size checkpoint, saved, read
// back and used at start-up. Encode and Decode are tested on byte arrays, while the save and
// restore calls go through the file at CheckpointPath. The state is shared: the form-less save
// takes the run's values from DirBkup::State() and the form's values from the checkpoint already
// on disk, so a save with the form has to come first. The resume needs both a checkpoint and a
// batch file.
class CheckpointTest : public DirBackupTest {
public:
    void SetUp() override
    {
        DirBackupTest::SetUp();
    }
    // A record whose texts all differ and whose flags are mixed, so that most fields read from a
    // wrong place give a wrong value.
    static TRecord Sample()
    {
        TRecord r;
        r.BatchPath = QStringLiteral("/home/anna/.local/share/Valdrune/KyvBackup.Bat");
        r.Cancel = true;
        r.EditEnabled = true;
        r.ExecEnabled = false;
        r.SetSourceEnabled = true;
        r.StartEnabled = false;
        r.CommandTotal = 1234;
        r.SummaryPrefix = QStringLiteral("Files processed:");
        r.ItemIndex = 2;
        r.ExecutionCaption = QStringLiteral("Results of the backup");
        r.QuickCheck = true;
        r.RunCopiesInBackground = true;
        // Larger than 4,294,967,295, the highest unsigned 32-bit number, so it survives only if
        // all eight bytes are stored.
        r.TotalSize = 5'000'000'000LL;
        r.SourceEnabled = true;
        r.SourceLabelEnabled = false;
        r.RunStamp = QStringLiteral("2024-05-17_09.30");
        r.UseLatestGeneration = true;
        r.SourceText = QStringLiteral("/home/anna/Bible Study");
        r.TargetText = QStringLiteral("/media/anna/Backup");
        r.TargetPath = QStringLiteral("/media/anna/Backup/");
        r.SavedStatusCaption = QStringLiteral("Ready");
        return r;
    }
    // Reads a stored text without using Decode: a 16-bit little-endian count of units, then two
    // bytes a unit. For the text at 521 the count is at 521 and the first unit at 523. The caller
    // must pass an offset whose whole text lies inside the array.
    static QString TextAt(const QByteArray &bytes, int offset)
    {
        const int units = qFromLittleEndian<quint16>(bytes.constData() + offset);
        QString text;
        for (int i = 0; i < units; ++i)
            text += QChar(qFromLittleEndian<quint16>(bytes.constData() + offset + 2 + 2 * i));
        return text;
    }
    // Replaces the whole checkpoint with the given bytes, so a test can put a damaged one in place
    // without going through Encode.
    void WriteFile(const QByteArray &bytes)
    {
        QFile file(Checkpoint::CheckpointPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(CheckpointTest, EveryFieldLiesAtItsOffset)
{
    const TRecord r = Sample();
    const QByteArray b = Checkpoint::Encode(r);
    // Each text takes 512 bytes, 2 for its count and 2 times 255 for its units, so the last one,
    // at 3610, ends at 4122. It is an ASSERT because the checks below read at fixed positions.
    ASSERT_EQ(b.size(), 4122);
    using namespace Checkpoint;
    EXPECT_EQ(TextAt(b, 0), r.BatchPath);
    EXPECT_EQ(b[512], 1);
    EXPECT_EQ(b[513], 1);
    EXPECT_EQ(b[514], 0);
    EXPECT_EQ(b[515], 1);
    EXPECT_EQ(b[516], 0);
    // Numbers follow the flags without padding: this one fills 517 to 520 and the next text starts
    // at 521.
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 517), 1234);
    EXPECT_EQ(TextAt(b, 521), r.SummaryPrefix);
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 1033), 2);
    EXPECT_EQ(TextAt(b, 1037), r.ExecutionCaption);
    EXPECT_EQ(b[1549], 1);
    EXPECT_EQ(b[1550], 1);
    // Eight bytes, 1551 to 1558, so the next flag is at 1559.
    EXPECT_EQ(qFromLittleEndian<qint64>(b.constData() + 1551), 5'000'000'000LL);
    EXPECT_EQ(b[1559], 1);
    EXPECT_EQ(b[1560], 0);
    EXPECT_EQ(TextAt(b, 1561), r.RunStamp);
    EXPECT_EQ(b[2073], 1);
    EXPECT_EQ(TextAt(b, 2074), r.SourceText);
    EXPECT_EQ(TextAt(b, 2586), r.TargetText);
    EXPECT_EQ(TextAt(b, 3098), r.TargetPath);
    EXPECT_EQ(TextAt(b, 3610), r.SavedStatusCaption);

    TRecord back;
    QString why;
    ASSERT_TRUE(Checkpoint::Decode(b, back, why)) << why.toStdString();
    // Encoding the decoded record again and comparing the bytes covers every stored field at once.
    EXPECT_EQ(Checkpoint::Encode(back), b);
    // A -1 generation entry (a new generation) comes back as -1.
    TRecord none = r;
    // -1 has to pass through the four bytes with its sign.
    none.ItemIndex = -1;
    ASSERT_TRUE(Checkpoint::Decode(Checkpoint::Encode(none), back, why));
    EXPECT_EQ(back.ItemIndex, -1);
}

TEST_F(CheckpointTest, ALongTextComesBackCutTo255Units)
{
    TRecord r = Sample();
    // Six units of "/deep/" and 294 letters make 300, which is 45 more than the slot holds.
    r.SourceText = QStringLiteral("/deep/") + QString(294, u'ä');
    ASSERT_EQ(r.SourceText.size(), 300);
    TRecord back;
    QString why;
    ASSERT_TRUE(Checkpoint::Decode(Checkpoint::Encode(r), back, why));
    EXPECT_EQ(back.SourceText, r.SourceText.left(255));
    // The field after the long one must be intact, so the cut text did not run into its slot.
    EXPECT_EQ(back.TargetText, r.TargetText);
}

TEST_F(CheckpointTest, AShortFileOrALengthAbove255ReadsAsNoCheckpoint)
{
    QByteArray bad = Checkpoint::Encode(Sample());
    // The array keeps its full 4122 bytes and only the count is wrong, so a check of the size
    // alone would accept it. The other input, cut to 4000 bytes, fails on its size.
    qToLittleEndian<quint16>(300, bad.data() + Checkpoint::Offset::TargetText);
    for (const QByteArray &bytes : {Checkpoint::Encode(Sample()).left(4000), bad}) {
        WriteFile(bytes);
        QFile batch(BatchPath());
        ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
        batch.close();
        // The restore is expected to delete the batch file, and the shared state is where the path
        // is set.
        DirBkup::State().BatchPath = BatchPath();
        DirBkup::TFormState form;
        // New dialogs for each round, so that exactly one message is counted for each damaged
        // file.
        Platform::TScopedScriptedDialogs dialogs;
        EXPECT_FALSE(Checkpoint::FormStateRestore(form));
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_TRUE(dialogs->Shown()[0].Text.contains(Checkpoint::FileName));
        // The backup's leftovers are gone; nothing was read.
        EXPECT_FALSE(Checkpoint::IsFormStateRestore());
        EXPECT_FALSE(QFileInfo::exists(BatchPath()));
        // A refused checkpoint must leave the caller's form as it was, without fields filled in
        // halfway.
        EXPECT_TRUE(form.SourceText.isEmpty());
    }
}

TEST_F(CheckpointTest, AFormlessSaveKeepsTheFormFields)
{
    DirBkup::TFormState form;
    form.SourceText = QStringLiteral("/home/anna/Bible Study");
    form.TargetText = QStringLiteral("/media/anna/Backup");
    form.QuickCheck = false;
    form.ExecEnabled = true;
    form.Backup.CommandTotal = 10;
    form.Backup.RunStamp = QStringLiteral("2024-05-17_09.30");
    form.Backup.RunItemIndex = 1;
    // The visible choice is already gone at the save, while RunItemIndex still holds 1. The
    // restore must bring back the 1.
    form.GenerationIndex = -1; // the list was emptied by Execute
    Checkpoint::FormStateSave(&form);
    DirBkup::State() = form.Backup;
    // Changed only in the shared state, after the save with the form. Reading 777 back shows that
    // the second save took the run's values from there.
    DirBkup::State().TotalSize = 777;
    Checkpoint::FormStateSaveWithoutForm();
    DirBkup::TFormState back;
    ASSERT_TRUE(Checkpoint::FormStateRestore(back));
    EXPECT_EQ(back.SourceText, form.SourceText);
    EXPECT_EQ(back.TargetText, form.TargetText);
    EXPECT_FALSE(back.QuickCheck);
    EXPECT_TRUE(back.ExecEnabled);
    EXPECT_EQ(back.Backup.TotalSize, 777);
    EXPECT_EQ(back.Backup.CommandTotal, 10);
    // The entry chosen at the first Execute survives the emptied list.
    EXPECT_EQ(back.Backup.RunItemIndex, 1);
}

TEST_F(CheckpointTest, AFormlessSaveOverADamagedFileIsSkipped)
{
    // 100 bytes are too few for a record, so there are no form fields to keep. The save must then
    // leave the file alone, and its size shows that it did.
    WriteFile(QByteArray(100, 'x'));
    DirBkup::State().CommandTotal = 5;
    Checkpoint::FormStateSaveWithoutForm();
    EXPECT_EQ(QFileInfo(Checkpoint::CheckpointPath()).size(), 100);
}

TEST_F(CheckpointTest, TheResumeOpensTheFormOnlyWithABatch)
{
    int opened = 0;
    auto open = [&] { ++opened; };
    // Neither a checkpoint nor a batch file exists yet, so nothing is opened.
    Checkpoint::FormDirectoryBackupResumeAfterStartup(open);
    EXPECT_EQ(opened, 0);

    DirBkup::TFormState form;
    Checkpoint::FormStateSave(&form);
    DirBkup::CopyErrorsAdd(QStringLiteral("Copy File <a>"));
    // A checkpoint without a batch file has nothing to carry on with. The form stays closed, and
    // the checkpoint and the list of copy errors are cleared away.
    Checkpoint::FormDirectoryBackupResumeAfterStartup(open);
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(Checkpoint::IsFormStateRestore());
    EXPECT_FALSE(QFileInfo::exists(DirBkup::CopyErrorsPath()));

    // The call before deleted the checkpoint, so it has to be saved again for the last case.
    Checkpoint::FormStateSave(&form);
    QFile batch(BatchPath());
    ASSERT_TRUE(batch.open(QIODevice::WriteOnly));
    batch.write("Copy \"a\" \"b\"\r\n");
    batch.close();
    Checkpoint::FormDirectoryBackupResumeAfterStartup(open);
    EXPECT_EQ(opened, 1);
    // Opening the form does not use up the checkpoint or the batch file; both must still be there
    // for the form.
    EXPECT_TRUE(Checkpoint::IsFormStateRestore());
    EXPECT_TRUE(QFileInfo::exists(BatchPath()));
}

} // namespace
