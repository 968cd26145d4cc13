#pragma once
// The program state the calendar tests need: the shipped message file, the
// start-up log in a scratch folder and every dialog answered from a script.
#include "platform/Dialogs.h"

#include <QString>
#include <QStringList>

#include <cstdint>

#include <memory>
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

namespace CalendarTest {

// An independent day count for the proleptic calendars: the day number (the
// Julian day number of that day's noon) of a date, by whole cycles of 400
// Gregorian or 4 Julian years with floor division, so that it holds on
// either side of year 0 and of the first Julian date. Years astronomical.
inline int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

inline int64_t DayNumber(int64_t year, int64_t month, int64_t day, bool gregorian)
{
    // Years begin in March so that the leap day ends them.
    const int64_t y = month <= 2 ? year - 1 : year;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    if (gregorian) {
        const int64_t era = FloorDiv(y, 400);
        const int64_t yearOfEra = y - era * 400;
        const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        // 1 March of year 0 (Gregorian) is day 1721120.
        return era * 146097 + dayOfEra + 1721120;
    }
    const int64_t cycle = FloorDiv(y, 4);
    const int64_t yearOfCycle = y - cycle * 4;
    // 1 March of year 0 (Julian) is day 1721118.
    return cycle * 1461 + yearOfCycle * 365 + dayOfYear + 1721118;
}

struct TDate {
    int64_t Year, Month, Day;
};

// The date of day N in either calendar, by the count above: the year from
// an estimate, stepped until its first of January is not after N.
inline TDate DateOfDay(int64_t n, bool gregorian)
{
    int64_t year = FloorDiv((n - 1721120) * 400, 146097);
    while (DayNumber(year + 1, 1, 1, gregorian) <= n)
        ++year;
    while (DayNumber(year, 1, 1, gregorian) > n)
        --year;
    int64_t month = 12;
    while (DayNumber(year, month, 1, gregorian) > n)
        --month;
    return {year, month, n - DayNumber(year, month, 1, gregorian) + 1};
}

class TEnvironment {
public:
    // With LoadMessages the shipped English message file is read.
    explicit TEnvironment(const QString &name, bool LoadMessages = true);
    ~TEnvironment();
    Platform::TScriptedDialogs &Dialogs() { return **dialogs_; }
    // The texts of the dialogs shown so far, first lines only.
    QStringList Shown() const;
    void ClearShown();
    QString Folder() const { return folder_; }
    QString Log() const;

private:
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
    QString folder_, hdPath_, udPath_;
    int cleared_ = 0;
};

} // namespace CalendarTest
