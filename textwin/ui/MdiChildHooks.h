#pragma once
// What the text windows call of the routines that load and arrange them and
// that are built in their own units: the pane logic of the search and
// passage windows (SrchXref, real), the note and image displays (DispNote,
// DispImg), synchronisation of all windows (MdiSync), tiling, icons, the tool
// bar and the pop-up menu set-up, and the main window's window list. Each is
// a named hook (core/Services.h): its stand-in does what a window can live
// with until the owning unit installs the real routine with Set().
#include "core/Services.h"

#include <QString>

class TMdiChild;

namespace MdiChildHooks {

using Services::BoolHook;
using Services::THook;
using Services::VoidHook;
using ChildHook = THook<void(TMdiChild *)>;

// The pane logic (search/SrchXref.h) as the windows call it: each hook runs
// the real routine; tests replace one to watch a window's calls.
struct TPaneHooks {
    // Sets a Bible-kind window up and loads its first slice; false when there
    // is nothing to show.
    THook<bool(TMdiChild *)> SrchXref_FormInit;
    ChildHook SrchXref_FormRefresh;
    THook<void(TMdiChild *, int VerseNo)> SrchXref_FormSyncToVerseNo;
    THook<void(TMdiChild *, int Position, TScrollDirection Direction)> SrchXref_ReLoadTextBox;
    // True when it set the window's title.
    THook<bool(TMdiChild *, int Index)> SrchXref_FormTitle;
    // The verse number of a verse index of the window.
    THook<int(TMdiChild *, int Index)> VerseIndexToVerseNo;
    VoidHook FormSearchActivate{"SrchXref.FormSearchActivate"};
    // The search text asks for no search (the stand-in: nothing but blanks).
    THook<bool(const QString &SearchText)> IsNotSearch;
    // The Bible version that goes with a module (the engine's answer).
    THook<TNotePtr(TNoteType, TNotePtr)> GetAssociatedBibleVersion;
    TPaneHooks();
};
extern TPaneHooks Pane;

struct TDisplayHooks {
    // A notes-type window's item (textwin/ui/DispNote.h).
    THook<void(TMdiChild *, bool NoteFlag)> DispNote_FormInit;
    ChildHook DispNote_FormRefresh;
    // The window's history (textwin/ui/DispNote.h): save the current content,
    // take the newest entry back into the window and its item.
    ChildHook DispNote_PushItem;
    ChildHook DispNote_PopItem;
    // Deletes the newest history entry (the stand-in drops it).
    ChildHook DispNote_DeleteItem;
    THook<void(TMdiChild *, int VerseNo)> DispNote_FormSync;
    THook<void(TMdiChild *, intptr_t Position)> DispNote_ShowTitle;
    // The window's item opens at its top; the window moves to its item's
    // remembered reading position.
    ChildHook WindowPositionSetToFirstLine;
    ChildHook WindowPositionRestore;
    // Loads the picture; gives the caption it set.
    THook<QString(TMdiChild *)> DispImg_FormInit{"DispImg.DispImg_FormInit"};
    // Fits the window to its picture again once its tool bar and tabs show.
    ChildHook DispImg_FitToPicture{"DispImg.DispImg_FitToPicture"};
    // The list windows' own set-up, verse loaders and captions (cross
    // references, DispXref, and search hits, DispSrch); tests replace one to
    // watch a window's calls.
    THook<bool(TMdiChild *)> DispXref_FormInit;
    THook<bool(TMdiChild *)> DispSrch_FormInit;
    THook<bool(TMdiChild *, int ParaNo, int VerseIndex, TNotePtr Version, bool More)> DispXref_FormLoadVerse;
    THook<bool(TMdiChild *, int ParaNo, int VerseIndex)> DispSrch_FormLoadVerse;
    THook<void(TMdiChild *, int VerseNo)> DispList_FormTitle;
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
    // Moves every other window of the same kind of module to VerseNo (MdiCTL).
    THook<void(TMdiChild *Caller, int VerseNo, bool Sync, TNoteType NoteType, TNotePtr NotePtr)> MdiSync;
    TDisplayHooks();
};
extern TDisplayHooks Display;

struct TArrangeHooks {
    VoidHook TileWindow{"Tiling.TileWindow"};
    // Places a new window (the stand-in leaves it where it is).
    THook<void(TMdiChild *, int Position)> TileWindowNew{"Tiling.TileWindowNew"};
    // Activates the window in the registry and raises it.
    THook<void(TMdiChild *, const QString &Trail)> ChildBringToFront;
    THook<TCustomCascadeCode(TChildType, TNoteType, TNotePtr)> CustomCascadeType{"Tiling.CustomCascadeType"};
    ChildHook CustomCascadeWriteValue{"Tiling.CustomCascadeWriteValue"};
    THook<void(TMdiChild *, TChildType, TNoteType)> LoadChildFormIcon{"Icons.LoadChildFormIcon"};
    ChildHook PopMenuSetup;
    ChildHook SetupWindowToolbarInit{"MdiCform.SetupWindowToolbarInit"};
    ChildHook SetupWindowToolbarResize{"MdiCform.SetupWindowToolbarResize"};
    ChildHook ShowTabs{"MdiCform.ShowTabs"};
    ChildHook SetVersionAttributes{"MdiCform.SetVersionAttributes"};
    ChildHook FormResize;
    ChildHook PopMenuXrefsClick{"MdiCform.PopMenuXrefsClick"};
    // The window's own maximise and restore: it fills the child area and goes back.
    ChildHook PopMenuMaximizeRestoreClick;
    THook<void(TMdiChild *, const QString &Caption)> WindowListAdd{"TMdiForm.WindowListAdd"};
    ChildHook WindowListDelete{"TMdiForm.WindowListDelete"};
    // The main window's Synchronise Scrolling command (the stand-in turns
    // the main window's switch over).
    THook<void(TMdiChild *Sender)> WindowSynchroniseScrollingClick;
    ChildHook ResourcesFormResize{"TMdiForm.ResourcesFormResize"};
    // Unstacks the dictionary view; true when its View Dictionary command is to run.
    THook<bool(bool)> FormUnStack{"Dctnry.FormUnStack"};
    TArrangeHooks();
};
extern TArrangeHooks Arrange;

struct TReadingHooks {
    BoolHook IsAudioActive{"Audio.IsAudioActive"};
    ChildHook ReadAudioBibleVerse{"MdiCform.CM_ReadAudioBibleVerseRtn"};
    // The caret of the text box (caret code of the box).
    ChildHook RestoreCaret;
    ChildHook PositionCaretToSelStart;
    // The position of Text in the box's text after StartPos (the box's
    // FindText); a result below StartPos means not found.
    THook<int(TMdiChild *, const QString &Text, int StartPos, int LengthToSearch)> FindText;
    TReadingHooks();
};
extern TReadingHooks Reading;

} // namespace MdiChildHooks
