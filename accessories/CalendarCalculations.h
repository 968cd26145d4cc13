#pragma once
// The calculations of the calendar calculator, without its widgets: the
// civil date, the Julian day and the three classical cycles converted into
// each other, the year in several eras, the Jubilee and Sabbatical years,
// the Roman form of a date and the movable feasts.
//
// The calculator works on the texts of its boxes (TCalendarFields): a
// calculation reads them, rewrites them as the numbers it used, and fills
// the result list.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace CalendarCalculations {

// The texts the calculator takes from the message file.
struct TCalculatorTexts {
    QStringList MonthsOfYear;        // January .. December
    QStringList DaysOfWeek;          // index 0 Monday .. 6 Sunday (Julian day modulo 7)
    QString Calends = QStringLiteral("Calends");
    QString Ides = QStringLiteral("Ides");
    QString Nones = QStringLiteral("Nones");
    QString LabJulianYear, LabYearOfWorld, LabYearOfOlympiad, LabYearOfAUCRome, LabYearOfSabbatical, LabYearOfJubilee;
    QString LabLent, LabEaster, LabAscensionDay, LabPentecost, LabTrinitySunday;
    // English names, for tests and for a message file that lacks them.
    static TCalculatorTexts English();
};

struct TCalendarFields {
    QString Month, Day, Year, Time, DayOfWeek;
    QString JulianDay;
    QString Indiction, Lunar, Solar;
};

inline constexpr int32_t LastJulianDay = 2488069; // 31 December 2099
inline constexpr int32_t LastJulianYear = 6812;   // AD 2099

// From the date boxes. False (result list untouched) when the date does not
// exist; the boxes keep the numbers read.
bool CalculateFromCalendar(TCalendarFields &Fields, const TCalculatorTexts &Texts, QStringList &Lines);
// Always true: every number typed is read or clamped into the supported days.
bool CalculateFromJulianDay(TCalendarFields &Fields, const TCalculatorTexts &Texts, QStringList &Lines);
bool CalculateFromCycles(TCalendarFields &Fields, const TCalculatorTexts &Texts, QStringList &Lines);

// The result lines of Julian-period year P at month M, day D; YearText
// receives the year as the year box shows it ("2000 AD", "44 BC").
QStringList CalculateYear(int32_t P, int32_t M, int32_t D, const TCalculatorTexts &Texts, QString &YearText);

struct TCycleNumbers {
    int32_t Lunar, Solar, Indiction;
};
TCycleNumbers CalculateCycles(int32_t P);

// "XIX Calends February", "III Nones March", "Ides March"; empty when the
// day has no Roman name.
QString ConvertToRomanTime(int32_t P, int32_t M, int32_t D, const TCalculatorTexts &Texts);
// Days of month M in Julian-period year P by the Roman reckoning of its time.
int32_t RomanMonthLength(int32_t P, int32_t M);

// Lent, Easter, Ascension, Pentecost and Trinity of an AD year after 1752
// (none before). Easter is the Gregorian Easter; where the table of Paschal
// full moons disagrees, that is logged.
QStringList CalculateEaster(int32_t Year, const TCalculatorTexts &Texts);
// The Easter of the Paschal full-moon table (right for 1900 to 2199).
void TableEaster(int32_t Year, int32_t &Month, int32_t &Day);

// The developer countdown: days left, days gone and per mille of the
// seventy years from the start date.
QString CalculateDaysToHarvestHome(int32_t JulianDay, int32_t StartYear, int32_t StartMonth, int32_t StartDay);

} // namespace CalendarCalculations
