#include "install/ui/BackupForm.h"

#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSysNames.h"
#include "core/ui/KeyRtnsUi.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/ModuleBackupDates.h"
#include "install/Backup.h"

#include <QCheckBox>
#include <QComboBox>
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

bool ShowTextModulesOnly = false;

// The abbreviation of a list line "Abbr - Title".
QString PopNoteName(const QString &line) { return line.section(QStringLiteral(" - "), 0, 0).trimmed(); }

bool IsOfferedUnselected(const QString &abbr)
{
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
    ShowTextModules_->setChecked(ShowTextModulesOnly);
    BackupTextSubdirectories_ =
        new QCheckBox(Msgs::FormMessageLine(lines, 13, QStringLiteral("Backup Text Subdirectories with Module")), this);
    CmdSetRange_ = new QPushButton(Msgs::FormMessageLine(lines, 8, QStringLiteral("Set &Range")), this);
    CmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
    CmdOK_ = new QPushButton(QStringLiteral("OK"), this);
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
    for (QPushButton *button : {CmdOK_, CmdOKExit_, CmdExit_, CmdHelp_})
        buttons->addWidget(button);
    grid->addLayout(buttons, 7, 0, 1, 3);
    grid->addWidget(Status_, 8, 0, 1, 3);

    // Choosing a range in the search-range dialog is not offered here yet:
    // the range is typed.
    CmdSetRange_->setEnabled(false);
    KeyRtns::KeyLoadComboBox(BK_Directory_, ksBackupRestore, false);
    KeyRtns::KeyLoadComboBox(BackupFromDate_, ksDate, false);
    BackupFromDate_->setEditText(QString::fromLatin1(Backup::kNoDate));
    if (BK_Directory_->currentText().isEmpty())
        BK_Directory_->setEditText(KyvTypes::UDPath);

    connect(NoteNames_, &QListWidget::itemSelectionChanged, this, &TBackup::NoteNamesClick);
    connect(BK_Directory_, &QComboBox::editTextChanged, this, &TBackup::BK_DirectoryChange);
    connect(ShowTextModules_, &QCheckBox::toggled, this, [this](bool on) {
        ShowTextModulesOnly = on;
        BackupSelectModules();
    });
    connect(CmdOK_, &QPushButton::clicked, this, &TBackup::CmdOKClick);
    connect(CmdOKExit_, &QPushButton::clicked, this, [this] {
        CmdOKClick();
        if (Backup::IsValidDate(BackupFromDate_->currentText().trimmed()))
            CmdExitClick();
    });
    connect(CmdExit_, &QPushButton::clicked, this, &TBackup::CmdExitClick);
    connect(CmdHelp_, &QPushButton::clicked, this, [] { Msgs::TB_Help(Msgs::HelpBackup); });
    connect(CmdSetRange_, &QPushButton::clicked, this, &TBackup::CmdSetRangeClick);
    connect(CmdBrowse_, &QPushButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), BK_Directory_->currentText());
        if (!chosen.isEmpty())
            BK_Directory_->setEditText(chosen);
    });
    BackupSelectModules();
    NoteNamesClick();
}

void TBackup::AddModules(TNoteType noteType, QStringList &lines)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return;
    for (TNotePtr i = 0; catalogue->FindModuleType(noteType, i); ++i) {
        const QString abbr = catalogue->GetModuleAbr();
        const bool offered = catalogue->GetModuleSelected() || IsOfferedUnselected(abbr);
        const bool text = catalogue->GetModuleDBCode() == dbText;
        const QString title = catalogue->GetModuleTitle();
        catalogue->EndAccess();
        if (!offered || (ShowTextModulesOnly && !text))
            continue;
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
    AccountPaths.clear();
    AccountClients.clear();
    Backup::GetAccountClients(AccountPaths, AccountClients);
    lines += AccountClients;
    lines << QStringLiteral(" ") + QLatin1String(Backup::kDesktopsLine);
    std::sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const QSignalBlocker quiet(NoteNames_);
    NoteNames_->clear();
    const QString preferred = Backup::DefaultBackupModule();
    for (const QString &line : std::as_const(lines)) {
        NoteNames_->addItem(line.trimmed());
        if (!preferred.isEmpty() && PopNoteName(line).compare(preferred, Qt::CaseInsensitive) == 0)
            NoteNames_->setCurrentRow(NoteNames_->count() - 1);
    }
}

void TBackup::NoteNamesClick()
{
    const bool chosen = NoteNames_->currentRow() >= 0;
    RangeText_->setEnabled(false);
    CmdSetRange_->setEnabled(false);
    BackupFromDate_->setEnabled(false);
    BackupTextSubdirectories_->setEnabled(false);
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (chosen && catalogue && catalogue->FindModule(PopNoteName(NoteNames_->currentItem()->text()))) {
        const TNoteType noteType = catalogue->GetModuleNoteType();
        const bool text = catalogue->GetModuleDBCode() == dbText;
        const QString noteFolder = catalogue->GetModuleNoteControlPath();
        catalogue->EndAccess();
        if (text && (noteType == GRK || noteType == HEB || noteType == TPC || noteType == NTS)) {
            RangeText_->setEnabled(true);
            CmdSetRange_->setEnabled(noteType == NTS);
            BackupFromDate_->setEnabled(true);
            BackupTextSubdirectories_->setEnabled(
                !QDir(noteFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        }
    }
    BK_DirectoryChange();
}

void TBackup::CmdSetRangeClick()
{
    QString range = RangeText_->text();
    hide();
    const bool chosen = BackupForm::Hooks().SetRanges(range, KyvTypes::CurrentBibleVersion);
    show();
    if (chosen)
        RangeText_->setText(range);
}

QString TBackup::RangeTextValue() const { return RangeText_->text(); }

bool TBackup::IsSetRangeEnabled() const { return CmdSetRange_->isEnabled(); }

void TBackup::BK_DirectoryChange()
{
    const bool ready = NoteNames_->currentRow() >= 0 && QDir(BK_Directory_->currentText().trimmed()).exists();
    CmdOK_->setEnabled(ready);
    CmdOKExit_->setEnabled(ready);
}

void TBackup::CmdOKClick()
{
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
    if (!Backup::IsValidBackupPath(folder, windowTitle())) {
        RangeText_->clear();
        BK_DirectoryChange();
        return;
    }
    NoteNames_->setEnabled(false);
    CmdOK_->setEnabled(false);
    DLLCalls::ShutDownAllDatabases();
    KeyRtns::KeyPush(folder, ksBackupRestore);
    KeyRtns::KeyPush(fromDate, ksDate);

    Backup::TBackupRun run(folder);
    run.FromDate = fromDate;
    run.BackupTextSubdirectories = BackupTextSubdirectories_->isEnabled() && BackupTextSubdirectories_->isChecked();
    bool done = false;
    if (line.startsWith(u'$')) {
        done = run.BackupAccount(line, AccountPaths, AccountClients);
    } else if (line == QLatin1String(Backup::kDesktopsLine)) {
        run.ArchiveTitle = line;
        done = run.BackUpVsn(PopNoteName(line));
    } else {
        const QString abbr = PopNoteName(line);
        Backup::SetDefaultBackupModule(abbr, Backup::AutoSelectFlag());
        run.ArchiveTitle = abbr.startsWith(u'&') ? abbr : line;
        QString range = RangeText_->isEnabled() ? RangeText_->text() : QString();
        TBibleCtl *catalogue = BibleFil::BibleCtl;
        TNoteType noteType = VSN;
        TNotePtr notePtr = -1;
        if (catalogue && catalogue->FindActiveModule(abbr)) {
            noteType = catalogue->GetModuleNoteType();
            notePtr = catalogue->GetModuleNotePtr();
        }
        if (catalogue)
            catalogue->EndAccess();
        if (notePtr >= 0 && !ModuleBackupDates::IsBackupRestoreRequired(noteType, notePtr, folder)) {
            // The archive in the folder is as new as the module: it is only re-dated.
            const QString extra = noteType == VSN ? QString() : folder + abbr + QStringLiteral(".801");
            ModuleBackupDates::SetBackupDateForBackupFile(extra, noteType, notePtr, folder);
            run.Volumes = {ModuleBackupDates::GetBackupFileForModule(noteType, notePtr, folder)};
            done = true;
        } else {
            done = run.BackupModule(abbr, range);
        }
    }
    written_ = run.Volumes;
    Status_->setText(done ? run.Volumes.join(QStringLiteral(", ")) : run.Error);
    RangeText_->clear();
    NoteNames_->setEnabled(true);
    BK_DirectoryChange();
}

void TBackup::CmdExitClick()
{
    Backup::SetDefaultBackupModule(Backup::DefaultBackupModule(), false);
    accept();
}

namespace BackupForm {

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}

void ToolsBackup()
{
    TBackup form;
    form.exec();
}

} // namespace BackupForm
