// The workbench's File Functions (the memory stick, export, import, backup
// and restore of the module), Other Functions' Check Index, and the Create
// Language Module tab.
#include "translation/ui/LanguageTranslationToolForm.h"

#include "core/BackupServices.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/ui/VCL_FM.h"
#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "shell/MdiFormState.h"
#include "translation/LanguageTranslationCreate.h"
#include "translation/LanguageTranslationExchange.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace LanguageTranslationTool;

namespace {

// Runs the commands that exchange a translation module's changes through a folder, back the module
// up, restore it, check its index or create a new module. ConnectFileFunctions wires the widgets,
// and EnableDisableImportExport turns the folder, the two file names and the loaded index into
// which of the four file commands can be pressed. Exchange, check and creation are done by
// LanguageTranslationTool functions, while backup and restore trigger main window actions found by
// object name. Import and restore change the notes beneath the form, so both clear the index and
// choose the module again.
QWidget *FilesMainWindow() { return MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr; }

// Returns false when there is no main window, no action of that object name, or the action is
// disabled. True tells that the action was triggered, not how it ended.
bool FilesTriggerMainWindowItem(const char *Name)
{
    QWidget *main = FilesMainWindow();
    QAction *item = main ? main->findChild<QAction *>(QLatin1String(Name)) : nullptr;
    if (!item || !item->isEnabled())
        return false;
    item->trigger();
    return true;
}

} // namespace

// To be called once: the slots are lambdas, so a second call would connect them again and run
// every command twice per click.
void TLanguageTranslationToolForm::ConnectFileFunctions()
{
    // A callback that is already set is kept, so a replacement for the message boxes has to be in
    // place before this call.
    if (!AskOkCancel)
        AskOkCancel = [](const QString &Caption, const QString &Text) {
            // A question with OK and Cancel; OK answers as Yes does.
            return MDialog::MessageDialogRtn(Text, Caption, 0, MDialog::mtConfirmation,
                                             {MDialog::mbOK, MDialog::mbCancel}) == MDialog::mrYes;
        };
    if (!AskYesNo)
        AskYesNo = [this](const QString &Text) {
            return MDialog::MessageDialogRtn(Text, FormCaption, 0, MDialog::mtConfirmation,
                                             {MDialog::mbYes, MDialog::mbNo}) == MDialog::mrYes;
        };
    CmdCheckIndex = findChild<QPushButton *>(QStringLiteral("CmdCheckIndex"));
    CmdMemoryStickBrowse->setEnabled(true);
    connect(CmdMemoryStickBrowse, &QPushButton::clicked, this, [this] { CmdBrowseMemoryStickDirectoryClick(); });
    // The folder is taken over when editing ends, since it is probed for access; the two file
    // names are judged at every change of their text.
    connect(MemoryStickDirectory, &QLineEdit::editingFinished, this, [this] { MemoryStickDirectoryChange(); });
    connect(ImportExportFileName, &QLineEdit::textChanged, this, [this] { EnableDisableImportExport(true); });
    connect(BackupRestoreFileName, &QLineEdit::textChanged, this, [this] { EnableDisableImportExport(true); });
    // After the module choice (connected before this) the commands follow the
    // module's index.
    connect(CmdOK, &QPushButton::clicked, this, [this] { EnableDisableImportExport(true); });
    connect(ModuleToTranslate, &QComboBox::activated, this, [this] { EnableDisableImportExport(true); });
    connect(CmdExport, &QPushButton::clicked, this, [this] { CmdExportClick(); });
    connect(CmdImport, &QPushButton::clicked, this, [this] { CmdImportClick(); });
    connect(CmdBackup, &QPushButton::clicked, this, [this] { CmdBackupClick(); });
    connect(CmdRestore, &QPushButton::clicked, this, [this] { CmdRestoreClick(); });
    if (CmdCheckIndex) {
        connect(CmdCheckIndex, &QPushButton::clicked, this, [this] { CmdCheckClick(); });
        CmdCheckIndex->setEnabled(true);
    }
    connect(PrototypeModule, &QComboBox::activated, this, [this] { LanguageModulePrototypeClick(); });
    connect(CmdNewModuleCreate, &QPushButton::clicked, this, [this] { CmdNewModuleCreateClick(); });
    CmdNewModuleCreate->setEnabled(true);
    EnableDisableImportExport(true);
}

// Works out all four states from scratch. Without a usable folder, or with Enable false, every
// command goes off. Export needs a file name whose base is a known module, an open note set and a
// built index; import needs the file to exist as well. Backup asks for a file name, restore for an
// existing file.
void TLanguageTranslationToolForm::EnableDisableImportExport(bool Enable)
{
    const QString stick = ComputerStatus.MemoryStickDirectoryValue;
    bool exportOn = false, importOn = false, backupOn = false, restoreOn = false;
    if (Enable && !stick.isEmpty() && QFileInfo(stick).isDir()) {
        const QString exchange = ImportExportFileName->text().trimmed();
        if (!exchange.isEmpty()) {
            // The module comes from the file name, not from the module list: "/stick/ABC.txt"
            // gives "ABC", and "ABC.1.txt" gives "ABC.1", since just the last suffix is dropped.
            const QString module = QFileInfo(exchange).completeBaseName();
            if (BibleFil::TModuleLookup(module, BibleFil::TModuleLookup::AnyEntry).Found()) {
                exportOn = NotePtr >= 0 && IsFormItemIndexInitialized();
                importOn = exportOn && QFileInfo::exists(exchange);
            }
        }
        const QString archive = BackupRestoreFileName->text().trimmed();
        if (!archive.isEmpty()) {
            backupOn = true;
            restoreOn = QFileInfo::exists(archive);
        }
    }
    CmdExport->setEnabled(exportOn);
    CmdImport->setEnabled(importOn);
    CmdBackup->setEnabled(backupOn);
    CmdRestore->setEnabled(restoreOn);
}

void TLanguageTranslationToolForm::MemoryStickDirectoryChange()
{
    ComputerStatus.MemoryStickDirectoryValue = MemoryStickDirectory->text().trimmed();
    SetDefaultFileNames();
    // Comes last: if the default names change a file name box, its textChanged signal has already
    // enabled commands with true, and the access test must have the final word.
    EnableDisableImportExport(WinSys::IsReadWriteAccess(ComputerStatus.MemoryStickDirectoryValue, true));
}

void TLanguageTranslationToolForm::CmdBrowseMemoryStickDirectoryClick()
{
    QString folder = MemoryStickDirectory->text().trimmed();
    // A folder that can't be read and written is dropped, so the dialogue doesn't start from it.
    if (!folder.isEmpty() && !WinSys::IsReadWriteAccess(folder, true)) {
        MemoryStickDirectory->clear();
        folder.clear();
    }
    const bool chosen = VCL_FM::DialogueSelectDirectory(this, folder, 0, 0);
    if (chosen && !folder.isEmpty() && WinSys::IsReadWriteAccess(folder, true)) {
        // setText emits no editingFinished, so MemoryStickDirectoryChange doesn't run here; the
        // stored value, the default names and the commands are brought up to date by hand.
        ComputerStatus.MemoryStickDirectoryValue = folder;
        MemoryStickDirectory->setText(folder);
        SetDefaultFileNames();
        EnableDisableImportExport(QFileInfo(folder).isDir());
        raise();
        activateWindow();
        if (QFileInfo(folder).isDir() && CmdOK->isEnabled())
            CmdModuleToTranslateClick();
        return;
    }
    DisplayMessage(QStringLiteral("Warning Read/Write Access Denied for Path <") + MemoryStickDirectory->text() +
                   QLatin1Char('>'));
    MemoryStickDirectory->clear();
    ComputerStatus.MemoryStickDirectoryValue.clear();
    EnableDisableImportExport(false);
}

bool TLanguageTranslationToolForm::CmdExportClick()
{
    SelectFromDate = SelectFromDateEdit->text();
    // With a date that isn't valid ExportChanges gets a copy and no progress callback, so the date
    // field and the file name box keep what was typed.
    if (!IsValidExportDate(SelectFromDate)) {
        QString date = SelectFromDate;
        return ExportChanges(*this, date, ImportExportFileName->text());
    }
    IncludeSystemFiles(true);
    BusyCursor(true);
    // The file name box doubles as the progress display during the export, so its name is saved
    // here and put back afterwards.
    const QString fileName = ImportExportFileName->text().trimmed();
    QString date = SelectFromDate;
    const bool result = ExportChanges(*this, date, fileName, [this](const QString &Text) {
        // Signals are blocked because progress text isn't a file name: textChanged would look it
        // up as a module and switch the commands at each step.
        ImportExportFileName->blockSignals(true);
        ImportExportFileName->setText(Text);
        ImportExportFileName->blockSignals(false);
        // The export runs in the GUI thread, so the box is repainted when events are processed
        // here.
        QCoreApplication::processEvents();
    });
    // Whatever date ExportChanges leaves in the variable becomes the form's date and is shown.
    SelectFromDate = date;
    SelectFromDateEdit->setText(date);
    ImportExportFileName->setText(fileName);
    // Needed even after setText: an unchanged text emits no signal, yet the export may have
    // created the file that import waits for.
    EnableDisableImportExport(true);
    BusyCursor(false);
    return result;
}

bool TLanguageTranslationToolForm::CmdImportClick()
{
    BusyCursor(true);
    TranslateTextReset();
    const QString fileName = ImportExportFileName->text().trimmed();
    const bool result = ImportChanges(*this, fileName, AskOkCancel, [this](const QString &Text) {
        ImportExportFileName->blockSignals(true);
        ImportExportFileName->setText(Text);
        ImportExportFileName->blockSignals(false);
        QCoreApplication::processEvents();
    });
    ImportExportFileName->setText(fileName);
    EnableDisableImportExport(true);
    // The module is chosen again: its progress and index are read anew.
    ItemIndex.clear();
    // Cleared before the module is chosen again; until it is set, NavigationChanged keeps Next and
    // Previous disabled.
    FormInitializedFlg = false;
    CmdOK->setEnabled(true);
    CmdModuleToTranslateClick();
    CheckNoteSetForUnprocessedItems(*this);
    BusyCursor(false);
    return result;
}

void TLanguageTranslationToolForm::CmdBackupClick()
{
    IncludeSystemFiles(true);
    DLLNotes::NoteTextFlushNoteBuffer();
    // The hook is optional and is called just when one is installed; it names the current module
    // as the one to back up.
    if (Services::BackupServices.SetDefaultBackupModule.IsInstalled())
        Services::BackupServices.SetDefaultBackupModule(ModuleAbr, false);
    if (MdiForm)
        MdiForm->DefaultDirectory[ddBackupRestore] = QFileInfo(ImportExportFileName->text()).path();
    if (TMdiFormState *state = dynamic_cast<TMdiFormState *>(MdiForm))
        state->ShowTextModulesOnlyFlg = true;
    if (!FilesTriggerMainWindowItem("ToolsBackup")) {
        DisplayMessage(QStringLiteral("The module backup is not available."));
        return;
    }
    // Reached once the action was triggered. If it is missing or disabled, both flags keep their
    // values.
    BackupReminderIntervalFlg = false;
    ChangeFlg = false;
    EnableDisableImportExport(true);
}

void TLanguageTranslationToolForm::CmdRestoreClick()
{
    // Cancel, or no question callback at all, leaves before anything has been changed.
    if (!(AskOkCancel && AskOkCancel(QStringLiteral("Restore Translated File"), QStringLiteral("OK to deleted exising files?"))))
        return;
    TranslateTextReset();
    if (Services::BackupServices.SetDefaultRestoreModule.IsInstalled())
        Services::BackupServices.SetDefaultRestoreModule(ModuleAbr, false);
    if (MdiForm)
        MdiForm->DefaultDirectory[ddBackupRestore] = QFileInfo(ImportExportFileName->text()).path();
    if (TMdiFormState *state = dynamic_cast<TMdiFormState *>(MdiForm))
        state->ShowTextModulesOnlyFlg = true;
    // The notes are moved aside, not deleted: a restore that fails or is
    // cancelled puts them back, one that succeeds leaves only the archive's.
    RestoreModuleNotes(*this, [] { FilesTriggerMainWindowItem("ToolsRestore"); });
    CheckNoteSetForUnprocessedItems(*this);
    FormCreateInitialModuleSelection();
    // The selection is found again by abbreviation, as an exact match. A module no longer in the
    // list gives -1, which leaves the box without a selection.
    ModuleToTranslate->setCurrentIndex(ModuleToTranslate->findText(ModuleAbr));
    SmartMouseClear();
    ItemIndex.clear();
    FormInitializedFlg = false;
    CmdOK->setEnabled(true);
    // setCurrentIndex doesn't emit activated, so the module is loaded by this call, after the
    // index and the flag have been reset.
    CmdModuleToTranslateClick();
}

void TLanguageTranslationToolForm::CmdCheckClick()
{
    BusyCursor(true);
    BiblePassage->clear();
    QString status;
    // The returned lines fill the passage memo, which was emptied first, and the summary comes
    // back through status.
    const QStringList box = CheckIndex(*this, status);
    for (const QString &line : box)
        BiblePassage->appendPlainText(line);
    ShowStatus(status);
    BusyCursor(false);
}

void TLanguageTranslationToolForm::LanguageModulePrototypeClick()
{
    // An entry starts with the abbreviation: "ABC Some Title" gives "ABC". An empty entry ends the
    // method after clearing LanguagePath.
    const QString abbr = PrototypeModule->currentText().section(u' ', 0, 0);
    LanguagePath->clear();
    if (abbr.isEmpty())
        return;
    ModuleAbr = abbr;
    {
        const BibleFil::TModuleLookup entry(abbr, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return;
        LanguageModuleTitle->setText(entry->GetModuleTitle());
        // Keeps the folder and drops the last component: "/modules/ABC/ABC.dat" becomes
        // "/modules/ABC".
        LanguageModulePath->setText(QFileInfo(entry->GetModulePath()).path());
        LanguageModuleLanguage->setEditText(BibleFil::LanguageAbr(entry->GetModuleLanguageCode()));
        LanguageModuleBible->setText(entry->GetModuleAssociatedBibleVersion());
    }
    CmdNewModuleCreate->setEnabled(true);
}

bool TLanguageTranslationToolForm::CmdNewModuleCreateClick()
{
    QTimer *saveTimer = MdiForm ? MdiForm->SaveDesktopTimer : nullptr;
    // The desktop save timer rests while the module is created, and is started again only if it
    // was running before.
    const bool saving = saveTimer && saveTimer->isActive();
    if (saving)
        saveTimer->stop();
    TNewModuleRequest request;
    request.Name = LanguageModuleName->text();
    request.Title = LanguageModuleTitle->text();
    request.Path = LanguageModulePath->text().trimmed();
    request.Language = LanguageModuleLanguage->currentText();
    request.Bible = LanguageModuleBible->text();
    request.LanguagePath = LanguagePath->text();
    QString created;
    const bool result = CreateNewModule(request, AskYesNo, created);
    if (saving)
        saveTimer->start();
    // The list is filled again whatever the result; the form closes on success alone, so after a
    // failure the entries can be corrected.
    FillPrototypeModules();
    if (result)
        close();
    return result;
}
