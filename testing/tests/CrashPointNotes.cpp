// Note-set operations that change several folders and files, killed at each
// of their renames, writes and removals in turn, then a start of the program
// (the catalogue read from the user data folder) and an open of the set: the
// set is there under one name, with every note, and nothing the operation
// made beside its targets is left.
#include "testing/CrashPoints.h"

#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "engine/tests/NoteSetFixture.h"
#include "notes/BldNotes.h"
#include "notes/SermonFormat.h"
#include "shell/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest-spi.h>
#include <functional>

#include <gtest/gtest.h>

// A named namespace: the table's other files share one unity unit with this one.
namespace CrashPointNotesRows {

using TSnapshot = QMap<QString, QByteArray>;

// Every file and folder under Root, with the bytes of each file, and the
// last-write times (a map older than its notes is built again at open).
struct TDiskState {
    TSnapshot Files;
    QMap<QString, QDateTime> Times;
};

TDiskState Take(const QString &root)
{
    TDiskState state;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            state.Files.insert(relative, "<folder>");
        } else {
            state.Files.insert(relative, KyvTest::ReadAll(path));
            state.Times.insert(relative, it.fileInfo().lastModified());
        }
    }
    return state;
}

void PutBack(const QString &root, const TDiskState &state)
{
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    for (auto it = state.Files.cbegin(); it != state.Files.cend(); ++it) {
        const QString path = root + u'/' + it.key();
        if (it.value() == "<folder>")
            QDir().mkpath(path);
        else
            ASSERT_TRUE(KyvTest::WriteAll(path, it.value())) << path.toStdString();
    }
    for (auto it = state.Times.cbegin(); it != state.Times.cend(); ++it) {
        QFile file(root + u'/' + it.key());
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(it.value(), QFileDevice::FileModificationTime);
    }
}

// What a run left, and what the start's sweep kept of a temporary file
// whose target it could not find (".Interrupted"): a note-set operation
// names every temporary file after a target that is there while it runs.
QStringList Leftovers(const TSnapshot &files)
{
    QStringList left;
    for (const QString &name : files.keys())
        if (KyvTest::IsCrashLeftover(name) || name.contains(SafeSave::kInterruptedSuffix))
            left << name;
    return left;
}

QString Describe(const TSnapshot &files) { return QStringList(files.keys()).join(QStringLiteral(", ")); }

constexpr int kNotes = 30;

// A commentary set "Notes" of 30 notes in three folders, in a catalogue
// that a start keeps (it holds a Bible), saved in the user data folder.
class CrashPointNotes : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        // The sets lie in the user data folder, where the program keeps them.
        data_ = KyvTypes::UDPath;
        DLLNotes::Hooks().Now.Set([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 30)); });
        root_ = QDir(KyvTypes::UDPath + QStringLiteral("..")).absolutePath();
        QDir().mkpath(KyvTypes::SDPath + QStringLiteral("KJV"));
        BldNotes::RenameHooks().RenameModuleInButtons.Set([](const QString &, const QString &) {});
        BldNotes::RenameHooks().StageModuleNameInDesktops.Set(&Desktop::StageModuleNameInDesktops);
    }
    void TearDown() override
    {
        BldNotes::RenameHooks().RenameModuleInButtons.Reset();
        BldNotes::RenameHooks().StageModuleNameInDesktops.Reset();
        NoteSetCatalogueTest::TearDown();
    }

    static int NoteNumber(int i) { return i < 10 ? 1 + i : i < 20 ? 3100 + i : 6200 + i; }
    static QString NoteText(int i) { return QStringLiteral("Note %1: grace \u2013 and truth.").arg(i); }

    void MakeOld()
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithModuleCode(QStringLiteral("KJV"), mcBible);
        catalogue.SetModuleCode(mcBible);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModulePath(KyvTypes::SDPath + QStringLiteral("KJV"));
        catalogue.EndAccess();
        const TNotePtr set = CreateSet(QStringLiteral("Notes"), 50);
        for (int i = 0; i < kNotes; ++i) {
            TStringList lines;
            lines.SetLines({NoteText(i)});
            ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, NoteNumber(i), lines, QString(), false, true));
        }
        DLLNotes::NoteTextFlushNoteBufferAndReset();
        catalogue.ChangeFlg = true;
        ASSERT_TRUE(catalogue.FileSave(KyvTypes::UDPath));
    }

    // The program's start for these folders: the catalogue is read from the
    // user data folder (which finishes or undoes what a kill left), and the
    // notes window opens the set by the name the catalogue gives it.
    void Start()
    {
        ResetNoteState();
        BibleFil::FreeBibleCtl();
        BibleFil::BibleCtl = new TBibleCtl;
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::InitializationDLLNotes();
        BibleFil::BibleCtl->FileLoad(KyvTypes::UDPath);
        for (const QString &name : {QStringLiteral("Notes"), QStringLiteral("Mine")}) {
            const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry);
            if (entry)
                DLLNotes::NoteMTst(NTS, entry->GetModuleNotePtr(), 1);
        }
    }

    // The set is found under exactly one name, and reads every note.
    void ExpectOneSetWithEveryNote()
    {
        QStringList names;
        TNotePtr set = -1;
        for (const QString &name : {QStringLiteral("Notes"), QStringLiteral("Mine")}) {
            const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry);
            if (!entry)
                continue;
            names << name;
            set = entry->GetModuleNotePtr();
        }
        ASSERT_EQ(names.size(), 1) << names.join(u',').toStdString();
        for (int i = 0; i < kNotes; ++i) {
            TStringList lines;
            QString header;
            ASSERT_TRUE(DLLNotes::NoteTextRead(NTS, set, NoteNumber(i), header, lines)) << names.first().toStdString() << i;
            EXPECT_TRUE(lines.Text().contains(NoteText(i))) << lines.Text().toStdString();
        }
    }

    // Run from the state before_ killed at each of its steps: after a start
    // the files are before_'s or after_'s, nothing is left over, and the set
    // reads every note.
    void ExpectOldOrNewAtEveryStep(const QString &name, const std::function<void()> &run)
    {
        KyvTest::TCrashCase crash;
        crash.Name = name;
        crash.Prepare = [this] {
            PutBack(root_, before_);
            Start();
        };
        crash.Run = run;
        crash.Recover = [this] { Start(); };
        crash.Check = [this](int, bool killed) {
            const TSnapshot now = Take(root_).Files;
            EXPECT_EQ(Leftovers(now), QStringList());
            EXPECT_TRUE(now == before_.Files || now == after_.Files)
                << "neither old nor new: " << Describe(now).toStdString();
            if (!killed)
                EXPECT_EQ(now, after_.Files);
            ExpectOneSetWithEveryNote();
        };
        const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
        EXPECT_TRUE(result.Finished);
        EXPECT_GT(result.Steps, 5);
        RecordProperty("steps", result.Steps);
    }

    QString root_;
    TDiskState before_, after_;
    Platform::TScopedScriptedDialogs dialogs_;
};

TEST_F(CrashPointNotes, ARenamedSetIsThereUnderOneNameWithEveryNoteAfterAKillAtAnyStep)
{
    MakeOld();
    Start();
    ExpectOneSetWithEveryNote();
    before_ = Take(root_);
    const auto rename = [] { BldNotes::RenameNoteModule(QStringLiteral("Notes"), QStringLiteral("Mine")); };
    rename();
    Start();
    after_ = Take(root_);
    ASSERT_TRUE(after_.Files.contains(QStringLiteral("UserData/Mine12")) &&
                after_.Files.contains(QStringLiteral("UserData/Mine.Map")))
        << Describe(after_.Files).toStdString();
    ASSERT_FALSE(after_.Files.contains(QStringLiteral("UserData/Notes00")));

    ExpectOldOrNewAtEveryStep(QStringLiteral("note-set rename"), rename);
}

// The set's notes redistributed into files of another radix (50 to 10): after
// a kill at any step, a start and an open of the set, every file is old or
// new and every note reads.
TEST_F(CrashPointNotes, AReIndexedSetReadsEveryNoteAfterAKillAtAnyStep)
{
    MakeOld();
    Start();
    ExpectOneSetWithEveryNote();
    before_ = Take(root_);
    const auto reIndex = [] { BldNotes::ReIndexNote(QStringLiteral("Notes"), 10, {}, KyvTypes::UDPath); };
    reIndex();
    Start();
    ExpectOneSetWithEveryNote();
    after_ = Take(root_);
    ASSERT_NE(before_.Files, after_.Files);

    ExpectOldOrNewAtEveryStep(QStringLiteral("note-set re-index"), reIndex);
}

// The editor's hyphen list in the user data folder, grown by the candidates
// the sermon format finds: after a kill at any step and a start, it is the
// old list or the new one, never cut short, and nothing beside it is left.
TEST_F(CrashPointNotes, TheHyphenListIsOldOrNewAfterAKillAtAnyStep)
{
    const QString user = KyvTypes::UDPath;
    const QByteArray old = "to-day today\r\n~fruit-tree \"fruit tree\"\r\n";
    const auto format = [] {
        QStringList lines{QStringLiteral("Come to-day with a heart-felt and well-meant word.")};
        SermonFormat::FormatSpurgeonHyphens(lines, true);
    };
    ASSERT_TRUE(KyvTest::WriteAll(user + QStringLiteral("Hypens.Lst"), old));
    const TSnapshot before = KyvTest::SnapshotOf(user);
    format();
    KyvTest::StartAsTheProgram();
    const TSnapshot after = KyvTest::SnapshotOf(user);
    ASSERT_TRUE(after.value(QStringLiteral("Hypens.Lst")).contains("~heart-felt \"heart felt\""));

    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("hyphen list");
    crash.Prepare = [=] { KyvTest::PutBack(user, before); };
    crash.Run = format;
    crash.Check = [=](int, bool killed) { KyvTest::ExpectOldOrNew(KyvTest::SnapshotOf(user), before, after, killed); };
    const KyvTest::TCrashResult result = KyvTest::RunAtEveryCrashPoint(crash);
    EXPECT_TRUE(result.Finished);
    EXPECT_GE(result.Steps, 2) << "the list is written, then put in place";
    RecordProperty("steps", result.Steps);
}

// A row over a writer that opens its file with Truncate and writes it where
// it lies, as the harness sees it.
void RunARowOverAnInPlaceWriter(const QString &folder)
{
    const QString path = folder + QStringLiteral("Kept.Lst");
    const auto write = [path](const QByteArray &bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    };
    write("the old list\r\n");
    const TSnapshot before = KyvTest::SnapshotOf(folder);
    write("the new list, a line longer\r\nand its second line\r\n");
    const TSnapshot after = KyvTest::SnapshotOf(folder);
    KyvTest::TCrashCase crash;
    crash.Name = QStringLiteral("in-place writer");
    crash.Prepare = [=] { KyvTest::PutBack(folder, before); };
    crash.Run = [=] { write("the new list, a line longer\r\nand its second line\r\n"); };
    crash.Check = [=](int, bool killed) { KyvTest::ExpectOldOrNew(KyvTest::SnapshotOf(folder), before, after, killed); };
    KyvTest::RunAtEveryCrashPoint(crash);
}

// The cut of a file where it lies is a step of its own, and a kill just after
// it leaves the file empty: such a writer fails its row, however few other
// steps it takes.
TEST_F(CrashPointNotes, AWriterThatCutsItsFileShortWhereItLiesFailsItsRow)
{
    static QString folder;
    folder = KyvTypes::UDPath;
    EXPECT_NONFATAL_FAILURE(RunARowOverAnInPlaceWriter(folder), "neither old nor new");
}

} // namespace CrashPointNotesRows
