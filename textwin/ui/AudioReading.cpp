/*
 * Reads verses aloud from a text window, singly or as a queue. Starting a reading fills the one
 * shared queue from the caret and starts the window's timer; each timer step then reads one verse
 * and sets the timer again, until the queue runs out or the window is interrupted. The window's
 * AudioProcessing flag stays set all that time, so that other audio commands in that window do
 * nothing.
 */
#include "textwin/ui/AudioReading.h"

#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "search/SrchXref.h"
#include "textwin/Audio.h"
#include "textwin/WindowTimer.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/RichBox.h"

#include <QScrollBar>

namespace AudioReading {

namespace {

bool isBibleKind(const TMdiChild *child)
{
    return child->FormId == ctXRF || child->FormId == ctSCH || child->FormId == ctVSN;
}

bool isList(const TMdiChild *child) { return child->FormId == ctXRF || child->FormId == ctSCH; }

// The verse at index I of the window; 0 past its end.
int verseOfIndex(TMdiChild *child, int index)
{
    // Indexes start at 1. In a list the index is a place in VerseList, whose element 0 is the
    // count; in a Bible window the index is itself the verse number.
    if (index < 1)
        return 0;
    if (isList(child))
        return index > child->VerseList.value(0) ? 0 : SrchXref::VerseIndexToVerseNo(*child, index);
    return index > child->TotalVerses ? 0 : index;
}

void buildQueue(TMdiChild *child, bool continuous)
{
    TReadingQueue &queue = Queue();
    if (child->MWPBox)
        child->MWPBox->MouseMoveHighLightClear();
    // Cleared first, or an interruption left from an earlier reading would end the loop before it
    // added a verse.
    child->AudioInterruptFlg = false;
    const int paragraph = child->MWPBox ? child->MWPBox->GetCurrentParagraphNo() : 1;
    // Turns the caret's paragraph into an index over the whole window, not just the loaded part:
    // AltNumber 3 with IndexLow 101 gives 103.
    int index = child->AltNumber(paragraph) + child->IndexLow - 1;
    while (!child->AudioInterruptFlg) {
        if (isList(child) && index > child->VerseList.value(0))
            break;
        int verse = verseOfIndex(child, index);
        if (verse == 0 && continuous) {
            index = 1;
            verse = verseOfIndex(child, index);
        }
        if (verse == 0)
            break;
        queue.Verses.append(verse);
        // Ends a Bible window's queue at its last verse: with 31102 verses and the caret at 31100,
        // three are queued.
        if (queue.Verses.size() >= kQueueCapacity || (child->FormId == ctVSN && verse == child->TotalVerses))
            break;
        ++index;
    }
}

bool hasScrollBar(TMdiChild *child)
{
    const QScrollBar *bar = child->MWPBox ? child->MWPBox->LineScrollBar() : nullptr;
    return bar && bar->isVisible();
}

} // namespace

TReadingQueue &Queue()
{
    static TReadingQueue queue;
    return queue;
}

void ClearQueue() { Queue() = TReadingQueue(); }

TReadVerse &ReadVerseRoutine()
{
    // Starts out as the real player; the reference returned lets a caller put another in its
    // place.
    static TReadVerse routine = &Audio::ReadVerse;
    return routine;
}

void PopMenuReadCurrentVerseClick(TMdiChild *Child, QObject *)
{
    Child->ReadContinuouslyFlg = false;
    if (Child->AudioProcessing)
        return;
    Child->AudioProcessing = true;
    if (Child->NoteType == VSN) {
        // The player gets PreviousVerse by reference; -1 keeps a verse from an earlier reading
        // from being passed in.
        Child->PreviousVerse = -1;
        ReadVerseRoutine()(Child->CurrentVerse(), Child->PreviousVerse);
    }
    Child->AudioProcessing = false;
}

void PopMenuStartReadingFromCurrentVerseClick(TMdiChild *Child, QObject *Sender)
{
    Child->ReadContinuouslyFlg = Sender == nullptr;
    // Done even while this window is reading. The queue is then not rebuilt, and the next timer
    // step finds it empty and ends the reading.
    ClearQueue();
    if (!Child->AudioProcessing) {
        Child->AudioProcessing = true;
        // Switching hints off in the windows also clears the main window's
        // setting, which is what they return to afterwards.
        const bool hints = MdiForm ? MdiForm->ShowHintsFlg : true;
        MdiCTL::SetShowHints(false);
        if (Child->NoteType == VSN && isBibleKind(Child))
            buildQueue(Child, Child->ReadContinuouslyFlg);
        Child->AudioProcessing = false;
        MdiCTL::SetShowHints(hints);
    }
    if (!Queue().Verses.isEmpty()) {
        // Set again for the whole reading; CM_ReadAudioBibleVerseRtn clears it and enables the
        // menu again once the queue is empty.
        Child->AudioProcessing = true;
        MdicformPopup::PopupEnableDisable(Child, false);
        AudioTimerSet(Child);
    }
}

void PopMenuReadContinuouslyClick(TMdiChild *Child, QObject *) { PopMenuStartReadingFromCurrentVerseClick(Child, nullptr); }

void PopMenuPronounceWordClick(TMdiChild *Child, QObject *)
{
    Child->ReadContinuouslyFlg = false;
    if (Child->AudioProcessing || !Child->TBAudioEnabledFlg)
        return;
    Child->AudioProcessing = true;
    // A recording found for the item itself comes first; the audio lexicon is tried when there is
    // no path.
    const QString path = Audio::IsAudioItem(Child->NoteType)
        ? Audio::GetAudioPathForItem(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr())
        : QString();
    if (!path.isEmpty())
        Services::TextWindowQueries.MultiMediaFormInit(path, Child->FormCaption);
    else if (Audio::IsAudioLexiconEnabled())
        Audio::PronounceWord(Child->NoteType, Child->GetNoteNmbr());
    Child->AudioProcessing = false;
}

void AudioTimerSet(TMdiChild *Child) { Child->AudioTimer->Restart(kVersePauseMs); }

void CM_ReadAudioBibleVerseRtn(TMdiChild *Child)
{
    TReadingQueue &queue = Queue();
    if (Child->AudioInterruptFlg) {
        ClearQueue();
    } else if (++queue.Position > queue.Verses.size()) {
        ClearQueue();
    } else {
        const int verse = queue.Verses.at(queue.Position - 1);
        if (hasScrollBar(Child))
            SrchXref::SrchXref_FormSyncToVerseNo(*Child, verse);
        if (Child->MWPBox)
            Child->MWPBox->setFocus();
        Child->raise();
        ReadVerseRoutine()(verse, Child->PreviousVerse);
        // The interrupt flag is looked at again because it may have been set while the verse was
        // being played.
        if (queue.Position < queue.Verses.size() && !Child->AudioInterruptFlg)
            AudioTimerSet(Child);
        else
            ClearQueue();
    }
    Child->AudioProcessing = !Queue().Verses.isEmpty();
    if (!Child->AudioProcessing)
        MdicformPopup::PopupEnableDisable(Child, true);
}

} // namespace AudioReading
