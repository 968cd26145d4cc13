/*
 * Checks the text helpers of the Common module: replacing, searching, counting, trimming, tokens
 * and line breaking. Most calls take a string and return a new value, so the checks are single
 * comparisons. BufChop and WrapLines change their argument in place, and PlaceHolder answers
 * through a reference, so those tests look at the variable after the call. Positions in results
 * and arguments count from 1 unless a comment says otherwise.
 */
#include "core/Common.h"
#include "core/StrngLst.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace CommonTextTestUnit {

using namespace Common;

namespace {
// Takes UTF-16 literals, for text with characters such as the curly apostrophe.
QString U(const char16_t *s) { return QString::fromUtf16(s); }

// Returns a plain pointer that the caller has to own; the tests put it into a unique_ptr at once.
TStringList *MakeList(const QStringList &lines)
{
    auto *list = new TStringList;
    list->AddStrings(lines);
    return list;
}
} // namespace

TEST(CommonReplace, Table)
{
    // The search goes on behind the text just replaced. In "aaa" the match "aa" becomes "b" and
    // the single "a" left over stays, which gives "ba". As inserted text is not searched again,
    // replacing "a" by "a" comes to an end.
    struct Case {
        const char *s, *oldText, *newText, *result;
    } cases[] = {
        {"aaa", "aa", "b", "ba"},      // no overlapping matches
        {"abc", "", "X", "abc"},       // an empty Old changes nothing
        {"a.b.c", ".", "", "abc"},     // an empty New deletes
        {"abc", "x", "y", "abc"},
        {"abcabc", "bc", "XYZ", "aXYZaXYZ"},
        {"aXa", "a", "a", "aXa"},
        {"", "a", "b", ""},
        {"ab", "abc", "x", "ab"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReplaceString(QLatin1String(c.s), QLatin1String(c.oldText), QLatin1String(c.newText)), QLatin1String(c.result))
            << c.s << " / " << c.oldText;
}

TEST(CommonReplace, ResultLongerThanTwiceTheSource)
{
    // Three hyphens become 50 characters each, so the result has 4 + 150 = 154 characters against
    // 7 in the source. This guards the case where the result outgrows an estimate based on the
    // source length.
    const QString source = QStringLiteral("a-b-c-d");
    const QString longNew = QString(50, QLatin1Char('x'));
    const QString result = ReplaceString(source, QStringLiteral("-"), longNew);
    EXPECT_EQ(result, QStringLiteral("a") + longNew + QStringLiteral("b") + longNew + QStringLiteral("c") + longNew + QStringLiteral("d"));
    EXPECT_GT(result.size(), 2 * source.size());
    // Every character replaced, each by a long text.
    const QString all = ReplaceString(QString(1000, QLatin1Char('z')), QStringLiteral("z"), QStringLiteral("0123456789"));
    EXPECT_EQ(all.size(), 10000);
    EXPECT_EQ(all.count(QStringLiteral("0123456789")), 1000);
}

TEST(CommonReplace, CharacterAndCaseForms)
{
    EXPECT_EQ(ReplaceString(QStringLiteral("a.b.c"), QChar(u'.'), QChar(u'/')), QStringLiteral("a/b/c"));
    // Matches without regard to case, and the new text goes in exactly as given whatever the case
    // of the match. The next check shows that this holds for accented letters too.
    EXPECT_EQ(ReplaceStringText(QStringLiteral("The LORD and the lord"), QStringLiteral("lord"), QStringLiteral("Master")),
              QStringLiteral("The Master and the Master"));
    EXPECT_EQ(ReplaceStringText(QStringLiteral("\u00C9t\u00E9"), QStringLiteral("\u00E9"), QStringLiteral("e")), QStringLiteral("ete"));
    EXPECT_EQ(ReplaceStringText(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));
    // A lower-case search text matches both forms, and the new text takes over the capital of the
    // match: "Lord" becomes "Master".
    EXPECT_EQ(ReplaceStringWithCase(QStringLiteral("the lord said, Lord"), QStringLiteral("lord"), QStringLiteral("master")),
              QStringLiteral("the master said, Master"));
    // A backslash followed by n in the new text is turned into CR LF.
    EXPECT_EQ(ReplaceStringWithCase(QStringLiteral("a|b"), QStringLiteral("|"), QStringLiteral("\\n")), QStringLiteral("a\r\nb"));
    // A capital in the search text makes the match exact, so "lord" is left alone.
    EXPECT_EQ(ReplaceStringWithCase(QStringLiteral("Lord lord"), QStringLiteral("Lord"), QStringLiteral("x")), QStringLiteral("x lord"));
    EXPECT_EQ(ReplaceStringWithCase(QStringLiteral("1a 1A"), QStringLiteral("1a"), QStringLiteral("2")), QStringLiteral("2 2"));
}

TEST(CommonSearch, PosTextAndCompare)
{
    EXPECT_EQ(PosText(QStringLiteral("B"), QStringLiteral("abc")), 2);
    // The third argument is the number of characters to skip, so the "a" at 1 is passed over and
    // the one at 4 found.
    EXPECT_EQ(PosText(QStringLiteral("a"), QStringLiteral("abca"), 1), 4);
    // With an offset a miss is -1, but without one it is 0. Callers must test for the value of the
    // form they use.
    EXPECT_EQ(PosText(QStringLiteral("x"), QStringLiteral("abc"), 1), -1);
    EXPECT_EQ(PosText(QStringLiteral("x"), QStringLiteral("abc")), 0);
    EXPECT_EQ(PosText(QStringLiteral("a"), QStringLiteral("abca"), 0), 1);
    EXPECT_EQ(CompareString(QStringLiteral("CmdOk"), QStringLiteral("cmdok")), 0);
    // A "*" at the end of the second text accepts whatever follows in the first.
    EXPECT_EQ(CompareString(QStringLiteral("CmdOkay"), QStringLiteral("CmdOk*")), 0);
    EXPECT_EQ(CompareString(QStringLiteral("a"), QStringLiteral("b")), -1);
    EXPECT_EQ(CompareString(QStringLiteral("b"), QStringLiteral("a")), 1);
    EXPECT_EQ(FindLastOccuranceOfCharacter(QStringLiteral("a}b}"), u'}'), 4);
    EXPECT_EQ(FindLastOccuranceOfCharacter(QStringLiteral("ab"), u'}'), -1);
}

TEST(CommonSearch, Wildcards)
{
    EXPECT_EQ(WildStringCompare(QStringLiteral("ab?d"), QStringLiteral("abcd")), 0);
    EXPECT_EQ(WildStringCompare(QStringLiteral("ab*"), QStringLiteral("abxyz")), 0);
    // The shorter text is treated as if a blank followed it, so the result is the difference
    // between "c" and a blank, 99 - 32 = 67. In general the result is the difference of the first
    // characters that do not match.
    EXPECT_EQ(WildStringCompare(QStringLiteral("abc"), QStringLiteral("ab")), int(u'c') - int(u' '));
    EXPECT_EQ(WildStringCompare(QStringLiteral("abd"), QStringLiteral("abc")), 1);
    EXPECT_EQ(WildStringCompare(QStringLiteral("AB"), QStringLiteral("ab")), int(u'A') - int(u'a'));
    EXPECT_EQ(WildStringCompareText(QStringLiteral("AB"), QStringLiteral("ab")), 0);
    // A "?" takes the character at the same position of the second text: position 2 gives "b" and
    // position 4 gives "d". In the next check the second text has no position 4, so that "?"
    // stays.
    EXPECT_EQ(WildStringCopy(QStringLiteral("x?y?"), QStringLiteral("abcd")), QStringLiteral("xbyd"));
    EXPECT_EQ(WildStringCopy(QStringLiteral("x?y?"), QStringLiteral("ab")), QStringLiteral("xby?"));
}

TEST(CommonCounting, Strings)
{
    // Matches do not overlap: "aaaa" holds "aa" twice, not three times.
    EXPECT_EQ(CountStrings(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(CountStrings(QStringLiteral("aaaa"), QStringLiteral("a")), 4);
    EXPECT_EQ(CountStrings(QStringLiteral("abcab"), QStringLiteral("ab")), 2);
    {
        // The block limits the scripted dialogs to this one call, which reports an empty search
        // text with a message and returns 0.
        Platform::TScopedScriptedDialogs dialogs;
        EXPECT_EQ(CountStrings(QStringLiteral("abc"), QString()), 0);
        // An ASSERT, since the next line reads the first entry and must not run on an empty list.
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_EQ(dialogs->Shown()[0].Text, QStringLiteral("Common.CountStrings Count string is null."));
    }
    EXPECT_EQ(CountCharacters(QStringLiteral("a.b."), u'.'), 2);
    std::unique_ptr<TStringList> lines(MakeList({QStringLiteral("aa aa"), QStringLiteral("xaa")}));
    EXPECT_EQ(CountStrings(*lines, QStringLiteral("aa")), 3);
}

TEST(CommonBlanks, SmallEdits)
{
    EXPECT_EQ(RemoveExcessBlanks(QStringLiteral("  a   b  c ")), QStringLiteral("a b c"));
    // Runs of blanks shrink to one, but the ends are not trimmed as they are by
    // RemoveExcessBlanks.
    EXPECT_EQ(DeleteSpaces(QStringLiteral("  a    b ")), QStringLiteral(" a b "));
    EXPECT_EQ(GetEditBoxText(QStringLiteral("  x y \t")), QStringLiteral("x y"));
    // Every "&" goes, a doubled one included, so the two blanks around it end up side by side.
    EXPECT_EQ(DeleteShortCutKey(QStringLiteral("&File && Go")), QStringLiteral("File  Go"));
    // A hyphen before a digit is written with one blank in front and none behind. It stays as it
    // is after a slash, before a letter or at the end of the text.
    EXPECT_EQ(FormatHypens(QStringLiteral("12 - 5")), QStringLiteral("12 -5"));
    EXPECT_EQ(FormatHypens(QStringLiteral("Low-3")), QStringLiteral("Low -3"));
    EXPECT_EQ(FormatHypens(QStringLiteral("3/-4")), QStringLiteral("3/-4"));
    EXPECT_EQ(FormatHypens(QStringLiteral("a-b")), QStringLiteral("a-b"));
    EXPECT_EQ(FormatHypens(QStringLiteral("end-")), QStringLiteral("end-"));
    // The first letter of a word keeps its capital and the rest is lowered. An apostrophe does not
    // start a new word, so the S after it is lowered, while a leading "#" does not use up the
    // capital.
    EXPECT_EQ(DeCapitaliseText(U(u"THE LORD\u2019S DAY")), U(u"The Lord\u2019s Day"));
    EXPECT_EQ(DeCapitaliseText(QStringLiteral("#AB CD")), QStringLiteral("#Ab Cd"));
    EXPECT_EQ(DeCapitaliseText(QStringLiteral("1 2")), QStringLiteral("1 2"));
}

TEST(CommonTokens, Words)
{
    EXPECT_EQ(GetTokenAtOffset(QStringLiteral("in the beginning God"), 9), QStringLiteral("beginning"));
    EXPECT_EQ(GetTokenAtOffset(QStringLiteral("in the beginning God"), 8), QStringLiteral("beginning"));
    EXPECT_EQ(GetTokenAtOffset(QStringLiteral("in the beginning God"), 7), QStringLiteral("beginning")); // on the blank
    // An offset beyond the end is taken as the last character.
    EXPECT_EQ(GetTokenAtOffset(QStringLiteral("in the beginning God"), 99), QStringLiteral("God"));
    EXPECT_EQ(GetTokenAtOffset(QStringLiteral("word."), 5), QString());
    EXPECT_EQ(GetTokenAtOffset(QString(), 1), QString());
    // A quoted part is one token and is returned without its quotes, which is also why the count
    // below is 3 and not 4.
    EXPECT_EQ(GetLastTokenOnLine(QStringLiteral("a b \"c d\"")), QStringLiteral("c d"));
    EXPECT_EQ(GetLastTokenOnLine(QStringLiteral("   ")), QString());
    EXPECT_EQ(GetLastTokenNumberOnLine(QStringLiteral("a b \"c d\"")), 3);
    EXPECT_EQ(GetLastTokenNumberOnLine(QString()), 0);
    QChar ch;
    // Looks for the lowest control character that the text does not contain; 1 and 2 are taken, so
    // 3 is the answer.
    PlaceHolder(QStringLiteral("a\x01\x02"), ch);
    EXPECT_EQ(ch, QChar(3));
    QString all;
    for (char16_t c = 1; c <= 31; ++c)
        all += QChar(c);
    // With all of 1 to 31 in use the answer falls back to 1, so in that case the character does
    // occur in the text.
    PlaceHolder(all, ch);
    EXPECT_EQ(ch, QChar(1));
}

TEST(CommonLines, BufBreak)
{
    // The result is the number of characters that go on the first line. A blank within the width
    // is preferred, then the next blank up to MaxWidth, and failing both the text is cut at the
    // width.
    EXPECT_EQ(BufBreak(QStringLiteral("abcdefghij"), 5, 8), 5);        // no blank: a hard break
    EXPECT_EQ(BufBreak(QStringLiteral("abc"), 5, 8), 3);               // fits
    EXPECT_EQ(BufBreak(QStringLiteral("abc defghij"), 5, 8), 3);       // back to the blank
    EXPECT_EQ(BufBreak(QStringLiteral("abcdef ghijk"), 5, 8), 6);      // forward to the blank
    EXPECT_EQ(BufBreak(QStringLiteral("abcdefgh ijk"), 5, 6), 5);      // forward limited by MaxWidth
    EXPECT_EQ(BufBreak(QStringLiteral("ab  cdefghij"), 4, 8), 4);      // a pair of blanks is stepped over whole
}

TEST(CommonLines, BufChop)
{
    QString text = QStringLiteral("abc defghij");
    // The piece is returned and removed from the variable. The blank at the break stays at the
    // head of the rest.
    EXPECT_EQ(BufChop(text, 5, 8), QStringLiteral("abc"));
    EXPECT_EQ(text, QStringLiteral(" defghij"));
    QString withReturn = QStringLiteral("ab\rcdefgh");
    // A carriage return ends the piece before the width is reached, and goes with the piece.
    EXPECT_EQ(BufChop(withReturn, 5, 5), QStringLiteral("ab\r"));
    EXPECT_EQ(withReturn, QStringLiteral("cdefgh"));
}

TEST(CommonLines, WrapLines)
{
    // "a" and "b" are joined by a blank, while the leading blank of " c" marks a new paragraph and
    // prevents joining. The empty line stays as a separator, the text after it gets a leading
    // blank, and the empty lines at the end are dropped.
    std::unique_ptr<TStringList> lines(MakeList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(" c"), QString(),
                                                 QStringLiteral("d"), QString(), QString()}));
    WrapLines(*lines);
    EXPECT_EQ(lines->ToQStringList(),
              (QStringList{QStringLiteral("a b"), QStringLiteral(" c"), QString(), QStringLiteral(" d")}));
    // A list of nothing but empty lines counts as trailing ones throughout and ends up with no
    // lines.
    std::unique_ptr<TStringList> empty(MakeList({QString(), QString()}));
    WrapLines(*empty);
    EXPECT_EQ(empty->Count(), 0);
}

} // namespace CommonTextTestUnit
