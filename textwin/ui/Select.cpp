/*
 * Matches a key press against five selection shortcuts and calls the routine for it; those
 * routines have empty bodies, so the outcome is the same for each key.
 */
#include "textwin/ui/Select.h"

#include "core/VirtualKeys.h"

using namespace VirtualKeys;

namespace Select {

void SelectFromStartOfLineToCaret(TRichBox *) {}
void SelectFromCaretToEndOfLine(TRichBox *) {}
void SelectCurrentChapterOrEntireText(TRichBox *, TNoteType, TNotePtr) {}
void SelectFromStartOfChapterToCurrentVerse(TRichBox *, TNoteType, TNotePtr) {}
void SelectFromCurrentVerseToEndOfChapter(TRichBox *, TNoteType, TNotePtr) {}

bool KeyboardSelection(TRichBox *box, TNoteType noteType, TNotePtr notePtr, int &key, Qt::KeyboardModifiers shift)
{
    // Modifiers are compared for equality, not tested bit by bit: Home with Shift alone takes the
    // first branch and Home with Shift and Control the fourth, but Home with Shift and Alt matches
    // none.
    const Qt::KeyboardModifiers shiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    if (shift == Qt::ShiftModifier && key == VK_HOME)
        SelectFromStartOfLineToCaret(box);
    else if (shift == Qt::ShiftModifier && key == VK_END)
        SelectFromCaretToEndOfLine(box);
    else if (shift == Qt::ControlModifier && key == VK_A)
        SelectCurrentChapterOrEntireText(box, noteType, notePtr);
    else if (shift == shiftCtrl && key == VK_HOME)
        SelectFromStartOfChapterToCurrentVerse(box, noteType, notePtr);
    else if (shift == shiftCtrl && key == VK_END)
        SelectFromCurrentVerseToEndOfChapter(box, noteType, notePtr);
    return false;
}

} // namespace Select
