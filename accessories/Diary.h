#pragma once
// What the two diary formatters share: the settings that tie them to one
// installation (kept as [Registry] keys of User.Ini), the clock, the notes
// of the "Diary" module and the files they leave in the debug folder.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Diary {

// The [Registry] keys the formatters read.
inline constexpr int StationCount = 12;
// "DiaryWeatherStation1" (the home station) .. "DiaryWeatherStation12".
QString StationKey(int Number);
inline constexpr const char *CountdownStartKey = "DiaryCountdownStart";  // yyyy/mm/dd
inline constexpr const char *PedometerNameKey = "DiaryPedometerName";    // heading of the summary
inline constexpr const char *PedometerCutOffKey = "DiaryPedometerCutOff"; // yyyy/mm/dd

// The twelve station names as configured; blanks where none is set. Logs
// once a run when no station is set at all.
QStringList Stations();
// The countdown start date; none when unset or not a date.
std::optional<QDate> CountdownStart();
QString PedometerName();
QString PedometerCutOff();

// Today, from the clock (tests set their own).
QDate Today();
void SetClock(std::function<QDate()> Clock);

// Notes 1 to 366 of the module "Diary". Exists is false when there is no
// such module; Read gives the lines of one note (empty when it cannot be read).
struct TDiarySource {
    std::function<bool()> Exists;
    std::function<QStringList(int NoteNmbr)> Read;
};
inline constexpr int DiaryNotes = 366;
// The engine's catalogue unless a test installed its own source; an empty
// source brings the engine's back.
const TDiarySource &Source();
void SetSource(TDiarySource Source);

// The shortest decimal form of 15 significant digits cut Decimals places
// after the decimal point (0: before it); the caller adds what makes the cut
// round. A text without a decimal point stays whole.
QString CutDecimals(double Value, int Decimals);
// Text without its trailing blanks.
QString TrimRight(const QString &Text);

// Writes Lines to the file; false (and a message) when that fails, the old
// file then stays whole.
bool SaveLines(const QStringList &Lines, const QString &FileName);

} // namespace Diary
