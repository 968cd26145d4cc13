/*
 * Lists new and full moons and works out which of them bring an eclipse. CalcAstro picks the
 * starting lunation and, for each phase, has PhaseOf compute the angles and the instant.
 * IsEclipseCandidate discards most phases cheaply; the rest go through GeometryOf, whose Gamma and
 * U decide in SolarEclipseOf or LunarEclipseOf whether there is an eclipse and how large it is.
 * The time and deltaT taken for the first lunation serve the whole list.
 */
#include "accessories/AstroCalMoon.h"

#include <cmath>

namespace AstroCal {

namespace {

constexpr TExt SynodicMonth = 29.53058868L;
constexpr TExt Pi = 3.14159265358979323846264338327950288L;

TExt Radians(TExt degrees)
{
    // Reducing to one turn first keeps the sine arguments small, although the angles grow by
    // hundreds of degrees per lunation.
    degrees = std::fmod(degrees, TExt(360));
    if (degrees < 0)
        degrees += 360;
    return degrees * Pi / 180;
}

// One phase of lunation N (a whole number for a new moon, .5 for a full moon).
struct TPhase {
    TExt M, Mp, F; // radians
    TExt Jde;      // mean phase
    TExt Instant;  // true phase, universal time
};

// The mean phase comes from the lunation number, and the sine terms then move it by up to some
// hours. deltaT is in days and is subtracted last to reach universal time.
TPhase PhaseOf(TExt n, TExt t, TExt deltaT)
{
    const TExt t2 = t * t, t3 = t2 * t;
    TPhase p;
    p.M = Radians(359.2242L + 29.10535608L * n - 0.0000333L * t2 - 0.00000347L * t3);
    p.Mp = Radians(306.0253L + 385.81691806L * n + 0.0107306L * t2 + 0.00001236L * t3);
    p.F = Radians(21.2964L + 390.67050646L * n - 0.0016528L * t2 - 0.00000239L * t3);
    p.Jde = 2415020.75933L + SynodicMonth * n + 0.0001178L * t2 - 0.000000155L * t3 +
            0.00033L * std::sin(Radians(166.56L + 132.87L * t - 0.009173L * t2));
    const TExt M = p.M, Mp = p.Mp, F = p.F;
    const TExt correction = (0.1734L - 0.000393L * t) * std::sin(M) + 0.0021L * std::sin(2 * M) -
                            0.4068L * std::sin(Mp) + 0.0161L * std::sin(2 * Mp) - 0.0004L * std::sin(3 * Mp) +
                            0.0104L * std::sin(2 * F) - 0.0051L * std::sin(M + Mp) - 0.0074L * std::sin(M - Mp) +
                            0.0004L * std::sin(2 * F + M) - 0.0004L * std::sin(2 * F - M) -
                            0.0006L * std::sin(2 * F + Mp) + 0.0010L * std::sin(2 * F - Mp) +
                            0.0005L * std::sin(2 * Mp + M);
    p.Instant = p.Jde + correction - deltaT;
    return p;
}

// True when F lies within about 21 degrees of 0 or 180. This is only a first sieve; the gamma
// limits in the two eclipse functions decide.
bool IsEclipseCandidate(const TPhase &p) { return std::fabs(std::sin(p.F)) < 0.36L; }

// The geometry both kinds of eclipse share.
struct TGeometry {
    TExt Maximum, Gamma, U;
};

TGeometry GeometryOf(const TPhase &p, TExt t, TExt deltaT)
{
    const TExt M = p.M, Mp = p.Mp, F = p.F;
    TGeometry g;
    // This is the time of greatest eclipse, not of the phase: the series is shorter than in
    // PhaseOf and the sin(2 * F) term has the opposite sign. Within the candidate range that term
    // alone can part the two times by about 20 minutes, so the series must not be merged.
    g.Maximum = p.Jde +
                ((0.1734L - 0.000393L * t) * std::sin(M) + 0.0021L * std::sin(2 * M) - 0.4068L * std::sin(Mp) +
                 0.0161L * std::sin(2 * Mp) - 0.0051L * std::sin(M + Mp) - 0.0074L * std::sin(M - Mp) -
                 0.0104L * std::sin(2 * F)) -
                deltaT;
    const TExt s = 5.19595L - 0.0048L * std::cos(M) + 0.0020L * std::cos(2 * M) - 0.3283L * std::cos(Mp) -
                   0.0060L * std::cos(M + Mp) + 0.0041L * std::cos(M - Mp);
    const TExt c = 0.2070L * std::sin(M) + 0.0024L * std::sin(2 * M) - 0.0390L * std::sin(Mp) +
                   0.0115L * std::sin(2 * Mp) - 0.0073L * std::sin(M + Mp) - 0.0067L * std::sin(M - Mp) +
                   0.0117L * std::sin(2 * F);
    // The sign is kept, as ZoneOfGamma tells north from south by it; the limits below use the
    // absolute value.
    g.Gamma = s * std::sin(F) + c * std::cos(F);
    g.U = 0.0059L + 0.0046L * std::cos(M) - 0.0182L * std::cos(Mp) + 0.0004L * std::cos(2 * Mp) -
          0.0005L * std::cos(M + Mp);
    return g;
}

bool SolarEclipseOf(const TPhase &p, TExt t, TExt deltaT, int32_t lunation, TSolarEclipse &eclipse)
{
    const TGeometry g = GeometryOf(p, t, deltaT);
    const TExt gamma = std::fabs(g.Gamma);
    // On a refusal the eclipse stays unwritten, so the caller may append it only after true.
    if (gamma >= 1.5432L + std::fabs(g.U))
        return false;
    eclipse.Lunation = lunation;
    eclipse.Maximum = g.Maximum;
    eclipse.Gamma = g.Gamma;
    eclipse.Central = gamma <= 0.9972L + std::fabs(g.U);
    // Gamma 1.2 with U = 0 is beyond the central limit and gives 0.3432 / 0.546, about 0.63.
    eclipse.Magnitude = eclipse.Central ? 1 : (1.5432L + g.U - gamma) / (0.546L + 2 * g.U);
    eclipse.Zone = ZoneOfGamma(g.Gamma);
    return true;
}

bool LunarEclipseOf(const TPhase &p, TExt t, TExt deltaT, int32_t lunation, TLunarEclipse &eclipse)
{
    const TGeometry g = GeometryOf(p, t, deltaT);
    const TExt gamma = std::fabs(g.Gamma);
    const TExt penumbral = (1.5572L + g.U - gamma) / 0.545L;
    if (penumbral <= 0)
        return false;
    eclipse.Lunation = lunation;
    eclipse.Maximum = g.Maximum;
    eclipse.Gamma = g.Gamma;
    eclipse.Penumbral = penumbral;
    // Gamma 0.5 with U = 0 gives about 0.94 here, a partial eclipse. Umbral can be negative when
    // only the penumbra is touched.
    eclipse.Umbral = (1.0129L - g.U - gamma) / 0.545L;
    const TExt n = 0.5458L + 0.04L * std::cos(p.Mp);
    const TExt g2 = g.Gamma * g.Gamma;
    // The absolute value keeps the root defined when the phase does not occur, and the result then
    // means nothing: test HasPartialPhase or HasTotalPhase first. Gamma 0.5, U = 0 and cos(Mp) = 0
    // give a partial half of about 97 minutes.
    eclipse.PartialSemiDuration = 60 / n * std::sqrt(std::fabs((1.0129L - g.U) * (1.0129L - g.U) - g2));
    eclipse.TotalSemiDuration = 60 / n * std::sqrt(std::fabs((0.4679L - g.U) * (0.4679L - g.U) - g2));
    return true;
}

} // namespace

TEclipseZone ZoneOfGamma(TExt Gamma)
{
    // Truncation toward zero makes the limits symmetrical: 0.749 becomes 74 and is still north
    // middle, -0.249 becomes -24 and is tropical.
    const int32_t z = int32_t(std::trunc(100 * Gamma));
    if (z >= 75)
        return ezNorthPolar;
    if (z >= 25)
        return ezNorthMiddle;
    if (z > -25)
        return ezTropical;
    if (z > -75)
        return ezSouthMiddle;
    return ezSouthPolar;
}

TLunarMarker MarkerOf(const TLunarEclipse &Eclipse)
{
    // Total comes first, because a value above 1 also passes the partial test.
    if (Eclipse.Umbral > 1)
        return lmTotal;
    if (Eclipse.Umbral > 0)
        return lmPartial;
    return lmPenumbral;
}

TMoonPhases CalcAstro(TExt JD, bool &FullMoonClicked)
{
    // A full moon lies near the half, where rounding may go up. At a = 1236.53 the nearest
    // lunation is 1237; taking off 1 first gives 1236, the one the full moon belongs to.
    TExt a = (JD - 2415021) / SynodicMonth;
    // The choice of a full moon serves the calculation right after it only:
    // a flag kept longer would move a later typed date back a lunation.
    if (FullMoonClicked && std::fabs(a - std::trunc(a)) >= 0.5L)
        a -= 1;
    FullMoonClicked = false;
    const TExt k = std::nearbyint(a);
    // A Julian century has 1236.85 lunations, so t is in centuries from 1900. The polynomial for
    // deltaT gives minutes, and 1440 turns them into days.
    const TExt t = k / 1236.85L;
    const TExt deltaT = (0.41L + 1.2053L * t + 0.49992L * t * t) / 1440;

    TMoonPhases phases;
    phases.FirstLunation = int32_t(k);
    // An eclipse stores i, which is also the index of its moon in NewMoons or FullMoons; the
    // eclipse lists themselves are shorter.
    for (int32_t i = 0; i < LunationsListed; ++i) {
        const TPhase newMoon = PhaseOf(k + i, t, deltaT);
        phases.NewMoons.append(newMoon.Instant);
        TSolarEclipse solar;
        if (IsEclipseCandidate(newMoon) && SolarEclipseOf(newMoon, t, deltaT, i, solar))
            phases.SolarEclipses.append(solar);

        const TPhase fullMoon = PhaseOf(k + i + 0.5L, t, deltaT);
        phases.FullMoons.append(fullMoon.Instant);
        TLunarEclipse lunar;
        if (IsEclipseCandidate(fullMoon) && LunarEclipseOf(fullMoon, t, deltaT, i, lunar))
            phases.LunarEclipses.append(lunar);
    }
    return phases;
}

QString MagnitudeText(TExt Magnitude) { return QString::number(double(Magnitude), 'f', 2); }

} // namespace AstroCal
