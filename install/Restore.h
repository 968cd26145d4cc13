#pragma once
// Restore and installation from module archives (unit Restore): where each
// archived file goes, when it replaces what is there, and how the module is
// registered afterwards. The form TRestr (install/ui/RestoreForm.h) and the
// automatic installation (install/AutoLoad.h) drive this class.
//
// A restore is all or nothing. The module is built beside its place, in a
// hidden staging folder: a compiled module's folder from the archive alone
// (files equal to the ones in place are taken over as second names of them),
// other folders (note folders, the audio material, a client's folder) as a
// copy of the folder in place with every archived file that needs writing
// expanded into it. Only when the whole set has been read
// with good CRCs, the user has agreed (once for the archive) to replace the
// files that are newer than the archive's, and a module's version record
// loads from the copy, are the folders swapped in, each in one rename; a
// module that then does not register is swapped out again. A damaged or
// refused archive is reported with its name and volume, the staging folder
// is removed, and the old module and the catalogue are as they were. Files
// outside a module's folder (the shared module list, desktops, the user's
// dictionaries) are swapped in with the module, file by file.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

#include <memory>

class TRestoreArchive;
namespace StagedSwap {
class TSwap;
}

namespace Restore {

// The target differs from the archived file: missing, another length, or
// another (swapped DOS) date-time.
bool IsRestoreRequired(const QString &fileName, qint64 size, quint32 dateTime);
// "g03000", "h03000", "t03000" or "v03000" (any case).
bool IsControlFileName(const QString &name);
// Notes per note folder for a restored note set (TPC: the installed
// module's span; uninstalled, 1000 for archive files "4tp...", else 3000).
int NoteSpan(TNoteType noteType, const QString &archiveFileName);
// NotePath + the note folder of FileName's number + FileName.
QString ArcPath(const QString &notePath, const QString &name, int span, const QString &fileName, TNoteType noteType);
// The archive files of a folder listing that the restore form offers: first
// volumes (".801", ".101") of archives that are not catalogue control
// entries; outside developer mode not the program's own install archives.
QStringList FilePurge(const QStringList &fileNames, bool developerMode);
// Asks before restoring from a folder with a second download of an archive
// (a name holding ")."); true to go on.
bool IsValidRestorePath(const QString &path, const QString &caption);
// Path with its folders found whatever their case on disk; parts that do
// not exist yet keep their spelling.
QString ResolveTarget(const QString &path);
// The folder to install shared modules into: the shared data folder when it
// is writable, else the user data folder (logged).
QString SharedTargetFolder();

// The archive the restore form selects when it lists a folder (the
// translation tools name theirs before they open the form) and whether the
// form may look for archives on its own.
void SetDefaultRestoreModule(const QString &name, bool autoSelect);
QString DefaultRestoreModule();
bool AutoSelectFlag();
void SetAutoSelectFlag(bool autoSelect);
// Offers each of Folders that exists and can be written, in order, with a
// yes/no question (Caption + " " + ModuleName + " to: " + folder, under
// Caption + " (" + its caption + ")"); the first folder answered Yes (with
// a trailing "/"), else DefaultPath.
QString GetRestoreCompilePath(const QString &caption, const QString &moduleName, const QString &defaultPath,
                              const QStringList &captions, const QStringList &folders);
// A restored note-set control file in the present form ("key=value" lines)
// is written again in the program's text form in the first note folder
// (the folder number's last digit 0); one in an older form stays as it is.
// Returns the control file's path afterwards.
QString ConvertRestoredControlFile(const QString &path);
// In developer mode, deletes the debug-folder copies an earlier restore of
// archive ArchiveName kept of both sides of a replace question; returns how
// many went. Nothing outside developer mode or without a debug folder.
int DeleteDebugCopies(const QString &archiveName);

} // namespace Restore

class TRestore {
public:
    TRestore();
    ~TRestore();
    TRestore(const TRestore &) = delete;
    TRestore &operator=(const TRestore &) = delete;

    // Restores archive File (its first volume) under NotePath (the shared
    // data folder by default) and registers it; false after a report.
    bool ArcRestore(const QString &file);
    // Installs source folder + ArchiveName + ".101" (else ".801") into
    // RestorePath without asking; registers the module unless
    // InProgramSetup. Refuses "Latin", companion-reader and handheld archives.
    bool FormInstall(const QString &sourceFolder, const QString &archiveName, const QString &restorePath,
                     bool inProgramSetup);
    // Registers the restored module (NotePath + the archive's name); false
    // (LastError set) when a compiled module does not register.
    bool ArcUpdate();
    // After a module that did not register was taken out again and no old
    // module was there: a catalogue entry of its name that is not in use goes.
    void ForgetFailedModule();

    QString NotePath;
    bool CancelFlg = false;
    bool SetupInstallFlg = false;
    bool DoNotBuildDictionaryAndLibrary = false;
    bool NoteHighLightFlg = false;
    bool CloseError = false;
    TNoteType NoteType = ntUndefined;
    // The last failure's text (archive, volume and cause).
    QString LastError;
    // Every target that was replaced or created, in order.
    QStringList Restored;
    // An account archive was restored (its client folder under the user data folder).
    bool AccountingFlg = false;
    // The audio material was restored.
    bool AudioRestoreFlg = false;

private:
    struct TPending;
    struct TUnit {
        QString Live;   // the module's folder (or note folder), trailing "/"
        QString Staged; // its copy in the staging folder
    };
    enum class TPlacement { NoteSet, Folder, Install };
    bool ArcLoad(bool accounting);
    bool ReadAndCommit(TRestoreArchive &reader, TPlacement placement, int span, const QString &folder);
    QString InstallTarget(const QString &name) const;
    bool Commit(QList<TPending> &pending);
    void Discard(QList<TPending> &pending, const QStringList &madeFolders);
    // The folder swapped in whole that holds Target (trailing "/"); empty for
    // a file swapped in alone.
    QString UnitFolderOf(const QString &target, TPlacement placement, const QString &folder) const;
    // Target's place in the staged copy of Unit (made on first use).
    QString StagedPath(const QString &target, const QString &unit, QStringList &made);
    QString StagedOf(const QString &live) const;
    bool AskReplaceNewer(const QList<TPending> &pending, const QList<int> &newer);
    bool IsRegisteredArchive() const;
    // Ends the staging: the swapped module stays (Keep) or is swapped out again.
    void EndStaging(bool keep);
    // Takes out a module that did not register and reports it; false.
    bool RefuseUnregisteredModule();
    bool MakeFoldersFor(const QString &target, QStringList &made);
    void ErrorRoutine(int id, const QString &text);
    bool IsRefusedArchive(const QString &name) const;
    bool ArcRestoreAccounting(const QString &title);
    QString DeveloperCompilePath() const;
    void KeepDebugCopies(const QString &existing, const QString &temp) const;

    QString Arc_Name;
    QString File_name;
    QString file_path;
    QString controlFolder_;
    // The module folder whose version record has to load; empty for
    // archives that are no compiled module.
    QString moduleFolder_;
    QList<TUnit> units_;
    QStringList stagingFolders_;
    std::unique_ptr<StagedSwap::TSwap> swap_;
};
