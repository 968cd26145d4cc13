/*
 * Wraps message, metric, cursor and clipboard-format calls so that a failure shows up as a last
 * error plus a report. The usual path clears the last error, calls Platform or Services::WinSysOs,
 * sets an error number where the call itself gives only a bad result, and then reports. Clearing
 * comes first because an error left by earlier work would otherwise be blamed on this call.
 */
#include "core/WinSysCalls.h"

#include "core/Services.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "platform/FileApi.h"
#include "platform/Messages.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPoint>

#include <unistd.h>

namespace WinSys {

namespace {
// The system's numbers (the last error is the system's, never errno's).
constexpr int InvalidWindowHandle = Platform::WinError::InvalidWindowHandle;
constexpr int InvalidParameter = Platform::WinError::InvalidParameter;
} // namespace

bool SysPostMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    // Happens before the post, and so even when the post then fails.
    if (Msg == CM_Initialization)
        SetElapsedPrefixOff();
    ClearError();
    const bool posted = Platform::PostWindowMessage(Wnd, Msg, WParam, LParam);
    if (!posted) {
        SetLastError(InvalidWindowHandle);
        ProcessWindowsErrorMessage(QStringLiteral("PostMessage"), QString(), -1);
    }
    return posted;
}

// Picks the test by message, since results differ in meaning: 0 is a valid first visible line, so
// only a negative one fails, whereas a key message fails on anything but 0. The first group is
// never reported, whatever comes back.
bool IsSendMessageFailure(uint32_t Msg, intptr_t Result)
{
    switch (Msg) {
    case WM_FONTCHANGE:
    case EM_SCROLLCARET:
    case EM_POSFROMCHAR:
    case LB_SETHORIZONTALEXTENT:
    case CM_RichBoxReloadThreshhold:
    case CM_RichBoxUpdateTitle:
    case CM_RichBoxSyncScroll:
        return false;
    case EM_GETFIRSTVISIBLELINE:
    case CM_ChildTRichEditWideCaret:
    case CM_ChildTMemoWideCaret:
        return Result < 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_VSCROLL:
        return Result != 0;
    default:
        return true;
    }
}

intptr_t SysSendMessage(HWND Wnd, uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    ClearError();
    bool delivered = false;
    const intptr_t result = Platform::SendWindowMessage(Wnd, Msg, WParam, LParam, &delivered);
    if (!delivered)
        SetLastError(InvalidWindowHandle);
    // For most messages the report runs after every call; it shows a box
    // only when the call left an error behind.
    if (IsSendMessageFailure(Msg, result))
        ProcessWindowsErrorMessage(QStringLiteral("SendMessage(") + WindowsMessageToString(int(Msg)) + QLatin1Char(')'),
                                   QString(), -1);
    return result;
}

bool SysSendKeyCodeLater(HWND Wnd, uint16_t Key) { return SysPostMessage(Wnd, WM_KEYDOWN, Key, 0); }

uint32_t SysGetTickCount()
{
    // The monotonic clock counts from system start; like the system's tick
    // count it wraps after 49.7 days.
    QElapsedTimer now;
    now.start();
    // The cut to 32 bits causes the wrap. Unsigned subtraction still gives the right span across
    // one wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    return uint32_t(now.msecsSinceReference());
}

int32_t SysGetSystemMetrics(int32_t Index) { return Services::WinSysOs.SystemMetric(Index); }

int32_t SysGetScrollBarWidth()
{
    ClearError();
    const int32_t width = SysGetSystemMetrics(20);
    if (width == 0) {
        SetLastError(InvalidParameter);
        ProcessWindowsErrorMessage(QStringLiteral("GetScrollBarWidth"), QString(), -1);
    }
    return width;
}

bool SysGetCursorPos(int32_t &X, int32_t &Y)
{
    ClearError();
    const QPoint pos = Services::WinSysOs.CursorPos();
    X = pos.x();
    Y = pos.y();
    return true;
}

bool SysSetCursorPos(int32_t X, int32_t Y)
{
    ClearError();
    Services::WinSysOs.SetCursorPos(QPoint(X, Y));
    return true;
}

uint32_t SysRegisterClipboardFormat(const QString &Name)
{
    // Entries are never removed, so the size is always the next free offset: the first name gets
    // 0xC000, the second 0xC001.
    static QHash<QString, uint32_t> formats;
    ClearError();
    if (Name.isEmpty()) {
        SetLastError(InvalidParameter);
        ProcessWindowsErrorMessage(QStringLiteral("RegisterClipboardFormat"), QString(), -1);
        return 0;
    }
    // Registered names compare without regard to case.
    const QString key = Name.toCaseFolded();
    auto it = formats.constFind(key);
    if (it == formats.constEnd())
        it = formats.insert(key, 0xC000u + uint32_t(formats.size()));
    return it.value();
}

bool SysGetVersion(TOsVersionInfo &Info)
{
    // The first two numbers must stay in step with those set in IsNTSystem.
    Info = TOsVersionInfo{10, 0, 19045, 2};
    return true;
}

// Multiplying before dividing keeps the integer result useful: 144 gives 150 and 120 gives 125,
// where 120 / 96 first would give 100.
int32_t SysGetScaleFactorForMonitor() { return Services::WinSysOs.LogPixelsX() * 100 / 96; }

} // namespace WinSys
