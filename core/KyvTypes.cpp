// Program-wide state of the unit KyvTypes: identity, folders, shared verse
// lists, limits and developer mode.
#include "core/KyvTypes.h"

#include "core/FormScaling.h"
#include "core/IOLibFileDates.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/MainForm.h"
#include "core/WinSysCalls.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace KyvTypes {

const std::array<QString, 5> ImageFileExtensions = {".Bmp", ".Gif", ".Jpg", ".Jpeg", ".Png"};

const std::array<QString, 9> PairedMarkupCodes = {"\\\\", "\\@", "\\%", "\\_", "\\~", "\\^", "\\;", "\\!", "\\$"};

const std::array<TMenuItems, 12> DefaultButtonMapTable = {
    miViewPassage, miViewNote,         miViewLibrary,   miViewMaps,
    miSearchBookMark, miDeskTopLoad,   miSearchForPhrase, miExportVerses,
    miLibrarySelectionPreferences, miEditNote, miEditVerseList, miPrint,
};

TMenuItems DefaultButtonMap(int Button)
{
    if (Button < 0 || Button >= int(DefaultButtonMapTable.size()))
        return miUndefined;
    return DefaultButtonMapTable[Button];
}

TOpt Opt;
QString VariableSystemFont;
QString FixedSystemFont;
std::array<QString, TCodePageCount> DefaultFontNames;

QString ProgramFileDate;
QString ProgramVersion;
int32_t NumericVersion = 0;
QString ProductName;
TVerseListArray SearchVerseList;
TVerseListArray UserVerseList;
TNotePtr CurrentBibleVersion = TNotePtrNone;
TAltVersion AlternateVersions;
TDataBaseOptions DataBaseOptions;
QString SPPath;
QString CDPath;
QString HDPath;
QString SDPath;
QString UDPath;
QString LocalPath;
QString LanguageBibleVersion;
bool ReconfigureOnShutDown = false;
QString UnsupportedModules;
int32_t PrintVerseLimit = 0;
int32_t CopyVerseLimit = 0;
int32_t CopyOptionsLimit = 0;
int32_t DiscoveryCounter = 0;
// True until SetSystemPrivileges decides, so start-up code that runs before it sees developer mode
// unless IsWine() is true.
bool DeveloperMarkerFlg = true;
bool MyComputerFlg = false;
bool HebrewComputerFlg = false;

const QString DeveloperMarkerFileName = QStringLiteral("Developer.Id");
const QString DeveloperFolder = QStringLiteral("/opt/valdrune-developer/");

namespace {

constexpr int BibleVerseCount = 31102;

QString WithSeparator(const QString &folder)
{
    // Empty stays empty, so a folder that was never set does not turn into the root "/".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

bool FileIn(const QString &folder, const QString &name)
{
    // Without the empty test the bare name would be looked up in the current directory.
    return !folder.isEmpty() && QFileInfo(WithSeparator(folder) + name).isFile();
}

} // namespace

int32_t NumericVersionOf(const QString &Version)
{
    QString digits = Version.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    digits.remove(QLatin1Char('.'));
    while (digits.size() <= 8)
        digits += QStringLiteral("00");
    bool ok = false;
    const int32_t value = digits.toInt(&ok);
    return ok ? value : 0;
}

void InitialKYVTypes()
{
    Opt.SetScalingFactor(WinSys::SysGetScaleFactorForMonitor());
    ProgramVersion = QStringLiteral("6.95.00.03");
    Opt.UseUSSpellingsFlg = false;
    Opt.Language = QStringLiteral("***");
    AlternateVersions.clear();
    DataBaseOptions.Clear();
    SetLocalPaths();
    // ProgramVersion must already be set here, or the result is 0.
    NumericVersion = NumericVersionOf(ProgramVersion);
    ProductName = QStringLiteral("Valdrune");
    // A single element 0 is an empty verse list, since element 0 is the count. After FinalKYVTypes
    // the lists lack even that element, so this must run again before the count is read.
    SearchVerseList = TVerseListArray{0};
    UserVerseList = TVerseListArray{0};
    PrintVerseLimit = BibleVerseCount;
    CopyVerseLimit = BibleVerseCount;
    CopyOptionsLimit = BibleVerseCount;
}

// Decides the three marker flags, so Userlevel, IsMyComputer and IsHebrewComputer give their final
// answers after it has run. HDPath and UDPath must be set before, because FileIn answers false for
// an empty folder.
void SetSystemPrivileges()
{
    const QStringList args = QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
    ProgramFileDate = IOLib::FileCreationDateString(args.isEmpty() ? QString() : args.first());
    // With a screen recorder active the marker files are not looked for and the program runs at
    // user level.
    if (Services::Common.IsScreenRecorderActive()) {
        MyComputerFlg = false;
        DeveloperMarkerFlg = false;
        HebrewComputerFlg = false;
        return;
    }
    DeveloperMarkerFlg = false;
    for (const QString &folder : {WinSys::WindowsSystemDirectory(), HDPath, UDPath, DeveloperFolder})
        if (FileIn(folder, DeveloperMarkerFileName)) {
            DeveloperMarkerFlg = true;
            break;
        }
    MyComputerFlg = FileIn(UDPath, QStringLiteral("MyComputer.Id")) || FileIn(DeveloperFolder, QStringLiteral("MyComputer.Id"));
    HebrewComputerFlg = FileIn(UDPath, QStringLiteral("HebrewComputer.Id"));
}

void FinalKYVTypes()
{
    ProgramFileDate.clear();
    ProgramVersion.clear();
    NumericVersion = 0;
    SearchVerseList.clear();
    UserVerseList.clear();
    AlternateVersions.clear();
    CurrentBibleVersion = TNotePtrNone;
    DataBaseOptions.Clear();
    for (QString *folder : {&SPPath, &CDPath, &HDPath, &SDPath, &UDPath, &LocalPath, &LanguageBibleVersion})
        folder->clear();
    UnsupportedModules.clear();
    ReconfigureOnShutDown = false;
    // A fresh record also puts the scaling factor back to 100 and drops the PrinterModules pointer
    // without deleting the list, which belongs to whoever assigned it.
    Opt = TOpt();
    ProductName.clear();
    VariableSystemFont.clear();
    FixedSystemFont.clear();
    DefaultFontNames = {};
    PrintVerseLimit = CopyVerseLimit = CopyOptionsLimit = 0;
    DiscoveryCounter = 0;
    DeveloperMarkerFlg = true;
    MyComputerFlg = false;
    HebrewComputerFlg = false;
}

bool Userlevel(TUserLevel Level)
{
    // The two levels exclude each other: in developer mode the test for ulUser is false. A true
    // IsWine() overrides the marker file.
    const bool developer = DeveloperMarkerFlg && !Services::Install.IsWine();
    return Level == ulDeveloper ? developer : !developer;
}

bool IsMyComputer() { return MyComputerFlg; }
bool IsHebrewComputer() { return HebrewComputerFlg; }

void ProgramExecName(QString &Name) { Name = QStringLiteral("Kyv.Exe"); }

void ProgramRevisionCode(QString &Code)
{
    Code = ProgramVersion;
    Code.remove(QLatin1Char('.'));
    Code = Code.left(7);
    while (Code.size() < 7)
        Code += QLatin1Char('0');
}

void SetLocalPaths()
{
    LocalPath = WithSeparator(WithSeparator(WinSys::WindowsUserDataFilesDirectory()) + QStringLiteral("Kyv"));
}

// Expects the primary id, not a full language id: 9 gives "Eng", while 1033, the full id of US
// English, falls through to "***". The letter case of the codes is part of the value.
QString LanguageCodeForPrimaryLanguage(int PrimaryLanguageId)
{
    switch (PrimaryLanguageId) {
    case 7: return QStringLiteral("GER");
    case 9: return QStringLiteral("Eng");
    case 10: return QStringLiteral("SPA");
    case 12: return QStringLiteral("FRE");
    case 16: return QStringLiteral("ITY");
    case 19: return QStringLiteral("DUT");
    case 22: return QStringLiteral("POR");
    case 24: return QStringLiteral("ROM");
    case 25: return QStringLiteral("RUS");
    case 34: return QStringLiteral("UKR");
    case 54: return QStringLiteral("AFR");
    default: return QStringLiteral("***");
    }
}

void SetDefaultUserLanguage(QString &Language)
{
    // A language chosen in the shell wins, but the shell is asked only when the main window
    // exists; otherwise, or when nothing was chosen, the system language decides.
    if (MdiForm) {
        const QString chosen = Services::Shell.OptLanguage();
        if (!chosen.isEmpty()) {
            Language = chosen;
            return;
        }
    }
    Language = LanguageCodeForPrimaryLanguage(WinSys::SysGetLanguageId());
}

bool BreakPoint() { return true; }

} // namespace KyvTypes
