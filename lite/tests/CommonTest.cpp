// The string and array helpers and the start-up self-test.
#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/Strings.h"
#include "lite/tests/LiteTestSupport.h"

namespace {

using LiteTest::ReaderTest;

// Checks the text, list and byte helpers of Common against fixed inputs and results, then the
// self-test in Strings with working and with deliberately faulty parts. Tests that expect a
// message box or a SystemError run on ReaderTest, whose dialogs_ records the boxes shown; the
// others are plain tests without a fixture. Positions in text are counted from 1 here, while list
// indexes are counted from 0. The tests share nothing but this constant, so they can run in any
// order.
const QChar NL(Global::FC::NewLine);

// Blanks, tabs, CR and LF separate tokens, but QChar(1) does not, and a quote groups words only
// where it opens the token: a"b stays as it is. An unclosed quote runs to the end of the text.
TEST(CommonTest, Tokens)
{
    struct Case {
        QString text;
        int n;
        QString token;
        int length; // of TokenSubString
    };
    // An empty Token has two causes that only the length tells apart. "a b" has no third token, so
    // the length is -1; the second token of "abc", NL, "def" gives 0, because the scan does not go
    // past the NL code to reach "def".
    const Case cases[] = {
        {QStringLiteral("11 22 \"3 3\" 44"), 3, QStringLiteral("3 3"), 3},
        {QStringLiteral("  a\tb\r\nc"), 3, QStringLiteral("c"), 1},
        {QStringLiteral("a b"), 3, QString(), -1},
        {QStringLiteral("\"open ended"), 1, QStringLiteral("open ended"), 10},
        {QStringLiteral("abc") + NL + "def", 2, QString(), 0},
        {QStringLiteral("abc") + NL + "def", 1, QStringLiteral("abc"), 3},
        {QStringLiteral("a\"b c"), 1, QStringLiteral("a\"b"), 3},
        {QStringLiteral("x") + QChar(1) + "y z", 1, QStringLiteral("x") + QChar(1) + "y", 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Common::Token(c.text, c.n), c.token) << c.text.toStdString() << " " << c.n;
        // The call needs a variable for the start position, but only the returned length is
        // compared here.
        int start = 0;
        EXPECT_EQ(Common::TokenSubString(c.text, 1, c.n, start), c.length) << c.text.toStdString();
    }
}

TEST(CommonTest, WildcardComparisons)
{
    struct Case {
        const char *a;
        const char *b;
        bool match;
    };
    // A result of 0 means a match, and case is ignored. "*" does not make the dot before it
    // optional, so "KYVMsgs" fails against "KYVMsgs.*", and a trailing blank does not count: "ab "
    // equals "ab".
    const Case cases[] = {{"KYVMsgs.Eng", "KYVMsgs.*", true}, {"kyvmsgs.ENG", "KYVMsgs.*", true},
                          {"KYVMsgs", "KYVMsgs.*", false}, {"ab", "a?", true},
                          {"abc", "a?", false},            {"ab ", "ab", true}};
    for (const Case &c : cases)
        EXPECT_EQ(Common::WildStringCompareText(QLatin1String(c.a), QLatin1String(c.b)) == 0, c.match)
            << c.a << " " << c.b;
    // The variant without "Text" in its name does distinguish case.
    EXPECT_NE(Common::WildStringCompare(QStringLiteral("abc"), QStringLiteral("ABC")), 0);

    // "?" stands for exactly one character and the lengths must agree: "lords" is one too long for
    // "lo?d", and "lod" one too short.
    const QString pattern = QStringLiteral("lo?d");
    EXPECT_EQ(Common::AnyCharacterCompare(pattern, QStringLiteral("LORD")), 0);
    EXPECT_EQ(Common::AnyCharacterCompare(pattern, QStringLiteral("load")), 0);
    EXPECT_NE(Common::AnyCharacterCompare(pattern, QStringLiteral("lore")), 0);
    EXPECT_NE(Common::AnyCharacterCompare(pattern, QStringLiteral("lords")), 0);
    EXPECT_NE(Common::AnyCharacterCompare(pattern, QStringLiteral("lod")), 0);
}

TEST_F(ReaderTest, TranslateWithUnequalListsRaises)
{
    // The replacement characters come before the ones searched for: "<" is found at index 0 of the
    // third argument and becomes "[", index 0 of the second.
    EXPECT_EQ(Common::Translate(QStringLiteral("a<b>"), QStringLiteral("[]"), QStringLiteral("<>")),
              QStringLiteral("a[b]"));
    EXPECT_THROW(Common::Translate(QStringLiteral("x"), QStringLiteral("ab"), QStringLiteral("a")), SystemError);
    // Counted before the Token call below, so that this box can only come from Translate. Its text
    // quotes both lists between stars, in argument order.
    ASSERT_EQ(LiteTest::ShownTexts(**dialogs_).size(), 1);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_)
                    .first()
                    .startsWith(QStringLiteral("DllMisc:Translate - Invalid Translate Lengths *ab**a*")));
    // Tokens are numbered from 1, so 0 is a caller's error and raises, unlike a number past the
    // last token, which gives an empty string.
    EXPECT_THROW(Common::Token(QStringLiteral("x"), 0), SystemError);
}

TEST(CommonTest, PositionsLinesAndNames)
{
    const QString text = QStringLiteral("  ab  ");
    EXPECT_EQ(Common::TrimStartPos(text, 1, 6), 3);
    EXPECT_EQ(Common::TrimEndPos(text, 1, 6), 4);
    EXPECT_EQ(Common::TrimStartPos(QStringLiteral("  x"), 1, 2), 1); // never looks past the span
    // The third argument is a length, not an end position: 2 characters from position 2 cover 2 to
    // 3. Both are blank, so the end of the span, 3, comes back untrimmed.
    EXPECT_EQ(Common::TrimEndPos(QStringLiteral("x  "), 2, 2), 3);

    // The version mark takes position 1, so the text starts at 2; "ab" and NL fill 2 to 4, which
    // puts the second line at 5. The closing NL ends that line and does not open a third.
    const QString note = QString(QChar(Global::FC::Version)) + "ab" + NL + "cd" + NL;
    EXPECT_EQ(Common::StartOfNoteText(note), 2);
    EXPECT_EQ(Common::LineCount(note), 2);
    EXPECT_EQ(Common::LineOffsets(note), (QList<int>{2, 5}));
    // Without a version mark the first line starts at 1.
    EXPECT_EQ(Common::LineOffsets(QStringLiteral("x") + NL), (QList<int>{1}));

    // The number always fills five digits: 42 is padded with zeros, and 899999 keeps only its last
    // five, 99999.
    EXPECT_EQ(Common::MakeNoteFileName(QLatin1Char('i'), 42), QStringLiteral("i00042"));
    EXPECT_EQ(Common::MakeNoteFileName(QLatin1Char('y'), 899999), QStringLiteral("y99999"));
    // Inserted text is not searched again; otherwise replacing "a" by "aa" would never end. An
    // empty search string leaves the text unchanged.
    EXPECT_EQ(Common::ReplaceString(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaaaaa"));
    EXPECT_EQ(Common::ReplaceString(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // Here the last argument is an end position, included in the span: 2 to 4 is "bcd", which
    // becomes "dcb".
    EXPECT_EQ(Common::ReverseSubstring(QStringLiteral("abcdef"), 2, 4), QStringLiteral("adcbef"));
    QString blanks = QStringLiteral("a   b  c");
    Common::DeleteRunsOfBlanks(blanks);
    EXPECT_EQ(blanks, QStringLiteral("a b c"));
    // Gives the position of a character of the first string that occurs in the second: "c" is at
    // 3. Without one the result is -1.
    EXPECT_EQ(Common::Verify(QStringLiteral("abc"), QStringLiteral("xc")), 3);
    EXPECT_EQ(Common::Verify(QStringLiteral("abc"), QStringLiteral("xy")), -1);
    // Bytes are read lowest first, so 01 02 03 gives 0x030201, and four FF bytes give a signed -1.
    EXPECT_EQ(Common::ToInt24(QByteArray("\x01\x02\x03", 3)), 0x030201);
    EXPECT_EQ(Common::ToInt32(QByteArray("\xFF\xFF\xFF\xFF", 4)), -1);
    EXPECT_EQ(Common::ToWord(QByteArray("\x34\x12", 2)), 0x1234);
    EXPECT_EQ(Common::ToInt32(QByteArray("\x01", 1)), 0); // too short: nothing read past the end
    EXPECT_EQ(Common::PathMake(QStringLiteral("/a"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(Common::PathMake(QStringLiteral("/a/"), QStringLiteral("b")), QStringLiteral("/a/b"));
    EXPECT_EQ(Common::MakeUserTextModuleNameFromCompiledModuleName(QStringLiteral("KJV")), QStringLiteral("_KJV"));
    EXPECT_EQ(Common::MakeCompiledModuleNameFromUserTextModuleName(QStringLiteral("_KJV")), QStringLiteral("KJV"));
    // The result is an index into the list, where "Gen" stands at 1. LookupWord compares with
    // case, so "gen" misses "Gen" and gives -1.
    EXPECT_EQ(Common::LookupWordPrefix(QStringLiteral("Ge"), 2, {QStringLiteral("Exo"), QStringLiteral("Gen")}, 1), 1);
    EXPECT_EQ(Common::LookupWord(QStringLiteral("gen"), {QStringLiteral("Gen")}, 0), -1);
}

TEST(CommonTest, CaseInsensitiveOrderIsNotTheLocale)
{
    // "_" sorts before the letters, as it does when they are compared in lower case; in upper case
    // it would follow them. Names that differ only in case keep their input order: "A" before "a",
    // but "b" before "B".
    QStringList names{QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("B"),
                      QStringLiteral("_x")};
    Common::StringDynArraySort(names);
    EXPECT_EQ(names, (QStringList{"_x", "A", "a", "b", "B"}));
    EXPECT_EQ(Common::CompareText(QStringLiteral("KJV"), QStringLiteral("kjv")), 0);
}

TEST_F(ReaderTest, ParseNumbersReportsAndSkipsANonNumber)
{
    // The "x" costs one box and adds no element, and parsing goes on to 30.
    EXPECT_EQ(Common::ParseStringToInt32Array(QStringLiteral("1 -2 x 30")), (QList<int>{1, -2, 30}));
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), 1);
}

TEST_F(ReaderTest, StringSelfTestPassesAndReportsFaults)
{
    // The same checks run twice: once as a returned list, once through the start-up call, which
    // must show no box when nothing fails.
    EXPECT_EQ(Strings::StringFunctionFailures(Strings::ReaderSelfTestParts()), QStringList());
    Strings::StringFunctionTest();
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());

    // Each part can be replaced on its own, so a fault is planted without touching the real
    // helpers. The table lacks both "&" and "@", which makes two failures; with Token and Replace
    // that is four, reported in the order of the checks.
    Strings::TSelfTestParts broken = Strings::ReaderSelfTestParts();
    broken.markupTable = QStringLiteral("+=-");
    broken.token = [](const QString &, int) { return QStringLiteral("33"); };
    broken.replace = [](const QString &text, const QString &, const QString &) { return text; };
    const QStringList failures = Strings::StringFunctionFailures(broken);
    ASSERT_EQ(failures.size(), 4);
    EXPECT_EQ(failures[0], QStringLiteral("StringFunctionTest: Token String Error should be \"33\" but is <33>"));
    EXPECT_TRUE(failures[1].startsWith(QStringLiteral("StringFunctionTest: Replace String Error should be <11 22 \"0 0\"")));
    EXPECT_EQ(failures[2], QStringLiteral("StringFunctionTest: FormatCode NewLine (&) Code not found in +=-"));
    EXPECT_EQ(failures[3], QStringLiteral("StringFunctionTest: FormatCode Italics (@) Code not found in +=-"));

    // Starts again from working parts, so the two failures come from the markup conversion alone.
    broken = Strings::ReaderSelfTestParts();
    broken.convertMarkup = [](const QString &) { return QStringLiteral("?"); };
    EXPECT_EQ(Strings::StringFunctionFailures(broken).size(), 2);
}

} // namespace
