/*
 * Lets the user pick a module, account or dictionary set and archives it into a chosen folder.
 * BackupSelectModules builds the list from the catalogue, NoteNamesClick opens the fields that
 * suit the chosen line, and BK_DirectoryChange decides whether OK may be pressed. CmdOKClick
 * checks the input, shuts the databases down and hands a TBackupRun to the branch for that kind of
 * line. Single modules, and those of the program disc in CmdBackupDVDClick, pass through
 * BackupOneModule, which skips the archiving when the existing archive is still good.
 */
#include "install/ui/BackupForm.h"
#include "core/ui/ModalForms.h"
#include "core/HookGroup.h"

#include "core/IOLibSignal.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSysNames.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VBUi.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/ModuleBackupDates.h"
#include "install/Backup.h"
#include "install/PrivateFiles.h"
#include "install/ui/BackupRestoreTargetDirectory.h"
#include "shell/MdiFormState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Held outside the form so that the choice outlives it even when the main window offers no
// TMdiFormState to keep it in.
bool ShowTextModulesOnly = false;

// The abbreviation of a list line "Abbr - Title".
QString PopNoteName(const QString &line) { return line.section(QStringLiteral(" - "), 0, 0).trimmed(); }

// The lines that are folders, not modules: the desktops and the spelling dictionaries.
bool IsFolderLine(const QString &line)
{
    // The desktops line has to match in full. A dictionary name counts only in a line with " - "
    // after it, and the lines compared here have already lost the leading space used for sorting.
    const QString name = PopNoteName(line);
    return line == QLatin1String(Backup::kDesktopsLine) ||
           (line.contains(QStringLiteral(" - ")) &&
            (name == QLatin1String(Backup::kSystemDictionariesArchive) ||
             name == QLatin1String(Backup::kUserDictionariesArchive)));
}

bool IsOfferedUnselected(const QString &abbr)
{
    // Modules the user has not selected are normally left out of the list; those whose
    // abbreviation starts with one of these, in any case, are offered all the same.
    for (const char *prefix : {"Lang", "install", "beta"}) {
        if (abbr.startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

TBackup::TBackup(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Backup"));
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormBackupModule);
    setWindowTitle(Msgs::FormMessageLine(lines, 1, QStringLiteral("Back Up Modules")));
    NoteNames_ = new QListWidget(this);
    BK_Directory_ = new QComboBox(this);
    BK_Directory_->setEditable(true);
    BK_Directory_->setMinimumWidth(380);
    RangeText_ = new QLineEdit(this);
    BackupFromDate_ = new QComboBox(this);
    BackupFromDate_->setEditable(true);
    ShowTextModules_ = new QCheckBox(Msgs::FormMessageLine(lines, 10, QStringLiteral("Show Text Modules Only")), this);
    // The main window keeps the choice (a tool that opens this form, the
    // translation workbench, asks for text modules only through it).
    if (const auto *state = dynamic_cast<const TMdiFormState *>(MdiForm))
        ShowTextModulesOnly = state->ShowTextModulesOnlyFlg;
    // Set before the toggled signal is connected, so opening the form does not build the list
    // twice.
    ShowTextModules_->setChecked(ShowTextModulesOnly);
    SystemDictionariesCaption_ = Msgs::FormMessageLine(lines, 11, QStringLiteral("System Dictionaries"));
    UserDictionariesCaption_ = Msgs::FormMessageLine(lines, 12, QStringLiteral("User Dictionaries"));
    BackupTextSubdirectories_ =
        new QCheckBox(Msgs::FormMessageLine(lines, 13, QStringLiteral("Backup Text Subdirectories with Module")), this);
    CmdSetRange_ = new QPushButton(Msgs::FormMessageLine(lines, 8, QStringLiteral("Set &Range")), this);
    CmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
    CmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    CmdBackupDVD_ = new QPushButton(QStringLiteral("Backup DVD"), this);
    CmdOKExit_ = new QPushButton(QStringLiteral("OK && Exit"), this);
    CmdExit_ = new QPushButton(QStringLiteral("Exit"), this);
    CmdHelp_ = new QPushButton(QStringLiteral("Help"), this);
    Status_ = new QLabel(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Msgs::FormMessageLine(lines, 2, QStringLiteral("Modules")), this), 0, 0);
    grid->addWidget(NoteNames_, 1, 0, 1, 3);
    grid->addWidget(ShowTextModules_, 2, 0, 1, 3);
    grid->addWidget(new QLabel(Msgs::FormMessageLine(lines, 3, QStringLiteral("Backup Folder")), this), 3, 0);
    grid->addWidget(BK_Directory_, 3, 1);
    grid->addWidget(CmdBrowse_, 3, 2);
    grid->addWidget(new QLabel(Msgs::FormMessageLine(lines, 4, QStringLiteral("Range")), this), 4, 0);
    grid->addWidget(RangeText_, 4, 1);
    grid->addWidget(CmdSetRange_, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("From date"), this), 5, 0);
    grid->addWidget(BackupFromDate_, 5, 1);
    grid->addWidget(BackupTextSubdirectories_, 6, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {CmdOK_, CmdOKExit_, CmdBackupDVD_, CmdExit_, CmdHelp_})
        buttons->addWidget(button);
    grid->addLayout(buttons, 7, 0, 1, 3);
    grid->addWidget(Status_, 8, 0, 1, 3);

    // Choosing a range in the search-range dialog is not offered here yet:
    // the range is typed.
    CmdSetRange_->setEnabled(false);
    KeyRtns::KeyLoadComboBox(BK_Directory_, ksBackupRestore, false);
    KeyRtns::KeyLoadComboBox(BackupFromDate_, ksDate, false);
    // Comes after the history is loaded, so that an old date from it is not preset and the form
    // starts without a date limit.
    BackupFromDate_->setEditText(QString::fromLatin1(Backup::kNoDate));
    // A first backup goes where Back Up Valdrune puts its files, never into
    // the data folder it backs up.
    if (BK_Directory_->currentText().isEmpty())
        BK_Directory_->setEditText(TBackupRestoreTargetDirectory::DefaultBackupFolder());
    // A folder the caller named (the workbench: its exchange folder on the
    // memory stick) comes before the history.
    if (MdiForm && !MdiForm->DefaultDirectory[ddBackupRestore].isEmpty())
        BK_Directory_->setEditText(MdiForm->DefaultDirectory[ddBackupRestore]);

    // The signals are connected once the fields hold their first values, so none of the filling
    // above runs a handler. The two calls at the end of the constructor do that work once, in the
    // right order.
    connect(NoteNames_, &QListWidget::itemSelectionChanged, this, &TBackup::NoteNamesClick);
    connect(BK_Directory_, &QComboBox::editTextChanged, this, &TBackup::BK_DirectoryChange);
    connect(ShowTextModules_, &QCheckBox::toggled, this, [this](bool on) {
        ShowTextModulesOnly = on;
        if (auto *state = dynamic_cast<TMdiFormState *>(MdiForm))
            state->ShowTextModulesOnlyFlg = on;
        BackupSelectModules();
    });
    connect(CmdOK_, &QPushButton::clicked, this, &TBackup::CmdOKClick);
    // CmdOKClick returns no result, so the date is tested again here: with an invalid one the form
    // stays open for it to be corrected.
    connect(CmdOKExit_, &QPushButton::clicked, this, [this] {
        CmdOKClick();
        if (Backup::IsValidDate(BackupFromDate_->currentText().trimmed()))
            CmdExitClick();
    });
    connect(CmdExit_, &QPushButton::clicked, this, &TBackup::CmdExitClick);
    connect(CmdHelp_, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpBackup); });
    connect(CmdSetRange_, &QPushButton::clicked, this, &TBackup::CmdSetRangeClick);
    // Every module of the program disc, for developers.
    CmdBackupDVD_->setVisible(KyvTypes::Userlevel(ulDeveloper));
    // Judged once, when the form opens. CmdBackupDVDClick tests the path again, as the disc may be
    // gone by then.
    CmdBackupDVD_->setEnabled(!KyvTypes::CDPath.isEmpty() && QDir(KyvTypes::CDPath).exists());
    connect(CmdBackupDVD_, &QPushButton::clicked, this, &TBackup::CmdBackupDVDClick);
    connect(CmdBrowse_, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), BK_Directory_->currentText());
        if (!chosen.isEmpty())
            BK_Directory_->setEditText(chosen);
    });
    BackupSelectModules();
    // The preferred row was chosen while the list's signals were blocked, so the fields are
    // brought into line by hand.
    NoteNamesClick();
}

// Appends one "Abbr - Title" line for each module of the type that is to be offered. The index
// runs from 0 until FindModuleType finds no more.
void TBackup::AddModules(TNoteType noteType, QStringList &lines)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    for (TNotePtr i = 0; catalogue->FindModuleType(noteType, i); ++i) {
        // Everything needed is copied out before EndAccess. The continue comes after it, so a
        // module that is passed over has its access ended too.
        const QString abbr = catalogue->GetModuleAbr();
        const bool offered = catalogue->GetModuleSelected() || IsOfferedUnselected(abbr);
        const bool text = catalogue->GetModuleDBCode() == dbText;
        const QString title = catalogue->GetModuleTitle();
        catalogue->EndAccess();
        if (!offered || (ShowTextModulesOnly && !text))
            continue;
        // A leading space sorts before letters and digits, which brings these two modules to the
        // top. BackupSelectModules trims it off again when it fills the list.
        const bool first = abbr.compare(QLatin1String("Notes"), Qt::CaseInsensitive) == 0 ||
                           abbr.compare(QLatin1String("SysMrk"), Qt::CaseInsensitive) == 0;
        lines << (first ? QStringLiteral(" ") : QString()) + abbr + QStringLiteral(" - ") + title;
    }
}

void TBackup::BackupSelectModules()
{
    QStringList lines;
    for (TNoteType noteType : {NTS, TPC, GRK, HEB, VSN})
        AddModules(noteType, lines);
    // Emptied first, as the form fills them again whenever the text-only box changes. CmdOKClick
    // later passes both to BackupAccount, so they have to belong to the list on show.
    AccountPaths.clear();
    AccountClients.clear();
    Backup::GetAccountClients(AccountPaths, AccountClients);
    lines += AccountClients;
    // The spelling dictionaries and the desktops are listed first.
    lines << QStringLiteral(" ") + QLatin1String(Backup::kSystemDictionariesArchive) + QStringLiteral(" - ") +
                 SystemDictionariesCaption_;
    lines << QStringLiteral(" ") + QLatin1String(Backup::kUserDictionariesArchive) + QStringLiteral(" - ") +
                 UserDictionariesCaption_;
    lines << QStringLiteral(" ") + QLatin1String(Backup::kDesktopsLine);
    // Compares character codes without regard to case: " Notes - x" comes first, then lines
    // starting with "$", then "Acts - x" and the other names.
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // Clearing the list and choosing a row would otherwise run NoteNamesClick while the list is
    // half filled.
    const QSignalBlocker quiet(NoteNames_);
    NoteNames_->clear();
    const QString preferred = Backup::DefaultBackupModule();
    for (const QString &line : std::as_const(lines)) {
        NoteNames_->addItem(line.trimmed());
        // The line just added is the last row, hence count() - 1. If the preferred module is not
        // listed, no row is chosen here.
        if (!preferred.isEmpty() && PopNoteName(line).compare(preferred, Qt::CaseInsensitive) == 0)
            NoteNames_->setCurrentRow(NoteNames_->count() - 1);
    }
}

void TBackup::NoteNamesClick()
{
    const bool chosen = NoteNames_->currentRow() >= 0;
    // All four start disabled and are opened again only for a line that earns it, so nothing
    // carries over from the line chosen before.
    RangeText_->setEnabled(false);
    CmdSetRange_->setEnabled(false);
    BackupFromDate_->setEnabled(false);
    BackupTextSubdirectories_->setEnabled(false);
    TNoteType noteType = ntUndefined;
    bool text = false;
    QString noteFolder;
    if (chosen) {
        // Accounts and other lines the catalogue does not find leave the type undefined and text
        // false, so their range and date fields stay closed. The values are copied because the
        // lookup ends with this block.
        const BibleFil::TModuleLookup entry(PopNoteName(NoteNames_->currentItem()->text()),
                                            BibleFil::TModuleLookup::AnyEntry);
        if (entry) {
            noteType = entry->GetModuleNoteType();
            text = entry->GetModuleDBCode() == dbText;
            noteFolder = entry->GetModuleNoteControlPath();
        }
    }
    // A text module of type VSN is left out on purpose by this test: it is backed up whole,
    // without range or date.
    if (text && (noteType == GRK || noteType == HEB || noteType == TPC || noteType == NTS)) {
        RangeText_->setEnabled(true);
        CmdSetRange_->setEnabled(noteType == NTS);
        BackupFromDate_->setEnabled(true);
        // The box makes sense only when the module's folder has subfolders to take along.
        BackupTextSubdirectories_->setEnabled(
            !QDir(noteFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    }
    // The OK buttons depend on the chosen row as well as on the folder, so a new row means a new
    // check.
    BK_DirectoryChange();
}

void TBackup::CmdSetRangeClick()
{
    QString range = RangeText_->text();
    bool chosen = false;
    // The form gives way while the range dialog is up. The dialog works on a copy of the text, and
    // the field changes only if a range was chosen.
    VB::StepAside(this, [&] { chosen = BackupForm::Hooks().SetRanges(range, KyvTypes::CurrentBibleVersion); });
    if (chosen)
        RangeText_->setText(range);
}

QString TBackup::RangeTextValue() const { return RangeText_->text(); }

bool TBackup::IsSetRangeEnabled() const { return CmdSetRange_->isEnabled(); }

namespace {
bool IsDefaultFolder(const QString &folder)
{
    // Cleaning both paths makes "/a/Backup/" equal to "/a/Backup". That matters because CmdOKClick
    // passes the folder after MakePath and BK_DirectoryChange passes it as typed.
    return !folder.isEmpty() &&
           QDir::cleanPath(folder) == QDir::cleanPath(TBackupRestoreTargetDirectory::DefaultBackupFolder());
}
} // namespace

void TBackup::BK_DirectoryChange()
{
    // The default backup folder is made by the first backup into it.
    const QString folder = BK_Directory_->currentText().trimmed();
    // Needs a chosen line and a folder that exists, or the default folder, which CmdOKClick is
    // able to create.
    const bool ready = NoteNames_->currentRow() >= 0 &&
                       (QDir(folder).exists() || IsDefaultFolder(folder));
    CmdOK_->setEnabled(ready);
    CmdOKExit_->setEnabled(ready);
}

void TBackup::CmdOKClick()
{
    // Cleared before the checks, so a refused backup does not leave the volumes of the one before.
    written_.clear();
    const QString fromDate = BackupFromDate_->currentText().trimmed();
    if (!Backup::IsValidDate(fromDate)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidDate, fromDate);
        return;
    }
    const QListWidgetItem *item = NoteNames_->currentItem();
    if (!item)
        return;
    const QString folder = WinSys::MakePath(BK_Directory_->currentText().trimmed());
    const QString line = item->text();
    // The default folder has to exist before IsValidBackupPath looks at it. Other folders are not
    // created here.
    if (IsDefaultFolder(folder) && !PrivateFiles::MakeFolder(folder)) {
        Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, folder);
        return;
    }
    // A refused folder costs the typed range, but nothing has been shut down or added to the
    // history yet.
    if (!Backup::IsValidBackupPath(folder, windowTitle())) {
        RangeText_->clear();
        BK_DirectoryChange();
        return;
    }
    NoteNames_->setEnabled(false);
    CmdOK_->setEnabled(false);
    // Comes after the last check and before the run starts reading the modules' files.
    DLLCalls::ShutDownAllDatabases();
    // Folder and date go into the histories the constructor loads, under the same keys. As this
    // follows the checks, a refused entry is not remembered.
    KeyRtns::KeyPush(folder, ksBackupRestore);
    KeyRtns::KeyPush(fromDate, ksDate);

    Backup::TBackupRun run(folder);
    run.FromDate = fromDate;
    // A tick stays in the box when another line disables it, so the tick alone is not enough: it
    // may belong to a module chosen earlier.
    run.BackupTextSubdirectories = BackupTextSubdirectories_->isEnabled() && BackupTextSubdirectories_->isChecked();
    bool done = false;
    // Account lines start with "$" and folder lines are known by name; whatever is left is a
    // module. The order matters, since the last branch takes any text for an abbreviation.
    if (line.startsWith(u'$')) {
        done = run.BackupAccount(line, AccountPaths, AccountClients);
    } else if (IsFolderLine(line)) {
        run.ArchiveTitle = line;
        done = run.BackUpVsn(PopNoteName(line));
    } else {
        const QString abbr = PopNoteName(line);
        // As with the box above, text in a disabled field is ignored and the run gets an empty
        // range.
        QString range = RangeText_->isEnabled() ? RangeText_->text() : QString();
        done = BackupOneModule(run, abbr, line, range);
    }
    written_ = run.Volumes;
    Status_->setText(done ? run.Volumes.join(QStringLiteral(", ")) : run.Error);
    RangeText_->clear();
    NoteNames_->setEnabled(true);
    // Enables the OK buttons by the usual rule instead of outright, as the folder may have gone or
    // just been made.
    BK_DirectoryChange();
}

// Backs up one module into the run's folder and leaves the archive names in run.Volumes, or the
// reason for failure in run.Error. The disc backup passes an empty line, in which case the title
// comes from the catalogue.
bool TBackup::BackupOneModule(Backup::TBackupRun &run, const QString &abbr, const QString &line, QString &range)
{
    const QString folder = run.TargetFolder();
    // Remembers the module so that the list has it chosen next time; the auto-select flag is
    // handed back unchanged.
    Backup::SetDefaultBackupModule(abbr, Backup::AutoSelectFlag());
    run.ArchiveTitle = abbr.startsWith(u'&') ? abbr : line;
    // These stand when the catalogue does not know the module. The pointer of -1 then skips the
    // date comparison and goes straight to the backup.
    TNoteType noteType = VSN;
    TNotePtr notePtr = -1;
    if (const BibleFil::TModuleLookup entry(abbr); entry) {
        noteType = entry->GetModuleNoteType();
        notePtr = entry->GetModuleNotePtr();
        if (line.isEmpty() && !abbr.startsWith(u'&'))
            run.ArchiveTitle = entry->GetModuleTitle();
    }
    if (notePtr >= 0 && !ModuleBackupDates::IsBackupRestoreRequired(noteType, notePtr, folder)) {
        // The archive in the folder is as new as the module: it is only re-dated.
        const QString extra = noteType == VSN ? QString() : folder + abbr + QStringLiteral(".801");
        // For types other than VSN the file named after the module is given as well: folder "/a/"
        // and "Notes" make "/a/Notes.801".
        ModuleBackupDates::SetBackupDateForBackupFile(extra, noteType, notePtr, folder);
        // The archive already there is reported as this run's volume, so the caller shows it just
        // like a new one.
        run.Volumes = {ModuleBackupDates::GetBackupFileForModule(noteType, notePtr, folder)};
        return true;
    }
    return run.BackupModule(abbr, range);
}

// Copies the layout of the program disc: each "Bible*" folder with known modules gets a folder of
// the same name in the target. The work is collected before anything is written, so the totals for
// the countdown are known from the start.
void TBackup::CmdBackupDVDClick()
{
    const QString disc = WinSys::MakePath(KyvTypes::CDPath);
    if (KyvTypes::CDPath.isEmpty() || !QDir(disc).exists()) {
        IOLib::SignalContinue(QStringLiteral("TBackup.CmdBackupDVDClick DVD Path does not exist <") + disc + u'>');
        return;
    }
    const QString target = WinSys::MakePath(BK_Directory_->currentText().trimmed());
    // The target must exist already; unlike CmdOKClick, this does not create the default folder.
    if (!QDir(target).exists() || !Backup::IsValidBackupPath(target, windowTitle()))
        return;
    // Every module folder of the disc's "Bible*" folders that the catalogue knows.
    QList<QPair<QString, QStringList>> work;
    int modules = 0;
    // QDir's name filter ignores case unless told otherwise, so "bible2" is found as well as
    // "Bible2".
    const QStringList bibles =
        QDir(disc).entryList({QStringLiteral("Bible*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &bible : bibles) {
        QStringList names;
        for (const QString &name : QDir(disc + bible).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // Folders the catalogue does not know are passed over. The abbreviation is taken from
            // the catalogue, so its spelling is used and not the folder's.
            if (const BibleFil::TModuleLookup entry(name); entry)
                names << entry->GetModuleAbr();
        }
        // A folder without known modules is left out, and no empty folder is made for it in the
        // target.
        if (!names.isEmpty()) {
            work.append({bible, names});
            modules += int(names.size());
        }
    }
    // The button's own text serves as the progress display, so the caption is kept to be put back
    // at the end.
    const QString caption = CmdBackupDVD_->text();
    NoteNames_->setEnabled(false);
    CmdOK_->setEnabled(false);
    // processEvents in the loop lets clicks through, and a second click here would start one disc
    // backup inside the other.
    CmdBackupDVD_->setEnabled(false);
    DLLCalls::ShutDownAllDatabases();
    written_.clear();
    QStringList failed;
    int folders = int(work.size());
    for (const auto &[bible, names] : std::as_const(work)) {
        const QString folder = WinSys::MakePath(target + bible);
        if (!PrivateFiles::MakeFolder(folder)) {
            Msgs::ErrMsgRtn(Msgs::ErrorCreateDirectory, folder);
            // One folder that cannot be made ends the whole disc backup; what was written up to
            // then is still reported.
            break;
        }
        for (const QString &abbr : names) {
            // Shows folders left and modules left. Two folders with 3 and 4 modules start at
            // "2/7", and the second folder begins at "1/4".
            CmdBackupDVD_->setText(QString::number(folders) + u'/' + QString::number(modules));
            QCoreApplication::processEvents();
            // A new run for each module keeps the volumes and error of one out of the next. A
            // module that fails is noted and the loop goes on.
            Backup::TBackupRun run(folder);
            QString range;
            if (BackupOneModule(run, abbr, QString(), range))
                written_ += run.Volumes;
            else
                failed << abbr + QStringLiteral(": ") + run.Error;
            --modules;
        }
        --folders;
    }
    CmdBackupDVD_->setText(caption);
    // If anything failed, the failures are shown in place of the volumes; written_ still holds the
    // volumes that succeeded.
    Status_->setText(failed.isEmpty() ? written_.join(QStringLiteral(", ")) : failed.join(QStringLiteral("; ")));
    NoteNames_->setEnabled(true);
    CmdBackupDVD_->setEnabled(true);
    BK_DirectoryChange();
}

void TBackup::CmdExitClick()
{
    // Keeps the module's name for the next time but switches the auto-select flag off.
    Backup::SetDefaultBackupModule(Backup::DefaultBackupModule(), false);
    accept();
}

namespace BackupForm {

THooks &Hooks()
{
    // Built on the first call, so other files can set their hooks during start-up whatever order
    // their statics are initialised in.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

void ToolsBackup()
{
    // Through ShowForm, whose loop goes on when Set Range brings the form back.
    VB::ShowForm(new TBackup(ModalForms::Owner()));
}

} // namespace BackupForm
