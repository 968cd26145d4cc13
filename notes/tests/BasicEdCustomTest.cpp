// The Custom command's comparison of an analytical verse's grammar symbols
// with the comparison module's verse.
#include "notes/BasicEdCustom.h"

#include "search/AnalyticalSymbols.h"

#include <gtest/gtest.h>

namespace BasicEdCustomTests {

using namespace BasicEd;

class BasicEdCustom : public ::testing::Test {
protected:
    const QChar a = AnalyticalSymbols::Alphabet().at(0);
    const QChar b = AnalyticalSymbols::Alphabet().at(1);

    // A verse note: English title, the Greek line that starts the literal
    // part, and the literal lines with their symbols.
    QStringList Verse(const QString &literal) const
    {
        return {QStringLiteral("In the beginning was the Word"), QStringLiteral("\\~ἐν ἀρχῇ ἦν ὁ λόγος\\~"), literal};
    }
};

TEST_F(BasicEdCustom, SymbolsAndSymbolText)
{
    const QStringList verse = Verse(QStringLiteral("In %1beginning, was %2the Word").arg(a).arg(b));
    EXPECT_EQ(GetSpecialSymbols(verse), QString(a) + b);
    EXPECT_EQ(GetSymbolText(verse), QStringLiteral("%1beginning %2the").arg(a).arg(b));
    const QStringList plain = {QStringLiteral("No literal part %1here").arg(a)};
    EXPECT_EQ(GetSpecialSymbols(plain), QString()) << "no literal part";
    EXPECT_EQ(GetSymbolText(plain), QString());
}

TEST_F(BasicEdCustom, CompareTable)
{
    const QStringList edited = Verse(QStringLiteral("In %1beginning, was %2the Word").arg(a).arg(b));
    // Identical symbols: no new line, punctuation marked, old marks dropped.
    const QStringList same = Verse(QStringLiteral("In %1start,■ was; %2the—Word").arg(a).arg(b));
    const QStringList shown = CustomCompareLines(edited, same);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2], QStringLiteral("In %1start,■ was;■ %2the—■Word").arg(a).arg(b));

    const QStringList other = Verse(QStringLiteral("In %1start was the Word").arg(a));
    const QStringList marked = CustomCompareLines(edited, other);
    ASSERT_EQ(marked.size(), 4);
    EXPECT_EQ(marked[0], QStringLiteral("»» New: %1%2 Old: %1 New Text: %1beginning %2the").arg(a).arg(b));
    EXPECT_EQ(marked.mid(1), other);
}

} // namespace BasicEdCustomTests
