#pragma once
// A thin layer over QString's indexing with the reader's 1-based positions
// ("not found" is 0), and the start-up self-test that proves these helpers
// and the format-code table behave as the rest of the reader expects.
#include <QString>
#include <QStringList>

#include <functional>

namespace Strings {

constexpr int StrLow = 1;
constexpr int StrNotFound = 0;
inline int StrIndex(int position) { return position; }
int StrPos(const QString &subStr, const QString &str);
inline bool StrFound(int position) { return position != StrNotFound; }
QString StrCopy(const QString &str, int index, int count);
void StrDelete(QString &str, int index, int count);
void StrInsert(const QString &source, QString &str, int index);
inline int StrHigh(const QString &str) { return int(str.size()); }

// What the self-test checks with; the start-up uses the reader's own
// routines, a test may hand in faulty ones to see the failure reports.
struct TSelfTestParts {
    QString markupTable;
    std::function<QString(const QString &, int)> token;
    std::function<QString(const QString &, const QString &, const QString &)> replace;
    std::function<QString(const QString &)> convertMarkup;
};
TSelfTestParts ReaderSelfTestParts();

// The failure texts of the self-test, each beginning "StringFunctionTest: ".
QStringList StringFunctionFailures(const TSelfTestParts &parts);
// Runs the self-test and reports each failure as a system error.
void StringFunctionTest();

} // namespace Strings
