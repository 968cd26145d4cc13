// The main window's commands reach the windows and dialogs that serve them:
// a table of commands and the dialog each one shows (run from its menu item
// and from a tool-bar button), the Edit menu's clipboard commands over a
// passage window, the floating-window look-up switches, the notes a
// hypertext button opens, and the modal record the frame keeps of a dialog.
#include "shell/tests/PickerFixture.h"

#include "accessories/ui/AstroCalculator.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/VirtualKeys.h"
#include "core/ui/VBUi.h"
#include "engine/CommonModuleQueries.h"
#include "search/ui/SearchUiInstall.h"
#include "shell/CommandRouting.h"
#include "shell/Desktop.h"
#include "shell/MenuCommands.h"
#include "shell/ShellCommands.h"
#include "shell/ui/Customise.h"
#include "shell/ui/DesktopWindows.h"
#include "shell/ui/DictionaryWindows.h"
#include "shell/ui/ReconfigureUi.h"
#include "shell/ui/ShellUiInstall.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Vrs2Cpbd.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSet>
#include <QFontInfo>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace QuorvelCommandsTestUnit {

using namespace PickerFixture;

class QuorvelCommandsTest : public TPickerTest {
protected:
    void SetUp() override
    {
        TPickerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The owners the program installs beside the frame's own handlers.
        Search::InstallUiServices();
        DesktopWindows::Install();
        DictionaryWindows::Install();
        savedOptions = KyvTypes::DataBaseOptions;
    }
    void TearDown() override
    {
        KyvTypes::DataBaseOptions = savedOptions;
        TPickerTest::TearDown();
    }

    // The class of the first modal dialog that Run shows, which is then
    // closed; empty when none showed. Look, when given, sees it first.
    static QString DialogOf(const std::function<void()> &Run,
                            const std::function<void(QDialog *)> &Look = {})
    {
        QString shown;
        QTimer probe;
        probe.setInterval(5);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (shown.isEmpty()) {
                // The dialog's own class, also for one without a meta-object of its own.
                int status = 0;
                char *name = abi::__cxa_demangle(typeid(*dialog).name(), nullptr, nullptr, &status);
                shown = QString::fromLatin1(status == 0 && name ? name : typeid(*dialog).name());
                std::free(name);
                if (Look)
                    Look(dialog);
            }
            dialog->done(QDialog::Rejected);
        });
        probe.start();
        Run();
        probe.stop();
        return shown;
    }
    // A tool-bar button mapped to Id, clicked: the command runs without a sender.
    void ClickButtonFor(TMenuItems Id)
    {
        form->Buttons[2].ButtonMap = Id;
        CommandRouting::FXClick(*form, 2);
    }

    // The live note window, when one is open.
    static TMdiChild *NoteWindow()
    {
        TMdiChild *note = nullptr;
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (TMdiChild *c = MdiCTL::GetChildren(i); c && c->IsLive() && c->FormId == ctNTS)
                note = c;
        return note;
    }

    TDataBaseOptions savedOptions;
};

TEST_F(QuorvelCommandsTest, EachCommandShowsItsDialogFromTheMenuAndTheToolBar)
{
    form->EnableBuiltCommands();
    struct Case {
        TMenuItems id;
        const char *dialog;
    };
    const Case cases[] = {
        {miViewPassage, "TShowPass"},
        {miViewDevotionals, "TShowDevotionals"},
        {miToolsCalendar, "TCalendarCalculator"},
        {miToolsAstroCalendar, "TAstroCalculator"},
        {miEditVerseList, "TVerseLst"},
        {miPrint, "TPrinter"},
        {miPrintSetPrinterOptions, "TCustomise"},
        {miExportVerses, "TExport2ClipBoard"},
        {miSearchForPhrase, "SearchForm::TSearch"},
        {miSearchForWord, "SearchForm::TSearch"},
        {miDeskTopLoad, "TDeskTops"},
        {miToolsCustomise, "TCustomise"},
        {miToolsDiagnosticsWindowsResources, "TResources"},
        {miHelpAbout, "TAboutBox"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(MenuCommands::ItemName(c.id).toStdString());
        QAction *item = form->MenuItem(c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isEnabled()) << "a built command is offered";
        EXPECT_EQ(DialogOf([&] { item->trigger(); }).toStdString(), c.dialog) << "from the menu";
        EXPECT_EQ(DialogOf([&] { ClickButtonFor(c.id); }).toStdString(), c.dialog) << "from a tool-bar button";
    }
    EXPECT_TRUE(VB::ModalForms().isEmpty()) << "every dialog was freed";

    // For a screen reader the favourites are chosen in their dialog.
    Configur::UserConfiguration.OptScreenReaderMode = true;
    EXPECT_EQ(DialogOf([&] { form->RunCommand(miLibrarySelectionPreferences); }).toStdString(), "TSelectNotes");
}

// Every menu key works from every window: a function key pressed in a
// focused passage window, which the window does not use itself, runs the
// main window's menu item of that key.
TEST_F(QuorvelCommandsTest, FunctionKeysPressedInAPassageWindowOpenTheirForms)
{
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    TMdiChild *child = Passage(John3v16);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->MWPBox, nullptr);
    child->activateWindow();
    child->MWPBox->setFocus();
    struct Case {
        int button; // its key is F(button + 1)
        TMenuItems id;
        const char *dialog;
    };
    const Case cases[] = {
        {2, miViewPassage, "TShowPass"},
        {6, miSearchForWord, "SearchForm::TSearch"},
        {7, miExportVerses, "TExport2ClipBoard"},
        {11, miToolsCustomise, "TCustomise"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(MenuCommands::ItemName(c.id).toStdString());
        const int qtKey = Qt::Key_F1 + c.button;
        for (QAction *item : form->findChildren<QAction *>())
            if (item->shortcut() == QKeySequence(qtKey))
                item->setShortcut(QKeySequence());
        form->Buttons[c.button].ButtonMap = c.id;
        form->SetButtons();
        ASSERT_EQ(form->MenuItem(c.id)->shortcut(), QKeySequence(qtKey));
        const auto press = [&] {
            QKeyEvent down(QEvent::KeyPress, qtKey, Qt::NoModifier);
            QApplication::sendEvent(child->MWPBox, &down);
            QKeyEvent up(QEvent::KeyRelease, qtKey, Qt::NoModifier);
            QApplication::sendEvent(child->MWPBox, &up);
        };
        EXPECT_EQ(DialogOf(press).toStdString(), c.dialog) << "F" << c.button + 1;
    }
    // A key no menu item has is left to the window.
    int unused = VirtualKeys::VK_F1 + 20;
    VB::ForwardKeyToMainWindow(unused, Qt::NoModifier);
    EXPECT_EQ(unused, VirtualKeys::VK_F1 + 20);
}

// The developer's Custom Tool key, Shift+Insert, pressed in a focused passage
// window (whose kind takes every key it is given) runs the item; while the
// item is hidden (not the developer's computer) the key runs nothing.
TEST_F(QuorvelCommandsTest, TheCustomToolKeyInAPassageWindowRunsTheItem)
{
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    TMdiChild *child = Passage(John3v16);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->MWPBox, nullptr);
    child->activateWindow();
    child->MWPBox->setFocus();
    QAction *custom = form->findChild<QAction *>(QStringLiteral("ToolsCustom"));
    ASSERT_NE(custom, nullptr);
    ASSERT_EQ(custom->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    int runs = 0;
    const QMetaObject::Connection counted = QObject::connect(custom, &QAction::triggered, [&] { ++runs; });
    const auto press = [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(child->MWPBox, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(child->MWPBox, &up);
    };
    const bool wasVisible = custom->isVisible();
    custom->setVisible(true);
    press();
    EXPECT_EQ(runs, 1) << "the key reaches the item";
    custom->setVisible(false);
    press();
    EXPECT_EQ(runs, 1) << "a hidden item's key runs nothing";
    // Insert alone stays the window's.
    custom->setVisible(true);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(child->MWPBox, &plain);
    EXPECT_EQ(runs, 1);
    custom->setVisible(wasVisible);
    QObject::disconnect(counted);
}

// On the developer's computer the Custom Tool key works from the start: the
// start-up sets the item's visibility (a hidden item takes no key), so
// Shift+Insert in the passage window runs it before any menu was opened.
TEST_F(QuorvelCommandsTest, TheCustomToolKeyWorksBeforeAnyMenuIsOpened)
{
    const bool wasMyComputer = KyvTypes::MyComputerFlg;
    const auto restore = qScopeGuard([wasMyComputer] { KyvTypes::MyComputerFlg = wasMyComputer; });
    form->FormShowExitCompleted = true;
    QAction *custom = form->findChild<QAction *>(QStringLiteral("ToolsCustom"));
    ASSERT_NE(custom, nullptr);
    TMdiChild *child = Passage(John3v16);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->MWPBox, nullptr);
    int runs = 0;
    const QMetaObject::Connection counted = QObject::connect(custom, &QAction::triggered, [&] { ++runs; });
    for (const bool myComputer : {true, false}) {
        SCOPED_TRACE(myComputer);
        KyvTypes::MyComputerFlg = myComputer;
        custom->setVisible(false); // as the menus are made, before the start-up knows the computer
        form->EnableBuiltCommands();
        EXPECT_EQ(custom->isVisible(), myComputer);
        child->activateWindow();
        child->MWPBox->setFocus();
        runs = 0;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(child->MWPBox, &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Insert, Qt::ShiftModifier);
        QApplication::sendEvent(child->MWPBox, &up);
        EXPECT_EQ(runs, myComputer ? 1 : 0);
    }
    QObject::disconnect(counted);
}

// Copy Verses opened over a passage window proposes the verse at its caret.
TEST_F(QuorvelCommandsTest, CopyVersesProposesTheVerseOfTheActiveWindow)
{
    form->EnableBuiltCommands();
    Passage(John3v16);
    QString proposed;
    const QString name = DialogOf([&] { form->MenuItem(miExportVerses)->trigger(); },
                                  [&](QDialog *dialog) {
                                      if (auto *copy = qobject_cast<TExport2ClipBoard *>(dialog))
                                          proposed = copy->VerseReference->currentText();
                                  });
    ASSERT_EQ(name, "TExport2ClipBoard");
    EXPECT_EQ(proposed, "Joh 3:16");
}

// Every form fits the screen as scaled: all of its controls, its buttons
// among them, can be reached on a 1280 x 800 screen (and the form itself
// stays within the screen it opens on), it is no smaller than its content
// needs, and every button holds its text without being blown up past it.
TEST_F(QuorvelCommandsTest, EveryFormFitsTheScreen)
{
    form->EnableBuiltCommands();
    form->FormShowExitCompleted = true;
    Passage(John3v16);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        TMenuItems id;
        const char *dialog;
        void (*open)(); // where the menu's handler is not the shell's own
    } cases[] = {
        {miViewPassage, "TShowPass", nullptr},
        {miExportVerses, "TExport2ClipBoard", nullptr},
        {miSearchForWord, "SearchForm::TSearch", nullptr},
        {miToolsCustomise, "TCustomise", nullptr},
        {miPrint, "TPrinter", nullptr},
        {miDeskTopLoad, "TDeskTops", nullptr},
        {miEditVerseList, "TVerseLst", nullptr},
        {miViewDevotionals, "TShowDevotionals", nullptr},
        {miToolsReconfigureSystem, "TReconfigure", &ReconfigureUi::ShowReconfigure},
        // Over the passage window's place: the menu's command wants saved bookmarks.
        {miSearchBookMark, "BookMark::TBookMarks",
         [] { MdicformCommands::Hooks.BookMarks(QString(), VSN, 0, John3v16, 0); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        QSize least, shown;
        const QString name = DialogOf([&] { c.open ? c.open() : form->MenuItem(c.id)->trigger(); },
                                      [&](QDialog *dialog) {
                                          least = dialog->minimumSizeHint();
                                          shown = dialog->size();
                                          // Every button holds its text, and none is blown up past it.
                                          for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                                              if (!button->isVisible() || button->text().isEmpty())
                                                  continue;
                                              const QFontMetrics metrics(button->font());
                                              const QString text = QString(button->text()).remove('&');
                                              SCOPED_TRACE(button->objectName().toStdString());
                                              EXPECT_GE(metrics.height(), 10) << "a readable font";
                                              EXPECT_GE(button->height(), metrics.height());
                                              EXPECT_GE(button->width(), metrics.horizontalAdvance(text));
                                              EXPECT_LE(button->height(), 3 * metrics.height());
                                              EXPECT_LE(button->height(), 60);
                                          }
                                          if (c.id != miToolsCustomise)
                                              return;
                                          // Laid out, its captions keep one readable font.
                                          QSet<int> sizes;
                                          for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
                                              sizes << QFontInfo(box->font()).pixelSize();
                                          EXPECT_EQ(sizes.size(), 1);
                                          EXPECT_GE(*std::min_element(sizes.begin(), sizes.end()), 10);
                                      });
        ASSERT_EQ(name.toStdString(), c.dialog);
        // No smaller than its content needs, no larger than the screen.
        EXPECT_GE(shown.width(), least.width()) << shown.width() << " x " << shown.height();
        EXPECT_GE(shown.height(), least.height()) << shown.width() << " x " << shown.height();
        EXPECT_LE(least.width(), 1280) << least.width() << " x " << least.height();
        EXPECT_LE(least.height(), 800) << least.width() << " x " << least.height();
        EXPECT_LE(shown.width(), screen.width()) << shown.width() << " x " << shown.height();
        EXPECT_LE(shown.height(), screen.height()) << shown.width() << " x " << shown.height();
    }
}

TEST_F(QuorvelCommandsTest, PrinterOptionsOpenThePreferencesOnTheirPrinterPage)
{
    TCustomTabId page = ctUndefined;
    DialogOf([&] { form->RunCommand(miPrintSetPrinterOptions); },
             [&](QDialog *dialog) { page = qobject_cast<TCustomise *>(dialog)->CustomTabId; });
    EXPECT_EQ(page, ctPrinter);
    DialogOf([&] { form->RunCommand(miToolsCustomise); },
             [&](QDialog *dialog) { page = qobject_cast<TCustomise *>(dialog)->CustomTabId; });
    EXPECT_NE(page, ctPrinter) << "Customise opens where the preferences begin";
}

// The astronomical calendar starts from the frame's settings line and gives
// back the line it saved on closing.
TEST_F(QuorvelCommandsTest, TheAstronomicalCalendarKeepsItsSettingsInTheFrame)
{
    form->AstroCalendarSettings.clear();
    QString saved;
    DialogOf([&] { form->RunCommand(miToolsAstroCalendar); },
             [&](QDialog *dialog) { saved = qobject_cast<TAstroCalculator *>(dialog)->SaveSettings(); });
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(form->AstroCalendarSettings, saved);
}

// A dialog of fixed design is the frame's modal form while it shows, keeps
// its size against a resize, and the record goes when it closes.
TEST_F(QuorvelCommandsTest, TheFrameRecordsTheDialogItShowsUntilItCloses)
{
    QObject *recorded = nullptr;
    QString recordedClass;
    QSize kept, afterResize;
    DialogOf([&] { form->RunCommand(miSearchForWord); },
             [&](QDialog *dialog) {
                 recorded = form->ModalForm;
                 recordedClass = recorded == dialog ? QString::fromLatin1(dialog->metaObject()->className()) : QString();
                 kept = QSize(form->ModalWidth, form->ModalHeight);
                 dialog->resize(kept + QSize(150, 80));
                 QApplication::processEvents();
                 afterResize = dialog->size();
             });
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recordedClass.toStdString(), "SearchForm::TSearch") << "the dialog shown is the one recorded";
    EXPECT_FALSE(kept.isEmpty());
    EXPECT_EQ(afterResize, kept) << "a modal dialog keeps its size";
    EXPECT_EQ(form->ModalForm, nullptr);
    EXPECT_EQ(form->ModalWidth, 0);
    EXPECT_EQ(form->ModalHeight, 0);
}

TEST_F(QuorvelCommandsTest, CopyAndCutTakeTheSelectionOfTheActivePassageWindow)
{
    form->EnableBuiltCommands();
    for (TMenuItems id : {miEditCut, miEditCopy})
        EXPECT_TRUE(form->MenuItem(id)->isEnabled()) << MenuCommands::ItemName(id).toStdString();
    EXPECT_FALSE(form->MenuItem(miEditPaste)->isEnabled()) << "paste serves only the note editor";

    TMdiChild *child = Passage(John3v16);
    ASSERT_NE(child, nullptr);
    TRichBox *box = child->MWPBox;
    const auto select = [&] {
        box->SetSelStart(box->FindText(QStringLiteral("world"), 0));
        box->SetSelLength(5);
    };
    select();
    QGuiApplication::clipboard()->clear();
    form->MenuItem(miEditCopy)->trigger();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat("text/rtf")) << "copied as RTF";
    EXPECT_TRUE(mime->text().contains("world")) << mime->text().toStdString();
    EXPECT_EQ(box->GetSelLength(), 0) << "the selection is cleared";

    select();
    const QString selected = box->GetSelText();
    ASSERT_FALSE(selected.isEmpty());
    QGuiApplication::clipboard()->clear();
    form->MenuItem(miEditCut)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().trimmed().toStdString(), selected.trimmed().toStdString());
    EXPECT_EQ(box->GetSelLength(), 5) << "text windows are read-only: nothing is cut";

    // The text box's Ctrl+C is the Edit menu's Copy.
    ASSERT_TRUE(TextWin::Services().EditCopy.IsInstalled());
    QGuiApplication::clipboard()->clear();
    TextWin::Services().EditCopy();
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat("text/rtf"));

    // Without a selection nothing reaches the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    form->MenuItem(miEditCopy)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

// The View menu shows the floating-window options as check items before they
// are first clicked, and setting one from elsewhere (the hover's own switch)
// takes effect.
TEST_F(QuorvelCommandsTest, TheLookUpSwitchesAreCheckItemsFromTheStart)
{
    for (TMenuItems id : {miOptionsFloatingWindowLookup, miOptionsFloatingWindowWordLookup}) {
        SCOPED_TRACE(MenuCommands::ItemName(id).toStdString());
        QAction *item = form->MenuItem(id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->isCheckable());
        item->setChecked(true);
        EXPECT_TRUE(item->isChecked());
    }
}

TEST_F(QuorvelCommandsTest, TheLookUpSwitchesCheckEachOtherAndTheirButtons)
{
    form->EnableBuiltCommands();
    QAction *lookup = form->MenuItem(miOptionsFloatingWindowLookup);
    QAction *word = form->MenuItem(miOptionsFloatingWindowWordLookup);
    lookup->setCheckable(true);
    word->setCheckable(true);
    lookup->setChecked(false);
    word->setChecked(false);

    lookup->trigger();
    EXPECT_TRUE(lookup->isChecked());
    EXPECT_TRUE(word->isChecked()) << "switching look-up on switches word look-up on";
    form->RunCommand(miOptionsFloatingWindowWordLookup);
    EXPECT_FALSE(word->isChecked());
    EXPECT_TRUE(lookup->isChecked());
    form->RunCommand(miOptionsFloatingWindowWordLookup);
    EXPECT_TRUE(word->isChecked());
    lookup->trigger();
    EXPECT_FALSE(lookup->isChecked());
    EXPECT_FALSE(word->isChecked()) << "and off again";

    // Every switch of the menus turns on and off again from its item, as
    // from a tool-bar button.
    for (TMenuItems id : {miOptionsGrammarSymbols, miOptionsParagraphMode, miOptionsFloatingWindowLookup}) {
        SCOPED_TRACE(MenuCommands::ItemName(id).toStdString());
        QAction *item = form->MenuItem(id);
        const bool before = item->isCheckable() && item->isChecked();
        item->trigger();
        EXPECT_NE(item->isChecked(), before);
        item->trigger();
        EXPECT_EQ(item->isChecked(), before);
        ClickButtonFor(id);
        EXPECT_NE(item->isChecked(), before);
        item->trigger();
        EXPECT_EQ(item->isChecked(), before);
    }
}

// A hypertext button on a commentary note opens that note in a note window.
TEST_F(QuorvelCommandsTest, AButtonsNoteLinkOpensTheNoteWindow)
{
    const TNotePtr commentary = Commentary();
    ASSERT_EQ(Count(ctNTS), 0);
    form->OpenNote(QString(), NTS, commentary, John3v16, QString());
    QApplication::processEvents();
    ASSERT_EQ(Count(ctNTS), 1);
    TMdiChild *note = NoteWindow();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->NotePtr, commentary);
    EXPECT_EQ(note->GetNoteNmbr(), John3v16);
    ASSERT_NE(note->MWPBox, nullptr);
    EXPECT_GE(note->MWPBox->FindText(QStringLiteral("a note"), 0), 0);
}

// References in titles follow the formats the user chose in the
// preferences (or the desktop brought): a note window's title writes its
// verse in the caption format, a verse's version label in the book-name
// format.
TEST_F(QuorvelCommandsTest, TitlesWriteReferencesInTheFormatsTheUserChose)
{
    Shell::InstallUiServices();
    const TNotePtr commentary = Commentary();
    const auto noteTitle = [&] {
        form->OpenNote(QString(), NTS, commentary, John3v16, QString());
        QApplication::processEvents();
        TMdiChild *note = NoteWindow();
        const QString title = note ? note->windowTitle() : QString();
        MdiCTL::MdiCloseAll(true);
        QApplication::processEvents();
        return title;
    };
    struct TCase {
        TFormatType BookNames, Captions;
        const char *NoteReference, *VersionLabel;
    };
    for (const TCase &c : {TCase{fmXrefLong, fmXref, "<Joh 3:16@", "(KJV John 3:16)"},
                           TCase{fmXref, fmXrefLong, "<John 3:16@", "(KJV Joh 3:16)"}}) {
        SCOPED_TRACE(c.NoteReference);
        form->MenuBookNames = c.BookNames;
        form->MenuCaptions = c.Captions;
        EXPECT_TRUE(noteTitle().contains(QLatin1String(c.NoteReference))) << noteTitle().toStdString();
        EXPECT_EQ(Common::AddVersionNames(VSN, 0, {}, John3v16), QLatin1String(c.VersionLabel));
    }
}

// Tab Window forgets the reading positions the note windows remembered.
TEST_F(QuorvelCommandsTest, TabWindowForgetsTheRememberedReadingPositions)
{
    form->OpenNote(QString(), NTS, Commentary(), John3v16, QString());
    QApplication::processEvents();
    TMdiChild *note = NoteWindow();
    ASSERT_NE(note, nullptr);
    note->MWPBox->SetSelStart(5);
    DispNote::WindowPositionSave(note);
    int selStart = -1;
    DispNote::WindowPositionRestore(note, selStart);
    ASSERT_EQ(selStart, 5);
    form->CmdTabWindowClick();
    DispNote::WindowPositionRestore(note, selStart);
    EXPECT_EQ(selStart, 0);
}

// The Default button, on a desktop of the user's own: no new desktop is
// offered, the current one is saved and the default desktop comes back from
// the template.
TEST_F(QuorvelCommandsTest, TheDefaultButtonSavesTheCurrentDesktopAndRestoresTheDefault)
{
    // The template in the program folder.
    const QString savedProgram = KyvTypes::HDPath;
    KyvTypes::HDPath = program;
    ASSERT_TRUE(KyvTest::WriteAll(program + "Desktop.Idt",
                                  "RunNumber=0\r\nDeskTop=x\r\nIconSize=32\r\nDefaultNotes=-1\r\nEditorTop=0\r\n"
                                  "EditorHeight=0\r\n[MdiChild Form]\r\nFormId=ctVSN\r\nNotePtr=KJV\r\n"
                                  "NoteNmbr=26137\r\n[MdiChild End]\r\n"));
    QDir().mkpath(Desktop::GetDeskTopPath());
    form->DeskTopTitle = QStringLiteral("Study");
    form->EnvLoaded = true;
    form->CmdDefaultClick();
    QApplication::processEvents();
    EXPECT_EQ(form->DeskTopTitle, Desktop::EnvDeskTopDefaults());
    EXPECT_TRUE(QFile::exists(Desktop::GetDeskTopPathAndFileName(QStringLiteral("Study")))) << "the current one saved";
    for (const Platform::TDialogRequest &request : env->Dialogs().Shown())
        EXPECT_FALSE(request.Buttons & Platform::dbNo) << "no question on a desktop of the user's own";
    EXPECT_TRUE(form->FixedButton(QStringLiteral("CmdDefault"))->isEnabled());
    KyvTypes::HDPath = savedProgram;
}

} // namespace QuorvelCommandsTestUnit
