// The choice of the module to translate, the tabs and commands it enables,
// the publisher's commands and options, and the Google Translate tab.
#include "translation/ui/LanguageTranslationToolForm.h"

#include "core/CommonNoteSets.h"
#include "core/MainForm.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "notes/ui/BasicEd.h"
#include "shell/MdiFormState.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Tiling.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/GoogleHTMLTranslateAssemble.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/GoogleHTMLTranslatePublish.h"
#include "translation/LanguageTranslationCreate.h"
#include "translation/LanguageTranslationUtilities.h"
#include "translation/PrepareWebArticles.h"

#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace LanguageTranslationTool;

namespace {

// Takes a module from the choice box and brings the form into one of two modes, then runs the
// commands that prepare, assemble and publish its translated HTML. CmdModuleToTranslateClick fills
// the shared state first: ModuleAbr, the working folder, EnglishHTMLFile and TargetLanguage. The
// enable methods and GoogleTranslateInitial then read that state to decide which tabs, buttons and
// file parts are offered, so they have to run again after it changes. Publisher commands go
// through PublisherCommand, which puts the item on screen back afterwards. Parts for Google
// Translate leave through the clipboard.
const QString CreateCaption = QStringLiteral("Create formatted Translated HTML for Publishing");
constexpr int ToolsArticleNote = 7;

TMdiFormState *PublisherMainState() { return MdiForm ? dynamic_cast<TMdiFormState *>(MdiForm) : nullptr; }

// The folder of the module's note control file.
QString NoteControlPath(const QString &Abr)
{
    const QStringList files = Common::GetNoteFileNames(Abr);
    return files.isEmpty() ? QString() : QFileInfo(files.first()).path();
}

bool FindCatalogueModule(const QString &Abbr, TNotePtr &NotePtr)
{
    const BibleFil::TModuleLookup entry(Abbr, BibleFil::TModuleLookup::AnyEntry);
    if (entry)
        NotePtr = entry->GetModuleNotePtr();
    return entry.Found();
}

} // namespace

bool TLanguageTranslationToolForm::IsExtendedFunctionality() const { return KeyShift & Qt::ShiftModifier; }

// Acts only while the publisher tab is in front. EnableDisablePublisherFunctions later reads the
// caption back from the button.
void TLanguageTranslationToolForm::SetExtendedFuntionalityCaption()
{
    if (PageControl->currentWidget() != TabPublisherFunctions)
        return;
    CmdHTMLCreate->setText(IsExtendedFunctionality() ? CreateCaption + QStringLiteral(" (Debug Mode)") : CreateCaption);
}

// With the folder E:/Stick and the module Abc the names become E:/Stick/Abc.Exp and
// E:/Stick/Abc.801; without a folder they are bare file names, and without a module both edits are
// emptied. An empty choice box leaves the present ModuleAbr in use.
void TLanguageTranslationToolForm::SetDefaultFileNames()
{
    if (!ModuleToTranslate->currentText().isEmpty())
        ModuleAbr = ModuleToTranslate->currentText();
    QLineEdit *exportName = ImportExportFileName;
    QLineEdit *backupName = BackupRestoreFileName;
    QString folder = ComputerStatus.MemoryStickDirectoryValue;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const bool set = !ModuleAbr.isEmpty();
    exportName->setText(set ? folder + ModuleAbr + QStringLiteral(".Exp") : QString());
    backupName->setText(set ? folder + ModuleAbr + QStringLiteral(".801") : QString());
}

// Makes the editor cover an area of this form's size from the top left corner; EditorSaveState
// later reads these values.
void TLanguageTranslationToolForm::SetEditorBounds()
{
    if (TMdiFormState *state = PublisherMainState()) {
        state->EditorLeft = 0;
        state->EditorTop = 0;
        state->EditorWidth = width();
        state->EditorHeight = height();
    }
}

// ---- file functions and publisher functions

void TLanguageTranslationToolForm::EnableDisableFileFunctions(bool Enable)
{
    for (const char *name : {"CmdTimeSheet", "CmdQuestions", "CmdAnswers", "CmdPublisherTimeSheet"})
        if (auto *button = findChild<QPushButton *>(QLatin1String(name)))
            button->setEnabled(Enable);
    // A basic editor that is already active keeps this button greyed even when the rest is
    // enabled.
    if (auto *editor = findChild<QPushButton *>(QStringLiteral("CmdEditor")))
        editor->setEnabled(Enable && !BasicEd::IsBasicEditorActive());
    CmdPrevious->setEnabled(Enable);
    CmdNext->setEnabled(Enable);
    CmdGoToItem->setEnabled(Enable);
    CmdFindText->setEnabled(Enable);
    CmdFindNext->setEnabled(Enable && !SearchText->currentText().trimmed().isEmpty());
    PageControl->setTabEnabled(PageControl->indexOf(TabOtherFunctions), Enable);
    EnableDisablePublisherFunctions();
    PageControl->setTabEnabled(PageControl->indexOf(TabTranslate), Enable);
    PageControl->setTabVisible(PageControl->indexOf(TabTranslate), Enable);
}

// Opened from the main window's menu, the workbench makes modules and
// nothing else: every tab change comes back to module creation. The other
// tabs stay in sight but greyed, so that none of them looks like a page of
// controls that answer no click. (Run once the module choice has put the
// form in create mode: a greyed File Functions tab greys its OK button.)
void TLanguageTranslationToolForm::KeepToCreateModeTab()
{
    if (!CalledFromMainWindowFlg)
        return;
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabEnabled(i, PageControl->widget(i) == TabCreateLanguageModule);
}

// An asterisk stands for no working folder, and the path of a folder that no longer exists is
// replaced by it. Both ways out call GoogleTranslateInitial, so its list follows the folder and
// language.
void TLanguageTranslationToolForm::EnableDisablePublisherFunctions()
{
    if (ComputerStatus.WorkingDirectoryValue != QLatin1String("*") &&
        !QFileInfo(ComputerStatus.WorkingDirectoryValue).isDir())
        ComputerStatus.WorkingDirectoryValue = QStringLiteral("*");
    if (ComputerStatus.WorkingDirectoryValue == QLatin1String("*")) {
        // No working folder yet: nothing to prepare or assemble.
        for (QPushButton *button : {CmdHTMLPrepareWebArticles, CmdHTMLPrepare, CmdHTMLAssemble, CmdHTMLCreate})
            button->setEnabled(false);
        // The tab can open without a folder once the target language is known, with its four
        // commands greyed.
        PageControl->setTabEnabled(PageControl->indexOf(TabPublisherFunctions), !TargetLanguage.isEmpty());
        GoogleTranslateInitial();
        return;
    }
    TPublisherCaptions captions;
    captions.Prepare = CmdHTMLPrepare->text();
    captions.Assemble = CmdHTMLAssemble->text();
    captions.Create = CmdHTMLCreate->text();
    const bool indexBuilt = !ItemIndex.isEmpty();
    const TPublisherCommands commands = EnableDisablePublisherCommands(
        ComputerStatus.WorkingDirectoryValue, ModuleAbr, TargetLanguage, indexBuilt, captions);
    CmdHTMLPrepare->setEnabled(commands.Prepare);
    CmdHTMLAssemble->setEnabled(commands.Assemble);
    CmdHTMLCreate->setEnabled(commands.Create);
    CmdHTMLPrepareWebArticles->setEnabled(!ModuleAbr.isEmpty());
    PageControl->setTabEnabled(PageControl->indexOf(TabPublisherFunctions), commands.PublisherTab);
    GoogleTranslateInitial();
}

// True when the working folder holds at least one .srt file. A folder that does not exist lists
// nothing and so gives false.
bool TLanguageTranslationToolForm::IsClosedCaptionFiles() const
{
    return !QDir(ComputerStatus.WorkingDirectoryValue).entryList({QStringLiteral("*.srt")}, QDir::Files).isEmpty();
}

// Reads the check marks, lets ApplyPrepareOptionRules adjust them and writes the outcome back, so
// the list shows the same options that HTMLPrepareOptionsValue stores.
void TLanguageTranslationToolForm::CmdHTMLPrepareOptionsClickCheck()
{
    QList<bool> checked;
    for (int i = 0; i < CmdHTMLPrepareOptions->count(); ++i)
        checked << (CmdHTMLPrepareOptions->item(i)->checkState() == Qt::Checked);
    ApplyPrepareOptionRules(checked, IsClosedCaptionFiles());
    // setCheckState emits itemChanged, which is connected to this method; without the blocker each
    // correction would call it again from within.
    const QSignalBlocker block(CmdHTMLPrepareOptions);
    for (int i = 0; i < checked.size(); ++i)
        CmdHTMLPrepareOptions->item(i)->setCheckState(checked[i] ? Qt::Checked : Qt::Unchecked);
    HTMLPrepareOptionsValue = GetHTMLPrepareOptions(checked);
    EnglishText->setReadOnly(!IsDebugMode());
}

// Keeps the text as typed, with no check that it is a number.
void TLanguageTranslationToolForm::CmdEnglishWordLimitChange()
{
    ComputerStatus.EnglishWordLimit = CmdEnglishWordLimit->text();
}

// The frame of every publisher command: the item state is kept and given
// back whatever the command does.
void TLanguageTranslationToolForm::PublisherCommand(const std::function<void()> &Work)
{
    // Copies are taken because the commands work in the same form state; assembling, for one,
    // begins with TranslateTextReset.
    const TFormStatus status = FormStatus;
    const QString english = EnglishMemo();
    const QString translated = TranslatedMemo();
    const int tag = TranslatedTag;
    LogFileClear();
    Work();
    // A return inside Work ends just that lambda, so the state is put back after a failed command
    // too.
    FormStatus = status;
    SetEnglishMemo(english);
    SetTranslatedMemo(translated);
    TranslatedTag = tag;
}

void TLanguageTranslationToolForm::ConnectPublisher()
{
    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdModuleToTranslateClick(); });
    connect(ModuleToTranslate, &QComboBox::activated, this, [this] {
        // The module left keeps its item and its progress.
        if (IsTranslatedTextLoaded())
            PutNote(QStringLiteral("FormPageControlChange"), FormStatus.CurrentItemNmbr);
        // The status has to be saved while ItemIndex, NotePtr and ModuleAbr still describe the old
        // module; they are reset below.
        if (FormInitializedFlg && IsFormItemIndexInitialized())
            FormCloseSaveFormStatus();
        TNotePtr notePtr = -1;
        if (!FindCatalogueModule(ModuleToTranslate->currentText(), notePtr))
            return;
        ModuleAbr = ModuleToTranslate->currentText();
        NotePtr = -1;
        ItemIndex.clear();
        FormInitializedFlg = false;
        TranslateTextReset();
        EnableDisableFileFunctions(false);
        // CmdModuleToTranslateClick returns at once when OK is disabled, as work mode leaves it,
        // so the button is enabled before the call.
        CmdOK->setEnabled(true);
        CmdModuleToTranslateClick();
        SetDefaultFileNames();
    });
    connect(CmdHTMLPrepareOptions, &QListWidget::itemChanged, this, [this] { CmdHTMLPrepareOptionsClickCheck(); });
    connect(CmdEnglishWordLimit, &QLineEdit::textChanged, this, [this] { CmdEnglishWordLimitChange(); });
    connect(EnglishFiles, &QListWidget::itemClicked, this, [this] { EnglishFilesToTranslateClick(); });
    connect(CmdHTMLPrepareWebArticles, &QPushButton::clicked, this, [this] {
        PublisherCommand([this] {
            CmdHTMLPrepare->setEnabled(PrepareWebPagesForTranslation::PrepareWebArticlesForTranslation(
                ModuleAbr, ComputerStatus.WorkingDirectoryValue, TargetLanguage));
        });
    });
    connect(CmdHTMLPrepare, &QPushButton::clicked, this, [this] {
        PublisherCommand([this] {
            // Stores the word limit from the edit even if it was never changed by hand and so sent
            // no signal.
            CmdEnglishWordLimitChange();
            if (GoogleHTMLTranslateFormatter::PrepareHTMLFileForGoogleTranslation(this, EnglishHTMLFile,
                                                                                  TargetLanguage, ModuleAbr))
                PageControl->setCurrentWidget(TabGoogleTranslate);
            else
                LogMessage(QStringLiteral("***  ERROR Preparation of HTML files aborted due to errors"));
            // Runs after a failure as well; it refreshes the commands and the list of parts from
            // the files now on disk.
            EnableDisablePublisherFunctions();
        });
    });
    connect(CmdHTMLAssemble, &QPushButton::clicked, this, [this] {
        PublisherCommand([this] {
            TranslateTextReset();
            AutoReplaceLoadList(ComputerStatus.WorkingDirectoryValue, NoteControlPath(ModuleAbr));
            if (!GoogleHTMLTranslateFormatter::AssembleHTMLFileAfterGoogleTranslation(this, EnglishHTMLFile,
                                                                                     TargetLanguage, ModuleAbr))
                LogMessage(QStringLiteral("***  ERROR Assembly of HTML files aborted due to errors"));
            else
                PageControl->setCurrentWidget(TabTranslate);
            EnableDisablePublisherFunctions();
        });
    });
    connect(CmdHTMLCreate, &QPushButton::clicked, this, [this] {
        PublisherCommand([this] {
            if (!GoogleHTMLTranslateFormatter::CreateHTMLFileTranslationForPublication(this, EnglishHTMLFile,
                                                                                      TargetLanguage, ModuleAbr)) {
                LogMessage(QStringLiteral("***  ERROR Created Translated HTML files aborted due to errors"));
                return;
            }
            if (PrepareWebPagesForTranslation::IsWebArticles(ModuleAbr, ComputerStatus.WorkingDirectoryValue))
                PrepareWebPagesForTranslation::ExtractWebArticlesAfterTranslation(
                    ModuleAbr, ComputerStatus.WorkingDirectoryValue, TargetLanguage);
            // Copying and costing both need the language path; without it the files stay in the
            // working folder.
            if (!LanguagePathValue.isEmpty()) {
                CopyFilesFromModule(ComputerStatus.WorkingDirectoryValue, LanguagePathValue, TargetLanguage);
                TranslationCost(LanguagePathValue);
            }
        });
    });
}

// ---- choosing the module

void TLanguageTranslationToolForm::CmdModuleToTranslateClick()
{
    LogFileClear();
    // Work mode disables OK near its end, so a second call for the same module stops here, after
    // clearing the log.
    if (!CmdOK->isEnabled())
        return;
    ModuleAbr = ModuleToTranslate->currentText();
    ModuleToTranslateValue = ModuleAbr;
    const QList<QWidget *> tabs{TabTranslate, TabOtherFunctions, TabPublisherFunctions, TabGoogleTranslate,
                                TabCreateLanguageModule};
    TNotePtr found = -1;
    // One of three things leads to create mode: an abbreviation that is not valid for a
    // translation module, a form opened from the main window, or a module not in the catalogue.
    if (!IsValidTranslationModuleAbr(ModuleAbr) || CalledFromMainWindowFlg || !FindCatalogueModule(ModuleAbr, found)) {
        // Create mode.
        for (QWidget *tab : tabs)
            PageControl->setTabVisible(PageControl->indexOf(tab), true);
        Services::TextWindows.MdiCloseAll(false);
        TNotePtr tools = -1;
        if (FindCatalogueModule(QStringLiteral("Tools"), tools)) {
            Tiling::TileSingleWindow();
            MdiCTL::TB_Note(this, QStringLiteral("Eng"), TPC, tools, ToolsArticleNote, QString(), false);
        }
        // The create tab comes to the front before KeepToCreateModeTab greys the rest, because Qt
        // switches away from a current tab that is disabled.
        PageControl->setCurrentWidget(TabCreateLanguageModule);
        KeepToCreateModeTab();
        return;
    }
    // Work mode.
    SetModule(ModuleAbr);
    QString modulePath;
    if (const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry); entry) {
        modulePath = entry->GetModulePath();
        SelectFromDate = entry->GetModuleDate() + QStringLiteral(" 00:00");
        TargetLanguageCode = entry->GetModuleLanguageCode();
    }
    setWindowTitle(FormCaption + QStringLiteral(" <") + ModuleAbr + QStringLiteral("> <") + modulePath +
                   QLatin1Char('>'));
    SetMessageCaption(windowTitle());
    SelectFromDateEdit->setText(SelectFromDate);
    const QString controlPath = NoteControlPath(ModuleAbr);
    if (!controlPath.isEmpty()) {
        // A control file in D:/Notes/Abc gives the working folder D:/Notes/Abc/Text, in which
        // EnglishHTMLFile is then placed.
        ComputerStatus.WorkingDirectoryValue = controlPath + QStringLiteral("/Text");
        WorkingDirectory->setText(ComputerStatus.WorkingDirectoryValue);
        EnglishHTMLFile = ComputerStatus.WorkingDirectoryValue + QLatin1Char('/') + ExtractEnglishHTMLFile(ModuleAbr);
        AutoReplaceLoadList(ComputerStatus.WorkingDirectoryValue, controlPath);
        // mkpath also succeeds for a folder that exists. The choice is then locked, as the folder
        // follows from the module; after a failure these controls are left as they were.
        if (QDir().mkpath(ComputerStatus.WorkingDirectoryValue)) {
            GoogleHTMLTranslateFormatter::SetDefaultWorkDirectory(ComputerStatus.WorkingDirectoryValue);
            CmdWorkingDirectoryBrowse->setEnabled(false);
            WorkingDirectory->setEnabled(false);
            WorkingDirectoryGroup->setEnabled(false);
        }
    }
    CleanupDirectory(ModuleAbr);
    // Has to precede the next call, which uses the language both for the commands and for the list
    // of parts still to translate.
    TargetLanguage = ExtractTargetLanguage(ModuleAbr);
    EnableDisablePublisherFunctions();
    // The memory-stick Browse belongs to the export and backup functions; it
    // stays disabled until they connect it.
    if (FormCreateInitialFormStatus()) {
        PrepareWebPagesForTranslation::GetArticleNameForItemNumberInitial(NoteType, NotePtr, ToolsArticleNote);
        EnglishText->setReadOnly(!IsDebugMode());
        // Working on items needs an existing memory stick folder; without one the file functions
        // are switched off and the user is told.
        if (!ComputerStatus.MemoryStickDirectoryValue.isEmpty() &&
            QFileInfo(ComputerStatus.MemoryStickDirectoryValue).isDir()) {
            EnableDisableFileFunctions(true);
            TranslatedText->hide();
            // CmdNextClick steps forward, so the number is set one too low. A new module starts
            // from 0, and the item it lands on becomes the first; a saved item 7 is set to 6 so
            // that 7 comes up again.
            if (FormStatus.CurrentItemNmbr < 2) {
                FormStatus.CurrentItemNmbr = 0;
                CmdNextClick(false);
                FormStatus.FirstItemNmbr = FormStatus.CurrentItemNmbr;
            } else {
                --FormStatus.CurrentItemNmbr;
                CmdNextClick(false);
            }
            TranslatedText->show();
            PageControl->setCurrentWidget(TabTranslate);
            CmdOK->setEnabled(false);
            // A range already typed is kept; CmdCopyToClipboardClick clamps it to the module's
            // items.
            if (ItemStartRange->text().isEmpty())
                ItemStartRange->setText(QString::number(FormStatus.FirstItemNmbr));
            if (ItemEndRange->text().isEmpty())
                ItemEndRange->setText(QString::number(FormStatus.LastItemNmbr));
            StatusUpdate();
        } else {
            DisplayMessage(QStringLiteral("Set your memory stick path before proceeding."));
            EnableDisableFileFunctions(false);
        }
    } else {
        PageControl->setCurrentWidget(TabFileFunctions);
        // A new module's first state, on the way to its publisher functions.
        DisplayInformation(QStringLiteral("Module Noteset empty!"));
        CmdSmartMouseMove->setChecked(true);
        // If the tab change is refused, the publisher tab is shown directly, as a module without
        // items has to reach it first.
        if (!FormTabChange(TabPublisherFunctions)) {
            PageControl->setTabVisible(PageControl->indexOf(TabPublisherFunctions), true);
            PageControl->setCurrentWidget(TabPublisherFunctions);
            EnableDisableFileFunctions(false);
        }
    }
    for (QWidget *tab : tabs)
        if (tab != TabTranslate || FormInitializedFlg)
            PageControl->setTabVisible(PageControl->indexOf(tab), true);
    GoogleTranslateInitial();
}

// ---- the Google Translate tab

int TLanguageTranslationToolForm::GoogleTranslateInitial()
{
    // Lists the English parts that have no translation yet, and leaves none selected so that
    // Update waits for a click. The result is always 0.
    EnglishFiles->clear();
    if (!EnglishHTMLFile.isEmpty() && QFileInfo::exists(EnglishHTMLFile)) {
        const QString joined = PublisherFileNames(QFileInfo(EnglishHTMLFile).path(), ModuleAbr).JoinedEnglish;
        // Parts count from 1 and the first gap ends the search. With English parts 1, 2, 3 and 5
        // and a translated part 1, the list shows 2 and 3; 5 is not reached.
        for (int n = 1;; ++n) {
            const QString english = FilePartName(joined, QStringLiteral(".Txt"), QString(), n);
            if (!QFileInfo::exists(english))
                break;
            if (!QFileInfo::exists(FilePartName(joined, QStringLiteral(".Txt"), TargetLanguage, n)))
                EnglishFiles->addItem(english);
        }
    }
    PageControl->setTabVisible(PageControl->indexOf(TabGoogleTranslate), true);
    PageControl->setTabEnabled(PageControl->indexOf(TabGoogleTranslate), true);
    EnglishFiles->setCurrentRow(-1);
    CmdUpdate->setEnabled(false);
    return 0;
}

// Puts the chosen part on the clipboard for Google Translate and shows it on the tab.
// CmdUpdateClick later expects the translation on the same clipboard.
void TLanguageTranslationToolForm::EnglishFilesToTranslateClick()
{
    QGuiApplication::clipboard()->clear();
    QListWidgetItem *item = EnglishFiles->currentItem();
    if (!item) {
        CmdUpdate->setEnabled(false);
        return;
    }
    TStringList lines;
    StrngLst::LoadFromFile(lines, item->text(), false);
    MarkerAdd(lines);
    AddTranslationHeaders(lines);
    lines.Insert(0, QFileInfo(item->text()).fileName());
    // A separate copy, so closed-caption changes reach the clipboard but not the text shown on the
    // tab.
    TStringList sent;
    sent.AddStrings(lines);
    if (IsClosedCaption())
        FixCCBeforeTranslation(sent);
    QGuiApplication::clipboard()->setText(sent.ToQStringList().join(QLatin1Char('\n')));
    // The headers are for the clipboard text, which is already set; the tab shows the part without
    // them.
    DeleteTranslationHeaders(lines);
    TranslatedFile->setPlainText(lines.ToQStringList().join(QLatin1Char('\n')));
    CmdUpdate->setEnabled(true);
}

// Without Shift it calls WriteStartupLogNote, once ConnectOtherFunctions has set it, and ignores
// Flag. With Shift that call is skipped, and Flag deletes the startup log note of a module in the
// catalogue. Both ways return true.
bool TLanguageTranslationToolForm::IncludeSystemFiles(bool Flag)
{
    if (!IsExtendedFunctionality()) {
        if (WriteStartupLogNote)
            WriteStartupLogNote();
        return true;
    }
    TNotePtr notePtr = -1;
    if (Flag && FindCatalogueModule(ModuleAbr, notePtr)) {
        const QString note = DLLNotes::NotePth(TPC, notePtr, StartupLogNote);
        if (QFileInfo::exists(note))
            WinSys::FileDelete(note, true);
    }
    return true;
}
