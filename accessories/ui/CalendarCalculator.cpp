/*
 * Moves texts between the dialog's boxes and a TCalendarFields record that one of three
 * calculation functions rewrites. The constructor builds the widgets, lets FormCreate load
 * captions and names into texts_, enters the date and runs the first calculation. After that each
 * calculate button, and Enter by way of keyPressEvent, ends in Calculate, which reads the boxes,
 * runs the chosen function, writes the boxes back and refreshes the result list. The calculations
 * read their words from texts_, so it has to be filled before the first one runs.
 */
#include "accessories/ui/CalendarCalculator.h"

#include "accessories/Calendar.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CalendarCalculations;

namespace {

// The next line of the current message, or Fallback when the file has none.
QString NextLine(const QString &fallback)
{
    // Each call takes the next line, so the order of the calls decides which caption gets which
    // text. A blank line also gives the fallback, so it cannot blank a caption.
    const QString line = Msgs::GetMessage(Msgs::mgNextMessage);
    return line.isEmpty() ? fallback : line;
}

// The buddy lets an ampersand shortcut in the caption move the focus to its box; null leaves the
// label without one. The label starts with no parent and gets one from the layout it is put into.
QLabel *Label(QWidget *buddy)
{
    auto *label = new QLabel;
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Widgets are created without a parent; the layouts set on the group boxes and on the dialog adopt
// them, and the dialog then deletes them with itself. A widget added here but left out of every
// layout would have no owner.
TCalendarCalculator::TCalendarCalculator(QWidget *parent, const QDate &Today, std::optional<QDate> HarvestStart)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CalendarCalculator"));
    GroupBox1 = new QGroupBox;
    JulianPeriod = new QGroupBox;
    Cycles = new QGroupBox;
    Action = new QGroupBox;
    JulianTime = new QGroupBox;
    CCMonth = new QLineEdit(QStringLiteral("January"));
    CCDay = new QLineEdit(QStringLiteral("1"));
    CCYear = new QLineEdit(QStringLiteral("4713 BC"));
    CCTime = new QLineEdit(QStringLiteral("PM"));
    CCDayOfWeek = new QLineEdit(QStringLiteral("Wednesday"));
    CCDayOfWeek->setReadOnly(true);
    ccJulianDay = new QLineEdit(QStringLiteral("1"));
    CCInterdiction = new QLineEdit;
    CCLunar = new QLineEdit;
    CCSolar = new QLineEdit;
    LabMonth = Label(CCMonth);
    LabDay = Label(CCDay);
    LabYear = Label(CCYear);
    LabTime = Label(CCTime);
    LabDayOfWeek = Label(nullptr);
    LabJulianDay = Label(ccJulianDay);
    LabInterdiction = Label(CCInterdiction);
    LabLunar = Label(CCLunar);
    LabSolar = Label(CCSolar);
    CmdCalculateFromCalendar = new QPushButton;
    CmdCalculateFromJulianDay = new QPushButton;
    CmdCalculateFromCycles = new QPushButton;
    CmdExit = new QPushButton(tr("E&xit"));
    CmdHelp = new QPushButton(tr("&Help"));
    CCTimePeriods = new QListWidget;
    // With auto default off, a focused button passes Enter on to the dialog, so keyPressEvent
    // alone decides what Enter does.
    for (QPushButton *button : {CmdCalculateFromCalendar, CmdCalculateFromJulianDay, CmdCalculateFromCycles, CmdExit,
                                CmdHelp})
        button->setAutoDefault(false);

    auto *date = new QGridLayout(GroupBox1);
    const std::pair<QLabel *, QLineEdit *> dateRows[] = {
        {LabMonth, CCMonth}, {LabDay, CCDay}, {LabYear, CCYear}, {LabTime, CCTime}, {LabDayOfWeek, CCDayOfWeek}};
    for (int row = 0; row < 5; ++row) {
        date->addWidget(dateRows[row].first, row, 0);
        date->addWidget(dateRows[row].second, row, 1);
    }
    auto *period = new QGridLayout(JulianPeriod);
    period->addWidget(LabJulianDay, 0, 0);
    period->addWidget(ccJulianDay, 0, 1);
    auto *cycles = new QGridLayout(Cycles);
    const std::pair<QLabel *, QLineEdit *> cycleRows[] = {
        {LabInterdiction, CCInterdiction}, {LabLunar, CCLunar}, {LabSolar, CCSolar}};
    for (int row = 0; row < 3; ++row) {
        cycles->addWidget(cycleRows[row].first, row, 0);
        cycles->addWidget(cycleRows[row].second, row, 1);
    }
    auto *action = new QVBoxLayout(Action);
    action->addWidget(CmdCalculateFromCalendar);
    action->addWidget(CmdCalculateFromJulianDay);
    action->addWidget(CmdCalculateFromCycles);
    auto *results = new QVBoxLayout(JulianTime);
    results->addWidget(CCTimePeriods);

    auto *left = new QVBoxLayout;
    left->addWidget(GroupBox1);
    left->addWidget(JulianPeriod);
    left->addWidget(Cycles);
    left->addWidget(Action);
    auto *right = new QVBoxLayout;
    right->addWidget(JulianTime, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdHelp);
    buttons->addWidget(CmdExit);
    right->addLayout(buttons);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right, 1);

    connect(CmdCalculateFromCalendar, &QPushButton::clicked, this, &TCalendarCalculator::CmdCalculateFromCalendarClick);
    connect(CmdCalculateFromJulianDay, &QPushButton::clicked, this,
            &TCalendarCalculator::CmdCalculateFromJulianDayClick);
    connect(CmdCalculateFromCycles, &QPushButton::clicked, this, &TCalendarCalculator::CmdCalculateFromCyclesClick);
    connect(CmdExit, &QPushButton::clicked, this, &TCalendarCalculator::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TCalendarCalculator::CmdHelpClick);

    // Has to come before the first calculation, which is handed texts_.
    FormCreate();
    CCDay->setText(QString::number(Today.day()));
    CCMonth->setText(QString::number(Today.month()));
    CCYear->setText(QString::number(Today.year()));
    // Hours 0 to 11 give AM and 12 to 23 give PM, so 11:59 is AM and 12:00 is PM. The half of the
    // day comes from the clock even when the caller passes its own Today.
    CCTime->setText(QTime::currentTime().hour() > 11 ? QStringLiteral("PM") : QStringLiteral("AM"));
    CmdCalculateFromCalendarClick();
    // Added after the first calculation because Calculate clears the list when it succeeds; for
    // the same reason the next successful calculation removes this line. A missing or invalid
    // start date adds nothing.
    if (HarvestStart && HarvestStart->isValid() && KyvTypes::Userlevel(ulDeveloper))
        CCTimePeriods->addItem(QStringLiteral("Harvest: ") +
                               CalculateDaysToHarvestHome(Calendar::ConvertDateToJulianDay(
                                                              Today.year(), Today.month(), Today.day()),
                                                          HarvestStart->year(), HarvestStart->month(),
                                                          HarvestStart->day()));
}

TCalendarCalculator::~TCalendarCalculator() = default;

// The first GetMessage selects the message and gives the window title; the NextLine calls then
// walk through its lines. Adding, dropping or moving one call shifts every caption after it, so
// the calls and the message must change together.
void TCalendarCalculator::FormCreate()
{
    // The English texts come first because the loops below use each field's present value as its
    // fallback.
    texts_ = TCalculatorTexts::English();
    const QString caption = Msgs::GetMessage(Msgs::FormCalendar);
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Calendar") : caption);
    GroupBox1->setTitle(NextLine("Calendar"));
    LabMonth->setText(NextLine("Month"));
    LabDay->setText(NextLine("Day"));
    LabYear->setText(NextLine("Year"));
    LabTime->setText(NextLine("Time (AM/PM)"));
    LabDayOfWeek->setText(NextLine("Day of Week"));
    JulianPeriod->setTitle(NextLine("Julian Period"));
    LabJulianDay->setText(NextLine("Julian Day"));
    Cycles->setTitle(NextLine("Cycles"));
    LabInterdiction->setText(NextLine("Interdiction"));
    LabLunar->setText(NextLine("Lunar"));
    LabSolar->setText(NextLine("Solar"));
    JulianTime->setTitle(NextLine("Julian Time"));
    // Pointers to the fields let one loop read the fallback and store the line in the same place;
    // the array order is the line order in the message.
    QString *const labels[] = {&texts_.LabJulianYear,    &texts_.LabYearOfWorld,      &texts_.LabYearOfOlympiad,
                               &texts_.LabYearOfAUCRome, &texts_.LabYearOfSabbatical, &texts_.LabYearOfJubilee};
    for (QString *label : labels)
        *label = NextLine(*label);
    Action->setTitle(NextLine("Calculate Using"));
    CmdCalculateFromCalendar->setText(NextLine("Calendar Data"));
    CmdCalculateFromJulianDay->setText(NextLine("Julian Day"));
    CmdCalculateFromCycles->setText(NextLine("Cycles"));
    QString *const names[] = {&texts_.Calends,     &texts_.Ides,      &texts_.Nones,
                              &texts_.LabLent,     &texts_.LabEaster, &texts_.LabAscensionDay,
                              &texts_.LabPentecost, &texts_.LabTrinitySunday};
    for (QString *name : names)
        *name = NextLine(*name);
    Msgs::ClearExcessMessageLines();

    QStringList months, days;
    // Entry 0 of each list is skipped, so twelve months need 13 entries and seven days need 8. A
    // shorter list leaves the English names in place.
    Msgs::GetMessageList(Msgs::ControlMonthsOfYear, months);
    Msgs::GetMessageList(Msgs::ControlDaysOfWeek, days);
    if (months.size() >= 13)
        texts_.MonthsOfYear = months.mid(1, 12);
    // The list begins with Sunday; the calculator counts from Monday.
    if (days.size() >= 8)
        texts_.DaysOfWeek = days.mid(2, 6) + QStringList{days.at(1)};
}

// Takes the texts as typed, with no checks; making sense of them is left to the calculation.
CalendarCalculations::TCalendarFields TCalendarCalculator::ReadFields() const
{
    TCalendarFields f;
    f.Month = CCMonth->text();
    f.Day = CCDay->text();
    f.Year = CCYear->text();
    f.Time = CCTime->text();
    f.DayOfWeek = CCDayOfWeek->text();
    f.JulianDay = ccJulianDay->text();
    // The box called Interdiction holds the record's Indiction value, here and in ShowFields.
    f.Indiction = CCInterdiction->text();
    f.Lunar = CCLunar->text();
    f.Solar = CCSolar->text();
    return f;
}

void TCalendarCalculator::ShowFields(const CalendarCalculations::TCalendarFields &f)
{
    CCMonth->setText(f.Month);
    CCDay->setText(f.Day);
    CCYear->setText(f.Year);
    CCTime->setText(f.Time);
    CCDayOfWeek->setText(f.DayOfWeek);
    ccJulianDay->setText(f.JulianDay);
    CCInterdiction->setText(f.Indiction);
    CCLunar->setText(f.Lunar);
    CCSolar->setText(f.Solar);
}

// The function works on a copy of the boxes, so if it throws, boxes and list stay as they were. If
// it returns false, the boxes still show whatever it wrote into the record, and only the list is
// kept.
void TCalendarCalculator::Calculate(TCalculation Calculation)
{
    // Exceptions stop here because this runs from Qt event handlers, which they must not pass
    // through. SystemError has its own handler so that it is not reported a second time.
    try {
        TCalendarFields f = ReadFields();
        QStringList lines;
        const bool done = Calculation(f, texts_, lines);
        ShowFields(f);
        // A date that does not exist keeps the list of the last one.
        if (done) {
            CCTimePeriods->clear();
            CCTimePeriods->addItems(lines);
        }
    } catch (const SystemError &) {
        // Already logged and shown.
    } catch (const std::exception &error) {
        IOLib::SignalContinue(QStringLiteral("Calendar: ") + QString::fromLocal8Bit(error.what()));
    }
}

// The three handlers differ only in the function they pass, which must match the TCalculation
// signature.
void TCalendarCalculator::CmdCalculateFromCalendarClick() { Calculate(&CalculateFromCalendar); }

void TCalendarCalculator::CmdCalculateFromJulianDayClick() { Calculate(&CalculateFromJulianDay); }

void TCalendarCalculator::CmdCalculateFromCyclesClick() { Calculate(&CalculateFromCycles); }

// Escape comes here too, so it closes the dialog as accepted, not rejected as QDialog would by
// default.
void TCalendarCalculator::CmdExitClick() { accept(); }

void TCalendarCalculator::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpCalendar); }

void TCalendarCalculator::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        CmdExitClick();
        return;
    case Qt::Key_F1:
        CmdHelpClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter calculates from the box it is pressed in.
        QWidget *focus = focusWidget();
        // With no focused widget the cast below yields null, and Enter falls through to the
        // calculation from the date, as it does in the date boxes.
        if (focus == ccJulianDay)
            CmdCalculateFromJulianDayClick();
        else if (focus == CCInterdiction || focus == CCLunar || focus == CCSolar)
            CmdCalculateFromCyclesClick();
        else if (auto *button = qobject_cast<QPushButton *>(focus))
            button->click();
        else
            CmdCalculateFromCalendarClick();
        return;
    }
    default:
        QDialog::keyPressEvent(event);
    }
}

namespace Accessories {

// exec blocks until the dialog closes, and the calculator is then destroyed, so each opening
// starts again from today's date.
void ShowCalendarCalculator(QWidget *Parent)
{
    TCalendarCalculator calculator(Parent);
    calculator.exec();
}

} // namespace Accessories
