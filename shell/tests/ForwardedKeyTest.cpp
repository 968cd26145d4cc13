// A key a text window does not use goes to the main window's menus; the main
// window hands it to none of the text windows' pop-up items, and a key it
// holds is never handed back to it. Stepping past either end of a search
// window's hits (Ctrl+Right on the last, Ctrl+Left on the first) leaves the
// hit where it is, and the caption names the current hit at every step.
#include "shell/tests/PickerFixture.h"

#include "core/VirtualKeys.h"
#include "core/ui/VBUi.h"
#include "engine/DLLSrch.h"
#include "search/ui/SearchUiInstall.h"
#include "textwin/ui/RichBox.h"

#include <QApplication>
#include <QKeyEvent>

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
