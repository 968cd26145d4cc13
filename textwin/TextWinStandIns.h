#pragma once
// What the text box and its document builder use of the core services, the
// module engine and the main window that is not on main yet, gathered in one
// place. Options come from KyvTypes::Opt. Each hook has the default a fresh
// program has (reports go to the real error routines); the owners of those
// subsystems replace the hooks with their routines, and tests set them to
// probe the text box.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>

// Colour from its red, green and blue parts (red in the low byte).
constexpr TColor RGBColour(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// ---- Services --------------------------------------------------------------

namespace TextWin {

struct TServices {
    // User configuration and main window switches.
    bool ScreenReaderMode = false;
    bool ProjectorMode = false;
    bool LargeToolBarIcons = false;
    bool ReverseHebrewTextFlg = false;
    bool BeforeWindowsVista = false;
    QChar SpacerBeforeItalics = QChar(0x2009);

    // Error reporting: a non-fatal error the user is told about, a line of the
    // start-up log, a plain message box, a numbered message. RecordReports()
    // makes them keep the texts in Reported instead (tests).
    std::function<void(const QString &)> SignalContinue;
    std::function<void(const QString &)> DebugMsg;
    std::function<void(const QString &text, const QString &caption)> MessageBox;
    std::function<void(const QString &messageName, const QString &arg)> ErrMsgRtn;
    QStringList Reported;
    // The main window's Edit Copy command and its menu bar focus (the text
    // box's Ctrl+C and Alt keys); nothing until the main window sets them.
    std::function<void()> EditCopy;
    std::function<void()> SetFocusOnMainMenuBar;
    QString DebugFolder;  // where diagnostic dumps go; empty = the program's debug folder
    QString DataFolder;

    // Module facts the engine answers (catalogue and current module).
    std::function<TCodePage(TNoteType, int)> ModuleCodePage;
    std::function<bool(TNoteType, int)> ModuleUsesSpecialFont;
    std::function<bool(TNoteType, int)> ModuleSquareBracketsAsBrackets;
    std::function<bool(TNoteType, int)> ModuleExists;
    std::function<QString(TNoteType, int)> DisplayFontName;   // SetDisplayFont
    std::function<QString(int versionPtr)> ModuleFontName;      // GetModuleFontName (VSN)
    std::function<int(int versionPtr)> ModuleFontId;            // GetModuleFontId (VSN)
    std::function<QString(TCodePage)> DefaultFontName;          // GetDefaultFontName
};

// The program-wide services; tests reset them between cases.
TServices &Services();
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
