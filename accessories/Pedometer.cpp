/*
 * Turns the pedometer lines of the diary into a table of monthly and yearly averages.
 * RecordPedometer runs the steps: ExtractReadings collects and sorts the lines, ExtractUserReading
 * reduces each to seven blank-separated values for one person, ValidateReadings reports odd
 * weights, and ProcessUserReadings sums the records into lines laid out by Calculate. The seven
 * values are date, steps, bike miles, systolic, diastolic, heart rate and weight; later steps read
 * them by token number, so their order must not change. A value of 0 stands for a missing reading.
 */
#include "accessories/Pedometer.h"

#include "accessories/Diary.h"
#include "core/DllMisc.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "core/debug.h"

#include <algorithm>
#include <cmath>

namespace Pedometer {

namespace {

constexpr double kMostBikeMilesInADay = 1000;

// The counters of a month reach its year through AddCounters, whereas the readings in the lists
// are appended to month and year at the same moment. Adding the lists in AddCounters too would
// count them twice.
struct TTotals {
    int Days = 0;
    long long Steps = 0;
    int Days10000 = 0;
    int BikeTrips = 0;
    // Hundredths of a mile as whole numbers, so that long sums gather no binary rounding error.
    long long BikeHundredths = 0;
    QList<double> Systolics, Diastolics, HeartRates, Weights;

    // A month with weights or heart rates alone prints no line.
    bool HasReadings() const { return Days > 0 || BikeTrips > 0; }
    void AddCounters(const TTotals &month)
    {
        Days += month.Days;
        Steps += month.Steps;
        Days10000 += month.Days10000;
        BikeTrips += month.BikeTrips;
        BikeHundredths += month.BikeHundredths;
    }
    QString Line(const QString &label) const
    {
        return Calculate(label, Days, Steps, Days10000, BikeHundredths, BikeTrips, HeartRates, Systolics, Diastolics,
                         Weights);
    }
};

QString PadTo(QString text, int column)
{
    if (text.size() < column)
        text = text.leftJustified(column, u' ');
    return text;
}

// Text in its column; a column before it that ran long keeps a blank
// between the two, so that no figures run together.
QString PutInColumn(const QString &line, int column, const QString &text)
{
    QString padded = PadTo(line, column);
    if (!text.isEmpty() && !padded.isEmpty() && !padded.endsWith(u' '))
        padded += u' ';
    return padded + text;
}

int ReadPressure(QString text)
{
    // The mark "!!" silences the blood pressure range message in ProcessUserReadings; it is
    // removed here so that the number still counts.
    if (text.startsWith(QStringLiteral("!!")))
        text.remove(0, 2);
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

double ReadDecimal(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

QString Word(const QString &line, int n)
{
    const QString word = DllMisc::Token(line, n);
    return word.isEmpty() ? QStringLiteral("0") : word;
}

// The line from the first Key on; empty when Key is not in it.
bool CutAt(QString &line, const QString &key)
{
    // The key itself becomes token 1 and the persons' values follow as tokens 2, 3 and so on.
    // Without the key the line stays as it was, so the next key can still be found.
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return false;
    line.remove(0, at);
    return true;
}

} // namespace

QString IntToStrFmt(long long Value) { return QString::number(Value).rightJustified(10, u' '); }

QString FloatToStrFmt(double Value, int Decimals)
{
    // Half a unit of the last place turns the cut into rounding: 119.6 gives 120.1 and then 120,
    // 72.46 gives 72.51 and then 72.5. The 0.05 fits one decimal, the largest number asked for
    // here.
    return Diary::CutDecimals(Value + (Decimals == 0 ? 0.5 : 0.05), Decimals);
}

double Mean(const QString &Label, const QList<double> &Values)
{
    double sum = 0;
    int count = 0;
    for (const double v : Values)
        if (v != 0) {
            // Zeros count as missing: 120, 0 and 130 average to 125.
            sum += v;
            ++count;
        }
    const double mean = count ? sum / count : 0;
    if (Label == QStringLiteral("??" "??" "/" "??")) {
        WinSys::StartupLog(QStringLiteral("Date=") + Label);
        for (const double v : Values)
            WinSys::StartupLog(QStringLiteral("Value=") + QString::number(v, 'g', 15));
        WinSys::StartupLog(QStringLiteral("Average=") + QString::number(mean, 'g', 15));
    }
    return mean;
}

double StandardDeviation(const QString &Label, const QList<double> &Values)
{
    if (Values.size() < 2)
        return 0;
    const double m = Mean(Label, Values);
    double sum = 0;
    int count = 0;
    for (const double v : Values)
        if (v != 0) {
            sum += (v - m) * (v - m);
            ++count;
        }
    // Sample deviation, divided by one less than the readings counted, so fewer than two would
    // leave no divisor. Zeros are skipped as in Mean: 120 and 130 give the root of 50, about 7.07.
    return count < 2 ? 0 : std::sqrt(sum / (count - 1));
}

QString Calculate(const QString &Label, int Days, long long Steps, int Days10000, long long BikeHundredths,
                  int BikeTrips, const QList<double> &HeartRates, const QList<double> &Systolics,
                  const QList<double> &Diastolics, const QList<double> &Weights)
{
    QString line = Label + u' ';
    long long percentage = 0;
    if (Days != 0) {
        line += IntToStrFmt(Steps / Days) + u' ';
        percentage = static_cast<long long>(Days10000) * 100 / Days;
    } else {
        line += IntToStrFmt(0) + u' ';
    }
    line += IntToStrFmt(percentage).mid(1) + QStringLiteral("% ");
    // Adding 50 rounds the hundredths to the nearest mile: 1250 is shown as 13.
    line += IntToStrFmt(BikeTrips) + IntToStrFmt((BikeHundredths + 50) / 100) + u' ';
    QString averages, deviations;
    const double systolic = Mean(Label, Systolics);
    if (systolic > 0) {
        const double diastolic = Mean(Label, Diastolics);
        // The star is decided by the mean before rounding, so 139.6 appears as 140 without one.
        averages = FloatToStrFmt(systolic, 0) + (systolic >= 140 ? QStringLiteral("*") : QString()) + u'/' +
                   FloatToStrFmt(diastolic, 0) + (diastolic >= 90 ? QStringLiteral("*") : QString());
        deviations = FloatToStrFmt(StandardDeviation(Label, Systolics), 0) + u'/' +
                     FloatToStrFmt(StandardDeviation(Label, Diastolics), 0);
    }
    const double rate = Mean(Label, HeartRates);
    if (rate > 0) {
        averages += u'/' + FloatToStrFmt(rate, 0) + (rate >= 100 ? QStringLiteral("*") : QString());
        deviations += u'/' + FloatToStrFmt(StandardDeviation(Label, HeartRates), 0);
    }
    const double weight = Mean(Label, Weights);
    const QString weightText = weight > 0 ? FloatToStrFmt(weight, 1) : QString();
    // Offsets 53, 64 and 74 are where "Avg S/D/R", "SD S/D/R" and "Weight" begin in the heading
    // line of ProcessUserReadings, so both must change together. With a label of seven characters
    // the figures before them take 50 columns, unless one outgrows its width.
    line = PutInColumn(Diary::TrimRight(line), 53, averages);
    line = PutInColumn(line, 64, deviations);
    line = PutInColumn(line, 74, weightText);
    return line;
}

QStringList ExtractReadings(const QString &CutOff)
{
    QStringList kept;
    const Diary::TDiarySource &source = Diary::Source();
    if (!source.Exists())
        return kept;
    for (int n = 1; n <= Diary::DiaryNotes; ++n)
        for (const QString &line : source.Read(n)) {
            if (DllMisc::Token(line, 1) != QStringLiteral("*Pedometer"))
                continue;
            // 10 is the length of "*Pedometer"; what remains starts with the date.
            const QString reading = line.trimmed().mid(10).trimmed();
            // Dates are compared as text, which follows the calendar as long as both are written
            // yyyy/mm/dd. The cut-off day itself is kept.
            if (!(DllMisc::Token(reading, 1) < CutOff))
                kept.append(reading);
        }
    // ProcessUserReadings closes a month when the month text changes, so unsorted readings would
    // split it into several lines.
    std::sort(kept.begin(), kept.end());
    return kept;
}

QStringList ExtractUserReading(int Person, const QStringList &Readings)
{
    // For person 1, "2001/03/04 5230 Bike 3.5 BP 120/80 W 70.5" becomes "2001/03/04 5230 3.5 120
    // 80 0 70.5".
    QStringList records;
    for (const QString &reading : Readings) {
        QString line = reading;
        line.replace(QStringLiteral("0?0?0"), QStringLiteral("0"));
        const QString date = DllMisc::Token(line, 1);
        QString steps = DllMisc::Token(line, Person + 1);
        if (steps.isEmpty() || !steps.at(0).isDigit())
            steps = QStringLiteral("0");
        QString bike = QStringLiteral("0"), bp = QStringLiteral("0 0 0"), weight = QStringLiteral("0");
        // Each CutAt drops what lies before its key, so the keys are expected in the order Bike,
        // BP, W.
        if (CutAt(line, QStringLiteral("Bike")))
            bike = Word(line, Person + 1);
        // CutAt stands before the test of Person so that the line is cut for the others too; the
        // pressure is taken for person 1 alone.
        if (CutAt(line, QStringLiteral("BP")) && Person == 1) {
            bp = DllMisc::Token(line, 2).replace(u'/', u' ');
            // A reading short of its heart rate still gives three values.
            while (bp.split(u' ', Qt::SkipEmptyParts).size() < 3)
                bp += QStringLiteral(" 0");
        }
        if (CutAt(line, QStringLiteral("W")))
            weight = Word(line, Person + 1);
        records.append(QStringList{date, steps, bike, bp, weight}.join(u' '));
    }
    return records;
}

bool ValidateReadings(const QStringList &Records)
{
    bool valid = true;
    double previous = 0;
    QString previousText, previousDate;
    for (int i = 0; i < Records.size(); ++i) {
        const QString &record = Records.at(i);
        const QString weightText = Word(record, 7);
        const QString date = DllMisc::Token(record, 1);
        bool ok = false;
        double weight = weightText.toDouble(&ok);
        if (!ok || !std::isfinite(weight)) {
            Msgs::MessageBox(QStringLiteral("Invalid Weight: ") + weightText + QStringLiteral(" just before date ") +
                             date);
            weight = 0;
            valid = false;
        }
        // Neighbouring records are compared, and a weight of 0 on either side skips the test.
        // After a day without a weight the next one is therefore not checked against the last
        // known value.
        if (weight != 0 && previous != 0 && std::abs(weight - previous) > 3) {
            const QString path = debug::DebugPathAndFileName(QStringLiteral("Readings.txt"));
            Diary::SaveLines(Records, path);
            Msgs::MessageBox(QStringLiteral("Weight Entry Error: ") + weightText + QStringLiteral(" for date ") + date +
                             QStringLiteral(" Previous: ") + previousText + QStringLiteral(" for date ") +
                             previousDate + QStringLiteral(" Readings saved in <") + path +
                             QStringLiteral("> Index=") + QString::number(i));
            valid = false;
        }
        previous = weight;
        previousText = weightText;
        previousDate = date;
    }
    return valid;
}

bool ProcessUserReadings(const QString &Name, const QStringList &Records, QStringList &Report)
{
    Report << Name + QStringLiteral(" Monthly/Annual Summary for Daily Readings")
           << QStringLiteral("(Avg=Average, D=Diastolic, R=Heart Rate, S=Systolic, SD=Standard Deviation)") << QString()
           << QStringLiteral("Date       Avg Steps   % > 10000  Bike Trips  Miles  Avg S/D/R  SD S/D/R  Weight")
           << QString();
    if (Records.isEmpty())
        return true;
    QString monthKey = Records.first().left(7);
    QString yearKey = Records.first().left(4);
    TTotals month, year;
    for (int i = 0; i < Records.size(); ++i) {
        const QString &record = Records.at(i);
        if (!record.startsWith(monthKey)) {
            if (month.HasReadings())
                Report << month.Line(monthKey);
            // The order counts: the month goes into its year before the year is closed, or the
            // last month of the year would be lacking in the counters of the summary.
            year.AddCounters(month);
            month = {};
            monthKey = record.left(7);
            if (record.left(4) != yearKey) {
                yearKey = record.left(4);
                if (year.HasReadings())
                    Report << year.Line(QStringLiteral("Summary")) << QString();
                year = {};
            }
        }
        bool ok = false;
        int steps = DllMisc::Token(record, 2).toInt(&ok);
        if (!ok)
            steps = 0;
        const QString systolicText = DllMisc::Token(record, 4);
        const QString diastolicText = DllMisc::Token(record, 5);
        const QString rateText = DllMisc::Token(record, 6);
        const int systolic = ReadPressure(systolicText);
        const int diastolic = ReadPressure(diastolicText);
        const int rate = ReadPressure(rateText);
        const QString milesText = DllMisc::Token(record, 3);
        double miles = ReadDecimal(milesText);
        const double weight = ReadDecimal(DllMisc::Token(record, 7));
        // A day with blood pressure but no steps counts as a day too and enters the average with 0
        // steps.
        if (steps > 0 || systolic > 0 || diastolic > 0)
            ++month.Days;
        if (steps > 0) {
            month.Steps += steps;
            if (steps >= 10000)
                ++month.Days10000;
        }
        const QString where = QStringLiteral("> Date: ") + monthKey + QStringLiteral("Line <") + record +
                              QStringLiteral("> Item: ") + QString::number(i);
        // No one rides further than this in a day; a larger figure is a
        // slip of the keyboard (or a damaged note) and would overflow the
        // hundredths of the totals, so it is named and left out.
        if (miles > kMostBikeMilesInADay) {
            Msgs::MessageBox(QStringLiteral("Pedometer.ProcessUserReadings: Invalid Bike Miles entry: <") + milesText +
                             where);
            miles = 0;
        }
        if (miles > 0) {
            ++month.BikeTrips;
            month.BikeHundredths += static_cast<long long>(miles * 100);
        }
        if (systolic > 0 && diastolic > 0) {
            // Values out of range are reported but still go into the averages; "!!" before either
            // value suppresses the message alone.
            const bool inRange = systolic >= 71 && systolic <= 159 && diastolic >= 51 && diastolic <= 109;
            const bool silenced =
                systolicText.startsWith(QStringLiteral("!!")) || diastolicText.startsWith(QStringLiteral("!!"));
            if (!inRange && !silenced)
                Msgs::MessageBox(
                    QStringLiteral("Pedometer.ProcessUserReadings: Invalid Blood Pressure (Systolic/Diastolic ) entry: <") +
                    systolicText + u'/' + diastolicText + where);
            for (TTotals *t : {&month, &year}) {
                t->Systolics.append(systolic);
                t->Diastolics.append(diastolic);
            }
        }
        if (rate > 0) {
            // Reported and kept like the pressure, though "!!" has no effect on this message.
            if (rate < 50 || rate > 120)
                Msgs::MessageBox(
                    QStringLiteral("Pedometer.ProcessUserReadings: Invalid Blood Pressure (Heart Beat) entry: <") +
                    systolicText + u'/' + diastolicText + u'/' + rateText + where);
            month.HeartRates.append(rate);
            year.HeartRates.append(rate);
        }
        if (weight > 0) {
            month.Weights.append(weight);
            year.Weights.append(weight);
        }
    }
    // The loop closes a month when the next one begins, so the last month is closed here.
    if (month.HasReadings())
        Report << month.Line(monthKey);
    year.AddCounters(month);
    // The year's summary stands on the whole year, not on its last month.
    if (year.HasReadings())
        Report << year.Line(QStringLiteral("Summary"));
    return true;
}

bool RecordPedometer()
{
    const QStringList records = ExtractUserReading(1, ExtractReadings(Diary::PedometerCutOff()));
    // The result is not used: an odd weight is reported to the user and the summary is still
    // written.
    ValidateReadings(records);
    QStringList report;
    ProcessUserReadings(Diary::PedometerName(), records, report);
    Diary::SaveLines(report, debug::DebugPathAndFileName(QStringLiteral("Pedometer.Txt")));
    return true;
}

} // namespace Pedometer
