#pragma once
// The crash-point harness: an operation that changes several files runs in a
// child process, which is killed (SIGKILL, as kill -9) at its N-th step: a
// rename, link, unlink, rmdir or remove, counted at the C library's boundary
// whatever API makes it (the program's file layer, QFile, QDir, the C++
// library: CrashPointsLibc.h), the cut of a file with bytes in it where it
// lies (killed just after the cut), or a write call of the file layer
// (platform/FileFaults.h). Then the program
// starts as it does after a kill (StartAsTheProgram), the case may do what
// the user does next (Recover), and the case checks that every target is
// wholly old or wholly new and that nothing the operation made beside its
// targets is left. N goes from 1 up to the operation's last step (the first
// run that ends by itself).
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace KyvTest {

struct TCrashCase {
    QString Name;
    // In this process, before every run: the old state on disk.
    std::function<void()> Prepare;
    // In the child: the operation (it may throw; the child ends either way).
    std::function<void()> Run;
    // In this process, after the child ended and the program's start
    // (StartAsTheProgram) has run: what the user does next before the files
    // are looked at (open the folder in the program, run the operation
    // again); empty: nothing, the files are checked as the start left them.
    std::function<void()> Recover;
    // In this process, after recovery. Killed: the child died at step N
    // (false: it ran to its end). Assertions go through gtest.
    std::function<void(int step, bool killed)> Check;
};

struct TCrashResult {
    int Steps = 0;          // counted calls of a whole run
    bool Finished = false;  // a run ended by itself within the limit
};

// Runs the case once for every step (at most Limit runs).
TCrashResult RunAtEveryCrashPoint(const TCrashCase &crashCase, int limit = 5000);

// The program's start after a kill, over the data folders this process has
// set (KyvTypes::UDPath, SDPath, HDPath), in a process of its own as a new
// run of kyv is: the installation of the program's services (what kyv's
// main installs), then the start-up steps that look at the data folders, in
// the order kyv's start runs them: the catalogue read from the user data
// folder (the interrupted saves of the catalogue, then the folders of every
// module and note set it names), the user settings (the user data folder's
// file sets), the installer's step (interrupted restores, staging folders,
// the leftovers of other operations). Nothing of this process changes; a
// start that does not end is a failure of the calling test.
void StartAsTheProgram();

// A name that an interrupted operation may leave: a temporary file or kept
// copy ("<name>-<pid>-<n>.$$$", hidden or not) or a journal (".Jnl").
bool IsCrashLeftover(const QString &path);

// What a row compares: every file and folder under a folder (hidden ones
// too) by its relative path, each file with its bytes, a folder as "<folder>".
using TFolderSnapshot = QMap<QString, QByteArray>;
TFolderSnapshot SnapshotOf(const QString &folder);
// Makes Folder hold exactly Snapshot again.
void PutBack(const QString &folder, const TFolderSnapshot &snapshot);
// The names in Snapshot that an interrupted operation may leave.
QStringList CrashLeftovers(const TFolderSnapshot &snapshot);
// After the start: nothing an interrupted operation left, and the folder
// wholly old or wholly new; new when the run ended by itself.
void ExpectOldOrNew(const TFolderSnapshot &now, const TFolderSnapshot &before, const TFolderSnapshot &after,
                    bool killed);

// In a child process: ends it at the N-th counted call (see above). 0:
// counts only.
void KillAtStep(int n);
// The calls counted so far in this process since KillAtStep.
int CountedSteps();

} // namespace KyvTest
