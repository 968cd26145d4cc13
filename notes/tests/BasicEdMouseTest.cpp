// The notes editor's mouse, driven with mouse events on its edit control over
// a commentary beside the compiled King James module: look-ups held back
// after keys and clicks on the test clock, hover look-ups asked with the
// editor's pointer text, the Ctrl+D switch, the editor's own hypertext
// resolution, double click on a link, and the smart mouse move.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/KyvTypes.h"
#include "engine/DLLNotes.h"
#include "notes/BasicEdAutoEdit.h"
#include "notes/BasicEdHooks.h"
#include "notes/SmartMse.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/BasicEdPointerQueries.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/NotesUiInstall.h"
#include "testing/TestSupport.h"
#include "textwin/FloatExt.h"
#include "textwin/FloatHover.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/Float.h"
#include "textwin/ui/MdicformKeys.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

namespace BasicEdMouseTests {

using BasicEd::TBasicEditor;

// Verses are numbered in one run through the whole Bible, so the next verse is one higher, across
// chapters as well.
constexpr int John3v16 = 26137;
constexpr int John3v17 = 26138;

// Gives each test a commentary whose note on John 3:16 links to its note on 3:17. The hover
// classifier is replaced by a recorder: instead of opening a pop-up, a look-up leaves in "asked"
// the hypertext the editor reported. Time comes from WindowClock, so the tests step through holds
// without waiting.
class BasicEdMouseTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // The base set-up may skip or fail, and without its note set the steps below have nothing
        // to work on.
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallUiServices();
        // These are program-wide values, so they are kept before the first change and put back by
        // TearDown.
        savedOpt = KyvTypes::Opt;
        savedUserData = KyvTypes::UDPath;
        KyvTypes::UDPath = KyvTest::ScratchDir(QStringLiteral("user-data")) + QLatin1Char('/');
        // Font, size and wrapping are fixed because the tests find their mouse points from where
        // the characters are drawn.
        KyvTypes::Opt.EditorFontName = QStringLiteral("DejaVu Sans Mono");
        KyvTypes::Opt.SetEditorFontSize(10);
        KyvTypes::Opt.PreferencesWrapEditorText = false;
        KyvTypes::Opt.EditorAutoMemoryStickSave = false;
        commentary = CreateSet(QStringLiteral("Gsp"), mcNotes);
        Write(NTS, commentary, John3v16, {QStringLiteral("Compare \\@see John.3.17\\@ with the next verse.")});
        Write(NTS, commentary, John3v17, {QStringLiteral("Not to condemn the world.")});
        QFile::remove(BasicEd::AutoEditListPath());
        // The hook reads the member at each call, so a test can switch the main menu's option
        // while its editor is open.
        FloatHover::Hooks.LookupChecked.Set([this] { return lookupOption; });
        FloatHover::Hooks.Classify.Set([this](QObject *sender, THT &, TNoteType, TNotePtr, int) {
            FloatExt::TPointerText at;
            // A sender that yields no editor leaves its own entry, so it can't be mistaken for the
            // empty text that stands for a pointer over plain words.
            if (!FloatExt::Hooks.EditorPointerText(sender, &at) || !at.Editor)
                asked << QStringLiteral("no editor");
            else
                asked << at.Hypertext;
            return 0;
        });
        // A pending smart move is kept outside the editors, so it would carry over from one test
        // to the next.
        SmartMse::SmartMouseClear();
    }
    void TearDown() override
    {
        // The editors go first, with their postponed deletes run at once, while the hooks, options
        // and scratch folder they were opened with are still in place. The hooks capture this
        // fixture and must be reset before it is gone.
        BasicEd::ResetEditors();
        FlushDeletes();
        FloatHover::Hooks.LookupChecked.Reset();
        FloatHover::Hooks.Classify.Reset();
        SmartMse::SmartMouseClear();
        // The function returns a reference to the shared switch. A test that ends inside a hold
        // leaves it false, and the next one would start with look-ups barred.
        BasicEd::FloatingWindowLookupAllowed() = true;
        QFile::remove(BasicEd::AutoEditListPath());
        KyvTypes::Opt = savedOpt;
        KyvTypes::UDPath = savedUserData;
        KjvNoteSetFixture::TearDown();
    }

    TBasicEditor *OpenNote(int verse = John3v16)
    {
        // The result is null when no editor opens. The focus is set only on a real one, and the
        // tests check the pointer before using it.
        auto *editor = static_cast<TBasicEditor *>(BasicEd::BasicEditorFormInit(
            nullptr, NTS, commentary, verse, QString(), QString(), 0, 0, esForm));
        if (editor)
            editor->MwpBox->setFocus();
        return editor;
    }

    // The viewport point in the middle of the character at Offset.
    static QPoint At(TBasicEditor *editor, int Offset)
    {
        // This cursor is separate from the editor's own, so measuring doesn't move the caret or
        // the selection.
        QTextCursor cursor(editor->MwpBox->document());
        cursor.setPosition(Offset);
        const QRect left = editor->MwpBox->cursorRect(cursor);
        // The caret places before and after the character mark its two edges: with 40 and 48 the
        // point is at 44. Both must lie on the same row, so Offset must name a character and not a
        // line end.
        cursor.setPosition(Offset + 1);
        const QRect right = editor->MwpBox->cursorRect(cursor);
        return QPoint((left.left() + right.left()) / 2, left.center().y());
    }
    static QPoint AtText(TBasicEditor *editor, const QString &text)
    {
        // Finds the first match only. The text must occur in the note, as a miss would hand At an
        // offset of -1.
        return At(editor, int(editor->MwpBox->toPlainText().indexOf(text)));
    }

    static void Send(TBasicEditor *editor, QEvent::Type type, const QPoint &point,
                     Qt::MouseButton button = Qt::NoButton, Qt::MouseButtons buttons = Qt::NoButton,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *viewport = editor->MwpBox->viewport();
        QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(QPointF(point)), button, buttons, modifiers);
        // The event is delivered at once and not queued, so its direct effects can be checked as
        // soon as Send returns.
        QCoreApplication::sendEvent(viewport, &event);
    }
    static void Click(TBasicEditor *editor, const QPoint &point, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Send(editor, QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, modifiers);
        // A release names the button that changed but no longer lists it as held, as Qt does for a
        // real mouse.
        Send(editor, QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, modifiers);
    }
    static void Move(TBasicEditor *editor, const QPoint &point) { Send(editor, QEvent::MouseMove, point); }

    TOpt savedOpt;
    QString savedUserData;
    // Holds -1 until SetUp has created the set.
    TNotePtr commentary = -1;
    bool lookupOption = true;
    // One entry for each look-up asked, in order. An empty entry means the pointer was over text
    // without a link.
    QStringList asked;
};

// ------------------------------------------------------------------ timers

TEST_P(BasicEdMouseTest, KeysHoldLookUpsFiveTicksAndClicksTwo)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    struct TRow {
        const char *Name;
        std::function<void()> Act;
        int Ticks;
    };
    // A tick is 1000 ms. After a key the hold lasts to 5000 ms, so look-ups are still barred at
    // 4999. After a click the same step comes between 1999 and 2000.
    const TRow rows[] = {
        {"a key", [&] { QTest::keyClick(editor->MwpBox, Qt::Key_End); }, 5},
        {"a click", [&] { Click(editor, AtText(editor, QStringLiteral("next"))); }, 2},
    };
    for (const TRow &row : rows) {
        // Longer than the longest hold, so whatever the row before or the opening started has run
        // out.
        WindowClock::Advance(10000);
        ASSERT_TRUE(BasicEd::FloatingWindowLookupAllowed()) << row.Name;
        row.Act();
        EXPECT_FALSE(BasicEd::FloatingWindowLookupAllowed()) << row.Name;
        WindowClock::Advance(row.Ticks * 1000 - 1);
        EXPECT_FALSE(BasicEd::FloatingWindowLookupAllowed()) << row.Name;
        WindowClock::Advance(1);
        EXPECT_TRUE(BasicEd::FloatingWindowLookupAllowed()) << row.Name;
    }
}

TEST_P(BasicEdMouseTest, APointerMovedFarRestartsTheHold)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QPoint start = AtText(editor, QStringLiteral("Compare"));
    Click(editor, start);
    EXPECT_EQ(editor->MouseDownCaret.X, start.x());
    EXPECT_EQ(editor->MouseUpCaret.Y, start.y());
    // Half of the click's hold passes, which takes the count of ticks left from 2 to 1.
    WindowClock::Advance(1000);
    EXPECT_EQ(editor->KeyDownTimerInterval, 1);

    // Within 100 pixels: the hold runs out as it was.
    Move(editor, start + QPoint(60, 80));
    EXPECT_EQ(editor->KeyDownTimerInterval, 1);
    EXPECT_EQ(editor->MousePointerCaret.X, start.x() + 60);

    // Beyond: two ticks again, measured from here on.
    const QPoint far = start + QPoint(0, 101);
    Move(editor, far);
    // The point from which distance is measured moves along too, so the next 100 pixels count from
    // here.
    EXPECT_EQ(editor->KeyDownTimerInterval, 2);
    EXPECT_EQ(editor->MouseDownCaret.Y, far.y());
    // Full ticks are counted from the move: the second already spent since the click doesn't
    // shorten the new hold.
    WindowClock::Advance(1999);
    EXPECT_FALSE(BasicEd::FloatingWindowLookupAllowed());
    WindowClock::Advance(1);
    EXPECT_TRUE(BasicEd::FloatingWindowLookupAllowed());
}

// ------------------------------------------------------------------ hover look-ups

TEST_P(BasicEdMouseTest, HoverAsksWithThePointerTextOnlyWhenAllowed)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QPoint link = AtText(editor, QStringLiteral("John"));
    const QPoint plain = AtText(editor, QStringLiteral("next"));

    Click(editor, plain);
    Move(editor, link);
    EXPECT_TRUE(asked.isEmpty()) << "held back after the click";

    // Enough whether or not the move to the link restarted the hold, because the clock stood still
    // between the click and that move.
    WindowClock::Advance(2000);
    Move(editor, link);
    Move(editor, plain);
    // The link gives the text between its "\@" codes without the codes. Over plain words the
    // question is still asked, but with an empty text.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("see John.3.17"), QString()}));
    EXPECT_EQ(BasicEd::GetWordAtMousePointer(editor), QStringLiteral("next"));

    asked.clear();
    lookupOption = false;
    // Takes the changed option over into the editor's own switch, which the hover then obeys.
    BasicEd::CmdFloatWindowInitial();
    EXPECT_FALSE(editor->FloatingWindowLookupFlg);
    Move(editor, link);
    EXPECT_TRUE(asked.isEmpty()) << "the main menu's option is off";
}

// Through the pop-up window's own classifier: a link in the note arms the
// hover for the editor, and its tick opens a pop-up of the linked note.
TEST_P(BasicEdMouseTest, HoverOverALinkOpensAPopupOfTheLinkedNote)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    FloatHover::ResetState();
    // Puts the real classifier in place of the fixture's recorder. The timer hooks are set after
    // it, so that the ones below are in force.
    Float::InstallFloat();
    bool hoverArmed = false;
    // The flag stands for the hover timer: a restart sets it, a stop clears it, and no time runs.
    // The hooks refer to this local variable, so they must be reset before the test ends.
    FloatHover::Hooks.TimerRunning.Set([&](int timer) { return timer == FloatHover::ftHover && hoverArmed; });
    FloatHover::Hooks.TimerRestart.Set([&](int timer, int) {
        if (timer == FloatHover::ftHover)
            hoverArmed = true;
    });
    FloatHover::Hooks.TimerStop.Set([&](int timer) {
        if (timer == FloatHover::ftHover)
            hoverArmed = false;
    });
    FloatHover::Hooks.IsModalForm.Set([] { return false; });
    FloatHover::Hooks.WordLookupChecked.Set([] { return false; });
    WindowClock::Advance(10000);

    Move(editor, AtText(editor, QStringLiteral("next")));
    EXPECT_FALSE(hoverArmed) << "plain words are not looked up without Word Lookup";
    Move(editor, AtText(editor, QStringLiteral("John")));
    ASSERT_TRUE(hoverArmed);
    // Arming has already settled which editor was under the pointer and where the link leads. The
    // tick below opens the pop-up from this state.
    EXPECT_EQ(FloatHover::State().FloatControl.data(), editor);
    EXPECT_EQ(FloatHover::State().FloatHT.NoteType, NTS);
    EXPECT_EQ(FloatHover::State().FloatHT.NoteNmbr, John3v17);
    // Called by hand in place of the timer's tick.
    FloatHover::FloatTimerExpired();
    ASSERT_EQ(FloatHover::State().FloatingWindows.size(), 1);
    EXPECT_TRUE(FloatHover::IsFloatingWindow());

    // A key hides it again and holds the next look-ups back.
    QTest::keyClick(editor->MwpBox, Qt::Key_End);
    FlushDeletes();
    EXPECT_TRUE(FloatHover::State().FloatingWindows.isEmpty());
    FloatHover::HideAllFloatingWindows(QStringLiteral("test"));
    FloatHover::ResetState();
    // Resets the hooks set here together with those of the pop-up module, since some of them point
    // to local variables and all outlive the test. LookupChecked and Classify are left to
    // TearDown.
    for (Services::THookBase *hook :
         std::initializer_list<Services::THookBase *>{&FloatHover::Hooks.TimerRunning, &FloatHover::Hooks.TimerRestart,
                                                      &FloatHover::Hooks.TimerStop, &FloatHover::Hooks.IsModalForm,
                                                      &FloatHover::Hooks.OpenPopup,
                                                      &FloatHover::Hooks.ActiveForm, &FloatHover::Hooks.FocusForm,
                                                      &FloatHover::Hooks.SetHandCursor,
                                                      &FloatHover::Hooks.WordLookupChecked,
                                                      &FloatExt::Hooks.MissingGreekHebrewEntry,
                                                      &Services::TextWindowQueries.HideAllFloatingWindows,
                                                      &Services::TextWindows.FinalizationFloat,
                                                      &Services::TextWindows.FinalizationFloatExt,
                                                      &Services::TextWindows.InitializationFloat,
                                                      &Services::TextWindows.InitializationFloatExt})
        hook->Reset();
}

TEST_P(BasicEdMouseTest, APointerOverTheFindPanelNeverAsks)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    editor->resize(700, 500);
    BasicEd::TBFindClick(editor);
    BasicEd::TFindPanels *panels = BasicEd::TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    ASSERT_TRUE(panels->IsFindActive());
    WindowClock::Advance(10000);
    // The panel's place is given in the editor's coordinates, while the mouse events go to the
    // text viewport and need its own. The tool bar above the text makes the two differ.
    const QPoint onPanel =
        editor->MwpBox->viewport()->mapFrom(editor, panels->FindMenu->geometry().center());
    ASSERT_TRUE(BasicEd::IsMousePointerInSubmenu(editor, onPanel.x(), onPanel.y()));
    Move(editor, onPanel);
    EXPECT_TRUE(asked.isEmpty());
    // The same pointer over the link does ask, which shows that the silence before came from the
    // panel and not from a hold still running.
    Move(editor, AtText(editor, QStringLiteral("John")));
    EXPECT_EQ(asked.size(), 1);

    // A press in the text closes the panel.
    Click(editor, AtText(editor, QStringLiteral("next")));
    EXPECT_FALSE(panels->IsFindActive());
}

TEST_P(BasicEdMouseTest, CtrlDLeavesTheSwitchFollowingTheMainMenuOption)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // Two presses in a row give the same value, so the key doesn't flip the switch: after each
    // press it equals the option. The list goes through both changes, on to off and off to on.
    for (const bool option : {true, false, true}) {
        lookupOption = option;
        QTest::keyClick(editor->MwpBox, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(editor->FloatingWindowLookupFlg, option);
        QTest::keyClick(editor->MwpBox, Qt::Key_D, Qt::ControlModifier);
        EXPECT_EQ(editor->FloatingWindowLookupFlg, option);
    }
}

// ------------------------------------------------------------------ links

TEST_P(BasicEdMouseTest, TheEditorResolvesItsHypertextAgainstItsNote)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(FloatExt::Hooks.EditorVerseNoteLookup.IsInstalled());
    // The hook is given only the text and the target to fill, so the editor whose note set the
    // link belongs to has to be named first.
    BasicEd::SetPointerEditor(editor);
    THT ht;
    ASSERT_TRUE(FloatExt::Hooks.EditorVerseNoteLookup(QStringLiteral("see John.3.17"), ht));
    EXPECT_EQ(ht.NoteType, NTS);
    EXPECT_EQ(ht.NoteNmbr, John3v17);
    // John has 21 chapters, so this reference names no verse and must be refused, as must an empty
    // text.
    EXPECT_FALSE(FloatExt::Hooks.EditorVerseNoteLookup(QStringLiteral("see John.30.1"), ht));
    EXPECT_FALSE(FloatExt::Hooks.EditorVerseNoteLookup(QString(), ht));
}

TEST_P(BasicEdMouseTest, DoubleClickOnALinkIntoATextNoteSetOpensItsNote)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    WindowClock::Advance(10000);
    const QPoint link = AtText(editor, QStringLiteral("John"));
    // The pointer is brought over the link first, as it would be before a real double click.
    Move(editor, link);
    Send(editor, QEvent::MouseButtonDblClick, link, Qt::LeftButton, Qt::LeftButton);
    Send(editor, QEvent::MouseButtonRelease, link, Qt::LeftButton, Qt::NoButton);
    TBasicEditor *opened = BasicEd::FindEditorForm(NTS, commentary, John3v17, QString());
    ASSERT_NE(opened, nullptr);
    // Tells an editor opened from another editor apart from one opened by a form, as OpenNote does
    // it.
    EXPECT_EQ(opened->EditorSource, esEditor);
    EXPECT_EQ(opened->MwpBox->toPlainText(), QStringLiteral("Not to condemn the world."));
    // The first editor stays open beside the new one.
    EXPECT_EQ(BasicEd::Editors().size(), 2);

    // Plain text under the pointer opens nothing.
    Send(editor, QEvent::MouseButtonDblClick, AtText(editor, QStringLiteral("next")), Qt::LeftButton,
         Qt::LeftButton);
    EXPECT_EQ(BasicEd::Editors().size(), 2);
}

TEST_P(BasicEdMouseTest, DoubleClickOnALinkIntoACompiledModuleOpensNothing)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // Finding the set makes it the current module, and the code is then set on that one. The
    // editor is already open by now, so only the target of the link is affected.
    ASSERT_TRUE(BibleFil::BibleCtl->FindModuleType(NTS, commentary));
    BibleFil::BibleCtl->SetModuleDBCode(dbBinary);
    BibleFil::BibleCtl->EndAccess();
    const QPoint link = AtText(editor, QStringLiteral("John"));
    Move(editor, link);
    // Called directly for its result: false says that the double click opened nothing.
    EXPECT_FALSE(editor->MwpBoxDblClick());
    EXPECT_EQ(BasicEd::FindEditorForm(NTS, commentary, John3v17, QString()), nullptr);
    EXPECT_EQ(BasicEd::Editors().size(), 1);
}

// ------------------------------------------------------------------ smart mouse move

TEST_P(BasicEdMouseTest, SmartMouseMovesTheSelectedWordWhenSwitchedOn)
{
    Write(NTS, commentary, John3v17, {QStringLiteral("alpha beta gamma")});
    TBasicEditor *editor = OpenNote(John3v17);
    ASSERT_NE(editor, nullptr);
    bool smartMove = false;
    // Reads the local flag at each call, so the loop can switch the feature for the same editor.
    BasicEd::CommandHooks().SmartMouseMoveFlg.Set([&] { return smartMove; });
    QStringList formatted;
    BasicEd::CommandHooks().PopupFormat.Set([&](QObject *) { formatted << QStringLiteral("format"); });

    // The pass with the option off comes first, so the count of one formatting further down can
    // only come from the pass with it on.
    for (const bool on : {false, true}) {
        smartMove = on;
        SmartMse::SmartMouseClear();
        editor->MwpBox->setPlainText(QStringLiteral("alpha beta gamma"));
        // Select "alpha" with the mouse, then click after "gamma".
        const QPoint from = At(editor, 0), to = At(editor, 4);
        Send(editor, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(editor, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        // The points lie in the middle of characters, where a drag could end on either side.
        // Setting the selection here makes it exactly 0 to 5 before the release is handled.
        QTextCursor cursor = editor->MwpBox->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        editor->MwpBox->setTextCursor(cursor);
        Send(editor, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        // Index 15 is the last letter of "gamma", and 20 pixels further right is past the end of
        // the line, so the click asks for the word at the end.
        Click(editor, At(editor, 15) + QPoint(20, 0));
        const QString text = editor->MwpBox->toPlainText();
        if (on) {
            // The blank that followed "alpha" goes and one is put in front of it, so the words
            // keep single blanks and the text keeps its 16 characters.
            EXPECT_EQ(text, QStringLiteral("beta gamma alpha"));
            EXPECT_EQ(formatted.size(), 1);
            EXPECT_TRUE(editor->SaveState);
            // The move leaves a short timer running, which has stopped by itself after 250 ms.
            EXPECT_TRUE(editor->SmartMouseMoveTimer->Enabled());
            WindowClock::Advance(250);
            EXPECT_FALSE(editor->SmartMouseMoveTimer->Enabled());
        } else {
            EXPECT_EQ(text, QStringLiteral("alpha beta gamma"));
            EXPECT_TRUE(formatted.isEmpty());
        }
    }
    // Both hooks refer to local variables of this test and must not outlive it.
    BasicEd::CommandHooks().SmartMouseMoveFlg.Reset();
    BasicEd::CommandHooks().PopupFormat.Reset();
}

TEST_P(BasicEdMouseTest, TheFloatWindowButtonShowsWhileLookUpsAreOnAndAllowed)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->CmdFloatWindow, nullptr);
    lookupOption = true;
    WindowClock::Advance(10000);
    EXPECT_FALSE(editor->CmdFloatWindow->isHidden()) << "look-ups on and allowed";
    QTest::keyClick(editor->MwpBox, Qt::Key_End);
    EXPECT_TRUE(editor->CmdFloatWindow->isHidden()) << "held back after a key";
    // Exactly the five ticks a key holds look-ups back, after which the button returns without
    // further input.
    WindowClock::Advance(5000);
    EXPECT_FALSE(editor->CmdFloatWindow->isHidden()) << "allowed again";
    // Ctrl+D refreshes the buttons from the main menu's option.
    lookupOption = false;
    QTest::keyClick(editor->MwpBox, Qt::Key_D, Qt::ControlModifier);
    // Ctrl+D is a key too and starts a hold of its own. Only when that is over does a hidden
    // button show that the option is off.
    WindowClock::Advance(5000);
    EXPECT_TRUE(editor->CmdFloatWindow->isHidden()) << "option off";
    lookupOption = true;
    QTest::keyClick(editor->MwpBox, Qt::Key_D, Qt::ControlModifier);
    WindowClock::Advance(5000);
    EXPECT_FALSE(editor->CmdFloatWindow->isHidden()) << "option on again";
}

TEST_P(BasicEdMouseTest, AKeyOrThePopUpMenuEndsAPendingSmartMoveButCtrlKeepsIt)
{
    Write(NTS, commentary, John3v17, {QStringLiteral("alpha beta gamma")});
    TBasicEditor *editor = OpenNote(John3v17);
    ASSERT_NE(editor, nullptr);
    BasicEd::CommandHooks().SmartMouseMoveFlg.Set([] { return true; });
    // An empty formatter takes the place of the real one, so nothing else can touch the text.
    BasicEd::CommandHooks().PopupFormat.Set([](QObject *) {});
    // Clears what is left of an earlier move, selects "alpha" as a drag would, and reports whether
    // the release left it pending. A start of 0 or more means pending, a negative one means none.
    const auto selectAlpha = [&] {
        SmartMse::SmartMouseClear();
        const QPoint from = At(editor, 0), to = At(editor, 4);
        Send(editor, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        QTextCursor cursor = editor->MwpBox->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        editor->MwpBox->setTextCursor(cursor);
        Send(editor, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        return SmartMse::MoveStart() >= 0;
    };
    ASSERT_TRUE(selectAlpha()) << "the stretch waits for its place";
    QTest::keyClick(editor->MwpBox, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_GE(SmartMse::MoveStart(), 0) << "Ctrl keeps it";
    QTest::keyClick(editor->MwpBox, Qt::Key_Right);
    EXPECT_LT(SmartMse::MoveStart(), 0) << "a key ends it";

    // The key has ended the first move, so the pop-up menu needs a fresh one to end.
    ASSERT_TRUE(selectAlpha());
    editor->PopupMenuPopup();
    EXPECT_LT(SmartMse::MoveStart(), 0) << "the pop-up menu ends it";
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("alpha beta gamma"));
    BasicEd::CommandHooks().SmartMouseMoveFlg.Reset();
    BasicEd::CommandHooks().PopupFormat.Reset();
}

TEST_P(BasicEdMouseTest, ASmartMoveKeepsTheTopRowAndRunsWhatItPosted)
{
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << QStringLiteral("line %1 of the note").arg(i);
    Write(NTS, commentary, John3v17, lines);
    TBasicEditor *editor = OpenNote(John3v17);
    ASSERT_NE(editor, nullptr);
    // Shown so that the text area has a real height and can scroll.
    editor->show();
    BasicEd::CommandHooks().SmartMouseMoveFlg.Set([] { return true; });
    int formats = 0;
    bool postedRan = false;
    BasicEd::CommandHooks().PopupFormat.Set([&](QObject *) {
        ++formats;
        // Something the formatting posts runs before the press is over.
        QMetaObject::invokeMethod(editor, [&] { postedRan = true; }, Qt::QueuedConnection);
    });
    MbCntrl::ScrollRowToTop(editor->MwpBox, 40);
    // Read back rather than taken as 40, because the comparison at the end needs the row that
    // really is on top.
    const int top = MbCntrl::FirstVisibleRow(editor->MwpBox);
    ASSERT_GT(top, 0);
    const QString text = editor->MwpBox->toPlainText();
    // "line " has five characters, so this is the offset of the number itself, and the two
    // characters from there on are "45".
    const int word = int(text.indexOf(QStringLiteral("line 45 "))) + 5;
    SmartMse::SmartMouseClear();
    Send(editor, QEvent::MouseButtonPress, At(editor, word), Qt::LeftButton, Qt::LeftButton);
    QTextCursor cursor = editor->MwpBox->textCursor();
    cursor.setPosition(word);
    cursor.setPosition(word + 2, QTextCursor::KeepAnchor);
    editor->MwpBox->setTextCursor(cursor);
    Send(editor, QEvent::MouseButtonRelease, At(editor, word + 1), Qt::LeftButton, Qt::NoButton);
    // Four characters in is the blank between "line" and "47", two rows below the number taken.
    // Both rows are in view, so no scrolling is needed to reach them.
    const int target = int(text.indexOf(QStringLiteral("line 47 "))) + 4;
    Click(editor, At(editor, target));
    EXPECT_NE(editor->MwpBox->toPlainText(), text) << "the number moved";
    EXPECT_EQ(formats, 1);
    // The test doesn't run the event loop itself after the click, so the queued call must have run
    // while the click was being handled.
    EXPECT_TRUE(postedRan);
    // Moving text changes the document and the caret, and either could scroll the view. The row on
    // top must be the same as before.
    EXPECT_EQ(MbCntrl::FirstVisibleRow(editor->MwpBox), top);
    BasicEd::CommandHooks().SmartMouseMoveFlg.Reset();
    BasicEd::CommandHooks().PopupFormat.Reset();
}

// ------------------------------------------------------------------ pictures

// The editor with each panel shown, saved for a look by eye; the panel sits
// at the bottom right inside the editor and leaves the tool bar free.
TEST_P(BasicEdMouseTest, PicturesOfTheFindAndReplacePanels)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    editor->resize(720, 420);
    QCoreApplication::processEvents();
    const QString folder = KyvTest::BinaryDir() + QStringLiteral("/notes/tests/pictures/");
    // Saving doesn't create folders, so the folder has to exist before the first picture is
    // written.
    QDir().mkpath(folder);
    struct TRow {
        const char *Name;
        void (*Open)(TBasicEditor *);
        bool Replace;
    };
    const TRow rows[] = {
        {"EditorFindPanel.png", [](TBasicEditor *e) { BasicEd::TBFindClick(e); }, false},
        {"EditorReplacePanel.png", [](TBasicEditor *e) { BasicEd::TBReplaceClick(e); }, true},
    };
    for (const TRow &row : rows) {
        // Closes the panel of the row before, so each picture shows one panel only.
        BasicEd::ClosePanels(editor);
        row.Open(editor);
        // Lets the pending layout and show events run, because the places checked below are
        // settled only then.
        QCoreApplication::processEvents();
        BasicEd::TFindPanels *panels = BasicEd::TFindPanels::Existing(editor);
        ASSERT_NE(panels, nullptr) << row.Name;
        QWidget *panel = row.Replace ? panels->ReplaceMenu : panels->FindMenu;
        // Asks whether the panel would show if the editor did, as the editor itself isn't shown in
        // this test.
        ASSERT_TRUE(panel->isVisibleTo(editor)) << row.Name;
        EXPECT_TRUE(editor->rect().contains(panel->geometry())) << row.Name;
        // At 720 by 420 the left edge must lie beyond 240 and the bottom edge below 210. These are
        // loose bounds for "bottom right", not exact places.
        EXPECT_GT(panel->geometry().left(), editor->width() / 3) << row.Name;
        EXPECT_GT(panel->geometry().bottom(), editor->height() / 2) << row.Name;
        EXPECT_GE(panel->geometry().top(), editor->ToolBar->geometry().bottom()) << row.Name;
        EXPECT_TRUE(editor->grab().save(folder + QLatin1String(row.Name))) << row.Name;
    }
}

// Tests written with TEST_P run only for the values given here. The single value runs each of them
// once, with "Plain" at the end of its name.
INSTANTIATE_TEST_SUITE_P(Modes, BasicEdMouseTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace BasicEdMouseTests
