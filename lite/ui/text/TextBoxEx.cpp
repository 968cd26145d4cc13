/*
 * Ties the lines of a laid-out slice of Bible text to verse numbers, so that keys and the scroll
 * bar can move the reader's current passage. TextBoxInitialEx must run first: the line conversions
 * rest on StartingVerseNumber, and the key path compares the verse with the range VerseLoadLow to
 * VerseLoadHigh. Keys scroll within the slice or step a chapter, and a verse outside that range
 * makes the painter load other text. An accepted scroll bar move ends in the same key path.
 */
#include "lite/ui/text/TextBoxEx.h"

#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Format.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/Producers.h"
#include "lite/ui/user/User.h"

TTextBoxEx::TTextBoxEx(TPaint *paint) : TTextBox(paint), owner_(paint) {}

void TTextBoxEx::TextBoxInitialEx(const TWindow &window, const QString &moduleAbr, const QString &text,
                                  DBVersionText::TNoteType noteType, int startingVerseNumber, int verseLoadLow,
                                  int verseLoadHigh)
{
    Global::TRoutine trace("TextBoxEx.TextBoxInitialEx");
    StartingVerseNumber = startingVerseNumber;
    VerseLoadLow = verseLoadLow;
    VerseLoadHigh = verseLoadHigh;
    TextBoxInitial(window, moduleAbr, noteType, text);
}

int TTextBoxEx::FindLineCtlIndexForVerseNumber(int verse) const
{
    // This lookup counts verses from 1: in a slice starting at verse 100, verse 102 has index 3.
    // The reverse lookup below counts from 0, so there index 2 gives 102 again.
    return FindLineCtlIndexForVerseIndex(verse - StartingVerseNumber + 1);
}

int TTextBoxEx::FindVerseNumberForLineCtlIndex(int line) const
{
    return FindVerseNumberIndexForLineCtlIndex(line) + StartingVerseNumber;
}

// Looks for the next verse that is number 1 of its chapter. With none left the given verse comes
// back, so a step past the last chapter stays put.
int TTextBoxEx::FindNextChapter(const TDataBase &database, int verse)
{
    int book, chapter, n;
    for (int v = verse + 1; v <= database.Version.TotalVerses(); ++v)
        if (database.VerseNumberToBookChapterVerse(v, book, chapter, n) && n == 1)
            return v;
    return verse;
}

int TTextBoxEx::FindPreviousChapter(const TDataBase &database, int verse)
{
    int book, chapter, n;
    // From the middle of a chapter this stops at that chapter's own first verse; only from a first
    // verse does it reach the chapter before.
    for (int v = verse - 1; v >= 1; --v)
        if (database.VerseNumberToBookChapterVerse(v, book, chapter, n) && n == 1)
            return v;
    return verse;
}

bool TTextBoxEx::Canvas_KeyDownEx(int key, Qt::KeyboardModifiers shift)
{
    Global::TRoutine trace("TextBoxEx.Canvas_KeyDownEx");
    const TAction action = KeyAction(key, shift);
    if (action == kaNone)
        return false;
    TDataBase *database = Paint::Database(ModuleAbr);
    int verse = User::Settings().FCurrentPassage;
    if (action == kaPreviousChapter || action == kaNextChapter) {
        if (database)
            verse = action == kaNextChapter ? FindNextChapter(*database, verse) : FindPreviousChapter(*database, verse);
    } else {
        Scroll(action);
        if (FLineCtlIndex != -1)
            verse = StartingVerseNumber + FindVerseNumberIndexForLineCtlIndex(FLineCtlIndex);
    }
    if (FLineCtlIndex != -1) {
        if ((verse < VerseLoadLow || verse > VerseLoadHigh) && owner_ && database)
            Producers::ProcessPassage(*owner_, database, verse, false);
        User::Settings().SetCurrentPassage(verse);
        if (Paint)
            Paint->Refresh();
    }
    return true;
}

bool TTextBoxEx::ScrollBarPosition(float percent)
{
    if (LineCtlEnd < 1)
        return false;
    const int line = ScrollBarLineCtlIndex(percent);
    const QString caption =
        Format::FormatCaption(Paint::DefaultVersion(), StartingVerseNumber + FindVerseNumberIndexForLineCtlIndex(line));
    if (Paint)
        Paint->Caption = caption;
    const auto &hooks = TextBox::Hooks();
    return hooks.SetCaption ? hooks.SetCaption(caption) : false;
}

bool TTextBoxEx::ScrollBarFinalPosition(float percent)
{
    if (LineCtlEnd <= 0)
        return false;
    const int line = ScrollBarLineCtlIndex(percent);
    const int index = FindVerseNumberIndexForLineCtlIndex(line);
    // The move is measured in whole percent of LineCtlEnd: with 300, a move of 5 lines gives 500 /
    // 300 = 1 and is ignored, while 6 lines give 2. The verse must change as well.
    if (std::abs(line - FLineCtlIndex) * 100 / LineCtlEnd > 1 && index != FindVerseNumberIndexForLineCtlIndex(FLineCtlIndex)) {
        User::Settings().SetCurrentPassage(StartingVerseNumber + index);
        FLineCtlIndex = FindLineCtlIndexForVerseIndex(index + 1);
        Canvas_KeyDownEx(Canvas::VK::Return, Qt::NoModifier);
        return true;
    }
    return false;
}
