/*
 * Writes a three-file report on a tree of compiled modules and tidies the tree as it reads.
 * Control runs from CreateConfigurationSummary through TSummary::Run, which visits the folders in
 * sorted order, to ShowDirectory, which works out from the entry names what modules a folder
 * holds, and on to ShowDetails, which loads one module and describes it. Lines for the main report
 * are collected per folder with a sort key in front, sorted, and stripped of the key. The module
 * lists and the size table grow over the whole run, so copies are found across folders too.
 */
#include "compiler/BMCDSum.h"

#include "compiler/SysTool.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/TextOpt.h"
#include "platform/FileApi.h"
#include "platform/StringList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <algorithm>

namespace BMCDSum {

Services::THook<bool(const QString &Dir, const QString &DateTime)> SetFileDirectoryDateFromStr{
    "SetFileDirectoryDateFromStr", [](const QString &dir, const QString &dateTime) {
        // The pattern must match the whole text: MM is the month and mm the minutes, and a date
        // without a time does not parse. That is why ShowDetails adds " 00:00" to the compile
        // date.
        const QDateTime when = QDateTime::fromString(dateTime, QStringLiteral("yyyy/MM/dd hh:mm"));
        return when.isValid() && Platform::SetLastWriteTime(SysTool::UnMakePath(dir), when);
    }};

namespace {

const QString kUserGeneratedAuthor = QStringLiteral("User Generated Module");

// The report lines' running number: it only grows while the program runs,
// so the lines of one module keep their order when a folder's lines sort.
int &runningNumber()
{
    // Six digits from the start, so that numbers sorted as text come in counting order: 99999
    // would sort after 100000. The width holds up to 999999.
    static int number = 100000;
    return number;
}

void sortText(QStringList &lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString &a, const QString &b) { return UniCode::SysCompareText(a, b) < 0; });
}

bool save(const QStringList &lines, const QString &path)
{
    TStringList out;
    out.SetLines(lines);
    return StrngLst::SaveToFile(out, path, false);
}

QString label(const QString &text)
{
    return QStringLiteral("    ") + text.leftJustified(20);
}

bool sameText(const QString &a, const QString &b)
{
    return UniCode::SysCompareText(a, b) == 0;
}

// Both files hold the same bytes.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    // A file that cannot be opened counts as different, so two absent files are not the same.
    // Comparing the sizes here avoids reading files that cannot match.
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    while (!fa.atEnd()) {
        if (fa.read(262144) != fb.read(262144))
            return false;
    }
    return true;
}

QString resolved(const QString &path)
{
    return WinSys::ResolveFileName(path);
}

// A missing file counts as 0 bytes, so CheckIdentical can add up the sizes of a module that has
// just one of the two files.
qint64 sizeOf(const QString &path)
{
    const QFileInfo info(resolved(path));
    return info.isFile() ? info.size() : 0;
}

// A folder holds nothing at all, hidden entries included.
bool isEmptyFolder(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// Entries of a folder as the system lists them: names beginning with "." are
// left out.
QStringList readDir(const QString &dir, QDir::Filters filters)
{
    QStringList out;
    for (const QString &name : QDir(dir).entryList(filters | QDir::NoDotAndDotDot))
        if (!name.startsWith(u'.'))
            out << name;
    return out;
}

// Serves one run. ShowDirectory empties m_lines for each folder, ShowDetails sets m_sortKey for
// each module it can load, and the other lists keep growing until Run saves them.
class TSummary {
public:
    void Run();

private:
    void ShowDirectory(QStringList &out, const QString &dir);
    bool ShowDetails(const QString &path);
    // Builds key, number, "~" and text, such as "ABC//100001~text". ShowDirectory cuts after the
    // first "~", so one in the text itself survives.
    void PutLineSort(const QString &line) { m_lines << m_sortKey + QString::number(++runningNumber()) + u'~' + line; }
    // Sends the error to the log and also into the report block of the module that set m_sortKey
    // last, so it has to be called while ShowDetails is at work on that module.
    void LogError(const QString &path, const QString &text)
    {
        SysTool::SysLog("CD Summary - " + path + " " + text, miError);
        PutLineSort("*** ERROR *** " + path + " " + text);
        PutLineSort(QStringLiteral(" "));
    }
    void CheckIdentical(const QString &path);

    QString m_sortKey;
    QStringList m_lines;          // the folder's report lines with their keys
    QStringList m_asciiModules, m_modules, m_moduleDates, m_moduleSummary;
    QMultiHash<qint64, QString> m_fileSizes;   // combined sizes of the modules described so far
};

void TSummary::Run()
{
    const QString source = SysTool::DirectoryName(SystemTools->Source);
    const QString destination = SysTool::DirectoryName(SystemTools->Destination);
    SysTool::SysLog(QStringLiteral("CD Summary Started"), miStatus);
    const QFileInfo target(destination);
    // Checked before the walk, because the walk deletes folders and changes folder dates: without
    // a place for the reports the source tree stays as it was.
    if (!target.isDir() || !target.isWritable()) {
        SysTool::SysLog("CD Summary - Unable to open destination file " + destination, miError);
        return;
    }
    QStringList summary;
    QStringList folders;
    for (const QString &name : readDir(source, QDir::Dirs))
        if (name.startsWith(QLatin1String("Bible"), Qt::CaseInsensitive))
            folders << name;
    sortText(folders);
    for (const QString &folder : folders)
        ShowDirectory(summary, source + folder + u'/');

    // Each line starts with the language and then the date as yyyy/mm/dd, so text order groups the
    // modules by language and puts the dates in order within it.
    sortText(m_moduleDates);
    summary << QString() << QStringLiteral("Modules Sorted by Compile Date") << QString() << m_moduleDates;
    if (!m_asciiModules.isEmpty())
        summary << QString() << QStringLiteral("Obsolete DOS Ascii Modules") << QString() << m_asciiModules
                << QString();
    sortText(m_modules);
    sortText(m_moduleSummary);
    if (!save(summary, destination + "Summary.Txt") || !save(m_modules, destination + "Modules.Lst")
        || !save(m_moduleSummary, destination + "Summary2.Txt")) {
        SysTool::SysLog("CD Summary - Unable to open destination file " + destination, miError);
        return;
    }
    SysTool::SysLog(QStringLiteral("CD Summary Completed"), miStatus);
}

void TSummary::ShowDirectory(QStringList &out, const QString &dir)
{
    SysTool::SysLog("Processing Directory: " + dir, miStatus);
    QStringList directories, notes, versions, newFormat;
    static const QStringList noteFolders{"greek", "hebrew", "topics", "3topics", "4topics"};
    for (const QString &entry : readDir(dir, QDir::Dirs | QDir::Files)) {
        // The order of the tests matters: a note folder is caught before the test for names
        // without a dot, so it does not enter directories and is not removed when empty.
        if (entry.endsWith(QLatin1String(".Map"), Qt::CaseInsensitive)) {
            if (!sameText(entry, QStringLiteral("Paragrap.Map")))
                notes << entry.chopped(4);
        } else if (std::any_of(noteFolders.begin(), noteFolders.end(),
                               [&](const QString &n) { return sameText(entry, n); })) {
            notes << entry;
        } else if (entry.endsWith(QLatin1String(".Bat"), Qt::CaseInsensitive) && entry.startsWith(u'_')) {
            // Drops the "_" in front and the four characters of ".Bat": "_Abc.Bat" has 8
            // characters, so 3 are taken from position 1, giving "Abc".
            versions << entry.mid(1, entry.size() - 5);
        } else if (!entry.contains(u'.')) {
            // A name without a dot is taken for a folder. Those starting with "image" stay out of
            // directories, so they are neither removed nor reported as unaccounted for.
            if (!entry.startsWith(QLatin1String("image")))
                directories << entry;
            if (QFileInfo(resolved(dir + entry + "/Text.Dat")).isFile())
                newFormat << entry;
        } else if (entry != QLatin1String("bible.dct") && entry != QLatin1String("manual.exe")) {
            // Dropped means left out of the report; the file stays on the disc.
            SysTool::SysLog("CD Summary - File Dropped - " + dir + entry, miWarning);
        }
    }
    sortText(directories);
    sortText(notes);
    sortText(versions);

    // Goes backwards because removeAt shifts the entries behind the removed one, and those have
    // been handled already.
    for (int i = int(directories.size()) - 1; i >= 0; --i) {
        const QString name = directories[i];
        // A folder holding only hidden files is not empty: it stays, and so
        // do the files in it. An empty one is reported only once it is gone.
        if (!isEmptyFolder(dir + name))
            continue;
        if (QDir().rmdir(dir + name))
            SysTool::SysLog("CD Summary - Empty Directory Deleted " + dir + name, miWarning);
        else
            SysTool::SysLog("CD Summary - Unable to Delete Empty Directory " + dir + name, miWarning);
        for (int n = int(notes.size()) - 1; n >= 0; --n)
            if (notes[n] == name) {
                // The .Map file stays where it is; the name leaves the list so that ShowDetails
                // does not look for a module in an empty folder.
                SysTool::SysLog("CD Summary - Spurious Notes.Map file " + dir + name + ".Map", miWarning);
                notes.removeAt(n);
            }
        for (int v = int(versions.size()) - 1; v >= 0; --v)
            if (versions[v] == name) {
                SysTool::SysLog("CD Summary - Spurious Versions.Bat file " + dir + "_" + name + ".Bat", miWarning);
                versions.removeAt(v);
            }
        newFormat.removeAll(name);
        directories.removeAt(i);
    }

    out << "Contents of directory " + dir << QStringLiteral(" ");
    m_lines.clear();
    for (const QStringList *list : {&versions, &notes, &newFormat}) {
        for (const QString &name : *list) {
            // A module that fails to load stays in directories and so can turn up among the
            // unaccounted folders.
            if (!ShowDetails(dir + name + u'/'))
                continue;
            for (int i = 0; i < directories.size(); ++i)
                if (sameText(directories[i], name)) {
                    directories.removeAt(i);
                    break;
                }
        }
    }
    sortText(m_lines);
    for (const QString &line : m_lines)
        out << line.mid(line.indexOf(u'~') + 1);
    if (directories.size() >= 2) {
        out << QStringLiteral("  Unaccounted for Directories") << QStringLiteral(" ");
        for (const QString &name : directories)
            out << "  " + dir + name;
        out << QStringLiteral(" ");
    }
}

// Both limits belong to the better grade: 10 errors are Good, 11 Poor, 25 still Poor and 26 Awful.
// A negative count falls through to Awful as well.
QString qualityOf(const TDBControl &dbc)
{
    const int errors = dbc.TotalCompileErrors();
    if (errors == 0)
        return dbc.Author() == kUserGeneratedAuthor && dbc.CompileToolsVersion() <= 1020000 ? "Unknown" : "Excellent";
    if (errors >= 1 && errors <= 10)
        return QStringLiteral("Good");
    if (errors >= 11 && errors <= 25)
        return QStringLiteral("***Poor***");
    return QStringLiteral("***Awful***");
}

// Returns false before anything is added to the lists when the version data does not load, so such
// a module gets no report lines of its own.
bool TSummary::ShowDetails(const QString &path)
{
    TDBControl dbc;
    if (!dbc.VersionLoad(path, path)) {
        SysTool::SysLog("Unable to Open - " + path + "Version.Dat", miError);
        return false;
    }
    // Reading the frequent-word cache brings a missing or damaged one to
    // light (the cache reports it itself); the report goes on either way.
    TTextOpt cache(&dbc);
    cache.LoadCache(path);
    const QString title = dbc.FVersionExt.ModuleTitle;
    const QString abbreviation = dbc.FVersionExt.ModuleAbr;
    const QString language = BibleFil::LanguageName(dbc.LanguageCode());
    const QString code = BibleFil::ConvertFromModuleCode(dbc.ModuleCode());
    const QString compileDate = FmtDate(dbc.ModuleCompileDate());
    // Has to be set before the first PutLineSort. Only the first eight characters of the
    // abbreviation count, and two slashes are added: "ABC" gives "ABC//". Modules with equal keys
    // still stay apart through the running number.
    m_sortKey = FmtDate(abbreviation);

    m_moduleDates << language + " " + compileDate + " " + abbreviation + " " + title;
    auto quoted = [](const QString &s) { return u'"' + s + u'"'; };
    m_moduleSummary << QStringList{quoted(language), quoted(code), quoted(abbreviation), quoted(dbc.Author()),
                                   quoted(title)}
                           .join(QStringLiteral(", "));
    m_modules << Services::BookkeepingQueries.PadR(code, 20) + abbreviation.leftJustified(30) + " " + quoted(title);

    if (dbc.SourceVersionDatNumber == 6 || dbc.SourceVersionDatNumber == 7)
        PutLineSort(QStringLiteral("****Obsolete Version %1 Module").arg(dbc.SourceVersionDatNumber));
    PutLineSort("  " + path);
    PutLineSort(label("Module Name") + title);
    PutLineSort(label("Module Abreviation") + abbreviation);
    PutLineSort(label("Module Code") + code);
    PutLineSort(label("Module Author") + dbc.Author());
    PutLineSort("    Module Copyrightholder - " + dbc.CopyrightHolder());
    PutLineSort(label("Module Language") + language);
    PutLineSort(label("Module CodePage") + BibleFil::ConvertFromCodePage(dbc.CodePage()));
    if (dbc.ReverseTextFlg())
        PutLineSort(QStringLiteral("    Module Display Right-To-Left"));
    if (dbc.UnicodeTokens())
        PutLineSort(QStringLiteral("    Module Has Unicode Tokens"));
    if (!dbc.WindowsAnsiCharSet()) {
        PutLineSort(QStringLiteral("    Module is Obsolete ASCII Module"));
        m_asciiModules << path;
    }
    PutLineSort(label("Module Quality") + qualityOf(dbc) + " Errors = " + QString::number(dbc.TotalCompileErrors()));
    // The first flag found decides: a module flagged both large and medium is reported as large,
    // and one with neither as compact.
    if (dbc.LargeDatabaseFlg())
        PutLineSort(label("Module DateBase") + "Large");
    else if (dbc.MediumDataBaseFlg())
        PutLineSort(label("Module DataBase") + (dbc.StrongsNumbersFlg() ? "Medium" : "Medium (Obsolete)"));
    else
        PutLineSort(label("Module DateBase") + "Compact");
    if (dbc.CaseSensitiveSearchesFlg())
        PutLineSort(QStringLiteral("    Module is Case Sensitive"));
    if (dbc.SmartScrollingFlg())
        PutLineSort(QStringLiteral("    Module uses Smart Scrolling"));
    PutLineSort(label("Module Compile Date") + compileDate);
    // Zero is left out because it has no readable form: FmtToolsVersion would turn it into
    // ".00.00.00".
    if (dbc.CompileToolsVersion() != 0)
        PutLineSort("    Compile Tools Version " + FmtToolsVersion(dbc.CompileToolsVersion()));

    // The result is not used: a compile date that does not parse leaves the folder's time alone,
    // and the report goes on.
    SetFileDirectoryDateFromStr(path, compileDate + " 00:00");
    CheckIdentical(path);

    const TNoteType noteType = BibleFil::ModuleCodeToNoteType(dbc.ModuleCode());
    const bool hasIndex = QFileInfo(resolved(path + "Index.Dat")).isFile();
    // The four types tested first must not have an Index.Dat. Type NTS needs one, unless the
    // module code is mcBook or mcDictionary, where either state is accepted.
    if ((noteType == GRK || noteType == HEB || noteType == TPC || noteType == VSN) && hasIndex)
        LogError(path, QStringLiteral(" Redundant Index.Dat File"));
    if (noteType == NTS && dbc.ModuleCode() != mcBook && dbc.ModuleCode() != mcDictionary && !hasIndex)
        LogError(path, QStringLiteral(" Missing Index.Dat File"));
    PutLineSort(QStringLiteral(" "));
    return true;
}

// Two modules are the same only when their text and index files hold the
// same bytes; equal sizes only say which pairs are worth comparing.
void TSummary::CheckIdentical(const QString &path)
{
    // The sum is just a cheap key: 500 + 20 and 510 + 10 both give 520, so sameBytes still
    // compares the size of each file.
    const qint64 size = sizeOf(path + "Text.Dat") + sizeOf(path + "Xref.Dat");
    for (const QString &earlier : m_fileSizes.values(size)) {
        // One folder can be named by its .Bat or .Map file and again by its Text.Dat, and must not
        // count as a copy of itself.
        if (earlier == path)
            continue;
        if (sameBytes(resolved(earlier + "Text.Dat"), resolved(path + "Text.Dat"))
            && sameBytes(resolved(earlier + "Xref.Dat"), resolved(path + "Xref.Dat"))) {
            // The later module of a pair gets the error, once, however many copies came before.
            LogError(path, QStringLiteral(" Identical Files"));
            break;
        }
    }
    m_fileSizes.insert(size, path);
}

} // namespace

// Text after the eighth character is dropped, and a short text still gets both slashes: empty text
// gives "//".
QString FmtDate(const QString &text)
{
    return text.mid(0, 4) + u'/' + text.mid(4, 2) + u'/' + text.mid(6, 2);
}

QString FmtToolsVersion(qint64 number)
{
    QString t = QString::number(number);
    while (t.size() < 8)
        t += u'0';
    // A first digit above 5 is taken for a one-digit main version and gets a zero in front:
    // 6950003, filled up to 69500030, becomes 06950003. Otherwise the first two digits are the
    // main version, as in 10200000.
    if (t[0] > u'5')
        t = u'0' + t.left(7);
    t = t.mid(0, 2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 2) + u'.' + t.mid(6, 2);
    while (t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

void CreateConfigurationSummary()
{
    if (!SystemTools)
        return;
    TSummary summary;
    summary.Run();
}

} // namespace BMCDSum
