/*
 * The dialog converts a date between calendars and shows the moon phases, eclipses, Olympiad and
 * chronological cycles that go with it. The Julian day in edJulianDay is the centre: CalcJulGreg
 * turns the typed date into it, and CalcFromJD reads it back and fills the moon lists, both
 * calendars' date boxes and the weekday. CalcFromDateFields then works out the Olympiad and cycles
 * from those boxes, so it has to run last. The country's switch day, the epoch and zoneSeconds_
 * shape both directions. While updating_ is set, the handlers made in Connect do nothing. Closing
 * the window packs its state into a string, which ShowAstroCalendar hands back to the caller.
 */
#include "accessories/ui/AstroCalculator.h"

#include "accessories/AstroCalCycles.h"
#include "accessories/ui/EclipseMarkers.h"
#include "core/FormScaling.h"
#include "core/IOLibSignal.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace AstroCal;

namespace {

// Hints stay up this long in this window (the rest of the program keeps
// its own timing).
constexpr int HintShowMilliseconds = 60000;

// Positions of the 42 label captions of the window's caption message.
enum TLabelCaption {
    // The order is that of the caption lines in the message and of DefaultCaptions. FormCreate
    // reads one line for each position, so a new entry needs its place in all three.
    lcSt101 = 0, lcSt102, lcSt103, lcSt104, lcSt105, lcSt106, lcSt107, lcSt108, lcSt109, lcSt110, lcSt111, lcSt112,
    lcSt113, lcSt114, lcSt115, lcSt116, lcSt201, lcSt202, lcSt203, lcSt204, lcSt205, lcSt206, lcSt207, lcSt208,
    lcSt209, lcSt210, lcTypeOfCal2, lcSt301, lcSt302, lcLabel01, lcLabel02, lcLabel03, lcLabel04, lcLabel05,
    lcLabel06, lcLabel07, lcLabel08, lcLabel09, lcTypeOfCal, lcGreg, lcJulian, lcBCExpression, lcCount
};

const char *const DefaultCaptions[lcCount] = {
    "Date and time:", "New moons:", "Full moons:", "Solar eclipse:", "Greatest eclipse:", "Visible in:",
    "Second solar eclipse:", "Greatest eclipse:", "Lunar eclipse, partial phase begins:", "Total phase begins:",
    "Greatest eclipse:", "Total phase ends:", "Partial phase ends:", "Magnitude of the lunar eclipse:", "Shadow:",
    "Half shadow:", "Cycles:", "Solar cycle:", "Byzantine solar cycle:", "Solar cycle (Julian):", "Lunar cycle:",
    "Indiction:", "Cycles of the year:", "Olympiads:", "Olympiad cycle:", "Year of the Olympiad:",
    "Type of calendar:", "Time:", "Time zone correction:", "Date", "Year:", "Month:", "Day:", "Hour:", "Country:",
    "Epoch:", "Julian day:", "Day of the week:", "Calendar:", "Gregorian", "Julian", "BC"};

struct TCaption {
    QString Text, Hint;
};

// An empty message line falls back to the English text. ExtractHint then parts the hint from the
// caption in place, so Text is what a label can show and Hint is empty when the line has none.
TCaption ReadCaption(const QString &line, const QString &fallback)
{
    TCaption caption{line.isEmpty() ? fallback : line, QString()};
    ExtractHint(caption.Text, caption.Hint);
    return caption;
}

// Label captions end in a colon, but CalcAstro builds its own "caption: value" lines. Taking the
// colon off first turns "Greatest eclipse:" into "Greatest eclipse" and avoids a double one; a
// caption without a colon stays as it is.
QString WithoutColon(QString caption)
{
    caption = caption.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

QLineEdit *ReadOnlyBox()
{
    auto *box = new QLineEdit;
    box->setReadOnly(true);
    return box;
}

// An arrow button that steps a date field; Name is what a screen reader
// speaks for it (the arrow has no text).
QToolButton *StepButton(Qt::ArrowType arrow, const QString &name)
{
    auto *button = new QToolButton;
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    button->setToolTip(name);
    // A held arrow keeps sending clicked, so the date runs on, and each repeat goes through the
    // whole recalculation.
    button->setAutoRepeat(true);
    return button;
}

QLabel *BuddyLabel(QWidget *buddy)
{
    auto *label = new QLabel;
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The texts read from the message file, kept for the life of the window. Lists that belong
// together are matched by row: Switches to Countries, EpochLines to EpochNames, Offsets to Cities.
// LabelWidgets starts with an empty list for each caption, so CaptionLabel can append by index at
// once.
struct TAstroCalculator::TTexts {
    QStringList Months, Weekdays; // weekdays Sunday first
    QStringList Countries, Switches, EpochNames, EpochLines, Cities, Offsets, Zones;
    TCaption Labels[lcCount];
    // A caption may head boxes on two pages.
    QList<QList<QLabel *>> LabelWidgets = QList<QList<QLabel *>>(lcCount);
};

// The order matters. The Build methods create the controls that the layouts then place, and laying
// out registers the labels that FormCreate fills with text. RetrieveIni needs the lists FormCreate
// has loaded, to check the saved rows against them. Connect comes after both, so filling the
// controls triggers no handler. Guard lets the window open even if reading the texts or settings
// throws.
TAstroCalculator::TAstroCalculator(QWidget *parent, const QString &Settings)
    : QDialog(parent), texts_(std::make_unique<TTexts>())
{
    setObjectName(QStringLiteral("AstroCalculator"));
    // The controls are created without a parent and get one when a layout or the tab widget takes
    // them in. A new control that is placed nowhere would not be deleted with the dialog, and the
    // search for children below would miss it.
    BuildLeftColumn();
    BuildMoonPage();
    BuildHistoryPage();
    BuildPreferencesPage();

    auto *main = new QHBoxLayout(this);
    auto *left = new QWidget;
    auto *leftLayout = new QGridLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    leftLayout->addWidget(CaptionLabel(lcLabel01), row, 0);
    leftLayout->addWidget(btnCalcJulGreg, row++, 1);
    AddRow(leftLayout, row, lcLabel02, {edYear, sbYearUp, sbYearDown});
    AddRow(leftLayout, row, lcTypeOfCal, {lblTypeOfCal, edLeap});
    AddRow(leftLayout, row, lcLabel03, {cbMonth, sbMonthUp, sbMonthDown});
    AddRow(leftLayout, row, lcLabel04, {edDay, sbDayUp, sbDayDown});
    AddRow(leftLayout, row, lcLabel05, {edHour, edMinute, btnSetTo12h00m});
    AddRow(leftLayout, row, lcLabel06, {cbCountry, ed1stGreg});
    AddRow(leftLayout, row, lcLabel07, {cbIniDate, edFirstDay});
    AddRow(leftLayout, row, lcLabel08, {edJulianDay, btnCalcJD});
    AddRow(leftLayout, row, lcLabel09, {cbDayOfWeek});
    leftLayout->setRowStretch(row++, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CmdHelp);
    buttons->addWidget(CmdExit);
    leftLayout->addLayout(buttons, row, 0, 1, 2);
    main->addWidget(left);
    main->addWidget(PageControl, 1);

    LayOutPages();

    Guard([&] {
        FormCreate();
        RetrieveIni(Settings);
    });
    Connect();
    // The search goes through all levels but finds the widgets that exist now. One created later
    // would need the filter installed by hand, or its hints would ignore chShowHints.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Defined here, where TTexts is a complete type: the unique_ptr needs that to delete it.
TAstroCalculator::~TAstroCalculator() = default;

// The label stays empty until FormCreate writes the texts. It is registered under its caption,
// because one caption such as lcLabel02 heads boxes in the left column and on the history page,
// and both have to get the text.
QLabel *TAstroCalculator::CaptionLabel(int Caption)
{
    QLabel *label = BuddyLabel(nullptr);
    texts_->LabelWidgets[Caption].append(label);
    return label;
}

// Adds a caption and its controls as one grid row and moves Row on to the next. The first control
// becomes the label's buddy, so a shortcut letter in the caption leads there; the list must
// therefore hold at least one control.
void TAstroCalculator::AddRow(QGridLayout *Grid, int &Row, int Caption, std::initializer_list<QWidget *> Widgets)
{
    QLabel *label = CaptionLabel(Caption);
    label->setBuddy(*Widgets.begin());
    Grid->addWidget(label, Row, 0);
    auto *line = new QHBoxLayout;
    for (QWidget *widget : Widgets)
        line->addWidget(widget);
    Grid->addLayout(line, Row++, 1);
}

void TAstroCalculator::LayOutPages()
{
    auto *moon = new QGridLayout(tsAstroCalendar);
    moon->addWidget(CaptionLabel(lcSt102), 0, 0, 1, 2);
    moon->addWidget(CaptionLabel(lcSt103), 0, 2, 1, 2);
    moon->addWidget(cbNewMoon, 1, 0);
    moon->addWidget(SolarMarkers, 1, 1);
    moon->addWidget(cbFullMoon, 1, 2);
    moon->addWidget(LunarMarkers, 1, 3);
    moon->addWidget(CaptionLabel(lcSt104), 2, 0, 1, 4);
    moon->addWidget(reSolarEclipse, 3, 0, 1, 4);
    moon->addWidget(reLunarEclipse, 4, 0, 1, 4);
    moon->setColumnStretch(0, 1);
    moon->setColumnStretch(2, 1);
    // These two labels stand in the grid outside AddRow, so their buddies are set by hand. first()
    // is valid because CaptionLabel has registered them a few lines above.
    texts_->LabelWidgets[lcSt102].first()->setBuddy(cbNewMoon);
    texts_->LabelWidgets[lcSt103].first()->setBuddy(cbFullMoon);

    auto *history = new QGridLayout(tsHistCalendar);
    int row = 0;
    AddRow(history, row, lcLabel02, {edYear2, edMonth2, edDay2});
    AddRow(history, row, lcTypeOfCal2, {lblTypeOfCal2, edLeap2});
    AddRow(history, row, lcLabel06, {cbCountry2, ed1stGreg2});
    AddRow(history, row, lcLabel07, {cbIniDate2, edFirstDay2});
    history->addWidget(CaptionLabel(lcSt201), row++, 0, 1, 2);
    AddRow(history, row, lcSt202, {cbCyclesSol1, chSolar});
    AddRow(history, row, lcSt203, {cbCyclesSol2});
    AddRow(history, row, lcSt205, {cbCyclesLun1, cbCyclesLun2, chLunar});
    AddRow(history, row, lcSt206, {cbCyclesIndicts, chIndict});
    AddRow(history, row, lcSt207, {cbCycleList, btnCalcCycles});
    history->addWidget(CaptionLabel(lcSt208), row++, 0, 1, 2);
    AddRow(history, row, lcSt209, {edOlympCycle});
    AddRow(history, row, lcSt210, {cbOlympYear, btnCalcOlympiade});
    history->setRowStretch(row, 1);
    // Room for five rows, the rows 0 to 4 that CalcFromCycles accepts. With a font height of 16
    // this is 5 x 18 + 8 = 98 pixels.
    cbCycleList->setMaximumHeight(5 * (cbCycleList->fontMetrics().height() + 2) + 8);

    auto *preferences = new QVBoxLayout(tsPreferences);
    auto *times = new QGroupBox;
    auto *timesLayout = new QGridLayout(times);
    timesLayout->addWidget(CaptionLabel(lcSt301), 0, 0, 1, 2);
    timesLayout->addWidget(rbTime1, 1, 0, 1, 2);
    timesLayout->addWidget(rbTime2, 2, 0, 1, 2);
    timesLayout->addWidget(rbTime3, 3, 0);
    timesLayout->addWidget(cbCities, 3, 1);
    timesLayout->addWidget(CaptionLabel(lcSt302), 4, 0);
    timesLayout->addWidget(edZoneCorrection, 4, 1);
    preferences->addWidget(times);
    preferences->addWidget(chBC);
    preferences->addWidget(chShowHints);
    preferences->addStretch();
}

void TAstroCalculator::BuildLeftColumn()
{
    btnCalcJulGreg = new QPushButton;
    btnSetTo12h00m = new QPushButton;
    btnCalcJD = new QPushButton;
    CmdExit = new QPushButton(tr("E&xit"));
    CmdHelp = new QPushButton(tr("&Help"));
    edYear = new QLineEdit(QStringLiteral("1999"));
    edDay = new QLineEdit(QStringLiteral("1"));
    edHour = new QLineEdit(QStringLiteral("12"));
    edMinute = new QLineEdit(QStringLiteral("0"));
    edLeap = ReadOnlyBox();
    ed1stGreg = ReadOnlyBox();
    edFirstDay = ReadOnlyBox();
    edJulianDay = new QLineEdit;
    sbYearUp = StepButton(Qt::UpArrow, tr("Next year"));
    sbYearDown = StepButton(Qt::DownArrow, tr("Previous year"));
    sbMonthUp = StepButton(Qt::UpArrow, tr("Next month"));
    sbMonthDown = StepButton(Qt::DownArrow, tr("Previous month"));
    sbDayUp = StepButton(Qt::UpArrow, tr("Next day"));
    sbDayDown = StepButton(Qt::DownArrow, tr("Previous day"));
    cbMonth = new QComboBox;
    cbCountry = new QComboBox;
    cbIniDate = new QComboBox;
    cbDayOfWeek = new QComboBox;
    // The weekday is a result, not an input: CalcDayOfWeek sets it.
    cbDayOfWeek->setEnabled(false);
    lblTypeOfCal = new QLabel;
    edLeap->setMaximumWidth(40);
    edHour->setMaximumWidth(40);
    edMinute->setMaximumWidth(40);
    // A push button in a dialog is an auto-default button, which Enter would press. Here Enter
    // belongs to the edit boxes, whose returnPressed starts the calculation.
    for (QPushButton *button : {btnCalcJulGreg, btnSetTo12h00m, btnCalcJD, CmdExit, CmdHelp})
        button->setAutoDefault(false);
    PageControl = new QTabWidget;
    tsAstroCalendar = new QWidget;
    tsHistCalendar = new QWidget;
    tsPreferences = new QWidget;
    PageControl->addTab(tsAstroCalendar, QString());
    PageControl->addTab(tsHistCalendar, QString());
    PageControl->addTab(tsPreferences, QString());
}

void TAstroCalculator::BuildMoonPage()
{
    cbNewMoon = new QListWidget;
    cbNewMoon->setSelectionMode(QAbstractItemView::ExtendedSelection);
    cbFullMoon = new QListWidget;
    SolarMarkers = new TEclipseMarkers(cbNewMoon, LunationsListed);
    LunarMarkers = new TEclipseMarkers(cbFullMoon, LunationsListed);
    reSolarEclipse = new QPlainTextEdit;
    reLunarEclipse = new QPlainTextEdit;
    for (QPlainTextEdit *memo : {reSolarEclipse, reLunarEclipse}) {
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    QFont listFont = cbNewMoon->font();
    listFont.setPointSize(FormScaling::ScaleForMonitor(9));
    cbNewMoon->setFont(listFont);
    cbFullMoon->setFont(listFont);
    // Both lists are at least high enough for LunationsListed rows, with 2 pixels between lines
    // and 8 for the frame, so the rows beside the eclipse markers show without scrolling.
    const int rows = LunationsListed * (QFontMetrics(listFont).height() + 2) + 8;
    cbNewMoon->setMinimumHeight(rows);
    cbFullMoon->setMinimumHeight(rows);
}

void TAstroCalculator::BuildHistoryPage()
{
    edYear2 = ReadOnlyBox();
    edMonth2 = ReadOnlyBox();
    edDay2 = ReadOnlyBox();
    edLeap2 = ReadOnlyBox();
    ed1stGreg2 = ReadOnlyBox();
    edFirstDay2 = ReadOnlyBox();
    edOlympCycle = new QLineEdit;
    lblTypeOfCal2 = new QLabel;
    cbCountry2 = new QComboBox;
    cbIniDate2 = new QComboBox;
    cbOlympYear = new QComboBox;
    // Connect uses this box's line edit, which exists only while the box is editable. Since the
    // user can type here, CalcFromOlympiade checks for 1 to 4 itself.
    cbOlympYear->setEditable(true);
    cbOlympYear->addItems(CycleItems(1, 4, 4));
    cbCyclesSol1 = new QComboBox;
    cbCyclesSol1->addItems(CycleItems(1, 28, 28));
    // The lists of cbCyclesSol1 and cbCyclesLun1 start at 1, those of cbCyclesSol2 and
    // cbCyclesLun2 at 12 and 17. In the first two a value v therefore stands in row v - 1, while
    // CalcCycles and SyncCycleBox look up the others by their text.
    cbCyclesSol2 = new QComboBox;
    cbCyclesSol2->addItems(CycleItems(12, 28, 28));
    cbCyclesLun1 = new QComboBox;
    cbCyclesLun1->addItems(CycleItems(1, 19, 19));
    cbCyclesLun2 = new QComboBox;
    cbCyclesLun2->addItems(CycleItems(17, 19, 19));
    cbCyclesIndicts = new QComboBox;
    cbCyclesIndicts->addItems(CycleItems(1, 15, 15));
    chSolar = new QCheckBox;
    chLunar = new QCheckBox;
    chIndict = new QCheckBox;
    cbCycleList = new QListWidget;
    btnCalcCycles = new QPushButton;
    btnCalcOlympiade = new QPushButton;
    btnCalcCycles->setAutoDefault(false);
    btnCalcOlympiade->setAutoDefault(false);
}

void TAstroCalculator::BuildPreferencesPage()
{
    rbTime1 = new QRadioButton;
    rbTime2 = new QRadioButton;
    rbTime3 = new QRadioButton;
    rbTime1->setChecked(true);
    cbCities = new QComboBox;
    // The city matters for mean local time alone; SetTimeType enables the box when that is chosen.
    cbCities->setEnabled(false);
    edZoneCorrection = ReadOnlyBox();
    edZoneCorrection->setText(QStringLiteral("0h 0m"));
    chBC = new QCheckBox;
    chShowHints = new QCheckBox;
}

// Fills the lists and texts. From the window title on, lines are read one after the other with
// mgNextMessage: three page titles, the label captions, five button texts and three time names. An
// added or skipped read shifts every text after it. LoadLists reads its own messages before this
// run starts.
void TAstroCalculator::FormCreate()
{
    TTexts &t = *texts_;
    QStringList months, days;
    Msgs::GetMessageList(Msgs::ControlMonthsOfYear, months);
    Msgs::GetMessageList(Msgs::ControlDaysOfWeek, days);
    t.Months = months.size() >= 13 ? months.mid(1, 12)
                                   : QStringList{"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};
    t.Weekdays = days.size() >= 8 ? days.mid(1, 7)
                                  : QStringList{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                                "Saturday"};
    cbMonth->addItems(t.Months);
    cbDayOfWeek->addItems(t.Weekdays);
    LoadLists();

    const QString title = Msgs::GetMessage(Msgs::FormAstroCalendar);
    setWindowTitle(title.isEmpty() ? QStringLiteral("Astronomical Calendar") : title);
    const char *const pages[] = {"Astronomical Calendar", "Historical Calendars", "Preferences"};
    for (int i = 0; i < 3; ++i)
        PageControl->setTabText(i, ReadCaption(Msgs::GetMessage(Msgs::mgNextMessage), pages[i]).Text);
    for (int i = 0; i < lcCount; ++i) {
        t.Labels[i] = ReadCaption(Msgs::GetMessage(Msgs::mgNextMessage), DefaultCaptions[i]);
        for (QLabel *label : t.LabelWidgets[i]) {
            label->setText(t.Labels[i].Text);
            label->setToolTip(t.Labels[i].Hint);
        }
    }
    const char *const buttonTexts[] = {"Calculate cycles", "Calculate Olympiad", "Convert", "12h 00m",
                                       "Calculate from Julian day"};
    QPushButton *const buttons[] = {btnCalcCycles, btnCalcOlympiade, btnCalcJulGreg, btnSetTo12h00m, btnCalcJD};
    for (int i = 0; i < 5; ++i) {
        const TCaption c = ReadCaption(Msgs::GetMessage(Msgs::mgNextMessage), buttonTexts[i]);
        buttons[i]->setText(c.Text);
        buttons[i]->setToolTip(c.Hint.isEmpty() ? c.Text : c.Hint);
    }
    const char *const timeTexts[] = {"Greenwich Mean Time", "Zone Time", "Mean Local Time of:"};
    QRadioButton *const times[] = {rbTime1, rbTime2, rbTime3};
    for (int i = 0; i < 3; ++i) {
        const TCaption c = ReadCaption(Msgs::GetMessage(Msgs::mgNextMessage), timeTexts[i]);
        times[i]->setText(c.Text);
        times[i]->setToolTip(c.Hint);
    }
    Msgs::ClearExcessMessageLines();
    // The same style_ writes years with Normal2BC and reads them with BC2Normal, so the word shown
    // is the word understood. An empty text or one with a blank inside gives way to BC.
    style_.BCWord = t.Labels[lcBCExpression].Text.trimmed();
    if (style_.BCWord.isEmpty() || style_.BCWord.contains(QLatin1Char(' ')))
        style_.BCWord = QStringLiteral("BC");

    // Check boxes: caption and hint, or the hint alone.
    Msgs::GetMessage(Msgs::HintAstroControls);
    const char *const checkTexts[] = {"Solar cycle", "Lunar cycle", "Indiction", "756 BC as -756",
                                      "Show Explanatory Hints"};
    QCheckBox *const checks[] = {chSolar, chLunar, chIndict, chBC, chShowHints};
    for (int i = 0; i < 5; ++i) {
        QString line = Msgs::GetMessage(Msgs::mgNextMessage), hint;
        if (ExtractHint(line, hint)) {
            checks[i]->setText(line);
            checks[i]->setToolTip(hint);
        } else {
            checks[i]->setText(checkTexts[i]);
            checks[i]->setToolTip(line);
        }
    }
    // Hints of the boxes, in the message's order; boxes this window keeps
    // out of sight take none.
    QWidget *const hinted[] = {nullptr,     nullptr,    nullptr,    nullptr,     nullptr,      nullptr,
                               nullptr,     nullptr,    nullptr,    nullptr,     nullptr,      nullptr,
                               nullptr,     edOlympCycle, edYear2,  edMonth2,    edLeap2,      edDay2,
                               ed1stGreg2,  edFirstDay2, edZoneCorrection, edYear, edDay,       edHour,
                               edMinute,    edLeap,     ed1stGreg,  edFirstDay,  edJulianDay,  cbNewMoon,
                               cbFullMoon,  nullptr,    nullptr,    cbCycleList};
    // A line is read for a null entry as well, which keeps the count in step. The first thirteen
    // entries are null, so edOlympCycle takes the fourteenth line. A line without a separate hint
    // is used whole as the hint.
    for (QWidget *widget : hinted) {
        QString line = Msgs::GetMessage(Msgs::mgNextMessage), hint;
        if (!ExtractHint(line, hint))
            hint = line;
        if (widget)
            widget->setToolTip(hint);
    }
    Msgs::ClearExcessMessageLines();

    for (QLineEdit *box : {ed1stGreg, edFirstDay, ed1stGreg2, edFirstDay2}) {
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, Qt::darkGreen);
        box->setPalette(palette);
    }
    chSolar->setChecked(true);
    chLunar->setChecked(true);
    chIndict->setChecked(true);
}

// Loads the lists behind the combo boxes. The boxes show names, while the other methods use the
// chosen row to find the switch day, epoch line or city offset, so names and values must keep the
// same order.
void TAstroCalculator::LoadLists()
{
    TTexts &t = *texts_;
    const auto list = [](int id) {
        QStringList lines;
        Msgs::GetMessageList(id, lines);
        return lines;
    };
    t.Countries = list(Msgs::ControlAstroCountry);
    t.Switches = list(Msgs::ControlAstroGreg);
    t.EpochNames = list(Msgs::ControlAstroEpochName);
    t.EpochLines = list(Msgs::ControlAstroEpochBeginning);
    t.Cities = list(Msgs::ControlAstroCities);
    t.Offsets = list(Msgs::ControlAstroCitiesLongitudes);
    t.Zones = list(Msgs::ControlAstroSolarEclipseZone);
    // Paired lists are cut to the shorter one, so an index never runs past
    // the partner list.
    const auto pair = [this](QStringList &a, QStringList &b, const char *message) {
        if (a.size() != b.size()) {
            Report(QString::fromLatin1(message));
            const qsizetype n = std::min(a.size(), b.size());
            a = a.mid(0, n);
            b = b.mid(0, n);
        }
    };
    pair(t.Countries, t.Switches, "Missing items in ControlAstroCountry or ControlAstroGreg messages");
    pair(t.EpochNames, t.EpochLines, "Missing items in ControlAstroEpochName or ControlAstroEpochBeginning messages");
    pair(t.Cities, t.Offsets, "Missing items in ControlAstroCities or ControlAstroLogitudes messages");
    // No list may end up empty: the saved rows are checked against its size, and CitiesClick falls
    // back to row 0 and reads it with at().
    if (t.Countries.isEmpty()) {
        t.Countries = QStringList{QStringLiteral("Gregorian")};
        t.Switches = QStringList{QStringLiteral("0")};
    }
    if (t.EpochNames.isEmpty()) {
        t.EpochNames = QStringList{QStringLiteral("AD")};
        t.EpochLines = QStringList{QStringLiteral("10101%")};
    }
    if (t.Cities.isEmpty()) {
        t.Cities = QStringList{QStringLiteral("Greenwich")};
        t.Offsets = QStringList{QStringLiteral("0")};
    }
    while (t.Zones.size() < 5)
        t.Zones.append(QString());
    cbCountry->addItems(t.Countries);
    cbCountry2->addItems(t.Countries);
    cbIniDate->addItems(t.EpochNames);
    cbIniDate2->addItems(t.EpochNames);
    cbCities->addItems(t.Cities);
}

// Restores the saved state. The Julian day, countries, epochs and city are set first without any
// calculation; SetTimeType then finds the zone offset and works out the whole window once from the
// Julian day.
void TAstroCalculator::RetrieveIni(const QString &Settings)
{
    TACalSettings s = DefaultSettings();
    QStringList problems;
    // A failed read may have filled part of s, so the defaults are taken afresh. An empty string
    // is the normal case of nothing saved yet and is not logged.
    if (!ReadSettingsString(Settings, s, &problems)) {
        if (!Settings.trimmed().isEmpty())
            WinSys::StartupLog(QStringLiteral("AstroCalendarSettings not read, the defaults are used: ") + Settings);
        s = DefaultSettings();
    }
    // A saved row can be past the end of a list that has become shorter. It is replaced by the row
    // IndexWithin gives, and name and old value are noted for the log.
    const auto index = [&](int32_t &value, qsizetype count, const char *name) {
        const int32_t within = IndexWithin(value, int32_t(count));
        if (within != value)
            problems.append(QStringLiteral("%1 %2 beyond its list").arg(QLatin1String(name)).arg(value));
        value = within;
    };
    index(s.RCountry, texts_->Countries.size(), "RCountry");
    index(s.RCountry2, texts_->Countries.size(), "RCountry2");
    index(s.RIniDate, texts_->EpochNames.size(), "RIniDate");
    index(s.RIniDate2, texts_->EpochNames.size(), "RIniDate2");
    index(s.RCity, texts_->Cities.size(), "RCity");
    index(s.RActiveTab, PageControl->count(), "RActiveTab");
    if (!problems.isEmpty())
        WinSys::StartupLog(QStringLiteral("AstroCalendarSettings: defaults taken for ") + problems.join(QStringLiteral(", ")));

    updating_ = true;
    edJulianDay->setText(JulianDateText(s.RJulianDay));
    CountryClick(s.RCountry);
    Country2Click(s.RCountry2);
    IniDateClick(s.RIniDate);
    IniDate2Click(s.RIniDate2);
    cbCities->setCurrentIndex(s.RCity);
    chSolar->setChecked(s.RchSolar);
    chLunar->setChecked(s.RchLunar);
    chIndict->setChecked(s.RchIndict);
    chBC->setChecked(s.RchBC);
    chShowHints->setChecked(s.RchShowHints);
    style_.DisplayBC = !s.RchBC;
    QRadioButton *const times[] = {rbTime1, rbTime2, rbTime3};
    times[s.RTimeType]->setChecked(true);
    updating_ = false;
    // Runs after updating_ is cleared and needs what was set above: the Julian day text, both
    // switch days, the epochs and the city row.
    SetTimeType(s.RTimeType);
    // The window opens on the page it was closed on.
    PageControl->setCurrentIndex(s.RActiveTab);
}

// Packs the state of the controls into the settings string without changing the window. An
// unreadable Julian day is saved as today at noon, and a box with no row chosen, index -1, as row
// 0.
QString TAstroCalculator::SaveSettings()
{
    TACalSettings s;
    const auto jd = ReadJulianDate(edJulianDay->text());
    s.RJulianDay = jd ? *jd : TodayAtNoon();
    s.RCountry = std::max(0, cbCountry->currentIndex());
    s.RCountry2 = std::max(0, cbCountry2->currentIndex());
    s.RIniDate = std::max(0, cbIniDate->currentIndex());
    s.RIniDate2 = std::max(0, cbIniDate2->currentIndex());
    s.RCity = std::max(0, cbCities->currentIndex());
    s.RTimeType = rbTime3->isChecked() ? ttMeanLocalTime : rbTime2->isChecked() ? ttZoneTime : ttGreenwich;
    s.RActiveTab = std::max(0, PageControl->currentIndex());
    s.RchSolar = chSolar->isChecked();
    s.RchLunar = chLunar->isChecked();
    s.RchIndict = chIndict->isChecked();
    s.RchBC = chBC->isChecked();
    s.RchShowHints = chShowHints->isChecked();
    return SettingsString(s);
}

void TAstroCalculator::Connect()
{
    // Wraps a handler in two checks: it is skipped while updating_ is set, and it runs inside
    // Guard, so a standard exception does not escape into Qt's event loop. The handlers take no
    // arguments, so those of the signal are dropped.
    const auto on = [this](auto *sender, auto signal, std::function<void()> handler) {
        connect(sender, signal, this, [this, handler] {
            if (!updating_)
                Guard(handler);
        });
    };
    on(btnCalcJulGreg, &QPushButton::clicked, [this] { CalcAllFromJulGreg(); });
    // The Julian day is the input here, so CalcJulGreg must not run: it would overwrite the typed
    // number with the one from the old date boxes.
    on(btnCalcJD, &QPushButton::clicked, [this] {
        if (CalcFromJD())
            CalcFromDateFields();
    });
    on(btnSetTo12h00m, &QPushButton::clicked, [this] {
        edHour->setText(QStringLiteral("12"));
        edMinute->setText(QStringLiteral("0"));
        CalcAllFromJulGreg();
    });
    on(btnCalcOlympiade, &QPushButton::clicked, [this] { CalcFromOlympiade(); });
    on(btnCalcCycles, &QPushButton::clicked, [this] { CalcFromCycles(); });
    on(CmdExit, &QPushButton::clicked, [this] { close(); });
    on(CmdHelp, &QPushButton::clicked, [] { Msgs::TB_Help(Msgs::HelpAstroCalendar); });
    on(sbYearUp, &QToolButton::clicked, [this] { StepYear(1); });
    on(sbYearDown, &QToolButton::clicked, [this] { StepYear(-1); });
    on(sbMonthUp, &QToolButton::clicked, [this] { StepMonth(1); });
    on(sbMonthDown, &QToolButton::clicked, [this] { StepMonth(-1); });
    on(sbDayUp, &QToolButton::clicked, [this] { StepDay(1); });
    on(sbDayDown, &QToolButton::clicked, [this] { StepDay(-1); });
    for (QLineEdit *box : {edYear, edDay, edHour, edMinute})
        on(box, &QLineEdit::returnPressed, [this] { CalcAllFromJulGreg(); });
    on(edJulianDay, &QLineEdit::returnPressed, [this] {
        if (CalcFromJD())
            CalcFromDateFields();
    });
    on(edOlympCycle, &QLineEdit::returnPressed, [this] { CalcFromOlympiade(); });
    on(cbOlympYear->lineEdit(), &QLineEdit::returnPressed, [this] { CalcFromOlympiade(); });
    on(cbMonth, &QComboBox::activated, [this] { CalcAllFromJulGreg(); });
    // A new country keeps the date as written and gives it a new Julian day, because the switch
    // day may read the same figures in the other calendar. The handlers for the second country and
    // for the epochs keep the Julian day instead and rewrite the date boxes.
    on(cbCountry, &QComboBox::activated, [this] {
        CountryClick(cbCountry->currentIndex());
        if (CalcJulGreg())
            CalcFromJD();
    });
    on(cbCountry2, &QComboBox::activated, [this] {
        Country2Click(cbCountry2->currentIndex());
        CalcFromJD();
    });
    on(cbIniDate, &QComboBox::activated, [this] {
        IniDateClick(cbIniDate->currentIndex());
        CalcFromJD();
    });
    on(cbIniDate2, &QComboBox::activated, [this] {
        IniDate2Click(cbIniDate2->currentIndex());
        CalcFromJD();
    });
    on(cbCities, &QComboBox::activated, [this] { SetTimeType(ttMeanLocalTime); });
    on(rbTime1, &QRadioButton::clicked, [this] { SetTimeType(ttGreenwich); });
    on(rbTime2, &QRadioButton::clicked, [this] { SetTimeType(ttZoneTime); });
    on(rbTime3, &QRadioButton::clicked, [this] { SetTimeType(ttMeanLocalTime); });
    // The style changes first, then the texts. edYear still holds the old form at this point, so
    // CalcFromJD, which reads only the Julian day, has to rewrite it before CalcFromDateFields
    // reads the year back in the new style.
    on(chBC, &QCheckBox::toggled, [this] {
        style_.DisplayBC = !chBC->isChecked();
        CountryClick(cbCountry->currentIndex());
        Country2Click(cbCountry2->currentIndex());
        IniDateClick(cbIniDate->currentIndex());
        IniDate2Click(cbIniDate2->currentIndex());
        if (CalcFromJD())
            CalcFromDateFields();
    });
    // The partner box is brought into line first, because CalcCycleYears reads cbCyclesSol1 and
    // cbCyclesLun1 and would miss a choice made in cbCyclesSol2 or cbCyclesLun2.
    for (QComboBox *box : {cbCyclesSol1, cbCyclesSol2, cbCyclesLun1, cbCyclesLun2})
        on(box, &QComboBox::activated, [this, box] {
            SyncCycleBox(box);
            CalcCycleYears();
        });
    on(cbCyclesIndicts, &QComboBox::activated, [this] { CalcCycleYears(); });
    for (QCheckBox *box : {chSolar, chLunar, chIndict})
        on(box, &QCheckBox::toggled, [this] { CalcCycleYears(); });
    on(cbCycleList, &QListWidget::itemActivated, [this] { CalcFromCycles(); });
    on(cbNewMoon, &QListWidget::itemActivated, [this] { ChooseNewMoon(cbNewMoon->currentRow()); });
    on(cbFullMoon, &QListWidget::itemActivated, [this] { ChooseFullMoon(cbFullMoon->currentRow()); });
}

// Runs a handler and turns an exception derived from std::exception into a message, so the window
// stays usable. What the handler had changed before the throw stays changed.
void TAstroCalculator::Guard(const std::function<void()> &Handler)
{
    try {
        Handler();
    } catch (const SystemError &) {
        // Already logged and shown by Signal.
    } catch (const std::exception &error) {
        IOLib::SignalContinue(QStringLiteral("Astronomical calendar: ") + QString::fromLocal8Bit(error.what()));
    }
}

void TAstroCalculator::Report(const QString &Text) const { Msgs::MessageBox(Text); }

// ---- countries, epochs, cities ----------------------------------------------

void TAstroCalculator::ShowCountry(QComboBox *Box, QLineEdit *FirstDay, TExt &SwitchDay, int Index)
{
    // A row beyond the list, such as the -1 of a box with no choice, leaves the box and its switch
    // day as they are.
    if (Index < 0 || Index >= texts_->Switches.size())
        return;
    Box->setCurrentIndex(Index);
    QString line = texts_->Switches.at(Index), hint;
    // The day comes from the message file: one beyond the calendar's years
    // is as unusable as a word.
    const std::optional<TExt> day = ExtractHint(line, hint) ? ReadJulianDate(line) : std::nullopt;
    // A line counts as usable only with both a readable day and a hint. Otherwise the box says so
    // and the switch day becomes 0, so the value of the country chosen before does not live on.
    if (!day) {
        FirstDay->setText(QStringLiteral("Not found!"));
        SwitchDay = 0;
        return;
    }
    SwitchDay = *day;
    Box->setToolTip(hint);
    // The first day of the country's Gregorian calendar, written as it was
    // written then (15 October 1582, not its Julian 5 October).
    const TMoment m = JDtoYMDHM(SwitchDay, true, 0);
    // JDtoYMDHM counts a year 0, the years shown do not: year 0 becomes -1, which is 1 BC, and -1
    // becomes -2.
    FirstDay->setText(texts_->Months.value(m.Month - 1) + QLatin1Char(' ') + QString::number(m.Day) +
                      QStringLiteral(", ") + Normal2BC(m.Year <= 0 ? m.Year - 1 : m.Year, style_));
}

void TAstroCalculator::CountryClick(int Index) { ShowCountry(cbCountry, ed1stGreg, switchDay_, Index); }

void TAstroCalculator::Country2Click(int Index) { ShowCountry(cbCountry2, ed1stGreg2, switchDay2_, Index); }

// Shows the first day of an epoch for one of the two epoch boxes. If the line cannot be read, the
// box has already moved to the row but the date and hint keep their old text. The day is written
// with two digits, so 1 appears as 01.
void TAstroCalculator::ShowEpoch(QComboBox *Box, QLineEdit *FirstDay, int Index)
{
    if (Index < 0 || Index >= texts_->EpochLines.size())
        return;
    Box->setCurrentIndex(Index);
    QString line = texts_->EpochLines.at(Index), hint;
    int32_t year, month, day;
    // The beginning is read from the whole line, before ExtractHint below takes the hint off it.
    if (!EpochBeginning(line, year, month, day))
        return;
    FirstDay->setText(texts_->Months.value(month - 1) + QLatin1Char(' ') +
                      QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')) + QStringLiteral(", ") +
                      Normal2BC(year, style_));
    ExtractHint(line, hint);
    Box->setToolTip(hint);
}

void TAstroCalculator::IniDateClick(int Index) { ShowEpoch(cbIniDate, edFirstDay, Index); }

void TAstroCalculator::IniDate2Click(int Index) { ShowEpoch(cbIniDate2, edFirstDay2, Index); }

// Sets the offset of a city without recalculating; SetTimeType, its caller, does that. An unknown
// row means row 0. The offset is in seconds and must lie within a day either way: 3600 is taken,
// 90000 gives 0. Text that is no number gives 0 too and is logged.
void TAstroCalculator::CitiesClick(int Index)
{
    if (Index < 0 || Index >= texts_->Offsets.size())
        Index = 0;
    cbCities->setCurrentIndex(Index);
    bool ok = false;
    const int32_t seconds = texts_->Offsets.at(Index).trimmed().toInt(&ok);
    zoneSeconds_ = ok && std::abs(seconds) <= 24 * 3600 ? seconds : 0;
    if (!ok)
        WinSys::StartupLog(QStringLiteral("ControlAstroCitiesLongitudes: not a number of seconds: ") +
                           texts_->Offsets.at(Index));
    edZoneCorrection->setText(OffsetText(zoneSeconds_));
}

// Chooses how a Julian day is shown: with no offset, with the computer's time bias, or with the
// city's offset. The Julian day itself stays the same, and the date boxes, moon lists and weekday
// are written anew from it. Checking the radio button here starts no second run, because Connect
// listens for clicked, which setChecked does not send.
void TAstroCalculator::SetTimeType(int Type)
{
    QRadioButton *const times[] = {rbTime1, rbTime2, rbTime3};
    Type = std::clamp(Type, 0, 2);
    times[Type]->setChecked(true);
    cbCities->setEnabled(Type == ttMeanLocalTime);
    if (Type == ttGreenwich) {
        zoneSeconds_ = 0;
        edZoneCorrection->setText(OffsetText(0));
    } else if (Type == ttZoneTime) {
        const double hours = GetTimeBias();
        zoneSeconds_ = TimeBiasSeconds(hours);
        edZoneCorrection->setText(TimeBiasText(hours));
    } else {
        CitiesClick(cbCities->currentIndex());
    }
    if (CalcFromJD())
        CalcFromDateFields();
}

// ---- dates --------------------------------------------------------------------

int32_t TAstroCalculator::MonthIndex() const
{
    // The month is found by its name in the list and counted from 1, so the first entry gives 1. A
    // text that is not in the list counts as month 1 as well.
    const int index = texts_->Months.indexOf(cbMonth->currentText());
    return index < 0 ? 1 : index + 1;
}

// Reads the left column's date quietly, for the methods that work from the boxes: a year or day
// that cannot be read returns false without a message and leaves the results unset, and the
// callers then keep their old display. The year is converted from the chosen epoch to AD, which
// needs the month and day, so these are set first.
bool TAstroCalculator::ReadDateAD(int32_t &Year, int32_t &Month, int32_t &Day) const
{
    const auto year = BC2Normal(edYear->text(), style_);
    const auto day = ReadInteger(edDay->text());
    if (!year || !day)
        return false;
    Month = MonthIndex();
    Day = *day;
    Year = ConvEpochToAD(*year, Month, Day, texts_->EpochLines.value(cbIniDate->currentIndex()), true);
    return true;
}

// The number is written for a Julian date too, but its box is hidden then. The caption and hint
// come from the message file, so they follow the program's language.
void TAstroCalculator::ShowCalendarType(QLabel *Label, QLineEdit *Leap, bool Gregorian, TExt B)
{
    const TCaption &type = texts_->Labels[Gregorian ? lcGreg : lcJulian];
    Label->setText(type.Text);
    Label->setToolTip(type.Hint);
    Leap->setText(QString::number(double(B)));
    Leap->setVisible(Gregorian);
}

// Turns the typed date and time into the Julian day box. A bad day is reported and replaced by
// today's day of the month, a bad year by 1999, and the work goes on. A bad hour or minute ends it
// with false, and the Julian day stays as it was. The other boxes are left to CalcFromJD, which
// callers run after success.
bool TAstroCalculator::CalcJulGreg()
{
    const int32_t month = MonthIndex();
    auto day = ReadInteger(edDay->text());
    if (!day || std::abs(*day) > 1000) {
        Report(QStringLiteral("Wrong day input!"));
        day = QDate::currentDate().day();
        edDay->setText(QString::number(*day));
    }
    auto year = BC2Normal(edYear->text(), style_);
    if (!year) {
        Report(QStringLiteral("Wrong year input!"));
        year = 1999;
    }
    // The text is parsed a second time because year already holds 1999 when the first attempt
    // failed, and the box still has to be corrected. A typed 0 is replaced in the same way, since
    // there is no year 0.
    if (*year == 0 || !BC2Normal(edYear->text(), style_)) {
        year = 1999;
        edYear->setText(QStringLiteral("1999"));
    }
    const auto hour = ReadInteger(edHour->text());
    if (!hour || std::abs(*hour) > 1000) {
        Report(QStringLiteral("Wrong hour input!"));
        return false;
    }
    const auto minute = ReadInteger(edMinute->text());
    if (!minute || std::abs(*minute) > 100000) {
        Report(QStringLiteral("Wrong minute input!"));
        return false;
    }
    // The year is in the chosen epoch; true converts towards AD, while CalcFromJD uses false for
    // the way back.
    const int32_t ad = ConvEpochToAD(*year, month, *day, texts_->EpochLines.value(cbIniDate->currentIndex()), true);
    bool gregorian = false;
    TExt b = 0;
    const TExt jd = JulianDay(ad, month, *day, *hour, *minute, switchDay_, zoneSeconds_, gregorian, &b);
    edJulianDay->setText(JulianDateText(jd));
    ShowCalendarType(lblTypeOfCal, edLeap, gregorian, b);
    // A date the country's calendar does not have (a day its switch to the
    // Gregorian calendar skipped, 29 February of a Gregorian common year
    // such as 1700) is taken as the day it comes to, and the user is told.
    if (*day >= 1 && *day <= 31 && *hour >= 0 && *hour <= 23 && *minute >= 0 && *minute <= 59) {
        // The Julian day is turned back into a date and compared with the input: 29 February 1700
        // in the Gregorian calendar comes back as 1 March and is reported. Figures outside the
        // usual ranges, such as day 40 or hour 30, went to JulianDay as typed and do not reach
        // this check.
        const TMoment back = JDtoYMDHM(jd, IsGregorianDate(jd, switchDay_), zoneSeconds_);
        if (back.Year != ad || back.Month != month || back.Day != *day)
            Report(QStringLiteral("The date ") + QString::number(*day) + u' ' + cbMonth->currentText() + u' ' +
                   edYear->text() + QStringLiteral(" does not exist in the calendar of ") + cbCountry->currentText() +
                   QStringLiteral("; it is taken as ") + Moment(jd, false) + u'.');
    }
    return true;
}

QString TAstroCalculator::Moment(TExt JD, bool ShortMonth) const
{
    // Uses the switch day of the left column's country, so the moon lists and eclipse texts follow
    // that calendar and not the one on the history page.
    return StringYMDHM(JD, IsGregorianDate(JD, switchDay_), zoneSeconds_, ShortMonth, texts_->Months, style_);
}

// Writes the window from the Julian day: the moon page, then the date in the left country's
// calendar and epoch, then the same moment in the second country's. An unreadable number is
// reported and changes nothing. The Olympiad and cycles are not touched; callers add
// CalcFromDateFields where the date itself may have changed.
bool TAstroCalculator::CalcFromJD()
{
    const auto jd = ReadJulianDate(edJulianDay->text());
    if (!jd) {
        Report(QStringLiteral("Wrong Julian day input!"));
        return false;
    }
    CalcAstro(*jd);
    const bool gregorian = IsGregorianDate(*jd, switchDay_);
    const TMoment m = JDtoYMDHM(*jd, gregorian, zoneSeconds_);
    updating_ = true;
    cbMonth->setCurrentIndex(m.Month - 1);
    updating_ = false;
    edDay->setText(QString::number(m.Day));
    edHour->setText(QString::number(m.Hour));
    edMinute->setText(QString::number(m.Minute));
    const int32_t year = ConvEpochToAD(m.Year, m.Month, m.Day, texts_->EpochLines.value(cbIniDate->currentIndex()), false);
    edYear->setText(Normal2BC(year, style_));
    bool flag = false;
    TExt b = 0;
    // Only b is wanted from this call. The day it returns and the flag are dropped, and the
    // calendar type shown comes from IsGregorianDate above.
    JulianDay(m.Year, m.Month, m.Day, m.Hour, m.Minute, 1e12L, 0, flag, &b);
    ShowCalendarType(lblTypeOfCal, edLeap, gregorian, b);

    // One moment can carry two dates: between the two countries' switch days the left column shows
    // one calendar and this page the other. Offset and weekday are common to both.
    const bool gregorian2 = IsGregorianDate(*jd, switchDay2_);
    const TMoment m2 = JDtoYMDHM(*jd, gregorian2, zoneSeconds_);
    edMonth2->setText(texts_->Months.value(m2.Month - 1));
    edDay2->setText(QString::number(m2.Day));
    const int32_t year2 =
        ConvEpochToAD(m2.Year, m2.Month, m2.Day, texts_->EpochLines.value(cbIniDate2->currentIndex()), false);
    edYear2->setText(Normal2BC(year2, style_));
    JulianDay(m2.Year, m2.Month, m2.Day, m2.Hour, m2.Minute, 1e12L, 0, flag, &b);
    ShowCalendarType(lblTypeOfCal2, edLeap2, gregorian2, b);
    CalcDayOfWeek(*jd);
    return true;
}

// The cast keeps the fraction of a day: 3600 / 86400 is 0.0417, but 0 in whole numbers. Without
// the offset, an evening moment that is already past midnight in the chosen time would show the
// weekday before.
void TAstroCalculator::CalcDayOfWeek(TExt JD)
{
    // The weekday of the date the boxes show, in the chosen time.
    cbDayOfWeek->setCurrentIndex(DayOfWeek(JD + TExt(zoneSeconds_) / 86400));
}

// The full run for a typed date. Each step needs the one before it, so a refused hour or minute
// stops the run with the old results still on show.
void TAstroCalculator::CalcAllFromJulGreg()
{
    if (CalcJulGreg() && CalcFromJD())
        CalcFromDateFields();
}

// The three methods read the date from the boxes, so the boxes must be up to date. CalcCycles sets
// the cycle numbers that CalcCycleYears then takes as its search values, hence the order.
void TAstroCalculator::CalcFromDateFields()
{
    CalcOlympiade();
    CalcCycles();
    CalcCycleYears();
}

// ---- moon ---------------------------------------------------------------------

void TAstroCalculator::CalcAstro(TExt JD)
{
    const TMoonPhases phases = AstroCal::CalcAstro(JD, fullMoonClicked_);
    // Clearing a list loses its current row, so the row numbers are kept and set again after
    // filling. The same position stays chosen although the dates in it have moved on.
    const int newRow = cbNewMoon->currentRow(), fullRow = cbFullMoon->currentRow();
    cbNewMoon->clear();
    cbFullMoon->clear();
    // The moments are stored in the order of the list rows, which lets ChooseNewMoon and
    // ChooseFullMoon go from a row to its Julian day without reading the text.
    newMoonData_ = phases.NewMoons;
    fullMoonData_ = phases.FullMoons;
    for (TExt jd : phases.NewMoons)
        cbNewMoon->addItem(Moment(jd, true));
    for (TExt jd : phases.FullMoons)
        cbFullMoon->addItem(Moment(jd, true));
    cbNewMoon->setCurrentRow(newRow);
    cbFullMoon->setCurrentRow(fullRow);

    // Old marks go first, since the loops below set marks only for lunations with an eclipse.
    SolarMarkers->Clear();
    LunarMarkers->Clear();
    QStringList solar;
    for (const TSolarEclipse &e : phases.SolarEclipses) {
        SolarMarkers->SetKind(e.Lunation, e.Central ? TEclipseMarkers::mkSolarCentral : TEclipseMarkers::mkSolarPartial);
        solar.append(QString::number(solar.size() + 1) + QStringLiteral(". ") + Moment(e.Maximum, true) +
                     QStringLiteral(", ") + texts_->Zones.value(e.Zone) + QStringLiteral(", ") +
                     MagnitudeText(e.Magnitude));
    }
    reSolarEclipse->setPlainText(solar.join(QLatin1Char('\n')));

    for (const TLunarEclipse &e : phases.LunarEclipses) {
        const TLunarMarker marker = MarkerOf(e);
        LunarMarkers->SetKind(e.Lunation, marker == lmTotal     ? TEclipseMarkers::mkLunarTotal
                                          : marker == lmPartial ? TEclipseMarkers::mkLunarPartial
                                                                : TEclipseMarkers::mkLunarPenumbral);
    }
    if (phases.LunarEclipses.isEmpty()) {
        reLunarEclipse->clear();
        return;
    }
    // The memo describes the first lunar eclipse of the list. The shadow is
    // the umbra, the half shadow the penumbra.
    const TLunarEclipse &e = phases.LunarEclipses.first();
    // The half durations are in minutes and a day has 1440: a value of 72 places the beginning
    // 0.05 day before the maximum and the end 0.05 day after it. A phase the eclipse does not have
    // keeps its caption with nothing behind it.
    const auto at = [&](bool has, TExt minutes) { return has ? Moment(e.Maximum + minutes / 1440, true) : QString(); };
    const auto caption = [this](int index) { return WithoutColon(texts_->Labels[index].Text) + QStringLiteral(": "); };
    const QStringList lunar = {
        caption(lcSt109) + at(e.HasPartialPhase(), -e.PartialSemiDuration),
        caption(lcSt110) + at(e.HasTotalPhase(), -e.TotalSemiDuration),
        caption(lcSt111) + Moment(e.Maximum, true),
        caption(lcSt112) + at(e.HasTotalPhase(), e.TotalSemiDuration),
        caption(lcSt113) + at(e.HasPartialPhase(), e.PartialSemiDuration),
        WithoutColon(texts_->Labels[lcSt114].Text),
        caption(lcSt115) + MagnitudeText(e.Umbral) + QStringLiteral(", ") + caption(lcSt116) +
            MagnitudeText(e.Penumbral)};
    reLunarEclipse->setPlainText(lunar.join(QLatin1Char('\n')));
}

// Makes the chosen new moon the date of the window. The moment is copied into the Julian day box
// first, because CalcFromJD refills newMoonData_ and the list.
void TAstroCalculator::ChooseNewMoon(int Index)
{
    if (Index < 0 || Index >= newMoonData_.size())
        return;
    edJulianDay->setText(JulianDateText(newMoonData_.at(Index)));
    if (CalcFromJD())
        CalcFromDateFields();
}

void TAstroCalculator::ChooseFullMoon(int Index)
{
    if (Index < 0 || Index >= fullMoonData_.size())
        return;
    // Set before the calculation, because CalcAstro passes it on when it asks for the phases.
    fullMoonClicked_ = true;
    edJulianDay->setText(JulianDateText(fullMoonData_.at(Index)));
    if (CalcFromJD())
        CalcFromDateFields();
}

// ---- Olympiads and cycles -----------------------------------------------------

void TAstroCalculator::CalcOlympiade()
{
    int32_t year, month, day;
    if (!ReadDateAD(year, month, day))
        return;
    // The year within the Olympiad runs from 1 to 4 and the box rows from 0, hence the - 1 below.
    const TOlympiad o = OlympiadOf(year, month, day);
    edOlympCycle->setText(QString::number(o.Cycle));
    cbOlympYear->setCurrentIndex(o.Year - 1);
}

// Goes from an Olympiad back to a year. Bad input is reported and replaced, by 694 for the
// Olympiad and 1 for its year, and the work goes on. The year found is written into edYear and the
// whole window follows from it; one beyond YearLimit is reported and leaves the date alone.
void TAstroCalculator::CalcFromOlympiade()
{
    auto cycle = ReadInteger(edOlympCycle->text());
    // An Olympiad beyond the calendar's years cannot be a date here.
    if (!cycle || *cycle == 0 || std::abs(*cycle) > YearLimit / 4 + 200) {
        Report(QStringLiteral("Wrong number of Olympic Cycle!"));
        cycle = 694;
    }
    auto year = ReadInteger(cbOlympYear->currentText());
    if (!year || *year < 1 || *year > 4) {
        Report(QStringLiteral("Wrong number of Olympic year!"));
        year = 1;
    }
    // A day that cannot be read counts as 1 here without a message; CalcJulGreg checks the box
    // again at the end of the run and reports it.
    const auto day = ReadInteger(edDay->text());
    const int32_t result =
        YearOfOlympiad({*cycle, *year}, MonthIndex(), day.value_or(1), texts_->EpochLines.value(cbIniDate->currentIndex()));
    if (std::abs(result) > YearLimit) {
        Report(QStringLiteral("The Calendar works now only in the range from 10000 BC to 10000 AD!"));
        return;
    }
    edYear->setText(QString::number(result));
    CalcAllFromJulGreg();
}

// Shows the cycle numbers of the date in the boxes. The lists that start at 1 take number - 1 as
// the row; the other two are set by text. A date that cannot be read leaves the old numbers.
void TAstroCalculator::CalcCycles()
{
    int32_t year, month, day;
    if (!ReadDateAD(year, month, day))
        return;
    const TCycles c = CyclesOfCount(CycleCount(year, month, day));
    updating_ = true;
    cbCyclesIndicts->setCurrentIndex(c.Indiction - 1);
    cbCyclesSol1->setCurrentIndex(c.Solar - 1);
    cbCyclesSol2->setCurrentText(QString::number(c.SolarByzantine));
    cbCyclesLun1->setCurrentIndex(c.Lunar - 1);
    cbCyclesLun2->setCurrentText(QString::number(c.LunarByzantine));
    updating_ = false;
}

// The two boxes of a pair show one cycle year in two ways of counting, so the box the user changed
// decides which is converted. A box outside the two pairs changes nothing.
void TAstroCalculator::SyncCycleBox(QComboBox *Changed)
{
    const int32_t value = Changed->currentText().toInt();
    updating_ = true;
    if (Changed == cbCyclesSol1)
        cbCyclesSol2->setCurrentText(QString::number(SolarByzantine(value)));
    else if (Changed == cbCyclesSol2)
        cbCyclesSol1->setCurrentText(QString::number(SolarWestern(value)));
    else if (Changed == cbCyclesLun1)
        cbCyclesLun2->setCurrentText(QString::number(LunarByzantine(value)));
    else if (Changed == cbCyclesLun2)
        cbCyclesLun1->setCurrentText(QString::number(LunarWestern(value)));
    updating_ = false;
}

// Lists years that share the cycle numbers in the boxes, near the date in the left column. The
// check boxes say which cycles have to agree. Row 2, the middle of the five rows CalcFromCycles
// accepts, is chosen beforehand.
void TAstroCalculator::CalcCycleYears()
{
    int32_t year, month, day;
    if (!ReadDateAD(year, month, day))
        return;
    TCycleChoice choice;
    choice.Solar = cbCyclesSol1->currentText().toInt();
    choice.Lunar = cbCyclesLun1->currentText().toInt();
    choice.Indiction = cbCyclesIndicts->currentText().toInt();
    choice.UseSolar = chSolar->isChecked();
    choice.UseLunar = chLunar->isChecked();
    choice.UseIndiction = chIndict->isChecked();
    cbCycleList->clear();
    cbCycleList->addItems(SuitableYears(CycleCount(year, month, day), choice, month, day, style_));
    cbCycleList->setCurrentRow(2);
}

void TAstroCalculator::CalcFromCycles()
{
    // No chosen row, -1, counts as row 0, and a row past 4 as row 4. The list can be shorter than
    // that or empty, so the row is checked against the count as well.
    const int row = std::clamp(cbCycleList->currentRow(), 0, 4);
    if (row >= cbCycleList->count())
        return;
    const auto typed = BC2Normal(cbCycleList->item(row)->text(), style_);
    int32_t month = MonthIndex();
    const int32_t day = ReadInteger(edDay->text()).value_or(1);
    if (!typed) {
        Report(QStringLiteral("The Calendar works now only in the range from 10000 BC to 10000 AD!"));
        CalcAllFromJulGreg();
        return;
    }
    // The list is read without a year 0, while the conversion counts one: -1, which is 1 BC,
    // becomes 0, -756 becomes -755, and 5 stays 5.
    const int32_t astronomical = *typed < 1 ? *typed + 1 : *typed;
    const int32_t year = ConvEpochToAD(astronomical, month, day, texts_->EpochLines.value(cbIniDate->currentIndex()), false);
    if (std::abs(year) > YearLimit)
        Report(QStringLiteral("The Calendar works now only in the range from 10000 BC to 10000 AD!"));
    else
        edYear->setText(QString::number(year));
    CalcAllFromJulGreg();
}

// ---- stepping -----------------------------------------------------------------

void TAstroCalculator::StepDay(int By)
{
    // Steps on the Julian day and not on the day box, so ends of months and the days skipped by a
    // calendar switch need no care: where the switch came on 15 October 1582, the next day after 4
    // October is the 15th. The new number is read back on trial before it is stored, so a step
    // past the calendar's limits leaves the date as it was.
    const auto jd = ReadJulianDate(edJulianDay->text());
    if (!jd || !ReadJulianDate(JulianDateText(*jd + By))) {
        Report(QStringLiteral("Wrong Julian day input!"));
        return;
    }
    edJulianDay->setText(JulianDateText(*jd + By));
    if (CalcFromJD())
        CalcFromDateFields();
}

// Changes the year box alone; the callers recalculate. From -1 one step up would give 0 and goes
// on to 1, and from 1 one step down goes to -1. A step beyond YearLimit returns false without a
// message and leaves the box as it was.
bool TAstroCalculator::MoveYear(int By)
{
    const auto year = BC2Normal(edYear->text(), style_);
    if (!year) {
        Report(QStringLiteral("Wrong year input!"));
        return false;
    }
    int32_t next = *year + By;
    if (next == 0)
        next += By; // there is no year 0
    if (std::abs(next) > YearLimit)
        return false;
    edYear->setText(QString::number(next));
    return true;
}

void TAstroCalculator::StepYear(int By)
{
    if (MoveYear(By))
        CalcAllFromJulGreg();
}

// The box rows run from 0 to 11. December plus one is 12, which moves the year on and gives row 0;
// January minus one gives row 11 of the year before. The year moves first, so at the limit the
// month stays too. The day is kept: 31 January leads to 31 February, which CalcJulGreg reports and
// takes as a day in March.
void TAstroCalculator::StepMonth(int By)
{
    int month = cbMonth->currentIndex() + By;
    if (month < 0 || month > 11) {
        if (!MoveYear(By))
            return;
        month = month < 0 ? 11 : 0;
    }
    updating_ = true;
    cbMonth->setCurrentIndex(month);
    updating_ = false;
    CalcAllFromJulGreg();
}

// ---- window -------------------------------------------------------------------

void TAstroCalculator::keyPressEvent(QKeyEvent *event)
{
    if ((event->modifiers() & Qt::ControlModifier) && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        const int step = (event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier)) ? -1 : 1;
        // Adding the count keeps the sum from going negative: with three pages, one back from page
        // 0 is (0 - 1 + 3) % 3 = 2.
        PageControl->setCurrentIndex((PageControl->currentIndex() + step + PageControl->count()) % PageControl->count());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F1:
        Msgs::TB_Help(Msgs::HelpAstroCalendar);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is taken by the box it is pressed in; never a default button.
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TAstroCalculator::eventFilter(QObject *watched, QEvent *event)
{
    // Hint events of the child widgets end here, so Qt does not show them with its own timing. The
    // check box is asked each time, which makes a change of it count at once.
    if (event->type() == QEvent::ToolTip) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!chShowHints->isChecked() || !widget || widget->toolTip().isEmpty())
            return true;
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), widget->toolTip(), widget, QRect(), HintShowMilliseconds);
        return true;
    }
    // Ctrl+Tab reaches the window before the boxes take it for focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & Qt::ControlModifier) && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Handled here and swallowed, so the box with the focus does not act on the key as
            // well.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Guard keeps an error while saving from stopping the window: saved_ then holds its earlier value
// and the dialog still closes.
void TAstroCalculator::closeEvent(QCloseEvent *event)
{
    // Every way of closing keeps the settings.
    Guard([this] { saved_ = SaveSettings(); });
    QDialog::closeEvent(event);
}

void TAstroCalculator::done(int result)
{
    // A dialog can end through done without a close event, so the state is packed here too. Saving
    // twice on one way out only replaces the string.
    Guard([this] { saved_ = SaveSettings(); });
    QDialog::done(result);
}

namespace Accessories {

// Runs the window until it is closed. Settings goes in as the saved state and comes out as the new
// one; the string is fetched while the dialog object still exists.
void ShowAstroCalendar(QWidget *Parent, QString &Settings)
{
    TAstroCalculator calendar(Parent, Settings);
    calendar.exec();
    Settings = calendar.SavedSettings();
}

} // namespace Accessories
