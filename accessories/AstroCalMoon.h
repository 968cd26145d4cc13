#pragma once
// Moon phases and eclipses of the astronomical calendar: the thirteen new
// and full moons from the lunation nearest a Julian date, with the solar and
// lunar eclipses they bring. Meeus' mean-phase method for calculators:
// lunations counted from 1900 January 0.5, its periodic terms and eclipse
// tests, and a quadratic of our own for the difference between ephemeris and
// universal time. Instants are Julian dates in universal time.
#include "accessories/AstroCalDates.h"

#include <QList>

namespace AstroCal {

// The zone of a solar eclipse, as the zone list orders its names.
enum TEclipseZone : int32_t { ezNorthPolar = 0, ezNorthMiddle, ezTropical, ezSouthMiddle, ezSouthPolar };

struct TSolarEclipse {
    int32_t Lunation = 0; // 0..12 within the calculation
    TExt Maximum = 0;
    TExt Gamma = 0;
    TExt Magnitude = 0; // 1 for a central eclipse
    bool Central = false;
    TEclipseZone Zone = ezTropical;
};

struct TLunarEclipse {
    int32_t Lunation = 0;
    TExt Maximum = 0;
    TExt Gamma = 0;
    TExt Penumbral = 0;
    TExt Umbral = 0; // at or below 0: penumbral only
    TExt PartialSemiDuration = 0; // minutes
    TExt TotalSemiDuration = 0;   // minutes
    bool HasPartialPhase() const { return Umbral > 0; }
    bool HasTotalPhase() const { return Umbral > 1; }
};

enum TLunarMarker : int32_t { lmPenumbral = 0, lmPartial, lmTotal };
TLunarMarker MarkerOf(const TLunarEclipse &Eclipse);

struct TMoonPhases {
    int32_t FirstLunation = 0; // k, counted from 1900
    QList<TExt> NewMoons;      // 13 instants
    QList<TExt> FullMoons;     // 13 instants
    QList<TSolarEclipse> SolarEclipses;
    QList<TLunarEclipse> LunarEclipses;
};

inline constexpr int32_t LunationsListed = 13;

// The phases from the lunation nearest JD. With FullMoonClicked (the user
// chose a listed full moon) a date in the second half of a lunation stays in
// that lunation; the flag is cleared.
TMoonPhases CalcAstro(TExt JD, bool &FullMoonClicked);

// The zone of an eclipse from its gamma.
TEclipseZone ZoneOfGamma(TExt Gamma);

// Magnitudes as the memos and boxes show them.
QString MagnitudeText(TExt Magnitude);

} // namespace AstroCal
