#pragma once
// The options the text-window tests run with: DejaVu fonts at 12 points,
// default colours, full line spacing; reports kept for inspection.
#include "core/Colours.h"
#include "core/KyvTypes.h"
#include "textwin/TextWinServices.h"

inline void UseTestOptions()
{
    TextWin::ResetServices();
    TextWin::RecordReports();
    TOpt &opt = KyvTypes::Opt;
    opt = TOpt();
    opt.FontName = "DejaVu Sans";
    opt.SetFontSize(12);
    opt.FixedFontName = "DejaVu Sans Mono";
    opt.SetFixedFontSize(10);
    opt.StandardMenuFixedFont = "DejaVu Sans Mono";
    opt.LineSpacing = 100;
    opt.PrintInColour = true;
    Colours::SetDefaultColours();
    KyvTypes::DefaultFontNames.fill(QString());
    KyvTypes::DefaultFontNames[CDPG_Greek] = "DejaVu Sans";
    KyvTypes::DefaultFontNames[CDPG_Hebrew] = "DejaVu Sans";
}
