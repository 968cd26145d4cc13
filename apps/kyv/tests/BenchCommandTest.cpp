// The commands of kyvbench that scripts run (scripts/bench verses ...): a
// damaged module ends the command with the error on standard error and a
// non-zero exit, never with an abort.
#include "compiler/KjvModule.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

QString KyvBench() { return KyvTest::BinaryDir() + "/bench/kyvbench"; }

// A copy of the compiled King James Bible with one file overwritten by random bytes.
QString DamagedModule(const QString &name, const QString &file)
{
    QString error;
    const QString module = KjvModule::Folder(&error);
    EXPECT_FALSE(module.isEmpty()) << error.toStdString();
    const QString copy = KyvTest::ScratchDir(name) + "/";
    for (const QString &entry : QDir(module).entryList(QDir::Files))
        EXPECT_TRUE(QFile::copy(module + entry, copy + entry)) << entry.toStdString();
    QRandomGenerator random(7);
    QByteArray noise(int(QFileInfo(copy + file).size()), '\0');
    for (char &byte : noise)
        byte = char(random.bounded(256));
    KyvTest::WriteAll(copy + file, noise);
    return copy;
}

TEST(BenchCommands, ADamagedModuleEndsVersesWithItsErrorAndANonZeroExit)
{
    if (!QFileInfo::exists(KyvBench()))
        GTEST_SKIP() << "kyvbench is not built";
    for (const char *file : {"Text.Dat", "TextNdx.Dat"}) {
        SCOPED_TRACE(file);
        const QString module = DamagedModule(QStringLiteral("damaged-") + file, file);
        QProcess bench;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        bench.setProcessEnvironment(env);
        bench.start(KyvBench(), {"verses", module});
        ASSERT_TRUE(bench.waitForFinished(300000));
        EXPECT_EQ(bench.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(bench.exitCode(), 1);
        const QString errors = QString::fromUtf8(bench.readAllStandardError());
        EXPECT_TRUE(errors.startsWith("verses: ")) << errors.toStdString();
        EXPECT_FALSE(errors.contains("AddressSanitizer")) << errors.toStdString();
    }
}

} // namespace
