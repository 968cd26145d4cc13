#pragma once
// The time scale of the historical and astronomical calendar: a Julian date
// as a floating-point number of days, and its conversions to a civil date
// and time in a country's calendar (Julian before its Gregorian switch day,
// Gregorian from it), counted in an epoch, at a time offset from Greenwich.
//
// Years are historical at the edges (BC negative, no year 0) and
// astronomical inside the conversions (0 = 1 BC). The methods are Meeus'
// methods for calculators; "Int" truncates toward zero as they expect.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace AstroCal {

using TExt = long double;

// The largest year the calendar reads or writes, either side of AD 1.
inline constexpr int32_t YearLimit = 10000;

struct TMoment {
    int32_t Year = 0; // astronomical
    int32_t Month = 1, Day = 1, Hour = 0, Minute = 0;
};

// The Julian date of a date and time written in the zone ZoneSeconds east of
// Greenwich. Dates after SwitchDay, or every date when SwitchDay is 0, are
// read as Gregorian and set Gregorian (otherwise it is left as it was); B
// receives the Gregorian correction term.
TExt JulianDay(TExt Year, TExt Month, TExt Day, TExt Hour, TExt Minute, TExt SwitchDay, int32_t ZoneSeconds,
               bool &Gregorian, TExt *B = nullptr);
// Whether a Julian date falls in the Gregorian calendar of a country whose
// first Gregorian day has the Julian date SwitchDay (that day's noon): from
// the midnight that begins it. A switch day of 0 (none known) is Gregorian
// throughout.
bool IsGregorianDate(TExt JD, TExt SwitchDay);
// The date and time of a Julian date in the zone, to the nearest minute.
TMoment JDtoYMDHM(TExt JD, bool Gregorian, int32_t ZoneSeconds);

// Weekday of a Julian date (at the zone's offset already applied by the
// caller), 0 Sunday .. 6 Saturday.
int32_t DayOfWeek(TExt JD);

// Text "before%hint": Text keeps the part before the first "%", Hint gets
// the rest; false (nothing changed) when there is no "%".
bool ExtractHint(QString &Text, QString &Hint);

// The year of a date converted between AD (astronomical) and an epoch whose
// first day is written in Line ("-7760701%hint": year, two digits of month,
// two of day). ToAD reads Year in the epoch's count and gives AD; otherwise
// the reverse, with historical numbering (no year 0) in the epoch.
int32_t ConvEpochToAD(int32_t Year, int32_t Month, int32_t Day, const QString &Line, bool ToAD);
// The first day of an epoch line as year (historical), month and day; false
// when the line has no "%" or its date is not readable.
bool EpochBeginning(const QString &Line, int32_t &Year, int32_t &Month, int32_t &Day);

// How years are written: BC years with a word ("BC") or as negative numbers.
struct TYearStyle {
    bool DisplayBC = true;
    QString BCWord = QStringLiteral("BC");
};
// A typed year ("44 BC", "-44", "2000"); nothing when it is not a number or
// lies beyond YearLimit either way.
std::optional<int32_t> BC2Normal(const QString &Text, const TYearStyle &Style);
QString Normal2BC(int32_t Year, const TYearStyle &Style);

// "Mar 5, 1999   14h 07m" (full month names unless ShortMonth).
QString StringYMDHM(TExt JD, bool Gregorian, int32_t ZoneSeconds, bool ShortMonth, const QStringList &Months,
                    const TYearStyle &Style);

// An offset in seconds as the zone box shows it: "-1h 0m".
QString OffsetText(int32_t Seconds);
// The computer's offset from Greenwich now, in hours. Tests replace the
// source with SetTimeBiasSource (an empty function restores the system's).
double GetTimeBias();
void SetTimeBiasSource(std::function<double()> Source);
// The offset of the zone-time choice: "h" + "m" text and its seconds.
int32_t TimeBiasSeconds(double Hours);
QString TimeBiasText(double Hours);

// Numbers in the date boxes: a whole number, nothing when unreadable.
std::optional<int32_t> ReadInteger(const QString &Text);
// A Julian date as stored and shown: "." as decimal point; read with "." or
// ",". Nothing when unreadable or not finite.
std::optional<TExt> ReadJulianDate(const QString &Text);
QString JulianDateText(TExt JD);

} // namespace AstroCal
