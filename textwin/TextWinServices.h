#pragma once
// What the text box and its document builder use of the core services, the
// module engine, the configuration and the main window, gathered in one
// place as named hooks. Options come from KyvTypes::Opt.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/DLLCalls.h"
#include "textwin/TextWinHooks.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>

// Colour from its red, green and blue parts (red in the low byte).
constexpr TColor RGBColour(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

// ---- Services --------------------------------------------------------------

namespace TextWin {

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
