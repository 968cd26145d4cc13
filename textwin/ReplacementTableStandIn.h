#pragma once
// The engine's markup replacement table (TReps with HTClr, HTRep, HTSelect and
// HTStr), written here only so that the text box can turn marked-up module
// text into its RTF subset before the engine lands. The engine's own unit
// replaces this file; the names and behaviour follow the engine's.
#include <QString>
#include <QtGlobal>

#include <array>

namespace DllCalls {

enum TStringType : int {
    stNotesDataBaseSearch, stVerseText, stUnformattedPrinting, stVerseNote, stItalics, stFootNote,
    stNoteText, stClipboard, stFormatted, stUnformatted, stEditor, stRichText
};
using TStringTypes = quint16;
constexpr TStringTypes Kinds(std::initializer_list<TStringType> kinds)
{
    TStringTypes set = 0;
    for (TStringType k : kinds)
        set = TStringTypes(set | (1u << k));
    return set;
}

enum TFontHandler : quint8 { fhNoChange, fhNormal, fhSmall, fhLarge, fhSmallFontBegin, fhSmallFontEnd };

struct TReplacements {
    TStringTypes Key = 0;
    TFontHandler FontKind = fhNoChange;
    QString SearchString;
    QString FirstTime;
    QString SecondTime;
};

constexpr int RepsEntries = 223;

struct TReps {
    TStringTypes Key = 0;
    int FontSize = 0;
    int FixedFontSize = 0;
    int LastEntry = -1;
    TFontHandler FontKind = fhNormal;
    QString NormalFont;
    QString SmallFont;
    QString LargeFont;
    std::array<TReplacements, RepsEntries> Entry;
};

TReps &Reps();

void HTClr();
// False (with the engine's error text reported) when the entry cannot be added.
bool HTRep(TStringTypes key, const QString &search, const QString &first, const QString &second,
           TFontHandler fontKind);
TStringTypes HTSelect(TStringTypes key);
QString HTStr(const QString &text);
QString HtStgFont(TFontHandler fontKind, bool smallRun);

} // namespace DllCalls
