#pragma once
// The program-wide state of the message file, shared by its loader and its
// readers only (not part of the unit's interface).
#include "core/MsgIds.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

class TStringList;

namespace Msgs::Internal {

struct TMessageFile {
    // The processed lines of the file (a registered list); null when absent.
    TStringList *Lines = nullptr;
    // Index of each message's header line in Lines; -1 when absent.
    std::array<int, MessageCount + 1> HeaderLine{};
    std::array<TMessageClass, MessageCount + 1> Classes{};
};

struct TReadingCursor {
    int Current = 0;          // TMessageId being read
    int Line = -1;            // index of the line last read; -1 = none
    bool ExcessWatch = false; // the current message ends at its first empty line
    QString LastMessageName;
};

TMessageFile &File();
TReadingCursor &Cursor();
QList<int32_t> &Categories();

// Sets every header to absent and every class to 0.
void ResetIndex(TMessageFile &File);

} // namespace Msgs::Internal
