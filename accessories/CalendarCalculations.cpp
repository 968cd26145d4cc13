/*
 * Turns one input, a civil date, a Julian day or a set of three cycle numbers, into the other
 * forms and a list of result lines. CalculateFromCalendar and CalculateFromJulianDay reach a
 * Julian-period year, pass it to CalculateYear for the lines and the year text, then fill the
 * cycles and the weekday. CalculateFromCycles searches for the year, writes 1 January of it into
 * the boxes and hands over to CalculateFromCalendar. The boxes are both input and output, so a
 * text that is needed as typed must be copied before ConvertNumber rewrites its box.
 */
#include "accessories/CalendarCalculations.h"

#include "accessories/Calendar.h"
#include "core/DllMisc.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"

#include <algorithm>

namespace CalendarCalculations {

namespace {

const int32_t NonesDay[12] = {5, 5, 7, 5, 7, 5, 7, 5, 5, 7, 5, 5};
const int32_t IdesDay[12] = {13, 13, 15, 13, 15, 13, 15, 13, 13, 15, 13, 13};
const int32_t LengthsBefore46BC[12] = {29, 28, 31, 29, 31, 29, 31, 29, 29, 31, 29, 29};
const int32_t LengthsTo8BC[12] = {31, 29, 31, 30, 31, 30, 31, 30, 30, 31, 30, 31};
const int32_t LengthsFrom7BC[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const char *const Numerals[20] = {"",   "I",   "II",   "III",  "IV", "V",   "VI",   "VII",   "VIII", "IX",
                                  "X",  "XI",  "XII",  "XIII", "XIV", "XV", "XVI",  "XVII", "XVIII", "XIX"};

// The Gregorian Paschal full moons of 1900 to 2199 by (year + 1) mod 19.
const int32_t PaschalMonth[19] = {3, 4, 4, 3, 4, 3, 4, 4, 3, 4, 4, 3, 4, 4, 3, 4, 3, 4, 4};
const int32_t PaschalDay[19] = {27, 14, 3, 23, 11, 31, 18, 8, 28, 16, 5, 25, 13, 2, 22, 10, 30, 17, 7};

QString Numeral(int32_t n) { return n >= 1 && n <= 19 ? QString::fromLatin1(Numerals[n]) : QString(); }

QString MonthName(const TCalculatorTexts &texts, int32_t month)
{
    return month >= 1 && month <= texts.MonthsOfYear.size() ? texts.MonthsOfYear.at(month - 1)
                                                            : QString::number(month);
}

// "Label - value"; the dash stands for the colon a caption may end with.
QString Line(QString label, const QString &value)
{
    label = label.trimmed();
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label + QStringLiteral(" - ") + value;
}

int32_t HistoricalYear(int32_t p) { return p >= 4714 ? p - 4713 : p - 4714; }

// The month named by the start of a text ("mar", "Sept"), January when none is.
int32_t MonthOfName(const QString &text, const QStringList &months)
{
    // Any prefix fits and the first month wins, so "ju" is June and "ma" is March; an empty text
    // fits January at once.
    const QString typed = text.trimmed().toLower();
    for (int32_t i = 0; i < months.size(); ++i)
        if (months.at(i).left(typed.size()).toLower() == typed)
            return i + 1;
    return 1;
}

// The first year at or after P that lies a whole number of Period years
// after First; First itself before it.
int32_t NextYearOfCycle(int32_t p, int32_t first, int32_t period)
{
    if (p < first)
        return first;
    // The outer remainder returns P itself when it lies on the cycle. For P 4000, First 3318 and
    // Period 49, (4000 - 3318) % 49 is 45, so the result is 4004.
    return p + (period - (p - first) % period) % period;
}

QString JubileeText(int32_t year)
{
    // The "a" is the quarter letter that CalculateFromCalendar reads as 1 October, so the label
    // can be typed back as a year. Years after AD 70 give an empty text, which makes CalculateYear
    // leave the line out.
    if (year < 4714)
        return QString::number(4714 - year) + QStringLiteral("a BC");
    if (year - 4713 <= 70)
        return QString::number(year - 4713) + QStringLiteral("a AD");
    return QString();
}

void ShowDayOfWeek(TCalendarFields &fields, const TCalculatorTexts &texts, int32_t jd)
{
    const int32_t index = ((jd % 7) + 7) % 7;
    fields.DayOfWeek = index < texts.DaysOfWeek.size() ? texts.DaysOfWeek.at(index) : QString();
}

void ShowCycles(TCalendarFields &fields, int32_t p)
{
    const TCycleNumbers cycles = CalculateCycles(p);
    fields.Lunar = QString::number(cycles.Lunar);
    fields.Solar = QString::number(cycles.Solar);
    fields.Indiction = QString::number(cycles.Indiction);
}

// The Julian-period year of a number typed with an era word; the era's year
// labels read the same year back.
int64_t JulianYearOfEra(const QString &era, const QString &number, int32_t value, int32_t month, int32_t day)
{
    // A year of this era begins on 22 April, so its months before that day fall in the next
    // Julian-period year: year 1 is 3961 on 1 May and 3962 on 1 March.
    if (era == QLatin1String("auc"))
        return int64_t(value) + 3960 + (month < 4 || (month == 4 && day < 22) ? 1 : 0);
    if (era == QLatin1String("op")) {
        // "olympiad.year"; without a point the number is the Olympiad and
        // the year its first.
        const int point = number.indexOf(QLatin1Char('.'));
        bool ok = false;
        int64_t olympiad = (point < 0 ? number : number.left(point)).toInt(&ok);
        if (!ok)
            olympiad = 1;
        int64_t year = 1;
        if (point >= 0) {
            const int32_t typed = number.mid(point + 1, 1).toInt(&ok);
            if (ok)
                year = typed;
        }
        // The Olympiad year turns in July. "6.3" typed for August gives 5 * 4 + 3 + 3937 = 3960,
        // and CalculateYear turns 3960 back into 6.3.
        return (olympiad - 1) * 4 + year + 3937 + (month < 7 ? 1 : 0);
    }
    return int64_t(value) + 709 + (month < 10 ? 1 : 0); // "am"
}

} // namespace

TCalculatorTexts TCalculatorTexts::English()
{
    TCalculatorTexts t;
    t.MonthsOfYear = {"January", "February", "March",     "April",   "May",      "June",
                      "July",    "August",   "September", "October", "November", "December"};
    t.DaysOfWeek = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    t.LabJulianYear = "Julian year:";
    t.LabYearOfWorld = "Year of the world:";
    t.LabYearOfOlympiad = "Year of the Olympiad:";
    t.LabYearOfAUCRome = "Year of Rome:";
    t.LabYearOfSabbatical = "Sabbatical year:";
    t.LabYearOfJubilee = "Year of jubilee:";
    t.LabLent = "Lent:";
    t.LabEaster = "Easter:";
    t.LabAscensionDay = "Ascension Day:";
    t.LabPentecost = "Pentecost:";
    t.LabTrinitySunday = "Trinity Sunday:";
    return t;
}

TCycleNumbers CalculateCycles(int32_t p)
{
    const auto cycle = [p](int32_t period) {
        // A remainder of 0 is the last year of a cycle, not a year 0. P 6713 (AD 2000) gives 6713
        // % 19 = 6, 6713 % 28 = 21 and 6713 % 15 = 8; P 19 gives Lunar 19.
        const int32_t r = ((p % period) + period) % period;
        return r == 0 ? period : r;
    };
    return {cycle(19), cycle(28), cycle(15)};
}

int32_t RomanMonthLength(int32_t p, int32_t m)
{
    const int32_t i = std::clamp(m, 1, 12) - 1;
    // A BC year is 4714 - P: below 4668 is 47 BC and earlier, with months adding up to 355 days,
    // and 4668 to 4706 is 46 to 8 BC.
    if (p < 4668)
        return LengthsBefore46BC[i];
    if (p < 4707) {
        // The leap days of 42, 39, .. 9 BC.
        const bool leap = p >= 4672 && p <= 4705 && (p - 4672) % 3 == 0;
        return LengthsTo8BC[i] + (i == 1 && leap ? 1 : 0);
    }
    // Up to P 4717 (AD 4) February stays at 28 days; the first leap year after that is P 4721 (AD
    // 8), as 4721 % 4 is 1.
    if (p < 4718 || i != 1)
        return LengthsFrom7BC[i];
    const int32_t year = p - 4713;
    const bool commonCentury = year > 1752 && year % 100 == 0 && year % 400 != 0;
    return p % 4 == 1 && !commonCentury ? 29 : 28;
}

QString ConvertToRomanTime(int32_t p, int32_t m, int32_t d, const TCalculatorTexts &texts)
{
    if (m < 1 || m > 12)
        return QString();
    const int32_t nones = NonesDay[m - 1], ides = IdesDay[m - 1];
    if (d > ides) {
        // Roman days count backwards with both ends included, hence the 2: 31 January is 31 - 31 +
        // 2 = II and 14 January is XIX Calends February.
        const int32_t n = RomanMonthLength(p, m) - d + 2;
        // The day comes from the Julian calendar, but the older Roman months can be shorter. 30
        // January of 100 BC gives 29 - 30 + 2 = 1, and such a day has no name.
        if (n < 2 || n > 19)
            return QString();
        return Numeral(n) + QLatin1Char(' ') + texts.Calends + QLatin1Char(' ') + MonthName(texts, m % 12 + 1);
    }
    QString day;
    if (d == 1)
        day = texts.Calends;
    else if (d < nones)
        day = Numeral(nones - d + 1) + QLatin1Char(' ') + texts.Nones;
    else if (d == nones)
        day = texts.Nones;
    else if (d < ides)
        day = Numeral(ides - d + 1) + QLatin1Char(' ') + texts.Ides;
    else
        day = texts.Ides;
    return day + QLatin1Char(' ') + MonthName(texts, m);
}

void TableEaster(int32_t Year, int32_t &Month, int32_t &Day)
{
    const int32_t index = (Year + 1) % 19;
    const int32_t fullMoon = Calendar::ConvertDateToJulianDay(Year, PaschalMonth[index], PaschalDay[index]);
    // The search starts on the day after the full moon, so a full moon on a Sunday moves Easter a
    // week on. For 2000 the index is 2001 % 19 = 6, the full moon Tuesday 18 April, and the loop
    // stops at 23 April.
    int32_t easter = fullMoon + 1;
    while (easter % 7 != Calendar::wdSunday)
        ++easter;
    int32_t p, y;
    Calendar::ConvertJulianDayToDate(easter, p, y, Month, Day);
}

QStringList CalculateEaster(int32_t Year, const TCalculatorTexts &texts)
{
    if (Year <= 1752 || Year > 9999)
        return {};
    int32_t month = 0, day = 0, tableMonth = 0, tableDay = 0;
    Calendar::CalculateGregorianEaster(Year, month, day);
    TableEaster(Year, tableMonth, tableDay);
    // The table only holds from 1900 to 2199; the rule holds always. A
    // disagreement goes to the log for whoever keeps the table.
    if (month != tableMonth || day != tableDay)
        WinSys::StartupLog(QStringLiteral("CalculateEaster: %1 %2/%3 (table %4/%5)")
                               .arg(Year).arg(month).arg(day).arg(tableMonth).arg(tableDay));
    const int32_t easter = Calendar::ConvertDateToJulianDay(Year, month, day);
    // Offsets in days from Easter Sunday, applied to the day number so that month ends and leap
    // days need no care: for 23 April 2000, -46 is 8 March and 39 is 1 June.
    const struct {
        const QString *label;
        int32_t offset;
    } feasts[] = {{&texts.LabLent, -46},     {&texts.LabEaster, 0},         {&texts.LabAscensionDay, 39},
                  {&texts.LabPentecost, 49}, {&texts.LabTrinitySunday, 56}};
    QStringList lines;
    for (const auto &feast : feasts) {
        int32_t p, y, m, d;
        Calendar::ConvertJulianDayToDate(easter + feast.offset, p, y, m, d);
        lines.append(*feast.label + QLatin1Char(' ') + MonthName(texts, m) + QLatin1Char(' ') + QString::number(d));
    }
    return lines;
}

QStringList CalculateYear(int32_t P, int32_t M, int32_t D, const TCalculatorTexts &texts, QString &YearText)
{
    QStringList lines;
    lines.append(Line(texts.LabJulianYear, QString::number(P) + QStringLiteral(" JP")));
    YearText = P >= 4714 ? QString::number(P - 4713) + QStringLiteral(" AD")
                         : QString::number(4714 - P) + QStringLiteral(" BC");
    // The year of the world begins in October: P 6713 is 6003 in September and 6004 from October.
    // JulianYearOfEra undoes the era sums made here, so a change to one must be made in the other.
    lines.append(Line(texts.LabYearOfWorld, QString::number(M >= 10 ? P - 709 : P - 710) + QStringLiteral(" AM")));
    // Counts Olympiad years from 1; at 0 or below the era has not begun and the line is left out.
    // January of P 6713 gives 2775, shown as 694.3.
    const int32_t e = P - 3937 - (M < 7 ? 1 : 0);
    if (e > 0)
        lines.append(Line(texts.LabYearOfOlympiad,
                          QString::number((e - 1) / 4 + 1) + QLatin1Char('.') + QString::number((e - 1) % 4 + 1)));
    const int32_t a = P - 3960 - (M < 4 || (M == 4 && D < 22) ? 1 : 0);
    if (a > 0)
        lines.append(Line(texts.LabYearOfAUCRome, QString::number(a)));
    // 3318 - 3269 is 49, a multiple of 7, so the jubilee years from 3318 on are sabbatical years
    // as well. Where both searches land on the same year, the sabbatical line shows the one seven
    // years later.
    const int32_t jubilee = NextYearOfCycle(P, 3318, 49);
    int32_t sabbatical = NextYearOfCycle(P, 3269, 7);
    if (sabbatical == jubilee)
        sabbatical += 7;
    if (const QString text = JubileeText(jubilee); !text.isEmpty())
        lines.append(Line(texts.LabYearOfJubilee, text));
    if (const QString text = JubileeText(sabbatical); !text.isEmpty())
        lines.append(Line(texts.LabYearOfSabbatical, text));
    lines.append(ConvertToRomanTime(P, M, D, texts));
    lines.append(CalculateEaster(HistoricalYear(P), texts));
    return lines;
}

bool CalculateFromCalendar(TCalendarFields &f, const TCalculatorTexts &texts, QStringList &Lines)
{
    QString number = DllMisc::Token(f.Year, 1);
    const QString era = DllMisc::Token(f.Year, 2).toLower();
    // A letter a to d after the year picks a quarter beginning on 1 October, January, April or
    // July and overrides month, day and time: "710a BC" becomes 1 October 710 BC.
    const QChar quarter = number.isEmpty() ? QChar() : number.back().toLower();
    if (quarter >= QLatin1Char('a') && quarter <= QLatin1Char('d')) {
        static const int32_t quarterMonths[] = {10, 1, 4, 7};
        f.Day = QStringLiteral("1");
        f.Time = QStringLiteral("PM");
        f.Month = MonthName(texts, quarterMonths[quarter.unicode() - 'a']);
        number.chop(1);
        f.Year = number + QLatin1Char(' ') + DllMisc::Token(f.Year, 2);
    }
    const int32_t value = Calendar::ConvertNumber(f.Year, 1, 6100, 1);
    // Kept because ConvertNumber turns a month name into 0 in the box, and MonthOfName then needs
    // the typed text.
    const QString monthTyped = f.Month;
    int32_t month = Calendar::ConvertNumber(f.Month, 0, 12, 0);
    if (month == 0)
        month = MonthOfName(monthTyped, texts.MonthsOfYear);
    f.Month = MonthName(texts, month);
    const int32_t day = Calendar::ConvertNumber(f.Day, 1, 31, 1);

    int64_t year = value;
    if (era == QLatin1String("auc") || era == QLatin1String("op") || era == QLatin1String("am")) {
        // The untouched number is passed on beside value, because an Olympiad such as "6.3" is no
        // whole number and value is then just the default.
        const int64_t p = JulianYearOfEra(era, number, value, month, day);
        year = p >= 4714 ? p - 4713 : p - 4714;
    } else if (era == QLatin1String("bc")) {
        year = -int64_t(value);
    }

    int32_t jd = 0, p = 0, y = 0, m = 0, d = 0;
    // The order matters: the range of the year is checked in 64 bits before it is narrowed, and
    // year 0 is turned away because Calendar would read it as 1 BC. Comparing the date that comes
    // back rejects 30 February and 3 to 13 September 1752.
    const bool exists = year >= -4713 && year <= 9999 && year != 0 &&
                        Calendar::TryConvertDateToJulianDay(int32_t(year), month, day, jd) &&
                        Calendar::ConvertJulianDayToDate(jd, p, y, m, d) && y == year && m == month && d == day;
    const bool morning = f.Time.trimmed().toLower() == QLatin1String("am");
    if (!exists || (morning && jd == 0)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidDate, QString());
        return false;
    }
    // A morning belongs to the Julian day that began at the previous noon, but
    // its weekday is still that of the civil date.
    const int32_t civilDay = jd;
    if (morning) {
        f.Time = QStringLiteral("AM");
        --jd;
        Calendar::ConvertJulianDayToDate(jd, p, y, m, d);
    } else {
        f.Time = QStringLiteral("PM");
    }
    f.JulianDay = QString::number(jd);
    Lines = CalculateYear(p, month, day, texts, f.Year);
    ShowCycles(f, p);
    ShowDayOfWeek(f, texts, civilDay);
    return true;
}

bool CalculateFromJulianDay(TCalendarFields &f, const TCalculatorTexts &texts, QStringList &Lines)
{
    f.Day.clear();
    f.Year.clear();
    f.Month.clear();
    f.DayOfWeek.clear();
    // 1721424, used when no number is typed, is 1 January AD 1. The clamp keeps the day at 0 or
    // above, so the conversion below cannot fail.
    const int32_t jd = Calendar::ConvertNumber(f.JulianDay, 0, LastJulianDay, 1721424);
    int32_t p = 0, y = 0, m = 0, d = 0;
    Calendar::ConvertJulianDayToDate(jd, p, y, m, d);
    Lines = CalculateYear(p, m, d, texts, f.Year);
    ShowCycles(f, p);
    ShowDayOfWeek(f, texts, jd);
    f.Month = MonthName(texts, m);
    f.Day = QString::number(d);
    // A Julian day begins at noon, so the date shown is that of its afternoon; read back by
    // CalculateFromCalendar it gives the same day.
    f.Time = QStringLiteral("PM");
    return true;
}

bool CalculateFromCycles(TCalendarFields &f, const TCalculatorTexts &texts, QStringList &Lines)
{
    const int32_t lunar = Calendar::ConvertNumber(f.Lunar, 1, 19, 1);
    const int32_t solar = Calendar::ConvertNumber(f.Solar, 1, 28, 1);
    const int32_t indiction = Calendar::ConvertNumber(f.Indiction, 1, 15, 1);
    // The three cycles repeat together after 19 * 28 * 15 = 7980 years, so at most one year in the
    // search fits. A combination that belongs to a later year stays at LastJulianYear, and the
    // cycle boxes are then rewritten to match it.
    int32_t found = LastJulianYear;
    for (int32_t p = 1; p < LastJulianYear; ++p) {
        const TCycleNumbers cycles = CalculateCycles(p);
        if (cycles.Lunar == lunar && cycles.Solar == solar && cycles.Indiction == indiction) {
            found = p;
            break;
        }
    }
    CalculateYear(found, 1, 1, texts, f.Year);
    f.Month = MonthName(texts, 1);
    f.Day = QStringLiteral("1");
    f.Time = QStringLiteral("PM");
    return CalculateFromCalendar(f, texts, Lines);
}

QString CalculateDaysToHarvestHome(int32_t JulianDay, int32_t StartYear, int32_t StartMonth, int32_t StartDay)
{
    const int64_t start = Calendar::ConvertDateToJulianDay(StartYear, StartMonth, StartDay);
    const int64_t end = Calendar::ConvertDateToJulianDay(StartYear + 70, StartMonth, StartDay);
    // Both ends count, so the start day itself has elapsed 1. The lower bound of 1 keeps the
    // divisor positive even if a date fails to convert and counts as day 0.
    const int64_t total = std::max<int64_t>(end - start + 1, 1);
    const int64_t elapsed = JulianDay - start + 1;
    // Adding total / 2000, half a per mille, rounds the result: for day 100 of 25569, (100 + 12) *
    // 1000 / 25569 is 4, written as 0.4%.
    const int64_t permille = ((elapsed + total / 2000) * 1000) / total;
    QString value = QString::number(permille);
    if (value.size() < 2 || (value.size() < 3 && value.startsWith(QLatin1Char('-'))))
        value.insert(value.size() - 1, QLatin1Char('0'));
    value.insert(value.size() - 1, QLatin1Char('.'));
    QString result = QString::number(end - JulianDay) + QLatin1Char('/') + QString::number(elapsed) +
                     QLatin1Char('/') + value + QLatin1Char('%');
    result.replace(QLatin1Char('-'), QLatin1Char('+'));
    return result;
}

} // namespace CalendarCalculations
