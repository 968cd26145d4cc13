// The read-me forms: the what-is-new text shown, printed (at most 100 lines)
// and copied; the form without a text closes itself; the screen-reader
// documentation falls back to English and its OK stores the choice. Also the
// installer's forms as the program's own installation sets them.
#include "bookkeeping/BKPrint.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/tests/MessageFileFixture.h"
#include "install/InstallServices.h"
#include "install/ui/InstallUiServices.h"
#include "install/ui/ReadMe.h"
#include "platform/Dialogs.h"
#include "shell/Configur.h"
#include "shell/ModuleDiscovery.h"
#include "shell/ShellCommands.h"
#include "shell/Startup.h"
#include "testing/TestSupport.h"
#include "textwin/ui/PrintFraming.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ReadMeForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = KyvTest::ScratchDir("readme") + "/";
        savedHD = KyvTypes::HDPath;
        savedUD = KyvTypes::UDPath;
        KyvTypes::HDPath = KyvTypes::UDPath = folder;
        KyvTypes::Opt.Language = QStringLiteral("Eng");
        ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + "/data/Messages.Eng", false), Msgs::lmLoaded);
        PrintFraming::SetPdfOutputFile(folder + "Print.pdf");
    }
    void TearDown() override
    {
        KyvTypes::HDPath = savedHD;
        KyvTypes::UDPath = savedUD;
        KyvTypes::Opt.Language = QStringLiteral("Eng");
        PrintFraming::ReleasePrinter();
        PrintFraming::SetPdfOutputFile(QString());
        Configur::UserConfiguration.OptScreenReaderMode = false;
        Services::ResetAll();
    }
    void WriteLines(const QString &name, int count)
    {
        QByteArray text;
        for (int i = 1; i <= count; ++i)
            text += "Line " + QByteArray::number(i) + " of what is new\r\n";
        ASSERT_TRUE(KyvTest::WriteAll(folder + name, text));
    }
    QString folder, savedHD, savedUD;
};

TEST_F(ReadMeForms, PrintingStopsAfterAHundredLines)
{
    for (const auto &[lines, printed] : {std::pair{250, 100}, std::pair{12, 12}}) {
        SCOPED_TRACE(lines);
        WriteLines("WhatsNew.Eng", lines);
        TSetupReadMe form;
        EXPECT_FALSE(form.Empty);
        EXPECT_EQ(form.ReadMe->blockCount(), lines);
        EXPECT_EQ(form.ReadMe->textCursor().position(), 0);
        form.CmdPrint->click();
        EXPECT_FALSE(form.CmdPrint->isEnabled());
        EXPECT_EQ(BKPrint::LineCount(), printed) << "the report writer's lines";
    }
}

TEST_F(ReadMeForms, FoundWithoutRegardToCaseAndCopiedToTheClipboard)
{
    WriteLines("WHATSNEW.ENG", 3);
    TSetupReadMe form;
    ASSERT_FALSE(form.Empty);
    EXPECT_EQ(form.CmdCopyToClipboard->text().remove(u'&'), "Clipboard");
    form.CmdCopyToClipboard->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Line 1 of what is new\nLine 2 of what is new\nLine 3 of what is new");
    EXPECT_FALSE(form.CmdCopyToClipboard->isEnabled());
    form.adjustSize();
    QDir().mkpath(KyvTest::BinaryDir() + "/install/pictures");
    EXPECT_TRUE(form.grab().save(KyvTest::BinaryDir() + "/install/pictures/SetupReadMe.png"));
}

TEST_F(ReadMeForms, WithoutTheTextTheFormClosesItself)
{
    WriteLines("WhatsNew.Fra", 5);   // another language's text only
    Platform::TScopedScriptedDialogs noQuestions;
    QPointer<TSetupReadMe> form = new TSetupReadMe;
    EXPECT_TRUE(form->Empty);
    VB::ShowForm(form);
    EXPECT_TRUE(form.isNull()) << "closed and freed without showing an error";
}

// A main window with a real window, for the forms shown over it.
class TOwnerWindow : public QWidget, public MsgsTest::TTestMainForm {
public:
    QObject *WindowObject() override { return this; }
};

TEST_F(ReadMeForms, AtStartUpWhatIsNewStaysOverTheMainWindowOnlyOnceItIsUp)
{
    WriteLines("WhatsNew.Eng", 3);
    {
        // No main window yet: nothing else would keep the text in sight.
        TSetupReadMe form;
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    }
    TOwnerWindow owner;
    owner.show();
    const auto shownForm = [] {
        TSetupReadMe *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *form = qobject_cast<TSetupReadMe *>(widget); form && form->isVisible())
                shown = form;
        return shown;
    };
    // While the main window makes its desktop's windows the text waits, so
    // that they do not cover it; then it comes up in front.
    ReadMe::ShowWhatsNewAtStartup();
    QTest::qWait(300);
    EXPECT_EQ(shownForm(), nullptr);
    {
        // A form the main window shows first (the opening helps) keeps it
        // waiting too.
        QDialog first(&owner);
        first.setModal(true);
        first.show();
        owner.FormShowExitCompleted = true;
        QTest::qWait(300);
        EXPECT_EQ(shownForm(), nullptr);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownForm() != nullptr; }));
    TSetupReadMe *shown = shownForm();
    ASSERT_NE(shown, nullptr);
    // A window the user opens afterwards (a note editor) can come above it.
    EXPECT_FALSE(shown->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(shown->parentWidget(), &owner);
    shown->close();
}

TEST_F(ReadMeForms, ScreenReaderTextFallsBackToEnglishAndOkStoresTheChoice)
{
    ASSERT_TRUE(KyvTest::WriteAll(folder + "VIReadMe.Eng", "English documentation\r\n"));
    KyvTypes::Opt.Language = QStringLiteral("Deu");
    Services::ShellQueries.IsScreenReader.Set([] { return false; });
    TVIForm form;
    EXPECT_EQ(form.VIText->toPlainText(), "English documentation");
    EXPECT_FALSE(form.VISupport->isChecked());
    EXPECT_EQ(form.windowTitle(), "Screen Reader Support");
    EXPECT_LE(form.VIText->font().pointSize(), 12);
    form.VISupport->setChecked(true);
    form.CmdOK->click();
    EXPECT_TRUE(Configur::UserConfiguration.OptScreenReaderMode);
    form.adjustSize();
    QDir().mkpath(KyvTest::BinaryDir() + "/install/pictures");
    EXPECT_TRUE(form.grab().save(KyvTest::BinaryDir() + "/install/pictures/VIForm.png"));

    ASSERT_TRUE(KyvTest::WriteAll(folder + "VIReadMe.Deu", "Deutsche Anleitung\r\n"));
    Services::ShellQueries.IsScreenReader.Set([] { return true; });
    TVIForm german;
    EXPECT_EQ(german.VIText->toPlainText(), "Deutsche Anleitung");
    EXPECT_TRUE(german.VISupport->isChecked()) << "a running screen reader ticks it";
}

// The installer's forms are what the program's installation opens.
TEST(InstallUiServicesForms, TestFormsAndReadMesAreInstalled)
{
    Installer::InstallServices();
    Installer::InstallUiServices();
    for (int id : {miToolsDiagnosticsTestAudio, miToolsDiagnosticsTestVGA, miToolsDiagnosticsTestMouse,
                   miToolsDiagnosticsTestPrinter, miHelpWhatisNew})
        EXPECT_TRUE(ShellCommands::Handler(id).IsInstalled()) << id;
    EXPECT_TRUE(ModuleDiscovery::Hooks().ShowWhatsNew.IsInstalled());
    EXPECT_TRUE(Startup::Hooks().ShowVIReadMe.IsInstalled());
    Services::ResetAll();
}

} // namespace
