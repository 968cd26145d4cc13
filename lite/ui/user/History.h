#pragma once
// The back history: a stack of at most eight places the user left (a window
// kind's module, entry, cross-reference entry and first visible line, or an
// entry of the book or library dialog). The main window pushes the present
// place before it moves away and pops the newest place when the user goes
// back. Slot 0 is a base entry that a pop never returns. The stack is kept in
// the user's settings as text (line 15 of a bookmark).
#include "lite/ui/text/TextBox.h"

#include <QString>

#include <array>

class TPaint;

namespace History {

enum THistoryType : quint8 { htMainWindow = 0, htLibraryIndex = 1, htBookIndex = 2 };

struct TTabs {
    THistoryType HistoryType = htMainWindow;
    TWindowId WindowId = wiUndefined;
    int NoteNmbr = -1;
    int XrefNoteNmbr = -1;
    QString ModuleAbr = QStringLiteral("*");
    int LineCtlIndex = -1;
    bool operator==(const TTabs &) const = default;
};

constexpr int SlotCount = 8;

// False at start; the main window's creation sets it just before its first
// pop. Until then pushes and pops do nothing.
extern bool HistoryEnabled;

void Initialize();
void HistoryFinalize();
void ResetToInitialValues();
void InitialTab(TTabs &entry);
bool IsValidEntry(TWindowId windowId, int noteNmbr, int lineCtlIndex, const QString &moduleAbr);

bool Push(TWindowId windowId, const QString &moduleAbr, int noteNmbr, int lineCtlIndex, int xrefNoteNmbr);
bool Push(THistoryType type, const QString &moduleAbr, int noteNmbr);
bool PushState(TWindowId windowId, TPaint *painter, quint8 callerCode);
bool PushCurrentState(quint8 callerCode);
bool PushCurrentModalState(THistoryType type, const QString &moduleAbr, int noteNmbr, quint8 callerCode);
// Goes back to the newest entry that can be shown; entries of modules that
// left the catalogue are skipped.
bool Pop(quint8 callerCode);
void PopStack(quint8 callerCode);
void StackPush(const TTabs &entry);
void StackPop(TTabs &entry);

QString ToString();
// False when the text does not read; a text that leaves fewer than two slots
// (an empty or unreadable one) gives the default history: the default
// version at its first verse. Of a text with more than eight entries the
// newest eight are kept.
bool FromString(const QString &text);

bool DoHistoryMainWindow(const TTabs &entry);
bool DoHistoryBookIndex(const TTabs &entry);
bool DoHistoryLibraryIndex(const TTabs &entry);
void SetValue(TWindowId windowId, int noteNmbr, int xrefNoteNmbr, const QString &moduleAbr, int lineCtlIndex);
// The entry number one step of Delta away from the window's present one.
int Add(TWindowId windowId, int noteNmbr, const QString &moduleAbr, int delta, quint8 callerCode);

// The trail of the last eight caller codes, newest first.
QString TraceLog(quint8 callerCode);

// For tests: the slots and the top index.
const std::array<TTabs, SlotCount> &Slots();
int Top();
QString TypeName(THistoryType type);

} // namespace History
