// Disc language groups and the copy to disk: a fake disc (a scratch folder
// standing for the mounted disc) holding the compiled King James module and a
// note set, copied into the shared data folder and read back from there.
#include "InstallFixture.h"

#include "compiler/KjvModule.h"
#include "core/IOLibDrives.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "install/CDOpt.h"

#include <QMap>

using namespace ArchiveTest;

namespace {

// Writes a file, making its folder first.
bool PutCD(const QString &path, const QByteArray &bytes)
{
    // Returns only the write's result, since mkpath also succeeds on a folder that is already
    // there and several files can go into one folder. A folder that cannot be made shows up as a
    // failed write.
    QDir().mkpath(QFileInfo(path).path());
    return KyvTest::WriteAll(path, bytes);
}

// Each test gets a disc folder set as CDPath, while SDPath stands for the hard disk. Tests follow
// a copy through three traces: the files under SDPath, the module's path in the catalogue, and the
// values caught in registry_.
class CDOptTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        disc_ = Made("/Disc/Kyv/");
        KyvTypes::CDPath = disc_;
        // Registry writes land in the map instead of the user's settings. A later write to a key
        // replaces the earlier one, so tests see the last value given.
        Services::ShellQueries.IniRegistryWrite.Set([this](const QString &key, const QString &value) {
            registry_[key] = value;
        });
    }
    void TearDown() override
    {
        // The probe is global state, so an empty one is set lest a test's own probe carry over
        // into the next test.
        IOLib::SetFreeSpaceProbe({});
        InstallTest::TearDown();
    }

    // The note set MyNotes (two note folders and its map) in the disc's
    // English folder, entered in the catalogue with its disc path.
    void NoteSetOnDisc()
    {
        const QString english = Made("/Disc/Kyv/English/");
        PutCD(english + "MyNotes00/n00001", "Note on Genesis 1:1");
        // 40000 bytes is more than one 32 KB unit, so this file alone counts as 64 KB.
        PutCD(english + "MyNotes00/v03000", QByteArray(40000, 'c'));
        PutCD(english + "MyNotes03/n03001", "Note on Matthew 1:1");
        PutCD(english + "MyNotes.Map", "map");
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        // A failed ASSERT leaves only this helper: the calling test records the failure and runs
        // on.
        ASSERT_TRUE(catalogue.AddModuleWithNoteType("MyNotes", NTS));
        // The setters below name no module: they write to the entry found here, until EndAccess.
        ASSERT_TRUE(catalogue.FindModule("MyNotes"));
        catalogue.SetModuleCode(mcNotes);
        catalogue.SetModuleDBCode(dbText);
        catalogue.SetModuleTitle("Sermon Notes");
        // For a note set the path is a stem, not a folder: 00, 03 and .Map are added to it to
        // reach its files.
        catalogue.SetModulePath(english + "MyNotes");
        catalogue.SetModuleHeader(mhActiveHeader);
        catalogue.EndAccess();
        catalogue.InitialFastIndexing();
        catalogue.EndAccess();
    }

    QString LastCaption() const { return dialogs_->Shown().isEmpty() ? QString() : dialogs_->Shown().last().Caption; }

    // An unknown module gives an empty string, which no expected path matches. The path is read
    // before EndAccess, while the entry is still the current one.
    QString ModulePath(const QString &abbr)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        if (!catalogue.FindModule(abbr))
            return QString();
        const QString path = catalogue.GetModulePath();
        catalogue.EndAccess();
        return path;
    }

    QString disc_;
    QMap<QString, QString> registry_;
};

} // namespace

TEST(CDOptEstimate, FilesCountInWholeUnitsOf32KB)
{
    // The values sit on both sides of a unit's edge: 32768 fills one unit, 32769 needs a second,
    // and 100000 takes a little over three, so 4 x 32 = 128. An empty file takes none.
    const struct {
        qint64 bytes, kb;
    } cases[] = {{0, 0}, {1, 32}, {32768, 32}, {32769, 64}, {65536, 64}, {100000, 128}};
    for (const auto &c : cases)
        EXPECT_EQ(CDOpt::EstimateKB(c.bytes), c.kb) << c.bytes;
}

TEST_F(CDOptTest, GroupsFollowTheFoldersOnTheDisc)
{
    Made("/Disc/Kyv/English/");
    // With no earlier ticks passed in, the group found on the disc comes back ticked.
    QList<CDOpt::TDiscGroup> groups = CDOpt::LoadDiscGroups({}, disc_);
    EXPECT_EQ(CDOpt::SingleAvailableGroup(groups), 0);
    EXPECT_TRUE(groups[0].Ticked);
    EXPECT_FALSE(groups[8].Ticked); // Others is not on the disc
    EXPECT_EQ(CDOpt::ChosenFolders(groups, "ENG"), QStringList{"English"});

    Made("/Disc/Kyv/German/");
    Made("/Disc/Kyv/Others/");
    groups = CDOpt::LoadDiscGroups(QList<bool>(10, false), disc_);
    // -1 means that there is no single choice: English, German and Others are now all available.
    EXPECT_EQ(CDOpt::SingleAvailableGroup(groups), -1);
    // Loading can tick groups by itself, as the first call showed, so the ticks are cleared by
    // hand.
    for (CDOpt::TDiscGroup &group : groups)
        group.Ticked = false;
    // Nothing ticked: the first available group.
    EXPECT_EQ(CDOpt::ChosenFolders(groups, "ENG"), QStringList{"English"});
    groups[0].Ticked = false;
    groups[3].Ticked = true;
    groups[8].Ticked = true;
    EXPECT_EQ(CDOpt::ChosenFolders(groups, "ENG"), (QStringList{"German", "Others"}));

    // The group whose name holds the interface language at characters 6 to 8
    // moves first.
    Made("/Disc/Kyv/BibleDEU/");
    Made("/Disc/Kyv/BibleFRA/");
    QList<CDOpt::TDiscGroup> named = {{"a", "BibleFRA", "French", true, true}, {"b", "BibleDEU", "German", true, true}};
    // The match ignores case: "deu" finds BibleDEU and moves it ahead. ENG matches neither name,
    // so the next call keeps the given order.
    EXPECT_EQ(CDOpt::ChosenFolders(named, "deu"), (QStringList{"BibleDEU", "BibleFRA"}));
    EXPECT_EQ(CDOpt::ChosenFolders(named, "ENG"), (QStringList{"BibleFRA", "BibleDEU"}));
}

TEST_F(CDOptTest, PublicModuleFoldersGoOnlyWhenEmpty)
{
    Made("/Shared/Empty/");
    // Just as empty as the folder above, yet it must stay: SpellSys is spared by its name.
    Made("/Shared/SpellSys/");
    PutCD(KyvTypes::SDPath + "Full/Text.Dat", "x");
    CDOpt::DeletePublicModules();
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "Empty"));
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::SDPath + "SpellSys"));
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::SDPath + "Full/Text.Dat"));
}

TEST_F(CDOptTest, AnEstimateOutOfSpaceCopiesNothing)
{
    NoteSetOnDisc();
    CDOpt::TCopyEngine engine;
    // 60 KB would hold the first note but not the set, so a missing MyNotes00 shows that no part
    // of it was left behind.
    engine.FreeHDSpace = 60; // the note files need 32 + 64 + 32 KB
    EXPECT_FALSE(engine.CopyModuleOfKind("MyNotes"));
    EXPECT_EQ(LastCaption(), "Disk Full");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "MyNotes00"));
    EXPECT_TRUE(ModulePath("MyNotes").startsWith(disc_));

    // The figure is in KB, so this is 10 GB. The same engine is used again, as a refusal must not
    // block a later copy.
    engine.FreeHDSpace = 10LL * 1024 * 1024;
    EXPECT_TRUE(engine.CopyModuleOfKind("MyNotes"));
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "MyNotes03/n03001"), "Note on Matthew 1:1");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "MyNotes.Map"), "map") << Shown().join('|').toStdString();
    EXPECT_EQ(ModulePath("MyNotes"), KyvTypes::SDPath + "MyNotes");
}

TEST_F(CDOptTest, CopyAllTakesTheKingJamesModuleOffTheDisc)
{
    QString error;
    const QString kjv = KjvModule::Folder(&error);
    if (kjv.isEmpty())
        GTEST_SKIP() << "no compiled King James module: " << error.toStdString();
    const QString onDisc = Made("/Disc/Kyv/English/KJV/");
    // The file name is joined straight onto both folders, so each must end in a slash.
    for (const QString &name : QDir(kjv).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(kjv + name, onDisc + name));
    ASSERT_TRUE(Services::RestoreQueries.UpDateConfiguration("KJV", onDisc, false));
    NoteSetOnDisc();

    CDOpt::TCopyEngine engine;
    QStringList items = CDOpt::TCopyEngine::SelectMaterial();
    ASSERT_EQ(items.size(), 2) << items.join('|').toStdString();
    QStringList shown;
    // CopyAll takes items by reference and removes what was copied, so an empty list afterwards
    // means that everything went over.
    engine.CopyAll(items, [&engine](const QString &item) { return engine.CopyItem(item); },
                   [&shown](const QString &text) { shown << text; });
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(registry_.value("ScanForKyvCD"), "0");
    // value(1) gives an empty string when fewer than two texts were shown, so the check fails
    // without reading past the list.
    EXPECT_TRUE(shown.value(1).endsWith("(2/2)"));
    EXPECT_EQ(Tree(KyvTypes::SDPath + "KJV"), Tree(onDisc));
    // cleanPath drops a closing slash, which a compiled module's path may carry because it names a
    // folder.
    EXPECT_EQ(QDir::cleanPath(ModulePath("KJV")), KyvTypes::SDPath + "KJV");
    EXPECT_EQ(ModulePath("MyNotes"), KyvTypes::SDPath + "MyNotes");

    // The disc goes; the verse is read from the copy.
    ASSERT_TRUE(QDir(onDisc).removeRecursively());
    const QStringList &verses = KyvTest::KjvVerses();
    // Verses count from 1 and the list from 0, hence i + 1. That leaves 0 free to mean not found,
    // which also keeps the loop going.
    int john316 = 0;
    for (int i = 0; i < verses.size() && !john316; ++i)
        if (verses[i].startsWith("For God so loved the world"))
            john316 = i + 1;
    ASSERT_GT(john316, 0);
    DLLInit::Initial();
    QString text;
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 0));
    // EXPECT rather than ASSERT, so that a failed read still reaches the shut-down and release
    // below.
    EXPECT_EQ(DLLVTxt::VerseTxt(VSN, 0, john316, {}, text, fmRawNothing), DLLVTxt::vtBuilt);
    DLLCalls::ShutDownAllDatabases();
    DLLInit::FreeWorkAreas();
    EXPECT_TRUE(text.contains("For God so loved the world")) << text.toStdString();
}

TEST_F(CDOptTest, ExitDuringCopyAllLeavesTheDiscScanOn)
{
    CDOpt::TCopyEngine engine;
    QStringList items = {"ASV - American Standard", "KJV - King James Version", "WEB - World English Bible"};
    QStringList copied;
    engine.CopyAll(items,
                   [&](const QString &item) {
                       copied << item;
                       // The flag is set during the first item, which still reports success: it
                       // leaves the list, two of the three remain, and the second is never
                       // started.
                       engine.CancelFlg = true; // the user pressed Exit meanwhile
                       return true;
                   },
                   {});
    EXPECT_EQ(copied.size(), 1);
    EXPECT_EQ(items.size(), 2);
    // Items are left on the disc, so the value is "1", where a finished copy writes "0".
    EXPECT_EQ(registry_.value("ScanForKyvCD"), "1");
}

TEST_F(CDOptTest, ACompiledModuleThatDoesNotFitKeepsItsDiscPath)
{
    const QString onDisc = Made("/Disc/Kyv/English/ASV/");
    // 70000 bytes take three units, 96 KB, against the 64 KB allowed below.
    PutCD(onDisc + "Text.Dat", QByteArray(70000, 't'));
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.AddModuleWithNoteType("ASV", VSN));
    ASSERT_TRUE(catalogue.FindModule("ASV"));
    catalogue.SetModuleCode(mcBible);
    catalogue.SetModuleDBCode(dbBinary);
    // Unlike a note set's stem, a compiled module's path is its own folder.
    catalogue.SetModulePath(onDisc);
    catalogue.SetModuleHeader(mhActiveHeader);
    catalogue.EndAccess();
    catalogue.InitialFastIndexing();
    catalogue.EndAccess();
    CDOpt::TCopyEngine engine;
    engine.FreeHDSpace = 64;
    EXPECT_FALSE(engine.CopyModuleOfKind("ASV"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "ASV"));
    EXPECT_TRUE(ModulePath("ASV").startsWith(disc_));
    EXPECT_EQ(LastCaption(), "Copy Bible Version");
    // No staging folder is left behind.
    EXPECT_TRUE(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}
