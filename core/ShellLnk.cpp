/*
 * Builds the text of a desktop-entry launcher and writes it to disk. CreateLink settles the file
 * name first, then passes the target through two layers of escaping: QuoteArgument for the
 * arguments of Exec and EscapeValue for string values of the file. The layers must run in that
 * order, because a reader of the file undoes them in reverse. No state is kept between calls.
 */
#include "core/ShellLnk.h"

#include "core/SafeSave.h"
#include "core/WinSysNames.h"

#include <QFileInfo>

namespace ShellLnk {

namespace {

// One argument of Exec: quoted when it holds a reserved character, with the
// four characters that stay special inside quotes escaped.
QString QuoteArgument(const QString &argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs the quotes, or it would vanish from the command line.
    bool quote = argument.isEmpty();
    for (QChar c : argument)
        quote = quote || reserved.contains(c);
    if (!quote)
        return argument;
    QString quoted = QStringLiteral("\"");
    for (QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A string value of the file: backslashes and control characters escaped.
QString EscapeValue(const QString &value)
{
    QString escaped;
    for (QChar c : value) {
        switch (c.unicode()) {
        case '\\': escaped += QLatin1String("\\\\"); break;
        case '\n': escaped += QLatin1String("\\n"); break;
        case '\t': escaped += QLatin1String("\\t"); break;
        case '\r': escaped += QLatin1String("\\r"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

} // namespace

void InitialShellLnk() {}
void FinalShellLnk() {}

QString LauncherFileName(const QString &LinkFile)
{
    if (LinkFile.endsWith(QLatin1String(".desktop")))
        return LinkFile;
    if (LinkFile.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
        return LinkFile.chopped(4) + QStringLiteral(".desktop");
    return LinkFile + QStringLiteral(".desktop");
}

QString LauncherExec(const QString &Target, bool DebugFlag)
{
    // "%" starts a field code in Exec; a literal one is doubled.
    QString exec = QuoteArgument(Target).replace(QLatin1Char('%'), QStringLiteral("%%"));
    // "?" is itself a reserved character, so it goes out in quotes.
    if (DebugFlag)
        exec += QLatin1Char(' ') + QuoteArgument(QStringLiteral("?"));
    return exec;
}

bool CreateLink(const QString &Target, const QString &LinkFile, bool DebugFlag)
{
    const QString file = LauncherFileName(LinkFile);
    // A bare file name has the path ".", so the current folder is tested then.
    if (!QFileInfo(QFileInfo(file).path()).isDir())
        return false;
    // Only the last ending is cut: "My.App.desktop" gives "My.App". A file called just ".desktop"
    // gives an empty name, and Name then comes from the target.
    const QString name = QFileInfo(file).completeBaseName();
    // EscapeValue runs over the finished Exec text, so the two layers add up: a "$" in the target
    // is "\$" after quoting and "\\$" in the file.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Version=1.0\n"
                                        "Name=") +
                         EscapeValue(name.isEmpty() ? WinSys::ExtractFilePrefix(Target) : name) +
                         QStringLiteral("\nExec=") + EscapeValue(LauncherExec(Target, DebugFlag)) +
                         QStringLiteral("\nPath=") + EscapeValue(WinSys::ExtractFilePath(Target)) +
                         QStringLiteral("\nTerminal=false\n");
    return SafeSave::ReplaceFile(file, text.toUtf8());
}

} // namespace ShellLnk
