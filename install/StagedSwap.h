#pragma once
// Replacing a module, or a set of folders and files, in one step: the new
// set is built in a hidden folder beside its place (same file system, so a
// rename moves it), then it goes in as one set of replacements with a journal
// (SafeSave::TFileSet): every old entry is kept aside and every new one moved
// in. A failed move puts everything back, and a kill at any step is finished
// or undone by the next start. Until Finish the old entries stay aside, so
// that a module that does not load after the swap can be taken out again
// (Undo) and the old one is whole as before.
#include "core/SafeSaveJournal.h"

#include <QList>
#include <QString>
#include <memory>

namespace StagedSwap {

// A new hidden folder in Parent ("." + Name + "-" + Purpose + "-" + the
// process id + "-" + a random number + ".$$$"), with a trailing "/"; empty
// when it cannot be made. The staging folders that killed runs left in
// Parent go first.
QString MakeStagingFolder(const QString &parent, const QString &name, const QString &purpose);
// What killed runs staged in Parent: the sets whose journals lie there are
// finished or undone (SafeSave::RecoverFileSets), then every staging folder
// of MakeStagingFolder whose process no longer runs and that no journal
// names is removed. Called by the next staging in Parent and at start for
// the data and program folders. The count removed.
int RemoveDeadStagingFolders(const QString &parent);
// Copies the tree of Folder into Copy (made): folders are made, files become
// second names of the same files (hard links), or copies with their times
// where the file system has no links. A staged file is therefore never
// written in place: it is removed first and written anew.
bool CloneTree(const QString &folder, const QString &copy);
// Copy becomes a second name of File, or a copy with its time.
bool LinkFile(const QString &file, const QString &copy);
// Removes File or Folder (with everything in it).
bool RemoveEntry(const QString &path);

class TSwap {
public:
    TSwap() = default;
    TSwap(const TSwap &) = delete;
    TSwap &operator=(const TSwap &) = delete;
    // Without Undo, a swap that was made is kept (Finish).
    ~TSwap();

    // New (a file or folder; empty: Live only goes) takes the place of Live
    // (which may be missing).
    void Add(const QString &newEntry, const QString &live);
    bool IsEmpty() const { return entries_.isEmpty(); }
    // Moves the entries in, in order; on a failure everything is as before
    // (the new entries back where they were) and the result is false.
    bool Swap();
    // After Swap: whether any old entry was there (and is kept aside).
    bool ReplacedAny() const;
    // After Swap: the new entries go back where they came from and the old
    // ones return. False when something could not be put back (it stays
    // aside, named in the log).
    bool Undo();
    // After Swap: the old entries are deleted.
    void Finish();

private:
    struct TEntry {
        QString New, Live;
    };
    QList<TEntry> entries_;
    std::unique_ptr<SafeSave::TFileSet> set_;
};

} // namespace StagedSwap
