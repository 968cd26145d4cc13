/*
 * Keeps a bounded list of text snapshots for undo, newest last. Push refreshes or appends, Pop
 * copies out the newest, and the single-entry selection accessors work on that same entry, reading
 * 0 or doing nothing while the list is empty.
 */
#include "notes/MemoChkPt.h"

void TCheckPointMemo::Push(const TCheckPoint &Current)
{
    if (!CheckPoints.isEmpty() && CheckPoints.last().Text == Current.Text) {
        TCheckPoint &newest = CheckPoints.last();
        newest.UserData = Current.UserData;
        newest.FirstLine = Current.FirstLine;
        newest.TextSelStart = Current.TextSelStart;
        newest.TextSelLength = Current.TextSelLength;
        return;
    }
    // Dropping the oldest entry before appending keeps the count from passing the limit.
    if (CheckPoints.size() >= MaxCheckPoints)
        CheckPoints.removeFirst();
    CheckPoints.append(Current);
}

bool TCheckPointMemo::Pop(TCheckPoint &Entry)
{
    if (CheckPoints.isEmpty())
        return false;
    Entry = CheckPoints.last();
    // The last remaining entry stays, so further calls keep returning the same text.
    if (CheckPoints.size() > 1)
        CheckPoints.removeLast();
    return true;
}

int TCheckPointMemo::GetSelStart() const { return CheckPoints.isEmpty() ? 0 : CheckPoints.last().TextSelStart; }

int TCheckPointMemo::GetSelLength() const { return CheckPoints.isEmpty() ? 0 : CheckPoints.last().TextSelLength; }

void TCheckPointMemo::SetSelStart(int Value)
{
    if (!CheckPoints.isEmpty())
        CheckPoints.last().TextSelStart = Value;
}

void TCheckPointMemo::SetSelLength(int Value)
{
    if (!CheckPoints.isEmpty())
        CheckPoints.last().TextSelLength = Value;
}

void TCheckPointMemo::CheckPointsZeroAllSelLengths()
{
    for (TCheckPoint &entry : CheckPoints)
        entry.TextSelLength = 0;
}
