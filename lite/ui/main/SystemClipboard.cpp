/*
 * Registers a factory that makes the clipboard service over Qt's clipboard.
 */
#include "lite/ui/main/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace SystemClipboard {

namespace {

class TQtClipboard : public ClipBoard::TClipboardService {
public:
    void SetText(const QString &text) override { QGuiApplication::clipboard()->setText(text); }
};

} // namespace

void Install()
{
    ClipBoard::SetServiceFactory([]() -> std::unique_ptr<ClipBoard::TClipboardService> {
        // Tested whenever the factory runs, not when Install does; without an application or
        // clipboard there is no service.
        if (!QGuiApplication::instance() || !QGuiApplication::clipboard())
            return nullptr;
        return std::make_unique<TQtClipboard>();
    });
}

} // namespace SystemClipboard
