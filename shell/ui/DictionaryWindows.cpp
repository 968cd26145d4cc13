/*
 * Carries look-up requests between the main window's fields and the dictionary window. An opener
 * stores a request and then posts a message to the main window; ViewDictionaryClick reads the
 * stored request, fills the form from it and marks the request as spent. A note type of
 * ntUndefined means that nothing is pending. Install ties these routines to the hooks of the
 * neighbouring services.
 */
#include "shell/ui/DictionaryWindows.h"

#include "core/MainForm.h"
#include "core/Services.h"
#include "core/WinSysCalls.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "shell/DictLib.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "shell/ui/LibraryTree.h"
#include "shell/ui/Quorvel.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QAction>
#include <QListWidget>

namespace DictionaryWindows {

namespace {

// The mode of the pending look-up, beside the main window's fields.
TDictionaryFormType &PendingFormType()
{
    // Shared by ReadRequest and StoreRequest for the whole run, and ftDictionary until a request
    // is stored.
    static TDictionaryFormType type = ftDictionary;
    return type;
}

// Null when there is no main window or it is not a TMdiFormState, so callers test the result.
TMdiFormState *State() { return dynamic_cast<TMdiFormState *>(MdiForm); }

TDictionaryRequest ReadRequest()
{
    TDictionaryRequest request;
    if (TMdiFormState *state = State()) {
        request.NoteType = state->DictionaryNoteType;
        request.NotePtr = state->DictionaryNotePtr;
        request.NoteNmbr = state->DictionaryNoteNmbr;
        request.TopIndex = state->DictionaryTopIndex;
        request.ItemIndex = state->DictionaryItemIndex;
        request.LibraryNodeId = state->DictionaryLibraryNodeId;
    }
    // The mode is read even without a main window state; the other members then keep their initial
    // values.
    request.FormType = PendingFormType();
    return request;
}

void StoreRequest(const TDictionaryRequest &request)
{
    if (TMdiFormState *state = State()) {
        state->DictionaryNoteType = request.NoteType;
        state->DictionaryNotePtr = request.NotePtr;
        state->DictionaryNoteNmbr = request.NoteNmbr;
        state->DictionaryTopIndex = request.TopIndex;
        state->DictionaryItemIndex = request.ItemIndex;
        state->DictionaryLibraryNodeId = request.LibraryNodeId;
    }
    PendingFormType() = request.FormType;
}

void PostExecuteDictionary()
{
    // The request must be stored before this call, since the message itself carries no look-up
    // data.
    if (MdiForm && ShellCommands::IsBuilt(miViewDictionary))
        WinSys::SysPostMessage(MdiForm->WindowObject(), WinSys::CM_ExecuteDictionary, 0, 0);
}

} // namespace

void ViewDictionaryClick()
{
    TViewDictionary *form = Dctnry::DictionaryForm(true);
    const TDictionaryRequest request = ReadRequest();
    if (request.NoteType == ntUndefined) {
        // Without a catalogue the result is -1, and the function leaves without showing the
        // window.
        const TNotePtr dictionary = BibleFil::BibleCtl ? BibleFil::BibleCtl->DefaultDictionary() : -1;
        if (dictionary < 0)
            return;
        form->FormInit(ntUndefined, dictionary, -1, ftDictionary, 0, 0, 0);
    } else {
        form->FormInit(request.NoteType, request.NotePtr, request.NoteNmbr, request.FormType, request.LibraryNodeId,
                       request.TopIndex, request.ItemIndex);
        TDictionaryRequest done = request;
        // Resetting the note type alone is enough to spend the request: the next call takes the
        // default dictionary branch, whatever the other fields still hold.
        done.NoteType = ntUndefined;
        StoreRequest(done);
    }
    // An empty list keeps the window from being shown, though a pending request has been spent by
    // then.
    if (form->DictionaryList()->count() > 0)
        form->show();
}

bool ShowLibraryIndex()
{
    TViewDictionary *form = Dctnry::DictionaryForm(true);
    form->FormInit(ntUndefined, -1, -1, ftLibrary, 0, 0, 0);
    if (form->DictionaryList()->count() == 0)
        return false;
    form->show();
    return true;
}

void Install()
{
    DictLib::InstallServiceHooks();
    Dctnry::THooks &hooks = Dctnry::Hooks();
    hooks.Request.Set(&ReadRequest);
    hooks.StoreRequest.Set(&StoreRequest);
    hooks.IsMapsIndex.Set([](TNoteType noteType, TNotePtr notePtr, int noteNmbr) {
        // The test for notePtr >= 0 keeps a negative position from matching an equally negative
        // MapNotePtr.
        return State() && noteType == TPC && notePtr >= 0 && notePtr == State()->MapNotePtr &&
               noteNmbr == State()->MapNoteNmbr;
    });
    LibraryTree::Install();
    ShellCommands::Handler(miViewDictionary).Set([](QObject *) { ViewDictionaryClick(); });
    // An index note opens in the dictionary window, not in a text window.
    MdiChildHooks::Display.OpenDictionaryIndex.Set([](TNoteType noteType, TNotePtr notePtr, int noteNmbr, bool library) {
        // Starts from the stored request, so the list position and library node fields pass
        // through unchanged.
        TDictionaryRequest request = ReadRequest();
        request.NoteType = noteType;
        request.NotePtr = notePtr;
        request.NoteNmbr = noteNmbr;
        request.FormType = library ? ftLibrary : ftDictionary;
        StoreRequest(request);
        PostExecuteDictionary();
    });
    // A window opened from the dictionary closed: back to the list it left.
    MdiChildHooks::Arrange.FormUnStack.Set([](bool restore) {
        // Passing false asks for an existing window; with none there is no list to go back to, and
        // the hook answers false.
        TViewDictionary *form = Dctnry::DictionaryForm(false);
        if (!form || !form->FormUnStack(restore))
            return false;
        PostExecuteDictionary();
        return true;
    });
}

} // namespace DictionaryWindows
