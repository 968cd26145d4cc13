#pragma once
// What the version record needs from the rest of the program, gathered in one
// place: reporting, the start-up log, the list of unsupported module folders,
// library categories, the legacy loader and the engine's current module.
// Each is a named hook, so the record can be read and written by the compiler
// and the tests without the whole engine, and the hook registry sees them.
#include "core/ModuleCodes.h"
#include "core/Services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDBControl;

namespace BibleDatServices {

// The program's routines behind the hooks below.
void ReportContinue(const QString &text);
void LogLine(const QString &text);
void AddUnsupported(const QString &text);
bool IsMessageFileCategory(int category);
bool LoadOldFormat(TDBControl &control, const QString &folder);
void SaveToDebugFolder(const QString &name, const QStringList &lines);
void ReportMessage(int messageId, const QString &argument);

// The routines the record reports and reads through. The engine's own
// installation (InstallHooks, from DLLCalls::InstallServiceHooks) sets each
// to the program's routine; a compiler run, a fuzz target and the tests of
// other folders read records without that installation and get the same
// routines as the stand-ins, and a test puts its own double in with Set().
struct THooks {
    // An error the user is told about while the program continues.
    Services::THook<void(const QString &)> SignalContinue{"BibleDat.SignalContinue", &ReportContinue};
    // One line of the start-up log.
    Services::THook<void(const QString &)> StartupLog{"BibleDat.StartupLog", &LogLine};
    // Appends one entry (" " + folder + reason) to the program's list of
    // unsupported module folders, shown once after start-up.
    Services::THook<void(const QString &)> AddUnsupportedModule{"BibleDat.AddUnsupportedModule", &AddUnsupported};
    // True when N is a library category of the message file.
    Services::THook<bool(int)> IsValidCategory{"BibleDat.IsValidCategory", &IsMessageFileCategory};
    // Fills the record from an old-format module folder; false when it is none.
    Services::THook<bool(TDBControl &, const QString &)> LoadLegacyVersion{"BibleDat.LoadLegacyVersion",
                                                                           &LoadOldFormat};
    // Writes a diagnostic list into the developer's debug folder.
    Services::THook<void(const QString &, const QStringList &)> SaveDebugList{"BibleDat.SaveDebugList",
                                                                              &SaveToDebugFolder};
    // A numbered error message of the message file (Msgs::TMessageId) with its argument.
    Services::THook<void(int messageId, const QString &argument)> ErrMsgRtn{"BibleDat.ErrMsgRtn", &ReportMessage};
    // The version record of the engine's current module; nullptr when none
    // (the stand-in: no engine). Read it through CurrentVersion().
    Services::THook<const TDBControl *()> CurrentVersion{"BibleDat.CurrentVersion"};
};

// The hooks in force; ResetHooks puts every one back to its stand-in.
THooks &Hooks();
void ResetHooks();
// Sets the hooks to the program's routines and the current record to the
// engine's current module.
void InstallHooks();

// The version record the catalogue registers from: the one a
// TCurrentVersionScope names while it lives, else the engine's current
// module's (Hooks().CurrentVersion).
const TDBControl *CurrentVersion();

// While one lives, Version is the current record for CurrentVersion(): a
// record loaded or being built is registered as if it were the engine's
// current module. Scopes nest; the previous one comes back at the end.
class TCurrentVersionScope {
public:
    explicit TCurrentVersionScope(const TDBControl *version);
    ~TCurrentVersionScope();
    TCurrentVersionScope(const TCurrentVersionScope &) = delete;
    TCurrentVersionScope &operator=(const TCurrentVersionScope &) = delete;

private:
    const TCurrentVersionScope *previous_;
    const TDBControl *version_;
    friend const TDBControl *CurrentVersion();
};

// The file Name inside Folder (ending in a separator), matched without regard
// to case when the exact spelling is absent; Folder + Name when none exists.
QString ResolveFileName(const QString &folder, const QString &name);

// The catalogue's date rule for a compiled module folder: its newest data
// file's date "yyyy/mm/dd", then ",Errors=" + Errors when above 10 and ",User".
QString ModuleDateOfFolder(const QString &path, int errors, bool userCompiled);

// Writes Bytes to a temporary file beside FileName and renames it over FileName.
bool SaveFileAtomically(const QString &fileName, const QByteArray &bytes);

} // namespace BibleDatServices
