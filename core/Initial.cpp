#include "core/Initial.h"

#include "core/IOLibRecordFiles.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/Paths.h"
#include "core/Services.h"
#include "core/StrngLst.h"
#include "core/Strtstat.h"
#include "core/Tools.h"
#include "core/UniCode.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "core/multinst.h"

#include <QCoreApplication>

namespace Initial {

QString ValidHotKeys;

namespace {

QString applicationTitle;

// Runs one of this folder's own initialisers under its unit name, so the
// recorded order shows it beside the hooks.
template <typename F>
void Step(const char *name, F &&routine)
{
    Services::RecordCall(name);
    routine();
}

} // namespace

QString ApplicationTitle() { return applicationTitle; }

void SetApplicationTitle(const QString &Title)
{
    applicationTitle = Title;
    Services::Application.SetTitle(Title);
}

void SetValidHotKeys()
{
    // The character table counts "#" and "&" as capitals, but a hot key is a
    // letter, and "&" marks the hot key in a caption: only letters qualify.
    ValidHotKeys = QStringLiteral("0123456789") +
                   UniCode::CharactersOfClass(UniCode::ctUpper, 32, 65280, [](QChar c) { return c.isLetter(); });
}

void InitialKyvRandom()
{
    using namespace Services;
    DpiAwaru.InitializationDpiAware();
    TextWindows.InitializationAudio();
    LanguageData.InitializationCCat();
    Install.InitializationDirBkup();
    DLLNotes.InitializationDLLNotes();
    NotesEditor.InitializationEditRtns();
    TextWindows.InitializationFloat();
    TextWindows.InitializationFloatExt();
    HebrewVerseMapping.InitializationHebrewVerseMapping();
    Shell.InitializationConfigur();
    Translation.InitializationLanguageTranslationTool();
    LanguageData.InitializationMoveParsings();
    Step("Msgs.InitializationMsgs", ::Msgs::InitializationMsgs);
    TextWindows.InitializationMwpControl();
    Step("Paths.InitializationPaths", ::Paths::InitializationPaths);
    Shell.InitializationResource();
    RyMenus.InitializationRYMenus();
    NotesEditor.InitializationSpell();
    Step("Strtstat.InitializationStrtStat", ::Strtstat::InitializationStrtStat);
    Step("Tools.InitializationTools", ::Tools::InitializationTools);
    Utils.InitializationUtils();
    Step("WinSys.InitializationWinSys", WinSys::InitializationWinSys);
}

void FinalizationKyvRandom()
{
    using namespace Services;
    TextWindows.FinalizationAudio();
    Common.FinalizationCommon();
    Shell.FinalizationCSvr();
    Step("debug.FinalizationDebug", debug::FinalizationDebug);
    Install.FinalizationDirBkup();
    DLLNotes.FinalizationDLLNotes();
    NotesEditor.FinalizationEditRtns();
    TextWindows.FinalizationFloat();
    TextWindows.FinalizationFloatExt();
    LanguageData.FinalizationMoveParsings();
    TextWindows.FinalizationMwpControl();
    Step("Paths.FinalizationPaths", ::Paths::FinalizationPaths);
    RyMenus.FinalizationRYMenus();
    NotesEditor.FinalizationSpell();
    Step("Tools.FinalizationTools", ::Tools::FinalizationTools);
    Utils.FinalizationUtils();
    Step("WinSys.FinalizationWinSys", WinSys::FinalizationWinSys);
}

bool InitialKYV()
{
    using namespace Services;
    DLLCalls.ElapsedTime();                                              // 1
    SetApplicationTitle(QStringLiteral("Valdrune"));                     // 2
    Application.Initialize();
    Step("StrngLst.InitialStrngLst", ::StrngLst::InitialStrngLst);       // 3
    Step("UniCode.InitialUnicodeTranslationTables", ::UniCode::InitialUnicodeTranslationTables); // 4
    Step("Initial.InitialKyvRandom", InitialKyvRandom);                  // 5
    Step("Initial.SetValidHotKeys", SetValidHotKeys);                    // 6
    Step("WinSys.InitialWinSys", ::WinSys::InitialWinSys);               // 7
    Step("KyvTypes.InitialKYVTypes", KyvTypes::InitialKYVTypes);         // 8
    Step("KyvTypes.SetDefaultFonts", [] { KyvTypes::SetDefaultFonts(uint32_t(-1)); }); // 9
    BibleDat.InitialBibleDat();                                          // 10
    Step("IOLib.InitialIOLib", ::IOLib::InitialIOLib);                   // 11
    BibleFil.InitialBibleCtl();                                          // 12
    Step("KyvTypes.SetSystemPrivileges", KyvTypes::SetSystemPrivileges); // 13
    Step("debug.InitializationDebug", debug::InitializationDebug);       // 14
    Shell.LoadUserConfiguration();                                       // 15
    Shell.InitializationCSvr();                                          // 16
    if (!KyvTypes::CDPath.isEmpty() && !Install.CheckPrerequisites(KyvTypes::CDPath, false)) // 17
        return false;
    Common.InitializationCommon();                                       // 18
    Install.InitialWine(QStringLiteral("InitialKYV"));                   // 19
    ShellLnk.InitialShellLnk();                                          // 20
    TextWindows.InitialClpBrd();                                         // 21
    Shell.InitialStartUp();                                              // 22
    DLLInit.InitialDLLInit();                                            // 23
    DLLNotes.InitialDLLNotes();                                          // 24
    DLLCrypt.InitialRandom();                                            // 25
    Step("KeyRtns.InitialKeyRtns", ::KeyRtns::InitialKeyRtns);           // 26
    Compile.InitialCompileModule();                                      // 27
    Install.InitialDirectoryBackup();                                    // 28
    TextWindows.InitialPopRtns();                                        // 29
    TextWindows.InitialMwpCntrl();                                       // 30
    Shell.InitialDictLib();                                              // 31
    SearchWindows.InitialGrkHeb();                                       // 32
    Shell.InitialJaws(false);                                            // 33
    TextWindows.InitialRichBox();                                        // 34
    Shell.InitialIcons();                                                // 35
    SearchWindows.InitialAnalyticalSymbols();                            // 36
    Shell.SaveUserConfiguration();                                       // 37
    Shell.LoadUserConfiguration();                                       // 38
    if (Install.DoSetup()) {                                             // 39
        WinSys::StartupLog(QStringLiteral("Phase 1 Initialisation Completed"));
        return false;
    }
    TextWindows.InitialAudio(false, QStringLiteral("Initial.InitialKYV")); // 40
    return true;
}

int ProgramEntry(const std::function<void()> &CreateMainForm)
{
    Strtstat::ProgressFormBegin(cpProgramInitialisation);
    Strtstat::ProgressFormStatus(QStringLiteral("Program Unit Initialization Phase"));
    if (!InitialKYV())
        return 0;
    if (multinst::InitialMultInst()) {
        multinst::FinalizeMultInst();
        return 0;
    }
    SetApplicationTitle(QStringLiteral("Valdrune Unicode"));
    Services::Application.MainFormOnTaskBar();
    CreateMainForm();
    Strtstat::ProgressFormStatus(QStringLiteral("Program Configuration and Verification Phase"));
    const int code = QCoreApplication::exec();
    multinst::FinalizeMultInst();
    return code;
}

} // namespace Initial
