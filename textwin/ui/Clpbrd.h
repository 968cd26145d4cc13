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

#include <functional>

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

// ---- Pasting into a word processor (ClpbrdWordProcessor.cpp) ----

// One row of the table of word processors the paste recognises: the window
// class and, where the class is not enough, the title (patterns: "?" any one
// character, "*" the rest), and whether the program takes RTF.
struct TWordProcessor {
    QString Name;
    QString ClassName;
    bool RTF = true;
    QString WindowText;
};
constexpr int WordProcessorRows = 21;   // row 0 stands for no word processor
const TWordProcessor &WordProcessor(int Row);
// The table as it starts (matched class names and filled names are kept for
// the rest of a run).
void ResetWordProcessors();

// The row of the word processor to paste into (0 for none) and its window
// (0 for none). Asks the user to choose when several are running and the
// running set changed since the last choice.
int GetWPIndex(quintptr &Window);
// The first row whose name matches Name (case ignored, wildcards); its "?"
// filled from Name. 0 when none matches.
int GetWpIndexFromName(const QString &Name);
// Whether the target word processor takes RTF (true when there is none).
bool ClipWPUsesRTF();
// Pastes the clipboard into the notes editor when it is the target, else into
// the chosen word processor: raised, and sent Ctrl+V only while it holds the
// focus. True when a paste was made.
bool ClipPasteIntoWordProcessor();
bool SendPasteKeySequence(quintptr Window);

// The notes editor as the clipboard's target; unset until the editor exists.
struct TEditorTarget {
    std::function<bool()> IsBasicEditorClipboardTarget;
    std::function<void(const QString &Text)> BasicEditorPaste;
};
TEditorTarget &EditorTarget();
// True while the notes editor takes what the text windows copy.
bool IsEditorTarget();

// Tests: the named primitives ("Open", "Close", "Clear", "AsText.Read",
// "AsText.Write", "SetAsHandle") fail until cleared.
void InjectFailures(const QStringList &Operations);

} // namespace Clpbrd
