#pragma once
// The weather part of a diary note: pasted weather reports become standard
// year lines in the diary's units, the record values follow new reports,
// year and normal lines carry degree days, crop heat units and a countdown,
// the sun line its hours of daylight, and gaps in the yearly series of the
// whole diary are reported.
//
// A note is the editor's lines; line 0 is its title ("June 5"). Everything
// above the first line holding the marker "\+" is the weather part.
#include <QString>
#include <QStringList>

namespace Weather {

// One pass over the note, in place. True when a report of the home station
// became a year line; callers repeat while true and ErrorFlag stays false.
bool AutoFormatWeather(QStringList &Lines, bool &ErrorFlag);

// Unit markers: a number directly followed by U+2191 is degrees Celsius
// shown in Fahrenheit; one followed by U+2197 is multiplied by 2.54. Each
// marker is converted once, left to right; an unreadable number keeps its
// marker.
void ConvertToWeatherUnits(QStringList &Lines);
QString ConvertFromCentigradeToFahrenheit(const QString &Text);
QString ConvertFromInchesToMillimeters(const QString &Text);

// A Celsius reading (at most one decimal) as Fahrenheit with one decimal;
// a year ("19xx", "20xx") comes back as it is, an unreadable text gets "*ERR".
QString ConvertToFahrenheit(const QString &Text);
double ConvertToCentigrade(double Fahrenheit);
// Kilometres per hour as whole miles per hour (halves to even); false when
// Text is no number.
bool ConvertToMiles(const QString &Text, QString &Miles);
// Word N of Line in Fahrenheit; "*" for "-" or no word.
QString GetTemperature(const QString &Line, int N);
// "June 5" (month name, day); false when either does not read.
bool GetMonthAndDay(const QString &Text, int &Month, int &Day);
// "h:mm" as minutes; -1 when Text is not of that form.
int ConvertTimeToMinutes(const QString &Text);
QString ConvertMinutestoTime(int Minutes);

// The sun line with its daylight; false (line unchanged) when sunrise or
// sunset is not "h:mm".
bool HoursOfDaylight(const QString &Line, QString &Result);
// A year or normal line with its degree days and crop heat units.
QString TemperatureRange(const QString &Line, int Month, int Day);
double CalculateCropHeatUnits(double Max, double Min);
// " {countdown}" for a valid date; empty without a countdown start date.
QString GetHarvestHome(int Year, int Month, int Day);

// The index of the record line above Index (down to line 1), -1 when none.
int FindExtremes(const QStringList &Lines, int Index, QString &High, QString &HighYear, QString &Low,
                 QString &LowYear, QString &Precip, QString &PrecipYear);
void UpdateValue(const QString &NewLine, const QString &Prefix, const QString &Anchor, QStringList &Lines);
// The second layout of pasted reports (the "Actual" block) turned into the
// first; false, with the note as it was, when the block is short.
bool ConvertNewFormatToStandardFormat(QStringList &Lines, const QString &HomeStation);
void DeleteBlankLines(QStringList &Lines);
void CheckForMissingWeatherEntries(const QStringList &Note, QStringList &Report);
// Every note of the diary checked; the report goes to "Missing.Txt".
void GetMissingWeatherEntries();

// Shows and logs Text + " for " + the title line of the pass.
void WeatherError(const QString &Text);

inline constexpr const char *PedometerTemplate =
    "   *Pedometer yyyy/mm/dd 0?0?0 0?0?0 Bike 00.0 00.0 BP 000/00/00 W 000.0 000.0";

} // namespace Weather
