#pragma once
// What the program's start-up sets for core's own units: the menu hot keys
// and the application title. The start-up sequence itself (InitialKYV) is
// the program's (apps/kyv/KyvStart.h): it calls every library.
#include <QString>

namespace Initial {

// The characters that may serve as menu hot keys: the ten digits, then every
// upper-case character from code 32 to 65280 in code order. The message file
// and the form conventions append further characters.
extern QString ValidHotKeys;
void SetValidHotKeys();

// The application title: "Valdrune" until the single-instance check has
// passed, then "Valdrune Unicode".
QString ApplicationTitle();
void SetApplicationTitle(const QString &Title);

} // namespace Initial
