// The workbench window offscreen: how kyv's command opens it in both modes,
// its tabs, close rules, reminder, log list, messages and keys.
#include "TranslationModuleFixture.h"

#include "core/FormScaling.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/MainForm.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/NotesUiInstall.h"
#include "platform/FileFaults.h"
#include "platform/Messages.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "translation/ui/LanguageTranslationToolForm.h"
#include "translation/ui/TranslationUiInstall.h"

#include "testing/TabTable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace LanguageTranslationTool;

namespace {

// Opens the workbench on a small main window and drives its tabs, close rules, reminder timer, log
// list, messages, keys and reset, with message boxes answered from a script. The fixture publishes
// the main window through the global MdiForm and installs the shell commands before it creates the
// module sets. A handler called with null opens translator mode without an owner; called with a
// menu action it opens create mode owned by the main window. TearDown closes a workbench that is
// still open and runs its deferred deletion before the main window goes.
class TWorkbenchMainWindow : public QMainWindow, public TMainForm, public TMdiFormState {
public:
    TWorkbenchMainWindow()
    {
        setCentralWidget(new QWidget(this));
        setGeometry(50, 40, 1200, 900);
    }
    QObject *WindowObject() override { return this; }
    // The calls with an empty body have nothing to act on here, while closing and the minimised
    // state go to the real window.
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override { close(); }
    bool IsMinimized() const override { return isMinimized(); }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
};

class WorkbenchFormTest : public TranslationModuleTest {
protected:
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        main_ = std::make_unique<TWorkbenchMainWindow>();
        // MdiForm only borrows the window that main_ owns, so TearDown clears it before main_ is
        // reset.
        MdiForm = main_.get();
        main_->show();
        ShellCommands::ResetAll();
        Translation::InstallUiServices();
        if (withModules_) {
            CreateSet(QStringLiteral("Words.Esp"), 4, mcLanguageTranslation);
            CreateSet(QStringLiteral("Psalms.Fra"), 4, mcLanguageTranslation);
        }
        // This set has the code mcNotes and is made even without translation modules, so the
        // workbench's lists have something they must leave out.
        CreateSet(QStringLiteral("Comments"), 4, mcNotes);
    }
    void TearDown() override
    {
        // An open note editor would make the workbench refuse to close, so the editors go first.
        BasicEd::ResetEditors();
        if (TLanguageTranslationToolForm *form = TLanguageTranslationToolForm::Instance()) {
            // An initialised workbench may ask about a backup and saves its progress on closing;
            // without the flag it closes with no question. The instance is null when the test has
            // already closed and deleted the form.
            form->FormInitializedFlg = false;
            form->close();
        }
        // Closing only schedules the deletion. It has to happen now, because in create mode the
        // form is a child of main_ and would be destroyed with it, and because the next test must
        // find no instance.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ShellCommands::ResetAll();
        MdiForm = nullptr;
        main_.reset();
        TranslationModuleTest::TearDown();
    }

    // The workbench as the tool-bar button opens it (no owner).
    TLanguageTranslationToolForm *OpenFromToolBar()
    {
        ShellCommands::Handler(miToolsLanguageTranslation)(nullptr);
        return TLanguageTranslationToolForm::Instance();
    }

    // A workbench with Words.Esp selected and its progress loaded.
    TLanguageTranslationToolForm *OpenWithModule()
    {
        TLanguageTranslationToolForm *form = OpenFromToolBar();
        // The order matters: the note is written into the module selected just before, and the
        // initial status is built last, with the note in place. EXPECT is used because ASSERT
        // cannot leave a function that returns a value.
        EXPECT_TRUE(form->SetModule(QStringLiteral("Words.Esp")));
        EXPECT_TRUE(WriteNote(*form, 16, ItemNote(1, 10)));
        EXPECT_TRUE(form->FormCreateInitialFormStatus());
        return form;
    }

    static QStringList VisibleTabs(const TLanguageTranslationToolForm &form)
    {
        QStringList tabs;
        for (int i = 0; i < form.PageControl->count(); ++i)
            if (form.PageControl->isTabVisible(i))
                tabs << form.PageControl->tabText(i);
        return tabs;
    }

    static void SavePicture(QWidget &widget, const QString &name)
    {
        const QString folder = KyvTest::BinaryDir() + QStringLiteral("/translation/tests/pictures/");
        QDir().mkpath(folder);
        widget.grab().save(folder + name);
    }

    std::unique_ptr<TWorkbenchMainWindow> main_;
    // SetUp reads this once, so a derived class has to change it in its constructor; after the
    // base SetUp it would have no effect.
    bool withModules_ = true;
};

// A first use: no translation module exists yet.
class WorkbenchFirstUseTest : public WorkbenchFormTest {
public:
    WorkbenchFirstUseTest() { withModules_ = false; }
};

TEST_F(WorkbenchFormTest, ToolBarOpensTranslatorModeOnFileFunctions)
{
    EXPECT_TRUE(ShellCommands::IsBuilt(miToolsLanguageTranslation));
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_FALSE(CalledFromMainWindowFlg);
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabFileFunctions);
    EXPECT_EQ(VisibleTabs(*form), QStringList{QStringLiteral("File Functions")});
    // Only modules of the translation-module form and code are offered.
    QStringList modules;
    for (int i = 0; i < form->ModuleToTranslate->count(); ++i)
        modules << form->ModuleToTranslate->itemText(i);
    // Comments is missing because its code is mcNotes; the others keep the order in which SetUp
    // created them.
    EXPECT_EQ(modules, (QStringList{"Words.Esp", "Psalms.Fra"}));
    EXPECT_EQ(form->PrototypeModule->count(), 2);
    // A module is on offer, so it can be chosen.
    EXPECT_TRUE(form->CmdOK->isEnabled());
    EXPECT_EQ(form->TranslatedText->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(form->metaObject()->className(), QByteArray("TLanguageTranslationToolForm"));
    // A second click brings the open workbench forward.
    ShellCommands::Handler(miToolsLanguageTranslation)(nullptr);
    // The handler reuses the open instance; a second window would give another pointer.
    EXPECT_EQ(TLanguageTranslationToolForm::Instance(), form);
    SavePicture(*form, QStringLiteral("WorkbenchTranslatorMode.png"));
}

// A box over the main window gives the activation back to the main window
// when it closes; the workbench the user worked in comes back in front.
TEST_F(WorkbenchFormTest, EachTabOpensThePageItsCaptionNames)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    ASSERT_NE(form, nullptr);
    // Each caption is paired with a control that has to be on its page, so a caption that drifts
    // away from its page is noticed.
    KyvTest::ExpectTabsOpenTheirPages(*form->PageControl,
                                      {{"File Functions", form->ModuleToTranslate},
                                       {"Translate", form->TranslatedText},
                                       {"Other Functions", form->CmdResetForm},
                                       {"Publisher Functions", form->WorkingDirectory},
                                       {"Google Translate", form->EnglishFiles},
                                       {"Create Language Module and Desktop", form->PrototypeModule}});
}

TEST_F(WorkbenchFormTest, TheWorkbenchStaysInFrontAfterABoxOverTheMainWindow)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QDialog box(main_.get());
    box.setWindowTitle(QStringLiteral("Module Noteset empty!"));
    // exec() blocks, so what happens to the box is queued beforehand: the first timer fires inside
    // exec's own loop and activates the box, the second closes it 50 ms later, when it has had
    // time to take the activation.
    QTimer::singleShot(0, &box, [&box] {
        box.activateWindow();
        QTimer::singleShot(50, &box, &QDialog::accept);
    });
    box.exec();
    // The activation moves with window events, so the test waits for it up to two seconds instead
    // of asking once.
    EXPECT_TRUE(QTest::qWaitFor([form] { return QApplication::activeWindow() == form; }, 2000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
}

TEST_F(WorkbenchFormTest, MenuOpensCreateModeOwnedByTheMainWindow)
{
    QAction item(QStringLiteral("Language Translation"));
    ShellCommands::Handler(miToolsLanguageTranslation)(&item);
    TLanguageTranslationToolForm *form = TLanguageTranslationToolForm::Instance();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(CalledFromMainWindowFlg);
    EXPECT_EQ(form->parentWidget(), main_.get());
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabCreateLanguageModule);
    // The module choice ran in create mode: the main window's windows were
    // closed and every tab is shown.
    EXPECT_TRUE(Services::Calls().contains(QStringLiteral("MdiCTL.MdiCloseAll")));
    EXPECT_EQ(VisibleTabs(*form).size(), 6);
    // In create mode every tab change comes back to module creation; the
    // other tabs are greyed, none offers controls that answer no click.
    form->PageControl->setCurrentWidget(form->TabFileFunctions);
    // The switch is undone before setCurrentWidget returns, so the page can be checked at once.
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabCreateLanguageModule);
    for (int i = 0; i < form->PageControl->count(); ++i)
        EXPECT_EQ(form->PageControl->isTabEnabled(i), form->PageControl->widget(i) == form->TabCreateLanguageModule)
            << form->PageControl->tabText(i).toStdString();
    SavePicture(*form, QStringLiteral("WorkbenchCreateMode.png"));
}

// The status line written while the form is still being laid out (at a
// start, the module's item is loaded before the window has its size) takes
// the full menu size once the line has its width.
TEST_F(WorkbenchFormTest, TheStatusLineKeepsItsSizeWhenWrittenBeforeTheLayout)
{
    const auto savedMenu = KyvTypes::Opt.FStandardMenuFontSize;
    KyvTypes::Opt.FStandardMenuFontSize = 9;
    TLanguageTranslationToolForm *form = OpenWithModule();
    ASSERT_NE(form, nullptr);
    const int menu = FormScaling::ScaleForMonitor(9);
    // A width of 24 pixels stands for the time before the layout, when the status text is fitted
    // into a line that is still too narrow. The assertion after the update makes sure that the
    // font did shrink; otherwise the growth checked later would prove nothing.
    form->StatusField->resize(24, form->StatusField->height());
    static_cast<TLanguageTranslationToolState *>(form)->StatusUpdate();
    ASSERT_LT(form->StatusField->font().pointSize(), menu);
    // The layout pass has to widen the line and fit the font again; widening alone would leave the
    // small font in place.
    form->FormResizeRtn(form->ScalingFactor);
    EXPECT_GT(form->StatusField->width(), 200);
    EXPECT_EQ(form->StatusField->font().pointSize(), menu) << form->StatusField->text().toStdString();
    // An item saved before carries its time stamp (as after a restart): the
    // whole line still has the menu size in the form's first size.
    form->NoteTimeStamp = QStringLiteral("2026/12/17 16:55");
    static_cast<TLanguageTranslationToolState *>(form)->StatusUpdate();
    EXPECT_TRUE(form->StatusField->text().endsWith(QStringLiteral(" <2026/12/17 16:55>")))
        << form->StatusField->text().toStdString();
    // The stamp adds 19 characters, the blanks and brackets included, and the line must hold them
    // without a smaller font.
    EXPECT_EQ(form->StatusField->font().pointSize(), menu);
    EXPECT_LE(form->StatusField->geometry().bottom(), form->CmdNext->geometry().top());
    KyvTypes::Opt.FStandardMenuFontSize = savedMenu;
}

// With no module to choose, the menu's workbench offers module creation
// alone as well: the File Functions tab, whose OK has nothing to choose, is
// greyed.
TEST_F(WorkbenchFirstUseTest, MenuOpensCreateModeWithTheOtherTabsGreyed)
{
    QAction item(QStringLiteral("Language Translation"));
    ShellCommands::Handler(miToolsLanguageTranslation)(&item);
    TLanguageTranslationToolForm *form = TLanguageTranslationToolForm::Instance();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->CmdOK->isEnabled());
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabCreateLanguageModule);
    for (int i = 0; i < form->PageControl->count(); ++i)
        EXPECT_EQ(form->PageControl->isTabEnabled(i), form->PageControl->widget(i) == form->TabCreateLanguageModule)
            << form->PageControl->tabText(i).toStdString();
}

// A module without items yet is the first state of a new job, told with the
// information icon; the publisher functions come next.
TEST_F(WorkbenchFormTest, ANewModuleWithoutItemsIsReportedAsInformation)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    ASSERT_NE(form, nullptr);
    form->ModuleToTranslate->setCurrentText(QStringLiteral("Words.Esp"));
    form->CmdOK->click();
    const qsizetype at = Messages().indexOf(QStringLiteral("Module Noteset empty!"));
    // A missing message gives -1, and the assertion stops the test before that is used as an
    // index. Texts and types follow the same order of boxes, so one index serves both.
    ASSERT_GE(at, 0) << Messages().join(u'\n').toStdString();
    EXPECT_EQ(MessageTypes()[at], Platform::TDialogType::Information);
}

TEST_F(WorkbenchFormTest, FirstWorkbenchOfARunKeepsTheStartupLog)
{
    WinSys::StartupLog(QStringLiteral("A line before the workbench opened"));
    const QString log = WinSys::GetStartupLogPath();
    ASSERT_TRUE(QFile::exists(log));
    // The flag is still set before the workbench opens, and opening clears it; the file and the
    // line written earlier must both survive.
    EXPECT_TRUE(DeleteStartupLogFlg);
    OpenFromToolBar();
    EXPECT_FALSE(DeleteStartupLogFlg);
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(log)).contains(QStringLiteral("A line before the workbench")));
}

TEST_F(WorkbenchFormTest, UninitialisedWorkbenchCloses)
{
    // QPointer turns null when the object is deleted, which tells a real deletion from a form that
    // is merely hidden. That comes with the deferred delete event, not with close().
    QPointer<TLanguageTranslationToolForm> form = OpenFromToolBar();
    EXPECT_TRUE(form->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(TLanguageTranslationToolForm::Instance(), nullptr);
    EXPECT_GT(FormWidthValue, 0);
}

TEST_F(WorkbenchFormTest, CloseAsksForABackupAfterChanges)
{
    struct Case {
        const char *what;
        bool changed;
        Platform::TDialogButton answer;
        bool closes;
    };
    // The last column is what close() must return. With changes, Yes keeps the form open so that
    // the backup can be made, and No closes it. dbNone stands for no queued answer, as no question
    // is expected without changes.
    const Case cases[] = {{"no change", false, Platform::dbNone, true},
                          {"changes, backup wanted", true, Platform::dbYes, false},
                          {"changes, no backup", true, Platform::dbNo, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        **dialogs_ = Platform::TScriptedDialogs();
        if (c.answer != Platform::dbNone)
            (*dialogs_)->Queue(c.answer);
        TLanguageTranslationToolForm *form = OpenWithModule();
        form->ChangeFlg = c.changed;
        form->FormStatus.CurrentItemNmbr = 7;
        form->PageControl->setCurrentWidget(form->TabPublisherFunctions);
        EXPECT_EQ(form->close(), c.closes);
        const QStringList asked = Messages();
        EXPECT_EQ(asked.contains(QStringLiteral("Do you wish to backup your changes?")), c.changed);
        if (!c.closes) {
            // A refused close must leave the changes marked, so that they are not taken for backed
            // up.
            EXPECT_TRUE(form->ChangeFlg);
            EXPECT_EQ(form->PageControl->currentWidget(), form->TabFileFunctions);
            form->FormInitializedFlg = false;
            form->close();
        } else {
            DLLNotes::NoteTextReset();
            // The 7 set before the close has to be in the stored note: a close that goes through
            // saves the progress.
            EXPECT_TRUE(ReadNote(*form, FormValuesNote).contains(QStringLiteral("CurrentItemNmbr=7")));
        }
        // Each round has to start with a new workbench, so the old one must be gone before
        // OpenWithModule is called again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WorkbenchFormTest, AFailedProgressWriteIsReportedAndTheFormCloses)
{
    TLanguageTranslationToolForm *form = OpenWithModule();
    Platform::FileFaults::Scope faults;
    // Retries of a failed write would sleep between attempts; the empty function keeps the test
    // from waiting.
    Platform::FileFaults::SetRetrySleep([](int) {});
    // Writing and moving both fail, while other operations get 0 and go ahead. Failing the write
    // alone could miss a save that ends in moving a file into place.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write || op == Platform::FileFaults::Op::Move ? 5 : 0;
    });
    form->FormStatus.CurrentItemNmbr = 3;
    EXPECT_TRUE(form->close());
    Platform::FileFaults::SetHook({});
    EXPECT_TRUE(Messages().contains(QStringLiteral("TLanguageTranslationToolForm.FormCloseSaveFormStatus NoteTextWrite failed")))
        << Messages().join(u'\n').toStdString();
    DLLNotes::NoteTextReset();
}

TEST_F(WorkbenchFormTest, AnOpenNoteEditorKeepsTheWorkbenchOpen)
{
    Notes::InstallUiServices();
    TLanguageTranslationToolForm *form = OpenWithModule();
    const QString file = Folder(QStringLiteral("Edit")) + QStringLiteral("Questions.Txt");
    ASSERT_TRUE(KyvTest::WriteAll(file, "A question for the publisher\r\n"));
    ASSERT_NE(BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, file, QString(), 0, 0, esForm), nullptr);
    ASSERT_TRUE(BasicEd::IsBasicEditorActive());
    form->ChangeFlg = true;
    (*dialogs_)->Queue(Platform::dbNo);
    // The backup question comes first: No clears ChangeFlg, then the open editor refuses the
    // close. When the editors are gone, the second close finds no change and needs no further
    // answer.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->ChangeFlg);
    BasicEd::ResetEditors();
    EXPECT_TRUE(form->close());
}

TEST_F(WorkbenchFormTest, EditorCloseMessageShowsTheHiddenForm)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    // The main window's old width of 10 must give way to the 700 of the editor state, which shows
    // that the message also hands on the editor's size.
    main_->EditorWidth = 10;
    EditorState = {5, 6, 700, 500};
    form->hide();
    // The message is posted, not sent, so the form stays hidden until its events are processed.
    ASSERT_TRUE(Platform::PostWindowMessage(form, WinSys::CM_EditorClose, 0, 0));
    EXPECT_FALSE(form->isVisible());
    QCoreApplication::sendPostedEvents(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(main_->EditorWidth, 700);
    EXPECT_EQ(main_->EditorHeight, 500);
}

TEST_F(WorkbenchFormTest, ReminderArmsOnItsFirstTick)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    // One hour: 60 x 60 x 1000 ms.
    EXPECT_EQ(form->BackupReminderTimer->interval(), 3600000);
    EXPECT_TRUE(form->BackupReminderTimer->isActive());
    form->TranslatedText->setPlainText(QStringLiteral("Texto sin guardar"));
    form->BackupReminderTimer->setInterval(1);
    // The first tick only sets the flag and shows nothing, even with unsaved text; the reminder
    // itself needs a second tick, which is called directly below.
    ASSERT_TRUE(QTest::qWaitFor([form] { return form->BackupReminderIntervalFlg; }));
    form->BackupReminderTimer->stop();
    EXPECT_TRUE(Messages().isEmpty());
    form->BackupReminderTick();
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Time to take a break and backup your work on a USB stick.")});
    // Nothing unsaved: no reminder.
    form->TextToTranslate = form->TranslatedText->toPlainText();
    // The text counts as unsaved while it differs from TextToTranslate; now both are equal and the
    // number of messages stays at 1.
    form->BackupReminderTick();
    EXPECT_EQ(Messages().size(), 1);
}

TEST_F(WorkbenchFormTest, ProgressLinesReplaceTheLastLogLine)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    LogMessage(QStringLiteral("=Note 16"));
    LogMessage(QStringLiteral("=Note 17"));
    LogMessage(QStringLiteral("=Note 17"));
    LogMessage(QStringLiteral("*** Missing text"));
    LogMessage(QStringLiteral("=Note 18"));
    QStringList shown;
    for (int i = 0; i < form->LogList->count(); ++i)
        shown << form->LogList->item(i)->text();
    // The second and third lines each replace the progress line before them. The *** line is added
    // below =Note 17, and =Note 18 then takes its place, so five calls leave two lines.
    EXPECT_EQ(shown, (QStringList{"=Note 17", "=Note 18"}));
    ComputerStatus.WorkingDirectoryValue = Folder(QStringLiteral("Work"));
    EXPECT_EQ(form->LogFileName(), ComputerStatus.WorkingDirectoryValue + QStringLiteral("Log1.Txt"));
    ASSERT_TRUE(form->SaveLogFile());
    EXPECT_EQ(KyvTest::ReadAll(ComputerStatus.WorkingDirectoryValue + QStringLiteral("Log1.Txt")),
              QByteArray("=Note 17\r\n=Note 18\r\n"));
    // The number moves on once Log1.Txt has been saved, so the next save gets a file of its own.
    EXPECT_EQ(form->LogFileName(), ComputerStatus.WorkingDirectoryValue + QStringLiteral("Log2.Txt"));
    LogFileClear();
    EXPECT_EQ(form->LogList->count(), 0);
}

TEST_F(WorkbenchFormTest, MessagesCarryTheWorkbenchCaptionAndGoToTheLog)
{
    // With no workbench open the box still has to get the tool's caption.
    DisplayMessage(QStringLiteral("Before any workbench"));
    OpenFromToolBar();
    // With true the message becomes a question. No answer is queued here, and the scripted dialogs
    // then give one that counts as a yes; the No queued next turns the result to false.
    EXPECT_TRUE(DisplayMessage(QStringLiteral("Go on?"), true));
    (*dialogs_)->Queue(Platform::dbNo);
    EXPECT_FALSE(DisplayMessage(QStringLiteral("Go on?"), true));
    const QList<Platform::TDialogRequest> &shown = (*dialogs_)->Shown();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].Caption, QStringLiteral("Language Translation Tool"));
    EXPECT_EQ(shown[0].Type, Platform::TDialogType::Error);
    EXPECT_EQ(shown[1].Type, Platform::TDialogType::Confirmation);
    const QString log = QString::fromUtf8(KyvTest::ReadAll(WinSys::GetStartupLogPath()));
    EXPECT_TRUE(log.contains(QStringLiteral("Before any workbench")));
    EXPECT_TRUE(log.contains(QStringLiteral("Go on?")));
}

TEST_F(WorkbenchFormTest, CtrlZUndoesOnTheTranslateTab)
{
    TLanguageTranslationToolForm *form = OpenWithModule();
    for (int i = 0; i < form->PageControl->count(); ++i)
        form->PageControl->setTabVisible(i, true);
    form->PageControl->setCurrentWidget(form->TabTranslate);
    ASSERT_EQ(form->PageControl->currentWidget(), form->TabTranslate);
    form->TranslatedText->setPlainText(QStringLiteral("Primera"));
    // The entry holds the text to go back to. Primera has to come from here, as setPlainText
    // clears the text box's own undo history.
    form->CheckPointMemo.Push({QString(), QStringLiteral("Primera"), 0, 0, 0});
    form->TranslatedText->setPlainText(QStringLiteral("Segunda"));
    // Only the press is sent, since KeyShift is checked while the key is held; the release follows
    // after that.
    QTest::keyPress(form->TranslatedText, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->TranslatedText->toPlainText(), QStringLiteral("Primera"));
    EXPECT_EQ(form->KeyShift, Qt::ControlModifier);
    QTest::keyRelease(form->TranslatedText, Qt::Key_Z, Qt::ControlModifier);
    // Elsewhere Ctrl+Z is the control's own.
    form->PageControl->setCurrentWidget(form->TabFileFunctions);
    form->TranslatedText->setPlainText(QStringLiteral("Tercera"));
    QTest::keyClick(form->MemoryStickDirectory, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->TranslatedText->toPlainText(), QStringLiteral("Tercera"));
}

TEST_F(WorkbenchFormTest, TabsOfAnUninitialisedWorkbenchFallBackToFileFunctions)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    form->PageControl->setTabVisible(form->PageControl->indexOf(form->TabTranslate), true);
    form->PageControl->setCurrentWidget(form->TabTranslate);
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabFileFunctions);
    // FormTabChange answers whether the change is allowed; before initialisation it agrees to File
    // Functions and refuses Publisher Functions.
    EXPECT_FALSE(form->FormTabChange(form->TabPublisherFunctions));
    EXPECT_TRUE(form->FormTabChange(form->TabFileFunctions));
    EXPECT_EQ(VisibleTabs(*form).size(), 6);
}

TEST_F(WorkbenchFormTest, MaximiseAndRestoreSwitchTheLayout)
{
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    form->showMaximized();
    EXPECT_TRUE(form->WindowMaximized);
    form->showNormal();
    EXPECT_FALSE(form->WindowMaximized);
}

} // namespace

namespace {

// The drop-downs of the workbench come from the keyboard histories their
// commands push to, the newest first and shown.
TEST_F(WorkbenchFormTest, DropDownsShowTheKeyboardHistories)
{
    KeyRtns::InitialKeyRtns();
    const std::pair<TKeyType, QStringList> stacks[] = {
        {ksTopics, {"120", "35"}},           {ksFindPattern, {"gracia", "Dios"}},
        {ksVerseReference, {"Ps 23", "John 3:16"}}, {ksSearch, {"shepherd", "still waters"}},
        {ksStartItemNumber, {"16", "1"}},    {ksEndItemNumber, {"80", "40"}}};
    // The table lists the newest entry first, while a push puts its entry on top. Pushing
    // backwards gives the listed order: for ksTopics 35 goes first, then 120, and 120 ends on top.
    for (const auto &[stack, entries] : stacks)
        for (qsizetype i = entries.size() - 1; i >= 0; --i)
            KeyRtns::KeyPush(entries[i], stack);
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    // The boxes stand in the order of stacks, as the loop pairs them by index. ItemStartRange and
    // ItemEndRange are line edits inside combo boxes, so the box is reached through the parent; a
    // parent of another type gives null, which the assertion catches.
    const QComboBox *boxes[] = {form->GoToItem,
                                form->SearchText,
                                form->PassageText,
                                form->BibleSearchText,
                                qobject_cast<QComboBox *>(form->ItemStartRange->parentWidget()),
                                qobject_cast<QComboBox *>(form->ItemEndRange->parentWidget())};
    for (int b = 0; b < 6; ++b) {
        ASSERT_NE(boxes[b], nullptr) << b;
        QStringList items;
        for (int i = 0; i < boxes[b]->count(); ++i)
            items << boxes[b]->itemText(i);
        EXPECT_EQ(items, stacks[b].second) << b;
        EXPECT_EQ(boxes[b]->currentText(), stacks[b].second.first()) << b;
    }
    EXPECT_EQ(form->ItemStartRange->text(), QStringLiteral("16"));
    EXPECT_EQ(form->ItemEndRange->text(), QStringLiteral("80"));
    KeyRtns::FinalizeKeyRtns();
}

TEST_F(WorkbenchFormTest, TheNewModulesLanguageListNamesEveryLanguageButUndefined)
{
    const QStringList names = NewModuleLanguageNames();
    // One less than the number of language codes, as Undefined is left out.
    EXPECT_EQ(names.size(), TLanguageCodeCount - 1);
    EXPECT_FALSE(names.contains(QStringLiteral("Undefined")));
    // The order ignores case, so Korean comes just before KYVGreek, o being before y. By character
    // codes the capital Y, 89, is below the small o, 111, and KYVGreek would come first.
    EXPECT_EQ(names.first(), QStringLiteral("Afrikaans"));
    EXPECT_EQ(names.last(), QStringLiteral("Ukraine"));
    // The class library's order, which ignores case.
    EXPECT_EQ(names.indexOf(QStringLiteral("KYVGreek")), names.indexOf(QStringLiteral("Korean")) + 1);
    TLanguageTranslationToolForm *form = OpenFromToolBar();
    QStringList shown;
    for (int i = 0; i < form->LanguageModuleLanguage->count(); ++i)
        shown << form->LanguageModuleLanguage->itemText(i);
    EXPECT_EQ(shown, names);
    EXPECT_EQ(form->LanguageModuleLanguage->currentText(), QStringLiteral("SPA"));
}

// A reset forgets the progress and note 4, and leaves the form as a fresh
// module choice finds it.
TEST_F(WorkbenchFormTest, ResetForgetsTheProgressAndClearsTheForm)
{
    TLanguageTranslationToolForm *form = OpenWithModule();
    // The progress is stored first, so that the reset has a note to forget. The assertions that
    // follow make sure in the same way that an item is loaded before the texts are expected to be
    // empty.
    ASSERT_TRUE(form->FormCloseSaveFormStatus());
    ASSERT_TRUE(form->CmdGoToItemClick(QStringLiteral("3")));
    ASSERT_TRUE(form->IsTranslatedTextLoaded());
    ASSERT_FALSE(form->EnglishText->toPlainText().isEmpty());
    // A log line, a file entry and a disabled OK give the reset something to undo; otherwise the
    // checks would pass on an untouched form.
    LogMessage(QStringLiteral("Combined files saved"));
    form->EnglishFiles->addItem(QStringLiteral("Psalms.Xlate.001.html"));
    form->CmdOK->setEnabled(false);
    EXPECT_TRUE(form->FormReset());
    EXPECT_FALSE(form->IsTranslatedTextLoaded());
    EXPECT_TRUE(form->EnglishText->toPlainText().isEmpty());
    EXPECT_TRUE(form->TranslatedText->toPlainText().isEmpty());
    EXPECT_EQ(form->GoToItem->currentText(), QStringLiteral("0"));
    EXPECT_EQ(form->LogList->count(), 0);
    EXPECT_TRUE(form->CmdOK->isEnabled());
    EXPECT_EQ(form->EnglishFiles->count(), 0);
    EXPECT_EQ(form->FormStatus.FirstItemNmbr, 0);
    EXPECT_EQ(form->FormStatus.CurrentItemNmbr, 0);
    EXPECT_EQ(form->FormStatus.LastItemNmbr, 0);
    EXPECT_EQ(form->FormStatus.LastReadItemNmbr, -1);
    EXPECT_TRUE(ItemIndex.isEmpty());
    TStringList values;
    // A note that cannot be read and a note that is empty both count as forgotten.
    EXPECT_TRUE(!form->ReadNote(FormValuesNote, values) || values.Count() == 0);
    form->FormInitializedFlg = false;
}

} // namespace
