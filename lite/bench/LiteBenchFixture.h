#pragma once
// The reader's fixture module for its benchmarks: the King James module that
// the lite tests' fixture step compiles with Kyv's tools. It lives under the
// build tree the bench runs from (KYV_BINARY_DIR, as scripts/bench sets it),
// else under the tree the bench was built in; when it is missing the fixture
// step runs first (kyvbench as a process, as the tests' fixture does).
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <cstdio>

namespace LiteBench {

inline QString BuildTree()
{
    const QString tree = qEnvironmentVariable("KYV_BINARY_DIR");
    return tree.isEmpty() ? QStringLiteral(LITE_BUILD_TREE) : tree;
}

inline QString FixturesDir() { return BuildTree() + QStringLiteral("/fixtures/lite"); }

// The compiled King James module, made first when it is missing; empty when
// it cannot be made.
inline QString FixtureModule()
{
    const QString module = FixturesDir() + QStringLiteral("/KJV");
    if (QFileInfo::exists(module + QStringLiteral("/Text.Dat")))
        return module;
    QString kyvbench = BuildTree() + QStringLiteral("/bench/kyvbench");
    if (!QFileInfo(kyvbench).isExecutable())
        kyvbench = QStringLiteral(LITE_KYVBENCH);
    std::fprintf(stderr, "making the fixture module under %s\n", qPrintable(FixturesDir()));
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cmake.start(QStringLiteral(LITE_CMAKE_COMMAND),
                {QStringLiteral("-DKYVBENCH=") + kyvbench,
                 QStringLiteral("-DDATA_DIR=" LITE_SOURCE_DIR "/lite/tests/data"),
                 QStringLiteral("-DOUT_DIR=") + FixturesDir(), QStringLiteral("-P"),
                 QStringLiteral(LITE_SOURCE_DIR "/lite/tests/Fixtures.cmake")});
    if (!cmake.waitForFinished(-1) || cmake.exitStatus() != QProcess::NormalExit || cmake.exitCode() != 0 ||
        !QFileInfo::exists(module + QStringLiteral("/Text.Dat")))
        return QString();
    return module;
}

} // namespace LiteBench
