/*
 * Drives the system tool runner through its text fields and buttons, then checks what each run was
 * given, what was logged and which files are left on disk. Tests put a recorder in place of an
 * action's builder with recordRuns, call FormInit, fill the path and parameter texts and click OK,
 * then read the copies kept in seenRuns. That list is shared by the whole file, so recordRuns has
 * to come before the runs a test counts. The batch tests also write a folder of .Def files and a
 * command list, and compare the marked lines in SystemLog.
 */
#include "compiler/SysToolActions.h"
#include "compiler/tests/CompilerTestSupport.h"

#include "engine/BibleFil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// A copy of the runner's fields at the moment its builder was called. The runner reuses those
// fields for the next batch line, so reading them after the click would show at best the last run.
struct Seen {
    QString module, source, destination, working, control, parms;
    bool noCheck = false;
};

// Records what each run of an action saw.
QList<Seen> &seenRuns()
{
    // Built on first use and kept until the program ends, so records outlive the runner that made
    // them.
    static QList<Seen> runs;
    return runs;
}

void recordRuns(TProgram action)
{
    // Without this, records of an earlier test would be counted. A second click in the same test
    // does not clear, so its record is appended.
    seenRuns().clear();
    SysTool::RegisterBuilder(action, [](TSystemTools &t) {
        seenRuns() << Seen{t.ModuleName, t.Source, t.Destination, t.Working, t.Control, t.Parms, t.NoCheckFlg};
    });
}

// Puts the builders back in its destructor, which also runs when a failed ASSERT leaves the test
// early. Declared before the scratch runner, it is destroyed after it.
struct BuilderReset {
    ~BuilderReset() { SysTool::ResetBuilders(); }
};

// Makes the parent folders first, because opening a file for writing does not create them.
void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    KyvTest::WriteAll(path, bytes);
}

} // namespace

TEST(SysTool, ActionTableNamesAndGates)
{
    EXPECT_EQ(SysTool::ProgramTitle(TProgram::pgCheckModule), "*Check Module");
    EXPECT_EQ(SysTool::BatchName(TProgram::pgAutoFormatNoteSet), "MoveNoteSet");
    // Holds no value until a lookup succeeds, hence the ASSERT before it is compared.
    TProgram action;
    ASSERT_TRUE(SysTool::FindBatchCommand("CDSummary", action));
    EXPECT_EQ(action, TProgram::pgCreateConfigurationSummary);
    EXPECT_FALSE(SysTool::FindBatchCommand("buildmodule", action));
    EXPECT_FALSE(SysTool::FindBatchCommand("", action));
    for (TProgram dev : {TProgram::pgBuildModule, TProgram::pgBuildNotes, TProgram::pgCompressImages,
                         TProgram::pgExpandImages, TProgram::pgConvertText})
        EXPECT_TRUE(SysTool::ProgramInfo(dev).developerOnly) << int(dev);
    EXPECT_FALSE(SysTool::ProgramInfo(TProgram::pgCheckModule).developerOnly);
}

// Two clicks on one runner: first with only the source given, then with neither path given. The
// parameter text supplies the module name as its first word and the NoCheck switch after it.
TEST(SysTool, EmptyDestinationTakesTheSourceThenTheDebugFolder)
{
    BuilderReset reset;
    ScratchRunner scratch("dest");
    recordRuns(TProgram::pgCreateMacNoteset);
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCreateMacNoteset, -1, false);
    t.SourcePathText = scratch.folder + "/src";
    t.DestinationPathText = "";
    t.ControlParmsText = "KJV NoCheck";
    t.CmdOKClick();
    ASSERT_EQ(seenRuns().size(), 1);
    // The control folder falls back to the source as well, and the builder sees folders with a
    // closing slash that the box did not have.
    EXPECT_EQ(seenRuns()[0].destination, scratch.folder + "/src/");
    EXPECT_EQ(seenRuns()[0].control, scratch.folder + "/src/");
    EXPECT_EQ(seenRuns()[0].module, "KJV");
    EXPECT_TRUE(seenRuns()[0].noCheck);

    t.SourcePathText = "";
    t.DestinationPathText = "";
    // Still turns the check off: the switch is matched in lower case and as the start of a longer
    // word.
    t.ControlParmsText = "x nochecker";
    t.CmdOKClick();
    ASSERT_EQ(seenRuns().size(), 2);
    EXPECT_EQ(seenRuns()[1].destination, BuildServices::DebugPathAndFileName(""));
    EXPECT_TRUE(seenRuns()[1].noCheck);
    // The text is remembered as typed, switch included, not cut down to the module name.
    EXPECT_EQ(RememberedToolPaths().ControlParm, "x nochecker");
}

TEST(SysTool, DeveloperActionsDoNothingForOtherUsers)
{
    BuilderReset reset;
    ScratchRunner scratch("dev");
    recordRuns(TProgram::pgConvertText);
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgConvertText, -1, false);
    t.SourcePathText = scratch.folder;
    t.CmdOKClick();
    EXPECT_TRUE(seenRuns().isEmpty()) << "text conversion reaches routines that change modules";
    // Reads pgDoNothing after the refused click, yet the next click runs the conversion without
    // another FormInit. The chosen action is therefore not lost by the refusal.
    EXPECT_EQ(t.ActionCode, TProgram::pgDoNothing);

    BuildServices::SetDeveloperMode(true);
    t.CmdOKClick();
    EXPECT_EQ(seenRuns().size(), 1);
}

// No builder is replaced here. The lines in the window and the file Tools.Log are checked apart:
// the window ends up empty while the file keeps the start and the completion.
TEST(SysTool, ImageActionsLogStartAndCompletionOnly)
{
    ScratchRunner scratch("images");
    BuildServices::SetDeveloperMode(true);
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCompressImages, -1, false);
    t.SourcePathText = scratch.folder;
    t.CmdOKClick();
    EXPECT_TRUE(scratch.logLines().isEmpty()) << "the view is cleared when the run starts";
    QStringList log;
    BuildServices::LoadFromFile(log, scratch.folder + "/Tools.Log");
    // Has to stop the test on failure, since first() and last() may not be called on an empty
    // list.
    ASSERT_FALSE(log.isEmpty());
    // Only the end is compared because the line starts with the time of day.
    EXPECT_TRUE(log.first().endsWith(" Running Program Compress Images"));
    EXPECT_EQ(log.last(), "Process Completed");
}

// Case decides: "batch" in lower case starts a batch run, as in the tests further down, while
// "Batch" is taken as the module name.
TEST(SysTool, CapitalBatchIsAnOrdinaryParameter)
{
    BuilderReset reset;
    ScratchRunner scratch("Batch");
    recordRuns(TProgram::pgCreateMacNoteset);
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCreateMacNoteset, -1, false);
    t.SourcePathText = scratch.folder;
    t.ControlParmsText = "Batch";
    t.CmdOKClick();
    ASSERT_EQ(seenRuns().size(), 1);
    EXPECT_EQ(seenRuns()[0].module, "Batch");
    EXPECT_FALSE(t.BatchMode);
}

TEST(SysTool, ModuleNameMustBeAPlainFileName)
{
    BuilderReset reset;
    ScratchRunner scratch("plain");
    recordRuns(TProgram::pgCreateMacNoteset);
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCreateMacNoteset, -1, false);
    const QString victim = scratch.folder + "/victim.txt";
    touch(victim);
    t.SourcePathText = scratch.folder;
    // Seen from the runner's working folder, Temp under the scratch folder, this name leads to
    // victim.txt. The working copy of a module is deleted after a run, so accepting the name would
    // delete a file outside that folder.
    t.ControlParmsText = "../victim.txt";
    t.CmdOKClick();
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_TRUE(seenRuns().isEmpty());
    EXPECT_TRUE(scratch.logLines().contains("Invalid Module Name: ../victim.txt"));
    // Covers both kinds of slash, the two dot folders, a drive colon and the wildcards. A leading
    // underscore and a dot inside the name are allowed, as the last line shows.
    for (const char *bad : {"a/b", "a\\b", "..", ".", "c:x", "*", "a?"})
        EXPECT_FALSE(SysTool::IsPlainFileName(bad)) << bad;
    EXPECT_TRUE(SysTool::IsPlainFileName("KJV"));
    EXPECT_TRUE(SysTool::IsPlainFileName("_KJV.txt"));
}

TEST(SysTool, WorkingCopyOfTheModuleIsRemovedAfterTheRunOnlyFromTheRunnersOwnFolder)
{
    // In a Working folder the user names, a file named like the module may be the user's own.
    for (const bool ownFolder : {true, false}) {
        // Made anew in each pass, so the second pass starts with no records, files or paths of the
        // first.
        BuilderReset reset;
        ScratchRunner scratch("workcopy");
        recordRuns(TProgram::pgCreateMacNoteset);
        TSystemTools &t = *scratch.runner;
        t.FormInit(TProgram::pgCreateMacNoteset, -1, false);
        if (!ownFolder) {
            // Set after FormInit, which fills in the runner's own folder and would be the value
            // used otherwise.
            t.WorkingPathText = scratch.folder + "/mine";
            QDir().mkpath(t.WorkingPathText);
        }
        const QString copy = t.WorkingPathText + "/KJV";
        touch(copy);
        t.SourcePathText = scratch.folder;
        t.ControlParmsText = "KJV";
        t.CmdOKClick();
        // With the runner's own folder the copy must be gone (exists is false, !true is false);
        // with the user's folder it must still be there (true, !false is true).
        EXPECT_EQ(QFileInfo::exists(copy), !ownFolder) << copy.toStdString();
    }
}

TEST(SysTool, OnlyTheRunnersOwnWorkingFolderIsEmptied)
{
    ScratchRunner scratch("working");
    const QString userFolder = scratch.folder + "/mine";
    touch(userFolder + "/keep.txt");
    {
        // Lives in its own block because the working folder is removed by the runner's destructor,
        // and the checks after the block need that to have happened.
        TSystemTools t;
        t.FormInit(TProgram::pgDoNothing, -1, false);
        const QString temp = scratch.folder + "/Temp";
        EXPECT_EQ(t.WorkingPathText, temp);
        EXPECT_TRUE(QFileInfo(temp).isDir());
        touch(temp + "/sub/work.tmp");
        // The box now names another folder, but the destructor must still remove the Temp folder
        // made by FormInit and leave this one alone. What counts is who made the folder, not what
        // the box says at the end.
        t.WorkingPathText = userFolder;
        t.SourcePathText = scratch.folder;
        t.CmdOKClick();
    }
    EXPECT_FALSE(QFileInfo::exists(scratch.folder + "/Temp"));
    EXPECT_TRUE(QFileInfo::exists(userFolder + "/keep.txt"));

    // A Temp folder the runner did not make is left as it is.
    touch(scratch.folder + "/Temp/left.txt");
    {
        TSystemTools t;
        t.FormInit(TProgram::pgDoNothing, -1, false);
    }
    EXPECT_TRUE(QFileInfo::exists(scratch.folder + "/Temp/left.txt"));
    // The global pointer must not be left pointing at the destroyed runner, even though scratch
    // still owns a runner of its own.
    EXPECT_EQ(SystemTools, nullptr);
}

// The first click only raises the cancel flag, which gives a run the chance to stop; the second
// closes the window.
TEST(SysTool, CancelTwiceClosesTheWindow)
{
    ScratchRunner scratch("cancel");
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgDoNothing, -1, false);
    t.CmdCancelClick();
    EXPECT_TRUE(t.CancelFlg);
    EXPECT_FALSE(t.Closed);
    t.CmdCancelClick();
    EXPECT_TRUE(t.Closed);
    EXPECT_TRUE(scratch.logLines().contains("Operation Cancelled"));
}

TEST(SysTool, AutoEditIsSavedOnExit)
{
    ScratchRunner scratch("autoedit");
    TSystemTools &t = *scratch.runner;
    touch(scratch.folder + "/AutoEdit.Lst", "old\r\n");
    // The last argument marks an auto-run window: its inputs are hidden and OK closes it. FormInit
    // also deletes the old edit list, so entries of an earlier session cannot mix with new ones.
    t.FormInit(TProgram::pgDoNothing, -1, true);
    EXPECT_FALSE(QFileInfo::exists(scratch.folder + "/AutoEdit.Lst"));
    EXPECT_FALSE(t.InputsVisible);
    t.AutoEdit << "1 2 \"text\"";
    t.CmdOKClick();
    EXPECT_TRUE(t.Closed) << "an auto-run window exits after its run";
    QStringList lines;
    BuildServices::LoadFromFile(lines, scratch.folder + "/AutoEdit.Lst");
    // Only the new entry is there; the "old" line was not carried over.
    EXPECT_EQ(lines, QStringList({"1 2 \"text\""}));
}

// ---- batch runs --------------------------------------------------------------

TEST(SysToolBatch, PatternsExpandCommentsDropAndCommandsAreExact)
{
    BuilderReset reset;
    ScratchRunner scratch("batch");
    recordRuns(TProgram::pgCreateMacNoteset);
    const QString control = scratch.folder + "/ctl";
    touch(control + "/KJV.Def");
    touch(control + "/ASV.Def");
    // The five lines give three runs. The star line is a comment; "CreateMacNoteset *" becomes one
    // command for each .Def file, ASV before KJV although KJV was written first; NIV has no .Def
    // file and leaves neither a run nor a log line; the lower-case command is refused; the leading
    // blank in the last line does no harm.
    touch(control + "/Batch.Run",
          "* build all\r\n"
          "CreateMacNoteset *\r\n"
          "CreateMacNoteset NIV\r\n"
          "createmacnoteset KJV\r\n"
          " CreateMacNoteset KJV\r\n");
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCreateMacNoteset, -1, false);
    t.ControlPathText = control;
    // The dollar sign stands for the module name, so the run for ASV gets /src/ASV/ and /out/ASV/.
    t.SourcePathText = scratch.folder + "/src/$";
    t.DestinationPathText = scratch.folder + "/out/$";
    t.ControlParmsText = "batch";
    // The batch may change the current folder while it works but has to restore it, or later
    // relative paths in the process would resolve elsewhere.
    const QString before = QDir::currentPath();
    t.CmdOKClick();
    EXPECT_EQ(QDir::currentPath(), before);
    ASSERT_EQ(seenRuns().size(), 3);
    EXPECT_EQ(seenRuns()[0].module, "ASV");
    EXPECT_EQ(seenRuns()[0].destination, scratch.folder + "/out/ASV/");
    EXPECT_EQ(seenRuns()[0].source, scratch.folder + "/src/ASV/");
    EXPECT_EQ(seenRuns()[1].module, "KJV");
    EXPECT_EQ(seenRuns()[2].module, "KJV");
    EXPECT_EQ(t.SystemLog, QStringList({"CreateMacNoteset ASV", "CreateMacNoteset KJV",
                                        "createmacnoteset KJV ***Batch Command Invalid: createmacnoteset",
                                        " CreateMacNoteset KJV"}));
    EXPECT_TRUE(t.BatchMode);
    EXPECT_EQ(RememberedToolPaths().ControlParm, "batch") << "the boxes are put back after the batch";
}

TEST(SysToolBatch, LineTokensReplaceTheBoxesAndMissingDestinationsAreMarked)
{
    BuilderReset reset;
    ScratchRunner scratch("batchtokens");
    recordRuns(TProgram::pgCreateConfigurationSummary);
    const QString control = scratch.folder + "/ctl";
    // Only the destination is made beforehand. The folders s1 and w1 do not exist, and the first
    // line runs all the same.
    QDir().mkpath(scratch.folder + "/d1");
    touch(control + "/KJV.Def");
    // After the module name come source, destination and working folder, in that order. The second
    // line gives x as its source and a destination that does not exist, so it is marked in the log
    // and not run.
    touch(control + "/jobs.txt",
          "CDSummary KJV " + (scratch.folder + "/s1 " + scratch.folder + "/d1 " + scratch.folder + "/w1").toUtf8()
              + "\r\nCDSummary KJV x " + (scratch.folder + "/nowhere").toUtf8() + "\r\n");
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCreateConfigurationSummary, -1, false);
    t.ControlPathText = control;
    // A word after "batch" names the command file, looked up in the control folder in place of
    // Batch.Run.
    t.ControlParmsText = "batch jobs.txt";
    t.CmdOKClick();
    ASSERT_EQ(seenRuns().size(), 1);
    EXPECT_EQ(seenRuns()[0].source, scratch.folder + "/s1/");
    EXPECT_EQ(seenRuns()[0].destination, scratch.folder + "/d1/");
    EXPECT_EQ(seenRuns()[0].working, scratch.folder + "/w1/");
    ASSERT_EQ(t.SystemLog.size(), 2);
    EXPECT_EQ(t.SystemLog[1], "CDSummary KJV x " + scratch.folder + "/nowhere ***Destination Directory Invalid "
                                  + scratch.folder + "/nowhere");
}

TEST(SysToolBatch, MissingBatchFileIsOneError)
{
    ScratchRunner scratch("nobatch");
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCreateMacNoteset, -1, false);
    t.ControlPathText = scratch.folder;
    t.ControlParmsText = "batch";
    t.CmdOKClick();
    EXPECT_TRUE(scratch.logLines().contains("Batch Load Path not found: " + scratch.folder + "/Batch.Run"));
}

TEST(SysToolBatch, RelativePathsAreTakenFromTheBatchFilesFolder)
{
    BuilderReset reset;
    ScratchRunner scratch("batchrelative");
    recordRuns(TProgram::pgCreateConfigurationSummary);
    const QString control = scratch.folder + "/ctl";
    QDir().mkpath(control + "/d1");
    // The definition lies beside the command file in jobs, not in the control folder itself, so
    // the module is found only if the search starts from there.
    touch(control + "/jobs/KJV.Def");
    touch(control + "/jobs/list.txt", "CDSummary KJV s1 ../d1 w1\r\n");
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCreateConfigurationSummary, -1, false);
    t.ControlPathText = control;
    t.ControlParmsText = "batch jobs/list.txt";
    const QString before = QDir::currentPath();
    t.CmdOKClick();
    EXPECT_EQ(QDir::currentPath(), before);
    ASSERT_EQ(seenRuns().size(), 1) << t.SystemLog.join('\n').toStdString();
    EXPECT_EQ(seenRuns()[0].source, control + "/jobs/s1/");
    // Cleaned first because the value may still contain the step up: jobs/../d1 is the same folder
    // as d1.
    EXPECT_EQ(QDir::cleanPath(seenRuns()[0].destination), control + "/d1");
    EXPECT_EQ(seenRuns()[0].working, control + "/jobs/w1/");
}

TEST(SysToolBatch, UpToDateNoteSetsAreNotCompiledAgain)
{
    BuilderReset reset;
    ScratchRunner scratch("uptodate");
    recordRuns(TProgram::pgBuildNotes);
    ScratchCatalogue catalogue;
    const QString notes = scratch.folder + "/CMT";
    catalogue.AddTextSet("CMT", mcNotes, notes);
    // The note set's control file, whose time is compared with that of Text.Dat.
    touch(notes + "00/v03000");
    const QString control = scratch.folder + "/ctl";
    touch(control + "/CMT.Def");
    touch(control + "/Batch.Run", "CompileNotes CMT\r\nCDSummary CMT\r\n");
    const QString dest = scratch.folder + "/out";
    touch(dest + "/Text.Dat");
    // The compiled text is newer than the note set's control file.
    QFile text(dest + "/Text.Dat");
    ASSERT_TRUE(text.open(QIODevice::ReadWrite));
    // A minute ahead, so that the result does not hang on two files written within the same clock
    // tick.
    text.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    text.close();

    // Each batch line starts from the paths the main window remembers.
    RememberedToolPaths().DestinationPath = dest;
    RememberedToolPaths().SourcePath = scratch.folder;
    TSystemTools &t = *scratch.runner;
    t.FormInit(TProgram::pgCompileNotes, -1, false);
    t.ControlPathText = control;
    t.ControlParmsText = "batch";
    t.CmdOKClick();
    // The recorder is set for pgBuildNotes alone, so an empty list says nothing about CDSummary;
    // its unmarked log line below does that.
    EXPECT_TRUE(seenRuns().isEmpty());
    ASSERT_EQ(t.SystemLog.size(), 2);
    EXPECT_EQ(t.SystemLog[0], "CompileNotes CMT ***Not Compiled, UpToDate already");
    EXPECT_EQ(t.SystemLog[1], "CDSummary CMT") << "every other action always runs";
}
