#pragma once
// The installer's hooks: what its QtCore units call in the installer's forms
// and the main window above them (the set-up dialogs, the backup form, the
// device copy form's topic list and resource line, a screen reader's
// overrides), and the few test seams of the restore, the directory backup's
// executor, the device copy and set-up. Everything the installer's library
// or one below it provides is called by name.
#include "core/Services.h"

#include <QString>
#include <QStringList>

namespace DirBkup {
struct TForegroundView;
} // namespace DirBkup

namespace Services {

struct TRestoreQueries {
    // Registers the compiled module restored into Folder under the archive's
    // Name (its version record fills the entry); Build asks for the system
    // dictionary and library to be rebuilt. A test seam: the restore and
    // auto-load tests make a registration fail, which no sound archive does.
    THook<bool(const QString &Name, const QString &Folder, bool Build)> UpDateConfiguration;
    // Saves the shared data folder's name. A test seam: the restore tests
    // keep the shared folder to the modules they restore.
    VoidHook ReconfigureSharedPath{"Install.ReconfigureSharedPath"};
    // Moves a screen reader's icon-folder overrides after the program
    // folder's own modules were installed (no screen reader here).
    TextHook MoveScreenReaderOverrides{"Jaws.MoveIconFolderOverrides"};

    TRestoreQueries();
};
extern TRestoreQueries RestoreQueries;

} // namespace Services

namespace DirBkup {

// The executor as the directory backup's form reaches it: a run on the
// background thread (true when started) and a run in the form. Test seams:
// the form's tests play a run (its results, or no executor at all) without
// copying; the executor's own runs are tested through DirExec. The stand-ins
// say it is not available and keep the batch.
struct THooks {
    Services::THook<bool(const QString &Batch, const QString &Target, int ItemIndex)> DoCopyCreate;
    Services::THook<bool(const QString &Batch, const QString &Target, int ItemIndex, const TForegroundView &View)>
        CmdExecForeground;
    THooks();
};
THooks &Hooks();

} // namespace DirBkup

namespace PDASync {

// What the device copy asks of the device copy form and the shell.
struct TDeviceQueries {
    // The abbreviations of the configured topic modules (the system
    // dictionary's sources).
    Services::THook<QStringList()> ConfiguredTopicModules;
    // Builds the device dictionary and library from those modules
    // (PDASync::InstallServiceHooks sets the shell's builder). A test seam:
    // the transfer tests and the bench stage the build without compiling a
    // dictionary.
    Services::THook<void(const QStringList &TopicModules)> BuildSystemDictionaryAndLibraryPDA;
    // The form's resource line inserted into the library's first note file.
    Services::THook<QString()> LibraryResourceLine;
    TDeviceQueries();
};
extern TDeviceQueries DeviceQueries;

} // namespace PDASync

namespace SetUp {

// The steps the driver leaves to forms and to the system; the widget layer
// and tests fill them.
struct TSetUpHooks {
    // The folder form and the copy form, shown modally; each clears the
    // success flag when the user leaves set-up or a step fails.
    Services::VoidHook ShowSetupDirectory;
    Services::VoidHook ShowSetUpFileCopy;
    // The language chooser: shown only when more than one language is
    // offered. The stand-in applies the only choice unseen.
    Services::VoidHook ChooseLanguage;
    // Runs SetUpRtn on the host form and returns once the form closed. The
    // stand-in runs it without a form.
    Services::VoidHook RunHostForm;
    // The orderly shut-down sequence. A test seam: the set-up tests count
    // the shut-down instead of ending the test program.
    Services::VoidHook Shutdown;
    TSetUpHooks();
};
TSetUpHooks &Hooks();

} // namespace SetUp

namespace UserBackup {

struct THooks {
    // Opens the backup form modally for the default backup module and returns
    // when it closed (Tools > Backup).
    Services::VoidHook OpenBackupForm{"UserBackup.OpenBackupForm"};
};
THooks &Hooks();

} // namespace UserBackup
