// The print dialog with the main window: the window's print settings fill the
// dialog and OK hands them back; OK saves the user configuration and the
// current desktop, and a later run that reads both again opens the dialog with
// the destination, the output file, the page title and the range of the run
// before; the window's printer options command and its caption.
#include "shell/ui/PrinterSettings.h"

#include "core/Initial.h"
#include "core/KeyRtns.h"
#include "core/NeighbourServices.h"
#include "engine/DLLHT.h"
#include "shell/Configur.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/DesktopState.h"
#include "shell/ShellCommands.h"
#include "shell/tests/DesktopTestSupport.h"
#include "shell/tests/ShellTestSupport.h"
#include "textwin/TextBox.h"
#include "textwin/tests/KjvEngine.h"
#include "textwin/ui/FormPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

class PrinterSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        if (!engine.Start(error)) {
            if (error.isEmpty())
                GTEST_SKIP() << "bible-kjv is not installed";
            FAIL() << error.toStdString();
        }
        MdiForm = &form;
        form.MdiLoaded = true;
        form.DeskTopTitle = "Printing";
        Initial::SetApplicationTitle("Valdrune");
        KeyRtns::InitialKeyRtns();
        QDir().mkpath(Desktop::GetDeskTopPath());
        DesktopLoad::InstallServiceHooks();
        DesktopLoad::Hooks().CaptureWindows.Set([] { return QList<DesktopFile::TDesktopWindow>{}; });
        DesktopLoad::Hooks().MakeWindow.Set([](const DesktopFile::TDesktopWindow &) { return true; });
        DesktopLoad::Hooks().ScreenWorkArea.Set([] { return DesktopFile::TScreenArea{1000, 0, 0, 1600}; });
        Services::TextWindows.MdiCloseAll.Set([](bool) {});
        Services::TextWindowQueries.HTStrings.Set(&TextBox::HTStrings);
        DLLHT::InstallReferenceHooks();
        TOpt &opt = KyvTypes::Opt;
        opt.PrinterFontName = "DejaVu Serif";
        opt.SetPrinterFontSize(11);
        opt.PrinterFixedFontName = "DejaVu Sans Mono";
        opt.PrinterFixedFontSize = 10;
        PrinterSettings::Install();
    }
    void TearDown() override
    {
        MdiForm = nullptr;
        Services::ResetAll();
        ShellCommands::ResetAll();
        KeyRtns::FinalizeKeyRtns();
        DesktopState::Current() = DesktopFile::TDesktop();
        FormPrint::MainWindowPrintSettings() = {};
        Initial::SetApplicationTitle(savedTitle);
        engine.Stop();
    }

    std::unique_ptr<TPrinter> Dialog(const QString &range, const QString &title)
    {
        auto dialog = std::make_unique<TPrinter>();
        dialog->FormInit(prVSN, VSN, 0, range, title, {}, {}, {});
        return dialog;
    }

    ShellTest::TScratchInstall install{"PrinterSettings"};
    DesktopTesting::TFakeMdiForm form;
    TKjvEngine engine;
    QString savedTitle = Initial::ApplicationTitle();
};

TEST_F(PrinterSettingsTest, MainWindowFieldsGoInAndComeBack)
{
    form.PrintTwoColumns = true;
    form.PrintNumberOfCopies = 2;
    auto dialog = Dialog("Ge 1:1", "Creation");
    EXPECT_TRUE(dialog->P_TwoColumnsUp->isChecked());
    EXPECT_FALSE(dialog->P_Double->isChecked());
    EXPECT_EQ(dialog->P_CopiesSpin->value(), 2);

    dialog->P_FileOutput->click();
    dialog->P_File->setEditText(install.root + "/Out.Rtf");
    dialog->P_Double->setChecked(true);
    dialog->P_TwoColumnsUp->setChecked(false);
    dialog->P_CopiesSpin->setValue(3);
    dialog->CmdOkClick();
    ASSERT_TRUE(dialog->Closed);
    EXPECT_TRUE(form.PrintDoubleSpaced);
    EXPECT_FALSE(form.PrintTwoColumns);
    EXPECT_EQ(form.PrintNumberOfCopies, 3);
    EXPECT_EQ(FormPrint::MainWindowPrintSettings().PrintNumberOfCopies, 1) << "the window keeps them, not the dialog";

    auto again = Dialog("Ge 1:1", "Creation");
    EXPECT_TRUE(again->P_Double->isChecked());
    EXPECT_FALSE(again->P_TwoColumnsUp->isChecked());
    EXPECT_EQ(again->P_Copies->currentText(), "3");
}

// What OK saves (User.Ini and the desktop) brings the dialog back as it was
// in a later run.
TEST_F(PrinterSettingsTest, OkSavesWhatTheNextRunShows)
{
    const QString out = install.root + "/Out.Rtf";
    auto dialog = Dialog("Ge 1:1", "Creation");
    dialog->P_FileOutput->click();
    dialog->P_File->setEditText(out);
    dialog->CmdOkClick();
    ASSERT_TRUE(dialog->Closed);
    ASSERT_TRUE(QFile::exists(out));
    dialog.reset();
    const QString desktop = Desktop::GetDeskTopPathAndFileName(form.DeskTopTitle);
    ASSERT_TRUE(QFile::exists(desktop));
    EXPECT_TRUE(install.UserIniBytes().contains("Out.Rtf"));

    // The next run starts with nothing of this one but the two files.
    KyvTypes::Opt.PrinterOutput = poClipboard;
    KyvTypes::Opt.PrinterOutputFile.clear();
    KeyRtns::KeyClearStack();
    Configur::LoadUserConfiguration();
    ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(desktop, false));
    EXPECT_TRUE(install.NothingReported());

    auto next = Dialog("Ge 2:1", "Another title");
    EXPECT_TRUE(next->P_FileOutput->isChecked());
    EXPECT_EQ(next->P_File->currentText(), out);
    EXPECT_EQ(next->P_PageTitle->currentText(), "Creation") << "the page titles of the runs before come first";
    EXPECT_TRUE(next->P_RangeTxt->findText("Ge 1:1") >= 0) << "the range is in the range history";
    EXPECT_EQ(next->P_RangeTxt->currentText(), "Ge 2:1") << "the window's own range is the one shown";
}

// The dialog's set-up button runs the main window's printer options command
// and carries its menu caption.
TEST_F(PrinterSettingsTest, SetupButtonIsTheWindowsPrinterOptionsCommand)
{
    int runs = 0;
    ShellCommands::Handler(miPrintSetPrinterOptions).Set([&runs](QObject *) { ++runs; });
    form.MenuCaptionTexts[miPrintSetPrinterOptions] = "Printer Set-up";
    auto dialog = Dialog("Ge 1:1", "Creation");
    EXPECT_EQ(dialog->CmdSetupPrinter->text(), "Printer Set-up");
    dialog->CmdSetupPrinter->click();
    EXPECT_EQ(runs, 1);
}

} // namespace
