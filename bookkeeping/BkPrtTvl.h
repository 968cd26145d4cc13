#pragma once
// The travel log and expense report (unit BkPrtTvl). A month's log
// "Trvlg" yy "." Mon holds one line a trip or fill-up:
//
//   Van 020103 bus 12000 Feed store in Brandon
//   05 gas 12100 132.9 60.15          price a litre (cents), amount paid
//   07 gas 12150 349.9 50.00 135      in US dollars: price a US gallon, rate
//   09 opt 45                          cents a kilometre
//   10 end 12400
//
// An optional vehicle name, the date (or its last digits), a code (bus,
// per, gas, opt, end), the odometer and the rest. A trip runs to the
// vehicle's next odometer that is not a fill-up. Faults become "*** Error"
// lines in the log, which is then not printed; otherwise the report lists
// the trips, the travel cost at the rate, the fuel cost and the fuel
// figures per vehicle and fill-up. Litres are counted in tenths, money in
// cents, with integer arithmetic; a figure whose divisor is zero prints "-".
#include <QString>
#include <QStringList>

namespace BkPrtTvl {

enum TReferenceCodes { rcInvalid = 0, rcBusiness, rcPersonal, rcGas, rcOption, rcEnd };

// Checks the month's log, writing its error lines into it, and prints it;
// false when the log is missing or faulty (nothing printed).
bool PrintTravelExpenseReport(const QString &Target, bool ToFile);

// Reads one log line against the previous line's vehicle, date, odometer and
// code; Error is empty for a good line.
void Extract(const QString &Line, QString &Vehicle, QString &Date, QString &Error, int &LastOdometer, int &Odometer,
             const QString &PreviousVehicle, const QString &PreviousDate, TReferenceCodes &Code, QString &Rest);
TReferenceCodes ReferenceCodeType(const QString &Word);
// The odometer of the first trip-list line from From on of Vehicle that is
// not a fill-up; 0 when none.
int NextMilage(const QString &Vehicle, const QStringList &TripList, int From);
// "45.3" of 453, ".5" of 5.
QString FormatInt(qint64 Value);
// Tenths of a litre bought for Cost cents at Price tenths of a cent a litre,
// or a US gallon when Exchange (percent) is not zero; 0 for a zero price.
qint64 FillUpLitres(qint64 Cost, qint64 Price, qint64 Exchange);

} // namespace BkPrtTvl
