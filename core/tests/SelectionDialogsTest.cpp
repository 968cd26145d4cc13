// The three selection and input dialogs, offscreen. Keys and clicks go to
// the real widgets; a modal loop is always ended by a key or click sent from
// a zero timer once the dialog shows.
#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/DialogBox.h"
#include "core/ui/GuiServices.h"
#include "core/ui/MultiSelect.h"
#include "core/ui/MultipleChoice.h"
#include "platform/Launcher.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Msgs;

namespace {

// Drives the selector, the option picker and the pattern dialog through synthetic events, then
// checks their lists, results and side effects. The fixture loads a small message file, empties
// the search history and records what the help launcher is asked to open. Forms shown without a
// modal loop are checked directly after each event. For a blocking call, WhenShown is queued
// first, and its callback acts from inside the loop before the test looks at the result. Message,
// history, help and launcher state is global, so SetUp and TearDown renew it around each test.
void Key(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(w, &release);
}

// Presses and releases the left button at the widget's centre. Both events carry the same local
// and global point, so the release lands inside the pressed widget.
void Click(QWidget *w)
{
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // On release the button that changed is the left one, but the set of buttons still held is
    // already empty.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

QStringList Items(const QListWidget *list)
{
    QStringList out;
    // Row order is kept, because several tests check where a moved item lands and not merely that
    // it moved.
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// "+" before the text of a ticked item.
QStringList Ticks(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << (list->item(i)->checkState() == Qt::Checked ? "+" : "") + list->item(i)->text();
    return out;
}

// A check list from texts; a leading "+" ticks the item.
void FillCheckList(QListWidget &list, const QStringList &items)
{
    // Starts from an empty list, so a refill doesn't add to older rows.
    list.clear();
    for (const QString &text : items) {
        // Passing the list as parent appends the item and hands over its ownership. The marker is
        // cut off, so "+Alpha" becomes a ticked item with the text "Alpha".
        auto *item = new QListWidgetItem(text.startsWith('+') ? text.mid(1) : text, &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(text.startsWith('+') ? Qt::Checked : Qt::Unchecked);
    }
}

// Runs Act on the modal dialog once it shows (a zero timer fires inside the
// modal loop). A dialog Act leaves open is closed, and the test fails.
void WhenShown(std::function<void(QWidget *)> act)
{
    // Must be queued before the call that blocks. Act is copied into the timer, but whatever Act
    // itself captured by reference has to live until the modal call returns.
    QTimer::singleShot(0, [act] {
        // A QPointer turns null if Act's key or click destroys the dialog, so the check after Act
        // never touches a deleted widget.
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog";
            return;
        }
        act(dialog);
        if (dialog && dialog->isVisible()) {
            ADD_FAILURE() << "the dialog stayed open";
            // Without this close the modal loop would keep running and the test would hang instead
            // of failing.
            dialog->close();
        }
    });
}

// Gives each test a scratch folder, its own message environment and an empty list of opened help
// pages.
class SelectionDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash is needed because file names are appended to dir by plain concatenation.
        dir = KyvTest::ScratchDir("selection") + "/";
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
        // In each entry the first text is the window title and the rest are labels. FormAboutBox
        // is there as a form that has texts but no help topic of its own in the selector.
        const QString file = MsgsTest::WriteMessageFile(
            dir + "Messages.Tst",
            MsgsTest::MessageFileLines({
                {FormSelectVersions, {"Select Bible Versions", "Available versions:", "Chosen versions:"}},
                {FormSelectSearchItems, {"Select Modules to Search", "Modules:", "Searched:"}},
                {FormAboutBox, {"About", "Line two", "Line three"}},
                {FormSetSearchPattern, {"Find", "Find what:"}},
                {FormSetSearchReplacePattern, {"Replace", "Replace with:"}},
            }));
        ASSERT_EQ(LoadMessages(file, false), lmLoaded);
        // Drops anything shown during loading, so a test sees only the messages it causes itself.
        env->ClearShown();
        KeyRtns::InitialKeyRtns();
        KeyRtns::KeyClearStack();
        ResetHelp();
        SetWebHelpBase("https://help.example.org/");
        // Nothing is really started: the first argument, the page address, is recorded and success
        // is reported. The lambda holds this fixture, so it must not outlive the test.
        Platform::SetProgramLauncher([this](const QString &, const QStringList &arguments) {
            opened.append(arguments.value(0));
            return true;
        });
    }
    void TearDown() override
    {
        // Taken out first because the installed lambda writes to this fixture's opened list, which
        // is gone once the test object is destroyed.
        Platform::SetProgramLauncher(nullptr);
        ResetHelp();
        KeyRtns::FinalizeKeyRtns();
        Services::ResetAll();
        env.reset();
    }

    // Answers the one question about web help and presses F1 in Focus.
    void PressHelp(QWidget *focus)
    {
        // The answer has to be waiting before F1 is sent, since sendEvent handles the key, and
        // with it the question, before it returns.
        env->Dialogs().Queue(Platform::dbOK);
        Key(focus, Qt::Key_F1);
    }

    QString dir;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
    // First argument of each launch, in the order the launches happened.
    QStringList opened;
};

// ---- TMultiSelect ------------------------------------------------------------

TEST_F(SelectionDialogs, MultiSelectTakesItsTextsFromTheCallersFormMessage)
{
    QListWidget checkList;
    TMultiSelect form;
    // The message's three texts go to the window title, the upper label and the lower label, in
    // that order.
    form.FormInit(&checkList, FormSelectVersions, true);
    EXPECT_EQ(form.windowTitle(), "Select Bible Versions");
    EXPECT_EQ(form.SelectFromLab->text(), "Available versions:");
    EXPECT_EQ(form.SelectedLab->text(), "Chosen versions:");
    // A label's buddy is the widget that takes the focus when the label's shortcut is used, so
    // each label must point to its own list.
    EXPECT_EQ(form.SelectFromLab->buddy(), form.SelectFrom);
    EXPECT_EQ(form.SelectedLab->buddy(), form.Selected);
    EXPECT_EQ(form.size(), QSize(484, 309));
    EXPECT_EQ(form.SelectFrom->width(), 450);
    EXPECT_LT(form.SelectFrom->y(), form.Selected->y()) << "available above chosen";
    EXPECT_LT(form.Selected->geometry().bottom(), form.CmdOK->y()) << "buttons at the bottom";
}

// FormInit chooses the help topic from the form message. A form it doesn't know gets the
// HelpVIPreSelectItems topic and a report, yet its texts are still used.
TEST_F(SelectionDialogs, MultiSelectHelpTopicByFormMessage)
{
    struct Case {
        TMessageId Form;
        THelpIds Help;
        bool Reported;
    } cases[] = {
        {FormSelectVersions, HelpVIPreSelectItems, false},
        {FormSelectSearchItems, HelpVISearchSelect, false},
        {FormAboutBox, HelpVIPreSelectItems, true},
    };
    for (const Case &c : cases) {
        // Cleared on each pass, so a report from one case can't count for the next.
        env->ClearShown();
        QListWidget checkList;
        TMultiSelect form;
        form.FormInit(&checkList, c.Form, false);
        EXPECT_EQ(form.HelpNo, c.Help) << MessageName(c.Form).toStdString();
        // The messages are joined first because contains on a string finds a part of a message,
        // while on a list it would need a whole entry to match.
        const bool reported = env->Shown().join('\n').contains("MultiSelect:FormInit - Missing form: FormAboutBox");
        EXPECT_EQ(reported, c.Reported) << MessageName(c.Form).toStdString();
        EXPECT_EQ(form.windowTitle(), GetMessage(c.Form)) << "the dialog still works";
    }
}

// Ticked items start in the lower list and the others in the upper one, both in check list order.
// With a single choice Gamma is ticked as well, but Alpha comes first, so Gamma is offered as
// available between Beta and Delta.
TEST_F(SelectionDialogs, MultiSelectStartsFromTheTicks)
{
    struct Case {
        bool Multi;
        QStringList Available, Chosen;
    } cases[] = {
        // One choice only: only the first ticked item starts as chosen.
        {false, {"Beta", "Gamma", "Delta"}, {"Alpha"}},
        {true, {"Beta", "Delta"}, {"Alpha", "Gamma"}},
    };
    for (const Case &c : cases) {
        QListWidget checkList;
        FillCheckList(checkList, {"+Alpha", "Beta", "+Gamma", "Delta"});
        TMultiSelect form;
        form.FormInit(&checkList, FormSelectVersions, c.Multi);
        form.show();
        EXPECT_EQ(Items(form.SelectFrom), c.Available) << c.Multi;
        EXPECT_EQ(Items(form.Selected), c.Chosen) << c.Multi;
        EXPECT_EQ(form.SelectFrom->currentRow(), 0);
        EXPECT_EQ(form.Selected->currentRow(), 0);
        EXPECT_EQ(form.MultiSelection, c.Multi);
    }
}

// Follows one form through a chain of moves, so each step depends on the lists and current rows
// left by the step before.
TEST_F(SelectionDialogs, SingleSelectionSendsThePreviousChoiceBackToTheEnd)
{
    QListWidget checkList;
    FillCheckList(checkList, {"+Alpha", "Beta", "+Gamma", "Delta"});
    TMultiSelect form;
    form.FormInit(&checkList, FormSelectVersions, false);
    form.show();
    form.SelectFrom->setFocus();
    // Down goes from row 0 to row 1 of Beta, Gamma, Delta. Space then swaps Gamma in, and Alpha,
    // pushed out, is appended: Beta, Delta, Alpha. Row 1 stays current and now holds Delta.
    Key(form.SelectFrom, Qt::Key_Down); // Gamma
    Key(form.SelectFrom, Qt::Key_Space);
    EXPECT_EQ(Items(form.Selected), QStringList({"Gamma"}));
    EXPECT_EQ(Items(form.SelectFrom), QStringList({"Beta", "Delta", "Alpha"}));
    EXPECT_EQ(form.SelectFrom->currentRow(), 1) << "the same index stays selected";
    EXPECT_EQ(form.Selected->currentRow(), 0);

    Key(form.SelectFrom, Qt::Key_Down);
    // The first Down reached row 2, the last one; this one must neither wrap round nor leave the
    // list without a current row.
    Key(form.SelectFrom, Qt::Key_Down); // stops at the last item
    EXPECT_EQ(form.SelectFrom->currentRow(), 2);
    // Taking row 2 leaves two items, and the returned Gamma fills row 2 again, so the current row
    // is still valid.
    Key(form.SelectFrom, Qt::Key_Space); // Alpha, the last: the selection moves to the new last
    EXPECT_EQ(Items(form.Selected), QStringList({"Alpha"}));
    EXPECT_EQ(Items(form.SelectFrom), QStringList({"Beta", "Delta", "Gamma"}));
    EXPECT_EQ(form.SelectFrom->currentRow(), 2);

    Key(form.Selected, Qt::Key_Up); // stays at the top
    EXPECT_EQ(form.Selected->currentRow(), 0);
    // Here the choice is given back by hand, not pushed out by another. Alpha lands at the top of
    // the available list and becomes current, where a displaced choice goes to the end.
    Key(form.Selected, Qt::Key_Space);
    EXPECT_EQ(Items(form.Selected), QStringList());
    EXPECT_EQ(Items(form.SelectFrom), QStringList({"Alpha", "Beta", "Delta", "Gamma"}));
    EXPECT_EQ(form.SelectFrom->currentRow(), 0);
    // Space on an empty list must be harmless: all four items stay available.
    Key(form.Selected, Qt::Key_Space); // nothing left to move
    EXPECT_EQ(form.SelectFrom->count(), 4);
}

TEST_F(SelectionDialogs, MultipleSelectionKeepsEveryChoiceAndMouseClicksMoveToo)
{
    QListWidget checkList;
    FillCheckList(checkList, {"Alpha", "Beta", "Gamma"});
    TMultiSelect form;
    form.FormInit(&checkList, FormSelectVersions, true);
    form.show();
    // Row 0 stays current after each move, so the two presses take Alpha and then Beta. The later
    // choice stands above the earlier one.
    Key(form.SelectFrom, Qt::Key_Space);
    Key(form.SelectFrom, Qt::Key_Space);
    EXPECT_EQ(Items(form.Selected), QStringList({"Beta", "Alpha"}));
    EXPECT_EQ(Items(form.SelectFrom), QStringList({"Gamma"}));
    Key(form.Selected, Qt::Key_Down);
    // The rectangle is in viewport coordinates, which is why the mouse events below go to the
    // viewport and not to the list itself. Row 1 holds Alpha.
    const QRect second = form.Selected->visualItemRect(form.Selected->item(1));
    // A click on an item selects it and moves it.
    QWidget *viewport = form.Selected->viewport();
    const QPointF at = second.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    EXPECT_EQ(Items(form.Selected), QStringList({"Beta"}));
    EXPECT_EQ(Items(form.SelectFrom), QStringList({"Alpha", "Gamma"}));
}

// Each case moves items in the open dialog, confirms with Enter and compares every tick in the
// caller's list with the expected ones.
TEST_F(SelectionDialogs, OkTicksExactlyTheChosenItems)
{
    struct Case {
        const char *Name;
        QStringList Before;
        // Runs inside the modal loop, before Enter is sent.
        std::function<void(TMultiSelect &)> Moves;
        QStringList After;
    } cases[] = {
        {"nothing chosen clears every tick", {"+Alpha", "Beta", "+Gamma"},
         [](TMultiSelect &f) {
             // Both ticked items start as chosen, so two presses are needed to empty the lower
             // list.
             Key(f.Selected, Qt::Key_Space);
             Key(f.Selected, Qt::Key_Space);
         },
         {"Alpha", "Beta", "Gamma"}},
        {"of two equal texts only the first is ticked", {"Alpha", "Twin", "Twin"},
         [](TMultiSelect &f) {
             // Down reaches the first Twin in row 1. Once it has moved, the second Twin slides
             // into row 1 and the next Space takes that too. Both are chosen, yet only the first
             // is expected to end up ticked.
             Key(f.SelectFrom, Qt::Key_Down);
             Key(f.SelectFrom, Qt::Key_Space);
             Key(f.SelectFrom, Qt::Key_Space);
         },
         {"Alpha", "+Twin", "Twin"}},
        {"a moved choice", {"+Alpha", "Beta"}, [](TMultiSelect &f) { Key(f.SelectFrom, Qt::Key_Space); },
         {"+Alpha", "+Beta"}},
    };
    for (const Case &c : cases) {
        QListWidget checkList;
        FillCheckList(checkList, c.Before);
        // Created on the heap because ShowForm deletes it; a form on the stack would be destroyed
        // twice. The QPointer lets the test see the deletion.
        QPointer<TMultiSelect> form = new TMultiSelect;
        form->FormInit(&checkList, FormSelectVersions, true);
        WhenShown([&](QWidget *) {
            c.Moves(*form);
            // Enter in the list confirms the dialog, which ends the loop and lets ShowForm return.
            Key(form->SelectFrom, Qt::Key_Return);
        });
        VB::ShowForm(form);
        EXPECT_TRUE(form.isNull()) << "ShowForm frees the form";
        EXPECT_EQ(Ticks(&checkList), c.After) << c.Name;
    }
}

TEST_F(SelectionDialogs, ExitAndEscLeaveTheCheckListAsItWas)
{
    // Runs the same moves twice, leaving once by the Exit button and once by Esc.
    for (const bool escape : {false, true}) {
        QListWidget checkList;
        FillCheckList(checkList, {"+Alpha", "Beta", "+Gamma"});
        QPointer<TMultiSelect> form = new TMultiSelect;
        form->FormInit(&checkList, FormSelectVersions, true);
        WhenShown([&](QWidget *) {
            // Items are moved before leaving, so the unchanged ticks show that neither way out
            // writes the working lists back.
            Key(form->SelectFrom, Qt::Key_Space);
            Key(form->Selected, Qt::Key_Down);
            Key(form->Selected, Qt::Key_Space);
            if (escape)
                Key(form->Selected, Qt::Key_Escape);
            else
                form->CmdExit->click();
        });
        VB::ShowForm(form);
        EXPECT_EQ(Ticks(&checkList), QStringList({"+Alpha", "Beta", "+Gamma"})) << escape;
    }
}

TEST_F(SelectionDialogs, F1OpensTheSelectorsHelpTopic)
{
    QListWidget checkList;
    TMultiSelect form;
    form.FormInit(&checkList, FormSelectSearchItems, true);
    form.show();
    // The address is the base set in SetUp, then source/html/ and the topic's name in lower case.
    // The form isn't modal here, so no loop has to be ended.
    PressHelp(form.SelectFrom);
    EXPECT_EQ(opened, QStringList({"https://help.example.org/source/html/helpvisearchselect.htm"}));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SelectionDialogs, TheCheckListHookShowsTheSelector)
{
    // Must come before DoMultiSelect, since this call connects the service hook to the real
    // dialog.
    GuiServices::InstallGuiServices();
    QListWidget checkList;
    FillCheckList(checkList, {"Alpha", "Beta"});
    WhenShown([](QWidget *dialog) {
        auto *form = qobject_cast<TMultiSelect *>(dialog);
        // A failed ASSERT leaves only this lambda. WhenShown then closes the dialog, so the
        // blocked call below still returns.
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Select Bible Versions");
        Key(form->SelectFrom, Qt::Key_Down);
        Key(form->SelectFrom, Qt::Key_Space);
        // Enter confirms from the lower list as well as from the upper one.
        Key(form->Selected, Qt::Key_Return);
    });
    Services::CoreQueries.DoMultiSelect(&checkList, FormSelectVersions, false, nullptr);
    EXPECT_EQ(Ticks(&checkList), QStringList({"Alpha", "+Beta"}));
    EXPECT_FALSE(VB::IsModalForm());
}

// ---- MultipleChoice -------------------------------------------------------------

TEST_F(SelectionDialogs, MultipleChoiceLaysOutTheOptionsGiven)
{
    struct Case {
        // Index of the last option, not the number of options: 0 means one option and 11 means
        // twelve.
        int High;
    } cases[] = {{0}, {2}, {9}, {11}};
    for (const Case &c : cases) {
        TMultipleChoice form;
        QStringList choices;
        for (int i = 0; i <= c.High; ++i)
            choices << QString("Choice %1").arg(i + 1);
        // For High = 2 there are three options, so the expected height is 15 + 35 * 3 + 9 + 15 =
        // 144.
        form.FormInit("Which one?", choices, c.High);
        EXPECT_EQ(form.windowTitle(), "Which one?");
        // The panel's designed bevel is 3 (the form conventions thin it to 2).
        EXPECT_EQ(form.height(), 15 + 35 * (c.High + 1) + 3 * 3 + 15) << c.High;
        // Every option label exists whatever High is; those past it must be hidden. The form is
        // never shown, so isVisibleTo is used: isVisible would be false for all of them.
        for (int i = 0; i < TMultipleChoice::MaxOptions; ++i) {
            QLabel *option = form.SelectOptions[size_t(i)];
            EXPECT_EQ(option->isVisibleTo(&form), i <= c.High) << c.High << " option " << i + 1;
            if (i > c.High)
                continue;
            // Rows are 35 apart and 25 high, leaving gaps of 10: option 0 starts at y = 15 and
            // option 1 at y = 50. The width leaves 15 free on both sides.
            EXPECT_EQ(option->geometry(), QRect(15, 15 + 35 * i, form.width() - 30, 25));
            EXPECT_EQ(option->text(), choices.at(i));
        }
    }
    TMultipleChoice one;
    one.FormInit("One", {"Only"}, 0);
    // One option gives 15 + 35 + 15 = 65, plus 9 for the bevels, so 74.
    EXPECT_EQ(one.height(), 65 + 3 * 3);
    // A caption longer than the designed width widens the window: no option is cut.
    TMultipleChoice wide;
    const QString longest = "1 Old and New  Testament Chapter Check and Create Difference File (*.before with *.exp)";
    wide.FormInit("Tools", {"2 Short", longest, "Exit"}, 2);
    QLabel *option = wide.SelectOptions[1];
    EXPECT_GE(option->width(), option->fontMetrics().horizontalAdvance(longest)) << "the long caption fits";
    EXPECT_LE(option->geometry().right(), wide.width());
}

// Results count from 1, so a click on SelectOptions[2] gives 3. Leaving without a choice gives -1,
// which can't be confused with an option.
TEST_F(SelectionDialogs, MultipleChoiceReturnsTheOptionChosenOrMinusOne)
{
    struct Case {
        const char *Name;
        std::function<void(TMultipleChoice *)> Act;
        int Result;
    } cases[] = {
        {"click on the third", [](TMultipleChoice *f) { Click(f->SelectOptions[2]); }, 3},
        {"Tab to the second and Space",
         [](TMultipleChoice *f) {
             // Focus is placed on the first option so that Tab has a known starting point.
             f->SelectOptions[0]->setFocus();
             Key(f->SelectOptions[0], Qt::Key_Tab);
             ASSERT_EQ(f->focusWidget(), f->SelectOptions[1]);
             Key(f->focusWidget(), Qt::Key_Space);
         },
         2},
        {"Enter on the first", [](TMultipleChoice *f) { Key(f->SelectOptions[0], Qt::Key_Return); }, 1},
        {"the close box", [](TMultipleChoice *f) { f->close(); }, -1},
        {"Esc", [](TMultipleChoice *f) { Key(f->SelectOptions[0], Qt::Key_Escape); }, -1},
    };
    for (const Case &c : cases) {
        WhenShown([&](QWidget *dialog) {
            auto *form = qobject_cast<TMultipleChoice *>(dialog);
            ASSERT_NE(form, nullptr) << c.Name;
            c.Act(form);
        });
        // Blocks until the queued action ends the dialog. The same value must remain readable
        // through MultipleChoiceResult afterwards.
        EXPECT_EQ(MultipleChoice("Pick", {"One", "Two", "Three"}, 2), c.Result) << c.Name;
        EXPECT_EQ(MultipleChoiceResult(), c.Result) << c.Name;
    }
}

// ---- TDialogBox ---------------------------------------------------------------

TEST_F(SelectionDialogs, PatternDialogStartsFromThePatternOrTheNewestHistoryEntry)
{
    // Pushed in this order, "newest" is on top of the history and is the text a dialog offers by
    // default.
    KeyRtns::KeyPush("older", ksSearch);
    KeyRtns::KeyPush("newest", ksSearch);
    // A search dialog prefers the pattern it is given and falls back on the history when that is
    // empty. A replace dialog ignores the pattern: "given" is passed, but "newest" is shown.
    struct Case {
        TMessageId Form;
        QString Pattern, Shown;
        THelpIds Help;
    } cases[] = {
        {FormSetSearchPattern, "", "newest", HelpSearchPattern},
        {FormSetSearchPattern, "given", "given", HelpSearchPattern},
        {FormSetSearchReplacePattern, "given", "newest", HelpSearchReplace},
    };
    for (const Case &c : cases) {
        TDialogBox form;
        form.FormInit(c.Pattern, c.Form);
        EXPECT_EQ(form.DLText->currentText(), c.Shown) << MessageName(c.Form).toStdString();
        EXPECT_EQ(form.HelpNo, c.Help);
        EXPECT_EQ(form.windowTitle(), GetMessage(c.Form));
        // The message file has no "&" in these labels, so the dialog adds it to make the first
        // letter the shortcut to the text box.
        EXPECT_EQ(form.DLPrompt->text(), c.Form == FormSetSearchPattern ? "&Find what:" : "&Replace with:");
        EXPECT_EQ(form.DLPrompt->buddy(), form.DLText);
        EXPECT_EQ(form.DLText->count(), 2) << "the history is offered";
        EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST_F(SelectionDialogs, PatternDialogHandsTheTextOnOrLeavesEverythingAsItWas)
{
    // Holds the current search pattern that an accepted search dialog replaces.
    MsgsTest::TTestMainForm mainForm;
    KeyRtns::KeyPush("older", ksSearch);
    struct Case {
        const char *Name;
        TMessageId Form;
        QString Typed;
        int Key;
        // Result is what DialogBox returns and Pattern is what the main form holds afterwards. A
        // replacement text is returned and enters the history, but leaves the search pattern
        // alone.
        QString Result, Pattern;
        QStringList History;
    } cases[] = {
        {"Enter", FormSetSearchPattern, "love", Qt::Key_Return, "love", "love", {"love", "older"}},
        // A longer entry of the history is not completed into the box.
        {"prefix of the history", FormSetSearchPattern, "old", Qt::Key_Return, "old", "old", {"old", "older"}},
        {"Esc", FormSetSearchPattern, "lost", Qt::Key_Escape, "", "before", {"older"}},
        {"replacement", FormSetSearchReplacePattern, "grace", Qt::Key_Return, "grace", "before", {"grace", "older"}},
        {"empty text", FormSetSearchPattern, "", Qt::Key_Return, "", "before", {"older"}},
    };
    for (const Case &c : cases) {
        // A known old value, so an untouched pattern can be told from one that was set to empty.
        mainForm.PatternString = "before";
        // An accepted text joins the history, so it is rebuilt for each case to keep the expected
        // lists independent.
        KeyRtns::KeyClearStack();
        KeyRtns::KeyPush("older", ksSearch);
        WhenShown([&](QWidget *dialog) {
            auto *form = qobject_cast<TDialogBox *>(dialog);
            ASSERT_NE(form, nullptr);
            // The box opens filled with "older" from the history, which would otherwise be mixed
            // with the typed text.
            form->DLText->lineEdit()->clear();
            for (QChar ch : c.Typed) {
                // The line edit inserts the event's text, so no key code is needed. Typing one
                // character at a time gives automatic completion its chance to interfere, as "old"
                // would begin "older".
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(form->DLText->lineEdit(), &press);
            }
            Key(form->DLText->lineEdit(), c.Key);
        });
        EXPECT_EQ(DialogBox("", c.Form), c.Result) << c.Name;
        EXPECT_EQ(mainForm.PatternString, c.Pattern) << c.Name;
        EXPECT_EQ(KeyRtns::KeyStack(ksSearch), c.History) << c.Name;
    }
}

} // namespace
