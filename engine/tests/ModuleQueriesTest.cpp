// The engine's module queries, note navigation and the wrappers of unit
// Common, on the King James module compiled by our own compiler with small
// topic and commentary note sets written by the note writer.
#include "CompiledKjvFixture.h"
#include "NoteStateReset.h"

#include "core/CommonNoteSets.h"
#include "core/Msgs.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLNotes.h"

#include <QDir>
#include <QFile>

namespace {

// Gives each test a compiled King James module, some extra catalogue entries that share its data,
// and two empty user note sets. SetUp also selects VSN 0, verse 1, as the current place, and tests
// then add the notes they need through Write.
class ModuleQueriesTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        // A return or fatal failure inside the base SetUp only leaves that function, so the state
        // is checked here before the steps below use kjv_ and root_.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The hooks are process-wide, so they go back to their defaults first. The overrides must
        // follow their own ResetHooks call, which would otherwise wipe them.
        Common::ResetModuleQueryHooks();
        BibleDatServices::ResetHooks();
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::ResetHooks();
        // A fixed clock keeps anything the note writer takes from the current time the same on
        // every run.
        DLLNotes::Hooks().Now.Set([] { return QDateTime(QDate(2024, 5, 1), QTime(10, 30)); });
        DLLNotes::InitializationDLLNotes();
        // These three entries point at the data of the one compiled module. KJV2 serves as a
        // second Bible, with pointer 1 beside KJV at 0, and GRKLEX as the target of the Greek
        // dictionary link.
        Catalogue(QStringLiteral("KJV2"), mcBible, kjv_);
        Catalogue(QStringLiteral("GRKLEX"), mcGreek, kjv_);
        Catalogue(QStringLiteral("HEBLEX"), mcHebrew, kjv_);
        topics_ = CreateSet(QStringLiteral("Topics"), mcTopics);
        commentary_ = CreateSet(QStringLiteral("Com"), mcNotes);
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    }

    void TearDown() override
    {
        // Note state and catalogue go first and the base fixture last, because SetUp built the
        // base first and the note sets depend on it.
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        Common::ResetModuleQueryHooks();
        BibleDatServices::ResetHooks();
        CompiledKjvTest::TearDown();
    }

    // Writes a control file to disk and then catalogues the same control data, so the set exists
    // in both places before a note is written. The checks are EXPECT because googletest's fatal
    // ASSERT cannot be used in a function that returns a value.
    TNotePtr CreateSet(const QString &abbr, TModuleCode code)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.Radix = 50;
        control.ModuleCode = code;
        control.NoteType = BibleFil::ModuleCodeToNoteType(code);
        const QString path = root_ + QStringLiteral("/Data/") + abbr;
        // For "Com" the path is root_/Data/Com00/, then the suffix of the note type, then 03000.
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        // The added module is still the current catalogue entry here, so its pointer has to be
        // read before EndAccess gives up that access.
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    // A failed ASSERT leaves only this helper, not the calling test, so the note number is added
    // to the message to show which write went wrong.
    void Write(TNoteType type, TNotePtr set, int note, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(type, set, note, lines, QString(), false, true)) << note;
    }

    // Builds a two-level index. Note 23000 lists a first word for each page and links to the page
    // as 100000 plus its note number, so 100501 means note 501. The page then links each word to
    // its topic: "faith" falls between "f" and "s", so page 501 is read and gives 19.
    void WriteWordIndex()
    {
        Write(TPC, topics_, 23000,
              {QStringLiteral("Word index"), QStringLiteral("a \\\\100500\\\\"), QStringLiteral("f \\\\100501\\\\"),
               QStringLiteral("s \\\\100502\\\\")});
        Write(TPC, topics_, 500, {QStringLiteral("aaron \\\\16\\\\"), QStringLiteral("angel \\\\17\\\\")});
        Write(TPC, topics_, 501, {QStringLiteral("faith \\\\19\\\\"), QStringLiteral("fellow-ship \\\\20\\\\")});
        Write(TPC, topics_, 502, {QStringLiteral("sabbath \\\\21\\\\")});
    }

    TNotePtr topics_ = -1, commentary_ = -1;
};

TEST_F(ModuleQueriesTest, TopicWordIndex)
{
    WriteWordIndex();
    const struct {
        const char *word;
        int note;   // 0: not found
    } cases[] = {
        {"angel", 17},       {"Angel", 17},    {"angels", 17},       {"angel\u2019s", 17}, {"(angel),", 17},
        {"fellowship", 20},  {"fellow-ship", 20}, {"faiths", 19},    {"sabbaths", 21},     {"aaron", 16},
        {"zebra", 0},        {"angelic", 0},   {"", 0},              {"b", 0},
    };
    for (const auto &c : cases) {
        // A fresh THT for each word keeps an earlier hit from passing as the result of a later
        // lookup.
        THT ht;
        EXPECT_EQ(DLLHT::NoteDictionary(ht, QString::fromUtf8(c.word)), c.note != 0) << c.word;
        if (c.note != 0) {
            EXPECT_EQ(ht.NoteType, TPC) << c.word;
            // The notes were written through topics_ but the hit is expected at pointer 0, so the
            // test relies on Topics having that pointer.
            EXPECT_EQ(ht.NotePtr, 0) << c.word;
            EXPECT_EQ(ht.NoteNmbr, c.note) << c.word;
        }
    }
    // A word in a Greek place is looked up the same way.
    THT ht;
    // The leading words "see definition" are passed over and "angels" is reduced to "angel", which
    // gives topic 17.
    EXPECT_TRUE(DLLCalls::HTGet(QStringLiteral("see definition angels"), ht, VSN, 0, 1));
    EXPECT_EQ(ht.NoteNmbr, 17);
}

// A topic whose text starts with "@" and names a Strong's number stands for that dictionary entry.
// IsIndirectDictionary then rewrites the place in ht, and leaves the note number alone when it
// returns false.
TEST_F(ModuleQueriesTest, IndirectDictionaryEntries)
{
    // "G3056" names no module, so the Greek default set here decides which pointer the link
    // resolves to.
    BibleFil::BibleCtl->AddDefaultNote(GRK, 0, QStringLiteral("GRKLEX"));
    Write(TPC, topics_, 40, {QStringLiteral("@ see G3056")});
    Write(TPC, topics_, 41, {QStringLiteral("An ordinary entry")});
    THT ht;
    ht.NoteType = TPC;
    ht.NotePtr = topics_;
    ht.NoteNmbr = 40;
    ASSERT_TRUE(DLLHT::IsIndirectDictionary(ht, TPC, topics_, 40));
    EXPECT_EQ(ht.NoteType, GRK);
    EXPECT_EQ(ht.NotePtr, DLLHT::FindModulePtr(QStringLiteral("GRKLEX")));
    EXPECT_EQ(ht.NoteNmbr, 3056);

    // The successful call above replaced type, pointer and number, so all three are set again
    // before the next case.
    ht.NoteType = TPC;
    ht.NotePtr = topics_;
    ht.NoteNmbr = 41;
    EXPECT_FALSE(DLLHT::IsIndirectDictionary(ht, TPC, topics_, 41));
    EXPECT_EQ(ht.NoteNmbr, 41);
    // Note 42 was never written, so this covers a missing note, where 41 covers one with ordinary
    // text.
    ht.NoteNmbr = 42;
    EXPECT_FALSE(DLLHT::IsIndirectDictionary(ht, TPC, topics_, 42));
    // Reading the notes may save the current place on a stack. Depth 0 shows that the saves were
    // undone on the false returns as well as on the true one.
    EXPECT_EQ(DLLCalls::MdsPtrStackDepth(), 0);
}

// In a verse list, element 0 is the count and verses are numbered through the whole Bible. Genesis
// 1 and 2 have 31 and 25 verses, so Gen 3:5 is 31 + 25 + 5 = 61. Links from separate lines of the
// note are gathered into one list.
TEST_F(ModuleQueriesTest, CrossReferencesOfANote)
{
    Write(NTS, commentary_, 1,
          {QStringLiteral("See \\\\#Gen 3:5\\\\ and the fall."), QStringLiteral("No list here."),
           QStringLiteral("Also \\\\#Jude 5\\\\")});
    THT ht;
    ht.NoteType = NTS;
    ht.NotePtr = commentary_;
    ht.NoteNmbr = 1;
    EXPECT_TRUE(DLLCalls::GetCXref(0, {}, ht));
    EXPECT_EQ(ht.xrefs, (TVerseListArray{2, 61, 30678}));

    // A note that does not exist gives the commentary's own verse.
    ht.NoteNmbr = 5;
    EXPECT_FALSE(DLLCalls::GetCXref(0, {}, ht));
    EXPECT_EQ(ht.xrefs, (TVerseListArray{1, 5}));
    // 31103 is one past the last verse, 31102, so there is no verse to fall back on and the list
    // is just the count 0.
    ht.NoteNmbr = 31103;
    EXPECT_FALSE(DLLCalls::GetCXref(0, {}, ht));
    EXPECT_EQ(ht.xrefs, (TVerseListArray{0}));
}

// With smart scrolling on, a verse without a note takes the nearest earlier note of its own
// chapter, so verse 5 gives note 1. Verse 34 must not reach back to note 31, because Genesis 1
// ends at verse 31.
TEST_F(ModuleQueriesTest, SmartNoteStepsBackWithinTheChapter)
{
    Write(NTS, commentary_, 1, {QStringLiteral("On the first verse.")});
    Write(NTS, commentary_, 31, {QStringLiteral("On the last verse of the chapter.")});
    // The setter has no module argument: it acts on the entry that FindModuleType made current, so
    // the three calls belong together in this order.
    BibleFil::BibleCtl->FindModuleType(NTS, commentary_);
    BibleFil::BibleCtl->SetModuleSmartScrolling(true);
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(Common::SmartNoteMTst(NTS, commentary_, 1), 1);
    EXPECT_EQ(Common::SmartNoteMTst(NTS, commentary_, 5), 1);
    EXPECT_EQ(Common::SmartNoteMTst(NTS, commentary_, 34), -1);   // Genesis 2:3
    EXPECT_EQ(Common::SmartNoteMTst(VSN, 0, 5), -1);
    BibleFil::BibleCtl->FindModuleType(NTS, commentary_);
    BibleFil::BibleCtl->SetModuleSmartScrolling(false);
    BibleFil::BibleCtl->EndAccess();
    // With smart scrolling off only an exact match counts: 5 no longer falls back to 1, while 31
    // still finds itself.
    EXPECT_EQ(Common::SmartNoteMTst(NTS, commentary_, 5), -1);
    EXPECT_EQ(Common::SmartNoteMTst(NTS, commentary_, 31), 31);
}

// Lexicon numbers have gaps that a step must jump, such as 2716 to 2718 and 3202 to 3303. Stepping
// off either end of a lexicon gives 0, while verses wrap round between 1 and 31102. A start inside
// a gap or beyond the table gives -1.
TEST_F(ModuleQueriesTest, NoteNavigation)
{
    const struct {
        TNoteType type;
        int from;
        bool forward;
        int next;
    } cases[] = {
        {GRK, 2716, true, 2718}, {GRK, 3202, true, 3303}, {GRK, 3303, false, 3202}, {GRK, 5999, true, 0},
        {HEB, 8853, true, 0},    {HEB, 1, false, 0},      {VSN, 31102, true, 1},    {VSN, 1, false, 31102},
        {GRK, 2717, true, -1},   {HEB, 9000, true, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DLLCalls::NoteNext(c.type, 0, c.from, 1, c.forward), c.next) << c.type << " " << c.from;

    Write(NTS, commentary_, 10, {QStringLiteral("ten")});
    Write(NTS, commentary_, 20, {QStringLiteral("twenty")});
    // In a commentary the step goes to the next written note, however far off, and wraps: forward
    // from 20 leads to 10, and back from 10 leads to 20.
    EXPECT_EQ(DLLCalls::NoteNext(NTS, commentary_, 10, 1, true), 20);
    EXPECT_EQ(DLLCalls::NoteNext(NTS, commentary_, 20, 1, true), 10);
    EXPECT_EQ(DLLCalls::NoteNext(NTS, commentary_, 10, 1, false), 20);

    Write(TPC, topics_, 3, {QStringLiteral("next 7")});
    Write(TPC, topics_, 7, {QStringLiteral("Seven")});
    Write(TPC, topics_, 8, {QStringLiteral("Eight")});
    // Note 3 is nearer to 2 than note 7, yet the answer is 7, the number that the text "next 7" in
    // note 3 names.
    EXPECT_EQ(DLLCalls::NoteNext(TPC, topics_, 2, 5, true), 7);
    EXPECT_EQ(DLLCalls::NoteNext(TPC, topics_, 7, 5, true), 8);
    EXPECT_EQ(DLLCalls::NoteNext(TPC, topics_, 8, 3, true), 9);   // none within three steps: one step
    EXPECT_EQ(DLLCalls::NoteNext(IMG, 0, 8, 1, true), -1);
}

// The number argument works both ways: the mark operations read it and the next operations write
// the number they found into it. Hebrew and Greek marks are kept apart, and eoClear empties both
// and restarts the scans.
TEST_F(ModuleQueriesTest, StrongsFlagTable)
{
    int number = 0;
    EXPECT_FALSE(DLLCalls::Exegesis(number, eoClear));
    // Numbers from module text outside the table are ignored, never written.
    for (int outside : {-1, -32768, 9001, 40000, 99999}) {
        number = outside;
        EXPECT_FALSE(DLLCalls::Exegesis(number, eoMarkHebrew));
    }
    for (int outside : {-5, 6001, 8853}) {
        number = outside;
        EXPECT_FALSE(DLLCalls::Exegesis(number, eoMarkGreek));
    }
    // Both scans must come back empty, which shows that none of the refused numbers left a mark.
    EXPECT_FALSE(DLLCalls::Exegesis(number, eoNextHebrew));
    EXPECT_FALSE(DLLCalls::Exegesis(number, eoNextGreek));
    // The marks are set out of order and include both ends of the Hebrew range. The scan below
    // must return them in ascending order.
    for (int hebrew : {430, 7, 9000, 0}) {
        number = hebrew;
        DLLCalls::Exegesis(number, eoMarkHebrew);
    }
    number = 6000;
    DLLCalls::Exegesis(number, eoMarkGreek);
    QList<int> found;
    while (DLLCalls::Exegesis(number, eoNextHebrew))
        found << number;
    EXPECT_EQ(found, (QList<int>{0, 7, 430, 9000}));
    ASSERT_TRUE(DLLCalls::Exegesis(number, eoNextGreek));
    EXPECT_EQ(number, 6000);
    EXPECT_FALSE(DLLCalls::Exegesis(number, eoNextGreek));
    EXPECT_FALSE(DLLCalls::Exegesis(number, eoClear));
    // The Hebrew scan had already run past 9000, so finding 12 proves that eoClear also moved it
    // back to the start.
    number = 12;
    DLLCalls::Exegesis(number, eoMarkHebrew);
    ASSERT_TRUE(DLLCalls::Exegesis(number, eoNextHebrew));
    EXPECT_EQ(number, 12);
    const TStrongsFlags table = DLLInit::StrongsFlags;
    EXPECT_EQ(table.size(), StrongsFlagTableSize);
}

// Pointer 9 is not in the catalogue and stands for a bad place throughout: the queries answer with
// neutral values such as 0 or -1. IsUserNoteSet is the exception to watch, as it answers true for
// VSN 9.
TEST_F(ModuleQueriesTest, ModuleQueries)
{
    EXPECT_EQ(DLLCalls::CodePage(VSN, 0), CDPG_English);
    const quint8 attributes = DLLCalls::VrsAttr(VSN, 0);
    EXPECT_EQ(attributes & DLLCalls::vaReversed, 0);
    EXPECT_EQ(DLLCalls::VrsAttr(VSN, 9), 0);
    EXPECT_GE(DLLCalls::GetDataBaseHandle(VSN, 0), 0);
    EXPECT_EQ(DLLCalls::GetDataBaseHandle(NTS, commentary_), -1);
    EXPECT_EQ(DLLCalls::GetDataBaseHandle(VSN, 9), -1);
    EXPECT_TRUE(DLLCalls::IsValidVersion(kjv_));
    EXPECT_FALSE(DLLCalls::IsValidVersion(root_ + QStringLiteral("/nowhere")));
    const QString old = root_ + QStringLiteral("/Old/");
    QDir().mkpath(old);
    QFile seven(old + QStringLiteral("Version.Dat"));
    ASSERT_TRUE(seven.open(QIODevice::WriteOnly));
    seven.write(QByteArray(1424, '\x07'));
    // The file is closed first so that its bytes are on disk when IsValidVersion reads them. The
    // file exists but its content is not accepted, unlike the missing folder above.
    seven.close();
    EXPECT_FALSE(DLLCalls::IsValidVersion(old));
    EXPECT_TRUE(DLLCalls::IsUserNoteSet(NTS, commentary_));
    EXPECT_TRUE(DLLCalls::IsUserNoteSet(VSN, 9));

    QString word;
    EXPECT_TRUE(DLLCalls::ReadTokenFile(VSN, 0, 0, word));
    EXPECT_FALSE(word.isEmpty());
    EXPECT_FALSE(DLLCalls::ReadTokenFile(VSN, 0, 10000000, word));
    // word still held the token from the first call, so an empty string here shows that a failed
    // read clears it.
    EXPECT_TRUE(word.isEmpty());
    EXPECT_FALSE(DLLCalls::ReadTokenFile(VSN, 0, -1, word));
}

// An empty range means the whole Bible, and a choice may be shortened and in either case, so "n"
// means New. Otherwise the text is read as a reference: Gen 3 starts after 31 + 25 = 56 verses and
// has 24, which gives 57 to 80.
TEST_F(ModuleQueriesTest, SearchRanges)
{
    const QString choices = QStringLiteral("All Old New");
    const struct {
        const char *range;
        bool ok;
        int first, last;
    } cases[] = {
        {"", true, 1, 31102},        {"all", true, 1, 31102},      {"Old", true, 1, 23145},
        {"n", true, 23146, 31102},   {"Gen 3", true, 57, 80},       {"gen", true, 1, 1533},
        {"Xyz 3", false, 0, 0},
    };
    for (const auto &c : cases) {
        int first = 0, last = 0;
        EXPECT_EQ(DLLCalls::SearchRg(VSN, 0, c.range, choices, first, last), c.ok) << c.range;
        // The bounds are compared only on success, so the test sets no rule for what a failed call
        // leaves in them.
        if (c.ok) {
            EXPECT_EQ(first, c.first) << c.range;
            EXPECT_EQ(last, c.last) << c.range;
        }
    }
}

// A commentary can name the Bible it belongs to. If that Bible is not in the catalogue, the
// current one is used, isDefault is set and the user is told, but only the first time.
TEST_F(ModuleQueriesTest, AssociatedBibleMissingIsReportedOncePerRun)
{
    BibleFil::BibleCtl->FindModuleType(NTS, commentary_);
    BibleFil::BibleCtl->SetModuleAssociatedBibleVersion(QStringLiteral("NIV"));
    BibleFil::BibleCtl->EndAccess();
    // Pointer 1 keeps the fallback apart from KJV, whose pointer is 0. With 0 here, the later
    // lookup of KJV could not be told from the default.
    KyvTypes::CurrentBibleVersion = 1;
    bool isDefault = false;
    EXPECT_EQ(DLLCalls::GetAssociatedBibleVersion(NTS, commentary_, isDefault), 1);
    EXPECT_TRUE(isDefault);
    EXPECT_EQ(DLLCalls::GetAssociatedBibleVersion(NTS, commentary_, isDefault), 1);
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_TRUE(Reported().first().contains(QStringLiteral("[NIV] / Com")));

    BibleFil::BibleCtl->FindModuleType(NTS, commentary_);
    BibleFil::BibleCtl->SetModuleAssociatedBibleVersion(QStringLiteral("KJV"));
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(DLLCalls::GetAssociatedBibleVersion(NTS, commentary_, isDefault), 0);
    EXPECT_FALSE(isDefault);
    EXPECT_EQ(DLLCalls::GetAssociatedBibleVersion(IMG, 3, isDefault), 1);
    EXPECT_EQ(DLLCalls::GetAssociatedBibleVersion(VSN, 0, isDefault), 1);   // no name: the default Bible
    // The last two lookups also fell back to the default Bible, but no missing name was involved,
    // so no report was added.
    EXPECT_EQ(Reported().size(), 1);
}

TEST_F(ModuleQueriesTest, TitlesAndTabs)
{
    // The list of parallel versions has no count in front, so {1, 1} names version 1 twice and
    // both show. Verse -1 leaves the reference out.
    EXPECT_EQ(Common::AddVersionNames(VSN, 0, {1, 1}, -1), QStringLiteral("(KJV-KJV2-KJV2)"));
    EXPECT_EQ(Common::AddVersionNames(VSN, 0, {}, 61),
              QStringLiteral("(KJV ") + DLLCalls::VrsToRef(VSN, 0, 61, fmXref) + u')');
    EXPECT_EQ(Common::AddVersionNames(NTS, commentary_, {}, 61), QStringLiteral("(Com)"));

    Common::AddWindowTabModule(QStringLiteral("A"), false);
    Common::AddWindowTabModule(QStringLiteral("B"), false);
    Common::AddWindowTabModule(QStringLiteral("C"), false);
    // New tabs go to the front and names are compared without case, so "a" moves the existing A
    // forward instead of adding a second one. The order becomes A, C, B, which puts C at position
    // 2 counting from 1.
    Common::AddWindowTabModule(QStringLiteral("a"), false);
    // The answer must be queued before the call that asks. Passing true makes adding D depend on
    // it, and No keeps D out of the list.
    dialogs_->Queue(Platform::dbNo);
    Common::AddWindowTabModule(QStringLiteral("D"), true);
    EXPECT_EQ(Common::IsWindowTabModule(QStringLiteral("c")), 2);
    Common::RemoveWindowTabModule(QStringLiteral("A"));
    EXPECT_EQ(Common::WindowTabModules(), (QStringList{"C", "B"}));
    EXPECT_EQ(Common::IsWindowTabModule(QStringLiteral("D")), -1);

    // A language is found by its short code or its full name in either case. Unknown and empty
    // names give lcUndefined.
    const struct {
        const char *name;
        TLanguageCode code;
    } languages[] = {{"dut", lcDutch}, {"Dutch", lcDutch}, {"ENG", lcEnglish}, {"xyz", lcUndefined}, {"", lcUndefined}};
    for (const auto &l : languages)
        EXPECT_EQ(Common::GetLanguageCode(l.name), l.code) << l.name;

    EXPECT_EQ(Common::FmtTitle(0, HEB, 0, 430), QStringLiteral("<0430>"));
    EXPECT_EQ(Common::FmtTitle(0, GRK, 0, 3056), QStringLiteral("<3056>"));
    EXPECT_EQ(Common::FmtTitle(0, TPC, 0, 12), QStringLiteral("<@12>"));
    // The expected text is built with VrsToRef, so the check covers the brackets around the
    // reference and not how book names are abbreviated.
    EXPECT_EQ(Common::FmtTitle(0, VSN, 0, 26137), u'<' + DLLCalls::VrsToRef(VSN, 0, 26137, fmXref) + u'>');
    EXPECT_EQ(Common::FmtTitle(0, NTS, commentary_, 1), u'<' + DLLCalls::VrsToRef(VSN, 0, 1, fmXref) + QStringLiteral("@7958>"));
    EXPECT_EQ(Common::FmtTitle(0, IMG, 0, 1), QString());
}

TEST_F(ModuleQueriesTest, WindowKindNamesFromTheMessageFile)
{
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false), Msgs::lmLoaded);
    // The kind names are remembered after first use, so they are dropped once the messages are
    // loaded, and again after EndMessages so that later tests do not see these texts.
    Common::ForgetWindowKindNames();
    // The name depends on both values: VSN is "Cross-References" in a ctXRF window but "Passage"
    // in a ctNTS window.
    const struct {
        TChildType child;
        TNoteType kind;
        const char *title;
    } cases[] = {
        {ctXRF, VSN, "T [Cross-References]"}, {ctNTS, GRK, "T [Definition]"}, {ctNTS, TPC, "T [Topic]"},
        {ctNTS, VSN, "T [Passage]"},          {ctIMG, IMG, "T [Image]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Common::AddWindowName(c.child, c.kind, QStringLiteral("T")), QString::fromUtf8(c.title));
    Msgs::EndMessages();
    Common::ForgetWindowKindNames();
}

// A 0 between two verses marks a range, so {3, 10, 0, 13} becomes 10, 11, 12, 13 with count 4. A
// range without an end keeps only its start, and a backward one keeps its two ends without filling
// in between.
TEST_F(ModuleQueriesTest, LinksIntoVerseLists)
{
    const struct {
        TVerseListArray xrefs;
        TVerseListArray appended;
    } copies[] = {
        {{3, 10, 0, 13}, {4, 10, 11, 12, 13}},
        {{2, 10, 0}, {1, 10}},
        {{3, 13, 0, 10}, {2, 13, 10}},
        {{}, {0}},
    };
    for (const auto &c : copies) {
        THT ht;
        ht.xrefs = c.xrefs;
        TVerseListArray verses;
        Common::HTCOPY(verses, ht);
        EXPECT_EQ(verses, c.appended);
    }
    THT ht;
    ASSERT_TRUE(Common::HTPARSE(QStringLiteral("see topic 17"), ht, VSN, 0, 1));
    EXPECT_EQ(ht.xrefs, (TVerseListArray{1, 17}));
    ASSERT_TRUE(Common::HTPARSE(QStringLiteral("#Gen 1:1-3"), ht, VSN, 0, 1));
    // HTPARSE leaves the range in its short form with the 0, whereas GetVersesFromNote below
    // expands the same reference to 1, 2, 3.
    EXPECT_EQ(ht.xrefs, (TVerseListArray{3, 1, 0, 3}));
    EXPECT_FALSE(Common::HTPARSE(QStringLiteral("9000"), ht, VSN, 0, 1));

    // Links may be enclosed in three ways, and an unclosed one runs to the end of the text. "#3:5"
    // after a Genesis link is read as Gen 3:5. A link that cannot be read is skipped without
    // losing the ones after it.
    const struct {
        const char *note;
        bool ok;
        TVerseListArray verses;
    } notes[] = {
        {"See \\\\#Gen 1:1\\\\ and \\\\#3:5\\\\.", true, {2, 1, 61}},
        {"See \\@#Gen 1:1-3\\@.", true, {3, 1, 2, 3}},
        {"Plain {#Jude 5} text", true, {1, 30678}},
        {"\\\\#Ge 1:1/2\\\\ \\\\#Gen 3:5\\\\", true, {1, 61}},
        {"Open \\\\#Gen 3:5", true, {1, 61}},
        {"\\\\#Xyz 1:1\\\\", false, {0}},
    };
    for (const auto &n : notes) {
        // The list starts with leftover values to show that it is replaced, not added to, and that
        // failure leaves just the count 0.
        TVerseListArray verses{7, 7};
        EXPECT_EQ(Common::GetVersesFromNote(QString::fromUtf8(n.note), verses), n.ok) << n.note;
        EXPECT_EQ(verses, n.verses) << n.note;
    }
}

// Numbers come back in text order with repeats kept, so 430 appears twice. Quotes, a leading zero
// and a trailing x are dropped, giving 1254 from "1254x". The number in angle brackets, "x12" and
// the one too long for an int are left out.
TEST_F(ModuleQueriesTest, StrongsNumbersOfAVerse)
{
    Write(NTS, commentary_, 2,
          {QStringLiteral("In the beginning <07225> God 430 \u201c1254x\u201d"),
           QStringLiteral("99999999999999 x12 0430 \"8064\"")});
    EXPECT_EQ(Common::GetStrongsNumbersFromBible(QStringLiteral("Com"), 2), (QList<int>{430, 1254, 430, 8064}));
    EXPECT_TRUE(Common::GetStrongsNumbersFromBible(QStringLiteral("Com"), 3).isEmpty());
    EXPECT_TRUE(Common::GetStrongsNumbersFromBible(QStringLiteral("Nothing"), 2).isEmpty());
}

// Items are found by a letter and a five-digit number: i00005 for image 5, m00007 for media 7.
// Empty files are enough, since only their presence matters. The image path comes back without its
// extension, the media path with it.
TEST_F(ModuleQueriesTest, ItemPathsInTheNoteControlFolder)
{
    BibleFil::BibleCtl->FindModuleType(TPC, topics_);
    const QString folder = BibleFil::BibleCtl->GetModuleNoteControlPath();
    BibleFil::BibleCtl->EndAccess();
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    for (const char *name : {"i00005.Jpg", "m00007.wav"}) {
        QFile file(folder + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(Common::GetImagePath(TPC, topics_, 5), folder + QStringLiteral("i00005"));
    EXPECT_EQ(Common::GetImagePath(TPC, topics_, 6), QString());
    EXPECT_EQ(Common::GetMultiMediaPath(TPC, topics_, 7), folder + QStringLiteral("m00007.wav"));
    // Number 5 exists only as an image, so the media lookup must not pick it up.
    EXPECT_EQ(Common::GetMultiMediaPath(TPC, topics_, 5), QString());
    EXPECT_EQ(Common::GetImagePath(TPC, 9, 5), QString());
}

// The update succeeds for a Bible and leaves its entry in the catalogue as VSN. It fails for an
// unknown name and also for Com, which is catalogued but is a note set.
TEST_F(ModuleQueriesTest, CatalogueUpdateFromTheVersionData)
{
    EXPECT_TRUE(Common::UpDateConfiguration(QStringLiteral("KJV"), false));
    EXPECT_TRUE(BibleFil::BibleCtl->FindModule(QStringLiteral("KJV")));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleNoteType(), VSN);
    BibleFil::BibleCtl->EndAccess();
    EXPECT_FALSE(Common::UpDateConfiguration(QStringLiteral("Nothing"), false));
    EXPECT_FALSE(Common::UpDateConfiguration(QStringLiteral("Com"), false));
}

// IsDevotional accepts either a module code or a place given by type and pointer, and both forms
// are checked.
TEST_F(ModuleQueriesTest, CatalogueQueries)
{
    EXPECT_TRUE(Common::IsDevotional(mcDailyDevotional));
    EXPECT_FALSE(Common::IsDevotional(mcTopics));
    EXPECT_FALSE(Common::IsDevotional(TPC, topics_));
    EXPECT_FALSE(Common::IsHebrewBible(VSN, 0));
    EXPECT_FALSE(Common::ReverseTextFlg(VSN, 0));
    EXPECT_TRUE(Common::SelectItem(MMP, 0));
    EXPECT_FALSE(Common::SelectItem(VSN, 9));
    EXPECT_FALSE(Common::PersonalNotes(NTS, commentary_));
    // Sets the start found (or the user made) are offered in the pickers.
    EXPECT_TRUE(Common::SelectItem(NTS, commentary_));
    EXPECT_TRUE(Common::SelectItem(TPC, topics_));
    EXPECT_TRUE(Common::HTXTBOX(VSN, 0, tbVerse, 10, 10, false, false));
    EXPECT_FALSE(Common::HTXTBOX(VSN, 9, tbVerse, 10, 10, false, false));
    // Opening a text box on the bad pointer must tell the user as well as return false.
    EXPECT_TRUE(Reported().last().contains(QStringLiteral("Not Found")));
}

} // namespace

namespace {
// Stands for a window's font: only the face name matters here.
struct FaceOnly {
    // The starting value differs from the faces the test expects, so a font that was never
    // assigned fails the comparison.
    QString family = QStringLiteral("unset");
    void setFamily(const QString &name) { family = name; }
};
} // namespace

// This test has no fixture, so it saves the global font settings and puts them back itself. The
// checks are EXPECT because a failed ASSERT would return before the restore at the end.
TEST(ModuleFonts, DefaultFaceOfACodePageAndTheMenuFace)
{
    const auto savedNames = KyvTypes::DefaultFontNames;
    const QString savedMenu = KyvTypes::Opt.StandardMenuFontName;
    KyvTypes::DefaultFontNames[CDPG_Greek] = QStringLiteral("Greek Face");
    KyvTypes::DefaultFontNames[CDPG_English] = QStringLiteral("Text Face");
    KyvTypes::Opt.StandardMenuFontName = QStringLiteral("Menu Face");

    FaceOnly greek, text, menu;
    DLLCalls::SetDefaultFont(CDPG_Greek, greek);
    DLLCalls::SetDefaultFont(CDPG_English, text);
    DLLCalls::SetFontForControl(menu);
    EXPECT_EQ(greek.family, "Greek Face");
    EXPECT_EQ(text.family, "Text Face");
    EXPECT_EQ(menu.family, "Menu Face");

    KyvTypes::DefaultFontNames = savedNames;
    KyvTypes::Opt.StandardMenuFontName = savedMenu;
}
