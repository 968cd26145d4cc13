#pragma once
// TCustomise (unit Customise): the user's preferences on six pages,
// Preferences, ToolBar, Printer, Fonts, Colours and Editor. Each page is read
// from where its settings live (the options record, the user configuration
// and its [Registry] section, the main window's fields) when the dialog
// opens, and written back when the user leaves the page; OK writes the page
// it is on. Printers, the request server and the spelling dictionaries are
// reached through hooks (shell/ui/ShellUiHooks.h), so tests give the dialog
// printers of their own.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/ui/PageControlForm.h"
#include "shell/ui/ShellUiHooks.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QWidget;
class TMdiForm;

enum TCustomTabId { ctUndefined = -1, ctPreferences = 0, ctToolBar, ctPrinter, ctFonts, ctColours, ctEditor };

namespace Customise {

// The largest scale factor offered for a work area of Width x Height.
int MaximumScaleFactor(int Width, int Height);
// The same for the desktop's work area.
int MaximumScaleFactor();

// The [Registry] key that lets the request server listen beyond loopback.
inline const QString SocketsAllowNetworkKey = QStringLiteral("SocketsAllowNetwork");

} // namespace Customise

class TCustomise : public TPageControlForm {
    Q_OBJECT

public:
    explicit TCustomise(TMdiForm &Frame, QWidget *parent = nullptr);
    ~TCustomise() override;

    // Shows the page and makes it the current one.
    void FormInit(TCustomTabId TabId);

    void ApplyPreferences();
    void ApplyToolBar();
    void ApplyPrinter();
    // True when a font was chosen.
    bool ApplyFonts();
    void ApplyColours();
    void ApplyEditor();
    void SetDefaultsForScreenReader(bool On);
    static QString GetDefaultPrinter();

    void PageControlChange(int Index);
    void CmdOKClick();
    void CmdExitClick();
    void CmdHelpClick();
    void CmdFontsSelectClick();
    void CmdDefaultFontsClick();
    void CmdPOEnglishDefaultClick();
    void CmdPOMetricDefaultClick();
    // The three colour dialogs: 0 text, 1 highlight, 2 background.
    void CmdColourClick(int Which);
    void CmdColourDefaultsClick();
    void CmdApplyToAllClick();
    void CmdSetDefaultsForAllWindowsClick();

    // Shows the dialog modally and frees it (VB::ShowForm); tests answer it.
    static std::function<void(TCustomise *Dialog)> &ShowModal();

    bool ChangeFlg = false;
    // No system dictionary was chosen yet and the list proposes its first:
    // OK takes it, whichever page was shown last.
    bool EditorChoicePending = false;
    TCustomTabId CustomTabId = ctUndefined;
    bool ShutDownProgramFlg = false;
    bool InEvent = false;
    bool ScreenReaderMode = false;
    bool SetupFlg = false;
    TColourTypes BackgroundColour{}, HighLightColour{}, TextColour{};
    TWindowTypes WindowType = wcPassageWindow;

    QTabWidget *PageControl = nullptr;
    // Preferences
    QCheckBox *PreferencesMenuCaptions = nullptr, *PreferencesMenuBookNames = nullptr,
              *PreferencesScreenReader = nullptr, *PreferencesMultiLineTabs = nullptr,
              *PreferencesWordWrap = nullptr, *PreferencesAutomaticPasteIntoWordProcessor = nullptr,
              *PreferencesSockets = nullptr, *PreferencesSocketsAllowNetwork = nullptr,
              *PreferencesSandBoxSupport = nullptr, *PreferencesScanForKyvCD = nullptr,
              *PreferencesScanForAudioCD = nullptr, *PreferencesShowHints = nullptr,
              *PreferencesReverseHebrewText = nullptr, *PreferencesDoubleClick = nullptr,
              *PreferencesUseUSSpellings = nullptr, *PreferencesLegacyWindowsMdiApplicationModel = nullptr;
    // ToolBar
    QCheckBox *PreferencesToolBar = nullptr, *PreferencesWindowToolBar = nullptr, *PreferencesIconToolBar = nullptr,
              *PreferencesDefaultToolBar = nullptr, *PreferencesStatusLine = nullptr,
              *PreferencesWindowShowTabs = nullptr, *PreferencesToolBarTouchScreen = nullptr;
    QWidget *ToolBarIcons = nullptr;
    QRadioButton *PreferencesSmallIcons = nullptr, *PreferencesMediumIcons = nullptr, *PreferencesLargeIcons = nullptr;
    QLabel *PreferencesScaleFactor = nullptr;
    QSpinBox *PreferencesScaleFactorSpin = nullptr;
    // Printer
    QSpinBox *POLineSizeValue = nullptr, *POPageSizeValue = nullptr, *POLeftMarginValue = nullptr,
             *POTopMarginValue = nullptr, *POLineSpacingValue = nullptr;
    QLabel *WindowsPrinterLabel = nullptr;
    QComboBox *WindowsPrinter = nullptr;
    QCheckBox *PrintInColour = nullptr;
    QPushButton *CmdPOEnglishDefault = nullptr, *CmdPOMetricDefault = nullptr;
    // Fonts
    QListWidget *FontObject = nullptr;
    QPushButton *CmdFontsSelect = nullptr, *CmdDefaultFonts = nullptr;
    // Colours
    QListWidget *ColourObject = nullptr;
    QLabel *SampleNormalText = nullptr, *SampleHighLightText = nullptr;
    QPushButton *CmdText = nullptr, *CmdHighLight = nullptr, *CmdBackground = nullptr, *CmdDefaults = nullptr,
                *CmdApplyToAll = nullptr, *CmdSetDefaultsForAllWindows = nullptr;
    // Editor
    QCheckBox *PreferencesSmartMouseMove = nullptr, *PreferencesWrapEditorText = nullptr,
              *PreferencesEnglishGrammarCheck = nullptr, *PreferencesAutoMemoryStickSave = nullptr;
    QRadioButton *PreferencesEnglishVerseStyle = nullptr, *PreferencesFrenchVerseStyle = nullptr,
                 *PreferencesGermanVerseStyle = nullptr;
    QSpinBox *EditorTabSizeValue = nullptr;
    QLabel *EditorSystemSpellingDictionaryLabel = nullptr, *EditorUserSpellingDictionaryLabel = nullptr;
    QListWidget *EditorSystemSpellingDictionary = nullptr;
    QComboBox *EditorUserSpellingDictionary = nullptr;

    QPushButton *CmdOK = nullptr, *CmdExit = nullptr, *CmdHelp = nullptr;
    QTimer *BringToFrontTimer = nullptr;

private:
    void BuildPreferencesPage(QWidget *Page);
    void BuildToolBarPage(QWidget *Page);
    void BuildPrinterPage(QWidget *Page);
    void BuildFontsPage(QWidget *Page);
    void BuildColoursPage(QWidget *Page);
    void BuildEditorPage(QWidget *Page);
    void FillPreferences();
    void FillToolBar();
    void FillPrinter();
    void FillFonts();
    void FillColours();
    void FillEditor();
    void ApplyPage(TCustomTabId Page);
    void NoteShownValues();
    void DrawSamples();
    void Changed() { ChangeFlg = true; }
    void WatchChanges(QWidget *Page);

    TMdiForm &frame_;
    int shownPage_ = 0;
};
