#pragma once
// The hooks of the engine: what the module engine calls in folders above it
// (the compiler's owner table and version maker, the main window's reference
// formats and tab list, the notes unit's spelling list), and the few seams
// its tests need (the clocks, the builder of compiled notes, the version
// record's reporting). Each is set by its owner's installation.
#include "core/KyvTypes.h"
#include "core/ModuleCodes.h"
#include "core/Services.h"

#include <QDateTime>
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
// routines as the stand-ins. Test seams: a test puts its own double in with
// Set() to read what a record reports or to make a legacy load fail.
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

} // namespace BibleDatServices

namespace DLLCalls {

// The clock ElapsedTime reads. A test seam: a test puts its own clock here
// and steps time by exact amounts; InstallServiceHooks sets it
// to SystemTickCount. Until then it reads 0.
struct THooks {
    Services::THook<qint64()> TickCount{"DLLCalls.TickCount"};
};
THooks &Hooks();
void ResetHooks();

} // namespace DLLCalls

namespace NonStdBl {

// The compiler sits above the engine; it sets this in
// BMMkVr::InstallEngineHooks.
struct THooks {
    // The compiler's definition parser: Lines into Version; Errors receives
    // what it reports. Without it no module can be built.
    Services::THook<bool(QStringList &lines, TDBControl &version, QStringList &errors)> MakeVersion{
        "BMMkVr.MakeVersion"};
};
THooks &Hooks();
void ResetHooks();

} // namespace NonStdBl

namespace Legacy {

// The compiler sits above the engine; it sets this in
// BMMkVr::InstallEngineHooks. The stand-in answers an empty name.
struct THooks {
    // The display name of a module owner (the compiler's owner table).
    Services::THook<QString(int ownerIndex)> OwnerName{"BMMkVr.ModuleOwners"};
};
THooks &Hooks();
void ResetHooks();

} // namespace Legacy

namespace Common {

// What the wrappers read of the main window, which sits above the engine:
// the shell's installation sets the two reference formats (the user's
// choices in Customise and the desktop), the text windows' installation the
// tab list. The stand-ins answer as a program without a main window would.
struct TModuleQueryHooks {
    // The reference format of window titles and verse headings.
    Services::THook<TFormatType()> MenuBookNames{"TMdiForm.MenuBookNames", [] { return fmXref; }};
    // The reference format of note titles and captions.
    Services::THook<TFormatType()> MenuCaptions{"TMdiForm.MenuCaptions", [] { return fmXref; }};
    // The modules shown as tabs; read it through WindowTabModules().
    Services::THook<QStringList *()> WindowTabModules{"TMdiForm.WindowTabModules", [] {
        static QStringList tabs;
        return &tabs;
    }};
};
TModuleQueryHooks &ModuleQueryHooks();
void ResetModuleQueryHooks();

} // namespace Common

namespace DLLNotes {

// The marked-up text of entry Record of the current module (a compiled
// note: raw, no reference prefix), with lines separated by U+001F or "||";
// false when it cannot be built, empty when the entry has no words.
bool BuildFromWordCodes(TNoteType noteType, TNotePtr notePtr, int record, QString &text);

// Two test seams: the clock of new time stamps (a test gives fixed
// stamps) and the builder of compiled notes (a test gives note texts a small
// module cannot hold). InstallServiceHooks sets them to
// QDateTime::currentDateTime and BuildFromWordCodes; a process that does not
// install them (a test, a benchmark) runs the same routines.
struct THooks {
    Services::THook<QDateTime()> Now{"DLLNotes.Now", [] { return QDateTime::currentDateTime(); }};
    // The current module is the note's module when it is called.
    Services::THook<bool(TNoteType noteType, TNotePtr notePtr, int record, QString &text)> BuildCompiledNote{
        "DLLNotes.BuildCompiledNote", &BuildFromWordCodes};
};
THooks &Hooks();
void ResetHooks();

} // namespace DLLNotes

namespace DLLVTxt {

// What the builder needs of a unit above the engine.
struct THooks {
    // The American spellings list (a "Replace.Lst" of the system spelling
    // folder), or null when none is loaded. The notes unit sits above the
    // engine; it installs this with its spelling services.
    Services::THook<const TReplaceList *()> ReplaceListUS{"Spell.ReplaceListUS"};
};
THooks &Hooks();
void ResetHooks();

} // namespace DLLVTxt
