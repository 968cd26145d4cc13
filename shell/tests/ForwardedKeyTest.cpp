// A key a text window does not use goes to the main window's menus; the main
// window hands it to none of the text windows' pop-up items, and a key it
// holds is never handed back to it. Stepping past either end of a search
// window's hits (Ctrl+Right on the last, Ctrl+Left on the first) leaves the
// hit where it is, and the caption names the current hit at every step.
#include "shell/tests/PickerFixture.h"

#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "core/ui/VBUi.h"
#include "engine/DLLSrch.h"
#include "platform/Messages.h"
#include "search/ui/SearchUiInstall.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTimer>

namespace {

using namespace PickerFixture;

class ForwardedKeyTest : public TPickerTest {
protected:
    void TearDown() override
    {
        DLLSrch::ClearRange();
        TPickerTest::TearDown();
    }
    // The search window of Word, in front.
    TMdiChild *SearchWindow(const QString &word, TVerseListArray &hits)
    {
        DLLSrch::ClearRange();
        EXPECT_EQ(DLLSrch::SearchWd(VSN, 0, {}, word, hits), 0);
        KyvTypes::SearchVerseList = hits;
        form->search_text = word;
        MdiCTL::TB_Srch(nullptr, VSN, 0, {}, false);
        QApplication::processEvents();
        TMdiChild *child = MdiCTL::GetActiveChild();
        return child && child->FormId == ctSCH ? child : nullptr;
    }
    static void Press(TMdiChild *child, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(child->MWPBox, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(child->MWPBox, &up);
        QApplication::processEvents();
    }
};

TEST_F(ForwardedKeyTest, SteppingPastEitherEndOfASearchKeepsTheHit)
{
    Search::InstallUiServices();
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    form->show();
    TVerseListArray hits;
    TMdiChild *child = SearchWindow(QStringLiteral("Onesimus"), hits);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(hits.value(0), 2);
    ASSERT_NE(child->MWPBox, nullptr);
    child->activateWindow();
    child->MWPBox->setFocus();

    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(1/2)"))) << child->FormCaption.toStdString();
    Press(child, Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(child->IndexPtr, 2) << "Ctrl+Right steps to the second hit";
    EXPECT_EQ(child->GetNoteNmbr(), hits[2]);
    // The caption follows the hit, though the two hits fit the window.
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(2/2)"))) << child->FormCaption.toStdString();
    // At 2/2 the window has no next hit: the key goes to the main window,
    // which must not hand it back through the pop-up's "Next".
    Press(child, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(child->IndexPtr, 2);
    EXPECT_EQ(child->GetNoteNmbr(), hits[2]);

    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(2/2)"))) << child->FormCaption.toStdString();
    Press(child, Qt::Key_Left, Qt::ControlModifier);
    ASSERT_EQ(child->IndexPtr, 1);
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(1/2)"))) << child->FormCaption.toStdString();
    Press(child, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(child->IndexPtr, 1);
    EXPECT_EQ(child->GetNoteNmbr(), hits[1]);
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(1/2)"))) << child->FormCaption.toStdString();
}

// Ctrl+End goes to the last hit; pressed again there it changes nothing:
// the window stays on the last hit and the caption says n/n.
TEST_F(ForwardedKeyTest, CtrlEndAtTheLastHitStaysThere)
{
    Search::InstallUiServices();
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    form->show();
    TVerseListArray hits;
    TMdiChild *child = SearchWindow(QStringLiteral("faith"), hits);
    ASSERT_NE(child, nullptr);
    const int n = hits.value(0);
    ASSERT_GT(n, 40) << "more hits than one screen shows";
    child->activateWindow();
    child->MWPBox->setFocus();
    const QString last = QStringLiteral("(%1/%1)").arg(n);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        Press(child, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(child->IndexPtr, n);
        EXPECT_EQ(child->GetNoteNmbr(), hits[n]);
        EXPECT_TRUE(child->FormCaption.contains(last)) << child->FormCaption.toStdString();
        // The text box, scrolled to its end, reports the hit on its top line
        // (the last hits share the last screen).
        Platform::SendWindowMessage(child->MWPBox->parentWidget(), WinSys::CM_RichBoxUpdateTitle, uintptr_t(n - 3),
                                    n - 2);
        QApplication::processEvents();
    }
}

// A second search in a window that was moved on through its hits starts at
// its first hit: the caption's number and reference are the hit at the
// caret, the one Enter opens.
TEST_F(ForwardedKeyTest, ASecondSearchInAUsedWindowStartsAtItsFirstHit)
{
    Search::InstallUiServices();
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    form->show();
    TVerseListArray hits;
    TMdiChild *child = SearchWindow(QStringLiteral("love"), hits);
    ASSERT_NE(child, nullptr);
    child->activateWindow();
    child->MWPBox->setFocus();
    for (int i = 0; i < 7; ++i)
        Press(child, Qt::Key_Right, Qt::ControlModifier);
    ASSERT_EQ(child->IndexPtr, 8);
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(8/%1)").arg(hits.value(0))));

    // The same window, the New Testament only.
    DLLSrch::SetRange(23146, 31102);
    TVerseListArray second;
    ASSERT_EQ(DLLSrch::SearchWd(VSN, 0, {}, QStringLiteral("love"), second), 0);
    DLLSrch::ClearRange();
    KyvTypes::SearchVerseList = second;
    MdiCTL::TB_Srch(nullptr, VSN, 0, {}, false);
    QApplication::processEvents();
    ASSERT_EQ(MdiCTL::GetActiveChild(), child) << "the results window is reused";
    EXPECT_EQ(child->IndexPtr, 1);
    EXPECT_EQ(child->GetNoteNmbr(), second[1]);
    EXPECT_EQ(child->CurrentVerse(), second[1]) << "the hit at the caret";
    EXPECT_TRUE(child->FormCaption.contains(QStringLiteral("(1/%1)").arg(second.value(0))))
        << child->FormCaption.toStdString();
}

// Alt pressed and released alone in a text window (a window of its own)
// makes the main window the active one with its menu bar focused: the menu
// bar's letters (Alt+F, or F there) are the main window's keys.
TEST_F(ForwardedKeyTest, AltReleasedInATextWindowReachesTheMenu)
{
    // As the main window's own installation sets it.
    TextWin::Services().SetFocusOnMainMenuBar.Set([this] { form->SetFocusOnMainMenuBar(); });
    const auto uninstall = qScopeGuard([] { TextWin::Services().SetFocusOnMainMenuBar.Reset(); });
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    form->show();
    TMdiChild *child = Passage(John3v16);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->MWPBox, nullptr);
    child->activateWindow();
    child->MWPBox->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), child->Frame());

    Press(child, Qt::Key_Alt, Qt::AltModifier);
    QMenuBar *bar = form->menuBar();
    EXPECT_EQ(QApplication::activeWindow(), form.get()) << "the main window is the active one";
    EXPECT_EQ(QApplication::focusWidget(), bar) << "the menu bar has the keyboard";

    ASSERT_FALSE(bar->actions().isEmpty());
}

// A key handed to the main window while it holds one is not handed again.
TEST_F(ForwardedKeyTest, AKeyHandedOverIsNeverHandedBack)
{
    form->FormShowExitCompleted = true;
    int calls = 0;
    VB::SetMainWindowKeyHandler([&](int &key, Qt::KeyboardModifiers modifiers) {
        ++calls;
        int again = key;
        VB::ForwardKeyToMainWindow(again, modifiers);
        VB::VBFormKeyDown(nullptr, nullptr, nullptr, again, modifiers);
        EXPECT_EQ(again, key) << "the inner hand-over is refused";
    });
    int key = VirtualKeys::VK_RIGHT;
    VB::ForwardKeyToMainWindow(key, Qt::ControlModifier);
    EXPECT_EQ(calls, 1);
    VB::VBFormKeyDown(nullptr, nullptr, nullptr, key, Qt::ControlModifier);
    EXPECT_EQ(calls, 2);
    VB::SetMainWindowKeyHandler({});
}

} // namespace
