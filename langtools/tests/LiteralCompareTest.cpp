// The review marks in the verses of the literal translation.
#include "langtools/LiteralCompare.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/debug.h"
#include "core/tests/MessageFileFixture.h"
#include "langtools/AnalyticalTools.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

using LiteralCompare::FlagUniqueWords;

namespace LiteralCompareTestData {

class FlagUniqueWordsTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        LiteralCompare::ResetReviewList();
        literal_ = CreateSet("Literal", 4);
        other_ = CreateSet("LiteralNotes", 4);
    }
    void TearDown() override
    {
        LiteralCompare::ResetReviewList();
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }
    static void WriteReview(const QByteArray &text)
    {
        QFile file(AnalyticalTools::WorkFile("Compare.Txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    MsgsTest::TTestMainForm main_;
    TNotePtr literal_ = -1;
    TNotePtr other_ = -1;
};

const int Genesis1_1 = 1;
const int Genesis1_10 = 10;
const int John3_16 = 26137;

} // namespace LiteralCompareTestData

using namespace LiteralCompareTestData;

TEST_F(FlagUniqueWordsTest, OtherTitlesPassTheTextAndReadNothing)
{
    WriteReview("*Ge 1:1\r\nbeginning\r\n");
    const QString verse = "In the beginning God created the heaven and the earth.";
    for (const char *title : {"Study", "Vudazoredi Vadaz Evevazir ", "vudazoredi vadaz evevazir"}) {
        main_.DeskTopTitle = QString::fromLatin1(title);
        EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, verse), verse) << title;
    }
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 0);
}

TEST_F(FlagUniqueWordsTest, ListedWordsAreMarkedAndMissingOnesAppended)
{
    main_.DeskTopTitle = LiteralCompare::ReviewDesktopTitle;
    // The block of Joh 3:16 runs to the end of the file.
    WriteReview("*Ge 1:10 ***\r\nseas\r\n*Ge 1:1 ***\r\nBeginning\r\nthe\r\n\r\n*Joh 3:16\r\nloved\r\nworld\r\nsheep\r\n");
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning God created the heaven."),
              "In *the *beginning God created the heaven.");
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_10, "And God called the dry land Earth; the seas"),
              "And God called the dry land Earth; the *seas");
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, John3_16, "For God so loved the world,"),
              "For God so *loved the *world, sheep");
    // another verse, another module
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, 2, "And the earth"), "And the earth");
    EXPECT_EQ(FlagUniqueWords(NTS, other_, Genesis1_1, "In the beginning"), "In the beginning");
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 1);

    // read again only when the file's time changes
    WriteReview("*Ge 1:1\r\nGod\r\n");
    QFile file(AnalyticalTools::WorkFile("Compare.Txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    file.close();
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning God"), "In the beginning *God");
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 2);
}

TEST_F(FlagUniqueWordsTest, NoReviewListNoMarks)
{
    main_.DeskTopTitle = LiteralCompare::ReviewDesktopTitle;
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning"), "In the beginning");
    // a developer's "Compare.txt" is the same file
    QFile file(debug::DebugFolder() + "Compare.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Ge 1:1 *\r\nbeginning\r\n");
    file.close();
    EXPECT_EQ(FlagUniqueWords(NTS, literal_, Genesis1_1, "In the beginning"), "In the *beginning");
}
