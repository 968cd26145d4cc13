#pragma once
// The health readings of the diary (steps, bicycle miles, blood pressure
// with heart rate, weight) collected from every diary note, checked and
// summarised by month and year in "Pedometer.Txt" in the debug folder.
//
// A pedometer line: "*Pedometer yyyy/mm/dd" steps1 steps2 "Bike" miles1
// miles2 "BP" systolic/diastolic/rate "W" weight1 weight2. A reading record
// (one person) is seven words: date steps miles systolic diastolic rate
// weight, absent values "0".
#include <QList>
#include <QString>
#include <QStringList>

namespace Pedometer {

// The whole run; always true.
bool RecordPedometer();

// The pedometer lines of the diary from the cut-off date on, without their
// keyword, sorted by date.
QStringList ExtractReadings(const QString &CutOff);
QStringList ExtractUserReading(int Person, const QStringList &Readings);
// False when a weight did not read or moved by more than 3 from the record
// before.
bool ValidateReadings(const QStringList &Records);
bool ProcessUserReadings(const QString &Name, const QStringList &Records, QStringList &Report);

QString Calculate(const QString &Label, int Days, long long Steps, int Days10000, long long BikeHundredths,
                  int BikeTrips, const QList<double> &HeartRates, const QList<double> &Systolics,
                  const QList<double> &Diastolics, const QList<double> &Weights);
// Over the non-zero values; 0 when there is none (or, for the deviation,
// fewer than two).
double Mean(const QString &Label, const QList<double> &Values);
double StandardDeviation(const QString &Label, const QList<double> &Values);
QString FloatToStrFmt(double Value, int Decimals);
QString IntToStrFmt(long long Value);

} // namespace Pedometer
