#pragma once
// The historical and astronomical calendar (TAstroCalculator): the date
// fields with their step buttons, and three pages: moon phases and eclipses,
// the historical calendars with cycles and Olympiads, and the preferences.
// All arithmetic is in accessories/AstroCal*.h; this window reads its boxes,
// calls it and shows the results. Its settings survive as one line that the
// caller keeps (the main window's AstroCalendarSettings).
#include "accessories/AstroCalMoon.h"
#include "accessories/AstroCalSettings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TEclipseMarkers;

class TAstroCalculator : public QDialog {
    Q_OBJECT

public:
    // Settings: the stored line (empty on first use).
    explicit TAstroCalculator(QWidget *parent = nullptr, const QString &Settings = QString());
    ~TAstroCalculator() override;

    // The settings line as the window would save it now.
    QString SaveSettings();
    // The line saved when the window closed.
    const QString &SavedSettings() const { return saved_; }

    // Calculations, as the buttons and Enter run them. Each reports typed
    // input it cannot read and then leaves the boxes as they were.
    bool CalcJulGreg();
    bool CalcFromJD();
    void CalcAllFromJulGreg();
    // The Olympiad and the cycles of the date the boxes show.
    void CalcFromDateFields();
    void CalcFromOlympiade();
    void CalcFromCycles();
    void StepDay(int By);
    void StepMonth(int By);
    void StepYear(int By);
    void ChooseNewMoon(int Index);
    void ChooseFullMoon(int Index);
    void SetTimeType(int Type);

    // Left column.
    QPushButton *btnCalcJulGreg, *btnSetTo12h00m, *btnCalcJD, *CmdExit, *CmdHelp;
    QLineEdit *edYear, *edDay, *edHour, *edMinute, *edLeap, *ed1stGreg, *edFirstDay, *edJulianDay;
    QToolButton *sbYearUp, *sbYearDown, *sbMonthUp, *sbMonthDown, *sbDayUp, *sbDayDown;
    QComboBox *cbMonth, *cbCountry, *cbIniDate, *cbDayOfWeek;
    QLabel *lblTypeOfCal;
    QTabWidget *PageControl;
    QWidget *tsAstroCalendar, *tsHistCalendar, *tsPreferences;
    // Moon page.
    QListWidget *cbNewMoon, *cbFullMoon;
    TEclipseMarkers *SolarMarkers, *LunarMarkers;
    QPlainTextEdit *reSolarEclipse, *reLunarEclipse;
    // Historical page.
    QLineEdit *edYear2, *edMonth2, *edDay2, *edLeap2, *ed1stGreg2, *edFirstDay2, *edOlympCycle;
    QLabel *lblTypeOfCal2;
    QComboBox *cbCountry2, *cbIniDate2, *cbOlympYear;
    QComboBox *cbCyclesSol1, *cbCyclesSol2, *cbCyclesLun1, *cbCyclesLun2, *cbCyclesIndicts;
    QCheckBox *chSolar, *chLunar, *chIndict;
    QListWidget *cbCycleList;
    QPushButton *btnCalcCycles, *btnCalcOlympiade;
    // Preferences.
    QRadioButton *rbTime1, *rbTime2, *rbTime3;
    QComboBox *cbCities;
    QLineEdit *edZoneCorrection;
    QCheckBox *chBC, *chShowHints;

    // The Julian dates behind the two moon lists.
    const QList<AstroCal::TExt> &NewMoonData() const { return newMoonData_; }
    const QList<AstroCal::TExt> &FullMoonData() const { return fullMoonData_; }
    int32_t ZoneSeconds() const { return zoneSeconds_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TTexts;

    void BuildLeftColumn();
    void BuildMoonPage();
    void BuildHistoryPage();
    void BuildPreferencesPage();
    void LayOutPages();
    // A label for caption line Caption of the window's message.
    QLabel *CaptionLabel(int Caption);
    void AddRow(QGridLayout *Grid, int &Row, int Caption, std::initializer_list<QWidget *> Widgets);
    void FormCreate();
    void LoadLists();
    void RetrieveIni(const QString &Settings);
    void Connect();

    void CountryClick(int Index);
    void Country2Click(int Index);
    void IniDateClick(int Index);
    void IniDate2Click(int Index);
    void CitiesClick(int Index);
    void ShowCountry(QComboBox *Box, QLineEdit *FirstDay, AstroCal::TExt &SwitchDay, int Index);
    void ShowEpoch(QComboBox *Box, QLineEdit *FirstDay, int Index);
    void CalcAstro(AstroCal::TExt JD);
    void CalcDayOfWeek(AstroCal::TExt JD);
    void CalcOlympiade();
    void CalcCycles();
    void CalcCycleYears();
    void SyncCycleBox(QComboBox *Changed);

    // The year box moved by By years (no year 0); false when it cannot be.
    bool MoveYear(int By);
    bool ReadDateAD(int32_t &Year, int32_t &Month, int32_t &Day) const;
    int32_t MonthIndex() const;
    QString Moment(AstroCal::TExt JD, bool ShortMonth) const;
    void ShowCalendarType(QLabel *Label, QLineEdit *Leap, bool Gregorian, AstroCal::TExt B);
    void Report(const QString &Text) const;
    // Runs a handler so that nothing it raises escapes into the event loop.
    void Guard(const std::function<void()> &Handler);

    std::unique_ptr<TTexts> texts_;
    AstroCal::TYearStyle style_;
    AstroCal::TExt switchDay_ = 0, switchDay2_ = 0;
    int32_t zoneSeconds_ = 0;
    bool fullMoonClicked_ = false;
    bool updating_ = false;
    QList<AstroCal::TExt> newMoonData_, fullMoonData_;
    QString saved_;
};

namespace Accessories {

// Tools > Astronomical Calendar: opens the window modally over Parent with
// the stored settings line, and puts the line it saves back into Settings.
void ShowAstroCalendar(QWidget *Parent, QString &Settings);

} // namespace Accessories
