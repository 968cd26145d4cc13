// What a pop-up is about and what it shows: the Latin parser run as the
// user's command with a time limit, the link kinds that need no module, and
// the markup clean-up of pop-up text.
#include "core/CommonMarkup.h"
#include "core/KyvTypes.h"
#include "core/WinSysLog.h"
#include "notes/AutoFmtChars.h"
#include "testing/TestSupport.h"
#include "textwin/FloatExt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace FloatExtTestUnit {

// Each test here runs a real shell script as the Latin parser, handed over through the
// LatinParserCommand hook, in a scratch folder that also takes the exchange files and the script's
// record of its calls. The hook reads the member command at call time, so a test can set it after
// SetUp. The parser's state, the log path and UDPath are shared by the whole process, so TearDown
// has to put them back.
class LatinParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash is part of the value, because paths are made by plain joining, as in folder +
        // "LatinIn.Txt".
        folder = KyvTest::ScratchDir(QStringLiteral("latin-parser")) + QLatin1Char('/');
        savedUD = KyvTypes::UDPath;
        KyvTypes::UDPath = folder;
        WinSys::SetStartupLogPath(folder);
        // A test may end with lookup switched off or with a 300 ms limit, so both are set afresh
        // here and the tests can run in any order.
        FloatExt::ResetLatinParser();
        FloatExt::SetLatinParserTimeout(3000);
        FloatExt::Hooks.LatinParserCommand.Set([this] { return command; });
    }
    void TearDown() override
    {
        // The hook's lambda holds this, so it must go before the fixture does.
        FloatExt::Hooks.LatinParserCommand.Reset();
        FloatExt::ResetLatinParser();
        WinSys::SetStartupLogPath(QString());
        KyvTypes::UDPath = savedUD;
    }
    // A parser script in Dir that records its arguments and runs Body.
    QString Script(const QString &dir, const QString &body)
    {
        QDir().mkpath(dir);
        const QString path = dir + QStringLiteral("/parse.sh");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // Both arguments are filled in by one arg call, so a percent sign in the body is not
        // expanded again. The script appends, which gives one line for each run.
        file.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1calls.txt'\n%2\n").arg(folder, body).toUtf8());
        file.close();
        // Without the execute bit the script could not be started as a program.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QStringList Calls() const
    {
        QFile file(folder + QStringLiteral("calls.txt"));
        // The script makes this file on its first run, so no file means no calls.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString Log() const
    {
        QFile file(WinSys::GetStartupLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    QString folder, savedUD, command;
};

TEST_F(LatinParserTest, NoCommandRunsNothingEvenWithAParserInAModuleFolder)
{
    // A program shipped in a Latin module's folder is never a parser.
    Script(folder + QStringLiteral("LAT/Lexicon"), QStringLiteral("printf 'amo\\r\\n' > \"$2\""));
    command.clear();
    EXPECT_FALSE(FloatExt::LatinLoadDefinition(QStringLiteral("amo")));
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("LatinIn.Txt")));
    // Having no command is not the disabled state: lookup stays enabled, yet a word is not taken
    // for Latin.
    EXPECT_TRUE(FloatExt::LatinParserEnabled());
    EXPECT_FALSE(FloatExt::IsLatinWord(QStringLiteral("amo")));
}

TEST_F(LatinParserTest, TheCommandRunsOncePerNewWordWithTheTwoFiles)
{
    // The script fails with 3 unless its input, without carriage returns, is exactly amo. Success
    // with "Amo" therefore shows that the word is written in lower case.
    command = Script(folder + QStringLiteral("bin"),
                     QStringLiteral("test \"$(tr -d '\\r' < \"$1\")\" = amo || exit 3\n"
                                    "printf 'amo, amare  \\r\\nlove   \\r\\n*\\r\\n' > \"$2\""));
    ASSERT_TRUE(FloatExt::LatinLoadDefinition(QStringLiteral("Amo")));
    // Trailing blanks and the closing star line are dropped, and a "\=" line is put in front.
    EXPECT_EQ(FloatExt::LatinDefinition(), (QStringList{"\\=", "amo, amare", "love"}));
    // In lower case this is the word just looked up, so the definition is there without a second
    // run.
    ASSERT_TRUE(FloatExt::LatinLoadDefinition(QStringLiteral("amo")));
    const QStringList calls = Calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], folder + QStringLiteral("LatinIn.Txt ") + folder + QStringLiteral("LatinOut.Txt"));
    // The exchange files do not stay behind.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("LatinIn.Txt")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("LatinOut.Txt")));
}

// The command is split into words once, by one rule: the program first,
// then its own arguments, then the two files.
TEST_F(LatinParserTest, TheCommandsOwnArgumentsComeBeforeTheFiles)
{
    // With two arguments of its own, the script gets the input file as $3 and the output file as
    // $4. The blank in the folder name makes the quotes in the command necessary.
    const QString script = Script(folder + QStringLiteral("bin dir"), QStringLiteral("printf 'amo, amare\\r\\nlove\\r\\n*\\r\\n' > \"$4\""));
    command = QStringLiteral("\"") + script + QStringLiteral("\" --latin \"x y\"");
    EXPECT_EQ(FloatExt::LatinParserWords(command), (QStringList{script, "--latin", "x y"}));
    ASSERT_TRUE(FloatExt::LatinLoadDefinition(QStringLiteral("amo")));
    // The record joins arguments with blanks, so it cannot show that "x y" stayed one word; the
    // check of LatinParserWords does.
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("--latin x y ") + folder + QStringLiteral("LatinIn.Txt ") + folder +
                                   QStringLiteral("LatinOut.Txt")});
}

TEST_F(LatinParserTest, AnUnknownWordGivesNoDefinitionAndKeepsTheParser)
{
    // UNKNOWN is a regular answer: the load fails and the definition is empty, but the next word
    // may still be tried.
    command = Script(folder + QStringLiteral("bin"), QStringLiteral("printf 'UNKNOWN\\r\\n' > \"$2\""));
    EXPECT_FALSE(FloatExt::LatinLoadDefinition(QStringLiteral("xyzzy")));
    EXPECT_TRUE(FloatExt::LatinDefinition().isEmpty());
    EXPECT_TRUE(FloatExt::LatinParserEnabled());
    // A word of digits is turned down before the parser is started, so the count stays at 1.
    EXPECT_FALSE(FloatExt::LatinLoadDefinition(QStringLiteral("123")));
    EXPECT_EQ(Calls().size(), 1);
}

TEST_F(LatinParserTest, AHangingParserIsStoppedAndLatinLookupEnds)
{
    FloatExt::SetLatinParserTimeout(300);
    // exec puts sleep in the shell's place, so stopping the started process leaves no child
    // running.
    command = Script(folder + QStringLiteral("bin"), QStringLiteral("exec sleep 30"));
    EXPECT_FALSE(FloatExt::LatinLoadDefinition(QStringLiteral("amo")));
    EXPECT_FALSE(FloatExt::LatinParserEnabled());
    EXPECT_TRUE(Log().contains(QStringLiteral("Latin Parser disabled. Looking up Latin word: amo")));
    // Once lookup has ended, another word starts nothing: the only recorded call is the one that
    // hung.
    EXPECT_FALSE(FloatExt::LatinLoadDefinition(QStringLiteral("amas")));
    EXPECT_EQ(Calls().size(), 1);
}

TEST_F(LatinParserTest, AParserThatCannotStartEndsLatinLookup)
{
    // A failed start has the same effect as a timeout.
    command = folder + QStringLiteral("missing/parser");
    EXPECT_FALSE(FloatExt::LatinLoadDefinition(QStringLiteral("amo")));
    EXPECT_FALSE(FloatExt::LatinParserEnabled());
}

TEST(FloatExtText, LexiconLookupCodesBecomeLexiconLinks)
{
    // The letter may be in either case. A Hebrew number is padded to four digits, so h157 gives
    // 0157, while Greek 25 stays as it is.
    struct TCase {
        const char *word;
        const char *link;
    };
    // The pop-up takes the auto formatter's lexicon link for a lookup code.
    const TCase cases[] = {
        {"G25", "{\\\\See Greek 25\\\\}"}, {"h157", "{\\\\See Hebrew 0157\\\\}"}, {"G", ""}, {"X25", ""}, {"G2a", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromLatin1(c.word);
        EXPECT_EQ(Common::IsGreekHebrewLookup(word) ? AutoFmt::FormatGreekHebrewHyperLink(word) : QString(),
                  QString::fromLatin1(c.link));
    }
}

TEST(FloatExtText, TheSameHypertextTwiceGivesOneAnotherGivesTwo)
{
    // The last hypertext is kept between calls and between tests. Cleared here, it makes the first
    // link count as new (2); the repeat gives 1 and the other link 2 again.
    FloatExt::LastHyperText().clear();
    EXPECT_EQ(FloatExt::SetTrueReturnValue(QStringLiteral("Joh 3:16")), 2);
    EXPECT_EQ(FloatExt::SetTrueReturnValue(QStringLiteral("Joh 3:16")), 1);
    EXPECT_EQ(FloatExt::SetTrueReturnValue(QStringLiteral("Ro 8:28")), 2);
    FloatExt::LastHyperText().clear();
}

TEST(FloatExtText, PopupTextLosesItsHiddenMarkupAndJoinedLines)
{
    // The marks \! and \$ vanish inside the line, the double backslash goes before the line break,
    // and the blank with \\# goes after it. The break itself stays.
    EXPECT_EQ(FloatExt::CleanFloatingText(QStringLiteral("a\\!b\\$c\\\\\r\n \\\\#d")), QStringLiteral("abc\r\nd"));
}

} // namespace FloatExtTestUnit
