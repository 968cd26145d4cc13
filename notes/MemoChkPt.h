#pragma once
// The checkpoint stack of a multi-line edit control (unit MemoChkPt): a
// bounded undo of whole texts with their selection and top row. Each entry
// holds a full copy of the text, so the stack keeps at most 51 of them; the
// oldest is never popped, so an undo always has a text to go back to.
#include <QList>
#include <QString>

struct TCheckPoint {
    QString UserData;
    QString Text;
    int FirstLine = 0;
    int TextSelStart = 0;
    int TextSelLength = 0;
};

class TCheckPointMemo {
public:
    static constexpr int MaxCheckPoints = 51;

    void CheckPointsClear() { CheckPoints.clear(); }
    // Current holds the control's state now. An unchanged text only refreshes
    // the newest entry's user data, selection and top row.
    void Push(const TCheckPoint &Current);
    // The newest entry; it is removed unless it is the only one. False on an
    // empty stack.
    bool Pop(TCheckPoint &Entry);

    int CheckPointNumber() const { return int(CheckPoints.size()); }
    bool IsCheckPoints() const { return !CheckPoints.isEmpty(); }
    int GetSelStart() const;
    int GetSelLength() const;
    void SetSelStart(int Value);
    void SetSelLength(int Value);
    void CheckPointsZeroAllSelLengths();
    const QList<TCheckPoint> &Entries() const { return CheckPoints; }

private:
    QList<TCheckPoint> CheckPoints; // oldest first
};
