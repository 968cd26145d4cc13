#pragma once
// The module backup (unit Backups): writes the chosen module, note set,
// client folder, dictionaries, desktops or audio material as a module
// archive (install/BackupArchive.h) into a target folder. A note set may be
// limited to a range of notes and to files changed since a date. The form
// TBackup (install/ui/BackupForm.h) chooses; this unit writes.
//
// A backup never deletes anything from the folders it reads: names that
// backups skip (".Bak", ".zip", "Ignore.Lst"...) are left out and left
// where they are.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

class TBackupArchive;

namespace Backup {

constexpr const char *kNoDate = "2000/01/01";
constexpr const char *kDesktopsLine = "Desktops - Desktops";
// The archive names of the system and the user spelling dictionaries (the
// names the spelling checker knows them by); their list lines are the name,
// " - " and the form's caption for them.
constexpr const char *kSystemDictionariesArchive = "SpellSys";
constexpr const char *kUserDictionariesArchive = "SpellUsr";

// The module the form selects when it opens and whether it looks for the
// folder of its last backup itself (the reminders, the note editor and the
// translation workbench set it).
void SetDefaultBackupModule(const QString &name, bool autoSelect);
QString DefaultBackupModule();
bool AutoSelectFlag();

// The extension is ".Def" (any case).
bool IsDefFile(const QString &fileName);
// The file goes into the backup: not a skipped name, and with a from-date
// other than 2000/01/01 not last written before it.
bool IsFileSelected(const QString &fileName, const QString &name, const QString &fromDate);
// "yyyy/mm/dd" of a day of the calendar.
// A backup folder apart from the program's own folders and the volume of the
// user data folder; otherwise the user is asked (caption Caption). True to go on.
bool IsValidBackupPath(const QString &Folder, const QString &Caption);
bool IsValidDate(const QString &date);

// Note numbers of a commentary for verses First..Last of the Bible (1-based
// over 31102 verses): the Old Testament's verse v is note v + 7957, the New
// Testament's v - 23145. False for a range across the Testaments.
bool NoteRangeOfVerses(int first, int last, int &low, int &high);
// The range text a lexicon or topic backup reads when the user gave none.
QString DefaultRangeText(TNoteType noteType);

// At start: in the folders backups went to (the form's folder history and
// the user data folder), a set of volumes that a kill left halfway through
// taking its names is finished or undone from its journal, and the volumes
// of killed runs not yet in place are removed.
void RecoverInterruptedBackups();
// The same for one folder.
void RecoverBackupFolder(const QString &folder);

// Client folders and their list lines ("$" + folder name + " - " + client)
// of the bookkeeping folder and the user data folder.
void GetAccountClients(QStringList &paths, QStringList &clients);

// One backup run into a target folder.
class TBackupRun {
public:
    explicit TBackupRun(const QString &targetFolder);
    const QString &TargetFolder() const { return nts_path; }

    // Writes the catalogue module Name: a note set in note range Low..High,
    // a compiled module as a whole folder. False after a report.
    bool ArchiveNoteSet(TNoteType noteType, TNotePtr notePtr, int low, int high);
    // A whole folder: a catalogue module, the dictionaries, the desktops or
    // the audio material (NoteName names which).
    bool BackUpVsn(const QString &noteName);
    // A client line "$folder - name".
    bool BackupAccount(const QString &line, const QStringList &paths, const QStringList &clients);
    // A line of the form's list that is a module: its range text checked and
    // turned into notes, then written.
    bool BackupModule(const QString &abbr, QString &rangeText);

    QString FromDate = QString::fromLatin1(kNoDate);
    bool BackupTextSubdirectories = false;
    QString ArchiveTitle;
    TBackupCompression Compression = bcInternet;
    bool CancelFlg = false;
    // What the last run wrote (archive volumes) or why it failed.
    QStringList Volumes;
    QString Error;

private:
    bool ArchiveBackupTextSubdirectories(const QString &noteFolder, TBackupArchive &writer, TNoteType noteType);
    bool WriteFolder(const QString &folder, const QString &arcName, bool skipCtl, bool skipMp3);
    bool Finish(TBackupArchive &writer);

    QString nts_path;
};

} // namespace Backup
