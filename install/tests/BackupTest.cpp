// The module backup: its pure rules (dates, note ranges, skipped names) and
// whole-folder backups read back by the restore.
#include "InstallFixture.h"

#include "compiler/KjvModule.h"
#include "core/CommonNoteSets.h"
#include "core/StrngLst.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "engine/tests/NoteStateReset.h"
#include "install/Backup.h"
#include "install/ui/BackupForm.h"
#include "engine/ModuleBackupDates.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

using namespace ArchiveTest;

TEST(BackupRules, VerseRangesBecomeCommentaryNoteNumbers)
{
    struct Case {
        int first, last;
        bool ok;
        int low, high;
    } cases[] = {
        {1, 31102, true, 1, 31102},          // the whole Bible stays
        {1, 1, true, 7958, 7958},            // Genesis 1:1
        {23146, 24971, true, 1, 1826},       // Matthew 1:1 to Mark 16:20
        {23100, 23200, false, 0, 0},         // Malachi into Matthew
        {31102, 31102, true, 7957, 7957},    // the last verse of the New Testament
        {0, 5, false, 0, 0},
    };
    for (const Case &c : cases) {
        int low = 0, high = 0;
        EXPECT_EQ(Backup::NoteRangeOfVerses(c.first, c.last, low, high), c.ok) << c.first;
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
    EXPECT_TRUE(Backup::IsValidDate("2024/02/29"));
    EXPECT_FALSE(Backup::IsValidDate("2023/02/29"));
    EXPECT_FALSE(Backup::IsValidDate("2024-01-01"));
    EXPECT_FALSE(Backup::IsValidDate("2024/1/1"));
    EXPECT_TRUE(Backup::IsDefFile("Kjv.DEF"));
    EXPECT_TRUE(Backup::IsDefFile("/a/b/Notes.Def"));
    EXPECT_FALSE(Backup::IsDefFile("Def.Dat"));
}

class BackupTest : public InstallTest {
protected:
    // The compiled King James module registered in the catalogue as the
    // program lists it; empty (Error says why) where it is not built.
    QString KjvInCatalogue(QString &error)
    {
        const QString kjv = KjvModule::Folder(&error);
        if (kjv.isEmpty())
            return kjv;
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
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        TRestore restore;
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
    SetTime(folder + "t00001", QDateTime(QDate(2023, 12, 31), QTime(23, 0)));
    EXPECT_TRUE(Backup::IsFileSelected(folder + "t00001", "t00001", Backup::kNoDate));
    EXPECT_FALSE(Backup::IsFileSelected(folder + "t00001", "t00001", "2024/01/01"));
    EXPECT_TRUE(Backup::IsFileSelected(folder + "t00001", "t00001", "2023/12/31"));
    for (const char *name : {"t00002.Bak", "Ignore.Lst", "Old.zip"}) {
        EXPECT_FALSE(Backup::IsFileSelected(folder + name, name, Backup::kNoDate)) << name;
        EXPECT_TRUE(QFileInfo::exists(folder + name)) << name;
    }
}

TEST_F(BackupTest, ADesktopFolderBackupRestoresWithoutItsSkippedFiles)
{
    const QString desktops = KyvTypes::UDPath + "Desktops/";
    WriteFolder(desktops, {{"Study.Dsk", "desk"}, {"Sub/Evening.Dsk", "evening"}, {"Study.Bak", "old"}, {"List.Ctl", "ctl"}});
    Backup::TBackupRun run(archives_);
    run.ArchiveTitle = Backup::kDesktopsLine;
    ASSERT_TRUE(run.BackUpVsn("Desktops")) << run.Error.toStdString();
    EXPECT_EQ(FilesIn(archives_), QStringList{"Desktops.801"});
    EXPECT_EQ(RestoreArchive::GetModuleTitle(archives_ + "Desktops.801"), Backup::kDesktopsLine);
    EXPECT_TRUE(QFileInfo::exists(desktops + "Study.Bak"));

    Backup::TBackupRun unknown(archives_);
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
    const QByteArray first = KyvTest::ReadAll(archives_ + "KJV.801");

    ExpectKjvRestoresAs(kjv);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("KJV"));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleNoteType(), VSN);
    BibleFil::BibleCtl->EndAccess();

    // A second backup of the same folder writes the same archive.
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("KJV"));
    BibleFil::BibleCtl->SetModulePath(kjv);
    BibleFil::BibleCtl->EndAccess();
    Backup::TBackupRun again(archives_);
    again.ArchiveTitle = "KJV - King James Version";
    ASSERT_TRUE(again.BackUpVsn("KJV")) << again.Error.toStdString();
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
    QStringList offered;
    for (int i = 0; i < form.NoteNames()->count(); ++i)
        offered << form.NoteNames()->item(i)->text();
    ASSERT_EQ(lines.size(), 1) << offered.join(" | ").toStdString();
    EXPECT_FALSE(form.NoteNames()->findItems("Desktops - Desktops", Qt::MatchExactly).isEmpty());
    form.NoteNames()->setCurrentItem(lines.first());
    form.BK_Directory()->setEditText(archives_ + "missing/");
    EXPECT_FALSE(form.CmdOK()->isEnabled());
    form.BK_Directory()->setEditText(archives_);
    ASSERT_TRUE(form.CmdOK()->isEnabled());
    form.CmdOK()->click();
    ASSERT_EQ(form.Written().size(), 1) << Shown().join(" | ").toStdString();
    ASSERT_EQ(FilesIn(archives_), QStringList{"KJV.801"});
    EXPECT_EQ(RestoreArchive::GetModuleTitle(archives_ + "KJV.801"), "KJV - King James Version");
    form.close();

    ExpectKjvRestoresAs(kjv);
}

namespace {

// A commentary note set written through the notes engine, as the note editor
// writes it.
class NoteSetBackupTest : public BackupTest {
protected:
    void SetUp() override
    {
        BackupTest::SetUp();
        BibleDatServices::ResetHooks();
        BibleDatServices::Hooks().IsValidCategory = [](int) { return true; };
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::ResetHooks();
        DLLNotes::Hooks().Now = [] { return QDateTime(QDate(2024, 5, 1), QTime(10, 30)); };
        DLLNotes::InitializationDLLNotes();
    }
    void TearDown() override
    {
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        BackupTest::TearDown();
    }

    TNotePtr CreateCommentary(const QString &abbr)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.Radix = 50;
        control.ModuleCode = mcNotes;
        control.NoteType = NTS;
        control.AssociatedBibleVersion = QStringLiteral("KJV");
        const QString path = KyvTypes::UDPath + abbr;
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(NTS) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        BibleFil::BibleCtl->SetModuleTitle("Study Commentary");
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    // The catalogue and the notes engine as another computer has them.
    static void FreshCatalogue()
    {
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::InitializationDLLNotes();
    }

    static void Write(TNotePtr set, int verse, const QString &text)
    {
        TStringList lines;
        lines.SetLines({text});
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, verse, lines, QString(), false, true));
    }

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
constexpr int Matthew1_1 = 23146;
constexpr int Mark16_20 = 24971;
constexpr int John3_16 = 26137;

} // namespace

TEST_F(NoteSetBackupTest, ACommentaryBacksUpAndRestoresIntoAFreshFolder)
{
    const TNotePtr set = CreateCommentary("Study");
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
    ASSERT_TRUE(gospels.ArchiveNoteSet(NTS, set, 1, Mark16_20 - 23145)) << gospels.Error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "Study00/Old.Bak"));
    const QString gospelArchives = Made("/Gospels/");
    for (const QString &name : FilesIn(archives_))
        ASSERT_TRUE(QFile::rename(archives_ + name, gospelArchives + name));

    Backup::TBackupRun whole(archives_);
    ASSERT_TRUE(whole.ArchiveNoteSet(NTS, set, 1, 31102)) << whole.Error.toStdString();

    // Restored into a fresh catalogue and folder, the notes read back.
    FreshCatalogue();
    const QString fresh = Made("/Fresh/");
    TRestore restore;
    ASSERT_TRUE(restore.FormInstall(archives_, "Study", fresh + "Study/", false)) << restore.LastError.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh + "Study00/v03000"));
    EXPECT_FALSE(QFileInfo::exists(fresh + "Study00/Old.Bak"));
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("Study"));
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
    form.NoteNames()->setCurrentRow(-1);
    form.NoteNamesClick();
    EXPECT_FALSE(form.IsSetRangeEnabled());
    const QList<QListWidgetItem *> lines = form.NoteNames()->findItems("Study - Study Commentary", Qt::MatchExactly);
    ASSERT_EQ(lines.size(), 1);
    form.NoteNames()->setCurrentItem(lines.first());
    form.NoteNamesClick();
    ASSERT_TRUE(form.IsSetRangeEnabled());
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

    EXPECT_TRUE(ModuleBackupDates::IsBackupRestoreRequired(NTS, set, archives_));
    Backup::TBackupRun run(archives_);
    ASSERT_TRUE(run.ArchiveNoteSet(NTS, set, 1, 31102)) << run.Error.toStdString();
    ASSERT_EQ(FilesIn(archives_), QStringList{"Study.801"});
    EXPECT_FALSE(ModuleBackupDates::IsBackupRestoreRequired(NTS, set, archives_));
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
    EXPECT_EQ(form.Written(), QStringList{archives_ + "Study.801"});
    EXPECT_EQ(FilesIn(archives_), QStringList{"Study.801"});
    EXPECT_EQ(KyvTest::ReadAll(archives_ + "Study.801"), first);
    form.close();
}

// A backup into the program's own folders or onto the volume of the user's
// data asks first; No leaves the folder empty.
TEST_F(BackupTest, ABackupOntoTheUsersOwnVolumeAsksFirst)
{
    EXPECT_TRUE(Backup::IsValidBackupPath("/proc/", "Backup")) << "another volume needs no question";
    EXPECT_TRUE(Shown().isEmpty());
    dialogs_->Queue(Platform::dbNo);
    EXPECT_FALSE(Backup::IsValidBackupPath(KyvTypes::UDPath, "Backup"));
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown().last(), "Backup path <" + KyvTypes::UDPath + "> is on main computer drive. OK?");
    dialogs_->Queue(Platform::dbYes);
    EXPECT_TRUE(Backup::IsValidBackupPath(archives_, "Backup"));
}
