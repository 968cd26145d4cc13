// Restoring archives: where files go, when they replace what is there, and
// that a damaged or hostile archive leaves everything as it was.
#include "InstallFixture.h"
#include "SmallDisk.h"
#include "install/AddCD.h"
#include "install/InstallServices.h"
#include "engine/BibleFilNeighbourStandIns.h"

#include "core/CommonNoteSets.h"
#include "core/Fonts.h"
#include "core/NeighbourServices.h"
#include "platform/FileFaults.h"

#include <functional>

using namespace ArchiveTest;

namespace {

// The time the archived module files carry. Tests place targets three days after it to make them
// newer and three days before it to make them older, and a restored file must show it again.
const QDateTime kArchived(QDate(2020, 5, 17), QTime(10, 20, 30));

// Adds nothing to InstallTest; it gives these tests a suite name of their own.
class RestoreTest : public InstallTest {};

} // namespace

TEST(RestoreRules, ArcPathPlacesNotesBySpan)
{
    // The folder number is where the note's span begins, not the count of spans. With span 3000,
    // 6001 falls in the span from 6000, so "06"; with span 1000, 2500 gives "02"; with span 200,
    // 417 falls in the span from 400, so "04", counted in hundreds. "m09000" would give "09" by
    // that sum but belongs in the first folder.
    struct Case {
        const char *file;
        int span;
        TNoteType type;
        const char *path;
    } cases[] = {
        {"t02500", 1000, TPC, "N/4tpX02/t02500"}, {"t02500", 3000, TPC, "N/4tpX00/t02500"},
        {"v06001", 3000, NTS, "N/4tpX06/v06001"}, {"i00017", 3000, NTS, "N/4tpX00/i00017"},
        {"i00417", 200, IMG, "N/4tpX04/i00417"},  {"m09000", 3000, NTS, "N/4tpX00/m09000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Restore::ArcPath("N/", "4tpX", c.span, c.file, c.type), c.path) << c.file;
    // The span depends on the note type and, for TPC, on the archive's name: a name beginning with
    // "4tp" in either case has 1000 notes a folder, other names 3000.
    EXPECT_EQ(Restore::NoteSpan(TPC, "4TPbook.801"), 1000);
    EXPECT_EQ(Restore::NoteSpan(TPC, "topics.801"), 3000);
    EXPECT_EQ(Restore::NoteSpan(IMG, "pics.801"), 200);
}

TEST(RestoreRules, ListingKeepsFirstVolumesOfModuleArchives)
{
    // "KJV.101" and "KJV.802" differ in the last digit, the volume: just the first volume stands
    // for the archive. "&Control.801" and the zip are dropped in both modes, while the four
    // program archives come back when the second argument is true. The order of the input is kept.
    const QStringList names{"&Control.801", "Common.801", "KJV.101", "KJV.802", "LangDeu.801",
                            "Notes.801",    "Notes.zip",  "betaeng.801", "install.801"};
    EXPECT_EQ(Restore::FilePurge(names, false), (QStringList{"KJV.101", "Notes.801"}));
    EXPECT_EQ(Restore::FilePurge(names, true),
              (QStringList{"Common.801", "KJV.101", "LangDeu.801", "Notes.801", "betaeng.801", "install.801"}));
    // The check ignores case but needs the exact number: 3000 is a control file, 3001 an ordinary
    // note.
    EXPECT_TRUE(Restore::IsControlFileName("T03000"));
    EXPECT_FALSE(Restore::IsControlFileName("t03001"));
}

TEST_F(RestoreTest, AWholeFolderIsRestoredAndRegisteredOnce)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", Text(9000)}, {"Sub/Index.Dat", Noise(5000, 2)}}));
    TRestore restore;
    ASSERT_TRUE(restore.ArcRestore(archives_ + "ABC.801")) << restore.LastError.toStdString();
    const QString module = KyvTypes::SDPath + "ABC/";
    EXPECT_EQ(Tree(module), Tree(source_ + "ABC/"));
    // The two files given here and the two that Module adds to each module.
    EXPECT_EQ(restore.Restored.size(), 4);
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // FindModule selects the entry that the getters below read, and EndAccess ends that use before
    // another restore works with the catalogue.
    ASSERT_TRUE(catalogue.FindModule("ABC"));
    EXPECT_EQ(catalogue.GetModuleTitle(), "Authorised Bible Commentary");
    EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::SDPath + "ABC");
    catalogue.EndAccess();
    EXPECT_EQ(WinSys::FileLastWriteTime(module + "Text.Dat"), kArchived);

    // The same files again (size and date equal) are read and checked, not written.
    TRestore again;
    // A second TRestore is used, so its Restored list starts empty and an entry in it would mean
    // that a file had been written again.
    ASSERT_TRUE(again.ArcRestore(archives_ + "ABC.801"));
    EXPECT_TRUE(again.Restored.isEmpty());
}

TEST_F(RestoreTest, AModulesFontsJoinTheUserFontsButAClientsDoNot)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", Text(900)}, {"Greek.ttf", Noise(700, 3)}}));
    TRestore restore;
    ASSERT_TRUE(restore.ArcRestore(archives_ + "ABC.801")) << restore.LastError.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(Fonts::FontCollectionFolder() + "/Greek.ttf"), KyvTest::ReadAll(source_ + "ABC/Greek.ttf"));

    // The "$" at the head of the title makes this an account archive. Its font is an ordinary file
    // of the client folder and must not reach the fonts shared by the program.
    WriteFolder(source_ + "Smith/", {{"Books.Dat", "ledger"}, {"Ledger.ttf", "font"}});
    QString error;
    ASSERT_TRUE(BackupArchive::ArchiveFolder(source_ + "Smith/", archives_, "Smith", "$Smith - John Smith",
                                             ArcTypes::bcOn, &error))
        << error.toStdString();
    TRestore account;
    ASSERT_TRUE(account.ArcRestore(archives_ + "Smith.801")) << account.LastError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Fonts::FontCollectionFolder() + "/Ledger.ttf"));
}

TEST_F(RestoreTest, NewerTargetsAreReplacedOnlyWithConsentAskedOnceForTheArchive)
{
    const auto files = Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", "archived"}, {"Index.Dat", "archived index"}});
    Archive("ABC", files);
    const QString module = KyvTypes::SDPath + "ABC/";
    const QDateTime newer = kArchived.addDays(3);
    // A question needs a target that is both newer and different. In the first case Index.Dat is
    // newer but has the archived contents, so Text.Dat alone asks. In the second both differ, yet
    // one answer serves the archive. In the last nothing differs, so no answer is queued and none
    // may be asked for.
    struct Case {
        const char *what;
        QByteArray text, index;
        QList<Platform::TDialogButton> answers;
        int questions;
        bool restored;
    } cases[] = {
        {"one newer file, refused", "changed by the user", "archived index", {Platform::dbCancel}, 1, false},
        {"two newer files, refused", "changed by the user", "changed index", {Platform::dbCancel}, 1, false},
        {"two newer files, allowed", "changed by the user", "changed index", {Platform::dbOK}, 1, true},
        {"newer but the same", "archived", "archived index", {}, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An allowed restore replaces the folder's contents, so each case builds it again from the
        // archived files before changing the two it is about.
        QDir(module).removeRecursively();
        WriteFolder(module, files);
        ASSERT_TRUE(KyvTest::WriteAll(module + "Text.Dat", c.text));
        ASSERT_TRUE(KyvTest::WriteAll(module + "Index.Dat", c.index));
        SetTime(module + "Text.Dat", newer);
        SetTime(module + "Index.Dat", newer);
        // The version record in place is another; a refused restore keeps it too.
        ASSERT_TRUE(KyvTest::WriteAll(module + "Version.Ext", "the version in place"));
        // Three days older than the archived copy, this file causes no question of its own. It is
        // replaced when the restore goes ahead and must stay when the newer files are refused.
        SetTime(module + "Version.Ext", kArchived.addDays(-3));
        // Taken after all the changes above, so it is the exact state a refusal has to leave.
        const auto before = Tree(KyvTypes::SDPath);
        // The dialog list grows over the whole test; this mark lets the count below start with the
        // dialogs of this case.
        const int shown = int(dialogs_->Shown().size());
        for (Platform::TDialogButton answer : c.answers)
            dialogs_->Queue(answer);
        TRestore restore;
        EXPECT_EQ(restore.ArcRestore(archives_ + "ABC.801"), c.restored) << restore.LastError.toStdString();
        if (c.restored) {
            EXPECT_EQ(Tree(module), Tree(source_ + "ABC/"));
        } else {
            EXPECT_EQ(Tree(KyvTypes::SDPath), before);
            EXPECT_TRUE(restore.LastError.contains("newer")) << restore.LastError.toStdString();
        }
        int questions = 0;
        // Other messages may be shown during a restore, so just the dialogs with the question's
        // caption are counted.
        for (qsizetype i = shown; i < dialogs_->Shown().size(); ++i)
            questions += dialogs_->Shown()[i].Caption == "Restore";
        EXPECT_EQ(questions, c.questions);
        // Hidden entries are listed too, so a work folder left beside the module would fail the
        // check whether the restore succeeded or was refused.
        EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"ABC"});
    }
}

TEST_F(RestoreTest, AFailedRestoreLeavesTheOldModuleAsItWasAndAGoodOneRestoresWhole)
{
    const QString module = KyvTypes::SDPath + "ABC/";
    const QString title = "Authorised Bible Commentary";
    // Each damage strikes at a later stage: reading the version record, moving the finished folder
    // into place, and entering the module in the catalogue. The text in "reported" shows that the
    // restore failed at the stage meant and not earlier.
    struct Case {
        const char *what;
        std::function<void()> damage;
        const char *reported;
    } cases[] = {
        {"a stored name flipped (Version.Dat read as Version.Eat)",
         [&] {
             QByteArray volume = KyvTest::ReadAll(archives_ + "ABC.801");
             const qsizetype at = volume.indexOf("Version.Dat");
             ASSERT_GE(at, 0);
             // "Version." is eight characters, so offset 8 is the "D" of "Dat". Changing one
             // letter keeps the length of the name, and the rest of the volume stays where it was.
             volume[at + 8] = 'E';
             ASSERT_TRUE(KyvTest::WriteAll(archives_ + "ABC.801", volume));
         },
         "version record"},
        {"the module folder cannot be put in place",
         [&] {
             // A result other than 0 makes the file operation fail. Just the move of the new
             // folder is hit; the moves that put the old module back must go through, or the old
             // state could not return.
             Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
                 // The move of the new module folder into its place.
                 return op == Platform::FileFaults::Op::Move && path.contains("-restore-") && path.endsWith("/ABC") ? 5 : 0;
             });
         },
         "could not be put in place"},
        {"the module does not register",
         [&] {
             Services::RestoreQueries.UpDateConfiguration.Set([](const QString &, const QString &, bool) { return false; });
         },
         "does not register"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One scope for each pass keeps the fault hook of the second case out of the third and out
        // of the sound restore after the loop.
        Platform::FileFaults::Scope faults;
        Services::RestoreQueries.UpDateConfiguration.Reset();
        QDir(module).removeRecursively();
        // The module in place is itself restored from an archive, so it is registered as well as
        // present on disk. "Old.Dat" is in no later archive and shows whether the old folder came
        // back whole.
        Archive("ABC", Module("ABC", title, {{"Text.Dat", "the text in place"}, {"Old.Dat", "only in the old module"}}));
        TRestore first;
        ASSERT_TRUE(first.ArcRestore(archives_ + "ABC.801")) << first.LastError.toStdString();
        const auto before = Tree(KyvTypes::SDPath);

        Archive("ABC", Module("ABC", title, {{"Text.Dat", Text(30'000)}, {"Index.Dat", Noise(20'000, 5)}}));
        // The damage comes after the first restore and the second archive, both of which have to
        // succeed, and right before the restore under test.
        c.damage();
        const qsizetype shown = dialogs_->Shown().size();
        TRestore restore;
        EXPECT_FALSE(restore.ArcRestore(archives_ + "ABC.801"));
        EXPECT_TRUE(restore.LastError.contains(c.reported)) << restore.LastError.toStdString();
        EXPECT_TRUE(restore.LastError.contains("ABC.801")) << restore.LastError.toStdString();
        EXPECT_GT(dialogs_->Shown().size(), shown) << "the failure is reported";
        EXPECT_TRUE(Tree(KyvTypes::SDPath) == before);
        EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{"ABC"});
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        // The catalogue entry is part of the old state: after each failure it must still be there
        // and point to the module's usual folder, not to a work folder.
        ASSERT_TRUE(catalogue.FindModule("ABC"));
        EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::SDPath + "ABC");
        catalogue.EndAccess();
    }

    // A sound archive puts the module in place as archived: the old
    // module's other files go with it.
    Services::RestoreQueries.UpDateConfiguration.Reset();
    Archive("ABC", Module("ABC", title, {{"Text.Dat", Text(30'000)}, {"Index.Dat", Noise(20'000, 5)}}));
    TRestore good;
    ASSERT_TRUE(good.ArcRestore(archives_ + "ABC.801")) << good.LastError.toStdString();
    // Equal trees mean that "Old.Dat" is gone: the folder is replaced, not merged with the old
    // one.
    EXPECT_TRUE(Tree(module) == Tree(source_ + "ABC/"));
    EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"ABC"});
}

// The registration: a module archived as "Kjv2" whose version record says
// "KJV" is entered as "Kjv2" in its own folder, beside the KJV in place, the
// same whether the hook's own routine registers it (kyvbench, a test after
// Reset()) or the program's installation has run; the system dictionary and
// library are rebuilt only when the restore asks for it.
TEST_F(RestoreTest, ARestoredModuleRegistersUnderItsArchivesNameAndHonoursTheRebuildFlag)
{
    // Both ways run the same checks, so the result may not depend on whether the installation has
    // set the hooks.
    const struct {
        const char *way;
        void (*install)();
    } ways[] = {
        {"kyvbench's registration, the hook as built", [] {}},
        {"the program's installation", [] { Installer::InstallServices(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        // The second way must not inherit hooks or catalogue entries from the first. BibleCtl is
        // an owning raw pointer, so the old catalogue is deleted before a new one takes its place.
        Services::ResetAll();
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        QDir(KyvTypes::SDPath + "KJV").removeRecursively();
        QDir(KyvTypes::SDPath + "Kjv2").removeRecursively();
        way.install();
        int flagged = 0, built = 0;
        Services::ShellQueries.UpdateDictionaryAndLibrary.Set([&flagged] {
            ++flagged;
            return true;
        });
        // The counter is set after way.install(), so that the installation cannot put its own
        // routine over it.
        Services::ShellQueries.BuildSystemDictionaryAndLibrary.Set([&built] { ++built; });
        Archive("KJV", Module("KJV", "King James Version", {{"Text.Dat", Text(3000)}}));
        TRestore first;
        ASSERT_TRUE(first.ArcRestore(archives_ + "KJV.801")) << first.LastError.toStdString();
        EXPECT_EQ(built, 1) << "a restore rebuilds unless told not to";

        // The folder and archive are "Kjv2", but the version record inside says "KJV". Were the
        // record's name used, this restore would take over the entry of the module restored just
        // before.
        Archive("Kjv2", Module("KJV", "King James Version, second edition", {{"Text.Dat", Text(4000)}}));
        TRestore second;
        second.DoNotBuildDictionaryAndLibrary = true;
        ASSERT_TRUE(second.ArcRestore(archives_ + "Kjv2.801")) << second.LastError.toStdString();
        EXPECT_EQ(built, 1) << "the rebuild flag is honoured";
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        ASSERT_TRUE(catalogue.FindModule("Kjv2"));
        EXPECT_EQ(catalogue.GetModuleAbr(), "Kjv2");
        EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::SDPath + "Kjv2");
        EXPECT_EQ(catalogue.GetModuleTitle(), "King James Version, second edition");
        EXPECT_TRUE(catalogue.GetModuleSelected()) << "a restored Bible is offered in View Passage";
        catalogue.EndAccess();
        // The first module must keep its own path and title, which shows that the second made a
        // new entry instead of changing this one.
        ASSERT_TRUE(catalogue.FindModule("KJV"));
        EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::SDPath + "KJV");
        EXPECT_EQ(catalogue.GetModuleTitle(), "King James Version");
        EXPECT_TRUE(catalogue.GetModuleSelected());
        catalogue.EndAccess();
    }
}

TEST_F(RestoreTest, TargetsAreFoundWhateverTheirCase)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"TEXT.DAT", "new text"}, {"SUB/A.Dat", "a"}}));
    const QString module = KyvTypes::SDPath + "abc/";
    WriteFolder(module, {{"Text.Dat", "old"}, {"sub/a.dat", "old a"}});
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // The catalogue knows the module under a lower-case folder. The restore has to use that
    // folder; on a disk that tells case apart, a second folder "ABC" would otherwise appear beside
    // it.
    catalogue.AddModuleWithModuleCode("ABC", mcBible);
    catalogue.SetModulePath(KyvTypes::SDPath + "abc");
    catalogue.EndAccess();
    TRestore restore;
    ASSERT_TRUE(restore.ArcRestore(archives_ + "ABC.801")) << restore.LastError.toStdString();
    EXPECT_EQ(FilesIn(KyvTypes::SDPath), QStringList{});
    EXPECT_EQ(QDir(KyvTypes::SDPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"abc"});
    // One file, whichever spelling the name on disk keeps.
    ASSERT_EQ(FilesIn(module).size(), 3);
    EXPECT_EQ(FilesIn(module).filter("TEXT.DAT", Qt::CaseInsensitive).size(), 1);
    // The name on disk may have either spelling, so it is looked up without regard to case before
    // reading.
    EXPECT_EQ(KyvTest::ReadAll(WinSys::ResolveFileName(module + "TEXT.DAT")), "new text");
    ASSERT_EQ(FilesIn(module + "sub").size(), 1);
    EXPECT_EQ(KyvTest::ReadAll(WinSys::ResolveFileName(module + "sub/A.Dat")), "a");
}

TEST_F(RestoreTest, ADamagedArchiveWritesNothing)
{
    // The damage will be in the third file, so A.Dat and B.Dat unpack without error first. That
    // they still hold the old text afterwards shows that nothing is put in place until the whole
    // archive has been checked.
    Archive("ABC", {{"A.Dat", Text(20'000)}, {"B.Dat", Noise(20'000, 4)}, {"New/C.Dat", "c"}});
    const QString module = KyvTypes::SDPath + "ABC/";
    WriteFolder(module, {{"A.Dat", "old a"}, {"B.Dat", "old b"}});
    const auto before = Tree(KyvTypes::SDPath);
    QByteArray volume = KyvTest::ReadAll(archives_ + "ABC.801");
    // The CRC of the last file: the folder made for it has to go again.
    volume[volume.size() - 1] = char(volume[volume.size() - 1] ^ 0x21);
    ASSERT_TRUE(KyvTest::WriteAll(archives_ + "ABC.801", volume));

    TRestore restore;
    EXPECT_FALSE(restore.ArcRestore(archives_ + "ABC.801"));
    EXPECT_TRUE(restore.LastError.startsWith("Archive ABC, volume ")) << restore.LastError.toStdString();
    EXPECT_TRUE(restore.LastError.contains("ABC.801"));
    EXPECT_EQ(Tree(KyvTypes::SDPath), before);
    EXPECT_FALSE(QFileInfo::exists(module + "New"));
    EXPECT_FALSE(BibleFil::BibleCtl->FindModule("ABC"));
    EXPECT_FALSE(Shown().isEmpty());
}

TEST_F(RestoreTest, NamesLeavingTheModuleFolderTouchNothing)
{
    // From the folder "EVIL", one step up leads to this very file, so a name that was followed
    // would overwrite it.
    const QString outside = KyvTypes::SDPath + "x";
    ASSERT_TRUE(KyvTest::WriteAll(outside, "keep me"));
    // A step to the parent, a path from the root, a path with a drive, and a name that goes down
    // one folder and up two, which ends one level above the module.
    for (const char *name : {"..\\x", "/x", "c:\\x", "a\\..\\..\\x"}) {
        SCOPED_TRACE(name);
        // The volume is put together by hand to hold these names. "Good.Dat" comes first and is
        // acceptable, yet the folder may not appear: one refused name refuses the archive, not
        // just its entry.
        ASSERT_TRUE(KyvTest::WriteAll(archives_ + "EVIL.801",
                                      RawVolume({{"Good.Dat", 0, 0x0400, "fine"}, {name, 0, 0x0400, "outside"}}, false)));
        TRestore restore;
        EXPECT_FALSE(restore.ArcRestore(archives_ + "EVIL.801"));
        EXPECT_TRUE(restore.LastError.contains("refused stored name")) << restore.LastError.toStdString();
        EXPECT_EQ(KyvTest::ReadAll(outside), "keep me");
        EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "EVIL"));
    }
}

TEST_F(RestoreTest, ArchivesNotNamedByAnAbbreviationAreRefused)
{
    Archive("ABC", {{"A.Dat", "a"}});
    // A plain copy of a sound archive, so the space in the file name is the one thing that can
    // make the restore refuse it.
    ASSERT_TRUE(QFile::copy(archives_ + "ABC.801", archives_ + "A B.801"));
    TRestore restore;
    EXPECT_FALSE(restore.ArcRestore(archives_ + "A B.801"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "A B"));
}

TEST_F(RestoreTest, NoteSetFilesGoToTheirNoteFolders)
{
    // The expected places with 1000 notes a folder: 50 goes to "00" and 2500 to "02". By the same
    // sum 3000 would go to "03", but as the control file it belongs in "00".
    const QString folder = source_ + "4tpX/";
    // Note files begin at multiples of the set's radix (50); "t00007" is off it.
    WriteFolder(folder, {{"t03000", "control"}, {"t00050", "one"}, {"t00007", "stray"},
                         {"t02500", "two thousand five hundred"}});
    TBackupArchive writer(archives_, "4tpX", ArcTypes::bcOn, "A topical book");
    writer.ArcInit();
    // ArcHeader comes before ArcCopy for each file, between one ArcInit and one ArcEnd. The "&&"
    // stops before the contents are copied if the header could not be written.
    for (const char *name : {"t03000", "t00050", "t00007", "t02500"})
        ASSERT_TRUE(writer.ArcHeader(folder, name, TPC, 50) && writer.ArcCopy(folder + name));
    ASSERT_TRUE(writer.ArcEnd());

    TRestore restore;
    ASSERT_TRUE(restore.ArcRestore(archives_ + "4tpX.801")) << restore.LastError.toStdString();
    // Note sets go to the user data folder, 1000 notes a folder for "4tp" books.
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "4tpX00/t03000"), "control\r\n") << "written again as text";
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "4tpX00/t00050"), "one");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "4tpX00/t00007")) << "a file off the radix does not stay";
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "4tpX02/t02500"), "two thousand five hundred");
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModule("4tpX"));
    EXPECT_EQ(catalogue.GetModuleNoteType(), TPC);
    // The catalogue holds the path without the two digits; they are added for each note folder.
    EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::UDPath + "4tpX");
    catalogue.EndAccess();
}

TEST_F(RestoreTest, ADuplicateDownloadIsAskedAbout)
{
    // No "KJV.801" is made, and the contents are not an archive: the check goes by the file names
    // in the folder alone.
    ASSERT_TRUE(KyvTest::WriteAll(archives_ + "KJV(1).801", "x"));
    dialogs_->Queue(Platform::dbNo);
    EXPECT_FALSE(Restore::IsValidRestorePath(archives_ + "KJV.801", "Restore"));
    ASSERT_TRUE(Shown().last().contains("duplicate download files"));
    QFile::remove(archives_ + "KJV(1).801");
    // With the second download gone, no answer is queued because no question may come.
    EXPECT_TRUE(Restore::IsValidRestorePath(archives_ + "KJV.801", "Restore"));
}

TEST_F(RestoreTest, InstallingRefusesProgramsAndRegisters)
{
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"Text.Dat", "t"}, {"Internet.Lst", "list"}}));
    TRestore restore;
    ASSERT_TRUE(restore.FormInstall(archives_, "ABC", KyvTypes::UDPath + "ABC/", true)) << restore.LastError.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "ABC/Text.Dat"), "t");
    // The target folder is under UDPath, but this one file goes to SDPath whatever target is
    // given.
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "Internet.Lst"), "list");

    // "Latin" is refused both as the archive's own name and as the name of a file inside an
    // archive with an ordinary name. The two checks after it cover the target folder and the
    // program folder.
    Archive("Latin", {{"Tool.Dat", "program"}});
    Archive("LAT", {{"Latin", "program"}});
    TRestore latin;
    EXPECT_FALSE(latin.FormInstall(archives_, "Latin", KyvTypes::UDPath + "Latin/", true));
    TRestore entry;
    EXPECT_FALSE(entry.FormInstall(archives_, "LAT", KyvTypes::UDPath + "LAT/", true));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "LAT/Latin"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::HDPath + "Latin"));
}

TEST_F(RestoreTest, AProgramIconReplacesItsOtherForms)
{
    const QString icons = KyvTypes::UDPath + "common/Icons/";
    // The first two share the name "book" with the new icon, apart from case, and have other
    // extensions, so both must go. "other.Png" has another name and stays.
    WriteFolder(icons, {{"book.Bmp", "old bmp"}, {"BOOK.png", "old png"}, {"other.Png", "kept"}});
    Archive("common", {{"book.Ico", "new icon"}, {"Readme.Txt", "text"}});
    TRestore restore;
    ASSERT_TRUE(restore.FormInstall(archives_, "common", KyvTypes::UDPath + "common/", true))
        << restore.LastError.toStdString();
    // The icon was packed at the top of the archive but belongs in "Icons", while the text file
    // packed beside it stays at the top.
    EXPECT_EQ(KyvTest::ReadAll(icons + "book.Ico"), "new icon");
    EXPECT_EQ(QDir(icons).entryList(QDir::Files, QDir::Name), (QStringList{"book.Ico", "other.Png"}));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "common/Readme.Txt"), "text");

    // An icon packed inside the icon folder keeps its place (the install set
    // packs the data folder's "Icons" as a folder).
    Archive("common", {{"Icons/ArrowLt.Png", "arrow"}});
    TRestore packedInFolder;
    ASSERT_TRUE(packedInFolder.FormInstall(archives_, "common", KyvTypes::UDPath + "common/", true))
        << packedInFolder.LastError.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(icons + "ArrowLt.Png"), "arrow");
    // Adding the icon folder to a name that already begins with it would give "Icons/Icons".
    EXPECT_FALSE(QFileInfo::exists(icons + "Icons"));

    // Another archive's pictures are files like any other.
    Archive("ABC", Module("ABC", "Authorised Bible Commentary", {{"book.Ico", "module icon"}, {"book.Bmp", "module bitmap"}}));
    TRestore module;
    ASSERT_TRUE(module.FormInstall(archives_, "ABC", KyvTypes::UDPath + "ABC/", true));
    // Under the rule for "common" the icon would have removed this bitmap and both would have gone
    // to "Icons"; here both stay side by side.
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "ABC/book.Bmp"), "module bitmap");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "ABC/book.Ico"), "module icon");
}

TEST_F(RestoreTest, ARestoredControlFileIsWrittenInTheProgramsTextForm)
{
    struct Case {
        const char *name;
        QByteArray control;
        QByteArray after;
    };
    // In the first case the single ANSI byte E9 becomes the UTF-8 pair C3 A9, with the three-byte
    // mark EF BB BF at the head. The second has no "key=value" line and comes back byte for byte.
    const Case cases[] = {
        {"key and value lines, ANSI", "Title=Caf\xE9\r\nLanguage=English\r\n",
         "\xEF\xBB\xBFTitle=Caf\xC3\xA9\r\nLanguage=English\r\n"},
        {"an older numbered form stays as it is", "00001 Title\r\n", "00001 Title\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = source_ + "TPK/";
        // Both the source and the restored folder are removed, so the second case cannot pass on a
        // file left by the first.
        QDir(folder).removeRecursively();
        QDir(KyvTypes::UDPath + "TPK00").removeRecursively();
        WriteFolder(folder, {{"t03000", c.control}, {"t00050", "one"}});
        TBackupArchive writer(archives_, "TPK", ArcTypes::bcOn, "A topical book");
        writer.ArcInit();
        for (const char *name : {"t03000", "t00050"})
            ASSERT_TRUE(writer.ArcHeader(folder, name, TPC, 50) && writer.ArcCopy(folder + name));
        ASSERT_TRUE(writer.ArcEnd());
        TRestore restore;
        ASSERT_TRUE(restore.ArcRestore(archives_ + "TPK.801")) << restore.LastError.toStdString();
        EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "TPK00/t03000"), c.after);
        EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "TPK00/t00050"), "one");
    }
}

TEST_F(RestoreTest, ControlFilesOfSmallSpansMoveToTheFirstNoteFolder)
{
    const QString path = KyvTypes::UDPath + "PIC08/i03000";
    WriteFolder(KyvTypes::UDPath + "PIC08/", {{"i03000", "Title=Pictures\r\n"}});
    // The new path is returned because the file has moved; the caller cannot go on using the old
    // one. The text is plain ASCII and comes out unchanged, without the mark that accented text
    // gets.
    EXPECT_EQ(Restore::ConvertRestoredControlFile(path), KyvTypes::UDPath + "PIC00/i03000");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "PIC00/i03000"), "Title=Pictures\r\n");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "PIC08")) << "the emptied folder goes";
}

TEST_F(RestoreTest, TheDeveloperChoosesAmongTheFoldersThatExist)
{
    const QString a = Made("/Dev/A/"), b = Made("/Dev/B/");
    // Captions and folders are matched by position. The missing folder is passed over without a
    // question, so the first one asked about is index 1, with the caption "First".
    const QStringList folders{root_ + "/Dev/Missing", a, b};
    const QStringList captions{"Missing", "First", "Second"};
    // The first Yes ends the questions. After a No to each existing folder the default path is
    // returned as it was given.
    struct Case {
        QList<Platform::TDialogButton> answers;
        QString chosen;
        int questions;
    };
    const Case cases[] = {
        {{Platform::dbYes}, a, 1},
        {{Platform::dbNo, Platform::dbYes}, b, 2},
        {{Platform::dbNo, Platform::dbNo}, "Default/", 2},
    };
    for (const Case &c : cases) {
        const qsizetype before = dialogs_->Shown().size();
        for (Platform::TDialogButton answer : c.answers)
            dialogs_->Queue(answer);
        EXPECT_EQ(Restore::GetRestoreCompilePath("Restore", "_ABC", "Default/", captions, folders), c.chosen);
        ASSERT_EQ(dialogs_->Shown().size() - before, c.questions);
        EXPECT_EQ(dialogs_->Shown()[before].Text, "Restore _ABC to: " + a);
        EXPECT_EQ(dialogs_->Shown()[before].Caption, "Restore (First)");
    }
}

// A text module the developer compiled ("_" name) is offered the module
// folders of the developer work folder; without a work folder none is offered.
TEST_F(RestoreTest, ADevelopersTextModuleIsOfferedTheWorkFolders)
{
    const QString work = Made("/Work/");
    // Just "eng" exists under the work folder, so of the module folders that could be offered it
    // is the one question expected.
    QDir().mkpath(work + "eng");
    KyvTypes::CDPath = Made("/Disc/");
    const bool marker = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = true;
    Archive("_ABC", Module("_ABC", "Analytical Book Commentary", {{"Text.Dat", Text(900)}}));
    for (const QString &setting : {work, QString()}) {
        // The routine refers to the loop variable, so it is set anew in each pass and must not be
        // called after the loop.
        Services::ShellQueries.IniRegistryRead.Set(
            [&setting](const QString &key) { return key == "DeveloperWorkFolder" ? setting : QString(); });
        const qsizetype before = Shown().size();
        dialogs_->Queue(Platform::dbNo);
        TRestore restore;
        // The result is not looked at: the test is about which folders were offered, read from the
        // dialogs added since the mark above.
        restore.ArcRestore(archives_ + "_ABC.801");
        const QStringList asked = Shown().mid(before).filter("Restore _ABC to: ");
        EXPECT_EQ(asked, setting.isEmpty() ? QStringList() : QStringList{"Restore _ABC to: " + work + "eng/"})
            << Shown().mid(before).join(" | ").toStdString();
    }
    KyvTypes::DeveloperMarkerFlg = marker;
}

TEST_F(RestoreTest, AnAccountArchiveRestoresItsClientFolder)
{
    WriteFolder(source_ + "Smith/", {{"Books.Dat", "ledger"}});
    QString error;
    ASSERT_TRUE(BackupArchive::ArchiveFolder(source_ + "Smith/", archives_, "Smith", "$Smith - John Smith",
                                             ArcTypes::bcOn, &error))
        << error.toStdString();
    TRestore restore;
    ASSERT_TRUE(restore.ArcRestore(archives_ + "Smith.801")) << restore.LastError.toStdString();
    EXPECT_TRUE(restore.AccountingFlg);
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Smith.acc/Books.Dat"), "ledger");
    EXPECT_FALSE(BibleFil::BibleCtl->FindModule("Smith")) << "a client folder is no module";

    // A title naming another folder than the archive's is refused.
    WriteFolder(source_ + "Jones/", {{"Books.Dat", "other ledger"}});
    // The title names the client folder after the "$", and here it leads up and across to another
    // one. The restore must create nothing and leave the other client's file alone.
    ASSERT_TRUE(BackupArchive::ArchiveFolder(source_ + "Jones/", archives_, "Jones", "$../Smith - Jones",
                                             ArcTypes::bcOn, &error));
    TRestore refused;
    EXPECT_FALSE(refused.ArcRestore(archives_ + "Jones.801"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "Jones.acc"));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::UDPath + "Smith.acc/Books.Dat"), "ledger");
}

TEST_F(RestoreTest, TheAudioMaterialGoesToTheAudioFolder)
{
    // The supplementary disc's audio material carries the audio title.
    const QString folder = source_ + "Audio1/";
    ArchiveTest::WriteFolder(folder, {{"Ge01.mp3", "sound"}});
    QString title, error;
    // The title is taken from the routine that defines it, since the restore knows audio material
    // by this title and not by the archive's name. The files go to "Audio", not "Audio1".
    AddCD::GetTitleForAudioMaterial(title);
    ASSERT_TRUE(BackupArchive::ArchiveFolder(folder, archives_, "Audio1", title, ArcTypes::bcOn, &error))
        << error.toStdString();
    TRestore restore;
    ASSERT_TRUE(restore.ArcRestore(archives_ + "Audio1.801")) << restore.LastError.toStdString();
    EXPECT_TRUE(restore.AudioRestoreFlg);
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "Audio/Ge01.mp3"), "sound");
    EXPECT_FALSE(BibleFil::BibleCtl->FindModule("Audio1"));
}

// The catalogue's scan for a program disc follows the user's setting
// ("ScanForKyvCD" of [Registry], on when missing), as the start and the
// reconfiguration write it.
TEST(RestoreRules, TheDiscScanFollowsTheUsersSetting)
{
    QString setting;
    // The routine reads the local variable by reference, so each pass changes the setting without
    // installing it again.
    Services::ShellQueries.IniRegistryRead.Set([&setting](const QString &key) {
        return key == QLatin1String("ScanForKyvCD") ? setting : QString();
    });
    for (const auto &[value, scan] : {std::pair{"0", false}, std::pair{"1", true}, std::pair{"", false}}) {
        setting = QString::fromLatin1(value);
        EXPECT_EQ(BibleFilNeighbourStandIns::ScanForKyvCD(), scan) << value;
    }
    // This test has no fixture to clean up after it. Left in place, the routine would refer to a
    // variable that no longer exists once the test ends.
    Services::ShellQueries.IniRegistryRead.Reset();
    EXPECT_TRUE(BibleFilNeighbourStandIns::ScanForKyvCD()) << "without the settings, the disc is scanned";
}

// A module restored onto a full disk names the file it could not write and
// the system's reason, as the whole-installation restore does, and leaves
// the shared folder as it was.
TEST_F(RestoreTest, AFullDiskIsNamedWithItsCause)
{
    const QString disk = Made("/Disk");
    // Where no small disk can be made the test ends here and counts as passed. With one, 64 KB has
    // to take about 250,000 bytes, so the restore is sure to run out of space.
    if (!SmallDisk::OnSmallDisk(disk, 64 * 1024))
        return;
    Archive("ZM", Module("ZM", "A module too large for the disk",
                         {{"Copyrite.Dat", Noise(200'000, 7)}, {"Text.Dat", Noise(50'000, 8)}}));
    // The shared folder moves to the small disk after the archive is written, so the space runs
    // out during the restore and not while the archive is made.
    KyvTypes::SDPath = disk + "/Shared/";
    ASSERT_TRUE(QDir().mkpath(KyvTypes::SDPath));
    TRestore restore;
    EXPECT_FALSE(restore.ArcRestore(archives_ + "ZM.801"));
    // The message gives the file's place in the module's final folder, so the user sees a path
    // that means something to him and not one in a work folder.
    EXPECT_TRUE(restore.LastError.contains(KyvTypes::SDPath + "ZM/")) << restore.LastError.toStdString();
    EXPECT_TRUE(restore.LastError.contains("could not be written (" + SmallDisk::DiskFull + ")"))
        << restore.LastError.toStdString();
    EXPECT_TRUE(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A note set's map lives beside its note folders: restored there, a newer
// map in place is asked about by its own name, and a refusal keeps it.
TEST_F(RestoreTest, ANoteSetsNewerMapIsAskedAboutWhereItLives)
{
    const QString folder = source_ + "Eta/";
    WriteFolder(folder, {{"Eta.Map", "the archived map"}, {"v00001", "00001\r\n In the beginning\r\n"}});
    TBackupArchive writer(archives_, "Eta", ArcTypes::bcOn, "A note set");
    writer.ArcInit();
    for (const char *name : {"Eta.Map", "v00001"})
        ASSERT_TRUE(writer.ArcHeader(folder, name, NTS, 0) && writer.ArcCopy(folder + name));
    ASSERT_TRUE(writer.ArcEnd());
    const QString map = KyvTypes::UDPath + "Eta.Map";
    ASSERT_TRUE(KyvTest::WriteAll(map, "the user's newer map"));
    // The archive was written a moment ago, so a time one day ahead makes the map in place newer
    // beyond doubt.
    SetTime(map, QDateTime::currentDateTime().addDays(1));
    const auto before = Tree(KyvTypes::UDPath);

    dialogs_->Queue(Platform::dbCancel);
    const qsizetype shown = dialogs_->Shown().size();
    TRestore restore;
    EXPECT_FALSE(restore.ArcRestore(archives_ + "Eta.801"));
    // Stops the test if no dialog came, because the next line reads the first new entry of the
    // list.
    ASSERT_GT(dialogs_->Shown().size(), shown);
    const QString question = dialogs_->Shown()[shown].Text;
    EXPECT_TRUE(question.contains(map)) << question.toStdString();
    // "Eta00" is the first note folder. A question with that path would mean that the map had been
    // compared in the wrong place.
    EXPECT_FALSE(question.contains("Eta00/Eta.Map")) << question.toStdString();
    EXPECT_TRUE(Tree(KyvTypes::UDPath) == before);

    // The refusal left the newer map as it was, so the same question comes again and this time is
    // answered with OK.
    dialogs_->Queue(Platform::dbOK);
    TRestore allowed;
    ASSERT_TRUE(allowed.ArcRestore(archives_ + "Eta.801")) << allowed.LastError.toStdString();
    EXPECT_EQ(KyvTest::ReadAll(map), "the archived map");
    // The map must be moved, not copied: none may remain among the notes.
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "Eta00/Eta.Map"));
}
