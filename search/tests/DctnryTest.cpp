// The dictionary window offscreen on real word indexes: finding typed text,
// paging, the one-dictionary layout, stepping into a sub-index and back, and
// the Edit button of power users.
#include "search/tests/DictionaryFixture.h"

#include "core/HelpIds.h"
#include "core/VirtualKeys.h"
#include "platform/Dialogs.h"
#include "engine/DLLCalls.h"
#include "search/ui/Dctnry.h"
#include "textwin/ui/DispImg.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformPopup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include <tuple>

namespace {

// The dictionary window asks the rest of the program for its data through hooks, and this fixture
// answers them from its own members. A test can set powerUser_ to change the kind of user and read
// request_ to see what the window stored.
class DctnryTest : public DictionaryWorldTest {
protected:
    void SetUp() override
    {
        DictionaryWorldTest::SetUp();
        if (IsSkipped())
            return;
        // These functions capture this fixture, so they are valid only while the test object
        // lives; TearDown has to remove them. Request and StoreRequest work on the same member, so
        // the window reads back what it last stored.
        Dctnry::Hooks().Request.Set([this] { return request_; });
        Dctnry::Hooks().StoreRequest.Set([this](const TDictionaryRequest &r) { request_ = r; });
        MdicformPopup::Queries.PowerUser.Set([this] { return powerUser_; });
    }
    void TearDown() override
    {
        // The window's unit is closed down first, while the hooks still lead to live members. Only
        // then are the services reset and the base fixture's world removed.
        Dctnry::FinalizationDctnry();
        Services::ResetAll();
        DictionaryWorldTest::TearDown();
    }

    // Opens the window with no particular dictionary asked for. Showing it belongs to the set-up,
    // because the page size the paging tests rely on is measured at the first showing.
    TViewDictionary *Open()
    {
        TViewDictionary *form = Dctnry::DictionaryForm(true);
        form->FormInit(ntUndefined, -1, -1, ftDictionary, 0, 0, 0);
        form->show();
        return form;
    }

    // Gives an empty string when no line is chosen, so a failed search shows up as a failed
    // comparison and not as a null pointer.
    static QString Chosen(TViewDictionary *form)
    {
        QListWidgetItem *item = form->HeadwordList()->currentItem();
        return item ? item->text() : QString();
    }

    TDictionaryRequest request_;
    bool powerUser_ = false;
};

} // namespace

TEST(DctnryPaging, FourKeysMoveThePageAndTheChosenLineTogether)
{
    using namespace VirtualKeys;
    // The page is 10 lines and the list 100, so indexes run from 0 to 99. Top and chosen line move
    // by the same step and are then each held in that range: Page Down from 95 and 97 would give
    // 105 and 107, and both become 99. Page Up from 4 and 6 likewise ends at 0 and 0.
    struct {
        int Key, Top, Selected;
        DictCtl::TDictionaryPage Expected;
    } cases[] = {
        {VK_NEXT, 0, 3, {10, 13}},  {VK_NEXT, 95, 97, {99, 99}}, {VK_NEXT, 99, 99, {99, 99}},
        {VK_PRIOR, 15, 18, {5, 8}}, {VK_PRIOR, 4, 6, {0, 0}},    {VK_DOWN, 0, 0, {1, 1}},
        {VK_DOWN, 99, 99, {99, 99}}, {VK_UP, 5, 7, {4, 6}},      {VK_UP, 0, 0, {0, 0}},
    };
    for (const auto &c : cases) {
        DictCtl::TDictionaryPage page{c.Top, c.Selected};
        EXPECT_TRUE(DictCtl::DictionaryKeyMove(c.Key, 10, 100, page)) << c.Key;
        EXPECT_EQ(page, c.Expected) << c.Key << " from " << c.Top << "," << c.Selected;
    }
    DictCtl::TDictionaryPage page{3, 4};
    // A key other than these four is reported as not handled and leaves the page as it was, so the
    // caller can pass it on.
    EXPECT_FALSE(DictCtl::DictionaryKeyMove(VK_HOME, 10, 100, page));
    EXPECT_EQ(page, (DictCtl::TDictionaryPage{3, 4}));
}

TEST_F(DctnryTest, TypedTextFindsItsLine)
{
    TStringList items;
    items.SetLines({"Aaron", "Abel", "Cain", "Zion"});
    // In a sorted list the result is the first line not before the text, ignoring case. "aaz"
    // comes after Aaron and before Abel, so it gives 1, and "zz" lies past the end and gives the
    // last line, 3. In an unsorted list the text may stand inside a line, as "bel" in Abel, and -1
    // means not found.
    struct {
        const char *Text;
        bool Sorted;
        int Expected;
    } cases[] = {{"aa", true, 0}, {"Aardvark", true, 0}, {"aaz", true, 1}, {"cain", true, 2},
                 {"zz", true, 3}, {"bel", false, 1},     {"xyz", false, -1}};
    for (const auto &c : cases)
        EXPECT_EQ(DictCtl::DictionaryFindText(items, c.Sorted, c.Text, TPC, 0), c.Expected) << c.Text;
}

TEST_F(DctnryTest, OneDictionaryFillsTheWindowAndFindsLove)
{
    CreateWordSet("OTW", false);
    TViewDictionary *form = Open();
    ASSERT_TRUE(form->isVisible());
    // With a single dictionary there is nothing to choose from, so the list of dictionaries is
    // hidden and the headwords take over its room.
    EXPECT_TRUE(form->DictionaryList()->isHidden());
    EXPECT_EQ(form->windowTitle(), "OTW - OTW words");
    EXPECT_GT(form->HeadwordList()->height(), 195);
    EXPECT_EQ(form->ScrollBar()->height(), form->HeadwordList()->height());
    EXPECT_TRUE(form->Dictionary().DictionarySorted);

    // Setting the edit text triggers the search just as typing does; no key or button is needed.
    form->EntryBox()->setEditText("love");
    EXPECT_EQ(Chosen(form), "love");
    EXPECT_EQ(form->HeadwordList()->currentRow(), 0); // the chosen line heads the page
    EXPECT_TRUE(form->OKButton()->isEnabled());
    const int love = form->Dictionary().DictionaryItemIndex;
    // The bar shows the index of the chosen line, not of the top line. The two agree here only
    // because the line found heads the page.
    EXPECT_EQ(form->ScrollBar()->value(), love);
    EXPECT_EQ(form->ScrollBar()->maximum(), form->Dictionary().Items->Count() - 1);
    const int rows = form->HeadwordList()->count();
    // The list may hold one line more than a page.
    EXPECT_LE(rows, form->Dictionary().DictionaryItemsWindowSize + 1);

    QDir().mkpath(QString::fromLocal8Bit(qgetenv("KYV_BINARY_DIR")) + "/pictures");
    // The picture is only for looking at; no check reads it.
    form->grab().save(QString::fromLocal8Bit(qgetenv("KYV_BINARY_DIR")) + "/pictures/DictionaryLove.png");

    // Page Down keeps the chosen line on its row; the last page stops at the last line.
    ASSERT_TRUE(form->ItemsKey(VirtualKeys::VK_NEXT));
    // The chosen line was on row 0 and stays there, so the top moves by exactly one page from the
    // line of "love".
    EXPECT_EQ(form->Dictionary().DictionaryTopIndex, love + form->Dictionary().DictionaryItemsWindowSize);
    EXPECT_EQ(form->HeadwordList()->currentRow(), 0);
    // At its maximum the bar stands on the last line, index Count - 1, and a further page down has
    // nowhere to go.
    form->ScrollBar()->setValue(form->ScrollBar()->maximum());
    ASSERT_TRUE(form->ItemsKey(VirtualKeys::VK_NEXT));
    EXPECT_EQ(form->Dictionary().DictionaryTopIndex, form->Dictionary().Items->Count() - 1);
    // 120 is one notch of the wheel away from the user, which moves the list back by one line.
    form->Wheel(120);
    EXPECT_EQ(form->Dictionary().DictionaryTopIndex, form->Dictionary().Items->Count() - 2);

    // A basic user sees no Edit button.
    EXPECT_FALSE(form->EditButton()->isVisible());
}

TEST_F(DctnryTest, TheScrollBarsPageCodesPageLikeTheKeysAndItsThumbMovesTheList)
{
    CreateWordSet("OTW", false);
    TViewDictionary *form = Open();
    form->EntryBox()->setEditText("love");
    ASSERT_EQ(Chosen(form), "love");
    const int love = form->Dictionary().DictionaryTopIndex;
    const int page = form->Dictionary().DictionaryItemsWindowSize;
    ASSERT_GT(page, 3) << "a page is measured on the window's first showing";
    // Row 3 makes the top line and the chosen line differ, so the checks below can tell which of
    // them moved. It needs a page of more than three lines, hence the check before it.
    form->HeadwordList()->setCurrentRow(3);
    const QString third = Chosen(form);
    QScrollBar *bar = form->ScrollBar();

    // A page down on the bar: the window and the chosen line move a page
    // together, the line keeping its row.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Dictionary().DictionaryTopIndex, love + page);
    EXPECT_EQ(form->HeadwordList()->currentRow(), 3);
    EXPECT_EQ(form->Dictionary().DictionaryItemIndex, love + 3 + page);
    // The bar again follows the chosen line: three rows below the old top, plus one page.
    EXPECT_EQ(bar->value(), love + 3 + page);
    // A page up undoes the page down exactly, because neither move reached an end of the list.
    bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Dictionary().DictionaryTopIndex, love);
    EXPECT_EQ(Chosen(form), third);

    // The thumb dragged to a position: that line heads the page, chosen.
    bar->setSliderDown(true);
    bar->setSliderPosition(100);
    bar->setSliderDown(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Dictionary().DictionaryTopIndex, 100);
    EXPECT_EQ(form->HeadwordList()->currentRow(), 0);
    EXPECT_EQ(form->Dictionary().DictionaryItemIndex, 100);
    EXPECT_EQ(Chosen(form), form->Dictionary().Items->Strings(100));

    // A page down on the last page stops at the last line.
    bar->setValue(bar->maximum());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Dictionary().DictionaryTopIndex, form->Dictionary().Items->Count() - 1);
    // The flag makes the window ignore the bar while it is set. It has to be down again once
    // paging is over, or later moves of the bar would go unheard.
    EXPECT_FALSE(form->Dictionary().DictionaryScrollBarIgnoreInterrupt);
}

TEST_F(DctnryTest, ExitStepsBackFromASubIndexAndThenCloses)
{
    const TNotePtr sub = CreateTextSet("SUB");
    // An index line is a note number and a headword. Number 5 leads to a note that itself begins
    // with $Index, and this makes "Greek words for love" a way into a sub-index rather than to an
    // entry.
    WriteNote(sub, 0, {"$Index", "00001 Aaron", "00005 Greek words for love", "00002 lamb"});
    WriteNote(sub, 5, {"$Index", "00003 agape", "00004 philia"});
    WriteNote(CreateTextSet("SND"), 0, {"$Index", "00001 zion"});
    ASSERT_GE(DictCtl::LoadDictionary("SUB", 5, false, true), 0);
    powerUser_ = true;

    TViewDictionary *form = Open();
    EXPECT_FALSE(form->DictionaryList()->isHidden());
    // Row 1 is SUB. Selecting the row in code is followed by a direct call of the click handler,
    // which brings up that dictionary.
    form->DictionaryList()->setCurrentRow(1); // "SND" sorts first
    form->DictionariesClick(true);
    EXPECT_TRUE(form->EditButton()->isVisible());
    EXPECT_TRUE(form->EditButton()->isEnabled()); // a text note set

    form->EntryBox()->setEditText("greek");
    ASSERT_EQ(Chosen(form), "Greek words for love");
    // The chosen line leads to another index, so OK stays in the window and puts the old position
    // on the history: the depth goes from 1 to 2.
    form->CmdOKClick();
    EXPECT_EQ(form->HistoryDepth(), 2);
    EXPECT_EQ(form->ShownNoteNmbr(), 5);
    // The sub-index is positioned on the typed text like any index.
    ASSERT_EQ(form->Dictionary().Items->Count(), 2);
    EXPECT_EQ(form->Dictionary().Items->Strings(0), "agape");
    // The text is still "greek", which sorts after "agape" and before "philia", so the search
    // settles on "philia".
    EXPECT_EQ(Chosen(form), "philia");

    // With more than one level in the history, Exit goes back a level and restores the note and
    // the chosen line. At depth 1 the next Exit closes the window.
    form->CmdExitClick();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->HistoryDepth(), 1);
    EXPECT_EQ(form->ShownNoteNmbr(), 0);
    EXPECT_EQ(Chosen(form), "Greek words for love");
    EXPECT_EQ(form->DictionaryList()->count(), 2); // every dictionary again

    form->CmdExitClick();
    EXPECT_FALSE(form->isVisible());
    // After the window closes, the stored request names no note type.
    EXPECT_EQ(request_.NoteType, ntUndefined);
}

TEST_F(DctnryTest, HelpNamesTheMapsTopicForTheMainWindowsMapsIndex)
{
    const TNotePtr otw = CreateWordSet("OTW", false);
    TNotePtr maps = -1;
    // The hook sees maps by reference. While maps is -1 it answers no for every real dictionary,
    // and setting it to otw below changes the answer without installing the hook again.
    Dctnry::Hooks().IsMapsIndex.Set(
        [&](TNoteType type, TNotePtr ptr, int nmbr) { return type == TPC && ptr == maps && nmbr == 0; });
    TViewDictionary *form = Open();
    EXPECT_EQ(form->HelpTopic(), Msgs::HelpViewDictionary);
    maps = otw;
    // The topic is worked out anew at each request, so the window need not be reopened after the
    // change.
    EXPECT_EQ(form->HelpTopic(), Msgs::HelpViewMapsCharts);
    // The hook still counts OTW as the maps index, yet a window set up as the library gives the
    // library's own topic.
    form->FormInit(ntUndefined, -1, -1, ftLibrary, 0, 0, 0);
    EXPECT_EQ(form->HelpTopic(), Msgs::HelpLibrary);
}

namespace DctnryTestUnit {

// The windows the text-window layer made, as (kind, note pointer, note).
QList<std::tuple<int, TNotePtr, int>> OpenedWindows()
{
    QList<std::tuple<int, TNotePtr, int>> out;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i))
            out.append({int(child->FormId), child->NotePtr, child->GetNoteNmbr()});
    return out;
}

// The first window is taken each time because the list shrinks as windows leave it; an index
// counting up would pass over some. A window is taken off the list before its frame is deleted, so
// the list never holds a dead one. The last call carries out deletions put off to the event loop,
// which does not run by itself in a test.
void CloseOpenedWindows()
{
    while (MdiCTL::GetChildCount() > 0) {
        TMdiChild *child = MdiCTL::GetChildren(0);
        MdiCTL::DeleteChild(child->Frame());
        delete child->Frame();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace DctnryTestUnit

TEST_F(DctnryTest, OKOpensTheEntryInANoteOrAVerseWindow)
{
    using namespace DctnryTestUnit;
    const TNotePtr otw = CreateWordSet("OTW", false);
    Platform::TScopedScriptedDialogs dialogs;
    // Starts from an empty list of windows, so that the checks see only what OK opened. The
    // application mode set in the next line stays in force until it is reset at the end of the
    // test.
    MdiCTL::ClearMdiCTL();
    MdiCTL::SetMdiApplication(false);
    TViewDictionary *form = Open();

    // "love" is entry note 1 of the dictionary itself: a note window.
    form->EntryBox()->setEditText("love");
    ASSERT_EQ(Chosen(form), "love");
    form->CmdOKClick();
    EXPECT_FALSE(form->isVisible()) << "the window gives way to the entry";
    EXPECT_EQ(OpenedWindows(), (QList<std::tuple<int, TNotePtr, int>>{{int(ctNTS), otw, 1}}));
    CloseOpenedWindows();

    // "beginning" points at a King James verse (slot 1): a verse list window
    // of that verse.
    form->show();
    form->EntryBox()->setEditText("beginning");
    ASSERT_EQ(Chosen(form), "beginning");
    form->CmdOKClick();
    const auto opened = OpenedWindows();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(std::get<0>(opened[0]), int(ctXRF));
    EXPECT_EQ(std::get<1>(opened[0]), 0) << "the King James module";
    TMdiChild *verses = MdiCTL::GetChildren(0);
    ASSERT_GE(verses->VerseList.size(), 2);
    // The first verse stands at index 1, which is why the list must have at least two entries. The
    // expected verse comes from the fixture's word table, read with the same flag that the set was
    // made with.
    EXPECT_EQ(verses->VerseList[1], DictionaryFixtureWords(false).value("beginning"));
    CloseOpenedWindows();
    MdiCTL::ResetMdiApplication();
}

TEST_F(DctnryTest, OKOpensAPictureOfAnImageModuleInAnImageWindow)
{
    using namespace DctnryTestUnit;
    const TNotePtr pictures = CreateTextSet("PIC", mcImages);
    const TNotePtr maps = CreateTextSet("MAPS");
    // The line "$Index 1 PIC" ties slot 1 to the picture module. In 100007 the leading 1 is that
    // slot and the last five digits are the note, so Jerusalem is picture 7 of PIC, while the word
    // itself stands in MAPS.
    WriteNote(maps, 0, {"$Index", "$Index 1 PIC", "100007 Jerusalem", "100009 Nineveh"});
    QString picture;
    // The engine names the file in which it will look for picture 7. The folder is made first,
    // because saving an image does not create it.
    ASSERT_TRUE(DLLCalls::NotePath(IMG, pictures, 7, picture));
    QDir().mkpath(QFileInfo(picture).path());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // The format is given outright, so it does not depend on the ending of the file name.
    ASSERT_TRUE(image.save(picture, "PNG")) << picture.toStdString();
    Platform::TScopedScriptedDialogs dialogs;
    MdiCTL::ClearMdiCTL();
    MdiCTL::SetMdiApplication(false);
    TViewDictionary *form = Open();

    form->EntryBox()->setEditText("jerusalem");
    ASSERT_EQ(Chosen(form), "Jerusalem");
    form->CmdOKClick();
    EXPECT_FALSE(form->isVisible()) << "the window gives way to the picture";
    // The window belongs to PIC, the module the slot leads to, and not to MAPS, where the word was
    // found.
    EXPECT_EQ(OpenedWindows(), (QList<std::tuple<int, TNotePtr, int>>{{int(ctIMG), pictures, 7}}));
    ASSERT_EQ(MdiCTL::GetChildCount(), 1);
    TMdiChild *shown = MdiCTL::GetChildren(0);
    EXPECT_TRUE(shown->CreatedFromDictionary);
    TImageView *view = DispImg::ImageViewOf(shown);
    ASSERT_NE(view, nullptr);
    // The size matches the 40 by 30 image written above, which shows that the file was really
    // loaded and not just a window opened for it.
    EXPECT_EQ(view->Image().size(), QSize(40, 30));
    EXPECT_TRUE((*dialogs).Shown().isEmpty());
    CloseOpenedWindows();
    MdiCTL::ResetMdiApplication();
}
