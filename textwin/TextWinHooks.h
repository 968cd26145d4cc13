#pragma once
// The hooks of the text box, the pop-ups and the audio Bible: what they call
// in the note editor, the language tools, the shell and the main window,
// which sit above them, and the few seams their tests need. Each is set by
// its owner's installation (textwin/TextWinInstall.cpp, the shell's and the
// notes editor's).
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/DLLCalls.h"

#include <QString>
#include <QStringList>

class QObject;

namespace TextWin {

// Each service is a named hook of the program's registry (core/Services.h),
// so the hook dump and the wiring tests see them as they see every other
// hook. The stand-ins are what a fresh text box needs without a program
// around it: the reports go to the real error routines, the module
// questions answer as for an English module without a catalogue, the
// switches are off. TextWin::InstallServices installs the catalogue's and the
// configuration's routines; the shell installs what the main window holds.

// The reporting and font routines the program runs: the hooks' defaults,
// installed by name so that the installation says which routine each runs.
void ReportSignalContinue(const QString &text);
void ReportDebugMsg(const QString &text);
void ReportMessageBox(const QString &text, const QString &caption);
void ReportNamedMessage(const QString &name, const QString &arg);
QString CatalogueFontName(int versionPtr);
int CatalogueFontId(int versionPtr);

struct TServices {
    // The configuration's screen-reader mode (its own hook), read when used
    // so that a change in Customise reaches the next text built.
    bool ScreenReaderMode() const { return ::Services::Shell.ScreenReaderMode(); }
    // Main window switches, read when used, so a change in the View menu
    // reaches the next text built. (The projector mode is the main window's
    // own hook, Services::ShellQueries.ProjectorMode.)
    ::Services::BoolHook LargeToolBarIcons{"TextWin.LargeToolBarIcons"};
    ::Services::BoolHook ReverseHebrewTextFlg{"TextWin.ReverseHebrewTextFlg"};
    // One platform profile (Windows 10 or later): never before Vista.
    bool BeforeWindowsVista = false;
    QChar SpacerBeforeItalics = QChar(0x2009);

    // Error reporting: a non-fatal error the user is told about, a line of the
    // start-up log, a plain message box, a numbered message. Test seams:
    // RecordReports() makes them keep the texts in Reported instead.
    ::Services::THook<void(const QString &)> SignalContinue{"TextWin.SignalContinue", &ReportSignalContinue};
    ::Services::THook<void(const QString &)> DebugMsg{"TextWin.DebugMsg", &ReportDebugMsg};
    ::Services::THook<void(const QString &text, const QString &caption)> MessageBox{"TextWin.MessageBox", &ReportMessageBox};
    ::Services::THook<void(const QString &messageName, const QString &arg)> ErrMsgRtn{"TextWin.ErrMsgRtn", &ReportNamedMessage};
    QStringList Reported;
    // The main window's Edit Copy command and its menu bar focus (the text
    // box's Ctrl+C and Alt keys); nothing until the main window sets them.
    ::Services::VoidHook EditCopy{"TextWin.EditCopy"};
    ::Services::VoidHook SetFocusOnMainMenuBar{"TextWin.SetFocusOnMainMenuBar"};
    QString DebugFolder;  // where diagnostic dumps go; empty = the program's debug folder
    QString DataFolder;

    // Module facts the engine answers (catalogue and current module). Test
    // seams: the text box's tests give module facts without a catalogue.
    ::Services::THook<TCodePage(TNoteType, int)> ModuleCodePage{"TextWin.ModuleCodePage",
                                                                  [](TNoteType, int) { return CDPG_English; }};
    ::Services::THook<bool(TNoteType, int)> ModuleUsesSpecialFont{"TextWin.IsModuleUseSpecialFont"};
    ::Services::THook<bool(TNoteType, int)> ModuleSquareBracketsAsBrackets{
        "TextWin.GetModuleBibleSquareBracketsAsBrackets"};
    ::Services::THook<bool(TNoteType, int)> ModuleExists{"TextWin.ModuleExists", [](TNoteType, int) { return true; }};
    ::Services::THook<QString(TNoteType, int)> DisplayFontName{"TextWin.SetDisplayFont",
                                                                  [](TNoteType, int) { return KyvTypes::Opt.FontName; }};
    ::Services::THook<QString(int versionPtr)> ModuleFontName{"TextWin.GetModuleFontName", &CatalogueFontName};
    ::Services::THook<int(int versionPtr)> ModuleFontId{"TextWin.GetModuleFontId", &CatalogueFontId};
    ::Services::THook<QString(TCodePage)> DefaultFontName{"TextWin.GetDefaultFontName", &DLLCalls::GetDefaultFontName};
};

} // namespace TextWin

namespace FloatExt {

using Services::THook;

// The text under the pointer as a text box (or the notes editor) reads it.
struct TPointerText {
    QString Hypertext;         // the hypertext span without its leading control code
    QString HypertextWithCode; // the same span with it (a verse number begins with U+FF43)
    QString Word;              // the word with its leading control code
    bool Editor = false;       // read from the notes editor
    bool VerseNoteWindow = false; // the box sits on a passage or cross-reference window
    int CurrentVerse = 0;      // that window's current verse
};

struct THooks {
    // The notes editor resolves its own hypertext against its module.
    THook<bool(const QString &Hypertext, THT &HT)> EditorVerseNoteLookup{"BasicEd.HTGet"};
    // A notes editor under the pointer: At filled from its last pointer
    // position (when At is given), and the widget whose client pixels that
    // position is measured in; null when Sender is no editor.
    THook<QObject *(QObject *Sender, TPointerText *At)> EditorPointerText{"BasicEd.PointerText"};
    // A Greek or Hebrew lexicon entry that the module lacks (DispNote).
    THook<bool(TNoteType NoteType, int NoteNmbr, QStringList &Lines)> MissingGreekHebrewEntry{
        "DispNote.DispNote_GetMissingGreekHebrewEntry"};
    // The English lexicon lines of the same number, appended to Lines.
    THook<void(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, QStringList &Lines)> AppendEnglishLexicons{
        "LangTools.AppendEnglishLexicons"};
    // The English of a Hebrew word's affixes, one line each; empty when none.
    THook<QString(const QString &Word)> GetEnglishForAffixes{"LangTools.GetEnglishForAffixes"};
    // The command of the Latin parser (User.Ini [Registry]); empty: none.
    // A test seam: tests name a parser of their own without a User.Ini.
    THook<QString()> LatinParserCommand;
    THooks();
};
extern THooks Hooks;

} // namespace FloatExt

namespace FloatHover {

using Services::THook;

// What the pop-up window is asked to do when the hover timer ticks.
struct TOpened {
    QObject *Popup = nullptr; // the pop-up shown; null when none
    bool Retry = false;       // it could not be made: the timer tries again
};

struct THooks {
    // The main window's timers (stand-ins: its QTimer components; false and
    // nothing without a main window). The shell runs them through its own
    // timer helpers, tests through a test clock.
    THook<bool(int Timer)> TimerRunning{"TMdiForm.FloatTimer.Enabled"};
    THook<void(int Timer, int Ms)> TimerRestart{"TMdiForm.FloatTimer.Restart"};
    THook<void(int Timer)> TimerStop{"TMdiForm.FloatTimer.Stop"};
    // The main window's menu options Floating Window Lookup (hover without
    // Shift) and Word Lookup (plain words too); read and set.
    Services::BoolHook LookupChecked{"TMdiForm.OptionsFloatingWindowLookup"};
    THook<void(bool Checked)> SetLookupChecked{"TMdiForm.OptionsFloatingWindowLookup.Checked"};
    Services::BoolHook WordLookupChecked{"TMdiForm.OptionsFloatingWindowWordLookup"};
    THook<void(bool Checked)> SetWordLookupChecked{"TMdiForm.OptionsFloatingWindowWordLookup.Checked"};
    // A modal form is shown (a verse being read aloud is asked of the audio
    // Bible by name).
    Services::BoolHook IsModalForm{"VB.IsModalForm"};
    // What lies under the pointer of Sender at (X, Y): 0 nothing, 1 the same
    // hypertext as last time, 2 new hypertext (FloatExt.IsFloatingHyperText).
    THook<int(QObject *Sender, THT &HT, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)> Classify{
        "FloatExt.IsFloatingHyperText"};
    // Makes, fills, places and shows a pop-up for FloatHT over FloatControl.
    THook<TOpened()> OpenPopup{"Float.TFloatingWindow.Create"};
    // The pointer shape: true the hand, false the arrow.
    THook<void(bool Hand)> SetHandCursor{"Screen.Cursor"};
    // The active form, and focusing a form again (ignored when it is gone).
    THook<QObject *()> ActiveForm{"MdiCTL.GetActiveForm"};
    THook<void(QObject *Form)> FocusForm{"Float.FloatCallerForm.SetFocus"};
    THooks();
};
extern THooks Hooks;

} // namespace FloatHover

namespace Audio {

// What the audio Bible needs of the program around it: named hooks of the
// program's registry, whose defaults are the program's routines (installed
// by name in InstallServices).
struct THooks {
    // The roots of the mounted volumes, in place of drive letters.
    // A test seam: tests give a scratch folder as the one volume.
    Services::THook<QStringList()> VolumeRoots;
    // Moves a file or folder to the desktop's trash; true when it went.
    // A test seam: tests see what would go without touching the trash.
    Services::THook<bool(const QString &path)> MoveToTrash;
    // Copies every file and folder of Source into Target (which exists).
    // A test seam: tests make a copy fail part way.
    Services::THook<bool(const QString &source, const QString &target)> CopyTree;
    // The main window's Exit item and the hourglass while sound plays; the
    // shell installs it.
    Services::THook<void(bool busy)> SetBusy{"Audio.SetBusy"};
    THooks();
};
THooks &Hooks();
void ResetHooks();

} // namespace Audio
