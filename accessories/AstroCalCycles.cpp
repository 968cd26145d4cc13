/*
 * Turns dates into Olympiad and cycle numbers and back again. Each date first goes through
 * ConvEpochToAD, which gives its year count in the epoch; the cycles are remainders of that count,
 * numbered from 1. SuitableYears runs the other way: it finds the remainder that fits the chosen
 * cycle values and converts the counts having it into years.
 */
#include "accessories/AstroCalCycles.h"

namespace AstroCal {

namespace {

// The second remainder keeps the result in 0..n-1 for a negative a: Mod(-3, 15) is 12, where -3 %
// 15 alone is -3.
int32_t Mod(int32_t a, int32_t n) { return ((a % n) + n) % n; }

// The first K = Step * i + Start (i up to 100) with (K - Target) divisible by
// Period; Start when none is.
int32_t FirstMatching(int32_t Step, int32_t Start, int32_t Target, int32_t Period)
{
    // Step and Period have no common factor in the calls below, so a match comes within Period
    // steps, at most 19. FirstMatching(28, 1, 5, 19) stops at i = 11 with 309, since 304 is 16 *
    // 19.
    for (int32_t i = 0; i <= 100; ++i) {
        const int32_t k = Step * i + Start;
        if (Mod(k - Target, Period) == 0)
            return k;
    }
    return Start;
}

} // namespace

TOlympiad OlympiadOf(int32_t Year, int32_t Month, int32_t Day)
{
    const int32_t g = ConvEpochToAD(Year, Month, Day, QString::fromLatin1(OlympiadEpochLine), false);
    TOlympiad olympiad;
    if (g > 0) {
        olympiad.Cycle = (g - 1) / 4 + 1;
        olympiad.Year = (g - 1) % 4 + 1;
    } else {
        // g is never 0 here. The shift by 10000 Olympiads makes the division round down: g = -1
        // gives 39999, hence Olympiad -1, year 4.
        const int32_t shifted = g + 40000;
        olympiad.Cycle = shifted / 4 - 10000;
        olympiad.Year = shifted % 4 + 1;
    }
    return olympiad;
}

int32_t YearOfOlympiad(const TOlympiad &Olympiad, int32_t Month, int32_t Day, const QString &FirstEpochLine)
{
    const int32_t count = Olympiad.Year + (Olympiad.Cycle - 1) * 4;
    const int32_t ad = ConvEpochToAD(count, Month, Day, QString::fromLatin1(OlympiadEpochLine), true);
    int32_t year = ConvEpochToAD(ad, Month, Day, FirstEpochLine, false);
    // With no Olympiad 0 the count comes out three too low: Olympiad -1, year 4 gives -4 where
    // OlympiadOf started from -1.
    if (Olympiad.Cycle < 0)
        year += 3;
    return year;
}

int32_t CycleCount(int32_t Year, int32_t Month, int32_t Day)
{
    return ConvEpochToAD(Year, Month, Day, QString::fromLatin1(CycleEpochLine), false);
}

int32_t SolarByzantine(int32_t Western) { return Western + 11 > 28 ? Western + 11 - 28 : Western + 11; }
int32_t SolarWestern(int32_t Byzantine) { return Byzantine - 11 < 1 ? Byzantine - 11 + 28 : Byzantine - 11; }
int32_t LunarByzantine(int32_t Western) { return Western + 16 > 19 ? Western + 16 - 19 : Western + 16; }
int32_t LunarWestern(int32_t Byzantine) { return Byzantine - 16 < 1 ? Byzantine - 16 + 19 : Byzantine - 16; }

TCycles CyclesOfCount(int32_t Count)
{
    TCycles cycles;
    cycles.Indiction = Mod(Count, 15) + 1;
    cycles.Solar = Mod(Count, 28) + 1;
    cycles.SolarByzantine = SolarByzantine(cycles.Solar);
    cycles.Lunar = Mod(Count, 19) + 1;
    cycles.LunarByzantine = LunarByzantine(cycles.Lunar);
    return cycles;
}

QStringList CycleItems(int32_t First, int32_t Length, int32_t Period)
{
    QStringList items;
    for (int32_t i = 0; i < Length; ++i)
        items.append(QString::number(Mod(First - 1 + i, Period) + 1));
    return items;
}

QStringList SuitableYears(int32_t Count, const TCycleChoice &Choice, int32_t Month, int32_t Day,
                          const TYearStyle &Style)
{
    int32_t period = 1;
    if (Choice.UseSolar)
        period *= 28;
    if (Choice.UseLunar)
        period *= 19;
    if (Choice.UseIndiction)
        period *= 15;
    // Count 14692 (January 2000) has solar 21, lunar 6 and indiction 8. With all three ticked the
    // period is 7980, base 7980 and residue 6712, which leads back to 14692 at j = 0.
    const int32_t base = Count / period * period;
    const int32_t s = Choice.Solar, l = Choice.Lunar, n = Choice.Indiction;
    int32_t residue = 0;
    const int ticked = int(Choice.UseSolar) + int(Choice.UseLunar) + int(Choice.UseIndiction);
    if (ticked == 1)
        residue = (Choice.UseSolar ? s : Choice.UseLunar ? l : n) - 1;
    else if (ticked == 3)
        residue = FirstMatching(532, FirstMatching(28, s, l, 19), n, 15) - 1;
    else if (Choice.UseSolar && Choice.UseLunar)
        residue = FirstMatching(28, s, l, 19) - 1;
    else if (Choice.UseSolar && Choice.UseIndiction)
        residue = FirstMatching(28, s, n, 15) - 1;
    else if (Choice.UseLunar && Choice.UseIndiction)
        residue = FirstMatching(19, l, n, 15) - 1;

    QStringList years;
    for (int32_t j = -2; j <= 2; ++j) {
        int32_t year = ConvEpochToAD(base + residue + j * period, Month, Day, QString::fromLatin1(CycleEpochLine), true);
        if (year < 1)
            year -= 1;
        years.append(Normal2BC(year, Style));
    }
    return years;
}

} // namespace AstroCal
