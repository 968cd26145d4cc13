#pragma once
// Desktop files ("*.Usr" in the user's desktop folder, and the templates
// "Desktop.Idt" / "Desktop." + language in the program folder): the text form
// of a desktop and the record TDesktop that holds one.
//
// A desktop file is lines: "RunNumber=" first, "DeskTop=" second, then the
// global keys in a fixed order (with the "[KeyBoard Stack]" section after the
// tool-bar keys), then one "[MdiChild Form]" .. "[MdiChild End]" block per
// child window. ReadDesktop turns lines into a TDesktop and WriteDesktop a
// TDesktop into lines in the writer's order, so that a file read and written
// again is the same file. Module references stay names here: they are
// resolved against the catalogue when the desktop is applied (DesktopLoad),
// which lets a desktop be read, checked and rewritten without a catalogue.
//
// Rescaling to another screen happens while reading: the "ScreenWidth=" line
// fixes the factors from the saved and the current work area, and the
// geometry lines after it are scaled (lines before it are not).
//
// A damaged file (a required number that is none, an unknown window kind, a
// product that overflows) is reported with its line number and never throws;
// the caller keeps the file. Unknown keywords are collected, one message each.
#include "core/KyvTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TStringList;

namespace DesktopFile {

// ---- names and conversions shared with links and other subsystems

extern const std::array<QString, TNoteTypeCount> NoteTypeNames; // "ntGRK" .. "nt???"
QString NoteTypeToStr(TNoteType noteType);
// Index of the exact table name, else ntUndefined.
TNoteType StrToNoteType(const QString &name);
// The value after "=" of Line: a table name, or a legacy number (0..4 as
// they are, 5..7 versions, anything else ntUndefined).
TNoteType StrToNoteTypeInternal(const QString &line);
QString FormIdToStr(TChildType kind);
// The value after "=" of Line as a kind name or legacy number (3 ctIMG,
// 4 ctNTS, 5 ctVSN, 6 ctXRF, 7 ctSCH); nullopt for anything else.
std::optional<TChildType> StrToFormId(const QString &line);
// "Greek", "Hebrew" and "Topics" (ignoring case) become the modules that
// replaced them.
QString RemoveAliasNames(const QString &name);

// Element 0 (the count) and the other elements, blank-separated ("0" empty).
QString VerseListToStr(const TVerseListArray &list);
// Nullopt when a token is no number. The list holds the tokens present; an
// element 0 that claims more than follow is kept as written, so users of the
// list bound their loops by its size, never by element 0 alone.
std::optional<TVerseListArray> StrToVerseList(const QString &text);

// Eleven colours, "b.g.r" each, blank-separated.
QString EnvPutColours(const TColourTypes &colours);
// The colours of Text when it holds at least eleven (an empty one takes the
// one before it); nullopt otherwise or when one is no colour.
std::optional<QList<TColor>> EnvGetColours(const QString &text);

// The text through the first "=" (the whole line without one).
QString GetKeyWord(const QString &line);
// The text after the first "=" (empty without one).
QString GetModifier(const QString &line);
// The value after "=" as a decimal integer; nullopt when it is none.
std::optional<int32_t> EnvNumber(const QString &line);
bool IsKeywordDefined(const TStringList &lines, const QString &keyword);
bool IsKeywordDefined(const QStringList &lines, const QString &keyword);

// The prefixes of the keys older versions wrote; their lines are removed
// before a desktop is used.
extern const std::array<QString, 62> ObsoleteKeys;
// Removes the lines of obsolete keys; true when it removed any.
bool DeleteObsoleteItems(QStringList &lines);
// The first "BackgroundColour=", "HighlightColour=" and "TextColour=" line
// holding exactly ten colours gets the wcTab default of its list as ninth.
void FixDesktop(QStringList &lines);

// ---- the record

struct TScreenArea {
    int32_t Height = 0;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    bool operator==(const TScreenArea &) const = default;
};

// One tool-bar button as written: its command by menu-item name.
struct TDesktopButton {
    QString Key;
    QString ShortCut;
    QString Icon;
    QString Hypertext;
    QString Hint;
};

struct TDesktopCascade {
    TCustomCascadeCode Code = ccNone;
    int32_t Top = 0, Left = 0, Height = 0, Width = 0;
};

// One history entry of a window (module by name).
struct TDesktopTopic {
    QString Lang;
    TNoteType Type = ntUndefined;
    QString Ptr;
    int32_t Nmbr = 0;
    int32_t Line = 0;
    QString Caption;
    TChildType FormId = ctVSN;
    TVerseListArray VerseList{0};
    QString SearchText;
    int32_t IndexLow = 0, IndexHigh = 0, IndexPtr = 0;
    QStringList AltVersions;
};

struct TDesktopWindow {
    // The window that had the focus (not written: the writer's order says it).
    bool Active = false;
    TChildType FormId = ctNTS;
    QString NoteLang;
    TNoteType NoteType = ntUndefined;
    QString NotePtr;
    int32_t NoteNmbr = -1;
    bool TodaysReading = false; // "NoteNmbr=$"
    int32_t NoteLine = 0, NoteChar = 0;
    QString VersionId;
    int32_t ChildZOrder = -1;
    QStringList AltVersionIds;
    TNoteType NoteTypeImage = ntUndefined;
    QString NotePtrImage;
    bool ShowHint = true;
    TDataBaseOptions Options;
    bool WordWrap = true;
    bool SyncScroll = true;
    std::optional<int32_t> VertPosn; // ctNTS windows
    bool Maximized = false;
    int32_t Top = 0, Left = 0, Height = 0, Width = 0;
    int32_t NormalTop = 0, NormalLeft = 0, NormalHeight = 0, NormalWidth = 0;
    int32_t CallerZOrder = 0;
    int32_t FontSize = 0; // 0: none read, the options' text size applies
    bool Locked = false;
    bool ParagraphMode = false;
    bool TSKXrefs = false;
    QString VerseListTitle;
    int32_t SearchPtr = 0;
    QString SearchText;
    int32_t IndexPtr = 0;
    int32_t XrefVerseNo = 0;
    TVerseListArray VerseList{0};
    QList<TDesktopTopic> Topics; // oldest first
    bool HasVerseList() const { return !VerseList.isEmpty() && VerseList[0] > 0; }
};

constexpr int kDefaultDirectoryCount = 5;
constexpr int kDefaultNotesCount = 5;
constexpr int kSelectedTypes = 6; // note types 0..5

struct TDesktop {
    int32_t RunNumber = 0;
    QString Title;
    int32_t ClientOriginYNonMidFormAdjust = 0;
    bool MdiSyncFlg = false;
    bool PowerUser = false;
    bool Sockets = false;
    TWinState WinState = wsDefault;
    TScreenArea Screen;
    bool MainMaximized = false;
    int32_t MdiTop = 0, MdiLeft = 0, MdiWidth = 0, MdiHeight = 0;
    bool HasMdiWidth = false;
    int32_t DefaultHeight = 0;
    int32_t KyvStyleHeight = 0, KyvStyleWidth = 0, KyvStyleNoteWidth = 0;
    std::array<QString, kDefaultDirectoryCount> DefaultDirectories;
    QStringList WindowTabModules;
    bool MultiLineTabs = false, ReverseHebrewText = false;
    bool ShowHints = true, ShowToolBar = true, ShowWindowsToolBar = true, ShowStatusLine = true, WordWrap = true,
         AutomaticPasteIntoWordProcessor = true, FloatingWindowWordLookup = true;
    int32_t DictionaryWidth = 0;
    bool ShowTabs = true;
    bool CopyIncludeVerseNumbers = false;
    bool CopyRTFMode = true;
    bool NewWindowFlg = false, OpenAssociatedResources = false;
    int32_t IconSize = 32;
    bool IconSizeSet = false; // "InitializeToolBarInconSize=T"
    bool ProjectorMode = false;
    bool IconToolBar = false;
    bool SearchForWords = false, SearchShowBiblesOnly = false;
    QStringList SearchModules;
    bool ShowAlternateVersions = true;
    TVerseListArray UserVerseList{0};
    QList<TDesktopButton> Buttons;
    QStringList KeyEntries; // "KeyEntry=" lines of the input histories
    QString DefaultVersion;
    QStringList DefaultAltVersions;
    QString DefaultDictionary, DefaultLibrary;
    TDataBaseOptions DefaultOptions;
    bool DefaultParagraphMode = false, AdvancedShowPassageStyle = false;
    bool FloatingWindowLookup = true;
    QString SourcePath, DestinationPath, WorkingPath, ControlPath, ControlParm;
    bool UseUSSpellings = false;
    bool SmartMouseMove = true;
    TVerseStyle VerseStyle = vsEnglish;
    TFormatType MenuCaptions = fmXref;
    TFormatType MenuBookNames = fmXrefLong;
    bool IgnoreNumbersFilenamesInternetAddresses = true;
    TBackupCompression BackupCompression = bcOn;
    QString DefaultRange;
    TColourTypes TextColours{}, BackgroundColours{}, HighlightColours{};
    QList<TDesktopCascade> CustomCascades;
    bool EditorWrapEditorTextOff = false;
    bool EditorWindowMaximized = false;
    std::optional<bool> DoubleClick; // none read: switched on
    bool EditorEnglishGrammarCheck = false, EditorSearchOT = false, EditorSearchNT = false;
    QString AstroCalendarSettings;
    QString PersonalNotesFontName;
    QString SystemSpellingDictionary, UserSpellingDictionary;
    bool ShowTextModulesOnly = false;
    QString LanguageTranslateValues;
    QString VersesToClipboardSettings;
    std::array<QString, kDefaultNotesCount> DefaultNotes; // "-1": none
    int32_t EditorTop = 0, EditorLeft = 0, EditorWidth = 0, EditorHeight = 0;
    std::array<QStringList, kSelectedTypes> SelectedModules; // by note type
    bool ExplicitSelection = false; // a lexicon, topics or images line was read
    QStringList BookMarks;
    QList<TDesktopWindow> Windows;

    // Read only (never written): template and legacy lines.
    bool FirstTime = false;
    QString StandardFixedFont;
    QString DefaultDrivePath;

    // The defaults of every setting before a desktop is read.
    TDesktop();
};

// What reading needs to know of the running program.
struct TReadContext {
    TScreenArea CurrentScreen; // the work area now; an empty one never rescales
    // Every monitor's work area, the primary's first. A desktop goes back to
    // the monitor it was saved on when that is still there (a monitor whose
    // area holds the saved area's corner), else to the primary. Empty: to
    // CurrentScreen.
    QList<TScreenArea> Screens;
    bool MainWindowMaximized = false;
    bool MainWindowLoaded = true; // false: reading stops at "HighlightColour="
};

// The work area a desktop saved on Saved is placed on (see TReadContext).
TScreenArea PlacementScreen(const TScreenArea &Saved, const TReadContext &Context);

struct TReadResult {
    TDesktop Desktop;
    bool Damaged = false;
    int ErrorLine = 0; // 1-based line of the damage
    QString Error;
    // Lines no rule knows: each gives one message, reading goes on.
    struct TInvalid {
        int Line = 0;
        QString Text;
    };
    QList<TInvalid> Invalid;
    bool StoppedAtHighlight = false;
    int32_t ReSizeX = 100, ReSizeY = 100;
};

// The message text of an invalid line.
QString InvalidKeywordText(const QString &line);

// Reads lines (obsolete lines and ten-colour lists fixed first).
TReadResult ReadDesktop(QStringList lines, const TReadContext &context);
// The lines of Desktop in the writer's order. An active image window is one
// of Windows like the others: the caller orders them (DesktopLoad).
QStringList WriteDesktop(const TDesktop &desktop);
// The same lines in the steps a failed save names: 1 the global keys and
// input histories, 3 the windows before the active one, 4 the active window,
// 5 the windows after it (the image windows). Empty steps are left out.
struct TWriteStep {
    int Step = 0;
    QStringList Lines;
};
QList<TWriteStep> WriteDesktopSteps(const TDesktop &desktop);

// The run number of the first line ("RunNumber=" n from its eleventh
// character), or -1 when the lines are empty or it is no number.
int32_t RunNumberOf(const QStringList &lines);
// Replaces the first "RunNumber=" line; no such line, no change.
void EnvDeskTopSetRunNumber(QStringList &lines, int32_t runNumber);

// ---- files

// The lines of a desktop file (encoding found by the line-file layer), with
// comments of templates removed when StripComments; false when unreadable.
bool LoadDesktopLines(const QString &path, QStringList &lines, bool stripComments = false);
// Writes the lines through a temporary file renamed over Path: on failure
// the old file stays whole and the result is false.
bool SaveDesktopLines(const QString &path, const QStringList &lines);

} // namespace DesktopFile
