#pragma once
// A small file system of its own for the running test, where a full disk or
// one that cannot be written is what the test is about.
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace SmallDisk {

// A small file system of its own at Folder, for the running test only: the
// test runs again in a mount namespace of its own (unshare: as root, or where
// the system gives unprivileged users namespaces) with a tmpfs of Size bytes
// mounted there, and the namespace with its mount ends with that run. In the
// run inside, this gives true and the test goes on; in the first run it gives
// false once the inner run has ended, whose result is the test's, or skips the
// test saying why when no namespace or mount can be made. ReadOnly: the file
// system cannot be written, not even by the system's administrator.
inline bool OnSmallDisk(const QString &folder, int size, bool readOnly = false)
{
    static const char *const kReport = "KYV_SMALL_DISK_REPORT";
    const QByteArray report = qgetenv(kReport);
    if (!report.isEmpty()) {
        const QByteArray options = "size=" + QByteArray::number(size) + ",mode=0755";
        const bool mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                                     MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0),
                                     options.constData()) == 0;
        const QByteArray why = mounted ? QByteArray() : QByteArray("mounting a tmpfs failed: ") + std::strerror(errno);
        KyvTest::WriteAll(QString::fromLocal8Bit(report), mounted ? QByteArray("mounted") : "skip: " + why);
        if (!mounted)
            ADD_FAILURE() << why.constData();
        return mounted;
    }
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString reportFile = QDir::cleanPath(folder) + QStringLiteral(".report");
    QFile::remove(reportFile);
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kReport, reportFile);
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QCoreApplication::applicationFilePath(),
                 QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    if (!inner.waitForStarted()) {
        [&] { GTEST_SKIP() << "unshare did not start (" << inner.errorString().toStdString() << ")"; }();
        return false;
    }
    inner.waitForFinished(300000);
    const QByteArray output = inner.readAll();
    const QByteArray said = KyvTest::ReadAll(reportFile);
    if (said.isEmpty() && output.contains("[ RUN      ]")) {
        ADD_FAILURE() << "the run in a namespace of its own said nothing:\n" << output.constData();
        return false;
    }
    if (said.isEmpty() || said.startsWith("skip: ")) {
        const QByteArray why = said.isEmpty() ? output.trimmed().split('\n').last() : said.mid(6);
        [&] { GTEST_SKIP() << "no file system of its own for the test (" << why.constData() << ")"; }();
        return false;
    }
    EXPECT_EQ(inner.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(inner.exitCode(), 0) << output.constData();
    return false;
}

// The system's words for a full disk.
inline const QString DiskFull = QString::fromLocal8Bit(std::strerror(ENOSPC));

} // namespace SmallDisk
