#pragma once
// The program-wide state that the main window holds for every subsystem,
// beside what core already reads through TMainForm: life-cycle flags of the
// start-up, frame geometry, tool bar and menu tables, search, dictionary,
// editor, copy and print settings, tool paths. A plain class, so that the
// rules that use it are tested without a window; TMdiForm (shell/ui/Quorvel)
// is this state, TMainForm and the widgets.
#include "core/KyvTypes.h"
#include "core/WinSysMessages.h"
#include "shell/MenuCommands.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class TMdiFormState {
public:
    TMdiFormState();
    virtual ~TMdiFormState() = default;

    // ---- life cycle and start-up
    bool ApplicationCloseMessage = false;
    bool AbortInstallation = false;
    bool RejectFlg = false;
    int32_t RunNumber = 0;
    bool InterMachineCommunicationSupport = false;
    bool OpenAssociatedResources = false;

    // ---- frame geometry
    int32_t FormTop = 0;
    int32_t FormLeft = 0;
    int32_t WindowLeft = 0;
    int32_t WindowTop = 0;
    int32_t WindowWidth = 0;
    int32_t WindowHeight = 0;
    bool EditorWindowMaximized = false;
    WinSys::TWindow PreviousWindow{};

    // ---- window arrangement
    bool SaveWindowFlg = false;
    bool DoubleClickFlg = false;
    int32_t WindowCount = 0;

    // ---- tool bar and menus
    QList<TButtons> Buttons;
    // The hidden shortcut item of each extra button: its tag is the button's
    // index, its shortcut the button's.
    struct TButtonShortCutItem {
        int32_t Tag = 0;
        uint16_t ShortCut = 0;
    };
    QList<TButtonShortCutItem> ButtonShortCutItems;
    int32_t MaxButtonsRows = 2;
    int32_t MaxButtonsPerRow = 6;
    int32_t IconSize = 32;
    bool ShowToolBarFlg = true;
    bool ShowStatusLine = false;
    // Index into the display titles of each command 1..CommandCount (entry 0 unused); -1 for none.
    std::array<int32_t, MenuCommands::CommandCount + 1> MapMenuToDisplayTitles{};
    // The display titles and the command each belongs to, in caption order.
    QStringList DisplayTitles;
    QList<TMenuItems> MapDisplayTitlesToMenu;
    // The commands' captions from the message file (entry 0 unused).
    std::array<QString, MenuCommands::CommandCount + 1> MenuCaptionTexts;
    TFormatType MenuCaptions = fmXref;
    TFormatType MenuBookNames = fmXrefLong;
    QString ToolsPDASyncCaption;
    bool PowerUser = false;

    // ---- search
    QString search_range;
    QString DisplaySearchRange;
    bool SearchForWords = false;
    bool SearchUserVerseList = false;
    bool SearchShowBiblesOnly = true;
    int32_t SearchLow = 0;
    int32_t SearchHigh = 0;
    bool MultiDataBaseSearch = false;
    bool ShowAlternateVersions = true;
    QString ReplaceString;
    bool EditorSearchOT = false;
    bool EditorSearchNT = false;
    QString VerseListTitle;

    // ---- dictionary look-up handed to the dictionary window
    TNoteType DictionaryNoteType = ntUndefined;
    TNotePtr DictionaryNotePtr = TNotePtrNone;
    int32_t DictionaryNoteNmbr = 0;
    int32_t DictionaryTopIndex = 0;
    int32_t DictionaryItemIndex = 0;
    int32_t DictionaryLibraryNodeId = 0;

    // ---- editor and text options
    int32_t EditorTop = 0;
    int32_t EditorLeft = 0;
    int32_t EditorWidth = 0;
    int32_t EditorHeight = 0;
    bool SmartMouseMoveFlg = false;
    int32_t AutoFormatVerseStyleToEnglish = 0;
    bool PreferencesEnglishGrammarCheck = false;
    bool IgnoreNumbersFilenamesInternetAddresses = false;
    bool ReverseHebrewTextFlg = false;
    bool ShowTextModulesOnlyFlg = false;
    bool ShowFormOptionsFlg = false;

    // ---- copy and print
    bool CopyRTFMode = true;
    bool CopyIncludeVerseNumbers = false;
    bool CopyUserVerseList = false;
    bool CopyAlternateVersion = false;
    // Off until the user turns it on: paste keys go to another program.
    bool AutomaticPasteIntoWordProcessor = false;
    bool PrintDoubleSpaced = false;
    bool PrintTwoColumns = false;
    int32_t PrintNumberOfCopies = 1;

    // ---- tools, paths and other subsystems' settings
    QString SourcePath, DestinationPath, WorkingPath, ControlPath, ControlParm;
    QString AstroCalendarSettings;
    std::array<QString, 11> select_paths; // 1..10
    QString DailyDesktopName;
    TNotePtr MapNotePtr = TNotePtrNone;
    int32_t MapNoteNmbr = 0;

    // Fills the caption tables from the lines of the caption message (its
    // first line already skipped). False when the lines ran out before the
    // last command: the commands after the last line keep their captions.
    bool LoadMenuTitles(const QStringList &Lines);
    // The twelve function-key buttons 0..11 with the default commands.
    void CreateFunctionKeyButtons();
};
