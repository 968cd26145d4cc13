#pragma once
// The reader's module catalogue. At every start it scans the module folders
// that Kyv prepared (a compiled module holds "Text.Dat"; a text note set is a
// folder whose name ends in "00", catalogued without the suffix), keeps
// "KYVLite.Ini" in step with them and answers by abbreviation: kind, path,
// title and the module's database, opened on first use.
//
// "KYVLite.Ini", one line per module (Kyv reads its second field):
//   check mark ("1"; "0" only while a scan runs), abbreviation, module code
//   name ("Bible", "Notes", ...), title, folder, "Binary" or "Text"
// separated by blanks, a field holding a blank in double quotes, a missing
// one written "*". Lines are kept sorted by abbreviation in the reader's
// case-insensitive order, and looked up in that same order.
//
// Before the catalogue is made, the first-start deployment unpacks
// "Deploy.Dat" from the program folder into the data folder (see Deploy*).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDataBase;

namespace DbConfiguration {

struct TConfiguration {
    QString ModuleInternal; // the abbreviation in lower case
    TDataBase *Database = nullptr;
    int ModuleCode = 0;
    int ModuleNoteType = 0;
    QString ModulePath;
    QString ModuleTitle;
    bool ModuleBinary = true;
    // Found damaged as it was opened or read: reported once and no longer
    // given out, so that the other modules read on.
    bool LeftOut = false;
};

class TDBConfiguration {
public:
    // Scans the module folders and saves the catalogue; becomes Current().
    TDBConfiguration();
    // Closes every database it opened and saves the catalogue.
    ~TDBConfiguration();
    TDBConfiguration(const TDBConfiguration &) = delete;
    TDBConfiguration &operator=(const TDBConfiguration &) = delete;

    // Makes the module current; false (and no current module) when absent.
    bool FindModuleAbr(const QString &abbreviation);
    // Also tries the other form of a user text module's name ("_" added or
    // taken away); the caller's text is left as it is.
    bool FindModuleAbrExt(const QString &abbreviation);
    int GetModuleIndex(const QString &abbreviation);
    bool SetBibleIniIndex(int n);

    // The current module's fields.
    QString GetModuleAbr() const;
    int GetModuleCode() const;
    int GetModuleNoteType() const;
    QString GetModulePath() const;
    QString GetModuleTitle() const;
    bool GetModuleBinary() const;
    TDataBase *GetModuleDatabase() const;
    void SetModuleDatabase(TDataBase *database);
    int GetModuleCount() const { return int(Configuration.size()); }
    // One entry per module: abbreviation + " - " + title.
    QStringList GetModuleTitles() const;

    // The module's database, opened on first use; none (reported when Report)
    // when the module is absent or does not open.
    TDataBase *GetDatabaseForModule(const QString &abbreviation, bool report = true);
    // A module whose files were found damaged (Why names the file and what is
    // wrong): one message says so, its database is no longer given out and
    // the module-left-out event lets the window take its sub-tabs away. Only
    // the first call for a module does anything.
    void LeaveOutModule(const QString &abbreviation, const QString &why);
    bool IsModuleLeftOut(const QString &abbreviation);
    TDataBase *GetDatabaseForSystemXrefs();
    // The first module in catalogue order whose code is in Codes. A missing
    // kind that is not optional is reported once per catalogue: every paint
    // of its window asks again.
    bool FindFirstModule(const QList<int> &codes, QString &abbreviation);
    bool IsDictionary(const QString &abbreviation);
    bool IsSystemMapModule(const QString &abbreviation);
    QString GetMapModuleAbr() const;
    // True when Database is some entry's; otherwise the variable is cleared.
    bool IsValidDatabaseClass(TDataBase *&database) const;

    // Handles: module count x 1000 + index, so a handle from a catalogue of
    // another size is refused.
    int GetDatabaseHandle() const;
    int HandleToIndex(int handle) const;
    TDataBase *DatabaseForHandle(int handle, bool open = true);

    void FreeAndNilDatabase(const QString &abbreviation);
    // Clears every entry that refers to Database (called as a database goes).
    void ForgetDatabase(const TDataBase *database);
    void CloseAllOpenDatabases();
    void Save();

    int BibleIniIndex = -1;
    QStringList BibleIni;
    QString BibleIniPath;
    QList<TConfiguration> Configuration;
    QString FDefaultVersion;
    QString BookmarkPath;
    QStringList ModulesExternal;

private:
    bool AddModuleDirectory(const QString &folder, const QString &name);
    int FindIniLine(const QString &abbreviation) const;
    void SortIni();
    const TConfiguration *CurrentEntry() const;

    QList<int> reportedMissingCodes_;
};

// The catalogue the reader runs with (none before it is made).
TDBConfiguration *Current();

// Called with a module's abbreviation once it has been left out (the main
// window takes its sub-tabs away); none when unset.
void SetModuleLeftOutEvent(std::function<void(const QString &abbreviation)> event);

// One catalogue line's fields (the check mark is field 1).
QStringList SplitIniLine(const QString &line);
QString JoinIniLine(const QStringList &fields);

bool VerifyModulesInConfiguration(const QString &caller, const QStringList &abbreviations);
QString ToStringKyvLiteLog();
QString AddControlDirectorySuffix(const QString &path);
QString DeleteControlDirectory(const QString &path);
bool IsControlDirectory(const QString &path);

// First-start deployment: unpacks the program folder's "Deploy.Dat" into the
// data folder when it differs from the one last deployed ("Deploy.Upd"),
// refreshes a newer message file; true when a message file was found.
bool DeployFilesExecute();
// The same with the package and message file looked for in ResourceFolder.
bool DeployFilesExecute(const QString &resourceFolder);
// Deploys Package into Target. Nothing is written when the package's header
// is not sound (each path must stay inside Target, the sizes must fit the
// file). False when the package was refused or a file could not be written.
bool DeployFiles(const QString &package, const QString &target);
// The "Deploy.Upd" line of Package deployed into Folder.
QString DeployUpdateLine(const QString &folder, const QString &package);
// Deletes "KYVLite.Ini", so that the next catalogue rebuilds it.
void RebuildConfigurationFile();

} // namespace DbConfiguration
