#pragma once
// The settings the astronomical calendar keeps between sessions, and their
// one-line form that the main window holds and the desktop file stores:
// "Version_1 " followed by each value and one blank.
#include "accessories/AstroCalDates.h"

namespace AstroCal {

enum TTimeType : int32_t { ttGreenwich = 0, ttZoneTime = 1, ttMeanLocalTime = 2 };

struct TACalSettings {
    TExt RJulianDay = 2451545;
    int32_t RCountry = 0, RCountry2 = 0, RIniDate = 0, RIniDate2 = 0, RCity = 0;
    int32_t RTimeType = ttGreenwich;
    int32_t RActiveTab = 0;
    bool RchSolar = true, RchLunar = true, RchIndict = true, RchBC = false, RchShowHints = false;
};

inline constexpr char SettingsVersion[] = "Version_1";

// The Julian date of today at noon, every date counted as Gregorian.
TExt TodayAtNoon();
// The settings of a first use: today at noon, first entries, Greenwich time,
// first page, the three cycles ticked, BC as a word, hints off.
TACalSettings DefaultSettings();

// The Julian date is written with "." whatever the locale.
QString SettingsString(const TACalSettings &Settings);
// Reads a settings string over Settings. A value that is not readable keeps
// the value Settings had and is named in Problems; a string of another
// version (or none) changes nothing and answers false.
bool ReadSettingsString(const QString &Text, TACalSettings &Settings, QStringList *Problems = nullptr);

// An index stored for a list of Count entries: 0 when it lies outside.
int32_t IndexWithin(int32_t Index, int32_t Count);

} // namespace AstroCal
