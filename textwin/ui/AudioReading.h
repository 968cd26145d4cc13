#pragma once
// Reading aloud in the text windows: one verse at the caret, or verse after
// verse from the caret on, paced by the window's audio timer (400 ms after a
// verse, then CM_ReadAudionBibleVerse), the window moving to each verse as
// it is read. One queue serves the program; a key or click in the reading
// window ends the reading after the verse being played.
#include "core/KyvTypes.h"

#include <QList>

#include <functional>

class QObject;
class TMdiChild;

namespace AudioReading {

// Verses queued and the position of the one being read (1-based; 0 before the first).
struct TReadingQueue {
    QList<int> Verses;
    int Position = 0;
};
TReadingQueue &Queue();
void ClearQueue();
// At most every verse of the Bible once.
constexpr int kQueueCapacity = 31102;
// The pause between two verses.
constexpr int kVersePauseMs = 400;

// The audio Bible's verse player as the windows call it (tests watch it).
using TReadVerse = std::function<bool(int VerseNo, int &LastVerse)>;
TReadVerse &ReadVerseRoutine();

void PopMenuReadCurrentVerseClick(TMdiChild *Child, QObject *Sender);
// With no Sender (the main window, "Read Continuously", the audio button) a
// search or cross-reference list wraps round to its first verse.
void PopMenuStartReadingFromCurrentVerseClick(TMdiChild *Child, QObject *Sender);
void PopMenuReadContinuouslyClick(TMdiChild *Child, QObject *Sender);
void PopMenuPronounceWordClick(TMdiChild *Child, QObject *Sender);
void AudioTimerSet(TMdiChild *Child);
// The window's CM_ReadAudionBibleVerse: reads the next queued verse.
void CM_ReadAudioBibleVerseRtn(TMdiChild *Child);

} // namespace AudioReading
