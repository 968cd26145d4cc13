#pragma once
// The hooks of the compiler: what the compile dialog, the tool runner, the
// configuration summary and the module builder call in folders above them.
// Each is set by the owner's installation (apps/kyv/KyvInstall.cpp, the
// shell's, the notes editor's, the text windows').
#include "core/Services.h"

#include <QString>
#include <QStringList>

namespace CompileModule {

// What the dialog and the series reach in other subsystems. The stand-ins
// keep a series safe where no owner installed its routine (the compiler's
// own tests, kyvbench).
struct THooks {
    // Opens a listing in the notes editor for a module (empty: none).
    Services::THook<void(const QString &FileName, const QString &ModuleAbr)> EditFile{"MdiCTL.TB_Edit"};
    Services::THook<void(const QString &ModuleAbr)> LoadUserIgnoreList{"Editrtns.LoadUserIgnoreList"};
    Services::THook<bool(const QString &Name)> IsInstallModule{"Install.IsInstallModule"};
    // The base folder a developer picks for a compiled module, offered from
    // Folders with their Captions; DefaultPath when none is taken.
    Services::THook<QString(const QString &Caption, const QString &ModuleName, const QString &DefaultPath,
                            const QStringList &Captions, const QStringList &Folders)>
        GetRestoreCompilePath;
    Services::THook<bool()> IsShutDownPending{"Common.IsShutDownPending"};
    Services::VoidHook ShutDownProgram{"CommonScreen.ShutDownProgram"};
    // The main window's English grammar check option, read on the first showing.
    Services::THook<bool()> PreferencesEnglishGrammarCheck;
    THooks();
};
THooks &Hooks();

} // namespace CompileModule

namespace ConversionTools {

// What the tools reach in other subsystems.
struct THooks {
    Services::VoidHook AudioBibleForceReloadOfControlFile{"Audio.AudioBibleForceReloadOfControlFile"};
};
THooks &Hooks();

// The developer routines the custom tool reaches, by name; one its owner has
// not installed reports that it is not available.
struct TCustomRoutines {
    Services::THook<bool()> CheckTRParsingsWithTR1995;
    Services::VoidHook AnalyticalNTCheck, AddAccentsToGreekLexicon, VerifyAnalyticalProperSubsetOfGK,
        VerifyBDBStrongsSubsetOfAnalytical, ConvertRADUSpanish, AddStackTraceToSourceProject, Quizzing,
        ProcessSpanishBible, CheckTR1995AndTR, CreateFarsiExpFile, CheckSpanishDictionary, MergeTR1995IGNTLiteralNT,
        FixThayers, CheckServerEx, CheckServer;
    Services::THook<bool(const QString &Title)> IsSpanishConversion;
    Services::THook<void(const QString &ControlFile, const QString &TimingText)> CreateAudioTextControlFile;
    TCustomRoutines();
};
TCustomRoutines &CustomRoutines();

} // namespace ConversionTools

namespace BMCDSum {

// Sets a folder's date from "yyyy/mm/dd hh:nn" (the note tools' routine);
// the stand-in sets the folder's last-write time.
extern Services::THook<bool(const QString &Dir, const QString &DateTime)> SetFileDirectoryDateFromStr;

} // namespace BMCDSum

namespace BuildServices {

// After a build: dictionary and library modules rebuild the system
// dictionary and library (the shell installs the routine; nothing without it).
extern Services::TextHook BuildSystemDictionaryAndLibraryForModule;

} // namespace BuildServices
