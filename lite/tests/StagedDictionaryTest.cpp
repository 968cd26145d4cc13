// The staged dictionary (the fixture step's "kyvbench stage --compile" writes
// DATA_DIR/Dictionaries/BNames.dic as a dictionary note set, compiles it as
// kyv's Compile Notes does and has kyv's builder make the device dictionary
// KYVDct and library KYVLib over the compiled module):
// the reader finds the entries through KYVDct, looks a word up into the
// dictionaries window and follows the links between entries.
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LiteTestSupport.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/main/ProcHyperText.h"
#include "lite/ui/text/PaintDictionary.h"
#include "lite/ui/user/Forms_Modal.h"

#include <QDir>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// The prepared folder that both fixtures below copy from. Tests work on their own copy in the data
// folder, so what the reader writes there does not reach the staged one.
QString StagedData() { return LiteTest::FixturesDir() + "/Staged/ValdruneLite"; }

// The headwords of BNames.dic in their order: entry n is note n + 1.
const QStringList Headwords{"Aaron", "Abraham", "Bethlehem", "Eden", "Moses", "Zion"};

class StagedDictionaryTest : public LiteTest::ReaderTest {
protected:
    // A fatal check in here ends SetUp, and the test body is then not run, so no test reads a
    // half-filled data folder.
    void SetUp() override
    {
        ReaderTest::SetUp();
        ASSERT_TRUE(QFileInfo(StagedData()).isDir()) << "no staged folder: " << StagedData().toStdString();
        ASSERT_TRUE(LiteTest::CopyFolder(StagedData(), DataFolder()));
    }
};

// Follows one dictionary through three places that must agree: its own notes, the device
// dictionary's keys and the library's contents.
TEST_F(StagedDictionaryTest, TheDeviceDictionaryIndexesEveryHeadwordOfTheStagedDictionary)
{
    // Made after SetUp has copied the staged folder, so the modules are already in place when the
    // catalogue looks for them.
    DbConfiguration::TDBConfiguration catalogue;
    // The getters below take no module name: they answer for the module this call found, so a
    // failed search has to stop the test.
    ASSERT_TRUE(catalogue.FindModuleAbr("BNames"));
    EXPECT_TRUE(catalogue.GetModuleBinary());
    EXPECT_EQ(catalogue.GetModuleTitle(), QStringLiteral("A Dictionary of Bible Names"));
    TDataBase *names = catalogue.GetDatabaseForModule("BNames");
    ASSERT_NE(names, nullptr);
    // A compiled entry comes between the record marks of the compiled text.
    const QChar nl(Global::FC::NewLine), record(Global::FC::Version);
    // Eden is headword 3 counted from zero, so its text is note 4. The whole note is compared
    // here, so a lost line end or a doubled record mark fails, which the partial checks on other
    // notes would let pass.
    EXPECT_EQ(names->GetTextForNote(4), QString(record) + "Delight; the garden in which God put the man he had formed (Ge 2:8)." +
                                            nl + record);
    // The index note still starts with its header, so the reader knows it for one.
    EXPECT_TRUE(Form_Book::IsIndex(names->GetTextForNote(0))) << names->GetTextForNote(0).toStdString();
    EXPECT_TRUE(names->GetTextForNote(1).contains("first high priest of Israel")) << names->GetTextForNote(1).toStdString();

    // The index belongs to this test and goes with the pointer; the databases got from the
    // catalogue are plain pointers that the test does not free.
    const std::unique_ptr<TDctCtl> index = PaintDictionary::LoadDictionary("KYVDct", 0);
    ASSERT_NE(index, nullptr);
    // The dictionary's position in the module list is also the leading part of its entries' keys,
    // checked in the loop below.
    const qsizetype slot = index->Modules.indexOf("BNames");
    // Both a missing module (-1) and position 0 fail here.
    ASSERT_GT(slot, 0) << index->Modules.join(' ').toStdString();
    for (int n = 0; n < Headwords.size(); ++n) {
        SCOPED_TRACE(Headwords[n].toStdString());
        // The search is given the word in lower case, while the stored key keeps its capital:
        // "moses" has to find "Moses  [BNames]".
        const int first = PaintDictionary::LocateTextKey(*index, Headwords[n].toLower(), true);
        ASSERT_GE(first, 0);
        // The search for the last entry starts from the first one, so equal results mean that the
        // headword stands in the index once.
        EXPECT_EQ(PaintDictionary::FindLastEntry(*index, Headwords[n].toLower(), first), first) << "one entry";
        // A key packs the module's position and the note number together. With BNames at position
        // 1, Moses (n = 4) has 1 * 100000 + 4 + 1 = 100005; at position 2 it would be 200005.
        EXPECT_EQ(index->BinaryKeys(first), slot * 100000 + n + 1);
        // Kyv's merge names each headword's dictionary after it.
        EXPECT_EQ(index->TextKey(first), Headwords[n] + "  [BNames]");
    }
    // A negative position is the answer for a word not found, which is why the loop above demands
    // at least 0.
    EXPECT_LT(PaintDictionary::LocateTextKey(*index, "pharaoh", true), 0) << "a word the dictionary lacks";

    // The device library lists the dictionary with a link to its index.
    TDataBase *library = catalogue.GetDatabaseForModule("KYVLib");
    ASSERT_NE(library, nullptr);
    const QString contents = library->GetTextForNote(0);
    EXPECT_TRUE(contents.contains("A Dictionary of Bible Names")) << contents.toStdString();
    // A link gives the module and the note number; note 0 is the index note that IsIndex
    // recognised above.
    EXPECT_TRUE(contents.contains("==> BNames 0")) << contents.toStdString();
}

// The main window over the staged dictionary, the device dictionary and
// library (beside the King James module of the window fixture).
class StagedDictionaryWindowTest : public LiteTest::MainWindowTest {
protected:
    // Brings only the dictionary and the two device sets into the window fixture's data; the King
    // James module is the one the fixture itself supplies.
    void PrepareData() override
    {
        ASSERT_TRUE(QFileInfo(StagedData()).isDir()) << "no staged folder: " << StagedData().toStdString();
        // Comes before the copying, so that it cannot touch the staged sets.
        RemoveDeviceSets();
        const QDir staged(StagedData());
        // The stars also take folders with a number after the abbreviation, such as KYVDct00. An
        // empty list copies nothing and raises no failure here, so a missing set shows only when a
        // test looks for it.
        for (const QString &folder :
             staged.entryList({"BNames*", "KYVDct*", "KYVLib*"}, QDir::Dirs | QDir::NoDotAndDotDot))
            ASSERT_TRUE(LiteTest::CopyFolder(staged.filePath(folder), DataFolder() + folder));
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A fatal failure in the base's SetUp returns only from that function, so without this
        // check the next line could use a form that was never made.
        if (HasFatalFailure())
            return;
        // The reader's favourites: the Bible and the dictionary.
        form_->ConfigureTabs({"KJV", "BNames"});
    }
    // Brings the Bible to the front and gives back its painter. Look-ups go through this first
    // because a successful one leaves another window in front.
    TPaint *ShowVerses()
    {
        TPaint *paint = form_->SelectWindowsTabForModule(wiVersions, "KJV");
        form_->CanvasRefresh();
        // Lets events still waiting in the queue, such as repaints, run before the caller uses the
        // painter.
        QCoreApplication::processEvents();
        return paint;
    }
    // Asks the form each time instead of keeping a pointer, as a look-up or a link may change what
    // the window holds. Callers check the result for null before they read it.
    TPaint *Dictionaries() { return form_->FindPaintClass(wiDictionaries); }
    // Taps the canvas where the current painter drew the text at Index.
    void Tap(TPaint *paint, qsizetype index)
    {
        // The pieces count their start from one and Index counts from zero, hence the + 1. A piece
        // is taken if it starts at the wanted character or up to three before it: for index 40 the
        // wanted place is 41, and starts 38 to 41 match while 37 does not.
        for (const TTextControl &t : paint->TextBox->TextControl)
            if (t.SelStart <= index + 1 && index + 1 < t.SelStart + 4) {
                // A few pixels in from the piece's corner, so that the tap lands inside the text
                // and not on its edge.
                const QPoint at(int(t.X) + 3, int(t.Y) + 5);
                QTest::mousePress(form_->Canvas, Qt::LeftButton, {}, at);
                QTest::mouseRelease(form_->Canvas, Qt::LeftButton, {}, at);
                // Leaves at once: the tap may have redrawn the window, and the list this loop
                // walks could have changed under it.
                return;
            }
        // Not a fatal failure, so the test goes on and its later checks will probably fail too;
        // this message is the one that names the cause.
        ADD_FAILURE() << "nothing drawn at " << index;
    }
};

TEST_F(StagedDictionaryWindowTest, AWordOfAVerseOpensItsStagedDictionaryEntry)
{
    // The catalogue the running program uses, not one made for the test, so the verse checked is
    // from the Bible the window shows.
    TDataBase *kjv = DbConfiguration::Current()->GetDatabaseForModule("KJV");
    ASSERT_NE(kjv, nullptr);
    // Ex 7:7 names both brothers.
    ASSERT_TRUE(kjv->GetVerseText(V(kjv, 1, 7, 7)).contains("Aaron")) << kjv->GetVerseText(V(kjv, 1, 7, 7)).toStdString();
    // The words are given as they stand in a verse, with comma, full stop or possessive ending;
    // the look-up has to find the bare headword, "Zion" for "Zion's".
    const struct {
        const char *tapped;
        const char *shown;
    } words[] = {
        {"Aaron", "first high priest of Israel"},
        {"Moses,", "the lawgiver of Israel"},
        {"Bethlehem.", "House of bread"},
        {"Zion's", "the city of David"},
    };
    for (const auto &c : words) {
        SCOPED_TRACE(c.tapped);
        ASSERT_TRUE(ProcHyperText::ProcessHypertext(ShowVerses(), c.tapped, form_.get()));
        // If a dialog came up instead of the entry, its text is printed with the failure.
        EXPECT_EQ(form_->FindCurrentWindow(), wiDictionaries) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
        EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("BNames"));
        ASSERT_NE(Dictionaries(), nullptr);
        EXPECT_TRUE(Dictionaries()->ChapterText.contains(c.shown)) << Dictionaries()->ChapterText.toStdString();
    }
    // A word the dictionary lacks opens nothing.
    ShowVerses();
    // The result is left unchecked; what counts is that the Bible stays in front and no dialog
    // appears.
    ProcHyperText::ProcessHypertext(ShowVerses(), "Pharaoh", form_.get());
    EXPECT_EQ(form_->FindCurrentWindow(), wiVersions);
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

// Goes there and back by mouse events on the canvas, so the drawn position of a link is tested
// along with the link itself.
TEST_F(StagedDictionaryWindowTest, ALinkInAnEntryOpensTheEntryItNames)
{
    ASSERT_TRUE(ProcHyperText::ProcessHypertext(ShowVerses(), "Aaron", form_.get()));
    TPaint *aaron = Dictionaries();
    ASSERT_NE(aaron, nullptr);
    ASSERT_TRUE(aaron->ChapterText.contains("first high priest of Israel"));
    // Aaron's entry links to Moses' (note 5), and Moses' back to Aaron's (note 1).
    const qsizetype toMoses = aaron->ChapterText.indexOf("BNames 5");
    // A link text that is not found gives -1, which must not reach Tap as a position.
    ASSERT_GE(toMoses, 0) << aaron->ChapterText.toStdString();
    Tap(aaron, toMoses);
    // Fetched again after the tap. It may be the same painter as before, now with Moses' text, so
    // positions found in Aaron's text no longer apply.
    TPaint *moses = Dictionaries();
    ASSERT_NE(moses, nullptr);
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("BNames"));
    EXPECT_TRUE(moses->ChapterText.contains("the lawgiver of Israel")) << moses->ChapterText.toStdString();
    // The search would also match the start of a longer number such as "BNames 12", but with six
    // headwords the notes end at 6.
    const qsizetype toAaron = moses->ChapterText.indexOf("BNames 1");
    ASSERT_GE(toAaron, 0) << moses->ChapterText.toStdString();
    Tap(moses, toAaron);
    ASSERT_NE(Dictionaries(), nullptr);
    EXPECT_TRUE(Dictionaries()->ChapterText.contains("first high priest of Israel"))
        << Dictionaries()->ChapterText.toStdString();
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

// Walks the whole way a user takes: toolbar, library tree, list of headwords, entry. Each form
// must be hidden again once its choice is made.
TEST_F(StagedDictionaryWindowTest, TheLibraryLeadsToTheDictionaryAndItsHeadwords)
{
    ShowVerses();
    form_->ToolBar_ButtonClick(2);
    // The cast is not checked at run time, and the test for null would not notice a wrong form, so
    // the constant and the class must be kept in step.
    auto *library = static_cast<TFormLibrary *>(Forms_Modal::Form(mfFormLibrary));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->isVisible());
    EXPECT_EQ(library->CallerModuleAbr, QString("KYVLib"));
    // The dictionary under its category's heading, with a link to its index.
    QTreeWidgetItem *names = nullptr;
    // Gathered only for the failure message, to show what the tree held if the dictionary is not
    // in it.
    QStringList headings;
    for (int i = 0; i < library->LibraryTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *heading = library->LibraryTree->topLevelItem(i);
        headings << heading->text(0);
        for (int k = 0; k < heading->childCount(); ++k)
            if (heading->child(k)->text(0).startsWith("A Dictionary of Bible Names"))
                names = heading->child(k);
    }
    ASSERT_NE(names, nullptr) << headings.join(" | ").toStdString();
    EXPECT_EQ(names->parent()->text(0), QString("Dictionaries and Encyclopedias"));
    // The tree item carries a number, not the link itself; the number picks the link out of the
    // form's list.
    EXPECT_EQ(library->HyperLinkStrings.value(names->data(0, Qt::UserRole).toInt()), QString("==> BNames 0"));

    // Following it offers the dictionary's headwords; a chosen one shows its entry.
    library->LibraryTree->setCurrentItem(names);
    // Acts on the tree's current item, so the item has to be set first.
    library->CmdOKClick();
    EXPECT_FALSE(library->isVisible());
    auto *book = static_cast<TFormBook *>(Forms_Modal::Form(mfFormBookProcHypertext));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->isVisible());
    // Order matters as well as content: the rows must run as the notes do, so that row 3, Eden,
    // leads to note 4.
    EXPECT_EQ(book->Items, Headwords);
    book->BookTableOfContents->setCurrentRow(int(Headwords.indexOf("Eden")));
    book->CmdOKClick();
    EXPECT_FALSE(book->isVisible());
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("BNames"));
    // Takes the painter of whichever window is now in front, so the entry must be visible to the
    // user and not merely loaded.
    TPaint *shown = form_->FindPaintClass(form_->FindCurrentWindow());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->ChapterText.contains("the garden in which God put the man")) << shown->ChapterText.toStdString();
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

TEST_F(StagedDictionaryWindowTest, ADictionaryWithoutASubTabGetsOneWhenALookUpOrALinkOpensIt)
{
    // Only the Bible is a favourite: the dictionaries window has no sub-tab.
    form_->ConfigureTabs({"KJV"});
    // Makes sure of the starting point: if a sub-tab were already there, the rest would pass
    // without one being added.
    ASSERT_EQ(form_->FindTabItem(wiDictionaries), nullptr);
    ASSERT_TRUE(ProcHyperText::ProcessHypertext(ShowVerses(), "Moses,", form_.get()));
    EXPECT_EQ(form_->FindCurrentWindow(), wiDictionaries);
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("BNames"));
    ASSERT_NE(Dictionaries(), nullptr);
    EXPECT_TRUE(Dictionaries()->ChapterText.contains("the lawgiver of Israel")) << Dictionaries()->ChapterText.toStdString();

    // A link naming the dictionary and an entry, from the Bible again.
    form_->ConfigureTabs({"KJV"});
    ShowVerses();
    // Hands the link text over directly, with no painter and no tap, so this covers the opening of
    // the module apart from the look-up of a word.
    ASSERT_TRUE(ProcHyperText::ProcessLink("==> BNames 4", form_.get()));
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("BNames"));
    ASSERT_NE(Dictionaries(), nullptr);
    EXPECT_TRUE(Dictionaries()->ChapterText.contains("the garden in which God put the man"))
        << Dictionaries()->ChapterText.toStdString();
    // One sub-tab, made once.
    ASSERT_TRUE(ProcHyperText::ProcessLink("==> BNames 1", form_.get()));
    // The second link goes to another entry of the same dictionary; a second sub-tab would make
    // this string longer.
    EXPECT_EQ(form_->TabModules(wiDictionaries), QString(" [BNames]"));
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

TEST_F(StagedDictionaryWindowTest, TheLibrarysLinksToItsAuthorAndTitleListsAreFollowed)
{
    // Searches the tree level by level and returns the first item whose text starts as asked, or
    // null if there is none. An item near the top is therefore found before a deeper one with the
    // same beginning.
    const auto itemStarting = [](QTreeWidget *tree, const QString &text) -> QTreeWidgetItem * {
        QList<QTreeWidgetItem *> open;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            open << tree->topLevelItem(i);
        // Items are taken from the front and their children added at the back, which is what keeps
        // the search in level order.
        while (!open.isEmpty()) {
            QTreeWidgetItem *item = open.takeFirst();
            if (item->text(0).startsWith(text))
                return item;
            for (int k = 0; k < item->childCount(); ++k)
                open << item->child(k);
        }
        return nullptr;
    };
    // The two lists are notes 1 and 2 of the library module, whose note 0 is the contents the tree
    // shows.
    const struct {
        const char *line;
        const char *link;
    } links[] = {{"Books by Author", "==> KYVLib 1"}, {"Books by Title", "==> KYVLib 2"}};
    for (const auto &c : links) {
        SCOPED_TRACE(c.line);
        // The round before ended in a form opened from the library, so each round begins again
        // from the Bible.
        ShowVerses();
        form_->ToolBar_ButtonClick(2);
        auto *library = static_cast<TFormLibrary *>(Forms_Modal::Form(mfFormLibrary));
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(library->isVisible());
        QTreeWidgetItem *line = itemStarting(library->LibraryTree, c.line);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(0).trimmed(), QString(c.line));
        EXPECT_EQ(library->HyperLinkStrings.value(line->data(0, Qt::UserRole).toInt()), QString(c.link));
        library->LibraryTree->setCurrentItem(line);
        library->CmdOKClick();
        EXPECT_FALSE(library->isVisible());
        // The link's last digit tells which form to expect: note 1 opens a second library tree,
        // note 2 a book's contents.
        if (QString(c.link).endsWith('1')) {
            // The works by author: the dictionary under its author.
            auto *byAuthor = static_cast<TFormLibrary *>(Forms_Modal::Form(mfFormLibraryHypertext));
            ASSERT_NE(byAuthor, nullptr);
            ASSERT_TRUE(byAuthor->isVisible());
            // The form remembers the note it was opened on, here the 1 of "==> KYVLib 1".
            EXPECT_EQ(byAuthor->CallerModuleItem, 1);
            QTreeWidgetItem *names = itemStarting(byAuthor->LibraryTree, "A Dictionary of Bible Names");
            ASSERT_NE(names, nullptr);
            ASSERT_NE(names->parent(), nullptr);
            EXPECT_EQ(names->parent()->text(0), QString("Fixture Press"));
            // Closed without a choice, so the next round does not start with this form still open.
            byAuthor->CmdExitClick();
        } else {
            // The works by title, as a book's contents.
            auto *byTitle = static_cast<TFormBook *>(Forms_Modal::Form(mfFormBookProcHypertext));
            ASSERT_NE(byTitle, nullptr);
            ASSERT_TRUE(byTitle->isVisible());
            EXPECT_TRUE(byTitle->Items.join("\n").contains("A Dictionary of Bible Names"))
                << byTitle->Items.join("\n").toStdString();
            byTitle->CmdExitClick();
        }
    }
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

} // namespace
