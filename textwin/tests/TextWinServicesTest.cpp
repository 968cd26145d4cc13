// The text windows' own reporting services as a fresh program has them:
// numbered messages named by the windows reach the user as the message
// file's texts.
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"
#include "textwin/TextWinServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TextWinServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir(QStringLiteral("textwin-services")) + QLatin1Char('/');
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
        WinSys::SetStartupLogPath(dir);
        ASSERT_EQ(Msgs::LoadMessages(MsgsTest::ShippedMessageFile(), false), Msgs::lmLoaded);
        env->ClearShown();
        TextWin::ResetServices();
    }
    void TearDown() override
    {
        TextWin::ResetServices();
        WinSys::SetStartupLogPath(QString());
        env.reset();
    }

    QString dir;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

// The names the windows pass: an unreadable link of a note, a cross reference
// or passage that cannot be shown, a search that found nothing, a font that
// could not be read.
TEST_F(TextWinServicesTest, ANamedMessageShowsItsTextAndTheArgument)
{
    const struct {
        const char *name;
        const char *argument;
        const char *caption;
        const char *text;
    } cases[] = {
        {"ErrorInvalidVerseReference", "Xx 99:99", "Invalid Reference", "The reference is not valid."},
        {"ErrorInvalidVerseCrossReference", "26137", "Invalid Cross Reference", "The cross reference is not valid."},
        {"ErrorVersesNotFoundInSearch", "", "Search", "No verses were found."},
        {"WarningNewFontsAddedToSystem", "/home/reader/Fonts/Galatia.ttf", "New Fonts", "New fonts were added."},
    };
    for (const auto &c : cases) {
        env->ClearShown();
        TextWin::Services().ErrMsgRtn(QString::fromLatin1(c.name), QString::fromLatin1(c.argument));
        ASSERT_EQ(env->Shown().size(), 1) << c.name;
        const QString text = env->Shown().first();
        EXPECT_TRUE(text.startsWith(QLatin1String(c.text))) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.argument))) << c.name << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String(c.name))) << "the name is no text for the user: " << text.toStdString();
        EXPECT_EQ(env->Captions().first().section(QStringLiteral(" ["), 0, 0), QLatin1String(c.caption)) << c.name;
    }
}

TEST_F(TextWinServicesTest, AnUnknownNameIsShownAsItStands)
{
    TextWin::Services().ErrMsgRtn(QStringLiteral("ErrorNoSuchMessage"), QStringLiteral("Xx 99:99"));
    ASSERT_EQ(env->Shown().size(), 1);
    EXPECT_EQ(env->Shown().first(), "ErrorNoSuchMessage Xx 99:99");
}

} // namespace
