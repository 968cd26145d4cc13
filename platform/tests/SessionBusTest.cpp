/*
 * Checks how the session bus helpers read and change two environment variables, one table row at a
 * time. Each round sets both variables, asks whether a bus is findable, lets KeepFromLaunching
 * fill in an address, and then reads back the variable and MayConnect. The order matters, because
 * KeepFromLaunching may write the address that the later checks read.
 */
#include "platform/SessionBus.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Puts an environment variable back as it was when the case ends.
class TKeptVariable {
public:
    explicit TKeptVariable(const char *name) : name_(name), was_(qgetenv(name)), set_(qEnvironmentVariableIsSet(name)) {}
    ~TKeptVariable()
    {
        if (set_)
            qputenv(name_, was_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    QByteArray was_;
    // Needed because qgetenv gives an empty array both for an unset variable and for one set to
    // nothing.
    bool set_;
};

} // namespace

TEST(SessionBus, AnAddressIsSetOnlyWhereNoBusIsFindable)
{
    TKeptVariable address("DBUS_SESSION_BUS_ADDRESS");
    TKeptVariable runtime("XDG_RUNTIME_DIR");
    QTemporaryDir withBus, withoutBus;
    ASSERT_TRUE(withBus.isValid() && withoutBus.isValid());
    // A plain file stands in for the socket: nothing listens on it, so the rows that expect true
    // rest on the path being there.
    QFile socket(withBus.filePath("bus"));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    struct TCase {
        const char *name;
        QByteArray address; // empty: unset
        QString runtime;
        bool findable;
        QByteArray addressAfter;
        bool mayConnect; // after KeepFromLaunching
    };
    // The address expected when neither variable leads to a bus: it names a socket that does not
    // exist, so MayConnect must then be false.
    const QByteArray missing = "unix:path=" + QFile::encodeName(withoutBus.path()) + "/bus";
    const TCase cases[] = {
        {"an address in the environment", "unix:path=/elsewhere/bus", withoutBus.path(), true, "unix:path=/elsewhere/bus",
         false},
        {"an address of the socket that is there", "unix:path=" + QFile::encodeName(withBus.path()) + "/bus",
         withoutBus.path(), true, "unix:path=" + QFile::encodeName(withBus.path()) + "/bus", true},
        {"an abstract socket", "unix:abstract=/tmp/dbus-x", withoutBus.path(), true, "unix:abstract=/tmp/dbus-x", true},
        {"a path with a guid", "unix:path=/elsewhere/bus,guid=00", withoutBus.path(), true,
         "unix:path=/elsewhere/bus,guid=00", true},
        {"the per-user socket", {}, withBus.path(), true, {}, true},
        {"neither", {}, withoutBus.path(), false, missing, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", c.address);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.runtime));
        EXPECT_EQ(Platform::SessionBus::Findable(), c.findable);
        // True means the call had to set the address, which happens just in the last row.
        EXPECT_EQ(Platform::SessionBus::KeepFromLaunching(), !c.findable);
        EXPECT_EQ(qgetenv("DBUS_SESSION_BUS_ADDRESS"), c.addressAfter);
        EXPECT_EQ(Platform::SessionBus::MayConnect(), c.mayConnect);
        // Once pointed at the socket, the address counts as set.
        EXPECT_FALSE(Platform::SessionBus::KeepFromLaunching());
    }
}
