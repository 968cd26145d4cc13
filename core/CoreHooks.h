#pragma once
// The hooks of core: what the core services call in the folders above them
// (the engine, the compiler, the text windows, the shell, the notes editor,
// installation, the language and translation tools, bookkeeping and the
// accessories), and what the widget layer answers about the screen. Each is
// set by its owner's installation (the owner's InstallServices or
// InstallUiServices, or KyvInstall for the program); until then a hook runs
// its stand-in, which answers as a process without that owner does (a test,
// a benchmark, a fuzz target). core/Services.h says how a hook works and
// includes this header: callers use the `Services::` names below.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/WinSysMessages.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TStringList;
class TModuleBookAccess;

namespace Services {

// ---- units of the core services and the engine

struct TDLLCalls {
    VoidHook ElapsedTime{"DLLCalls.ElapsedTime"};
    VoidHook KyvEnd{"DLLCalls.KyvEnd"};
};
extern TDLLCalls DLLCalls;

// The last step of the shut-down: frees every registered string list
// (StrngLst::FinalStngLst), set by the program's installation.
struct TStrngLst {
    // A test seam: the window-close tests keep their fixture's message file through the shut-down.
    VoidHook FinalStngLst;
    TStrngLst();
};
extern TStrngLst StrngLst;

// The program's orderly shut-down (Shutdown::PShutdown, apps/kyv), which the
// main window's close runs (Shutdown::MainFormClose): it ends every library
// above core, so the program's installation (KyvInstall) sets it.
struct TProgram {
    VoidHook Shutdown{"Shutdown.PShutdown"};
};
extern TProgram Program;

// What the operating-system layer needs of the screen and the windowing
// system: the core library has no widgets, so the widget layer installs these
// (core/ui/GuiServices). Their stand-ins answer as a screen-less system would.
struct TWinSysOs {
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

// Whether the desktop file may be written (WinSys::IsFileReadOnly), set by
// the program's installation.
struct TIOLibFiles {
    // A test seam: the shut-down and desktop-timer tests make a desktop read-only without a read-only file.
    THook<bool(const QString &)> IsFileReadOnly;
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

// The text of a reported error's box (core/IOLibSignal.cpp), set by
// Msgs::InstallServiceHooks to the message unit's routines.
struct TMsgs {
    // The text handed to the clipboard for a reported error: appends Message
    // to the clipboard and returns it followed by the note line.
    // A test seam: the box tests of every folder read the reported text bare, as the stand-in gives it.
    THook<QString(const QString &)> CopyMessageToClipboard;
    // The same text, for a message box: Message followed by the note line,
    // the clipboard left alone (the user copies the box when a report is
    // wanted).
    // A test seam: the box tests of every folder read the reported text bare, as the stand-in gives it.
    THook<QString(const QString &)> ReportMessage;
    TMsgs();
};
extern TMsgs Msgs;

struct TUtils {
    VoidHook InitializationUtils{"Utils.InitializationUtils"};
    VoidHook FinalizationUtils{"Utils.FinalizationUtils"};
};
extern TUtils Utils;

struct TCommon {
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
    // A tool runner is active (TSystemTools).
    BoolHook SystemToolsActive{"TSystemTools.Active"};
    // TSystemTools.SysLog with miError.
    TextHook SysLogError{"TSystemTools.SysLog"};
};
extern TCompile Compile;

// ---- Text windows, printing and export

struct TTextWindows {
    THook<void(bool ForceScan, const QString &Caller)> InitialAudio{"Audio.InitialAudio"};
    VoidHook InitializationFloat{"Float.InitializationFloat"};
    VoidHook FinalizationFloat{"Float.FinalizationFloat"};
    VoidHook InitializationFloatExt{"FloatExt.InitializationFloatExt"};
    VoidHook FinalizationFloatExt{"FloatExt.FinalizationFloatExt"};
    VoidHook FinalizationMwpControl{"MwpCntrl.FinalizationMwpControl"};
    VoidHook InitialMwpCntrl{"MwpCntrl.InitialMwpCntrl"};
    VoidHook InitialRichBox{"RichBox.InitialRichBox"};
    VoidHook FinalRichBox{"RichBox.FinalRichBox"};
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
    THook<void(bool Rescan)> InitialJaws{"Jaws.InitialJaws"};
    THook<QString(const QString &DesktopName)> GetDeskTopPathAndFileName;
    THook<bool(const QString &FileName, const QString &Caller)> EnvDeskTopSave{"env.EnvDeskTopSave"};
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
    // A footnote (with its braces) whose second character is "§".
    THook<bool(const QString &Footnote)> IsCommentFootnote{
        "AnalyticalSymbols.IsCommentFootnote",
        [](const QString &footnote) { return footnote.size() > 1 && footnote[1] == QChar(0x00A7); }};
};
extern TSearchWindows SearchWindows;

// ---- Notes editor and note sets

struct TNotesEditor {
    VoidHook CloseAllBasicEditors{"BasicEd.CloseAllBasicEditors"};
};
extern TNotesEditor NotesEditor;

// ---- Installation, backup and device copy

struct TInstall {
    BoolHook IsWine{"Wine.IsWine"};
    // The program is running as its own installer.
    BoolHook SetupInProgress{"SetUp.InProgress"};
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
};
extern TInstall Install;

// ---- Translation tools

struct TTranslation {
    VoidHook InitializationLanguageTranslationTool{"LanguageTranslationTool.InitializationLanguageTranslationTool"};
    // The workbench's settings as the desktop file keeps them
    // ("LanguageTranslateValues="); an empty text sets the defaults.
    THook<QString()> GetLanguageFormValues{"LanguageTranslationTool.GetLanguageFormValues"};
    TextHook SetLanguageFormValues{"LanguageTranslationTool.SetLanguageFormValues"};
};
extern TTranslation Translation;

// ---- Core services of the widget layer: forms and the hypertext wrappers

struct TCoreQueries {
    // The open-file dialog over Form (VCL_FM.DialogueOpen): FileName is the
    // proposed name on entry and the chosen full name on true; false when
    // the user cancels. Options are the ofXxx flags below. The stand-in
    // cancels.
    static constexpr unsigned ofPathMustExist = 1;
    static constexpr unsigned ofFileMustExist = 2;
    THook<bool(QObject *Form, const QString &DefaultExtension, const QString &Filter, const QString &InitialFolder,
               const QString &Title, unsigned Options, QString &FileName)>
        DialogueOpen{"VCL_FM.DialogueOpen"};
    // Selects a module and prepares the text conversion tables of a text-box
    // kind (common.HTXTBOX); false when the module is not found.
    THook<bool(TNoteType NoteType, TNotePtr NotePtr, int TextBoxKind, int Number, bool Flag, int Width1, int Width2)>
        HTXTBOX{"common.HTXTBOX"};
    // Shows a dialog form modally with the program's conventions and frees
    // it (VB.ShowForm); returns null. The stand-in shows nothing and leaves
    // the form to its owner.
    THook<QObject *(QObject *Form)> ShowForm{"VB.ShowForm"};
    // Shows the keyboard selector for a check-list box (a QListWidget with
    // checkable items) modally; the ticks chosen there are set in the box.
    // SelectType is the Form message of the caller's window. The stand-in
    // leaves the box as it is.
    THook<void(QObject *CheckListBox, int SelectType, bool MultiSelect, QObject *Owner)> DoMultiSelect{
        "MultiSelect.DoMultiSelect"};
};
extern TCoreQueries CoreQueries;

// ---- Module compiler and tool runner

struct TCompilerQueries {
    // True when Text begins with "!!".
    THook<bool(const QString &Text)> IsInvalidTokenMarkerInToken;
    // The abbreviation without a leading "_" (user-compiled text modules).
    THook<QString(const QString &Abbreviation)> UserCompiledModuleName;
    TCompilerQueries();
};
extern TCompilerQueries CompilerQueries;

// ---- Text windows, printing and export

struct TTextWindowQueries {
    THook<bool(const QString &WaveFile)> AsyncSoundPlayer{"Audio.AsyncSoundPlayer"};
    VoidHook BringChildrenToFront{"MdiCTL.BringChildrenToFront"};
    THook<void(QObject *Form)> CentreForm{"TextBox.CentreForm"};
    TextHook DumpMdiChildren{"MdiCTL.DumpMdiChildren"};
    // The path with every blank followed by "\" replaced by "\".
    THook<QString(const QString &Path)> FixHyperlinkPath;
    BoolHook FormStyleModal{"MdiCTL.FormStyleModal"};
    // 1 note editor, 2 text window, 0 otherwise.
    THook<int(QObject *Form)> FormType{"MdiCTL.FormType"};
    // "\fs" + size + " " for footnotes of a base size (outside projector mode).
    THook<QString(int FontSize)> GetFootNoteFontSize;
    THook<TNoteType(const QString &Name)> GetMultiMediaNoteType;
    THook<WinSys::TWindow(const QString &Caller)> GetWindowChildSize{"Tiling.GetWindowChildSize"};
    THook<WinSys::TWindow(const QString &Caller)> GetWindowSize{"Tiling.GetWindowSize"};
    TextHook HideAllFloatingWindows{"Float.HideAllFloatingWindows"};
    THook<void(int FontSize, int FixedFontSize, bool FixedFont, TNoteType NoteType, TNotePtr NotePtr)> HTStrings{
        "HTStrings"};
    THook<bool(QObject *Object)> IsMdiChild{"MdiCTL.IsMdiChild"};
    // " (Mdi)" or " (non-MDI)".
    THook<QString()> MdiCaption;
    THook<void(uint8_t Kinds)> MdiRefresh{"MdiRefresh"};
    THook<void(const QString &File, const QString &Caption)> MultiMediaFormInit{"MultiMediaFormInit"};
    // 1 picture, 2 sound, 3 video, 0 other.
    THook<uint8_t(const QString &Name)> MultiMediaType;
    TextHook SetAudioInterruptFlg{"MdiCTL.SetAudioInterruptFlg"};
    // Prints an RTF document on the printer of the options (TPrintRTF):
    // Header first, then every line of Lines, with Title at the top of each
    // page. False when the printer could not be opened (the printer object
    // has told the user). The stand-in reports that printing is not
    // available and prints nothing.
    THook<bool(const QString &Header, const QString &Title, const QStringList &Lines)> PrintRTFDocument;
    TTextWindowQueries();
};
extern TTextWindowQueries TextWindowQueries;

// ---- Application shell

struct TShellQueries {
    THook<void(int SenderKind, bool NoteEditorFirst)> BringFormToFront{"Quorvel.BringFormToFront"};
    THook<bool(TNoteType NoteType, TNotePtr &NotePtr, TStringList *Index, const QString &Header, int &Position,
               const QString &Word)>
        BuildCompositeDictionaryEntry{"DictLib.BuildCompositeDictionaryEntry"};
    VoidHook BuildSystemDictionaryAndLibrary{"DictLib.BuildSystemDictionaryAndLibrary"};
    TextHook DeleteModuleFromSystem{"DeleteModuleFromSystem"};
    THook<TStringList *(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)> GetCompositeDictionaryEntry{
        "DictLib.GetCompositeDictionaryEntry"};
    // "Icons" under the program folder, with a trailing separator.
    THook<QString()> GetIconPath;
    THook<QString(int Monitor)> GetScreenCharacteristicsValues{"GetScreenCharacteristicsValues"};
    // A key of section [Registry] of User.Ini; "1" for "ScanForKyvCD" and
    // "ScanForAudioCD" when missing, else empty.
    THook<QString(const QString &Key)> IniRegistryRead;
    // Writes a key of section [Registry] of User.Ini.
    THook<void(const QString &Key, const QString &Value)> IniRegistryWrite{"Configur.IniRegistryWrite"};
    BoolHook IsJawsScreenReader{"Jaws.IsJawsScreenReader"};
    BoolHook IsWindowEyesScreenReader{"Jaws.IsWindowEyesScreenReader"};
    BoolHook IsScreenReader{"Jaws.IsScreenReader"};
    THook<void(TButtons &Button)> LoadButtonIcon{"LoadButtonIcon"};
    // The module's name in desktops and links; "-1" when unknown.
    THook<QString(TNoteType NoteType, TNotePtr NotePtr)> NotePtrToStr;
    // "ntGRK" .. "ntADB"; "nt???" for ntUndefined.
    THook<QString(TNoteType NoteType)> NoteTypeToStr;
    THook<TNoteType(const QString &Name)> StrToNoteType;
    THook<QString(const QString &Text, TFormatType Format)> RemoveFormattingCodes;
    THook<bool(bool AskFirst)> ToolsResetProgramClick{"ToolsCommands.ResetProgram"};
    BoolHook UpdateDictionaryAndLibrary{"DictLib.UpdateDictionaryAndLibrary"};
    VoidHook WinInit{"Startup.WinInit"};
    // The desktop's run counter of the main window; -1 while there is none.
    THook<int()> MainWindowRunNumber{"TMdiForm.RunNumber", [] { return -1; }};
    // The main window's option AutoFormatVerseStyleToEnglish (0, 1 or 2).
    THook<int()> AutoFormatVerseStyleToEnglish{"TMdiForm.AutoFormatVerseStyleToEnglish"};
    BoolHook SearchUserVerseList{"TMdiForm.SearchUserVerseList"};
    BoolHook ProjectorMode{"TMdiForm.ViewProjectorMode"};
    TShellQueries();
};
extern TShellQueries ShellQueries;

// ---- Search, dictionary and original-language windows

struct TSearchQueries {
    THook<QString(const QString &Text, bool &InGreek)> ConvertKYVGreekToUnicode;
    THook<QString(const QString &Text, const QString &Caller)> ConvertUnicodeToKyvGreek;
    THook<bool(const QString &Header, THT &HT)> GetDictionaryItem;
    THook<QString(const QString &Text)> GetLiteralWithoutFootnoteComments;
    THook<QString(const QString &Text)> GetLiteralWithoutFootnotes;
    THook<QString(const QString &Text)> GetLiteralWithoutParsing;
    THook<bool(QChar C)> IsGrammarSymbol{"AnalyticalSymbols.IsGrammarSymbol"};
    // True when the line's first token, or its second after "\.", is "$Index" or "$Library".
    THook<bool(const QString &Line)> IsIndex;
    THook<bool(TNoteType NoteType, TNotePtr NotePtr)> IsLiteral{"IsLiteral"};
    THook<int(const QString &Abbreviation, int IndexNote, const QString &Word, bool A, bool B)> LoadDictionary;
    THook<QString(const QString &Word)> RemoveGreekAccents;
    TSearchQueries();
};
extern TSearchQueries SearchQueries;

// ---- Notes editor and note sets

struct TNotesQueries {
    BoolHook BasicEditorBringToFront{"BasicEd.BasicEditorBringToFront"};
    THook<QString(const QString &Text)> ConvertAnnotatedTextToExternalRTFFormat;
    THook<QString(TNoteType NoteType, TNotePtr NotePtr, const QString &Text, TDataBaseOptions Options)>
        FormatMarkupVerseText;
    THook<QString(const QString &Reference)> FormatVerseStyleToEnglish;
    THook<bool(QObject *Form)> IsBasicEditorForm{"BasicEd.IsBasicEditorForm"};
    THook<bool(TNoteType NoteType, TNotePtr NotePtr, int Verse, TStringList *Lines)> IsMarkupOnText{"IsMarkupOnText"};
    // The extension is ".Dct".
    THook<bool(const QString &FileName)> IsSpellingDictionaryFileName;
    THook<bool(const QString &Text)> IsWebSite;
    THook<bool(const QString &Source, const QString &Target)> MergeSpellingDictionary;
    TNotesQueries();
};
extern TNotesQueries NotesQueries;

// ---- Note-set builders and source converters

struct TBuilderQueries {
    // Writes out the Bible book abbreviations inside the note's verse links
    // ("#" references) as full book names, in place. The stand-in leaves the
    // lines as they are.
    THook<void(TStringList &Lines)> ExpandBookAbbreviations{"BMCompare.ExpandBookAbbreviations"};
    // The auto-formatter's reformatters, in place: pronouns an older text
    // capitalises for God in lower case inside a sentence; the published
    // commentary's star paragraphs, headings and bold references as small
    // text and hypertext braces. The stand-ins change nothing.
    THook<void(TStringList &Lines)> ConvertGodPronounsToLowerCase{"CnvtMyr.ConvertGodPronounsToLowerCase"};
    THook<bool(TNoteType NoteType, TNotePtr NotePtr)> IsRADU{"CnvtRADU.IsRADU"};
    THook<void(TStringList &Lines)> ConvertRADU{"CnvtRADU.ConvertRADU"};
};
extern TBuilderQueries BuilderQueries;

// ---- Installation, backup and device copy

struct TInstallQueries {
    TextHook DeleteModuleAndShutDown{"DeleteModuleAndShutDown"};
    // The path with its first "\OneDrive" (any case) removed.
    THook<QString(const QString &Path)> FixOneDrivePathToPathOnComputer;
    THook<QString()> GetWineCaption{"GetWineCaption"};
    THook<bool(const QString &FileName)> IsDefFile;
    THook<bool(const QString &FileName)> IsFileReadWriteAccessRights;
    BoolHook IsPocketPCExist{"PocketPC.IsPocketPCExist"};
    TInstallQueries();
};
extern TInstallQueries InstallQueries;

// ---- Original-language data tools

struct TLanguageDataQueries {
    THook<QString(TNoteType NoteType, TNotePtr NotePtr, int Verse, const QString &Text)> FlagUniqueWords;
    // True when the note belongs to a Strong's note set: its text holds
    // "$$ _" (the stand-in answers exactly that).
    THook<bool(const QStringList &Lines)> IsStrongsNoteSet;
    // The brace groups of an analytical note: true when they are sound; else
    // Message holds the lettered message, Column the 1-based column in the
    // trimmed line and Line the 0-based line index. The stand-in passes.
    THook<bool(const QStringList &Lines, QString &Message, int &Column, int &Line)> CheckFootNotes;
    TLanguageDataQueries();
};
extern TLanguageDataQueries LanguageDataQueries;

// ---- Translation tools

struct TTranslationQueries {
    THook<bool(TNoteType NoteType, TNotePtr NotePtr)> IsLanguageTranslationModule{"IsLanguageTranslationModule"};
};
extern TTranslationQueries TranslationQueries;

// ---- Bookkeeping

struct TBookkeepingQueries {
    // The text followed by blanks up to Width (never cut).
    THook<QString(const QString &Text, int Width)> PadLine;
    // The text followed by blanks up to Width, then cut to Width.
    THook<QString(const QString &Text, int Width)> PadR;
    // The lines joined by "\" (MailRtns.StringsToStr); empty for no list.
    THook<QString(const TStringList *Lines)> StringsToStr{"MailRtns.StringsToStr"};
    // The pieces of Text before each Separator added to Lines (MailRtns.StrToStrings).
    THook<void(const QString &Text, TStringList &Lines, const QString &Separator)> StrToStrings{
        "MailRtns.StrToStrings"};
    // The RTF paper, margin, header and column words of the printer options
    // (BKPrint.GetRtfCodesForMarginSettings); the stand-in gives none.
    THook<QString(bool TwoColumns, const QString &Header)> GetRtfCodesForMarginSettings{
        "BKPrint.GetRtfCodesForMarginSettings"};
    TBookkeepingQueries();
};
extern TBookkeepingQueries BookkeepingQueries;

// ---- Calendars and diary accessories

struct TAccessoriesQueries {
    // The note editor's Auto Format on a note of the diary: the pedometer
    // summary of the whole diary (always true), then weather passes over the
    // note's lines while the pass answers true and ErrorFlag stays false.
    BoolHook RecordPedometer{"Pedometer.RecordPedometer", [] { return true; }};
    THook<bool(QStringList &Lines, bool &ErrorFlag)> AutoFormatWeather{
        "Weather.AutoFormatWeather", [](QStringList &, bool &errorFlag) {
            errorFlag = false;
            return false;
        }};
};
extern TAccessoriesQueries AccessoriesQueries;

// ---- Module backup and its reminders: what the configuration, the note
// editor and the translation workbench call

struct TBackupServices {
    // A note of the module was saved (backup reminders).
    THook<void(TNoteType NoteType, TNotePtr NotePtr)> ModuleUpdatedByEditor{"UserBackup.ModuleUpdatedByEditor"};
    // The reminders' value of User.Ini was read; the value to write.
    TextHook UserBackupReminderLoaded{"UserBackup.WriteModuleUpdateData"};
    THook<QString()> UserBackupReminderValue{"UserBackup.ReadModuleUpdateData"};
    // The module the backup form selects when it opens, and whether it looks
    // for the folder of the module's last backup itself.
    THook<void(const QString &Name, bool AutoSelect)> SetDefaultBackupModule{"Backup.SetDefaultBackupModule"};
    // The module the restore form selects when it opens, likewise.
    THook<void(const QString &Name, bool AutoSelect)> SetDefaultRestoreModule{"Restore.SetDefaultRestoreModule"};
};
extern TBackupServices BackupServices;

// ---- The note editor's checks that the note-set builder shares: the program's
// installation sets these from the note editor's own routines (the builders
// never link the editor). Each stand-in does what a build with nothing to
// report would do.

struct TNoteEditorChecks {
    // The orphan-check state after Line (1: check the tokens of the line).
    THook<quint8(quint8 State, const QString &Line)> SetOrphanCheck;
    // True when the hyphens and dashes of Line are balanced.
    THook<bool(const QString &Line)> Edit_FormCheckHyphens;
    // True when Line is the text of a verse that has not been turned into a note.
    THook<bool(const QString &Line)> IsVerseTextMarker;
    // True, with the pair in Pair, when a period stands where a comma belongs.
    THook<bool(const QString &Line, QString &Pair)> Edit_CheckForPeriodsForCommas;
    TNoteEditorChecks();
};
extern TNoteEditorChecks NoteEditorChecks;

} // namespace Services

namespace ModuleBookAccess {

// The module references are decoded in (core/ModuleBookAccess.h).
const TModuleBookAccess *CurrentModule();

// The engine sits above core: DLLHT::InstallReferenceHooks (the engine's
// installation) sets these. The stand-ins answer as a program without
// modules would.
struct THooks {
    using TWork = std::function<void(const TModuleBookAccess *)>;
    // The engine's current module; nullptr when none is selected. Read it
    // through CurrentModule().
    Services::THook<const TModuleBookAccess *()> Current{"DLLHT.CurrentModuleBooks"};
    // The default Bible, nullptr when it cannot be selected.
    Services::THook<const TModuleBookAccess *()> DefaultBible{"DLLHT.DefaultBibleBooks"};
    // Selects the module (NoteType, NotePtr) for the length of Work, putting the
    // previous selection back afterwards; Work gets nullptr when it cannot be selected.
    // The stand-in hands Work the current module.
    Services::THook<void(TNoteType, TNotePtr, const TWork &)> WithModule{
        "DLLHT.WithModuleBooks", [](TNoteType, TNotePtr, const TWork &work) { work(CurrentModule()); }};
    // The engine's decoded reference: book (from 0), chapter, verse and the verse number.
    Services::THook<void(int, int, int, int)> SetCurrentRef{"DLLHT.SetCurrentRef"};
    // A reference rewritten to the English verse style (the main window's
    // option); the stand-in only trims it.
    Services::THook<QString(const QString &)> FormatVerseStyleToEnglish{
        "DLLHT.FormatVerseStyleToEnglish", [](const QString &reference) { return reference.trimmed(); }};
};

} // namespace ModuleBookAccess
