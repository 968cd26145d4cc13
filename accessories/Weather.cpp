/*
 * Turns weather reports pasted into a diary note into one-line year records and keeps the note's
 * derived figures current. AutoFormatWeather works on a copy of the note: it converts the marked
 * units, then hands the copy to PassBody, which brings a newer report layout into the standard
 * one, scans the reports, dates the pedometer template and recomputes daylight, degree days and
 * countdown. Nearly every step finds its place by the line holding the "\+" marker and works above
 * it. The title line and the keep-the-note flag are shared at file level, so AutoFormatWeather
 * must set them before a pass, and passes must not overlap. Problems go to WeatherError, which
 * logs and shows them with the note's title.
 */
#include "accessories/Weather.h"

#include "accessories/Calendar.h"
#include "accessories/CalendarCalculations.h"
#include "accessories/Diary.h"
#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "platform/Dialogs.h"

#include <QFile>

#include <cfenv>
#include <cmath>

namespace Weather {

namespace {

// Shown and logged as the program's errors are, but not added to the
// clipboard: the user copies the weather reports from there.
void ShowDiaryMessage(const QString &Text)
{
    WinSys::StartupLogWithTime(Text);
    Platform::TDialogRequest request;
    request.Kind = Platform::TDialogKind::MessageDialog;
    request.Type = Platform::TDialogType::Error;
    request.Caption = QStringLiteral("Error");
    request.Text = Text;
    request.Buttons = Platform::dbOK;
    Platform::Dialogs().Show(request);
}

} // namespace

namespace {

// The text is two characters, a backslash and a plus, and is compared as plain text, not as a
// pattern.
const QString Marker = QStringLiteral("\\+");
// An arrow written directly after a figure asks for that figure to be converted; the arrow
// disappears with the conversion.
const QChar CelsiusMarker(0x2191);
const QChar InchMarker(0x2197);
// The position in this list plus one is the month number, so the order must stay. The spelling
// must match the titles exactly, capitals included.
const QStringList MonthNames{"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};

// The title line of the pass, for the messages.
QString titleLine;
// Set by a pass whose report cannot be read: the note is left as it was.
bool keepNote = false;

// Matches the text anywhere in a line, not just at its start. A negative start counts as 0, and -1
// means no line was found.
int FindLine(const QStringList &lines, const QString &text, int from = 0)
{
    for (int i = qMax(from, 0); i < lines.size(); ++i)
        if (lines.at(i).contains(text))
            return i;
    return -1;
}

// Accepts the marker anywhere in a line, while MarkerWordLine wants it as the first word. A note
// can pass the first test and fail the second, which PassBody reports as E005.
int MarkerLine(const QStringList &lines) { return FindLine(lines, Marker); }

// The first line whose first word is the marker itself.
int MarkerWordLine(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (DllMisc::Token(lines.at(i), 1) == Marker)
            return i;
    return -1;
}

bool ReadNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// Converts each figure that ends at the marker, going back to the blank before it. With the
// Celsius arrow, 20 becomes 20 * 1.8 + 32.05 = 68.05 before the cut to one decimal.
QString ConvertMarker(const QString &text, QChar marker, double factor, double offset)
{
    QString line = text;
    qsizetype from = 0;
    while (true) {
        const qsizetype pos = line.indexOf(marker, from);
        if (pos < 0)
            return line;
        // At position 0 the search must be skipped: a start of -1 would make lastIndexOf begin at
        // the end of the line. With no blank before the marker the result is -1 + 1 = 0, the line
        // start.
        const qsizetype start = pos == 0 ? 0 : line.lastIndexOf(u' ', pos - 1) + 1;
        double value = 0;
        // A word that is no number, and the figure -1, keep their marker. The search then moves
        // past it, otherwise the loop would find the same marker forever.
        if (!ReadNumber(line.mid(start, pos - start), value) || value == -1) {
            from = pos + 1;
            continue;
        }
        const QString converted = Diary::CutDecimals(value * factor + offset, 1);
        line.replace(start, pos + 1 - start, converted);
        from = start + converted.size();
    }
}

// Whole number, halves away from zero. A figure beyond the range of a whole
// number (a damaged report) is written out as it stands.
QString RoundAway(double value)
{
    // 2.5 gives 3 and -2.5 gives -3. The test is written as a negation so that a NaN also takes
    // the text branch; casting it, or a figure too large, to a whole number would be undefined.
    const double rounded = std::round(value);
    if (!(std::fabs(rounded) < 9.0e18))
        return QString::number(rounded, 'f', 0);
    return QString::number(static_cast<long long>(rounded));
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Reads the four characters after the leading star: "*2024 70.3" gives 2024, while "*Normals"
// fails on "Norm". The length check refuses a shorter number at the end of a short line.
bool ReadYear(const QString &line, int &year)
{
    bool ok = false;
    year = line.mid(1, 4).toInt(&ok);
    return ok && line.size() >= 5;
}

// What the report scan learnt for the pedometer template.
struct TReport {
    // Becomes true once a report has been rewritten as a year line. Each further report overwrites
    // the fields, so the topmost one handled remains.
    bool Found = false;
    QString MonthName;
    QString Day;
    QString Year;
};

// The value lines of a report at N, as step 5 leaves them, must all stand
// above the marker; the check runs on a copy so that a short report stays
// as it was pasted.
bool ReportFitsAboveMarker(QStringList lines, int n)
{
    // The same clean-up that ScanReports does later on the real lines; the two loops must stay
    // alike or this check would judge other lines than the scan reads. It runs from the bottom up
    // so that a removal does not shift lines still to be visited.
    const int marker = MarkerLine(lines);
    for (int i = qMin(n + 12, marker - 1); i > n; --i)
        if (lines.at(i).trimmed().isEmpty() || lines.at(i).contains(QStringLiteral(" Temp.")))
            lines.removeAt(i);
    // The value lines end at the marker or at the first diary line below the
    // header (the pedometer template stands right above the marker).
    int limit = n + 1;
    while (limit < lines.size() && !lines.at(limit).contains(Marker) && !lines.at(limit).trimmed().startsWith(u'*'))
        ++limit;
    // At least three value lines must follow the header: maximum, minimum and a third that is
    // either the mean or the precipitation.
    if (n + 3 >= limit)
        return false;
    // A report without a mean line gets one inserted by ScanReports, which pushes the rest down by
    // one. With the header at 0 and the marker at 4, precipitation at 3 makes the limit 5 and the
    // report fits; a mean at 3 leaves it at 4, so precipitation is missing and the report is
    // refused.
    if (lines.at(n + 3).contains(QStringLiteral("Precip")))
        ++limit;
    return n + 4 < limit;
}

QString ValueWord(const QString &line, const QString &blanked, int n)
{
    // Upper case turns a "°c" into the "°C" that GetTemperature strips. Blanking the colon
    // separates a glued value: "Max Temp:21.3" has 21.3 as its third word.
    QString text = line.toUpper();
    for (const QChar c : blanked)
        text.replace(c, u' ');
    return DllMisc::Token(text, n);
}

// KeepNote: the report cannot be read; the note stays as the user pasted it.
enum class TScanEnd { Done, StopPass, KeepNote };

// Step 8: every report from the marker upward becomes a year line.
TScanEnd ScanReports(QStringList &work, const QStringList &stations, bool &result, bool &errorFlag, TReport &report)
{
    const int m = MarkerLine(work);
    int n = m;
    while (n > 0) {
        const QString header = work.at(n);
        int station = -1;
        // A header names a station but has no star and no " (", which keeps finished year lines
        // from being scanned again. The first matching station wins, and an empty name is passed
        // over because every line contains it.
        if (!header.contains(u'*') && !header.contains(QStringLiteral(" ("))) {
            for (int s = 0; s < stations.size() && station < 0; ++s)
                if (!stations.at(s).isEmpty() && header.contains(stations.at(s)))
                    station = s;
        }
        if (station < 0) {
            --n;
            continue;
        }
        const QString name = stations.at(station);
        // The first station in the list is the home station. Its year line has no name behind it,
        // and it alone is compared with the extremes.
        const bool home = station == 0;
        const QString suffix = home ? QString() : QStringLiteral(" (") + name + QStringLiteral(")");
        const int mark = MarkerLine(work);
        for (int i = 0; i <= mark && i < work.size(); ++i)
            work[i] = Common::ReplaceString(work.at(i), QStringLiteral(" oh "), QStringLiteral(" !!0 "));

        // The date is what stands between the first colon and the station name. "Search Results:
        // April 07, 2024" gives April, 7 and 2024; the leading zero goes because the day is
        // compared as text with the title.
        QString date = work.at(n).left(work.at(n).indexOf(name));
        date.replace(u',', u' ');
        date.remove(0, date.indexOf(u':') + 1);
        const QString monthName = DllMisc::Token(date, 1);
        QString day = DllMisc::Token(date, 2);
        if (day.startsWith(u'0'))
            day.remove(0, 1);
        const QString year = DllMisc::Token(date, 3);
        // Month and day must agree with the title, but the year may be any. StopPass keeps the
        // changes made so far in the note, unlike KeepNote below.
        if (monthName != DllMisc::Token(titleLine, 1) || day != DllMisc::Token(titleLine, 2)) {
            WeatherError(QStringLiteral("E002 Wrong Date: <") + date + QStringLiteral(">"));
            errorFlag = true;
            return TScanEnd::StopPass;
        }
        // Must come before the lines are read by position, since the accesses up to n + 4 rely on
        // this check.
        if (!ReportFitsAboveMarker(work, n)) {
            WeatherError(QStringLiteral("E012 Incomplete weather report: <") + work.at(n).trimmed() +
                         QStringLiteral(">"));
            errorFlag = true;
            return TScanEnd::KeepNote;
        }
        for (int i = qMin(n + 12, MarkerLine(work) - 1); i > n; --i)
            if (work.at(i).trimmed().isEmpty() || work.at(i).contains(QStringLiteral(" Temp.")))
                work.removeAt(i);
        const QString maximum = GetTemperature(ValueWord(work.at(n + 1), QStringLiteral(":%"), 3), 1);
        const QString minimum = GetTemperature(ValueWord(work.at(n + 2), QStringLiteral(":%"), 3), 1);
        // The placeholder keeps the precipitation at n + 4 whether or not the report has a mean
        // line. Its own value is not read.
        if (work.at(n + 3).contains(QStringLiteral("Precip")))
            work.insert(n + 3, QStringLiteral("Mean Temp:"));
        // The exclamation mark is blanked too, because the replacement above may have turned "oh"
        // into "!!0", which then reads as 0.
        const QString precipitation = ValueWord(work.at(n + 4), QStringLiteral(":%!"), 3);
        QString wind;
        const int windLine = FindLine(work, QStringLiteral("Maximum Wind:"));
        if (windLine >= 0) {
            QString miles;
            if (!ConvertToMiles(DllMisc::Token(work.at(windLine), 3), miles)) {
                WeatherError(QStringLiteral("E013 Wind is no number: <") + work.at(windLine) + QStringLiteral(">"));
                errorFlag = true;
                return TScanEnd::KeepNote;
            }
            wind = QStringLiteral(" ") + miles;
            work.removeAt(windLine);
            // Removing a line above the header moves the whole report up by one, so the index must
            // follow it.
            if (windLine < n)
                --n;
        }
        // The report shrinks to its header's place, for example "*2024 70.3 50.1 2.5 12", and the
        // four value lines below it go. Another station adds its name in brackets, which later
        // keeps the countdown off that line.
        work[n] = QStringLiteral("*") + year + u' ' + maximum + u' ' + minimum + u' ' + precipitation + wind + suffix;
        for (int i = n + 4; i > n; --i)
            work.removeAt(i);
        report = {true, monthName, day, year};
        if (!home) {
            --n;
            continue;
        }
        // A missing temperature arrives here as "*" and fails to read. The year line stays in the
        // note, the scan ends, and the rest of the pass still runs.
        double max = 0, min = 0, precip = 0;
        if (!ReadNumber(maximum, max) || !ReadNumber(minimum, min) || !ReadNumber(precipitation, precip)) {
            WeatherError(QStringLiteral("E003 Check Weather extremes manually"));
            errorFlag = true;
            return TScanEnd::Done;
        }
        QString high, highYear, low, lowYear, recPrecip, recPrecipYear;
        const int record = FindExtremes(work, n, high, highYear, low, lowYear, recPrecip, recPrecipYear);
        if (record < 0) {
            WeatherError(QStringLiteral("E008 Missing Extremes Line"));
            errorFlag = true;
            return TScanEnd::Done;
        }
        double h = 0, l = 0, p = 0;
        if (!ReadNumber(high, h) || !ReadNumber(low, l) || !ReadNumber(recPrecip, p)) {
            WeatherError(QStringLiteral("E004 Format error in weather extremes in file: <") + work.at(record) +
                         QStringLiteral(">"));
            errorFlag = true;
            return TScanEnd::Done;
        }
        // Only a strictly greater or smaller figure takes over a record, so a tie keeps the older
        // year. With 90.1/1999 on record, a maximum of 91.4 in 2024 gives 91.4/2024.
        const QString newRecord = QStringLiteral("*Extremes ") +
                                  (max > h ? maximum + u'/' + year : high + u'/' + highYear) + u' ' +
                                  (min < l ? minimum + u'/' + year : low + u'/' + lowYear) + u' ' +
                                  (precip > p ? precipitation + u'/' + year : recPrecip + u'/' + recPrecipYear);
        // The new record goes below the old one, which stays. FindExtremes searches upward and so
        // meets the newest first. If nothing was beaten, the rebuilt line equals the old one and
        // is not added again.
        if (newRecord != work.at(record))
            work.insert(record + 1, newRecord);
        result = true;
        n -= 2;
    }
    return TScanEnd::Done;
}

// Step 9: the inserted pedometer template gets its date.
bool FillPedometerTemplate(QStringList &work, const TReport &report, bool &errorFlag)
{
    // Holds the date of the first pedometer line, leaving out the last three lines of the note. It
    // is used when no report supplies a date.
    QString remembered;
    for (int i = 0; i <= work.size() - 4; ++i)
        if (work.at(i).contains(QStringLiteral("*Pedometer"))) {
            remembered = DllMisc::Token(work.at(i), 2);
            break;
        }
    const QString year = QString::number(Diary::Today().year());
    for (int i = 0; i < work.size(); ++i) {
        if (DllMisc::Token(work.at(i), 1) == Marker)
            break;
        if (!work.at(i).contains(QStringLiteral("0?0?0")) || !work.at(i).contains(QStringLiteral("yyyy/mm/dd")))
            continue;
        if (report.Found) {
            int month = 0, day = 0;
            // GetMonthAndDay needs a day to succeed, so a 1 is added; just the month is used from
            // its answer.
            if (!GetMonthAndDay(report.MonthName + QStringLiteral(" 1"), month, day)) {
                work[i] += QStringLiteral("*Invalid date");
                errorFlag = true;
                return false;
            }
            // The placeholders are filled one after another: April, 7 and 2024 give 2024/04/07.
            work[i].replace(QStringLiteral("yyyy"), report.Year);
            work[i].replace(QStringLiteral("/mm"), u'/' + TwoDigits(month));
            work[i].replace(QStringLiteral("/dd"), u'/' + TwoDigits(report.Day.toInt()));
        } else {
            // Takes this year with the month and day of the remembered date: 2023/04/07 leaves
            // "/04/07" after its first four characters. Without one, "/mm/dd" stays for the user
            // to fill in.
            work[i].replace(QStringLiteral("yyyy/mm/dd"),
                            year + (remembered.isEmpty() ? QStringLiteral("/mm/dd") : remembered.mid(4)));
        }
        break;
    }
    return true;
}

// Runs the steps in a fixed order on the working copy. The answer is true when a home report was
// fully compared with the extremes; errorFlag is separate, and a pass can change the note yet
// answer false.
bool PassBody(QStringList &work, bool &errorFlag)
{
    bool result = false;
    if (MarkerLine(work) < 0) {
        WeatherError(QStringLiteral("E001 Missing \"\\+\" marker"));
        errorFlag = true;
        return false;
    }
    const QStringList stations = Diary::Stations();
    // Must run before the scan, because it writes the header and value lines that ScanReports
    // looks for. With no stations, value(0) hands over an empty name.
    if (!ConvertNewFormatToStandardFormat(work, stations.value(0))) {
        errorFlag = true;
        return false;
    }
    int m = MarkerLine(work);
    bool templateInserted = false;
    const QString pedometerYear = QStringLiteral("*Pedometer ") + QString::number(Diary::Today().year()) + u'/';
    // The template is left out when the line right above the marker is already a pedometer line of
    // this year. The test for m == 0 comes first so that line -1 is not read.
    if (m == 0 || !work.at(m - 1).contains(pedometerYear)) {
        work.insert(m, QString::fromLatin1(PedometerTemplate));
        ++m;
        templateInserted = true;
    }
    for (int i = 0; i < m; ++i)
        if (work.at(i).startsWith(u' '))
            work[i] = QStringLiteral("   ") + work.at(i).trimmed();
    for (int i = 0; i < m; ++i) {
        const QString fixed = Common::FormatHypens(work.at(i));
        if (fixed != work.at(i)) {
            work[i] = fixed;
            ShowDiaryMessage(QStringLiteral("Minus Signs fixed for line <") + fixed + QStringLiteral(">"));
        }
    }
    // Separates a diary entry that was run together with the precipitation line. The loop ends
    // after one split, as the insertion makes m out of date.
    for (int i = 0; i < m; ++i)
        if (work.at(i).contains(QStringLiteral("Precip ")) && work.at(i).contains(u'*')) {
            const qsizetype star = work.at(i).indexOf(u'*');
            const QString rest = work.at(i).mid(star);
            work[i] = work.at(i).left(star).trimmed();
            work.insert(i + 1, QStringLiteral("   ") + rest);
            break;
        }
    TReport report;
    switch (ScanReports(work, stations, result, errorFlag, report)) {
    case TScanEnd::StopPass:
        return result;
    case TScanEnd::KeepNote:
        keepNote = true;
        return false;
    case TScanEnd::Done:
        break;
    }
    if (templateInserted && !FillPedometerTemplate(work, report, errorFlag))
        return result;
    const int markerWord = MarkerWordLine(work);
    for (int i = 0; i <= markerWord; ++i)
        work[i] = Diary::TrimRight(work.at(i));
    const bool finalPass = markerWord >= 0;
    // The marker is somewhere in the text but is no line's first word. The note is saved to the
    // debug folder for inspection, and the line calculations below are skipped.
    if (!finalPass) {
        WeatherError(QStringLiteral("E005 Missing \"\\+\" Code"));
        Diary::SaveLines(work, debug::DebugPathAndFileName(QStringLiteral("Weather.txt")));
    }
    int month = -1, day = -1;
    // A note of fewer than two lines skips this check and leaves month and day at -1.
    if (work.size() >= 2 && !GetMonthAndDay(work.at(0), month, day)) {
        work[0] += QStringLiteral("*Invalid date");
        errorFlag = true;
        return result;
    }
    if (finalPass) {
        const int mark = MarkerLine(work);
        for (int i = 0; i <= mark; ++i) {
            QString &line = work[i];
            if (line.startsWith(QStringLiteral("*Sun "))) {
                QString daylight;
                // A sun line that does not read is reported and stays unchanged; the other lines
                // are still worked on.
                if (HoursOfDaylight(line, daylight)) {
                    line = daylight;
                } else {
                    WeatherError(QStringLiteral("E014 Sunrise or sunset is not h:mm: <") + line + QStringLiteral(">"));
                    errorFlag = true;
                }
            } else if (line.startsWith(QStringLiteral("*Normals ")) || line.startsWith(QStringLiteral("*20"))) {
                line = TemperatureRange(line, month, day);
                int year = 0;
                // "*Normals" lines fail ReadYear and other stations carry " (", so the countdown
                // goes to the home station's year lines.
                if (ReadYear(line, year) && !line.contains(QStringLiteral(" ("))) {
                    // A day the year does not have (February 29 of a common
                    // year) is a fault of the note: said apart from the
                    // user's figures, and flagged.
                    const QString countdown = GetHarvestHome(year, month, day);
                    if (countdown.startsWith(QStringLiteral("*Invalid Date"))) {
                        line += u' ' + countdown;
                        errorFlag = true;
                    } else {
                        line += countdown;
                    }
                }
            }
        }
    }
    DeleteBlankLines(work);
    QStringList missing;
    CheckForMissingWeatherEntries(work, missing);
    if (!missing.isEmpty())
        WeatherError(QStringLiteral("E006 ") + missing.join(u'\n'));
    // Searches the stored diary, while the check above covers the note in hand.
    GetMissingWeatherEntries();
    return result;
}

} // namespace

// Relies on titleLine, so a call outside a pass names the note of the last pass, or none.
void WeatherError(const QString &Text) { ShowDiaryMessage(Text + QStringLiteral(" for ") + titleLine); }

QString ConvertFromCentigradeToFahrenheit(const QString &Text) { return ConvertMarker(Text, CelsiusMarker, 1.8, 32.05); }

QString ConvertFromInchesToMillimeters(const QString &Text) { return ConvertMarker(Text, InchMarker, 2.54, 0.05); }

void ConvertToWeatherUnits(QStringList &Lines)
{
    for (QString &line : Lines)
        line = ConvertFromCentigradeToFahrenheit(ConvertFromInchesToMillimeters(line));
}

QString ConvertToFahrenheit(const QString &Text)
{
    // Four digits beginning with 19 or 20 and without a point are taken for a year and handed back
    // unconverted.
    if (Text.size() == 4 && !Text.contains(u'.') &&
        (Text.startsWith(QStringLiteral("19")) || Text.startsWith(QStringLiteral("20"))))
        return Text;
    // The sum is done in whole tenths to avoid binary fractions: "21.3" becomes 213 and "21"
    // becomes 210. Two decimals such as "21.35" do not fit this form and come back marked "*ERR".
    QString tenths = Text;
    if (tenths.size() >= 2 && tenths.at(tenths.size() - 2) == u'.')
        tenths.remove(tenths.size() - 2, 1);
    else
        tenths += u'0';
    bool ok = false;
    const long long t = tenths.toLongLong(&ok);
    if (!ok || std::llabs(t) > 1000000000LL)
        return tenths + QStringLiteral("*ERR");
    // For 213 this is (19170 + 25) / 50 + 320 = 703, which the inserted point turns into "70.3".
    // The 25 is half the divisor.
    QString f = QString::number((90 * t + 25) / 50 + 320);
    f.insert(f.size() - 1, u'.');
    // A result below one degree has a single digit, so the point lands in front of it: "5" becomes
    // ".5" and then "0.5".
    if (f.startsWith(QStringLiteral("-.")))
        f.insert(1, u'0');
    else if (f.startsWith(u'.'))
        f.prepend(u'0');
    return f;
}

double ConvertToCentigrade(double Fahrenheit) { return (Fahrenheit - 32) * 5 / 9; }

bool ConvertToMiles(const QString &Text, QString &Miles)
{
    double value = 0;
    // No wind on earth blows a thousand km/h; a larger figure is a damaged
    // report, refused like a word, before it overflows the whole miles.
    if (!ReadNumber(Text, value) || std::fabs(value) > 1000)
        return false;
    // The default rounding mode of the floating-point unit takes halves to even.
    const int saved = std::fegetround();
    // nearbyint follows the rounding mode in force, so the mode is set here and the caller's put
    // back afterwards. 50 km/h is 31.07 and gives 31.
    std::fesetround(FE_TONEAREST);
    Miles = QString::number(static_cast<long long>(std::nearbyint(value * 0.621371)));
    std::fesetround(saved);
    return true;
}

QString GetTemperature(const QString &Line, int N)
{
    // An absent value must be caught here, because ConvertToFahrenheit would read an empty word as
    // 0 °C and answer 32.0. The "*" it gets instead is no number, so later checks notice it.
    QString word = DllMisc::Token(Line, N);
    if (word.isEmpty() || word == QStringLiteral("-"))
        return QStringLiteral("*");
    if (word.endsWith(QStringLiteral("°C")))
        word.chop(2);
    return ConvertToFahrenheit(word);
}

bool GetMonthAndDay(const QString &Text, int &Month, int &Day)
{
    // An unknown name gives -1 + 1 = 0 and fails. The check uses the leap year 2000 so that
    // February 29 passes while the year is unknown; GetHarvestHome checks the real year later.
    Month = MonthNames.indexOf(DllMisc::Token(Text, 1)) + 1;
    bool ok = false;
    Day = DllMisc::Token(Text, 2).toInt(&ok);
    return Month > 0 && ok && Calendar::IsValidDate(2000, Month, Day);
}

int ConvertTimeToMinutes(const QString &Text)
{
    // Accepts one or two characters before the colon and exactly two after: "6:45" gives 405.
    // Anything else gives -1.
    const qsizetype colon = Text.indexOf(u':');
    if (colon < 1 || colon > 2 || Text.size() != colon + 3)
        return -1;
    bool hoursOk = false, minutesOk = false;
    const int hours = Text.left(colon).toInt(&hoursOk);
    const int minutes = Text.right(2).toInt(&minutesOk);
    // The digit test refuses a signed minute such as "6:+5", which toInt would accept. Hours have
    // no upper limit here.
    if (!hoursOk || !minutesOk || hours < 0 || minutes < 0 || minutes > 59 || !Text.at(colon + 1).isDigit())
        return -1;
    return hours * 60 + minutes;
}

QString ConvertMinutestoTime(int Minutes) { return QString::number(Minutes / 60) + u':' + TwoDigits(Minutes % 60); }

bool HoursOfDaylight(const QString &Line, QString &Result)
{
    const int sunrise = ConvertTimeToMinutes(DllMisc::Token(Line, 2));
    const int sunset = ConvertTimeToMinutes(DllMisc::Token(Line, 3));
    if (sunrise < 0 || sunset < 0)
        return false;
    // The sunset is written on a twelve-hour clock, so 720 minutes are added. Sunrise 6:45 is 405
    // and sunset 7:30 is 450, which makes 765 minutes, or 12:45.
    const int daylight = sunset - sunrise + 720;
    // An earlier result in angle brackets is cut off first, so a repeated pass replaces it instead
    // of adding a second.
    const qsizetype open = Line.indexOf(u'<');
    Result = (open < 0 ? Line : Line.left(open)).trimmed() + QStringLiteral(" <") +
             ConvertMinutestoTime(qMax(daylight, 0)) + u'>';
    return true;
}

double CalculateCropHeatUnits(double Max, double Min)
{
    // The limits are in Celsius: 10 for the day and 4.4 for the night, and colder values count as
    // 0. For 86 and 68 °F, x is 20 and y is 15.6, giving (66 - 33.6 + 28.08) / 2 = 30.24.
    const double x = qMax(ConvertToCentigrade(Max) - 10, 0.0);
    const double y = qMax(ConvertToCentigrade(Min) - 4.4, 0.0);
    const double units = (3.3 * x - 0.084 * x * x + 1.8 * y) / 2;
    // The squared term outweighs the linear one on extreme heat, so the sum can fall below zero.
    return units > 0 ? units : 0;
}

QString TemperatureRange(const QString &Line, int Month, int Day)
{
    QString work = Common::ReplaceString(Line, QStringLiteral(" oh "), QStringLiteral(" !!0 "));
    // The old countdown is dropped here; PassBody adds a fresh one to the line afterwards.
    const qsizetype brace = work.indexOf(u'{');
    if (brace >= 0)
        work.truncate(brace);
    QString suffix;
    const qsizetype station = work.indexOf(QStringLiteral(" ("));
    // The station name is set aside and put back at the end, so the degree days stand before it.
    if (station >= 0) {
        suffix = work.mid(station);
        work.truncate(station);
    }
    double max = 0, min = 0;
    // The figures come from the line as it was passed in. If either does not read, that line is
    // returned untouched.
    if (!ReadNumber(DllMisc::Token(Line, 2), max) || !ReadNumber(DllMisc::Token(Line, 3), min)) {
        WeatherError(QStringLiteral("E010 Invalid Temperature(s) ") + Line);
        return Line;
    }
    // 65 °F divides cooling from heating: 70.3 and 50.1 have a mean of 60.2 and give "5 HDD",
    // while a mean of exactly 65 gives "0 CDD".
    const double mean = (max + min) / 2;
    QString degreeDays = mean >= 65 ? RoundAway(mean - 65) + QStringLiteral(" CDD")
                                    : RoundAway(65 - mean) + QStringLiteral(" HDD");
    // Heat units are worked out from March to October and added when above zero; the same
    // temperatures in April add "/18 CHU".
    const bool growing = Month >= 3 && Month <= 10 && Day >= 1 && Day <= 31;
    const double units = growing ? CalculateCropHeatUnits(max, min) : 0;
    if (units > 0)
        degreeDays += u'/' + RoundAway(units) + QStringLiteral(" CHU");
    const qsizetype open = work.indexOf(u'<');
    QString answer = (open < 0 ? work : work.left(open)).trimmed() + QStringLiteral(" <\\!") + degreeDays +
                     QStringLiteral("\\!>") + suffix;
    // A zero standing alone is written "!!0", the same form that " oh " gets. The count in "<\!0
    // CDD" is not touched, as no blank stands before it.
    answer.replace(QStringLiteral(" 0 <"), QStringLiteral(" !!0 <"));
    answer.replace(QStringLiteral(" O <"), QStringLiteral(" !!0 <"));
    answer.replace(QStringLiteral(" 0 "), QStringLiteral(" !!0 "));
    return answer;
}

QString GetHarvestHome(int Year, int Month, int Day)
{
    // PassBody recognises this answer by its opening words "*Invalid Date", so the two must be
    // changed together.
    if (!Calendar::IsValidDate(Year, Month, Day))
        return QStringLiteral("*Invalid Date: Year(") + QString::number(Year) + QStringLiteral(") Month (") +
               QString::number(Month) + QStringLiteral(") Day (") + QString::number(Day) + u')';
    // Without a start date there is no countdown, and the empty answer leaves the line as it is.
    const std::optional<QDate> start = Diary::CountdownStart();
    if (!start)
        return {};
    return QStringLiteral(" {") +
           CalendarCalculations::CalculateDaysToHarvestHome(Calendar::ConvertDateToJulianDay(Year, Month, Day),
                                                            start->year(), start->month(), start->day()) +
           u'}';
}

int FindExtremes(const QStringList &Lines, int Index, QString &High, QString &HighYear, QString &Low,
                 QString &LowYear, QString &Precip, QString &PrecipYear)
{
    // Searches upward from the line above Index and leaves out the title. The outputs are
    // untouched when -1 is returned.
    for (int i = qMin(Index - 1, int(Lines.size()) - 1); i >= 1; --i) {
        if (!Lines.at(i).startsWith(QStringLiteral("*Extremes ")))
            continue;
        // With the slashes blanked, "*Extremes 90.1/1999 10.2/1985 35/2001" splits into figures
        // and years as words 2 to 7. The replacement is made on a copy, so the note keeps its
        // slashes.
        const QString words = QString(Lines.at(i)).replace(u'/', u' ');
        High = DllMisc::Token(words, 2);
        HighYear = DllMisc::Token(words, 3);
        Low = DllMisc::Token(words, 4);
        LowYear = DllMisc::Token(words, 5);
        Precip = DllMisc::Token(words, 6);
        PrecipYear = DllMisc::Token(words, 7);
        return i;
    }
    return -1;
}

void UpdateValue(const QString &NewLine, const QString &Prefix, const QString &Anchor, QStringList &Lines)
{
    // Does nothing when the text is already in the note, so repeated passes do not pile up copies.
    // Otherwise the new line goes above the first line starting with Prefix, or failing that above
    // the first one containing Anchor; older lines stay.
    if (FindLine(Lines, NewLine) >= 0)
        return;
    const int prefix = FindLine(Lines, Prefix);
    if (prefix >= 0) {
        for (int i = prefix; i < Lines.size(); ++i)
            if (Lines.at(i).startsWith(Prefix)) {
                Lines.insert(i, NewLine);
                return;
            }
    }
    const int anchor = FindLine(Lines, Anchor);
    if (anchor >= 0) {
        Lines.insert(anchor, NewLine);
        return;
    }
    WeatherError(QStringLiteral("E011 Weather.UpdateValue: Unable to insert <") + NewLine + u'>');
}

bool ConvertNewFormatToStandardFormat(QStringList &Lines, const QString &HomeStation)
{
    // A note without "Actual" above the marker is not in the new layout and counts as success,
    // unchanged. Otherwise the work is done on a copy, and Lines is replaced only when everything
    // fits.
    const int marker = MarkerLine(Lines);
    if (marker < 0 || FindLine(Lines, QStringLiteral("Actual")) < 0 ||
        FindLine(Lines, QStringLiteral("Actual")) > marker)
        return true;
    QStringList work = Lines;
    for (int i = marker; i >= 0; --i)
        if (work.at(i).trimmed().isEmpty() || work.at(i).contains(QChar(0xE655)))
            work.removeAt(i);
    const int m = MarkerLine(work);
    const int actual = FindLine(work, QStringLiteral("Actual"));
    // A diary entry run onto the end of the report is moved to its own line, so that the star ends
    // the block read below.
    if (m >= 2 && work.at(m - 2).contains(QStringLiteral("   *"))) {
        const qsizetype at = work.at(m - 2).indexOf(QStringLiteral("   *"));
        const QString rest = work.at(m - 2).mid(at);
        work[m - 2] = work.at(m - 2).left(at);
        work.insert(m - 1, rest);
    }
    const int first = qMax(actual - 1, 1);
    int last = first;
    QStringList data;
    int blockLines = 0;
    while (last <= m - 1 && last < work.size() && !work.at(last).contains(u'*')) {
        QString line = work.at(last);
        // Blanks are added after the units before the units are removed, so glued figures come
        // apart: "21.3°C10.1°C" ends as two words.
        line.replace(QStringLiteral("°C"), QStringLiteral("°C "));
        line.replace(QStringLiteral("mm"), QStringLiteral("mm "));
        const qsizetype bracket = line.indexOf(u'[');
        // Text in brackets further along the line becomes a data line of its own. This is how the
        // year of an extreme ends up directly after its figure, where record looks for it.
        if (bracket + 1 > 10)
            line.insert(bracket, u'\n');
        line.replace(u'-', QStringLiteral(" -"));
        line.replace(u':', QStringLiteral(": "));
        for (const QString &gone : {QStringLiteral("["), QStringLiteral("]"), QStringLiteral("°C"),
                                    QStringLiteral("mm"), QStringLiteral("km/h")})
            line.remove(gone);
        for (const QString &part : line.trimmed().split(u'\n'))
            data.append(part.trimmed());
        ++blockLines;
        ++last;
    }
    if (data.size() < 12) {
        // The pasted report stays in the note, so the user can complete it.
        WeatherError(QStringLiteral("E007 Weather.ConvertNewFormatToStandardFormat Missing at least ") +
                     QString::number(12 - blockLines) + QStringLiteral(" Line(s) of Weather Data"));
        return false;
    }
    work.erase(work.begin() + first, work.begin() + last);
    auto dataLine = [&data](const QString &label) {
        for (int i = 0; i < data.size(); ++i)
            if (data.at(i).contains(label))
                return i;
        return -1;
    };
    const int precip = dataLine(QStringLiteral("24h Precip:"));
    // Writes the header and values in the order ScanReports reads them by position. The mean is a
    // placeholder, and missing precipitation becomes 0.
    QStringList standard{QStringLiteral("Search Results: ") + data.at(0) + u' ' + HomeStation,
                         QStringLiteral("Max Temp: ") + DllMisc::Token(data.at(2), 1) + QStringLiteral(" °C"),
                         QStringLiteral("Min Temp: ") + DllMisc::Token(data.at(2), 2) + QStringLiteral(" °C"),
                         QStringLiteral("Mean Temp: 0.0 °C"),
                         QStringLiteral("Precip Accumulation: ") +
                             (precip >= 0 ? DllMisc::Token(data.at(precip), 3) : QStringLiteral("0")) +
                             QStringLiteral(" mm")};
    const int wind = dataLine(QStringLiteral("Maximum Wind:"));
    if (wind >= 0)
        standard.append(QStringLiteral("Maximum Wind: ") + DllMisc::Token(data.at(wind), 3));
    for (int i = 0; i < standard.size(); ++i)
        work.insert(first + i, standard.at(i));

    // Joins a figure with the data line after it, which holds the year: "Extreme High: 25.0"
    // followed by 1999 gives 77.0/1999. It fails when no line follows.
    auto record = [&](const QString &label, bool temperature, QString &value) {
        const int at = dataLine(label);
        if (at < 0 || at + 1 >= data.size())
            return false;
        const QString word = DllMisc::Token(data.at(at), 3);
        value = (temperature ? ConvertToFahrenheit(word) : word) + u'/' + data.at(at + 1).trimmed();
        return true;
    };
    // All three records are needed; if one is missing no extremes line is written, and the report
    // is still converted.
    QString high, low, wet;
    if (record(QStringLiteral("Extreme High:"), true, high) && record(QStringLiteral("Extreme Low:"), true, low) &&
        record(QStringLiteral("Highest Precip:"), false, wet))
        UpdateValue(QStringLiteral("*Extremes ") + high + u' ' + low + u' ' + wet, QStringLiteral("*Extremes "),
                    QStringLiteral("*Sun "), work);
    const int avgHigh = dataLine(QStringLiteral("Average High:"));
    const int avgLow = dataLine(QStringLiteral("Average Low:"));
    if (avgHigh >= 0 && avgLow >= 0)
        UpdateValue(QStringLiteral("*Normals ") + ConvertToFahrenheit(DllMisc::Token(data.at(avgHigh), 3)) + u' ' +
                        ConvertToFahrenheit(DllMisc::Token(data.at(avgLow), 3)),
                    QStringLiteral("*Normals "), QStringLiteral("*Sun "), work);
    Lines = work;
    return true;
}

void DeleteBlankLines(QStringList &Lines)
{
    // Without a marker line end is -1 and nothing is removed. Lines below the marker keep their
    // blanks.
    const int end = MarkerWordLine(Lines);
    for (int i = end - 1; i >= 0; --i)
        if (Lines.at(i).trimmed().isEmpty())
            Lines.removeAt(i);
}

void CheckForMissingWeatherEntries(const QStringList &Note, QStringList &Report)
{
    const QString title = Note.value(0);
    // This day is missing from most years, so gaps there mean nothing.
    if (DllMisc::Token(title, 1) == QStringLiteral("February") && DllMisc::Token(title, 2) == QStringLiteral("29"))
        return;
    const int marker = MarkerLine(Note);
    const int end = marker < 0 ? int(Note.size()) : marker;
    QList<int> years;
    for (int i = 0; i < end; ++i)
        if (Note.at(i).startsWith(QStringLiteral("*20"))) {
            int year = 0;
            // An unreadable year is kept as -1. It is not reported itself, but the readable entry
            // after it is reported as following a gap.
            years.append(ReadYear(Note.at(i), year) ? year : -1);
        }
    if (years.isEmpty())
        return;
    const int current = Diary::Today().year();
    // Adding the current year makes a gap between the last entry and today count as well.
    if (years.last() != current)
        years.append(current);
    const QString path = debug::DebugPathAndFileName(QStringLiteral("Missing.Txt"));
    // Compares neighbours from the latest back: 2020 followed by 2023 is reported as missing
    // before 2023. Lines of the same year for several stations differ by 0 and pass. Report is
    // added to, so one list can collect many notes.
    for (int i = int(years.size()) - 1; i >= 1; --i)
        if (years.at(i) != -1 && years.at(i) - years.at(i - 1) > 1)
            Report.append(DllMisc::Token(title, 1) + u' ' + DllMisc::Token(title, 2) +
                          QStringLiteral(" Missing weather data before year ") + QString::number(years.at(i)) +
                          QStringLiteral(" Entries in <") + path);
}

void GetMissingWeatherEntries()
{
    const Diary::TDiarySource &source = Diary::Source();
    if (!source.Exists())
        return;
    QStringList report;
    for (int n = 1; n <= Diary::DiaryNotes; ++n)
        CheckForMissingWeatherEntries(source.Read(n), report);
    const QString path = debug::DebugPathAndFileName(QStringLiteral("Missing.Txt"));
    if (report.isEmpty()) {
        // A list left from an earlier run would report gaps that have since been filled.
        QFile::remove(path);
        return;
    }
    WeatherError(QStringLiteral("E009 Missing weather entries in ") + path);
    Diary::SaveLines(report, path);
}

bool AutoFormatWeather(QStringList &Lines, bool &ErrorFlag)
{
    ErrorFlag = false;
    QStringList work = Lines;
    // Units come first, because the later steps read the figures as plain numbers.
    ConvertToWeatherUnits(work);
    titleLine = work.value(0);
    keepNote = false;
    const bool result = PassBody(work, ErrorFlag);
    // The note is replaced even when the pass stopped early or answered false, so partial work and
    // "*Invalid date" remarks reach the user. A report that cannot be read is the exception, and
    // then the unit conversion is dropped too.
    if (!keepNote)
        Lines = work;
    return result;
}

} // namespace Weather
