#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/WinSysMessages.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QObject>

#include <gtest/gtest.h>

using namespace WinSys;

namespace {

TEST(WindowsMessageToString, Names)
{
    EXPECT_EQ(WindowsMessageToString(0x8400), "CM_CloseForm");
    EXPECT_EQ(WindowsMessageToString(0x83F3), "CM_Initialization");
    EXPECT_EQ(WindowsMessageToString(0x83E9), "CM_ChildTRichEditWideCaret");
    EXPECT_EQ(WindowsMessageToString(0x8402), "CM_DirectoryBackup");
    EXPECT_EQ(WindowsMessageToString(0x8403), "$8403");
    EXPECT_EQ(WindowsMessageToString(4), "?? $0004");
    EXPECT_EQ(WindowsMessageToString(0), "WM_NULL $0000");
    EXPECT_EQ(WindowsMessageToString(23), "WM_SYSTEMERROR $0017");
    EXPECT_EQ(WindowsMessageToString(25), "WM_CTLCOLOR $0019");
    EXPECT_EQ(WindowsMessageToString(51), "WM_GETHOTKEY $0033");
    EXPECT_EQ(WindowsMessageToString(52), "?? $0034");
    EXPECT_EQ(WindowsMessageToString(135), "WM_GETDLGCODE  $0087");
    EXPECT_EQ(WindowsMessageToString(206), "EM_GetFirstVisibleLine $00CE");
    EXPECT_EQ(WindowsMessageToString(215), "EM_CharFromPos $00D7");
    EXPECT_EQ(WindowsMessageToString(522), "WM_MOUSEWHEEL $020A");
    EXPECT_EQ(WindowsMessageToString(53), "$0035");
}

TEST(WindowsMessageToString, PrivateMessageNumbers)
{
    EXPECT_EQ(CM_ChildTRichEditWideCaret, 0x83E9u);
    EXPECT_EQ(CM_Initialization, 0x83F3u);
    EXPECT_EQ(CM_RichBoxReloadThreshhold, 0x83F9u);
    EXPECT_EQ(CM_ReadAudionBibleVerse, 0x83FFu);
    EXPECT_EQ(CM_DirectoryBackup, 0x8402u);
}

TEST(WindowMessageWParamToStr, SystemCommands)
{
    EXPECT_EQ(WindowMessageWParamToStr(274, 0xF060), "SC_Close");
    EXPECT_EQ(WindowMessageWParamToStr(274, 0xF150), "SC_HoyKey");
    EXPECT_EQ(WindowMessageWParamToStr(274, 0xF061), "WM_SysCommand: Unknown Command 61537");
    EXPECT_EQ(WindowMessageWParamToStr(15, 7), "7");
}

TEST(NamingRoutines, KeysButtonsShiftStatesWindows)
{
    EXPECT_EQ(WindowsKeyCodeToString(13), "ENTER");
    EXPECT_EQ(WindowsKeyCodeToString(116), "F5");
    EXPECT_EQ(WindowsKeyCodeToString(93), "Key_Popup");
    EXPECT_EQ(WindowsKeyCodeToString(65), "$0041");
    EXPECT_EQ(WindowsMouseButtonToString(mbMiddle), "mbMiddle");
    EXPECT_EQ(WindowsShiftStateToString(WinSys::TShiftState{WinSys::ssCtrl, WinSys::ssShift}), "<ssShift ssCtrl>");
    EXPECT_EQ(WindowsShiftStateToString(WinSys::TShiftState{}), "<>");
    EXPECT_EQ(WindowToStr(TWindow{1, 2, 3, 4}), " T: 2 L: 1 W: 3 H: 4");
}

// Answers window messages the way a form's window procedure would.
class TReceiver : public QObject {
public:
    intptr_t answer = 0;
    QList<uint32_t> received;
    bool event(QEvent *e) override
    {
        if (e->type() != Platform::TMessageEvent::MessageType())
            return QObject::event(e);
        auto *m = static_cast<Platform::TMessageEvent *>(e);
        received << m->Msg;
        m->Result = answer;
        return true;
    }
};

TEST(SysSendMessage, FailureTestsPerMessage)
{
    EXPECT_FALSE(IsSendMessageFailure(WM_KEYDOWN, 0));
    EXPECT_TRUE(IsSendMessageFailure(WM_KEYDOWN, 1));
    EXPECT_FALSE(IsSendMessageFailure(CM_RichBoxSyncScroll, -5));
    EXPECT_TRUE(IsSendMessageFailure(CM_ChildTMemoWideCaret, -1));
    EXPECT_FALSE(IsSendMessageFailure(EM_GETFIRSTVISIBLELINE, 0));
    EXPECT_TRUE(IsSendMessageFailure(CM_CloseForm, 0));
}

TEST(SysSendMessage, DeliversAndReportsOnlyWithALastError)
{
    Platform::TScopedScriptedDialogs dialogs;
    TReceiver receiver;
    receiver.answer = 42;
    EXPECT_EQ(SysSendMessage(&receiver, CM_CloseForm, 0, 0), 42);
    EXPECT_EQ(receiver.received, QList<uint32_t>{CM_CloseForm});
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << "always reported, but no error was left";
    // A key message that gives 0 has not failed, even when no window got it.
    EXPECT_EQ(SysSendMessage(nullptr, WM_KEYDOWN, 0, 0), 0);
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_EQ(SysSendMessage(nullptr, CM_CloseForm, 0, 0), 0);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Caption, "Windows Error: WinSys.SendMessage(CM_CloseForm)(Error Code: 1400)");
    EXPECT_EQ(dialogs->Shown()[0].Text, "Invalid window handle.");
}

TEST(SysPostMessage, QueuesAndEndsTheElapsedPrefixOnCMInitialization)
{
    ResetLogState();
    TReceiver receiver;
    EXPECT_TRUE(SysPostMessage(&receiver, CM_CloseForm, 1, 2));
    EXPECT_FALSE(ElapsedPrefixOff());
    EXPECT_TRUE(receiver.received.isEmpty());
    EXPECT_TRUE(SysSendKeyCodeLater(&receiver, 13));
    EXPECT_TRUE(SysPostMessage(&receiver, CM_Initialization, 0, 0));
    EXPECT_TRUE(ElapsedPrefixOff());
    QCoreApplication::processEvents();
    EXPECT_EQ(receiver.received, (QList<uint32_t>{CM_CloseForm, WM_KEYDOWN, CM_Initialization}));
    ResetLogState();
}

TEST(SysGetScaleFactorForMonitor, FromPixelsPerInch)
{
    EXPECT_EQ(SysGetScaleFactorForMonitor(), 100);
}

} // namespace

namespace {

TEST(SystemCallWrappers, MetricsClipboardFormatsVersion)
{
    EXPECT_GT(SysGetScrollBarWidth(), 0);
    EXPECT_EQ(SysRegisterClipboardFormat("Rich Text Format"), SysRegisterClipboardFormat("rich text format"));
    EXPECT_NE(SysRegisterClipboardFormat("Rich Text Format"), SysRegisterClipboardFormat("HTML Format"));
    EXPECT_GE(SysRegisterClipboardFormat("HTML Format"), 0xC000u);
    TOsVersionInfo info;
    EXPECT_TRUE(SysGetVersion(info));
    EXPECT_EQ(info.MajorVersion, 10u);
    EXPECT_EQ(info.PlatformId, 2u);
    const uint32_t a = SysGetTickCount();
    EXPECT_GE(SysGetTickCount() - a, 0u);
}

} // namespace
