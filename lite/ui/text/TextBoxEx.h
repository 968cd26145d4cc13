#pragma once
// The text box of Bible passages. Its text is a slice of consecutive verses,
// each with its number between a pair of VerseHighlight characters; it knows
// the verse the slice starts with and the chapter it was loaded for, so it
// turns lines into verses and back, keeps the reader's current passage on the
// verse at the top of the page, steps chapters, and has the painter load a
// new slice when the reader leaves the chapter.
#include "lite/ui/text/TextBox.h"

class TPaint;

class TTextBoxEx : public TTextBox {
public:
    explicit TTextBoxEx(TPaint *paint = nullptr);

    void TextBoxInitialEx(const TWindow &window, const QString &moduleAbr, const QString &text,
                          DBVersionText::TNoteType noteType, int startingVerseNumber, int verseLoadLow,
                          int verseLoadHigh);
    int FindLineCtlIndexForVerseNumber(int verse) const;
    int FindVerseNumberForLineCtlIndex(int line) const;
    static int FindNextChapter(const TDataBase &database, int verse);
    static int FindPreviousChapter(const TDataBase &database, int verse);
    bool Canvas_KeyDownEx(int key, Qt::KeyboardModifiers shift);
    bool ScrollBarPosition(float percent);
    bool ScrollBarFinalPosition(float percent);

    int StartingVerseNumber = 0;
    int VerseLoadLow = 0;
    int VerseLoadHigh = 0;

private:
    TPaint *owner_ = nullptr;
};
