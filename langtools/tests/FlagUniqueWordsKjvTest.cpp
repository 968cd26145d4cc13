// The literal translation's review marks on real data: the compiled King
// James module catalogued as "Literal", read through the verse reader.
#include "langtools/LiteralCompare.h"

#include "engine/tests/CompiledKjvFixture.h"

#include "core/NeighbourServices.h"
#include "core/debug.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "langtools/AnalyticalTools.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace FlagUniqueWordsKjvTestData {

// The base fixture supplies the compiled module; this one adds a plain copy of its verses to
// compare against and a user folder for the review list.
class FlagUniqueWordsKjvTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested for here before the catalogue is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedUD_ = KyvTypes::UDPath;
        KyvTypes::UDPath = root_ + QStringLiteral("/UserData/");
        QDir().mkpath(KyvTypes::UDPath);
        debug::InitializationDebug();
        LiteralCompare::ResetReviewList();
        BibleFil::BibleCtl->FindModuleType(VSN, 0);
        BibleFil::BibleCtl->SetModuleAbr(QStringLiteral("Literal"));
        BibleFil::BibleCtl->EndAccess();
        DLLCalls::HTClr();
        DLLCalls::HTSelect(DLLCalls::Kinds({DLLCalls::stVerseText}));
        // These texts are read before the test installs LiteralCompare's hook, so they serve as
        // the unmarked baseline.
        for (int n = 1; n <= 31102; ++n)
            plain_ << Text(n);
    }
    void TearDown() override
    {
        // The hook outlives the fixture, so it is taken out here; otherwise later tests would read
        // verses through it.
        Services::LanguageDataQueries.FlagUniqueWords.Reset();
        LiteralCompare::ResetReviewList();
        debug::FinalizationDebug();
        KyvTypes::UDPath = savedUD_;
        CompiledKjvTest::TearDown();
    }
    static QString Text(int n)
    {
        QString text;
        DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmText);
        return text;
    }

    // Verse n is stored at index n - 1: John 3:16, verse 26137, is plain_[26136].
    QStringList plain_;
    QString savedUD_;
    MsgsTest::TTestMainForm main_;
};

} // namespace FlagUniqueWordsKjvTestData

using namespace FlagUniqueWordsKjvTestData;

TEST_F(FlagUniqueWordsKjvTest, EveryVerseUnchangedUnderAnotherTitleAndMarkedOnTheReviewDesktop)
{
    {
        // The enclosing block closes the file, and so flushes it, before anything reads the list.
        QFile review(debug::DebugFolder() + "Compare.Txt");
        ASSERT_TRUE(review.open(QIODevice::WriteOnly));
        review.write("*Ge 1:1\r\nbeginning\r\nGod\r\n*Joh 3:16\r\nloved\r\nworld\r\nsheep\r\n");
    }
    Services::LanguageDataQueries.FlagUniqueWords.Set(&LiteralCompare::FlagUniqueWords);
    main_.DeskTopTitle = QStringLiteral("Study");
    // Under another title the list is not even loaded, which the count of 0 after the loop shows.
    for (int n = 1; n <= 31102; ++n)
        ASSERT_EQ(Text(n), plain_[n - 1]) << n;
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 0);

    main_.DeskTopTitle = LiteralCompare::ReviewDesktopTitle;
    const int john3_16 = 26137;
    for (int n = 1; n <= 31102; ++n) {
        const QString text = Text(n);
        if (n == 1) {
            EXPECT_TRUE(text.contains("*beginning")) << text.toStdString();
            EXPECT_TRUE(text.contains("*God")) << text.toStdString();
            EXPECT_EQ(text.count(u'*'), 2);
        } else if (n == john3_16) {
            EXPECT_TRUE(text.contains("*loved")) << text.toStdString();
            EXPECT_TRUE(text.contains("*world")) << text.toStdString();
            // "sheep" is listed but does not occur in John 3:16, so it is added at the end of the
            // verse without a star.
            EXPECT_TRUE(text.endsWith(" sheep")) << text.toStdString();
        } else {
            ASSERT_EQ(text, plain_[n - 1]) << n;
        }
    }
    // One load serves all 31102 reads: the list is kept after its first use.
    EXPECT_EQ(LiteralCompare::ReviewListLoads(), 1);
}
