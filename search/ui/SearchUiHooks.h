#pragma once
// The hooks of the search widgets: what the dictionary window, the search
// dialog and the verse-list editor ask of the main window and the note editor,
// which sit above them. Each is set by the owner's installation
// (shell/ui/DictionaryWindows.cpp, notes/ui/NotesUiInstall.cpp, ...).
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QString>
#include <cstdint>

class QListWidget;
class QTreeWidget;

enum TDictionaryFormType { ftDictionary, ftLibrary };

// One look-up: the main window's dictionary fields.
struct TDictionaryRequest {
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = TNotePtrNone;
    int32_t NoteNmbr = 0;
    int32_t TopIndex = 0;
    int32_t ItemIndex = 0;
    TDictionaryFormType FormType = ftDictionary;
    int32_t LibraryNodeId = 0;
};

// One library shown: the list of libraries, the node last chosen and the tree.
struct TLibrary {
    QListWidget *Libraries = nullptr;
    int32_t LibraryNodeId = -1;
    QTreeWidget *LibraryItems = nullptr;
};

namespace Dctnry {

struct THooks {
    // The main window's look-up fields.
    Services::THook<TDictionaryRequest()> Request{"TMdiForm.DictionaryRequest", [] { return TDictionaryRequest(); }};
    Services::THook<void(const TDictionaryRequest &)> StoreRequest{"TMdiForm.StoreDictionaryRequest"};
    // The library tree (library index notes, shell).
    Services::THook<bool(TNoteType &NoteType, TNotePtr &NotePtr, int &NoteNmbr, TLibrary &Lib)> ShowLibrary{
        "LibCtl.ShowLibrary"};
    Services::THook<bool(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, TLibrary &Lib)> ShowLibraryForModule{
        "LibCtl.ShowLibraryForModule"};
    Services::THook<bool(TNoteType &NoteType, TNotePtr &NotePtr, int NoteNmbr, TLibrary &Lib)> LibraryExec{
        "LibCtl.LibraryExec"};
    // The index shown is the main window's maps index (its help is the maps').
    Services::THook<bool(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)> IsMapsIndex{"TMdiForm.MapNotePtr"};
};
THooks &Hooks();

} // namespace Dctnry

namespace SearchForm {

// What the note editor proposes when the dialog opens over it: its selected
// text, or the word at the caret, and the module its work space holds.
struct TEditorProposal {
    QString Text;
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
};

// What the dialog asks of the note editor, which sits above it.
struct THooks {
    // False when the editor proposes nothing.
    Services::THook<bool(TEditorProposal &Proposal)> EditorProposal{"BasicEd.SearchProposal"};
    // A pending smart mouse move of the editor is dropped.
    Services::VoidHook SmartMouseClear{"SmartMse.SmartMouseClear"};
};
THooks &Hooks();

} // namespace SearchForm

namespace VrsLstUi {

// What automatic editing asks of the main window.
struct THooks {
    // The status line written again (default modules, synchronisation,
    // desktop title).
    Services::VoidHook StatusUpDt{"TMdiForm.StatusUpDt"};
};
THooks &Hooks();

} // namespace VrsLstUi
