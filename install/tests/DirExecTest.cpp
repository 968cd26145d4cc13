// The batch executor: one line at a time (a table of lines over a small
// source and target), the run in the form, and the run on the worker thread.
#include "install/BackupCheckpoint.h"
#include "install/DirBkup.h"
#include "install/ExecCommand.h"
#include "core/StrngLstFiles.h"
#include "core/WinSys.h"
#include "core/WinSysMessages.h"
#include "platform/Messages.h"
#include "platform/StringList.h"

#include "DirBackupFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace {

// Adds a trash folder and the context of a run to the two trees. A test passes one batch line to
// Run and then looks at the source, the target and the trash; no test file reaches the system's
// own trash while this recycler is set.
class DirExecTest : public DirBackupTest {
public:
    void SetUp() override
    {
        DirBackupTest::SetUp();
        trash_ = Made(QStringLiteral("/Trash/"));
        // Moves the file into the scratch trash under its bare name. QFile::rename does not
        // overwrite, so a second file of the same name is refused until the first has been taken
        // out of the trash.
        DirExec::SetRecycler([this](const QString &file) {
            return QFile::rename(file, trash_ + QFileInfo(file).fileName());
        });
        // Only the source and the target belong to the run. The user data folder and the trash lie
        // under the same root but outside it.
        context_.RunFolders = DirExec::RunFolders({source_}, target_);
    }
    void TearDown() override
    {
        // The worker has to end first: it may still use the recycler, which refers to this
        // fixture, and the lists that the base class takes down.
        DirExec::WaitForWorker();
        DirExec::SetRecycler({});
        DirBackupTest::TearDown();
    }
    // An empty result means the line was carried out or had nothing to do; any other text is the
    // error.
    QString Run(const QString &line) { return DirExec::ExecCommand(line, context_); }
    static QString Copy(const QString &from, const QString &to)
    {
        return QStringLiteral("Copy \"") + from + QStringLiteral("\" \"") + to + u'"';
    }

    QString trash_;
    DirExec::TExecContext context_;
};

TEST_F(DirExecTest, CopyMakesFoldersKeepsTheTimeAndEqualFilesCountAsDone)
{
    Put(source_, QStringLiteral("Notes/Genesis.txt"), "In the beginning", At(9, 30));
    // The target has neither Notes nor Deep, so the copy must create both levels before it can
    // write the file.
    const QString to = target_ + QStringLiteral("Notes/Deep/Genesis.txt");
    EXPECT_EQ(Run(Copy(source_ + QStringLiteral("Notes/Genesis.txt"), to)), QString());
    EXPECT_EQ(KyvTest::ReadAll(to), QByteArray("In the beginning"));
    // The copy takes over the source's time instead of the time of copying. The repeated line
    // below depends on this, since the two files now agree in size and time.
    EXPECT_EQ(QFileInfo(to).lastModified(), At(9, 30));
    // Equal size and time: nothing to do, and no error.
    EXPECT_EQ(Run(Copy(source_ + QStringLiteral("Notes/Genesis.txt"), to)), QString());
}

// Restoring an old generation over the live folder (a mirror's copy from
// the backup back to the source): a live file newer than the copy goes to
// the trash before the copy replaces it; one the trash refuses is not
// overwritten and the line fails. An older target is replaced as ever.
TEST_F(DirExecTest, ACopyOverANewerFileKeepsItInTheTrash)
{
    // The backed-up copy is from 8:00 and the live file from 11:00, so restoring it puts an older
    // file over a newer one.
    Put(target_, QStringLiteral("Gen1/Sermon.txt"), "the sermon as backed up", At(8, 0));
    Put(source_, QStringLiteral("Sermon.txt"), "the sermon finished since", At(11, 0));
    const QString restore = Copy(target_ + QStringLiteral("Gen1/Sermon.txt"), source_ + QStringLiteral("Sermon.txt"));
    EXPECT_EQ(Run(restore), QString());
    EXPECT_EQ(KyvTest::ReadAll(source_ + QStringLiteral("Sermon.txt")), "the sermon as backed up");
    EXPECT_EQ(KyvTest::ReadAll(trash_ + QStringLiteral("Sermon.txt")), "the sermon finished since");

    // A trash that refuses: the newer file stays as it is.
    QFile::remove(trash_ + QStringLiteral("Sermon.txt"));
    // The first restore replaced the live file, so it is written again with its later time before
    // the second attempt.
    Put(source_, QStringLiteral("Sermon.txt"), "the sermon finished since", At(11, 0));
    DirExec::SetRecycler([](const QString &) { return false; });
    // The line is the same as before and only the recycler's answer differs, so the error comes
    // from the refusal alone.
    const QString error = Run(restore);
    EXPECT_TRUE(error.contains(QStringLiteral("newer"))) << error.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(source_ + QStringLiteral("Sermon.txt")), "the sermon finished since");

    // The backup's way: the target is older, nothing goes to the trash.
    Put(target_, QStringLiteral("Gen2/Sermon.txt"), "older", At(7, 0));
    // The refusing recycler is still set. A copy from 11:00 over a file from 7:00 succeeds all the
    // same, which shows that it does not need the trash.
    EXPECT_EQ(Run(Copy(source_ + QStringLiteral("Sermon.txt"), target_ + QStringLiteral("Gen2/Sermon.txt"))), QString());
    EXPECT_EQ(KyvTest::ReadAll(target_ + QStringLiteral("Gen2/Sermon.txt")), "the sermon finished since");
}

TEST_F(DirExecTest, DeleteGoesToTheTrashButNeverABooksFile)
{
    Put(target_, QStringLiteral("Old.txt"), "old", At(8, 0));
    Put(target_, QStringLiteral("Books2024.dat"), "ledger", At(8, 0));
    for (const char *word : {"Del", "Delete"}) {
        // Each round moves the file away, so it has to be written again for the second spelling of
        // the command.
        Put(target_, QStringLiteral("Old.txt"), "old", At(8, 0));
        EXPECT_EQ(Run(QString::fromLatin1(word) + QStringLiteral(" \"") + target_ + QStringLiteral("Old.txt\"")),
                  QString());
        EXPECT_FALSE(QFileInfo::exists(target_ + QStringLiteral("Old.txt"))) << word;
        EXPECT_TRUE(QFileInfo::exists(trash_ + QStringLiteral("Old.txt"))) << word;
        // Without this the second round's rename would find the name taken in the trash and fail.
        QFile::remove(trash_ + QStringLiteral("Old.txt"));
    }
    // Sparing the file is no error: the line returns an empty result although nothing was deleted.
    EXPECT_EQ(Run(QStringLiteral("Del \"") + target_ + QStringLiteral("Books2024.dat\"")), QString());
    EXPECT_TRUE(QFileInfo::exists(target_ + QStringLiteral("Books2024.dat")));
}

TEST_F(DirExecTest, ABooksFileCopyLetsTheNewerWinInEitherDirection)
{
    struct Case {
        const char *name;
        QDateTime sourceTime, targetTime;
        QByteArray sourceBytes, targetBytes, expected;
    };
    // The batch line names the source first in both cases. In the second case the target is newer
    // (12:00 against 10:00), so the bytes must travel against the direction of the line. A loser
    // longer than the winner also shows that the old content is cut off: "new" written over "older
    // and longer" without truncating would leave "newer and longer".
    const Case cases[] = {
        // A newer, shorter file replaces an older, longer one.
        {"source newer", At(12, 0), At(10, 0), "new", "older and longer", "new"},
        {"target newer", At(10, 0), At(12, 0), "older and longer", "new", "new"},
    };
    for (const Case &c : cases) {
        Put(source_, QStringLiteral("Books.dat"), c.sourceBytes, c.sourceTime);
        Put(target_, QStringLiteral("Books.dat"), c.targetBytes, c.targetTime);
        EXPECT_EQ(Run(Copy(source_ + QStringLiteral("Books.dat"), target_ + QStringLiteral("Books.dat"))), QString())
            << c.name;
        // Both sides are checked, since the winner must stay untouched while the loser is
        // replaced.
        EXPECT_EQ(KyvTest::ReadAll(source_ + QStringLiteral("Books.dat")), c.expected) << c.name;
        EXPECT_EQ(KyvTest::ReadAll(target_ + QStringLiteral("Books.dat")), c.expected) << c.name;
    }
}

TEST_F(DirExecTest, FolderCommandsRemarksAndBadLines)
{
    Made(QStringLiteral("/Source/Psalms/"));
    const QString made = target_ + QStringLiteral("Psalms");
    uint16_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The blank before Md is accepted. The second path is the folder whose time the new one takes
    // over, which is compared below down to the second.
    EXPECT_EQ(Run(QStringLiteral(" Md \"") + made + QStringLiteral("\" \"") + source_ + QStringLiteral("Psalms\"")),
              QString());
    EXPECT_TRUE(QFileInfo(made).isDir());
    ASSERT_TRUE(WinSys::GetDirectoryTime(source_ + QStringLiteral("Psalms"), y, mo, d, h, mi, s));
    uint16_t y2 = 0, mo2 = 0, d2 = 0, h2 = 0, mi2 = 0, s2 = 0;
    ASSERT_TRUE(WinSys::GetDirectoryTime(made, y2, mo2, d2, h2, mi2, s2));
    EXPECT_EQ(std::tie(y, mo, d, h, mi, s), std::tie(y2, mo2, d2, h2, mi2, s2));

    // Rd leaves a full folder alone and removes an empty one.
    Put(target_, QStringLiteral("Full/file.txt"), "x", At(8, 0));
    // A folder that still holds files is left standing without an error, so the line does not end
    // up among the copy errors.
    EXPECT_EQ(Run(QStringLiteral("Rd \"") + target_ + QStringLiteral("Full\"")), QString());
    EXPECT_TRUE(QFileInfo(target_ + QStringLiteral("Full")).isDir());
    // RmDir does the same as Rd; the folder made above is still empty and so can go.
    EXPECT_EQ(Run(QStringLiteral("RmDir \"") + made + u'"'), QString());
    EXPECT_FALSE(QFileInfo::exists(made));

    EXPECT_EQ(Run(QStringLiteral("Rem copied by hand")), QString());
    // An unknown command gives an error that contains the command's word, so the list of errors
    // shows which line was meant.
    const QString unknown = Run(QStringLiteral("Move \"") + source_ + QStringLiteral("a\" \"") + target_ + u'"');
    EXPECT_FALSE(unknown.isEmpty());
    EXPECT_TRUE(unknown.contains(QStringLiteral("Move")));
    // Unlike a remark, an empty line is an error.
    EXPECT_FALSE(Run(QString()).isEmpty());
}

TEST_F(DirExecTest, ALineWhosePathLeavesTheRunIsRefused)
{
    Put(source_, QStringLiteral("Letter.txt"), "dear", At(9, 0));
    const QString outside = root_ + QStringLiteral("/Elsewhere/Letter.txt");
    // The path begins with the target's own text but leads out of it through the two dots, so
    // comparing the beginning of the raw text would let it pass.
    const QString sneaky = target_ + QStringLiteral("../Elsewhere/Letter.txt");
    // Four ways of leaving the run: a plain outside path, one that climbs out with dots, a file in
    // the user data folder next to the two trees, and a relative path, which names no run folder
    // at all.
    for (const QString &line : {Copy(source_ + QStringLiteral("Letter.txt"), outside),
                                Copy(source_ + QStringLiteral("Letter.txt"), sneaky),
                                QStringLiteral("Del \"") + root_ + QStringLiteral("/User/KyvBackup.Bat\""),
                                QStringLiteral("Md \"relative/folder\"")}) {
        const QString error = Run(line);
        EXPECT_FALSE(error.isEmpty()) << line.toStdString();
    }
    // The first two lines lead to the same file, so this single check covers both.
    EXPECT_FALSE(QFileInfo::exists(outside));
    // A folder whose name only begins like the target's is outside as well.
    EXPECT_FALSE(DirExec::IsInsideRunFolders(root_ + QStringLiteral("/Target2/x"), context_.RunFolders));
    EXPECT_TRUE(DirExec::IsInsideRunFolders(target_ + QStringLiteral("x"), context_.RunFolders));
}

// A batch of Count copies from the source to the target.
QStringList ExecCopyBatch(const QString &source, const QString &target, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        // Four digits with leading zeros, as in File0007.txt. The tests build the names of their
        // source files in the same way, and the two must stay in step.
        const QString name = QStringLiteral("File%1.txt").arg(i, 4, 10, QLatin1Char('0'));
        lines << QStringLiteral("Copy \"") + source + name + QStringLiteral("\" \"") + target + name + u'"';
    }
    return lines;
}

void WriteExecBatch(const QString &path, const QStringList &lines)
{
    TStringList batch;
    batch.SetLines(lines);
    ASSERT_TRUE(StrngLst::SaveToFile(batch, path, false));
}

TEST_F(DirExecTest, TheRunInTheFormCountsOnAndListsErrors)
{
    for (int i = 0; i < 5; ++i)
        Put(source_, QStringLiteral("File%1.txt").arg(i, 4, 10, QLatin1Char('0')), "text", At(9, i));
    QStringList lines = ExecCopyBatch(source_, target_, 5);
    // The sixth line is no command. It still belongs to the total of 6 set below, because a failed
    // line counts as done.
    lines << QStringLiteral("Bogus line");
    WriteExecBatch(BatchPath(), lines);
    // No form has prepared this run, so the test itself fills in the state: the batch path, the
    // number of lines and the sources.
    DirBkup::State().BatchPath = BatchPath();
    DirBkup::State().CommandTotal = 6;
    DirBkup::State().Sources = {source_};
    QStringList results, statuses;
    DirBkup::TForegroundView view;
    view.AddResult = [&](const QString &item) { results << item; };
    view.Status = [&](const QString &text) { statuses << text; };
    // Runs on this thread and returns when the batch is through, so the collected texts can be
    // read at once and the callbacks may refer to locals.
    ASSERT_TRUE(DirExec::CmdExecForeground(BatchPath(), target_, 0, view));
    // The count reaches 6/6 although the last line failed: an error is listed and does not hold up
    // the run.
    EXPECT_EQ(statuses.last(), QStringLiteral("6/6"));
    // A finished run removes its batch even when a line failed; what went wrong is kept in the
    // copy-error file, which is loaded below.
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(QFileInfo::exists(target_ + QStringLiteral("File%1.txt").arg(i, 4, 10, QLatin1Char('0'))));
    ASSERT_TRUE(DirBkup::LoadCopyErrors());
    ASSERT_EQ(DirBkup::CopyErrors()->Count(), 1);
    EXPECT_TRUE(DirBkup::CopyErrors()->Strings(0).contains(QStringLiteral("Bogus")));
}

// Counts CM_DirectoryBackup on the main thread and what the run showed then.
class MessageCounter : public QObject {
public:
    // Takes the backup's messages for itself and passes other events on to QObject.
    bool event(QEvent *e) override
    {
        // The type must be compared before the cast, since other kinds of event also arrive here
        // and have no Msg to read.
        if (e->type() == Platform::TMessageEvent::MessageType() &&
            static_cast<Platform::TMessageEvent *>(e)->Msg == WinSys::CM_DirectoryBackup) {
            ++count;
            texts << DirBkup::ProgressText();
            // Set when a message is handled with the run already over, so the test can tell that
            // the closing message has arrived and not just a progress one.
            if (!DirBkup::IsRunning())
                afterRunning = true;
            // Qt delivers a posted event in the thread its receiver lives in. Another thread here
            // would mean that the worker had called the receiver directly.
            if (QThread::currentThread() != qApp->thread())
                wrongThread = true;
            return true;
        }
        return QObject::event(e);
    }
    int count = 0;
    QStringList texts;
    bool afterRunning = false;
    bool wrongThread = false;
};

TEST_F(DirExecTest, ABackgroundRunPostsProgressToTheMainThreadAndEnds)
{
    const int total = 300;
    for (int i = 0; i < total; ++i)
        Put(source_, QStringLiteral("File%1.txt").arg(i, 4, 10, QLatin1Char('0')), "line", At(9, 0));
    WriteExecBatch(BatchPath(), ExecCopyBatch(source_, target_, total));
    DirBkup::State().BatchPath = BatchPath();
    DirBkup::State().CommandTotal = total;
    DirBkup::State().Sources = {source_};
    // Created on the test's thread, so the worker's messages wait in this thread's queue until
    // processEvents hands them out.
    MessageCounter counter;
    // The target function refers to the local counter, so it is reset below before the counter
    // goes out of scope.
    DirExec::SetMessageTarget([&counter]() -> QObject * { return &counter; });
    ASSERT_TRUE(DirExec::DoCopyCreate(BatchPath(), target_, 0));
    QElapsedTimer timer;
    timer.start();
    // Waits for two things, the end of the run and a message handled after it, because the running
    // flag can fall before the last message is delivered. The limit of 60 seconds keeps a stuck
    // run from blocking the tests for good.
    while ((DirBkup::IsRunning() || !counter.afterRunning) && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    DirExec::WaitForWorker();
    // Hands out whatever was still queued when the worker ended, while the counter is still the
    // target.
    QCoreApplication::processEvents();
    DirExec::SetMessageTarget({});
    EXPECT_TRUE(counter.afterRunning);
    EXPECT_FALSE(counter.wrongThread);
    // Only a lower bound, as the number of messages from a run of 300 lines is not fixed here.
    EXPECT_GE(counter.count, 3);
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    EXPECT_TRUE(QFileInfo::exists(target_ + QStringLiteral("File0299.txt")));
}

TEST_F(DirExecTest, AStoppedRunLeavesBatchAndCheckpointAndTheResumeCountsOn)
{
    const int total = 200;
    for (int i = 0; i < total; ++i)
        Put(source_, QStringLiteral("File%1.txt").arg(i, 4, 10, QLatin1Char('0')), "line", At(9, 0));
    // The unknown word follows the 200 copies, which makes 201 lines and agrees with the total set
    // below.
    WriteExecBatch(BatchPath(), ExecCopyBatch(source_, target_, total) << QStringLiteral("Unknown word"));
    DirBkup::State().BatchPath = BatchPath();
    DirBkup::State().CommandTotal = total + 1;
    DirBkup::State().Sources = {source_};
    DirBkup::TFormState form;
    form.Backup = DirBkup::State();
    // The checkpoint has to exist before the run, so that the test can see whether a stopped run
    // leaves it in place.
    Checkpoint::FormStateSave(&form);
    // The program's end stops the run before it starts its first line.
    DirBkup::SetStopRequested(true);
    // The run is called directly below and not through DoCopyCreate, so the test sets the running
    // flag itself; the run clears it on its way out.
    DirBkup::SetRunning(true);
    // Called on this thread with the stop already requested, so the outcome does not depend on
    // timing: when it returns, the stopped run is over.
    DirExec::CmdExecBackground(BatchPath(), target_, -1, DirExec::RunFolders({source_}, target_), nullptr,
                               DirBkup::State());
    // The request stays set until it is taken back, and it would stop the resumed run as well.
    DirBkup::SetStopRequested(false);
    EXPECT_FALSE(DirBkup::IsRunning());
    EXPECT_TRUE(QFileInfo::exists(BatchPath()));
    EXPECT_TRUE(Checkpoint::IsFormStateRestore());

    // Half the batch done by an earlier part of the run.
    QStringList rest = ExecCopyBatch(source_, target_, total / 2) << QStringLiteral("Unknown word");
    // The batch now holds 101 lines while the state still has the total of 201, as after an
    // interruption with 100 lines done.
    WriteExecBatch(BatchPath(), rest);
    DirBkup::SetRunning(true);
    DirExec::CmdExecBackground(BatchPath(), target_, 0, DirExec::RunFolders({source_}, target_), nullptr,
                               DirBkup::State());
    // The resumed run reaches its end, so this time the batch goes and the progress text is empty
    // again.
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
    EXPECT_TRUE(DirBkup::ProgressText().isEmpty());
    ASSERT_TRUE(DirBkup::LoadCopyErrors());
    // The one unknown word gives the one error; the stopped run did not reach it and so added
    // none.
    EXPECT_EQ(DirBkup::CopyErrors()->Count(), 1);
    // The total comes first and the lines still left second: with 0 left, all 201 of 201 are done.
    EXPECT_EQ(DirExec::ProgressText(total + 1, 0), QStringLiteral("201/201"));
}

} // namespace

namespace {

TEST_F(DirExecTest, TheProgramsEndWaitsForTheWorkerAndLeavesBatchAndCheckpoint)
{
    const int total = 400;
    for (int i = 0; i < total; ++i)
        Put(source_, QStringLiteral("File%1.txt").arg(i, 4, 10, QLatin1Char('0')), QByteArray(2000, 'x'), At(9, 0));
    WriteExecBatch(BatchPath(), ExecCopyBatch(source_, target_, total));
    DirBkup::State().BatchPath = BatchPath();
    DirBkup::State().CommandTotal = total;
    DirBkup::State().Sources = {source_};
    DirBkup::TFormState form;
    form.Backup = DirBkup::State();
    form.SourceText = source_;
    // Saved with the source text, which belongs to the form, so that the end of the test can tell
    // whether the worker's run left that part alone.
    Checkpoint::FormStateSave(&form);
    // Gives the finalization the means to wait for the worker, which must be finished before the
    // lists it works with are freed.
    DirBkup::SetWorkerWait(&DirExec::WaitForWorker);
    ASSERT_TRUE(DirExec::DoCopyCreate(BatchPath(), target_, -1));
    // Lets the worker get going. How far it comes in 50 ms depends on the machine, so the check of
    // the batch below is conditional.
    QThread::msleep(50);
    DirBkup::FinalizationDirBkup();
    EXPECT_FALSE(DirBkup::IsRunning());
    EXPECT_EQ(DirBkup::FileCommands(), nullptr);
    // Stopped before its end: what is left waits for the next start.
    if (!QFileInfo::exists(target_ + QStringLiteral("File0000.txt"))) {
        // A missing File0000.txt proves that the run did not finish, in whatever order it takes
        // the lines, so the batch must still be there with at least one line. If the file exists,
        // nothing can be concluded and the batch is not checked.
        EXPECT_TRUE(QFileInfo::exists(BatchPath()));
        TStringList rest;
        ASSERT_TRUE(DirBkup::LoadBatch(rest, BatchPath()));
        EXPECT_GT(rest.Count(), 0);
    }
    DirBkup::TFormState back;
    ASSERT_TRUE(Checkpoint::FormStateRestore(back));
    EXPECT_EQ(back.SourceText, source_);
    // The total is still the full 400 and not the number of lines left, so a resumed run can count
    // on from where this one stopped.
    EXPECT_EQ(back.Backup.CommandTotal, total);
    DirBkup::SetWorkerWait({});
    // The test has already finalized once, so the lists are made anew for TearDown, which
    // finalizes again.
    DirBkup::InitializationDirBkup();
}

} // namespace
