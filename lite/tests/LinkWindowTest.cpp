// Following links in the real main window, offscreen: a verse link tapped in
// a commentary note, Strong's numbers, dictionary look-ups with the item
// picker, the book and library dialogs and the picture viewer, over the
// window fixture's folder with a small library written beside it.
#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LinkFixture.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/tests/TextTestSupport.h"
#include "platform/Launcher.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/dialogs/Form_Image.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/dialogs/Form_SelectItem.h"
#include "lite/ui/main/ProcHyperText.h"
#include "lite/ui/main/SysHelp.h"
#include "lite/ui/text/PaintDictionary.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace DBVersionText;
const QString P(QChar(0xFF47)); // paragraph mark
// The character that DBTextOpt::BTFormatCodes puts in place of a doubled backslash. Tests that
// pass text straight to the link code use this form.
const QChar LinkMark(0xFF51);
// The link mark as note files write it.
const QString FileLinkMark("\\\\");

// Adds linked modules to the main window fixture. PrepareData writes the files, SetUp puts the
// readable modules on tabs, and the helpers then follow a link either by a real tap on the canvas
// (Tap) or by a direct call (Hypertext). The module contents are tied to numbers expected in the
// tests, so change both together.
class LinkWindowTest : public LiteTest::MainWindowTest {
protected:
    void PrepareData() override
    {
        RemoveDeviceSets();
        const QString data = DataFolder();
        // The commentary's note on Gen 1:1 (note 7958, New Testament first) gains a verse link.
        QDirIterator files(data + "Com06", {"v07950"}, QDir::Files);
        ASSERT_TRUE(files.hasNext());
        // The whole file is replaced, so 7958 is the one note left in the span from 7950.
        ASSERT_TRUE(LiteTest::WriteAll(files.next(), "07958 <2024/05/01 10:30>\r\n See #John 3:16 x* for love.\r\n"));
        // An index line is a key and a headword. The key is the module's number times 100000 plus
        // the note: 100012 means note 12 of module 1, which the second line names as Dict. Key
        // 000000 has no target. A further space before the text makes the line a sub-entry of the
        // headword above it.
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "KYVDct", "Dictionary", "ntTPC", "t",
                                           {{0, {"$Index", "$Index 1 Dict", "100005 aaron", "100012 abraham",
                                                 "000000  (see also)", "100005  brother of", "100012 moses",
                                                 "000000 zebedee", "000000  nothing here"}}}));
        // Note 7 is the index note with the same number as the hyper-index pair below. It lists
        // one entry and the pair two, so a test can tell which of them was read.
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "Dict", "Dictionary", "ntTPC", "t",
                                           {{5, {"Aaron, the brother of Moses."}},
                                            {7, {"$Index", "00005 aaron"}},
                                            {12, {"Abraham, father of many."}}}));
        // Dict2 is just a name in the module list; no such set is written, and key 100012 points
        // into it.
        ASSERT_TRUE(LiteTest::WriteHyperIndex(data + "Dict00", 7, {{5, "aaron"}, {100012, "abraham"}}, {"Dict", "Dict2"}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "KYVLib", "LibraryIndex", "ntTPC", "t",
                                           {{0, {"$Library", "Bibles", "  KJV " + FileLinkMark + "#Gen 1:1" + FileLinkMark}}}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "Greek", "Greek", "ntGRK", "g", {{2316, {"theos, God."}}}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "Hebrew", "Hebrew", "ntHEB", "h", {{430, {"elohim, God."}}}));
        // The table of contents covers three cases: a line without a target, a line into Bk
        // itself, and a line into ModB, module 1 of the list.
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "Bk", "Book", "ntTPC", "t",
                                           {{0, {"$Index", "$Index 1 ModB", "00000 Part One", "00005 Preface",
                                                 "100012 Appendix"}},
                                            {5, {"The preface."}}}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "ModB", "Book", "ntTPC", "t", {{12, {"The appendix of ModB."}}}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "LibIx", "LibraryIndex", "ntTPC", "t", {{3, {"Not shown."}}}));
        // No notes are given, so this set consists of its control file alone.
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "Web", "Explorer", "ntTPC", "t", {}));
        // Two spaces of indent make one level of the tree. Mark has no link and a child of its
        // own, so the dialog meets a heading below the top level too.
        ASSERT_TRUE(LiteTest::WriteNoteSet(
            data, "Lib", "Book", "ntTPC", "t",
            {{1, {"$Library", "Gospels", "  Matthew " + FileLinkMark + "#Matt 1:1" + FileLinkMark, "  Mark",
                  "    Mark one " + FileLinkMark + "#Mark 1:1" + FileLinkMark, "Letters",
                  "  Romans " + FileLinkMark + "#Rom 1:1" + FileLinkMark}}}));
        // "see Image 12" names the picture module, and "image" is a modifier
        // word too: picture 12 of the module the link is found in.
        ASSERT_TRUE(LiteTest::WriteNoteSet(data, "Image", "Image", "ntIMG", "t", {}));
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(data + "KJV/i00012.png"));
        // This file has the picture's number but another extension, so finding picture 12 by
        // number alone is not enough.
        ASSERT_TRUE(LiteTest::WriteAll(data + "KJV/i00012.txt", "sorted after the picture"));
        ASSERT_TRUE(LiteTest::WriteAll(data + "KJV/i00013.Kyv", "old"));
        // The name is that of a picture, but the content cannot be decoded.
        ASSERT_TRUE(LiteTest::WriteAll(data + "KJV/i00014.png", "not a picture"));
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the lines below would go on with a window that may not exist.
        if (HasFatalFailure())
            return;
        saved_ = DBGlobal::GlobalData();
        DBGlobal::GlobalData().DefaultGreekLexicon = "Greek";
        DBGlobal::GlobalData().DefaultHebrewLexicon = "Hebrew";
        // Image, Web and the two KYV sets get no tab; the tests reach them through links, look-ups
        // and buttons.
        form_->ConfigureTabs({"KJV", "Com", "Dict", "Greek", "Hebrew", "Bk", "ModB", "Lib", "LibIx"});
        History::HistoryEnabled = true;
    }
    void TearDown() override
    {
        DBGlobal::GlobalData() = saved_;
        MainWindowTest::TearDown();
    }
    // Selects the module's tab, then repaints and runs the waiting events, so that ChapterText and
    // the drawn controls belong to this module when the caller reads them.
    TPaint *Show(TWindowId id, const char *module)
    {
        TPaint *paint = form_->SelectWindowsTabForModule(id, module);
        EXPECT_NE(paint, nullptr) << module;
        form_->CanvasRefresh();
        QCoreApplication::processEvents();
        return paint;
    }
    // Taps the canvas where the current painter drew the text at Index.
    void Tap(TPaint *paint, int index)
    {
        // index counts from 0 and SelStart from 1, hence the + 1. A control matches when it starts
        // at the character or up to three before it: index 10 accepts a SelStart of 8 to 11. The
        // first match is tapped, a few pixels inside its corner.
        for (const TTextControl &t : paint->TextBox->TextControl)
            if (t.SelStart <= index + 1 && index + 1 < t.SelStart + 4) {
                const QPoint at(int(t.X) + 3, int(t.Y) + 5);
                QTest::mousePress(form_->Canvas, Qt::LeftButton, {}, at);
                QTest::mouseRelease(form_->Canvas, Qt::LeftButton, {}, at);
                // Leaving at once also keeps the loop off TextControl, which the tap may have
                // changed by a repaint.
                return;
            }
        ADD_FAILURE() << "nothing drawn at " << index;
    }
    // Follows a link from the current painter without a tap. The main window is the caller unless
    // a test passes another; the caller decides whether the link goes onto the history.
    bool Hypertext(const QString &text, QWidget *caller = nullptr)
    {
        return ProcHyperText::ProcessHypertext(form_->FindCurrentPaintClass(), text, caller ? caller : form_.get());
    }
    int V(int b, int c, int v) { return MainWindowTest::V(DbConfiguration::Current()->GetDatabaseForModule("KJV"), b, c, v); }

    DBGlobal::TDBGlobalData saved_;
};

TEST_F(LinkWindowTest, ATappedVerseLinkOfACommentaryShowsItsVersesInTheHypertextWindow)
{
    // Passage 1 is Gen 1:1, for which the commentary holds note 7958, the one PrepareData
    // replaced.
    User::Settings().SetCurrentPassage(1);
    TPaint *commentary = Show(wiCommentaries, "Com");
    const int at = commentary->ChapterText.indexOf("3:16");
    ASSERT_GE(at, 0) << commentary->ChapterText.toStdString();
    Tap(commentary, at);
    EXPECT_EQ(form_->FindCurrentWindow(), wiHypertextXrefs);
    TPaint *hypertext = form_->FindPaintClass(wiHypertextXrefs);
    ASSERT_NE(hypertext, nullptr);
    // The first element is the number of verses and the verse numbers follow. Books count from 0,
    // so John is 42. Just the front of the list is compared.
    EXPECT_EQ(hypertext->HyperTextVerses.mid(0, 2), (QList<int>{1, V(42, 3, 16)}));
    EXPECT_TRUE(hypertext->ChapterText.contains("For God so loved the world")) << hypertext->ChapterText.toStdString();
    EXPECT_NE(hypertext->PreviousPaintClass, nullptr) << "opened over the tab's own painter";
    form_->CanvasRefresh();
    LiteTest::SavePicture(form_->grab().toImage(), "link-hypertext-john3-16.png");
}

TEST_F(LinkWindowTest, TheHypertextWindowLaysItsVersesOutAgainAfterAResize)
{
    Show(wiVersions, "KJV");
    ASSERT_TRUE(Hypertext("#John 3:16-17"));
    TPaint *hypertext = form_->FindPaintClass(wiHypertextXrefs);
    form_->CanvasRefresh();
    EXPECT_EQ(hypertext->Caption, QString("1/2"));
    // The count is taken after the first layout, so a higher value later proves that the text was
    // produced again and not merely repainted.
    const int produced = hypertext->ProducedCount;
    form_->resize(form_->width() + 60, form_->height() + 40);
    QCoreApplication::processEvents();
    form_->CanvasRefresh();
    EXPECT_GT(hypertext->ProducedCount, produced);
    EXPECT_TRUE(hypertext->ChapterText.contains("For God so loved"));
    EXPECT_EQ(hypertext->HyperTextVerses.mid(0, 3), (QList<int>{2, V(42, 3, 16), V(42, 3, 17)}));
}

// The lexicon window follows the current Strong's number when it is of its language.
TEST_F(LinkWindowTest, TheLexiconWindowFollowsTheStrongsNumber)
{
    // Hebrew numbers are kept with 10000 added: 2316 is a Greek number, while 10430 is Hebrew 430.
    User::Settings().SetCurrentStrongsNumber(2316);
    TPaint *greek = Show(wiLexicons, "Greek");
    EXPECT_TRUE(greek->ChapterText.contains("theos"));
    EXPECT_EQ(greek->TextBox->NoteType, ntGRK);
    User::Settings().SetCurrentStrongsNumber(10430);
    form_->CanvasRefresh();
    EXPECT_TRUE(greek->ChapterText.contains("theos")) << "a Hebrew number is not the Greek lexicon's";
    TPaint *hebrew = Show(wiLexicons, "Hebrew");
    EXPECT_TRUE(hebrew->ChapterText.contains("elohim"));
    EXPECT_EQ(hebrew->TextBox->NoteType, ntHEB);
}

// An index item of a book window opens the book dialog once, not again at
// every repaint after the user left it.
TEST_F(LinkWindowTest, ABookWindowOnItsIndexOffersTheBookDialogOnce)
{
    ASSERT_TRUE(DbConfiguration::Current()->FindModuleAbr("Bk"));
    // Status 0 points the module at note 0, its table of contents, so painting the tab is what
    // opens the dialog.
    User::Settings().SetModuleStatus(DbConfiguration::Current()->GetModuleIndex("Bk"), 0, QString());
    TPaint *books = Show(wiBooks, "Bk");
    auto *book = static_cast<TFormBook *>(Forms_Modal::Form(mfFormBookPaintBook));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->isVisible());
    EXPECT_TRUE(books->ItemIsIndex);
    book->CmdExit->click();
    EXPECT_FALSE(book->isVisible());
    // This repaint still finds the window on the index note; the dialog must stay closed because
    // the user has already left it.
    form_->CanvasRefresh();
    QCoreApplication::processEvents();
    EXPECT_FALSE(book->isVisible());
    // Choosing a chapter shows it in the window.
    User::Settings().SetModuleStatus(DbConfiguration::Current()->GetModuleIndex("Bk"), 5, QString());
    form_->CanvasRefresh();
    EXPECT_FALSE(books->ItemIsIndex);
    EXPECT_TRUE(books->ChapterText.contains("The preface."));
}

TEST_F(LinkWindowTest, TheFirstCharacterRoutesTheTappedText)
{
    Show(wiVersions, "KJV");
    // A link mark: straight to the link.
    EXPECT_TRUE(Hypertext(QString(LinkMark) + "#Gen 1:1-3"));
    // Three verses, then their numbers: Gen 1:1-3 are verses 1, 2 and 3 of the module.
    EXPECT_EQ(form_->FindPaintClass(wiHypertextXrefs)->HyperTextVerses.mid(0, 4), (QList<int>{3, 1, 2, 3}));
    // A Strong's number: the lexicon, Hebrew in the Hebrew lexicon though the tab shows the Greek one.
    Show(wiVersions, "KJV");
    EXPECT_EQ(form_->FindTabItem(wiLexicons)->text(), QString("Greek"));
    // The leading zero marks a Hebrew number, so 0430 is stored as 10430; 2316 further down has
    // none and stays as it is.
    EXPECT_TRUE(Hypertext(QString(QChar(0xFF58)) + "<0430>"));
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("Hebrew"));
    TPaint *lexicon = form_->FindPaintClass(wiLexicons);
    EXPECT_EQ(lexicon->TextBox->NoteType, ntHEB);
    EXPECT_EQ(User::Settings().FCurrentStrongsNumber, 10430);
    EXPECT_TRUE(lexicon->ChapterText.contains("elohim"));
    Show(wiVersions, "KJV");
    EXPECT_TRUE(Hypertext(QString(QChar(0xFF58)) + "<2316>"));
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("Greek"));
    EXPECT_EQ(form_->FindPaintClass(wiLexicons)->TextBox->NoteType, ntGRK);
    // In a commentary window a Strong's tap does nothing.
    Show(wiCommentaries, "Com");
    // 7 is a value that the tapped number would replace, so finding it afterwards shows that the
    // tap changed nothing.
    User::Settings().SetCurrentStrongsNumber(7);
    Hypertext(QString(QChar(0xFF58)) + "<2316>");
    EXPECT_EQ(form_->FindCurrentWindow(), wiCommentaries);
    EXPECT_EQ(User::Settings().FCurrentStrongsNumber, 7);
    // "{...}": the link, then the dictionary; a plain word goes to the dictionary.
    Show(wiVersions, "KJV");
    // The braces hold a word that is no link, so the dictionary answers, with note 5 of Dict.
    EXPECT_TRUE(Hypertext("{Aaron}"));
    EXPECT_EQ(form_->FindCurrentWindow(), wiDictionaries);
    EXPECT_TRUE(form_->FindPaintClass(wiDictionaries)->ChapterText.contains("brother of Moses"));
}

TEST_F(LinkWindowTest, OnlyTheMainWindowsLinksGoOntoTheHistory)
{
    Show(wiVersions, "KJV");
    const QString before = History::ToString();
    // The library form stands in as caller. It need not be on screen, as what counts is that the
    // caller is not the main window.
    EXPECT_TRUE(Hypertext("#John 3:16", Forms_Modal::CreateModalForm(mfFormLibrary)));
    EXPECT_EQ(History::ToString(), before) << "followed from a dialog";
    Forms_Modal::DestroyModalForm(mfFormLibrary);
    // The first link moved the window to the hypertext tab, so the second one starts again from
    // the same place.
    Show(wiVersions, "KJV");
    EXPECT_TRUE(Hypertext("#John 3:16"));
    EXPECT_NE(History::ToString(), before);
}

TEST_F(LinkWindowTest, ATopicLinkIntoALibraryIndexOpensNothing)
{
    Show(wiVersions, "KJV");
    // The number of painters is the measure for nothing opened: a link that showed a window of its
    // own would raise it.
    const int painters = Paint::PainterCount();
    EXPECT_TRUE(Hypertext("see LibIx 3"));
    EXPECT_EQ(Paint::PainterCount(), painters);
    EXPECT_EQ(form_->FindCurrentWindow(), wiVersions);
    // A web link resolves and shows nothing; no program is started and no box shown.
    QStringList started;
    // The replacement notes the program and reports success, so no program runs. It refers to the
    // local list, which is why it has to be taken out before the test ends.
    Platform::SetProgramLauncher([&started](const QString &program, const QStringList &) {
        started << program;
        return true;
    });
    const qsizetype boxes = LiteTest::ShownTexts(**dialogs_).size();
    // A handled link returns true even when there is nothing to show, so the checks after it look
    // at the launcher, the message boxes and the painters.
    EXPECT_TRUE(Hypertext("see Web www.example.org"));
    EXPECT_TRUE(Hypertext(QString(QChar(0xFF57)) + "see Dict 5 @@ hymn.mp3"));
    Platform::SetProgramLauncher(nullptr);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), boxes);
    EXPECT_EQ(Paint::PainterCount(), painters);
    // An address is no link: it goes to the dictionary, finds nothing, and nothing opens.
    Hypertext("http://example.org/x");
    EXPECT_EQ(Paint::PainterCount(), painters);
    EXPECT_EQ(form_->FindCurrentWindow(), wiVersions);
}

TEST_F(LinkWindowTest, WordsAreLookedUpInTheSystemDictionary)
{
    // Look-up words are put in lower case, a hyphen becomes a space, and a leading l' or d', a
    // closing 's and outer punctuation go. The curly apostrophe counts like the straight one, and
    // an empty word stays empty.
    const struct {
        const char *in, *out;
    } prepared[] = {
        {"well-known", "well known"}, {"l'Homme", "homme"},       {"Abraham's", "abraham"},
        {"prophets'", "prophets"},    {"(Moses),", "moses"},      {"GOD", "god"},
        {"d\u2019Aaron", "aaron"},    {"it's", "it"},            {"", ""},
    };
    for (const auto &c : prepared)
        EXPECT_EQ(PaintDictionary::PrepareWordForLookup(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    // FindDictionary loads the index note at the first request and returns its place in the list.
    // The second request, in other letter case, must return the same place.
    const int index = PaintDictionary::FindDictionary("KYVDct", 0);
    TDctCtl *dictionary = PaintDictionary::Dictionary(index);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(PaintDictionary::FindDictionary("kyvdct", 0), index) << "loaded once";
    // Module 0 is the index's own set, and module 1 comes from the line "$Index 1 Dict". These
    // positions are what the keys refer to.
    EXPECT_EQ(dictionary->Modules, (QStringList{"KYVDct", "Dict"}));
    ASSERT_EQ(dictionary->Count(), 7);
    // first and last bound the run of a headword with its sub-entries: abraham is entry 1, and its
    // two indented lines make the run 1 to 3. The beginning of a headword, such as aa, finds
    // nothing.
    const struct {
        const char *word;
        int first, last;
    } found[] = {{"aaron", 0, 0}, {"abraham", 1, 3}, {"moses", 4, 4}, {"zebedee", 5, 6}, {"aa", -1, -1}, {"zz", -1, -1}};
    for (const auto &c : found) {
        const int first = PaintDictionary::LocateTextKey(*dictionary, c.word, true);
        // A miss may be any negative number, so it is brought to -1 before the comparison.
        EXPECT_EQ(first < 0 ? -1 : first, c.first) << c.word << ": the first headword is found too";
        if (first >= 0) {
            EXPECT_EQ(PaintDictionary::FindLastEntry(*dictionary, c.word, first), c.last) << c.word;
        }
    }
    // One entry: the dictionaries window.
    Show(wiVersions, "KJV");
    EXPECT_TRUE(PaintDictionary::ProcessDictionary(form_->FindCurrentPaintClass(), "Aaron"));
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("Dict"));
    EXPECT_TRUE(form_->FindPaintClass(wiDictionaries)->ChapterText.contains("brother of Moses"));

    // Sub-entries: the item picker over the run; a line without a target passes the choice on.
    Show(wiVersions, "KJV");
    // The word is prepared to abraham, whose run of three entries is more than one target, so the
    // picker opens instead of the dictionaries window.
    EXPECT_TRUE(PaintDictionary::ProcessDictionary(form_->FindCurrentPaintClass(), "Abraham's"));
    auto *picker = static_cast<TFormSelectItem *>(Forms_Modal::Form(mfFormSelectItem));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    ASSERT_EQ(picker->SelectItem->count(), 3);
    // The index line has two spaces after its key. One separates key and text, the other stays in
    // the text, which is what mid(1) builds here.
    EXPECT_EQ(picker->SelectItem->item(1)->text(), QString("  (see also)").mid(1));
    // Row 1 has key 000000, so the choice moves on to row 2 with key 100005, note 5 of Dict, which
    // is the text about Aaron.
    picker->SelectItem->setCurrentRow(1);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("Dict"));
    EXPECT_TRUE(form_->FindPaintClass(wiDictionaries)->ChapterText.contains("brother of Moses")) << "line 2's entry";

    // Only lines without a target: nothing happens and the picker stays.
    EXPECT_TRUE(PaintDictionary::ProcessDictionary(form_->FindCurrentPaintClass(), "Zebedee"));
    ASSERT_TRUE(picker->isVisible());
    picker->SelectItem->setCurrentRow(1);
    EXPECT_TRUE(picker->isVisible());
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible()) << "Enter leaves as Exit";
    // -1 is the state without a list, so leaving by Enter forgets the run just as a choice would.
    EXPECT_EQ(picker->FirstEntry, -1);
}

TEST_F(LinkWindowTest, AHyperIndexPairAnswersForItsIndexNoteUnlessDamaged)
{
    // Loaded directly and not through FindDictionary, so the second load further down reads the
    // files again.
    std::unique_ptr<TDctCtl> dictionary = PaintDictionary::LoadDictionary("Dict", 7);
    ASSERT_NE(dictionary, nullptr);
    ASSERT_NE(dictionary->HyperIndex, nullptr);
    EXPECT_EQ(dictionary->Modules, (QStringList{"Dict", "Dict2"}));
    ASSERT_EQ(dictionary->Count(), 2);
    // An entry that points outside module 0 shows its module in brackets. The look-up below still
    // finds it by the bare word.
    EXPECT_EQ(dictionary->TextKey(1), QString("abraham  [Dict2]"));
    EXPECT_EQ(dictionary->BinaryKeys(1), 100012);
    EXPECT_EQ(PaintDictionary::LocateTextKey(*dictionary, "abraham", true), 1);
    // A count beyond the file: the pair is refused and the index note read instead.
    const QString dat = DataFolder() + "Dict00/y00007.Dat";
    QByteArray bytes = LiteTest::ReadAll(dat);
    // Byte 3 is the highest byte of the count, so 2 becomes 0x10000002, far more entries than the
    // file holds.
    bytes[3] = 0x10;
    ASSERT_TRUE(LiteTest::WriteAll(dat, bytes));
    dictionary = PaintDictionary::LoadDictionary("Dict", 7);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->HyperIndex, nullptr);
    // One entry is the index note's content; the pair had two.
    EXPECT_EQ(dictionary->Count(), 1);
    EXPECT_EQ(dictionary->TextKey(0), QString("aaron"));
    EXPECT_EQ(dictionary->Modules, QStringList{"Dict"});
}

TEST_F(LinkWindowTest, ThePickerKeepsItsListUntilAChoice)
{
    TDctCtl *dictionary = PaintDictionary::Dictionary(PaintDictionary::FindDictionary("KYVDct", 0));
    ASSERT_NE(dictionary, nullptr);
    auto *picker = static_cast<TFormSelectItem *>(Forms_Modal::CreateModalForm(mfFormSelectItem));
    ASSERT_NE(picker, nullptr);
    picker->FormInitialSelectItem(dictionary, 1, 3);
    {
        // A change of the current row is taken as the user's choice. With signals on, this line
        // would follow the entry and close the list under test.
        const QSignalBlocker quiet(picker->SelectItem);
        picker->SelectItem->setCurrentRow(0);
    }
    picker->FormInitialSelectItem(dictionary, 1, 3);
    EXPECT_EQ(picker->SelectItem->currentRow(), 0) << "the same dictionary and first entry: the list stays";
    QString module;
    // Row 0 stands for entry 1 of the dictionary, where the run begins: key 100012, so note 12 of
    // module Dict.
    EXPECT_EQ(picker->GetSelectedItem(module), 12);
    EXPECT_EQ(module, QString("Dict"));
    EXPECT_EQ(picker->DctCtl, nullptr) << "a choice forgets the dictionary";
    picker->FormInitialSelectItem(dictionary, 1, 3);
    EXPECT_EQ(picker->SelectItem->currentRow(), -1) << "rebuilt after the choice";
    // Freeing the dictionaries leaves the picker nothing to point at.
    PaintDictionary::FreeAndNilAllDictionaries();
    EXPECT_EQ(picker->DctCtl, nullptr);
    EXPECT_EQ(PaintDictionary::DictionaryCount(), 0);
    Forms_Modal::DestroyModalForm(mfFormSelectItem);
}

TEST_F(LinkWindowTest, TheLibraryButtonOpensTheSystemLibrary)
{
    // Button 2 reaches the system library without a link, so the library named by the form is
    // KYVLib and not a module on a tab.
    form_->ToolBar_ButtonClick(2);
    auto *library = static_cast<TFormLibrary *>(Forms_Modal::Form(mfFormLibrary));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->isVisible());
    EXPECT_EQ(library->CallerModuleAbr, QString("KYVLib"));
    ASSERT_EQ(library->LibraryTree->topLevelItemCount(), 1);
    // The space before the link mark in the note stays part of the shown text.
    EXPECT_EQ(library->LibraryTree->topLevelItem(0)->child(0)->text(0), QString("KJV "));
    QTest::keyClick(library, Qt::Key_Escape);
    EXPECT_FALSE(library->isVisible());
}

// No manual: a message says where it belongs; with one, the desktop's viewer
// gets its path as its one argument.
TEST_F(LinkWindowTest, TheHelpButtonOpensTheManualBesideTheProgram)
{
    QStringList started;
    // The arguments are joined with a bar, so a path split into two arguments would not equal the
    // expected text below.
    Platform::SetProgramLauncher([&started](const QString &program, const QStringList &arguments) {
        started << program + " " + arguments.join("|");
        return true;
    });
    const QString manual = SysHelp::ManualPath();
    // A manual left by an earlier run would lead to the viewer and not to the message.
    QFile::remove(manual);
    const qsizetype before = LiteTest::ShownTexts(**dialogs_).size();
    QTest::mouseClick(form_->ToolButtons[10], Qt::LeftButton);
    const QStringList shown = LiteTest::ShownTexts(**dialogs_).mid(before);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(manual)) << shown[0].toStdString();
    EXPECT_TRUE(started.isEmpty());
    // A few bytes are enough: the file has to exist, and the replaced launcher never opens it.
    ASSERT_TRUE(LiteTest::WriteAll(manual, "%PDF-1.4"));
    QTest::mouseClick(form_->ToolButtons[10], Qt::LeftButton);
    QFile::remove(manual);
    Platform::SetProgramLauncher(nullptr);
    EXPECT_EQ(started, QStringList{"xdg-open " + manual});
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), before + 1);
    // The name matches without regard to letter case and may go on after the help prefix, but a
    // name shorter than the prefix does not match.
    EXPECT_TRUE(SysHelp::IsHelpModule("kyvlitehelpEng"));
    EXPECT_FALSE(SysHelp::IsHelpModule("KyvLiteHel"));
}

TEST_F(LinkWindowTest, TheBookDialogListsATableOfContents)
{
    ASSERT_TRUE(Form_Book::ShowBook(mfFormBookProcHypertext, "Bk", 0));
    auto *book = static_cast<TFormBook *>(Forms_Modal::Form(mfFormBookProcHypertext));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->Modules, (QStringList{"Bk", "ModB"}));
    EXPECT_EQ(book->Items, (QStringList{"Part One", "Preface", "Appendix"})) << "the last line has no paragraph mark";
    // The keys stay packed here: 100012 is note 12 of module 1, which ToString below writes as
    // ModB+12.
    EXPECT_EQ(book->ModuleIndexPtrs, (QList<qint32>{0, 5, 100012}));
    EXPECT_EQ(book->ToString(), QString("Bk\nModB\n\nBk+0 <Part One>\nBk+5 <Preface>\nModB+12 <Appendix>\n"));
    EXPECT_EQ(book->LoadCount, 1);
    book->FormBookInitialize(mfFormBookProcHypertext, "Bk", 0);
    EXPECT_EQ(book->LoadCount, 1) << "the same note again is not reloaded";
    // A line without a key takes the next keyed line.
    book->BookTableOfContents->setCurrentRow(0);
    // Part One has key 0, so the choice falls to Preface, the next line with a target, and note 5
    // of Bk opens.
    book->CmdOKClick();
    EXPECT_EQ(book->BookIndexModuleAbr, QString("Bk"));
    EXPECT_EQ(book->BookChapter, 5);
    EXPECT_EQ(form_->FindCurrentModuleAbr(), QString("Bk"));
    EXPECT_TRUE(form_->FindPaintClass(wiBooks)->ChapterText.contains("The preface."));
    EXPECT_FALSE(book->isVisible());
    ASSERT_TRUE(Form_Book::ShowBook(mfFormBookProcHypertext, "Bk", 0));
    // The key of row 2 names another module, so both the module and the chapter change, and the
    // books window moves to the ModB tab.
    book->BookTableOfContents->setCurrentRow(2);
    book->CmdOKClick();
    EXPECT_EQ(book->BookIndexModuleAbr, QString("ModB"));
    EXPECT_EQ(book->BookChapter, 12);
    EXPECT_TRUE(form_->FindPaintClass(wiBooks)->ChapterText.contains("appendix of ModB"));
    ASSERT_TRUE(Form_Book::ShowBook(mfFormBookProcHypertext, "Bk", 0));
    QTest::keyClick(book, Qt::Key_Return);
    EXPECT_FALSE(book->isVisible()) << "Enter leaves as Exit";

    // An "$Index" link opens the book dialog for links.
    Show(wiVersions, "KJV");
    // Note 0 begins with the index line, so the link leads to the dialog and not to the books
    // window. The form was hidden before, not freed, so the same pointer serves.
    EXPECT_TRUE(Hypertext("see Bk 0"));
    EXPECT_TRUE(book->isVisible());
}

TEST_F(LinkWindowTest, TheLibraryDialogShowsATreeAndFollowsItsLinks)
{
    Show(wiVersions, "KJV");
    EXPECT_TRUE(Hypertext("see Lib 1"));
    auto *library = static_cast<TFormLibrary *>(Forms_Modal::Form(mfFormLibraryHypertext));
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->isVisible());
    QTreeWidget *tree = library->LibraryTree;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem *gospels = tree->topLevelItem(0);
    EXPECT_EQ(gospels->text(0), QString("Gospels"));
    // The user role holds the place of the item's link in HyperLinkStrings; -1 means that the item
    // has none.
    EXPECT_EQ(gospels->data(0, Qt::UserRole).toInt(), -1) << "a heading";
    ASSERT_EQ(gospels->childCount(), 2);
    EXPECT_EQ(gospels->child(0)->text(0), QString("Matthew "));
    EXPECT_EQ(library->HyperLinkStrings.value(gospels->child(0)->data(0, Qt::UserRole).toInt()), QString("#Matt 1:1"));
    ASSERT_EQ(gospels->child(1)->childCount(), 1);
    EXPECT_EQ(gospels->child(1)->child(0)->text(0), QString("Mark one "));
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QString("Romans ")) << "the last line has no paragraph mark";
    // Matthew, Mark one and Romans have links; the headings Gospels, Mark and Letters do not
    // count.
    EXPECT_EQ(library->HyperLinkCount, 3);
    EXPECT_EQ(Form_Library::IsLibraryLoaded("lib", 1), 0);
    tree->expandAll();
    LiteTest::SavePicture(library->grab().toImage(), "link-library-tree.png");

    EXPECT_EQ(library->LoadCount, 1);
    // Choosing a link follows it with the dialog as caller, then the dialog ends.
    const QString history = History::ToString();
    tree->setCurrentItem(gospels->child(0));
    library->CmdOKClick();
    EXPECT_FALSE(library->isVisible());
    EXPECT_EQ(form_->FindCurrentWindow(), wiHypertextXrefs);
    // One verse, Matt 1:1. Matthew is book 39 when counting from 0.
    EXPECT_EQ(form_->FindPaintClass(wiHypertextXrefs)->HyperTextVerses.mid(0, 2), (QList<int>{1, V(39, 1, 1)}));
    // Asked again for the same note: the cached tree, no rebuild.
    Show(wiVersions, "KJV");
    EXPECT_TRUE(Hypertext("see Lib 1"));
    EXPECT_TRUE(library->isVisible());
    // The load count tells a kept tree from one rebuilt with the same content, which would look
    // alike on screen.
    EXPECT_EQ(library->LoadCount, 1);
    QTest::keyClick(library, Qt::Key_Return);
    EXPECT_FALSE(library->isVisible()) << "Enter leaves as Exit";
}

TEST_F(LinkWindowTest, PicturesShowInTheViewer)
{
    Show(wiVersions, "KJV");
    EXPECT_TRUE(Hypertext("see Image 12"));
    auto *image = static_cast<TFormImage *>(Forms_Modal::Form(mfFormImage));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->isVisible());
    // The link names no version, so the picture comes from KJV, the module whose window it was
    // followed from.
    EXPECT_TRUE(image->LoadedFile.endsWith("KJV/i00012.png"));
    EXPECT_EQ(image->Picture->pixmap().size(), QSize(120, 80));
    LiteTest::SavePicture(image->grab().toImage(), "link-image-viewer.png");
    QTest::keyClick(image, Qt::Key_Escape);
    EXPECT_FALSE(image->isVisible());

    EXPECT_TRUE(Form_Image::IsImage("image"));
    EXPECT_FALSE(Form_Image::IsImage("Images"));
    auto *viewer = static_cast<TFormImage *>(Forms_Modal::CreateModalForm(mfFormImage));
    ASSERT_NE(viewer, nullptr);
    // Counted from here, the messages belong to the three direct loads and not to the link above.
    const qsizetype before = LiteTest::ShownTexts(**dialogs_).size();
    EXPECT_FALSE(viewer->LoadImage("KJV", 13)) << "the legacy format";
    EXPECT_FALSE(viewer->LoadImage("KJV", 14)) << "a damaged picture";
    const QStringList shown = LiteTest::ShownTexts(**dialogs_).mid(before);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains("i00013.Kyv")) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains("i00014.png")) << shown[1].toStdString();
    // A missing number just returns false, while a file that is there but cannot be shown is
    // reported by name.
    EXPECT_FALSE(viewer->LoadImage("KJV", 15)) << "missing: no message";
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), before + 2);
    Forms_Modal::DestroyModalForm(mfFormImage);
    // A picture that is not there: the viewer does not stay open.
    EXPECT_TRUE(Hypertext("see Image 15"));
    EXPECT_FALSE(image->isVisible());
}

} // namespace
