/*
 * Decides by catalogue lookups which modules a device target holds or may receive, and enters the
 * target itself in the catalogue. LoadInstalledModules reads the control file through
 * InstalledModulesFromIni, which splits lines with Fields and leaves the validity test to its
 * caller; without that file it tests folder names instead. LoadBaseModules applies the same test
 * to the configured line, so all of these paths agree on what a valid module is.
 */
#include "install/PDAModules.h"

#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "install/PDASync.h"
#include "install/PocketPC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PDAModules {

namespace {

// Fields separated by blanks; a field in double quotes may hold blanks.
QStringList Fields(const QString &line)
{
    QStringList fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i].isSpace())
            ++i;
        if (i >= line.size())
            break;
        if (line[i] == u'"') {
            // A missing closing quote makes the rest of the line one field. An empty pair of
            // quotes still adds an empty field, so later fields keep their positions: x "a b" *
            // gives x, a b and *.
            const qsizetype end = line.indexOf(u'"', i + 1);
            fields << line.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? line.size() : end + 1;
        } else {
            qsizetype end = i;
            while (end < line.size() && !line[end].isSpace())
                ++end;
            fields << line.mid(i, end - i);
            i = end;
        }
    }
    return fields;
}

} // namespace

QString CatalogueAbr(const QString &abr)
{
    const BibleFil::TModuleLookup entry(abr, BibleFil::TModuleLookup::AnyEntry);
    return entry ? entry->GetModuleAbr() : QString();
}

bool IsValidMobileModule(const QString &abr)
{
    const BibleFil::TModuleLookup entry(abr, BibleFil::TModuleLookup::AnyEntry);
    return entry && entry->GetModuleDBCode() == dbBinary;
}

QStringList InstalledModulesFromIni(const QString &text, const std::function<bool(const QString &)> &isValid)
{
    QStringList modules;
    for (const QString &line : text.split(u'\n')) {
        // Trimming also removes the carriage return left by splitting at line feeds, and value(1)
        // gives an empty string for a line with fewer than two fields.
        const QString abr = Fields(line.trimmed()).value(1);
        // Names differing only in case count as one; the first accepted spelling stays.
        if (abr.isEmpty() || abr == QLatin1String("*") || modules.contains(abr, Qt::CaseInsensitive))
            continue;
        if (isValid(abr))
            modules << abr;
    }
    return modules;
}

QStringList LoadInstalledModules(const QString &dataFolder)
{
    QStringList modules;
    // The name is appended directly, so dataFolder must end with a separator.
    QFile ini(dataFolder + PDAControlFile);
    // Folder names are used only when the file cannot be opened; one that opens but names no valid
    // module gives an empty list.
    if (ini.open(QIODevice::ReadOnly))
        modules = InstalledModulesFromIni(QString::fromUtf8(ini.readAll()), &IsValidMobileModule);
    else
        for (const QString &folder : QDir(dataFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (IsValidMobileModule(folder))
                modules << folder;
    std::sort(modules.begin(), modules.end(),
              [](const QString &a, const QString &b) { return BibleFil::CompareModuleAbr(a, b) < 0; });
    return modules;
}

QStringList LoadBaseModules(const QString &line, QStringList &missing)
{
    missing.clear();
    QStringList base;
    // The token is a copy because the two placeholder names are replaced in it before the check.
    for (QString token : line.split(u' ', Qt::SkipEmptyParts)) {
        if (token == QLatin1String("PPCLib"))
            token = PDASync::PPCLibrary();
        else if (token == QLatin1String("PPCDct"))
            token = PDASync::PPCDictionary();
        // A module the catalogue lacks is no valid mobile module either: the
        // local-folder target leaves it out without a report.
        if (IsValidMobileModule(token))
            base << CatalogueAbr(token);
    }
    return base;
}

QString LoadPDADataPath() { return PocketPC::GetSpecialFolderPath(38); }

bool CheckDotNet() { return true; }

bool IsProgramRunning() { return false; }

void InstallPocketPC()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !PocketPC::IsPocketPCExist())
        return;
    const QString path = PocketPC::TargetRoot();
    const QFileInfo info(path);
    // The entry must be added first: the setters below name no module and apply to the one just
    // added, until EndAccess.
    catalogue->AddModuleWithNoteType(QStringLiteral("PocketPC"), PPC);
    catalogue->SetModuleCode(mcPocketPC);
    catalogue->SetModulePath(path);
    catalogue->SetModuleDBCode(dbVirtual);
    catalogue->SetModuleDate(info.exists() ? info.lastRead().toString(QStringLiteral("yyyy/MM/dd")) : QString());
    catalogue->SetModuleTitle(PDAModuleTitle);
    catalogue->SetModuleAuthor(QStringLiteral("Valdrune"));
    catalogue->EndAccess();
    WinSys::StartupLog(QStringLiteral("  Dummy-2: Module Added to Bible.Win PocketPC"));
}

} // namespace PDAModules
