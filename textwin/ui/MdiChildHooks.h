#pragma once
// What the text windows call of routines that are not theirs to call by
// name: the search form (search/ui), the notes editor (notes/ui), the main
// window's dictionary view, window list, icons and menu state (shell/ui), all
// above this folder. Each is a named hook (core/Services.h): its stand-in does
// what a window can live with until the owner installs the real routine with
// Set(). The windows' own routines (the pane logic of search/SrchXref.h, the
// note, list and passage displays, the tool bar, tabs and pop-up menu, the
// loading and fitting of a picture window, the arranging and raising of
// windows, the placing of a new window and its custom cascade, the audio
// Bible's state) are called by their names.
#include "core/Services.h"

#include <QString>

class TMdiChild;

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
