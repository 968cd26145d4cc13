/*
 * Tests the check of translated message files: sorting, comparison with the English file, hot
 * keys, and the check line on "_ZEnd". Most tests build a MessageFolder, which makes a scratch
 * folder the program folder, puts the shipped English file there and writes a changed copy as the
 * target. Its check() runs the checker with the log open, and errors() then reads what reached
 * "Tools.Err", so it must come after check(). The changed texts are found by their exact English
 * wording, so these tests depend on the contents of the shipped file. The sorting and hot key
 * tests use short made-up lists instead.
 */
#include "compiler/BMCKMsgs.h"
#include "compiler/CompilerTools.h"
#include "compiler/SysToolActions.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "platform/Dialogs.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace BMCKMsgs;

namespace {

QStringList splitLines(const QByteArray &bytes)
{
    // A byte order mark would otherwise stick to the first line and spoil comparisons by text.
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The final line end leaves one empty piece: "a", "b" and "" become two lines. Just that piece
    // is removed, so blank lines before it still count.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QStringList &lines)
{
    // The counterpart of splitLines: the last line gets its line end too, and no byte order mark
    // is written.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// A program folder holding the shipped English file, and a translation
// beside it made from English lines by Change.
class MessageFolder {
public:
    explicit MessageFolder(const QString &name) : scratch(name)
    {
        // HDPath is global, so the old value is kept and the destructor puts it back. Folders that
        // overlap in time must therefore end in reverse order, as locals do.
        m_savedProgramFolder = KyvTypes::HDPath;
        KyvTypes::HDPath = scratch.folder + "/";
        english = KyvTest::ReadAll(KyvTest::SourceDir() + "/data/Messages.Eng");
        KyvTest::WriteAll(KyvTypes::HDPath + "Messages.Eng", english);
        target = KyvTypes::HDPath + "Messages.Dut";
    }
    ~MessageFolder() { KyvTypes::HDPath = m_savedProgramFolder; }

    // Returns the bytes as written, so that a test can compare them with the ".Bak" copy or the
    // file afterwards. Tests that want another file name set target before calling this.
    QByteArray writeTarget(const std::function<void(QStringList &)> &change)
    {
        QStringList lines = splitLines(english);
        change(lines);
        const QByteArray bytes = joinLines(lines);
        KyvTest::WriteAll(target, bytes);
        return bytes;
    }
    bool check()
    {
        scratch.runner->SystemLog.clear();
        scratch.runner->Source = target + "/";
        // SysLogOpen loads what the file already holds, so errors of an earlier check would be
        // counted again if it stayed. Closing the log afterwards is what puts the new lines on
        // disk for errors().
        QFile::remove(BuildServices::DebugPathAndFileName("Tools.Err"));
        scratch.runner->SysLogOpen();
        const bool result = PrepareUnicodeMessageFile();
        scratch.runner->SysLogClose();
        return result;
    }
    QStringList errors() const
    {
        QStringList out;
        QStringList all;
        BuildServices::LoadFromFile(all, BuildServices::DebugPathAndFileName("Tools.Err"));
        // Cuts the time and the blank that SysLog puts before each text, nine characters together,
        // so the messages can be compared as they were logged.
        for (const QString &line : all)
            out << line.mid(9);
        return out;
    }

    // Declared first because the constructor body needs its folder. It is also destroyed last,
    // after HDPath has been put back.
    ScratchRunner scratch;
    QByteArray english;
    QString target;

private:
    QString m_savedProgramFolder;
};

int indexOfLine(const QStringList &lines, const QString &line, int from = 0)
{
    return int(lines.indexOf(line, from));
}

void replaceLine(QStringList &lines, const QString &from, const QString &to)
{
    const int at = indexOfLine(lines, from);
    // A failed ASSERT leaves just this helper, not the test. The failure is recorded, and the list
    // goes on unchanged instead of being indexed with -1.
    ASSERT_GE(at, 0) << from.toStdString();
    lines[at] = to;
}

} // namespace

TEST(BMCKMsgs, ShippedFileCheckedAgainstItselfGetsACheckLineTheLoaderAccepts)
{
    MessageFolder folder("msgself");
    // The check line is replaced by a filler, so a correct one at the end can only have been
    // worked out by the checker.
    const QByteArray original = folder.writeTarget([](QStringList &lines) { lines.last() = "_ZEnd ?????"; });
    EXPECT_TRUE(folder.check());
    const QStringList log = folder.scratch.logLines();
    EXPECT_TRUE(log.contains("Message CRC updated.")) << log.join("\n").toStdString();
    EXPECT_EQ(log.last(), "Check KYV Messages Finished");
    EXPECT_TRUE(log.filter("Message CRC not added").isEmpty());
    EXPECT_EQ(KyvTest::ReadAll(folder.target + ".Bak"), original) << "the translator's file is kept";

    // The loader of the program accepts the file; developer mode makes it
    // refuse a wrong check line instead of passing over it.
    BuildServices::SetDeveloperMode(true);
    EXPECT_EQ(Msgs::LoadMessages(folder.target, true), Msgs::lmLoaded);
    QStringList lines = splitLines(KyvTest::ReadAll(folder.target));
    EXPECT_TRUE(Msgs::MsgVerifyCrc(lines));
    // The English file was its own model, so sorting and the new check line must lead back to
    // exactly the shipped lines.
    EXPECT_EQ(lines, splitLines(folder.english)) << "the same lines and check as the shipped file";
}

TEST(BMCKMsgs, BrokenCopiesGiveTheirErrorsAndKeepTheirOldCheckLine)
{
    struct Case {
        const char *what;
        std::function<void(QStringList &)> change;
        QString message;   // the start of the expected log line
        // True when the finding counts as an error: check() then gives false and the old check
        // line stays. A duplicate hot key is logged but not counted, so that file still gets a new
        // check line.
        bool counted;
    };
    const Case cases[] = {
        {"end indicator missing",
         [](QStringList &lines) {
             const int error = indexOfLine(lines, "_ErrorAuthorNotSpecified");
             ASSERT_GE(error, 0);
             // The search starts at the message's header, so it hits the end mark of that message
             // and not an earlier one.
             lines[indexOfLine(lines, "/*", error)] = "an ordinary line";
         },
         "Missing End Of Message Indicator \"/*\" for Message _ErrorAuthorNotSpecified", true},
        {"extra message", [](QStringList &lines) { lines.insert(lines.size() - 1, "_ErrorZzzExtra"); },
         "Extra or Duplicate Message _ErrorZzzExtra", true},
        {"wrong revision", [](QStringList &lines) { replaceLine(lines, "6.90", "6.80"); },
         "Wrong Revision number for message file. Revision is <6.80> Should be <6.90>", true},
        {"trailing hot key", [](QStringList &lines) { replaceLine(lines, "&Open", "Open&"); },
         "Hot Key & at end of line ", true},
        {"missing control descriptor",
         [](QStringList &lines) { replaceLine(lines, "Edit &Current Note $ Edit Note", "Edit &Current Note"); },
         "Missing control descriptor on Edit &Current Note", true},
        {"duplicate hot key", [](QStringList &lines) { replaceLine(lines, "&Open", "&file"); },
         ", for Message _FormValdruneParentForm = &file", false},
    };
    // The folder is made anew for each case, so a change does not carry over into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MessageFolder folder("msgbroken");
        QByteArray original;
        original = folder.writeTarget([&](QStringList &lines) {
            c.change(lines);
            // Written after the change, which works because the extra message is inserted before
            // the last line and "_ZEnd" stays last.
            lines.last() = "_ZEnd old-check";
        });
        EXPECT_EQ(folder.check(), !c.counted);
        const QStringList log = folder.errors();
        // The filter looks for the text anywhere in the line, so the duplicate hot key case can
        // leave out the part before the comma. Exactly one hit also rules out a finding reported
        // twice.
        const QStringList found = log.filter(c.message);
        ASSERT_EQ(found.size(), 1) << log.join("\n").toStdString();
        EXPECT_EQ(KyvTest::ReadAll(folder.target + ".Bak"), original);
        const QStringList saved = splitLines(KyvTest::ReadAll(folder.target));
        if (c.counted) {
            // The closing 1 is the number of errors: each counted case makes one and no others.
            EXPECT_EQ(log.filter("Message CRC not added due to errors. 1").size(), 1);
            EXPECT_EQ(saved.last(), "_ZEnd old-check");
        } else {
            QStringList check = saved;
            EXPECT_TRUE(Msgs::MsgVerifyCrc(check));
        }
    }
}

TEST(BMCKMsgs, TrailingHotKeyNamesItsLineInTheSortedFile)
{
    MessageFolder folder("msgline");
    folder.writeTarget([](QStringList &lines) { replaceLine(lines, "&Open", "Open&"); });
    folder.check();
    const QStringList saved = splitLines(KyvTest::ReadAll(folder.target));
    // The line is looked up after the check, because sorting may have moved it. Adding 1 turns the
    // list index into the line number that the message gives.
    const int line = indexOfLine(saved, "Open&") + 1;
    EXPECT_TRUE(folder.errors().contains(
        "Hot Key & at end of line " + QString::number(line) + ", for Message _FormValdruneParentForm = Open&"));
}

TEST(BMCKMsgs, MessagesAreSortedIntoHeaderOrderAndCounted)
{
    ScratchRunner scratch("msgsort");
    const QString path = scratch.folder + "/Messages.Tst";
    // The messages stand out of order and carry stray blanks on purpose. Sorting must move the
    // texts and comments along with their header, leave the preamble in front, and trim the lines.
    KyvTest::WriteAll(path, "// preamble\r\n"
                            "_Hint\r\nhint ~ tilde\r\n  /*  \r\n"
                            "_Control\r\nfirst\r\n   // indented comment\r\nsecond   \r\n"
                            "_Form\r\n"
                            "_ZEnd abc\r\n");
    QStringList lines;
    THeaders headers;
    ASSERT_TRUE(LoadMessages(lines, headers, path));
    EXPECT_EQ(lines, QStringList({"// preamble", "_Control", "first", "// indented comment", "second", "_Form",
                                  "_Hint", "hint ~ tilde", "/*", "_ZEnd abc"}));
    ASSERT_EQ(headers.size(), 4);
    EXPECT_EQ(headers[0].Header, "_Control");
    // "first" and "second" are counted; the comment between them is kept in the file but not
    // counted.
    EXPECT_EQ(headers[0].Count, 2);
    EXPECT_EQ(headers[1].Count, 0) << "a message of its header alone";
    EXPECT_EQ(headers[2].Count, 1002);
    // The header is the first word alone; the "abc" behind it is not part of it.
    EXPECT_EQ(headers[3].Header, "_ZEnd");

    // A file already in order keeps its lines where they are.
    QStringList ordered{"_A", "x ~ y", "_B", "b", "_C"};
    const QStringList before = ordered;
    SortMessageFile(ordered);
    EXPECT_EQ(ordered, before);

    EXPECT_EQ(GetMessageClassForHeader("_PopMenuForChildWindow"), mcPopMenu);
    EXPECT_EQ(GetMessageClassForHeader("_ZEnd"), mcZEnd);
    EXPECT_EQ(GetMessageClassForHeader("_Other"), mcOther);
    EXPECT_LT(SortCompare("A", "A!"), 0);
    // Blanks at the end don't matter to the order, while a real extra character puts the longer
    // text later.
    EXPECT_EQ(SortCompare("A", "A "), 0);
}

TEST(BMCKMsgs, HotKeysOfAMessage)
{
    ScratchRunner scratch("msghot");
    // Open and Other share the letter O here, yet the last case logs nothing: the English list
    // serves as the model, and duplicates are looked for in the target.
    const QStringList english{"_PopMenuX", "&Open", "&Other", "Save && &Close", "Plain", "_ZEnd"};
    struct Case {
        QStringList target;
        int errors;
        QStringList logged;
    };
    const Case cases[] = {
        {{"_PopMenuX", "&Offnen", "&other", "Sichern && &Schliessen", "Flach", "_ZEnd"}, 0,
         {"Duplicate Hot Key at Line: 3, for Message _PopMenuX = &other"}},
        {{"_PopMenuX", "&Offnen", "&Andere", "Sichern && Schliessen", "Flach&", "_ZEnd"}, 2,
         {"Missing Hot Key at Line: 4, for Message _PopMenuX = Save  &Close -- Sichern  Schliessen",
          "Hot Key & at end of line 5, for Message _PopMenuX = Flach&"}},
        {{"// comment", "_PopMenuX", "// comment", "&Offnen // &x", "&Andere", "&&Sichern &Schliessen", "Flach",
          "_ZEnd"},
         0, {}},
    };
    for (const Case &c : cases) {
        scratch.runner->SystemLog.clear();
        // The function adds to a counter of its caller, so it must start at 0 for each case.
        int errors = 0;
        CheckForDuplicateHotKeys(english, c.target, "_PopMenuX", errors);
        EXPECT_EQ(errors, c.errors) << c.target.join("|").toStdString();
        EXPECT_EQ(scratch.logLines(), c.logged);
    }
}

TEST(BMCKMsgs, RussianFilesSkipTheHotKeyCheck)
{
    MessageFolder folder("msgrus");
    // The same edit makes the check of "Messages.Dut" fail, so passing here comes from the file
    // name alone. The name has to change before writeTarget, which writes to target.
    folder.target = KyvTypes::HDPath + "Messages.Rus";
    folder.writeTarget([](QStringList &lines) { replaceLine(lines, "&Open", "Open&"); });
    EXPECT_TRUE(folder.check());
}

TEST(BMCKMsgs, UsageAndMissingFiles)
{
    MessageFolder folder("msgusage");
    // A name without an extension names no language: the usage lines are logged, and this counts
    // as success.
    folder.target = KyvTypes::HDPath + "Messages";
    EXPECT_TRUE(folder.check());
    EXPECT_TRUE(folder.scratch.logLines().contains("   Editmsgs Eng"));

    Platform::TScopedScriptedDialogs dialogs;
    // The name is well formed but no such file was written. The check must fail and must not leave
    // a ".Bak" behind.
    folder.target = KyvTypes::HDPath + "Messages.Fre";
    EXPECT_FALSE(folder.check());
    EXPECT_EQ(folder.scratch.logLines().last(),
              "BMCKMsgs.PrepareUnicodeMessageFile - Target message File Not Found: " + folder.target);
    EXPECT_FALSE(QFile::exists(folder.target + ".Bak"));
}

TEST(BMCKMsgs, RunnerActionChecksTheSourceFile)
{
    MessageFolder folder("msgaction");
    folder.writeTarget([](QStringList &lines) { lines.last() = "_ZEnd ?????"; });
    // Builders are registered for the whole process, so they are taken out again at the end and
    // later tests start without them.
    CompilerTools::InstallBuilders();
    TSystemTools &t = *folder.scratch.runner;
    t.FormInit(TProgram::pgPrepareUnicodeMessageFile, -1, false);
    // Here the file goes in through the runner's own fields and its OK button, not through
    // check(), so this covers the way from the action to the checker.
    t.SourcePathText = folder.target;
    t.DestinationPathText = folder.scratch.folder;
    t.CmdOKClick();
    QStringList lines = splitLines(KyvTest::ReadAll(folder.target));
    EXPECT_TRUE(Msgs::MsgVerifyCrc(lines));
    SysTool::ResetBuilders();
}

TEST(BMCKMsgs, ACheckLineReadBackWrongShowsTheBoxAndKeepsTheCopyRead)
{
    struct Case {
        const char *what;
        std::function<void(QStringList &)> change;
        // Both ways of not fitting are tried: a text that changed under a good check line, and a
        // bad check line under good texts. From the outside they must look the same.
        bool verified;
    };
    const Case cases[] = {
        {"the shipped file as it stands", [](QStringList &) {}, true},
        {"a text changed after the check line was made",
         [](QStringList &lines) { replaceLine(lines, "&Open", "&Openen"); }, false},
        {"the check line damaged", [](QStringList &lines) { lines.last() = "_ZEnd 1234567"; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MessageFolder folder("msgcrc");
        const QByteArray written = folder.writeTarget(c.change);
        // Removed first, so a copy found afterwards can only come from this call.
        QFile::remove(folder.target + ".CRC");
        Platform::TScopedScriptedDialogs dialogs;
        folder.scratch.runner->SystemLog.clear();
        EXPECT_EQ(VerifySavedCheckLine(folder.target), c.verified);
        EXPECT_EQ(KyvTest::ReadAll(folder.target), written) << "the file itself is never touched";
        const QStringList log = folder.scratch.logLines();
        if (c.verified) {
            EXPECT_TRUE(dialogs->Shown().isEmpty());
            EXPECT_FALSE(QFile::exists(folder.target + ".CRC"));
            EXPECT_EQ(log, QStringList{"Message CRC updated."});
            // A file that verifies must leave no trace but its log line; the checks below are for
            // the failing cases.
            continue;
        }
        ASSERT_EQ(dialogs->Shown().size(), 1);
        const Platform::TDialogRequest &box = dialogs->Shown().first();
        EXPECT_EQ(box.Text, "Message file CRC corrupt: " + folder.target);
        EXPECT_EQ(box.Caption, folder.target);
        EXPECT_EQ(box.Type, Platform::TDialogType::Error);
        // The copy holds the lines as read back, with the check line they need.
        QStringList copy = splitLines(KyvTest::ReadAll(folder.target + ".CRC"));
        QStringList read = splitLines(written);
        // Must hold before the lists are compared without their last line; that line is the check
        // line, the one place where copy and file may differ.
        ASSERT_EQ(copy.size(), read.size());
        EXPECT_EQ(copy.mid(0, copy.size() - 1), read.mid(0, read.size() - 1));
        EXPECT_TRUE(Msgs::MsgVerifyCrc(copy));
        EXPECT_TRUE(log.contains("Message file CRC corrupt: " + folder.target));
        EXPECT_FALSE(log.contains("Message CRC updated."));
    }
}
