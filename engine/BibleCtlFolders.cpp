// Module folders: the root tokens of stored paths, which folder a path lies
// in, the program disc and the control entries that record installation
// facts.
#include "engine/BibleFil.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibDrives.h"
#include "core/IOLibFolders.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleFilNeighbourStandIns.h"

#include <QDir>

using namespace BibleFil;
namespace SI = BibleFilNeighbourStandIns;

namespace {

// Translates module paths between their stored form, which begins with a root token, and the real
// folders held in KyvTypes. The setters shorten a path to its token form and the getters expand it
// again, so an entry stays usable when a root folder moves. SetModulePath finishes by calling
// SetModuleCDPath, which reads the module path back and so relies on it being stored first.
// Installation facts are kept as the titles of control entries whose abbreviations begin with "&";
// reading or writing one moves the current selection, EntryPtr.
QString Upper(const QString &text) { return UniCode::ToUpper(text); }

QString WithoutTrailingDelimiter(QString path)
{
    // The size test keeps a lone "/", which would otherwise become an empty path.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Path lies in Folder: with a delimiter added it begins with Folder, or it
// has no folder part and the current folder does. Compared as file names.
bool LiesIn(const QString &path, const QString &folder)
{
    // Every text starts with an empty one, so without this test an unset root folder would claim
    // all paths.
    if (folder.isEmpty() || path.isEmpty())
        return false;
    if (!path.contains(QLatin1Char('/')))
        return Upper(WinSys::MakePath(QDir::currentPath())).startsWith(Upper(folder));
    // The delimiter lets the folder itself match: "C:/Kyv" is compared as "C:/Kyv/". Folder should
    // end in one too, or "C:/Kyv" would also claim "C:/Kyv2/".
    return Upper(WinSys::MakePath(path)).startsWith(Upper(folder));
}

// Replaces Folder at the start of Path by Token ("&hd/" ...).
QString Tokenised(const QString &path, const QString &folder, const QString &token)
{
    const QString withDelimiter = WinSys::MakePath(path);
    // A bare file name can pass LiesIn through the current folder, yet it has no folder text to
    // replace, so it comes back unchanged.
    if (!Upper(withDelimiter).startsWith(Upper(folder)))
        return path;
    // With folder "C:/Kyv/" and token "&hd/", "C:/Kyv/Bible" becomes "&hd/" plus "Bible/", then
    // "&hd/Bible". The folder itself shrinks to "&hd", which KeepToken repairs.
    return WithoutTrailingDelimiter(token + withDelimiter.mid(folder.size()));
}

// The stored form keeps the token's delimiter even for the folder itself.
QString KeepToken(const QString &path)
{
    // Expanded looks for the token with its delimiter, so a stored "&hd" would never turn back
    // into a folder. The slash also stops LiesIn from judging the token by the current folder.
    for (const QString &token : {RootTokenCD, RootTokenHD, RootTokenUD, RootTokenSD})
        if (path + QLatin1Char('/') == token)
            return token;
    return path;
}

QString Expanded(const QString &stored)
{
    const std::pair<const QString &, const QString &> roots[] = {
        {RootTokenCD, KyvTypes::CDPath}, {RootTokenHD, KyvTypes::HDPath}, {RootTokenUD, KyvTypes::UDPath}, {RootTokenSD, KyvTypes::SDPath}};
    // While a root folder is unset its token stays in the result; cutting it off would turn
    // "&hd/Bible" into a relative path.
    for (const auto &[token, folder] : roots)
        if (stored.startsWith(token) && !folder.isEmpty())
            return folder + stored.mid(token.size());
    return stored;
}

} // namespace

// ---------------------------------------------------------------- folder tests

bool BibleFil::IsOnCDRom(const QString &path)
{
    // Unlike LiesIn, this is a plain prefix test: no delimiter is added and a bare file name is
    // not judged by the current folder.
    const QString &disc = KyvTypes::CDPath;
    return !disc.isEmpty() && Upper(path).startsWith(Upper(disc));
}

bool BibleFil::IsOnSharedHardDrive(const QString &path) { return LiesIn(path, KyvTypes::SDPath); }

bool BibleFil::IsOnUserHardDrive(const QString &path)
{
    // When the user folder is the main folder, this answers false for every path.
    return KyvTypes::UDPath != KyvTypes::HDPath && LiesIn(path, KyvTypes::UDPath);
}

bool BibleFil::IsOnHardDrive(const QString &path)
{
    // The user and shared folders may lie inside the main one, and their paths must not count as
    // main. With HDPath "C:/Kyv/" and UDPath "C:/Kyv/User/", "C:/Kyv/User/Abc" is on the user
    // drive only.
    return LiesIn(path, KyvTypes::HDPath) && WinSys::CompareFileName(KyvTypes::UDPath, KyvTypes::HDPath) != 0
        && WinSys::CompareFileName(KyvTypes::SDPath, KyvTypes::HDPath) != 0 && !LiesIn(path, KyvTypes::UDPath) && !LiesIn(path, KyvTypes::SDPath);
}

bool BibleFil::Path_Exists(const QString &path, const QString &fileName)
{
    // The two parts are joined as they are, so path must end in a delimiter when a file name is
    // given.
    if (!fileName.isEmpty())
        return WinSys::File_Exists(path + fileName);
    return IOLib::Directory_Exists(path);
}

QString BibleFil::CDPathPrefix() { return QStringLiteral(":/Kyv/"); }

// Returns a reference to the one shared probe, so a caller can replace it and GetPathDriveLetter
// uses the replacement from then on.
std::function<bool(QChar)> &BibleFil::DriveExistsProbe()
{
    static std::function<bool(QChar)> probe = [](QChar letter) { return IOLib::IsDriveExists(letter); };
    return probe;
}

QString BibleFil::GetPathDriveLetter(const QString &path, const QString &driveSource, const QString &fileName)
{
    // An empty path must leave here, since the code below replaces its first character.
    if (Path_Exists(path, fileName) || path.isEmpty())
        return path;
    if (!driveSource.isEmpty()) {
        // Only the first character is exchanged, so path must begin with a drive letter: "C:/Kyv/"
        // with driveSource "E:/" gives "E:/Kyv/".
        const QString candidate = driveSource.at(0) + path.mid(1);
        if (Path_Exists(candidate, fileName))
            return candidate;
    }
    for (QChar letter : DriveSearchOrder) {
        if (!DriveExistsProbe()(letter))
            continue;
        const QString candidate = letter + path.mid(1);
        if (Path_Exists(candidate, fileName))
            return candidate;
    }
    // A failed search returns the original path, so callers must test for existence themselves if
    // they need to know.
    return path;
}

// ---------------------------------------------------------------- module paths

QString TBibleCtl::GetModulePath() const { return Expanded(EntryV("ModulePath").ModulePath); }

void TBibleCtl::SetModulePath(const QString &value)
{
    RangeCheck(QStringLiteral("ModulePath"));
    // Fetched before anything changes, so that a new path off the disc offers the previous disc
    // path again at the end.
    QString discPath = GetModuleCDPath();
    QString path = value;
    if (path != QLatin1String("*")) {
        path = WithoutTrailingDelimiter(path);
        if (!KyvTypes::CDPath.isEmpty() && IsOnCDRom(path)) {
            // With CDPath "D:/", "D:/Bible/Abc" loses three characters and becomes the CD token
            // followed by "Bible/Abc".
            path = KeepToken(WithoutTrailingDelimiter(RootTokenCD + WinSys::MakePath(path).mid(KyvTypes::CDPath.size())));
            discPath = path;
        }
        // The tests run in turn on the same variable. Once a path begins with a token it no longer
        // begins with a real folder, so the later tests leave it alone.
        if (!KyvTypes::HDPath.isEmpty() && IsOnHardDrive(path))
            path = KeepToken(Tokenised(path, KyvTypes::HDPath, RootTokenHD));
        if (!KyvTypes::UDPath.isEmpty() && IsOnUserHardDrive(path))
            path = KeepToken(Tokenised(path, KyvTypes::UDPath, RootTokenUD));
        if (!KyvTypes::SDPath.isEmpty() && IsOnSharedHardDrive(path))
            path = KeepToken(Tokenised(path, KyvTypes::SDPath, RootTokenSD));
    }
    QString &stored = BibleControlV[size_t(EntryPtr)].ModulePath;
    // Both sides are in token form here, so setting the same folder again does not mark the
    // catalogue as changed.
    if (path != stored) {
        stored = path;
        ChangeFlg = true;
        SetModuleAlias(GetModuleAlias());
    }
    // Must follow the store above, because SetModuleCDPath judges the disc path by the module path
    // it reads back.
    SetModuleCDPath(discPath);
}

QString TBibleCtl::GetModuleCDPath() const
{
    const QString stored = EntryV("ModuleCDPath").ModuleCDPath;
    // "*" is the stored sign for no disc path; SetModuleCDPath turns an empty value into it.
    if (stored == QLatin1String("*"))
        return QString();
    const QString &disc = KyvTypes::CDPath;
    if (stored.startsWith(RootTokenCD) && !disc.isEmpty())
        return disc + stored.mid(RootTokenCD.size());
    return stored;
}

void TBibleCtl::SetModuleCDPath(const QString &value)
{
    QString path = value.isEmpty() ? QStringLiteral("*") : value;
    if (path != QLatin1String("*")) {
        path = WithoutTrailingDelimiter(path);
        if (IsOnCDRom(path))
            path = KeepToken(WithoutTrailingDelimiter(RootTokenCD + WinSys::MakePath(path).mid(KyvTypes::CDPath.size())));
        const QString moduleFolder = SelectionInArrays() ? GetModulePath() : QString();
        const bool onDisc = path.startsWith(RootTokenCD);
        // A hard disk location is not kept as a disc path. Other paths without the CD token
        // survive only if the module itself lies in the main folder here and in the user folder
        // below; when both roots are set, no module can satisfy both.
        if (!KyvTypes::HDPath.isEmpty() && (IsOnHardDrive(path) || (!IsOnHardDrive(moduleFolder) && !onDisc)))
            path = QStringLiteral("*");
        if (path != QLatin1String("*") && !KyvTypes::UDPath.isEmpty()
            && (IsOnUserHardDrive(path) || (!IsOnUserHardDrive(moduleFolder) && !onDisc)))
            path = QStringLiteral("*");
    }
    SetText(&TBibleControlV::ModuleCDPath, path, "ModuleCDPath");
}

bool TBibleCtl::ModuleOnCDRom(TNoteType noteType, TNotePtr notePtr)
{
    if (KyvTypes::CDPath.isEmpty())
        return false;
    // FindModuleType moves the selection, so it is saved here and restored before returning. The
    // pair ntUndefined and -1 asks about the entry already selected.
    const TModuleHandle selected = EntryPtr;
    if (!(noteType == ntUndefined && notePtr == -1))
        FindModuleType(noteType, notePtr);
    const bool onDisc = SelectionInArrays() && IsOnCDRom(GetModulePath());
    EntryPtr = selected;
    return onDisc;
}

void TBibleCtl::MarkDiscEntriesInactive()
{
    // MaxBibleControlItems is an inclusive last index, and Capacity keeps it inside the arrays.
    for (TModuleHandle i = 0; i <= MaxBibleControlItems() && i < Capacity(); ++i) {
        const QString stored = BibleControlV[size_t(i)].ModulePath;
        // Tests the stored token, not the expanded path, so it also works when CDPath is already
        // empty.
        if (BibleControl[size_t(i)].ModuleHeader == mhActiveHeader
            && WinSys::CompareFileName(stored.left(RootTokenCD.size()), RootTokenCD) == 0)
            SetHeaderOf(i, mhInactiveHeader);
    }
}

void TBibleCtl::ReactivateDiscEntries()
{
    for (TModuleHandle i = 0; i <= MaxBibleControlItems() && i < Capacity(); ++i) {
        if (BibleControl[size_t(i)].ModuleHeader != mhInactiveHeader)
            continue;
        // GetModulePath reads the selected entry, so the loop has to move the selection;
        // afterwards nothing is selected.
        EntryPtr = i;
        if (IsOnCDRom(GetModulePath()))
            SetHeaderOf(i, mhActiveHeader);
    }
    EntryPtr = -1;
}

// ---------------------------------------------------------------- the program disc

QString BibleFil::DiscMarkerFile(int position)
{
    // GetCDRomType uses the position as the TCDType value, so the order matters. Positions 3 and 4
    // name the same file.
    static const char *const markers[] = {"Win32/KyvXP.Ex_", "Audio/Greek.Wds", "Win32/Rapi.dl_",
                                          "Win32/Kyv.Ex_",   "Win32/Kyv.Ex_",   "Bible/Bible.Exe"};
    return position >= 0 && position < 6 ? QString::fromLatin1(markers[position]) : QString();
}

QString BibleFil::GetCdRomDate()
{
    const QString &disc = KyvTypes::CDPath;
    if (!disc.isEmpty()) {
        // The first marker present decides the date, even if its own date is unusable.
        for (int marker : {0, 4, 4, 3, 4, 5}) {
            const QString file = disc + DiscMarkerFile(marker);
            if (!WinSys::File_Exists(file))
                continue;
            const QString date = IOLib::FileCreationDate(file);
            if (date.size() != 8 || date == QLatin1String("00000000"))
                return QStringLiteral("1980/01/01");
            // Turns "20041231" into "2004/12/31", a form that sorts correctly as text.
            return date.left(4) + QLatin1Char('/') + date.mid(4, 2) + QLatin1Char('/') + date.mid(6, 2);
        }
    }
    return QStringLiteral("1980/01/01");
}

TCDType BibleFil::GetCDRomType()
{
    const QString &disc = KyvTypes::CDPath;
    // Without a disc path the markers would be looked for in the current folder.
    if (!SI::ScanForKyvCD() || disc.isEmpty())
        return cdUnknown;
    for (int marker = 0; marker < TCDTypeCount; ++marker) {
        if (!WinSys::File_Exists(disc + DiscMarkerFile(marker)))
            continue;
        // The fallback date of 1980 is also below this limit, so a disc without a usable date
        // counts as legacy.
        if (GetCdRomDate() < QLatin1String("2005/01/01"))
            return cdKyvLegacy;
        return TCDType(marker);
    }
    return cdUnknown;
}

// ---------------------------------------------------------------- control entries

QString TBibleCtl::ControlEntryValue(const QString &abbr)
{
    // A missing entry and an empty title both give an empty text. A found entry stays selected.
    if (!FindModule(abbr))
        return QString();
    return GetModuleTitle();
}

void TBibleCtl::SetControlEntryValue(const QString &abbr, const QString &value, const QString &rangeName)
{
    AddModuleWithModuleCode(abbr, mcControl);
    if (!rangeName.isEmpty())
        RangeCheck(rangeName);
    SetModuleCode(mcControl);
    SetModuleTitle(value);
}

QString TBibleCtl::GetCdRomPath() { return ControlEntryValue(QStringLiteral("&CD")); }
void TBibleCtl::SetCdRomPath(const QString &value) { SetControlEntryValue(QStringLiteral("&CD"), value, QString()); }

QString TBibleCtl::GetCDDate()
{
    // The far-future date compares later than ordinary dates when there is no disc or no recorded
    // date.
    if (KyvTypes::CDPath.isEmpty() || !FindModule(QStringLiteral("&CDDATE")))
        return QStringLiteral("9999/12/31");
    return GetModuleTitle();
}
void TBibleCtl::SetCdDate(const QString &value) { SetControlEntryValue(QStringLiteral("&CDDATE"), value, QString()); }

TCDType TBibleCtl::GetCdType()
{
    // The first request detects the kind and records it; later ones read the recorded name. A name
    // matching no kind falls back to cdKyvLegacy.
    if (!FindModule(QStringLiteral("&CDTYPE")))
        SetCdType(GetCDRomType());
    const QString title = GetModuleTitle();
    for (int kind = 0; kind < TCDTypeCount; ++kind)
        if (title == CDTypeName(TCDType(kind)))
            return TCDType(kind);
    return cdKyvLegacy;
}
void TBibleCtl::SetCdType(TCDType value)
{
    SetControlEntryValue(QStringLiteral("&CDTYPE"), CDTypeName(value), QString());
}

QString TBibleCtl::GetHardDiskPath() { return ControlEntryValue(QStringLiteral("&HD")); }
void TBibleCtl::SetHardDiskPath(const QString &value)
{
    SetControlEntryValue(QStringLiteral("&HD"), value, QString());
}

QString TBibleCtl::GetSharedHardDiskPath() { return ControlEntryValue(QStringLiteral("&SD")); }
void TBibleCtl::SetSharedHardDiskPath(const QString &value)
{
    SetControlEntryValue(QStringLiteral("&SD"), value, QStringLiteral("SharedHardDiskPath"));
}

QString TBibleCtl::GetUserHardDiskPath() { return ControlEntryValue(QStringLiteral("&UD")); }
void TBibleCtl::SetUserHardDiskPath(const QString &value)
{
    SetControlEntryValue(QStringLiteral("&UD"), value, QStringLiteral("UserHardDiskPath"));
}

QString TBibleCtl::GetPgm() { return ControlEntryValue(QStringLiteral("&&PGM")); }
void TBibleCtl::SetPgm(const QString &value) { SetControlEntryValue(QStringLiteral("&&PGM"), value, QStringLiteral("Pgm")); }

QString TBibleCtl::GetSystemInfo()
{
    // Refreshes the entry on each read. The argument is ignored, as the setter always writes the
    // current configuration.
    SetSystemInfo(QString());
    return ControlEntryValue(QStringLiteral("&SYSTEM"));
}

void TBibleCtl::SetSystemInfo(const QString &)
{
    SetControlEntryValue(QStringLiteral("&SYSTEM"), SystemConfigurationInformation(), QStringLiteral("SystemInfo"));
}
