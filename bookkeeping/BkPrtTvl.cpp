/*
 * Checks a month's travel log and prints trips, costs and fuel figures from it.
 * PrintTravelExpenseReport runs Extract over the log in its written order, carrying vehicle, date,
 * odometer and code from line to line, and saves the log with its error messages. Only a faultless
 * log goes on: its lines, recast as trip strings of five tokens, are sorted by date and odometer
 * and handed to TReport. TReport adds up its totals while it prints the trips, so the totals,
 * vehicle figures and fill-up table must come after them.
 */
#include "bookkeeping/BkPrtTvl.h"

#include "bookkeeping/BKJrnl.h"
#include "bookkeeping/BKPrint.h"
#include "bookkeeping/BkFil.h"
#include "bookkeeping/BkRtns.h"
#include "bookkeeping/MailRtns.h"
#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "platform/StringList.h"

#include <QFileInfo>

#include <algorithm>

using namespace BkRtns;

namespace BkPrtTvl {

namespace {

// Running figures of one vehicle. The first fill-up only sets the starting odometer, because its
// fuel was burnt before the measured distance began; Litres and Cost therefore start with the
// second, while TotalCost takes in both.
struct TGasMilage {
    QString Vehicle;
    qint64 Litres = 0;     // tenths, after the first fill-up
    qint64 Milage = 0;     // kilometres of trips
    qint64 MileStart = -1; // odometer at the first fill-up
    qint64 MileEnd = -1;   // odometer at the last fill-up after the first
    qint64 Cost = 0;       // cents paid after the first fill-up
    qint64 TotalCost = 0;  // cents of all fill-ups
};

// One row of the fill-up table: the odometer reading and the tenths of a litre bought at it.
struct TGas_Milage {
    QString Vehicle;
    QString Date;
    qint64 Milage = 0;
    qint64 Litres = 0;
};

// The first word of Text, taken off it.
QString TakeWord(QString &text) { return GetFirstToken(text); }

// Nine digits at most, so the later toInt() cannot overflow an int.
bool IsNumber(const QString &word) { return !word.isEmpty() && UniCode::IsNumeric(word) && word.size() <= 9; }

// The price word in tenths of a cent ("132.9" gives 1329).
qint64 PriceTenths(const QString &word) { return StrToAmountAddCents(word + QLatin1Char('0')) / 10; }

// Products of a user's figures wrap rather than overflow.
qint64 Times(qint64 a, qint64 b) { return qint64(quint64(a) * quint64(b)); }

// Miles per imperial gallon, in tenths, of Km kilometres on Litres tenths
// of a litre; -1 when a divisor is zero.
qint64 MilesPerGallon(qint64 km, qint64 litres)
{
    // Works in tenths of a gallon and whole miles, cutting at each step. For 150 km on 45.3
    // litres: 45300 / 454 = 99, 15000 / 161 = 93, and 9300 / 99 = 93, printed as "9.3". Fewer than
    // 5 tenths of a litre also give zero gallons and so -1.
    const qint64 gallons = Times(litres, 100) / 454;
    return gallons == 0 ? -1 : Times(Times(km, 100) / 161, 100) / gallons;
}

// The -1 of a missing divisor becomes a dash here, as does any other negative value.
QString Figure(qint64 value) { return value < 0 ? QStringLiteral("-") : FormatInt(value); }

QString Right(const QString &text, int width) { return PadLeft(text, width); }

// Prints the report from the sorted trip strings. It keeps a reference to the trip list, which
// must outlive it, but its own copy of the vehicles, whose figures it fills in.
class TReport {
public:
    TReport(const QStringList &trips, const QList<TGasMilage> &vehicles, const TGas_Milage &seed)
        : trips_(trips), vehicles_(vehicles)
    {
        // The seed takes slot 0, so real fill-ups start at slot 1; PrintFillUps relies on this.
        fillUps_.append(seed);
    }

    void Print()
    {
        NewPage();
        // PrintTrip is also the step that accumulates distances, fuel cost and the rate. Lines
        // that print nothing, such as fill-ups, must still pass through it.
        for (int i = 0; i < trips_.size(); ++i) {
            if (BKPrint::IsNewPage(1))
                NewPage();
            PrintTrip(i);
        }
        PrintTotals();
        for (const TGasMilage &vehicle : vehicles_)
            PrintVehicle(vehicle);
        PrintFillUps();
    }

private:
    void NewPage()
    {
        BKPrint::PrintNewPage(QStringLiteral("Travel Report"), BooksCtl()->GetAccountingDate());
        BKPrint::PrintLine(QString());
        QString columns = PadLine(QStringLiteral(" Date"), 8) + QStringLiteral("Vehicle");
        columns = PadLine(columns, 17) + QStringLiteral("Description");
        columns = PadLine(columns, 61) + QStringLiteral("Personal");
        columns = PadLine(columns, 71) + QStringLiteral("Business");
        BKPrint::PrintLine(columns);
        BKPrint::PrintLine(QString());
    }

    // The reference points into vehicles_, so a later call that appends a vehicle may invalidate
    // it; finish with one before asking for the next.
    TGasMilage &Vehicle(const QString &name)
    {
        for (TGasMilage &vehicle : vehicles_)
            if (vehicle.Vehicle == name)
                return vehicle;
        vehicles_.append(TGasMilage{name});
        return vehicles_.last();
    }

    void PrintTrip(int index)
    {
        const QString &trip = trips_[index];
        const QString vehicleName = DllMisc::Token(trip, 1);
        const QString date = DllMisc::Token(trip, 2);
        // Token 3 is the odometer for trips and fill-ups, but the rate in cents a kilometre on an
        // option line.
        const qint64 odometer = DllMisc::Token(trip, 3).toLongLong();
        const int code = DllMisc::Token(trip, 4).toInt();
        const QString rest = DllMisc::Token(trip, 5);
        TGasMilage &vehicle = Vehicle(vehicleName);
        switch (code) {
        case rcBusiness:
        case rcPersonal: {
            // A trip from 12000 with a fill-up at 12100 and an end line at 12400 counts 400 km, as
            // NextMilage passes over the fill-up. Without a later reading it returns 0 and the
            // distance turns negative, which is why a log lacking an end code must be refused
            // beforehand.
            const qint64 distance = NextMilage(vehicleName, trips_, index + 1) - odometer;
            vehicle.Milage += distance;
            QString line = PadLine(PadLine(BKJrnl::FormatDate(date), 8) + vehicleName, 17) + rest.left(40);
            // The figure is ten wide, so it ends in column 69 or 79, under the last letter of its
            // heading.
            line = PadLine(line, code == rcPersonal ? 59 : 69) + Right(QString::number(distance), 10);
            BKPrint::PrintLine(line);
            (code == rcPersonal ? personal_ : business_) += distance;
            break;
        }
        case rcOption:
            // The last option line in sorted order sets the rate for the totals, trips before it
            // included.
            rate_ = odometer;
            break;
        case rcGas:
            FillUp(vehicle, date, odometer, rest);
            break;
        // An end line prints nothing; it serves as the closing reading of the trip before it.
        default:
            break;
        }
    }

    void FillUp(TGasMilage &vehicle, const QString &date, qint64 odometer, const QString &rest)
    {
        const qint64 price = PriceTenths(DllMisc::Token(rest, 1));
        qint64 cost = StrToAmountAddCents(DllMisc::Token(rest, 2));
        const QString exchangeWord = DllMisc::Token(rest, 3);
        // The leading zero lets an absent rate and a plain "135" go through the same parser;
        // dividing by 100 turns the parsed cents back into percent, 13500 into 135.
        const qint64 exchange = exchangeWord.isEmpty() ? 0 : StrToAmountAddCents(QLatin1Char('0') + exchangeWord) / 100;
        // Litres come from the cost as paid, before conversion, since price and amount are in the
        // same currency. Only then is the cost converted: 5000 cents at 135 percent become 6750.
        qint64 litres = FillUpLitres(cost, price, exchange);
        if (exchange != 0)
            cost = Times(cost, exchange) / 100;
        if (fillUpCount_++ == 0)
            litres = 0;
        fuel_ += cost;
        vehicle.TotalCost += cost;
        // MileStart below zero means this vehicle has had no fill-up yet.
        if (vehicle.MileStart < 0) {
            vehicle.MileStart = odometer;
        } else {
            vehicle.MileEnd = odometer;
            vehicle.Cost += cost;
            vehicle.Litres += litres;
        }
        fillUps_.append({vehicle.Vehicle, BKJrnl::FormatDate(date), odometer, litres});
    }

    void TotalLine(const QString &label, const QString &personal, const QString &business)
    {
        BKPrint::PrintLine(Right(label, 59) + Right(personal, 10) + Right(business, 10));
    }

    void PrintTotals()
    {
        // Asks for three lines, so that the totals stay together on one page.
        if (BKPrint::IsNewPage(3))
            NewPage();
        TotalLine(QStringLiteral("Total:"), QString::number(personal_), QString::number(business_));
        // Kilometres times cents a kilometre give cents: 400 km at 45 are 18000. Without an option
        // line the rate is 0 and so is the travel cost.
        TotalLine(QStringLiteral("Travel Cost:"), QStringLiteral("$") + AmountToPrint(Times(personal_, rate_)),
                  QStringLiteral("$") + AmountToPrint(Times(business_, rate_)));
        TotalLine(QStringLiteral("Cost of Gas:"), QStringLiteral("$") + AmountToPrint(fuel_), QString());
    }

    void PrintVehicle(const TGasMilage &vehicle)
    {
        if (BKPrint::IsNewPage(6))
            NewPage();
        BKPrint::PrintLine(QString());
        BKPrint::PrintLine(QStringLiteral("Statistics for ") + vehicle.Vehicle);
        if (vehicle.TotalCost > 0)
            BKPrint::PrintLine(PadLine(QStringLiteral("   Cost Of Gas:"), 20) +
                               Right(QStringLiteral("$") + AmountToPrint(vehicle.TotalCost), 10));
        BKPrint::PrintLine(PadLine(QStringLiteral("   Total Kilometers:"), 20) +
                           Right(QString::number(vehicle.Milage), 10));
        BKPrint::PrintLine(PadLine(QStringLiteral("   Total Litres:"), 20) + Right(FormatInt(vehicle.Litres), 10));
        // Fewer than two fill-ups leave no distance to set the fuel against, so the ratios are
        // left out.
        if (vehicle.MileEnd < 0)
            return;
        const qint64 km = vehicle.MileEnd - vehicle.MileStart;
        const qint64 perKm = km == 0 ? -1 : (Times(vehicle.Cost, 10) + 5) / km;
        BKPrint::PrintLine(PadLine(QStringLiteral("   Cost Per Km:"), 20) + Right(Figure(perKm), 10));
        BKPrint::PrintLine(PadLine(QStringLiteral("   Miles Per Gallon:"), 20) +
                           Right(Figure(MilesPerGallon(km, vehicle.Litres)), 10));
        // Goes by way of hundredths of a kilometre per litre: 500 km on 45.2 litres give 500000 /
        // 452 = 1106, then 100000 / 1106 = 90, printed as "9.0". Zero litres or zero distance end
        // in -1 and thus a dash.
        const qint64 kmPerLitre = vehicle.Litres == 0 ? 0 : Times(km, 1000) / vehicle.Litres;
        const qint64 per100 = kmPerLitre == 0 ? -1 : 100000 / kmPerLitre;
        BKPrint::PrintLine(PadLine(QStringLiteral("   Litres Per 100 Km:"), 21) + Right(Figure(per100), 9));
    }

    void PrintFillUps()
    {
        if (BKPrint::IsNewPage(6))
            NewPage();
        BKPrint::PrintLine(QString());
        BKPrint::PrintLine(QStringLiteral("Detailed Gas Statistics"));
        BKPrint::PrintLine(QString());
        BKPrint::PrintLine(QStringLiteral("Date    Miles/Gallon Kilomtres    Litres"));
        // Slot 0 is the seed and slot 1 the first fill-up, which has no earlier one to measure
        // from, so rows start at slot 2.
        for (int i = 2; i < fillUps_.size(); ++i) {
            const TGas_Milage &fill = fillUps_[i];
            const qint64 km = fill.Milage - fillUps_[i - 1].Milage;
            BKPrint::PrintLine(PadLine(fill.Date, 10) + Right(Figure(MilesPerGallon(km, fill.Litres)), 10) +
                               Right(QString::number(km), 10) + Right(FormatInt(fill.Litres), 10));
        }
    }

    const QStringList &trips_;
    QList<TGasMilage> vehicles_;
    QList<TGas_Milage> fillUps_;
    qint64 personal_ = 0;
    qint64 business_ = 0;
    qint64 rate_ = 0;
    qint64 fuel_ = 0;
    int fillUpCount_ = 0;
};

} // namespace

// Case does not matter, and trips may be shortened to one letter; other words give rcInvalid,
// which Extract reports.
TReferenceCodes ReferenceCodeType(const QString &Word)
{
    const QString word = UniCode::ToLower(Word);
    if (word == QLatin1String("bus") || word == QLatin1String("b"))
        return rcBusiness;
    if (word == QLatin1String("per") || word == QLatin1String("p"))
        return rcPersonal;
    if (word == QLatin1String("gas"))
        return rcGas;
    if (word == QLatin1String("opt"))
        return rcOption;
    if (word == QLatin1String("end"))
        return rcEnd;
    return rcInvalid;
}

// Places the point before the last digit of a value counted in tenths.
QString FormatInt(qint64 Value)
{
    QString digits = QString::number(Value);
    return digits.insert(digits.size() - 1, QLatin1Char('.'));
}

// For 60.15 at 132.9 cents: 6015 * 100 / 1329 = 452, or 45.2 litres. For 50.00 at 349.9 a US
// gallon: 5000 * 3785 / 34990 = 540, or 54.0 litres. The products are formed in 128 bits so that a
// large cost does not overflow before the division.
qint64 FillUpLitres(qint64 Cost, qint64 Price, qint64 Exchange)
{
    if (Price <= 0)
        return 0;
    // A US gallon is 3.785 litres: cents × 3785 / (tenths of a cent × 10),
    // cut once.
    const __int128 litres = Exchange != 0 ? __int128(Cost) * 3785 / (__int128(Price) * 10) : __int128(Cost) * 100 / Price;
    return qint64(litres);
}

// Expects the list in sorted order, where the first match is the nearest later reading; a negative
// From starts at the top.
int NextMilage(const QString &Vehicle, const QStringList &TripList, int From)
{
    for (int i = std::max(0, From); i < TripList.size(); ++i)
        if (DllMisc::Token(TripList[i], 1) == Vehicle && DllMisc::Token(TripList[i], 4).toInt() != rcGas)
            return DllMisc::Token(TripList[i], 3).toInt();
    return 0;
}

// Takes words off the line from left to right and stops at the first fault, so outputs set before
// it keep their new values. On entry Code is the previous line's code and LastOdometer its
// reading; both may be changed here. A caller must take over date and odometer only when Error is
// empty.
void Extract(const QString &Line, QString &Vehicle, QString &Date, QString &Error, int &LastOdometer, int &Odometer,
             const QString &PreviousVehicle, const QString &PreviousDate, TReferenceCodes &Code, QString &Rest)
{
    Error.clear();
    QString text = Line.trimmed();
    QString word = TakeWord(text);
    QString previousDate = PreviousDate;
    if (!UniCode::IsNumeric(word)) {
        // A change of vehicle starts a fresh sequence: no date to complete from and no lower limit
        // for the odometer. It is allowed only after an end code; repeating the same name changes
        // nothing.
        if (word != PreviousVehicle) {
            previousDate.clear();
            LastOdometer = 0;
            if (Code != rcEnd) {
                Error = QStringLiteral("*** Error Missing End Code for ") + PreviousVehicle;
                return;
            }
        }
        Vehicle = word;
        word = TakeWord(text);
    }
    // After 020103 the word "05" takes the first four digits and becomes 020105, while six digits
    // stand alone. The limit at 0 matters for longer words: left() with a negative count returns
    // the entire string and would put the old date in front.
    Date = previousDate.left(std::max<qsizetype>(0, 6 - word.size())) + word;
    if (!IsValidDate(Date)) {
        Error = QStringLiteral("*** Error Invalid Data Format.");
        return;
    }
    // Dates of equal width compare correctly as text; several lines on one day are allowed.
    if (Date < previousDate) {
        Error = QStringLiteral("*** Error Date Sequence Error.");
        return;
    }
    word = TakeWord(text);
    Code = ReferenceCodeType(word);
    if (Code == rcInvalid) {
        Error = QStringLiteral("*** Error Invalid Reference Code - ") + word;
        return;
    }
    word = TakeWord(text);
    if (!IsNumber(word)) {
        Error = QStringLiteral("*** Error Milage not numeric.");
        return;
    }
    Odometer = word.toInt();
    // An equal reading is accepted, so a fill-up or end line may share the odometer of the line
    // before.
    if (Odometer < LastOdometer) {
        Error = QStringLiteral("*** Error Milage Sequence Error.");
        return;
    }
    Rest = text.trimmed();
    if (Code != rcGas)
        return;
    const QString price = DllMisc::Token(Rest, 1);
    const QString amount = DllMisc::Token(Rest, 2);
    const QString exchange = DllMisc::Token(Rest, 3);
    // An absent exchange rate becomes "0" and passes. Price and amount must parse before
    // PriceTenths is used, because the invalid marker would otherwise be taken for a price.
    if (StrToAmountAddCents(price + QLatin1Char('0')) == InvalidAmount || StrToAmountAddCents(amount) == InvalidAmount ||
        StrToAmountAddCents(QLatin1Char('0') + exchange) == InvalidAmount) {
        Error = QStringLiteral("*** Error Invalid Gas Format - ") + Rest;
        return;
    }
    const qint64 tenths = PriceTenths(price);
    // Above 150.0 cents the price is taken as one for a US gallon and needs a rate: "349.9" gives
    // 3499 and is refused without one.
    if (tenths > 1500 && exchange.isEmpty())
        Error = QStringLiteral("*** Error Missing Exchange on US Gas - ") + Rest + QLatin1Char(' ') +
                QString::number(tenths);
}

bool PrintTravelExpenseReport(const QString &Target, bool ToFile)
{
    const TBooksCtl *books = BooksCtl();
    const QString name = GetTravelLogName(books->Year, books->Month);
    TStringList log;
    if (!QFileInfo(name).isFile() || !StrngLst::LoadFromFileExtended(log, name))
        return false;
    DeleteErrorCodes(log);
    // Starting with an end code lets the first line name its vehicle without a missing-end fault;
    // lines before any name belong to "One".
    QString vehicle = QStringLiteral("One");
    QString date;
    int odometer = 0;
    int lastOdometer = 0;
    TReferenceCodes code = rcEnd;
    bool faulty = false;
    bool seeded = false;
    TGas_Milage seed;
    QList<TGasMilage> vehicles;
    QStringList trips;
    for (int i = 0; i < log.Count(); ++i) {
        if (IsCommentLine(log[i]))
            continue;
        const QString previousVehicle = vehicle;
        const QString previousDate = date;
        QString error;
        QString rest;
        QString lineDate;
        int lineOdometer = 0;
        Extract(log[i], vehicle, lineDate, error, lastOdometer, lineOdometer, previousVehicle, previousDate, code, rest);
        if (!error.isEmpty()) {
            // The message goes directly below its line, and the raised index keeps the loop from
            // reading it as an entry. The pass goes on, so one run reports faults further down
            // too.
            log.Insert(++i, error);
            faulty = true;
            continue;
        }
        // Taken over only from a good line, so a faulty date or reading does not become the
        // measure for the next line.
        date = lineDate;
        odometer = lineOdometer;
        lastOdometer = odometer;
        if (std::none_of(vehicles.begin(), vehicles.end(), [&](const TGasMilage &v) { return v.Vehicle == vehicle; }))
            vehicles.append(TGasMilage{vehicle});
        if (!seeded) {
            seed = {vehicle, BKJrnl::FormatDate(date), odometer, 0};
            seeded = true;
        }
        // The part before the tilde is the sort key, with the odometer padded so that 9500 sorts
        // before 12000 as text. Behind it stand the tokens PrintTrip reads, as in Van 020103 12000
        // 1 "Feed store in Brandon". Quotes within the text are replaced, as they would end the
        // fifth token early.
        trips << YearToInternal(date) + PadLeft(QString::number(odometer), 7) + QLatin1Char('~') + vehicle +
                     QLatin1Char(' ') + date + QLatin1Char(' ') + QString::number(odometer) + QLatin1Char(' ') +
                     QString::number(int(code)) + QStringLiteral(" \"") + QString(rest).replace(QLatin1Char('"'), QChar(0x2019)) +
                     QLatin1Char('"');
    }
    // Extract finds a missing end code only at a change of vehicle, so the last vehicle is checked
    // here. A log without entries passes, as code still has its starting value.
    if (code != rcEnd) {
        log.Add(QStringLiteral("*** Error Missing End Code for ") + vehicle);
        faulty = true;
    }
    // The save stands first in the condition so that the messages reach the file even when the log
    // is faulty.
    if (!StrngLst::SaveToFile(log, name, true) || faulty)
        return false;
    // Must be stable: an end line with the same date and reading as its trip has to stay behind
    // it, or NextMilage would not find it.
    std::stable_sort(trips.begin(), trips.end(), [](const QString &a, const QString &b) {
        return QString::compare(a.left(a.indexOf(QLatin1Char('~'))), b.left(b.indexOf(QLatin1Char('~')))) < 0;
    });
    // The key has done its work; left on, it would become part of the vehicle name in token 1.
    for (QString &trip : trips)
        trip = trip.mid(trip.indexOf(QLatin1Char('~')) + 1);
    BKPrint::PrintOpen(Target, ToFile);
    BKPrint::PrintTitle(books->FTitle.trimmed());
    TReport report(trips, vehicles, seed);
    report.Print();
    return BKPrint::PrintClose();
}

} // namespace BkPrtTvl
