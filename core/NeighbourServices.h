#pragma once
// The remaining services of later subsystems that the core services and the
// engine call, as named hooks (see core/Services.h for how hooks work). A
// stand-in that the calling Parts can live with is given where the service's
// answer is plain (a pure text rule, "no", "nothing"); the owner installs the
// real routine with Set() when its subsystem is built.
#include "core/Services.h"
#include "core/WinSysMessages.h"

class QObject;
class TStringList;

namespace Services {

// ---- Core services built by later owners: forms and the hypertext wrappers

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

} // namespace Services
