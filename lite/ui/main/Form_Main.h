#pragma once
// The reader's one main window: its creation sets up every unit and screen in
// a fixed order, refuses to run without the system dictionary module, and
// its close saves, closes and frees in order. Tabs, painters and commands
// come with the screens that own them; until then their steps are recorded
// stand-ins.
#include "lite/ui/text/TextBox.h"
#include "lite/ui/user/User.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QIcon;
class QCloseEvent;
class QLabel;
class QMenu;
class QTimer;
class QScrollBar;
class QToolButton;
class TCanvasPanel;
class TPaint;
class TSubTab;
class TTabControl;
namespace DbConfiguration {
class TDBConfiguration;
}

struct TResizeInfo {
    float Width = -1.0f;
    float Height = -1.0f;
};

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    void FormCreate();
    bool CheckForValidConfiguration();
    // The first exception that reaches the event loop: logged and shown with
    // the routine stack and history; later ones get the plain report.
    void ExceptionHandler(const QString &message);
    // Runs a step of the creation as an event handler runs: an exception ends
    // the step and goes to the exception handler, not to the program block.
    void RunUnderHandler(const std::function<void()> &work);
    bool IsEmptyWindow(TWindowId id) const;
    void PaintEmptyWindow();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void FreeMemory();
    // Runs the close sequence now (also when the window was never shown).
    void CloseForm();

    bool FormOpen = false;
    bool FormShutDown = false;
    bool FDoRefresh = false;
    bool MenuViewStrongsNumbers = false;
    bool MenuViewFootNotes = false;
    bool MenuViewAlternateReadings = false;
    TResizeInfo ResizeInfo;

    // The window and its tabs.
    QWidget *BasePanel = nullptr;
    QWidget *ToolBar = nullptr;
    QList<QToolButton *> ToolButtons; // the eleven, in toolbar order
    QStringList ToolHints;
    TTabControl *WndBaseTabControl = nullptr;
    std::array<TSubTab *, 9> WindowTabItems{};
    std::array<TTabControl *, 9> WindowTabControls{};
    QLabel *PanelCaption = nullptr;
    TCanvasPanel *Canvas = nullptr;
    QScrollBar *SmartScrollBar = nullptr;
    QWidget *SmartFunctions = nullptr;
    QLabel *SmartFunctionsLab = nullptr;
    std::array<int, 10> LastSubTabIndex{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    TWindowId CurrentMajorTab = wiVersions;
    QStringList WindowHints;
    int WindowCounter = 0;

    TWindowId FindCurrentWindow() const;
    bool IsControlPageWindow() const;
    TSubTab *FindTabItem(TWindowId id) const;
    TSubTab *FindCurrentTabItem() const { return FindTabItem(FindCurrentWindow()); }
    TPaint *FindPaintClass(TWindowId id) const;
    TPaint *FindCurrentPaintClass() const;
    QString FindModuleAbr(TWindowId id) const;
    QString FindCurrentModuleAbr() const { return FindModuleAbr(FindCurrentWindow()); }
    QString GetCommentaryModuleAbr() const;
    QString GetVersionModuleAbr() const;
    TWindow TabControlWindowInfo(TWindowId id);
    TCanvas *PrimaryCanvas() const;
    static QString WindowName(TWindowId id);
    // A toolbar button's picture (0..10, toolbar order); Turned gives it a quarter turn clockwise.
    static QIcon ToolButtonPicture(int button, bool turned);

    void ConfigureTabs(const QStringList &moduleAbrs);
    void SelectMajorTab(TWindowId id);
    void FitWindowTabCaptions();
    TPaint *SelectWindowsTabForModule(TWindowId id, const QString &moduleAbr, bool quiet = false);
    // The same, with a sub-tab made for a module of the catalogue that the
    // window has none for yet (a link, a look-up or a search may name any
    // module, not only the favourites).
    TPaint *SelectOrAddWindowsTabForModule(TWindowId id, const QString &moduleAbr);
    // Takes the sub-tabs of a module the catalogue left out (its files found
    // damaged) out of every window; a window that showed it shows its first
    // other sub-tab.
    void RemoveModuleSubTabs(const QString &moduleAbr);
    void SelectWindowsTab(int windowIndex);
    bool SetCaption(const QString &text);
    void CanvasRefresh();
    void SetCanvasDoRefresh(bool value);
    QString TabModules(TWindowId id) const;
    void FormMainInitialize();
    bool FormRescale();
    void FormRescaleOptimize();
    // The user picked a window tab or a sub-tab.
    void WndBaseTabControlChange();
    // The painter's scroll bar at the canvas's right edge: shown while the
    // pointer is over it and the text needs one; its release moves the text.
    void SmartScrollBarMouseEnter();
    // Canvas input: logged, then handed to the current painter. Presses and
    // releases in the scroll bar's strip, or while the bar is in use, are the
    // bar's; moving over the bottom panel or the strip opens that instead.
    bool CanvasKeyDown(int key, Qt::KeyboardModifiers shift);
    void CanvasMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void CanvasMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void CanvasMouseMove(Qt::KeyboardModifiers shift, float x, float y);
    // The bottom panel of extra functions: shown while the pointer is over it.
    void SmartFunctionsMouseEnter();
    void SmartFunctionsMouseLeave();
    void SmartScrollBarMouseLeave();
    void FitSmartScrollBar();
    void SmartScrollBarChange();
    bool SetScrollBarEnable(bool enabled);
    void SetScrollBarValue(float value);
    void SubTabChange(TWindowId id);

    // ---- Commands, keys, menus, hints and the dialog timer ----
    // The numbered toolbar commands (0 back, 1 passage, 2 library, 3 commentary,
    // 4 bookmark, 6 search, 9 forward, 10 history; other numbers do nothing).
    void ToolBar_ButtonClick(quint8 buttonNo);
    // The window's keys: Left and Right step, digits and window letters
    // are commands, the rest goes to the current painter. True when used.
    bool FormKeyDown(int key, QChar keyChar, Qt::KeyboardModifiers shift);
    bool FormMainHotKeys(QChar keyChar);
    // The previous (-1) or next (+1) item of the current window.
    void WndAdjustContents(int step);
    // The back and forward arrows point up and down in the entry-based windows.
    void ToolBarButtonRotate();
    void ConfigureContextMenus();
    void FormMainMenuInitialize();
    // Shows or hides Strong's numbers, footnotes and alternate readings together.
    void ToolBtnStrongsClick();
    // The current verse and its reference as plain text on the clipboard.
    void CopyVerseToClipBoard(bool append);
    void ToolBtnBookmarkClick();
    // The library dialog over the system library "KYVLib".
    void ToolBtnViewLibraryClick();
    // The search dialog over the word under the pointer; its Search runs the
    // request in the search window of its module (an empty result is reported
    // and steps back in the history).
    void ToolBarButtonSearch();
    void ToolBarButtonSearchCallback();
    // Shows the dialog of a TModalForm id without a completion, when it is free.
    void OpenDialog(int id);
    // The passage picker for the versions window or, with Commentary, the commentaries window.
    void OpenPassagePicker(bool commentary);

    QTimer *WndProcTimer = nullptr;
    QMenu *ContextMenu = nullptr;
    QAction *PopupContextMenuCopyToClipBoard = nullptr;
    QAction *PopupContextMenuAppendToClipBoard = nullptr;
    bool ContextMenuFlg = false;
    bool BackForwardRotated = false;
    // The menu items by name ("MenuViewPassage", ...), texts from the message file.
    QList<QAction *> MenuItems;
    QAction *MenuItem(const QString &name) const;

    // The creation steps run, each as "N routine", since the window was made.
    const QStringList &CreationLog() const { return creationLog_; }
    // For tests: runs before each creation step with its number.
    static void SetStepHook(std::function<void(int step)> hook);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildWindow();
    void PlaceFirstWindow();
    bool IsCanvasPointForPainter(float x, float y) const;
    void BuildCommands();
    void CreateSubTab(TTabControl *control, const QString &moduleAbr, TWindowId id, int noteType);
    void DeleteAllTabs();
    void EnableAllTabs(bool enabled);
    void ShowWindowPage(TWindowId id);
    std::array<QWidget *, 9> pages_{};
    // The search the search page showed when the dialog opened: a search
    // that finds nothing puts it back in the settings.
    std::optional<TUser::TShownSearch> shownSearch_;

    void Step(int number, const QString &routine, const std::function<void()> &work = {});

    QStringList creationLog_;
    bool destroyed_ = false;
    std::unique_ptr<DbConfiguration::TDBConfiguration> catalogue_;
};

namespace Form_Main {

extern TFormMain *FormMain;
// Set by the preferences dialog when the user resets everything: the close
// then does not save the user settings.
extern bool ResetRequested;

void Initialize();
void Finialize();
// Makes the toolbar's pictures available (once; later calls do nothing).
void LoadPictures();

// The application's exception event: set while the main window's handler is
// attached, empty afterwards.
using TExceptionEvent = std::function<void(const QString &message)>;
void SetExceptionEvent(TExceptionEvent event);
const TExceptionEvent &ExceptionEvent();

QString Caption();

} // namespace Form_Main
