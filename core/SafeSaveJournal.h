#pragma once
// Replacing several files and folders so that a kill at any step leaves the
// set all old or all new once the next run has looked at it.
//
// The new entries are made beside their targets first (same file system, so
// that a rename moves them). Commit then writes a journal beside the targets
// (what each target becomes and where its old copy is kept) and flushes it,
// appends the commit mark and flushes again, and only then swaps: the old
// target is kept (a file as a second name of itself, so that the target never
// goes missing; a folder moved aside, or for a new folder, where the file
// system allows it, exchanged with the old one in one step and the old one
// then moved aside), the new entry renamed over it. Finish
// removes the kept copies (or moves them to the names the caller keeps, such
// as a note file's undo copy) and, last, the journal.
//
// A journal left behind by a run that no longer runs is read by the next
// open of its folder and at every start (RecoverFileSets): without its commit
// mark, or with the mark of a run that gave up (Undo, a failed swap), every
// old copy is put back and the new entries removed; with it, the swaps are
// finished. Either way nothing of the set is left beside it.
#include <QList>
#include <QString>
#include <QStringList>

namespace SafeSave {

class TFileSet {
public:
    // The journal goes into JournalFolder; empty: the folder of the first
    // target. Recovery looks for it there, so it is a folder whose opening
    // recovers (the module's, the user data folder).
    explicit TFileSet(const QString &journalFolder = QString());
    TFileSet(const TFileSet &) = delete;
    TFileSet &operator=(const TFileSet &) = delete;
    // A set committed and neither finished nor undone is finished (a set
    // with an entry of AddAside: undone).
    ~TFileSet();

    // NewEntry (a file or a folder, already whole on the disk; empty: Target
    // only goes) takes the place of Target (which may be missing). KeepAs:
    // where the old Target stays once the set is finished; empty: it goes.
    void Add(const QString &newEntry, const QString &target, const QString &keepAs = QString());
    // The same for an entry that is not the set's own (a file the user keeps,
    // such as an undo copy): a set that is undone leaves it where it was,
    // where Add's entries, made for the set, are removed.
    void AddExisting(const QString &entry, const QString &target);
    // Target kept aside only while this run lasts: Commit moves it to a name
    // of its own beside it (Target + kAsideSuffix + "-<pid>-<n>": no
    // temporary file's name, so that no sweep takes it for one), and the run
    // may then put a file of its own at Target. A set with such an entry is
    // never finished: Undo, the destructor and the recovery of a run that
    // died all put the kept file back over whatever the run put there.
    void AddAside(const QString &target);
    bool IsEmpty() const { return entries_.isEmpty(); }

    // Every new file on the disk (synced, so that the commit mark never
    // reaches the disk before the bytes it commits), journal, commit mark,
    // swaps. A new file that replaces a file takes the old one's permissions.
    // False when a new file cannot be synced, the journal cannot be written
    // or a swap fails: every target is then as before, and a new entry is
    // either gone or back under its own name (the caller removes it).
    bool Commit();
    // After Commit: whether any target had an old entry (now kept).
    bool ReplacedAny() const;
    // After Commit: the old entries are removed (or moved to their KeepAs
    // names) and the journal goes. False when something could not be removed:
    // the journal then stays, and the next recovery finishes.
    bool Finish();
    // After Commit, before Finish: the old entries return and the new ones go
    // back under their own names. False when something could not be put back
    // (the journal stays for the next recovery).
    bool Undo();
    // Commit, then Finish.
    bool CommitAndFinish() { return Commit() && Finish(); }

    // The journal's name while the set is committed (for tests).
    QString JournalPath() const { return journal_; }

    struct TEntry {
        QString New, Target, Kept, KeepAs;
        bool HadTarget = false;
        bool OwnNew = true;
        // A new folder that replaces a folder: its identity on the disk
        // ("device:inode"). The two trade places in one step where the file
        // system allows it; until the old one is moved aside it lies under
        // the new one's name, and the target's identity tells recovery that
        // the exchange was made. Empty: the swap takes two renames.
        QByteArray NewId;
    };

private:
    bool WriteJournal();
    bool AppendMark(const char *mark);
    QString journalFolder_;
    QString journal_;
    QList<TEntry> entries_;
    bool committed_ = false;
    bool asideOnly_ = false;
};

// Tests: false makes folder swaps take the two renames that file systems
// without an exchange need (true by default).
void SetFolderExchange(bool allowed);

// Finishes or undoes every set whose journal lies in Folder and whose run has
// ended. The count of sets.
int RecoverFileSets(const QString &folder);
// The files and folders that the journals in Folder name (a sweep leaves them
// alone).
QStringList NamedByJournals(const QString &folder);
// The suffix of journal files (their names start with a dot).
inline const QString kJournalSuffix = QStringLiteral(".Jnl");
// What follows a target's name when AddAside keeps it aside.
inline const QString kAsideSuffix = QStringLiteral(".Kept");

// Whether the process Pid, started at Start (its start time in clock ticks
// after boot, 0: unknown), still runs (a process id the system gave anew to
// another program after a restart does not count, nor a killed process its
// parent has not reaped yet).
bool ProcessRuns(qint64 pid, quint64 start = 0);
// The start time of this process, as ProcessRuns takes it.
quint64 OwnStartTime();

} // namespace SafeSave
