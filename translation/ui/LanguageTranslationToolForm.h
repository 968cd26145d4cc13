#pragma once
// The translator's workbench (unit LanguageTranslationTool): one modeless
// window of six tabs over a language translation module. A translator picks
// a module on File Functions and works through its items on Translate; a
// publisher prepares and reassembles material on the other tabs. Opened
// from the main window's menu it starts in create mode on the "Create
// Language Module and Desktop" tab; opened without an owner (the tool-bar
// button) it starts on File Functions.
//
// The commands of the tabs belong to the units that build them; until they
// connect here their buttons stay disabled.
#include "notes/MemoChkPt.h"
#include "translation/LanguageTranslationToolState.h"

#include <QFont>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QTableWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace LanguageTranslationTool {
// Width of Text in pixels in Font.
int TextLineSize(const QFont &Font, const QString &Text);
// The first size from Size down to 1 at which Text is narrower than Width;
// Size when none is.
int AutoSizeFontSize(QFont Font, const QString &Text, int Width, int Size);
} // namespace LanguageTranslationTool

class TLanguageTranslationToolForm : public QWidget, public TLanguageTranslationToolState {
    Q_OBJECT

public:
    // Owner is the main window when the menu opens the workbench, null
    // otherwise.
    explicit TLanguageTranslationToolForm(QWidget *Owner);
    ~TLanguageTranslationToolForm() override;

    // The open workbench, null when none.
    static TLanguageTranslationToolForm *Instance();

    // ---- the tabs, by the names the commands use
    QTabWidget *PageControl = nullptr;
    QWidget *TabFileFunctions = nullptr;
    QWidget *TabTranslate = nullptr;
    QWidget *TabOtherFunctions = nullptr;
    QWidget *TabPublisherFunctions = nullptr;
    QWidget *TabGoogleTranslate = nullptr;
    QWidget *TabCreateLanguageModule = nullptr;

    // File Functions
    QGroupBox *ModuleToTranslateGroup = nullptr;
    QComboBox *ModuleToTranslate = nullptr;
    QGroupBox *MemoryStickGroup = nullptr;
    QPushButton *CmdMemoryStickBrowse = nullptr;
    QLabel *ImportExportFileNameLab = nullptr;
    QLineEdit *ImportExportFileName = nullptr;
    QLabel *BackupRestoreFileNameLab = nullptr;
    QLineEdit *BackupRestoreFileName = nullptr;
    QGroupBox *ExportChangesGroup = nullptr;
    QLabel *SelectFromDateLab = nullptr;
    QPushButton *CmdExport = nullptr;
    QPushButton *CmdImport = nullptr;
    QGroupBox *BackupRestoreGroup = nullptr;
    QPushButton *CmdBackup = nullptr;
    QPushButton *CmdRestore = nullptr;
    QPushButton *CmdHelp = nullptr;
    QPushButton *CmdOK = nullptr;
    QLineEdit *MemoryStickDirectory = nullptr;
    QLineEdit *SelectFromDateEdit = nullptr;
    QPushButton *CmdExit = nullptr;
    // Translate
    QLabel *EnglishTextLab = nullptr;
    QPlainTextEdit *EnglishText = nullptr;
    QLabel *TranslatedTextLab = nullptr;
    QPlainTextEdit *TranslatedText = nullptr;
    QLabel *StatusField = nullptr;
    QPushButton *CmdNext = nullptr;
    QPushButton *CmdPrevious = nullptr;
    QPushButton *CmdFormat = nullptr;
    QPushButton *CmdDelete = nullptr;
    QPushButton *CmdUnicode = nullptr;
    QPushButton *CmdUndo = nullptr;
    QPushButton *CmdEdit = nullptr;
    QPushButton *CmdFindNext = nullptr;
    QPushButton *CmdPlus = nullptr;
    QPushButton *CmdMinus = nullptr;
    QWidget *UnicodePanel = nullptr;
    QTableWidget *UnicodeCharacters = nullptr;
    // Other Functions
    QGroupBox *UtilityFunctionsGroup = nullptr;
    QGroupBox *ClipboardGroup = nullptr;
    QGroupBox *GoToGroup = nullptr;
    QGroupBox *BiblePassageGroup = nullptr;
    QWidget *BiblePassagePanel = nullptr;
    QPlainTextEdit *BiblePassage = nullptr;
    QComboBox *GoToItem = nullptr;
    QComboBox *SearchText = nullptr;
    QPushButton *CmdGoToItem = nullptr;
    QPushButton *CmdFindText = nullptr;
    QCheckBox *CmdSmartMouseMove = nullptr;
    QPushButton *CmdResetForm = nullptr;
    // Publisher Functions
    QGroupBox *WorkingDirectoryGroup = nullptr;
    QLineEdit *WorkingDirectory = nullptr;
    QPushButton *CmdWorkingDirectoryBrowse = nullptr;
    QGroupBox *PublisherFunctionsGroup = nullptr;
    QLabel *EnglishWordLimitLab = nullptr;
    QLineEdit *CmdEnglishWordLimit = nullptr;
    QListWidget *CmdHTMLPrepareOptions = nullptr;
    QPushButton *CmdHTMLPrepareWebArticles = nullptr;
    QPushButton *CmdHTMLPrepare = nullptr;
    QPushButton *CmdHTMLAssemble = nullptr;
    QPushButton *CmdHTMLCreate = nullptr;
    QLabel *LogFileLab = nullptr;
    QListWidget *LogList = nullptr;
    // Google Translate
    QLabel *FilesToTranslateLab = nullptr;
    QListWidget *EnglishFiles = nullptr;
    QPlainTextEdit *TranslatedFile = nullptr;
    QPushButton *CmdUpdate = nullptr;
    QComboBox *PrototypeModule = nullptr;
    QLineEdit *LanguagePath = nullptr;
    // The new module's language: an abbreviation or an English name.
    QComboBox *LanguageModuleLanguage = nullptr;
    QPushButton *CmdLanguagePathBrowse = nullptr;
    // The Create Language Module tab's fields.
    QLineEdit *LanguageModuleName = nullptr;
    QLineEdit *LanguageModuleTitle = nullptr;
    QLineEdit *LanguageModulePath = nullptr;
    QLineEdit *LanguageModuleBible = nullptr;
    QPushButton *CmdNewModuleCreate = nullptr;
    QPushButton *CmdCheckIndex = nullptr;

    // ---- the file functions, Check Index and module creation
    // (LanguageTranslationToolFormFiles.cpp)
    void ConnectFileFunctions();
    void EnableDisableImportExport(bool Enable);
    void CmdBrowseMemoryStickDirectoryClick();
    void MemoryStickDirectoryChange();
    bool CmdExportClick();
    bool CmdImportClick();
    void CmdBackupClick();
    void CmdRestoreClick();
    void CmdCheckClick();
    void LanguageModulePrototypeClick();
    bool CmdNewModuleCreateClick();
    // The questions of the file functions and of the creation; tests script
    // them.
    std::function<bool(const QString &Caption, const QString &Text)> AskOkCancel;
    std::function<bool(const QString &Text)> AskYesNo;
    QTimer *BackupReminderTimer = nullptr;

    // ---- state of the form
    QString FormCaption;
    bool WindowMaximized = false;
    int ScalingFactor = 100;
    QString EnglishHTMLFile;
    QString TargetLanguage;
    Qt::KeyboardModifiers KeyShift;
    // The item shown on the Translate tab; -1 when none is loaded.
    int LoadedItemNmbr() const;
    void SetLoadedItemNmbr(int ItemNmbr);

    // ---- steps other units call
    void FormCreateInitialModuleSelection();
    // The tab rule after a publisher command: false on Publisher Functions.
    bool FormTabChange(QWidget *Sheet);
    // The hourly reminder's tick; its first tick only arms the reminder.
    void BackupReminderTick();
    // Flushes the notes and asks for a break when the translation holds
    // unsaved edits.
    void BackupReminder() override;
    // Forgets the progress, deletes note 4 and closes (Other Functions).
    void CmdResetFormClick();
    void UndoChanges();
    // Saves the log list as "Log<n>.Txt" in the working folder.
    bool SaveLogFile();
    QString LogFileName() const;

    // Saves the item on the Translate tab; false keeps the form open.
    std::function<bool(const QString &Operation)> SaveCurrentItem;
    // The main window is closing: the workbench closes first, saving its
    // item and progress while the module's notes and the item index still
    // exist. False when it stays open (the save failed, or the translator
    // chose to back up first).
    bool CloseBeforeShutDown();

    // ---- module choice and publisher functions
    void CmdModuleToTranslateClick();
    void EnableDisableFileFunctions(bool Enable);
    void EnableDisablePublisherFunctions();
    void CmdHTMLPrepareOptionsClickCheck();
    void CmdEnglishWordLimitChange();
    bool IsClosedCaptionFiles() const;
    int GoogleTranslateInitial();
    void EnglishFilesToTranslateClick();
    bool IncludeSystemFiles(bool Flag);
    bool IsExtendedFunctionality() const;
    void SetExtendedFuntionalityCaption();

    // ---- layout and fonts
    void FormResizeRtn(int Factor);
    // Fonts by kind of control: captions shrink to fit their controls,
    // lists and edits take the menu size and the program's colours.
    void FormCreateSetDefaultFontSize(int TextSize, int MenuSize);
    bool WindowMaximizeRestore();
    void SetEditorBounds();
    int GetLanguageTranslationLineSize();
    void CmdUnicodeClick();
    void UnicodeCharactersSelectCell(int Column, int Row);
    void ChangeTextSize(int Delta);

    // ---- the memos, as the item routines see them
    QString EnglishMemo() const override;
    QString TranslatedMemo() const override;
    void SetEnglishMemo(const QString &Text) override;
    void SetTranslatedMemo(const QString &Text) override;
    QString GoToItemText() const override;
    void SetGoToItemText(const QString &Text) override;
    // Rewrites note 8 from the start-up log on close.
    std::function<void()> WriteStartupLogNote;

    // ---- Other Functions: look-up, search, copy, module notes; Update
    // (LanguageTranslationToolFormOther.cpp)
    QComboBox *PassageText = nullptr;
    QComboBox *BibleSearchText = nullptr;
    QLineEdit *ItemStartRange = nullptr;
    QLineEdit *ItemEndRange = nullptr;
    QCheckBox *IncludeEnglishText = nullptr;
    void ConnectOtherFunctions();
    void CmdLookUpClick();
    void CmdSearchClick();
    void CmdCopyToClipboardClick();
    // Opens a note of the module (of "Tools" when ToolsModule) in the basic
    // note editor and hides the workbench until the editor closes.
    void OpenModuleNote(int NoteNmbr, bool ToolsModule = false);
    void CmdEditorClick();
    void CmdUpdateClick();
    // The main window's editor geometry, kept scaled for the monitor, and
    // put back unscaled.
    void EditorSaveState();
    void EditorRestoreState();

protected:
    void closeEvent(QCloseEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void ShowStatus(const QString &Text) override;
    void BusyCursor(bool Busy) override;
    void SetDefaultFileNames() override;
    bool IsShiftHeld() const override;
    void HideCharacterGrid() override;
    void SmartMouseClear() override;
    void TranslatedMemoShown() override;
    TCheckPoint MemoCheckPoint() const override;
    void RestoreCheckPoint(const TCheckPoint &Entry) override;
    void HighLightTranslated(const QString &Text) override;
    void ShowTranslateTab() override;
    void NavigationChanged() override;
    void FormResetControls() override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    // The workbench was the active window when a modal box or dialog
    // blocked it: it comes back to the front when the box closes.
    bool ActiveWhenBlocked = false;
    // Closing ahead of the program's shut-down: a note editor still open is
    // closed by the shut-down, and its close no longer brings the workbench
    // back.
    bool ClosingForShutDown = false;
    void BuildTabs();
    QWidget *BuildFileFunctions();
    QWidget *BuildTranslate();
    QWidget *BuildOtherFunctions();
    QWidget *BuildPublisherFunctions();
    QWidget *BuildGoogleTranslate();
    QWidget *BuildCreateLanguageModule();
    void FormCreate();
    void FillPrototypeModules();
    void PageChanged(int Index);
    void EditorClosed();
    bool CanClose();
    void WatchKeys(QWidget *Widget);
    void BrowseWorkingDirectory();
    void BrowseLanguagePath();
    void LayoutForm();
    void ConnectTranslate();
    void ConnectPublisher();
    void BuildUnicodePanel(QWidget *Page);
    QSize PageSize() const;
    void LayoutTranslate();
    // The status line's text in the largest menu size that fits the line as
    // it is laid out now.
    void FitStatusFont();
    void KeepToCreateModeTab();
    void LayoutPublisher();
    void LayoutGoogleTranslate();
    void LayoutFileFunctions();
    void LayoutOtherFunctions();
    bool TranslatedMemoEvent(QEvent *Event);
    void PublisherCommand(const std::function<void()> &Work);

    TStringList LogLines;
    int PreviousPage = 0;
};
