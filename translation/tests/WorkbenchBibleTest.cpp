// Bible look-up and search of the workbench on the King James module our
// compiler built. (Built outside the unity files: the engine's own
// replacement list shares its name with the workbench's.)
#include "engine/tests/CompiledKjvFixture.h"

#include "platform/Dialogs.h"
#include "translation/LanguageTranslationLookUp.h"

#include <memory>

namespace {

using namespace LanguageTranslationTool;

class WorkbenchBibleTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        if (IsSkipped())
            return;
        KyvTypes::CurrentBibleVersion = 0;
        KyvTypes::AlternateVersions = {0};
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
    }
    void TearDown() override
    {
        KyvTypes::AlternateVersions.clear();
        dialogs_.reset();
        CompiledKjvTest::TearDown();
    }
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};

TEST_F(WorkbenchBibleTest, LookUpShowsAtMostFiftyVerses)
{
    QStringList lines;
    // Psalm 119:1-60.
    ASSERT_TRUE(LookUpPassage(QStringLiteral("Ps 119:1-60"), {0}, lines));
    ASSERT_EQ(lines.size(), LookUpVerseLimit);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Blessed are the undefiled in the way"))) << lines.first().toStdString();
    EXPECT_FALSE(lines.first().contains(QChar(0x00B6)));
    EXPECT_FALSE(lines.first().contains(QStringLiteral("  ")));
    // Two versions: each line names its version, an empty line after each verse.
    ASSERT_TRUE(LookUpPassage(QStringLiteral("John 11:35"), {0, 0}, lines));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" (KJV)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Jesus wept.")));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_FALSE(LookUpPassage(QStringLiteral("Not a reference"), {0}, lines));
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(WorkbenchBibleTest, SearchMarksEachHitAndStopsPastTheLimit)
{
    QStringList lines;
    ASSERT_TRUE(SearchBible(QStringLiteral("love"), fmXrefLong, lines));
    ASSERT_FALSE(lines.isEmpty());
    int total = 0;
    for (const QString &line : lines) {
        EXPECT_TRUE(line.contains(QStringLiteral("***love"), Qt::CaseInsensitive)) << line.toStdString();
        total += int(line.size());
    }
    // The line that passes the limit is the last one.
    EXPECT_GT(total, SearchTextLimit);
    EXPECT_LE(total - int(lines.last().size()), SearchTextLimit);
    EXPECT_FALSE(SearchBible(QStringLiteral("zzyzx"), fmXrefLong, lines));
}

} // namespace
