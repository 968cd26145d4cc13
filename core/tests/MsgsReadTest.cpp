// Reading messages with the reading cursor.
#include "core/Language.h"
#include "core/Msgs.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "platform/StringList.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"

#include <QSet>
#include <memory>
#include <gtest/gtest.h>

using namespace Msgs;

namespace {

// Gives each test its own message environment on a scratch directory. No message file is loaded
// here, so a test can also look at the state before loading; the others call Load first.
class MsgsRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash belongs to dir, because Load puts the file name directly behind it.
        dir = KyvTest::ScratchDir(QStringLiteral("msgs")) + QLatin1Char('/');
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
    }
    void TearDown() override { env.reset(); }
    // Writes the bodies, keyed by message number, as a message file and loads it. A failed
    // ASSERT_EQ leaves only this helper, not the calling test; the texts the environment has shown
    // are printed to tell why loading failed.
    void Load(const QMap<int, QStringList> &bodies)
    {
        const QString file = MsgsTest::WriteMessageFile(dir + "Messages.Tst", MsgsTest::MessageFileLines(bodies));
        ASSERT_EQ(LoadMessages(file, false), lmLoaded) << env->Shown().join('\n').toStdString();
    }
    QStringList Shown() const { return env->Shown(); }
    QString dir;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

} // namespace

TEST_F(MsgsRead, BeforeLoadingAMessageReadsAsItsName)
{
    // The name stands in for the first line only: the next line and the rest of the text stay
    // empty. The class is known without a file.
    EXPECT_EQ(GetMessage(ErrorDeleteFile), "Msg: ErrorDeleteFile");
    EXPECT_EQ(GetMessage(mgNextMessage), "");
    EXPECT_EQ(GetMessageText(), "");
    EXPECT_EQ(GetMessageClass(ErrorDeleteFile), TMessageClass::Error);
}

TEST_F(MsgsRead, LinesOfAMessageInOrder)
{
    Load({{ErrorDeleteFile, {"Delete", "The file could not", "be deleted.", "/*"}}});
    EXPECT_EQ(GetMessage(ErrorDeleteFile), "Delete");
    EXPECT_EQ(GetMessage(mgNextMessage), "The file could not");
    EXPECT_EQ(GetMessageText(), "be deleted.");
    EXPECT_EQ(GetMessage(ErrorDeleteFile), "Delete");
    EXPECT_EQ(GetMessageText(), "The file could not be deleted.");
}

TEST_F(MsgsRead, EmptyMessageGivesEmptyLines)
{
    // Once a file is loaded, a message without lines reads as empty and no longer as "Msg: " with
    // its name.
    Load({});
    EXPECT_EQ(GetMessage(ErrorDeleteFile), "");
    EXPECT_EQ(GetMessage(mgNextMessage), "");
    EXPECT_EQ(GetMessageText(), "");
}

TEST_F(MsgsRead, EmptyLineInsideATextAddsOneBlank)
{
    // The empty line is joined like the others, with a blank on each side: "one", "" and "two"
    // give two blanks between the words.
    Load({{ErrorDeleteFile, {"Caption", "one", "", "two", "/*"}}});
    GetMessage(ErrorDeleteFile);
    EXPECT_EQ(GetMessageText(), "one  two");
}

TEST_F(MsgsRead, ControlFormAndPopMenuMessagesEndAtAnEmptyLine)
{
    Load({{FormAboutBox, {"About", "", "hidden"}}, {ErrorDeleteFile, {"Caption", "", "more", "/*"}}});
    EXPECT_EQ(GetMessage(FormAboutBox), "About");
    // The cursor stays at the empty line, so a second read is empty as well and "hidden" is never
    // reached.
    EXPECT_EQ(GetMessage(mgNextMessage), "");
    EXPECT_EQ(GetMessage(mgNextMessage), "");
    // Other classes read on past an empty line.
    EXPECT_EQ(GetMessage(ErrorDeleteFile), "Caption");
    EXPECT_EQ(GetMessage(mgNextMessage), "");
    EXPECT_EQ(GetMessage(mgNextMessage), "more");
}

TEST_F(MsgsRead, TextWithoutEndMarkStopsAtTheNextHeader)
{
    Load({{ErrorDeleteFile, {"Caption", "no end mark"}}});
    GetMessage(ErrorDeleteFile);
    EXPECT_EQ(GetMessageText(), "no end mark");
    QStringList lines;
    GetMessageList(ErrorDeleteFile, lines);
    EXPECT_EQ(lines, (QStringList{"Caption", "no end mark"}));
}

TEST_F(MsgsRead, FormCaptionInDebugModeNamesItsMessage)
{
    Load({{FormAboutBox, {"About Valdrune"}}});
    MsgsTest::TTestMainForm mainForm;
    // The name is added when the caption is read, not when the file is loaded: switching the flag
    // changes the answer without another Load.
    mainForm.DebugFlg = true;
    EXPECT_EQ(GetMessage(FormAboutBox), "About Valdrune [FormAboutBox]");
    mainForm.DebugFlg = false;
    EXPECT_EQ(GetMessage(FormAboutBox), "About Valdrune");
}

TEST_F(MsgsRead, ListReplacesTheFirstPercentOneOfLaterLinesOnly)
{
    // Line one keeps its "%1". In "b %1 %1" only the first mark becomes X. The result goes behind
    // what the list already holds, so "kept" stays.
    Load({{ListMailTitles, {"a %1", "b %1 %1", "c", "/*"}}});
    QStringList lines = {"kept"};
    GetMessageList(ListMailTitles, lines, "X");
    EXPECT_EQ(lines, (QStringList{"kept", "a %1", "b X %1", "c"}));
}

TEST_F(MsgsRead, ListOfCategoriesClearsAndAttachesNumbers)
{
    // Here the list is a TStringList, and it is emptied first, so "old" goes. The leading number
    // is cut from the line and kept as the object of the entry: "012 Commentaries" becomes
    // "Commentaries" with 12.
    Load({{ControlLibraryCategories, {"001 Bibles", "012 Commentaries", "/*"}},
          {ControlSystemLibraryByContent, {"001 12", "/*"}}});
    TStringList lines;
    lines.AddObject("old", 99);
    GetMessageList(ControlLibraryCategories, lines);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[0], "Bibles");
    EXPECT_EQ(lines.Objects(0), 1);
    EXPECT_EQ(lines[1], "Commentaries");
    EXPECT_EQ(lines.Objects(1), 12);
}

TEST_F(MsgsRead, ListThatIsOnlyItsEndMarkAddsNothing)
{
    Load({{ListMailTitles, {"/*"}}});
    QStringList lines = {"kept"};
    GetMessageList(ListMailTitles, lines);
    EXPECT_EQ(lines, QStringList{"kept"});
}

TEST_F(MsgsRead, UnreadLinesAreReportedInDeveloperMode)
{
    Load({{ErrorDeleteFile, {"Caption", "line 2", "/*"}}, {Control, {"Control", "6.90", "KJVMaps", "http://x"}}});
    KyvTypes::DeveloperMarkerFlg = true;
    GetMessage(ErrorDeleteFile);
    GetMessage(FormAboutBox);
    ASSERT_EQ(Shown().size(), 1);
    // Only the part before the first line break is compared.
    EXPECT_EQ(Shown().first().section("\r\n", 0, 0),
              "Msg:CheckExcessMessageLines - Too many lines in Message: <ErrorDeleteFile> Sender: "
              "<Msgs.GetMessage: ErrorDeleteFile> Previous Message <ErrorDeleteFile>");

    // Message 1 may be read in part.
    env->ClearShown();
    // Two of the four lines of Control are read, which would be reported for another message.
    GetMessage(Control);
    GetMessage(mgNextMessage);
    GetMessage(FormAboutBox);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MsgsRead, NothingIsReportedOutsideDeveloperMode)
{
    // The same unread line as in the test before, but without setting DeveloperMarkerFlg, so the
    // flag alone decides on the report.
    Load({{ErrorDeleteFile, {"Caption", "line 2", "/*"}}});
    GetMessage(ErrorDeleteFile);
    GetMessage(FormAboutBox);
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(MsgsRead, AssignMessageIdNamesTheHeader)
{
    // No file is loaded, so the name does not come from one. It can differ from the constant:
    // "Readonly" has a small o, and the leading underscore is dropped.
    EXPECT_EQ(AssignMessageId("Text", ErrorReadOnlyFile), "Text [ErrorReadonlyFile]");
    EXPECT_EQ(AssignMessageId("Text", _FormEditNotesSaveAs), "Text [FormEditNotesSaveAs]");
}

TEST_F(MsgsRead, CopyMessageToClipboardAddsTheReportNote)
{
    // Entry 31 of the install messages supplies the note in angle brackets.
    Language::InstallMessages()[31] = "Paste this into your report.";
    QStringList clipboard;
    Services::TextWindows.ClipAppend.Set([&](const QString &text, bool) { clipboard.append(text); });
    // The input holds a backslash and an n as two characters, which become a real line break. The
    // clipboard gets the text alone; the note is only in the returned string.
    EXPECT_EQ(CopyMessageToClipboard("one\\ntwo"), "one\r\ntwo\r\n <Paste this into your report.>");
    EXPECT_EQ(clipboard.join('|'), "one\r\ntwo");
    // The routine refers to the local clipboard list, so it has to be taken out before that list
    // ends.
    Services::TextWindows.ClipAppend.Reset();
}

TEST(MsgIds, NamesAndClasses)
{
    EXPECT_EQ(MessageName(Control), "Control");
    EXPECT_EQ(MessageName(ErrorReadOnlyFile), "ErrorReadonlyFile");
    EXPECT_EQ(MessageName(QueryUpdateLockedwindow), "QueryUpdateLockedWindow");
    EXPECT_EQ(MessageName(_FormEditTopicBookLexiconSaveAs), "FormEditTopicBookLexiconSaveAs");
    EXPECT_EQ(MessageName(ZEnd), "ZEnd");
    // Fixed numbers at several places make a shift in the numbering show up.
    EXPECT_EQ(int(ZEnd), 368);
    EXPECT_EQ(int(FormValdruneParentForm), 225);
    EXPECT_EQ(int(QueryResetProgram), 336);
    // Numbers run from 1 to 368; those just outside give an empty name.
    EXPECT_EQ(MessageName(0), "");
    EXPECT_EQ(MessageName(369), "");
    EXPECT_EQ(MessageClassOfName(PopMenuImages), TMessageClass::PopMenu);
    EXPECT_EQ(MessageClassFromHeader("_Nothing"), TMessageClass::None);

    // A set keeps equal names once, so its size matches MessageCount only if no two messages share
    // a name.
    QSet<QString> names;
    for (int id = 1; id <= MessageCount; ++id) {
        EXPECT_NE(MessageClassOfName(id), TMessageClass::None) << id;
        names.insert(MessageName(id));
    }
    EXPECT_EQ(names.size(), MessageCount);
}

TEST(HelpIds, NamesAndTopics)
{
    EXPECT_EQ(HelpName(HelpContents), "Help Contents");
    // The contents page has a page name of its own, while HelpViewPassage uses its constant's
    // name.
    EXPECT_EQ(HelpPageName(HelpContents), "Index");
    EXPECT_EQ(HelpPageName(HelpViewPassage), "HelpViewPassage");
    EXPECT_EQ(HelpTopicNumber(HelpViewPassage), 139);
    // Two help ids may lead to the same topic, so a topic number does not identify an id.
    EXPECT_EQ(HelpTopicNumber(HelpPDASync), 80);
    EXPECT_EQ(HelpTopicNumber(HelpResetProgram), 80);
    EXPECT_EQ(HelpTopicNumber(HelpWordWheel), 145);
    // Id and topic number are separate: HelpWordWheel is id 154 with topic 145. The id after it
    // has no topic and gives -1.
    EXPECT_EQ(int(HelpWordWheel), 154);
    EXPECT_EQ(HelpTopicNumber(155), -1);
}

// A form takes its captions from its message and keeps its own texts for
// lines the message lacks, also before any message file is loaded.
TEST_F(MsgsRead, FormCaptionsFallBackWhereTheMessageHasNoLine)
{
    // Before loading there are no lines at all, not the message name that GetMessage would give,
    // so the form's own text is used.
    EXPECT_TRUE(FormMessageLines(FormCustom).isEmpty());
    EXPECT_EQ(FormMessageLine(FormMessageLines(FormCustom), 1, "Customise"), "Customise");
    Load({{FormCustom, {"Options", "Preferences", "ToolBar", "/*"}}});
    const QStringList lines = FormMessageLines(FormCustom);
    // Lines count from 1. The message has three, so 4 lies behind the end and 0 before the start,
    // and both return the fallback.
    EXPECT_EQ(FormMessageLine(lines, 1, "Customise"), "Options");
    EXPECT_EQ(FormMessageLine(lines, 3, "Tools"), "ToolBar");
    EXPECT_EQ(FormMessageLine(lines, 4, "Printer"), "Printer");
    EXPECT_EQ(FormMessageLine(lines, 0, "None"), "None");
}
