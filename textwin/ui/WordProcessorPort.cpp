/*
 * Picks the desktop access used for pasting into other programs and adapts the X11 desktop to it.
 * Port gives an installed port precedence; without one it falls back to a port made on first use
 * and kept until the program ends.
 */
#include "textwin/ui/WordProcessorPort.h"

#include "platform/ui/X11Desktop.h"

#include <memory>

namespace WordProcessorPort {

namespace {

// Not owned here: whoever installs a port must uninstall it before destroying it.
TPort *Installed = nullptr;

// The desktop of an X11 session, through a display connection of its own.
class TX11Port : public TPort {
public:
    explicit TX11Port(std::unique_ptr<X11Desktop::TConnection> Connection) : connection(std::move(Connection)) {}

    QList<TWindow> TopLevelWindows() override
    {
        QList<TWindow> out;
        // The class names are translated here, so callers compare with one set of names on every
        // desktop.
        for (const X11Desktop::TClientWindow &w : connection->ClientList())
            out.append(TWindow{TableClassName(w.ClassName), w.Title, w.Handle});
        return out;
    }
    bool BringWindowToTop(quintptr Window) override { return connection->Activate(Window); }
    quintptr FocusedWindow() override { return connection->FocusedClient(); }
    bool SendPasteKeySequence(quintptr Window) override { return connection->SendCtrlV(Window); }

private:
    std::unique_ptr<X11Desktop::TConnection> connection;
};

TPort &DesktopPort()
{
    // Decided once: if no connection can be opened at the first call, the null port stays in use
    // for the rest of the run.
    static std::unique_ptr<TPort> port = []() -> std::unique_ptr<TPort> {
        if (auto connection = X11Desktop::TConnection::Open())
            return std::make_unique<TX11Port>(std::move(connection));
        return std::make_unique<TNullPort>();
    }();
    return *port;
}

} // namespace

TPort::~TPort() = default;

TPort &Port() { return Installed ? *Installed : DesktopPort(); }

void SetPort(TPort *port) { Installed = port; }

QString TableClassName(const QString &x11Class)
{
    struct TName {
        const char *X11Prefix;   // compared without regard to case
        const char *TableClass;
    };
    static const TName names[] = {
        {"libreoffice", "SALFRAME"},   // also "libreoffice-writer", "libreoffice-impress"
        {"soffice", "SALFRAME"},
        {"firefox", "MozillaWindowClass"},
        {"thunderbird", "MozillaUIWindowClass"},
    };
    // Prefixes match regardless of case, so "Firefox-esr" gives "MozillaWindowClass".
    for (const TName &name : names)
        if (x11Class.startsWith(QLatin1String(name.X11Prefix), Qt::CaseInsensitive))
            return QLatin1String(name.TableClass);
    return x11Class;
}

} // namespace WordProcessorPort
