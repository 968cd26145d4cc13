#pragma once
// The hooks of the text windows' widgets (the one header of textwin/ui that
// declares hooks): what the windows, their tool bar, keys, pop-up menu,
// printing and export call of routines above this folder: the search form
// (search/ui), the notes editor and the sermon formatting (notes), the main
// window's dictionary view, window list, icons, menu state, print settings
// and dialogs (shell/ui). Each is a named hook (core/Services.h): its stand-in
// does what a window can live with until the owner installs its routine with
// Set(). The windows' own routines (the pane logic of search/SrchXref.h, the
// note, list and passage displays, the tool bar, tabs and pop-up menu, the
// loading and fitting of a picture window, the arranging and raising of
// windows, the placing of a new window and its custom cascade, the audio
// Bible's state, the clipboard) are called by their names.
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <memory>

class QAction;
class QObject;
class QPixmap;
class TMdiChild;
class TPrintCanvas;
class TStringList;

namespace MdiChildHooks {

using Services::BoolHook;
using Services::THook;
using Services::VoidHook;
using ChildHook = THook<void(TMdiChild *)>;

struct TPaneHooks {
    // The search form comes back when a search window has nothing to show.
    VoidHook FormSearchActivate{"SearchForm.FormSearchActivate"};
};
extern TPaneHooks Pane;

struct TDisplayHooks {
    // An index item (a dictionary index, Library false, or a library) goes to
    // the dictionary view instead of a text window: the view takes the item
    // and the main window's View Dictionary command runs.
    THook<void(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, bool Library)> OpenDictionaryIndex{
        "Dctnry.OpenDictionaryIndex"};
    // The notes editor's own opening (BasicEditorFormInit); null when none opened.
    THook<QObject *(QObject *Sender, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, const QString &FileName,
                    const QString &PositionString, int NoteLine, int NoteChar, TEditorSource Source)>
        BasicEditorFormInit{"BasicEd.BasicEditorFormInit"};
    // The main window is searching several modules at once (no message for a
    // module without hits).
    THook<bool()> MultiDataBaseSearch{"TMdiForm.MultiDataBaseSearch"};
    // The check mark of the main window's Options > Paragraph Mode item.
    THook<bool()> OptionsParagraphMode{"TMdiForm.OptionsParagraphMode"};
};
extern TDisplayHooks Display;

struct TArrangeHooks {
    THook<void(TMdiChild *, TChildType, TNoteType)> LoadChildFormIcon{"Icons.LoadChildFormIcon"};
    THook<void(TMdiChild *, const QString &Caption)> WindowListAdd{"TMdiForm.WindowListAdd"};
    ChildHook WindowListDelete{"TMdiForm.WindowListDelete"};
    ChildHook ResourcesFormResize{"TMdiForm.ResourcesFormResize"};
    // Unstacks the dictionary view; true when its View Dictionary command is to run.
    THook<bool(bool)> FormUnStack{"Dctnry.FormUnStack"};
};
extern TArrangeHooks Arrange;

} // namespace MdiChildHooks

namespace Vrs2Cpbd {

using Services::THook;

// What the dialog asks of units built on top of it.
struct TExportHooks {
    // The range dialog on Range in Bible Version; true when the user confirmed
    // a new range (then in Range).
    Services::THook<bool(QString &Range, TNotePtr Version)> SetRanges{"SetRanges.TSetRanges"};
};
extern TExportHooks Hooks;

} // namespace Vrs2Cpbd

namespace MdicformToolBar {

using Services::THook;

struct TToolBarMetrics {
    bool LargeIcons = false;   // IsLargeToolBarIcons
    int ButtonHeight = 20;     // SubToolBarCmdButtonHeight
    int SpacingWidth = 21;     // ToolBarIconSpacingWidth(DefaultSubIconSize)
    // ScaleForToolBar: a caption size V, doubled for large icons, at most the
    // button height - 8.
    int Scaled(int V) const { return qMin(LargeIcons ? V * 2 : V, ButtonHeight - 8); }
};

struct TToolBarHooks {
    // Item Index of the window's pop-up list (var_popMenu); null while the
    // menu lacks it.
    Services::THook<QAction *(TMdiChild *, int Index)> PopMenuItem;
    // The version submenu's items as the pop-up builders made them for the
    // window.
    Services::THook<QList<QAction *>(TMdiChild *)> PopMenuVrsnList;
    // The sizes that follow from the main window's icon size (the main
    // window's icon helpers); the stand-in answers for medium icons.
    Services::THook<TToolBarMetrics()> Metrics;
    // The picture of tool-bar button Number (1-based); false when there is
    // none (the button shows its number instead).
    Services::THook<bool(QPixmap &, int Number)> LoadChildFormToolbarIcon{"Icons.LoadChildFormToolbarIcon"};
    // The caption of the main window's "Read Current Verse" menu item.
    Services::THook<QString()> ReadCurrentVerseCaption;
    TToolBarHooks();
};
extern TToolBarHooks ToolBarHooks;

} // namespace MdicformToolBar

namespace PrintJobs {

using Services::THook;

// What printing a note asks of the sermon collection's own formatting (a
// unit of the notes subsystem). Until that unit installs them no module is a
// sermon collection and the other three are never called.
struct TSermonHooks {
    Services::THook<bool(TNoteType NoteType, TNotePtr NotePtr)> IsSpurgeonSermon{"SermonFormat.IsSpurgeonSermon"};
    // The references of the other sermons on the sermon's text, inserted.
    Services::THook<void(TStringList &Lines)> InsertOtherSermonInformationIntoSermon{
        "SermonFormat.InsertOtherSermonInformationIntoSermon"};
    // The texts of the hymns the sermon cites, appended.
    Services::THook<void(TStringList &Lines)> AppendHymnsToSermon{"SermonFormat.AppendHymnsToSermon"};
    // The file name ("SP" + the sermon number) of the sermon of a topic.
    Services::THook<QString(int TopicNumber)> GetSermonFileNameForTopicNumber{
        "SermonFormat.GetSermonFileNameForTopicNumber"};
};
extern TSermonHooks SermonHooks;

} // namespace PrintJobs

namespace FormPrint {

using Services::THook;

// The main window's print settings (its fields PrintDoubleSpaced,
// PrintTwoColumns and PrintNumberOfCopies), kept between uses of the dialog.
struct TMainWindowPrintSettings {
    bool PrintDoubleSpaced = false;
    bool PrintTwoColumns = false;
    int PrintNumberOfCopies = 1;
};
// The record the stand-ins of the two settings hooks below keep while no main
// window has connected its own fields.
TMainWindowPrintSettings &MainWindowPrintSettings();

// The services this dialog hands work to; each has a stand-in until its
// owner installs it.
struct TPrintHooks {
    // The canvas of a printer run: the program's printer. A test seam: a
    // test installs a recording canvas.
    Services::THook<std::unique_ptr<TPrintCanvas>()> MakeCanvas{"Print.MakeCanvas"};
    // The main window's printer options command.
    Services::VoidHook SetPrinterOptions{"MdiForm.PrintSetPrinterOptionsClick"};
    // The caption of that command's menu item.
    Services::THook<QString()> SetPrinterOptionsCaption{"MdiForm.PrintSetPrinterOptions.Caption"};
    // Saves the options (User.Ini) and the current desktop.
    Services::VoidHook OptSave{"MdiForm.OptSave"};
    // The main window's print settings: read when the dialog is prepared,
    // written by OK.
    Services::THook<TMainWindowPrintSettings()> GetMainWindowSettings{
        "MdiForm.PrintSettings", [] { return MainWindowPrintSettings(); }};
    Services::THook<void(const TMainWindowPrintSettings &Settings)> SetMainWindowSettings{
        "MdiForm.StorePrintSettings", [](const TMainWindowPrintSettings &Settings) { MainWindowPrintSettings() = Settings; }};
};
extern TPrintHooks Hooks;

} // namespace FormPrint

namespace MdicformKeys {

using Services::THook;

// What the keys and the mouse call of units above this folder; each stand-in
// does what a window can live with until the owner installs its routine.
struct TInputHooks {
    // The main window's choice that hypertext needs a double click; the
    // stand-in: it does.
    Services::BoolHook DoubleClickFlg{"TMdiForm.DoubleClickFlg", [] { return true; }};
    // Ctrl+F1: the click of the main window's first tool-bar button.
    Services::VoidHook FirstToolBarButtonClick{"TMdiForm.Buttons[0].Click"};
    // Ctrl+F6: the quick-study panel takes the focus when the main window
    // shows it; false when it is not shown.
    Services::BoolHook FocusQuickStudyPanel{"TMdiForm.Resources.SetFocus"};
};
extern TInputHooks Hooks;

} // namespace MdicformKeys

namespace Tiling {

using Services::THook;

struct TFrameHooks {
    // The main window's tab-window button enabled or not.
    Services::THook<void(bool Enabled)> EnableTabWindowButton{"TMdiForm.CmdTabWindow"};
    // Shows the quick-study panel (the stand-in: there is none).
    Services::VoidHook ActivateResourcePanel{"TMdiForm.ActivateResourcePanel"};
    // The main window's new-window switch and its menu check.
    Services::THook<void(bool Value)> SetNewWindowFlg;
    // The main window's tool-bar switch (the stand-in: on), its tool bar
    // shown and enabled or not, and its own layout.
    Services::BoolHook ToolBarSwitch{"TMdiForm.ShowToolBarFlg", [] { return true; }};
    Services::THook<void(bool Shown)> ShowToolBar{"TMdiForm.ToolBarArea"};
    Services::VoidHook FormResize{"TMdiForm.FormResize"};
    TFrameHooks();
};
TFrameHooks &MainFrame();

} // namespace Tiling

namespace MdicformCommands {

using Services::THook;

struct TCommandHooks {
    // The bookmark dialog (TBookMarks), shown modally over the window's
    // module, verse and remembered selection start.
    THook<void(const QString &Lang, TNoteType NoteType, TNotePtr NotePtr, int Verse, int SelStart)> BookMarks{
        "TBookMarks.ShowForm"};
    // The main window's "Library Indicies*" command.
    Services::VoidHook LibraryIndicies{"TMdiForm.LibraryIndicies"};
    // The annotation window (TAnnotate), shown modally over a verse of a
    // Bible version; Background is the text box's colour (0xRRGGBB).
    THook<void(TNoteType NoteType, TNotePtr Version, int Verse, unsigned Background)> Annotate{"TAnnotate.ShowForm"};
};
extern TCommandHooks Hooks;

} // namespace MdicformCommands

namespace DispSrch {

using Services::THook;

// The engine's search-hit text (engine/DLLCallsSearch.h: 0 matches, 1
// invalid number, 2 no match, 999 not built) and whether a module's hits need
// checking; the commentary search window's test gives a note set's hit text
// through them, as its note sets have no word index. Each hit is checked with
// the engine's DLLCallsSearch::VerseHit by name.
struct TSearchHitCalls {
    THook<int(TNoteType NoteType, TNotePtr NotePtr, int Number, TDataBaseOptions Options, QString &Text,
              const TVerseListArray &SearchList, TFormatType Format, bool BuildText, bool CompiledOnly,
              const TAltVersion &AltVersions)>
        VerseSch;
    // The module's hits need checking against its text (footnotes, variants).
    THook<bool(TNoteType NoteType, TNotePtr NotePtr)> NeedsElimination;
    TSearchHitCalls();
};
extern TSearchHitCalls SearchHitCalls;

} // namespace DispSrch

namespace MdicformLayout {

using Services::THook;

struct TLayoutHooks {
    // The main window's window list follows the window's caption.
    Services::THook<void(TMdiChild *Child, const QString &Caption)> WindowListUpdate{"TMdiForm.WindowListUpdate"};
    TLayoutHooks();
};
extern TLayoutHooks Hooks;

} // namespace MdicformLayout

namespace MdicformPopup {

using Services::THook;

// What the set-up asks of units above this folder; the stand-ins answer as a
// program without audio, notes editor or power-user switch does.
struct TPopMenuQueries {
    // The window's module has spoken items (topic and note-set modules).
    THook<bool(TMdiChild *)> IsAudioItem{"Audio.IsAudioItem"};
    // The text file into which the twin's notes are consolidated, empty when
    // they are not.
    THook<QString(const QString &Abbreviation)> IsNoteConsolidated{"NoteSets.IsNoteConsolidated"};
    // The main window's power-user switch.
    THook<bool()> PowerUser{"TMdiForm.PowerUser"};
    TPopMenuQueries();
};
extern TPopMenuQueries Queries;

} // namespace MdicformPopup
