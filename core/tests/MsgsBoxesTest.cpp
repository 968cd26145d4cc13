// Message boxes answered by the scripted dialog service.
#include "core/Language.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/MsgsOnce.h"
#include "core/WinSysLog.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace Msgs;

namespace {

// Each test starts with a freshly loaded message file, an empty dialog record and a start-up log
// in its own scratch folder. Answers are queued before the call that shows a box, and the recorded
// request is read after it.
class MsgsBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir(QStringLiteral("boxes")) + QLatin1Char('/');
        // The environment comes before the load, because it sets the folders and catches the
        // dialogs that a failing load would show.
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
        WinSys::SetStartupLogPath(dir);
        // In these bodies the first line serves as the caption of an error, warning or status box,
        // and the following lines are joined with blanks into its text. ErrorCopyingFile is split
        // over two text lines on purpose, so that the joining is exercised as well.
        const QString file = MsgsTest::WriteMessageFile(
            dir + "Messages.Tst",
            MsgsTest::MessageFileLines({
                {ErrorDeleteFile, {"Delete File", "The file %1 could not be deleted; %1 stays.", "/*"}},
                {ErrorCopyingFile, {"Copy File", "The file could not", "be copied.", "/*"}},
                {WarningCopyright, {"Copyright", "Mind the copyright.", "/*"}},
                {StatusCopyingMessage, {"Copying", "Copying now.", "/*"}},
                {QueryClearData, {"Clear all", "the data?", "/*"}},
                {QueryResetProgram, {"Reset the program?", "Press Yes to reset.", "/*"}},
                {FormAboutBox, {"About"}},
            }));
        // A failed assertion here makes the test framework skip the test body, so no test runs on
        // a half loaded file.
        ASSERT_EQ(LoadMessages(file, false), lmLoaded);
        env->ClearShown();
    }
    void TearDown() override
    {
        WinSys::SetStartupLogPath(QString());
        env.reset();
    }
    QString Log() const { return QString::fromLatin1(KyvTest::ReadAll(dir + "Startup.Log")); }
    // At least one dialog must have been shown since the last ClearShown, since last() needs a
    // non-empty list.
    const Platform::TDialogRequest &LastRequest() { return env->Dialogs().Shown().last(); }

    QString dir;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

} // namespace

TEST_F(MsgsBoxes, ErrorMessageReplacesEveryPercentOne)
{
    // Both "%1" marks take the argument, and the returned text is the same one that is shown and
    // logged.
    const QString text = ErrMsgRtn(ErrorDeleteFile, "a.txt");
    EXPECT_EQ(text, "The file a.txt could not be deleted; a.txt stays.");
    ASSERT_EQ(env->Dialogs().Shown().size(), 1);
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Error);
    EXPECT_EQ(LastRequest().Text, text);
    EXPECT_EQ(LastRequest().Caption, "Delete File") << "no internal name in a caption";
    EXPECT_EQ(LastRequest().Buttons, Platform::dbOK);
    EXPECT_TRUE(Log().contains(text));
}

TEST_F(MsgsBoxes, ArgumentWithoutPercentOneIsAppended)
{
    // The text has no "%1", so the argument is trimmed to "<x.dat>" and put between "<<" and ">>",
    // which gives three brackets on either side.
    EXPECT_EQ(ErrMsgRtn(ErrorCopyingFile, "  <x.dat> "), "The file could not be copied. <<<x.dat>>>");
    // In debug mode the message's name follows the argument.
    MsgsTest::TTestMainForm mainForm;
    // The form registers itself as the main form while it lives, which is how the message routine
    // finds this flag.
    mainForm.DebugFlg = true;
    EXPECT_EQ(ErrMsgRtn(ErrorCopyingFile, "x", false, false), "The file could not be copied. <<x,ErrorCopyingFile>>");
}

TEST_F(MsgsBoxes, ArgumentHoldingTheTextReplacesIt)
{
    EXPECT_EQ(ErrMsgRtn(WarningCopyright, "Note: Mind the copyright. Really.", false, false),
              "Note: Mind the copyright. Really.");
}

TEST_F(MsgsBoxes, LongArgumentIsCutAt256Characters)
{
    // Of the 300 characters 256 are kept, then one ellipsis character is added; the closing
    // brackets come after the cut and are not lost.
    const QString text = ErrMsgRtn(ErrorCopyingFile, QString(300, 'x'), false, false);
    EXPECT_EQ(text, "The file could not be copied. <<" + QString(256, 'x') + QChar(0x2026) + ">>");
}

TEST_F(MsgsBoxes, KindFollowsTheMessageClass)
{
    // With just the third argument false the box still appears, so LastRequest has something to
    // read; the fourth argument is the one that suppresses it.
    ErrMsgRtn(WarningCopyright, QString(), false);
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Warning);
    ErrMsgRtn(StatusCopyingMessage, QString(), false);
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Information);
}

TEST_F(MsgsBoxes, WrongClassGivesTheInternalErrorAndNoText)
{
    // A form message cannot be shown by the error routine. The caller gets an empty text, and the
    // argument, normally part of the text, becomes the caption of the internal error.
    EXPECT_EQ(ErrMsgRtn(FormAboutBox, "caller"), "");
    ASSERT_EQ(env->Dialogs().Shown().size(), 1);
    EXPECT_EQ(LastRequest().Text, "***Internal Error. Incorrect message type passed to error routine: FormAboutBox");
    EXPECT_EQ(LastRequest().Caption, "caller");
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Error);
}

TEST_F(MsgsBoxes, NothingShownOrLoggedWhenNotAsked)
{
    ErrMsgRtn(ErrorCopyingFile, "quiet", false, false);
    EXPECT_TRUE(env->Dialogs().Shown().isEmpty());
    EXPECT_FALSE(Log().contains("quiet"));
}

TEST_F(MsgsBoxes, QueryIsTrueOnlyForTheFirstButton)
{
    // The answer has to be queued before the call, because QueryMessage returns when the box has
    // been answered.
    env->Dialogs().Queue(Platform::dbOK);
    EXPECT_TRUE(QueryMessage(QueryClearData));
    // A query's first line belongs to the question and is not a caption: "Clear all" and "the
    // data?" are joined, and the caption is the general "Confirm".
    EXPECT_EQ(LastRequest().Text, "Clear all the data?");
    EXPECT_EQ(LastRequest().Caption, "Confirm");
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Confirmation);
    EXPECT_EQ(LastRequest().Buttons, Platform::dbOK | Platform::dbNo);

    env->Dialogs().Queue(Platform::dbNo);
    // An argument is appended to a question in the same brackets as to an error text.
    EXPECT_FALSE(QueryMessage(QueryClearData, "42 items"));
    EXPECT_EQ(LastRequest().Text, "Clear all the data? <<42 items>>");
    // Closed without a button (Alt+F4): no.
    env->Dialogs().Queue(Platform::dbNone);
    EXPECT_FALSE(QueryMessage(QueryClearData));
}

TEST_F(MsgsBoxes, QueryWithHelpTopicHasAHelpButton)
{
    env->Dialogs().Queue(Platform::dbOK);
    QueryMessage(QueryClearData, QString(), HelpResetProgram);
    // Buttons are a bit set: a help topic adds dbHelp to the usual pair, and the topic travels
    // along in the request.
    EXPECT_EQ(LastRequest().Buttons, Platform::dbOK | Platform::dbNo | Platform::dbHelp);
    EXPECT_EQ(LastRequest().HelpTopic, HelpResetProgram);
}

TEST_F(MsgsBoxes, ResetQuestionSaysOkForYes)
{
    env->Dialogs().Queue(Platform::dbOK);
    QueryMessage(QueryResetProgram);
    // The file's text says "Press Yes to reset.", but the box offers OK and No, so the word is
    // exchanged before it is shown.
    EXPECT_EQ(LastRequest().Text, "Reset the program? Press OK to reset.");
}

TEST_F(MsgsBoxes, QueryOfAnotherClassIsReportedAndStillAsked)
{
    // Two boxes appear, the report of the wrong class and then the question, so two answers are
    // needed; the second one decides the result.
    env->Dialogs().Queue(Platform::dbOK);
    env->Dialogs().Queue(Platform::dbOK);
    EXPECT_TRUE(QueryMessage(WarningCopyright));
    ASSERT_EQ(env->Shown().size(), 2);
    EXPECT_EQ(env->Shown().at(0), "Msgs:Query - MessageType Error for: WarningCopyright");
    // Asked as a question, even a warning's caption line becomes part of the text.
    EXPECT_EQ(env->Shown().at(1), "Copyright Mind the copyright.");
}

TEST_F(MsgsBoxes, BoxWithNoIsAQuestionAndIsNotLogged)
{
    env->Dialogs().Queue(Platform::dbNo);
    // The No button outweighs the mtError kind: the box turns into a confirmation, and a question
    // is kept out of the log.
    EXPECT_FALSE(MessageBox("Really?", MDialog::mtError, {MDialog::mbYes, MDialog::mbNo}, "Title"));
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Confirmation);
    EXPECT_FALSE(Log().contains("Really?"));
}

TEST_F(MsgsBoxes, ErrorBoxIsLoggedAndItsCaptionIsTheKindOnly)
{
    // The literal holds a backslash and the letter n, not a line break. The box turns the pair
    // into CR LF, while the log keeps the two characters so that the entry stays on one line.
    EXPECT_TRUE(MessageBox("Broken\\nline", MDialog::mtError, {MDialog::mbOK}, "Title"));
    EXPECT_EQ(LastRequest().Text, "Broken\r\nline");
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Error);
    EXPECT_EQ(LastRequest().Caption, "Title") << "the log's path is not in the caption";
    EXPECT_TRUE(Log().contains("Broken\\nline"));
}

TEST_F(MsgsBoxes, BoxWithCancelAsksWithCancel)
{
    env->Dialogs().Queue(Platform::dbCancel);
    EXPECT_FALSE(MessageBox("Go on?", MDialog::mtWarning, {MDialog::mbOK, MDialog::mbCancel}, "Title"));
    EXPECT_EQ(LastRequest().Buttons, Platform::dbOK | Platform::dbCancel);
    // Cancel is stored as mrNo, so a caller of LastResult cannot tell the two apart.
    EXPECT_EQ(MDialog::LastResult(), MDialog::mrNo);
}

TEST_F(MsgsBoxes, InformationBoxHasOneButton)
{
    EXPECT_TRUE(MessageBox("Done."));
    EXPECT_EQ(LastRequest().Type, Platform::TDialogType::Information);
    EXPECT_EQ(LastRequest().Buttons, Platform::dbOK);
    EXPECT_FALSE(Log().contains("Done."));
}

TEST_F(MsgsBoxes, DialogResetsTheReadingCursorAndIsActiveWhileShown)
{
    // This message has a second text line, so after reading its caption the cursor still has lines
    // to give. The empty result at the end therefore comes from the dialog and not from a message
    // that had run out.
    GetMessage(ErrorCopyingFile);
    bool activeWhileShown = false;
    // The flag can only be seen from inside Show, while the box is up, so a service of the test's
    // own takes the place of the scripted one.
    struct TProbe : Platform::TDialogService {
        bool *seen;
        Platform::TDialogButton Show(const Platform::TDialogRequest &) override
        {
            *seen = MDialog::IsMessageDialogActive();
            return Platform::dbOK;
        }
    } probe;
    probe.seen = &activeWhileShown;
    Platform::TDialogService *previous = Platform::InstalledDialogService();
    Platform::SetDialogService(&probe);
    MDialog::MessageDialogRtn("x", "y", 0, MDialog::mtInformation, {MDialog::mbOK});
    // The probe is a local object, so the earlier service must be back before the test ends; no
    // fatal assertion may stand between the two calls.
    Platform::SetDialogService(previous);
    EXPECT_TRUE(activeWhileShown);
    EXPECT_FALSE(MDialog::IsMessageDialogActive());
    // The cursor no longer reads the message.
    EXPECT_EQ(GetMessage(mgNextMessage), "");
}

// A notice a command meets at every run shows once a session; later runs
// only log it.
TEST_F(MsgsBoxes, ANoticeOfEveryRunShowsOnceASession)
{
    // The record of shown notices outlives a test, so a test that ran earlier in the same process
    // could otherwise suppress the first box.
    ForgetNoticesShown();
    for (int run = 0; run < 3; ++run)
        ErrMsgOncePerSession(WarningCopyright, QString());
    EXPECT_EQ(env->Dialogs().Shown().size(), 1);
    ForgetNoticesShown();
    ErrMsgOncePerSession(WarningCopyright, QString());
    EXPECT_EQ(env->Dialogs().Shown().size(), 2) << "a new session shows it again";
}

// A notice of one item (a note) is keyed by the item, not by a message.
TEST_F(MsgsBoxes, AnItemsNoticeIsFirstOncePerKeyInASession)
{
    ForgetNoticesShown();
    EXPECT_TRUE(FirstTimeThisSession(QStringLiteral("note 1")));
    EXPECT_FALSE(FirstTimeThisSession(QStringLiteral("note 1")));
    EXPECT_TRUE(FirstTimeThisSession(QStringLiteral("note 2")));
    ForgetNoticesShown();
    EXPECT_TRUE(FirstTimeThisSession(QStringLiteral("note 1"))) << "a new session";
}
