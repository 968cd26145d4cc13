#pragma once
// The class library's date and time formatting, with its format codes:
// yyyy yy (year), m mm (month; minutes right after an hour code), mmm mmmm
// (English month names), d dd (day), ddd dddd (English day names), h hh,
// n nn (minutes), s ss, z zzz, am/pm, text in quotes copied. The separators
// "/" and ":" are written as they stand, never the locale's.
#include <QDateTime>
#include <QString>

namespace Platform {

QString FormatDateTime(const QString &format, const QDateTime &when);
// English month names, January = 1.
QString LongMonthName(int month);
QString ShortMonthName(int month);

} // namespace Platform
