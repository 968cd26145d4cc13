// The message file: the shipped one, its check line, comments, classes,
// sequence errors and a missing file; and the clipboard.
#include "lite/data/core/ClipBoard.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/tests/LiteTestSupport.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/KyvLite.h"
#include "lite/ui/main/SystemClipboard.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace {

using LiteTest::ReaderTest;

// Checks how the message file is found, verified, parsed and reported on, and how clipboard text
// passes through a replaceable service. Most tests take the shipped file as a list of lines,
// change it, write it to a scratch folder with a matching check line and load it with
// SysMessagesInitialize. They then read the reports recorded by dialogs_ and the texts SysMessages
// holds. Those texts live outside the fixture, so TearDown drops them before the base class cleans
// up. The clipboard test at the end needs no fixture and swaps the service factory between rounds.
class MessagesTest : public ReaderTest {
protected:
    void TearDown() override
    {
        SysMessages::SysMessagesFinalize();
        ReaderTest::TearDown();
    }
    QStringList Shipped() const
    {
        QStringList lines;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. After a failed load the test goes on with whatever the list holds.
        EXPECT_TRUE(IOLib::LoadFromFile(lines, QStringLiteral(LITE_MESSAGE_FILE)));
        return lines;
    }
    // Writes Lines with a fresh check line (unless Damage changes them after).
    QString WriteMessages(QStringList lines, const std::function<void(QStringList &)> &damage = {})
    {
        // The last line of the list must be the old check line. It goes first, so that the new one
        // is computed over the text alone; an empty list would break removeLast.
        lines.removeLast();
        lines << SysMessages::MakeCheckLine(lines);
        // An edit made here leaves the check line stale, while one the caller made beforehand is
        // covered by it. Tests of other errors edit beforehand, so that no check line report mixes
        // with theirs.
        if (damage)
            damage(lines);
        const QString path = LiteTest::ScratchDir(QStringLiteral("msgs")) + "/KYVMsgs.Eng";
        EXPECT_TRUE(IOLib::SaveToFile(lines, path));
        return path;
    }
};

TEST_F(MessagesTest, TheShippedFileLoadsWithoutAnyReport)
{
    SysMessages::SysMessagesInitialize(QStringLiteral(LITE_MESSAGE_FILE));
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_), QStringList());
    struct Count {
        int message;
        int lines;
    };
    // Pairs of message number and line count: {24, 2} says that message 24 has two lines. Adding
    // or removing a line of one of these messages in the shipped file means changing its count
    // here.
    const Count counts[] = {{1, 1}, {2, 3}, {12, 10}, {13, 31}, {16, 5}, {17, 9}, {18, 5},
                            {19, 21}, {21, 11}, {22, 7}, {23, 28}, {24, 2}};
    for (const Count &c : counts)
        EXPECT_EQ(SysMessages::GetMessage(c.message).size(), c.lines) << SysMessages::Headers().at(c.message).toStdString();
    for (int i = 0; i < SysMessages::kMessageCount; ++i)
        EXPECT_FALSE(SysMessages::GetMessage(i).isEmpty()) << i;
    EXPECT_EQ(SysMessages::GetMessage(1), QStringList{QStringLiteral("KJV")});
    EXPECT_EQ(DBGlobal::DefaultBaseModules(), QStringList{QStringLiteral("KJV")});
    EXPECT_EQ(SysMessages::GetMessage(26), QStringList{QStringLiteral("Close Valdrune Lite? ")});
    // A number past the last message reads as an empty list.
    EXPECT_EQ(SysMessages::GetMessage(27), QStringList());
}

TEST_F(MessagesTest, ItIsFoundWhateverItsLetterCase)
{
    const QString path = DataFolder() + "kyvmsgs.ger";
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), path));
    EXPECT_EQ(SysMessages::FindMessageFile(), path);
    // Both files now lie in the folder, and the .ENG one wins over the .ger one that was found
    // while it was alone.
    ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMSGS.ENG"));
    EXPECT_EQ(SysMessages::FindMessageFile(), DataFolder() + "KYVMSGS.ENG");
}

TEST_F(MessagesTest, TheCheckLineToleratesTrailingBlanksOnly)
{
    const QStringList lines = Shipped();
    EXPECT_TRUE(SysMessages::CheckLineMatches(lines));
    QStringList blank = lines;
    blank[10] += QStringLiteral("  ");
    EXPECT_TRUE(SysMessages::CheckLineMatches(blank));
    QStringList letter = lines;
    // The replacement depends on the letter already there, so the line really changes even if it
    // begins with X.
    letter[10][0] = letter[10][0] == QLatin1Char('X') ? QLatin1Char('Y') : QLatin1Char('X');
    EXPECT_FALSE(SysMessages::CheckLineMatches(letter));

    // A changed letter is reported, and the file is loaded all the same.
    SysMessages::SysMessagesInitialize(WriteMessages(lines, [](QStringList &l) { l[l.indexOf(QStringLiteral("OK"))] = QStringLiteral("Okay"); }));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Corrupted Message File CRC  <"))) << shown[0].toStdString();
    EXPECT_EQ(SysMessages::GetMessage(2).first(), QStringLiteral("Okay"));
}

TEST_F(MessagesTest, CommentsClassesAndCaptions)
{
    // A line that is all comment is removed, not left blank, so four lines become three. The
    // blanks before a trailing comment go with it.
    QStringList lines{"//  a comment line", "x  // cut", "keep", "_Head // note"};
    SysMessages::StripComments(lines);
    EXPECT_EQ(lines, (QStringList{"x", "keep", "_Head"}));

    QStringList shipped = Shipped();
    const int error = int(shipped.indexOf(QStringLiteral("_ErrorOutOfMemory")));
    shipped.removeAt(error + 1);
    // Each insert at the same place pushes the earlier ones down, so going in as three, two, one
    // they read one, two, three.
    shipped.insert(error + 1, QStringLiteral("three"));
    shipped.insert(error + 1, QStringLiteral("two   // second"));
    shipped.insert(error + 1, QStringLiteral("one"));
    SysMessages::SysMessagesInitialize(WriteMessages(shipped));
    EXPECT_TRUE((**dialogs_).Shown().isEmpty());
    // The three lines come back as one, each followed by a blank, hence the blank at the end. The
    // comment after "two" is gone.
    EXPECT_EQ(SysMessages::GetMessage(8), QStringList{QStringLiteral("one two three ")});
    EXPECT_EQ(SysMessages::AssignDefaultCaptions(QStringLiteral("Cancel*")), QStringLiteral("Cancel"));
    EXPECT_EQ(SysMessages::AssignDefaultCaptions(QStringLiteral("Exit*")), QStringLiteral("Exit"));
    EXPECT_EQ(SysMessages::AssignDefaultCaptions(QStringLiteral("Close")), QStringLiteral("Close"));

    const int classes[] = {1, 2, 3, 4, 6, 7, 8, 11};
    const char *headers[] = {"_ControlX", "_ErrorX", "_FormX", "_HintsX", "_MenuX", "_PopupX", "_QueryX", "_ZEnd"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(SysMessages::MessageClass(QLatin1String(headers[i])), classes[i]);
    EXPECT_EQ(SysMessages::MessageClass(QStringLiteral("_Other")), 0);
}

TEST_F(MessagesTest, SwappedHeadersGiveTwoSequenceErrors)
{
    QStringList lines = Shipped();
    const int names = int(lines.indexOf(QStringLiteral("_ControlRangeNames")));
    const int ranges = int(lines.indexOf(QStringLiteral("_ControlRanges")));
    // Swapped before the check line is made, so the sequence errors are the only reports, one for
    // each misplaced header.
    lines.swapItemsAt(names, ranges);
    SysMessages::SysMessagesInitialize(WriteMessages(lines));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral(" Sequence Error at Message _ControlRangeNames")));
    EXPECT_TRUE(shown[1].contains(QStringLiteral(" Sequence Error at Message _ControlRanges")));
}

TEST_F(MessagesTest, AMissingMessageIsReportedAndAMissingLineReadsEmpty)
{
    QStringList lines = Shipped();
    const int at = int(lines.indexOf(QStringLiteral("_PopupContextMenu")));
    // The later line goes first, so that at + 1 still points at the right one. Message 24 has two
    // lines, so its header is left without text.
    lines.removeAt(at + 2);
    lines.removeAt(at + 1);
    SysMessages::SysMessagesInitialize(WriteMessages(lines));
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), 1);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).first().startsWith(QStringLiteral("Missing Messages: _PopupContextMenu")));
    EXPECT_EQ(SysMessages::GetMessageLine(24, 1), QString());
    // Asked a second time on purpose: the count of 1 below shows that a missing line is logged
    // once, not at each request.
    EXPECT_EQ(SysMessages::GetMessageLine(24, 1), QString());
    EXPECT_EQ(SysMessages::GetMessageLine(2, 0), QStringLiteral("OK"));
    EXPECT_EQ(Log().count(QStringLiteral("Message 24 _PopupContextMenu has no line 1")), 1);
}

TEST_F(MessagesTest, NoMessageFileEndsStartUpWithTheErrorReport)
{
    const QString missing = DataFolder() + "none/KYVMsgs.Eng";
    EXPECT_THROW(SysMessages::SysMessagesInitialize(missing), SystemError);
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).first().startsWith(QStringLiteral("Unable to open message file:  <") + missing + ">"));

    // The whole program: the system dictionary is there, the message file is not.
    ASSERT_TRUE(QDir().mkpath(DataFolder() + "KYVDct00"));
    const QString program = DBGlobal::ProgramFolder() + "KYVMsgs.Eng";
    // With no message file in the data folder, start-up looks in the program folder. A file there
    // would let start-up get past the error this test expects.
    ASSERT_FALSE(QFile::exists(program));
    EXPECT_EQ(KyvLite::ProgramBlock([] { return std::make_unique<TFormMain>(); }), 1);
    const QString report = QString::fromUtf8(LiteTest::ReadAll(DataFolder() + "KYVLite.Err"));
    EXPECT_TRUE(report.contains(QStringLiteral("KyvLite Runtime Error")));
    EXPECT_TRUE(Log().contains(QStringLiteral("Unable to open message file:  <") + program + ">")) << Log().toStdString();
}

class TRecordingClipboard : public ClipBoard::TClipboardService {
public:
    // The string stays the caller's and must outlive the service, which writes through the pointer
    // without a null check.
    explicit TRecordingClipboard(QString *text) : text_(text) {}
    void SetText(const QString &text) override { *text_ = text; }

private:
    QString *text_;
};

TEST(ClipBoardTest, PutThenAppend)
{
    SystemClipboard::Install();
    ClipBoard::Intialize();
    ASSERT_TRUE(ClipBoard::IsClipBoardAvailable());
    ClipBoard::ClipBoardPutText(QStringLiteral("a"));
    ClipBoard::ClipBoardAppendText(QStringLiteral("b"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ab"));

    QString seen;
    ClipBoard::SetServiceFactory([&seen] { return std::make_unique<TRecordingClipboard>(&seen); });
    ClipBoard::Intialize();
    ClipBoard::ClipBoardPutText(QStringLiteral("x"));
    ClipBoard::ClipBoardAppendText(QStringLiteral("y"));
    // SetText replaces the whole string, so "xy" shows that appending hands over the joined text;
    // passing on the addition alone would leave "y".
    EXPECT_EQ(seen, QStringLiteral("xy"));

    // An empty factory means no clipboard. It also replaces the lambda that refers to the local
    // string.
    ClipBoard::SetServiceFactory({});
    ClipBoard::Intialize();
    EXPECT_FALSE(ClipBoard::IsClipBoardAvailable());
    ClipBoard::ClipBoardPutText(QStringLiteral("kept"));
    ClipBoard::ClipBoardAppendText(QStringLiteral("lost"));
    // Without a service, put text is still remembered, but appended text is dropped.
    EXPECT_EQ(ClipBoard::LastText(), QStringLiteral("kept"));
    SystemClipboard::Install();
    ClipBoard::Finalize();
}

} // namespace
