/*
 * Builds and runs the hub dialog from which a client's month is edited, checked, rolled forward
 * and printed. Build makes the buttons, most of them from the Components table, and a click passes
 * the button's name to Command, which branches on it. Editing goes through CmdEditMultiple, which
 * closes the hub once an editor has opened. For a report SetOutputFile picks the target, and
 * PrintReport usually runs it and may show the result. Month, paths and report target are shared
 * state in the object from BooksCtl, so the target has to be set before a report reads it.
 */
#include "bookkeeping/ui/BkExec.h"

#include "bookkeeping/BKAnsi.h"
#include "bookkeeping/BKCheque.h"
#include "bookkeeping/BKFrwd.h"
#include "bookkeeping/BkINet.h"
#include "bookkeeping/BkPrtBks.h"
#include "bookkeeping/BkPrtCds.h"
#include "bookkeeping/BkPrtTvl.h"
#include "bookkeeping/BkMerge.h"
#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BKStmts.h"
#include "bookkeeping/BkExOpt.h"
#include "bookkeeping/BkFedTax.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/BkSelect.h"
#include "bookkeeping/Bkxtrct.h"
#include "bookkeeping/ui/BKChequeForm.h"
#include "bookkeeping/ui/BkSelectForm.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "core/ui/CommonForms.h"
#include "core/ui/ModalForms.h"
#include "textwin/ui/MdiCTL.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// A row ties three things together: the object name of the widget, the text Command compares with,
// which is the same name, and the caption used when the hub's message gives no text for it. Build
// makes buttons for the groups E, P and R in its loop; the rest are made by hand there.
struct TComponent {
    const char *name;
    const char *caption;
    char group;   // 'E'dit, 'P'rocess, 'R'eport (print), 'F'orm, 'G'roup box, 'C'heck box
};

// In the order of the lines of the hub's message (line 1 is the caption).
constexpr TComponent Components[] = {
    {"Edit", "Edit*", 'G'},
    {"CmdEditAccountTable", "Account Table*", 'E'},
    {"CmdEditBooks", "Book Entries*", 'E'},
    {"CmdEditStmts", "Bank Statements*", 'E'},
    {"CmdEditExtract", "Extract Criteria*", 'E'},
    {"CmdEditTravelLog", "Travel Log*", 'E'},
    {"CmdEditBudget", "Budget Entries*", 'E'},
    {"CmdEditMissingChequeList", "Missing Cheque List*", 'E'},
    {"CmdEditExtractDelete", "Delete Extract File*", 'E'},
    {"CmdEditNextStatements", "Next Statements*", 'E'},
    {"CmdEditTaxStatement", "Tax Statment*", 'E'},
    {"CmdEditAutoCodes", "Auto Codes*", 'E'},
    {"CmdEditResetChequeNo", "Reset Cheque No.*", 'E'},
    {"CmdEditVendors", "Vendors*", 'E'},
    {"Process", "Process*", 'G'},
    {"CmdProcessInternet", "Format Internet*", 'P'},
    {"CmdProcessCheck", "Check Entries*", 'P'},
    {"CmdProcessForward", "Roll Forward*", 'P'},
    {"CmdProcessConsolidate", "Consolidate*", 'P'},
    {"CmdProcessImport", "Ansi  Import*", 'P'},
    {"CmdProcessExport", "Ansi Export*", 'P'},
    {"Print", "Print*", 'G'},
    {"CmdPrintJournalExtract", "Print Extract*", 'R'},
    {"CmdPrintJournal", "Print Journal*", 'R'},
    {"CmdPrintStatement", "Print Statement*", 'R'},
    {"CmdPrintTravelLog", "Print Travel Log*", 'R'},
    {"CmdPrintEntries", "Print Entries*", 'R'},
    {"CmdPrintCodes", "Print Codes*", 'R'},
    {"CmdPrintCheques", "Print Cheques*", 'R'},
    {"CmdPrintVendors", "Print Vendors*", 'R'},
    {"CmdSelect", "Select Client*", 'F'},
    {"PrinterOutput", "Output to Printer*", 'C'},
    {"FileOutput", "Print To File*", 'C'},
    {"CmdPrintTaxStatement", "Print Tax Statement*", 'R'},
};

// Commands whose routines are not built yet; shown disabled.
const QStringList &Unbuilt()
{
    // The list is empty, so IsBuilt holds for every name; a name added here turns its button off
    // and makes Command ignore it.
    static const QStringList names;
    return names;
}

QStringList CommentLines(const QStringList &texts)
{
    QStringList lines;
    for (const QString &text : texts) {
        QString line = QStringLiteral("* ") + text;
        // An empty text leaves a bare "*"; the loop stops there, as the star is no blank.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

bool WriteLines(const QString &fileName, const QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    return StrngLst::SaveToFile(list, fileName, true);
}

void PurgeErrorCodes(const QString &fileName)
{
    // An absent or unreadable file is left alone, and a file is written back only if
    // DeleteErrorCodes returns true.
    TStringList lines;
    if (!QFileInfo(fileName).isFile() || !StrngLst::LoadFromFileExtended(lines, fileName))
        return;
    if (BkRtns::DeleteErrorCodes(lines))
        StrngLst::SaveToFile(lines, fileName, true);
}

// Deletes a client file; a failure names the file.
void DeleteClientFile(const QString &fileName)
{
    if (QFileInfo::exists(fileName) && !QFile::remove(fileName))
        IOLib::SignalContinueWarning(QStringLiteral("BkExec: the file cannot be deleted: ") + fileName);
}

[[maybe_unused]] QString ClientFile(const QString &name)
{
    const TBooksCtl *books = BkRtns::BooksCtl();
    return books ? books->Path + name : name;
}

} // namespace

TBooksProcess::TBooksProcess(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("BooksProcess"));
    InitialCaption = QStringLiteral("Process Books*");
    // Build has to come first, since FormCreate looks the widgets up by name and sets their state.
    Build();
    FormCreate();
}

void TBooksProcess::Build()
{
    resize(716, 405);
    auto *edit = new QGroupBox(QStringLiteral("Edit*"), this);
    edit->setObjectName(QStringLiteral("Edit"));
    edit->setGeometry(8, 4, 700, 118);
    auto *process = new QGroupBox(QStringLiteral("Process*"), this);
    process->setObjectName(QStringLiteral("Process"));
    process->setGeometry(8, 126, 700, 86);
    auto *print = new QGroupBox(QStringLiteral("Print*"), this);
    print->setObjectName(QStringLiteral("Print"));
    print->setGeometry(8, 216, 700, 140);
    // One counter for each group box, so a new row in Components takes the next free place of its
    // group.
    int editIndex = 0;
    int processIndex = 0;
    int printIndex = 0;
    // Index 7 with 5 in a row is column 2 of row 1, which gives x = 280 and y = 52.
    auto place = [](int index, int perRow) { return QRect(10 + (index % perRow) * 135, 22 + (index / perRow) * 30, 125, 25); };
    auto makeButton = [this](QWidget *parent, const QString &name, const QString &caption, const QRect &geometry) {
        QPushButton *button = VB::DialogButton(parent, name.toLatin1().constData(), caption, geometry);
        buttons_.insert(name, button);
        // The name is captured by value, as the handler runs long after Build has returned.
        connect(button, &QPushButton::clicked, this, [this, name] { Command(name); });
        return button;
    };
    for (const TComponent &c : Components) {
        const QString name = QString::fromLatin1(c.name);
        const QString caption = QString::fromLatin1(c.caption);
        switch (c.group) {
        case 'E':
            makeButton(edit, name, caption, place(editIndex++, 5));
            break;
        case 'P':
            makeButton(process, name, caption, place(processIndex++, 5));
            break;
        case 'R':
            makeButton(print, name, caption, place(printIndex++, 5));
            break;
        default:
            break;
        }
    }
    // Stands outside Components, so no message line is used up for it and its caption stays fixed.
    // The nine R rows come before it, so it fills the last place of the second row; a further
    // button would start at y = 82 and overlap the check box at 88.
    makeButton(print, QStringLiteral("CmdPrintQFX"), QStringLiteral("Print QFX Statement"), place(printIndex++, 5));
    PrinterOutput = new QCheckBox(QStringLiteral("Output to Printer*"), print);
    PrinterOutput->setObjectName(QStringLiteral("PrinterOutput"));
    PrinterOutput->setGeometry(10, 88, 200, 20);
    FileOutput = new QCheckBox(QStringLiteral("Print To File*"), print);
    FileOutput->setObjectName(QStringLiteral("FileOutput"));
    FileOutput->setGeometry(10, 112, 200, 20);
    // clicked is sent for the user's clicks and not for setChecked, so code that changes a box has
    // to call the handler or set the books fields itself.
    connect(PrinterOutput, &QCheckBox::clicked, this, [this] { PrinterOutputClick(); });
    connect(FileOutput, &QCheckBox::clicked, this, [this] { FileOutputClick(); });
    makeButton(this, QStringLiteral("CmdSelect"), QStringLiteral("Select Client*"), QRect(8, 368, 125, 25));
    makeButton(this, QStringLiteral("CmdExit"), QStringLiteral("Exit*"), QRect(550, 368, 75, 25));
    makeButton(this, QStringLiteral("CmdHelp"), QStringLiteral("Help*"), QRect(633, 368, 75, 25));
    // Both stay off until SetEnable decides about them, which FormCreate calls once there is a
    // client path.
    Button(QStringLiteral("CmdProcessConsolidate"))->setEnabled(false);
    Button(QStringLiteral("CmdProcessImport"))->setEnabled(false);
    for (const QString &name : Unbuilt())
        if (QPushButton *button = Button(name))
            button->setEnabled(false);
}

bool TBooksProcess::IsBuilt(const QString &Name) { return !Unbuilt().contains(Name); }

void TBooksProcess::Enable(const QString &Name, bool Flag)
{
    // A name without a button is passed over, and Flag cannot switch on a command that is not
    // built.
    if (QPushButton *button = Button(Name))
        button->setEnabled(Flag && IsBuilt(Name));
}

bool &TBooksProcess::ReloadAccountTable()
{
    // Static, because opening the editor closes this hub: the flag has to last until the next hub
    // runs FormCreate.
    static bool reload = false;
    return reload;
}

void TBooksProcess::FormCreate()
{
    TBooksCtl *books = BkRtns::BooksCtl();
    if (!books) {
        BkRtns::InitialBkRtns(QStringLiteral("TBooksProcess.FormCreate"));
        IOLib::SignalContinueWarning(QStringLiteral("TBooksProcess.FormCreate: BooksCtl not initialized"));
        reject();
        return;
    }
    if (ReloadAccountTable()) {
        // The account table's editor has closed: its changes count now.
        ReloadAccountTable() = false;
        books->BooksCtlInit();
        books->SetCurrentYear(QString());
    }
    for (const char *suffix : {"csv", "qfx", "ofc", "qif"})
        if (BkRtns::RenameFiles(QString::fromLatin1(suffix)))
            BkRtns::RenameFiles(QString::fromLatin1(suffix));
    PrinterOutput->setChecked(false);
    FileOutput->setChecked(false);
    // These two depend on the control file alone; SetEnable below does not touch them.
    const bool tax = QFileInfo::exists(BkRtns::GetTaxStatementControlFile());
    Enable(QStringLiteral("CmdPrintTaxStatement"), tax);
    Enable(QStringLiteral("CmdEditTaxStatement"), tax);
    // FormCreate runs again after another client is selected, but the captions are needed once.
    if (!notFirstTime_) {
        notFirstTime_ = true;
        const QStringList lines = Msgs::FormMessageLines(Msgs::FormBooksProcess);
        InitialCaption = Msgs::FormMessageLine(lines, 1, InitialCaption);
        // line goes up for each row, even when no widget has its name, since the position in
        // Components is the position in the message.
        int line = 2;
        for (const TComponent &c : Components) {
            const QString name = QString::fromLatin1(c.name);
            QWidget *widget = findChild<QWidget *>(name);
            const QString text = Msgs::FormMessageLine(lines, line++, QString::fromLatin1(c.caption));
            if (auto *box = qobject_cast<QGroupBox *>(widget))
                box->setTitle(text);
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                button->setText(text);
        }
    }
    setWindowTitle(InitialCaption + QStringLiteral(" <") + books->FTitle.trimmed() + QLatin1Char(' ') + books->Month +
                   QLatin1Char(' ') + books->Year + QLatin1Char(' ') + books->Path + QLatin1Char('>'));
    // The order matters: both write PrintFileName, and FileOutputClick leaves it empty until
    // SetOutputFile chooses a target.
    PrinterOutputClick();
    FileOutputClick();
    if (!books->Path.isEmpty())
        SetEnable(true);
    Common::SetFormDefaults(this);
}

// Flag true is the state after an edit: Check Entries is on, and the commands that need sound
// books are off. A check without faults calls it with false, which turns the two sets round, so
// Check Entries goes off.
void TBooksProcess::DisableAdditionalActions(bool Flag)
{
    Enable(QStringLiteral("CmdProcessCheck"), Flag);
    for (const char *name : {"CmdProcessConsolidate", "CmdProcessForward", "CmdPrintJournal", "CmdPrintJournalExtract",
                             "CmdPrintStatement", "CmdPrintCheques"})
        Enable(QString::fromLatin1(name), !Flag);
}

void TBooksProcess::SetEnable(bool Flag)
{
    for (const char *name :
         {"CmdEditAccountTable", "CmdEditBooks", "CmdEditStmts", "CmdEditExtract", "CmdEditTravelLog", "CmdEditBudget",
          "CmdProcessCheck", "CmdProcessForward", "CmdProcessExport", "CmdPrintJournalExtract", "CmdPrintJournal",
          "CmdPrintStatement", "CmdPrintEntries", "CmdPrintCodes"})
        Enable(QString::fromLatin1(name), Flag);
    const TBooksCtl *books = BkRtns::BooksCtl();
    Enable(QStringLiteral("CmdProcessInternet"), Flag && BkINet::DownloadedStatementExists());
    Enable(QStringLiteral("CmdProcessImport"),
           Flag && books && QFileInfo::exists(BkRtns::GetAnsiBookName(books->Year, books->Month)));
    // Consolidate comes on whatever Flag is; Command turns it off after a merge.
    Enable(QStringLiteral("CmdProcessConsolidate"), true);
    FileOutput->setChecked(false);
}

void TBooksProcess::PrinterOutputClick()
{
    TBooksCtl *books = BkRtns::BooksCtl();
    if (!books)
        return;
    books->PrintFileName = PrinterOutput->isChecked() ? QStringLiteral("PRN") : BkRtns::GetReportFileName();
}

void TBooksProcess::FileOutputClick()
{
    TBooksCtl *books = BkRtns::BooksCtl();
    if (!books)
        return;
    books->PrintToFile = FileOutput->isChecked();
    books->PrintFileName.clear();
}

void TBooksProcess::SetOutputFile(const QString &RtfName)
{
    TBooksCtl *books = BkRtns::BooksCtl();
    if (!books)
        return;
    // With both boxes ticked the printer wins. With neither, the report goes to a file named by
    // GetReportFileName, which ShowReport opens and then removes.
    if (PrinterOutput->isChecked())
        books->PrintFileName = QStringLiteral("PRN");
    else if (FileOutput->isChecked())
        books->PrintFileName = books->Path + RtfName;
    else
        books->PrintFileName = BkRtns::GetReportFileName(RtfName);
}

bool TBooksProcess::ReportToFile()
{
    const TBooksCtl *books = BkRtns::BooksCtl();
    // Only the target counts: the writer's memory of the last report would
    // turn a second RTF report of the session into a plain one.
    return books && books->PrintToFile &&
           books->PrintFileName.compare(QLatin1String("PRN"), Qt::CaseInsensitive) != 0;
}

int TBooksProcess::ReportFontSize(int ScreenWidth)
{
    // The widths are matched exactly, not as ranges: 1280 gives 18, and so does 0, which
    // ShowReport passes when there is no screen.
    switch (ScreenWidth) {
    case 640: return 10;
    case 800: return 12;
    case 1024: return 15;
    default: return 18;
    }
}

void TBooksProcess::ShowReport(const QString &FileName)
{
    // The size is an option of the editor as a whole, so it is changed for this one opening and
    // put back afterwards.
    const int saved = KyvTypes::Opt.GetEditorFontSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    KyvTypes::Opt.SetEditorFontSize(ReportFontSize(screen ? screen->geometry().width() : 0));
    CmdEdit(FileName);
    KyvTypes::Opt.SetEditorFontSize(saved);
    // The report file goes as soon as CmdEdit returns, so the editor must have read it by then.
    BkRtns::RemoveReportFile(FileName);
}

void TBooksProcess::PrintReport(const std::function<bool(const QString &, bool)> &Report)
{
    const TBooksCtl *books = BkRtns::BooksCtl();
    // Target and mode are worked out before the report runs and stay fixed whatever it does to the
    // shared settings.
    const QString target = books->PrintFileName;
    const bool toFile = ReportToFile();
    // plain means neither printer nor RTF file: the report is then shown in the editor.
    const bool plain = !toFile && target.compare(QLatin1String("PRN"), Qt::CaseInsensitive) != 0;
    const bool written = Report(target, toFile);
    // Print To File holds for one report. setChecked does not run FileOutputClick, so PrintToFile
    // is cleared by hand as well.
    FileOutput->setChecked(false);
    BkRtns::BooksCtl()->PrintToFile = false;
    if (plain && written)
        ShowReport(target);
}

void TBooksProcess::PrintExtracted(const QString &RtfName,
                                   const std::function<bool(const QString &Target, bool ToFile)> &Report)
{
    SetOutputFile(RtfName);
    bool missingCheque = false;
    // This extraction runs without check mode, which leaves error lines out of the books;
    // CmdProcessCheckClick extracts again in check mode to write them.
    if (Bkxtrct::ExtractBooks(FileNames, false, false, missingCheque))
        PrintReport(Report);
    else
        CmdProcessCheckClick();   // the faults go into the books, which open
}

bool TBooksProcess::CmdEdit(const QString &FileName) { return CmdEditMultiple(QStringList{FileName}); }

bool TBooksProcess::CmdEditMultiple(const QStringList &Names)
{
    // Files go to the editor by their full path: the working folder stays.
    bool opened = false;
    for (const QString &name : Names) {
        // A file that cannot be opened is reported and the loop goes on, so one failure does not
        // keep the others shut.
        QObject *editor = MdiCTL::TB_Edit(this, etFile, ntUndefined, TNotePtrNone, 0, name,
                                          QStringLiteral("*** Error "), 0, 0, esAccounting);
        if (editor)
            opened = true;
        else
            Msgs::MessageBox(QStringLiteral("The text editor is not available to open ") + name, MDialog::mtWarning,
                             {MDialog::mbOK}, QStringLiteral("Books"));
    }
    // With no editor open the hub stays, and the files keep their error lines.
    if (!opened)
        return false;
    hide();
    // Purging has to wait until the editors have been opened, or the error lines would be gone
    // before they could be shown.
    for (const QString &name : Names)
        PurgeErrorCodes(name);
    // Ends the hub, so code after a successful edit must not count on a visible dialog.
    accept();
    return true;
}

void TBooksProcess::EditWithDisable(const QString &FileName)
{
    // The buttons are set before CmdEdit, which may close the hub; they matter when no editor
    // opened and the hub stays.
    DisableAdditionalActions(true);
    CmdEdit(FileName);
}

void TBooksProcess::EditStatements(const QString &Year, const QString &Month)
{
    const TBooksCtl *books = BkRtns::BooksCtl();
    QStringList names;
    // The bank account a010 comes first; the other statements follow by name.
    const QString bank = BkRtns::GetStatementName(Year, Month, QStringLiteral("a010"));
    if (QFileInfo(bank).isFile())
        names << bank;
    // Each ? matches one character in entryList, so four of them in place of the account code find
    // the statements of other accounts.
    const QFileInfo others(BkRtns::GetStatementName(Year, Month, QStringLiteral("????")));
    for (const QString &name : QDir(books->Path).entryList({others.fileName()}, QDir::Files, QDir::Name))
        names << books->Path + name;
    DisableAdditionalActions(true);
    if (!names.isEmpty())
        CmdEditMultiple(names);
}

QStringList TBooksProcess::MissingChequeSample()
{
    return CommentLines({QStringLiteral("List of missing/postdated cheque numbers for this year, one per line."),
                         QStringLiteral("Place any comments after the cheque number"), QString(),
                         QStringLiteral("224 Jan. Rent"), QStringLiteral("225 Feb. Rent"), QString()});
}

QStringList TBooksProcess::ExtractSample()
{
    return CommentLines({QStringLiteral("Sample Extract File"), QString(),
                         QStringLiteral("codes a18 to a67 l01 to l99 e12 e34 e88 r77"),
                         QStringLiteral("start 020101 stop 021215"), QStringLiteral("divisions 2 3 4"),
                         QStringLiteral("subacct \"Lot 5\""), QString()});
}

void TBooksProcess::CmdProcessCheckClick()
{
    if (!BkRtns::BooksCtl()) {
        IOLib::SignalContinueWarning(QStringLiteral("BkExec.CmdProcessCheckClick BooksCtl = Nil."));
        CmdExitClick();
        return;
    }
    bool missingCheque = false;
    // In check mode the faults are written into the files, and FileNames comes back with those to
    // open, which can be a bank statement instead of the book.
    if (Bkxtrct::ExtractBooks(FileNames, true, false, missingCheque)) {
        DisableAdditionalActions(false);
        return;
    }
    DisableAdditionalActions(true);
    CmdEditMultiple(FileNames);
}

void TBooksProcess::CmdProcessInternetClick()
{
    const TBooksCtl *books = BkRtns::BooksCtl();
    // The button goes off because the loop uses the downloads up.
    Enable(QStringLiteral("CmdProcessInternet"), false);
    for (const QString &download : BkINet::DownloadedStatements()) {
        const QString account = BkRtns::GetAccountCodeFromFileName(QFileInfo(download).fileName());
        // A download goes only once its books and statement are saved.
        if (BkINet::ProcessInternetEntries(account))
            DeleteClientFile(download);
        else
            Msgs::MessageBox(QStringLiteral("The download is kept, since its import could not be saved: ") + download,
                             MDialog::mtWarning, {MDialog::mbOK}, QStringLiteral("Books"));
    }
    EditWithDisable(BkRtns::GetBookName(books->Year, books->Month));
}

// Hiding a dialog ends the modal loop it runs in. The hub steps aside for a
// form of its own and comes back to the same loop, so it is hidden and shown
// as a plain window.
void TBooksProcess::StepAside() { QWidget::setVisible(false); }

// The qualified call passes by QDialog::setVisible, as StepAside does, so the running modal loop
// is not touched.
void TBooksProcess::ComeBack() { QWidget::setVisible(true); }

void TBooksProcess::CmdPrintChequesClick()
{
    bool missingCheque = false;
    // Fills the FormattedJournal that TCheques lists; a month with faults goes to the check
    // instead of the form.
    if (!Bkxtrct::ExtractBooks(FileNames, false, false, missingCheque)) {
        CmdProcessCheckClick();
        return;
    }
    // Has to come before the form, which remembers PrintFileName when it opens and puts it back on
    // Exit.
    SetOutputFile(QStringLiteral("Cheques.Rtf"));
    StepAside();
    VB::ShowForm(new TCheques(this));
    FileOutput->setChecked(false);
    BkRtns::BooksCtl()->PrintToFile = false;
    ComeBack();
}

void TBooksProcess::CmdPrintTravelLogClick()
{
    const TBooksCtl *books = BkRtns::BooksCtl();
    SetOutputFile(QStringLiteral("Travel.Rtf"));
    // Does not go through PrintReport, because a failed report opens the travel log for editing.
    const QString target = books->PrintFileName;
    const bool plain = !ReportToFile() && target.compare(QLatin1String("PRN"), Qt::CaseInsensitive) != 0;
    // A faulty log carries its error lines now and opens for editing.
    if (!BkPrtTvl::PrintTravelExpenseReport(target, ReportToFile())) {
        CmdEdit(BkRtns::GetTravelLogName(books->Year, books->Month));
        return;
    }
    if (plain)
        ShowReport(target);
}

void TBooksProcess::CmdPrintQFXClick()
{
    // A developer's check of the download reader on a bank file of the debug folder.
    const QString folder = debug::DebugFolder();
    const QStringList found =
        folder.isEmpty() ? QStringList() : QDir(folder).entryList({QStringLiteral("*.qfx")}, QDir::Files, QDir::Name);
    TStringList download;
    // The tests run from left to right, so first() is reached with a non-empty list.
    if (found.isEmpty() || !StrngLst::LoadFromFileExtended(download, folder + found.first()) ||
        !BkINet::IsDownloadedStatement(download)) {
        Enable(QStringLiteral("CmdPrintQFX"), false);
        return;
    }
    TStringList journal;
    TStringList statement;
    BkINet::ProcessDownloadedStatement(download, journal, statement, QString(), QStringLiteral("a86"));
    // The results go beside the download in the debug folder, not into the client's folder.
    StrngLst::SaveToFile(journal, folder + QStringLiteral("Journal.Txt"), true);
    StrngLst::SaveToFile(statement, folder + QStringLiteral("Stmts.Txt"), true);
}

void TBooksProcess::CmdSelectClick()
{
    StepAside();
    VB::ShowForm(new TBooksSelect(ModalForms::Owner()));
    // The control object is fetched again after the form has closed, since the choice made there
    // may have changed it.
    const TBooksCtl *books = BkRtns::BooksCtl();
    if (books && !books->Path.isEmpty()) {
        FormCreate();
        ComeBack();
        return;
    }
    CmdExitClick();
}

void TBooksProcess::CmdExitClick()
{
    BkRtns::ResetBooks(QStringLiteral("BKExec.CmdExitClick"));
    reject();
}

void TBooksProcess::Command(const QString &Name)
{
    TBooksCtl *books = BkRtns::BooksCtl();
    // Exit, Help and Select come before the test for books, so the hub can be left or a client
    // chosen without a control object.
    if (Name == QLatin1String("CmdExit")) {
        CmdExitClick();
        return;
    }
    if (Name == QLatin1String("CmdHelp"))
        return;
    if (Name == QLatin1String("CmdSelect")) {
        CmdSelectClick();
        return;
    }
    if (!books || !IsBuilt(Name))
        return;
    if (Name == QLatin1String("CmdEditAccountTable")) {
        // Set before the edit, because CmdEdit may already close the hub. A hub still visible
        // afterwards means no editor opened, so there is nothing to reload.
        ReloadAccountTable() = true;
        EditWithDisable(BkRtns::GetAccountControlFileName());
        if (isVisible())
            ReloadAccountTable() = false;
    } else if (Name == QLatin1String("CmdEditBooks")) {
        EditWithDisable(BkRtns::GetBookName(books->Year, books->Month));
    } else if (Name == QLatin1String("CmdEditStmts")) {
        EditStatements(books->Year, books->Month);
    } else if (Name == QLatin1String("CmdEditExtract")) {
        // Works on a copy, so a cancelled dialogue leaves the last chosen option file in place.
        QString fileName = OptionFileName;
        if (!Services::CoreQueries.DialogueOpen(this, QStringLiteral("Opt"),
                                                QStringLiteral("Option Files (*.Opt) |*.Opt"), books->Path,
                                                QStringLiteral("Books"), Services::TCoreQueries::ofPathMustExist,
                                                fileName) ||
            fileName.isEmpty())
            return;
        // A name typed without a suffix gets one: Farm becomes Farm.Opt.
        if (QFileInfo(fileName).suffix().isEmpty())
            fileName += QStringLiteral(".Opt");
        OptionFileName = fileName;
        // A new file starts with the sample; when that cannot be saved, nothing is opened.
        if (!QFileInfo::exists(fileName) && !WriteLines(fileName, ExtractSample()))
            return;
        CmdEdit(fileName);
    } else if (Name == QLatin1String("CmdEditTravelLog")) {
        CmdEdit(BkRtns::GetTravelLogName(books->Year, books->Month));
    } else if (Name == QLatin1String("CmdEditBudget")) {
        EditWithDisable(BkRtns::GetBudgetNameCurrent(books->NumericYear, books->NumericMonth));
    } else if (Name == QLatin1String("CmdEditMissingChequeList")) {
        const QString fileName = BkRtns::GetMissingChequeNumbersFile(books->Year);
        if (!QFileInfo::exists(fileName) && !WriteLines(fileName, MissingChequeSample()))
            return;
        EditWithDisable(fileName);
    } else if (Name == QLatin1String("CmdEditExtractDelete")) {
        const QString fileName = BkRtns::GetOptionsName(this, OptionFileName);
        if (!fileName.isEmpty())
            DeleteClientFile(fileName);
    } else if (Name == QLatin1String("CmdEditNextStatements")) {
        // Puts together the first day of the current month, 020101 for January 2002. Year and
        // month are both taken from the result, so December needs no case of its own here.
        const QString next = BKFrwd::GetForwardDate(books->NumericYear + books->NumericMonth + QStringLiteral("01"));
        EditStatements(BkRtns::GetYear(next), BkRtns::GetMonth(next));
    } else if (Name == QLatin1String("CmdEditTaxStatement")) {
        CmdEdit(BkRtns::GetTaxStatementControlFile());
    } else if (Name == QLatin1String("CmdEditAutoCodes")) {
        EditWithDisable(BkRtns::GetAutoAccountCodesControlFilename());
    } else if (Name == QLatin1String("CmdEditResetChequeNo")) {
        DeleteClientFile(BkRtns::GetChequeControlFile());
    } else if (Name == QLatin1String("CmdEditVendors")) {
        CmdEdit(BkRtns::GetVendorControlFile());
    } else if (Name == QLatin1String("CmdProcessInternet")) {
        CmdProcessInternetClick();
    } else if (Name == QLatin1String("CmdProcessCheck")) {
        CmdProcessCheckClick();
    } else if (Name == QLatin1String("CmdProcessConsolidate")) {
        // Off after a merge that succeeded, so the same books are not merged twice in a row.
        if (BkMerge::MergeBooks())
            Enable(QStringLiteral("CmdProcessConsolidate"), false);
    } else if (Name == QLatin1String("CmdProcessForward")) {
        bool missingCheque = false;
        // Check mode is used here, so faults are in the files at once and CmdEditMultiple can open
        // them without a second extraction.
        if (!Bkxtrct::ExtractBooks(FileNames, true, false, missingCheque)) {
            CmdEditMultiple(FileNames);
            return;
        }
        // A year end over a single month is what the user means only when
        // they say so.
        if (const QString warning = BKFrwd::YearEndWithoutEarlierMonths();
            !warning.isEmpty() &&
            !Msgs::MessageBox(warning, MDialog::mtConfirmation, {MDialog::mbYes, MDialog::mbNo}, QStringLiteral("Books")))
            return;
        // A failed save has named its file; the hub stays so that the user
        // can try again.
        if (!BKFrwd::ForwardBookEntries())
            return;
        Enable(QStringLiteral("CmdProcessForward"), false);
        reject();
    } else if (Name == QLatin1String("CmdPrintJournal")) {
        PrintExtracted(QStringLiteral("Journal.Rtf"), &BKJrnl::PrintJournal);
    } else if (Name == QLatin1String("CmdPrintStatement")) {
        PrintExtracted(QStringLiteral("Statemnt.Rtf"), &BKStmts::PrintStatement);
    } else if (Name == QLatin1String("CmdPrintTaxStatement")) {
        // A statement with undefined codes is printed all the same, its
        // "???" lines naming them.
        PrintExtracted(QStringLiteral("TaxStmts.Rtf"), [](const QString &target, bool toFile) {
            return BkFedTax::PrintTaxStatement(target, toFile) || QFileInfo::exists(target);
        });
    } else if (Name == QLatin1String("CmdPrintEntries")) {
        // The entries are printed without an extraction, so faults in the books do not send the
        // user to the check first.
        SetOutputFile(QStringLiteral("Trans.Rtf"));
        PrintReport(&BkPrtBks::PrintBooks);
    } else if (Name == QLatin1String("CmdPrintCodes")) {
        SetOutputFile(QStringLiteral("Accounts.Rtf"));
        bool missingCheque = false;
        // The result is ignored: a faulty month must not stop the list of codes.
        Bkxtrct::ExtractBooks(FileNames, false, false, missingCheque);   // the divisions in use
        PrintReport(&BkPrtCds::PrintAccountCodes);
    } else if (Name == QLatin1String("CmdPrintTravelLog")) {
        CmdPrintTravelLogClick();
    } else if (Name == QLatin1String("CmdProcessExport")) {
        bool missingCheque = false;
        if (!Bkxtrct::ExtractBooks(FileNames, false, false, missingCheque)) {
            CmdProcessCheckClick();
            return;
        }
        BKAnsi::AnsiCommaDelimitedExportBooks();
        // The export may have made the file that Import looks for, so the buttons are worked out
        // again.
        SetEnable(true);
    } else if (Name == QLatin1String("CmdProcessImport")) {
        bool missingCheque = false;
        if (!Bkxtrct::ExtractBooks(FileNames, false, false, missingCheque)) {
            CmdProcessCheckClick();
            return;
        }
        BKAnsi::AnsiCommaDelimitedImportBooks();
    } else if (Name == QLatin1String("CmdPrintCheques")) {
        CmdPrintChequesClick();
    } else if (Name == QLatin1String("CmdPrintVendors")) {
        // File output is switched off first. With it on, SetOutputFile would join the path and the
        // empty name, and the target would be the client folder itself.
        FileOutput->setChecked(false);
        books->PrintToFile = false;
        SetOutputFile(QString());
        const QString vendors = BkRtns::GetVendorControlFile();
        PrintReport([vendors](const QString &target, bool toFile) {
            return BKCheque::PrintVendors(vendors, target, toFile);
        });
    } else if (Name == QLatin1String("CmdPrintQFX")) {
        CmdPrintQFXClick();
    } else if (Name == QLatin1String("CmdPrintJournalExtract")) {
        SetOutputFile(QStringLiteral("Extract.Rtf"));
        const QString fileName = BkRtns::GetOptionsName(this, OptionFileName);
        if (fileName.isEmpty())
            return;
        OptionFileName = fileName;
        // ExtractOptions takes the place of ExtractBooks here, and its faults lie in the option
        // file, so that is what opens.
        if (BkExOpt::ExtractOptions(fileName))
            PrintReport(&BKJrnl::PrintJournal);
        else
            CmdEdit(fileName);   // it carries its "???" lines now
    }
}

namespace BkExec {

namespace {
void ShowHub()
{
    const TBooksCtl *books = BkRtns::BooksCtl();
    if (!books || books->Path.isEmpty())
        return;
    VB::ShowForm(new TBooksProcess(ModalForms::Owner()));
}
} // namespace

void ProcessBooks()
{
    // The choice is not returned but left in the control object, where ShowHub looks for it.
    VB::ShowForm(new TBooksSelect(ModalForms::Owner()));
    ShowHub();
}

void ShowBooksProcess()
{
    // Comes back to the hub for the client already chosen, without the selection form.
    if (BkSelect::IsAccountingSystemOnce())
        ShowHub();
}

} // namespace BkExec
