// The X11 desktop port against a real X server: a virtual one (Xvfb) with a
// window manager (openbox) that keeps the client list, and two small editors
// standing in for the user's programs. The test starts them itself, so it
// runs on a machine without a display.
//
// Xlib's macros clash with Qt's and GoogleTest's names: its headers come last,
// for the one helper defined at the end (and the file stays out of unity
// batches).
#include "platform/ui/X11Desktop.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <functional>
#include <memory>

namespace X11DesktopTestUnit {

namespace {

using X11Desktop::TClientWindow;
using X11Desktop::TConnection;

bool WindowManagerServes(const QByteArray &displayName, int ms);

bool WaitFor(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

void Stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// An editor of platform_test_writer; Output() is everything it wrote.
class TEditor {
public:
    TEditor(const QProcessEnvironment &env, const QString &clip, const QString &title)
    {
        process.setProcessEnvironment(env);
        process.setProgram(QStringLiteral(KYV_TEST_WRITER));
        process.setArguments({clip, title});
        process.start();
    }
    ~TEditor() { Stop(process); }
    QString Output()
    {
        process.waitForReadyRead(20);
        output += QString::fromUtf8(process.readAllStandardOutput());
        return output;
    }
    // What it wrote to both channels, for a failure's message.
    std::string Log()
    {
        Output();
        return (output + QString::fromUtf8(process.readAllStandardError())).toStdString();
    }

private:
    QProcess process;
    QString output;
};

class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (xvfb.isEmpty() || openbox.isEmpty())
            GTEST_SKIP() << "Xvfb or openbox is missing (scripts/setup installs both)";
        // The server picks a display number no other holds and writes it to
        // its standard output once it accepts connections.
        server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("800x600x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
        ASSERT_TRUE(WaitFor([&] {
            server.waitForReadyRead(20);
            number += QString::fromLatin1(server.readAllStandardOutput());
            return number.endsWith(u'\n');
        })) << "the X server did not start";
        display = u':' + number.trimmed();
        desktop = TConnection::OpenDisplay(display.toLatin1());
        ASSERT_NE(desktop, nullptr) << display.toStdString();

        env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.remove(QStringLiteral("XAUTHORITY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        manager.setProcessEnvironment(env);
        manager.start(openbox, {QStringLiteral("--sm-disable")});
        ASSERT_TRUE(manager.waitForStarted());
        ASSERT_TRUE(WindowManagerServes(display.toLatin1(), 10000)) << "openbox did not take the display";
    }

    void TearDown() override
    {
        desktop.reset();
        Stop(manager);
        Stop(server);
    }

    // The managed window titled Title, once the window manager lists it.
    quintptr Listed(const QString &title)
    {
        quintptr handle = 0;
        WaitFor([&] {
            for (const TClientWindow &w : desktop->ClientList())
                if (w.Title == title)
                    handle = w.Handle;
            return handle != 0;
        });
        return handle;
    }

    QString number, display;
    QProcess server, manager;
    QProcessEnvironment env;
    std::unique_ptr<TConnection> desktop;
};

} // namespace

TEST_F(X11DesktopTest, TheChosenEditorIsListedBroughtForwardAndPastedInto)
{
    const QString text = QStringLiteral("For God so loved the world");
    TEditor writer(env, text, QStringLiteral("Test Writer \u00e9"));
    TEditor other(env, QString(), QStringLiteral("Other Program"));
    const quintptr writerWindow = Listed(QStringLiteral("Test Writer \u00e9"));
    const quintptr otherWindow = Listed(QStringLiteral("Other Program"));
    ASSERT_NE(writerWindow, 0u) << "the client list lacks the editor (a UTF-8 title): " << writer.Log();
    ASSERT_NE(otherWindow, 0u) << other.Log();
    ASSERT_TRUE(WaitFor([&] { return writer.Output().contains(QStringLiteral("ready")); }));
    for (const TClientWindow &w : desktop->ClientList()) {
        if (w.Handle == writerWindow) {
            EXPECT_FALSE(w.ClassName.isEmpty()) << "WM_CLASS gives the class";
        }
    }

    // With the focus on another program nothing is sent: the keys would
    // paste there.
    ASSERT_TRUE(desktop->Activate(otherWindow));
    EXPECT_EQ(desktop->FocusedClient(), otherWindow);
    EXPECT_FALSE(desktop->SendCtrlV(writerWindow));
    EXPECT_FALSE(desktop->SendCtrlV(0));

    // Brought forward, the editor takes the focus and the paste.
    ASSERT_TRUE(desktop->Activate(writerWindow));
    EXPECT_EQ(desktop->FocusedClient(), writerWindow);
    ASSERT_TRUE(desktop->SendCtrlV(writerWindow));
    EXPECT_TRUE(WaitFor([&] { return writer.Output().contains(QStringLiteral("text:") + text); }))
        << writer.Output().toStdString();
    EXPECT_FALSE(other.Output().contains(QStringLiteral("text:"))) << other.Output().toStdString();
}

TEST_F(X11DesktopTest, AWindowThatIsGoneIsNeitherFocusedNorSentKeys)
{
    quintptr gone = 0;
    {
        TEditor writer(env, QString(), QStringLiteral("Short Lived"));
        gone = Listed(QStringLiteral("Short Lived"));
        ASSERT_NE(gone, 0u) << writer.Log();
    }
    ASSERT_TRUE(WaitFor([&] {
        for (const TClientWindow &w : desktop->ClientList())
            if (w.Handle == gone)
                return false;
        return true;
    }));
    EXPECT_FALSE(desktop->Activate(gone, 300));
    EXPECT_FALSE(desktop->SendCtrlV(gone));
}

TEST(X11DesktopOffscreenTest, OffX11NoConnectionOpens)
{
    // The tests run on Qt's offscreen platform: the port stays null there,
    // as on Wayland.
    EXPECT_EQ(TConnection::Open(), nullptr);
}

} // namespace X11DesktopTestUnit

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace X11DesktopTestUnit {

namespace {

// Openbox reads the events that come while it starts up into Xlib's queue and
// then waits on the connection alone: a window mapped in that moment stays
// unmanaged (off the client list) until some later event wakes it. Before an
// editor starts, the window manager must therefore have answered a request:
// a pager's request for one desktop more (_NET_NUMBER_OF_DESKTOPS), sent again
// until the root window shows the new count, each copy waking a manager that
// sleeps on the earlier ones.
bool WindowManagerServes(const QByteArray &displayName, int ms)
{
    Display *display = XOpenDisplay(displayName.constData());
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    const Atom desktops = XInternAtom(display, "_NET_NUMBER_OF_DESKTOPS", False);
    const auto count = [&]() -> long {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        long value = 0;
        if (XGetWindowProperty(display, root, desktops, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && type == XA_CARDINAL && format == 32 && items == 1)
            value = *reinterpret_cast<const long *>(data);
        if (data)
            XFree(data);
        return value;
    };
    long asked = 0;
    bool served = false;
    QDeadlineTimer deadline(ms);
    while (!served && !deadline.hasExpired()) {
        const long now = count();
        if (asked == 0 && now > 0)
            asked = now + 1;
        served = asked != 0 && now == asked;
        if (asked != 0 && !served) {
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = root;
            event.xclient.message_type = desktops;
            event.xclient.format = 32;
            event.xclient.data.l[0] = asked;
            XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
            XFlush(display);
        }
        if (!served)
            QThread::msleep(20);
    }
    XCloseDisplay(display);
    return served;
}

} // namespace

} // namespace X11DesktopTestUnit
