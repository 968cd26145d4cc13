// Note-set maintenance over topic sets written with the engine's own writer:
// re-indexing to another radix and back, the radix stored in the catalogue
// and the control file, a refused control-file save that leaves the set as
// it was, and the removal of files that do not fit the radix.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/CommonNoteSets.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "notes/BldNotes.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <cerrno>

namespace {

// Runs the BldNotes operations on a topic set named Tpr and compares its state before and after.
// SetUp writes four notes and flushes them, so that the files on disk are the starting point of
// each test. The state is read from three places that have to agree: the bytes of the files, the
// radix in the catalogue and the radix in the control file. Tests of refusals install a file-fault
// hook around the call under test and then check that nothing changed.
class BldNotesTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it has
        // to be tested here before the set is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        topics = CreateSet(QStringLiteral("Tpr"), mcTopics);
        // At radix 50 notes 3, 30 and 49 share block t00000 and note 60 is in t00050. At radix 25
        // notes 30 and 49 move to t00025 while 3 and 60 stay in blocks of the same name, so one
        // re-index shows both a split and an untouched boundary.
        for (int number : {3, 30, 49, 60})
            Write(TPC, topics, number, {QStringLiteral("Topic %1: grace and truth.").arg(number)});
        // Files() reads the disk directly, so notes still held in the engine's buffer would be
        // missing from it.
        DLLNotes::NoteTextFlushNoteBufferAndReset();
    }
    void TearDown() override
    {
        // Also clears the hook for a test that left early through an ASSERT, before the base
        // fixture does its own file work.
        Platform::FileFaults::SetHook({});
        KjvNoteSetFixture::TearDown();
    }

    // File name -> bytes of every file of the set's first folder.
    QMap<QString, QByteArray> Files() const
    {
        // A map sorts by file name, so two snapshots compare equal whatever order the folder was
        // listed in. A file that cannot be opened gets no entry and shows up as a difference.
        QMap<QString, QByteArray> files;
        const QDir folder(noteSetData_ + "Tpr00");
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                files.insert(name, file.readAll());
        }
        return files;
    }

    int CatalogueRadix() const
    {
        // The result stays -1 when the set is not in the catalogue, which equals no radix the
        // tests expect. EndAccess is paired with a successful find only.
        int radix = -1;
        if (BibleFil::BibleCtl->FindModule(QStringLiteral("Tpr"))) {
            radix = BibleFil::BibleCtl->GetModuleRadix();
            BibleFil::BibleCtl->EndAccess();
        }
        return radix;
    }

    int ControlRadix() const
    {
        // Reads t03000, the control file that lies beside the note blocks in the first folder, so
        // this value is independent of the one in the catalogue.
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        BibleFil::LoadNotesCtl(noteSetData_ + "Tpr00/t03000", control);
        return control.Radix;
    }

    QStringList Note(int number)
    {
        // NoteTextRead also hands back the note's header line, which is dropped here; only the
        // text lines are compared.
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(TPC, topics, number, header, lines);
        return lines.ToQStringList();
    }

    // Handle of the Tpr set, passed to the engine on every read and write; -1 until SetUp has
    // created the set.
    TNotePtr topics = -1;
};

TEST_P(BldNotesTest, ReIndexSplitsBlocksAndJoinsThemAgainByteForByte)
{
    const QMap<QString, QByteArray> before = Files();
    ASSERT_TRUE(before.contains("t00000"));
    ASSERT_TRUE(before.contains("t00050"));

    QStringList shown;
    // The callback collects the progress texts, which must not be empty at the end. The second
    // call below passes an empty callback, so both forms are exercised.
    ASSERT_TRUE(BldNotes::ReIndexNote(QStringLiteral("Tpr"), 25, [&](const QString &s) { shown << s; }, noteSetData_));
    const QMap<QString, QByteArray> split = Files();
    EXPECT_TRUE(split.contains("t00000"));
    EXPECT_TRUE(split.contains("t00025"));
    EXPECT_TRUE(split.contains("t00050"));
    // Joins all the file names into one string, so a single search shows that no name with a
    // dollar sign is left in the folder.
    EXPECT_FALSE(split.keys().join(' ').contains('$'));
    EXPECT_EQ(CatalogueRadix(), 25);
    EXPECT_EQ(ControlRadix(), 25);
    EXPECT_FALSE(shown.isEmpty());
    // Drops what the engine has buffered, so that note 30 is looked up afresh under the new radix:
    // 30 / 25 = 1, which puts it in block t00025.
    DLLNotes::NoteTextReset();
    EXPECT_EQ(Note(30), QStringList{QStringLiteral("Topic 30: grace and truth.")});

    ASSERT_TRUE(BldNotes::ReIndexNote(QStringLiteral("Tpr"), 50, {}, noteSetData_));
    const QMap<QString, QByteArray> joined = Files();
    // Only the two note blocks have to return to their first bytes; the control file is checked
    // through its radix instead.
    for (const QString &name : {QStringLiteral("t00000"), QStringLiteral("t00050")})
        EXPECT_EQ(joined.value(name), before.value(name)) << name.toStdString();
    // Notes 30 and 49 are back in t00000, so a t00025 left behind would hold them a second time.
    EXPECT_FALSE(joined.contains("t00025"));
    EXPECT_EQ(CatalogueRadix(), 50);
}

TEST_P(BldNotesTest, ARefusedRadixLeavesTheSetAsItWas)
{
    const QMap<QString, QByteArray> before = Files();
    // The hook is asked before each file operation: 0 lets it go ahead, another value makes it
    // fail with that code. Writes and moves are both refused, so the set can be neither rewritten
    // nor replaced.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write || op == Platform::FileFaults::Op::Move ? 5 : 0;
    });
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(BldNotes::ReIndexNote(QStringLiteral("Tpr"), 25, {}, noteSetData_));
    Platform::FileFaults::SetHook({});
    // Compares every file of the folder, so a stray extra file fails the test as surely as a
    // changed block.
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(CatalogueRadix(), 50);
    EXPECT_EQ(ControlRadix(), 50);
}

TEST_P(BldNotesTest, FilesThatDoNotFitTheRadixAreDeleted)
{
    // With radix 25 a block can start only at a multiple of 25. That makes t00030 a misfit, while
    // t00050 (2 x 25) still fits.
    ASSERT_TRUE(BldNotes::UpdateRadix(QStringLiteral("Tpr"), 25));
    QFile stray(noteSetData_ + "Tpr00/t00030");
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.write("00030 <2024/05/01 10:30>\r\n A stray note.\r\n");
    stray.close();
    EXPECT_TRUE(BldNotes::DeleteExtraneousNotesetFiles(QStringLiteral("Tpr")));
    EXPECT_FALSE(QFile::exists(noteSetData_ + "Tpr00/t00030"));
    EXPECT_TRUE(QFile::exists(noteSetData_ + "Tpr00/t00050"));
    // The control file has to survive the clean-up although it is no note block.
    EXPECT_TRUE(QFile::exists(noteSetData_ + "Tpr00/t03000"));

    Platform::TScopedScriptedDialogs dialogs;
    // A set that is not in the catalogue makes both calls return false; the scripted dialogs stand
    // ready for any box raised on the way.
    EXPECT_FALSE(BldNotes::DeleteExtraneousNotesetFiles(QStringLiteral("Nosuch")));
    EXPECT_FALSE(BldNotes::UpdateRadix(QStringLiteral("Nosuch"), 25));
}

// The fixture is parameterised by a bool but is run with false only, under the name Plain.
INSTANTIATE_TEST_SUITE_P(Modes, BldNotesTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace

namespace {

TEST_P(BldNotesTest, RenameMovesFoldersCatalogueAndControlFile)
{
    // Folders hold a thousand numbers each: 3100 / 1000 = 3, so this note creates Tpr03 and the
    // rename has more than one folder to move.
    Write(TPC, topics, 3100, {QStringLiteral("A topic in the second folder.")});
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    ASSERT_TRUE(QDir(noteSetData_ + "Tpr03").exists());
    QStringList renamedIn;
    // Both hooks append to the same local list, which records the order in which they are called
    // as well as the names they get.
    BldNotes::RenameHooks().RenameModuleInButtons.Set(
        [&](const QString &o, const QString &n) { renamedIn << "buttons " + o + ">" + n; });
    // Returns true so that the rename carries on, and adds nothing to the list of pairs it is
    // given.
    BldNotes::RenameHooks().StageModuleNameInDesktops.Set(
        [&](const QString &o, const QString &n, QList<QPair<QString, QString>> &) {
            renamedIn << "desktops " + o + ">" + n;
            return true;
        });
    ASSERT_TRUE(BldNotes::RenameNoteModule(QStringLiteral("Tpr"), QStringLiteral("Grace")));
    EXPECT_FALSE(QDir(noteSetData_ + "Tpr00").exists());
    EXPECT_TRUE(QFile::exists(noteSetData_ + "Grace00/t00000"));
    EXPECT_TRUE(QFile::exists(noteSetData_ + "Grace03/t03100"));
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule(QStringLiteral("Grace")));
    // The catalogue holds the path without a folder number; 00, 03 and so on are added to it to
    // reach a folder.
    EXPECT_EQ(BibleFil::BibleCtl->GetModulePath(), noteSetData_ + "Grace");
    BibleFil::BibleCtl->EndAccess();
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    ASSERT_TRUE(BibleFil::LoadNotesCtl(noteSetData_ + "Grace00/t03000", control));
    // The abbreviation is stored inside the control file too, so moving the file alone would leave
    // the old name in it.
    EXPECT_EQ(control.ModuleAbr, QStringLiteral("Grace"));
    // The desktops are staged before the buttons are renamed.
    EXPECT_EQ(renamedIn, (QStringList{"desktops Tpr>Grace", "buttons Tpr>Grace"}));

    // A change of letter case only is allowed; another set's name is not.
    EXPECT_TRUE(BldNotes::RenameNoteModule(QStringLiteral("Grace"), QStringLiteral("GRACE")));
    // Puts a second set in the catalogue, so that the next rename meets a name already taken. The
    // one after it asks for the very same spelling and is refused as well.
    CreateSet(QStringLiteral("Faith"), mcTopics);
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(BldNotes::RenameNoteModule(QStringLiteral("GRACE"), QStringLiteral("Faith")));
    EXPECT_FALSE(BldNotes::RenameNoteModule(QStringLiteral("GRACE"), QStringLiteral("GRACE")));
    // The folders keep their spelling on the disk (found whatever the case),
    // and the set reads its notes under the new spelling.
    EXPECT_TRUE(QDir(noteSetData_ + "Grace00").exists());
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule(QStringLiteral("GRACE")));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleAbr(), QStringLiteral("GRACE"));
    BibleFil::BibleCtl->EndAccess();
    // Finds the block in the second folder through the new spelling, exactly once, although the
    // folder on disk is still called Grace03.
    EXPECT_EQ(Common::GetNoteFileNames(QStringLiteral("GRACE")).filter(QStringLiteral("/t03100")).size(), 1);
    // The hooks hold references to renamedIn, so they must be reset before that list goes out of
    // scope.
    BldNotes::RenameHooks().RenameModuleInButtons.Reset();
    BldNotes::RenameHooks().StageModuleNameInDesktops.Reset();
}

TEST_P(BldNotesTest, AFolderRenameRefusedPartWayPutsEverythingBack)
{
    Write(TPC, topics, 3100, {QStringLiteral("A topic in the second folder.")});
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    // Refuses only moves whose path contains Tpr00. The move of Tpr03 is allowed, so the rename
    // can fail with one folder already moved.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Move && path.contains(QStringLiteral("Tpr00")) ? 5 : 0;
    });
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(BldNotes::RenameNoteModule(QStringLiteral("Tpr"), QStringLiteral("Grace")));
    Platform::FileFaults::SetHook({});
    EXPECT_TRUE(QDir(noteSetData_ + "Tpr00").exists());
    EXPECT_TRUE(QDir(noteSetData_ + "Tpr03").exists());
    // A Grace03 left here would mean that a folder moved before the failure was not moved back.
    EXPECT_FALSE(QDir(noteSetData_ + "Grace03").exists());
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule(QStringLiteral("Tpr")));
    BibleFil::BibleCtl->EndAccess();
}

// A rename or a re-index on a disk that refuses the write: the set keeps its
// name, its files and its radix, and one box names the file system's cause
// (never "a module of that name already exists").
TEST_P(BldNotesTest, ARefusedWriteKeepsTheSetAndOneBoxNamesTheCause)
{
    // Pairs an error code with the words the message box must contain for it. The errno values go
    // through WinErrorFromErrno because the hook returns codes of that kind.
    const struct {
        int code;
        const char *cause;
    } cases[] = {
        {Platform::WinErrorFromErrno(ENOSPC), "The disk is full."},
        {Platform::WinErrorFromErrno(EROFS), "You have no permission to write in the folder"},
    };
    const QMap<QString, QByteArray> before = Files();
    for (const auto &c : cases) {
        // Two causes times two operations give four passes over the same set, so each pass must
        // leave it untouched for the next one to start from the same state.
        for (const bool renaming : {true, false}) {
            SCOPED_TRACE(std::string(c.cause) + (renaming ? " (rename)" : " (re-index)"));
            Platform::TScopedScriptedDialogs dialogs;
            // Moves are allowed here, unlike in the refused re-index above, so a set whose files
            // were moved before the write failed has to be put back.
            Platform::FileFaults::SetHook([&c](Platform::FileFaults::Op op, const QString &) {
                return op == Platform::FileFaults::Op::Write ? c.code : 0;
            });
            EXPECT_FALSE(renaming ? BldNotes::RenameNoteModule(QStringLiteral("Tpr"), QStringLiteral("Grace"))
                                  : BldNotes::ReIndexNote(QStringLiteral("Tpr"), 25, {}, noteSetData_));
            Platform::FileFaults::SetHook({});
            // Exactly one box, neither silence nor a second one for the same failure. It is an
            // ASSERT because first() below needs a list that is not empty.
            ASSERT_EQ(dialogs->Shown().size(), 1);
            const QString text = dialogs->Shown().first().Text;
            EXPECT_TRUE(text.contains(QLatin1String(c.cause))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("already exists"))) << text.toStdString();
            EXPECT_EQ(Files(), before);
            EXPECT_FALSE(QDir(noteSetData_ + "Grace00").exists());
            EXPECT_EQ(CatalogueRadix(), 50);
            EXPECT_EQ(ControlRadix(), 50);
        }
    }
}

} // namespace
