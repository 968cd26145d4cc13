#pragma once
// The system information form TResources (unit SysInfo): the system and the
// account, the memory (read from /proc/meminfo), the program's folders with
// the free space of each, and the screen; at the developer level the
// desktop's special folders are written to "Folders.Txt".
#include "core/Services.h"
#include "core/ui/VBUi.h"
#include "shell/ui/ShellUiHooks.h"

#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;

namespace SysInfo {

// (Bytes + 1048575) div 1048576 + " MB": rounded up to whole megabytes.
QString FormatMemorySize(int64_t Bytes);
// "  (" + free megabytes of Path's file system + " MB Free)".
QString FormatFreeDriveSpace(const QString &Path);

// The memory figures the form shows, in bytes (load in percent).
struct TMemoryStatus {
    int Load = 0;
    int64_t TotalPhys = 0, AvailPhys = 0;
    int64_t TotalPageFile = 0, AvailPageFile = 0;
    int64_t TotalVirtual = 0, AvailVirtual = 0;
};
// From the text of /proc/meminfo ("Name:   value kB" lines): physical memory
// is MemTotal and MemAvailable, the page file adds the swap space, and the
// virtual memory is the commit limit and what of it is not committed.
TMemoryStatus ParseMemInfo(const QByteArray &Text);
// The text of /proc/meminfo; empty when it cannot be read.
QByteArray ReadMemInfo();

} // namespace SysInfo

class TResources : public VB::TVBDialog {
    Q_OBJECT

public:
    explicit TResources(QWidget *parent = nullptr);

    // The value labels in the order the message's lines name them.
    QList<QLabel *> Values;
    QLabel *SystemDescription = nullptr;
    QPushButton *CmdOk = nullptr;
};
