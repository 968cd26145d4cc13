#pragma once
// File handles with the program's sharing and retry rules (unit WinSys).
// A read open that meets a file held by another process (a synchronisation
// service, typically) retries up to 100 times, 100 ms apart, letting pending
// window messages run while it waits.
#include "platform/FileApi.h"

#include <QString>

namespace WinSys {

using Platform::FileHandle;
constexpr FileHandle kInvalidFileHandle = Platform::kInvalidHandle;

// Open modes of F_Open: 0 read, 1 write, 2 read and write; any other value
// opens for reading.
constexpr unsigned kOpenRead = 0;
constexpr unsigned kOpenWrite = 1;
constexpr unsigned kOpenReadWrite = 2;

// Mode 1 and 2 create a missing file (keeping an existing one's contents) and
// open it exclusively, without retries. Mode 0 opens deny-write, and falls
// back to up to 100 deny-none attempts when Retry is true. A missing file or
// folder is quiet; other failures with Retry are reported. -1 on failure.
FileHandle F_Open(const QString &fileName, unsigned mode, bool retry);
bool F_IsValidFileHandle(FileHandle handle);
// Bytes read; the rest of Buffer (up to Count) is zero-filled. -1 on a read
// error, with the whole buffer zero-filled.
int F_Read(FileHandle handle, char *buffer, int count);
// True when all Count bytes were written. A negative Count is a programming
// error.
bool F_Write(FileHandle handle, const char *buffer, int count);
// True when the position from the start equals Offset afterwards.
bool F_Seek(FileHandle handle, qint64 offset);
void F_Close(FileHandle handle);

// One wait of a retry loop: 100 ms, then pending window messages run.
void RetryWait();
constexpr int kRetryAttempts = 100;
constexpr int kRetryWaitMs = 100;

} // namespace WinSys
