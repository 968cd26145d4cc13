// The tool bar of a text window: the gap between its buttons, which buttons
// show for which pop-up items and window kinds, where they stand, their hints
// from the message file, and what the buttons run.
#include "textwin/tests/ToolBarMenuFixture.h"

#include "core/Msgs.h"
#include "testing/TestSupport.h"
#include "textwin/ui/MdicformPopup.h"

#include <QTabBar>
#include <QToolButton>

namespace MdicformToolBarTestUnit {

using MdicformToolBar::SpaceToolbarIcons;
using MdicformToolBar::TChildToolBar;
using MdicformToolBar::ToolBarOf;

TEST(MdicformToolBarGaps, GapFollowsTheFreeWidthPerButton)
{
    const struct {
        int width, icon, count;
        bool large;
        int gap;
    } cases[] = {
        {800, 24, 15, false, 12}, // 29 free pixels a button: half an icon
        {600, 24, 15, false, 8},  // 16 free: a third
        {500, 24, 15, false, 0},  // 9 free: none
        {800, 24, 15, true, 0},   // large icons stand without gaps
        {720, 24, 15, false, 12}, // exactly an icon to spare
        {540, 24, 15, false, 8},  // exactly half an icon
        {200, 24, 15, false, 0},  // narrower than the icons themselves
    };
    for (const auto &c : cases)
        EXPECT_EQ(SpaceToolbarIcons(c.width, c.icon, c.count, c.large), c.gap) << c.width << (c.large ? " large" : "");
}

class MdicformToolBarTest : public ToolBarMenuFixture {
protected:
    TMdiChild *OpenPassage(int width)
    {
        TMdiChild *child = MdiCTL::TB_Text(nullptr, 26137, 0, {}, {});
        if (!child)
            return nullptr;
        made.append(child);
        // The window hid the items of what the compiled King James text
        // lacks (Strong's numbers, footnotes); the buttons are tried as a
        // version with them shows them.
        for (int item : {int(PopIndex::PopMenuStrongs), int(PopIndex::PopMenuFootnotes)}) {
            items[item]->setEnabled(true);
            items[item]->setVisible(true);
        }
        child->Frame()->resize(width, 400);
        ToolBarOf(child)->resize(width, ToolBarOf(child)->height());
        return child;
    }

    // The buttons shown, by position, after a layout.
    static QList<int> Shown(TChildToolBar *bar)
    {
        QList<int> shown;
        for (int p = 1; p <= MdicformToolBar::ToolBarButtonCount; ++p)
            if (!bar->Buttons[p - 1]->isHidden())
                shown << p;
        return shown;
    }
};

TEST_P(MdicformToolBarTest, ButtonsFollowTheirItemsAndTheSyncButtonNeverShows)
{
    TMdiChild *child = OpenPassage(800);
    ASSERT_NE(child, nullptr);
    TChildToolBar *bar = ToolBarOf(child);
    child->PopMenuSyncScroll->setVisible(true);
    MdicformToolBar::SetupWindowToolbarResize(child);
    EXPECT_EQ(Shown(bar), QList<int>({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_FALSE(bar->Buttons[5]->isEnabled());

    // Shown buttons stand one spacing width plus the gap apart, from the
    // history button's right edge; hidden ones leave no hole.
    const MdicformToolBar::TToolBarMetrics metrics = MdicformToolBar::ToolBarHooks.Metrics();
    EXPECT_EQ(bar->Gap, SpaceToolbarIcons(bar->width(), metrics.SpacingWidth, 15, false));
    EXPECT_EQ(bar->Buttons[0]->x(), 0);
    EXPECT_EQ(bar->Buttons[1]->x(), bar->Buttons[0]->width());
    EXPECT_EQ(bar->Buttons[6]->x() - bar->Buttons[4]->x(), metrics.SpacingWidth + bar->Gap);
    EXPECT_EQ(bar->Buttons[1]->width(), bar->Buttons[1]->height() * 6 / 5);

    // An item hidden by the menu set-up hides its button.
    items[5]->setVisible(false);
    items[17]->setVisible(false);
    MdicformToolBar::SetupWindowToolbarResize(child);
    EXPECT_EQ(Shown(bar), QList<int>({1, 2, 3, 4, 7, 8, 9, 10, 12, 13, 14, 15}));
    EXPECT_FALSE(bar->Buttons[4]->isEnabled());

    // The right-hand group from the right edge: size, minus, plus, lock.
    EXPECT_EQ(bar->CmdWindowFontSize->geometry().right() + 1, bar->width());
    EXPECT_EQ(bar->CmdFontMinus->geometry().right() + 1, bar->CmdWindowFontSize->x());
    EXPECT_EQ(bar->CmdFontPlus->geometry().right() + 1 + bar->Gap, bar->CmdFontMinus->x());
    EXPECT_EQ(bar->CmdLockWindow->geometry().right() + 1 + bar->Gap, bar->CmdFontPlus->x());
    EXPECT_EQ(bar->CmdWindowFontSize->text(), QString::number(child->GetChildFontSize()));
}

TEST_P(MdicformToolBarTest, AudioButtonPerWindowKind)
{
    TMdiChild *child = OpenPassage(800);
    ASSERT_NE(child, nullptr);
    TChildToolBar *bar = ToolBarOf(child);
    QToolButton *audio = bar->Buttons[12];
    const struct {
        TChildType kind;
        TNoteType noteType;
        bool reading, pronounce;
        int popType;
        bool shown;
    } cases[] = {
        // Bible kinds follow "Start Reading from Current Verse".
        {ctVSN, VSN, true, false, 28, true},
        {ctVSN, VSN, false, true, 28, false},
        {ctXRF, VSN, true, false, 28, true},
        // Lexicon windows follow "Pronounce Word".
        {ctNTS, GRK, true, false, 29, false},
        {ctNTS, HEB, false, true, 29, true},
        // Topic and note-set windows always show it: their items have recordings.
        {ctNTS, TPC, false, false, 29, true},
        {ctNTS, NTS, false, false, 29, true},
    };
    const TChildType kind = child->FormId;
    const TNoteType noteType = child->NoteType;
    for (const auto &c : cases) {
        child->FormId = c.kind;
        child->NoteType = c.noteType;
        items[28]->setVisible(c.reading);
        items[29]->setVisible(c.pronounce);
        EXPECT_EQ(MdicformToolBar::SetupWindowToolbarPopTypes(child, 13), c.popType);
        MdicformToolBar::SetupWindowToolbarResize(child);
        EXPECT_EQ(!audio->isHidden(), c.shown) << int(c.kind) << "/" << int(c.noteType);
    }
    child->FormId = kind;
    child->NoteType = noteType;

    // The passage window's button reads on continuously; a notes window's
    // pronounces the word.
    int reads = 0, pronounces = 0;
    QObject::connect(items[38], &QAction::triggered, [&reads] { ++reads; });
    QObject::connect(items[29], &QAction::triggered, [&pronounces] { ++pronounces; });
    items[28]->setVisible(true);
    MdicformToolBar::SetupWindowToolbarResize(child);
    audio->click();
    child->FormId = ctNTS;
    audio->click();
    child->FormId = kind;
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(pronounces, 1);
}

TEST_P(MdicformToolBarTest, ButtonsRunTheirItemsAndTheCopyButtonCopiesRichText)
{
    TMdiChild *child = OpenPassage(800);
    ASSERT_NE(child, nullptr);
    TChildToolBar *bar = ToolBarOf(child);
    QList<int> ran;
    for (int i = 0; i < PopItemCount; ++i)
        QObject::connect(items[i], &QAction::triggered, [&ran, i] { ran << i; });
    for (int p : {2, 3, 5, 7, 8, 9, 10, 11, 12, 14, 15})
        bar->Buttons[p - 1]->click();
    EXPECT_EQ(ran, QList<int>({9, 12, 5, 23, 40, 30, 20, 17, 18, 1, 0}));

    const bool paragraph = child->PopMenuParagraphMode->isChecked();
    bar->Buttons[3]->click();
    EXPECT_NE(child->PopMenuParagraphMode->isChecked(), paragraph) << "the window's own item";
}

TEST_P(MdicformToolBarTest, HintsComeFromTheMessageFileWithTheItemsShortcuts)
{
    Msgs::InitializationMsgs();
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false),
              Msgs::lmLoaded);
    host->ShowHintsFlg = true;
    items[9]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    items[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Right));
    TMdiChild *child = OpenPassage(800);
    ASSERT_NE(child, nullptr);
    MdicformToolBar::SetupWindowToolbarInit(child);
    TChildToolBar *bar = ToolBarOf(child);
    Msgs::EndMessages();

    EXPECT_EQ(bar->ToolBarHint, QStringLiteral("Window tool bar"));
    EXPECT_EQ(bar->Hints[0], QStringLiteral("(Esc) History of this window"));
    // The message file reads apostrophes as right quotation marks.
    EXPECT_EQ(bar->Hints[1], QStringLiteral("(Ctrl+S) Strong\u2019s numbers"));
    EXPECT_EQ(bar->Hints[2], QStringLiteral("Footnotes")) << "an item without a shortcut has no empty brackets";
    EXPECT_EQ(bar->Hints[14], QStringLiteral("(Ctrl+Right) Next"));
    EXPECT_EQ(bar->Buttons[1]->toolTip(), bar->Hints[1]) << "hints are on";
    EXPECT_EQ(bar->CmdFontPlus->toolTip(), QStringLiteral("Larger text"));
    EXPECT_EQ(bar->CmdLockWindow->toolTip(), QStringLiteral("Lock this window"));
    EXPECT_EQ(bar->CmdWindowFontSize->toolTip(), QStringLiteral("Text size of this window"));
    // Every button says what it does, and no hint starts with empty brackets.
    for (QToolButton *button : bar->findChildren<QToolButton *>()) {
        if (button == bar->Buttons[5])
            continue; // the synchronised scrolling never shows
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->toolTip().startsWith(QStringLiteral("()"))) << button->objectName().toStdString();
    }
    EXPECT_EQ(child->LockedWindowMsg, QStringLiteral("This window is locked. Unlock it first."));

    // A screen reader names every button, with hints on or off: the words of
    // its hint, without the key in brackets.
    host->ShowHintsFlg = false;
    Msgs::InitializationMsgs();
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng"), false),
              Msgs::lmLoaded);
    MdicformToolBar::SetupWindowToolbarInit(child);
    Msgs::EndMessages();
    EXPECT_TRUE(bar->Buttons[1]->toolTip().isEmpty()) << "hints are off";
    EXPECT_EQ(bar->Buttons[0]->accessibleName(), QStringLiteral("History of this window"));
    EXPECT_EQ(bar->Buttons[1]->accessibleName(), QStringLiteral("Strong\u2019s numbers"));
    EXPECT_EQ(bar->Buttons[2]->accessibleName(), QStringLiteral("Footnotes"));
    EXPECT_EQ(bar->CmdWindowFontSize->accessibleName(), QStringLiteral("Text size of this window"));
    for (QToolButton *button : bar->findChildren<QToolButton *>())
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();

    EXPECT_EQ(bar->Buttons[1]->text(), QStringLiteral("S#"));
    EXPECT_EQ(bar->Buttons[3]->text(), QString(QChar(0x00B6)));
    EXPECT_EQ(bar->height(), MdicformToolBar::ToolBarHooks.Metrics().ButtonHeight + 2);

    // The notes window of a note set: the audio button pronounces the item,
    // in the words of the search button's hint and the read command.
    items[29]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    child->FormId = ctNTS;
    child->NoteType = NTS;
    MdicformToolBar::SetupWindowToolBarAudioButton(child);
    EXPECT_EQ(bar->Hints[12], QStringLiteral("(Ctrl+P) Read this window"));
    EXPECT_EQ(items[29]->text(), QStringLiteral("Read this window"));
    child->FormId = ctVSN;
    child->NoteType = VSN;
}

TEST_P(MdicformToolBarTest, TextSizeButtonsChangeTheSizeAndKeepSynchronisation)
{
    TMdiChild *child = OpenPassage(800);
    ASSERT_NE(child, nullptr);
    TChildToolBar *bar = ToolBarOf(child);
    child->SetSyncScrolling(true);
    const bool sync = child->GetSyncScrolling();
    const int size = child->GetChildFontSize();
    const int verse = child->GetNoteNmbr();
    bar->CmdFontPlus->click();
    EXPECT_EQ(child->GetChildFontSize(), size + 2);
    EXPECT_EQ(bar->CmdWindowFontSize->text(), QString::number(size + 2));
    bar->CmdFontMinus->click();
    bar->CmdFontMinus->click();
    EXPECT_EQ(child->GetChildFontSize(), size - 2);
    EXPECT_EQ(child->GetNoteNmbr(), verse);
    EXPECT_EQ(child->GetSyncScrolling(), sync);
}

INSTANTIATE_TEST_SUITE_P(Frame, MdicformToolBarTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("Plain"); });

} // namespace MdicformToolBarTestUnit
