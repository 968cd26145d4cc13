#include "core/ui/GuiServices.h"

#include "core/CommonScreen.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/ui/MultiSelect.h"
#include "core/ui/RyMenus.h"
#include "core/ui/CommonDialogsUi.h"
#include "core/ui/VBUi.h"
#include "core/ui/VCL_FM.h"
#include "core/ui/WinSysUi.h"
#include "core/WinSys.h"
#include "platform/Launcher.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

#include <memory>

namespace GuiServices {

namespace {

// The one monochrome bitmap the program keeps for its lifetime (a 1-bit
// pattern for hatched drawing), made at start-up and freed at the end.
std::unique_ptr<QBitmap> &KeptBitmap()
{
    static std::unique_ptr<QBitmap> bitmap;
    return bitmap;
}

// The application object's own steps of the start-up and of an early end.
void InstallApplicationRoutines()
{
    // Windows of the program are grouped under its desktop entry.
    Services::Application.Initialize.Set([] { QGuiApplication::setDesktopFileName(QStringLiteral("kyv")); });
    // The main window is an ordinary top-level window and has its own task-bar
    // entry; the text windows stay off it as transient windows of it.
    Services::Application.MainFormOnTaskBar.Set([] {});
    // A second copy that handed over to the first ends before its event loop.
    Services::Application.Terminate.Set([] { QCoreApplication::exit(0); });
    Services::Utils.InitializationUtils.Set([] { KeptBitmap() = std::make_unique<QBitmap>(8, 8); });
    Services::Utils.FinalizationUtils.Set([] { KeptBitmap().reset(); });
    Services::Common.IsScreenRecorderActive.Set(&Common::IsScreenRecorderActive);
}

} // namespace

QBitmap *MonochromeBitmap() { return KeptBitmap().get(); }

void InstallGuiServices()
{
    InstallApplicationRoutines();
    Services::Common.ScreenWidth.Set([] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().width() : 1280;
    });
    Services::WinSysOs.LogPixelsX.Set([] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
    });
    Services::WinSysOs.SystemMetric.Set([](int index) {
        switch (index) {
        case 0: return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().width() : 0;
        case 1: return QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 0;
        case 2:
        case 20: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        case 3:
        case 21: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        default: return 0;
        }
    });
    Services::WinSysOs.CursorPos.Set([] { return QCursor::pos(); });
    Services::WinSysOs.SetCursorPos.Set([](QPoint p) { QCursor::setPos(p); });
    Services::Common.RestoreDefaultCursor.Set([] {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    });
    Services::Application.SetTitle.Set([](const QString &title) { QCoreApplication::setApplicationName(title); });
    WinSysUi::InstallWinSysServices();
    CommonDialogs::InstallWidgetDialogs();
    VCL_FM::InstallServiceHooks();
    VB::InstallServiceHooks();
    RyMenus::InstallServiceHooks();
    Services::CoreQueries.DoMultiSelect.Set([](QObject *box, int selectType, bool multiSelect, QObject *owner) {
        if (auto *list = qobject_cast<QListWidget *>(box))
            DoMultiSelect(list, Msgs::TMessageId(selectType), multiSelect, qobject_cast<QWidget *>(owner));
    });
}

} // namespace GuiServices
