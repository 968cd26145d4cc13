// Quiz material from a King James verse list: the six files against golden
// copies (checked by eye once), the word cleaning and context trimming, and
// files of an earlier list that are never left behind.
#include "search/tests/SearchKjvFixture.h"
#include "search/BMQuiz.h"

#include "compiler/BuildServices.h"
#include "compiler/ConversionTools.h"
#include "core/debug.h"
#include "core/tests/MessageFileFixture.h"
#include "search/SearchInstall.h"

#include <QDir>
#include <QFileInfo>

namespace BMQuizTestUnit {

const char *const QuizFiles[] = {"QuizWds.Txt", "QuizWd1.Txt", "QuizWd2.Txt", "QuizWd3.Txt", "QuizVrs.Txt",
                                 "QuizCC.Txt"};

class BMQuizTest : public SearchKjvFixture {
protected:
    void SetUp() override
    {
        SearchKjvFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        folder_ = UseScratchUserData(QStringLiteral("search-quiz"));
        for (const char *name : QuizFiles)
            QFile::remove(folder_ + QLatin1String(name));
        debug::InitializationDebug();
    }
    void TearDown() override
    {
        debug::FinalizationDebug();
        SearchKjvFixture::TearDown();
    }
    static QString Golden(const char *name)
    {
        return KyvTest::SourceDir() + QStringLiteral("/search/tests/golden/") + QLatin1String(name);
    }

    QString folder_;
};
INSTANTIATE_TEST_SUITE_P(Frame, BMQuizTest, ::testing::Values(false));

TEST_P(BMQuizTest, SixFilesOfAFixedListEqualTheirGoldenCopies)
{
    // Genesis 1:3 is listed twice: it drops out of the opening words, and
    // its words count as found in two verses.
    KyvTypes::UserVerseList = Verses({"Gen 1:1", "Gen 1:3", "Joh 1:1", "Gen 1:3", "1Jo 4:8"});
    BMQuiz::Quizzing();
    for (const char *name : QuizFiles) {
        const QString written = folder_ + QLatin1String(name);
        EXPECT_EQ(KyvTest::ReadAll(written), KyvTest::ReadAll(Golden(name)))
            << "compare " << written.toStdString() << " with " << Golden(name).toStdString();
    }
}

TEST_P(BMQuizTest, AnEmptyListWritesEveryFileEmpty)
{
    // A list whose words are found in three verses, then one with no word
    // in three verses, then no verses: no file of an earlier list remains.
    const QString wd3 = folder_ + QStringLiteral("QuizWd3.Txt");
    KyvTypes::UserVerseList = Verses({"Gen 1:1", "Gen 1:2", "Gen 1:3"});
    BMQuiz::Quizzing();
    EXPECT_TRUE(KyvTest::ReadAll(wd3).startsWith("And \"Ge 1:1\" \"Ge 1:2\" \"Ge 1:3\"")) << KyvTest::ReadAll(wd3).left(80).toStdString();
    KyvTypes::UserVerseList = Verses({"Gen 1:1"});
    BMQuiz::Quizzing();
    EXPECT_TRUE(QFileInfo::exists(wd3));
    EXPECT_EQ(KyvTest::ReadAll(wd3), QByteArray());
    KyvTypes::UserVerseList = {0};
    BMQuiz::Quizzing();
    for (const char *name : QuizFiles) {
        EXPECT_TRUE(QFileInfo::exists(folder_ + QLatin1String(name))) << name;
        EXPECT_EQ(KyvTest::ReadAll(folder_ + QLatin1String(name)), QByteArray()) << name;
    }
}

TEST_P(BMQuizTest, WordsAreCleanedAndContextTrimmed)
{
    const struct {
        const char *text, *cleaned;
    } words[] = {
        {"Ge 1:1 In the beginning.", "       In the beginning "},
        {"Ps 23:1 The LORD’s flock, well-fed; (1) sheep’", "        The LORD’s flock  well-fed   1  sheep "},
        {"Ge 1:1", "      "},
    };
    for (const auto &c : words)
        EXPECT_EQ(BMQuiz::RemovePunctuationAndNumbers(QString::fromUtf8(c.text)), QString::fromUtf8(c.cleaned))
            << c.text;

    const struct {
        const char *text, *trimmed;
    } contexts[] = {
        // Three words stay before the marked one.
        {"Ge 1:1 In the beginning God created ~the heaven", "Ge 1:1 beginning God created ~the heaven"},
        {"Ge 1:1 In ~the beginning", "Ge 1:1 In ~the beginning"},
        // Cut at the last blank within 35 characters after the reference.
        {"Joh 3:16 For ~God so loved the world, that he gave his only begotten Son",
         "Joh 3:16 For ~God so loved the world, that"},
        {"no marker here at all", "no marker here at all"},
    };
    for (const auto &c : contexts)
        EXPECT_EQ(BMQuiz::TrimVerse(QString::fromUtf8(c.text)), QString::fromUtf8(c.trimmed)) << c.text;

    EXPECT_EQ(BMQuiz::GetTextForVerse(Verse(QStringLiteral("Gen 1:1"))),
              QStringLiteral("Ge 1:1  In the beginning God created the heaven and the earth."))
        << "the reference mark after the reference is a blank";
    EXPECT_EQ(BMQuiz::GetVerseReference(Verse(QStringLiteral("Joh 3:16"))), QStringLiteral("\"Joh 3:16\""));
}

// The developer's custom tool makes the quiz material when the desktop's
// title names it, the same files as the verse-list editor's button.
TEST_P(BMQuizTest, TheToolRunnerMakesTheQuizWhenTheDesktopAsksForIt)
{
    Search::InstallServices();
    MsgsTest::TTestMainForm main;
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    BuildServices::SetDeveloperMode(true);
    KyvTypes::UserVerseList = Verses({"Gen 1:1", "Gen 1:3", "Joh 1:1", "Gen 1:3", "1Jo 4:8"});
    for (const char *title : {"Sunday school", "Quiz night"}) {
        SCOPED_TRACE(title);
        main.DeskTopTitle = QString::fromLatin1(title);
        EXPECT_TRUE(ConversionTools::ConvertText());
        const bool asked = main.DeskTopTitle.startsWith(QLatin1String("Quiz"));
        for (const char *name : QuizFiles)
            EXPECT_EQ(QFileInfo::exists(folder_ + QLatin1String(name)), asked) << name;
    }
    for (const char *name : QuizFiles)
        EXPECT_EQ(KyvTest::ReadAll(folder_ + QLatin1String(name)), KyvTest::ReadAll(Golden(name))) << name;
    BuildServices::SetDeveloperMode(developer);
    ConversionTools::ResetCustomRoutines();
}

} // namespace BMQuizTestUnit
