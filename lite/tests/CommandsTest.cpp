// The main window's commands and the dialog framework, driven through the
// real window offscreen: keys, window letters, copy and append, stepping in
// a commentary index, the turned arrows, the hidden menu's short-cuts, and
// dialogs whose completions run on the timer's tick.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DBNote.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/ui/dialogs/Form_Customize.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/text/Producers.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/user/Form_BookMark.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QImage>
#include <QToolButton>
#include <QTransform>

namespace {

using LiteTest::MainWindowTest;

// A small dialog of the framework: OK ends with 1, Exit with 2.
class TTestDialog : public TModalDialog {
public:
    TTestDialog(TModalForm id, QWidget *owner) : TModalDialog(owner), id_(id)
    {
        hide();
        Ok = new QPushButton(QStringLiteral("OK"), this);
        Exit = new QPushButton(QStringLiteral("Exit"), this);
        QObject::connect(Ok, &QPushButton::clicked, this, [this] { Forms_Modal::DestroyModalForm(id_, 1); });
        QObject::connect(Exit, &QPushButton::clicked, this, [this] { Forms_Modal::DestroyModalForm(id_, 2); });
    }
    void FormResize() override { ++Resized; }
    QPushButton *Ok = nullptr;
    QPushButton *Exit = nullptr;
    int Resized = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!Forms_Modal::DialogKeyPress(event, Ok, Exit))
            QWidget::keyPressEvent(event);
    }

private:
    TModalForm id_;
};

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        for (TModalForm id : {mfFormSearch, mfFormPassageSearchLower, mfFormCustomize})
            Forms_Modal::RegisterForm(id, [](TModalForm id, QWidget *owner) { return new TTestDialog(id, owner); });
    }
    void TearDown() override
    {
        for (TModalForm id : {mfFormSearch, mfFormPassageSearchLower, mfFormCustomize})
            Forms_Modal::RegisterForm(id, {});
        MainWindowTest::TearDown();
    }
    TTestDialog *Open(TModalForm id, Forms_Modal::TModalCallback callBack)
    {
        auto *form = static_cast<TTestDialog *>(Forms_Modal::CreateModalForm(id));
        if (form && Forms_Modal::IsFormInUse(form))
            Forms_Modal::ShowModalForm(id, form, std::move(callBack));
        return form;
    }
    // A completion runs only on a tick of the main window's timer: nothing is
    // waiting for one when the timer is off and nothing is posted, and the
    // tick is run here as well, so a completion run twice is seen now rather
    // than whenever a late tick would come.
    void ExpectNothingLeftToRun()
    {
        EXPECT_FALSE(form_->WndProcTimer->isActive());
        Forms_Modal::WinProcProcess();
    }
    TDataBase *Kjv() { return Paint::Database("KJV"); }
    int Passage() { return User::Settings().FCurrentPassage; }
    void Goto(int verse)
    {
        History::SetValue(wiVersions, verse, 0, "KJV", 0);
        QTest::qWait(5);
    }
};

TEST_F(CommandsTest, OkRunsTheCompletionOnceOnTheTickAfterTheHide)
{
    int runs = 0;
    bool hiddenWhenRun = false;
    TTestDialog *dialog = Open(mfFormSearch, [&] {
        ++runs;
        hiddenWhenRun = !Forms_Modal::CreateModalForm(mfFormSearch)->isVisible();
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->geometry(), QRect(0, 0, form_->width(), form_->height()));
    dialog->Ok->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(runs, 0); // not from inside the dialog's handler
    EXPECT_TRUE(form_->WndProcTimer->isActive());
    EXPECT_EQ(form_->WndProcTimer->interval(), 10);
    QTRY_COMPARE(runs, 1);
    EXPECT_TRUE(hiddenWhenRun);
    EXPECT_FALSE(form_->WndProcTimer->isActive());
    ExpectNothingLeftToRun();
    EXPECT_EQ(runs, 1);

    // Reused: the second request lays the dialog out again. Exit runs nothing.
    EXPECT_EQ(Open(mfFormSearch, [&] { ++runs; }), dialog);
    EXPECT_EQ(dialog->Resized, 2);
    dialog->Exit->click();
    ExpectNothingLeftToRun();
    EXPECT_EQ(runs, 1);
    // Nor does a later OK of a dialog shown without a completion.
    Open(mfFormCustomize, {})->Ok->click();
    ExpectNothingLeftToRun();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Forms_Modal::IsCallBack());
}

TEST_F(CommandsTest, ADialogInUseIsNotOpenedAgainAndMissingFormsAreNotFree)
{
    TTestDialog *dialog = Open(mfFormSearch, {});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Forms_Modal::CreateModalForm(mfFormSearch), nullptr);
    EXPECT_TRUE(Log().contains("Forms_Modal.CreateModalForm Form mfFormSearch in use. Multiple interrupt has occurred"));
    EXPECT_FALSE(Forms_Modal::IsFormInUse(nullptr));
    EXPECT_FALSE(Forms_Modal::IsFormInUse(dialog));
    dialog->Exit->click();
    EXPECT_TRUE(Forms_Modal::IsFormInUse(dialog));
    EXPECT_EQ(Forms_Modal::ToStringFormModal(13), "mfFormPassageNoteset");
    // A dialog without a form (none registered): the command does nothing.
    Forms_Modal::RegisterForm(mfFormImage, {});
    EXPECT_EQ(Forms_Modal::CreateModalForm(mfFormImage), nullptr);
    EXPECT_THROW(Forms_Modal::CreateModalForm(mfUndefined), SystemError);
}

TEST_F(CommandsTest, EnterAndEscapeWithoutModifiersOnly)
{
    int runs = 0;
    TTestDialog *dialog = Open(mfFormSearch, [&] { ++runs; });
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(dialog, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(dialog->isVisible());
    dialog->Ok->setEnabled(false);
    EXPECT_EQ(Common::FormKeyDown(dialog->Ok, dialog->Exit, 13, Qt::NoModifier), 13);
    dialog->Ok->setEnabled(true);
    EXPECT_EQ(Common::FormKeyDown(dialog->Ok, dialog->Exit, 65, Qt::NoModifier), 65);
    QTest::keyClick(dialog, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    QTRY_COMPARE(runs, 1);
    Open(mfFormSearch, [&] { ++runs; });
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    ExpectNothingLeftToRun();
    EXPECT_EQ(runs, 1);
}

// The search dialog opens the passage picker for a range bound: the picker's
// completion runs, and the search dialog's OK still runs its own.
TEST_F(CommandsTest, ADialogOpenedInsideAnotherKeepsTheOuterCompletion)
{
    QStringList ran;
    TTestDialog *search = Open(mfFormSearch, [&] { ran << "search"; });
    TTestDialog *picker = Open(mfFormPassageSearchLower, [&] {
        ran << "bound";
        Forms_Modal::FormShow(search);
    });
    ASSERT_TRUE(search && picker);
    picker->Ok->click();
    QTRY_COMPARE(ran, QStringList{"bound"});
    EXPECT_TRUE(search->isVisible());
    search->Ok->click();
    QTRY_COMPARE(ran, (QStringList{"bound", "search"}));
    // An Exit of the inner dialog drops only its own.
    search = Open(mfFormSearch, [&] { ran << "search 2"; });
    Open(mfFormPassageSearchLower, [&] { ran << "bound 2"; })->Exit->click();
    search->Ok->click();
    QTRY_COMPARE(ran.last(), "search 2");
    EXPECT_FALSE(ran.contains("bound 2"));
}

TEST_F(CommandsTest, DigitAndArrowKeys)
{
    TDataBase *kjv = Kjv();
    ASSERT_NE(kjv, nullptr);
    History::HistoryEnabled = true;
    Goto(V(kjv, 42, 3, 16));
    EXPECT_EQ(Passage(), V(kjv, 42, 3, 16));
    Key(Qt::Key_6);
    EXPECT_EQ(Passage(), V(kjv, 42, 3, 15));
    Key(Qt::Key_Left);
    EXPECT_EQ(Passage(), V(kjv, 42, 3, 14));
    Key(Qt::Key_7);
    EXPECT_EQ(Passage(), V(kjv, 42, 3, 15));
    Key(Qt::Key_Right);
    EXPECT_EQ(Passage(), V(kjv, 42, 3, 16));

    // "0": back in the history to the place left before a move.
    ASSERT_TRUE(History::PushCurrentState(18));
    Goto(V(kjv, 0, 1, 1));
    Key(Qt::Key_0);
    EXPECT_EQ(Passage(), V(kjv, 42, 3, 16));
    // The same through the hidden menu's short-cut.
    QAction *back = form_->MenuItem("MenuViewBack");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->shortcut(), QKeySequence("Ctrl+["));
    back->trigger();
    EXPECT_EQ(Passage(), V(kjv, 42, 3, 15));
    EXPECT_FALSE(form_->menuBar()->isVisible());
    EXPECT_EQ(form_->MenuItem("MenuViewPassage")->text(), "Passage");
    EXPECT_EQ(form_->MenuItem("MenuFileNew")->text(), "New (ToDo)");
    EXPECT_EQ(form_->MenuItem("MenuHelpApp")->shortcut(), QKeySequence("F1"));
}

TEST_F(CommandsTest, AWindowsFirstLetterSelectsIt)
{
    Key(Qt::Key_C);
    EXPECT_EQ(form_->FindCurrentWindow(), wiCommentaries);
    QTest::keyClick(form_->Canvas, Qt::Key_V);
    EXPECT_EQ(form_->FindCurrentWindow(), wiVersions);
    // A window without a module selects nothing.
    Key(Qt::Key_B);
    EXPECT_EQ(form_->FindCurrentWindow(), wiVersions);
    // With Ctrl held, a letter is no window command.
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(form_->FindCurrentWindow(), wiVersions);
}

TEST_F(CommandsTest, CopyAndAppendPutTheVerseAndItsReference)
{
    TDataBase *kjv = Kjv();
    ASSERT_NE(kjv, nullptr);
    Goto(V(kjv, 42, 3, 16));
    ASSERT_TRUE(form_->PopupContextMenuCopyToClipBoard->isVisible());
    EXPECT_EQ(form_->PopupContextMenuCopyToClipBoard->text(), "Copy to Clipboard");
    form_->PopupContextMenuCopyToClipBoard->trigger();
    EXPECT_TRUE(clipboard_.startsWith("For God so loved the world")) << clipboard_.toStdString();
    EXPECT_TRUE(clipboard_.endsWith(" (Joh 3:16)")) << clipboard_.toStdString();
    for (QChar c : clipboard_)
        EXPECT_FALSE(Global::IsFormatCode(c)) << clipboard_.toStdString();
    const QString first = clipboard_;
    Goto(V(kjv, 42, 3, 17));
    form_->PopupContextMenuAppendToClipBoard->trigger();
    EXPECT_TRUE(clipboard_.startsWith(first + "For God sent not his Son")) << clipboard_.toStdString();
    EXPECT_TRUE(clipboard_.endsWith(" (Joh 3:17)"));
}

class NoClipboardTest : public MainWindowTest {
protected:
    bool WithClipboard() const override { return false; }
};

TEST_F(NoClipboardTest, BothItemsAreHidden)
{
    for (QAction *item : {form_->PopupContextMenuCopyToClipBoard, form_->PopupContextMenuAppendToClipBoard}) {
        EXPECT_FALSE(item->isVisible());
        EXPECT_FALSE(item->isEnabled());
    }
}

TEST_F(CommandsTest, TheArrowsTurnOnceEnteringEntryWindows)
{
    QToolButton *back = form_->ToolButtons[6];
    const auto picture = [back] { return back->icon().pixmap(72, 72).toImage(); };
    const QImage left = picture();
    EXPECT_FALSE(form_->BackForwardRotated);
    form_->SelectWindowsTab(wiCommentaries);
    EXPECT_TRUE(form_->BackForwardRotated);
    // A quarter turn clockwise: the arrow points up.
    const QImage up = picture();
    EXPECT_EQ(up, left.transformed(QTransform().rotate(90), Qt::SmoothTransformation));
    form_->SelectMajorTab(wiLexicons);
    EXPECT_TRUE(form_->BackForwardRotated);
    EXPECT_EQ(picture(), up);
    form_->SelectWindowsTab(wiVersions);
    EXPECT_FALSE(form_->BackForwardRotated);
    EXPECT_EQ(picture(), left);
}

TEST_F(CommandsTest, ForwardInACommentaryIndexSkipsVersesWithoutNotes)
{
    TDataBase *com = Paint::Database("Com");
    ASSERT_NE(com, nullptr);
    ASSERT_FALSE(com->IndexMap.isEmpty());
    History::SetValue(wiCommentaries, 1, 0, "Com", 0);
    EXPECT_EQ(form_->FindCurrentWindow(), wiCommentaries);
    // Notes stand at Gen 1:1, Mal 4:6, Matt 1:1, John 3:16, Rev 22:21 (New Testament first in the set).
    QList<int> seen;
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Right);
        seen << Passage();
    }
    for (int verse : seen)
        EXPECT_TRUE(DBNote::IsNoteForVerseNumber(*com, verse)) << verse;
    EXPECT_GT(seen.first(), 1);
    EXPECT_EQ(seen.at(4), seen.at(5)); // it stops at the last note
}

TEST_F(CommandsTest, TheStrongsSwitchTurnsThreeViewsTogether)
{
    form_->ToolButtons[8]->click();
    EXPECT_TRUE(User::Settings().GetViewStrongsNumbers());
    EXPECT_TRUE(User::Settings().GetViewFootnotes());
    EXPECT_TRUE(form_->MenuViewAlternateReadings);
    EXPECT_TRUE(DBGlobal::GlobalData().ViewStrongsNumbers);
    form_->MenuItem("MenuViewStrongs")->trigger();
    EXPECT_FALSE(User::Settings().GetViewStrongsNumbers());
    EXPECT_FALSE(DBGlobal::GlobalData().ViewFootnotes);
}

TEST_F(CommandsTest, HintsShowAfterTheFirstTickAndHideAfterTheSecond)
{
    FM::HintDelays() = {20, 40};
    QToolButton *passage = form_->ToolButtons[1];
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(passage, &enter);
    ASSERT_NE(FM::HintPanel(), nullptr);
    EXPECT_TRUE(FM::HintPanel()->isHidden());
    QTRY_VERIFY(FM::HintPanel()->isVisible());
    EXPECT_EQ(FM::HintPanel()->text(), form_->ToolHints.value(1));
    QTRY_VERIFY(FM::HintPanel()->isHidden());
    QApplication::sendEvent(passage, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(passage, &leave);
    // Only the hint's timer shows it: off, it cannot come back by itself.
    EXPECT_TRUE(FM::HintPanel()->isHidden());
    EXPECT_FALSE(FM::HintTimer()->isActive());
    FM::HintDelays() = {};
}

// The button's hint goes when its dialog opens, shown or still waiting to show.
TEST_F(CommandsTest, TheHintGoesWhenTheButtonsDialogOpens)
{
    FM::HintDelays() = {20, 5000};
    QToolButton *passage = form_->ToolButtons[1];
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(passage, &enter);
    QTRY_VERIFY(FM::HintPanel()->isVisible());
    form_->ToolBar_ButtonClick(1);
    EXPECT_TRUE(FM::HintPanel()->isHidden());
    EXPECT_FALSE(FM::HintTimer()->isActive()) << "the hint waits to show again";
    FM::HintDelays() = {};
}

} // namespace

namespace {

using LiteTest::MainWindowTest;

class BookmarkDialogTest : public MainWindowTest {
protected:
    TFormBookMark *Open()
    {
        form_->ToolBar_ButtonClick(4);
        return static_cast<TFormBookMark *>(Forms_Modal::Form(mfFormBookMark));
    }
    static QStringList Rows(QListWidget *list)
    {
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    QString BookmarkFile(const QString &name) const { return DataFolder() + "Bookmarks/" + name + ".Usr"; }
};

TEST_F(BookmarkDialogTest, TheFirstBookmarkIsCreatedFromTheNameField)
{
    EXPECT_EQ(Form_BookMark::CurrentBookmark, "KYVLite Bookmark");
    TFormBookMark *dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(Rows(dialog->SelectBookmark).isEmpty());
    EXPECT_FALSE(dialog->CmdOK->isEnabled());
    EXPECT_EQ(Rows(dialog->CreateBookmarkTitles), (QStringList{"Morning reading", "Evening reading", "Study"}));
    dialog->SetActiveTab(1);
    dialog->CreateBookmarkTitles->setCurrentRow(2);
    EXPECT_EQ(dialog->CreateBookmark->currentText(), "Study");
    QTest::keyClick(dialog->CreateBookmark->lineEdit(), Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(QFile::exists(BookmarkFile("Study")));
    EXPECT_EQ(Form_BookMark::CurrentBookmark, "Study");
    // The settings still belong to the bookmark loaded at start.
    EXPECT_EQ(User::Settings().CurrentBookmarkName, "KYVLite Bookmark");
    EXPECT_FALSE(LiteTest::SavePicture(dialog->grab().toImage(), "bookmark-dialog.png").isEmpty());
}

TEST_F(BookmarkDialogTest, ExistingBlankOrStrayNamesCreateNothing)
{
    TFormBookMark *dialog = Open();
    ASSERT_NE(dialog, nullptr);
    dialog->SetActiveTab(1);
    dialog->CreateBookmark->setEditText("Alpha");
    dialog->CmdOKClick();
    ASSERT_TRUE(QFile::exists(BookmarkFile("Alpha")));
    const QStringList before = QDir(DataFolder() + "Bookmarks").entryList(QDir::Files);
    const QByteArray alpha = LiteTest::ReadAll(BookmarkFile("Alpha"));
    for (const char *name : {"Alpha", "   ", "../Outside", ".hidden"}) {
        dialog = Open();
        dialog->SetActiveTab(1);
        dialog->CreateBookmark->setEditText(QString::fromUtf8(name));
        dialog->CmdOKClick();
        EXPECT_EQ(QDir(DataFolder() + "Bookmarks").entryList(QDir::Files), before) << name;
    }
    EXPECT_EQ(LiteTest::ReadAll(BookmarkFile("Alpha")), alpha);
    EXPECT_FALSE(QFile::exists(DataFolder() + "Outside.Usr"));
}

TEST_F(BookmarkDialogTest, TheCurrentBookmarkIsNotDeletable)
{
    TUser &user = User::Settings();
    user.SaveUserSettings("Alpha");
    TDataBase *kjv = Paint::Database("KJV");
    ASSERT_NE(kjv, nullptr);
    History::HistoryEnabled = true;
    History::SetValue(wiVersions, V(kjv, 42, 3, 16), 0, "KJV", 0);
    user.SaveUserSettings("Beta");
    Form_BookMark::CurrentBookmark = "Alpha";
    TFormBookMark *dialog = Open();
    dialog->LoadBookmarks(Form_BookMark::CurrentBookmark);
    EXPECT_EQ(Rows(dialog->SelectBookmark), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(dialog->SelectBookmark->currentItem()->text(), "Alpha");
    EXPECT_EQ(Rows(dialog->DeleteBookmark), QStringList{"Beta"});

    // Load Beta: its history reopens John 3:16.
    History::SetValue(wiVersions, 1, 0, "KJV", 0);
    dialog->SelectBookmark->setCurrentRow(1);
    dialog->CmdOKClick();
    EXPECT_EQ(Form_BookMark::CurrentBookmark, "Beta");
    EXPECT_EQ(user.CurrentBookmarkName, "Beta");
    EXPECT_EQ(user.FCurrentPassage, V(kjv, 42, 3, 16));
    EXPECT_EQ(dialog->SelectBookmark->currentItem()->text(), "Beta");
    // The OK saved the changed settings to the bookmark loaded at start first.
    EXPECT_EQ(Rows(dialog->DeleteBookmark), (QStringList{"Alpha", "KYVLite Bookmark"}));

    // Delete Alpha.
    dialog = Open();
    dialog->SetActiveTab(2);
    dialog->DeleteBookmark->setCurrentRow(0);
    dialog->CmdOKClick();
    EXPECT_FALSE(QFile::exists(BookmarkFile("Alpha")));
    EXPECT_EQ(Rows(dialog->SelectBookmark), (QStringList{"Beta", "KYVLite Bookmark"}));
    EXPECT_EQ(Rows(dialog->DeleteBookmark), QStringList{"KYVLite Bookmark"});
}

} // namespace

namespace {

// The list items of the bookmark and customize dialogs are sized for the width
// their list has, also on a page of a tab row not shown yet (whose viewport
// still has Qt's first size): the bookmark titles and the font names were
// drawn at about 8 px.
class DialogListTest : public LiteTest::MainWindowTest {};

TEST_F(DialogListTest, ListItemsAreSizedForTheirListsWidth)
{
    for (const TModalForm form : {mfFormBookMark, mfFormCustomize}) {
        if (form == mfFormBookMark)
            form_->ToolBar_ButtonClick(4);
        else
            ASSERT_TRUE(Form_Customize::ShowCustomize(3)); // its fonts page
        QWidget *dialog = Forms_Modal::Form(form);
        ASSERT_NE(dialog, nullptr);
        int checked = 0;
        for (QListWidget *list : dialog->findChildren<QListWidget *>()) {
            static const QStringList named = {"SelectBookmark", "CreateBookmarkTitles", "DeleteBookmark", "Fontnames"};
            if (list->count() == 0 || !named.contains(list->objectName()))
                continue;
            SCOPED_TRACE(list->objectName().toStdString());
            ++checked;
            for (int i = 0; i < list->count(); ++i) {
                const QFont font = list->item(i)->font();
                const int width = QFontMetrics(font).horizontalAdvance(list->item(i)->text());
                // Shrunk only as far as the widest item needs, never to a few pixels.
                EXPECT_GE(font.pixelSize(), 14) << list->item(i)->text().toStdString() << " in a list "
                                                << list->width() << " wide";
                EXPECT_LE(width, list->width()) << list->item(i)->text().toStdString();
            }
        }
        EXPECT_GT(checked, 0);
        dialog->close();
    }
}

} // namespace
