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

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;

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

    QComboBox *ModuleToTranslate = nullptr;
    QPushButton *CmdOK = nullptr;
    QLineEdit *MemoryStickDirectory = nullptr;
    QLineEdit *SelectFromDateEdit = nullptr;
    QPushButton *CmdExit = nullptr;
    QPlainTextEdit *EnglishText = nullptr;
    QPlainTextEdit *TranslatedText = nullptr;
    QLabel *StatusField = nullptr;
    QPushButton *CmdResetForm = nullptr;
    QLineEdit *WorkingDirectory = nullptr;
    QPushButton *CmdWorkingDirectoryBrowse = nullptr;
    QListWidget *LogList = nullptr;
    QListWidget *EnglishFiles = nullptr;
    QComboBox *PrototypeModule = nullptr;
    QLineEdit *LanguagePath = nullptr;
    QPushButton *CmdLanguagePathBrowse = nullptr;
    QTimer *BackupReminderTimer = nullptr;

    // ---- state of the form
    QString FormCaption;
    QString TextToTranslate;
    TCheckPointMemo CheckPointMemo;
    bool WindowMaximized = false;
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
    void BackupReminder();
    // Forgets the progress, deletes note 4 and closes (Other Functions).
    void CmdResetFormClick();
    void UndoChanges();
    // Saves the log list as "Log<n>.Txt" in the working folder.
    bool SaveLogFile();
    QString LogFileName() const;

    // Saves the item on the Translate tab; false keeps the form open. The
    // item editor connects it.
    std::function<bool(const QString &Operation)> SaveCurrentItem;
    // Rewrites note 8 from the start-up log on close.
    std::function<void()> WriteStartupLogNote;

protected:
    void closeEvent(QCloseEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void ShowStatus(const QString &Text) override;
    void BusyCursor(bool Busy) override;

private:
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

    TStringList LogLines;
    int PreviousPage = 0;
};
