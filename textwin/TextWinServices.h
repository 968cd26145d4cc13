#pragma once
// What the text box and its document builder use of the core services, the
// module engine, the configuration and the main window, gathered in one
// place as named hooks. Options come from KyvTypes::Opt.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/DLLCalls.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// Colour from its red, green and blue parts (red in the low byte).
constexpr TColor RGBColour(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// ---- Services --------------------------------------------------------------

namespace TextWin {

// Each service is a named hook of the program's registry (core/Services.h),
// so the hook dump and the wiring tests see them as they see every other
// hook. The stand-ins are what a fresh text box needs without a program
// around it: the reports go to the real error routines, the module
// questions answer as for an English module without a catalogue, the
// switches are off. TextWin::InstallServices installs the catalogue's and the
// configuration's routines; the shell installs what the main window holds.

// The reporting and font routines the program runs: the hooks' defaults,
// installed by name so that the installation says which routine each runs.
void ReportSignalContinue(const QString &text);
void ReportDebugMsg(const QString &text);
void ReportMessageBox(const QString &text, const QString &caption);
void ReportNamedMessage(const QString &name, const QString &arg);
QString CatalogueFontName(int versionPtr);
int CatalogueFontId(int versionPtr);

struct TServices {
    // User configuration and main window switches, read when used, so a
    // change in Customise or the View menu reaches the next text built.
    ::Services::BoolHook ScreenReaderMode{"TextWin.ScreenReaderMode"};
    ::Services::BoolHook ProjectorMode{"TextWin.ProjectorMode"};
    ::Services::BoolHook LargeToolBarIcons{"TextWin.LargeToolBarIcons"};
    ::Services::BoolHook ReverseHebrewTextFlg{"TextWin.ReverseHebrewTextFlg"};
    // One platform profile (Windows 10 or later): never before Vista.
    bool BeforeWindowsVista = false;
    QChar SpacerBeforeItalics = QChar(0x2009);

    // Error reporting: a non-fatal error the user is told about, a line of the
    // start-up log, a plain message box, a numbered message. RecordReports()
    // makes them keep the texts in Reported instead (tests).
    ::Services::THook<void(const QString &)> SignalContinue{"TextWin.SignalContinue", &ReportSignalContinue};
    ::Services::THook<void(const QString &)> DebugMsg{"TextWin.DebugMsg", &ReportDebugMsg};
    ::Services::THook<void(const QString &text, const QString &caption)> MessageBox{"TextWin.MessageBox", &ReportMessageBox};
    ::Services::THook<void(const QString &messageName, const QString &arg)> ErrMsgRtn{"TextWin.ErrMsgRtn", &ReportNamedMessage};
    QStringList Reported;
    // The main window's Edit Copy command and its menu bar focus (the text
    // box's Ctrl+C and Alt keys); nothing until the main window sets them.
    ::Services::VoidHook EditCopy{"TextWin.EditCopy"};
    ::Services::VoidHook SetFocusOnMainMenuBar{"TextWin.SetFocusOnMainMenuBar"};
    QString DebugFolder;  // where diagnostic dumps go; empty = the program's debug folder
    QString DataFolder;

    // Module facts the engine answers (catalogue and current module).
    ::Services::THook<TCodePage(TNoteType, int)> ModuleCodePage{"TextWin.ModuleCodePage",
                                                                  [](TNoteType, int) { return CDPG_English; }};
    ::Services::THook<bool(TNoteType, int)> ModuleUsesSpecialFont{"TextWin.IsModuleUseSpecialFont"};
    ::Services::THook<bool(TNoteType, int)> ModuleSquareBracketsAsBrackets{
        "TextWin.GetModuleBibleSquareBracketsAsBrackets"};
    ::Services::THook<bool(TNoteType, int)> ModuleExists{"TextWin.ModuleExists", [](TNoteType, int) { return true; }};
    ::Services::THook<QString(TNoteType, int)> DisplayFontName{"TextWin.SetDisplayFont",
                                                                  [](TNoteType, int) { return KyvTypes::Opt.FontName; }};
    ::Services::THook<QString(int versionPtr)> ModuleFontName{"TextWin.GetModuleFontName", &CatalogueFontName};
    ::Services::THook<int(int versionPtr)> ModuleFontId{"TextWin.GetModuleFontId", &CatalogueFontId};
    ::Services::THook<QString(TCodePage)> DefaultFontName{"TextWin.GetDefaultFontName", &DLLCalls::GetDefaultFontName};
};

// The program-wide services; tests reset them between cases.
TServices &Services();
// Every hook back to its stand-in and the plain fields to their defaults.
void ResetServices();
// Reports are kept in Services().Reported instead of being shown.
void RecordReports();

void SignalContinue(const QString &text);
void DebugMsg(const QString &text);
void MessageBox(const QString &text, const QString &caption);

// ---- Text helpers of the core services -------------------------------------

// The program's Unicode escapes of RTF (core's UniCode routines), for lists.
QString ConvertUniCodeRTFToString(const QString &s);
void ConvertUniCodeRTFToStrings(QStringList &lines);
// Every character from 128 up as "\u0" + five digits + two blanks.
QString ConvertStringToUniCodeRTF(const QString &s);

bool IsUnicodeHebrew(QChar c);
// Hebrew vowel points U+05B0..U+05BC removed.
QString ToUnicodeHebrewConsonantalText(const QString &s);

} // namespace TextWin
