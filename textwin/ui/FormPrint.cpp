/*
 * Builds the printer options dialog and carries a print job from its switches to the printer, a
 * file or the clipboard. FormInit presets the controls for one print type and must run before the
 * dialog is shown, since captions, enabled switches and first focus follow from FormType. OK
 * stores the options, checks range and modules, copies the switches into Jobs and then runs
 * RunOneCopy for each printer copy, or once for file and clipboard. Jobs holds the module lists,
 * range and title between these steps, while KyvTypes::Opt and KyvTypes::AlternateVersions are
 * program-wide state that the run reads and in part changes. Hooks supplies the canvas and the
 * main window's settings, so InstallPrintDialog has to set the canvas maker before anything prints
 * on paper.
 */
#include "textwin/ui/FormPrint.h"

#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Strtstat.h"
#include "core/ui/CommonControls.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "textwin/MwpCntrl.h"
#include "textwin/PrintRTF.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformOutput.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/PrintFraming.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Vrs2Cpbd.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace FormPrint {

TPrintHooks Hooks;

TMainWindowPrintSettings &MainWindowPrintSettings()
{
    // One object for the whole program, made at the first call. Callers get a reference, so a
    // change made through it is seen by the next caller.
    static TMainWindowPrintSettings settings;
    return settings;
}

void InstallPrintDialog()
{
    // The hook holds a maker rather than a canvas, because every print run needs a fresh one: the
    // report routine below and RunOneCopy both call it. Whoever puts another maker here redirects
    // both.
    Hooks.MakeCanvas.Set([]() -> std::unique_ptr<TPrintCanvas> { return std::make_unique<TPrinterCanvas>(); });
    // Reports of other folders (bookkeeping, lists) print an RTF document
    // of their own on the options' printer, the title on every page.
    Services::TextWindowQueries.PrintRTFDocument.Set(
        [](const QString &header, const QString &title, const QStringList &lines) {
            // The canvas is declared before the printer that draws on its bare pointer. Locals are
            // destroyed in reverse order, so the printer goes first and never holds a dead canvas.
            const std::unique_ptr<TPrintCanvas> canvas = Hooks.MakeCanvas();
            if (!canvas)
                return false;
            TPrintRTF printer(canvas.get());
            // A printer that did not open ends the report with false before any line is sent, just
            // as a missing canvas does.
            if (!printer.PrinterOpenFlg)
                return false;
            printer.PrintStart();
            // The title is set before the header and the lines, so that it is known when the first
            // text goes out.
            printer.SetPageTitle(title);
            printer.PrintLongString(header);
            for (const QString &line : lines)
                printer.PrintText(line);
            printer.PrintEnd();
            return true;
        });
}

void ShowPrintDialog(TMdiChild *Owner, const MdicformOutput::TPrintRequest &Request)
{
    // The dialog is filled by FormInit before it is shown: showEvent picks the control to focus by
    // FormType, which is set there.
    auto *dialog = new TPrinter(Owner);
    dialog->FormInit(Request.FormType, Request.NoteType, Request.NotePtr, Request.Range, Request.PageTitle,
                     Request.VerseList, Request.Options, Request.AltVersions);
    Services::CoreQueries.ShowForm(dialog);
}

} // namespace FormPrint

namespace FormPrintUnit {

// Makes a check box without a caption. FormShowLoadCaptions supplies the text later, and the
// object name repeats the member's name so that the widget can be found by it.
QCheckBox *Check(QWidget *parent, const char *name)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton *Button(QWidget *parent, const char *name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter would then
    // press whichever of them has the focus.
    button->setAutoDefault(false);
    return button;
}

QComboBox *Combo(QWidget *parent, const char *name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // Editable, because the list only offers earlier entries and the user may type a new one.
    box->setEditable(true);
    return box;
}

// The buddy is the control that gets the focus when the label's shortcut is pressed.
// PageControlChange also relies on it to find the list of a module page.
QLabel *Label(QWidget *parent, const char *name, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

// One module tab: a label, the check list and the selector button.
QWidget *ModuleTab(QLabel *&label, QListWidget *&list, QPushButton *&button, const char *labelName,
                   const char *listName, const char *buttonName)
{
    // The three controls come back through the reference parameters and the page as the result.
    // The page has no parent until addTab takes it over. The list is made before the label,
    // although it stands below it, because the label needs it as its buddy.
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    list = new QListWidget(tab);
    list->setObjectName(QString::fromLatin1(listName));
    label = Label(tab, labelName, list);
    button = Button(tab, buttonName);
    layout->addWidget(label);
    layout->addWidget(list);
    layout->addWidget(button);
    return tab;
}

// Indexed by FormType in CmdHelpClick, so the order must follow the values of TPROpt. The caption
// table in FormShowRtn depends on the same order.
const int HelpTopics[] = {Msgs::HelpPrintAll,   Msgs::HelpPrintGreek,   Msgs::HelpPrintHebrew,
                          Msgs::HelpPrintTopics, Msgs::HelpPrintNotes, Msgs::HelpPrintPassage,
                          Msgs::HelpPrintVerseList};

} // namespace FormPrintUnit

namespace FormPrintU = FormPrintUnit;

// Only makes the controls. The window title and the page names given here stand until
// FormShowLoadCaptions replaces them from the message file.
TPrinter::TPrinter(QWidget *parent) : TPageControlForm(parent)
{
    setObjectName(QStringLiteral("Printer"));
    setWindowTitle(QStringLiteral("Printer Options*"));
    resize(595, 422);
    BuildControls();
}

TPrinter::~TPrinter() = default;

void TPrinter::BuildControls()
{
    auto *main = new QVBoxLayout(this);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    main->addWidget(PageControl);

    // Format options.
    PrintOutPutOptionsTab = new QWidget;
    auto *format = new QGridLayout(PrintOutPutOptionsTab);
    P_IncludeVerseText = FormPrintU::Check(PrintOutPutOptionsTab, "P_IncludeVerseText");
    // Verse text is on from the start. FormInit turns it off again for a print of notes.
    P_IncludeVerseText->setChecked(true);
    P_IncludeVerseNotes = FormPrintU::Check(PrintOutPutOptionsTab, "P_IncludeVerseNotes");
    P_IncludeVerseTextWithVerseNotes = FormPrintU::Check(PrintOutPutOptionsTab, "P_IncludeVerseTextWithVerseNotes");
    P_Exegesis = FormPrintU::Check(PrintOutPutOptionsTab, "P_Exegesis");
    P_IncludeAlternateVersions = FormPrintU::Check(PrintOutPutOptionsTab, "P_IncludeAlternateVersions");
    P_IncludeNoteXrefVerses = FormPrintU::Check(PrintOutPutOptionsTab, "P_IncludeNoteXrefVerses");
    P_VerseList = FormPrintU::Check(PrintOutPutOptionsTab, "P_VerseList");
    P_ParagraphMode = FormPrintU::Check(PrintOutPutOptionsTab, "P_ParagraphMode");
    // The running row keeps the grid in step with the list: eight boxes take rows 0 to 7, the
    // title then gets row 8 and the range row 9. A box added to the list moves the others down by
    // itself.
    int row = 0;
    for (QCheckBox *box : {P_IncludeVerseText, P_IncludeVerseNotes, P_IncludeVerseTextWithVerseNotes, P_Exegesis,
                           P_IncludeAlternateVersions, P_IncludeNoteXrefVerses, P_VerseList, P_ParagraphMode})
        format->addWidget(box, row++, 0, 1, 3);
    P_PageTitle = FormPrintU::Combo(PrintOutPutOptionsTab, "P_PageTitle");
    P_PageTitleLab = FormPrintU::Label(PrintOutPutOptionsTab, "P_PageTitleLab", P_PageTitle);
    format->addWidget(P_PageTitleLab, row, 0);
    format->addWidget(P_PageTitle, row++, 1, 1, 2);
    P_RangeTxt = FormPrintU::Combo(PrintOutPutOptionsTab, "P_RangeTxt");
    P_Range = FormPrintU::Label(PrintOutPutOptionsTab, "P_Range", P_RangeTxt);
    CmdSetRange = FormPrintU::Button(PrintOutPutOptionsTab, "CmdSetRange");
    format->addWidget(P_Range, row, 0);
    format->addWidget(P_RangeTxt, row, 1);
    format->addWidget(CmdSetRange, row++, 2);
    PageControl->addTab(PrintOutPutOptionsTab, QStringLiteral("Format Options*"));

    // Output options.
    PrinterOptionsTab = new QWidget;
    auto *output = new QGridLayout(PrinterOptionsTab);
    P_Copies = FormPrintU::Combo(PrinterOptionsTab, "P_Copies");
    P_Copies->setEditText(QStringLiteral("1"));
    P_CopiesSpin = new QSpinBox(PrinterOptionsTab);
    P_CopiesSpin->setObjectName(QStringLiteral("P_CopiesSpin"));
    P_CopiesSpin->setMinimum(1);
    P_CopiesSpin->setMaximum(999);
    P_CopiesLab = FormPrintU::Label(PrinterOptionsTab, "P_CopiesLab", P_Copies);
    output->addWidget(P_CopiesLab, 0, 0);
    output->addWidget(P_Copies, 0, 1);
    output->addWidget(P_CopiesSpin, 0, 2);
    P_Destination = new QGroupBox(PrinterOptionsTab);
    P_Destination->setObjectName(QStringLiteral("P_Destination"));
    auto *destination = new QGridLayout(P_Destination);
    // The three destination buttons share one parent, which makes Qt treat them as one exclusive
    // set: checking one unchecks the others.
    P_WindowsPrinter = new QRadioButton(P_Destination);
    P_WindowsPrinter->setObjectName(QStringLiteral("P_WindowsPrinter"));
    P_Clipboard = new QRadioButton(P_Destination);
    P_Clipboard->setObjectName(QStringLiteral("P_Clipboard"));
    // The clipboard is the destination until FormShowRtn applies the stored one, and also what
    // CmdOkClick falls back to when neither of the other two is checked.
    P_Clipboard->setChecked(true);
    P_FileOutput = new QRadioButton(P_Destination);
    P_FileOutput->setObjectName(QStringLiteral("P_FileOutput"));
    P_File = FormPrintU::Combo(P_Destination, "P_File");
    P_FileLab = FormPrintU::Label(P_Destination, "P_FileLab", P_File);
    CmdBrowse = FormPrintU::Button(P_Destination, "CmdBrowse");
    CmdBrowse->setText(QStringLiteral("..."));
    destination->addWidget(P_WindowsPrinter, 0, 0);
    destination->addWidget(P_Clipboard, 1, 0);
    destination->addWidget(P_FileOutput, 2, 0);
    destination->addWidget(P_FileLab, 3, 0);
    destination->addWidget(P_File, 3, 1);
    destination->addWidget(CmdBrowse, 3, 2);
    output->addWidget(P_Destination, 1, 0, 1, 3);
    P_TwoColumnsUp = FormPrintU::Check(PrinterOptionsTab, "P_TwoColumnsUp");
    P_Double = FormPrintU::Check(PrinterOptionsTab, "P_Double");
    P_HTMLFormat = FormPrintU::Check(PrinterOptionsTab, "P_HTMLFormat");
    P_SplitFile = FormPrintU::Check(PrinterOptionsTab, "P_SplitFile");
    // Rows 0 and 1 hold the copies and the destination box, so the four switches take rows 2 to 5.
    row = 2;
    for (QCheckBox *box : {P_TwoColumnsUp, P_Double, P_HTMLFormat, P_SplitFile})
        output->addWidget(box, row++, 0, 1, 3);
    PageControl->addTab(PrinterOptionsTab, QStringLiteral("Output  Options*"));

    // The pages must be added in this order, because FormShowLoadCaptions names them by index:
    // format, output, versions, notes, Greek, Hebrew.
    PrintVersionsTab = FormPrintU::ModuleTab(PrinterVersionsLab, PrinterVersions, CmdVersions, "PrinterVersionsLab",
                                     "PrinterVersions", "CmdVersions");
    PageControl->addTab(PrintVersionsTab, QStringLiteral("Versions*"));
    PrintNotesTab =
        FormPrintU::ModuleTab(PrinterNotesLab, PrinterNotes, CmdNotes, "PrinterNotesLab", "PrinterNotes", "CmdNotes");
    PageControl->addTab(PrintNotesTab, QStringLiteral("Notes*"));
    PrintGreekTab =
        FormPrintU::ModuleTab(PrinterGreekLab, PrinterGreek, CmdGreek, "PrinterGreekLab", "PrinterGreek", "CmdGreek");
    PageControl->addTab(PrintGreekTab, QStringLiteral("Greek*"));
    PrintHebrewTab = FormPrintU::ModuleTab(PrinterHebrewLab, PrinterHebrew, CmdHebrew, "PrinterHebrewLab", "PrinterHebrew",
                                   "CmdHebrew");
    PageControl->addTab(PrintHebrewTab, QStringLiteral("Print Hebrew*"));

    // The buttons below the pages.
    auto *buttons = new QHBoxLayout;
    CmdSetupPrinter = FormPrintU::Button(this, "CmdSetupPrinter");
    FontSizeLab = FormPrintU::Label(this, "FontSizeLab");
    CmdOk = FormPrintU::Button(this, "CmdOk");
    CmdOk->setText(QStringLiteral("OK"));
    CmdExit = FormPrintU::Button(this, "CmdExit");
    CmdExit->setText(QStringLiteral("Cancel"));
    CmdHelp = FormPrintU::Button(this, "CmdHelp");
    CmdHelp->setText(QStringLiteral("Help"));
    buttons->addWidget(CmdSetupPrinter);
    buttons->addWidget(FontSizeLab);
    buttons->addStretch();
    buttons->addWidget(CmdOk);
    buttons->addWidget(CmdExit);
    buttons->addWidget(CmdHelp);
    main->addLayout(buttons);

    connect(CmdOk, &QPushButton::clicked, this, [this] { CmdOkClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
    connect(CmdBrowse, &QPushButton::clicked, this, [this] { CmdBrowseClick(); });
    connect(CmdSetRange, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
    connect(CmdSetupPrinter, &QPushButton::clicked, this, [this] { CmdSetupPrinterClick(); });
    // The switches are connected through clicked, which Qt sends for the user's clicks but not for
    // setChecked. Code that presets a switch must therefore call its handler itself, as
    // FormShowRtn and FormInit do.
    connect(P_WindowsPrinter, &QRadioButton::clicked, this, [this] { P_WindowsPrinterClick(); });
    // Clipboard and file share one handler, which reads the state of the buttons itself and needs
    // no word on which of them was pressed.
    connect(P_Clipboard, &QRadioButton::clicked, this, [this] { P_FileOutputClick(); });
    connect(P_FileOutput, &QRadioButton::clicked, this, [this] { P_FileOutputClick(); });
    connect(P_HTMLFormat, &QCheckBox::clicked, this, [this] { P_HTMLFormatClick(); });
    connect(P_VerseList, &QCheckBox::clicked, this, [this] { P_VerseListClick(); });
    // These three switches rule out paragraph mode, so each click has it worked out anew.
    for (QCheckBox *box : {P_IncludeVerseNotes, P_IncludeNoteXrefVerses, P_Exegesis})
        connect(box, &QCheckBox::clicked, this, [this] { SetParagraphMode(); });
    connect(P_IncludeVerseTextWithVerseNotes, &QCheckBox::clicked, this,
            [this] { P_IncludeVerseTextWithVerseNotesClick(); });
    // Ticking or unticking a notes module switches the printing of notes on. Unlike clicked,
    // itemChanged is also sent for changes made by code, which is why FormShowLoadDefaultModules
    // blocks the list's signals while filling it.
    connect(PrinterNotes, &QListWidget::itemChanged, this, [this] {
        P_IncludeVerseNotes->setChecked(true);
        SetParagraphMode();
    });
    connect(P_CopiesSpin, &QSpinBox::valueChanged, this, [this](int n) { P_Copies->setEditText(QString::number(n)); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    const std::pair<QPushButton *, QListWidget *> selectors[] = {
        {CmdVersions, PrinterVersions}, {CmdNotes, PrinterNotes}, {CmdGreek, PrinterGreek}, {CmdHebrew, PrinterHebrew}};
    // Runs parallel to the selectors above: entry i is the message for button i, so both tables
    // must keep the same order.
    const Msgs::TMessageId selectMessages[] = {Msgs::FormPrintSelectVersions, Msgs::FormPrintSelectNotes,
                                                Msgs::FormPrintSelectGreek, Msgs::FormPrintSelectHebrew};
    for (int i = 0; i < 4; ++i) {
        // List and message are captured by value, since these locals are long gone when the button
        // is clicked.
        QListWidget *list = selectors[i].second;
        const Msgs::TMessageId message = selectMessages[i];
        connect(selectors[i].first, &QPushButton::clicked, this, [this, list, message] {
            Services::CoreQueries.DoMultiSelect(list, message, true, this);
        });
    }
}

// ---- presetting ----------------------------------------------------------------

void TPrinter::FormInit(TPROpt FormType, TNoteType /*NoteType*/, TNotePtr NotePtr, const QString &Range,
                        const QString &PageTitle, const TVerseListArray &VerseList, TDataBaseOptions Options,
                        const TAltVersion &AltVersions)
{
    // The parameter hides the member of the same name, hence this->. It is set before anything
    // else because FormShowRtn and the switch handlers decide by it.
    this->FormType = FormType;
    Jobs.FormType = FormType;
    // Puts the module of the calling window into the list of its own kind. A print from the main
    // window (prALL) fills no list here: SaveDefaultModules collects the ticked modules at OK.
    switch (FormType) {
    case prGRK: Jobs.GRK_NotePtrs = {NotePtr}; break;
    case prHEB: Jobs.HEB_NotePtrs = {NotePtr}; break;
    case prTPC: Jobs.TPC_NotePtrs = {NotePtr}; break;
    case prNTS:
        Jobs.NTS_NotePtrs = {NotePtr};
        P_IncludeVerseText->setChecked(false);
        P_IncludeVerseNotes->setChecked(true);
        break;
    case prVSN:
    case prXRF:
        // The window's own version must come first, since CmdOkClick takes entry 0 as the main
        // version and the rest as alternates. With NotePtr 3 and alternates 5 and 8 the list is 3,
        // 5, 8: 3 is the main version.
        Jobs.VSN_NotePtrs = TNotePtrs{NotePtr} + AltVersions;
        break;
    default: break;
    }
    const QString selection = ActiveWindowSelection();
    // Text selected in the active window is proposed as the title if it has 1 to 59 characters.
    // With no selection, or one of 60 or more, the caller's title is used.
    P_PageTitle->setEditText(!selection.isEmpty() && selection.size() < 60 ? selection : PageTitle);
    Jobs.prt_VerseList = VerseList;
    Jobs.VersionOptions = Options;
    FormShowRtn();
    // FormShowRtn may have enabled the split switch for file output. This call ties it to the HTML
    // switch again, without which it has no effect on offer.
    P_HTMLFormatClick();
    // Repeated here because the call made within FormShowRtn came before the module pages were
    // taken out, and the tab handling should work on the pages that remain.
    FormInitPageControlTabbing();
    // Printing from the main window proposes the verse of the active Bible
    // window, so that OK prints something instead of reporting an empty range.
    QString range = Range;
    if (range.isEmpty() && FormType == prALL)
        if (TMdiChild *child = MdiCTL::ActiveMdiChildForm(); child && child->NoteType == VSN && child->GetNoteNmbr() > 0)
            range = MdicformOutput::PrintRequest(child).Range;
    P_RangeTxt->setEditText(range);
}

QString TPrinter::ActiveWindowSelection() const
{
    // Gives an empty string when no window is active or the window has no text box, which FormInit
    // treats like no selection.
    TMdiChild *child = MdiCTL::ActiveMdiChildForm();
    return child && child->MWPBox ? child->MWPBox->GetSelText() : QString();
}

void TPrinter::FormInitPageControlTabbing()
{
    // The entry for the output page depends on the destination. Without file output the HTML and
    // split switches are disabled, so P_Double takes the place of P_SplitFile. P_FileOutputClick
    // calls this method at its end to keep the entry in step.
    QWidget *output = P_FileOutput->isChecked() ? static_cast<QWidget *>(P_SplitFile) : P_Double;
    ProcessTabByUser = {CmdSetRange, output, CmdVersions, CmdNotes, CmdGreek, CmdHelp};
    PageControlFormInitial(PageControl);
}

bool TPrinter::eventFilter(QObject *watched, QEvent *event)
{
    // Looks only at key presses in widgets of this very window. A widget in a window of its own,
    // such as an opened combo list, keeps its keys. isWidgetType comes before the cast, which
    // would be invalid for a plain QObject.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == this) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key that turned the page is used up here. Passing it on as well would let the focused
        // control act on it a second time.
        if (Common::NextTabPage(PageControl, key->key(), key->modifiers()))
            return true;
    }
    return TPageControlForm::eventFilter(watched, event);
}

void TPrinter::FormShowLoadCaptions()
{
    // The 36 captions are read as one sequence: the first by its number, the other 35 by asking
    // for the next message. No other message may be fetched in between, or the sequence would
    // break.
    QStringList lines{Msgs::GetMessage(Msgs::FormPrint)};
    for (int i = 2; i <= 36; ++i)
        lines.append(Msgs::GetMessage(Msgs::mgNextMessage));
    // Counts from 1 like the lines of the message, so line(1) is lines[0]. A number past the end
    // gives an empty text instead of a fault.
    const auto line = [&lines](int n) { return lines.value(n - 1); };
    setWindowTitle(line(1));
    for (int i = 0; i < 6; ++i)
        PageControl->setTabText(i, line(2 + i));
    QAbstractButton *const buttons[] = {P_TwoColumnsUp, P_Double, P_Exegesis, P_IncludeVerseText,
                                        P_IncludeVerseTextWithVerseNotes, P_IncludeVerseNotes,
                                        P_IncludeNoteXrefVerses, P_IncludeAlternateVersions};
    for (int i = 0; i < 8; ++i)
        buttons[i]->setText(line(8 + i));
    P_Range->setText(line(16));
    P_PageTitleLab->setText(line(17));
    P_VerseList->setText(line(18));
    P_ParagraphMode->setText(line(19));
    P_CopiesLab->setText(line(20));
    P_Destination->setTitle(line(21));
    P_WindowsPrinter->setText(line(22));
    P_Clipboard->setText(line(23));
    P_FileOutput->setText(line(24));
    P_FileLab->setText(line(25));
    CmdSetRange->setText(line(26));
    PrinterVersionsLab->setText(line(27));
    CmdVersions->setText(line(28));
    PrinterNotesLab->setText(line(29));
    CmdNotes->setText(line(30));
    PrinterGreekLab->setText(line(31));
    CmdGreek->setText(line(32));
    PrinterHebrewLab->setText(line(33));
    CmdHebrew->setText(line(34));
    P_HTMLFormat->setText(line(35));
    P_SplitFile->setText(line(36));
    // An empty answer leaves the button's text as it is.
    const QString setupCaption = FormPrint::Hooks.SetPrinterOptionsCaption();
    if (!setupCaption.isEmpty())
        CmdSetupPrinter->setText(setupCaption);
    ShowPrinterFontSize();
}

// Shows the name from the message followed by the current size: with the line "Printer" and size
// 12 the label reads "Printer font size: 12".
void TPrinter::ShowPrinterFontSize()
{
    // The fourth line of the message names the printer's font; reading the
    // message line by line and stopping there left its other lines unread,
    // which the message check reports.
    const QString fontLine = Msgs::FormMessageLines(Msgs::ControlFontObjects).value(3);
    // "Printer: 12" would read as a printer's name: the number is a font size.
    FontSizeLab->setText(fontLine + QStringLiteral(" font size: ") + QString::number(KyvTypes::Opt.GetPrinterFontSize()));
}

void TPrinter::CmdSetupPrinterClick()
{
    FormPrint::Hooks.SetPrinterOptions();
    // The options just shown may have changed the font size, so the label is written again.
    ShowPrinterFontSize();
}

void TPrinter::FormShowRtn()
{
    // Comes first, while all six pages are still in the page control.
    FormShowLoadCaptions();
    P_FileLab->setEnabled(false);
    P_File->setEnabled(false);
    const TPrinterOutput output = KyvTypes::Opt.PrinterOutput;
    // Qt ignores setChecked(false) on the checked button of an exclusive set. The button checked
    // before goes off when the stored destination is checked, so the order of these three lines
    // does not matter.
    P_WindowsPrinter->setChecked(output == poWindowsPrinter);
    P_Clipboard->setChecked(output == poClipboard);
    P_FileOutput->setChecked(output == poFile);
    // setChecked sends no clicked, so the handler is called by hand to enable the fields that
    // belong to the destination.
    P_FileOutputClick();

    if (FormType == prALL) {
        P_VerseList->setEnabled(true);
        FormShowLoadDefaultModules();
    } else {
        const Msgs::TMessageId captions[] = {Msgs::FormPrint,      Msgs::FormPrintGreek, Msgs::FormPrintHebrew,
                                             Msgs::FormPrint,      Msgs::FormPrintNotes, Msgs::FormPrintPassage,
                                             Msgs::FormPrintVerseList};
        // Indexed by FormType like HelpTopics. A topics print shares the general caption.
        setWindowTitle(Msgs::GetMessage(captions[FormType]));
        // Taken out of the page control rather than only hidden, so that the
        // page keys never show a page without a tab.
        for (QWidget *tab : {PrintVersionsTab, PrintNotesTab, PrintGreekTab, PrintHebrewTab})
            PageControl->removeTab(PageControl->indexOf(tab));
        P_VerseList->setEnabled(false);
        // Outside a print from the main window the user cannot choose this: the switch is locked,
        // on for a verse list (prXRF) and off for the other kinds.
        P_VerseList->setChecked(FormType == prXRF);
        P_IncludeNoteXrefVerses->setEnabled(FormType == prGRK || FormType == prHEB || FormType == prTPC ||
                                            FormType == prNTS);
        P_IncludeVerseTextWithVerseNotes->setEnabled(FormType == prNTS);
        // These switches keep the state FormInit gave them, for instance notes on and verse text
        // off for prNTS, and are locked so that they cannot contradict the print type.
        P_IncludeVerseNotes->setEnabled(false);
        P_IncludeVerseText->setEnabled(false);
        P_Exegesis->setEnabled(false);
    }
    const FormPrint::TMainWindowPrintSettings settings = FormPrint::Hooks.GetMainWindowSettings();
    P_TwoColumnsUp->setChecked(settings.PrintTwoColumns);
    P_Double->setChecked(settings.PrintDoubleSpaced);
    // The switch is of use only when there are alternate versions, which CmdOkClick would append
    // to the versions printed.
    P_IncludeAlternateVersions->setEnabled(!KyvTypes::AlternateVersions.isEmpty());
    for (QWidget *w : {static_cast<QWidget *>(P_Range), static_cast<QWidget *>(P_RangeTxt),
                       static_cast<QWidget *>(CmdSetRange)})
        w->setEnabled(true);
    // A stored number of 0 or less is shown as 1.
    P_CopiesSpin->setValue(qMax(1, settings.PrintNumberOfCopies));
    P_Copies->setEditText(QString::number(qMax(1, settings.PrintNumberOfCopies)));
    P_File->setEditText(KyvTypes::Opt.PrinterOutputFile);
    SetParagraphMode();
    // Runs after the range controls were enabled above, and disables them again when a print from
    // the main window has the verse list switched on.
    P_VerseListClick();
    // The program's option may ask for paragraph mode although another switch rules it out. For
    // prALL and prVSN the SetParagraphMode call that follows takes the tick back in that case, so
    // it has to come after this line.
    P_ParagraphMode->setChecked(MdiChildHooks::Display.OptionsParagraphMode());
    SetParagraphMode();

    KeyRtns::KeyLoadComboBox(P_PageTitle, ksPageTitle, false);
    // Lexicon prints remember definitions, topic prints remember topics, the others verse
    // references. CmdOkClick stores the range by the same choice, and the two must agree or the
    // entries would turn up in another print's list.
    const TKeyType rangeHistory = FormType == prGRK || FormType == prHEB ? ksDefinitions
                                  : FormType == prTPC                    ? ksTopics
                                                                         : ksVerseReference;
    KeyRtns::KeyLoadComboBox(P_RangeTxt, rangeHistory, false);
    if (FormType == prXRF) {
        P_Range->setEnabled(false);
        P_RangeTxt->setEnabled(false);
    }
    KeyRtns::KeyLoadComboBox(P_File, ksFileNames, false);
    PageControl->setCurrentWidget(PrintOutPutOptionsTab);
}

void TPrinter::FormShowLoadDefaultModules()
{
    // Without a catalogue the module lists stay empty.
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    const auto listOf = [this](TNoteType type) -> QListWidget * {
        switch (type) {
        case GRK: return PrinterGreek;
        case HEB: return PrinterHebrew;
        case NTS: return PrinterNotes;
        case VSN: return PrinterVersions;
        default: return nullptr;
        }
    };
    const auto add = [](QListWidget *list, const QString &title, bool checked) {
        // Creating the item with the list as its parent also inserts it, and the list owns it from
        // then on.
        auto *item = new QListWidgetItem(title, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    };
    // Compares the abbreviation with the first word of each title, ignoring case, to keep a module
    // from being listed twice. This relies on titles that begin with the abbreviation and a space,
    // as does SaveDefaultModules.
    const auto listed = [](QListWidget *list, const QString &abbr) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().section(u' ', 0, 0).compare(abbr, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // PrinterModules is a pointer and may be null. Then no module is ticked.
    const QStringList defaults = KyvTypes::Opt.PrinterModules ? *KyvTypes::Opt.PrinterModules : QStringList();
    for (TNoteType type : {GRK, HEB, NTS, VSN}) {
        QListWidget *list = listOf(type);
        // Filling the list is not the user ticking a module (which would
        // check "include verse notes" for the notes list).
        const QSignalBlocker quiet(list);
        // Module numbers are taken to run from 0 without a gap: the first one not found ends the
        // search for this kind.
        for (TNotePtr ptr = 0; ptr < 65536; ++ptr) {
            if (!catalogue->FindModuleType(type, ptr))
                break;
            const QString abbr = catalogue->Name(type, ptr);
            const bool selected = catalogue->GetModuleSelected();
            // Each successful FindModuleType is closed by EndAccess. It stands before the test
            // below, so that a skipped module is closed too, and after GetModuleSelected, which
            // asks about the module just found.
            catalogue->EndAccess();
            if (!selected || BibleFil::IsInstallationModule(abbr) || listed(list, abbr))
                continue;
            add(list, catalogue->Title(type, ptr), defaults.contains(abbr, Qt::CaseInsensitive));
        }
        // The order matters beyond the display: SaveDefaultModules collects from top to bottom,
        // and the first ticked version becomes the main one in CmdOkClick.
        list->sortItems();
    }
}

void TPrinter::SaveDefaultModules()
{
    QStringList modules;
    // Pairs each list on the screen with the job list it fills. The Greek, Hebrew, notes and
    // versions abbreviations all go into the one list of defaults.
    const std::pair<QListWidget *, TNotePtrs *> lists[] = {{PrinterGreek, &Jobs.GRK_NotePtrs},
                                                          {PrinterHebrew, &Jobs.HEB_NotePtrs},
                                                          {PrinterNotes, &Jobs.NTS_NotePtrs},
                                                          {PrinterVersions, &Jobs.VSN_NotePtrs}};
    // The lists are the ticks of this OK: an earlier OK that was refused
    // (no note set, a bad range) has filled them already.
    for (const auto &entry : lists)
        entry.second->clear();
    for (int l = 0; l < 4; ++l) {
        QListWidget *list = lists[l].first;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() != Qt::Checked)
                continue;
            // Takes the abbreviation back out of the title: "ABC Some Title" gives "ABC".
            const QString abbr = list->item(i)->text().section(u' ', 0, 0);
            modules.append(abbr);
            // A ticked module that the catalogue no longer finds stays among the defaults but adds
            // nothing to the job.
            if (BibleFil::BibleCtl && BibleFil::BibleCtl->FindModule(abbr)) {
                const TNotePtr ptr = BibleFil::BibleCtl->GetModuleNotePtr();
                BibleFil::BibleCtl->EndAccess();
                lists[l].second->append(ptr);
            }
        }
    }
    if (KyvTypes::Opt.PrinterModules)
        *KyvTypes::Opt.PrinterModules = modules;
}

// ---- switches --------------------------------------------------------------------

void TPrinter::P_FileOutputClick()
{
    // Brings the dependent fields into line with the destination: copies go with the printer, the
    // file name and its browse button with a file. The title is disabled for the clipboard, where
    // RunOneCopy drops it.
    const bool printer = P_WindowsPrinter->isChecked();
    const bool file = P_FileOutput->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(P_CopiesLab), static_cast<QWidget *>(P_Copies),
                       static_cast<QWidget *>(P_CopiesSpin)})
        w->setEnabled(printer);
    P_PageTitleLab->setEnabled(!P_Clipboard->isChecked());
    P_PageTitle->setEnabled(!P_Clipboard->isChecked());
    P_TwoColumnsUp->setEnabled(true);
    P_Double->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(P_FileLab), static_cast<QWidget *>(P_File),
                       static_cast<QWidget *>(CmdBrowse)})
        w->setEnabled(file);
    const bool noteKinds = FormType == prGRK || FormType == prHEB || FormType == prTPC || FormType == prNTS;
    P_HTMLFormat->setEnabled(noteKinds && file);
    P_SplitFile->setEnabled(noteKinds && file);
    // Disabling is not enough, because ReadChoices and RunOneCopy read the tick of a disabled box
    // as well. A leftover HTML tick would otherwise shape a print that is not a file.
    if (!noteKinds || !file) {
        P_HTMLFormat->setChecked(false);
        P_SplitFile->setChecked(false);
    }
    FormInitPageControlTabbing();
}

void TPrinter::P_WindowsPrinterClick() { P_FileOutputClick(); }

void TPrinter::P_HTMLFormatClick()
{
    // Splitting goes with HTML only, so the tick is removed together with the choice.
    P_SplitFile->setEnabled(P_HTMLFormat->isChecked());
    if (!P_HTMLFormat->isChecked())
        P_SplitFile->setChecked(false);
}

void TPrinter::P_VerseListClick()
{
    // Only a print from the main window lets the user choose between range and verse list. For the
    // other types FormShowRtn has settled the range controls.
    if (FormType == prALL) {
        const bool range = !P_VerseList->isChecked();
        P_Range->setEnabled(range);
        P_RangeTxt->setEnabled(range);
        CmdSetRange->setEnabled(range);
    }
    SetParagraphMode();
}

void TPrinter::P_IncludeVerseTextWithVerseNotesClick()
{
    // Verse text along with the notes makes no sense without notes, so ticking it ticks them too.
    // Unticking it leaves the notes as they are.
    if (!P_IncludeVerseNotes->isChecked() && P_IncludeVerseTextWithVerseNotes->isChecked())
        P_IncludeVerseNotes->setChecked(true);
}

void TPrinter::SetParagraphMode()
{
    // Paragraph mode is offered only for passages and prints from the main window, and only while
    // notes, note references, exegesis and verse list are all off. When one of them comes on the
    // tick is removed, and it does not return by itself when that switch goes off again.
    bool enabled = FormType == prALL || FormType == prVSN;
    if (enabled && (P_IncludeVerseNotes->isChecked() || P_IncludeNoteXrefVerses->isChecked() ||
                    P_Exegesis->isChecked() || P_VerseList->isChecked())) {
        enabled = false;
        P_ParagraphMode->setChecked(false);
    }
    P_ParagraphMode->setEnabled(enabled);
    P_ParagraphMode->setVisible(enabled);
}

void TPrinter::PageControlChange()
{
    // Page changes also happen while the dialog is being built and preset. They are ignored, and
    // showEvent makes up for them once the window can take the focus.
    if (!isVisible())
        return;
    QWidget *page = PageControl->currentWidget();
    if (page == PrintOutPutOptionsTab) {
        // Picks a starting control by print type, because the first switch on the page is disabled
        // except in a print from the main window.
        QWidget *focus = FormType == prALL   ? static_cast<QWidget *>(P_IncludeVerseText)
                         : FormType == prNTS ? static_cast<QWidget *>(P_IncludeVerseTextWithVerseNotes)
                         : FormType == prVSN ? static_cast<QWidget *>(P_ParagraphMode)
                         : FormType == prXRF ? static_cast<QWidget *>(CmdSetupPrinter)
                                             : static_cast<QWidget *>(P_IncludeNoteXrefVerses);
        focus->setFocus();
    } else if (page == PrinterOptionsTab) {
        // Copies can be entered only for the printer. Otherwise the focus goes to the destination
        // that is checked.
        QWidget *destination = P_WindowsPrinter->isChecked() ? static_cast<QWidget *>(P_WindowsPrinter)
                               : P_FileOutput->isChecked()   ? static_cast<QWidget *>(P_FileOutput)
                                                             : static_cast<QWidget *>(P_Clipboard);
        (P_Copies->isEnabled() ? static_cast<QWidget *>(P_Copies) : destination)->setFocus();
    } else {
        // A module page: its list, which its label names.
        for (QLabel *label : {PrinterVersionsLab, PrinterNotesLab, PrinterGreekLab, PrinterHebrewLab})
            if (label->parentWidget() == page && label->buddy())
                label->buddy()->setFocus();
    }
}

void TPrinter::showEvent(QShowEvent *event)
{
    // By the time Qt delivers this event the window counts as visible, so PageControlChange no
    // longer returns early.
    TPageControlForm::showEvent(event);
    PageControlChange();
}

// ---- buttons ---------------------------------------------------------------------

void TPrinter::CmdExitClick()
{
    // Serves Cancel as well as the end of a successful print, so the dialog closes with the same
    // rejected result in both cases. Callers cannot tell the two apart by it.
    Jobs.prt_VerseList.clear();
    Closed = true;
    reject();
}

void TPrinter::CmdHelpClick() { Msgs::TB_Help(FormPrintU::HelpTopics[FormType]); }

void TPrinter::CmdBrowseClick()
{
    // The name now in the field goes in as the proposal and the same variable brings back the
    // choice. A cancelled dialogue leaves the field alone.
    QString chosen = P_File->currentText();
    if (VCL_FM::DialogueSave(this, QString(), QStringLiteral("(*.Rtf) |*.Rtf"), KyvTypes::HDPath, windowTitle(),
                             chosen))
        P_File->setEditText(chosen);
}

void TPrinter::CmdSetRangeClick()
{
    // Before the first OK a print from the main window has no versions collected, so the current
    // Bible serves for choosing the range.
    const TNotePtr version = Jobs.VSN_NotePtrs.isEmpty() ? KyvTypes::CurrentBibleVersion : Jobs.VSN_NotePtrs[0];
    QString range = P_RangeTxt->currentText();
    bool confirmed = false;
    // The lambda writes to locals that are read on the next line, so StepAside must have run it by
    // the time it returns.
    VB::StepAside(this, [&] { confirmed = Vrs2Cpbd::Hooks.SetRanges(range, version); });
    if (confirmed && !range.isEmpty())
        P_RangeTxt->setEditText(range);
}

void TPrinter::ReadChoices()
{
    // Takes a snapshot of the switches, so that the print jobs need not know the dialog's
    // controls. A switch added to the dialog has to be copied here to reach them.
    PrintJobs::TPrintChoices &c = Jobs.Choices;
    c.IncludeVerseText = P_IncludeVerseText->isChecked();
    c.IncludeVerseNotes = P_IncludeVerseNotes->isChecked();
    c.IncludeVerseTextWithVerseNotes = P_IncludeVerseTextWithVerseNotes->isChecked();
    c.Exegesis = P_Exegesis->isChecked();
    c.IncludeAlternateVersions = P_IncludeAlternateVersions->isChecked();
    c.IncludeNoteXrefVerses = P_IncludeNoteXrefVerses->isChecked();
    c.VerseList = P_VerseList->isChecked();
    c.ParagraphMode = P_ParagraphMode->isChecked();
    c.HTMLFormat = P_HTMLFormat->isChecked();
    c.SplitFile = P_SplitFile->isChecked();
    c.TwoColumnsUp = P_TwoColumnsUp->isChecked();
    c.Double = P_Double->isChecked();
    c.File = P_File->currentText();
}

QString TPrinter::PageTitleFor(TPrinterOutput Output) const
{
    // The font number refers to a font table, so it has to agree with the header sent before the
    // text. Jobs.prt_version must be set by now, as it decides between the two.
    const QString f = DLLCalls::CodePage(VSN, Jobs.prt_version) == CDPG_Special ? QStringLiteral("\\f10")
                                                                                 : QStringLiteral("\\f1");
    if (Output == poWindowsPrinter) {
        // RTF codes: \qc centres the title and \qr sets what follows to the right, both without
        // indents.
        QString title = f + "\\li0\\fi0 " + "\\qc " + Jobs.prt_pagetitle + "\\qr " + "%n";
        if (FormType == prVSN || FormType == prXRF) {
            // Names the versions printed: a main version A with alternates B and C adds "/A-B-C",
            // while A alone adds "/A".
            title += "/" + BibleFil::BibleCtl->Name(VSN, Jobs.prt_version);
            if (P_IncludeAlternateVersions->isChecked() || Jobs.VSN_NotePtrs.size() > 1)
                for (qsizetype i = 1; i < Jobs.VSN_NotePtrs.size(); ++i)
                    title += "-" + BibleFil::BibleCtl->Name(VSN, Jobs.VSN_NotePtrs[i]);
        }
        return title + "\\par " + "\\par ";
    }
    // In a file the word processor counts the pages: PAGE is the field, and the 3 is only the
    // result shown until the field is updated. The field's own braces balance, so the last brace
    // closes a group that must have been opened before this text.
    return f + " \\li0\\fi0 " + "\\b1 " + "\\qc " + "\\tab " + Jobs.prt_pagetitle +
           "\\tab {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}" + "\\b0 " + "\\par " + "}";
}

void TPrinter::CmdOkClick()
{
    // Brings the page with the range field to the front, where the user can correct it if the
    // range is refused.
    PageControl->setCurrentWidget(PrintOutPutOptionsTab);
    // RunOneCopy puts the whole text on the clipboard, so anything left from before must go.
    Jobs.ClipBoardText.clear();
    TOpt &opt = KyvTypes::Opt;
    opt.PrinterOutput = P_WindowsPrinter->isChecked() ? poWindowsPrinter
                        : P_FileOutput->isChecked()   ? poFile
                                                      : poClipboard;
    Jobs.prt_pagetitle = UniCode::ExtendedAnsiToUnicode(P_PageTitle->currentText());
    const QString range = P_RangeTxt->currentText().trimmed();

    FormPrint::TMainWindowPrintSettings settings;
    settings.PrintDoubleSpaced = P_Double->isChecked();
    settings.PrintTwoColumns = P_TwoColumnsUp->isChecked();
    bool number = false;
    const int copies = P_Copies->currentText().trimmed().toInt(&number);
    // Text that is no number, zero and negative numbers all count as one copy: "3" gives 3, while
    // "0" and "abc" give 1.
    settings.PrintNumberOfCopies = number && copies > 0 ? copies : 1;
    FormPrint::Hooks.SetMainWindowSettings(settings);
    opt.PrinterOutputFile = P_File->currentText().trimmed();
    // PRN in any case counts as no file name. With file output the check further down then ends
    // the click and the dialog stays open.
    if (opt.PrinterOutputFile.compare(QStringLiteral("PRN"), Qt::CaseInsensitive) == 0)
        opt.PrinterOutputFile.clear();
    // Saved before the checks, so these choices are kept even if the print is refused.
    FormPrint::Hooks.OptSave();

    if (FormType == prALL)
        SaveDefaultModules();
    // Guarantees at least one version, since entry 0 is read on the next statement.
    if (Jobs.VSN_NotePtrs.isEmpty())
        Jobs.VSN_NotePtrs = {KyvTypes::CurrentBibleVersion};
    Jobs.prt_version = Jobs.VSN_NotePtrs[0];
    // The test keeps a version from being printed twice: 3 with the alternates 3 and 5 becomes 3,
    // 5. It also holds when OK is pressed again after a refusal and the list already has them.
    if (P_IncludeAlternateVersions->isChecked())
        for (TNotePtr version : KyvTypes::AlternateVersions)
            if (!Jobs.VSN_NotePtrs.contains(version))
                Jobs.VSN_NotePtrs.append(version);
    // Clears the mark of an earlier refused OK. Left standing, it would keep the dialog open after
    // a print that worked.
    Jobs.ErrorFlg = false;
    ReadChoices();

    // A verse list brings its own references, so the range field is neither read nor checked for
    // it.
    if (FormType != prXRF && !P_VerseList->isChecked()) {
        const TNoteType family = PrintJobs::PrtTypeToNoteType(FormType);
        // Notes are kept by verse, so their range is read as a Bible range in the main version.
        // Other kinds are read by the rules of their own family, with 0 for the module.
        const bool bibleRange = family == VSN || family == NTS;
        if (DLLCalls::GetRange(bibleRange ? VSN : family, bibleRange ? Jobs.prt_version : 0, range,
                               Jobs.PrintFromRange, Jobs.PrintToRange) != 0) {
            Jobs.ErrorFlg = true;
            Msgs::ErrMsgRtn(Msgs::ErrorInvalidPrintRange, range);
            return;
        }
    }
    const int copyCount = P_CopiesSpin->value();
    if (opt.PrinterOutput == poFile && opt.PrinterOutputFile.isEmpty())
        return;
    if (P_IncludeVerseNotes->isChecked() && Jobs.NTS_NotePtrs.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorPrintNotes, QString());
        return;
    }
    // One lexicon of either language is enough for exegesis. Only when both lists are empty is the
    // print refused.
    if (P_Exegesis->isChecked() && Jobs.GRK_NotePtrs.isEmpty() && Jobs.HEB_NotePtrs.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorPrintExegesis, QString());
        return;
    }

    // The checks that can refuse the print are all above this line, so no early return can leave
    // the program with the job's versions in place of its own.
    const TAltVersion savedAlternates = KyvTypes::AlternateVersions;
    // Printing reads the alternates from this program-wide list. The main version is left out: 3,
    // 5, 8 gives 5, 8, and a single version gives an empty list.
    KyvTypes::AlternateVersions = Jobs.VSN_NotePtrs.mid(1);
    KeyRtns::KeyPush(P_PageTitle->currentText().trimmed(), ksPageTitle);
    KeyRtns::KeyPush(range, FormType == prGRK || FormType == prHEB ? ksDefinitions
                            : FormType == prTPC                    ? ksTopics
                                                                   : ksVerseReference);
    KeyRtns::KeyPush(opt.PrinterOutputFile, ksFileNames);

    // Cancel is off while the job runs, because it would clear the verse list and close the dialog
    // under the print.
    CmdExit->setEnabled(false);
    RenderersMade = 0;
    // Printer copies are made by running the whole job again, so 3 copies mean 3 runs, each with
    // its own canvas. File and clipboard need just one.
    const int runs = opt.PrinterOutput == poWindowsPrinter ? copyCount : 1;
    bool stop = false;
    for (int copy = 0; copy < runs && !stop; ++copy)
        if (!RunOneCopy(Jobs.prt_version, stop))
            break;
    KyvTypes::AlternateVersions = savedAlternates;
    CmdExit->setEnabled(true);
    // After an error the dialog stays open with its entries, so that the user can correct them and
    // press OK again.
    if (!Jobs.ErrorFlg)
        CmdExitClick();
}

bool TPrinter::RunOneCopy(TNotePtr Version, bool &StopCopies)
{
    // Makes one complete output: it opens the destination, sends title and header, prints the body
    // by type and closes again. A false result ends the copies because this one failed, whereas
    // StopCopies can also end them after a good one.
    TOpt &opt = KyvTypes::Opt;
    const TPrinterOutput output = opt.PrinterOutput;
    const bool html = P_HTMLFormat->isChecked();
    if (output == poWindowsPrinter) {
        // Kept in a member because Jobs gets only the bare pointer and draws on it until
        // ClosePrinter.
        canvas_ = FormPrint::Hooks.MakeCanvas();
        if (!canvas_ || !Jobs.OpenPrinter(canvas_.get())) {
            StopCopies = true;
            return false;
        }
        ++RenderersMade;
        TPrintRTF *renderer = Jobs.Renderer();
        renderer->PrintStart();
        renderer->PrintInColour = opt.PrintInColour;
        renderer->SetColumns(P_TwoColumnsUp->isChecked());
        renderer->SetLineSpacing(P_Double->isChecked() ? spTwoLines : spOneLine);
    } else if (output == poClipboard) {
        // The clipboard text carries no page title. Being empty, it also skips the title step
        // below.
        Jobs.prt_pagetitle.clear();
        Jobs.OpenClipboard();
    } else {
        opt.PrinterOutputFile = PrintJobs::OutputFileName(opt.PrinterOutputFile, html);
        P_File->setEditText(opt.PrinterOutputFile);
        // The list offers the name written ("range.Rtf"), not the one typed
        // ("range.txt"), so the next print shows the file that holds the text.
        KeyRtns::KeyPush(opt.PrinterOutputFile, ksFileNames);
        // ReadChoices copied the name as typed. The job must see the one OutputFileName made of
        // it.
        Jobs.Choices.File = opt.PrinterOutputFile;
        FormPrint::Hooks.OptSave();
        Jobs.OpenFile(opt.PrinterOutputFile);
    }
    PrintJobs::TPrintJobs::SetupPrinter(FormType, Version);

    // For the printer the finished title goes to the renderer and the plain one stays in Jobs, so
    // the next copy can build it again. For a file the plain title is overwritten by its RTF form,
    // which is fine because a file is written in one run. HTML gets none, as the title would
    // consist of RTF codes.
    if (!Jobs.prt_pagetitle.isEmpty()) {
        if (output == poWindowsPrinter)
            Jobs.Renderer()->SetPageTitle(PageTitleFor(output));
        else if (html)
            Jobs.prt_pagetitle.clear();
        else
            Jobs.prt_pagetitle = PageTitleFor(output);
    }

    // Relies on CmdOkClick having put this job's alternates into the program-wide list.
    const QString header =
        MwpCntrl::MWPBox_BuildRTFHeader(this, true, opt.PrinterFontName, opt.PrinterFixedFontName,
                                        opt.GetPrinterFontSize(), opt.PrinterFontStyle, Version,
                                        KyvTypes::AlternateVersions, wcPassageWindow);
    // The printer gets the header alone, since its title went to the renderer. File and clipboard
    // get the margin codes and the title appended to it, and HTML gets no RTF header.
    if (output == poWindowsPrinter)
        Jobs.Renderer()->PrintLongString(header);
    else if (!html)
        Jobs.PrtLongLine(header + Services::BookkeepingQueries.GetRtfCodesForMarginSettings(
                                      P_TwoColumnsUp->isChecked(), Jobs.prt_pagetitle));

    // Cursor and progress display are both undone after the switch. A return added in between
    // would leave them on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Strtstat::ProgressFormBegin(cpProgramWorking, QStringLiteral("Printing"));
    const bool include = P_IncludeNoteXrefVerses->isChecked();
    switch (FormType) {
    case prALL:
        // Either of the two notes switches brings in the notes, so ticking only the one for verse
        // text with notes is enough.
        Jobs.PrintAll(Jobs.PrintFromRange, Jobs.PrintToRange, P_Exegesis->isChecked(), include,
                      P_IncludeVerseTextWithVerseNotes->isChecked() || P_IncludeVerseNotes->isChecked(),
                      Jobs.VersionOptions);
        break;
    case prGRK: Jobs.PrintGreekLexicons(Jobs.GRK_NotePtrs, Jobs.PrintFromRange, Jobs.PrintToRange, include); break;
    case prHEB: Jobs.PrintHebrewLexicons(Jobs.HEB_NotePtrs, Jobs.PrintFromRange, Jobs.PrintToRange, include); break;
    // Topics are printed from the first module only, and an empty list prints nothing.
    case prTPC:
        if (!Jobs.TPC_NotePtrs.isEmpty())
            Jobs.PrintTopics(Jobs.TPC_NotePtrs[0], Jobs.PrintFromRange, Jobs.PrintToRange, include);
        break;
    case prNTS:
        // With the verse text wanted, the job runs through PrintAll, with exegesis off and notes
        // on. Without it the notes modules are printed by themselves.
        if (P_IncludeVerseTextWithVerseNotes->isChecked())
            Jobs.PrintAll(Jobs.PrintFromRange, Jobs.PrintToRange, false, include, true, Jobs.VersionOptions);
        else
            Jobs.PrintNotes(Jobs.NTS_NotePtrs, Jobs.PrintFromRange, Jobs.PrintToRange, include, true);
        break;
    case prVSN:
        Jobs.PrintPassages(Jobs.VSN_NotePtrs, Jobs.PrintFromRange, Jobs.PrintToRange, false, Jobs.VersionOptions);
        break;
    // Works from the verse list that FormInit handed over, not from the range, which was not read
    // for this type.
    case prXRF: Jobs.PrintXrefs(Jobs.VSN_NotePtrs, Jobs.prt_VerseList, true, Jobs.VersionOptions, false, false); break;
    }
    Strtstat::ProgressFormEnd(cpProgramWorking);
    QApplication::restoreOverrideCursor();
    // Closes the RTF document that the header opened, so it must be the last thing written before
    // the output is closed. HTML had no such header.
    if (!html)
        Jobs.PrtLine(QStringLiteral("}"));

    if (output == poWindowsPrinter) {
        // The page count is asked for while the renderer is still open.
        PagesPrinted = Jobs.Renderer()->Pages();
        Jobs.ClosePrinter();
        // A PDF file holds one copy: a second run would only ask for a file
        // again.
        if (const auto *printer = dynamic_cast<const TPrinterCanvas *>(canvas_.get()); printer && printer->WritesPdf)
            StopCopies = true;
        // Released only after ClosePrinter, which ends the work on the pointer Jobs was given.
        canvas_.reset();
    } else if (output == poFile) {
        QString error;
        // Closing reports whether the file could be written. On failure ErrorFlg keeps the dialog
        // open, so that the user can choose another name.
        if (!Jobs.CloseFile(error)) {
            Msgs::ErrMsgRtn(Msgs::ErrorInvalidPrintFileName, error);
            Jobs.ErrorFlg = true;
            StopCopies = true;
            return false;
        }
    } else {
        // The text goes to the clipboard only now that its closing brace is in place.
        Clpbrd::ClipPutRTF(Jobs.ClipBoardText, true);
        Clpbrd::ClipPasteIntoWordProcessor();
    }
    return true;
}
