#include "core/ui/GuiServices.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/ui/MultiSelect.h"
#include "core/ui/RyMenus.h"
#include "core/ui/CommonDialogsUi.h"
#include "core/ui/VBUi.h"
#include "core/ui/VCL_FM.h"
#include "core/ui/WinSysUi.h"

#include <QApplication>
#include <QCursor>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

namespace GuiServices {

void InstallGuiServices()
{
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
