/*
 * Turns clicks and key presses into calls on a TCommandTarget. FXClick is the centre: by the
 * button's ButtonMap it goes to the button editor, to the hypertext in ButtonExec, or to a menu
 * command. FormKeyDown and FormButtonShortCutsClick find a button and hand it to FXClick. The
 * button table is read from the target's State() on each call, so nothing is kept here.
 */
#include "shell/CommandRouting.h"

#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "shell/MdiFormState.h"

namespace CommandRouting {

namespace {

constexpr int FirstExtraButton = 12;

bool ValidButton(TMdiFormState &state, int button) { return button >= 0 && button < state.Buttons.size(); }

} // namespace

uint16_t ShortCut(int VirtualKey, TShiftState Shift)
{
    // The low byte holds the key and the high bits the modifiers, so Ctrl+Shift adds 0x6000 to the
    // key.
    uint16_t code = uint16_t(VirtualKey & 0xFF);
    if (Shift.Contains(ssShift))
        code |= 0x2000;
    if (Shift.Contains(ssCtrl))
        code |= 0x4000;
    if (Shift.Contains(ssAlt))
        code |= 0x8000;
    return code;
}

uint16_t FunctionKeyShortCut(int Button)
{
    if (Button == 0)
        return ShortCut(VirtualKeys::VK_F1, TShiftState{ssCtrl});
    return ShortCut(VirtualKeys::VK_F1 + Button, TShiftState{});
}

void FXClick(TCommandTarget &Target, int Button)
{
    TMdiFormState &state = Target.State();
    if (!Target.FileMenuEnabled() || !ValidButton(state, Button))
        return;
    const TMenuItems map = state.Buttons[Button].ButtonMap;
    if (map == miUndefined) {
        ButtonConfigure(Target, Button);
        return;
    }
    if (map == miHypertext) {
        ButtonExec(Target, Button);
        return;
    }
    // Commands are numbered from 1, and the range test comes first so that CommandEnabled is not
    // asked about a number outside it.
    if (map < 1 || map > MenuCommands::CommandCount || !Target.CommandEnabled(map))
        return;
    Target.RunCommand(map);
    Target.BringNoteEditorToFront();
}

void ButtonConfigure(TCommandTarget &Target, int Button)
{
    if (Target.State().PowerUser)
        Target.OpenButtonEditor(Button);
    else
        Msgs::ErrMsgRtn(Msgs::ErrorOptionNotAvailableInBasicMode, QStringLiteral("F") + QString::number(Button));
}

void ButtonExec(TCommandTarget &Target, int Button)
{
    TMdiFormState &state = Target.State();
    if (!ValidButton(state, Button))
        return;
    THT link;
    if (!Target.ParseHypertext(state.Buttons[Button].ButtonHypertext, link))
        return;
    // A negative note pointer is passed on as 0.
    const TNotePtr notePtr = link.NotePtr < 0 ? 0 : link.NotePtr;
    switch (link.NoteType) {
    case IMG:
        Target.OpenImage(link.NoteLang, notePtr, link.NoteNmbr);
        break;
    case VSN:
        if (link.XrefType == xtPassage)
            Target.OpenPassage(link.NoteNmbr);
        else if (link.XrefType == xtXrefs)
            Target.OpenCrossReferences(link.xrefs);
        break;
    case MMP:
    case SMP:
        Target.PlayMedia(link.NoteType, link.NoteModifier);
        break;
    case WE:
    case DOC:
        // Never through a shell: the link policy opens folders, documents and
        // web addresses as one argument and refuses programs.
        Target.OpenLink(link.NoteModifier);
        break;
    case GRK:
    case HEB:
    case TPC:
    case NTS:
        Target.OpenNote(link.NoteLang, link.NoteType, notePtr, link.NoteNmbr, link.NoteModifier);
        break;
    default:
        break;
    }
}

bool FormKeyDown(TCommandTarget &Target, int VirtualKey, TShiftState Shift)
{
    // This happens for every key, even one that is not consumed.
    Target.HideFloatingWindows();
    if (Target.AudioTakesKey(VirtualKey, Shift))
        return true;
    const uint16_t key = ShortCut(VirtualKey, Shift);
    TMdiFormState &state = Target.State();
    // Of the function keys only Ctrl+F1 is matched here; F2 to F12 get no test of their own.
    if (key == FunctionKeyShortCut(0)) {
        FXClick(Target, 0);
        return true;
    }
    for (int i = FirstExtraButton; i < state.Buttons.size(); ++i) {
        if (state.Buttons[i].ButtonShortCut != key)
            continue;
        // The first button with this key ends the search. Without hypertext the key is reported as
        // not consumed, even if a later button shares it.
        if (state.Buttons[i].ButtonMap != miHypertext)
            return false;
        FXClick(Target, i);
        return true;
    }
    return false;
}

void FormButtonShortCutsClick(TCommandTarget &Target, int Tag)
{
    // Lower tags are ignored.
    if (Tag >= FirstExtraButton)
        FXClick(Target, Tag);
}

} // namespace CommandRouting
