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

// The font database builds its family list afresh on every question, and a
// start asks for it dozens of times: the list is kept until the program adds
// a font of its own.
struct TFamilyCache {
    QStringList families;
    bool valid = false;
};

TFamilyCache &FamilyCache()
{
    static TFamilyCache cache;
    return cache;
}

QStringList FontFamilies()
{
    TFamilyCache &cache = FamilyCache();
    if (!cache.valid) {
        cache.families = QFontDatabase::families();
        cache.valid = true;
    }
    return cache.families;
}

bool AddApplicationFont(const QString &file)
{
    const bool added = QFontDatabase::addApplicationFont(file) >= 0;
    if (added)
        FamilyCache().valid = false;
    return added;
}

} // namespace

void InstallWinSysServices()
{
    Services::WinSysOs.FontFamilies.Set(FontFamilies);
    Services::WinSysOs.AddApplicationFont.Set(AddApplicationFont);
    Services::WinSysOs.MonitorWorkArea.Set([](QPoint point) { return WorkArea(QGuiApplication::screenAt(point)); });
    Services::WinSysOs.PrimaryWorkArea.Set([] { return WorkArea(QGuiApplication::primaryScreen()); });
    Services::WinSysOs.TopLevelWindows.Set(TopLevelWindows);
    Services::WinSysOs.BringWindowToTop.Set(BringWindowToTop);
}

} // namespace WinSysUi
