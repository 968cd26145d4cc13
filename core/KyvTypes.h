#pragma once
// The vocabulary every unit of the program shares: module families and
// contents, code pages and languages, command ids, window kinds, records of
// the hypertext parser and the notes editor, verse lists, the options record
// TOpt, and the program-wide state of the unit KyvTypes.
//
// Enumerations keep fixed ordinals: files, records and desktops store them as
// one byte, so a value marked reserved keeps its number and the ones after it
// are never renumbered.
#include "core/SetOf.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QFile;
class QObject;

// ---------------------------------------------------------------- addressing

enum TNoteType : uint8_t {
    GRK = 0, // Greek lexicons
    HEB = 1, // Hebrew lexicons
    TPC = 2, // topics and books
    IMG = 3, // images
    NTS = 4, // notes, commentaries and note sets
    VSN = 5, // Bible versions
    MMP = 6,
    SMP = 7,
    WE = 8,
    DOC = 9,
    LAT = 10,
    PPC = 11,
    ADB = 12,
    ntReserved13 = 13,
    ntReserved14 = 14,
    ntUndefined = 15,
};
constexpr int TNoteTypeCount = 16;

// Index of a module inside its family in the catalogue, -1..65535; -1 = none.
using TNotePtr = int32_t;
constexpr TNotePtr TNotePtrNone = -1;
constexpr TNotePtr TNotePtrMax = 65535;
using TNotePtrs = QList<TNotePtr>;
using TAltVersion = QList<TNotePtr>;

// A Strong's number, -1..8853; -1 = none.
using TStrong = int16_t;

enum TModuleCode : uint8_t {
    mcBible = 0,
    mcNonStdBible = 1,
    mcGreek = 2,
    mcHebrew = 3,
    mcTopics = 4,
    mcBook = 5,
    mcNotes = 6,
    mcXrefs = 7,
    mcDictionary = 8,
    mcUndefined = 9,
    mcImages = 10,
    mcApocrypha = 11,
    mcControl = 12,
    mcReserved13 = 13,
    mcKoran = 14,
    mcMMPlayer = 15,
    mcSPlayer = 16,
    mcExplorer = 17,
    mcDocument = 18,
    mcLibraryIndex = 19,
    mcBibleText = 20,
    mcThemes = 21,
    mcNonStdBibleText = 22,
    mcApocryphaText = 23,
    mcKoranText = 24,
    mcLatin = 25,
    mcPocketPC = 26,
    mcAudioBible = 27,
    mcReserved28 = 28,
    mcLanguageTranslation = 29,
    mcDailyDevotional = 30,
    mcDailyDevotionalMorningEvening = 31,
    mcQuietTimeDiary = 32,
};
constexpr int TModuleCodeCount = 33;
using TModuleCodes = TSetOf<TModuleCode, TModuleCodeCount>;

enum TLanguageCode : uint8_t {
    lcEnglish = 0,
    lcDutch = 1,
    lcGerman = 2,
    lcFrench = 3,
    lcItalian = 4,
    lcSpanish = 5,
    lcPortuguese = 6,
    lcRussian = 7,
    lcSpecial = 8,
    lcUkraine = 9,
    lcRomanian = 10,
    lcAfrikaans = 11,
    lcDanish = 12,
    lcSwedish = 13,
    lcPolish = 14,
    lcKYVGreek = 15, // the program's own transliterated Greek
    lcGreek = 16,
    lcHebrew = 17,
    lcArabic = 18,
    lcThai = 19,
    lcChinese = 20,
    lcJapanese = 21,
    lcKorean = 22,
    lcUndefined = 23,
};
constexpr int TLanguageCodeCount = 24;

enum TCodePage : uint8_t {
    CDPG_English = 0,
    CDPG_Arabic = 1,
    CDPG_Russian_NotUsed = 2,
    CDPG_Chinese = 3,
    CDPG_Greek = 4,
    CDPG_Hebrew = 5,
    CDPG_Viet_NotUsed = 6,
    CDPG_Special = 7,
    CDPG_Apocrypha = 8,
    CDPG_NonStandard = 9,
    CDPG_Korean = 10,
    CDPG_Thai = 11,
    CDPG_Koran = 12,
};
constexpr int TCodePageCount = 13;

using TFontCharSet = uint8_t;

// Cells of the frequent-word tables of compiled module files: a
// length-prefixed string of at most 9 one-byte characters (10 bytes on disk),
// or at most 18 UTF-16 characters (19 bytes on disk).
using THotTokenAnsi = QByteArray;
using THotTokenUnicode = QString;
constexpr int THotTokenAnsiMaxLength = 9;
constexpr int THotTokenAnsiSize = 10;
constexpr int THotTokenUnicodeMaxLength = 18;
constexpr int THotTokenUnicodeSize = 19;

// -------------------------------------------------------------- text display

enum TDataBaseOption : uint8_t { dbStrongs = 0, dbFootNotes = 1, dbVariants = 2, dbGrammarSymbols = 3 };
// Stored as bits 0..3 of one byte.
using TDataBaseOptions = TSetOf<TDataBaseOption, 4>;

enum TFormatType : uint8_t {
    fmText = 0,
    fmXref = 1,
    fmXrefStandard = 2,
    fmXrefLong = 3,
    fmNothing = 4,
    fmRawNothing = 5,
    fmTextAbbr = 6,
    fmXrefAbbr = 7,
    fmXrefStandardAbbr = 8,
    fmXrefLongAbbr = 9,
    fmChapterVerse = 10,
    fmTextClipboard = 11,
    fmChapterVerseClipboard = 12,
};

enum TTextBox : uint8_t {
    tbVerse = 0,
    tbNote = 1,
    tbNoteSearch = 2,
    tbClipBoard = 3,
    tbPrint = 4,
    tbVerseNoItalics = 5,
    tbNoteNoFootNotes = 6,
    tbNoteSearchNoFootNotes = 7,
    tbClipBoardNoItalics = 8,
    tbEditor = 9,
};

enum TVerseStyle : uint8_t { vsEnglish = 0, vsFrench = 1, vsGerman = 2 };

enum TScrollDirection : uint8_t { sdUndefined = 0, sdScrollUp = 1, sdScrollDown = 2, sdReload = 3, sdReinitialize = 4 };

struct TCaret {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t TokenControlPtr = 0;
};

// ------------------------------------------------------------------- windows

enum TChildType : uint8_t { ctXRF = 0, ctSCH = 1, ctVSN = 2, ctNTS = 3, ctIMG = 4 };

enum TWindowTypes : uint8_t {
    wcPassageWindow = 0,
    wcSearchWindow = 1,
    wcXrefsWindow = 2,
    wcBookWindow = 3,
    wcLexiconWindow = 4,
    wcNoteWindow = 5,
    wcEditorWindow = 6,
    wcFloatingWindow = 7,
    wcTab = 8,
    wcUnknown = 9,
    wcMarkup = 10,
};
constexpr int TWindowTypesCount = 11;

// A colour as the system stores it: 0x00BBGGRR.
using TColor = uint32_t;
using TColourTypes = std::array<TColor, TWindowTypesCount>;

enum TWinState : uint8_t {
    wsUndefined = 0,
    wsCascade = 1,
    wsHorizontal = 2,
    wsVertical = 3,
    wsVerticalHorizontal = 4,
    wsKyvStyle = 5, // the fixed four-pane layout
    wsSingleWindow = 6,
    wsCustomCascade = 7,
    wsDefault = 8,
};

enum TCustomCascadeCode : uint8_t {
    ccNone = 0,
    ccGrk = 1,
    ccHeb = 2,
    ccTpc = 3,
    ccNts = 4,
    ccVsn = 5,
    ccSch = 6,
    ccXrf = 7,
    ccDct = 8,
};

enum TDeskTopAction : uint8_t {
    dtLoad = 0,
    dtCreate = 1,
    dtDaily = 2,
    dtLock = 3,
    dtDelete = 4,
    dtRename = 5,
    dtSaveAs = 6,
    dtMerge = 7,
};

enum TDefaultDirectories : uint8_t {
    ddUDPath = 0,
    ddBackupRestore = 1,
    ddNoteImportExport = 2,
    ddEditText = 3,
    ddEditNote = 4,
};
constexpr int TDefaultDirectoriesCount = 5;

// Per-window pop-up lists of versions, notes, bookmarks and windows; the menu
// items belong to their menus.
using TPopMenus = QList<QObject *>;

// ------------------------------------------------------------------ commands

// The id of every main-window command, shared by the menu, the tool-bar
// buttons, the function keys, the help numbers and the desktop files.
enum TMenuItems : uint8_t {
    miUndefined = 0,
    mimnuFile = 1,
    miFileOpen,
    miFileOpenUserMaterial,
    miEditCurrentNote,
    miEditAnnotateVerse,
    miEditNote,
    miEditModule,
    miEditTextFile,
    miEditVerseList,
    miFileImport = 10,
    miImportModule,
    miImportVerseList,
    miFileExport,
    miExportModule,
    miExportVerseList,
    miExportVerses,
    miPrint,
    miPrintSetPrinterOptions,
    miFileExit,
    mimnuEdit = 20,
    miEditTools,
    miEditModuleCheck,
    miEditCompileModule,
    miEditConversionTools,
    miEditCut,
    miEditCopy,
    miEditPaste,
    mimnuSearch,
    miSearchForPhrase,
    miSearchForWord = 30,
    miSearchBookMark,
    mimnuView,
    miViewPassage,
    miViewVerseList,
    miViewNote,
    miViewDefinition,
    miViewLibrary,
    miViewTopic,
    miViewDevotionals,
    miViewDictionary = 40,
    miViewMaps,
    miViewNext,
    miViewPrevious,
    miViewBibleStories,
    miViewCrossReferences,
    miOptionsStrongs,
    miOptionsFootnotes,
    miOptionsVariants,
    miOptionsGrammarSymbols,
    miOptionsParagraphMode = 50,
    miOptionsFloatingWindowLookup,
    miOptionsFloatingWindowWordLookup,
    miViewApplyProjectorOptions,
    miViewMeditationAid,
    mimnuWindow,
    miWindowTileDefault,
    miWindowTileCascade,
    miWindowTileHorizontal,
    miWindowTileVertical,
    miWindowTileVerticalHorizontal = 60,
    miWindowTileKyvStyle,
    miWindowTileSingleWindow,
    miWindowTileCustomCascade,
    miWindowSynchroniseScrolling,
    miWindowOpenNewWindow,
    miWindowCloseAllWindows,
    miWindowArrangeIcons,
    miWindowResourcesMenu,
    miDeskTopLoad,
    mimnuTools = 70,
    miToolsUserMaterialTools,
    miToolsCustomise,
    miToolsCreateUserMaterial,
    miToolsCopyCDFilesToDisk,
    miToolsDeleteFilesFromDisk,
    miToolsModuleStatus,
    miToolsBackupKyv,
    miToolsRestoreKyv,
    miToolsGenerationControlFile,
    miToolsBackup = 80,
    miToolsRestore,
    miToolsAddSupplementaryMaterial,
    miReserved83 = 83,
    miToolsPDASync,
    miToolsDirectoryBackup,
    miToolsReconfigureSystem,
    miToolsDiagnostics,
    miToolsDiagnosticsTestPrinter,
    miToolsDiagnosticsTestMouse,
    miToolsDiagnosticsTestVGA = 90,
    miToolsDiagnosticsTestAudio,
    miToolsDiagnosticsTestCDRom,
    miToolsDiagnosticsWindowsResources,
    miToolsResetProgram,
    miToolsCalendar,
    miToolsAstroCalendar,
    miToolsLanguageConversion,
    miToolsLanguageTranslation,
    mimnuLibrary,
    miLibraryIndicies = 100,
    miLibrarySelectionPreferences,
    mimnuAudio,
    miAudioReadCurrentVerse,
    miAudioStartReadingFromCurrentVerse,
    mimnuHelp,
    miHelpGettingStartedTutorial,
    miHelpWhatisNew,
    miHelpVideos,
    miHelpTableOfContents,
    miHelpTechSupport = 110,
    miHelpWebSite,
    miReserved112 = 112,
    miHelpOrdering,
    miHelpSubmitErrorReport,
    miHelpCheckForUpdates,
    miHelpHallOfShame,
    miHelpAbout = 117,
    // A new command takes the next id here, above the last command, and its
    // row at the end of the command table (shell/MenuCommands.cpp). The two
    // button values below follow the commands: no file stores them as numbers.
    miHypertext, // a button that runs a hypertext link
    miUnknown,   // an obsolete command read from a saved tool bar
};
constexpr int TMenuItemsCount = miUnknown + 1;
// The subrange of the commands, mimnuFile..the last command, held in one byte.
using TMenuItemsSubSet = uint8_t;
constexpr TMenuItemsSubSet TMenuItemsSubSetLow = mimnuFile;
constexpr TMenuItemsSubSet TMenuItemsSubSetHigh = miHypertext - 1;

// One tool-bar button. The main window keeps a dynamic array of them.
struct TButtons {
    QObject *Button = nullptr; // the speed-button control; not owned by the record
    bool ButtonDeleteFlg = false;
    QString ButtonIconPath;
    int32_t ButtonIconSize = 0;
    TMenuItems ButtonMap = miUndefined;
    QString ButtonIcon;
    uint16_t ButtonShortCut = 0;
    QString ButtonHypertext; // the link run by buttons mapped to miHypertext
    QString ButtonHint;
};

// -------------------------------------------------------- hypertext, editing

enum TXrefType : uint8_t { xtUndefined = 0, xtPassage = 1, xtXrefs = 2 };

// Element 0 holds the number of verses n, elements 1..n the absolute verse
// numbers (a search result carries the query's word description after them).
using TVerseListArray = QList<int32_t>;

// Target of a hypertext link or of the word under the mouse.
struct THT {
    QString FloatingWindowAnalyticalGrammar;
    TNoteType FloatingNoteType = ntUndefined;
    TNotePtr FloatingNotePtr = TNotePtrNone;
    QString NoteLang;
    TNoteType NoteType = ntUndefined;
    int32_t NoteNmbr = 0;
    TNotePtr NotePtr = TNotePtrNone;
    TNoteType NoteImage = ntUndefined;
    QString NoteModifier;
    bool DefaultToWordLookUp = false;
    bool FootnoteMarker = false;
    bool OriginalLanguageText = false;
    bool GreekParsing = false;
    TXrefType XrefType = xtUndefined;
    TVerseListArray xrefs;
};

enum TEditType : uint8_t { etNoteSet = 0, etFile = 1 };

enum TEditorSource : uint8_t {
    esForm = 0,
    esDictionary = 1,
    esAccounting = 2,
    esBackup = 3,
    esVerseList = 4,
    esFormPost = 5,
    esEditor = 6,
};

// One notes-editor work space.
struct TWorkSpace {
    TEditType EditType = etNoteSet;
    int32_t NoteLine = 0;
    int32_t NoteChar = 0;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    int32_t NoteNmbr = 0;
    QString FileName;
    QString PositionString;
    TNotePtr AssociatedBibleVersion = TNotePtrNone;
    int32_t CaretY = 0;
    int32_t CaretX = 0;
    bool ChangeFlg = false;
    int32_t CopySelStart = 0;
    int32_t CopySelLength = 0;
    QString FormCaption;
    int32_t FirstLine = 0;
    int32_t FirstVisibleLine = 0;
    int32_t LastLine = 0;
    QStringList *Lines = nullptr; // owned by the editor
    QString MemoText;
    int32_t MemoSelStart = 0;
    int32_t MemoSelStartBegin = 0;
    int32_t MemoSelStartEnd = 0;
    int32_t MemoSelLength = 0;
    QString OriginalText;
    bool SearchAndOperator = false;
    bool SearchNotOperator = false;
    bool ReadOnly = false;
    bool RefreshBox = false;
    int32_t ScrollBarPosition = 0;
    int32_t TabIndex = 0;
    TNotePtr VersionId = TNotePtrNone;
};

struct TNoteFindResult {
    int32_t NoteNmbr = 0;
    int32_t NoteLineNo = 0;
    QString NoteLineText;
};
using TNoteFindResults = QList<TNoteFindResult>;

// A word replacement list: Fromword[i] is replaced by ToWord[i].
struct TReplaceList {
    bool Defined = false;
    QStringList Fromword;
    QStringList ToWord;
};

// --------------------------------------------------- verse lists and buffers

constexpr int TVerseListSize = 62205;
using TVerseList = std::array<int32_t, TVerseListSize>;
using TVerseListPtr = TVerseList *;

using TInt32DynArray = QList<int32_t>;
using TStringDynArray = QStringList;
using TFileNames = QStringList;
using TBufferArea = QByteArray;

constexpr int TBufferSize = 30721;    // read buffer of the backup code
constexpr int TBufferOutSize = 61441; // its output buffer
using TBuffer = std::array<uint8_t, TBufferSize>;
using TBufferOut = std::array<uint8_t, TBufferOutSize>;
using TBufptr = TBuffer *;

// --------------------------------------------------------- files and archives

// One entry of the open record-file table of the file layer.
struct TFileRec {
    QFile *Record_File = nullptr; // owned by the file layer's table
    uint32_t IOStat = 0;          // result of the last operation
    QString FilePath;
    int64_t FileSize = 0;
    bool FileSizeCheck = false; // check the size when the file is closed
};
using TFileCB = TFileRec *;

// One entry of a backup archive directory as the backup code keeps it.
struct TArchive {
    QString AName;
    int16_t AType = 0;
    int16_t ASubType = 0;
    int32_t ADateTime = 0;
    int32_t ASize = 0;
    bool ASource = false;
    bool ACompress = false;
};

// The packed archive entry of the backup code: CName bytes 0-3, CType 4-5,
// CDateTime 6-9, CSize 10-13, little-endian.
struct TCarchive {
    int32_t CName = 0;
    int16_t CType = 0;
    int32_t CDateTime = 0;
    int32_t CSize = 0;
};
constexpr int TCarchiveSize = 14;

// Packed, 256 bytes: CKey at byte 0, the title text in bytes 1-255.
struct TCArchiveTitleEx {
    uint8_t CKey = 0;
    QByteArray CTitle;
};
constexpr int TCArchiveTitleExSize = 256;

enum TBackupCompression : uint8_t { bcOn = 0, bcOff = 1, bcInternet = 2 };

// ------------------------------------------------------------------ printing

enum TPrinterOutput : uint8_t { poWindowsPrinter = 0, poClipboard = 1, poFile = 2 };

// ---------------------------------------------------------------- other types

enum TUserLevel : uint8_t { ulUser = 0, ulDeveloper = 1 };

// Operation on the engine's table of marked Strong's numbers.
enum TExegesisOpt : uint8_t { eoNextHebrew = 0, eoNextGreek = 1, eoClear = 2, eoMarkHebrew = 3, eoMarkGreek = 4 };

enum TFontStyle : uint8_t { fsBold = 0, fsItalic = 1, fsUnderline = 2, fsStrikeOut = 3 };
using TFontStyles = TSetOf<TFontStyle, 4>;
using TFontName = QString;

// ----------------------------------------------------------- typed constants

namespace KyvTypes {

// The picture files that image modules may hold.
extern const std::array<QString, 5> ImageFileExtensions;

// The nine paired markup codes, in the order that balance checks walk them.
extern const std::array<QString, 9> PairedMarkupCodes;

// Read with everything included.
inline constexpr TDataBaseOptions TDataBaseOptionsAll{dbStrongs, dbFootNotes, dbVariants, dbGrammarSymbols};

// The commands of the default tool bar, buttons 0..11.
extern const std::array<TMenuItems, 12> DefaultButtonMapTable;
// The command of default button Button; miUndefined above 11 (and below 0).
TMenuItems DefaultButtonMap(int Button);

inline const QPoint NullPoint{0, 0};

} // namespace KyvTypes

// The options record: one program-wide instance, KyvTypes::Opt. Font sizes
// that depend on the monitor are stored unscaled and read and written through
// the accessors, which apply the monitor scaling factor.
struct TOpt {
    QString Language = QStringLiteral("***");
    bool LanguageSelected = false;
    bool UseUSSpellingsFlg = false;
    TFontName StandardMenuFontName;
    TFontName StandardMenuFixedFont;
    TFontStyles StandardMenuFontStyle;
    int32_t FStandardMenuFontSize = 0;
    TFontName FontName;
    int32_t FFontSize = 0;
    TFontStyles FontStyle;
    TFontName FixedFontName;
    int32_t FFixedFontSize = 0;
    TFontName PrinterFontName;
    int32_t FPrinterFontSize = 0;
    int32_t PrinterFixedFontSize = 0;
    TFontStyles PrinterFontStyle;
    TFontName PrinterFixedFontName;
    bool PrintInColour = false;
    QStringList *PrinterModules = nullptr; // belongs to whoever assigned it
    int32_t LeftMargin = 0;
    int32_t TopMargin = 0;
    int32_t LineSize = 0;
    int32_t PageSize = 0;
    int32_t LineSpacing = 0;
    int32_t PrinterIndex = 0;
    QString PrinterForKYV;
    QString PrinterOutputFile;
    TPrinterOutput PrinterOutput = poWindowsPrinter;
    TFontName EditorFontName;
    int32_t FEditorFontSize = 0;
    TFontStyles EditorFontStyle;
    bool EditorAutoMemoryStickSave = false;
    int32_t EditorRightMargin = 0;
    int32_t EditorTabSize = 0;
    bool PreferencesWrapEditorText = false;
    int32_t FFloatingWindowFontSize = 0;
    int32_t FScalingFactor = 100; // percent; 100 = none
    TFontName PersonalNotesFontName;
    TColourTypes BackColor{};
    TColourTypes TextColor{};
    TColourTypes HighlightColor{};

    int32_t GetFontSize() const;
    void SetFontSize(int32_t Size);
    int32_t GetFixedFontSize() const;
    void SetFixedFontSize(int32_t Size);
    int32_t GetEditorFontSize() const;
    void SetEditorFontSize(int32_t Size);
    int32_t GetStandardMenuFontSize() const;
    void SetStandardMenuFontSize(int32_t Size);
    // In developer mode a stored size outside the menu-to-text range is
    // reported before the size is returned.
    int32_t GetFloatingWindowFontSize() const;
    void SetFloatingWindowFontSize(int32_t Size);
    int32_t GetPrinterFontSize() const;
    void SetPrinterFontSize(int32_t Size);
    void SetScalingFactor(int32_t Factor);

    // Step the stored size until the visible (scaled) size changes, so each
    // call moves what the user sees however coarse the scaling.
    void AddToFontSize(int32_t Delta);
    void AddToEditorFontSize(int32_t Delta);
};

// ---------------------------------------------------- program-wide state

namespace KyvTypes {

extern TOpt Opt;
extern QString VariableSystemFont;
extern QString FixedSystemFont;
// Font of module text per code page; filled by the main window when first shown.
extern std::array<QString, TCodePageCount> DefaultFontNames;

extern QString ProgramFileDate;
extern QString ProgramVersion;
extern int32_t NumericVersion;
extern QString ProductName;
extern TVerseListArray SearchVerseList;
extern TVerseListArray UserVerseList;
extern TNotePtr CurrentBibleVersion;
extern TAltVersion AlternateVersions;
extern TDataBaseOptions DataBaseOptions;
// The five data folders are set by the catalogue's start-up and end in "/".
extern QString SPPath; // set-up source folder
extern QString CDPath; // disc folder
extern QString HDPath; // program folder
extern QString SDPath; // shared data folder
extern QString UDPath; // user data folder
extern QString LocalPath;
extern QString LanguageBibleVersion;
extern bool ReconfigureOnShutDown;
extern QString UnsupportedModules;
extern int32_t PrintVerseLimit;
extern int32_t CopyVerseLimit;
extern int32_t CopyOptionsLimit;
// Belongs to the disc-option dialog and module discovery.
extern int32_t DiscoveryCounter;
extern bool DeveloperMarkerFlg;
extern bool MyComputerFlg;
extern bool HebrewComputerFlg;

// Start-up of the unit's state (before the catalogue starts).
void InitialKYVTypes();
// Developer-mode test from the marker files (after the catalogue set the folders).
void SetSystemPrivileges();
// Frees the unit's state; also used by tests to start again from scratch.
void FinalKYVTypes();

bool Userlevel(TUserLevel Level);
bool IsMyComputer();
bool IsHebrewComputer();
void ProgramExecName(QString &Name);
void ProgramRevisionCode(QString &Code);
void SetLocalPaths();
void SetDefaultUserLanguage(QString &Language);
// The interface language code for a Windows primary language id; "***" when unknown.
QString LanguageCodeForPrimaryLanguage(int PrimaryLanguageId);
// The number form of a version text: "6.95.00.03" gives 695000300.
int32_t NumericVersionOf(const QString &Version);

// The developer marker's file name, looked for in the folders of SetSystemPrivileges.
extern const QString DeveloperMarkerFileName;
// The fixed developer folder of the developer's own machine.
extern const QString DeveloperFolder;

// Fonts.
void SetDefaultFonts(uint32_t Monitor);
// The four sizes of the default-font table for a screen width:
// text and fixed, editor, menu.
struct TDefaultFontSizes {
    int32_t Text;
    int32_t Editor;
    int32_t Menu;
};
TDefaultFontSizes DefaultFontSizesForScreenWidth(int ScreenWidth);
QString GetSpecialGreekFont();
QString GetSpecialHebrewFont();
QString GreekFont();
QString HebrewFont();
void CheckFontSize(int Kind, int Size);
void SetDefaultWindowFontSize();
// An empty debugging hook; many routines call it at points of interest.
bool BreakPoint();

} // namespace KyvTypes
