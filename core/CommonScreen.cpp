/*
 * Supplies the main window's surroundings: the monitor's work area, the caption, shut-down
 * requests, error reports for window messages, pacing of status displays and default folders. The
 * work area, the failures already reported and the status clock share one TScreenState, reached
 * through State(). The screen size functions all go through GetDesktopWindowSize, which keeps its
 * answer until UpdateScreenSize is called. Long work calls IsStatusUpdate with 0 to start the
 * clock and then with its interval, and pending events are handled during those calls. Much of the
 * rest depends on MdiForm and does nothing, or falls back, while that is null.
 */
#include "core/CommonScreen.h"

#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/Language.h"
#include "core/MainForm.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysCalls.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include <tuple>

namespace Common {

namespace {

// Desktop.W doubles as the mark for "not known", so the other three numbers mean nothing while it
// is -1. LastStatusCall is invalid until the first call of IsStatusUpdate.
struct TScreenState {
    WinSys::TWindow Desktop{0, 0, -1, 0}; // W = -1: not known
    QList<std::tuple<uint32_t, uintptr_t, intptr_t>> Reported;
    qint64 StatusAccumulatorMs = 0;
    QDateTime LastStatusCall;
};

TScreenState &State()
{
    static TScreenState state;
    return state;
}


WinSys::TWindow FromRect(const QRect &rect) { return {rect.left(), rect.top(), rect.width(), rect.height()}; }

void PumpMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

void GetDesktopWindowSize(WinSys::TWindow &Window)
{
    TScreenState &state = State();
    if (MdiForm && state.Desktop.W != -1) {
        Window = state.Desktop;
        return;
    }
    // The area is remembered only if a monitor gave one. Otherwise W stays -1, the primary
    // screen's area is returned and the next call asks again.
    if (MdiForm) {
        const QRect frame = MdiForm->FrameGeometry();
        QRect area = Services::WinSysOs.MonitorWorkArea(frame.center());
        if (area.isEmpty()) {
            // The window lies off every screen: back to the origin.
            IOLib::SignalContinue(QStringLiteral("Error in Common.GetDesktopWindowSize.Screen.MonitorFromPoint: "
                                                 "Mdiform.Left ") +
                                  QString::number(frame.left()) + QStringLiteral(" MdiForm.Right ") +
                                  QString::number(frame.top()));
            MdiForm->MoveTo(0, 0);
            area = Services::WinSysOs.MonitorWorkArea(QPoint(0, 0));
        }
        if (!area.isEmpty()) {
            state.Desktop = FromRect(area);
            Window = state.Desktop;
            return;
        }
    }
    Window = FromRect(Services::WinSysOs.PrimaryWorkArea());
}

// Resetting the width is enough, as it is the one number tested before the remembered area is
// used.
void UpdateScreenSize() { State().Desktop.W = -1; }

void ScreenWindow(WinSys::TWindow &Window) { GetDesktopWindowSize(Window); }

namespace {

WinSys::TWindow DesktopWindow()
{
    WinSys::TWindow window;
    GetDesktopWindowSize(window);
    return window;
}

} // namespace

int32_t ScreenLeft() { return DesktopWindow().L; }

int32_t ScreenTop() { return DesktopWindow().T; }

int32_t ScreenWidth() { return DesktopWindow().W; }

int32_t ScreenHeight() { return DesktopWindow().H; }

void SetMainFormCaption()
{
    if (!MdiForm)
        return;
    QString extra;
    // The note is left out under JAWS, except at the developer level.
    if (Services::Shell.ScreenReaderMode() &&
        (!Services::ShellQueries.IsJawsScreenReader() || KyvTypes::Userlevel(ulDeveloper)))
        extra = Msgs::GetMessage(Msgs::ControlVisualImpairedOptionActive);
    // No compatibility-layer suffix: the program never runs under one here.
    QString caption = (Language::InstallMessage(16) + QLatin1Char(' ') + KyvTypes::ProgramVersion + QLatin1Char(' ') +
                       extra + QLatin1Char(' '))
                          .trimmed();
    if (!IsScreenRecorderActive()) {
        if (KyvTypes::Userlevel(ulDeveloper)) {
            if (MdiForm->WindowMaximized)
                caption += QStringLiteral(" [Maximized]");
            caption += QStringLiteral(" Spelling Dictionaries=(") +
                       Services::ShellQueries.IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName")) +
                       QStringLiteral(", ") +
                       Services::ShellQueries.IniRegistryRead(QStringLiteral("UserSpellingDictionaryFileName")) +
                       QLatin1Char(')');
        }
        // This mark and the debug one depend on their own tests, not on the user level.
        if (KyvTypes::IsMyComputer())
            caption += QStringLiteral(" *My Computer*");
        if (Services::Common.IsDebugMode())
            caption += QStringLiteral(" *Debug Mode*");
    }
    MdiForm->SetCaption(caption);
}

namespace {
bool &ShutDownPending()
{
    static bool pending = false;
    return pending;
}
} // namespace

void SetShutDownPending(bool Pending) { ShutDownPending() = Pending; }
bool IsShutDownPending() { return ShutDownPending(); }

void ShutDownProgram()
{
    // The message is posted, so the caller carries on and the main window acts on it later.
    if (MdiForm)
        WinSys::SysPostMessage(MdiForm->WindowObject(), WinSys::CM_ShutDown, 0, 0);
}

void ProjectorModeKeys(uint16_t &Key, WinSys::TShiftState Shift)
{
    const bool shifted = Shift.Contains(WinSys::ssShift) || Shift.Contains(WinSys::ssAlt) ||
                         Shift.Contains(WinSys::ssCtrl);
    if (shifted || !Services::ShellQueries.ProjectorMode())
        return;
    // Key is changed in place, so code that handles it afterwards sees the arrow key. With Shift,
    // Alt or Ctrl held it keeps its value.
    if (Key == 33)
        Key = 37;
    else if (Key == 34)
        Key = 39;
}

void ErrorProcessingMessage(const QString &Where, uint32_t Msg, uintptr_t WParam, intptr_t LParam)
{
    // Under JAWS the failure is neither shown nor logged.
    if (Services::ShellQueries.IsJawsScreenReader())
        return;
    const QString text = WinSys::SysTimeStamp() + QLatin1Char(' ') + Where +
                         QStringLiteral(": Error processing message: ") + WinSys::WindowsMessageToString(int(Msg)) +
                         QStringLiteral(" WParam: ") + WinSys::WindowMessageWParamToStr(int(Msg), WParam) +
                         QStringLiteral(" LParam: ") + QString::number(LParam);
    // Where is not part of the key, so the same message failing in two places brings up one
    // dialog.
    const auto key = std::make_tuple(Msg, WParam, LParam);
    if (State().Reported.contains(key)) {
        WinSys::StartupLog(text);
        return;
    }
    // Entered before the report, so if the same message fails again while the dialog is open, it
    // goes to the log and does not open a second one.
    State().Reported.append(key);
    IOLib::SignalContinue(text);
}

void WinError(const QString &Text)
{
    Msgs::MessageBox(Text + QStringLiteral(" - Dll Error Message <") + Services::Common.Parserr().trimmed() +
                         QLatin1Char('>'),
                     MDialog::mtError, MDialog::TMsgDlgButtons{MDialog::mbOK}, QStringLiteral("Window's Error"));
}

bool IsStatusUpdate(int IntervalMs)
{
    TScreenState &state = State();
    // Event handlers may run in here, so callers must be ready for their data to change during the
    // call.
    PumpMessages();
    const QDateTime now = WinSys::Now();
    // Without this restart, the time since the last call of some earlier work would count towards
    // the first interval.
    if (IntervalMs == 0) {
        state.StatusAccumulatorMs = 0;
        state.LastStatusCall = now;
        return false;
    }
    if (state.LastStatusCall.isValid())
        state.StatusAccumulatorMs += state.LastStatusCall.msecsTo(now);
    state.LastStatusCall = now;
    // With an interval of 500 and calls 200 ms apart, the sums are 200, 400 and 600, so the third
    // call gives true. The 100 ms over are dropped, not carried on.
    if (state.StatusAccumulatorMs <= IntervalMs)
        return false;
    state.StatusAccumulatorMs = 0;
    PumpMessages();
    return true;
}

bool QualityCheck(int N) { return N < 11; }

void SaveDefaultDirectory(const QString &Dir, TDefaultDirectories Kind)
{
    // For a drive that IsFloppyDrive recognises, the folder remembered before stays in place.
    if (MdiForm && !IsFloppyDrive(Dir))
        MdiForm->DefaultDirectory[Kind] = WinSys::MakePath(Dir);
}

bool SetDefaultDirectory(TDefaultDirectories Kind)
{
    return MdiForm && IOLib::SetPath(MdiForm->DefaultDirectory[Kind]);
}

bool IsFloppyDrive(const QString &Path)
{
    // The blank stands in for an empty path, whose first character must not be read.
    const QChar first = Path.isEmpty() ? QLatin1Char(' ') : Path[0];
    return first == QLatin1Char('A') || first == QLatin1Char('B') || first == QLatin1Char('a') ||
           first == QLatin1Char('b');
}

QString SetLineNumber(const QString &S, int &LineNo)
{
    const qsizetype dash = S.indexOf(QLatin1Char('-'));
    LineNo = 0;
    if (dash < 0)
        return S.trimmed();
    bool ok = false;
    // The whole rest after the first dash must be a number: "Psalms-23-5" gives "Psalms" and 0.
    const int number = S.mid(dash + 1).trimmed().toInt(&ok);
    LineNo = ok ? number : 0;
    return S.left(dash).trimmed();
}

void SetTimerInterval(QTimer *Timer, int Ms)
{
    if (!Timer)
        return;
    Timer->stop();
    Timer->setInterval(Ms);
    Timer->start();
}

void ScreenRecorderActiveInitial() {}
bool IsScreenRecorderActive() { return false; }
bool IsDesktopLoadedForScreenRecorder(const QString &Name)
{
    Q_UNUSED(Name);
    return true;
}
bool IsModuleLoadedForScreenRecorder(const QString &Module, uint8_t ModuleCode)
{
    Q_UNUSED(Module);
    Q_UNUSED(ModuleCode);
    return true;
}

// The pending shut-down flag is kept outside TScreenState and is not changed here.
void ResetScreenState() { State() = TScreenState(); }

} // namespace Common
