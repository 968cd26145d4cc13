#pragma once
// The engine's one markup replacement table. The text windows fill it for a
// module and a font size (HTClr, then HTRep for every entry); a caller
// chooses the output it wants (HTSelect, restoring the previous choice
// afterwards) and HTStr converts marked-up text for that output. An entry's
// search text is replaced alternately by its first and its second text, so
// that one code can switch a style on and off; entries may change the font
// size, which the table tracks while it converts.
#include <QString>
#include <QtGlobal>

#include <array>
#include <initializer_list>

namespace DLLCalls {

// The outputs of a conversion, as bits of TStringTypes.
enum TStringType : int {
    stNotesDataBaseSearch = 0,
    stVerseText = 1,
    stUnformattedPrinting = 2,
    stVerseNote = 3,
    stItalics = 4,
    stFootNote = 5,
    stNoteText = 6,
    stClipboard = 7,
    stFormatted = 8,
    stUnformatted = 9,
    stEditor = 10,
    stRichText = 11,
};
using TStringTypes = quint16;

constexpr TStringTypes Kinds(std::initializer_list<TStringType> kinds)
{
    TStringTypes set = 0;
    for (TStringType k : kinds)
        set = TStringTypes(set | (1u << k));
    return set;
}
constexpr bool Holds(TStringTypes set, TStringType kind) { return (set & (1u << kind)) != 0; }

enum TFontHandler : quint8 { fhNoChange, fhNormal, fhSmall, fhLarge, fhSmallFontBegin, fhSmallFontEnd };

struct TReplacements {
    TStringTypes Key = 0;          // empty for a skipped slot
    TFontHandler FontKind = fhNoChange;
    QString SearchString;
    QString FirstTime;             // at the 1st, 3rd, ... occurrence
    QString SecondTime;            // at the 2nd, 4th, ... occurrence
};

constexpr int RepsEntries = 223;

struct TReps {
    TStringTypes Key = 0;          // the output chosen by HTSelect
    qint32 FontSize = 0;
    qint32 FixedFontSize = 0;
    qint32 LastEntry = -1;
    TFontHandler FontKind = fhNormal;
    QString NormalFont;
    QString SmallFont;
    QString LargeFont;
    std::array<TReplacements, RepsEntries> Entry;
};

// The program's table.
TReps &Reps();

// True for the slots whose character (slot + 32) is markup itself and so can
// never stand for an entry during a conversion.
bool IsReservedSlot(int slot);

void HTClr();
// Appends an entry. An empty search text or a full table raises SystemError
// ("DllCalls:HTRep1 - Null input key", "DllCalls:HTRep2/3 - Out of String Space").
void HTRep(TStringTypes key, const QString &search, const QString &first, const QString &second,
           TFontHandler fontKind);
// Chooses the output; returns the previous choice.
TStringTypes HTSelect(TStringTypes key);
// HTStr's first step: each applying entry's search text, entry by entry in
// the table's order, replaced by Lead and the entry's slot character (slot +
// 32); a later entry also finds what the marks before it made. True when one
// was marked.
bool MarkSearchTexts(QString &text, QChar lead, const TReps &reps);
// Converts Text for the chosen output. Only the entries whose whole key lies
// in the chosen output apply.
QString HTStr(const QString &text);
// The font code to re-establish after an entry that changes fonts.
QString HtStgFont(TFontHandler fontKind, bool smallRun);
// Back to the start-up state: empty table, no output chosen, no fonts.
void ResetReps();

} // namespace DLLCalls
