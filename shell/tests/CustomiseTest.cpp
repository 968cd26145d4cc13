// The customisation dialog on the real main window, offscreen: pages applied
// when they are left, the printer list from a fake set of printers, the
// scale-factor limit, the touch-screen icon size, the font that closes the
// dialog, screen-reader mode and the request server; a picture of each page.
#include "shell/ui/Customise.h"

#include "core/ui/CommonDialogs.h"
#include "engine/DLLVTxt.h"
#include "platform/Dialogs.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/SpellServices.h"
#include "shell/ui/DesktopManager.h"
#include "shell/tests/MainWindowFixture.h"
#include "shell/tests/PickerFixture.h"
#include "textwin/ui/MdicformToolBar.h"
#include "shell/ui/Quorvel.h"
#include "textwin/ui/Tiling.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>
#include <QToolBar>

namespace CustomiseTestUnit {

// Drives the real customisation dialog on the main window and checks what reaches the options, the
// form and the registry entries. A test sets the starting state, calls Open for a page, works the
// controls, then leaves the page or presses OK, since either one applies the changes. Printers and
// the request server are replaced through hooks that read or write the fixture's own fields, so no
// real printer or socket is needed.
class CustomiseTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        Configur::LoadUserConfiguration();
        // The hooks capture this fixture and read its fields when they are called, so a test may
        // still change printers or defaultPrinter after SetUp, as long as it does so before Open.
        Customise::Hooks().Printers.Set([this] { return printers; });
        Customise::Hooks().DefaultPrinter.Set([this] { return defaultPrinter; });
        Customise::Hooks().OpenRequestServer.Set([this](bool network) { serverCalls << (network ? "open network" : "open local"); });
        Customise::Hooks().CloseRequestServer.Set([this] { serverCalls << "close"; });
        // With -1 no printer has been chosen yet, so the dialog falls back to the default one:
        // "Draft", at index 1 of the list.
        KyvTypes::Opt.PrinterIndex = -1;
        KyvTypes::Opt.FScalingFactor = 100;
    }
    void TearDown() override
    {
        // The dialog goes first because it was built on the main window and uses the hooks. The
        // hooks must be reset before the fixture ends, as they hold a pointer to it.
        dialog.reset();
        Customise::Hooks().Reset();
        TMainWindowTest::TearDown();
    }
    TCustomise &Open(TCustomTabId page = ctPreferences)
    {
        // The new dialog is built before the assignment destroys the previous one, so two exist
        // for a moment. A reference from an earlier Open is dangling once this line is done.
        dialog = std::make_unique<TCustomise>(*form);
        dialog->FormInit(page);
        return *dialog;
    }

    QStringList printers{"Office", "Draft"};
    QString defaultPrinter = "Draft";
    QStringList serverCalls;
    std::unique_ptr<TCustomise> dialog;
};

TEST(CustomiseScale, MaximumScaleFactorOfAWorkArea)
{
    const struct {
        // The first two areas differ only in height, and 40 pixels less lower the limit from 280
        // to 270. The limit does not shrink in proportion for small areas: halving 640 x 480 takes
        // it from 120 to 100, not to 60.
        int width, height, expected;
    } cases[] = {{1920, 1080, 280}, {1920, 1040, 270}, {1024, 768, 200}, {800, 600, 150}, {640, 480, 120}, {320, 240, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(Customise::MaximumScaleFactor(c.width, c.height), c.expected) << c.width << " x " << c.height;
}

TEST_F(CustomiseTest, OpeningMakesThePowerUserAndPicksTheDefaultPrinter)
{
    form->PowerUser = false;
    TCustomise &d = Open();
    EXPECT_TRUE(form->PowerUser);
    EXPECT_EQ(d.WindowsPrinter->currentText(), "Draft");
    EXPECT_TRUE(d.WindowsPrinter->isEnabled());
    EXPECT_EQ(d.CustomTabId, ctPreferences);
    EXPECT_FALSE(d.ChangeFlg);
}

TEST_F(CustomiseTest, OnePrinterDisablesTheListAndTakesIndexZero)
{
    // No default name is left to match, so index 0 must come from the single entry itself. OK then
    // replaces the -1 of SetUp with 0.
    printers = {"Only"};
    defaultPrinter.clear();
    TCustomise &d = Open(ctPrinter);
    EXPECT_FALSE(d.WindowsPrinter->isEnabled());
    EXPECT_EQ(d.WindowsPrinter->currentIndex(), 0);
    d.POLineSizeValue->setValue(70);
    d.CmdOKClick();
    EXPECT_EQ(KyvTypes::Opt.PrinterIndex, 0);
    EXPECT_EQ(KyvTypes::Opt.LineSize, 70);
}

TEST_F(CustomiseTest, PrinterPageIsAppliedWhenLeftAndKeptAfterExit)
{
    KyvTypes::Opt.LineSize = 60;
    KyvTypes::Opt.PageSize = 50;
    TCustomise &d = Open(ctPrinter);
    // The button fills in 65 lines, 66 rows and a top margin of 6. The test starts from 60 and 50
    // so that the new sizes can be told from the old.
    d.CmdPOMetricDefault->click();
    // "Office" at index 0 is chosen over the preselected default "Draft" at index 1, so a stored 0
    // proves that the user's choice was taken.
    d.WindowsPrinter->setCurrentIndex(0);
    // Changing the tab is enough to store the printer page; OK is not pressed in this test.
    d.PageControl->setCurrentIndex(ctFonts);
    EXPECT_EQ(d.CustomTabId, ctFonts);
    EXPECT_EQ(KyvTypes::Opt.LineSize, 65);
    EXPECT_EQ(KyvTypes::Opt.PageSize, 66);
    EXPECT_EQ(KyvTypes::Opt.TopMargin, 6);
    EXPECT_EQ(KyvTypes::Opt.PrinterIndex, 0);
    EXPECT_FALSE(d.CmdFontsSelect->isEnabled()) << "entering Fonts clears the kind";
    // Exit does not take back what a page change has already applied, and it still ends the dialog
    // as accepted.
    d.CmdExit->click();
    EXPECT_EQ(KyvTypes::Opt.PageSize, 66);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(CustomiseTest, TouchScreenDecidesTheIconSize)
{
    // Only a stored 32 counts as touch-screen size. Unticking the box gives 24 whatever was
    // stored, so 16 becomes 24 and does not come back as 16.
    const struct {
        int stored;
        bool touch;
        int expected;
    } cases[] = {{16, false, 24}, {24, false, 24}, {32, false, 24}, {16, true, 32}, {32, true, 32}};
    for (const auto &c : cases) {
        form->IconSize = c.stored;
        TCustomise &d = Open(ctToolBar);
        EXPECT_EQ(d.PreferencesToolBarTouchScreen->isChecked(), c.stored == 32);
        // Setting the opposite state first makes the second call a real change. For stored 16
        // without touch the box starts unticked, and a single setChecked(false) would send no
        // signal.
        d.PreferencesToolBarTouchScreen->setChecked(!c.touch);
        d.PreferencesToolBarTouchScreen->setChecked(c.touch);
        d.PageControl->setCurrentIndex(ctPrinter);
        EXPECT_EQ(form->IconSize, c.expected) << "stored " << c.stored << " touch " << c.touch;
    }
}

TEST_F(CustomiseTest, AScaleFactorAboveTheMaximumIsShownAndStoredAtTheMaximum)
{
    const int maximum = Customise::MaximumScaleFactor();
    // The stored factor lies 100 above the limit: with a limit of 280 it would be 380, shown as
    // 280 and written back as 280 when the page is left.
    KyvTypes::Opt.FScalingFactor = maximum + 100;
    TCustomise &d = Open(ctToolBar);
    EXPECT_EQ(d.PreferencesScaleFactorSpin->maximum(), maximum);
    EXPECT_EQ(d.PreferencesScaleFactorSpin->value(), maximum);
    EXPECT_TRUE(d.PreferencesScaleFactor->text().contains("(System: "));
    d.PageControl->setCurrentIndex(ctColours);
    EXPECT_EQ(KyvTypes::Opt.FScalingFactor, maximum);
}

TEST_F(CustomiseTest, ANewTextFontClosesTheDialog)
{
    CommonDialogs::TScopedScriptedDialogs fonts;
    CommonDialogs::TDialogAnswer answer;
    answer.Accepted = true;
    answer.FontName = "DejaVu Serif";
    answer.FontSize = 14;
    // The answer has to be queued before the click, because the font dialog is run from inside the
    // click handler.
    fonts->Queue(answer);
    TCustomise &d = Open(ctFonts);
    d.show();
    // Row 0 stands for the text font. Choosing a row is also what enables the Select button, which
    // is disabled on entering the page.
    d.FontObject->setCurrentRow(0);
    ASSERT_TRUE(d.CmdFontsSelect->isEnabled());
    d.CmdFontsSelect->click();
    EXPECT_EQ(KyvTypes::Opt.FontName, "DejaVu Serif");
    // Nothing else is pressed after the font is chosen: the accepted text font alone closes the
    // dialog.
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_EQ(fonts->Shown().size(), 1);
    EXPECT_FALSE(fonts->Shown()[0].FixedPitchOnly);
}

TEST_F(CustomiseTest, ACancelledFontLeavesTheDialogOpen)
{
    // No answer is queued here, and the scripted font dialog then counts as cancelled.
    CommonDialogs::TScopedScriptedDialogs fonts;
    const QString before = KyvTypes::Opt.EditorFontName;
    TCustomise &d = Open(ctFonts);
    d.show();
    // Row 5 is the editor font, stored apart from the text font and limited to fixed-pitch faces.
    d.FontObject->setCurrentRow(5);
    d.CmdFontsSelect->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(KyvTypes::Opt.EditorFontName, before);
    ASSERT_EQ(fonts->Shown().size(), 1);
    EXPECT_TRUE(fonts->Shown()[0].FixedPitchOnly) << "the editor takes fixed-pitch fonts only";
}

TEST_F(CustomiseTest, ScreenReaderHidesTheToolBarsAndUsesOneWindowAndOffRestoresThem)
{
    Configur::UserConfiguration.OptScreenReaderMode = false;
    // Both tool bars start shown and the windows in the default arrangement, so each change made
    // by screen-reader mode shows up against a known state.
    form->ShowToolBarFlg = form->ShowWindowToolBarFlg = true;
    form->MdiWinState = wsDefault;
    {
        // The braces end only the reference. The dialog itself lives on in the fixture until the
        // next Open replaces it.
        TCustomise &d = Open();
        d.PreferencesScreenReader->setChecked(true);
        d.CmdOKClick();
    }
    EXPECT_TRUE(Configur::UserConfiguration.OptScreenReaderMode);
    // Besides its own option, the mode hides both tool bars, goes to a single window, uses the
    // long reference form and stops opening new windows.
    EXPECT_FALSE(form->ShowToolBarFlg);
    EXPECT_FALSE(form->ShowWindowToolBarFlg);
    EXPECT_TRUE(form->ToolBarArea->isHidden());
    EXPECT_EQ(form->MdiWinState, wsSingleWindow);
    EXPECT_EQ(form->MenuBookNames, fmXrefLong);
    EXPECT_FALSE(form->NewWindowFlg);
    {
        TCustomise &d = Open();
        EXPECT_TRUE(d.PreferencesScreenReader->isChecked());
        d.PreferencesScreenReader->setChecked(false);
        d.CmdOKClick();
    }
    // Turning the mode off has to undo every one of these side effects, not just clear the option:
    // the bars and the window state are back at the values set at the top.
    EXPECT_FALSE(Configur::UserConfiguration.OptScreenReaderMode);
    EXPECT_TRUE(form->ShowToolBarFlg);
    EXPECT_TRUE(form->ShowWindowToolBarFlg);
    EXPECT_FALSE(form->ToolBarArea->isHidden());
    EXPECT_EQ(form->MdiWinState, wsDefault);
    EXPECT_EQ(form->MenuCaptions, fmXrefStandard);
    EXPECT_TRUE(form->NewWindowFlg);
}

// The tool-bar box shows and hides the main tool bar through the tiling's
// routine: the buttons go with the area (hidden and disabled, so their
// shortcuts stop too) and the main window is laid out again.
TEST_F(CustomiseTest, TheToolBarBoxShowsAndHidesTheButtonsWithTheirArea)
{
    form->ShowToolBarFlg = true;
    // A child widget reports isVisible only while its top window is shown, so without this the
    // checks for a shown bar would fail.
    form->show();
    QToolBar *bar = form->findChild<QToolBar *>(QStringLiteral("ToolBar"));
    ASSERT_NE(bar, nullptr);
    // Hiding comes first because the bar starts shown. The second pass then starts from the hidden
    // state that the first one left, so both directions are real changes.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "ticked again" : "unticked");
        TCustomise &d = Open(ctToolBar);
        d.PreferencesToolBar->setChecked(shown);
        d.CmdOKClick();
        EXPECT_EQ(form->ShowToolBarFlg, shown);
        EXPECT_EQ(form->ToolBarArea->isVisible(), shown);
        EXPECT_EQ(bar->isVisible(), shown);
        EXPECT_EQ(bar->isEnabled(), shown);
    }
}

// Unticking the box closes the server it opened; the network box is stored
// beside it and only counts while requests are allowed at all.
TEST_F(CustomiseTest, TheSocketsBoxOpensAndClosesTheRequestServer)
{
    // Requests start switched off, so the server can only be opened by the tick below.
    form->InterMachineCommunicationSupport = false;
    {
        TCustomise &d = Open();
        EXPECT_FALSE(d.PreferencesSocketsAllowNetwork->isEnabled());
        d.PreferencesSockets->setChecked(true);
        EXPECT_TRUE(d.PreferencesSocketsAllowNetwork->isEnabled());
        d.PreferencesSocketsAllowNetwork->setChecked(true);
        // Both boxes are ticked by now, so OK calls the open hook once with network set, which is
        // logged as "open network".
        d.CmdOKClick();
    }
    EXPECT_TRUE(form->InterMachineCommunicationSupport);
    EXPECT_EQ(Configur::IniRegistryRead("SocketsAllowNetwork"), "1");
    {
        TCustomise &d = Open();
        EXPECT_TRUE(d.PreferencesSocketsAllowNetwork->isChecked());
        d.PreferencesSockets->setChecked(false);
        d.CmdOKClick();
    }
    EXPECT_FALSE(form->InterMachineCommunicationSupport);
    // Unticking the first box also stores the network permission as 0, although the network box
    // itself was not touched.
    EXPECT_EQ(Configur::IniRegistryRead("SocketsAllowNetwork"), "0");
    // The exact list also proves that the server was not opened for this computer alone in
    // between, nor opened or closed twice.
    EXPECT_EQ(serverCalls, QStringList({"open network", "close"}));
}

// The user's tick on "Also from other computers" first says what it opens;
// No leaves the server to this computer.
TEST_F(CustomiseTest, AllowingOtherComputersWarnsFirst)
{
    TCustomise &d = Open();
    d.PreferencesSockets->setChecked(true);
    // The reply must be waiting before the click, since the warning is shown and answered within
    // it.
    env->Dialogs().Queue(Platform::dbNo);
    // click() acts as the user would and emits clicked. setChecked, used in the test above, emits
    // only toggled, and no warning had to be answered there.
    d.PreferencesSocketsAllowNetwork->click();
    EXPECT_FALSE(d.PreferencesSocketsAllowNetwork->isChecked());
    // Stops the test before last() is called on an empty list.
    ASSERT_FALSE(env->Shown().isEmpty());
    EXPECT_TRUE(env->Shown().last().contains("can read your notes") && env->Shown().last().contains("Server.Secret"))
        << env->Shown().last().toStdString();
    env->Dialogs().Queue(Platform::dbYes);
    d.PreferencesSocketsAllowNetwork->click();
    EXPECT_TRUE(d.PreferencesSocketsAllowNetwork->isChecked());
    d.CmdOKClick();
    EXPECT_EQ(Configur::IniRegistryRead("SocketsAllowNetwork"), "1");
}

// US spellings can be chosen only while the engine has American spellings to
// put in; the device-copy item shows the device layer's word after its
// caption once the preferences are applied.
TEST_F(CustomiseTest, USSpellingsNeedTheListAndTheDeviceItemNamesTheDevice)
{
    // The box is enabled or disabled when the dialog is made, so the dialog is opened afresh after
    // each change of this hook.
    DLLVTxt::Hooks().ReplaceListUS.Reset();
    EXPECT_FALSE(Open().PreferencesUseUSSpellings->isEnabled());
    // Static, because the hook hands out its address and the list must still exist whenever the
    // engine or the dialog asks for it.
    static const TReplaceList us{true, {"colour"}, {"color"}};
    DLLVTxt::Hooks().ReplaceListUS.Set([] { return &us; });
    EXPECT_TRUE(Open().PreferencesUseUSSpellings->isEnabled());
    DLLVTxt::Hooks().ReplaceListUS.Reset();

    form->ToolsPDASyncCaption = "Copy to Device";
    Customise::Hooks().DeviceMenuCaption.Set([] { return QString(" (Pocket PC)"); });
    // Disabled beforehand, so the last expectation shows that applying the preferences enabled the
    // item.
    form->MenuItem(miToolsPDASync)->setEnabled(false);
    TCustomise &d = Open();
    // Flips one unrelated option, so that the page holds a change for OK to apply.
    d.PreferencesShowHints->toggle();
    d.CmdOKClick();
    // The two texts are simply joined; the space before the bracket belongs to the hook's word.
    EXPECT_EQ(form->MenuItem(miToolsPDASync)->text(), "Copy to Device (Pocket PC)");
    EXPECT_TRUE(form->MenuItem(miToolsPDASync)->isEnabled());
}

TEST_F(CustomiseTest, MenuFormatBoxesClearEachOther)
{
    TCustomise &d = Open();
    d.PreferencesMenuCaptions->setChecked(true);
    EXPECT_FALSE(d.PreferencesMenuBookNames->isChecked());
    // Ticking the second box clears the first without a click on it. OK therefore sees book names
    // only, and both formats become fmXrefLong.
    d.PreferencesMenuBookNames->setChecked(true);
    EXPECT_FALSE(d.PreferencesMenuCaptions->isChecked());
    d.CmdOKClick();
    EXPECT_EQ(form->MenuBookNames, fmXrefLong);
    EXPECT_EQ(form->MenuCaptions, fmXrefLong);
}

TEST_F(CustomiseTest, EditorPageListsTheSystemDictionariesWithoutTheLanguageOnes)
{
    const QString system = KyvTypes::SDPath + "SpellSys/";
    QDir().mkpath(system);
    // Greek, Hebrew and Latin are left out of the list although they end in .Dct, and Read.Me is
    // left out for its ending. Two of the six files remain.
    for (const char *name : {"English.Dct", "Greek.Dct", "Hebrew.Dct", "Latin.Dct", "French.Dct", "Read.Me"})
        KyvTest::WriteAll(system + name, "x");
    int cleared = 0;
    // The hook refers to a local counter, so it has to be reset before the test returns.
    SpellServices::Hooks().ClearSystemDictionary.Set([&] { ++cleared; });
    TCustomise &d = Open(ctEditor);
    QStringList listed;
    for (int i = 0; i < d.EditorSystemSpellingDictionary->count(); ++i)
        listed << d.EditorSystemSpellingDictionary->item(i)->text();
    EXPECT_EQ(listed, QStringList({"English.Dct", "French.Dct"}));
    EXPECT_EQ(d.EditorUserSpellingDictionary->currentText(), "User.Dct");
    EXPECT_TRUE(d.ChangeFlg) << "a dictionary was chosen for the user";
    // Row 1 is French.Dct, while the dialog had proposed a dictionary by itself. OK stores the new
    // name and drops the loaded dictionary exactly once.
    d.EditorSystemSpellingDictionary->setCurrentRow(1);
    d.CmdOKClick();
    EXPECT_EQ(Configur::IniRegistryRead("SystemSpellingDictionaryFileName"), "French.Dct");
    EXPECT_EQ(Configur::IniRegistryRead("UserSpellingDictionaryFileName"), "User.Dct");
    EXPECT_EQ(cleared, 1);
    SpellServices::Hooks().ClearSystemDictionary.Reset();
    // Removes the planted files, so that a later test listing this folder does not find them.
    QDir(system).removeRecursively();
}

TEST_F(CustomiseTest, TheProposedDictionaryIsTakenEvenAfterAnotherPageWasShown)
{
    // Opened on Preferences, the user looks at the Editor page, sees the
    // first dictionary proposed and presses OK: it is the chosen one.
    const QString system = KyvTypes::SDPath + "SpellSys/";
    QDir().mkpath(system);
    KyvTest::WriteAll(system + "SpellEng.Dct", "x");
    Configur::IniRegistryWrite("SystemSpellingDictionaryFileName", "");
    TCustomise &d = Open(ctPreferences);
    // Called directly to bring up the Editor page after the dialog was opened on another one.
    d.PageControlChange(ctEditor);
    // The proposal does not count as a change here, whereas opening straight on the Editor page
    // sets the flag. OK must therefore store the proposed dictionary even while the flag is clear.
    EXPECT_FALSE(d.ChangeFlg);
    d.CmdOKClick();
    EXPECT_EQ(Configur::IniRegistryRead("SystemSpellingDictionaryFileName"), "SpellEng.Dct");
    QDir(system).removeRecursively();
}

TEST_F(CustomiseTest, ColoursApplyToAllWindowsOnLeavingThePage)
{
    TCustomise &d = Open(ctColours);
    CommonDialogs::TScopedScriptedDialogs colours;
    CommonDialogs::TDialogAnswer answer;
    answer.Accepted = true;
    answer.Colour = 0x00112233;
    colours->Queue(answer);
    // The background button takes the queued colour for the current window kind, and the next
    // button spreads it to the others. The options are read only after the page has been left.
    d.CmdBackground->click();
    d.CmdApplyToAll->click();
    d.PageControl->setCurrentIndex(ctEditor);
    // Walks the window kinds by number, from the passage window to the tab, so a kind added
    // between these two is checked as well.
    for (int kind = wcPassageWindow; kind <= wcTab; ++kind)
        EXPECT_EQ(KyvTypes::Opt.BackColor[kind], 0x00112233u) << kind;
}

// Every page's buttons are drawn in the dialog's own size and their texts fit,
// also on the pages that were not shown when the dialog was made.
TEST_F(CustomiseTest, EveryPageButtonsTextIsFullSizeAndFits)
{
    TCustomise &d = Open();
    d.show();
    // QFontInfo reports the font really in use, not the one asked for, so a substituted or
    // shrunken font would be noticed.
    const int size = QFontInfo(d.CmdOK->font()).pointSize();
    for (int page = ctPreferences; page <= ctEditor; ++page) {
        d.PageControl->setCurrentIndex(page);
        // Lets the page that has just been shown be laid out before its button widths are read.
        QCoreApplication::processEvents();
        for (QPushButton *button : d.PageControl->widget(page)->findChildren<QPushButton *>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            const std::string name = button->objectName().toStdString();
            EXPECT_GE(QFontInfo(button->font()).pointSize(), size) << name;
            // The size hint is the width a button needs for its text and frame; a narrower button
            // would cut the text off.
            EXPECT_LE(button->sizeHint().width(), button->width()) << name;
        }
    }
    // The loop ended on the Editor page, so the dialog goes back to Colours before this one button
    // is checked by name.
    d.PageControl->setCurrentIndex(ctColours);
    EXPECT_GE(QFontInfo(d.CmdSetDefaultsForAllWindows->font()).pointSize(), size);
}

TEST_F(CustomiseTest, PictureOfEachPage)
{
    const QString folder = KyvTest::BinaryDir() + "/shell/pictures/";
    QDir().mkpath(folder);
    TCustomise &d = Open();
    d.resize(560, 520);
    d.show();
    // Indexed by page number, so the names must stay in the order of the tabs, starting with
    // Preferences at 0.
    const char *const names[] = {"Preferences", "ToolBar", "Printer", "Fonts", "Colours", "Editor"};
    for (int page = ctPreferences; page <= ctEditor; ++page) {
        d.PageControl->setCurrentIndex(page);
        const QImage picture = d.grab().toImage();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(folder + "Customise" + names[page] + ".png")) << names[page];
    }
}

// Runs the dialog beside open text windows, which the picker fixture supplies. The printer hooks
// report no printers and no default, so these tests do not depend on the machine and the dialog
// also has to cope with an empty list.
class CustomiseWindowsTest : public PickerFixture::TPickerTest {
protected:
    void SetUp() override
    {
        PickerFixture::TPickerTest::SetUp();
        Customise::Hooks().Printers.Set([] { return QStringList(); });
        Customise::Hooks().DefaultPrinter.Set([] { return QString(); });
    }
    void TearDown() override
    {
        Customise::Hooks().Reset();
        PickerFixture::TPickerTest::TearDown();
    }
};

// The open text windows follow the pages as they are applied: word wrap from
// the preferences, and the window tool bars hidden and shown again.
TEST_F(CustomiseWindowsTest, OpenTextWindowsFollowTheWordWrapAndTheWindowToolBars)
{
    form->WordWrap = true;
    form->ShowWindowToolBarFlg = true;
    TMdiChild *passage = Passage(PickerFixture::John3v16);
    ASSERT_NE(passage, nullptr);
    EXPECT_TRUE(passage->WordWrapFlg);
    const QWidget *bar = MdicformToolBar::ToolBarOf(passage);
    // isVisibleTo asks whether the bar would be seen if the passage window were shown, so the
    // check does not need the window on screen.
    EXPECT_TRUE(bar->isVisibleTo(passage));

    TCustomise d(*form);
    d.PreferencesWordWrap->setChecked(false);
    // Leaving Preferences applies the word wrap to the passage window that is already open, not
    // just to windows opened later.
    d.PageControl->setCurrentIndex(ctToolBar);
    EXPECT_FALSE(passage->WordWrapFlg);
    d.PreferencesWindowToolBar->setChecked(false);
    d.PageControl->setCurrentIndex(ctPrinter);
    EXPECT_FALSE(form->ShowWindowToolBarFlg);
    EXPECT_FALSE(bar->isVisibleTo(passage));
    // Changing the wrap loads the text again, and the window must not jump back to the start of
    // its text.
    EXPECT_EQ(passage->GetNoteNmbr(), PickerFixture::John3v16) << "reloaded where it stood";
    d.PageControl->setCurrentIndex(ctToolBar);
    d.PreferencesWindowToolBar->setChecked(true);
    // The page is still in front this time, so it is OK that applies it.
    d.CmdOKClick();
    EXPECT_TRUE(bar->isVisibleTo(passage));
}

// Answers the question whether to create a desktop as given, and any other
// message with its default, while it lives.
class TDesktopQuestion : public Platform::TDialogService {
public:
    // The service in place is remembered before this object takes over, and the destructor puts it
    // back. Objects of this class must therefore end in the reverse order of their creation.
    explicit TDesktopQuestion(Platform::TDialogButton answer) : answer_(answer), outer_(Platform::InstalledDialogService())
    {
        Platform::SetDialogService(this);
    }
    ~TDesktopQuestion() override { Platform::SetDialogService(outer_); }
    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override
    {
        // Other messages get their default answer and are not counted, so Asked holds the number
        // of desktop questions alone.
        if (!request.Text.contains(QStringLiteral("default desktop")))
            return Platform::DefaultAnswer(request);
        ++Asked;
        return answer_;
    }
    int Asked = 0;

private:
    Platform::TDialogButton answer_;
    // Borrowed, not owned: it is only reinstalled and must outlive this object.
    Platform::TDialogService *outer_;
};

// On the default desktop OK asks whether to create a desktop of one's own.
// The change made in the dialog is applied whatever the answer: the open
// main window keeps the new reference forms, and a desktop created ("Mine")
// holds them.
TEST_F(CustomiseWindowsTest, OKOnTheDefaultDesktopAppliesTheChangeWhateverTheAnswer)
{
    const QString savedXdg = qEnvironmentVariable("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", KyvTest::ScratchDir("customise-desktops").toUtf8());
    // The guard also runs when an ASSERT leaves the test early, so later tests do not keep the
    // scratch folder.
    const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", savedXdg.toUtf8()); });
    // The desktop path is asked for only now, after the variable has been changed, so that the
    // files land in the scratch folder.
    QDir().mkpath(Desktop::GetDeskTopPath());
    const QString mine = Desktop::GetDeskTopPathAndFileName(QStringLiteral("Mine"));
    // A "Mine" left by an earlier run would blur whether this run created it.
    QFile::remove(mine);

    // Shown, so that its place on the screen is known.
    form->show();
    QApplication::processEvents();
    struct Case {
        const char *name;
        bool create;
        bool captions; // the menu-captions box, else the book-names box
    } cases[] = {{"No", false, true}, {"No", false, false}, {"Mine", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.captions ? " captions" : " book names"));
        // The question comes only on the default desktop, so every pass starts there again.
        form->DeskTopTitle = Desktop::EnvDeskTopDefaults();
        ASSERT_TRUE(Desktop::IsDefaultDesktop(form->DeskTopTitle));
        TDesktopQuestion question(c.create ? Platform::dbYes : Platform::dbNo);
        bool created = false;
        // The desktop manager, when it opens, creates "Mine"; any other
        // dialog is closed.
        QTimer probe;
        probe.setInterval(5);
        // CmdOKClick does not return while a modal dialog is open. The timer still fires in that
        // dialog's own event loop, and so can fill it in or close it from here.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *manager = qobject_cast<TDeskTops *>(modal)) {
                manager->NewDeskTopName->setText(QStringLiteral("Mine"));
                manager->CmdOK->click();
                created = true;
            } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            }
        });
        probe.start();
        TCustomise d(*form);
        (c.captions ? d.PreferencesMenuCaptions : d.PreferencesMenuBookNames)->setChecked(true);
        d.CmdOKClick();
        probe.stop();
        // The captions box gives fmXrefStandard for captions and fmXref for book names; the
        // book-names box gives fmXrefLong for both.
        const TFormatType captions = c.captions ? fmXrefStandard : fmXrefLong;
        const TFormatType bookNames = c.captions ? fmXref : fmXrefLong;
        EXPECT_EQ(form->MenuCaptions, captions);
        EXPECT_EQ(form->MenuBookNames, bookNames);
        // One press of OK may ask only once, whichever answer it gets.
        EXPECT_EQ(question.Asked, 1);
        EXPECT_EQ(created, c.create);
        if (c.create) {
            EXPECT_EQ(form->DeskTopTitle, "Mine");
            // Reads the new desktop from disk: the captions choice must be in the file as well as
            // in the open window.
            const QByteArray written = KyvTest::ReadAll(mine);
            EXPECT_TRUE(written.contains("StandardMenuCaptions=Y")) << written.toStdString();
            EXPECT_TRUE(written.contains("ShortBookNames=Y"));
        }
        // A second OK with the other box on the same desktop.
        if (!c.create) {
            // A fresh dialog takes its boxes from the form, so it shows whether the change
            // outlived the answer No.
            TCustomise again(*form);
            EXPECT_EQ(again.PreferencesMenuCaptions->isChecked(), c.captions) << "the dialog shows what was kept";
            EXPECT_EQ(again.PreferencesMenuBookNames->isChecked(), !c.captions);
        }
    }
}

} // namespace CustomiseTestUnit
