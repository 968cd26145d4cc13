#pragma once
// Whole-day arithmetic on civil dates: a date to its Julian day number and
// back, validity, the Julian-period year and the Gregorian Easter.
//
// Julian day 0 is 1 January 4713 BC of the proleptic Julian calendar; the
// number equals the astronomical Julian date at noon of that civil day, and
// modulo 7 it gives the weekday (0 Monday .. 6 Sunday). Years are historical:
// -1 is 1 BC, and year 0 is read as 1 BC (IsValidDate rejects it).
//
// The civil calendar is the Julian one up to 2 September 1752 and the
// Gregorian one from 14 September 1752; 3 to 13 September 1752 do not exist.
// The Gregorian rule goes on for every later century (2100, 2200 and 2300
// are common years). Everything is integer arithmetic without state; a value
// outside the tables or beyond 32 bits never raises: it gives false (or 0).
#include <QString>
#include <cstdint>

namespace Calendar {

enum TWeekday : int32_t { wdMonday = 0, wdTuesday, wdWednesday, wdThursday, wdFriday, wdSaturday, wdSunday };

// Julian-period year: Year + 4713 for Year >= 0, Year + 4714 below (4713 BC
// is year 1, AD 1 is 4714).
int32_t CalculateJulianYear(int32_t Year);

// The Julian day of a civil date. A day beyond the month's length runs on
// into the next month (30 February 2001 is 2 March 2001); 3 to 13 September
// 1752 give the days 11 earlier. 0 for a year before 4713 BC, a month
// outside 1..12, or a result beyond 32 bits.
int32_t ConvertDateToJulianDay(int32_t Year, int32_t Month, int32_t Day);
// The same, telling a month outside 1..12 or an overflow (false) apart from
// a date that really is day 0.
bool TryConvertDateToJulianDay(int32_t Year, int32_t Month, int32_t Day, int32_t &JulianDay);

// The civil date of a Julian day; false (outputs untouched) for a negative day.
bool ConvertJulianDayToDate(int32_t JulianDay, int32_t &JulianYear, int32_t &Year, int32_t &Month, int32_t &Day);

// True when the date exists in the civil calendar (it converts to a Julian
// day and back unchanged).
bool IsValidDate(int32_t Year, int32_t Month, int32_t Day);

// Easter Sunday of a Gregorian year (the anonymous Gregorian algorithm).
void CalculateGregorianEaster(int32_t Year, int32_t &Month, int32_t &Day);

// A whole number from the first token of Text (Default when it is not one),
// clamped to Min..Max. Text becomes the number, a blank and the old second
// token, so an era word written after the number stays.
int32_t ConvertNumber(QString &Text, int32_t Min, int32_t Max, int32_t Default);

} // namespace Calendar
