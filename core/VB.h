#pragma once
// Small helpers every dialog uses: the bring-to-front switch of the modal
// forms, message pumping, the current folder and four string helpers with
// 1-based positions. The modal forms themselves (ShowForm, the dialog keys)
// are in core/ui/VBUi.h.
#include <QChar>
#include <QString>

namespace VB {

// The switch that lets the top modal form be brought to the front; every
// ShowForm turns it on.
void SetBringToFrontFlg(bool Value);
bool IsBringToFront();

// Set by the clipboard routines when they have just pasted into an external
// word processor and brought it to the front: the next dialog to close
// brings none of the program's windows forward, and clears it.
extern bool WordProcessorPasteFlg;

// Processes pending window messages without waiting; sleeps first for a
// non-zero Milliseconds.
void Doevents(int Milliseconds = 0);

// The current folder. There are no drives here: every drive number (0 the
// current drive, 1 = A, ...) answers the current folder.
QString CurDir();
QString CurDir(int Drive);

// The I-th character of S (1-based); a blank outside 1..length.
QChar Character(const QString &S, int I);
// N copies of Ch; empty for N <= 0.
QString Space(int N, QChar Ch = QLatin1Char(' '));
// S from the 1-based position From to its end.
QString VBMid(const QString &S, int From);
// The last N characters of S; all of S when N is not less than its length.
QString VBRight(const QString &S, int N);

} // namespace VB
