// The module backup: its pure rules (dates, note ranges, skipped names) and
// whole-folder backups read back by the restore.
#include "InstallFixture.h"

#include "compiler/KjvModule.h"
#include "core/CommonNoteSets.h"
#include "core/StrngLst.h"
#include "core/WinSysNames.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "core/ModuleBookAccess.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/tests/NoteStateReset.h"
#include "install/Backup.h"
#include "notes/Spell.h"
#include "install/RestoreModuleFiles.h"
#include "install/ui/BackupForm.h"
#include "engine/ModuleBackupDates.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

using namespace ArchiveTest;

// Tests the module backup from its small rules up to complete archives made by TBackupRun or by
// the backup form. A typical test registers a module or writes notes through the notes engine,
// backs it up into archives_ and then either restores it with TRestore or lists its entries with
// ReadSet. The catalogue, the notes engine and the service hooks are shared, so the fixtures reset
// them and the restore tests replace the catalogue. Written notes are flushed before a backup
// reads the note files.
TEST(BackupRules, VerseRangesBecomeCommentaryNoteNumbers)
{
    // Commentary notes are numbered from the New Testament on. A verse from 23146 up loses 23145,
    // so 24894 becomes 1749; an earlier verse gains 7957, so verse 1 becomes 7958. A range across
    // the border would not be one run of numbers and is refused, except for the whole Bible.
    struct Case {
        int first, last;
        bool ok;
        int low, high;
    } cases[] = {
        {1, 31102, true, 1, 31102},          // the whole Bible stays
        {1, 1, true, 7958, 7958},            // Genesis 1:1
        {23146, 24894, true, 1, 1749},       // Matthew 1:1 to Mark 16:20
        {23100, 23200, false, 0, 0},         // Malachi into Matthew
        {31102, 31102, true, 7957, 7957},    // the last verse of the New Testament
        {0, 5, false, 0, 0},
    };
    for (const Case &c : cases) {
        int low = 0, high = 0;
        EXPECT_EQ(Backup::NoteRangeOfVerses(c.first, c.last, low, high), c.ok) << c.first;
        // After a refusal the two results are not looked at, so the zeros in those rows are only
        // fillers.
        if (c.ok) {
            EXPECT_EQ(low, c.low) << c.first;
            EXPECT_EQ(high, c.high) << c.first;
        }
    }
    EXPECT_EQ(Backup::DefaultRangeText(HEB), "1 - 8853");
    EXPECT_EQ(Backup::DefaultRangeText(GRK), "1 - 5999");
    EXPECT_EQ(Backup::DefaultRangeText(TPC), "0 - 99997");
}

TEST(BackupRules, DatesAndDefinitionFiles)
{
    // 2024 is a leap year and 2023 is not, so the check knows the calendar and not just the
    // pattern. The separator must be a slash, and month and day need two digits.
    EXPECT_TRUE(Backup::IsValidDate("2024/02/29"));
    EXPECT_FALSE(Backup::IsValidDate("2023/02/29"));
    EXPECT_FALSE(Backup::IsValidDate("2024-01-01"));
    EXPECT_FALSE(Backup::IsValidDate("2024/1/1"));
    // The extension decides, in any of the letter cases tried here. "Def.Dat" has the word only as
    // its base name.
    EXPECT_TRUE(Backup::IsDefFile("Kjv.DEF"));
    EXPECT_TRUE(Backup::IsDefFile("/a/b/Notes.Def"));
    EXPECT_FALSE(Backup::IsDefFile("Def.Dat"));
}

// Adds the two steps shared by the King James tests: putting the compiled module into the
// catalogue, and restoring its archive to compare it with the source folder.
class BackupTest : public InstallTest {
protected:
    // The compiled King James module registered in the catalogue as the
    // program lists it; empty (Error says why) where it is not built.
    QString KjvInCatalogue(QString &error)
    {
        const QString kjv = KjvModule::Folder(&error);
        // An empty folder name means that the module was not built. The callers then skip their
        // test, as there is nothing to compare.
        if (kjv.isEmpty())
            return kjv;
        // Adding and finding the entry makes it the current one, the setters then work on that
        // entry, and EndAccess ends the access. The setters need a found entry.
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        EXPECT_TRUE(catalogue.AddModuleWithNoteType("KJV", VSN));
        EXPECT_TRUE(catalogue.FindModule("KJV"));
        catalogue.SetModulePath(kjv);
        catalogue.SetModuleCode(mcBible);
        catalogue.SetModuleTitle("King James Version");
        catalogue.SetModuleSelected(true);
        catalogue.EndAccess();
        return kjv;
    }

    // Restores archive KJV of the archive folder into the user data folder
    // through a fresh catalogue; it must equal folder Kjv.
    void ExpectKjvRestoresAs(const QString &kjv)
    {
        // With a new catalogue the restore cannot lean on the entry the backup used. References to
        // the old catalogue are invalid after this line.
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        TRestore restore;
        // A failure here leaves only this helper, so a caller with further steps has to ask
        // HasFatalFailure itself.
        ASSERT_TRUE(restore.FormInstall(archives_, "KJV", KyvTypes::UDPath + "KJV/", false))
            << restore.LastError.toStdString();
        EXPECT_TRUE(Tree(KyvTypes::UDPath + "KJV/") == Tree(kjv));
    }
};

TEST_F(BackupTest, SkippedNamesAndOldFilesStayOutAndStayOnDisk)
{
    const QString folder = Made("/Notes/Notes00/");
    for (const char *name : {"t00001", "t00002.Bak", "Ignore.Lst", "Old.zip"})
        ASSERT_TRUE(KyvTest::WriteAll(folder + name, "note"));
    // An hour before midnight on the last day of the year, so that the two dates below fall on
    // either side of the border.
    SetTime(folder + "t00001", QDateTime(QDate(2023, 12, 31), QTime(23, 0)));
    EXPECT_TRUE(Backup::IsFileSelected(folder + "t00001", "t00001", Backup::kNoDate));
    EXPECT_FALSE(Backup::IsFileSelected(folder + "t00001", "t00001", "2024/01/01"));
    // The from-date is inclusive: a file written on that very day is still taken.
    EXPECT_TRUE(Backup::IsFileSelected(folder + "t00001", "t00001", "2023/12/31"));
    for (const char *name : {"t00002.Bak", "Ignore.Lst", "Old.zip"}) {
        EXPECT_FALSE(Backup::IsFileSelected(folder + name, name, Backup::kNoDate)) << name;
        // Leaving a file out of the backup must not delete it.
        EXPECT_TRUE(QFileInfo::exists(folder + name)) << name;
    }
}

TEST_F(BackupTest, ADesktopFolderBackupRestoresWithoutItsSkippedFiles)
{
    const QString desktops = KyvTypes::UDPath + "Desktops/";
    // Two desktops, one of them in a sub-folder, beside a ".Bak" and a ".Ctl" file.
    WriteFolder(desktops, {{"Study.Dsk", "desk"}, {"Sub/Evening.Dsk", "evening"}, {"Study.Bak", "old"}, {"List.Ctl", "ctl"}});
    Backup::TBackupRun run(archives_);
    run.ArchiveTitle = Backup::kDesktopsLine;
    ASSERT_TRUE(run.BackUpVsn("Desktops")) << run.Error.toStdString();
    EXPECT_EQ(FilesIn(archives_), QStringList{"Desktops.801"});
    EXPECT_EQ(RestoreArchive::GetModuleTitle(archives_ + "Desktops.801"), Backup::kDesktopsLine);
    EXPECT_TRUE(QFileInfo::exists(desktops + "Study.Bak"));

    Backup::TBackupRun unknown(archives_);
    // The unknown name brings up a message, so its answer has to be queued before the call.
    dialogs_->Queue(Platform::dbOK);
    EXPECT_FALSE(unknown.BackUpVsn("Nothing"));
    EXPECT_TRUE(unknown.Error.contains("Unknown archive module <Nothing>"));
}

TEST_F(BackupTest, TheKingJamesModuleRestoresByteForByteIntoAFreshFolder)
{
    QString error;
    const QString kjv = KjvInCatalogue(error);
    if (kjv.isEmpty())
        GTEST_SKIP() << "no compiled King James module: " << error.toStdString();

    Backup::TBackupRun run(archives_);
    run.ArchiveTitle = "KJV - King James Version";
    ASSERT_TRUE(run.BackUpVsn("KJV")) << run.Error.toStdString();
    ASSERT_EQ(FilesIn(archives_), QStringList{"KJV.801"});
    // Kept in memory for the comparison with the second backup at the end.
    const QByteArray first = KyvTest::ReadAll(archives_ + "KJV.801");

    ExpectKjvRestoresAs(kjv);
    // A failed ASSERT in the helper did not end this test, and the steps below need the restored
    // module.
    if (HasFatalFailure())
        return;
    // The catalogue was new before the restore, so the entry can only come from the restore
    // itself.
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("KJV"));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleNoteType(), VSN);
    BibleFil::BibleCtl->EndAccess();

    // A second backup of the same folder writes the same archive.
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("KJV"));
    // The restore made its own copy in the user folder. Setting the path back to the compiled
    // folder makes both backups read the same source.
    BibleFil::BibleCtl->SetModulePath(kjv);
    BibleFil::BibleCtl->EndAccess();
    Backup::TBackupRun again(archives_);
    again.ArchiveTitle = "KJV - King James Version";
    ASSERT_TRUE(again.BackUpVsn("KJV")) << again.Error.toStdString();
    // Compared inside EXPECT_TRUE, so that a difference does not print two whole archives.
    EXPECT_TRUE(KyvTest::ReadAll(archives_ + "KJV.801") == first);
}

TEST_F(BackupTest, TheBackupFormWritesTheKingJamesModuleThatRestoresByteForByte)
{
    QString error;
    const QString kjv = KjvInCatalogue(error);
    if (kjv.isEmpty())
        GTEST_SKIP() << "no compiled King James module: " << error.toStdString();

    TBackup form;
    form.show();
    const QList<QListWidgetItem *> lines = form.NoteNames()->findItems("KJV - King James Version", Qt::MatchExactly);
    // Collected only for the message of the ASSERT below, which then shows what the list did
    // offer.
    QStringList offered;
    for (int i = 0; i < form.NoteNames()->count(); ++i)
        offered << form.NoteNames()->item(i)->text();
    ASSERT_EQ(lines.size(), 1) << offered.join(" | ").toStdString();
    EXPECT_FALSE(form.NoteNames()->findItems("Desktops - Desktops", Qt::MatchExactly).isEmpty());
    form.NoteNames()->setCurrentItem(lines.first());
    // A folder that does not exist disables the button, and a good one enables it again. Both are
    // checked with a module already chosen.
    form.BK_Directory()->setEditText(archives_ + "missing/");
    EXPECT_FALSE(form.CmdOK()->isEnabled());
    form.BK_Directory()->setEditText(archives_);
    ASSERT_TRUE(form.CmdOK()->isEnabled());
    form.CmdOK()->click();
    ASSERT_EQ(form.Written().size(), 1) << Shown().join(" | ").toStdString();
    ASSERT_EQ(FilesIn(archives_), QStringList{"KJV.801"});
    EXPECT_EQ(RestoreArchive::GetModuleTitle(archives_ + "KJV.801"), "KJV - King James Version");
    // The form is closed before the helper below deletes the catalogue that the form was filled
    // from.
    form.close();

    ExpectKjvRestoresAs(kjv);
}

namespace {

// A commentary note set written through the notes engine, as the note editor
// writes it.
class NoteSetBackupTest : public BackupTest {
protected:
    // The order matters: the base fixture first, then clean hooks, then the hooks this test needs,
    // and the notes engine last, so that it starts with them in place. The fixed clock gives the
    // same time on each run.
    void SetUp() override
    {
        BackupTest::SetUp();
        BibleDatServices::ResetHooks();
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::ResetHooks();
        DLLNotes::Hooks().Now.Set([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 30)); });
        DLLNotes::InitializationDLLNotes();
    }
    // Undoes the set-up from the inside out: the notes engine and its catalogue link go first,
    // while the base fixture is still standing.
    void TearDown() override
    {
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        BackupTest::TearDown();
    }

    // Makes an empty commentary in two steps: the control file in the first note folder, then a
    // catalogue entry built from the same control data. It returns the note pointer by which the
    // notes engine addresses the set.
    TNotePtr CreateCommentary(const QString &abbr)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        // Fifty notes share one file, so note 2992 is stored in the file numbered 2950.
        control.Radix = 50;
        control.ModuleCode = mcNotes;
        control.NoteType = NTS;
        control.AssociatedBibleVersion = QStringLiteral("KJV");
        const QString path = KyvTypes::UDPath + abbr;
        // For "Study" this gives Study00/v03000 under the user folder. The path handed to the
        // catalogue below leaves out the folder digits.
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(NTS) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        BibleFil::BibleCtl->SetModuleTitle("Study Commentary");
        // Read while the entry is still current, before EndAccess.
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    // The catalogue and the notes engine as another computer has them.
    static void FreshCatalogue()
    {
        // The note state is dropped before the catalogue it refers to is deleted, and the engine
        // is started again only when the new catalogue is linked in. The tests fetch note pointers
        // again afterwards and do not reuse the old ones.
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::InitializationDLLNotes();
    }

    // Stores a single line as the whole note of a verse. The notes engine buffers, so the tests
    // call NoteTextFlushNoteBufferAndReset before they back up or look at the note files.
    static void Write(TNotePtr set, int verse, const QString &text)
    {
        TStringList lines;
        lines.SetLines({text});
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, verse, lines, QString(), false, true));
    }

    // Gives an empty text when the note cannot be read, which is what the tests expect for verses
    // that were not in the archive.
    static QString Read(TNotePtr set, int verse)
    {
        TStringList lines;
        QString header;
        if (!DLLNotes::NoteTextRead(NTS, set, verse, header, lines))
            return QString();
        return lines.ToQStringList().join(u'\n');
    }
};

constexpr int Genesis1_1 = 1;
// The first verse of the New Testament, and so commentary note 1.
constexpr int Matthew1_1 = 23146;
constexpr int Mark16_20 = 24894; // Matthew has 1071 verses, Mark 678
constexpr int John3_16 = 26137;

} // namespace

TEST_F(NoteSetBackupTest, ACommentaryBacksUpAndRestoresIntoAFreshFolder)
{
    const TNotePtr set = CreateCommentary("Study");
    // Two notes inside Matthew to Mark, at the first and the last verse of that range, and one on
    // each side of it.
    const QMap<int, QString> notes = {{Genesis1_1, "In the beginning: the first words of the Law."},
                                      {Matthew1_1, "The generations of Jesus Christ, the son of David."},
                                      {Mark16_20, "They went forth, and preached every where."},
                                      {John3_16, "God so loved the world."}};
    for (auto it = notes.cbegin(); it != notes.cend(); ++it)
        Write(set, it.key(), it.value());
    ASSERT_TRUE(DLLNotes::NoteTextFlushNoteBufferAndReset());
    const QString folder = KyvTypes::UDPath;
    ASSERT_TRUE(KyvTest::WriteAll(folder + "Study00/Old.Bak", "an earlier copy"));

    // Matthew to Mark: only those Gospels' notes travel.
    Backup::TBackupRun gospels(archives_);
    // The range is given in note numbers here: 24894 less 23145 is 1749. Genesis 1:1 is note 7958
    // and John 3:16 note 2992, so both fall outside.
    ASSERT_TRUE(gospels.ArchiveNoteSet(NTS, set, 1, Mark16_20 - 23145)) << gospels.Error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "Study00/Old.Bak"));
    const QString gospelArchives = Made("/Gospels/");
    // Both backups use the same archive names. Moving the first set away keeps the second from
    // replacing it.
    for (const QString &name : FilesIn(archives_))
        ASSERT_TRUE(QFile::rename(archives_ + name, gospelArchives + name));

    Backup::TBackupRun whole(archives_);
    ASSERT_TRUE(whole.ArchiveNoteSet(NTS, set, 1, 31102)) << whole.Error.toStdString();

    // Restored into a fresh catalogue and folder, the notes read back.
    FreshCatalogue();
    const QString fresh = Made("/Fresh/");
    TRestore restore;
    // The target ends in "Study/", but the notes arrive in "Study00": the folder digits are added
    // to the module's name.
    ASSERT_TRUE(restore.FormInstall(archives_, "Study", fresh + "Study/", false)) << restore.LastError.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh + "Study00/v03000"));
    EXPECT_FALSE(QFileInfo::exists(fresh + "Study00/Old.Bak"));
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("Study"));
    // The set is looked up in the new catalogue, since the pointer from before belongs to the one
    // that was deleted.
    const TNotePtr restored = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    for (auto it = notes.cbegin(); it != notes.cend(); ++it)
        EXPECT_EQ(Read(restored, it.key()), it.value()) << it.key();

    // The Gospels' backup restores Matthew and Mark and nothing of Genesis or John.
    FreshCatalogue();
    const QString gospelsFolder = Made("/FreshGospels/") + "Study/";
    TRestore partial;
    ASSERT_TRUE(partial.FormInstall(gospelArchives, "Study", gospelsFolder, false)) << partial.LastError.toStdString();
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("Study"));
    const TNotePtr gospelSet = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(Read(gospelSet, Matthew1_1), notes[Matthew1_1]);
    EXPECT_EQ(Read(gospelSet, Mark16_20), notes[Mark16_20]);
    // An empty text stands for a note that is not there.
    EXPECT_EQ(Read(gospelSet, Genesis1_1), QString());
    EXPECT_EQ(Read(gospelSet, John3_16), QString());
}

// Set Range opens the range dialog for a note set only; the range chosen
// there replaces the one typed, a cancelled dialog leaves it.
TEST_F(NoteSetBackupTest, SetRangeTakesTheRangeTheDialogChoseForANoteSet)
{
    CreateCommentary("Study");
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("Study"));
    BibleFil::BibleCtl->SetModuleSelected(true);
    BibleFil::BibleCtl->EndAccess();
    QString offered;
    int shown = 0;
    QString answer = "Mt 1:1 - Mr 16:20";
    // Stands in for the range dialog. It records the range it was given, and an empty answer plays
    // the Cancel button: it returns false and leaves the range untouched.
    BackupForm::Hooks().SetRanges.Set([&](QString &range, TNotePtr) {
        ++shown;
        offered = range;
        if (answer.isEmpty())
            return false;
        range = answer;
        return true;
    });
    TBackup form;
    form.show();
    // With no line chosen there is no note set, so the range button must be off. The click handler
    // is called directly, as there is no real click.
    form.NoteNames()->setCurrentRow(-1);
    form.NoteNamesClick();
    EXPECT_FALSE(form.IsSetRangeEnabled());
    const QList<QListWidgetItem *> lines = form.NoteNames()->findItems("Study - Study Commentary", Qt::MatchExactly);
    ASSERT_EQ(lines.size(), 1);
    form.NoteNames()->setCurrentItem(lines.first());
    form.NoteNamesClick();
    ASSERT_TRUE(form.IsSetRangeEnabled());
    // Remembered before the dialog runs, to prove that this text was passed on to it.
    const QString typed = form.RangeTextValue();
    form.CmdSetRangeClick();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(offered, typed) << "the dialog starts from the range typed";
    EXPECT_EQ(form.RangeTextValue(), "Mt 1:1 - Mr 16:20");
    EXPECT_TRUE(form.isVisible()) << "the form shows again";
    form.grab().toImage().save(KyvTest::ScratchDir(QStringLiteral("backup-form")) + QStringLiteral("/TBackup.png"));

    answer.clear();
    form.CmdSetRangeClick();
    EXPECT_EQ(form.RangeTextValue(), "Mt 1:1 - Mr 16:20");
    form.close();
    // The hook refers to local variables of this test and must not outlive them.
    BackupForm::Hooks().SetRanges.Reset();
}

// A note set just backed up is current in that folder: a backup there
// through the form only re-dates its archive, which keeps its bytes.
TEST_F(NoteSetBackupTest, ASecondBackupOfAnUnchangedNoteSetOnlyRedatesTheArchive)
{
    const TNotePtr set = CreateCommentary("Study");
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("Study"));
    BibleFil::BibleCtl->SetModuleSelected(true);
    BibleFil::BibleCtl->EndAccess();
    Write(set, Matthew1_1, "The generations of Jesus Christ, the son of David.");
    ASSERT_TRUE(DLLNotes::NoteTextFlushNoteBufferAndReset());

    // The answer belongs to a set and a folder together: it is true before the first backup there
    // and false right after it.
    EXPECT_TRUE(ModuleBackupDates::IsBackupRestoreRequired(NTS, set, archives_));
    Backup::TBackupRun run(archives_);
    ASSERT_TRUE(run.ArchiveNoteSet(NTS, set, 1, 31102)) << run.Error.toStdString();
    ASSERT_EQ(FilesIn(archives_), QStringList{"Study.801"});
    EXPECT_FALSE(ModuleBackupDates::IsBackupRestoreRequired(NTS, set, archives_));
    // The archive's bytes before the form runs, so that a rewrite could be told from a mere new
    // date.
    const QByteArray first = KyvTest::ReadAll(archives_ + "Study.801");

    TBackup form;
    form.show();
    const QList<QListWidgetItem *> lines = form.NoteNames()->findItems("Study - Study Commentary", Qt::MatchExactly);
    ASSERT_EQ(lines.size(), 1);
    form.NoteNames()->setCurrentItem(lines.first());
    form.BK_Directory()->setEditText(archives_);
    ASSERT_TRUE(form.CmdOK()->isEnabled());
    form.CmdOK()->click();
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().startsWith("Backup/Restore not required for " + archives_)) << Shown().last().toStdString();
    // The archive is still reported as written, although the run only gave it a new date.
    EXPECT_EQ(form.Written(), QStringList{archives_ + "Study.801"});
    EXPECT_EQ(FilesIn(archives_), QStringList{"Study.801"});
    EXPECT_EQ(KyvTest::ReadAll(archives_ + "Study.801"), first);
    form.close();
}

// A backup into the program's own folders or onto the volume of the user's
// data asks first; No leaves the folder empty.
TEST_F(BackupTest, ABackupOntoTheUsersOwnVolumeAsksFirst)
{
    // On Linux /proc is a file system of its own, so it cannot be the volume of the user's data.
    EXPECT_TRUE(Backup::IsValidBackupPath("/proc/", "Backup")) << "another volume needs no question";
    EXPECT_TRUE(Shown().isEmpty());
    dialogs_->Queue(Platform::dbNo);
    EXPECT_FALSE(Backup::IsValidBackupPath(KyvTypes::UDPath, "Backup"));
    // The count is still 1, so the call for the other volume showed nothing and this one asked
    // once.
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown().last(), "Backup path <" + KyvTypes::UDPath + "> is on main computer drive. OK?");
    dialogs_->Queue(Platform::dbYes);
    EXPECT_TRUE(Backup::IsValidBackupPath(archives_, "Backup"));
}

// The set's desktop goes into the archive through the note folder, which is
// left as it was; the restore puts it back into the desktop folder.
TEST_F(NoteSetBackupTest, TheSetsDesktopTravelsInItsArchiveAndComesBackToTheDesktopFolder)
{
    const QString desktops = Made("/Desktops/");
    // The folder name is captured by value, so the hook does not depend on this test's local
    // variable.
    Services::Shell.GetDeskTopPathAndFileName.Set([desktops](const QString &name) { return desktops + name + ".Usr"; });
    const TNotePtr set = CreateCommentary("Study");
    Write(set, John3_16, "God so loved the world.");
    ASSERT_TRUE(DLLNotes::NoteTextFlushNoteBufferAndReset());
    ASSERT_TRUE(KyvTest::WriteAll(desktops + "Study.Usr", "[Desktop]\r\nWindows=2\r\n"));
    // The listing from before the backup, to show afterwards that the desktop was only a guest in
    // the note folder.
    const QStringList noteFolder = FilesIn(KyvTypes::UDPath + "Study00/");

    Backup::TBackupRun run(archives_);
    ASSERT_TRUE(run.ArchiveNoteSet(NTS, set, 1, 31102)) << run.Error.toStdString();
    // Nothing may be left over or missing: the same names as before the run.
    EXPECT_EQ(FilesIn(KyvTypes::UDPath + "Study00/"), noteFolder) << "the copy is gone again";
    EXPECT_TRUE(QFileInfo::exists(desktops + "Study.Usr"));
    const TReadBack back = ReadSet(archives_ + "Study.801");
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    QStringList names;
    for (const TEntry &entry : back.Entries)
        names << entry.Name;
    ASSERT_TRUE(names.contains("Study.Usr")) << names.join(" | ").toStdString();

    // On another computer: no desktop until the restore.
    ASSERT_TRUE(QFile::remove(desktops + "Study.Usr"));
    FreshCatalogue();
    const QString fresh = Made("/Fresh/");
    TRestore restore;
    ASSERT_TRUE(restore.FormInstall(archives_, "Study", fresh + "Study/", false)) << restore.LastError.toStdString();
    // The file was removed above, so these bytes can only have come out of the archive.
    EXPECT_EQ(KyvTest::ReadAll(desktops + "Study.Usr"), "[Desktop]\r\nWindows=2\r\n");
    // The restore must sort the desktop out from the notes and not leave a second copy beside
    // them.
    EXPECT_FALSE(QFileInfo::exists(fresh + "Study00/Study.Usr"));
}

// The spelling dictionaries are listed first, beside the desktops, and are
// backed up as whole folders (their ".Ctl" files left out).
TEST_F(BackupTest, TheSpellingDictionariesAreListedFirstAndBackedUpAsFolders)
{
    // The dictionary folders of the test's shared and user folders.
    const QString system = Spell::GetSystemSpellDictionaryPath();
    const QString user = Spell::GetUserSpellDictionaryPath();
    // The ".Ctl" file is there to be left out; the archive is checked for English.Dic alone.
    WriteFolder(system, {{"English.Dic", "abide\r\nabode\r\n"}, {"English.Ctl", "ctl"}});
    WriteFolder(user, {{"User.Dic", "Valdrune\r\n"}});

    TBackup form;
    form.show();
    QStringList offered;
    for (int i = 0; i < form.NoteNames()->count(); ++i)
        offered << form.NoteNames()->item(i)->text();
    ASSERT_GE(offered.size(), 3);
    EXPECT_EQ(offered.mid(0, 3),
              QStringList({"Desktops - Desktops", "SpellSys - System Dictionaries", "SpellUsr - User Dictionaries"}));
    form.BK_Directory()->setEditText(archives_);
    for (const char *line : {"SpellSys - System Dictionaries", "SpellUsr - User Dictionaries"}) {
        SCOPED_TRACE(line);
        // The texts were collected in list order, so the position in offered is also the row.
        form.NoteNames()->setCurrentRow(int(offered.indexOf(line)));
        ASSERT_TRUE(form.CmdOK()->isEnabled());
        form.CmdOK()->click();
        // One entry after the second click as well, so Written holds the result of the latest run
        // and is not added up.
        ASSERT_EQ(form.Written().size(), 1) << Shown().join(" | ").toStdString();
        const TReadBack back = ReadSet(form.Written().first());
        ASSERT_TRUE(back.Ok) << back.Error.toStdString();
        EXPECT_EQ(back.Title, QString(line));
        QStringList names;
        for (const TEntry &entry : back.Entries)
            names << entry.Name;
        EXPECT_EQ(names, QString(line).startsWith("SpellSys") ? QStringList{"English.Dic"} : QStringList{"User.Dic"});
    }
    // Both archives lie side by side, so the second run did not clear the folder.
    EXPECT_EQ(FilesIn(archives_), QStringList({"SpellSys.801", "SpellUsr.801"}));
    form.close();
}

// Developers: every module folder of the program disc's "Bible*" folders
// that the catalogue knows, each archived into a folder of that name.
TEST_F(BackupTest, TheBackupDvdButtonBacksUpEveryModuleOfTheDisc)
{
    const QString disc = Made("/Disc/");
    KyvTypes::CDPath = disc;
    // Three folders for three cases: a module the catalogue knows, one it does not know, and a
    // known name below a folder that does not start with "Bible".
    WriteFolder(disc + "Bible/WEB/", {{"Text.Dat", Text(4000)}, {"Version.Dat", "version"}});
    WriteFolder(disc + "BibleUsr/Unknown/", {{"Text.Dat", "not in the catalogue"}});
    WriteFolder(disc + "Other/WEB/", {{"Text.Dat", "not a Bible folder"}});
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.AddModuleWithNoteType("WEB", VSN));
    ASSERT_TRUE(catalogue.FindModule("WEB"));
    catalogue.SetModulePath(disc + "Bible/WEB/");
    catalogue.SetModuleCode(mcBible);
    catalogue.SetModuleTitle("World English Bible");
    catalogue.SetModuleSelected(true);
    catalogue.EndAccess();

    const bool wasDeveloper = KyvTypes::DeveloperMarkerFlg;
    // Puts the flag back however the test ends, also when an ASSERT leaves it early.
    const auto back = qScopeGuard([wasDeveloper] { KyvTypes::DeveloperMarkerFlg = wasDeveloper; });
    KyvTypes::DeveloperMarkerFlg = false;
    {
        TBackup user;
        // This form is not shown, so isVisible would be false in any case. isVisibleTo asks
        // whether the button would appear if the form did.
        EXPECT_FALSE(user.CmdBackupDVD()->isVisibleTo(&user)) << "users do not see it";
    }
    KyvTypes::DeveloperMarkerFlg = true;
    // The form is made after the flag was set, since the first one shows that the button follows
    // the flag.
    TBackup form;
    form.show();
    EXPECT_TRUE(form.CmdBackupDVD()->isVisible());
    ASSERT_TRUE(form.CmdBackupDVD()->isEnabled());
    // Compared again after the run, so a caption changed during the work has to be put back.
    const QString caption = form.CmdBackupDVD()->text();
    form.BK_Directory()->setEditText(archives_);
    form.CmdBackupDVD()->click();
    // The archive lands in a sub-folder named after the disc folder, and the other two folders add
    // nothing to the list.
    EXPECT_EQ(form.Written(), QStringList{archives_ + "Bible/WEB.801"}) << Shown().join(" | ").toStdString();
    EXPECT_EQ(FilesIn(archives_ + "Bible/"), QStringList{"WEB.801"});
    // All rights of the group and of others in one mask; the folder made for the archive must have
    // none of them.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(archives_ + "Bible").permissions() & others, QFileDevice::Permissions())
        << "a folder made for backups is the user's alone";
    EXPECT_FALSE(QFileInfo::exists(archives_ + "BibleUsr")) << "no module there";
    EXPECT_FALSE(QFileInfo::exists(archives_ + "Other"));
    EXPECT_EQ(form.CmdBackupDVD()->text(), caption);
    const TReadBack set = ReadSet(archives_ + "Bible/WEB.801");
    ASSERT_TRUE(set.Ok) << set.Error.toStdString();
    EXPECT_EQ(set.Title, QString("World English Bible"));
    // Text.Dat and Version.Dat, the two files of the module, and nothing besides.
    EXPECT_EQ(set.Entries.size(), 2);

    // Without the disc the button does nothing but say so.
    KyvTypes::CDPath = disc + "gone/";
    TBackup noDisc;
    EXPECT_FALSE(noDisc.CmdBackupDVD()->isEnabled());
    form.close();
}

namespace {

// Note sets of each kind, written through the notes engine.
class NoteSetKindsBackupTest : public NoteSetBackupTest {
protected:
    // The general form of CreateCommentary: the note type picks the letter of the control file's
    // name, and the module code goes into the control data. It also ends with EndAccess, so a test
    // can make several sets in turn.
    TNotePtr CreateSet(const QString &abbr, TNoteType noteType, TModuleCode code, const QString &title)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.Radix = 50;
        control.ModuleCode = code;
        control.NoteType = noteType;
        control.AssociatedBibleVersion = QStringLiteral("KJV");
        const QString path = KyvTypes::UDPath + abbr;
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(noteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        BibleFil::BibleCtl->SetModuleTitle(title);
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }
    static void WriteNote(TNoteType noteType, TNotePtr set, int note, const QString &text)
    {
        TStringList lines;
        lines.SetLines({text});
        ASSERT_TRUE(DLLNotes::NoteTextWrite(noteType, set, note, lines, QString(), false, true));
    }
    // The names in the archive set of Abbr in the archive folder.
    QStringList Archived(const QString &abbr)
    {
        // Reads the set back and gives the names in the order they are stored, which lets a test
        // leave out the first entry with mid(1).
        const TReadBack back = ReadSet(archives_ + abbr + ".801");
        EXPECT_TRUE(back.Ok) << back.Error.toStdString();
        QStringList names;
        for (const TEntry &entry : back.Entries)
            names << entry.Name;
        return names;
    }
};

} // namespace

// A lexicon backed up with no range typed takes its whole range of numbers.
TEST_F(NoteSetKindsBackupTest, EmptyLexiconRangesTakeEveryStrongsNumber)
{
    // For each lexicon its highest number and the range text expected. The two agree: 8853 for
    // Hebrew and 5999 for Greek.
    const struct {
        const char *abbr;
        TNoteType noteType;
        TModuleCode code;
        int last;
        const char *range;
    } cases[] = {{"StrHeb", HEB, mcHebrew, 8853, "1 - 8853"}, {"StrGrk", GRK, mcGreek, 5999, "1 - 5999"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.abbr);
        const TNotePtr set = CreateSet(c.abbr, c.noteType, c.code, QString(c.abbr) + " lexicon");
        // Notes at both ends of the range, so that a range too short at either end would lose a
        // file.
        WriteNote(c.noteType, set, 1, "the first entry");
        WriteNote(c.noteType, set, c.last, "the last entry");
        ASSERT_TRUE(DLLNotes::NoteTextFlushNoteBufferAndReset());
        Backup::TBackupRun run(archives_);
        // Passed in empty and filled in by BackupModule, so the caller sees which range was used.
        QString range;
        ASSERT_TRUE(run.BackupModule(c.abbr, range)) << run.Error.toStdString();
        EXPECT_EQ(range, QString(c.range));
        // Every note file of the set is in it.
        QStringList files;
        // Common::GetNoteFileNames gives full paths, while the archive is searched by bare file
        // names.
        for (const QString &path : Common::GetNoteFileNames(c.abbr))
            files << WinSys::ExtractFileName(path);
        const QStringList names = Archived(c.abbr);
        for (const QString &file : files)
            EXPECT_TRUE(names.contains(file)) << file.toStdString() << " of " << names.join(" ").toStdString();
    }
}

// From 2024/01/01, a note file last written on 2023/12/31 stays out, unless
// the note folder's sub-folders go with the set: then every file goes.
TEST_F(NoteSetKindsBackupTest, AFromDateLeavesOutOlderFilesUnlessTheSubFoldersGoToo)
{
    const TNotePtr set = CreateSet("Study", NTS, mcNotes, "Study Commentary");
    WriteNote(NTS, set, Genesis1_1, "In the beginning.");
    WriteNote(NTS, set, John3_16, "God so loved the world.");
    ASSERT_TRUE(DLLNotes::NoteTextFlushNoteBufferAndReset());
    QString oldFile, newFile;
    // Notes go 50 to a file: Genesis 1:1 is note 7958, John 3:16 note 2992.
    for (const QString &path : Common::GetNoteFileNames("Study").mid(1)) {
        // Takes the five digits after the letter: "v07950" gives 7950. With 50 notes to a file,
        // note 7958 lies in file 7950 and note 2992 in file 2950.
        const int number = WinSys::ExtractFileName(path).mid(1, 5).toInt();
        if (number == 7950)
            oldFile = path;
        else if (number == 2950)
            newFile = path;
    }
    // Without both files the dates below would be set on an empty path, so the test stops here.
    ASSERT_FALSE(oldFile.isEmpty());
    ASSERT_FALSE(newFile.isEmpty());
    // Two hours before the from-date and eight hours after its start, so the two files lie on
    // either side of the border.
    SetTime(oldFile, QDateTime(QDate(2023, 12, 31), QTime(22, 0)));
    SetTime(newFile, QDateTime(QDate(2024, 1, 1), QTime(8, 0)));
    ASSERT_TRUE(QDir().mkpath(KyvTypes::UDPath + "Study00/Pictures"));
    ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::UDPath + "Study00/Pictures/Map.Png", "png"));
    const QString oldName = WinSys::ExtractFileName(oldFile), newName = WinSys::ExtractFileName(newFile);

    for (const bool subFolders : {false, true}) {
        SCOPED_TRACE(subFolders);
        // The folder is emptied for each round, so the names read back come from this round's
        // archive.
        QDir(archives_).removeRecursively();
        QDir().mkpath(archives_);
        Backup::TBackupRun run(archives_);
        run.FromDate = "2024/01/01";
        run.BackupTextSubdirectories = subFolders;
        ASSERT_TRUE(run.ArchiveNoteSet(NTS, set, 1, 31102)) << run.Error.toStdString();
        const QStringList names = Archived("Study");
        EXPECT_TRUE(names.contains(newName));
        // The old file is expected exactly when the sub-folders go along, so one line covers both
        // rounds.
        EXPECT_EQ(names.contains(oldName), subFolders) << names.join(" ").toStdString();
        // Either separator is accepted for the path inside the archive.
        EXPECT_EQ(names.contains("Pictures/Map.Png") || names.contains("Pictures\\Map.Png"), subFolders)
            << names.join(" ").toStdString();
    }
}

// The morning-and-evening devotional goes without its ".mp3" files; another
// module keeps them. A client line "$abc - Name" writes "abc.801" of that
// client folder's files, not of its sub-folders.
TEST_F(BackupTest, TheDevotionalLeavesItsRecordingsAndAClientLineNamesItsArchive)
{
    // Both modules get the same files, so only the name can account for the different treatment of
    // the recording.
    for (const char *abbr : {"Spurgeon_MorningEvening", "Hymns"}) {
        SCOPED_TRACE(abbr);
        const QString folder = Made(QString("/Modules/") + abbr + "/");
        WriteFolder(folder, {{"Text.Dat", "text"}, {"Version.Dat", "version"}, {"Audio/Jan01.mp3", "mp3"}});
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        ASSERT_TRUE(catalogue.AddModuleWithNoteType(abbr, VSN));
        ASSERT_TRUE(catalogue.FindModule(abbr));
        catalogue.SetModulePath(folder);
        catalogue.SetModuleCode(mcBible);
        catalogue.SetModuleTitle(abbr);
        catalogue.SetModuleSelected(true);
        catalogue.EndAccess();
        Backup::TBackupRun run(archives_);
        ASSERT_TRUE(run.BackUpVsn(abbr)) << run.Error.toStdString();
        const TReadBack back = ReadSet(archives_ + abbr + ".801");
        ASSERT_TRUE(back.Ok) << back.Error.toStdString();
        QStringList names;
        // Lower case on both sides, so the check does not depend on how the archive spells the
        // names.
        for (const TEntry &entry : back.Entries)
            names << entry.Name.toLower();
        // True is expected for Hymns and false for the devotional, so the check fails both when a
        // recording is wrongly dropped and when it is wrongly kept.
        EXPECT_EQ(names.contains("audio/jan01.mp3") || names.contains("audio\\jan01.mp3"),
                  QString(abbr) == "Hymns")
            << names.join(" ").toStdString();
        EXPECT_TRUE(names.contains("text.dat"));
    }

    const QString client = Made("/Books/abc/");
    // 2023/Old.Txt lies in a sub-folder and is missing from the names expected below.
    WriteFolder(client, {{"Journal.Txt", "journal"}, {"Accounts.Txt", "accounts"}, {"2023/Old.Txt", "old"}});
    const QStringList paths{client};
    const QStringList clients{"$abc - Abbott Bookbinders"};
    Backup::TBackupRun run(archives_);
    ASSERT_TRUE(run.BackupAccount(clients.first(), paths, clients)) << run.Error.toStdString();
    const TReadBack back = ReadSet(archives_ + "abc.801");
    ASSERT_TRUE(back.Ok) << back.Error.toStdString();
    // The whole client line becomes the title, while the file name keeps only the part between the
    // dollar sign and the dash.
    EXPECT_EQ(back.Title, clients.first());
    QStringList names;
    for (const TEntry &entry : back.Entries)
        names << entry.Name;
    // Sorted first, because the order of storing is not what is tested.
    names.sort();
    EXPECT_EQ(names, QStringList({"Accounts.Txt", "Journal.Txt"}));
    Backup::TBackupRun missing(archives_);
    // This line is not among the clients, so there is no folder to back up and the call must fail.
    EXPECT_FALSE(missing.BackupAccount("$xyz - Nobody", paths, clients));
}

// A commentary's range is read as verses of the Bible and turned into note
// numbers: Matthew to Mark takes the notes up to Mark's last verse, Genesis
// 1:1 note 7958, and Malachi into Matthew is refused.
TEST_F(NoteSetKindsBackupTest, ACommentaryRangeIsReadAsVersesOfTheBible)
{
    QString error;
    if (KjvInCatalogue(error).isEmpty())
        GTEST_SKIP() << "no compiled King James module: " << error.toStdString();
    const TNotePtr savedBible = KyvTypes::CurrentBibleVersion;
    // The references are resolved by the Bible with note pointer 0, which has to be set before the
    // engine starts. The old value is kept for the guard.
    KyvTypes::CurrentBibleVersion = 0;
    DLLInit::Initial();
    DLLHT::InstallReferenceHooks();
    // Set up straight after the start, so a failed ASSERT still takes down the hooks, closes the
    // databases, frees the work areas and restores the Bible version, in that order.
    const auto restore = qScopeGuard([savedBible] {
        ModuleBookAccess::ResetHooks();
        DLLCalls::ShutDownAllDatabases();
        DLLInit::FreeWorkAreas();
        KyvTypes::CurrentBibleVersion = savedBible;
    });
    int first = 0, last = 0;
    // A result of 0 means success. This checks the reading of references alone, before a backup
    // relies on it.
    ASSERT_EQ(DLLCalls::GetRange(VSN, 0, "Mt - Mr", first, last), 0);
    EXPECT_EQ(first, Matthew1_1);
    EXPECT_EQ(last, Mark16_20);
    const TNotePtr set = CreateSet("Study", NTS, mcNotes, "Study Commentary");
    // The notes become 7958, 1, 1749 and 2992, which lie in the files 7950, 0, 1700 and 2950.
    for (const int verse : {Genesis1_1, Matthew1_1, Mark16_20, John3_16})
        WriteNote(NTS, set, verse, "a note");
    ASSERT_TRUE(DLLNotes::NoteTextFlushNoteBufferAndReset());
    // The numbers of the note files written (50 notes to a file) that each range takes.
    const struct {
        // Mt - Mr covers notes 1 to 1749 and so takes files 0 and 1700. Ge 1:1 is note 7958 and
        // takes file 7950. Mal - Mt crosses the border between the Testaments.
        const char *range;
        bool ok;
        QList<int> files;
    } cases[] = {
        {"Mt - Mr", true, {0, 1700}},
        {"Ge 1:1", true, {7950}},
        {"Mal - Mt", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.range);
        QDir(archives_).removeRecursively();
        QDir().mkpath(archives_);
        Backup::TBackupRun run(archives_);
        // A copy for each round, since BackupModule takes the range by reference and may change
        // it.
        QString range = c.range;
        EXPECT_EQ(run.BackupModule("Study", range), c.ok) << run.Error.toStdString() << " | " << Shown().join(" | ").toStdString();
        if (!c.ok) {
            // A refused range must leave no archive behind and must tell the user why nothing was
            // written.
            EXPECT_TRUE(FilesIn(archives_).isEmpty());
            EXPECT_FALSE(Shown().isEmpty());
            continue;
        }
        // The note files beside the control file (the note map travels too).
        QList<int> files;
        // The first entry is left out, then only names starting with "v" count, without the
        // control file v03000. What remains is turned into numbers, so "v01700" gives 1700.
        for (const QString &name : Archived("Study").mid(1))
            if (name.startsWith(u'v') && name != "v03000")
                files << name.mid(1, 5).toInt();
        // Sorted by number, so the comparison does not depend on the order in the archive.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files) << Archived("Study").join(" ").toStdString();
    }
}
