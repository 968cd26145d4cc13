// Keyword lists, the tool primitives, zero-terminated strings, raw record
// strings and the paragraph-number test.
#include "core/Keywords.h"
#include "core/OldFunctions.h"
#include "core/StrngLst.h"
#include "core/Tools.h"
#include "core/UniCode.h"
#include "testing/TestSupport.h"

#include "core/IOLibSignal.h"
#include "core/ParagraphMarker.h"
#include "core/tests/FileTestSupport.h"

#include <gtest/gtest.h>

TEST(Keywords, LookupAndUpdate)
{
    TStringList values;
    values.Add(QStringLiteral("Source=a.txt"));
    values.Add(QStringLiteral("source=lower"));
    values.Add(QStringLiteral("SourceX=other"));
    values.Add(QStringLiteral("Count=12"));
    // Keys are matched whole and with case: "Source" finds entry 0 and "source" entry 1. Without a
    // default the result is the index, or -1 when the key is missing.
    EXPECT_EQ(Keywords::FindKeyWord(values, QStringLiteral("Source")), 0);
    EXPECT_EQ(Keywords::FindKeyWord(values, QStringLiteral("source")), 1);
    EXPECT_EQ(Keywords::FindKeyWord(values, QStringLiteral("Missing")), -1);
    EXPECT_EQ(Keywords::FindKeyWord(values, QStringLiteral("SourceX"), QStringLiteral("d")), QStringLiteral("other"));
    // "Sour" is only the beginning of a key, so the default comes back.
    EXPECT_EQ(Keywords::FindKeyWord(values, QStringLiteral("Sour"), QStringLiteral("d")), QStringLiteral("d"));

    Keywords::TParms parms;
    parms.AddKeyWord(QStringLiteral("Source"));
    EXPECT_EQ(parms.KeyWords, QStringList{QStringLiteral("Source")});
    // A default that is a number asks for the value as a number.
    EXPECT_EQ(parms.FindKeyWordValue(values, QStringLiteral("Count"), 0), 12);
    EXPECT_EQ(parms.FindKeyWordValue(values, QStringLiteral("Absent"), 7), 7);
    // The default covers a missing key only. A value that is there but isn't a number, here
    // "a.txt", raises.
    EXPECT_THROW(parms.FindKeyWordValue(values, QStringLiteral("Source"), 0), SystemError);

    parms.SetKeyWordValue(values, QStringLiteral("Source"), QString());
    EXPECT_EQ(values[0], QStringLiteral("Source=a.txt")); // an empty value changes nothing
    parms.SetKeyWordValue(values, QStringLiteral("Source"), QStringLiteral("b.txt"));
    EXPECT_EQ(values[0], QStringLiteral("Source=b.txt"));
    parms.SetKeyWordValue(values, QStringLiteral("New"), 5);
    EXPECT_EQ(values.Count(), 5);
    // A key not found is added at the end: four entries become five, and the new one has index 4.
    EXPECT_EQ(values[4], QStringLiteral("New=5"));
}

TEST(Tools, Primitives)
{
    // Positions count from 1, and one outside the text gives a space instead of failing.
    EXPECT_EQ(Tools::Character(QString(), 1), QChar(u' '));
    EXPECT_EQ(Tools::Character(QStringLiteral("ab"), 2), QChar(u'b'));
    EXPECT_EQ(Tools::Character(QStringLiteral("ab"), 0), QChar(u' '));
    // The search ignores case and gives a position counted from 1, so 0 can mean not found.
    EXPECT_EQ(Tools::PosText(QStringLiteral("B"), QStringLiteral("abc")), 2);
    EXPECT_EQ(Tools::PosText(QStringLiteral("x"), QStringLiteral("abc")), 0);
    // The replacements come before the characters searched for, and the two lists pair up by
    // position: "<" becomes "[", ">" becomes "]" and the other five become "_". They must be kept
    // equally long.
    EXPECT_EQ(Tools::Translate(QStringLiteral("a<b>c:d\"e/f\\g|h"), QStringLiteral("[]_____"), QStringLiteral("<>:\"/\\|")),
              QStringLiteral("a[b]c_d_e_f_g_h"));
}

TEST(Tools, Tokens)
{
    // Tokens count from 1, and a number out of range gives an empty text. A space or a line break
    // separates, and CR LF together make one gap, so "b" is token 2. Quotes hold a phrase together
    // and are dropped; a closing quote also ends the token, so "cd" after "ab" in quotes is token
    // 2.
    struct Case {
        const char *text;
        int n;
        const char *token;
    } cases[] = {
        {"a b c", 2, "b"},
        {"a b c", 4, ""},
        {"a \"quoted phrase\" c", 2, "quoted phrase"},
        {"a \"quoted phrase\" c", 3, "c"},
        {"a\r\nb", 2, "b"},
        {"a\tb", 1, "a\tb"},       // a tab does not separate here
        {"\"open to end", 1, "open to end"},
        {"\"ab\"cd", 2, "cd"},
        {"a b", 0, ""},
        {"a b", -1, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Tools::Token(QString::fromLatin1(c.text), c.n), QString::fromLatin1(c.token)) << c.text << " #" << c.n;
}

TEST(Tools, SystemLogIsARegisteredList)
{
    // The registry isn't emptied for this test, so it compares with the count found at the start.
    const int before = StrngLst::RegisteredCount();
    Tools::InitializationTools();
    EXPECT_EQ(StrngLst::RegisteredCount(), before + 1);
    EXPECT_TRUE(StrngLst::RegisteredOwners().contains(QStringLiteral("Tools.SystemLog-1")));
    Tools::FinalizationTools();
    EXPECT_EQ(StrngLst::RegisteredCount(), before);
}

TEST(OldFunctions, ZeroTerminatedStrings)
{
    char buffer[8] = {};
    OldFunctions::OldStrCopy(buffer, "abc");
    EXPECT_EQ(OldFunctions::OldStrPas(buffer), QByteArray("abc"));
    // The cast picks the overload for bytes, since a bare nullptr would fit the UTF-16 one as
    // well. Null gives an empty string.
    EXPECT_EQ(OldFunctions::OldStrPas(static_cast<const char *>(nullptr)), QByteArray());
    EXPECT_EQ(OldFunctions::OldStrPas(u"\u00E9t\u00E9"), QString::fromUtf16(u"\u00E9t\u00E9"));
}

TEST(RawStrings, RoundTripsAndLimits)
{
    using namespace UniCode;
    const QString text = QString::fromUtf16(u"A\u00E9\u2019");
    const ShortString raw = UnicodeToRawString(text);
    // A raw string holds two bytes for each UTF-16 unit, low byte first: U+2019 is 19 20. The
    // length is given because the zero bytes would otherwise end the literal early.
    EXPECT_EQ(raw, QByteArray("A\x00\xE9\x00\x19\x20", 6));
    EXPECT_EQ(RawStringToUnicode(raw), text);
    // Three bytes hold one whole character; the odd byte at the end is dropped.
    EXPECT_EQ(RawStringToUnicode(QByteArray("A\x00\x42", 3)), QStringLiteral("A"));
    // 127 units take 254 bytes, the most allowed. One more would take 256, and it raises instead
    // of being cut.
    EXPECT_EQ(UnicodeToRawString(QString(127, QChar(u'x'))).size(), 254);
    try {
        UnicodeToRawString(QString(128, QChar(u'x')));
        // Reached only if nothing was raised. The exception is caught by hand so that its message
        // can be checked.
        FAIL();
    } catch (const SystemError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Unicode:UnicodeToRawString: Input String larger than 127. Size: 128 <")));
    }
    EXPECT_EQ(RawStringToUTF8(UTF8ToRawString(text)), text);
    EXPECT_EQ(UTF8ToRawString(QString(254, QChar(u'x'))).size(), 254);
    try {
        // Here the limit counts UTF-8 bytes, not characters: this letter takes two, so 128 of them
        // make 256 and are refused, while 127 of them or 254 plain letters just fit.
        UTF8ToRawString(QString(128, QChar(0xE9)));
        FAIL();
    } catch (const SystemError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Unicode:UTF8ToRawString: Input String larger than 254. Size: 256 <")));
    }
    EXPECT_EQ(UTF8ToRawString(QString(127, QChar(0xE9))).size(), 254);
    // Single bytes are read as Windows-1252, where 80 is the euro sign; in Latin-1 it would be a
    // control character.
    EXPECT_EQ(ShortStringToUnicode(QByteArray("\x80\xE9")), QString::fromUtf16(u"\u20AC\u00E9"));
    // Three UTF-16 units of two bytes each. The UTF-8 form below also comes to 6, but as 1 + 2 +
    // 3.
    EXPECT_EQ(SizeOfString(text), 6);
    EXPECT_EQ(SizeOfString(text.toUtf8()), 6);
    QString s = QStringLiteral("abcdef");
    // The size is in bytes, so 4 keeps two characters.
    SetUnicodeStringToReadSize(s, 4);
    EXPECT_EQ(s, QStringLiteral("ab"));
    // An empty string has no address, so callers must be ready for null.
    EXPECT_EQ(Address(QString()), nullptr);
    EXPECT_EQ(Address(QByteArray()), nullptr);
    EXPECT_NE(Address(s), nullptr);
}

TEST(RawStrings, Utf8HeaderIsAddedToACopy)
{
    const QString dir = KyvTest::ScratchDir(QStringLiteral("utf8header"));
    const QString plain = dir + QStringLiteral("/plain.txt");
    const QString marked = dir + QStringLiteral("/marked.txt");
    ASSERT_TRUE(KyvTest::WriteAll(plain, QByteArray("caf\xC3\xA9")));
    ASSERT_TRUE(KyvTest::WriteAll(marked, QByteArray("\xEF\xBB\xBFx")));
    QString newName = QStringLiteral("unchanged");
    EXPECT_TRUE(UniCode::AddUnicodeUTF8HeaderToFile(marked, newName));
    // A file that already has the header succeeds without a copy, and the name is cleared. Callers
    // have to read an empty name as "use the file itself".
    EXPECT_TRUE(newName.isEmpty());
    EXPECT_TRUE(UniCode::AddUnicodeUTF8HeaderToFile(plain, newName));
    EXPECT_EQ(newName, plain + QStringLiteral(".UNC"));
    EXPECT_EQ(KyvTest::ReadAll(newName), QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9"));
    EXPECT_EQ(KyvTest::ReadAll(plain), QByteArray("caf\xC3\xA9"));
    EXPECT_FALSE(UniCode::AddUnicodeUTF8HeaderToFile(dir + QStringLiteral("/missing.txt"), newName));

    // A disk that fills up leaves the earlier copy whole and is reported.
    FileTest::FastRetries reports;
    // The source now differs from the earlier copy, so a copy that had been touched would show it.
    ASSERT_TRUE(KyvTest::WriteAll(plain, QByteArray("new text")));
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write ? Platform::WinError::DiskFull : 0;
    });
    EXPECT_FALSE(UniCode::AddUnicodeUTF8HeaderToFile(plain, newName));
    // The hook is global and would go on failing writes elsewhere.
    Platform::FileFaults::SetHook(nullptr);
    EXPECT_EQ(KyvTest::ReadAll(newName), QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9"));
    EXPECT_TRUE(FileTest::ShownContains("Unicode.AddUnicodeUTF8HeaderToFile: UTF8 header not for file: " + newName));
}

TEST(CommonMarkup, ParagraphNumbers)
{
    // Two forms count as a paragraph number, with spaces around them ignored: "$$" alone or
    // followed by a space, and digits with a full stop between the marks. The second form needs at
    // least one digit, nothing but digits before the full stop, and no text after the closing
    // marks.
    struct Case {
        const char *line;
        bool paragraph;
    } cases[] = {
        {"$$", true},
        {"  $$ text", true},
        {"$$text", false},
        {"\\!\\@12.\\@\\!", true},
        {" \\!\\@3.\\@\\! ", true},
        {"\\!\\@12.\\@\\! more", false},
        {"\\!\\@.\\@\\!", false},
        {"\\!\\@1a.\\@\\!", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Common::IsParagraphNumber(QString::fromLatin1(c.line)), c.paragraph) << c.line;
}
