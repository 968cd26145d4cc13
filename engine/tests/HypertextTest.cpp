// Hypertext links, one-token references, passage ranges and cross-reference
// lists on the King James module compiled by our own compiler, with
// catalogue entries for a Greek and a Hebrew lexicon, the image module and a
// second Bible.
#include "CompiledKjvFixture.h"

#include "core/NeighbourServices.h"
#include "engine/BookTables.h"

namespace {

// Verse numbers read off the standard book tables (book from 0).
int VerseAt(int book, int chapter, int verse)
{
    // BookIndex holds the number of a book's first verse and BookChapterIndex counts chapters from
    // 1 through the whole Bible, hence the c - 1. For Genesis 3:5 the sum is 1 + 31 + 25 + 5 - 1 =
    // 61. Nothing is range-checked: a chapter past the end of the book runs on into the next one.
    const TBuiltInBookSet &set = BookTables::BibleSet();
    int n = set.BookIndex[book];
    for (int c = set.BookChapterIndex[book]; c < set.BookChapterIndex[book] + chapter - 1; ++c)
        n += set.VersesPerChapter[c - 1];
    return n + verse - 1;
}

int ChaptersOf(int book)
{
    const TBuiltInBookSet &set = BookTables::BibleSet();
    // For the last book this reads the entry after it, so the table needs one closing entry beyond
    // the 66 books.
    return set.BookChapterIndex[book + 1] - set.BookChapterIndex[book];
}

int VersesIn(int book, int chapter)
{
    const TBuiltInBookSet &set = BookTables::BibleSet();
    // Both the book's chapter index and the chapter count from 1, so 2 comes off: Genesis 1 is 1 +
    // 1 - 2 = 0.
    return set.VersesPerChapter[set.BookChapterIndex[book] + chapter - 2];
}

class HypertextTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // All five entries share the King James folder and differ only in name and type. That is
        // enough for tests of how links are resolved, but no lexicon or image text can be read
        // from them. KJV2 becomes Bible 1, beside the default Bible 0.
        Catalogue(QStringLiteral("GRKLEX"), mcGreek, kjv_);
        Catalogue(QStringLiteral("HEBLEX"), mcHebrew, kjv_);
        Catalogue(QStringLiteral("Atlas"), mcImages, kjv_);
        Catalogue(QStringLiteral("Image"), mcImages, kjv_);
        Catalogue(QStringLiteral("KJV2"), mcBible, kjv_);
        ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    }

    // The verse list of a cross-reference link found in Genesis 1:1.
    TVerseListArray Xrefs(const QString &link, bool *resolved = nullptr)
    {
        // The list is returned even when the link fails, so that a test can see what had been
        // gathered up to the error.
        THT ht;
        const bool ok = DLLCalls::HTGet(link, ht, VSN, 0, 1);
        if (resolved)
            *resolved = ok;
        return ht.xrefs;
    }
};

TEST_F(HypertextTest, OneTokenReferencesAndTheirErrors)
{
    // Result 4 stands for an empty text, an unknown book or an unreadable chapter, 5 for an
    // unreadable verse and 6 for a number out of range. A missing chapter or verse counts as 1. In
    // a book of one chapter a lone number is the verse: "Jude.5" is 30674 + 4 = 30678, and "Jude
    // 26" is out of range.
    const struct {
        const char *reference;
        int result;
        int verse;   // when resolved
    } cases[] = {
        {"Gen.3.5", 0, 61},       {"Gen 3:5", 0, 61},          {"Gen#3#5", 0, 61},     {"Gen", 0, 1},
        {"Gen.3", 0, 57},         {"Jude.5", 0, 30678},         {"Jude 1 25", 0, 30698}, {"Rev.22.21", 0, 31102},
        {"Ps.cxix.1", 0, VerseAt(18, 119, 1)},
        {"", 4, 0},               {"   ", 4, 0},                {"Xyz.1.1", 4, 0},      {"Gen.q.1", 4, 0},
        {"Gen.1.y", 5, 0},        {"Gen.1.0", 6, 0},            {"Gen.51.1", 6, 0},     {"Gen.1.32", 6, 0},
        {"Jude 26", 6, 0},        {"Jude.1.26", 6, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(DLLHT::Parse(c.reference), c.result) << c.reference;
        // After an error the verse is not compared; the 0 in those rows is only a filler.
        if (c.result == 0) {
            EXPECT_EQ(DLLInit::CurrentRef.verse_no, c.verse) << c.reference;
        }
    }
}

TEST_F(HypertextTest, EndOfChapterAndEndOfBookFollowThePlace)
{
    const struct {
        int place;
        const char *token;
        int verse;
    } cases[] = {
        {5, "@", 31},                         // Genesis 1:5 -> 1:31
        {5, "*", 1533},                       // the end of Genesis
        {1533, "@", 1533},                    // the last chapter of a book
        {VerseAt(64, 1, 3), "@", 30698},      // Jude: the one chapter
        {31, "@", 31},                        // from the last verse of a chapter
        {31100, "@", 31102},                  // the last chapter of the Bible
        {31100, "*", 31102},
    };
    for (const auto &c : cases) {
        // The tokens name no place themselves. Vrs2Ref sets the place they start from, and it must
        // run before each Parse because the previous Parse has moved the current reference.
        ASSERT_FALSE(DLLVTxt::Vrs2Ref(c.place, fmXrefLong).isEmpty());
        EXPECT_EQ(DLLHT::Parse(c.token), 0) << c.place << c.token;
        EXPECT_EQ(DLLInit::CurrentRef.verse_no, c.verse) << c.place << c.token;
    }
}

TEST_F(HypertextTest, PassageRanges)
{
    // The verse before the first of Leviticus, which is book 2 counted from 0.
    const int endOfExodus = BookTables::BibleSet().BookIndex[2] - 1;
    // A failed range comes back as -1 and -2, which is empty because its last lies before its
    // first. The error code tells which end was unreadable or that the ends are reversed, with
    // different codes for Bibles and for numbered modules. Topic and image numbers may carry an
    // offset of 100000: 100010 is topic 10, and image 102500 becomes 2500 and is then cut to 1999.
    const struct {
        TNoteType kind;
        TNotePtr module;
        const char *text;
        int result, first, last;
    } cases[] = {
        {VSN, 0, "Gen 3", 0, 57, 80},
        {VSN, 0, "Gen-Exo", 0, 1, endOfExodus},
        {VSN, 0, "Rev 22", 0, VerseAt(65, 22, 1), 31102},
        {VSN, 0, "Jude", 0, 30674, 30698},
        {VSN, 0, "Gen 1:3-Gen 1:5", 0, 3, 5},
        {VSN, 0, "Gen 2-3", 0, 32, 80},
        {VSN, 0, "Mat 5.3-7.29", 0, VerseAt(39, 5, 3), VerseAt(39, 7, 29)},
        {VSN, 0, "Gen 5-3", 4, -1, -2},
        {VSN, 0, "-5", 1, -1, -2},
        {VSN, 0, "Xyz 1", 1, -1, -2},
        {VSN, 0, "Gen 1-Xyz", 2, -1, -2},
        {GRK, 0, "0-5", 0, 0, 5},
        {GRK, 0, "2716-2717", 10, -1, -2},
        {GRK, 0, "a-5", 5, -1, -2},
        {GRK, 0, "5-b", 6, -1, -2},
        {GRK, 0, "-1", 5, -1, -2},
        {HEB, 0, "9-8", 8, -1, -2},
        {HEB, 0, "8853-8854", 10, -1, -2},
        {TPC, 0, "100010-100020", 0, 10, 20},
        {TPC, 0, "5-99998", 11, -1, -2},
        {IMG, 0, "100003-102500", 0, 3, 1999},
        {DOC, 0, "anything", 0, 0, 0},
    };
    for (const auto &c : cases) {
        int first = 77, last = 77;
        EXPECT_EQ(DLLCalls::GetRange(c.kind, c.module, c.text, first, last), c.result) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
    // Blank text is the exception: it gives error 1 but leaves both variables alone. The two
    // different starting values would show a write to either, and callers must go by the result.
    int first = 77, last = 78;
    EXPECT_EQ(DLLCalls::GetRange(VSN, 0, "  ", first, last), 1);
    EXPECT_EQ(first, 77);
    EXPECT_EQ(last, 78);
}

TEST_F(HypertextTest, GetRangeKeepsTheCurrentModule)
{
    // The second Bible is made current while ranges are asked of the first, so a module left
    // switched would show. Both the success and the error path have to restore it and leave the
    // stack empty.
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 1, {}, 1));
    const TMdsPtr current = DLLVrsn::MdsPtr;
    int first = 0, last = 0;
    EXPECT_EQ(DLLCalls::GetRange(VSN, 0, "Gen 3", first, last), 0);
    EXPECT_EQ(DLLCalls::GetRange(VSN, 0, "Gen 99", first, last), 1);
    EXPECT_EQ(DLLVrsn::MdsPtr, current);
    EXPECT_EQ(DLLCalls::MdsPtrStackDepth(), 0);
}

TEST_F(HypertextTest, EveryVerseGoesToItsReferenceAndBack)
{
    for (int verse = 1; verse <= 31102; ++verse) {
        // The reference is written once and read back by two separate readers, the passage lookup
        // and the one-token parser, which have to agree. ASSERT stops at the first bad verse
        // instead of reporting thousands.
        const QString reference = DLLCalls::VrsToRef(VSN, 0, verse, fmXref);
        ASSERT_EQ(DLLCalls::ReferencePassageToVerseNumber(VSN, 0, reference), verse) << reference.toStdString();
        ASSERT_EQ(DLLHT::Parse(reference), 0) << reference.toStdString();
        ASSERT_EQ(DLLInit::CurrentRef.verse_no, verse) << reference.toStdString();
    }
}

TEST_F(HypertextTest, EveryChapterRangesToItsFirstAndLastVerse)
{
    ASSERT_TRUE(DLLCalls::SetMdsPtr(VSN, 0, {}, 1));
    const TDBControl &kjv = *DLLVrsn::MdsPtr->Version;
    int chapters = 0;
    for (int book = 0; book < 66; ++book) {
        for (int chapter = 1; chapter <= ChaptersOf(book); ++chapter, ++chapters) {
            // The book name comes from the module, while the expected verses come from the
            // built-in tables, so the two sources check each other. A chapter number after a
            // one-chapter book means the whole chapter here, not verse 1.
            const QString text = kjv.GetBookAbr(book) + u' ' + QString::number(chapter);
            int first = 0, last = 0;
            ASSERT_EQ(DLLHT::_GetRange(VSN, 0, text, first, last), 0) << text.toStdString();
            ASSERT_EQ(first, VerseAt(book, chapter, 1)) << text.toStdString();
            ASSERT_EQ(last, VerseAt(book, chapter, VersesIn(book, chapter))) << text.toStdString();
        }
    }
    // Guards the loop itself: a chapter count that came out too small would otherwise just test
    // less.
    EXPECT_EQ(chapters, 1189);
}

TEST_F(HypertextTest, NumbersAndReferencesAsLinks)
{
    const TNotePtr image = DLLHT::FindModulePtr(QStringLiteral("Image"));
    ASSERT_GE(image, 0);
    // A bare number is sorted by its size and its place. In a Bible 3056 is Greek, a leading zero
    // makes it Hebrew, and 6000 is too high for Greek and so is Hebrew. In a commentary the
    // testament decides: Hebrew at verse 1, Greek at 23146, which is Matthew 1:1. From 1000000 on
    // it is an image, 1000123 being image 123. A "see" reference stays in the kind of module it
    // stands in, but "see passage" goes to the Bible.
    const struct {
        const char *text;
        TNoteType placeKind;
        int placeNote;
        bool resolves;
        TNoteType kind;
        int number;
    } cases[] = {
        {"3056", VSN, 1, true, GRK, 3056},
        {"03056", VSN, 1, true, HEB, 3056},
        {"6000", VSN, 1, true, HEB, 6000},
        {"9000", VSN, 1, false, ntUndefined, 0},
        {"99998", VSN, 1, false, ntUndefined, 0},
        {"123456789012345678901234", VSN, 1, false, ntUndefined, 0},
        {"1000123", VSN, 1, true, IMG, 123},
        {"3056", NTS, 1, true, HEB, 3056},
        {"3056", NTS, 23146, true, GRK, 3056},
        {"see Jude.5", VSN, 1, true, VSN, 30678},
        {"see Gen.51.1", VSN, 1, false, ntUndefined, 0},
        {"see Gen.3.5", NTS, 1, true, NTS, 61},
        {"see passage Gen.3.5", GRK, 1, true, VSN, 61},
        {"see topic 17", VSN, 1, true, TPC, 17},
        {"see note 17", VSN, 1, true, TPC, 17},
        {"* footnote", VSN, 1, false, ntUndefined, 0},
        {"", VSN, 1, false, ntUndefined, 0},
        {"Gen.3.5", VSN, 1, false, ntUndefined, 0},
    };
    for (const auto &c : cases) {
        THT ht;
        EXPECT_EQ(DLLCalls::HTGet(c.text, ht, c.placeKind, 0, c.placeNote), c.resolves) << c.text;
        // A link that fails is judged by its result alone.
        if (!c.resolves)
            continue;
        EXPECT_EQ(ht.NoteType, c.kind) << c.text;
        EXPECT_EQ(ht.NoteNmbr, c.number) << c.text;
        if (c.kind == IMG)
            EXPECT_EQ(ht.NotePtr, image) << c.text;
        // A bare number names no lexicon, so the catalogue's default one of that language must be
        // chosen.
        if (c.kind == GRK || c.kind == HEB)
            EXPECT_EQ(ht.NotePtr, BibleFil::BibleCtl->GetModuleDefault(c.kind)) << c.text;
    }
}

TEST_F(HypertextTest, LanguageSuffixAndModifier)
{
    THT ht;
    // The suffix after the underscore goes to NoteLang and does not disturb the reading of the
    // reference.
    ASSERT_TRUE(DLLCalls::HTGet(QStringLiteral("see_Dut Jude.5"), ht, VSN, 0, 1));
    EXPECT_EQ(ht.NoteLang, QStringLiteral("Dut"));
    EXPECT_EQ(ht.XrefType, xtPassage);
    EXPECT_EQ(ht.NoteNmbr, 30678);

    // Text after "@@" is kept as the modifier unless it names a picture format: "jpg" sets the
    // image type and leaves the modifier empty, while "right" is stored.
    ASSERT_TRUE(DLLCalls::HTGet(QStringLiteral("see Atlas 12 @@ jpg"), ht, VSN, 0, 1));
    EXPECT_EQ(ht.NoteType, IMG);
    EXPECT_EQ(ht.NoteImage, IMG);
    EXPECT_TRUE(ht.NoteModifier.isEmpty());
    EXPECT_EQ(ht.NotePtr, DLLHT::FindModulePtr(QStringLiteral("Atlas")));

    ASSERT_TRUE(DLLCalls::HTGet(QStringLiteral("see Atlas 12 @@ right"), ht, VSN, 0, 1));
    EXPECT_EQ(ht.NoteModifier, QStringLiteral("right"));
    EXPECT_EQ(ht.NoteNmbr, 12);
}

TEST_F(HypertextTest, RetryWithTheAssociatedBibleRestoresTheDefaultBible)
{
    // A commentary that follows the second Bible: a link that resolves in
    // neither leaves the default Bible and the current module as they were.
    Catalogue(QStringLiteral("Com"), mcNotes, kjv_);
    const TNotePtr commentary = DLLHT::FindModulePtr(QStringLiteral("Com"));
    ASSERT_GE(commentary, 0);
    // FindModuleType puts the catalogue on the commentary's entry; the setter that follows takes
    // no module and works on that entry, so the order matters.
    BibleFil::BibleCtl->FindModuleType(NTS, commentary);
    BibleFil::BibleCtl->SetModuleAssociatedBibleVersion(QStringLiteral("KJV2"));
    BibleFil::BibleCtl->EndAccess();
    THT ht;
    EXPECT_FALSE(DLLCalls::HTGet(QStringLiteral("see Gen.51.1"), ht, NTS, commentary, 1));
    EXPECT_EQ(KyvTypes::CurrentBibleVersion, 0);
    // The module is passed in its negative form, -n - 1, which keeps module 0 distinct as -1. It
    // has to resolve like the plain number.
    EXPECT_TRUE(DLLCalls::HTGet(QStringLiteral("see Gen.3.5"), ht, NTS, -commentary - 1, 1));
    EXPECT_EQ(ht.NoteNmbr, 61);
    EXPECT_EQ(KyvTypes::CurrentBibleVersion, 0);
    EXPECT_EQ(DLLCalls::MdsPtrStackDepth(), 0);
    EXPECT_TRUE(Reported().isEmpty());
}

TEST_F(HypertextTest, LinkTextsAreNormalised)
{
    // Square and curly brackets and a final full stop are dropped, and text between double
    // backslashes is taken out of its surroundings. A starred note becomes one space, which with
    // the spaces on either side makes three. Quoted text and web addresses keep their stars. For a
    // "#" list the leading words and "cf." go, and an unpaired double backslash empties the
    // result.
    const struct {
        const char *text;
        const char *normalised;
    } cases[] = {
        {"(123)", "(123)"},
        {"[Gen 1:1]", "Gen 1:1"},
        {"{see Jude.5}", "see Jude.5"},
        {"see Gen.3.5.", "see Gen.3.5"},
        {"see \\\\Jude.5.\\\\ there", "Jude.5"},
        {"a *footnote* b", "a   b"},
        {"a \\*note\\* b", "a   b"},
        {"\"quoted *text*\"", "\"quoted *text*\""},
        {"www.example.org/a*b*", "www.example.org/a*b*"},
        {"x #Gen 1:1 cf. 3:5|", "# Gen 1:1 3:5"},
        {"see \\\\one\\\\", "one"},
        {"x #Gen 1:1\\\\", ""},
        {"x/Gen 1:1 #Gen 2:2)", "# Gen 1:1 #Gen 2:2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DLLHT::HTExtrct(QString::fromUtf8(c.text)), QString::fromUtf8(c.normalised)) << c.text;
}

TEST_F(HypertextTest, CrossReferenceLists)
{
    const TNotePtr second = DLLHT::FindModulePtr(QStringLiteral("KJV2"));
    // Must be above 0, since 0 is the default Bible and a switch to it would prove nothing.
    ASSERT_GT(second, 0);
    // A part without a book takes it from the part before, or from the place of the link: "#3:5"
    // in Genesis gives 61. A change of Bible is an entry of its own, VersionSwitchBase plus the
    // module, and is included in the count. An unknown module name is passed over without a
    // switch. When a later part fails, the verses already read stay in the list, as in the last
    // row.
    const struct {
        const char *link;
        bool resolves;
        TVerseListArray verses;
    } cases[] = {
        {"#Gen 1:1; 3:5", true, {2, 1, 61}},
        {"#Gen 1; 3", true, {6, 1, 0, 31, 57, 0, 80}},
        {"#Gen 1:1-3", true, {3, 1, 0, 3}},
        {"#Jude 5", true, {1, 30678}},
        {"#Jude 1", true, {3, 30674, 0, 30698}},
        {"#Gen 1:1 cf. 3:5", true, {2, 1, 61}},
        {"#Gen 3:16-4:2", true, {3, 72, 0, 82}},
        {"#3:5", true, {1, 61}},
        {"#Gen 1:1 /KJV2 Gen 1:2", true, {3, 1, DLLHT::VersionSwitchBase + second, 2}},
        {"#Gen 1:1 / KJV2 Gen 1:2", true, {3, 1, DLLHT::VersionSwitchBase + second, 2}},
        {"#Gen 1:1 /Nothing Gen 1:2", true, {2, 1, 2}},
        {"#Gen 1:1:1", false, {0}},
        {"#Gen 51:1", false, {0}},
        {"#Gen 1:1 Xyz Abc", false, {1, 1}},
    };
    for (const auto &c : cases) {
        bool resolved = false;
        EXPECT_EQ(Xrefs(c.link, &resolved), c.verses) << c.link;
        EXPECT_EQ(resolved, c.resolves) << c.link;
    }
    EXPECT_EQ(DLLCalls::MdsPtrStackDepth(), 0);
}

TEST_F(HypertextTest, CommentMarkers)
{
    // Only the comment words go; the spaces around them stay, which is why two stand together in
    // the result.
    EXPECT_EQ(DLLHT::XrefDeleteComments(QStringLiteral("Gen 1:1ff. (?) 2:3 vgl. 4")), QStringLiteral("Gen 1:1  2:3  4"));
    const QString marked = DLLHT::XrefDeleteCommentsAndMark(QStringLiteral("#Gen 1:1ff. cf. 2:3f (x)"));
    // Each comment is swapped for a single code character, so restoring brings back the exact
    // text, including the space between "ff." and "cf.". Text that does not start with "#" is left
    // unmarked, and a character that is no known code passes through the restore unchanged.
    EXPECT_EQ(marked, QStringLiteral("#Gen 1:1") + QChar(0xFF05) + QChar(0xFF04) + QStringLiteral(" 2:3f (x)"));
    EXPECT_EQ(DLLHT::XrefRestoreMarkedComments(marked), QStringLiteral("#Gen 1:1ff. cf. 2:3f (x)"));
    EXPECT_EQ(DLLHT::XrefDeleteCommentsAndMark(QStringLiteral("Gen 1:1ff.")), QStringLiteral("Gen 1:1ff."));
    EXPECT_EQ(DLLHT::XrefRestoreMarkedComments(QString(QChar(0xFF21))), QString(QChar(0xFF21)));
    EXPECT_EQ(DLLHT::XrefStandardizeMarkers(QChar(0xFF15)), QChar(0xFF00));
    EXPECT_EQ(DLLHT::XrefStandardizeMarkers(QChar(0xFF16)), QChar(0xFF16));
    EXPECT_TRUE(DLLHT::IsXrefComments(QStringLiteral("Gen 1:1 cf. 2")));
    EXPECT_FALSE(DLLHT::IsXrefComments(QStringLiteral("(Gen 1:1")));
    // Each part gets one closing character: "$" after a bare chapter, so that it is later taken
    // whole, and a space after a part that names a verse.
    EXPECT_EQ(DLLHT::ConvertSemiColonsToChapters(QStringLiteral("Gen 1; 3")), QStringLiteral("Gen 1$ 3$"));
    EXPECT_EQ(DLLHT::ConvertSemiColonsToChapters(QStringLiteral("Gen 1:1; 3:5")), QStringLiteral("Gen 1:1  3:5 "));
    // The escape takes exactly four hex digits, so the final 2 is the chapter and not part of the
    // dash.
    EXPECT_EQ(DLLHT::FixDashesInPassageReference(QString::fromUtf8("Gen 1\u20142")), QStringLiteral("Gen 1-2"));
}

TEST_F(HypertextTest, BookRanges)
{
    THT ht;
    // The module is handed over inside the link record, so both fields must be set before the
    // call.
    ht.NoteType = VSN;
    ht.NotePtr = 0;
    ASSERT_TRUE(DLLHT::SetBookRange(QStringLiteral("Gen - Exo"), ht));
    EXPECT_EQ(ht.xrefs, (TVerseListArray{3, 1, 0, BookTables::BibleSet().BookIndex[2] - 1}));
    ASSERT_TRUE(DLLHT::SetBookRange(QStringLiteral("Jude"), ht));
    EXPECT_EQ(ht.xrefs, (TVerseListArray{3, 30674, 0, 30698}));
    // Only whole books are accepted; a chapter number after the name makes the call fail.
    EXPECT_FALSE(DLLHT::SetBookRange(QStringLiteral("Gen 1"), ht));
    EXPECT_FALSE(DLLHT::SetBookRange(QStringLiteral("Xyz"), ht));
}

TEST_F(HypertextTest, SingleChapterBooksAndNumberTokens)
{
    EXPECT_TRUE(DLLHT::IsSingleChapterBook(QStringLiteral("Jude")));
    EXPECT_TRUE(DLLHT::IsSingleChapterBook(QStringLiteral("Obad")));
    EXPECT_FALSE(DLLHT::IsSingleChapterBook(QStringLiteral("Gen")));
    // An unknown book answers false, just as a book of many chapters does.
    EXPECT_FALSE(DLLHT::IsSingleChapterBook(QStringLiteral("Xyz")));
    // The check looks at the form and not for digits, so "abc" passes. Empty text, an inner space
    // and a leading G, g, # or & are refused, while round brackets are allowed.
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"3056", true}, {"G3056", false}, {"g3056", false}, {"#12", false}, {"&12", false},
        {"abc", true},  {"", false},      {"1 2", false},   {"(12)", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DLLHT::IsValidNumberToken(c.text), c.valid) << c.text;
}

} // namespace
