// The runner's log: the log view, the status line, "Tools.Log" and "Tools.Err".
#include "compiler/SysTool.h"

#include "compiler/BuildServices.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

using namespace BuildServices;

namespace {

// SysLog tests the size before it appends, so the view settles at 101 lines: at 101 one goes and
// one comes.
constexpr int kLogViewLimit = 100;

QString programFileDate()
{
    // Without an application object the path is empty, the file does not exist, and the date comes
    // out empty.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    const QFileInfo info(program);
    if (!info.exists())
        return QString();
    return info.lastModified().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

} // namespace

void TSystemTools::SysLog(const QString &text, TToolsMessageType kind)
{
    // Kept without the leading "~", and only while a run is on.
    if (kind == miError && m_running)
        m_lastError = text.startsWith(u'~') ? text.mid(1) : text;
    // A leading "~" sends the text to the status line and the log files but not into the log view.
    if (text.startsWith(u'~')) {
        const QString rest = text.mid(1);
        SysStatus(rest);
        SysLogWrite(SysTool::LogTime() + " " + rest, kind);
        return;
    }
    SysLogWrite(SysTool::LogTime() + " " + text, kind);
    if (SystemLog.size() > kLogViewLimit)
        SystemLog.removeFirst();
    SystemLog.append(SysTool::LogTime() + " " + text);
    Notify(&TSystemToolsView::LogViewChanged);
    Doevents();
}

void TSystemTools::SysStatus(const QString &text)
{
    RunStatus = SysTool::LogTime() + " " + text;
    Notify(&TSystemToolsView::StatusChanged);
    Doevents();
}

void TSystemTools::SysLogWrite(const QString &text, TToolsMessageType kind)
{
    // Lines are gathered in memory and reach the disk in SysLogClose; before SysLogOpen they are
    // dropped.
    if (!m_logOpen)
        return;
    if (kind == miStatus || kind == miBoth)
        m_toolsLog.append(text);
    if (kind == miBoth || kind == miWarning || kind == miError)
        m_toolsErr.append(text);
}

void TSystemTools::SysLogOpen()
{
    // Closing first saves the lines of a log still open before the lists are loaded anew.
    // SysLogClose writes whole lists, so the lines loaded here stay in front of the new ones.
    SysLogClose();
    m_toolsLogPath = DebugPathAndFileName("Tools.Log");
    m_toolsErrPath = DebugPathAndFileName("Tools.Err");
    LoadOwnFile(m_toolsLog, m_toolsLogPath);
    LoadOwnFile(m_toolsErr, m_toolsErrPath);
    m_logOpen = true;
    if (ShowVersionId) {
        SysLogWrite("*** Tools Program Date: " + programFileDate(), miBoth);
        ShowVersionId = false;
    }
    if (!ModuleName.isEmpty()) {
        SysLogWrite(" ", miStatus);
        SysLogWrite(QString(53, u'=') + " ", miBoth);
        SysLogWrite("**** " + ModuleName + " "
                        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd - hh:mm:ss")),
                    miBoth);
    }
}

void TSystemTools::SysLogClose()
{
    if (!m_logOpen)
        return;
    // Cleared before saving, so a line logged while a failed save is being reported does not enter
    // the lists. The two files are saved independently: one failing does not stop the other.
    m_logOpen = false;
    if (!SaveToFile(m_toolsLog, m_toolsLogPath))
        SignalContinue("Unable to save " + m_toolsLogPath);
    if (!SaveToFile(m_toolsErr, m_toolsErrPath))
        SignalContinue("Unable to save " + m_toolsErrPath);
    m_toolsLog.clear();
    m_toolsErr.clear();
}

namespace SysTool {

void SysLog(const QString &text, TToolsMessageType kind)
{
    if (SystemTools)
        SystemTools->SysLog(text, kind);
}

void SysStatus(const QString &text)
{
    if (SystemTools)
        SystemTools->SysStatus(text);
}

} // namespace SysTool
