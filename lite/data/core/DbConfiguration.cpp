/*
 * Keeps the catalogue of installed modules, opens their databases on demand and unpacks the
 * deployment package into the data folder. The constructor merges the saved catalogue file with a
 * scan of the module folders, then fills Configuration and ModulesExternal, two lists that share
 * one index. Lookups set BibleIniIndex, the cursor that the Get methods read, so a lookup in
 * between changes what they answer. A deployment deletes the catalogue file, so it should run
 * before the catalogue is constructed.
 */
#include "lite/data/core/DbConfiguration.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DBVersion.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace DbConfiguration {

namespace {

using Global::TRoutine;

constexpr int kCodeGreek = 2, kCodeHebrew = 3, kCodeNotes = 6, kCodeXrefs = 7, kCodeDictionary = 8;
// Field numbers count from 1, as in Common::Token; lists from SplitIniLine count from 0, hence the
// "- 1" wherever these index a list.
constexpr int kFieldMark = 1, kFieldAbbreviation = 2, kFieldCode = 3, kFieldTitle = 4, kFieldPath = 5,
              kFieldKind = 6;

// The catalogue sets this at the end of its constructor and clears it in its destructor; the
// pointer owns nothing.
TDBConfiguration *&CurrentCatalogue()
{
    static TDBConfiguration *catalogue = nullptr;
    return catalogue;
}

QString IniPath() { return DBGlobal::UserDataFolder() + QStringLiteral("KYVLite.Ini"); }

// A "*" stands for an empty field. Without it an empty field would vanish among the blanks and the
// later ones would move up by one.
QString Field(const QString &line, int n)
{
    const QString value = Common::Token(line, n);
    return value == QLatin1String("*") ? QString() : value;
}

// The folders that may hold modules: the data folders (the program folder
// holds only what the reader ships).
QStringList ModuleFolders()
{
    QStringList folders{DBGlobal::UserDataFolder()};
    // The shared and the user folder can be the same, and it is then scanned once.
    if (!folders.contains(DBGlobal::SharedFolder()))
        folders << DBGlobal::SharedFolder();
    folders.removeAll(QString());
    // The order matters: when two folders hold a module of the same name, the one scanned first is
    // kept.
    Common::StringDynArraySort(folders);
    return folders;
}

std::function<void(const QString &)> &ModuleLeftOutEvent()
{
    static std::function<void(const QString &)> event;
    return event;
}

} // namespace

TDBConfiguration *Current() { return CurrentCatalogue(); }

void SetModuleLeftOutEvent(std::function<void(const QString &abbreviation)> event)
{
    ModuleLeftOutEvent() = std::move(event);
}

// The list has six entries whatever the line holds, with empty strings for absent fields, so
// callers can index it without checking its size.
QStringList SplitIniLine(const QString &line)
{
    QStringList fields;
    for (int n = 1; n <= kFieldKind; ++n)
        fields << Field(line, n);
    return fields;
}

// The inverse of SplitIniLine: the fields 1, KJV, an empty one and King James become 1 KJV * "King
// James". The quotes keep a field with blanks together as one token.
QString JoinIniLine(const QStringList &fields)
{
    QStringList out;
    for (const QString &field : fields) {
        if (field.isEmpty())
            out << QStringLiteral("*");
        else if (field.contains(QLatin1Char(' ')))
            out << QLatin1Char('"') + field + QLatin1Char('"');
        else
            out << field;
    }
    return out.join(QLatin1Char(' '));
}

// Adds the suffix only when it is not there yet: "abc" and "abc00/" both give "abc00".
QString AddControlDirectorySuffix(const QString &path)
{
    const QString bare = Common::PathUnMake(path);
    return IsControlDirectory(bare) ? bare : bare + QStringLiteral("00");
}

QString DeleteControlDirectory(const QString &path)
{
    const QString bare = Common::PathUnMake(path);
    return IsControlDirectory(bare) ? bare.chopped(2) : bare;
}

bool IsControlDirectory(const QString &path) { return Common::PathUnMake(path).endsWith(QLatin1String("00")); }

// ---- the catalogue

TDBConfiguration::TDBConfiguration()
{
    TRoutine trace("DbConfiguration.Create");
    BookmarkPath = DBGlobal::UserDataFolder() + QStringLiteral("Bookmarks/");
    IOLib::DirectoryCreate(BookmarkPath);
    BibleIniPath = IniPath();
    // A new program version rebuilds the catalogue from the folders.
    if (IOLib::FileExists(BibleIniPath) && IOLib::FileAgeSortDate(BibleIniPath) < IOLib::ApplicationSortDate())
        IOLib::FileDelete(BibleIniPath);
    if (IOLib::FileExists(BibleIniPath))
        IOLib::LoadFromFile(BibleIni, BibleIniPath);
    // Lines that do not hold an abbreviation cannot be found; they go.
    BibleIni.erase(std::remove_if(BibleIni.begin(), BibleIni.end(),
                                  [](const QString &line) { return Field(line, kFieldAbbreviation).isEmpty(); }),
                   BibleIni.end());
    // Every mark goes back to 0 and the scan sets 1 on what it finds. What is still 0 afterwards
    // belongs to a module that is gone and is removed below.
    for (QString &line : BibleIni)
        line = JoinIniLine(QStringList{QStringLiteral("0")} + SplitIniLine(line).mid(1));
    // FindIniLine searches by halving, so the lines must be in order before the first
    // AddModuleDirectory.
    SortIni();

    int added = 0;
    for (const QString &folder : ModuleFolders()) {
        if (!IOLib::DirectoryExists(folder))
            continue;
        // The count covers modules already in the saved catalogue too, so 0 means that no folder
        // held a usable module, not that nothing was new.
        for (const QString &name : IOLib::DirectoryNames(folder))
            if (AddModuleDirectory(folder, name))
                ++added;
    }
    if (added == 0)
        Debug::ShowSystemError(QStringLiteral("DbConfiguration.ProcessDirectories: No Modules in configuration"));
    // Runs backwards so that a removal does not shift the lines still to be checked.
    for (qsizetype i = BibleIni.size() - 1; i >= 0; --i)
        if (Field(BibleIni.at(i), kFieldMark) != QLatin1String("1"))
            BibleIni.removeAt(i);

    // Both lists are filled in the order of the sorted lines. FindModuleAbr depends on this twice:
    // it halves ModulesExternal and uses the index it finds for Configuration.
    for (const QString &line : std::as_const(BibleIni)) {
        const QStringList f = SplitIniLine(line);
        TConfiguration entry;
        entry.ModuleInternal = f.at(kFieldAbbreviation - 1).toLower();
        entry.ModuleCode = DBVersion::StringToModuleCode(f.at(kFieldCode - 1));
        entry.ModuleNoteType = DBVersionText::ModuleCodeToNoteType(entry.ModuleCode);
        entry.ModuleTitle = f.at(kFieldTitle - 1);
        entry.ModulePath = f.at(kFieldPath - 1);
        entry.ModuleBinary = f.at(kFieldKind - 1) == QLatin1String("Binary");
        Configuration << entry;
        ModulesExternal << f.at(kFieldAbbreviation - 1);
    }
    Save();
    // Set last, so Current() does not give out this catalogue while its lists are still being
    // filled.
    CurrentCatalogue() = this;
}

TDBConfiguration::~TDBConfiguration()
{
    Global::TRoutine trace("DbConfiguration.Free");
    // Closing empties Configuration and ModulesExternal but leaves BibleIni alone, so the save
    // that follows still writes the full catalogue. Current() also still answers while the
    // databases close.
    CloseAllOpenDatabases();
    Save();
    if (CurrentCatalogue() == this)
        CurrentCatalogue() = nullptr;
}

void TDBConfiguration::Save() { IOLib::SaveToFile(BibleIni, BibleIniPath); }

// Must use the same comparison as FindIniLine, or the search there would miss lines that exist.
void TDBConfiguration::SortIni()
{
    std::stable_sort(BibleIni.begin(), BibleIni.end(), [](const QString &a, const QString &b) {
        return Common::CompareModuleAbr(Field(a, kFieldAbbreviation), Field(b, kFieldAbbreviation)) < 0;
    });
}

// The line of Abbreviation (whatever its check mark), -1 when there is none.
int TDBConfiguration::FindIniLine(const QString &abbreviation) const
{
    // The search gives the first line not less than the key, which can be a different module or
    // the end, hence the check for equality after it.
    const auto at = std::lower_bound(BibleIni.begin(), BibleIni.end(), abbreviation,
                                     [](const QString &line, const QString &key) {
                                         return Common::CompareModuleAbr(Field(line, kFieldAbbreviation), key) < 0;
                                     });
    if (at == BibleIni.end() || Common::CompareModuleAbr(Field(*at, kFieldAbbreviation), abbreviation) != 0)
        return -1;
    return int(at - BibleIni.begin());
}

namespace {

// One message for a module the reader leaves out, without the routine list
// of a fault in the reader itself: the damage is in the module's files.
void ReportModuleLeftOut(const QString &name, const QString &why)
{
    const QString text = QStringLiteral("The module ") + name +
                         QStringLiteral(" cannot be read and is left out; the other modules can be used.\r\n\r\n") +
                         why;
    Debug::AppendLogLine(text, true);
    SysMessages::ShowMessage(text, QStringLiteral("KYVLite"));
}

} // namespace

// Gives true when the folder holds a module that is now in the catalogue, whether new, known from
// the saved file or found before under the same name. The version record is opened only when no
// complete saved line can be reused.
bool TDBConfiguration::AddModuleDirectory(const QString &folder, const QString &folderName)
{
    TRoutine trace("DbConfiguration.AddModuleDirectory");
    QString name = folderName;
    QString path = Common::PathMake(folder, name);
    // Without a Text.Dat the folder can only be the control folder of a text module, whose name
    // ends in "00".
    const bool text = !IOLib::FileExists(IOLib::ProcessCaseSensitiveFileNames(Common::PathMake(path, QStringLiteral("Text.Dat"))));
    if (text) {
        // A folder named just "00" is refused too, as it would leave an empty module name. "Abc00"
        // passes and becomes the module "Abc", with the path shortened in the same way.
        if (!IsControlDirectory(name) || name.size() <= 2)
            return false;
        name = DeleteControlDirectory(name);
        path = DeleteControlDirectory(path);
    }
    const QString kind = text ? QStringLiteral("Text") : QStringLiteral("Binary");
    const int line = FindIniLine(name);
    if (line >= 0) {
        QStringList fields = SplitIniLine(BibleIni.at(line));
        // Found already in a folder scanned before this one: that one stays.
        if (fields[kFieldMark - 1] == QLatin1String("1"))
            return true;
        // The folder the scan found it in is where it is now: a data folder
        // moved or copied elsewhere must not read the old place (or nothing).
        // A line that lacks a field is read again from the module.
        const bool whole =
            !fields[kFieldCode - 1].isEmpty() && !fields[kFieldTitle - 1].isEmpty() && fields[kFieldKind - 1] == kind &&
            (text || IOLib::FileExists(IOLib::ProcessCaseSensitiveFileNames(Common::PathMake(path, QStringLiteral("Version.Dat")))));
        // A complete line is reused with only its mark and path renewed, which spares opening the
        // module at each start.
        if (whole) {
            fields[kFieldMark - 1] = QStringLiteral("1");
            fields[kFieldPath - 1] = Common::PathUnMake(path);
            BibleIni[line] = JoinIniLine(fields);
            return true;
        }
        // The old line goes before the module is read again. Otherwise the line added below would
        // be a duplicate, and a module that no longer opens would keep its stale entry.
        BibleIni.removeAt(line);
    }
    DBVersion::TDBVersion version;
    version.ReportDamage = false;
    if (!version.Open(path)) {
        // A folder with a text file but no readable version record is a
        // module whose files are missing or damaged: one message says which
        // file and what is wrong (the module is left out, the others are
        // read), rather than leave it out unseen. A folder of a text set
        // without its record is no module.
        if (!text || !version.Damage.isEmpty())
            ReportModuleLeftOut(name, version.Damage.isEmpty()
                                          ? QStringLiteral("its version record ") +
                                                Common::PathMake(path, QStringLiteral("Version.Dat")) +
                                                QStringLiteral(" is missing or cannot be read")
                                          : version.Damage);
        return false;
    }
    BibleIni << JoinIniLine({QStringLiteral("1"), name, DBVersion::ModuleCodeToString(version.ModuleCode()),
                             version.ModuleTitle(), Common::PathUnMake(path), kind});
    // Sorted after each addition, because the next folder is looked up by halving again.
    SortIni();
    return true;
}

// Moves the cursor: BibleIniIndex becomes the entry found, or -1 when there is none, so a failed
// search also loses the earlier selection.
bool TDBConfiguration::FindModuleAbr(const QString &abbreviation)
{
    const auto at = std::lower_bound(ModulesExternal.begin(), ModulesExternal.end(), abbreviation,
                                     [](const QString &entry, const QString &key) {
                                         return Common::CompareModuleAbr(entry, key) < 0;
                                     });
    if (at != ModulesExternal.end() && Common::CompareModuleAbr(*at, abbreviation) == 0) {
        BibleIniIndex = int(at - ModulesExternal.begin());
        return true;
    }
    BibleIniIndex = -1;
    return false;
}

// Tries the name as given, then its counterpart with or without the leading "_": "_Abc" also finds
// "Abc", and "Abc" also finds "_Abc". The name as given wins when both exist.
bool TDBConfiguration::FindModuleAbrExt(const QString &abbreviation)
{
    if (FindModuleAbr(abbreviation))
        return true;
    const QString other = Common::IsUserTextModuleName(abbreviation) ? abbreviation.mid(1)
                                                                     : QLatin1Char('_') + abbreviation;
    // The name "_" alone has an empty counterpart, which is not searched for.
    return !other.isEmpty() && FindModuleAbr(other);
}

int TDBConfiguration::GetModuleIndex(const QString &abbreviation)
{
    return FindModuleAbr(abbreviation) ? BibleIniIndex : -1;
}

// An index outside the list clears the selection instead of keeping the old one.
bool TDBConfiguration::SetBibleIniIndex(int n)
{
    BibleIniIndex = n >= 0 && n < Configuration.size() ? n : -1;
    return BibleIniIndex >= 0;
}

// The one range check behind the Get methods; they fall back to their defaults when it gives null.
// The pointer leads into Configuration and must not be kept across a change to that list.
const TConfiguration *TDBConfiguration::CurrentEntry() const
{
    if (BibleIniIndex < 0 || BibleIniIndex >= Configuration.size())
        return nullptr;
    return &Configuration.at(BibleIniIndex);
}

QString TDBConfiguration::GetModuleAbr() const
{
    return CurrentEntry() ? ModulesExternal.at(BibleIniIndex) : QString();
}
int TDBConfiguration::GetModuleCode() const { return CurrentEntry() ? CurrentEntry()->ModuleCode : 9; }
int TDBConfiguration::GetModuleNoteType() const
{
    return CurrentEntry() ? CurrentEntry()->ModuleNoteType : int(DBVersionText::ntUndefined);
}
QString TDBConfiguration::GetModulePath() const { return CurrentEntry() ? CurrentEntry()->ModulePath : QString(); }
QString TDBConfiguration::GetModuleTitle() const { return CurrentEntry() ? CurrentEntry()->ModuleTitle : QString(); }
bool TDBConfiguration::GetModuleBinary() const { return CurrentEntry() && CurrentEntry()->ModuleBinary; }
// Gives only a database that is already open; GetDatabaseForModule is the one that opens it.
TDataBase *TDBConfiguration::GetModuleDatabase() const
{
    return CurrentEntry() && !CurrentEntry()->LeftOut ? CurrentEntry()->Database : nullptr;
}

void TDBConfiguration::SetModuleDatabase(TDataBase *database)
{
    if (CurrentEntry())
        Configuration[BibleIniIndex].Database = database;
}

QStringList TDBConfiguration::GetModuleTitles() const
{
    QStringList titles;
    for (qsizetype i = 0; i < Configuration.size(); ++i)
        titles << ModulesExternal.at(i) + QStringLiteral(" - ") + Configuration.at(i).ModuleTitle;
    return titles;
}

// Opens the module's database at the first request and gives the same one afterwards. The result
// is null for an unknown module, one that is left out and one that cannot be opened, so callers
// must check it. The cursor ends on the module when it is found.
TDataBase *TDBConfiguration::GetDatabaseForModule(const QString &abbreviation, bool report)
{
    TRoutine trace("DbConfiguration.GetDatabaseForModule");
    if (!FindModuleAbrExt(abbreviation)) {
        if (report)
            Debug::ShowSystemError(QStringLiteral("GetDatabaseForModule: not found"), abbreviation);
        return nullptr;
    }
    TConfiguration &entry = Configuration[BibleIniIndex];
    if (entry.LeftOut)
        return nullptr;
    if (!entry.Database) {
        // Remembered because opening a database may run code that looks up another module and
        // moves the cursor.
        const int index = BibleIniIndex;
        TDataBase *database = DB::DatabaseCreate();
        if (database->Open(entry.ModulePath)) {
            // Must come before GetDatabaseHandle, which computes the handle from BibleIniIndex.
            BibleIniIndex = index;
            database->FDBHandle = GetDatabaseHandle();
            database->FDBModuleAbr = ModulesExternal.at(index);
            Configuration[index].Database = database;
        } else {
            // Copied first, because the database is closed on the next line and must not be read
            // after that.
            const QString damage = database->Damage;
            DB::DatabaseClose(database);
            // Without its folder the module would paint blank pages without a word.
            if (report && !IOLib::DirectoryExists(entry.ModulePath))
                Debug::ShowSystemError(QStringLiteral("GetDatabaseForModule: the module's folder is missing:"),
                                       entry.ModulePath);
            // Asked for again at every paint: said once, then left out.
            if (!damage.isEmpty()) {
                // Only known damage leaves the module out for good. A failure without a damage
                // text keeps the entry as it is, and the next request tries to open it again.
                LeaveOutModule(ModulesExternal.at(index), damage);
                return nullptr;
            }
        }
        BibleIniIndex = index;
    }
    return Configuration[BibleIniIndex].Database;
}

// Works once per module: an unknown module or one already left out returns at once, without a
// second message or event.
void TDBConfiguration::LeaveOutModule(const QString &abbreviation, const QString &why)
{
    TRoutine trace("DbConfiguration.LeaveOutModule");
    if (!FindModuleAbrExt(abbreviation) || Configuration.at(BibleIniIndex).LeftOut)
        return;
    // The database stays open until the catalogue closes: a routine still
    // running may hold it; it is only no longer given out.
    Configuration[BibleIniIndex].LeftOut = true;
    // The flag is already set when the message appears, so a request for this module made while it
    // shows gets null instead of starting another report.
    const QString name = ModulesExternal.at(BibleIniIndex);
    ReportModuleLeftOut(name, why);
    if (ModuleLeftOutEvent())
        ModuleLeftOutEvent()(name);
}

// Puts the cursor back after its search, so it can be asked between a lookup and the Get calls
// that depend on it.
bool TDBConfiguration::IsModuleLeftOut(const QString &abbreviation)
{
    const int index = BibleIniIndex;
    const bool leftOut = FindModuleAbrExt(abbreviation) && Configuration.at(BibleIniIndex).LeftOut;
    BibleIniIndex = index;
    return leftOut;
}

TDataBase *TDBConfiguration::GetDatabaseForSystemXrefs()
{
    QString abbreviation;
    if (!FindFirstModule({kCodeXrefs}, abbreviation))
        return nullptr;
    return GetDatabaseForModule(abbreviation);
}

// Takes the first module in catalogue order whose code is in the list; the order of Codes does not
// matter for the match. The cursor stays where it was, so callers go on with the abbreviation.
bool TDBConfiguration::FindFirstModule(const QList<int> &codes, QString &abbreviation)
{
    abbreviation.clear();
    for (qsizetype i = 0; i < Configuration.size(); ++i)
        if (codes.contains(Configuration.at(i).ModuleCode)) {
            abbreviation = ModulesExternal.at(i);
            return true;
        }
    // Lexicons and commentaries are optional; any other kind is expected.
    const bool optional = std::all_of(codes.begin(), codes.end(), [](int code) {
        return code == kCodeGreek || code == kCodeHebrew || code == kCodeNotes;
    });
    // Each missing kind is reported once per catalogue, remembered by the first code of the list,
    // as the search may be repeated often.
    if (!optional && !codes.isEmpty() && !reportedMissingCodes_.contains(codes.first())) {
        reportedMissingCodes_ << codes.first();
        const QString text = QStringLiteral("Unable to find Module Code ") + DBVersion::ModuleCodeToString(codes.first());
        // A user without cross references is no fault: the Xrefs page says
        // what to install.
        if (codes.first() == kCodeXrefs)
            Debug::ShowNotice(text + QStringLiteral(": no cross-reference module is installed. The Xrefs page says "
                                                    "what to install."));
        else
            Debug::ShowSystemError(text);
    }
    return false;
}

bool TDBConfiguration::IsDictionary(const QString &abbreviation)
{
    return FindModuleAbr(abbreviation) && GetModuleCode() == kCodeDictionary;
}

QString TDBConfiguration::GetMapModuleAbr() const
{
    for (const QString &name : ModulesExternal)
        if (name.startsWith(QLatin1String("map"), Qt::CaseInsensitive))
            return name;
    return QString();
}

bool TDBConfiguration::IsSystemMapModule(const QString &abbreviation)
{
    const QString map = GetMapModuleAbr();
    return !map.isEmpty() && Common::CompareText(map, abbreviation) == 0;
}

// Compares addresses only and never reads through the pointer, so it can be asked about a database
// that may be closed already. When no entry holds it, the caller's own pointer is set to null.
bool TDBConfiguration::IsValidDatabaseClass(TDataBase *&database) const
{
    for (const TConfiguration &entry : Configuration)
        if (database && entry.Database == database)
            return true;
    database = nullptr;
    return false;
}

// Packs the number of modules and the cursor into one number: 12 modules with the cursor at 5 give
// 12005. The cursor must be on the module that the handle is for.
int TDBConfiguration::GetDatabaseHandle() const { return GetModuleCount() * 1000 + BibleIniIndex; }

// Takes the handle apart again: 12005 with 12 modules gives 5. A handle made with another number
// of modules falls outside the range and raises an error, as does one made without a selection
// (11999 gives -1).
int TDBConfiguration::HandleToIndex(int handle) const
{
    const int index = handle - GetModuleCount() * 1000;
    if (index < 0 || index >= GetModuleCount())
        Debug::ShowRuntimeError(QStringLiteral("DatabaseForHandle: Invalid Handle :"), qint64(index));
    return index;
}

// Moves the cursor to the handle's module. With Open false it gives only what is open already, so
// null can simply mean not opened yet.
TDataBase *TDBConfiguration::DatabaseForHandle(int handle, bool open)
{
    const int index = HandleToIndex(handle);
    BibleIniIndex = index;
    if (Configuration.at(index).LeftOut)
        return nullptr;
    if (open && !Configuration.at(index).Database)
        return GetDatabaseForModule(ModulesExternal.at(index));
    return Configuration.at(index).Database;
}

// Clears the entry without closing the database, so closing it stays with the caller. An unknown
// name is a runtime error here, not a quiet return.
void TDBConfiguration::FreeAndNilDatabase(const QString &abbreviation)
{
    if (!FindModuleAbr(abbreviation))
        Debug::ShowRuntimeError(QStringLiteral("DBConfiguration.FreeAndNullDatabase module not found: "), abbreviation);
    Configuration[BibleIniIndex].Database = nullptr;
}

// Finds the entry by the database's address instead of a name and leaves the cursor alone; the
// database itself is not closed.
void TDBConfiguration::ForgetDatabase(const TDataBase *database)
{
    for (TConfiguration &entry : Configuration)
        if (entry.Database == database)
            entry.Database = nullptr;
}

void TDBConfiguration::CloseAllOpenDatabases()
{
    TRoutine trace("DbConfiguration.CloseAllOpenDatabases");
    for (qsizetype i = Configuration.size() - 1; i >= 0; --i) {
        TDataBase *database = Configuration[i].Database;
        // Cleared before the database is closed, so a lookup made during the closing cannot be
        // given a database that is going away.
        Configuration[i].Database = nullptr;
        if (database)
            DB::DatabaseClose(database);
    }
    Configuration.clear();
    ModulesExternal.clear();
    BibleIniIndex = -1;
}

// Needs the exact names, without the "_" counterpart that FindModuleAbrExt would accept. Without a
// catalogue every name counts as missing. The search moves the cursor.
bool VerifyModulesInConfiguration(const QString &caller, const QStringList &abbreviations)
{
    TRoutine trace("DbConfiguration.VerifyModulesInConfiguration");
    TDBConfiguration *catalogue = Current();
    QStringList missing;
    for (const QString &abbreviation : abbreviations)
        if (!catalogue || !catalogue->FindModuleAbr(abbreviation))
            missing << abbreviation;
    if (missing.isEmpty())
        return true;
    Debug::ShowSystemError(QStringLiteral("DBConfiguration.VerifyModulesInConfiguration Missing Modules: ") +
                           missing.join(QLatin1Char(' ')) + QStringLiteral(" <") + caller + QLatin1Char('>'));
    return false;
}

QString ToStringKyvLiteLog()
{
    const QString path = IniPath();
    QStringList lines;
    if (!IOLib::FileExists(path) || !IOLib::LoadFromFile(lines, path))
        return path;
    return path + QStringLiteral("\r\n") + lines.join(QStringLiteral("\r\n"));
}

// Only deletes the file; the next TDBConfiguration to be constructed fills it again from the
// folders.
void RebuildConfigurationFile()
{
    if (IOLib::FileExists(IniPath()))
        IOLib::FileDelete(IniPath());
}


// ---- first-start deployment

namespace {

// One file of the package. Target is the full path it is written to, and Offset counts from the
// start of the package, not from the end of its header.
struct TPackageFile {
    QString target;
    qint64 size = 0;
    QString stamp;
    qint64 offset = 0;
};

// Gives an invalid time for anything but 14 digits that form a real date, so month 13 fails as
// well. The stamp is read as local time.
QDateTime StampTime(const QString &stamp)
{
    if (stamp.size() != 14 || !Common::IsNumber(stamp))
        return {};
    return QDateTime::fromString(stamp, QStringLiteral("yyyyMMddHHmmss"));
}

// Reads and checks the whole header before anything is written: every path
// relative and inside Target, every size and stamp well formed, and the
// header and the files within the package. Error names what is wrong.
bool ReadPackageHeader(const QString &package, const QString &target, QList<TPackageFile> &files, QString &error)
{
    files.clear();
    QFile in(package);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Unable to open Deploy File <") + package + QLatin1Char('>');
        return false;
    }
    const qint64 length = in.size();
    // The package starts with a 4-byte little-endian length, followed by that many bytes of UTF-16
    // header and then the contents of the files, one after another.
    const QByteArray head = in.read(4);
    const qint64 n = head.size() == 4 ? Common::ToInt32(head) : -1;
    // A file shorter than 4 bytes arrives here as -1. An odd length cannot be UTF-16, which takes
    // two bytes a unit.
    if (n < 0 || n % 2 != 0 || 4 + n > length) {
        error = QStringLiteral("the header length ") + QString::number(n) + QStringLiteral(" does not fit the file");
        return false;
    }
    const QByteArray raw = in.read(n);
    if (raw.size() != n) {
        error = QStringLiteral("the header cannot be read");
        return false;
    }
    QString header(raw.size() / 2, Qt::Uninitialized);
    // Joined from single bytes, low byte first, so the result does not depend on the byte order of
    // the machine.
    for (qsizetype i = 0; i < header.size(); ++i)
        header[i] = QChar(char16_t(quint8(raw[2 * i]) | quint8(raw[2 * i + 1]) << 8));
    const QString root = QDir::cleanPath(QDir(target).absolutePath());
    // The header stores sizes but no offsets, so they are added up: with n = 100, files of 10 and
    // 20 bytes lie at 104 and 114. The lines must therefore be in the order of the contents.
    qint64 position = 4 + n;
    int lineNo = 0;
    for (const QString &line : header.split(QStringLiteral("\r\n"))) {
        ++lineNo;
        if (line.trimmed().isEmpty())
            continue;
        const QString where = QStringLiteral("header line ") + QString::number(lineNo) + QStringLiteral(" <") + line +
                              QStringLiteral(">: ");
        QString relative = Common::Token(line, 1);
        const QString sizeText = Common::Token(line, 2);
        const QString stamp = Common::Token(line, 3);
        // Both "*" and the backslash stand for a folder separator, so they are turned into "/"
        // before the checks, which look only for that.
        relative.replace(QLatin1Char('*'), QLatin1Char('/'));
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QStringList parts = relative.split(QLatin1Char('/'));
        if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(relative) ||
            relative.contains(QLatin1Char(':')) || parts.contains(QStringLiteral("..")) ||
            parts.contains(QStringLiteral("."))) {
            error = where + QStringLiteral("the path is not a plain path inside the data folder");
            return false;
        }
        const QString full = QDir::cleanPath(root + QLatin1Char('/') + relative);
        // Compared with the slash included, as "/data/ab" also begins with "/data/a" but does not
        // lie inside it.
        if (!full.startsWith(root + QLatin1Char('/'))) {
            error = where + QStringLiteral("the path leaves the data folder");
            return false;
        }
        bool ok = false;
        const qint64 size = sizeText.toLongLong(&ok);
        // IsNumber refuses a sign, which toLongLong would accept. The size is compared with what
        // is left of the package, so position never passes its end and the sum below cannot
        // overflow.
        if (!ok || sizeText.size() > 12 || !Common::IsNumber(sizeText) || size < 0 || size > length - position) {
            error = where + QStringLiteral("the size does not fit the file");
            return false;
        }
        if (!StampTime(stamp).isValid()) {
            error = where + QStringLiteral("the time stamp is not yyyymmddhhmmss");
            return false;
        }
        files << TPackageFile{full, size, stamp, position};
        position += size;
    }
    return true;
}

// An existing file is up to date when it is newer than the package's stamp,
// or of the same time (to the second) and size.
bool IsUpToDate(const TPackageFile &file)
{
    const QFileInfo info(file.target);
    if (!info.exists())
        return false;
    // Compared in whole seconds, since the stamp holds nothing finer and a fraction would make
    // equal times differ.
    const qint64 existing = info.lastModified().toSecsSinceEpoch();
    const qint64 stamped = StampTime(file.stamp).toSecsSinceEpoch();
    return existing > stamped || (existing == stamped && info.size() == file.size);
}

// Reads the file's whole content into memory before it touches the target, so a short read changes
// nothing there. Each failure is reported twice: first the step that failed, then the file and
// package concerned.
bool DeployFile(QFile &package, const TPackageFile &file)
{
    TRoutine trace("DbConfiguration.DeployFile");
    const QString from = QStringLiteral("DbConfiguration.DeployFile: Unable to copy file <") + file.target +
                         QStringLiteral("> from ") + package.fileName();
    if (!IOLib::DirectoryCreateForFile(file.target)) {
        Debug::ShowSystemError(QStringLiteral("DbConfiguration.DeployFile: Unable to create path for file <") +
                               file.target + QLatin1Char('>'));
        Debug::ShowSystemError(from);
        return false;
    }
    QByteArray bytes;
    if (!package.seek(file.offset) || (bytes = package.read(file.size)).size() != file.size) {
        Debug::ShowSystemError(QStringLiteral("DbConfiguration.DeployFile: Error reading file <") + file.target +
                               QStringLiteral("> at offset ") + QString::number(file.offset));
        Debug::ShowSystemError(from);
        return false;
    }
    // Written beside the target and renamed over it: an interrupted
    // deployment leaves the old file whole.
    if (!IOLib::SaveBytesToFile(bytes, file.target)) {
        Debug::ShowSystemError(QStringLiteral("DbConfiguration.DeployFile: Error writing file <") + file.target +
                               QStringLiteral("> at offset ") + QString::number(file.offset));
        Debug::ShowSystemError(from);
        return false;
    }
    // Gives the file the package's time instead of the time of writing; this is what IsUpToDate
    // compares on the next run.
    IOLib::FileAgeSetDate(file.target, file.stamp);
    if (!QFileInfo::exists(file.target)) {
        Debug::ShowSystemError(QStringLiteral("DbConfiguration.DeployFile: Vanishing file <") + file.target +
                               QLatin1Char('>'));
        Debug::ShowSystemError(from);
        return false;
    }
    return true;
}

} // namespace

// Nothing is written unless the whole header passes. After that a file that fails does not stop
// the others; it only makes the result false.
bool DeployFiles(const QString &package, const QString &target)
{
    TRoutine trace("DbConfiguration.DeployFiles");
    if (!IOLib::DirectoryCreate(target))
        Debug::ShowRuntimeError(QStringLiteral("DbConfiguration.DeployFiles: Unable to create target directory <") +
                                target + QLatin1Char('>'));
    QList<TPackageFile> files;
    QString error;
    if (!ReadPackageHeader(package, target, files, error)) {
        Debug::ShowSystemError(QStringLiteral("DbConfiguration.DeployFiles: Refused Deploy File <") + package +
                               QStringLiteral(">: ") + error);
        return false;
    }
    QFile in(package);
    if (!in.open(QIODevice::ReadOnly)) {
        Debug::ShowSystemError(QStringLiteral("DbConfiguration.DeployFiles: Unable to open Deploy File <") + package +
                               QLatin1Char('>'));
        return false;
    }
    bool ok = true;
    for (const TPackageFile &file : std::as_const(files)) {
        if (IsUpToDate(file)) {
            Debug::AppendLogLine(QStringLiteral("DbConfiguration.DeployFiles: Already Update <") + file.target +
                                     QLatin1Char('>'),
                                 true);
            continue;
        }
        Debug::AppendLogLine(QStringLiteral("DbConfiguration.DeployFiles: Deploying <") + file.target + QLatin1Char('>'),
                             true);
        if (!DeployFile(in, file))
            ok = false;
    }
    // Done even when a file failed, as others may have been written and the saved catalogue may no
    // longer match the folders.
    RebuildConfigurationFile();
    return ok;
}

// Names both the data folder and the date of the package, so a change of either makes the saved
// line differ and the deployment due again.
QString DeployUpdateLine(const QString &folder, const QString &package)
{
    return QLatin1Char('"') + folder + QStringLiteral("\" ") + IOLib::FileAgeSortDate(package);
}

bool DeployFilesExecute() { return DeployFilesExecute(DBGlobal::ResourceFolder()); }

// The result says whether the message file was found, not whether the deployment succeeded: a
// failed deployment is reported, yet still gives true when that file is there.
bool DeployFilesExecute(const QString &resourceFolder)
{
    TRoutine trace("DbConfiguration.DeployFilesExecute");
    const QString userData = DBGlobal::UserDataFolder();
    for (const QString &folder : {DBGlobal::ProgramFolder(), DBGlobal::SharedFolder(), userData})
        if (!folder.isEmpty() && !IOLib::DirectoryExists(folder))
            IOLib::DirectoryCreate(folder);
    const QString package = Common::PathMake(resourceFolder, QStringLiteral("Deploy.Dat"));
    const QString updateFile = userData + QStringLiteral("Deploy.Upd");
    bool due = false;
    if (IOLib::FileExists(package)) {
        QStringList saved;
        // A record that is missing, unreadable or not exactly one line counts as no record.
        // Without a package nothing is due, and only the message file is looked for.
        due = !IOLib::FileExists(updateFile) || !IOLib::LoadFromFile(saved, updateFile) || saved.size() != 1 ||
              saved.first() != DeployUpdateLine(userData, package);
    }
    auto messageFile = [] {
        const QString file = SysMessages::FindMessageFile();
        return IOLib::FileExists(file) ? file : QString();
    };
    QString found;
    if (!due) {
        found = messageFile();
        if (found.isEmpty())
            Debug::ShowSystemError(QStringLiteral("FormCreate: Missing deploy file: <") + package + QLatin1Char('>'));
    } else {
        Debug::SystemLogReset();
        Debug::AppendLogLine(QStringLiteral("Deploy File=") + package, true);
        if (DeployFiles(package, userData)) {
            // Written only after every file succeeded, so an incomplete deployment is tried again
            // at the next start; files that did arrive are then skipped as up to date.
            IOLib::SaveToFile({DeployUpdateLine(userData, package)}, updateFile);
            RebuildConfigurationFile();
        } else {
            Debug::ShowSystemError(QStringLiteral("FormCreate: Unable to deploy files: <") + package + QLatin1Char('>'));
        }
        // Looked for only now, because the deployment itself may have brought the message file.
        found = messageFile();
        if (found.isEmpty())
            Debug::ShowSystemError(QStringLiteral("FormCreate: Missing KYVMsg file in deploy file: <") + package +
                                   QLatin1Char('>'));
    }
    if (!found.isEmpty()) {
        const QString source = Common::PathMake(resourceFolder, QFileInfo(found).fileName());
        // A newer message file in the resource folder replaces the one in use. The canonical paths
        // are compared so that a file reached by two paths is not copied onto itself.
        if (IOLib::FileExists(source) && QFileInfo(source).canonicalFilePath() != QFileInfo(found).canonicalFilePath() &&
            IOLib::FileAgeSortDate(source) > IOLib::FileAgeSortDate(found) && !IOLib::FileCopy(source, found))
            Debug::ShowSystemError(QStringLiteral("FormCreate: Unable to copy KYVMsg file from: <") + source +
                                   QStringLiteral("> To <") + found);
    }
    return !found.isEmpty();
}

} // namespace DbConfiguration
