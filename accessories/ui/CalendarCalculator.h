#pragma once
// The calendar calculator (TCalendarCalculator): a small modal dialog that
// converts between a civil date, a Julian day number and the three classical
// cycles, and lists the year in several eras, the Jubilee and Sabbatical
// years, the Roman date and the movable feasts. The calculations are those
// of accessories/CalendarCalculations.h; the dialog only moves texts.
#include "accessories/CalendarCalculations.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TCalendarCalculator : public QDialog {
    Q_OBJECT

public:
    // Captions from the message file, today's date, first calculation. With
    // a developer's countdown start the countdown line is listed.
    explicit TCalendarCalculator(QWidget *parent = nullptr, const QDate &Today = QDate::currentDate(),
                                 std::optional<QDate> HarvestStart = std::nullopt);
    ~TCalendarCalculator() override;

    void CmdCalculateFromCalendarClick();
    void CmdCalculateFromJulianDayClick();
    void CmdCalculateFromCyclesClick();
    void CmdExitClick();
    void CmdHelpClick();

    QGroupBox *GroupBox1, *JulianPeriod, *Cycles, *Action, *JulianTime;
    QLineEdit *CCMonth, *CCDay, *CCYear, *CCTime, *CCDayOfWeek, *ccJulianDay;
    QLineEdit *CCInterdiction, *CCLunar, *CCSolar;
    QLabel *LabMonth, *LabDay, *LabYear, *LabTime, *LabDayOfWeek, *LabJulianDay, *LabInterdiction, *LabLunar,
        *LabSolar;
    QPushButton *CmdCalculateFromCalendar, *CmdCalculateFromJulianDay, *CmdCalculateFromCycles, *CmdExit, *CmdHelp;
    QListWidget *CCTimePeriods;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    CalendarCalculations::TCalendarFields ReadFields() const;
    void ShowFields(const CalendarCalculations::TCalendarFields &Fields);
    using TCalculation = bool (*)(CalendarCalculations::TCalendarFields &, const CalendarCalculations::TCalculatorTexts &,
                                  QStringList &);
    void Calculate(TCalculation Calculation);

    CalendarCalculations::TCalculatorTexts texts_;
};

namespace Accessories {

// Tools > Calendar: opens the calculator as a modal dialog over Parent.
void ShowCalendarCalculator(QWidget *Parent);

} // namespace Accessories
