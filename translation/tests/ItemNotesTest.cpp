// Item notes of a language translation module written by the engine: the
// header walk, the item index and its persisted form, and the progress kept
// in note 4.
#include "TranslationModuleFixture.h"

#include "core/KyvTypes.h"
#include "translation/GoogleToolKit.h"

#include <QFile>

using namespace LanguageTranslationTool;
namespace F = GoogleHTMLTranslateFormatter;

namespace {

// Shared opening of the messages from the header walk, so the cases below spell out just the part
// that differs. Messages of FindNoteNmbr and BuildItemIndex have their own opening and are written
// out in full.
const QString Prefix = QStringLiteral("TLanguageTranslationToolForm.CheckIntegrityOfNote ");

class ItemNotesTest : public TranslationModuleTest {
protected:
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        CreateModule(state_);
    }

    // The module the test works on. The item index is not part of it: ItemIndex is shared by all
    // states, so tests set or clear it by hand beside this object.
    TLanguageTranslationToolState state_;
};

TEST_F(ItemNotesTest, HeaderWalkFindsTheFirstFault)
{
    QStringList gapped = ItemNote(5, 6);
    // mid(1) drops the "\=" line of the second note, so the joined list has a single initial
    // header and items 5, 6 and 8.
    gapped += ItemNote(8, 8).mid(1);
    QStringList secondBegin = ItemNote(5, 6);
    // The copy goes directly after the real begin header, so the walk is already inside item 6
    // when it meets it.
    secondBegin.insert(secondBegin.indexOf(QStringLiteral("<p> 6")) + 1, QStringLiteral("<p> 6"));
    QStringList blank = ItemNote(5, 6);
    // After the end header of 5 the walk expects the begin header of 6 at once. A blank line there
    // is therefore reported as a missing item 6, not as a blank line.
    blank.insert(blank.indexOf(QStringLiteral("<p> 6")), QString());
    QStringList noEnd = ItemNote(5, 6);
    // Both end headers are replaced, yet the message names item 5, because the walk stops at the
    // first one it misses.
    for (QString &line : noEnd)
        if (line.startsWith(QLatin1String("</p>")))
            line = QStringLiteral("end");
    QStringList noInitial = ItemNote(5, 6);
    noInitial[0] = QStringLiteral("\\+");
    QStringList early = ItemNote(5, 6);
    // Index 0 is "\=" and index 1 the begin header of 5, so the end header lands ahead of the
    // item's text and separator.
    early.insert(2, QStringLiteral("</p> 5"));
    struct Case {
        const char *what;
        QStringList note;
        QString error;
    };
    const Case cases[] = {
        {"items 5, 6, 8", gapped, "Missing text 7 in Note: 16"},
        {"a second begin header of 6 inside 6", secondBegin, "Begin Header out of sequence <<p> 6> 6 in Note: 16"},
        {"a blank line between items", blank, "Missing text 6 in Note: 16"},
        {"no end header", noEnd, "Missing Paragraph Trailer \"</p>\" for note number: 16 5 in Note: 16"},
        {"first line not \\=", noInitial, "Invalid Initial Header \"\\=\" <\\+> for note number: 16 5 in Note: 16"},
        {"an end header before the separator", early, "End Header out of sequence <</p> 5> 5 in Note: 16"},
        {"two good items", ItemNote(5, 6), QString()},
    };
    for (const Case &c : cases) {
        // The scripted dialogs are replaced for each case, so Messages() holds the messages of
        // this case alone.
        SCOPED_TRACE(c.what);
        **dialogs_ = Platform::TScriptedDialogs();
        ASSERT_TRUE(WriteNote(state_, 16, c.note));
        // An entry is a note and its last item. With 8 as the last item, item 5 is found in note
        // 16 whatever the case did to the note's text.
        ItemIndex = {{16, 8}};
        // Item 5 just selects the note. The walk goes through the whole note, which is how a fault
        // at 6 or 7 makes the check of 5 fail.
        EXPECT_EQ(state_.CheckIntegrityOfNoteHeaders(QStringLiteral("Test"), 5), c.error.isEmpty());
        if (c.error.isEmpty())
            EXPECT_TRUE(Messages().isEmpty());
        else
            EXPECT_EQ(Messages(), QStringList{Prefix + c.error + QStringLiteral(" Sender(Test)")});
    }
}

TEST_F(ItemNotesTest, ItemsOneAndTwelveShareANote)
{
    // The separator prefix of item 1 is also the prefix of item 12's; the
    // walk only takes a separator after its own item's begin header.
    ASSERT_TRUE(WriteNote(state_, 16, ItemNote(1, 12)));
    ItemIndex = {{16, 12}};
    // Guards the premise of the test: if the two separators no longer shared a prefix, the walks
    // below would prove nothing.
    EXPECT_TRUE(F::BuildEnglishTargetLanguageTextSeparator(12).startsWith(F::BuildEnglishTargetLanguageTextSeparator(1)));
    EXPECT_TRUE(state_.CheckIntegrityOfNoteHeaders(QStringLiteral("Test"), 12));
    EXPECT_TRUE(state_.CheckIntegrityOfNoteHeaders(QStringLiteral("Test"), 1));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ItemNotesTest, AnItemOutsideTheIndexIsAReadError)
{
    ASSERT_TRUE(WriteNote(state_, 16, ItemNote(1, 3)));
    ItemIndex = {{16, 3}};
    // Item 4 lies past the last indexed item, 3. The lookup reports first and the walk adds its
    // own message with the caller's name, so one failure gives two messages in this order.
    EXPECT_FALSE(state_.CheckIntegrityOfNoteHeaders(QStringLiteral("CmdNextClick"), 4));
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("TLanguageTranslationToolForm.FindNoteNmbr not found: 4"),
                                       Prefix + QStringLiteral("Error reading noteset: 4 4 Sender(CmdNextClick)")}));
}

TEST_F(ItemNotesTest, ItemNotesKeepTheirLinesAsWritten)
{
    // Trailing empty lines of an item are the translator's; a commentary
    // note is tidied.
    const QStringList item = ItemNote(1, 1) << QString() << QString();
    // The two empty strings after the last end header must survive both the write and the read.
    ASSERT_TRUE(WriteNote(state_, 16, item));
    DLLNotes::NoteTextReset();
    EXPECT_EQ(ReadNote(state_, 16), item);

    // A second state is needed because the kind of note set decides whether text is tidied: the
    // same two trailing empty lines are dropped here.
    TLanguageTranslationToolState commentary;
    CreateSet(QStringLiteral("Comments"), 4, mcNotes);
    ASSERT_TRUE(commentary.SetModule(QStringLiteral("Comments")));
    TStringList lines;
    lines.SetLines({QStringLiteral("A note."), QString(), QString()});
    ASSERT_TRUE(DLLNotes::NoteTextWrite(commentary.NoteType, commentary.NotePtr, 5, lines, QString(), false, true));
    DLLNotes::NoteTextReset();
    EXPECT_EQ(ReadNote(commentary, 5), QStringList{QStringLiteral("A note.")});
}

TEST_F(ItemNotesTest, IndexIsBuiltFromTheEndHeaders)
{
    ASSERT_TRUE(WriteNote(state_, 16, ItemNote(1, 40)));
    ASSERT_TRUE(WriteNote(state_, 17, ItemNote(41, 77)));
    // The last end header of a note gives its entry, 40 for note 16 and 77 for note 17. Notes
    // without items, such as the control file's, get no entry.
    ASSERT_TRUE(state_.BuildItemIndex());
    EXPECT_EQ(ItemIndex, (TItemIndices{{16, 40}, {17, 77}}));
    // Each number is a blank and five digits, so an entry takes twelve characters and these two
    // take 24.
    EXPECT_EQ(state_.SaveItemIndex(), QStringLiteral(" 00016 00040 00017 00077"));
    EXPECT_EQ(state_.LastNote(), 17);
    // The results follow from taking the first note whose last item is not below the number: 41 is
    // above 40, so it falls to note 17. Item 0 thus lands in the first note, and 78, above 77, has
    // none.
    const std::pair<int, int> maps[] = {{0, 16}, {1, 16}, {40, 16}, {41, 17}, {77, 17}, {78, -1}};
    for (const auto &[item, note] : maps)
        EXPECT_EQ(MapItemNmbrToNoteNmbr(item), note) << item;
    // Unlike the plain mapping, FindNoteNmbr refuses item 0. It does so silently: the single
    // message expected below belongs to 78.
    EXPECT_EQ(state_.FindNoteNmbr(0), -1);
    EXPECT_EQ(state_.FindNoteNmbr(41), 17);
    EXPECT_EQ(state_.FindNoteNmbr(78), -1);
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("TLanguageTranslationToolForm.FindNoteNmbr not found: 78")});
    EXPECT_EQ(ErrorLocation(41), QStringLiteral("41 in Note: 17"));
}

TEST_F(ItemNotesTest, ANoteWithoutANumberedEndHeaderEmptiesTheIndex)
{
    ASSERT_TRUE(WriteNote(state_, 16, ItemNote(1, 2)));
    QStringList broken = ItemNote(3, 4);
    broken.last() = QStringLiteral("</p> four");
    ASSERT_TRUE(WriteNote(state_, 17, broken));
    EXPECT_FALSE(state_.BuildItemIndex());
    // Note 16 was in order, but no partial index is kept: one bad note leaves nothing, so a lookup
    // cannot work from half an index.
    EXPECT_TRUE(ItemIndex.isEmpty());
    EXPECT_EQ(Messages(),
              QStringList{QStringLiteral("TLanguageTranslationToolForm.BuildItemIndex Invalid Paragraph Entry: <</p> four>")});
}

TEST_F(ItemNotesTest, PersistedIndexOfTheWrongLengthIsRejected)
{
    // Starts with one entry so that the size tells the outcomes apart: a refused value leaves the
    // one entry alone, and an accepted value replaces it with two instead of adding to it.
    TItemIndices index{{16, 40}};
    struct Case {
        QString value;
        bool loads;
    };
    // The second and third values are 11 and 13 characters long, not a multiple of twelve. The
    // last two have the right length but fail inside: one has a letter among its digits, and in
    // the other the second field would read "0 -007", which does not start with a blank.
    const Case cases[] = {{QStringLiteral(" 00016 00040 00017 00077"), true},
                          {QStringLiteral(" 00016 0004"), false},
                          {QStringLiteral(" 00016 00040 "), false},
                          {QString(), false},
                          {QStringLiteral(" 000x6 00040"), false},
                          {QStringLiteral(" 000160 -007"), false}};
    for (const Case &c : cases) {
        TItemIndices read = index;
        EXPECT_EQ(ItemIndexFromText(c.value, read), c.loads) << c.value.toStdString();
        EXPECT_EQ(read.size(), c.loads ? 2 : 1);
    }
}

TEST_F(ItemNotesTest, ProgressIsSavedSortedAndReadBack)
{
    ASSERT_TRUE(WriteNote(state_, 16, ItemNote(1, 40)));
    ASSERT_TRUE(WriteNote(state_, 17, ItemNote(41, 77)));
    ASSERT_TRUE(state_.BuildItemIndex());
    // The first three values are the first, current and last item. The fourth has no line in the
    // saved note below.
    state_.FormStatus = {1, 12, 77, -1};
    state_.SelectFromDate = QStringLiteral("2024/02/01 08:00");
    ASSERT_TRUE(state_.FormCloseSaveFormStatus());
    DLLNotes::NoteTextReset();
    // The lines are sorted by key, not by the order of the fields. The spellings LastItemNumbr and
    // SelectFromdate are part of the stored form, so correcting them would break the match with
    // saved notes.
    EXPECT_EQ(ReadNote(state_, FormValuesNote),
              (QStringList{"CurrentItemNmbr=12", "FirstItemNmbr=1", "ItemIndex= 00016 00040 00017 00077",
                           "LastItemNumbr=77", "SelectFromdate=2024/02/01 08:00"}));

    // A new state and an emptied index: what is checked below can come from nowhere but the stored
    // note.
    TLanguageTranslationToolState reopened;
    ASSERT_TRUE(reopened.SetModule(QStringLiteral("Words.Esp")));
    ItemIndex.clear();
    EXPECT_TRUE(reopened.FormCreateInitialFormStatus());
    EXPECT_TRUE(reopened.FormInitializedFlg);
    EXPECT_EQ(reopened.FormStatus.CurrentItemNmbr, 12);
    EXPECT_EQ(reopened.FormStatus.LastItemNmbr, 77);
    EXPECT_EQ(reopened.SelectFromDate, QStringLiteral("2024/02/01 08:00"));
    EXPECT_EQ(ItemIndex, (TItemIndices{{16, 40}, {17, 77}}));
}

TEST_F(ItemNotesTest, AnUnusableIndexValueIsRebuiltAndWrittenAtOnce)
{
    ASSERT_TRUE(WriteNote(state_, 16, ItemNote(1, 40)));
    ASSERT_TRUE(WriteNote(state_, 17, ItemNote(41, 77)));
    // One value a character short, one a character long, and none at all. For the empty one the
    // ItemIndex line is left out of the note.
    for (const QString &value : {QStringLiteral(" 00016 0004"), QStringLiteral(" 00016 00040 "), QString()}) {
        SCOPED_TRACE(value.toStdString());
        QStringList values{"CurrentItemNmbr=5", "FirstItemNmbr=1", "LastItemNumbr=77"};
        if (!value.isEmpty())
            values << QStringLiteral("ItemIndex=") + value;
        // Written anew in each turn, because the turn before has already repaired the note.
        ASSERT_TRUE(WriteNote(state_, FormValuesNote, values));
        ItemIndex.clear();
        EXPECT_TRUE(state_.FormCreateInitialFormStatus());
        EXPECT_EQ(ItemIndex, (TItemIndices{{16, 40}, {17, 77}}));
        // No save is called here, so the rebuilt index must have been written to note 4 by
        // FormCreateInitialFormStatus itself.
        DLLNotes::NoteTextReset();
        EXPECT_TRUE(ReadNote(state_, FormValuesNote).contains(QStringLiteral("ItemIndex= 00016 00040 00017 00077")));
    }
}

TEST_F(ItemNotesTest, AModuleOfOnlyItsControlFileIsNotInitialised)
{
    // Without an item note there is no first or last item to start from, so the call fails and
    // leaves the flag unset.
    EXPECT_FALSE(state_.FormCreateInitialFormStatus());
    EXPECT_FALSE(state_.FormInitializedFlg);
    EXPECT_TRUE(ItemIndex.isEmpty());
}

TEST_F(ItemNotesTest, ResetDeletesTheProgressNote)
{
    ASSERT_TRUE(WriteNote(state_, 16, ItemNote(1, 4)));
    ASSERT_TRUE(WriteNote(state_, FormValuesNote, {"CurrentItemNmbr=2"}));
    ItemIndex = {{16, 4}};
    EXPECT_TRUE(state_.FormReset());
    // The reset has to clear the shared index too, or later lookups would still be answered from
    // the old entries.
    EXPECT_TRUE(ItemIndex.isEmpty());
    EXPECT_EQ(state_.FormStatus.LastReadItemNmbr, -1);
    DLLNotes::NoteTextReset();
    // A deleted note reads back as an empty list.
    EXPECT_TRUE(ReadNote(state_, FormValuesNote).isEmpty());
}

TEST_F(ItemNotesTest, RecognisersAskTheCatalogue)
{
    CreateSet(QStringLiteral("Comments"), 4, mcNotes);
    EXPECT_TRUE(IsLanguageTranslationModule(QStringLiteral("Words.Esp")));
    // Comments exists but is a plain note set, and Missing.Esp has a fitting name but no set
    // behind it. Neither the name nor the existence is enough alone.
    EXPECT_FALSE(IsLanguageTranslationModule(QStringLiteral("Comments")));
    EXPECT_FALSE(IsLanguageTranslationModule(QStringLiteral("Missing.Esp")));
    EXPECT_TRUE(IsLanguageTranslationModule(state_.NoteType, state_.NotePtr));
    EXPECT_TRUE(Services::TranslationQueries.IsLanguageTranslationModule(state_.NoteType, state_.NotePtr));
    EXPECT_FALSE(IsLanguageTranslationModule(TPC, 200));
    // Asking must leave no module open in the shared catalogue, which the handle of -1 shows.
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleHandle(), -1);
    EXPECT_TRUE(IsTranslationModuleName(QStringLiteral("Words.Esp")));
    // This check goes by the form of the name: two letters after the dot are refused where three
    // are accepted.
    EXPECT_FALSE(IsTranslationModuleName(QStringLiteral("Words.Es")));
}

} // namespace
