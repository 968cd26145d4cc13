#pragma once
// Helpers of the operating-system layer's tests: environment variables set
// for one scope, and the XDG folders of a test moved into a scratch folder.
#include "testing/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QPair>
#include <QString>

namespace WinSysTest {

// Sets (or, with a null value, removes) environment variables until the end
// of the scope, then restores what was there.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const char *name, const QString &value) { Set(name, value); }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    ~ScopedEnv()
    {
        for (auto it = saved_.crbegin(); it != saved_.crend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    void Set(const char *name, const QString &value)
    {
        saved_.append({QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray()});
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }

private:
    QList<QPair<QByteArray, QByteArray>> saved_;
};

// Every XDG folder of the program (data, config, shared data, documents,
// desktop, temporary folder) inside one scratch folder, made on demand.
class ScratchXdg {
public:
    explicit ScratchXdg(const QString &name) : root(KyvTest::ScratchDir(name))
    {
        env.Set("HOME", root + "/home");
        env.Set("XDG_DATA_HOME", root + "/data");
        env.Set("XDG_CONFIG_HOME", root + "/config");
        env.Set("XDG_DATA_DIRS", root + "/shared");
        env.Set("XDG_CONFIG_DIRS", root + "/etc");
        env.Set("XDG_DOCUMENTS_DIR", root + "/home/Documents");
        env.Set("XDG_DESKTOP_DIR", root + "/home/Desktop");
        env.Set("TMPDIR", root + "/tmp/run");
        for (const char *dir : {"home", "data", "config", "shared", "etc", "tmp/run"})
            QDir().mkpath(root + "/" + dir);
    }
    QString root;
    ScopedEnv env;
};

} // namespace WinSysTest
