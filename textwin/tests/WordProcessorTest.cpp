// Pasting into a running word processor: the recognised programs are found on
// a made-up desktop (a test port), the user is asked only when several run and
// their set changed, and the paste keys go only to the chosen window while it
// has the focus.
#include "core/VB.h"
#include "platform/Dialogs.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/SelWp.h"
#include "textwin/ui/WordProcessorPort.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace WordProcessorTestUnit {

namespace {

using WordProcessorPort::TWindow;

// A desktop of made-up windows. Raising a window gives it the focus unless
// the test says the desktop refuses.
class TFakeDesktop : public WordProcessorPort::TPort {
public:
    QList<TWindow> Windows;
    bool FocusFollowsRaise = true;
    quintptr Focused = 0;
    QList<quintptr> Raised;
    QList<quintptr> Pasted;

    QList<TWindow> TopLevelWindows() override { return Windows; }
    bool BringWindowToTop(quintptr window) override
    {
        Raised.append(window);
        if (FocusFollowsRaise)
            Focused = window;
        // Reports success even when the focus stays elsewhere, so a caller can learn of a refusal
        // only by asking for FocusedWindow.
        return true;
    }
    quintptr FocusedWindow() override { return Focused; }
    bool SendPasteKeySequence(quintptr window) override
    {
        Pasted.append(window);
        return true;
    }
};

// Made-up handles: they need only differ from each other and from 0, which stands for no window.
constexpr quintptr Word = 0x101, Notepad = 0x102, WordPad = 0x103, Browser = 0x104;

TWindow Window(const char *className, const char *title, quintptr handle)
{
    return TWindow{QString::fromLatin1(className), QString::fromLatin1(title), handle};
}

// Gives each test the same start: clipboard service on, automatic paste on, the fake desktop as
// port, and a selector that notes the names offered and answers from a string instead of opening a
// dialog.
class WordProcessorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clpbrd::InitialClpBrd();
        // The reset turns automatic paste off, so switching it on has to come after it.
        SelWp::ResetWordProcessorChoice();
        SelWp::SetAutomaticPaste(true);
        WordProcessorPort::SetPort(&desktop);
        SelWp::SelectWordProcessor = [this](const QStringList &names) {
            asked.append(names);
            // A null answer leaves the choice unset, as Cancel would. A name is stored as the
            // choice, and the entry for none also turns automatic paste off.
            if (!answer.isNull())
                SelWp::SetChoice(answer, QStringLiteral("(No word processor)"));
            if (answer == QStringLiteral("(No word processor)"))
                SelWp::SetAutomaticPaste(false);
        };
        VB::WordProcessorPasteFlg = false;
    }
    void TearDown() override
    {
        // The port points at a member of this fixture, so it has to be taken out before the
        // fixture is destroyed.
        WordProcessorPort::SetPort(nullptr);
        SelWp::ResetWordProcessorChoice();
        // A test may have installed callbacks that refer to its own local variables; they must not
        // outlive it.
        Clpbrd::EditorTarget() = {};
        // Closing the service also withdraws its ClipAppend registration; starting it again puts
        // that back and resets the word processor table for whatever runs next.
        Clpbrd::FinalClpBrd();
        Clpbrd::InitialClpBrd();
        VB::WordProcessorPasteFlg = false;
    }

    TFakeDesktop desktop;
    QList<QStringList> asked;
    QString answer;   // what the user picks when asked; null: Cancel
    Platform::TScopedScriptedDialogs dialogs;
};

} // namespace

TEST_F(WordProcessorTest, TheTableAndItsNameLookUp)
{
    // Rows run from 0 to 20. Row 0 has no name and stands for no word processor, yet it is marked
    // as taking RTF.
    ASSERT_EQ(Clpbrd::WordProcessorRows, 21);
    EXPECT_TRUE(Clpbrd::WordProcessor(0).Name.isEmpty());
    EXPECT_TRUE(Clpbrd::WordProcessor(0).RTF);
    EXPECT_EQ(Clpbrd::WordProcessor(16).WindowText, "WPS");
    EXPECT_EQ(Clpbrd::WordProcessor(20).ClassName, "WordProAppWndNt");
    const struct {
        const char *name;
        int row;
    } cases[] = {
        {"Microsoft Word", 6}, {"microsoft WORD", 6}, {"Power Point", 12}, {"Power Point Presenters Mode", 11},
        {"WordPad", 19},       {"Unknown Editor", 0}, {"NotePad++", 8},
    };
    // The look-up ignores case but needs the whole name: "Power Point" is row 12, although row 11
    // begins with the same words. An unknown name falls back to row 0.
    for (const auto &c : cases)
        EXPECT_EQ(Clpbrd::GetWpIndexFromName(c.name), c.row) << c.name;
}

TEST_F(WordProcessorTest, X11WindowClassesStandForTheClassesTheTableKnows)
{
    const struct {
        const char *x11;
        const char *table;
    } cases[] = {
        {"libreoffice-writer", "SALFRAME"}, {"Soffice", "SALFRAME"},   {"firefox", "MozillaWindowClass"},
        {"Thunderbird", "MozillaUIWindowClass"}, {"Gedit", "Gedit"}, {"", ""},
    };
    // Several X11 names can lead to one table class, as both office names do. A class without a
    // translation comes back unchanged, and an empty one stays empty.
    for (const auto &c : cases)
        EXPECT_EQ(WordProcessorPort::TableClassName(c.x11), c.table) << c.x11;

    // A writer window of an X11 desktop is found as its row.
    desktop.Windows = {TWindow{WordProcessorPort::TableClassName(QStringLiteral("libreoffice-writer")),
                               QStringLiteral("Untitled 1 - LibreOffice Writer"), Word}};
    quintptr window = 0;
    // GetWPIndex returns the row and fills in the handle of the window it found, so both results
    // are checked.
    EXPECT_EQ(Clpbrd::WordProcessor(Clpbrd::GetWPIndex(window)).Name, "OpenOffice Writer/Impress");
    EXPECT_EQ(window, Word);
}

TEST_F(WordProcessorTest, NoWordProcessorRunningSendsNothing)
{
    desktop.Windows = {Window("Navigator", "Mail", Browser)};
    // Starts at a value other than 0, so that the 0 expected below proves that the call wrote to
    // it.
    quintptr window = 1;
    EXPECT_EQ(Clpbrd::GetWPIndex(window), 0);
    EXPECT_EQ(window, 0u);
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_TRUE(desktop.Pasted.isEmpty());
    EXPECT_TRUE(desktop.Raised.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(Clpbrd::ClipWPUsesRTF()) << "row 0 stands for none";
}

TEST_F(WordProcessorTest, OneRunningIsPastedIntoWithoutAsking)
{
    // The browser comes first in the list, so the search has to pass over a window that fits no
    // row.
    desktop.Windows = {Window("Navigator", "Mail", Browser), Window("OpusApp", "Document1 - Word", Word)};
    EXPECT_TRUE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_EQ(desktop.Raised, QList<quintptr>{Word});
    EXPECT_EQ(desktop.Pasted, QList<quintptr>{Word});
    EXPECT_TRUE(VB::WordProcessorPasteFlg) << "the next dialog leaves the word processor in front";
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(Clpbrd::ClipWPUsesRTF());
}

TEST_F(WordProcessorTest, WindowClassesAndTitlesMatchAsPatterns)
{
    const struct {
        TWindow window;
        int row;
    } cases[] = {
        {Window("TextPad7", "notes.txt", Notepad), 14},       // "TextPad*"
        {Window("PP12FrameClass", "Slides", Notepad), 11},   // "PP??FrameClass"
        {Window("QWidget", "WPS", Notepad), 16},             // class and title
        {Window("QWidget", "Calculator", Notepad), 0},       // the class alone is not enough
        {Window("notepad", "a.txt", Notepad), 7},            // case is ignored
    };
    for (const auto &c : cases) {
        // A match overwrites the row's class pattern with the class actually found, so the table
        // is restored for each case. Otherwise a row could go on looking for an earlier window's
        // class.
        Clpbrd::ResetWordProcessors();
        desktop.Windows = {c.window};
        quintptr window = 0;
        EXPECT_EQ(Clpbrd::GetWPIndex(window), c.row) << c.window.ClassName.toStdString();
        // Without a match the handle must be 0 as well, so a caller can't act on a window that was
        // not recognised.
        EXPECT_EQ(window, c.row ? Notepad : 0u) << c.window.ClassName.toStdString();
    }
    Clpbrd::ResetWordProcessors();
    desktop.Windows = {Window("TextPad7", "notes.txt", Notepad)};
    quintptr window = 0;
    Clpbrd::GetWPIndex(window);
    // The class is stored in lower case, so the pattern "TextPad*" has become "textpad7".
    EXPECT_EQ(Clpbrd::WordProcessor(14).ClassName, "textpad7") << "the matched class is kept for the run";
    EXPECT_FALSE(Clpbrd::ClipWPUsesRTF());
}

TEST_F(WordProcessorTest, TwoRunningAskOnceUntilTheSetChanges)
{
    desktop.Windows = {Window("OpusApp", "Document1 - Word", Word), Window("Notepad", "a.txt", Notepad)};
    answer = QStringLiteral("NotePad");
    EXPECT_TRUE(Clpbrd::ClipPasteIntoWordProcessor());
    ASSERT_EQ(asked.size(), 1);
    // The names offered are those of the running programs; the entry for none is not among them,
    // since the selector adds it itself.
    EXPECT_EQ(asked[0], (QStringList{"Microsoft Word", "NotePad"}));
    EXPECT_EQ(desktop.Pasted, QList<quintptr>{Notepad});

    // The second paste reuses the stored choice, because the names found are the same as when the
    // user was asked.
    EXPECT_TRUE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_EQ(asked.size(), 1) << "the same set: not asked again";
    EXPECT_EQ(desktop.Pasted, (QList<quintptr>{Notepad, Notepad}));

    // A third program changes the set, so the earlier choice of NotePad no longer settles the
    // matter and the user is asked again.
    desktop.Windows.append(Window("WordPadClass", "b.rtf", WordPad));
    answer = QStringLiteral("WordPad");
    EXPECT_TRUE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_EQ(asked.size(), 2) << "a word processor started";
    EXPECT_EQ(desktop.Pasted.last(), WordPad);
}

TEST_F(WordProcessorTest, CancelAsksAgainAndTheFirstEntryTurnsAutomaticPasteOff)
{
    desktop.Windows = {Window("OpusApp", "Document1 - Word", Word), Window("Notepad", "a.txt", Notepad)};
    // Null, not merely empty: the scripted selector then stores nothing, so each paste finds no
    // choice and asks again.
    answer = QString();
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_EQ(asked.size(), 2) << "nothing chosen: asked again";
    EXPECT_TRUE(desktop.Pasted.isEmpty());

    answer = QStringLiteral("(No word processor)");
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_FALSE(SelWp::AutomaticPaste());
    // The fourth paste in this test. The count stays at 3 because the setting is looked at before
    // the selector is called.
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_EQ(asked.size(), 3) << "automatic paste is off: never asked again";
    EXPECT_TRUE(desktop.Pasted.isEmpty());
}

TEST_F(WordProcessorTest, NothingIsSentUnlessTheChosenWindowHasTheFocus)
{
    desktop.Windows = {Window("OpusApp", "Document1 - Word", Word)};
    // The raise still reports success while the browser keeps the focus, so the paste has to check
    // the focused window and not trust that result.
    desktop.FocusFollowsRaise = false;
    desktop.Focused = Browser;
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_EQ(desktop.Raised, QList<quintptr>{Word});
    EXPECT_TRUE(desktop.Pasted.isEmpty()) << "the keys would have gone to another program";
    EXPECT_FALSE(VB::WordProcessorPasteFlg);
}

TEST_F(WordProcessorTest, AutomaticPasteOffOrTheNullPortDoNothing)
{
    desktop.Windows = {Window("OpusApp", "Document1 - Word", Word)};
    SelWp::SetAutomaticPaste(false);
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_TRUE(desktop.Raised.isEmpty());

    SelWp::ResetWordProcessorChoice();
    EXPECT_FALSE(SelWp::AutomaticPaste()) << "off until the user turns it on";
    // Switched on again so that the missing windows of the null port, not the setting, are what
    // stops the paste.
    SelWp::SetAutomaticPaste(true);
    WordProcessorPort::SetPort(nullptr);
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor()) << "the null port lists no windows";
    EXPECT_TRUE(desktop.Pasted.isEmpty());
}

TEST_F(WordProcessorTest, TheNotesEditorAsTargetGetsTheClipboardText)
{
    desktop.Windows = {Window("OpusApp", "Document1 - Word", Word)};
    QString pasted;
    // When this callback says the notes editor is the target, the text goes straight to the
    // editor. The running Word window is there to show that it is passed over, although the paste
    // still returns true.
    Clpbrd::EditorTarget().IsBasicEditorClipboardTarget = [] { return true; };
    Clpbrd::EditorTarget().BasicEditorPaste = [&pasted](const QString &text) { pasted = text; };
    Clpbrd::ClipPutText(QStringLiteral("In the beginning"), false);
    EXPECT_TRUE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_EQ(pasted, "In the beginning");
    EXPECT_TRUE(desktop.Pasted.isEmpty());
}

TEST_F(WordProcessorTest, TheSelectorListsNoneFirstAndKeepsTheChoice)
{
    // Removes the scripted selector that SetUp installed, so the real dialog opens. The reset
    // switches automatic paste off, hence the line after it.
    SelWp::SelectWordProcessor = nullptr;
    SelWp::ResetWordProcessorChoice();   // the real selector
    SelWp::SetAutomaticPaste(true);
    desktop.Windows = {Window("OpusApp", "Document1 - Word", Word), Window("Notepad", "a.txt", Notepad)};
    // Has to be called before the paste: the paste blocks in the dialog's own event loop, and the
    // zero timer fires there, once the dialog is the active modal window.
    const auto whenShown = [](std::function<void(TSelectWordProcessor *)> act) {
        QTimer::singleShot(0, [act] {
            // The action usually closes the form, which may delete it; the QPointer then turns
            // null and the check after the action stays valid.
            QPointer<TSelectWordProcessor> form = qobject_cast<TSelectWordProcessor *>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            act(form);
            if (form && form->isVisible()) {
                ADD_FAILURE() << "the selector stayed open";
                // Without this the modal loop would never return and the whole test run would
                // hang.
                form->close();
            }
        });
    };
    QStringList listed;
    whenShown([&listed](TSelectWordProcessor *form) {
        for (int i = 0; i < form->SelectTargetWordProcessor->count(); ++i)
            listed << form->SelectTargetWordProcessor->item(i)->text();
        EXPECT_EQ(form->SelectTargetWordProcessor->currentRow(), 0);
        form->SelectTargetWordProcessor->setCurrentRow(1);
        form->CmdOK->click();
    });
    EXPECT_TRUE(Clpbrd::ClipPasteIntoWordProcessor());
    // Two running programs and the entry for none make three rows, so row 1, picked above, is
    // Microsoft Word.
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.mid(1), (QStringList{"Microsoft Word", "NotePad"}));
    EXPECT_EQ(SelWp::GetDefaultWordProcessor(), "Microsoft Word");
    EXPECT_EQ(desktop.Pasted, QList<quintptr>{Word});

    // Still two programs, but NotePad has given way to WordPad: it is the set that counts, not its
    // size, and the selector opens again.
    desktop.Windows.removeLast();
    desktop.Windows.append(Window("WordPadClass", "b.rtf", WordPad));
    whenShown([](TSelectWordProcessor *form) { form->CmdOK->click(); });   // the first entry
    // Confirming with row 0 still selected means no word processor: nothing is pasted, automatic
    // paste goes off and no default name remains.
    EXPECT_FALSE(Clpbrd::ClipPasteIntoWordProcessor());
    EXPECT_FALSE(SelWp::AutomaticPaste());
    EXPECT_TRUE(SelWp::GetDefaultWordProcessor().isEmpty());
}

} // namespace WordProcessorTestUnit
