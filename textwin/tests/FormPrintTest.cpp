// The print dialog and its jobs on the compiled King James module: a
// passage to an RTF file, to the clipboard and to the printer (a PDF file
// here), two Bibles, the destination switches, copies, file names, a range
// that does not parse; the bold cross-reference purges.
#include "textwin/tests/KjvEngine.h"
#include "textwin/tests/PdfText.h"
#include "textwin/tests/ScratchHome.h"
#include "textwin/tests/TestOptions.h"

#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/VBUi.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "engine/DLLHT.h"
#include "platform/Dialogs.h"
#include "testing/TabTable.h"
#include "testing/TestSupport.h"
#include "textwin/PrintCanvas.h"
#include "textwin/TextWinInstall.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/PrintFraming.h"
#include "textwin/ui/Vrs2Cpbd.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace FormPrintTestUnit {

// Genesis 1:30 to 2:2 in the compiled module's numbering.
constexpr int Genesis1v30 = 30;
constexpr int Genesis2v2 = 33;

// A recording canvas that leaves what it drew behind when the run frees it.
class TKeptCanvas : public TRecordingCanvas {
public:
    explicit TKeptCanvas(QStringList &kept) : kept_(kept) { Font.Name = "DejaVu Serif"; }
    ~TKeptCanvas() override { kept_.append(Texts()); }

private:
    QStringList &kept_;
};

class FormPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestOptions();
        Services::ResetAll();
        Clpbrd::InitialClpBrd();
        FormPrint::MainWindowPrintSettings() = {};
        QString error;
        if (!engine.Start(error)) {
            if (error.isEmpty())
                GTEST_SKIP() << "bible-kjv is not installed";
            FAIL() << error.toStdString();
        }
        DLLHT::InstallReferenceHooks();
        TextWin::InstallServices();
        TOpt &opt = KyvTypes::Opt;
        opt.PrinterFontName = "DejaVu Serif";
        opt.SetPrinterFontSize(11);
        opt.PrinterFixedFontName = "DejaVu Sans Mono";
        opt.PrinterFixedFontSize = 10;
        opt.LeftMargin = 6;
        opt.TopMargin = 6;
        opt.LineSize = 65;
        opt.PageSize = 66;
        opt.PrintInColour = false;
        folder = KyvTest::ScratchDir("form-print");
        FormPrint::Hooks.MakeCanvas.Set([this]() -> std::unique_ptr<TPrintCanvas> {
            ++canvasesMade;
            return std::make_unique<TKeptCanvas>(printed);
        });
    }
    void TearDown() override
    {
        FormPrint::Hooks.MakeCanvas.Reset();
        PrintFraming::ReleasePrinter();
        PrintFraming::SetPdfOutputFile(QString());
        KyvTypes::AlternateVersions.clear();
        Clpbrd::FinalClpBrd();
        Clpbrd::InitialClpBrd();
        engine.Stop();
        Services::ResetAll();
    }

    std::unique_ptr<TPrinter> Dialog(TPROpt kind, const QString &range, const TAltVersion &alternates = {},
                                     const QString &title = "Creation")
    {
        auto dialog = std::make_unique<TPrinter>();
        dialog->FormInit(kind, VSN, 0, range, title, {}, {}, alternates);
        return dialog;
    }

    static QString Rtf()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data ? QString::fromLatin1(data->data("text/rtf")) : QString();
    }

    TKjvEngine engine;
    Platform::TScopedScriptedDialogs dialogs;
    QString folder;
    int canvasesMade = 0;
    QStringList printed;  // the text of each printed copy
};

int BraceBalance(const QString &text)
{
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            ++i;  // an escaped character
            continue;
        }
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && --depth < 0)
            return -1;
    }
    return depth;
}

// A passage to an RTF file: a heading per chapter (book and chapter), the
// page-header field, balanced braces, no character above 127.
TEST_F(FormPrintTest, PassageToAnRtfFile)
{
    // The margin codes come from the report printer, which this binary does
    // not link: a double that opens the page header as it does.
    Services::BookkeepingQueries.GetRtfCodesForMarginSettings.Set(
        [](bool, const QString &header) { return header.isEmpty() ? QString() : "\r\n{\\header " + header + "\r\n"; });
    auto dialog = Dialog(prVSN, "Ge 1:30-2:2");
    dialog->P_FileOutput->click();
    dialog->P_File->setEditText(folder + "/Passage.txt");
    dialog->CmdOkClick();
    EXPECT_TRUE(dialog->Closed) << "the run succeeded";
    const QString written = folder + "/Passage.Rtf";
    ASSERT_TRUE(QFile::exists(written));
    const QString rtf = QString::fromLatin1(KyvTest::ReadAll(written));
    const qsizetype chapter1 = rtf.indexOf("\\b1 Genesis 1\\b0 ");
    const qsizetype chapter2 = rtf.indexOf("\\b1 Genesis 2\\b0 ");
    const qsizetype verse30 = rtf.indexOf("to every beast of the earth");
    const qsizetype verse2v1 = rtf.indexOf("Thus the heavens and the earth were finished");
    ASSERT_GE(chapter1, 0) << rtf.toStdString();
    ASSERT_GE(chapter2, 0);
    EXPECT_LT(chapter1, verse30);
    EXPECT_LT(verse30, chapter2);
    EXPECT_LT(chapter2, verse2v1);
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst PAGE}")) << "the page header";
    EXPECT_TRUE(rtf.contains("Creation"));
    EXPECT_EQ(BraceBalance(rtf), 0);
    for (QChar c : rtf)
        ASSERT_LT(c.unicode(), 128) << "characters above 127 are \\u escapes";
    EXPECT_EQ(KyvTypes::Opt.PrinterOutputFile, written) << "the name written is kept";
}

// The same passage on the clipboard: one RTF entry, no page title.
TEST_F(FormPrintTest, PassageToTheClipboard)
{
    auto dialog = Dialog(prVSN, "Ge 1:30-2:2");
    dialog->P_Clipboard->click();
    dialog->CmdOkClick();
    const QString rtf = Rtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("Genesis 2"));
    EXPECT_TRUE(rtf.contains("Thus the heavens"));
    EXPECT_FALSE(rtf.contains("Creation")) << "no page title on the clipboard";
    EXPECT_FALSE(rtf.contains("fldinst"));
    EXPECT_EQ(canvasesMade, 0);
}

// To the printer (a PDF file here): the title, both headings and 1:31 in
// order, as many pages as the renderer counted.
TEST_F(FormPrintTest, PassageToPdfThroughThePrinter)
{
    KyvTypes::Opt.PageSize = 18;  // two inches of text a page: more than one page
    FormPrint::Hooks.MakeCanvas.Reset();
    FormPrint::InstallPrintDialog();
    const QString pdf = folder + "/Passage.pdf";
    PrintFraming::SetPdfOutputFile(pdf);
    auto dialog = Dialog(prVSN, "Ge 1:30-2:2");
    dialog->P_WindowsPrinter->click();
    dialog->CmdOkClick();
    EXPECT_EQ(dialog->RenderersMade, 1);
    ASSERT_TRUE(QFile::exists(pdf));
    bool missing = false;
    const QString text = PdfTextUnit::PdfText(pdf, missing);
    if (missing)
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed: the PDF's text is not checked";
    const qsizetype title = text.indexOf("Creation");
    const qsizetype chapter1 = text.indexOf("Genesis 1");
    const qsizetype verse31 = text.indexOf("every thing that he had made");
    const qsizetype chapter2 = text.indexOf("Genesis 2");
    EXPECT_GE(title, 0) << text.toStdString();
    EXPECT_LT(title, chapter1);
    EXPECT_LT(chapter1, verse31);
    EXPECT_LT(verse31, chapter2);
    EXPECT_FALSE(text.contains("ltrpar")) << text.toStdString();
    EXPECT_EQ(PdfTextUnit::PdfPages(text), dialog->PagesPrinted);
}

// No printer: the PDF file's name is asked once however many copies (a file
// holds one), the passage goes there; a cancel prints nothing, says nothing.
TEST_F(FormPrintTest, NoPrinterAsksForThePdfFile)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer exists here: no PDF file is asked for";
    const TScratchHome home("form-print-home");
    FormPrint::Hooks.MakeCanvas.Reset();
    FormPrint::InstallPrintDialog();
    CommonDialogs::TScopedScriptedDialogs files;
    CommonDialogs::TDialogAnswer answer;
    answer.Accepted = true;
    answer.FileName = home.Documents() + "/Creation.pdf";
    files->Queue(answer);
    auto dialog = Dialog(prVSN, "Ge 1:30-2:2");
    dialog->P_WindowsPrinter->click();
    dialog->P_CopiesSpin->setValue(3);
    dialog->CmdOkClick();
    ASSERT_EQ(files->Shown().size(), 1);
    EXPECT_EQ(files->Shown()[0].InitialFolder, home.Documents());
    EXPECT_EQ(dialog->RenderersMade, 1);
    EXPECT_TRUE(KyvTest::ReadAll(home.Documents() + "/Creation.pdf").startsWith("%PDF"));
    EXPECT_GE(dialog->PagesPrinted, 1);
    EXPECT_TRUE(dialogs->Shown().isEmpty());

    auto cancelled = Dialog(prVSN, "Ge 1:30-2:2");
    cancelled->P_WindowsPrinter->click();
    cancelled->CmdOkClick();
    EXPECT_EQ(files->Shown().size(), 2);
    EXPECT_EQ(cancelled->RenderersMade, 0);
    EXPECT_EQ(cancelled->PagesPrinted, 0);
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << "a cancel is no error";
    EXPECT_EQ(QDir(home.Documents()).entryList(QDir::Files), QStringList{"Creation.pdf"});
}

// Two Bibles: each verse once per version, tagged with its abbreviation;
// headings from the first only.
TEST_F(FormPrintTest, TwoBiblesTagEveryVerse)
{
    const TNotePtr second = engine.AddBible("WEB", mcBible);
    auto dialog = Dialog(prVSN, "Ge 1:30-2:2", {second});
    dialog->P_Clipboard->click();
    dialog->CmdOkClick();
    const QString rtf = Rtf();
    EXPECT_EQ(rtf.count("Thus the heavens and the earth were finished"), 2) << rtf.toStdString();
    EXPECT_EQ(rtf.count("(KJV)"), 4);
    EXPECT_EQ(rtf.count("(WEB)"), 4);
    EXPECT_EQ(rtf.count("Genesis 2\\b0"), 1) << "headings from the first version only";
}

// A verse list entry above the last verse switches the following entries to
// another Bible, silently.
TEST_F(FormPrintTest, VerseListEntrySwitchesTheBible)
{
    engine.AddBible("ASV", mcBible);
    engine.AddBible("WEB", mcBible);
    PrintJobs::TPrintJobs jobs;
    jobs.OpenClipboard();
    jobs.VSN_NotePtrs = {0};
    jobs.PrintXrefs({0}, {3, 1, PrintJobs::VersionSwitchBase + 2, 2}, true, {}, false, false);
    EXPECT_FALSE(jobs.ErrorFlg);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(jobs.ClipBoardText.contains("In the beginning"));
    EXPECT_TRUE(jobs.ClipBoardText.contains("without form"));
    EXPECT_EQ(jobs.ClipBoardText.count("\\b1 "), 2) << "each entry that does not follow opens a heading";
}

// Destination switching: what each destination enables.
TEST_F(FormPrintTest, DestinationSwitching)
{
    const struct {
        TPROpt kind;
        QRadioButton *TPrinter::*radio;
        bool copies, title, file, html;
    } cases[] = {
        {prVSN, &TPrinter::P_WindowsPrinter, true, true, false, false},
        {prVSN, &TPrinter::P_Clipboard, false, false, false, false},
        {prVSN, &TPrinter::P_FileOutput, false, true, true, false},
        {prGRK, &TPrinter::P_FileOutput, false, true, true, true},
        {prGRK, &TPrinter::P_Clipboard, false, false, false, false},
        {prNTS, &TPrinter::P_FileOutput, false, true, true, true},
    };
    for (const auto &c : cases) {
        auto dialog = Dialog(c.kind, "Ge 1");
        dialog->P_HTMLFormat->setChecked(true);
        (dialog.get()->*c.radio)->click();
        const std::string name = (dialog.get()->*c.radio)->objectName().toStdString() + " kind " +
                                 std::to_string(int(c.kind));
        EXPECT_EQ(dialog->P_Copies->isEnabled(), c.copies) << name;
        EXPECT_EQ(dialog->P_CopiesSpin->isEnabled(), c.copies) << name;
        EXPECT_EQ(dialog->P_PageTitle->isEnabled(), c.title) << name;
        EXPECT_EQ(dialog->P_File->isEnabled(), c.file) << name;
        EXPECT_EQ(dialog->CmdBrowse->isEnabled(), c.file) << name;
        EXPECT_EQ(dialog->P_HTMLFormat->isEnabled(), c.html) << name;
        EXPECT_TRUE(dialog->P_TwoColumnsUp->isEnabled()) << name;
        if (!c.html)
            EXPECT_FALSE(dialog->P_HTMLFormat->isChecked()) << name;
    }
}

// Three copies: three renderers on the printer, one run for a file.
TEST_F(FormPrintTest, CopiesMakeOneRendererEach)
{
    auto dialog = Dialog(prVSN, "Ge 1:1");
    dialog->P_WindowsPrinter->click();
    dialog->P_CopiesSpin->setValue(3);
    dialog->CmdOkClick();
    EXPECT_EQ(dialog->RenderersMade, 3);
    EXPECT_EQ(canvasesMade, 3);
    ASSERT_EQ(printed.size(), 3);
    EXPECT_TRUE(printed[2].contains("beginning")) << printed[2].toStdString();
    EXPECT_EQ(FormPrint::MainWindowPrintSettings().PrintNumberOfCopies, 3);

    auto toFile = Dialog(prVSN, "Ge 1:1");
    toFile->P_FileOutput->click();
    toFile->P_CopiesSpin->setValue(3);
    toFile->P_File->setEditText(folder + "/Copies");
    toFile->CmdOkClick();
    EXPECT_EQ(toFile->RenderersMade, 0);
    EXPECT_TRUE(QFile::exists(folder + "/Copies.Rtf"));
}

// Browse: the save-file dialog over the file box, in the program folder with
// the form's caption; the name chosen replaces the box's text and is the file
// the run writes. A cancelled dialog leaves the box as it was.
TEST_F(FormPrintTest, BrowseChoosesTheOutputFile)
{
    CommonDialogs::TScopedScriptedDialogs files;
    CommonDialogs::TDialogAnswer chosen;
    chosen.Accepted = true;
    chosen.FileName = folder + "/Chosen.Rtf";
    files->Queue(chosen);
    auto dialog = Dialog(prVSN, "Ge 1:1");
    dialog->P_FileOutput->click();
    dialog->P_File->setEditText(folder + "/Typed");
    dialog->CmdBrowse->click();
    ASSERT_EQ(files->Shown().size(), 1);
    const CommonDialogs::TDialogRequest &request = files->Shown()[0];
    EXPECT_EQ(request.Kind, CommonDialogs::TDialogKind::Save);
    EXPECT_EQ(request.FileName, folder + "/Typed");
    EXPECT_EQ(request.InitialFolder, KyvTypes::HDPath);
    EXPECT_EQ(request.Title, dialog->windowTitle());
    ASSERT_EQ(request.NameFilters.size(), 1);
    EXPECT_TRUE(request.NameFilters[0].contains("*.Rtf")) << request.NameFilters[0].toStdString();
    EXPECT_EQ(dialog->P_File->currentText(), folder + "/Chosen.Rtf");

    dialog->CmdBrowse->click();
    EXPECT_EQ(files->Shown().size(), 2);
    EXPECT_EQ(dialog->P_File->currentText(), folder + "/Chosen.Rtf") << "a cancel keeps the name";

    int saves = 0;
    FormPrint::Hooks.OptSave.Set([&saves] { ++saves; });
    dialog->CmdOkClick();
    EXPECT_TRUE(QFile::exists(folder + "/Chosen.Rtf"));
    EXPECT_EQ(saves, 2) << "OK saves the options, and again once the file's name is settled";
}

// The printer options command of the main window, then the font size it set.
TEST_F(FormPrintTest, SetupPrinterShowsTheNewFontSize)
{
    int runs = 0;
    FormPrint::Hooks.SetPrinterOptions.Set([&runs] {
        ++runs;
        KyvTypes::Opt.SetPrinterFontSize(14);
    });
    FormPrint::Hooks.SetPrinterOptionsCaption.Set([] { return QString("Printer Options"); });
    auto dialog = Dialog(prVSN, "Ge 1:1");
    EXPECT_EQ(dialog->CmdSetupPrinter->text(), "Printer Options");
    EXPECT_TRUE(dialog->FontSizeLab->text().endsWith(": 11")) << dialog->FontSizeLab->text().toStdString();
    dialog->CmdSetupPrinter->click();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialog->FontSizeLab->text().endsWith(": 14")) << dialog->FontSizeLab->text().toStdString();
}

// The main window's print settings fill the dialog, and OK hands the new ones
// back to it.
TEST_F(FormPrintTest, MainWindowSettingsInAndOut)
{
    FormPrint::TMainWindowPrintSettings window{false, true, 4};
    FormPrint::Hooks.GetMainWindowSettings.Set([&window] { return window; });
    FormPrint::Hooks.SetMainWindowSettings.Set(
        [&window](const FormPrint::TMainWindowPrintSettings &settings) { window = settings; });
    auto dialog = Dialog(prVSN, "Ge 1:1");
    EXPECT_FALSE(dialog->P_Double->isChecked());
    EXPECT_TRUE(dialog->P_TwoColumnsUp->isChecked());
    EXPECT_EQ(dialog->P_CopiesSpin->value(), 4);
    EXPECT_EQ(dialog->P_Copies->currentText(), "4");
    dialog->P_Clipboard->click();
    dialog->P_Double->setChecked(true);
    dialog->P_TwoColumnsUp->setChecked(false);
    dialog->P_CopiesSpin->setValue(2);
    dialog->CmdOkClick();
    EXPECT_TRUE(window.PrintDoubleSpaced);
    EXPECT_FALSE(window.PrintTwoColumns);
    EXPECT_EQ(window.PrintNumberOfCopies, 2);
    EXPECT_EQ(FormPrint::MainWindowPrintSettings().PrintNumberOfCopies, 1) << "the stand-ins' record is not used";
}

// The page keys: Ctrl+Tab and Ctrl+Shift+Tab step through the pages and
// wrap; Tab on the last control of a page shows the next page with its first
// control focused; Tab walks the format page in the order of its controls.
// With the shipped message file each tab's caption names the page it opens:
// checked against a control only that page holds.
TEST_F(FormPrintTest, EachTabOpensThePageItNames)
{
    Msgs::InitializationMsgs();
    Msgs::InstallServiceHooks();
    ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + "/data/Messages.Eng", false), Msgs::lmLoaded);
    const auto unload = qScopeGuard([] { Msgs::EndMessages(); });
    auto dialog = Dialog(prALL, "Ge 1:1");
    dialog->show();
    KyvTest::ExpectTabsOpenTheirPages(*dialog->PageControl, {
        {"Range", dialog->P_RangeTxt},          {"Options", dialog->P_Copies},
        {"Versions", dialog->PrinterVersions},  {"Notes", dialog->PrinterNotes},
        {"Greek", dialog->PrinterGreek},        {"Hebrew", dialog->PrinterHebrew},
    });
    dialog->hide();
}

TEST_F(FormPrintTest, PageKeysAndTabOrder)
{
    const auto key = [](QWidget *widget, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(widget, &release);
    };
    auto dialog = Dialog(prALL, "Ge 1:1");
    dialog->P_Clipboard->click();
    dialog->show();
    QTabWidget *pages = dialog->PageControl;
    ASSERT_EQ(pages->count(), 6);
    ASSERT_EQ(pages->currentIndex(), 0);
    ASSERT_EQ(dialog->focusWidget(), dialog->P_IncludeVerseText);

    // Tab through the format page: every enabled control in order, then the
    // range button, where Tab shows the next page.
    QList<QWidget *> expected;
    for (QWidget *w : QList<QWidget *>{dialog->P_IncludeVerseText, dialog->P_IncludeVerseNotes,
                                       dialog->P_IncludeVerseTextWithVerseNotes, dialog->P_Exegesis,
                                       dialog->P_IncludeAlternateVersions, dialog->P_IncludeNoteXrefVerses,
                                       dialog->P_VerseList, dialog->P_ParagraphMode, dialog->P_PageTitle,
                                       dialog->P_RangeTxt, dialog->CmdSetRange})
        if (w->isEnabled() && w->isVisible())
            expected << w;
    // An editable combo box's focus sits in its line edit.
    const auto control = [](QWidget *w) -> QWidget * {
        return w && qobject_cast<QComboBox *>(w->parentWidget()) ? w->parentWidget() : w;
    };
    QList<QWidget *> walked{control(dialog->focusWidget())};
    while (walked.size() < expected.size()) {
        key(dialog->focusWidget(), Qt::Key_Tab);
        walked << control(dialog->focusWidget());
    }
    EXPECT_EQ(walked, expected);
    key(dialog->CmdSetRange, Qt::Key_Tab);
    EXPECT_EQ(pages->currentWidget(), dialog->PrinterOptionsTab);
    EXPECT_EQ(dialog->focusWidget(), dialog->P_Clipboard) << "no copies for the clipboard: its destination";
    dialog->P_Double->setFocus();
    key(dialog->P_Double, Qt::Key_Tab);
    EXPECT_EQ(pages->currentWidget(), dialog->PrintVersionsTab);
    EXPECT_EQ(dialog->focusWidget(), static_cast<QWidget *>(dialog->PrinterVersions));

    // Ctrl+Tab from wherever the focus is.
    key(dialog->focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentWidget(), dialog->PrintNotesTab);
    key(dialog->focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->currentWidget(), dialog->PrintVersionsTab);
    pages->setCurrentIndex(0);
    key(dialog->focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pages->currentWidget(), dialog->PrintHebrewTab) << "before the first page, the last";
    key(dialog->focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), 0);

    // A passage has two pages; with a file as destination the page changes on
    // the split-files box (when it can take the focus), not on double spacing.
    auto lexicon = Dialog(prGRK, "1");
    lexicon->P_FileOutput->click();
    lexicon->P_HTMLFormat->setChecked(true);
    lexicon->P_HTMLFormatClick();
    lexicon->show();
    ASSERT_EQ(lexicon->PageControl->count(), 2);
    lexicon->PageControl->setCurrentIndex(1);
    lexicon->P_Double->setFocus();
    key(lexicon->P_Double, Qt::Key_Tab);
    EXPECT_EQ(lexicon->PageControl->currentIndex(), 1);
    EXPECT_EQ(lexicon->focusWidget(), lexicon->P_HTMLFormat);
    key(lexicon->P_HTMLFormat, Qt::Key_Tab);
    EXPECT_EQ(lexicon->focusWidget(), lexicon->P_SplitFile);
    key(lexicon->P_SplitFile, Qt::Key_Tab);
    EXPECT_EQ(lexicon->PageControl->currentIndex(), 0) << "after the last page, the first";
    key(lexicon->focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(lexicon->PageControl->currentIndex(), 1);
    key(lexicon->focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(lexicon->PageControl->currentIndex(), 0) << "the hidden pages are never shown";
}

TEST_F(FormPrintTest, OutputFileNames)
{
    const struct {
        QString name;
        bool html;
        QString written;
    } cases[] = {
        {"Out.txt", true, "Out.html"},
        {"Out", false, "Out.Rtf"},
        {"a.b/out.rtf", false, "a.b/out.Rtf"},
        {"a.b/out", true, "a.b/out.html"},
        {"/x/y.z/Notes.old.rtf", false, "/x/y.z/Notes.Rtf"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PrintJobs::OutputFileName(c.name, c.html), c.written) << c.name.toStdString();

    // "a.b/out.rtf" through the dialog: written inside the folder "a.b".
    KeyRtns::InitialKeyRtns();
    const auto keys = qScopeGuard([] { KeyRtns::FinalizeKeyRtns(); });
    QDir(folder).mkdir("a.b");
    auto dialog = Dialog(prVSN, "Ge 1:1");
    dialog->P_FileOutput->click();
    dialog->P_File->setEditText(folder + "/a.b/out.rtf");
    dialog->CmdOkClick();
    EXPECT_TRUE(QFile::exists(folder + "/a.b/out.Rtf"));
    EXPECT_FALSE(QFile::exists(folder + "/a.Rtf"));
    // The next print offers the file written, not the name typed.
    auto next = Dialog(prVSN, "Ge 1:1");
    EXPECT_EQ(next->P_File->currentText(), folder + "/a.b/out.Rtf");
    EXPECT_EQ(next->P_File->itemText(0), folder + "/a.b/out.Rtf");
}

// "PRN" is no file name: the run stops without a message, the dialog stays.
TEST_F(FormPrintTest, PrnIsNoFileName)
{
    auto dialog = Dialog(prVSN, "Ge 1:1");
    dialog->P_FileOutput->click();
    dialog->P_File->setEditText("prn");
    dialog->CmdOkClick();
    EXPECT_TRUE(KyvTypes::Opt.PrinterOutputFile.isEmpty());
    EXPECT_FALSE(dialog->Closed);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
}

// A range that does not parse: the message, and the dialog stays open.
TEST_F(FormPrintTest, UnparsableRangeKeepsTheDialog)
{
    auto dialog = Dialog(prVSN, "Nowhere 99");
    dialog->P_Clipboard->click();
    dialog->CmdOkClick();
    EXPECT_FALSE(dialog->Closed);
    EXPECT_TRUE(dialog->Jobs.ErrorFlg);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown()[0].Text.contains("Nowhere 99") ||
                dialogs->Shown()[0].Text.contains("ErrorInvalidPrintRange"))
        << dialogs->Shown()[0].Text.toStdString();
}

// Set Range steps the print dialog aside for the range dialog; the print
// dialog comes back, still open and modal, with the chosen range.
TEST_F(FormPrintTest, SetRangeBringsThePrintDialogBackWithTheRange)
{
    int asked = 0;
    bool printHiddenWhileAsked = false;
    QPointer<TPrinter> dialog = Dialog(prVSN, "Ge 1:1").release();
    Vrs2Cpbd::Hooks.SetRanges.Set([&](QString &range, TNotePtr) {
        ++asked;
        printHiddenWhileAsked = !dialog->isVisible();
        EXPECT_EQ(range, "Ge 1:1");
        range = "John 3";
        return true;
    });
    QString rangeAfter;
    bool modalAfter = false;
    std::function<void()> exitWhenModal = [&] {
        if (dialog.isNull())
            return;
        if (QApplication::activeModalWidget() != dialog.data()) {
            QTimer::singleShot(0, exitWhenModal);
            return;
        }
        modalAfter = true;
        rangeAfter = dialog->P_RangeTxt->currentText();
        dialog->CmdExit->click();
    };
    QTimer::singleShot(0, [&] {
        dialog->CmdSetRange->click();
        QTimer::singleShot(0, exitWhenModal);
    });
    VB::ShowForm(dialog.data());
    Vrs2Cpbd::Hooks.SetRanges.Reset();

    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(printHiddenWhileAsked);
    EXPECT_TRUE(modalAfter) << "the print dialog closed with the range dialog";
    EXPECT_EQ(rangeAfter, "John 3");
    EXPECT_TRUE(dialog.isNull()) << "Exit closes and frees the dialog";
}

// The page title the renderer gets: centred title, page number and the
// versions at the right.
TEST_F(FormPrintTest, PrinterPageTitleNamesTheVersions)
{
    const TNotePtr second = engine.AddBible("WEB", mcBible);
    KyvTypes::AlternateVersions = {second};
    auto dialog = Dialog(prVSN, "Ge 1:1", {second});
    dialog->P_WindowsPrinter->click();
    dialog->P_IncludeAlternateVersions->setChecked(true);
    dialog->CmdOkClick();
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].startsWith("Creation 1/KJV-WEB ")) << printed[0].toStdString();
}

TEST_F(FormPrintTest, BoldCrossReferencePurges)
{
    const struct {
        QStringList lines;
        QStringList footNote, text;
    } cases[] = {
        {{"In a footnote {see \\\\#Joh 3:16\\\\} here"},
         {"In a footnote {see Joh 3:16} here"},
         {"In a footnote {see Joh 3:16} here"}},
        {{"In the text \\\\#/Joh 3:16\\\\ here"},
         {"In the text \\\\#/Joh 3:16\\\\ here"},
         {"In the text Joh 3:16 here"}},
        {{"Across {lines \\\\#Ge 1:1", "\\\\} end"}, {"Across {lines Ge 1:1", "} end"}, {"Across {lines Ge 1:1", "} end"}},
        {{"No close \\\\#Ge 1:1 here"}, {"No close \\\\#Ge 1:1 here"}, {"No close \\\\#Ge 1:1 here"}},
    };
    for (const auto &c : cases) {
        QStringList footNote = c.lines;
        PrintJobs::PurgeFootNoteCrossReferenceBolding(footNote);
        EXPECT_EQ(footNote, c.footNote) << c.lines.join("|").toStdString();
        QStringList both = footNote;
        PrintJobs::PurgeTextCrossReferenceBolding(both);
        EXPECT_EQ(both, c.text) << c.lines.join("|").toStdString();
    }
}

TEST_F(FormPrintTest, PrinterOutputText)
{
    for (TPrinterOutput output : {poWindowsPrinter, poClipboard, poFile})
        EXPECT_EQ(PrintJobs::StrToPrinterOutput(PrintJobs::PrinterOutputToStr(output)), output);
    EXPECT_EQ(PrintJobs::PrinterOutputToStr(poWindowsPrinter), "WindowsPrinter");
    EXPECT_EQ(PrintJobs::StrToPrinterOutput("Fax"), poWindowsPrinter);
}

} // namespace FormPrintTestUnit
