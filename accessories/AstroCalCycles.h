#pragma once
// Olympiads and the calendar cycles of the historical page, built on the
// epoch conversion: Olympiads counted from 1 July 776 BC, and the solar,
// lunar and indiction cycles from a count that begins on 1 September
// 12693 BC (so the cycles change on 1 September).
#include "accessories/AstroCalDates.h"

namespace AstroCal {

inline constexpr char OlympiadEpochLine[] = "-7760701%";
inline constexpr char CycleEpochLine[] = "-126930901%";

struct TOlympiad {
    int32_t Cycle = 0; // negative before the first Olympiad, never 0
    int32_t Year = 1;  // 1..4
};

// The Olympiad of a date; Year is AD (astronomical).
TOlympiad OlympiadOf(int32_t Year, int32_t Month, int32_t Day);
// The year (historical, in the epoch of FirstEpochLine) of an Olympiad year
// at Month and Day: the inverse of OlympiadOf.
int32_t YearOfOlympiad(const TOlympiad &Olympiad, int32_t Month, int32_t Day, const QString &FirstEpochLine);

// The cycle count of a date (its year in the cycle epoch), Year AD.
int32_t CycleCount(int32_t Year, int32_t Month, int32_t Day);

struct TCycles {
    int32_t Indiction = 1;  // 1..15
    int32_t Solar = 1;      // Western, 1..28
    int32_t SolarByzantine = 12;
    int32_t Lunar = 1;      // Western (golden number), 1..19
    int32_t LunarByzantine = 17;
};
TCycles CyclesOfCount(int32_t Count);

// The Byzantine numbering of a Western cycle value and back.
int32_t SolarByzantine(int32_t Western);
int32_t SolarWestern(int32_t Byzantine);
int32_t LunarByzantine(int32_t Western);
int32_t LunarWestern(int32_t Byzantine);

// The items of the five cycle boxes, in their order.
QStringList CycleItems(int32_t First, int32_t Length, int32_t Period);

struct TCycleChoice {
    int32_t Solar = 1, Lunar = 1, Indiction = 1;
    bool UseSolar = true, UseLunar = true, UseIndiction = true;
};
// Five years (AD, historical, written with Style) around the date's cycle
// count whose cycles are the chosen ones: the middle one lies in the block
// of the current count.
QStringList SuitableYears(int32_t Count, const TCycleChoice &Choice, int32_t Month, int32_t Day,
                          const TYearStyle &Style);

} // namespace AstroCal
