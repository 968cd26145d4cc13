// A text window's keys, mouse and caption, with King James passage windows
// in the test main window: window keys (Ctrl+F4, Enter, Tab), keys with open
// picture windows, clicks and double clicks, lookup keys of words, and the
// caption's marks; the double click's own lookup through a topic module's
// word index and its verse-number path into the default note set.
#include "core/CommonMarkup.h"
#include "textwin/tests/KjvNoteSetFixture.h"
#include "textwin/tests/TestPictures.h"

#include "core/NeighbourServices.h"
#include "platform/Dialogs.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/MdicformLayout.h"
#include "textwin/ui/RichBox.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace MdicformKeysTestUnit {

namespace {

constexpr int John3v16 = 26137;
constexpr int Psalm23v1 = 14237;

// The developer's marks in captions, on or off for one test.
class TDeveloperMode {
public:
    explicit TDeveloperMode(bool on) : saved_(KyvTypes::DeveloperMarkerFlg) { KyvTypes::DeveloperMarkerFlg = on; }
    ~TDeveloperMode() { KyvTypes::DeveloperMarkerFlg = saved_; }

private:
    bool saved_;
};

void SendKey(QWidget *target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers);
    QCoreApplication::sendEvent(target, &release);
}

// The middle of the first token on screen whose text begins with Word; an
// invalid point when the box shows none.
QPoint PointOfWord(TRichBox *box, const QString &word)
{
    const int top = box->TokenControl(box->GetTokenControlDisplayPtr()).Location.y();
    for (int t = box->GetTokenControlDisplayPtr(); t <= box->HighTokenControl(); ++t)
        if (box->TokenText(t).startsWith(word)) {
            const TTokenControl &token = box->TokenControl(t);
            const QPoint at(token.Location.x() + token.TextSize.x() / 2,
                            token.Location.y() - top + token.TextSize.y() / 2);
            return box->rect().contains(at) ? at : QPoint(-1, -1);
        }
    return QPoint(-1, -1);
}

void Click(TRichBox *box, QPoint at, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent press(type, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
}

// A passage window on Verse, kept in Made for the fixture to close, with
// room for a few verses on screen in either window mode.
TMdiChild *OpenKjvPassage(int Verse, QList<QPointer<TMdiChild>> &Made)
{
    TMdiChild *child = MdiCTL::TB_Text(nullptr, Verse, 0, {}, {});
    if (!child)
        return nullptr;
    Made.append(child);
    child->Frame()->resize(640, 480);
    return child;
}

} // namespace

class MdicformKeysTest : public KjvWindowFixture {
protected:
    void SetUp() override
    {
        KjvWindowFixture::SetUp();
    }

    TMdiChild *Open(int verse) { return OpenKjvPassage(verse, made); }

    // A picture window over the one picture of a picture module.
    TMdiChild *OpenPicture()
    {
        if (pictures < 0) {
            pictures = engine.AddBible(QStringLiteral("PICA"), mcImages,
                                       KyvTest::ScratchDir(QStringLiteral("keys-pictures")) + QLatin1Char('/'));
            TestPictures::WriteModulePicture(pictures, 1, TestPictures::Picture(120, 90));
        }
        TMdiChild *picture = Make(ctIMG, 1, IMG, pictures);
        EXPECT_EQ(picture->FormCaption, QStringLiteral("1 (PICA)")) << "the picture is shown";
        return picture;
    }

    TNotePtr pictures = -1;

    // The lookups since the last call: with the King James module alone no
    // dictionary is installed, and each word looked up is answered with the
    // notice that says how to add one.
    int NewLookups()
    {
        int notices = 0;
        for (const Platform::TDialogRequest &request : dialogs->Shown())
            notices += request.Text == MdicformKeys::NoDictionaryText();
        const int fresh = notices - lookupsSeen;
        lookupsSeen = notices;
        return fresh;
    }

    int lookupsSeen = 0;
};

TEST(MdicformLookupKeys, StrongsNumbersBecomeLookupKeys)
{
    const struct {
        const char *word, *key;
    } cases[] = {
        {"g3056", "3056"}, {"G3056", "3056"}, {"h430", "0430"}, {"H0430", "0430"},
        {"x12", "x12"},    {"G12a", "G12a"},  {"G", "G"},       {"love", "love"},
        {"H", "H"},        {"", ""},
    };
    for (const auto &c : cases) {
        const QString word = QString::fromLatin1(c.word);
        EXPECT_EQ(Common::ProcessGreekHebrewLookup(word), QString::fromLatin1(c.key)) << c.word;
        EXPECT_EQ(Common::IsGreekHebrewLookup(word), word != QString::fromLatin1(c.key)) << c.word;
    }
}

TEST_P(MdicformKeysTest, CtrlF4StepsBackThroughTheHistoryAndClosesAWindowWithoutOne)
{
    QPointer<TMdiChild> child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    DispNote::DispNote_PushItem(child);
    ASSERT_EQ(Open(Psalm23v1), child.data()) << "the passage window is reused";
    ASSERT_GT(child->State.size(), 1);
    PassCloseDelay();

    SendKey(child->MWPBox, Qt::Key_F4, Qt::ControlModifier);
    ASSERT_FALSE(child.isNull());
    EXPECT_TRUE(MdiCTL::IsMdiChild(child)) << "with history the window stays";
    EXPECT_EQ(child->GetNoteNmbr(), John3v16);

    child->State = {TState()};
    SendKey(child->MWPBox, Qt::Key_F4, Qt::ControlModifier);
    FlushDeletes();
    EXPECT_TRUE(child.isNull()) << "without history Ctrl+F4 closes the window";
}

TEST_P(MdicformKeysTest, EnterOnAWordLooksItUpAndOnNoWordDoesNothing)
{
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    TRichBox *box = child->MWPBox;
    const QPoint already = PointOfWord(box, QStringLiteral("already"));
    ASSERT_GE(already.x(), 0);
    Click(box, already);
    EXPECT_EQ(NewLookups(), 0) << "one click looks nothing up while hypertext needs a double click";
    ASSERT_EQ(box->GetWordAtCaret(false), QStringLiteral("already"));
    SendKey(box, Qt::Key_Return);
    EXPECT_EQ(NewLookups(), 1);

    // Past the end of the last line on screen there is no word.
    Click(box, QPoint(box->width() - 4, box->height() - 4));
    ASSERT_TRUE(box->GetWordAtCaret(false).trimmed().isEmpty());
    SendKey(box, Qt::Key_Return);
    EXPECT_EQ(NewLookups(), 0);
}

TEST_P(MdicformKeysTest, TabFromTheLastWindowActivatesTheFirst)
{
    host->NewWindowFlg = true;
    TMdiChild *a = Open(John3v16);
    TMdiChild *b = Open(Psalm23v1);
    TMdiChild *c = Open(John3v16 + 1);
    ASSERT_TRUE(a && b && c && a != b && b != c);
    ASSERT_EQ(MdiCTL::GetActiveChild(), c);
    SendKey(c->MWPBox, Qt::Key_Tab);
    EXPECT_EQ(MdiCTL::GetActiveChild(), a) << "the least recently active window comes next";
    int key = VirtualKeys::VK_TAB;
    MdicformKeys::FormKeyDown(a, nullptr, key, TShiftState{ssShift});
    EXPECT_EQ(MdiCTL::GetActiveChild(), c) << "Shift+Tab goes back";
    EXPECT_EQ(key, 0);
}

// An open picture takes the window's keys; with two pictures open they used
// to hand a key to each other without end. Escape (Ctrl+F4) closes a picture
// window, so the window that took it is the one that is gone.
TEST_P(MdicformKeysTest, WithTwoPictureWindowsAKeyChangesHandsAtMostOnce)
{
    TMdiChild *passage = Open(John3v16);
    QPointer<TMdiChild> first = OpenPicture();
    QPointer<TMdiChild> second = OpenPicture();
    ASSERT_TRUE(passage && first && second);
    PassCloseDelay();
    const int verse = passage->GetNoteNmbr();
    SendKey(passage->MWPBox, Qt::Key_F4, Qt::ControlModifier);
    FlushDeletes();
    EXPECT_EQ(int(first.isNull()) + int(second.isNull()), 1) << "one picture window takes it";
    EXPECT_TRUE(MdiCTL::IsMdiChild(passage)) << "the passage window leaves the key to the picture";
    EXPECT_EQ(passage->GetNoteNmbr(), verse);

    QPointer<TMdiChild> left = first ? first : second;
    QPointer<TMdiChild> third = OpenPicture();
    ASSERT_TRUE(left && third);
    PassCloseDelay();
    int key = VirtualKeys::VK_ESCAPE;
    MdicformKeys::FormKeyDown(left, nullptr, key, TShiftState{});
    FlushDeletes();
    EXPECT_TRUE(left.isNull()) << "a picture window takes its own keys";
    EXPECT_FALSE(third.isNull()) << "a picture window hands no key on";

    SendKey(third, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(third.isNull()) << "a key sent to the picture window itself";
    EXPECT_TRUE(MdiCTL::IsMdiChild(passage));
}

TEST_P(MdicformKeysTest, AClickPutsTheVerseInTheCaptionAndWithoutDoubleClicksActsAsOne)
{
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    TRichBox *box = child->MWPBox;
    const QPoint already = PointOfWord(box, QStringLiteral("already"));
    ASSERT_GE(already.x(), 0);
    Click(box, already);
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("3:18"))) << child->FormCaption.toStdString();
    EXPECT_EQ(child->GetNoteNmbr(), John3v16 + 2);
    EXPECT_EQ(NewLookups(), 0);

    Click(box, already, QEvent::MouseButtonDblClick);
    EXPECT_EQ(box->GetWordAtCaret(false), QStringLiteral("already"));
    EXPECT_EQ(NewLookups(), 1) << "a double click looks the word up";

    MdicformKeys::Hooks.DoubleClickFlg.Set([] { return false; });
    Click(box, already);
    EXPECT_EQ(NewLookups(), 1) << "one click acts as a double click";

    // A right click opens the menu and looks nothing up.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(already), QPointF(box->mapToGlobal(already)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(already), QPointF(box->mapToGlobal(already)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
    EXPECT_EQ(NewLookups(), 0);
}

TEST_P(MdicformKeysTest, CaptionsShowSynchronisationScreenReaderMarksAndTheZOrder)
{
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    {
        TDeveloperMode developer(false);
        child->SetSyncScrolling(true);
        child->FormCaptionSet(QStringLiteral("  KJV John 3 "));
        EXPECT_EQ(child->FormCaption, "KJV John 3") << "kept without its blanks";
        EXPECT_EQ(child->windowTitle(), "KJV John 3 Sync Scroll");
        child->SetSyncScrolling(false);
        child->FormCaptionSet(QStringLiteral("KJV John 3"));
        EXPECT_EQ(child->windowTitle(), "KJV John 3~");

        Services::ShellQueries.IsScreenReader.Set([] { return true; });
        const struct {
            TDataBaseOptions options;
            const char *title;
        } cases[] = {
            {TDataBaseOptions{dbStrongs, dbFootNotes}, "KJV John 3~ \u00AB[#] [{}]\u00BB"},
            {TDataBaseOptions{dbFootNotes, dbVariants}, "KJV John 3~ \u00AB[{}] [|]\u00BB"},
            {TDataBaseOptions{dbStrongs, dbFootNotes, dbVariants}, "KJV John 3~ \u00AB[#] [{}] [|]\u00BB"},
            {TDataBaseOptions{}, "KJV John 3~"},
        };
        for (const auto &c : cases) {
            child->Options = c.options;
            child->FormCaptionSet(QStringLiteral("KJV John 3"));
            EXPECT_EQ(child->windowTitle(), QString::fromUtf8(c.title));
        }
        QString result;
        MdicformLayout::FormCaptionSetScreenReader(child, QStringLiteral("KJV John 3 \u00ABold\u00BB"), result);
        EXPECT_EQ(result, "KJV John 3") << "earlier marks go";
        Services::ShellQueries.IsScreenReader.Reset();
    }
    TDeveloperMode developer(true);
    child->FormCaptionSet(QStringLiteral("KJV John 3"));
    EXPECT_EQ(child->windowTitle(), QStringLiteral("KJV John 3~ ZOrder=") + QString::number(child->ChildZOrder));
    EXPECT_EQ(child->FormCaption, "KJV John 3");
}

TEST_P(MdicformKeysTest, OnlyBibleAndLexiconModulesOutsideSearchWindowsShowTheMark)
{
    TDeveloperMode developer(false);
    const struct {
        TChildType kind;
        TNoteType noteType;
        bool mark;
    } cases[] = {
        {ctVSN, VSN, true}, {ctXRF, VSN, true}, {ctSCH, VSN, false}, {ctNTS, GRK, true},
        {ctNTS, HEB, true}, {ctNTS, NTS, true}, {ctNTS, TPC, false}, {ctIMG, ntUndefined, false},
    };
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    for (const auto &c : cases) {
        child->FormId = c.kind;
        child->NoteType = c.noteType;
        MdicformLayout::FormCaptionSet(child, QStringLiteral("T"));
        EXPECT_EQ(child->windowTitle(), c.mark ? "T~" : "T") << int(c.kind) << ' ' << int(c.noteType);
    }
    child->FormId = ctVSN;
    child->NoteType = VSN;
}

// The double click's own routines over note sets the engine writes.
class MdicformLookupTest : public KjvNoteSetFixture {
protected:
    TMdiChild *Open(int verse) { return OpenKjvPassage(verse, made); }
    static QList<TMdiChild *> NotesWindows()
    {
        QList<TMdiChild *> list;
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->IsLive() && child->FormId == ctNTS)
                list << child;
        return list;
    }
};

// Without a default dictionary a word is found through the word index of
// topic module 0; the entry opens in a notes window, which the next lookup
// reuses while new windows are off. A word without an entry opens nothing.
TEST_P(MdicformLookupTest, ADoubleClickedWordOpensItsEntryThroughTheWordIndex)
{
    ASSERT_LT(BibleFil::BibleCtl->DefaultDictionary(), 0);
    const TNotePtr topics = CreateSet(QStringLiteral("Topics"), mcTopics);
    ASSERT_EQ(topics, 0) << "the word index is topic module 0's";
    Write(TPC, topics, 23000,
          {QStringLiteral("Word index"), QStringLiteral("a \\\\100500\\\\"), QStringLiteral("b \\\\100501\\\\")});
    Write(TPC, topics, 500, {QStringLiteral("already \\\\17\\\\")});
    Write(TPC, topics, 501, {QStringLiteral("believeth \\\\18\\\\")});
    Write(TPC, topics, 17, {QStringLiteral("Already: before this time.")});
    Write(TPC, topics, 18, {QStringLiteral("Believe: to trust.")});
    host->NewWindowFlg = false;
    TMdiChild *passage = Open(John3v16);
    ASSERT_NE(passage, nullptr);

    const QPoint already = PointOfWord(passage->MWPBox, QStringLiteral("already"));
    ASSERT_GE(already.x(), 0);
    Click(passage->MWPBox, already, QEvent::MouseButtonDblClick);
    QList<TMdiChild *> notes = NotesWindows();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]->NoteType, TPC);
    EXPECT_EQ(notes[0]->NotePtr, topics);
    EXPECT_EQ(notes[0]->GetNoteNmbr(), 17);

    const QPoint believeth = PointOfWord(passage->MWPBox, QStringLiteral("believeth"));
    ASSERT_GE(believeth.x(), 0);
    Click(passage->MWPBox, believeth, QEvent::MouseButtonDblClick);
    ASSERT_EQ(NotesWindows(), notes) << "the notes window is reused";
    EXPECT_EQ(notes[0]->GetNoteNmbr(), 18);
    EXPECT_GE(notes[0]->State.size(), 2) << "the entry before stays in its history";

    const QPoint world = PointOfWord(passage->MWPBox, QStringLiteral("world"));
    ASSERT_GE(world.x(), 0);
    Click(passage->MWPBox, world, QEvent::MouseButtonDblClick);
    EXPECT_EQ(NotesWindows(), notes);
    EXPECT_EQ(notes[0]->GetNoteNmbr(), 18) << "no entry: nothing changes";
}

// Without any dictionary a double-clicked word says so, and how to add one,
// instead of doing nothing.
TEST_P(MdicformLookupTest, ADoubleClickedWordWithoutADictionarySaysHowToAddOne)
{
    ASSERT_LT(BibleFil::BibleCtl->DefaultDictionary(), 0);
    TMdiChild *passage = Open(John3v16);
    ASSERT_NE(passage, nullptr);
    Platform::TScopedScriptedDialogs dialogs;
    const QPoint world = PointOfWord(passage->MWPBox, QStringLiteral("world"));
    ASSERT_GE(world.x(), 0);
    Click(passage->MWPBox, world, QEvent::MouseButtonDblClick);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, MdicformKeys::NoDictionaryText());
    EXPECT_TRUE(dialogs->Shown()[0].Text.startsWith(QStringLiteral("No dictionary is installed")));
    EXPECT_TRUE(NotesWindows().isEmpty());
    // With a dictionary, a word it lacks opens nothing and says nothing.
    CreateSet(QStringLiteral("Topics"), mcTopics);
    Click(passage->MWPBox, world, QEvent::MouseButtonDblClick);
    EXPECT_EQ(dialogs->Shown().size(), 1);
}

// A copy to a handheld device registers the dictionary it merged for the
// device; merged from no dictionary, that set is its index's heading alone
// and the message still says how to add a dictionary. Once it holds entries
// it is a dictionary like any other.
TEST_P(MdicformLookupTest, AnEmptyMergedDeviceDictionaryIsNoDictionary)
{
    ASSERT_LT(BibleFil::BibleCtl->DefaultDictionary(), 0);
    const TNotePtr device = CreateSet(QStringLiteral("KYVDct"), mcDictionary);
    ASSERT_EQ(device, 0);
    Write(TPC, device, 0, {QStringLiteral("$Index")});
    TMdiChild *passage = Open(John3v16);
    ASSERT_NE(passage, nullptr);
    Platform::TScopedScriptedDialogs dialogs;
    const QPoint world = PointOfWord(passage->MWPBox, QStringLiteral("world"));
    ASSERT_GE(world.x(), 0);
    Click(passage->MWPBox, world, QEvent::MouseButtonDblClick);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, MdicformKeys::NoDictionaryText());

    Write(TPC, device, 0, {QStringLiteral("$Index"), QStringLiteral("abide  [Easton] \\\\100500\\\\")});
    Click(passage->MWPBox, world, QEvent::MouseButtonDblClick);
    EXPECT_EQ(dialogs->Shown().size(), 1) << "a merged dictionary with entries is a dictionary";
}

// A double click on a verse number opens the default note set at that
// verse: its note when there is one, else the editor on the set's text.
TEST_P(MdicformLookupTest, ADoubleClickOnAVerseNumberOpensTheDefaultNoteSetThere)
{
    const TNotePtr set = CreateSet(QStringLiteral("Com"), mcNotes);
    BibleFil::BibleCtl->ReplaceDefaultNote(NTS, set, 0);
    BibleFil::BibleCtl->EndAccess();
    ASSERT_EQ(BibleFil::BibleCtl->GetModuleDefault(NTS), set);
    QList<QPair<TNotePtr, int>> edited;
    MdiChildHooks::Display.BasicEditorFormInit.Set(
        [&](QObject *, TNoteType noteType, TNotePtr notePtr, int noteNmbr, const QString &, const QString &, int, int,
            TEditorSource) -> QObject * {
            EXPECT_EQ(noteType, NTS);
            edited << qMakePair(notePtr, noteNmbr);
            return nullptr;
        });
    TMdiChild *passage = Open(John3v16);
    ASSERT_NE(passage, nullptr);
    const QPoint eighteen = PointOfWord(passage->MWPBox, QStringLiteral("18"));
    ASSERT_GE(eighteen.x(), 0);

    Click(passage->MWPBox, eighteen, QEvent::MouseButtonDblClick);
    EXPECT_EQ(edited, (QList<QPair<TNotePtr, int>>{{set, John3v16 + 2}})) << "no note yet: the editor opens";
    EXPECT_TRUE(NotesWindows().isEmpty());

    Write(NTS, set, John3v16 + 2, {QStringLiteral("A note on John 3:18.")});
    edited.clear();
    Click(passage->MWPBox, eighteen, QEvent::MouseButtonDblClick);
    EXPECT_TRUE(edited.isEmpty());
    const QList<TMdiChild *> notes = NotesWindows();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]->NoteType, NTS);
    EXPECT_EQ(notes[0]->NotePtr, set);
    EXPECT_EQ(notes[0]->GetNoteNmbr(), John3v16 + 2);
    MdiChildHooks::Display.BasicEditorFormInit.Reset();
}

// A Strong's number double-clicked in a commentary note goes to the lexicon
// of the note's Testament: the note's verse decides where the bare number
// points, not the window's module.
TEST_P(MdicformLookupTest, AStrongsNumberInACommentaryNoteGoesToTheLexiconOfItsTestament)
{
    const TNotePtr greek = CreateSet(QStringLiteral("GrkLex"), mcGreek);
    const TNotePtr hebrew = CreateSet(QStringLiteral("HebLex"), mcHebrew);
    BibleFil::BibleCtl->ReplaceDefaultNote(GRK, greek, 0);
    BibleFil::BibleCtl->ReplaceDefaultNote(HEB, hebrew, 0);
    BibleFil::BibleCtl->EndAccess();
    Write(GRK, greek, 26, {QStringLiteral("Agape: love.")});
    Write(HEB, hebrew, 26, {QStringLiteral("Ahab: brother of a father.")});
    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    Write(NTS, com, John3v16, {QStringLiteral("God so loved (G26) the world.")});
    Write(NTS, com, Psalm23v1, {QStringLiteral("The shepherd (H26) of Israel.")});
    host->NewWindowFlg = true;
    const struct {
        int verse;
        TNoteType lexicon;
        TNotePtr module;
    } cases[] = {{John3v16, GRK, greek}, {Psalm23v1, HEB, hebrew}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.verse);
        TMdiChild *notes = MdiCTL::TB_Note(nullptr, QString(), NTS, com, c.verse, QString(), false);
        ASSERT_NE(notes, nullptr);
        ASSERT_EQ(notes->GetNoteNmbr(), c.verse);
        const QList<TMdiChild *> before = NotesWindows();
        ASSERT_TRUE(MdicformKeys::LookupWord(notes, QStringLiteral("26")));
        QList<TMdiChild *> opened;
        for (TMdiChild *child : NotesWindows())
            if (!before.contains(child))
                opened << child;
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0]->NoteType, c.lexicon);
        EXPECT_EQ(opened[0]->NotePtr, c.module);
        EXPECT_EQ(opened[0]->GetNoteNmbr(), 26);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MdicformLookupTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Frame"; });

INSTANTIATE_TEST_SUITE_P(Modes, MdicformKeysTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace MdicformKeysTestUnit
