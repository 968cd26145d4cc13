// Installation messages and the interface-language choice.
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace LanguageTestUnit {

using namespace Language;

namespace {

using MsgsTest::InstallBlock;

// Each test gets two scratch folders: setup stands for the installation folder (Install.* files
// and .801 packs) and program for the folder with the Messages.* files. The environment is built
// on the program folder and records the message boxes in Shown(), so a test can check for a report
// or for silence.
class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        setup = KyvTest::ScratchDir("setup") + "/";
        program = KyvTest::ScratchDir("program") + "/";
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(program);
        KyvTypes::SPPath = setup;
        // No block in these tests carries this code, so a test that later reads a real code from
        // Opt.Language knows that Apply put it there.
        KyvTypes::Opt.Language = "***";
    }
    void TearDown() override
    {
        env.reset();
        // Opt is shared by the whole process; without this a language applied in one test would
        // reach the next.
        KyvTypes::Opt = TOpt();
    }
    // Ends the last line with CR LF as well, so a block of 42 entries becomes 42 complete lines.
    void Write(const QString &path, const QStringList &lines)
    {
        KyvTest::WriteAll(path, (lines.join("\r\n") + "\r\n").toUtf8());
    }
    QString setup;
    QString program;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

} // namespace

TEST_F(LanguageFixture, InstallMsgIsReadFirstThenItsSiblingsInNameOrder)
{
    Write(setup + "Install.Deu", InstallBlock("Deu", "LUT", "Deutsch"));
    Write(setup + "Install.Eng", InstallBlock("Eng", "KJV", "English"));
    Write(setup + "Install.Fra", InstallBlock("Fra", "LSG", "Francais"));
    // Install.Msg is written last and carries Ity, so finding Ity at index 0 shows that the named
    // file leads whatever the order of creation. With 42 lines a block, the four blocks begin at
    // 0, 42, 84 and 126.
    Write(setup + "Install.Msg", InstallBlock("Ity", "RIV", "Italiano"));
    const QStringList lines = LoadInstallMessageFile(setup + "Install.Msg");
    ASSERT_EQ(lines.size(), 4 * InstallBlockLines);
    EXPECT_TRUE(lines.at(0).startsWith("Ity"));
    EXPECT_TRUE(lines.at(InstallBlockLines).startsWith("Eng"));
    EXPECT_TRUE(lines.at(2 * InstallBlockLines).startsWith("Fra"));
    EXPECT_TRUE(lines.at(3 * InstallBlockLines).startsWith("Deu"));
    // Loading also remembers the folder, with its closing slash; the damage report of LoadMsg
    // takes its path from there.
    EXPECT_EQ(InstallMessageFolder(), setup);
}

TEST_F(LanguageFixture, BackupSiblingIsIgnored)
{
    Write(setup + "Install.Msg", InstallBlock("Eng", "KJV", "English"));
    Write(setup + "Install.Bak", InstallBlock("Bak", "XXX", "Backup"));
    const QStringList lines = LoadInstallMessageFile(setup + "Install.Msg");
    ASSERT_EQ(lines.size(), InstallBlockLines);
    EXPECT_TRUE(lines.at(0).startsWith("Eng"));
}

// A sibling whose first text is "00" holds no language of its own: it is
// skipped without a report, and it stays on the disk (a user's file is never
// deleted for what it holds).
TEST_F(LanguageFixture, SiblingMarked00IsSkippedQuietlyAndKept)
{
    Write(setup + "Install.Msg", InstallBlock("Eng", "KJV", "English"));
    QStringList empty = InstallBlock("Nul", "XXX", "No language");
    // Index 0 is the header, so index 1 is the first text, the line the marker is looked for in.
    empty[1] = " 00 no language of its own";
    Write(setup + "Install.Nul", empty);
    const QStringList lines = LoadInstallMessageFile(setup + "Install.Msg");
    ASSERT_EQ(lines.size(), InstallBlockLines);
    EXPECT_TRUE(lines.at(0).startsWith("Eng"));
    EXPECT_TRUE(env->Shown().isEmpty()) << env->Shown().join('\n').toStdString();
    EXPECT_TRUE(QFile::exists(setup + "Install.Nul"));
    // The same file with any other first text is read as a language.
    empty[1] = " 1  Nul text 1";
    Write(setup + "Install.Nul", empty);
    EXPECT_EQ(LoadInstallMessageFile(setup + "Install.Msg").size(), 2 * InstallBlockLines);
}

// A line whose first character after blanks is "+" joins the line before it. The first line has
// none before it and stays as it is. The leading blank of " text one" survives, since it marks a
// text line, while the blanks after the last part go.
TEST(CombineIntoOneLine, ContinuationsJoinInOrder)
{
    QStringList lines = {"+ never a continuation", "first", " text one", "   + and more", "+ and the rest  "};
    CombineIntoOneLine(lines);
    EXPECT_EQ(lines.join('|'), "+ never a continuation|first| text one and more and the rest");
}

TEST_F(LanguageFixture, WholeBlocksAreValidAndAPartialBlockIsReportedButKept)
{
    const QStringList two = InstallBlock("Eng", "KJV", "English") + InstallBlock("Fra", "LSG", "Francais");
    EXPECT_TRUE(ValidateMessageSubfile(setup + "Install.Msg", two));

    QStringList damaged = two;
    // Two blocks make 84 lines; this one makes 85, which 42 does not divide, so the report must
    // give 85 as the actual count.
    damaged.append(" 42 one line too many");
    const QString path = setup + "Install.Fra";
    // The file has to exist on disk for the last check, that a damaged file is kept, to mean
    // anything.
    Write(path, damaged);
    EXPECT_FALSE(ValidateMessageSubfile(path, damaged));
    ASSERT_EQ(env->Shown().size(), 1);
    const QString report = env->Shown().first();
    EXPECT_TRUE(report.startsWith("Language.ValidateMessageSubfile - Damaged <" + path + "> "));
    EXPECT_TRUE(report.contains(" file. Each entry must have 41 lines plus a header. Actual line count is 85. "
                                "Update Install.??? to match Message.??? file"));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(LanguageFixture, FileMarkedEmptyIsSkippedSilently)
{
    QStringList lines = InstallBlock("Eng", "KJV", "English");
    lines[1] = " 00 nothing here";
    // The result is false here as for a damaged file; only the empty list of shown messages tells
    // the two apart. Install.Xyz is never written, as the check works on the lines passed in.
    EXPECT_FALSE(ValidateMessageSubfile(setup + "Install.Xyz", lines));
    EXPECT_TRUE(env->Shown().isEmpty());
}

// Either file is enough: Fra has only its pack in the setup folder, Eng only its message file in
// the program folder, and Deu has neither.
TEST_F(LanguageFixture, LanguageIsOfferedWithItsPackOrItsMessageFile)
{
    Write(setup + "LangFra.801", {"archive"});
    Write(program + "Messages.Eng", {"_Control"});
    EXPECT_TRUE(Available("Fra"));
    EXPECT_TRUE(Available("Eng"));
    EXPECT_FALSE(Available("Deu"));
}

TEST_F(LanguageFixture, SingleLanguageIsNeverShownAndBecomesTheInterfaceLanguage)
{
    // The headers are in capitals while the file is Messages.Eng. The language must still be
    // found, Opt.Language gets the form "Eng", and ChosenLanguages keeps the header's "ENG". DEU
    // has no file of its own and drops out, which leaves one entry.
    Write(setup + "Install.Msg", InstallBlock("ENG", "KJV", "English") + InstallBlock("DEU", "LUT", "Deutsch"));
    Write(program + "Messages.Eng", {"_Control"});
    TLanguageChoice choice;
    ASSERT_EQ(choice.Count(), 1);
    EXPECT_FALSE(choice.Visible());
    choice.Apply(false);
    EXPECT_EQ(KyvTypes::Opt.Language, "Eng");
    EXPECT_EQ(InstallMessage(1), "ENG text 1");
    // Message 14 is put together on loading: text 15, a blank, then text 14.
    EXPECT_EQ(InstallMessage(14), "ENG text 15 ENG text 14");
    EXPECT_EQ(ChosenLanguages().join('|'), "ENG");
}

TEST_F(LanguageFixture, RemovingTheTickOfTheInterfaceLanguageMovesIt)
{
    Write(setup + "Install.Msg",
          InstallBlock("Eng", "KJV", "English") + InstallBlock("Deu", "LUT", "Deutsch") + InstallBlock("Fra", "LSG", "Francais"));
    for (const char *code : {"Eng", "Deu", "Fra"})
        Write(setup + "Lang" + code + ".801", {"archive"});
    TLanguageChoice choice;
    ASSERT_EQ(choice.Count(), 3);
    EXPECT_EQ(choice.Languages().join('|'), "English|Deutsch|Francais");
    EXPECT_EQ(choice.ItemIndex(), 0);
    // A click flips the tick; the second argument is not the new state but tells whether the
    // program is already running. Ticks go from {0} to {0, 2}, then to {2}, so the choice passes
    // over the unticked row 1 and lands on 2.
    choice.ClickCheckBox(2, false);
    choice.ClickCheckBox(0, false);
    EXPECT_EQ(choice.ItemIndex(), 2);
    // With none ticked the first language is the interface language again.
    choice.ClickCheckBox(2, false);
    EXPECT_EQ(choice.ItemIndex(), 0);
}

TEST_F(LanguageFixture, RunningProgramChoosesExactlyOneLanguage)
{
    Write(setup + "Install.Msg", InstallBlock("Eng", "KJV", "English") + InstallBlock("Deu", "LUT", "Deutsch"));
    Write(setup + "LangEng.801", {"archive"});
    Write(setup + "LangDeu.801", {"archive"});
    TLanguageChoice choice;
    // With true, ticking a row clears the others and makes it the interface language at once,
    // whereas in setup several ticks can stand together.
    choice.ClickCheckBox(1, true);
    EXPECT_EQ(choice.ItemIndex(), 1);
    EXPECT_FALSE(choice.Checked(0));
    EXPECT_TRUE(choice.Checked(1));
    choice.Apply(true);
    EXPECT_EQ(KyvTypes::Opt.Language, "Deu");
    EXPECT_EQ(ChosenLanguages().join('|'), "Deu");
    EXPECT_EQ(InstallMessage(41), "Deu text 41");
}

TEST_F(LanguageFixture, NoFileAndNoLanguageRaiseTheInternalError)
{
    // The scratch folder has no Install.Msg yet; the second half adds one, but Eng has neither
    // pack nor message file, so construction must fail again.
    EXPECT_THROW(TLanguageChoice(), SystemError);
    Write(setup + "Install.Msg", InstallBlock("Eng", "KJV", "English"));
    try {
        TLanguageChoice choice;
        // Reached only if the constructor returns; without it a missing exception would let the
        // test pass.
        FAIL() << "no language is available";
    } catch (const SystemError &error) {
        // Only the start is compared, because the startup log that follows varies from run to run.
        EXPECT_TRUE(error.Message().startsWith("Language.FormCreate3 - No languages for <" + setup +
                                               "Install.Msg> Path containing Install.Msg StartupLog: <"));
    }
}

TEST_F(LanguageFixture, DamagedBlockRaisesTheErrorAndKeepsTheFile)
{
    QStringList lines = InstallBlock("Eng", "KJV", "English");
    // The count stays at 42, so it is the missing leading blank of text 20 that must be noticed,
    // not the length.
    lines[20] = "no leading blank";
    // LoadMsg receives lines and no path. As LoadInstallMessageFile is not called here, the folder
    // named in the error has to be set by hand.
    InstallMessageFolder() = setup;
    Write(setup + "Install.Msg", lines);
    try {
        LoadMsg(lines, "Eng");
        FAIL() << "a damaged block must be refused";
    } catch (const SystemError &error) {
        EXPECT_TRUE(error.Message().startsWith(
            "Language:Loadmsg - Damaged <" + setup +
            "Install.Msg> file. Each entry must have 41 lines plus a header. Reinstall the program. StartupLog: <"));
    }
    EXPECT_TRUE(QFile::exists(setup + "Install.Msg"));
    // Texts 1 to 19 were sound, yet none may remain loaded after the refusal.
    EXPECT_EQ(InstallMessage(1), "");
}

TEST_F(LanguageFixture, ShippedInstallationTextsLoad)
{
    const QString shipped = MsgsTest::ShippedInstallFile();
    const QStringList lines = LoadInstallMessageFile(shipped);
    ASSERT_EQ(lines.size(), InstallBlockLines);
    LoadMsg(lines, "Eng");
    EXPECT_EQ(InstallMessage(5), "&Cancel");
    EXPECT_EQ(InstallMessage(15), "Valdrune");
    // Text 15, the program's name, is put before the file's own text 14.
    EXPECT_EQ(InstallMessage(14), "Valdrune Setup");
    EXPECT_FALSE(InstallMessage(32).isEmpty());
}

TEST(FormatLanguagePrefix, FirstUpperRestLower)
{
    EXPECT_EQ(FormatLanguagePrefix("eNG"), "Eng");
    // An empty prefix has no first letter to raise and must come back empty.
    EXPECT_EQ(FormatLanguagePrefix(""), "");
}

TEST_F(LanguageFixture, CopyMessageFileWritesTheCombinedTextsOfAllSiblings)
{
    QStringList english = InstallBlock("Eng", "KJV", "English");
    english[3] = " 3  the first half // a comment";
    // Inserted right after text 3, this makes 43 raw lines. The comment on the first half has to
    // be cut before the join, or the second half would end up behind it; joining brings the block
    // back to 42.
    english.insert(4, "    + and the second half");
    Write(setup + "Install.Msg", english);
    Write(setup + "Install.Fra", InstallBlock("Fra", "LSG", "Francais"));
    const QString dest = program + "Install.Msg";
    ASSERT_TRUE(CopyMessageFile(setup + "Install.Msg", dest));

    const QByteArray written = KyvTest::ReadAll(dest);
    EXPECT_TRUE(written.endsWith("\r\n"));
    // The final CR LF would yield an empty 85th part, so empty parts are skipped to leave the 84
    // lines of both languages.
    const QStringList lines = QString::fromLatin1(written).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2 * InstallBlockLines);
    EXPECT_EQ(lines.at(3), " 3  the first half and the second half");
    EXPECT_TRUE(lines.at(InstallBlockLines).startsWith("Fra"));

    // The copy reads back as the installation texts of its language.
    LoadMsg(LoadInstallMessageFile(dest), "Eng");
    EXPECT_EQ(InstallMessage(3), "the first half and the second half");
}

TEST_F(LanguageFixture, ShippedInstallationTextsHoldThePlaceholdersTheirReadersFill)
{
    LoadMsg(LoadInstallMessageFile(MsgsTest::ShippedInstallFile()), "Eng");
    for (int n = 1; n <= InstallMessageCount; ++n)
        EXPECT_FALSE(InstallMessage(n).trimmed().isEmpty()) << n;
    // The moving question names a folder and a count.
    EXPECT_TRUE(InstallMessage(33).contains("$1") && InstallMessage(33).contains("$2"));
    // The access-rights message: caption, "$0" and one separator, text.
    const QString rights = InstallMessage(36);
    // This must stop the test: without "$0", section() returns the whole text and the caption
    // check below would pass for nothing.
    ASSERT_TRUE(rights.contains("$0"));
    EXPECT_FALSE(rights.section("$0", 0, 0).trimmed().isEmpty());
    EXPECT_TRUE(rights.contains("$1") && rights.contains("$2"));
    // The monitor-scaling notice names the scale.
    EXPECT_TRUE(InstallMessage(40).contains("$1"));
    EXPECT_TRUE(InstallMessage(37).endsWith("?"));
    EXPECT_TRUE(InstallMessage(23).endsWith("?"));
}

} // namespace LanguageTestUnit
