// Links and reference texts parsed against a small library (the King James
// module as KJV and ModB, text-note lexicons, a dictionary, a commentary).
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/db/DBHyperText.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LinkFixture.h"

namespace {

using DBHyperText::TVerseList;
using namespace DBVersionText;

// Books as the module counts them (from 0).
constexpr int Gen = 0, Ex = 1, John = 42, FirstJohn = 61, Jude = 64, Rev = 65;

class HyperTextTest : public LiteTest::LinkTest {
protected:
    // What one link gave. The value 15 is also what NoteVerbModifierType returns for a word that
    // names no note type, so it stands for "no type".
    struct TResult {
        bool ok = false;
        QList<qint32> verses;
        int noteType = 15;
        int noteNumber = 0;
        TDataBase *target = nullptr;
    };
    // The context goes in through noteNumber and the result comes back through the same variable:
    // the verse in view on entry, the item number or last verse on return. Element 0 of a verse
    // list is its count and the array may be longer than that, so the verses are copied from index
    // 1.
    TResult Link(const QString &link, const char *foundIn = "KJV", int context = 1)
    {
        TResult r;
        TVerseList list;
        r.noteNumber = context;
        r.ok = DBHyperText::ProcessHyperLink(link, Db(foundIn), r.noteNumber, list, r.noteType, r.target);
        r.verses = list.mid(1, DBHyperText::VerseCount(list));
        return r;
    }
    // Gives the number of the chapter's last verse, which Chapter() uses as the end of its range.
    int WholeChapter(int book, int chapter) { return Db("KJV")->LastVerseInChapter(book, chapter); }
    QList<qint32> Chapter(int book, int chapter)
    {
        return Range(V(book, chapter, 1), V(book, chapter, WholeChapter(book, chapter)));
    }
};

TEST_F(HyperTextTest, VerseLinksGiveTheirVersesInTheDefaultVersion)
{
    // After a chapter and verse, "3:4" keeps the book. In a link, "Ex 2; 5" means the whole of
    // Exodus 2 and then its verse 5. "#Gen 1-2" is likewise read as verses 1 to 2 of chapter 1,
    // not as two chapters. Jude has one chapter, so its number is a verse. An en dash works as a
    // hyphen, and a '*' ends the reference.
    const struct {
        const char *link;
        QList<qint32> verses;
    } cases[] = {
        {"#Gen 1:1-3", Range(V(Gen, 1, 1), V(Gen, 1, 3))},
        {"#Gen 1:30-2:3", Range(V(Gen, 1, 30), V(Gen, 2, 3))},
        {"#Gen 1:1; 3:4; Ex 2; 5", QList<qint32>{V(Gen, 1, 1), V(Gen, 3, 4)} + Chapter(Ex, 2) + QList<qint32>{V(Ex, 2, 5)}},
        {"#Gen 3 Ex 4", Chapter(Gen, 3) + Chapter(Ex, 4)},
        {"#Gen 1", Chapter(Gen, 1)},
        {"#Jude 5", {V(Jude, 1, 5)}},
        {"#Jude 5-7", Range(V(Jude, 1, 5), V(Jude, 1, 7))},
        {"#Gen 1-2", Range(V(Gen, 1, 1), V(Gen, 1, 2))},
        {"#1 John 3:16", {V(FirstJohn, 3, 16)}},
        {"{#John 3:16}", {V(John, 3, 16)}},
        {"#Gen 1:1 \u2013 3", Range(V(Gen, 1, 1), V(Gen, 1, 3))},
        {"#Rev 22:21", {V(Rev, 22, 21)}},
        {"#Gen 1:1*a remark", {V(Gen, 1, 1)}},
    };
    for (const auto &c : cases) {
        const TResult r = Link(c.link, "Dict");
        EXPECT_TRUE(r.ok) << c.link;
        EXPECT_EQ(r.verses, c.verses) << c.link;
        EXPECT_EQ(r.target, Db("KJV")) << c.link << ": whatever module the link was found in";
        EXPECT_EQ(r.noteNumber, c.verses.value(c.verses.size() - 1)) << c.link << ": the context becomes the last verse";
    }
}

TEST_F(HyperTextTest, LinksThatDoNotParseGiveFalse)
{
    // Genesis has 50 chapters and its first chapter 31 verses, so 51:1 and 1:32 are each one past
    // the end. 99999999999 does not fit a 32-bit number.
    for (const char *link : {"#Gen", "#Gen - Ex", "#Nobook 1:1", "#Gen 51:1", "#Gen 1:32", "#", "* Gen 1:1", "hello",
                             "", "#Gen 1:1 /NoSuch Ex 2:1", "see Greek 99999999999", "see Greek 9000"}) {
        const TResult r = Link(link);
        EXPECT_FALSE(r.ok) << link;
    }
    // A failure keeps what was parsed before it.
    const TResult r = Link("#Gen 1:1 Gen 60:1");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.verses, QList<qint32>{V(Gen, 1, 1)});
}

TEST_F(HyperTextTest, AReferenceTextTakesSemicolonsAfterAChapterAsWholeChapters)
{
    TVerseList list;
    TDataBase *db = Db("KJV");
    int context = 1;
    ASSERT_TRUE(DBHyperText::VerseList("Gen 1:1; 3:4; Ex 2; 5", context, db, list));
    // Unlike in a link, the 5 after "Ex 2;" is a chapter here. ConvertReferenceSemicolons accounts
    // for this: it marks a bare chapter with '$', which is then expanded to the whole chapter.
    EXPECT_EQ(list.mid(1, list.at(0)), QList<qint32>{V(Gen, 1, 1)} + QList<qint32>{V(Gen, 3, 4)} + Chapter(Ex, 2) +
                                              Chapter(Ex, 5));
    EXPECT_EQ(context, V(Ex, 5, WholeChapter(Ex, 5)));
    // What the text leaves out comes from the verse in view.
    context = V(John, 3, 1);
    // The context supplies book and chapter, so "16" seen from John 3:1 is John 3:16.
    ASSERT_TRUE(DBHyperText::VerseList("16", context, db, list));
    EXPECT_EQ(list.mid(1, list.at(0)), QList<qint32>{V(John, 3, 16)});
    EXPECT_FALSE(DBHyperText::VerseList("", context, db, list));
    // Even after a failure, element 0 exists and holds the count 0, so it can be read.
    EXPECT_EQ(list.at(0), 0);
}

TEST_F(HyperTextTest, AModuleChangeSwitchesTheVersesAfterIt)
{
    // FindModuleAbr makes ModB the catalogue's current module, and GetDatabaseHandle then reads
    // that module's handle. The order of the two calls matters.
    ASSERT_TRUE(catalogue_->FindModuleAbr("ModB"));
    const int handle = catalogue_->GetDatabaseHandle();
    const TResult r = Link("#Gen 1:1 /ModB Ex 2:1");
    ASSERT_TRUE(r.ok);
    // A module change is stored among the verses as the negated handle. Verse numbers are
    // positive, so code walking the list must test the sign before using an element as a verse.
    EXPECT_EQ(r.verses, (QList<qint32>{V(Gen, 1, 1), -handle, V(Ex, 2, 1)}));
    EXPECT_EQ(catalogue_->DatabaseForHandle(handle), Db("ModB"));
}

TEST_F(HyperTextTest, CommandLinksNameTheirItem)
{
    // For Strong's numbers the leading zero decides, not the lexicon named: 0430 is Hebrew and is
    // stored as 10000 + 430, while 26 under "Hebrew" goes to the Greek lexicon. A topic number
    // above 1000000 means an image, so 1000012 is image 12. A file name after "@@" sets the type
    // by its extension. A bare number is an item of the module the link was found in.
    const struct {
        const char *link;
        const char *foundIn;
        bool ok;
        int noteType;
        int noteNumber;
        const char *target;
    } cases[] = {
        {"see Greek 2316", "KJV", true, ntGRK, 2316, "Greek"},
        {"see Greek 0430", "KJV", true, ntHEB, 10430, "Hebrew"},
        {"see Hebrew 0430", "KJV", true, ntHEB, 10430, "Hebrew"},
        {"see Hebrew 26", "KJV", true, ntGRK, 26, "Greek"},
        {"{see topic 5}", "Dict", true, ntTPC, 5, "Dict"},
        {"see topic 5", "Com", false, ntTPC, 5, "Com"},
        {"voir Dict 12", "KJV", true, ntTPC, 12, "Dict"},
        {"see Dict 1000012", "KJV", true, ntIMG, 12, "Dict"},
        {"see Dict 5 @@ hymn.mp3", "KJV", true, ntSSP, 5, "Dict"},
        {"see Dict 5 @@ talk.wav", "KJV", true, ntMMP, 5, "Dict"},
        {"see Dict 5 @@ film.avi", "KJV", true, ntMMP, 5, "Dict"},
        {"see Dict 5 @@ plate.jpg", "KJV", true, ntIMG, 5, "Dict"},
        {"2316", "Greek", true, ntGRK, 2316, "Greek"},
        {"12", "Dict", true, ntTPC, 12, "Dict"},
        {"SEE Dict 12", "KJV", true, ntTPC, 12, "Dict"},
    };
    for (const auto &c : cases) {
        // The context 77 matches no expected number, so a link that failed to set its item number
        // would be noticed.
        const TResult r = Link(c.link, c.foundIn, 77);
        EXPECT_EQ(r.ok, c.ok) << c.link;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.noteType, c.noteType) << c.link;
        EXPECT_EQ(r.noteNumber, c.noteNumber) << c.link;
        EXPECT_EQ(r.target, Db(c.target)) << c.link;
        EXPECT_TRUE(r.verses.isEmpty()) << c.link;
    }
    // Without a default lexicon a Strong's link fails.
    DBGlobal::GlobalData().DefaultHebrewLexicon.clear();
    EXPECT_FALSE(Link("see Greek 0430").ok);
}

TEST_F(HyperTextTest, ANoteLinkTakesTheFirstVerseOfItsReference)
{
    // The last token is the reference; the verse in view gives its book.
    const TResult r = Link("see note 3:16", "Com", V(John, 3, 1));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.noteType, ntNTS);
    EXPECT_EQ(r.noteNumber, V(John, 3, 16));
    EXPECT_TRUE(r.verses.isEmpty());
}

TEST_F(HyperTextTest, VerseListsGrowInSteps)
{
    // The slot for the count has to fit too: 1 + 95 + 32 = 128 just fits, while 1 + 96 + 32 = 129
    // doubles the array. Doubling repeats until there is room, as in 256 to 2048 for 1024 more. An
    // array of 64 holding 40 grows for 10 more although 51 slots would do, so some room is kept in
    // reserve.
    const struct {
        qsizetype size;
        int count, added;
        qsizetype grown;
    } cases[] = {
        {0, 0, 1, 256},    {64, 0, 10, 64},    {64, 40, 10, 128},   {128, 95, 32, 128},  {128, 96, 32, 256},
        {256, 100, 200, 512}, {256, 0, 1023, 1024}, {256, 0, 1024, 2048}, {4096, 10, 5, 4096},
    };
    for (const auto &c : cases) {
        TVerseList list(c.size, 0);
        // An empty list has no element 0 to set.
        if (!list.isEmpty())
            list[0] = c.count;
        DBHyperText::ExpandVerseListArray(list, c.added);
        EXPECT_EQ(list.size(), c.grown) << c.size << " " << c.count << " " << c.added;
    }
    const TResult all = Link("#Gen 1:1-Rev 22:21");
    ASSERT_TRUE(all.ok);
    // Verses are numbered from 1 through the whole Bible without gaps, so the last number equals
    // the count.
    EXPECT_EQ(all.verses.size(), 31102);
    EXPECT_EQ(all.verses.last(), 31102);
}

TEST_F(HyperTextTest, TextPreparation)
{
    // A semicolon after a verse becomes a blank, but after a bare chapter it becomes '$'. The end
    // of the text counts as a semicolon for a bare chapter, so "5" becomes "5$", while "Gen 1:1"
    // gains nothing.
    const struct {
        const char *in, *out;
    } semicolons[] = {
        {"Gen 1:1; 3:4; Ex 2; 5", "Gen 1:1  3:4  Ex 2$ 5$"},
        {"Gen 1:1", "Gen 1:1"},
        {" Ps 23; ", "Ps 23$"},
    };
    for (const auto &c : semicolons)
        EXPECT_EQ(DBHyperText::ConvertReferenceSemicolons(c.in), QString(c.out)) << c.in;
    // Everything up to '#' is dropped, signs are set apart by blanks, a point between numbers
    // becomes a colon, and a trailing "f" or "ff" is lost. A chapter marked with '$' is written
    // out as verse 1 to '@', its last verse. The closing '$' ends the reference.
    const struct {
        const char *in, *out;
    } prepared[] = {
        {"see #Gen 1:1-3", " Gen 1 : 1 - 3 $"},
        {"Gen 1.1ff.", "Gen 1 : 1 $"},
        {"Gen 1:1f", "Gen 1 : 1 $"},
        {"Ex 2$", "Ex 2 : 1 - @ $"},
        {"(Gen 1:1, 2)", " Gen 1 : 1  2  $"},
        {"*", ""},
    };
    for (const auto &c : prepared)
        EXPECT_EQ(DBHyperText::PrepareHypertextString(c.in), QString(c.out)) << c.in;
    // A number joins the name after it when the two make a book; where the
    // name alone is a book too, only when the number cannot be a chapter or
    // verse of what comes before it.
    const struct {
        // In "Gen 1 John 3" the 1 may be a chapter of Genesis, so it stays apart. In "Gen 1 : 1  1
        // John 2" the first reference is already complete, so the second 1 joins. After a hyphen
        // the 2 may end a range. "Kgs" alone is no book, so its number joins even after "Ps".
        const char *in, *out;
    } joined[] = {
        {"1 John 3 : 16 $", "1John 3 : 16 $"},
        {"Gen 1 John 3", "Gen 1 John 3"},
        {"Gen 1 : 1  1 John 2", "Gen 1 : 1 1John 2"},
        {"/ModB 2 John 3", "/ModB 2John 3"},
        {"Gen 1 : 1 - 2 John", "Gen 1 : 1 - 2 John"},
        {"Ps 1 Kgs 2", "Ps 1Kgs 2"},
        {"1 Gen", "1 Gen"},
    };
    for (const auto &c : joined)
        EXPECT_EQ(DBHyperText::CombineBookNumberWithBookName(c.in, *Db("KJV")), QString(c.out)) << c.in;
    EXPECT_EQ(DBHyperText::NoteVerbModifierType("Figure"), int(ntIMG));
    EXPECT_EQ(DBHyperText::NoteVerbModifierType("bibelstelle"), int(ntVSN));
    EXPECT_EQ(DBHyperText::NoteVerbModifierType("Greek"), 15);
    EXPECT_EQ(DBHyperText::NoteCommand("==>"), DBHyperText::ckCommand);
    EXPECT_EQ(DBHyperText::NoteCommand("#Gen"), DBHyperText::ckVerseList);
    EXPECT_EQ(DBHyperText::NoteCommand("42"), DBHyperText::ckNumeric);
    EXPECT_EQ(DBHyperText::NoteCommand("*"), DBHyperText::ckNoLink);
    EXPECT_EQ(DBHyperText::NoteCommand("http://x"), DBHyperText::ckNone);
}

} // namespace
