#pragma once
// What the text box and its document builder use of the core services, the
// module engine and the main window, gathered in one place until those
// subsystems land. Each value or hook has the default a fresh program has; the
// owners of those subsystems replace the hooks (or this whole header) with the
// real routines, and tests set them to probe the text box.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>

// ---- Shared types (their real home is core's shared types) ----------------

enum TWindowTypes : quint8 {
    wcPassageWindow, wcSearchWindow, wcXrefsWindow, wcBookWindow, wcLexiconWindow, wcNoteWindow,
    wcEditorWindow, wcFloatingWindow, wcTab, wcUnknown, wcMarkup
};
constexpr int WindowTypeCount = 11;

enum TCodePage : quint8 {
    CDPG_English, CDPG_Arabic, CDPG_Russian_NotUsed, CDPG_Chinese, CDPG_Greek, CDPG_Hebrew,
    CDPG_Viet_NotUsed, CDPG_Special, CDPG_Apocrypha, CDPG_NonStandard, CDPG_Korean, CDPG_Thai, CDPG_Koran
};

enum TNoteType : quint8 {
    GRK, HEB, TPC, IMG, NTS, VSN, MMP, SMP, WE, DOC, LAT, PPC, ADB, ntReserved13, ntReserved14, ntUndefined
};

enum TScrollDirection : quint8 { sdUndefined, sdScrollUp, sdScrollDown, sdReload, sdReinitialize };

struct TCaret {
    int X = 0;
    int Y = 0;
    int TokenControlPtr = -1;
};

// A colour as the system stores it: red in the low byte, then green, then blue.
using TColor = quint32;
constexpr TColor RGBColour(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// Font styles as a small set: bold, italic, underline, strike-out.
enum TFontStyle : quint8 { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = quint8;

using TColourTypes = std::array<TColor, WindowTypeCount>;

// ---- Services --------------------------------------------------------------

namespace TextWin {

struct TServices {
    // Options record: text font, fixed font, menu fixed font, line spacing,
    // colours per window kind. Sizes are already scaled for the monitor.
    QString FontName = QStringLiteral("DejaVu Serif");
    int FontSize = 12;
    TFontStyles FontStyle = 0;
    QString FixedFontName = QStringLiteral("DejaVu Sans Mono");
    int FixedFontSize = 10;
    QString StandardMenuFixedFont = QStringLiteral("DejaVu Sans Mono");
    int LineSpacing = 100;
    bool PrintInColour = true;
    TColourTypes BackColor;
    TColourTypes TextColor;
    TColourTypes HighlightColor;

    // User configuration and main window switches.
    bool ScreenReaderMode = false;
    bool ProjectorMode = false;
    bool LargeToolBarIcons = false;
    bool ReverseHebrewTextFlg = false;
    bool BeforeWindowsVista = false;
    QChar SpacerBeforeItalics = QChar(0x2009);

    // Error reporting: a non-fatal error the user is told about, a line of the
    // start-up log, a plain message box. Defaults keep the texts in Reported.
    std::function<void(const QString &)> SignalContinue;
    std::function<void(const QString &)> DebugMsg;
    std::function<void(const QString &text, const QString &caption)> MessageBox;
    std::function<void(const QString &messageName, const QString &arg)> ErrMsgRtn;
    QStringList Reported;
    QString DebugFolder;  // where diagnostic dumps go; empty = the temp folder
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
    std::function<bool(const QString &fontName)> FontMetricsReadable;
};

// The program-wide services; tests reset them between cases.
TServices &Services();
void ResetServices();

void SignalContinue(const QString &text);
void DebugMsg(const QString &text);
void MessageBox(const QString &text, const QString &caption);

// ---- Text helpers of the core services -------------------------------------

// "\u0" + five decimal digits + two blanks becomes that character; "!!\u0" is
// left alone; a malformed number becomes "?" and is reported.
QString ConvertUniCodeRTFToString(const QString &s);
void ConvertUniCodeRTFToStrings(QStringList &lines);
// Every character from 128 up as "\u0" + five digits + two blanks.
QString ConvertStringToUniCodeRTF(const QString &s);

bool IsUnicodeHebrew(QChar c);
// Hebrew vowel points U+05B0..U+05BC removed.
QString ToUnicodeHebrewConsonantalText(const QString &s);
QString ReverseString(const QString &s);

} // namespace TextWin
