#include "core/ui/WinSysUi.h"

#include "core/Services.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

namespace WinSysUi {

namespace {

QList<Services::TTopLevelWindow> TopLevelWindows()
{
    QList<Services::TTopLevelWindow> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isWindow() && !widget->isHidden())
            windows.append({QString::fromLatin1(widget->metaObject()->className()), widget->windowTitle(),
                            quintptr(widget)});
    return windows;
}

// Handles are the widgets' addresses; only a window still listed is touched.
bool BringWindowToTop(quintptr handle)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (quintptr(widget) != handle)
            continue;
        widget->raise();
        widget->activateWindow();
        return true;
    }
    return false;
}

QRect WorkArea(const QScreen *screen) { return screen ? screen->availableGeometry() : QRect(); }

} // namespace

void InstallWinSysServices()
{
    Services::WinSysOs.FontFamilies.Set([] { return QFontDatabase::families(); });
    Services::WinSysOs.AddApplicationFont.Set(
        [](const QString &file) { return QFontDatabase::addApplicationFont(file) >= 0; });
    Services::WinSysOs.MonitorWorkArea.Set([](QPoint point) { return WorkArea(QGuiApplication::screenAt(point)); });
    Services::WinSysOs.PrimaryWorkArea.Set([] { return WorkArea(QGuiApplication::primaryScreen()); });
    Services::WinSysOs.TopLevelWindows.Set(TopLevelWindows);
    Services::WinSysOs.BringWindowToTop.Set(BringWindowToTop);
}

} // namespace WinSysUi
