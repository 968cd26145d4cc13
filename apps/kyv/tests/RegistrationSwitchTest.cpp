// "/regserver" and "/unregserver", which installers pass to register the
// automation server: kyv ends at once with success and touches nothing.
#include "testing/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace RegistrationSwitchTestUnit {

TEST(RegistrationSwitch, KyvEndsAtOnceWithSuccess)
{
    const QString kyv = KyvTest::BinaryDir() + "/apps/kyv/kyv";
    if (!QFileInfo::exists(kyv))
        GTEST_SKIP() << "kyv is not built";
    const QString dataHome = KyvTest::ScratchDir("regserver");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_DATA_HOME", dataHome);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The third spelling repeats the first in other letters, so the switch has to be matched
    // without regard to case. The three runs share one data folder, so a folder left by one would
    // fail the runs after it too.
    for (const char *argument : {"/regserver", "/unregserver", "/RegServer"}) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(kyv, {argument});
        // False also when kyv could not be started, so the exit checks below only see a process
        // that really ran and ended.
        ASSERT_TRUE(process.waitForFinished(30000)) << argument;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << argument;
        EXPECT_EQ(process.exitCode(), 0) << argument;
        EXPECT_FALSE(QFileInfo::exists(dataHome + "/Valdrune")) << argument;
    }
}

} // namespace RegistrationSwitchTestUnit
