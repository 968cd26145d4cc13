#pragma once
// Select: the keyboard-selection dispatcher of the text windows. Its five
// selection routines select nothing, so a key always goes on to the text box,
// whose own keyboard selection does the work.
#include "core/KyvTypes.h"

#include <Qt>

class TRichBox;

namespace Select {

void SelectFromStartOfLineToCaret(TRichBox *box);
void SelectFromCaretToEndOfLine(TRichBox *box);
void SelectCurrentChapterOrEntireText(TRichBox *box, TNoteType noteType, TNotePtr notePtr);
void SelectFromStartOfChapterToCurrentVerse(TRichBox *box, TNoteType noteType, TNotePtr notePtr);
void SelectFromCurrentVerseToEndOfChapter(TRichBox *box, TNoteType noteType, TNotePtr notePtr);

// Always false; Key is never changed.
bool KeyboardSelection(TRichBox *box, TNoteType noteType, TNotePtr notePtr, int &key, Qt::KeyboardModifiers shift);

} // namespace Select
