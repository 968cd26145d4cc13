// The isolation check fails on a tree where the reader reaches into the full
// program, by an include or by a link.
#include "lite/tests/LiteTestSupport.h"

#include <QDir>
#include <QProcess>

namespace {

struct TCheck {
    int code;
    QString output;
};

// Runs the check as a CMake script. The -D definitions stand before -P because CMake wants them
// ahead of the script. Both output streams are joined, so a test finds a message whichever one it
// was written to.
TCheck RunCheck(const QString &sourceDir, const QString &report)
{
    QProcess cmake;
    cmake.start(QStringLiteral(LITE_CMAKE_COMMAND),
                {"-DSOURCE_DIR=" + sourceDir, "-DLINK_REPORT=" + report, "-P",
                 LiteTest::SourceDir() + "/lite/CheckIsolation.cmake"});
    cmake.waitForFinished(60000);
    return {cmake.exitCode(), QString::fromUtf8(cmake.readAllStandardOutput() + cmake.readAllStandardError())};
}

// Creates the parent folders first. A failed ASSERT leaves this helper but not the calling test,
// which goes on.
void Write(const QString &path, const QByteArray &text)
{
    QDir().mkpath(path.left(path.lastIndexOf('/')));
    ASSERT_TRUE(LiteTest::WriteAll(path, text));
}

TEST(IsolationTest, AnIncludeOfAFullProgramFolderFails)
{
    const QString tree = LiteTest::ScratchDir(QStringLiteral("tree"));
    for (const char *folder : {"core", "engine", "platform"})
        QDir().mkpath(tree + "/" + folder);
    Write(tree + "/lite/data/core/Fine.cpp", "#include \"platform/Dialogs.h\"\n#include <QString>\n#include \"lite/data/core/Fine.h\"\n");
    Write(tree + "/report.txt", "OK lite_data platform lite_data -> platform\n");
    // The tree must pass before the bad files are planted; otherwise the failure below could have
    // some other cause.
    TCheck check = RunCheck(tree, tree + "/report.txt");
    EXPECT_EQ(check.code, 0) << check.output.toStdString();

    Write(tree + "/lite/data/core/Bad.cpp", "#include \"core/Common.h\"\n");
    // The spaces around the hash sign and the relative path must not hide the include: from
    // apps/kyvlite, two folders up leads to engine/DLLCalls.h, the form the message uses.
    Write(tree + "/apps/kyvlite/main.cpp", "  #  include \"../../engine/DLLCalls.h\"\n");
    check = RunCheck(tree, tree + "/report.txt");
    EXPECT_NE(check.code, 0);
    EXPECT_TRUE(check.output.contains("lite/data/core/Bad.cpp includes core/Common.h")) << check.output.toStdString();
    EXPECT_TRUE(check.output.contains("apps/kyvlite/main.cpp includes engine/DLLCalls.h")) << check.output.toStdString();
}

TEST(IsolationTest, ALinkToAFullProgramLibraryFailsEvenThroughAnother)
{
    const QString tree = LiteTest::ScratchDir(QStringLiteral("project"));
    // A project without languages and with INTERFACE libraries configures without a compiler or
    // sources. core is reached through lite_helper and wrapped in LINK_ONLY, so looking at the
    // direct links of lite_data would not find it.
    Write(tree + "/CMakeLists.txt",
          "cmake_minimum_required(VERSION 3.25)\nproject(planted LANGUAGES NONE)\n"
          "include(" + LiteTest::SourceDir().toUtf8() + "/cmake/LiteIsolation.cmake)\n"
          "add_library(platform INTERFACE)\nadd_library(core INTERFACE)\n"
          "add_library(lite_helper INTERFACE)\ntarget_link_libraries(lite_helper INTERFACE $<LINK_ONLY:core>)\n"
          "add_library(lite_data INTERFACE)\ntarget_link_libraries(lite_data INTERFACE platform lite_helper)\n"
          "lite_isolation_report(REPORT ${CMAKE_BINARY_DIR}/report.txt TARGETS lite_data)\n");
    QProcess configure;
    configure.start(QStringLiteral(LITE_CMAKE_COMMAND), {"-S", tree, "-B", tree + "/build"});
    ASSERT_TRUE(configure.waitForFinished(60000));
    ASSERT_EQ(configure.exitCode(), 0) << configure.readAllStandardError().toStdString();
    const TCheck check = RunCheck(tree, tree + "/build/report.txt");
    EXPECT_NE(check.code, 0);
    EXPECT_TRUE(check.output.contains("lite_data links core (lite_data -> lite_helper -> core)"))
        << check.output.toStdString();
    // platform is a permitted library, so linking it directly must not be reported.
    EXPECT_FALSE(check.output.contains("links platform"));
}

} // namespace
