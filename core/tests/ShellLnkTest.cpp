// Shell shortcuts as desktop-entry launchers, checked by the desktop's own
// validator.
#include "core/ShellLnk.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// desktop-file-validate's verdict; empty when it accepts the file.
QString ValidatorComplaints(const QString &file)
{
    QProcess validator;
    validator.start(QStringLiteral("desktop-file-validate"), {file});
    // Also false when the program can't start. The returned text isn't empty, so a run that failed
    // or took over 20 seconds counts as a complaint.
    if (!validator.waitForFinished(20000))
        return QStringLiteral("validator did not run");
    // Both streams are read, so a message is found whichever one the validator writes to.
    const QString output = QString::fromUtf8(validator.readAllStandardOutput() + validator.readAllStandardError());
    // Warnings and hints alone are accepted; a non-zero exit code or an "error:" line is not.
    return validator.exitCode() == 0 && !output.contains(QLatin1String("error:")) ? QString() : output;
}

// A .lnk ending in either case is replaced, a name without one gets .desktop added, and a finished
// .desktop name stays as it is.
TEST(ShellLnk, LauncherNames)
{
    const std::pair<const char *, const char *> table[] = {
        {"/d/Valdrune.Lnk", "/d/Valdrune.desktop"},
        {"/d/Reader.lnk", "/d/Reader.desktop"},
        {"/d/Plain", "/d/Plain.desktop"},
        {"/d/Done.desktop", "/d/Done.desktop"},
    };
    for (auto [link, launcher] : table)
        EXPECT_EQ(ShellLnk::LauncherFileName(link), launcher) << link;
}

// A space or reserved character puts the path in double quotes, with a backslash before each
// quote, dollar, backtick and backslash inside. A percent sign is doubled without quoting, because
// single ones introduce field codes. Debug adds a quoted question mark as argument.
TEST(ShellLnk, ExecQuotesByTheDesktopEntryRules)
{
    const struct {
        const char *target;
        bool debug;
        const char *exec;
    } table[] = {
        {"/opt/kyv/kyv", false, "/opt/kyv/kyv"},
        {"/opt/kyv/kyv", true, "/opt/kyv/kyv \"?\""},
        {"/home/a b/kyv", false, "\"/home/a b/kyv\""},
        {"/home/it's \"x\"/kyv", false, "\"/home/it's \\\"x\\\"/kyv\""},
        {"/home/$HOME`x`\\/kyv", false, "\"/home/\\$HOME\\`x\\`\\\\/kyv\""},
        {"/home/100%/kyv", false, "/home/100%%/kyv"},
    };
    for (const auto &row : table)
        EXPECT_EQ(ShellLnk::LauncherExec(row.target, row.debug), row.exec) << row.target;
}

TEST(ShellLnk, WrittenLaunchersPassTheValidator)
{
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    const QString dir = KyvTest::ScratchDir("launchers");
    // Exec is escaped once more as a file value, so the \" from LauncherExec is stored as \\".
    // Path takes the target's folder unquoted, with its closing slash.
    const struct {
        QString target;
        QString link;
        bool debug;
        QString exec;
        QString path;
    } table[] = {
        {"/opt/kyv/kyv", dir + "/Valdrune.Lnk", true, "Exec=/opt/kyv/kyv \"?\"", "Path=/opt/kyv/"},
        {"/home/a b/it's \"q\"/kyv", dir + "/Reader Copy.lnk", false,
         "Exec=\"/home/a b/it's \\\\\"q\\\\\"/kyv\"", "Path=/home/a b/it's \"q\"/"},
    };
    for (const auto &row : table) {
        ASSERT_TRUE(ShellLnk::CreateLink(row.target, row.link, row.debug));
        const QString file = ShellLnk::LauncherFileName(row.link);
        const QString text = QString::fromUtf8(KyvTest::ReadAll(file));
        // The added newline makes the match run to the end of the line, so extra text after the
        // value would fail.
        EXPECT_TRUE(text.contains(row.exec + "\n")) << text.toStdString();
        EXPECT_TRUE(text.contains(row.path + "\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("Name=" + QFileInfo(file).completeBaseName() + "\n")) << text.toStdString();
        EXPECT_EQ(ValidatorComplaints(file), QString()) << file.toStdString();
    }
    // The link name is only a request: the file written is the .desktop one.
    EXPECT_FALSE(QFileInfo::exists(dir + "/Valdrune.Lnk"));
}

TEST(ShellLnk, FolderThatDoesNotExistGivesFalse)
{
    const QString dir = KyvTest::ScratchDir("nolauncher");
    // Failure is reported by the result alone, and the absent folder must not be created on the
    // way.
    EXPECT_FALSE(ShellLnk::CreateLink("/opt/kyv/kyv", dir + "/missing/Valdrune.Lnk", false));
    EXPECT_FALSE(QFileInfo::exists(dir + "/missing"));
}

} // namespace
