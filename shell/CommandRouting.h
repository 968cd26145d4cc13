#pragma once
// How a command reaches its handler from a tool-bar button, a function key,
// an extra button's key or a hypertext button. The main window is the target;
// the rules live here, without widgets, so that they are tested with a
// recording target.
#include "core/KyvTypes.h"
#include "core/VirtualKeys.h"

#include <QString>

class TMdiFormState;

namespace CommandRouting {

// A key and its shift state in one number: the virtual key, plus 0x2000 for
// Shift, 0x4000 for Ctrl and 0x8000 for Alt.
uint16_t ShortCut(int VirtualKey, TShiftState Shift);
// Ctrl+F1 for button 0, F2 .. F12 for buttons 1..11.
uint16_t FunctionKeyShortCut(int Button);

// What the main window does for the routing.
class TCommandTarget {
public:
    virtual ~TCommandTarget() = default;
    virtual TMdiFormState &State() = 0;
    virtual bool FileMenuEnabled() const = 0;
    virtual bool CommandEnabled(TMenuItems Id) const = 0;
    // The command's click handler, without a sender (a tool-bar run).
    virtual void RunCommand(TMenuItems Id) = 0;
    virtual void BringNoteEditorToFront() = 0;
    // The tool-bar button editor for Button, modal.
    virtual void OpenButtonEditor(int Button) = 0;
    virtual void HideFloatingWindows() = 0;
    // The audio player's share of a key: true when it consumed it.
    virtual bool AudioTakesKey(int VirtualKey, TShiftState Shift) = 0;
    // Opening what a hypertext button names.
    virtual bool ParseHypertext(const QString &Text, THT &Link) = 0;
    virtual void OpenImage(const QString &NoteLang, TNotePtr NotePtr, int NoteNmbr) = 0;
    virtual void OpenPassage(int Verse) = 0;
    virtual void OpenCrossReferences(const TVerseListArray &Verses) = 0;
    virtual void PlayMedia(TNoteType Kind, const QString &Item) = 0;
    // A folder, document or web address, through the link policy.
    virtual void OpenLink(const QString &Target) = 0;
    virtual void OpenNote(const QString &NoteLang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                          const QString &Modifier) = 0;
};

// The click of tool-bar button Button.
void FXClick(TCommandTarget &Target, int Button);
// Editor for a power user; message 135 with "F" + Button otherwise.
void ButtonConfigure(TCommandTarget &Target, int Button);
// Runs the hypertext of button Button.
void ButtonExec(TCommandTarget &Target, int Button);
// The frame's key handler; true when the key was consumed.
bool FormKeyDown(TCommandTarget &Target, int VirtualKey, TShiftState Shift);
// The hidden shortcut item of an extra button (tag 12 and above).
void FormButtonShortCutsClick(TCommandTarget &Target, int Tag);

} // namespace CommandRouting
