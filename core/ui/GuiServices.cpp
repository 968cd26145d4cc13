#include "core/ui/GuiServices.h"

#include "core/Services.h"

#include <QApplication>
#include <QScreen>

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
    Services::Common.RestoreDefaultCursor.Set([] {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    });
    Services::Application.SetTitle.Set([](const QString &title) { QCoreApplication::setApplicationName(title); });
}

} // namespace GuiServices
