#pragma once
// Clpbrd: the one place where the program writes to the clipboard. Plain text
// and RTF go on it as one set of formats ("text/plain" with "text/rtf" and
// "application/rtf"); further copies of the same kind are appended to what is
// there, so a user can collect several passages; a copy of the other kind
// starts anew. Hebrew runs are reversed for programs that lay text out left to
// right. A failing clipboard asks once whether to go on; No turns the service
// off for the rest of the run.
//
// The registry of large memory blocks is kept for the leak report at the end
// of the run.
#include <QString>
#include <QStringList>

namespace Clpbrd {

// An RTF document for the clipboard and, optionally, its plain text (derived
// from the RTF when empty).
struct TDataText {
    QString RTF;
    QString ANSI;
};

void InitialClpBrd();
void FinalClpBrd();
bool IsEnabled();

// Empties the clipboard and what was accumulated; true while the service is on.
bool ClipClr();
void ClipEnd();
QString ClipGetText();
void ClipPutText(const QString &Text, bool FormatRightToLeft);
void ClipAppend(const QString &Text, bool FormatRightToLeft);
void ClipPutRTF(const QString &Rtf, bool ReversedText);
void ClipAppendRTF(const TDataText &Data, bool ReversedText);
// The RTF document accumulated so far.
QString AccumulatedRTF();

QString FormatRightToLeftText(const QString &Text);
// Each run of Hebrew (with the blanks and colons between its words) reversed
// in place; the text around it keeps its order.
QString FormatHebrewForClipBoard(const QString &Text);

// Memory blocks the engine takes for its caches, registered by owner name.
void *AllocateMemory(int Size, const QString &MemId);
void FreeMemory(void *&P, const QString &Where);
int MemoryBlockSize(const void *P);

// Tests: the named primitives ("Open", "Close", "Clear", "AsText.Read",
// "AsText.Write", "SetAsHandle") fail until cleared.
void InjectFailures(const QStringList &Operations);

} // namespace Clpbrd
