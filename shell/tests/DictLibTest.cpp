// The system dictionary merged from two word indexes of the compiled KJV,
// its composite entry, the rebuild flags and the composite entry kept
// between runs.
#include "search/tests/DictionaryFixture.h"

#include "compiler/BuildServices.h"
#include "core/Common.h"
#include "core/NeighbourServices.h"
#include "core/Msgs.h"
#include "core/MsgIds.h"
#include "core/Services.h"
#include "core/tests/MessageFileFixture.h"
#include "notes/Editrtns.h"
#include "textwin/FloatHover.h"
#include "shell/Configur.h"
#include "shell/DesktopState.h"
#include "shell/MdiFormState.h"
#include "core/MainForm.h"
#include "shell/DictLib.h"

#include "engine/DLLNotes.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

// Gives each test its own user data folder, message file and freshly started dictionary library,
// on top of the world that the base fixture sets up. The tests then follow one path: create module
// sets, set a rebuild flag in the registry, run the builder, and read the result back through the
// module catalogue, the index cache or the stored notes. The catalogue, the flags, the composite
// entry and the loaded messages are shared state outside the fixture, so set-up and tear-down have
// to start and clear them in matching order.
class DictLibTest : public DictionaryWorldTest {
protected:
    void SetUp() override
    {
        DictionaryWorldTest::SetUp();
        // The base set-up can skip the test. Nothing of the library is started then, which is why
        // TearDown asks the same question before it stops anything.
        if (IsSkipped())
            return;
        // The closing slash is needed: file names are appended directly, as in UDPath +
        // "SysLib$$".
        KyvTypes::UDPath = root_ + "/Data/";
        QDir().mkpath(KyvTypes::UDPath);
        Messages("Exclude: NONE", "Force: NONE");
        DictLib::InstallServiceHooks();
        DictLib::ForgetSystemDictionaryNotePtr();
        DictLib::InitialDictLib();
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            // FinalDictLib writes the composite entry to SysLib$$ and InitialDictLib reads it
            // back. Clearing the entry first keeps one test's look-up from being handed on to the
            // next.
            DictLib::CompositeDictionaryEntry().Clear();
            DictLib::FinalDictLib();
            DictLib::ForgetSystemDictionaryNotePtr();
            Msgs::EndMessages();
            Services::ResetAll();
        }
        DictionaryWorldTest::TearDown();
    }

    // Replaces the loaded message file, so a test can call it again after SetUp to change the
    // exclude and force lines. It has to run before a build whose result should depend on those
    // lines.
    void Messages(const QString &exclude, const QString &force)
    {
        Msgs::EndMessages();
        // The last block is the template of the library's front page. In its links &0 becomes the
        // library's abbreviation, &1 the author page and &2 the title page, so "&0 &1" comes out
        // as "SysLib 1". A category number such as 001 is replaced by links to the modules of that
        // category, and a heading with nothing left below it is dropped.
        const QString file = MsgsTest::WriteMessageFile(
            root_ + "/Messages.Eng",
            MsgsTest::MessageFileLines(
                {{Msgs::ControlSystemDictionary, {"unused", "System dictionary", exclude, force}},
                 {Msgs::ControlLibraryCategories, {"001 Dictionaries", "002 Books", "/*"}},
                 {Msgs::ControlSystemLibraryByAuthor, {"$Library", "Works by author"}},
                 {Msgs::ControlSystemLibraryByContent,
                  {"System library", "$Library", "Languages", "  By author \\\\==> &0 &1\\\\",
                   "  By title \\\\==> &0 &2\\\\", "Dictionaries", "  001", "Books", "  002", "Fixed",
                   "  Fixed link \\\\==> NTD 0\\\\"}}}));
        ASSERT_EQ(Msgs::LoadMessages(file, false), Msgs::lmLoaded);
    }

    // The stored lines of SysDct's index as the system dictionary shows them.
    TStringList *SystemIndex(int &cacheIndex)
    {
        // The number returned serves twice: it selects the cached lines here, and the entry's key
        // at the same position in MdiForm->DictionaryIndices.
        cacheIndex = DictCtl::LoadDictionary("SysDct", 0, false, true);
        // The list belongs to the cache, so callers do not delete it. They test it for null before
        // use.
        return DictCtl::CachedEntries(cacheIndex);
    }
};

} // namespace

// Reads note 0, the index, through the editor's loader. Entries come out as quoted references such
// as "OTW-2" in place of the padded numbers, like 00001, that the tests write into stored indexes.
TEST_F(DictLibTest, TheIndexLoadsForEditingInItsExternalForm)
{
    const TNotePtr otw = CreateWordSet("OTW", false);
    TStringList lines;
    ASSERT_TRUE(Editrtns::Edit_FormLoadTextFile(lines, QString(), etNoteSet, TPC, otw, 0));
    EXPECT_EQ(lines[0], "$Index");
    EXPECT_TRUE(lines[1].startsWith("\"KJV-")) << lines[1].toStdString();
    // IndexOf gives -1 for a missing line, so "greater than 1" checks both that the line exists
    // and that it follows the heading and the first reference.
    EXPECT_GT(lines.IndexOf("\"KJV-Ge 1:1\" beginning"), 1);
    EXPECT_GT(lines.IndexOf("\"OTW-1\" love"), 1);
    EXPECT_GT(lines.IndexOf("\"OTW-2\" love, of God"), 1);
}

TEST_F(DictLibTest, TwoDictionariesMergeWithACompositeEntryForASharedHeadword)
{
    CreateWordSet("OTW", false);
    CreateWordSet("NTW", true);
    // This index holds "love" too, so merging it by mistake would add GRW to the title checked
    // below.
    const TNotePtr greek = CreateTextSet("GRW");
    WriteNote(greek, 0, {"$Index", "00001 \\~agaph\\~", "00002 love"});
    // "1" asks for a rebuild. The builder puts the flag back to "0" when it has done the work.
    Configur::IniRegistryWrite("RebuildSystemDictionary", "1");
    DictLib::BuildSystemDictionaryAndLibrary();
    EXPECT_EQ(Configur::IniRegistryRead("RebuildSystemDictionary"), "0");

    const TNotePtr sysDct = DictLib::GetSystemDictionaryNotePtr();
    ASSERT_GE(sysDct, 0);
    EXPECT_TRUE(DictLib::IsSystemDictionary(TPC, sysDct));
    // FindModule makes the entry current and the getters that follow read that entry, so the title
    // must be fetched before EndAccess.
    BibleFil::BibleCtl->FindModule("SysDct");
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleTitle(), "System dictionary (NTW OTW)"); // the Greek index is not merged
    BibleFil::BibleCtl->EndAccess();

    int cacheIndex = -1;
    TStringList *index = SystemIndex(cacheIndex);
    ASSERT_NE(index, nullptr) << Reported().join("|").toStdString();
    const QString key = MdiForm->DictionaryIndices->Strings(cacheIndex);
    EXPECT_TRUE(key.endsWith(" \\$")) << key.toStdString();
    int love = Common::LocateString(TPC, sysDct, *index, "love");
    ASSERT_GE(love, 0);
    // A merged line shows its headword, two spaces and the abbreviation of a source module in
    // brackets.
    EXPECT_EQ(index->Strings(love), "love  [NTW]");

    // Looking "love" up gives the composite entry with one link per dictionary.
    TNotePtr notePtr = sysDct;
    ASSERT_TRUE(DictLib::BuildCompositeDictionaryEntry(TPC, notePtr, index, key, love, "love"));
    // The position is changed through the argument: a line number goes in and 99999 comes out, the
    // entry number under which the composite entry is then fetched. When no composite entry is
    // made, the position stays as it was.
    EXPECT_EQ(love, 99999);
    EXPECT_EQ(notePtr, sysDct);
    const QStringList composite = DictLib::GetCompositeDictionaryEntry(TPC, sysDct, 99999)->ToQStringList();
    // One heading and at least two links; this also guards the access to the first line below.
    ASSERT_GE(composite.size(), 3);
    EXPECT_EQ(composite[0], "\\=");
    // Note numbers are padded on the left to five columns, so note 1 is written as four spaces and
    // "1".
    EXPECT_TRUE(composite.contains("\\\\==> NTW <love> " + QString("1").rightJustified(5) + "\\\\"))
        << composite.join("|").toStdString();
    EXPECT_TRUE(composite.contains("\\\\==> OTW <Love, of God> " + QString("2").rightJustified(5) + "\\\\"))
        << composite.join("|").toStdString();
    // The heading is left out of the comparison, since only the links have to be in order.
    QStringList sorted = composite.mid(1);
    sorted.sort();
    EXPECT_EQ(composite.mid(1), sorted);

    // A headword of one dictionary only makes no composite entry.
    int single = Common::LocateString(TPC, sysDct, *index, "jesus");
    ASSERT_GE(single, 0);
    const int before = single;
    notePtr = sysDct;
    EXPECT_FALSE(DictLib::BuildCompositeDictionaryEntry(TPC, notePtr, index, key, single, "jesus"));
    EXPECT_EQ(single, before);

    // The composite entry survives one restart through SysLib$$.
    DictLib::FinalDictLib();
    EXPECT_TRUE(QFile::exists(KyvTypes::UDPath + "SysLib$$"));
    DictLib::InitialDictLib();
    // Reading the file back also removes it, so a stored entry serves a single start.
    EXPECT_FALSE(QFile::exists(KyvTypes::UDPath + "SysLib$$"));
    EXPECT_EQ(DictLib::CompositeDictionaryEntry().ToQStringList(), composite);
}

// The control lines outrank the module type: OTW is left out although it is a dictionary, and TOP
// is merged although it is a topic set.
TEST_F(DictLibTest, ControlLinesExcludeAndForceModules)
{
    CreateWordSet("OTW", false);
    const TNotePtr topics = CreateTextSet("TOP", mcTopics);
    WriteNote(topics, 0, {"$Index", "00001 zion"});
    Messages("Exclude: OTW", "Force: TOP");
    Configur::IniRegistryWrite("RebuildSystemDictionary", "1");
    DictLib::BuildSystemDictionaryAndLibrary();
    BibleFil::BibleCtl->FindModule("SysDct");
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleTitle(), "System dictionary (TOP)");
    BibleFil::BibleCtl->EndAccess();
}

TEST_F(DictLibTest, SubEntriesOfTheMainHeadwordAreIndented)
{
    TStringList lines;
    lines.SetLines({"$Index", "love", "love of God", "love, feast", "lovely"});
    // Starts at 1 so that the $Index heading gets no object.
    for (int i = 1; i < lines.Count(); ++i)
        lines.PutObject(i, 1);
    DictLib::FixDictionaryEntriesIndentation(lines);
    // "love" is the main headword. In the two lines after it, the repeated word and the space or
    // comma behind it give way to five spaces: "love, feast" becomes five spaces and "feast".
    // "lovely" only shares its first letters, so it stays whole.
    EXPECT_EQ(lines.ToQStringList(), (QStringList{"$Index", "love", "     of God", "     feast", "lovely"}));
}

TEST_F(DictLibTest, FlagsFollowTheModuleCode)
{
    // A dictionary concerns both system sets, a book only the library and a Bible neither. The
    // result is true when something was flagged.
    struct {
        TModuleCode Code;
        const char *Library, *Dictionary;
        bool Result;
    } cases[] = {{mcDictionary, "1", "1", true}, {mcBook, "1", "0", true}, {mcBible, "0", "0", false}};
    for (const auto &c : cases) {
        // The registry keeps its values between rounds, so both flags are cleared or the
        // dictionary's "1" would show up in the book's case.
        Configur::IniRegistryWrite("RebuildSystemLibrary", "0");
        Configur::IniRegistryWrite("RebuildSystemDictionary", "0");
        EXPECT_EQ(DictLib::UpdateDictionaryAndLibrary(c.Code), c.Result);
        EXPECT_EQ(Configur::IniRegistryRead("RebuildSystemLibrary"), c.Library);
        EXPECT_EQ(Configur::IniRegistryRead("RebuildSystemDictionary"), c.Dictionary);
    }
}

TEST_F(DictLibTest, AModuleBuiltOrAddedRebuildsTheSystemSetsItBelongsTo)
{
    CreateWordSet("OTW", false);
    CreateTextSet("BKS", mcBook);
    CreateTextSet("LIX", mcLibraryIndex);
    // Joins the flags as two digits, dictionary first: "01" means that only the library is
    // waiting.
    const auto flags = [] {
        return Configur::IniRegistryRead("RebuildSystemDictionary") + Configur::IniRegistryRead("RebuildSystemLibrary");
    };
    const auto setFlags = [](const char *dictionary, const char *library) {
        Configur::IniRegistryWrite("RebuildSystemDictionary", dictionary);
        Configur::IniRegistryWrite("RebuildSystemLibrary", library);
    };
    // Ends the access whether or not the module was found, so no current entry is left for the
    // checks that follow.
    const auto built = [](const QString &abbr) {
        const bool found = BibleFil::BibleCtl->FindModule(abbr);
        BibleFil::BibleCtl->EndAccess();
        return found;
    };
    // As a module build ends.
    auto &forModule = BuildServices::BuildSystemDictionaryAndLibraryForModule;

    // Until the main window has shown itself nothing is rebuilt.
    setFlags("0", "0");
    forModule("OTW");
    EXPECT_EQ(flags(), "00");
    EXPECT_FALSE(built("SysDct"));

    MdiForm->FormShowExitCompleted = true;
    // A book asks for nothing and rebuilds nothing, even what is pending.
    setFlags("0", "1");
    forModule("BKS");
    EXPECT_EQ(flags(), "01");
    EXPECT_FALSE(built("SysLib"));
    // A library index sets no flag but rebuilds what was pending.
    forModule("LIX");
    // The "01" left standing by the book is used up here: SysLib now exists, while SysDct, which
    // was not flagged, is still absent.
    EXPECT_EQ(flags(), "00");
    EXPECT_TRUE(built("SysLib"));
    EXPECT_FALSE(built("SysDct"));
    // A new dictionary asks for both and both are built.
    forModule("OTW");
    // Both flags were "0" before the call too. That they were raised and served within it shows in
    // SysDct, which exists only now.
    EXPECT_EQ(flags(), "00");
    EXPECT_TRUE(built("SysDct"));
    forModule("NOSUCH");
    EXPECT_EQ(flags(), "00");

    // The catalogue's current entry decides what is flagged.
    auto &update = Services::ShellQueries.UpdateDictionaryAndLibrary;
    // The service takes no argument and works on whichever entry FindModule made current.
    EXPECT_FALSE(update()) << "no current entry";
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("OTW"));
    EXPECT_TRUE(update());
    BibleFil::BibleCtl->EndAccess();
    // The flags stay at "11" because this service only marks the sets and leaves the building to
    // others.
    EXPECT_EQ(flags(), "11");
    // Without this reset the "11" from OTW would still stand and hide that LIX flags nothing.
    setFlags("0", "0");
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("LIX"));
    EXPECT_FALSE(update());
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(flags(), "00");
}

// The device build takes its modules from the list given and its names from the arguments. The
// flags are set beforehand to show that it neither obeys nor clears them.
TEST_F(DictLibTest, TheDeviceSetsTakeOnlyTheChosenModulesAndLeaveTheFlags)
{
    CreateWordSet("OTW", false);
    CreateWordSet("NTW", true);
    Configur::IniRegistryWrite("RebuildSystemDictionary", "1");
    Configur::IniRegistryWrite("RebuildSystemLibrary", "1");
    // The lower-case "otw" still selects OTW, so the choice does not depend on case.
    DictLib::BuildSystemDictionaryAndLibraryPDA({"otw"}, "KYVDct", "KYVLib");
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("KYVDct"));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleTitle(), "System dictionary (OTW)");
    BibleFil::BibleCtl->EndAccess();
    EXPECT_TRUE(BibleFil::BibleCtl->FindModule("KYVLib"));
    BibleFil::BibleCtl->EndAccess();
    EXPECT_FALSE(BibleFil::BibleCtl->FindModule("SysDct"));
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(Configur::IniRegistryRead("RebuildSystemDictionary"), "1");
    EXPECT_EQ(Configur::IniRegistryRead("RebuildSystemLibrary"), "1");
}

// A user with Bibles only chooses no topic module: the device copy still
// gets both sets, registered and written, with nothing in them.
TEST_F(DictLibTest, TheDeviceSetsAreBuiltWithoutATopicModule)
{
    DictLib::BuildSystemDictionaryAndLibraryPDA({"KJV"}, "KYVDct", "KYVLib");
    for (const char *abr : {"KYVDct", "KYVLib"}) {
        SCOPED_TRACE(abr);
        ASSERT_TRUE(BibleFil::BibleCtl->FindModule(abr));
        const TNotePtr set = BibleFil::BibleCtl->GetModuleNotePtr();
        const QString path = BibleFil::BibleCtl->GetModulePath();
        BibleFil::BibleCtl->EndAccess();
        // Note 0 is the front page or index of a set; its file shows that the set was written as
        // well as registered.
        EXPECT_TRUE(QFileInfo::exists(DLLNotes::NotePth(TPC, set, 0))) << path.toStdString();
    }
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("KYVDct"));
    // With no dictionary merged the title has no bracketed list, unlike "System dictionary (OTW)".
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleTitle(), "System dictionary");
    BibleFil::BibleCtl->EndAccess();
}

// The empty device sets of a user with Bibles only are the handheld's: the
// next start does not take them for its default dictionary and library (the
// empty dictionary was reported as damaged, "No index entries", at every
// start after a device copy).
TEST_F(DictLibTest, TheDeviceSetsAreNeverTheProgramsDefaults)
{
    DictLib::BuildSystemDictionaryAndLibraryPDA({"KJV"}, "KYVDct", "KYVLib");
    // -1 stands for no default. Clearing both makes EnvConfigDefaults search the catalogue, where
    // the two device sets are present and have to be passed over.
    BibleFil::BibleCtl->SetDefaultDictionary(-1);
    BibleFil::BibleCtl->SetDefaultLibrary(-1);
    DesktopState::EnvConfigDefaults();
    EXPECT_EQ(BibleFil::BibleCtl->DefaultDictionary(), -1);
    EXPECT_EQ(BibleFil::BibleCtl->DefaultLibrary(), -1);

    // Nor does a desktop saved while one was taken for the default.
    DesktopFile::TDesktop saved;
    saved.DefaultDictionary = "KYVDct";
    saved.DefaultLibrary = "KYVLib";
    MsgsTest::TWindowlessMainForm form;
    TMdiFormState state;
    // The saved desktop names its defaults by abbreviation. Both names exist in the catalogue, so
    // it is not a failed search that leaves the defaults at -1.
    DesktopState::ApplyGlobals(saved, form, state, false);
    EXPECT_EQ(BibleFil::BibleCtl->DefaultDictionary(), -1);
    EXPECT_EQ(BibleFil::BibleCtl->DefaultLibrary(), -1);

    // A dictionary of the user's is still the default when there is one.
    const TNotePtr otw = CreateWordSet("OTW", false);
    BibleFil::BibleCtl->SetDefaultDictionary(-1);
    DesktopState::EnvConfigDefaults();
    // KYVDct is still in the catalogue, so the search has to step past it to reach OTW.
    EXPECT_EQ(BibleFil::BibleCtl->DefaultDictionary(), otw);
}

TEST_F(DictLibTest, TheDefaultDictionaryIsLoadedOnlyWithWordLookupOn)
{
    const TNotePtr otw = CreateWordSet("OTW", false);
    // A cache key is made from the abbreviation and the note number, here 0 for the index.
    const QString key = DictCtl::BuildKey("OTW", 0);
    bool wordLookup = false;
    // The hook holds the variable by reference, so each case changes the answer simply by
    // assigning wordLookup.
    FloatHover::Hooks.WordLookupChecked.Set([&] { return wordLookup; });
    // Loading needs both the option and a usable default. The cases are: option off, no default, a
    // note pointer that belongs to no set made here, and finally both conditions met.
    struct {
        bool WordLookup;
        TNotePtr Default;
        bool Loaded;
    } cases[] = {{false, otw, false}, {true, -1, false}, {true, otw + 100, false}, {true, otw, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.WordLookup << " " << c.Default);
        // Empties the cache each round, so that a key found afterwards was loaded by this round's
        // call.
        DictCtl::UnloadDictionaries();
        wordLookup = c.WordLookup;
        BibleFil::BibleCtl->SetDefaultDictionary(c.Default);
        EXPECT_EQ(DictLib::LoadDefaultDictionary(), c.Loaded);
        EXPECT_EQ(DictCtl::FindCached(key) >= 0, c.Loaded);
    }
}

namespace {

// Adds what the library page tests share: putting modules into a category, rebuilding the library
// and reading its pages. Rebuild has to run before Note, because it finds the set that Note reads.
class SysLibTest : public DictLibTest {
protected:
    // Puts a module under 001, the "Dictionaries" heading of the template. It must be called
    // before Rebuild, which reads the categories.
    void Categorise(const QString &abbr)
    {
        BibleFil::BibleCtl->FindModule(abbr);
        BibleFil::BibleCtl->SetModuleCategories("001");
        BibleFil::BibleCtl->EndAccess();
    }
    // Gives an empty list when the page cannot be read, which the tests use to show that a page
    // was not made.
    QStringList Note(int n)
    {
        TStringList lines;
        if (!DLLNotes::NoteRead(TPC, sysLib_, n, lines))
            return {};
        return lines.ToQStringList();
    }
    // Only the library's flag is raised. The note pointer is looked up again after every build
    // rather than kept from the one before.
    void Rebuild()
    {
        Configur::IniRegistryWrite("RebuildSystemLibrary", "1");
        DictLib::BuildSystemDictionaryAndLibrary();
        EXPECT_EQ(Configur::IniRegistryRead("RebuildSystemLibrary"), "0");
        BibleFil::BibleCtl->FindModule("SysLib");
        sysLib_ = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
    }
    // Stays -1 until the first Rebuild.
    TNotePtr sysLib_ = -1;
};

} // namespace

TEST_F(SysLibTest, EnglishModulesMakeOnlyTheConsolidatedPages)
{
    CreateWordSet("OTW", false);
    CreateWordSet("NTW", true);
    Categorise("OTW");
    Categorise("NTW");
    Rebuild();
    EXPECT_TRUE(DictLib::IsSystemLibrary(TPC, sysLib_));
    // With one language the "Languages" part disappears. "Books" goes because no module is in 002,
    // and "Fixed" because its link leads to NTD, which does not exist here.
    EXPECT_EQ(Note(0), (QStringList{"$Library", "  By author \\\\==> SysLib 1\\\\", "  By title \\\\==> SysLib 2\\\\",
                                    "Dictionaries", "  NTW words (Text) \\\\==> NTW 0\\\\",
                                    "  OTW words (Text) \\\\==> OTW 0\\\\"}));
    EXPECT_EQ(Note(1), (QStringList{"$Library", "Works by author", "  ***", "    NTW words (Text) \\\\==> NTW 0\\\\",
                                    "    OTW words (Text) \\\\==> OTW 0\\\\"}));
    // The title page is itself an index. Its opening lines number the modules, and each title's
    // number is the module's number times 100000: OTW is module 2, so its title stands at 200000.
    EXPECT_EQ(Note(2), (QStringList{"$Index", "$Index 1 NTW", "$Index 2 OTW", "100000 NTW words (Text) - ***",
                                    "200000 OTW words (Text) - ***"}));
    // Page 50 is the English page, made only when there is more than one language.
    EXPECT_TRUE(Note(50).isEmpty());
}

TEST_F(SysLibTest, TheSystemSetsCarryNoCategoryAndRaiseNoMessage)
{
    // The program's own test: only the message file's numbers are categories.
    QStringList reports;
    // Msgs::IsValidCategory gives a negative number for an unknown category, which the hook turns
    // into a yes or no.
    BibleDatServices::Hooks().IsValidCategory.Set([](int n) { return Msgs::IsValidCategory(n) >= 0; });
    // Collects the messages instead of showing them, so the test can demand that there were none.
    BibleDatServices::Hooks().SignalContinue.Set([&reports](const QString &text) { reports << text; });
    CreateWordSet("OTW", false);
    Categorise("OTW");
    Rebuild();
    ASSERT_GE(sysLib_, 0);
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("SysLib"));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleCategories(), QString());
    BibleFil::BibleCtl->EndAccess();
    // A second rebuild reads the stored set back.
    Rebuild();
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'|').toStdString();
    EXPECT_EQ(Note(0).value(4), "  OTW words (Text) \\\\==> OTW 0\\\\");
}

TEST_F(SysLibTest, ADutchModuleAddsAPagePerLanguage)
{
    CreateWordSet("OTW", false);
    CreateWordSet("NTD", true, lcDutch);
    Categorise("OTW");
    Categorise("NTD");
    Rebuild();
    // Languages take blocks of fifty pages: English starts at 50 and Dutch at 100, with the author
    // page one further and the title page two further. The front page lists the modules of both
    // and marks the Dutch one.
    EXPECT_EQ(Note(0), (QStringList{"$Library", "Languages", "  English \\\\==> SysLib 50\\\\",
                                    "  Dutch \\\\==> SysLib 100\\\\", "  By author \\\\==> SysLib 1\\\\",
                                    "  By title \\\\==> SysLib 2\\\\", "Dictionaries",
                                    "  NTD words (Text) [Dutch] \\\\==> NTD 0\\\\",
                                    "  OTW words (Text) \\\\==> OTW 0\\\\", "Fixed",
                                    "  Fixed link \\\\==> NTD 0\\\\"}));
    // The fixed link to the Dutch module stays on the Dutch page only.
    EXPECT_EQ(Note(50), (QStringList{"$Library", "  By author  [English] \\\\==> SysLib 51\\\\",
                                     "  By title \\\\==> SysLib 52\\\\", "Dictionaries",
                                     "  OTW words (Text) \\\\==> OTW 0\\\\"}));
    EXPECT_EQ(Note(100), (QStringList{"$Library", "  By author  [Dutch] \\\\==> SysLib 101\\\\",
                                      "  By title \\\\==> SysLib 102\\\\", "Dictionaries",
                                      "  NTD words (Text) [Dutch] \\\\==> NTD 0\\\\", "Fixed",
                                      "  Fixed link \\\\==> NTD 0\\\\"}));
    // Module numbers start again at 1 on each language's title page, so NTD is 1 here whatever its
    // place in the full list.
    EXPECT_EQ(Note(102), (QStringList{"$Index", "$Index 1 NTD", "100000 NTD words (Text) - *** [Dutch]"}));
    EXPECT_FALSE(Note(101).isEmpty());
    EXPECT_FALSE(Note(51).isEmpty());
    // A third language would start at 150; there are only two.
    EXPECT_TRUE(Note(150).isEmpty());
}
