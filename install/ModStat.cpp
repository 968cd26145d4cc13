/*
 * Compares the modules in the catalogue with the lines of a module list by date, and opens the
 * archive of a chosen line in the browser. LoadForm reads the list file and BuildLists splits each
 * line, looks its module up, files it under an outcome and writes the line back with its address
 * filled in. StartDownload depends on that step, since a raw line may carry no address: it
 * rebuilds the address from the normalised line, checks it against the configured host and passes
 * it to the replaceable opener. The catalogue and the settings are shared state, read afresh when
 * needed.
 */
#include "install/ModStat.h"

#include "core/CommonDocuments.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <limits>

namespace ModStat {

namespace {

// The analytical interlinears are never posted; further names are settings.
const QStringList &FixedExclusions()
{
    static const QStringList names = {"AnaEngHeb", "AnaHebEng", "AnaHebConcise",
                                      "AnaGrkEng", "AnaEngGrk", "AnaGrkConcise"};
    return names;
}

QString Setting(const char *key)
{
    return Services::ShellQueries.IniRegistryRead(QString::fromLatin1(key)).trimmed();
}

QStringList ConfiguredExclusions()
{
    // A run of separators counts as one, and empty parts are dropped because splitting an unset
    // setting would otherwise give one empty name.
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    return Setting("ModuleListExcluded").split(separators, Qt::SkipEmptyParts);
}

// "yyyy/mm/dd" as a number, every "/" a "0"; false when it is not one.
bool DateNumber(const QString &date, qint64 &number)
{
    QString digits = date.trimmed();
    // Turning "/" into "0" keeps dates in order only when month and day have two digits:
    // "2005/01/01" becomes 2005001001, but "2005/1/1" becomes the far smaller 20050101.
    digits.replace(u'/', u'0');
    // Eighteen digits always fit a qint64, so the conversion below cannot overflow.
    if (digits.isEmpty() || digits.size() > 18)
        return false;
    // Checked digit by digit because toLongLong alone would also take a sign.
    for (QChar c : digits)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    number = digits.toLongLong(&ok);
    return ok;
}

QString Quoted(const QString &text) { return u'"' + text + u'"'; }

bool IsInside(const QString &path, const QString &folder)
{
    // Without this test an empty folder would become "/" and match every path that starts with a
    // slash.
    if (folder.isEmpty())
        return false;
    // Both sides get a closing "/" so that "/data/ab" is not taken to lie inside "/data/a", while
    // a folder does count as inside itself.
    QString p = path;
    if (!p.endsWith(u'/'))
        p += u'/';
    return p.startsWith(folder.endsWith(u'/') ? folder : folder + u'/', Qt::CaseInsensitive);
}

struct TCompiledModule {
    QString Abbreviation;
    QString Title;
    QString Folder;
    TNoteType NoteType = VSN;
    TNotePtr NotePtr = 0;
};

// The compiled modules of the listed kinds, each kind by module index.
QList<TCompiledModule> CompiledModules()
{
    QList<TCompiledModule> modules;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return modules;
    for (TNoteType type : {GRK, HEB, TPC, NTS, VSN}) {
        // The index runs up from 0 until the catalogue finds no further module of this kind. Every
        // FindModuleType call is followed by one EndAccess, including the failed one that ends the
        // loop; keep that pairing when adding an early exit.
        for (TNotePtr ptr = 0; catalogue->FindModuleType(type, ptr); ++ptr) {
            if (catalogue->GetModuleDBCode() == dbBinary)
                modules.append({catalogue->GetModuleAbr(), catalogue->GetModuleTitle(), catalogue->GetModulePath(),
                                type, ptr});
            catalogue->EndAccess();
        }
        catalogue->EndAccess();
    }
    return modules;
}

bool IsOwnFolder(const QString &folder)
{
    return IsInside(folder, KyvTypes::HDPath) || IsInside(folder, KyvTypes::SDPath) ||
           IsInside(folder, KyvTypes::UDPath);
}

// Shows the download name only where it differs: abbreviation "Abc" with download name "AbcNew"
// gives "<AbcNew> ", equal names give nothing.
QString DownloadPrefix(const TListEntry &entry)
{
    return entry.DownloadName != entry.Abbreviation ? u'<' + entry.DownloadName + QStringLiteral("> ") : QString();
}

void WriteModulesLst(const TLists &lists)
{
    TStringList lines;
    // The heading is written even for an empty list, so the file has the same four sections each
    // time.
    const auto section = [&lines](const char *name, const QStringList &items) {
        lines.Add(QStringLiteral("*** ") + QLatin1String(name));
        lines.AddStrings(items);
    };
    section("ModulesToUpdate", lists.ToUpdate);
    section("NewModules", lists.NewModules);
    section("InternetModulesToUpdate", lists.InternetModulesToUpdate);
    section("UnusedBibleCtlModules", lists.UnusedBibleCtlModules);
    // With no user data folder nothing is written; the bare file name would otherwise land in the
    // current directory.
    if (!KyvTypes::UDPath.isEmpty())
        StrngLst::SaveToFile(lines, KyvTypes::UDPath + QStringLiteral("Modules.Lst"), true);
}

} // namespace

bool IsModuleListFile()
{
    const QString path = KyvTypes::SDPath + ModuleListFileName;
    // The empty-folder test matters because the path would then be just the file name, looked up
    // in the current directory.
    if (!KyvTypes::SDPath.isEmpty() && QFileInfo(path).isFile())
        return true;
    if (KyvTypes::Userlevel(ulDeveloper))
        WinSys::StartupLog(QStringLiteral("ModStat.IsModuleListFile: File note found: ") + path);
    return false;
}

bool IsExcludedModule(const QString &Abbreviation)
{
    const auto same = [&Abbreviation](const QString &name) {
        return BibleFil::CompareModuleAbr(name, Abbreviation) == 0;
    };
    // Read again on each call, so a changed setting takes effect at the next check.
    const QStringList extra = ConfiguredExclusions();
    return std::any_of(FixedExclusions().begin(), FixedExclusions().end(), same) ||
           std::any_of(extra.begin(), extra.end(), same);
}

int CompareYYYYMMDD(const QString &Module, const QString &Date1, const QString &Date2)
{
    // Equal texts return before parsing, so two identical dates are never reported, even when
    // neither is a number.
    if (Date1 == Date2)
        return 0;
    qint64 n1 = 0;
    qint64 n2 = 0;
    if (!DateNumber(Date1, n1) || !DateNumber(Date2, n2)) {
        IOLib::SignalContinue(QStringLiteral("ModStat:CompareYYYYMMDD Corrupted Bible Control File. Reset the program. "
                                             "Invalid Module Date for Module: ") +
                              Module + QStringLiteral(" Date1: ") + Date1 + QStringLiteral(" Date2: ") + Date2);
        // The 0 reads as "same date" to BuildLists, which therefore files a module with an
        // unreadable date neither as outdated nor as newer.
        return 0;
    }
    const qint64 difference = n1 - n2;
    // Forgives one day within a month for old dates: 2004/12/31 against 2004/12/30 gives
    // 2004012031 - 2004012030 = 1 and counts as equal. Across a month end the numbers lie much
    // further apart, so such neighbours still differ.
    if ((difference == 1 || difference == -1) && n2 < 2005001001)
        return 0;
    // Clamped because callers use the sign: 3000/01/01 against 0500/01/01 differs by 2500000000,
    // which a plain cast to a 32-bit int would turn negative.
    return int(std::clamp<qint64>(difference, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

TListEntry SplitLine(const QString &Line)
{
    TListEntry entry;
    // The first field holds one or two names: "Abc AbcNew" gives abbreviation "Abc" and download
    // name "AbcNew", "Abc" alone serves as both. Further words in it are ignored.
    const QString first = DllMisc::Token(Line, 1).trimmed();
    entry.Abbreviation = first.section(u' ', 0, 0, QString::SectionSkipEmpty);
    entry.DownloadName = first.section(u' ', 1, 1, QString::SectionSkipEmpty);
    if (entry.DownloadName.isEmpty())
        entry.DownloadName = entry.Abbreviation;
    entry.Date = DllMisc::Token(Line, 2);
    entry.Title = DllMisc::Token(Line, 3);
    entry.Description = DllMisc::Token(Line, 4);
    entry.Address = DllMisc::Token(Line, 5).trimmed();
    return entry;
}

QString NormalisedLine(const TListEntry &Entry)
{
    // Must stay readable by SplitLine, because DownloadAddress splits this form again; the second
    // name is left out when equal, as SplitLine restores it from the abbreviation.
    const QString first = Entry.DownloadName != Entry.Abbreviation
                              ? Entry.Abbreviation + u' ' + Entry.DownloadName
                              : Entry.Abbreviation;
    return Quoted(first) + u' ' + Entry.Date + u' ' + Quoted(Entry.Title) + u' ' + Quoted(Entry.Description) + u' ' +
           Quoted(Entry.Address);
}

TLists BuildLists(const QStringList &Lines, bool Developer)
{
    TLists lists;
    const QList<TCompiledModule> compiled = CompiledModules();
    // Starts with every compiled module outside the program's own folders and shrinks as list
    // lines name them; what is left at the end is on no line. Stays empty outside developer mode.
    QList<TCompiledModule> unlisted;
    for (const TCompiledModule &module : compiled) {
        if (Developer && !IsOwnFolder(module.Folder))
            unlisted.append(module);
        lists.Installed << BibleFil::BibleCtl->TitleAndDate(module.NoteType, module.NotePtr);
    }
    std::sort(lists.Installed.begin(), lists.Installed.end());

    // A list file holding only blank lines also counts as not loaded, since LoadModuleList drops
    // those.
    lists.ListLoaded = !Lines.isEmpty();
    lists.ModuleList = Lines;
    QString lastAddress = Setting("ModuleListAddress");
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    for (int k = 0; k < lists.ModuleList.size(); ++k) {
        TListEntry entry = SplitLine(lists.ModuleList[k]);
        // The line is skipped but stays in ModuleList, so the indices stored for later lines
        // remain right.
        if (entry.Abbreviation.isEmpty())
            continue;
        const bool excluded = IsExcludedModule(entry.Abbreviation);
        if (Developer && excluded)
            IOLib::SignalContinueInfo(QStringLiteral("Module not to be posted: <") + entry.Abbreviation + u'>');
        const auto found = std::find_if(unlisted.begin(), unlisted.end(), [&entry](const TCompiledModule &m) {
            return BibleFil::CompareModuleAbr(m.Abbreviation, entry.Abbreviation) == 0;
        });
        if (found != unlisted.end())
            unlisted.erase(found);
        // A line without an address takes the last one given above it, or the setting if there was
        // none: addresses A, none, B, none become A, A, B, B. Excluded lines take part too, so
        // this has to run before they are sorted out.
        if (entry.Address.isEmpty())
            entry.Address = lastAddress;
        else
            lastAddress = entry.Address;

        bool installed = false;
        TNoteType type = ntUndefined;
        TNotePtr ptr = -1;
        QString installedDate;
        QString folder;
        // The lookup object lives only inside this block, so everything needed afterwards is
        // copied out before the catalogue is asked again below.
        if (const BibleFil::TModuleLookup module(entry.Abbreviation, BibleFil::TModuleLookup::AnyEntry); module) {
            installed = true;
            type = module->GetModuleNoteType();
            ptr = module->GetModuleNotePtr();
            installedDate = module->GetModuleDate();
            folder = module->GetModulePath();
        }
        if (installed) {
            const QString text = DownloadPrefix(entry) + catalogue->TitleAndDate(type, ptr) + u' ' +
                                 entry.Description + u' ' + folder;
            // Negative means the installed module is older than the listed one, positive that it
            // is newer; 0 puts it in neither list.
            const int order = CompareYYYYMMDD(entry.Abbreviation, installedDate, entry.Date);
            if (!excluded && order < 0) {
                lists.ToUpdate << text;
                // ToUpdate and ToUpdateLine grow together, as do NewModules and NewModulesLine:
                // the same position in both leads from a shown text to its list line. Sorting or
                // filtering one alone would pick the wrong download.
                lists.ToUpdateLine << k;
            } else if (!excluded && order > 0) {
                lists.InternetModulesToUpdate << text;
            }
        } else if (!excluded) {
            lists.NewModules << DownloadPrefix(entry) + u' ' + entry.Abbreviation + QStringLiteral(" - ") +
                                    entry.Title + u' ' + entry.Description;
            lists.NewModulesLine << k;
        }
        // Stored after the address has been filled in, so the line can be downloaded without
        // looking at its predecessors.
        lists.ModuleList[k] = NormalisedLine(entry);
    }

    if (Developer) {
        std::sort(unlisted.begin(), unlisted.end(), [](const TCompiledModule &a, const TCompiledModule &b) {
            return a.Abbreviation < b.Abbreviation;
        });
        for (const TCompiledModule &module : unlisted)
            if (!IsExcludedModule(module.Abbreviation))
                lists.UnusedBibleCtlModules << module.Abbreviation + u' ' + module.Title + u' ' + module.Folder;
    }
    return lists;
}

bool LoadModuleList(QStringList &Lines)
{
    // Cleared first, so a failed load leaves no lines of an earlier one.
    Lines.clear();
    if (KyvTypes::SDPath.isEmpty())
        return false;
    TStringList file;
    if (!StrngLst::LoadFromFileExtended(file, KyvTypes::SDPath + ModuleListFileName))
        return false;
    // Dropping blank lines means that later indices count kept lines, not lines of the file.
    for (const QString &line : file.ToQStringList())
        if (!line.trimmed().isEmpty())
            Lines << line;
    return true;
}

TLists LoadForm(bool Developer)
{
    QStringList lines;
    // The result is not needed: without a list file the lines are empty and BuildLists still fills
    // Installed.
    LoadModuleList(lines);
    TLists lists = BuildLists(lines, Developer);
    if (Developer)
        WriteModulesLst(lists);
    return lists;
}

QString DownloadAddress(const QString &NormalisedLine)
{
    const TListEntry entry = SplitLine(NormalisedLine);
    // The parts are joined with nothing between them, so the address must bring its own closing
    // slash: "/mods/" with "AbcNew" ends in "/mods/abcnew.801".
    return (entry.Address + entry.DownloadName + QStringLiteral(".801")).toLower();
}

bool IsAllowedAddress(const QString &Address, const QString &Host)
{
    // With no host configured, every address is refused.
    if (Host.isEmpty())
        return false;
    const QUrl url(Address, QUrl::StrictMode);
    // The whole host name must match, so a subdomain of the configured host is refused as well.
    return url.isValid() && url.scheme() == QLatin1String("https") && url.userInfo().isEmpty() &&
           url.host().compare(Host.trimmed(), Qt::CaseInsensitive) == 0;
}

TOpener &Opener()
{
    // Created at the first call and returned by reference, so assigning to Opener() replaces it
    // for all later downloads.
    static TOpener opener = [](const QString &address) { return Common::LinkToWindowsExplorer(address); };
    return opener;
}

bool StartDownload(const QString &NormalisedLine)
{
    const QString address = DownloadAddress(NormalisedLine);
    const QString host = Setting("ModuleListHost");
    if (!IsAllowedAddress(address, host)) {
        IOLib::SignalContinueWarning(QStringLiteral("ModStat.StartDownload: Not opened <") + address +
                                     QStringLiteral(">. Only https addresses on the configured host <") + host +
                                     QStringLiteral("> are opened."));
        return false;
    }
    // An empty opener is tested first, because calling an empty std::function throws.
    if (!Opener() || !Opener()(address))
        return false;
    const QString archive = QUrl(address).fileName();
    IOLib::SignalContinueInfo(QStringLiteral("The module archive ") + archive +
                              QStringLiteral(" opens in your browser. Save it, then install it with Tools > Restore."));
    return true;
}

QStringList PrintLines(const QString &Caption, const QList<TPrintSection> &Sections)
{
    QStringList lines{Caption, QString()};
    for (const TPrintSection &section : Sections) {
        // An empty list loses its caption too; one section with two lines gives six lines in all,
        // counting the blank ones after the main caption and after the section.
        if (section.Lines.isEmpty())
            continue;
        lines << section.Caption;
        lines << section.Lines;
        lines << QString();
    }
    return lines;
}

} // namespace ModStat
