// The directory backup's own routines: the rewrite for an identical backup,
// the new-files list and its display, the copy-error file, and the state
// image that stands in for the checkpoint.
#include "DirBackupFixture.h"

#include "core/Services.h"
#include "core/StrngLst.h"
#include "engine/BibleFil.h"
#include "install/UserBackup.h"
#include "install/DirBkup.h"
#include "platform/StringList.h"

using namespace DirBkup;

namespace {

// Ends each line in CR LF, the last one too, which is the form BatchLines takes apart again when a
// test compares the result.
void WriteBatch(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += (line + "\r\n").toUtf8();
    // A failed ASSERT returns from this helper only, so the calling test runs on; the comparisons
    // after it then fail as well.
    ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
}

} // namespace

TEST_F(DirBackupTest, EliminateSourceUpdatesMakesTheTargetACopyOfTheSource)
{
    Put(source_, "Notes/John.Txt", "old", At(9, 0));
    Put(target_, "Notes/John.Txt", "new", At(14, 0));
    Put(target_, "Extra.txt", "extra", At(14, 0));
    // Neither Extra.txt nor Books2024.Txt has a counterpart in the source, yet the first line
    // turns into a Del and the second stays as it is. The file's name has to make that difference.
    Put(target_, "Books2024.Txt", "books", At(14, 0));
    Put(source_, "Psalms.Txt", "psalms", At(14, 0));
    WriteBatch(BatchPath(), {
                                // a newer target file: the source's file goes over it
                                "Copy \"" + target_ + "Notes/John.Txt\" \"" + source_ + "Notes/John.Txt\"",
                                // a file only the target has: removed from the target
                                "Copy \"" + target_ + "Extra.txt\" \"" + source_ + "Extra.txt\"",
                                // a bookkeeping file keeps its line
                                "Copy \"" + target_ + "Books2024.Txt\" \"" + source_ + "Books2024.Txt\"",
                                // a copy into the target stays
                                "Copy \"" + source_ + "Psalms.Txt\" \"" + target_ + "Psalms.Txt\"",
                                "   Copy \"" + source_ + "a\" \"" + target_ + "a\" {Damaged}",
                                "Rd \"" + target_ + "Gone\"",
                            });
    // Six is the number of lines in the batch, not of changes: only the John.Txt line (its two
    // paths swapped) and the Extra.txt line (now a Del) come out different.
    EXPECT_EQ(EliminateSourceUpdates(BatchPath(), target_), 6);
    EXPECT_EQ(BatchLines(BatchPath()),
              QStringList({"Copy \"" + source_ + "Notes/John.Txt\" \"" + target_ + "Notes/John.Txt\"",
                           "Del \"" + target_ + "Extra.txt\"",
                           "Copy \"" + target_ + "Books2024.Txt\" \"" + source_ + "Books2024.Txt\"",
                           "Copy \"" + source_ + "Psalms.Txt\" \"" + target_ + "Psalms.Txt\"",
                           "   Copy \"" + source_ + "a\" \"" + target_ + "a\" {Damaged}",
                           "Rd \"" + target_ + "Gone\""}));
    // A batch that does not exist counts as zero lines and is no failure.
    EXPECT_EQ(EliminateSourceUpdates(userData_ + "Missing.Bat", target_), 0);
}

TEST_F(DirBackupTest, NewFilesListCountsTheCopiesToMissingFilesAndShowsTwentySixLines)
{
    QStringList batch;
    for (int i = 0; i < 30; ++i) {
        const QString name = QString("Photos/Image%1.jpg").arg(i, 2, 10, QChar('0'));
        // Image03 is the one large file; the others have 100 + i bytes, so each size tells which
        // file a list line belongs to, for example 101 for Image01.
        Put(source_, name, QByteArray(i == 3 ? 150000 : 100 + i, 'x'), At(13, 40));
        batch << "Copy \"" + source_ + name + "\" \"" + target_ + name + "\"";
    }
    // A copy over an existing file is no new file.
    Put(target_, "Photos/Image00.jpg", "old", At(9, 0));
    // A folder command names no new file. The 31 batch lines therefore give 29 new files, and with
    // the summary in front the list has 30 lines.
    batch << "Rd \"" + target_ + "Gone\"";
    WriteBatch(BatchPath(), batch);

    ListNewFiles(BatchPath());
    const TStringList *list = NewFiles();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 30);
    qint64 sum = 0;
    // Starts at 1 because Image00 already exists in the target. The sum is 150000 for Image03 plus
    // 3232 for the other 28 files, so the summary reads Size: 153232.
    for (int i = 1; i < 30; ++i)
        sum += i == 3 ? 150000 : 100 + i;
    EXPECT_EQ(list->Strings(0), "Count: 29 Size: " + QString::number(sum));
    EXPECT_EQ(list->Strings(1), source_ + "Photos/Image01.jpg 101");
    const QString file = debug::DebugPathAndFileName(NewFilesFileName);
    EXPECT_TRUE(QFileInfo::exists(file));

    const QStringList items = ShowNewFiles();
    // One empty item, then 26 list lines, then the path of the saved list. The summary is one of
    // the 26, so the files shown are Image01 to Image25 and the last four are left out.
    ASSERT_EQ(items.size(), 1 + 26 + 1);
    EXPECT_EQ(items[0], "");
    EXPECT_EQ(items[1], "+ Count: 29 Size: " + QString::number(sum));
    EXPECT_EQ(items[26], "+ " + source_ + "Photos/Image25.jpg 125");
    EXPECT_EQ(items[27], QChar(0x2026) + file);
    // The marks go into the saved list, not the display.
    EXPECT_EQ(list->Strings(0), "Count: 29 Size: " + QString::number(sum) + " ***");
    // The 150000-byte file is marked and its 104-byte neighbour is not. Index 3 is Image03 because
    // the summary takes index 0 and Image00 is not listed.
    EXPECT_EQ(list->Strings(3), source_ + "Photos/Image03.jpg 150000 ***");
    EXPECT_EQ(list->Strings(4), source_ + "Photos/Image04.jpg 104");
    EXPECT_TRUE(QFileInfo::exists(file));
    // NewFiles() is null from here on, so the pointer taken into list above must not be used any
    // more.
    FreeNewFiles();
    EXPECT_EQ(NewFiles(), nullptr);
}

TEST_F(DirBackupTest, AFewSmallNewFilesAreShownWithoutWritingTheList)
{
    Put(source_, "a.txt", "abc", At(13, 40));
    WriteBatch(BatchPath(), {"Copy \"" + source_ + "a.txt\" \"" + target_ + "a.txt\""});
    ListNewFiles(BatchPath());
    const QString file = debug::DebugPathAndFileName(NewFilesFileName);
    EXPECT_TRUE(QFileInfo::exists(file));
    // The whole list fits, so no item with a path follows the file lines, and ShowNewFiles removes
    // the saved file that ListNewFiles wrote just before.
    EXPECT_EQ(ShowNewFiles(), QStringList({"", "+ Count: 1 Size: 3", "+ " + source_ + "a.txt 3"}));
    EXPECT_FALSE(QFileInfo::exists(file));
    // A second Start adds to the list; its count names all the lines.
    ListNewFiles(BatchPath());
    // The batch has not been run, so a.txt is still missing from the target and is found again.
    // The count rises to 2 while the size stays at 3, not 6: it covers the latest pass alone.
    EXPECT_EQ(NewFiles()->Strings(0), "Count: 2 Size: 3");
    FreeNewFiles();
}

TEST_F(DirBackupTest, CopyErrorsAreSavedWholeAfterEachAndReadBack)
{
    CopyErrorsAdd("Copy <" + source_ + "a.txt> Copy Status: disk full");
    CopyErrorsAdd("Invalid command: Move");
    EXPECT_EQ(BatchLines(CopyErrorsPath()),
              QStringList({"Copy <" + source_ + "a.txt> Copy Status: disk full", "Invalid command: Move"}));
    // Emptying the list in memory first means that the two lines counted below can only have come
    // from the file.
    CopyErrors()->Clear();
    ASSERT_TRUE(LoadCopyErrors());
    EXPECT_EQ(CopyErrors()->Count(), 2);
    // The reset deletes the file and empties the list but keeps the list object, which is why
    // CopyErrors() can still be used afterwards.
    FormDirectoryBackupReset();
    EXPECT_FALSE(QFileInfo::exists(CopyErrorsPath()));
    EXPECT_EQ(CopyErrors()->Count(), 0);
}

TEST_F(DirBackupTest, TheStateImageLastsUntilTheBackupIsReset)
{
    EXPECT_FALSE(Checkpoint::IsFormStateRestore());
    TFormState state;
    state.SourceText = source_;
    state.Backup.CommandTotal = 7;
    state.GenerationNames = {"2024-05-17_13.40"};
    Checkpoint::FormStateSave(&state);
    // A fresh state, so each value compared below must come out of the saved image and not from
    // the variable it was saved from.
    TFormState back;
    ASSERT_TRUE(Checkpoint::FormStateRestore(back));
    EXPECT_EQ(back.SourceText, source_);
    EXPECT_EQ(back.Backup.CommandTotal, 7);
    EXPECT_EQ(back.GenerationNames, state.GenerationNames);
    // Saved without a form (the worker), the form's part stays.
    Checkpoint::FormStateSave(nullptr);
    ASSERT_TRUE(Checkpoint::FormStateRestore(back));
    EXPECT_EQ(back.SourceText, source_);
    // Gives the reset a batch file to delete; it has to clear the batch and the state image
    // together.
    WriteBatch(BatchPath(), {"Rd \"" + target_ + "x\""});
    FormDirectoryBackupReset();
    EXPECT_FALSE(Checkpoint::IsFormStateRestore());
    EXPECT_FALSE(QFileInfo::exists(BatchPath()));
}

TEST_F(DirBackupTest, TheListsLiveFromStartToEndOfTheProgram)
{
    // SetUp has already created the lists, so the test first goes back to the state before the
    // program's start.
    DirBkup::FinalizationDirBkup();
    EXPECT_EQ(FileCommands(), nullptr);
    // Taken while the lists are gone, so that the three owners added by the initialization (file
    // commands, generation control, copy errors) show up as the difference.
    const QStringList before = StrngLst::RegisteredOwners();
    InitializationDirBkup();
    ASSERT_NE(FileCommands(), nullptr);
    ASSERT_NE(DirBkup::GenerationControl(), nullptr);
    ASSERT_NE(CopyErrors(), nullptr);
    EXPECT_EQ(StrngLst::RegisteredOwners().size(), before.size() + 3);
    FinalizationDirBkup();
    EXPECT_EQ(StrngLst::RegisteredOwners(), before);
    // TearDown finalizes once more, so the lists are put back the way SetUp left them.
    InitializationDirBkup();
}

TEST_F(DirBackupTest, AGenerationRootIsFoundByItsControlFileInAnyCase)
{
    const QString root = Made("/Generations/");
    // An existing folder without the control file is no generation root, and neither is an empty
    // path.
    EXPECT_FALSE(IsGeneration(root));
    EXPECT_FALSE(IsGeneration(QString()));
    // One folder is quoted and one is not. Both come back without quotes and otherwise as written,
    // the first with its closing slash and the second without; the leading 3 is not among them.
    Put(root, "generationcontrol.txt", "3 \"" + source_.toUtf8() + "\" /home/ann/Books\r\n", At(13, 40));
    EXPECT_TRUE(IsGeneration(root));
    TStringList control;
    ASSERT_TRUE(GenerationControl::GenerationEnable(control, root));
    EXPECT_EQ(GenerationSourceFolders(control), QStringList({source_, "/home/ann/Books"}));
}

TEST_F(DirBackupTest, ARunRemovesOnlyTheRemindersOfTheModulesItCovers)
{
    // The fixture makes no catalogue, so this test creates one and owns it until the delete at its
    // end.
    BibleFil::BibleCtl = new TBibleCtl;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const QString elsewhere = Made("/Elsewhere/Sermons/");
    // One module lies under the user data folder and the other outside it, so a run over the user
    // data covers just the first.
    for (const auto &[name, folder] : {std::pair<QString, QString>{"Notes", userData_ + "Notes/"},
                                       std::pair<QString, QString>{"Sermons", elsewhere}}) {
        ASSERT_TRUE(catalogue.AddModuleWithNoteType(name, NTS));
        catalogue.SetModuleCode(mcNotes);
        catalogue.SetModulePath(folder);
        catalogue.EndAccess();
    }
    UserBackup::WriteModuleUpdateData("\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/05/10\" "
                                      "\"Sermons LastBackupDate 2024/05/01 LastEditDate 2024/05/10\"");
    int saved = 0;
    // The callback refers to a local counter and must be reset before the test returns.
    Services::Shell.SaveUserConfiguration.Set([&] { ++saved; });
    // A run over a folder that holds neither module keeps both reminders and does not save the
    // configuration.
    DeleteUserBackupReminder({root_ + "/Nowhere"});
    EXPECT_EQ(UserBackup::List().size(), 2);
    EXPECT_EQ(saved, 0);
    // The user data folder, written in another case and without its separator.
    DeleteUserBackupReminder({userData_.toUpper().chopped(1)});
    ASSERT_EQ(UserBackup::List().size(), 1);
    EXPECT_EQ(UserBackup::List()[0].ModuleName, "Sermons");
    EXPECT_EQ(saved, 1);
    Services::Shell.SaveUserConfiguration.Reset();
    UserBackup::ClearBackupReminderList();
    delete BibleFil::BibleCtl;
    // Cleared after the delete, so that later tests do not find a pointer to a destroyed
    // catalogue.
    BibleFil::BibleCtl = nullptr;
}
