#pragma once
// Services that core code and the engine call in the folders above them.
// Each service is a named hook: until its owner installs its routine with
// Set(), the hook runs its stand-in, which for most services does nothing
// (a process that installs no owner: a test, a benchmark, a fuzz target).
// Every call is recorded under the routine's "Unit.Routine" name, so the
// start-up and shut-down orders can be checked.
//
// Call:     Services::BibleFil.InitialBibleCtl();
// Install:  Services::BibleFil.InitialBibleCtl.Set(&BibleFil::InitialBibleCtl);
#include "core/KyvTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

namespace Services {

// The names of the hooks called since the last ClearCalls(), oldest first.
// Kept to the most recent calls so a long run does not grow it without end.
// Only builds with assertions keep the record (the tests' tree); the shipped
// program records nothing.
const QStringList &Calls();
void ClearCalls();
#ifdef NDEBUG
inline void RecordCall(const char *) {}
#else
void RecordCall(const char *name);
#endif

class THookBase {
public:
    explicit THookBase(const char *name);
    virtual ~THookBase();
    THookBase(const THookBase &) = delete;
    THookBase &operator=(const THookBase &) = delete;
    const char *Name() const { return name_; }
    virtual void Reset() = 0;
    // True once a real routine (or a test double) replaced the stand-in.
    virtual bool IsInstalled() const = 0;

private:
    const char *name_;
};

template <typename Sig>
class THook;

template <typename R, typename... A>
class THook<R(A...)> : public THookBase {
public:
    using Fn = std::function<R(A...)>;
    explicit THook(const char *name, Fn standIn = {}) : THookBase(name), fn_(std::move(standIn)) {}

    R operator()(A... args) const
    {
        RecordCall(Name());
        if (fn_)
            return fn_(std::forward<A>(args)...);
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

    // Installs the real routine (or a test double). The stand-in is put
    // aside the first time: a hook never set (most of a short process's)
    // holds one routine, not two.
    void Set(Fn fn)
    {
        if (!standIn_)
            standIn_ = std::make_unique<Fn>(std::move(fn_));
        fn_ = std::move(fn);
    }
    // Back to the stand-in.
    void Reset() override
    {
        if (!standIn_)
            return;
        fn_ = std::move(*standIn_);
        standIn_.reset();
    }
    bool IsStandIn() const { return !standIn_; }
    bool IsInstalled() const override { return bool(standIn_); }
    // The stand-in itself, for a real routine that wraps it.
    const Fn &StandIn() const { return standIn_ ? *standIn_ : fn_; }

private:
    Fn fn_;                         // what a call runs
    std::unique_ptr<Fn> standIn_;   // the stand-in while another routine is set
};

// Every hook back to its stand-in (for tests).
void ResetAll();

// One registered hook as the registry sees it now.
struct THookState {
    QString Name;
    bool Installed = false;
};
// Every hook that exists now (the program-wide ones and those of objects
// alive at this moment), ordered by name; a name shared by several hooks
// appears once for each.
QList<THookState> HookStates();
// The registry as log lines, one a hook: "Hook <name> installed" or
// "Hook <name> stand-in", then a closing line with the three counts.
QStringList HookRegistryLines();

struct TTopLevelWindow {
    QString ClassName;
    QString Title;
    quintptr Handle = 0;
};

using VoidHook = THook<void()>;
using BoolHook = THook<bool()>;
using TextHook = THook<void(const QString &)>;

// ---- units of the core services and the engine built by their own owners

struct TDLLCalls {
    VoidHook ElapsedTime{"DLLCalls.ElapsedTime"};
    VoidHook KyvEnd{"DLLCalls.KyvEnd"};
};
extern TDLLCalls DLLCalls;

struct TStrngLst {
    VoidHook InitialStrngLst;
    VoidHook FinalStngLst;
    TStrngLst();
};
extern TStrngLst StrngLst;

struct TUniCode {
    VoidHook InitialUnicodeTranslationTables;
    // Extended-ANSI form of a text (Windows-1252 with typographic characters
    // spelled in ASCII).
    THook<QString(const QString &)> UnicodeToExtentedAnsi;
    TUniCode();
};
extern TUniCode UniCode;

// What the operating-system layer needs of the screen and the windowing
// system: the core library has no widgets, so the widget layer installs these
// (core/ui/GuiServices). Their stand-ins answer as a screen-less system would.
struct TWinSysOs {
    VoidHook InitialWinSys;
    // Horizontal pixels per inch of the screen.
    THook<int()> LogPixelsX;
    // A system metric by its Windows number (20: vertical scroll-bar width).
    THook<int(int)> SystemMetric;
    THook<QPoint()> CursorPos{"WinSys.CursorPos"};
    THook<void(QPoint)> SetCursorPos{"WinSys.SetCursorPos"};
    // The installed font families; and a font file loaded for this program
    // (false when it could not be loaded).
    THook<QStringList()> FontFamilies{"WinSys.FontFamilies"};
    THook<bool(const QString &FontFile)> AddApplicationFont{"WinSys.AddApplicationFont"};
    // The work area (screen without panels) of the monitor nearest Point,
    // and of the primary monitor; an empty rectangle when there is none.
    THook<QRect(QPoint)> MonitorWorkArea{"WinSys.MonitorWorkArea"};
    THook<QRect()> PrimaryWorkArea;
    // The program's top-level windows: class name, title and handle each.
    THook<QList<TTopLevelWindow>()> TopLevelWindows{"WinSys.TopLevelWindows"};
    THook<bool(quintptr Handle)> BringWindowToTop{"WinSys.BringWindowToTop"};
    TWinSysOs();
};
extern TWinSysOs WinSysOs;

struct TBibleDat {
    VoidHook InitialBibleDat{"BibleDat.InitialBibleDat"};
    VoidHook FinalBibleDat{"BibleDat.FinalBibleDat"};
};
extern TBibleDat BibleDat;

struct TIOLibFiles {
    VoidHook InitialIOLib{"IOLib.InitialIOLib"};
    VoidHook VBCloseAll{"IOLib.VBCloseAll"};
    VoidHook FinalIOLib{"IOLib.FinalIOLib"};
    THook<bool(const QString &)> IsFileReadOnly;
    THook<QString(const QString &)> FileCreationDateString;
    TIOLibFiles();
};
extern TIOLibFiles IOLibFiles;

// The module catalogue. The stand-in start-up decides the data folders from
// the XDG folders and gives the start-up log its folder.
struct TBibleFil {
    VoidHook InitialBibleCtl;
    BoolHook BibleCtlExists;
    VoidHook DeleteControlFile{"TBibleCtl.DeleteControlFile"};
    VoidHook DeleteBibleCtlFiles{"BibleFil.DeleteBibleCtlFiles"};
    VoidHook FileSave{"TBibleCtl.FileSave"};
    VoidHook FreeBibleCtl;
    TBibleFil();
};
extern TBibleFil BibleFil;

struct TDLLInit {
    VoidHook InitialDLLInit{"DLLInit.InitialDLLInit"};
};
extern TDLLInit DLLInit;

struct TDLLNotes {
    VoidHook InitializationDLLNotes{"DLLNotes.InitializationDLLNotes"};
    VoidHook InitialDLLNotes{"DLLNotes.InitialDLLNotes"};
    VoidHook FinalizationDLLNotes{"DLLNotes.FinalizationDLLNotes"};
    // A note header line (five-digit key, or "@@@@@"). A line that is not a
    // header, not empty and not indented is given the leading blank of a
    // continuation line, except one of five or more characters beginning
    // with U+001B or U+001C.
    THook<bool(QString &Line)> IsHeader;
    TDLLNotes();
};
extern TDLLNotes DLLNotes;

struct TDLLCrypt {
    VoidHook InitialRandom{"DLLCrypt.InitialRandom"};
};
extern TDLLCrypt DLLCrypt;

struct TKeyRtns {
    VoidHook InitialKeyRtns{"KeyRtns.InitialKeyRtns"};
    VoidHook FinalizeKeyRtns{"KeyRtns.FinalizeKeyRtns"};
    TKeyRtns();
};
extern TKeyRtns KeyRtns;

struct THebrewVerseMapping {
    VoidHook InitializationHebrewVerseMapping{"HebrewVerseMapping.InitializationHebrewVerseMapping"};
};
extern THebrewVerseMapping HebrewVerseMapping;

struct TMsgs {
    VoidHook InitializationMsgs{"Msgs.InitializationMsgs"};
    VoidHook EndMessages{"Msgs.EndMessages"};
    // The text handed to the clipboard for a reported error: appends Message
    // to the clipboard and returns it followed by the note line.
    THook<QString(const QString &)> CopyMessageToClipboard;
    // The same text, for a message box: Message followed by the note line,
    // the clipboard left alone (the user copies the box when a report is
    // wanted).
    THook<QString(const QString &)> ReportMessage;
    TMsgs();
};
extern TMsgs Msgs;

struct TPaths {
    VoidHook InitializationPaths{"Paths.InitializationPaths"};
    VoidHook FinalizationPaths{"Paths.FinalizationPaths"};
    TPaths();
};
extern TPaths Paths;

struct TRyMenus {
    VoidHook InitializationRYMenus{"RyMenus.InitializationRYMenus"};
    VoidHook FinalizationRYMenus{"RyMenus.FinalizationRYMenus"};
};
extern TRyMenus RyMenus;

struct TStrtstat {
    VoidHook InitializationStrtStat{"Strtstat.InitializationStrtStat"};
    VoidHook FinalStartupStatus{"Strtstat.FinalStartupStatus"};
    // Announce a progress caption with its detail and status line.
    THook<void(const QString &Caption, const QString &Detail, const QString &Status)> StartupStatus;
    THook<void(const QString &Status)> SetStatus;
    TStrtstat();
};
extern TStrtstat Strtstat;

struct TTools {
    VoidHook InitializationTools{"Tools.InitializationTools"};
    VoidHook FinalizationTools{"Tools.FinalizationTools"};
    TTools();
};
extern TTools Tools;

struct TUtils {
    VoidHook InitializationUtils{"Utils.InitializationUtils"};
    VoidHook FinalizationUtils{"Utils.FinalizationUtils"};
};
extern TUtils Utils;

struct TDpiAwaru {
    VoidHook InitializationDpiAware{"DpiAwaru.InitializationDpiAware"};
};
extern TDpiAwaru DpiAwaru;

struct TCommon {
    VoidHook InitializationCommon{"common.InitializationCommon"};
    VoidHook FinalizationCommon{"common.FinalizationCommon"};
    BoolHook IsScreenRecorderActive{"common.IsScreenRecorderActive"};
    // The screen cursor back to the default arrow.
    VoidHook RestoreDefaultCursor{"common.RestoreDefaultCursor"};
    // The top modal form back in front of the other windows.
    VoidHook BringModalFormToFront{"VB.BringModalFormToFront"};
    // Screen width in pixels; the stand-in answers 1280 until a screen is known.
    THook<int()> ScreenWidth;
    // The verse style of the current module (module queries of common).
    THook<TVerseStyle()> VerseStyle{"common.VerseStyle", [] { return vsEnglish; }};
    // The engine's text of its last reference-parsing error (DLLCalls).
    THook<QString()> Parserr{"DLLCalls.Parserr"};
    // The catalogue's debug mode (command line "?").
    BoolHook IsDebugMode{"TBibleCtl.IsDebugMode"};
    // The file of multimedia item N of a module ("m" + five digits in its
    // note-control folder); empty when the module has no such item.
    THook<QString(TNoteType NoteType, TNotePtr NotePtr, int N)> GetMultiMediaPath{"common.GetMultiMediaPath"};
    // The note-control folder (with "/") of the catalogue's module with this
    // abbreviation; empty when there is none.
    THook<QString(const QString &Abbreviation)> ModuleNoteControlPath{"BibleFil.GetModuleNoteControlPath"};
    // Shows a text read-only in a window with a caption.
    THook<void(const QString &Caption, const QString &Text)> ShowTextData;
    // The engine's current module is written in the English code page.
    BoolHook IsCurrentModuleEnglish{"DLLCalls.CodePage"};
    TCommon();
};
extern TCommon Common;

struct TShellLnk {
    VoidHook InitialShellLnk{"ShellLnk.InitialShellLnk"};
    VoidHook FinalShellLnk{"ShellLnk.FinalShellLnk"};
};
extern TShellLnk ShellLnk;

struct TNonStdBL {
    VoidHook DeleteAssociatedNonStandardBibleModule{"NonStdBL.DeleteAssociatedNonStandardBibleModule"};
};
extern TNonStdBL NonStdBL;

// ---- the class library's application object

struct TApplication {
    // The title the application carries (window captions, task bar).
    THook<void(const QString &Title)> SetTitle{"Application.Title"};
    VoidHook Initialize{"Application.Initialize"};
    // The main window owns the task-bar button.
    VoidHook MainFormOnTaskBar{"Application.MainFormOnTaskBar"};
    // The main window is not to be shown; the application is to end.
    VoidHook Terminate{"Application.Terminate"};
};
extern TApplication Application;

// ---- Module compiler and tool runner

struct TCompile {
    VoidHook InitialCompileModule{"Compile.InitialCompileModule"};
    // A tool runner is active (TSystemTools).
    BoolHook SystemToolsActive{"TSystemTools.Active"};
    // TSystemTools.SysLog with miError.
    TextHook SysLogError{"TSystemTools.SysLog"};
};
extern TCompile Compile;

// ---- Text windows, printing and export

struct TTextWindows {
    VoidHook InitializationAudio{"Audio.InitializationAudio"};
    THook<void(bool ForceScan, const QString &Caller)> InitialAudio{"Audio.InitialAudio"};
    VoidHook FinalizationAudio{"Audio.FinalizationAudio"};
    VoidHook InitializationFloat{"Float.InitializationFloat"};
    VoidHook FinalizationFloat{"Float.FinalizationFloat"};
    VoidHook InitializationFloatExt{"FloatExt.InitializationFloatExt"};
    VoidHook FinalizationFloatExt{"FloatExt.FinalizationFloatExt"};
    VoidHook InitializationMwpControl{"MwpCntrl.InitializationMwpControl"};
    VoidHook FinalizationMwpControl{"MwpCntrl.FinalizationMwpControl"};
    VoidHook InitialMwpCntrl{"MwpCntrl.InitialMwpCntrl"};
    VoidHook InitialClpBrd{"clpbrd.InitialClpBrd"};
    VoidHook FinalClpBrd{"clpbrd.FinalClpBrd"};
    VoidHook InitialPopRtns{"poprtns.InitialPopRtns"};
    VoidHook InitialRichBox{"RichBox.InitialRichBox"};
    VoidHook FinalRichBox{"RichBox.FinalRichBox"};
    THook<void(bool Lock)> SetActivateLock{"MdiCTL.SetActivateLock"};
    THook<void(bool CloseLocked)> MdiCloseAll{"MdiCTL.MdiCloseAll"};
    VoidHook MultiMediaClose{"MultiMed.MultiMediaClose"};
    // Appends a text to the clipboard's text (right-to-left text reformatted).
    THook<void(const QString &Text, bool RightToLeft)> ClipAppend{"clpbrd.ClipAppend"};
    // Done before a window or help opens: stops audio reading.
    TextHook MdiPrefixRoutine{"MdiCTL.MdiPrefixRoutine"};
};
extern TTextWindows TextWindows;

// ---- Application shell

struct TShell {
    VoidHook InitializationConfigur{"Configur.InitializationConfigur"};
    VoidHook LoadUserConfiguration{"Configur.LoadUserConfiguration"};
    VoidHook SaveUserConfiguration{"Configur.SaveUserConfiguration"};
    BoolHook IsPrinterFontAssigned{"Configur.IsPrinterFontAssigned"};
    BoolHook IsEditorFontAssigned{"Configur.IsEditorFontAssigned"};
    // TUserConfiguration.OptLanguage.
    THook<QString()> OptLanguage{"Configur.OptLanguage"};
    // The user configuration's screen-reader mode.
    BoolHook ScreenReaderMode{"Configur.ScreenReaderMode"};
    // The dictionary catalogue: is this module the system dictionary, and the
    // head line of one of its entries reduced to the entry's key.
    THook<bool(TNoteType NoteType, TNotePtr NotePtr)> IsSystemDictionary{"DictLib.IsSystemDictionary"};
    THook<QString(const QString &Line)> SystemDictionaryEntry{"DictLib.SystemDictionaryEntry",
                                                              [](const QString &line) { return line; }};
    TextHook SetOptLanguage{"Configur.SetOptLanguage"};
    VoidHook InitializationCSvr{"CSrv.InitializationCSvr"};
    VoidHook FinalizationCSvr{"CSrv.FinalizationCSvr"};
    VoidHook InitializationResource{"Resource.InitializationResource"};
    VoidHook InitialStartUp{"Startup.InitialStartUp"};
    VoidHook InitialDictLib{"DictLib.InitialDictLib"};
    VoidHook FinalDictLib{"DictLib.FinalDictLib"};
    THook<void(bool Rescan)> InitialJaws{"Jaws.InitialJaws"};
    VoidHook InitialIcons{"Icons.InitialIcons"};
    THook<QString(const QString &DesktopName)> GetDeskTopPathAndFileName;
    THook<bool(const QString &FileName, const QString &Caller)> EnvDeskTopSave{"env.EnvDeskTopSave"};
    VoidHook CloseServerTransportLayer{"FServer.CloseServerTransportLayer"};
    VoidHook HelpQuit{"Application.HelpCommand(HELP_QUIT)"};
    // The main window's automatic module installation check.
    VoidHook AutoLoadModules{"TMdiForm.AutoLoadModules"};
    TShell();
};
extern TShell Shell;

// ---- Search, dictionary and original-language windows

struct TSearchWindows {
    VoidHook InitialGrkHeb{"GrkHeb.InitialGrkHeb"};
    VoidHook InitialAnalyticalSymbols{"AnalyticalSymbols.InitialAnalyticalSymbols"};
    VoidHook UnloadDictionaries{"DictCtl.UnloadDictionaries"};
    VoidHook FinalizationDctnry{"Dctnry.FinalizationDctnry"};
    // A footnote (with its braces) whose second character is "§".
    THook<bool(const QString &Footnote)> IsCommentFootnote{
        "AnalyticalSymbols.IsCommentFootnote",
        [](const QString &footnote) { return footnote.size() > 1 && footnote[1] == QChar(0x00A7); }};
};
extern TSearchWindows SearchWindows;

// ---- Notes editor and note sets

struct TNotesEditor {
    VoidHook InitializationEditRtns{"Editrtns.InitializationEditRtns"};
    VoidHook FinalizationEditRtns{"Editrtns.FinalizationEditRtns"};
    VoidHook InitializationSpell{"Spell.InitializationSpell"};
    VoidHook FinalizationSpell{"Spell.FinalizationSpell"};
    VoidHook CloseAllBasicEditors{"BasicEd.CloseAllBasicEditors"};
};
extern TNotesEditor NotesEditor;

// ---- Installation, backup and device copy

struct TInstall {
    VoidHook InitializationDirBkup{"DirBkup.InitializationDirBkup"};
    VoidHook FinalizationDirBkup{"DirBkup.FinalizationDirBkup"};
    VoidHook InitialDirectoryBackup{"DirBkup.InitialDirectoryBackup"};
    THook<bool(const QString &Path, bool IsProgramFile)> CheckPrerequisites;
    THook<void(const QString &Caller)> InitialWine{"Wine.InitialWine"};
    BoolHook IsWine{"Wine.IsWine"};
    // The program is running as its own installer.
    BoolHook SetupInProgress{"SetUp.InProgress"};
    BoolHook DoSetup{"SetUp.DoSetup"};
    VoidHook ExecModuleBackups{"UserBackup.ExecModuleBackups"};
    // Installs the archives listed in AutoLoad.Lst; the number installed.
    THook<int(int Mode)> AutoLoadModule{"Startup.AutoLoadModule"};
    // Text modules still in the program or shared data folder move to the
    // user folder.
    VoidHook MoveTextFilesToUserDirectory{"Startup.MoveTextFilesToUserDirectory"};
    // The companion reader's program, message file and manual, copied at the
    // first start after set-up; true when all were copied.
    THook<bool(bool Shortcuts)> KYVLiteInstall{"KYVLite.KYVLiteInstall"};
    // The Greek and Hebrew fonts, installed at every start under the
    // compatibility layer.
    VoidHook WineInstallGreekHebrewFont{"Wine.WineInstallGreekHebrewFont"};
    TInstall();
};
extern TInstall Install;

// ---- Original-language data tools

struct TLanguageData {
    VoidHook InitializationCCat{"CCAT.InitializationCCat"};
    VoidHook InitializationMoveParsings{"MoveParsings.InitializationMoveParsings"};
    VoidHook FinalizationMoveParsings{"MoveParsings.FinalizationMoveParsings"};
};
extern TLanguageData LanguageData;

// ---- Translation tools

struct TTranslation {
    VoidHook InitializationLanguageTranslationTool{"LanguageTranslationTool.InitializationLanguageTranslationTool"};
    // The workbench's settings as the desktop file keeps them
    // ("LanguageTranslateValues="); an empty text sets the defaults.
    THook<QString()> GetLanguageFormValues{"LanguageTranslationTool.GetLanguageFormValues"};
    TextHook SetLanguageFormValues{"LanguageTranslationTool.SetLanguageFormValues"};
};
extern TTranslation Translation;

// ---- Bookkeeping

struct TBookkeeping {
    BoolHook ClientOpen{"BkRtns.ClientOpen"};
    TextHook ResetBooks{"BkRtns.ResetBooks"};
};
extern TBookkeeping Bookkeeping;

} // namespace Services
