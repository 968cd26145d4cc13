// Loading, checking and indexing the message file.
#include "core/Msgs.h"
#include "core/MsgsState.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/tests/MessageFileFixture.h"
#include "testing/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <memory>
#include <gtest/gtest.h>

using namespace Msgs;

namespace {

// Gives each test a scratch folder and an environment with no message file loaded. A test edits
// the lines of a well-formed file, writes them with Write, and checks the load's result, the
// dialogs and the files left behind.
class MsgsLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = KyvTest::ScratchDir(QStringLiteral("msgs")) + QLatin1Char('/');
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(dir);
    }
    void TearDown() override { env.reset(); }
    QStringList Shown() const { return env->Shown(); }
    // The name matters in developer mode, where Messages.Eng is treated differently from other
    // files. With correctCheck false the lines are written as given, so a wrong or absent check
    // line reaches the loader.
    QString Write(const QStringList &lines, bool correctCheck = true, const QString &name = "Messages.Tst")
    {
        return MsgsTest::WriteMessageFile(dir + name, lines, correctCheck);
    }
    QString dir;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

} // namespace

TEST(MsgVerifyCrc, AbcGetsTheCheckLineOfTheExample)
{
    QStringList lines = {QStringLiteral("abc")};
    // Without a check line the result is false, but the right line has been appended, so a second
    // call on the same list succeeds.
    EXPECT_FALSE(MsgVerifyCrc(lines));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.last(), QStringLiteral("_ZEnd i0%X&87juB2"));
    // With its check line the same file now passes.
    EXPECT_TRUE(MsgVerifyCrc(lines));
}

TEST(MsgVerifyCrc, OnlyTheCheckLineKeepsTheStartValue)
{
    // No line stands before the check line, so nothing enters the calculation and the new line
    // shows its start value. The old check line is replaced, not counted, and the list stays one
    // line long.
    QStringList lines = {QStringLiteral("_ZEnd x")};
    MsgVerifyCrc(lines);
    EXPECT_EQ(lines, QStringList{QStringLiteral("_ZEnd Ut'LJhQD2")});
}

TEST(MsgVerifyCrc, TrailingBlanksDoNotCountButInnerBlanksDo)
{
    // The blanks and the tab are also removed from the list itself, so the caller's lines change.
    // What remains is "abc", which gives the same check line as in the first test.
    QStringList trailing = {QStringLiteral("abc  \t"), QStringLiteral("_ZEnd")};
    MsgVerifyCrc(trailing);
    EXPECT_EQ(trailing.first(), QStringLiteral("abc"));
    EXPECT_EQ(trailing.last(), QStringLiteral("_ZEnd i0%X&87juB2"));

    QStringList inner = {QStringLiteral("a bc"), QStringLiteral("_ZEnd")};
    MsgVerifyCrc(inner);
    EXPECT_EQ(inner.last(), QStringLiteral("_ZEnd bio]&?UwoB2"));
}

TEST(MsgVerifyCrc, ComparesOnlyCheckCharactersTwoToEight)
{
    // The expected check is "i0%X&87juB2". Here the first character differs and so do those from
    // the ninth on, but characters two to eight, "0%X&87j", agree, so the line passes.
    QStringList lines = {QStringLiteral("abc"), QStringLiteral("_ZEnd Z0%X&87jXXXX")};
    EXPECT_TRUE(MsgVerifyCrc(lines));
    // The eighth character is Z instead of j, the last position that is compared, so this one
    // fails.
    QStringList wrong = {QStringLiteral("abc"), QStringLiteral("_ZEnd i0%X&87Z")};
    EXPECT_FALSE(MsgVerifyCrc(wrong));
}

TEST(StripComments, FollowsTheCommentRule)
{
    // An empty out list means that the line is dropped altogether, while an empty string in it
    // means that a blank line is kept. A comment in these cases is two slashes followed by a
    // blank, which spares the addresses. The first "/$" stands for two slashes: "/$/$" becomes
    // "//" and the untouched rest "/$".
    struct Case {
        QString in;
        QStringList out;
    };
    const Case cases[] = {
        {"see http://example.org/x // a comment", {"see http://example.org/x"}},
        {"// only a comment", {}},
        {"   // indented comment", {}},
        {"", {""}},
        {"   ", {""}},
        {"/$/$", {"///$"}},
        {"path /$share", {"path //share"}},
        {"//www.example.org", {"//www.example.org"}},
        {"http://www.example.org // note", {"http://www.example.org"}},
        {"text // note // more", {"text"}},
        {"text   ", {"text"}},
        {"text\t \t", {"text"}},
        {"either/or  ", {"either/or"}},
        {"a / b // note", {"a / b"}},
    };
    for (const Case &c : cases) {
        // Each case is run on a list of its own, because StripComments may remove the line and
        // change the list's length.
        QStringList lines = {c.in};
        StripComments(lines);
        EXPECT_EQ(lines, c.out) << c.in.toStdString();
    }
}

TEST_F(MsgsLoad, MissingFileGivesResult1AndSaysSo)
{
    EXPECT_EQ(LoadMessages(dir + "Messages.Xyz", false), lmFileNotFound);
    ASSERT_FALSE(Shown().isEmpty());
    // The last dialog is examined, so other reports may come before this one.
    EXPECT_EQ(Shown().last(), "C-Message file not found: " + dir + "Messages.Xyz");
    EXPECT_FALSE(MessagesLoaded());
}

TEST_F(MsgsLoad, WellFormedFileLoads)
{
    EXPECT_EQ(LoadMessages(Write(MsgsTest::MessageFileLines()), false), lmLoaded);
    EXPECT_TRUE(MessagesLoaded());
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(GetMessageClass(ErrorReadOnlyFile), TMessageClass::Error);
    EXPECT_EQ(GetMessageClass(ZEnd), TMessageClass::ZEnd);
    // The one category is the number at the start of the default body "001 Bibles".
    EXPECT_EQ(LibraryCategories(), QList<int32_t>{1});
}

TEST_F(MsgsLoad, HeaderWithAWrongCapitalFailsWithTheSecondHeaderError)
{
    QStringList lines = MsgsTest::MessageFileLines();
    // The position is asserted because indexOf gives -1 for a missing name, which would not be a
    // usable index.
    const int at = lines.indexOf("_ErrorReadonlyFile");
    ASSERT_GE(at, 0);
    lines[at] = "_ErrorReadOnlyFile";
    EXPECT_EQ(LoadMessages(Write(lines), false), lmHeaderError);
    ASSERT_FALSE(Shown().isEmpty());
    // Headers are compared with case, in message order. The report gives the expected header, then
    // the one found, then the last message that still matched.
    EXPECT_EQ(Shown().first(), "H-Message File Header Corrupt (b) - _ErrorReadonlyFile "
                                            "_ErrorReadOnlyFile. Last match:ErrorReserved148");
    // The lines are kept for inspection.
    EXPECT_TRUE(QFile::exists(dir + "Messages.Raw"));
    EXPECT_TRUE(QFile::exists(dir + "Messages.CRC"));
}

TEST_F(MsgsLoad, DiagnosticCopiesHoldEveryLineAsLoaded)
{
    QStringList lines = MsgsTest::MessageFileLines({{ErrorDeleteFile, {"The file could not be deleted.", "/*"}}});
    // A wrong header is put in to make the load fail, since the copies are kept for a load that
    // went wrong.
    lines[lines.indexOf("_ErrorReadonlyFile")] = "_ErrorReadOnlyFile";
    QStringList file = lines;
    // Only the written file has the comment; lines stays without it and so serves as the expected
    // content of the copies.
    file.insert(1, "// the load drops this comment");
    EXPECT_EQ(LoadMessages(Write(file), false), lmHeaderError);
    const auto read = [&](const QString &name) {
        QFile f(dir + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    };
    const QStringList raw = read("Messages.Raw");
    // Every line in order, then the check line and the last line break.
    ASSERT_EQ(raw.size(), lines.size() + 2);
    EXPECT_EQ(raw.mid(0, lines.size()), lines);
    EXPECT_TRUE(raw.at(lines.size()).startsWith("_ZEnd "));
    EXPECT_EQ(read("Messages.CRC"), raw);
}

TEST_F(MsgsLoad, MissingHeadersFailWithTheFirstHeaderError)
{
    QStringList lines = MsgsTest::MessageFileLines();
    // The list now ends just before a header, so the check line that Write appends is met where
    // that header is expected.
    lines = lines.mid(0, lines.indexOf("_WarningUndefinedModules"));
    EXPECT_EQ(LoadMessages(Write(lines), false), lmHeaderError);
    ASSERT_FALSE(Shown().isEmpty());
    // The check line stands where message 365 belongs; like every line it
    // is shown after the extended-ANSI conversion.
    QStringList withCheck = lines;
    // The check line is computed again on a copy, so that the expected text need not hold a fixed
    // check value.
    MsgVerifyCrc(withCheck);
    EXPECT_EQ(Shown().first(), "H-Message File Header Corrupt (b) - _WarningUndefinedModules " +
                                   UniCode::ExtendedAnsiToUnicode(withCheck.last()) +
                                   ". Last match:WarningScreenResolution");
}

TEST_F(MsgsLoad, HeaderWithoutClassIsReportedAndFails)
{
    QStringList lines = MsgsTest::MessageFileLines();
    // The name has no known class prefix. The class lookup reports this first, and the header
    // check then reports the mismatch, so two dialogs are expected in this order.
    lines[lines.indexOf("_HintBasicEditor")] = "_Unknown";
    EXPECT_EQ(LoadMessages(Write(lines), false), lmHeaderError);
    ASSERT_GE(Shown().size(), 2);
    EXPECT_EQ(Shown().at(0).section("\r\n", 0, 0),
              "Msgs:GetMessageClassFromHeader - ***Internal Error. No message class for <_Unknown> Message file "
              "likely corrupted during installation.");
    EXPECT_EQ(Shown().at(1), "G-Message File Header Corrupt (a) - _HintBasicEditor _Unknown");
}

TEST_F(MsgsLoad, A369thHeaderGivesResult3)
{
    // A body line that begins with a low line is taken for a header, so the file seems to hold one
    // header more than there are messages.
    QStringList lines = MsgsTest::MessageFileLines({{HintBasicEditor, {"_a text line that starts with a low line"}}});
    EXPECT_EQ(LoadMessages(Write(lines), true), lmHeaderError);
}

TEST_F(MsgsLoad, RevisionsLaterThanOursGiveResult4)
{
    struct Case {
        QString revision;
        uint8_t result;
    };
    // The results agree with a comparison as text against "6.90": "6.9" and an empty revision sort
    // before it and load, while "6.90a" sorts after it and is refused.
    const Case cases[] = {{"6.90", lmLoaded}, {"6.9", lmLoaded}, {"6.85", lmLoaded}, {"", lmLoaded},
                          {"6.91", lmLaterRevision}, {"7.00", lmLaterRevision}, {"6.90a", lmLaterRevision}};
    for (const Case &c : cases) {
        const QString file = Write(MsgsTest::MessageFileLines({{Control, {"Control", c.revision}}}));
        // The load is quiet, so the result alone tells whether a revision was refused.
        EXPECT_EQ(LoadMessages(file, true), c.result) << c.revision.toStdString();
    }
}

TEST_F(MsgsLoad, CheckMismatchIsReportedButUsedOutsideDeveloperMode)
{
    QStringList lines = MsgsTest::MessageFileLines();
    lines.append("_ZEnd ?????");
    // Write must leave the wrong check line alone here; by default it would replace it with the
    // right one.
    EXPECT_EQ(LoadMessages(Write(lines, false), false), lmLoaded);
    EXPECT_TRUE(MessagesLoaded());
    EXPECT_TRUE(Shown().contains("E-Message file CRC corrupt: " + dir + "Messages.Tst"));
}

TEST_F(MsgsLoad, FileWithoutCheckLineGetsOneAndIsStillUsed)
{
    EXPECT_EQ(LoadMessages(Write(MsgsTest::MessageFileLines(), false), false), lmLoaded);
    EXPECT_TRUE(Shown().contains("E-Message file CRC corrupt: " + dir + "Messages.Tst"));
    // The missing line was added to the loaded lines, so the closing message exists although the
    // file on disk did not have it.
    EXPECT_EQ(GetMessageClass(ZEnd), TMessageClass::ZEnd);
}

TEST_F(MsgsLoad, DeveloperModeCheckRefusalAndRepair)
{
    // The environment puts this flag back when it is destroyed.
    KyvTypes::DeveloperMarkerFlg = true;
    QStringList lines = MsgsTest::MessageFileLines();
    lines.append("_ZEnd ?????");
    // In developer mode a file in another language with a wrong check is refused, where a user's
    // program would load it after a report.
    EXPECT_EQ(LoadMessages(Write(lines, false, "Messages.Fra"), true), lmCheckMismatch);

    const QString english = Write(lines, false, "Messages.Eng");
    // The English file is corrected on disk instead. The notice about it appears although the load
    // is a quiet one.
    EXPECT_EQ(LoadMessages(english, true), lmLoaded);
    EXPECT_TRUE(Shown().contains("English Message file CRC Updated <" + english + ">"));
    // The record is emptied so that the last check sees just the second load, which finds the
    // corrected line in the file.
    env->ClearShown();
    EXPECT_EQ(LoadMessages(english, false), lmLoaded);
    EXPECT_FALSE(Shown().contains("E-Message file CRC corrupt: " + english));
}

TEST_F(MsgsLoad, LibraryCategoriesMustAgree)
{
    // Category 5 is listed but the second message does not name it, and 7 is named there without
    // being listed. Both directions are checked, and either fault is reported even in a quiet
    // load.
    const QString file = Write(MsgsTest::MessageFileLines({
        {ControlLibraryCategories, {"001 Bibles", "005 Dictionaries", "/*"}},
        {ControlSystemLibraryByContent, {"001 7 text", "/*"}},
    }));
    EXPECT_EQ(LoadMessages(file, true), lmHeaderError);
    EXPECT_TRUE(Shown().join('|').contains("Invalid Library Category: 7"));
    EXPECT_TRUE(Shown().join('|').contains("Missing Library Category: 5"));
    // The result is the category's position counted from zero: 5 is the second entry and gives 1.
    // An unknown category gives -1. The list can still be asked after the failed load.
    EXPECT_EQ(IsValidCategory(5), 1);
    EXPECT_EQ(IsValidCategory(7), -1);
}

TEST_F(MsgsLoad, QuietLoadShowsNothingAndKeepsNoLines)
{
    QStringList lines = MsgsTest::MessageFileLines();
    lines[lines.indexOf("_ErrorReadonlyFile")] = "_ErrorReadOnlyFile";
    // The same wrong header as in the loud test, but with the quiet argument: the result code is
    // then the sole sign of the failure.
    EXPECT_EQ(LoadMessages(Write(lines), true), lmHeaderError);
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_FALSE(MessagesLoaded());
    EXPECT_FALSE(QFile::exists(dir + "Messages.Raw"));
}

TEST_F(MsgsLoad, HotKeysAreCollected)
{
    // The collected keys are kept from one load to the next, so letters of an earlier file would
    // show up in the comparison.
    ValidHotKeys().clear();
    // The last line ends with "&" and no character follows it, so it adds no key.
    const QString file = Write(MsgsTest::MessageFileLines({{FormAboutBox, {"&about", "A&&B&&&c", "last&"}}}));
    EXPECT_EQ(LoadMessages(file, true), lmLoaded);
    // "&a" gives A; "&&B" gives B for its second "&"; "&&&c" gives C.
    EXPECT_EQ(ValidHotKeys(), QStringLiteral("ABC"));
}

TEST_F(MsgsLoad, ShippedEnglishFileLoadsWithoutError)
{
    const QString file = MsgsTest::ShippedMessageFile();
    ASSERT_TRUE(QFile::exists(file));
    TStringList raw;
    ASSERT_TRUE(StrngLst::LoadFromFileRaw(raw, file));
    // The file's own check line is tested on the unprocessed lines first, with the right line
    // printed on failure. The load would merely report a mismatch and still return lmLoaded.
    EXPECT_TRUE(MsgVerifyCrc(raw)) << "expected check line: " << raw[raw.Count() - 1].toStdString();
    EXPECT_EQ(LoadMessages(file, false), lmLoaded);
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    // The loop includes MessageCount itself. Comparing the loaded class with the one derived from
    // the name would reveal a message out of its place.
    for (int id = 1; id <= MessageCount; ++id)
        EXPECT_EQ(GetMessageClass(id), MessageClassOfName(id)) << MessageName(id).toStdString();
}

// Messages are shown as plain text: no markup code of module text may reach
// the screen, and the typewriter "<<" and ">>" still become guillemets.
TEST_F(MsgsLoad, ShippedMessagesHoldNoMarkupCodesAfterLoading)
{
    ASSERT_EQ(LoadMessages(MsgsTest::ShippedMessageFile(), false), lmLoaded);
    // The lines are read straight from the loaded file's state, which is filled in only once a
    // load has succeeded, hence the ASSERT before it.
    const TStringList &lines = *Internal::File().Lines;
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_FALSE(lines[i].contains("\\!")) << "line " << i << ": " << lines[i].toStdString();
    // The first read places the cursor on the message and the two following reads step through its
    // next lines, so their order must not change.
    EXPECT_EQ(GetMessage(ControlShowFormOptions), "Show Options");
    EXPECT_EQ(GetMessage(mgNextMessage), QString::fromUtf8("&Advanced \u00BB"));
    EXPECT_EQ(GetMessage(mgNextMessage), QString::fromUtf8("\u00AB &Basic"));
    ClearExcessMessageLines();
}

// The texts as the finished program shows them: questions name the buttons
// the dialog shows (OK and No) or ask something, a status says more than its
// caption, no placeholder or invented address is left.
TEST_F(MsgsLoad, ShippedTextsAreTheFinishedProgramsTexts)
{
    ASSERT_EQ(LoadMessages(MsgsTest::ShippedMessageFile(), false), lmLoaded);
    for (int id = 1; id <= MessageCount; ++id) {
        const QString name = MessageName(id);
        SCOPED_TRACE(name.toStdString());
        // GetMessage places the cursor, and GetMessageText then reads what follows the first line,
        // so it must come second.
        const QString first = GetMessage(id);
        if (GetMessageClass(id) == TMessageClass::Query) {
            QString text = first + " " + GetMessageText();
            // The query routine makes the same exchange before it shows this question, so the text
            // is tested as the user sees it.
            if (id == QueryResetProgram)
                text.replace(" Yes ", " OK ");
            EXPECT_FALSE(text.contains("Yes")) << text.toStdString();
            EXPECT_TRUE(text.contains('?') || text.contains("press OK", Qt::CaseInsensitive)) << text.toStdString();
            // Refuses answer hints in brackets such as "(Y/N)", which would not match the buttons
            // of the box.
            EXPECT_FALSE(text.contains(QRegularExpression("\\(\\w+/\\w+\\)"))) << text.toStdString();
        } else if (GetMessageClass(id) == TMessageClass::Status) {
            const QString text = GetMessageText();
            EXPECT_NE(text, first);
            EXPECT_FALSE(text.isEmpty());
        }
        // Messages of other classes have been read only as far as their first line, so the cursor
        // is cleared before the next one.
        ClearExcessMessageLines();
    }
    const TStringList &lines = *Internal::File().Lines;
    for (int i = 0; i < lines.Count(); ++i)
        EXPECT_FALSE(lines[i].contains("example.org")) << lines[i].toStdString();
    // Addresses the program does not have are empty.
    EXPECT_EQ(GetMessage(ControlCheckForProgramUpdates), "");
    EXPECT_EQ(GetMessage(ControlErrorReportWebsite), "");
    // "*" marks the tool slots listed for developers only (16 and 18) and the
    // reserved slot 17; every other tool has a name.
    GetMessage(ControlToolNames);
    // The read before the loop took the message's first line, so slot 0 is the line after it. Each
    // pass must read exactly one line to keep slot and line together.
    for (int slot = 0; slot <= 18; ++slot)
        EXPECT_EQ(GetMessage(mgNextMessage) == "*", slot >= 16) << "tool " << slot;
    ClearExcessMessageLines();
}

TEST_F(MsgsLoad, ShippedFileGivesDialogCaptionsAndEveryMenuCaption)
{
    // The form has to exist before the load, because loading fills in its button and dialog
    // captions.
    MsgsTest::TTestMainForm mainForm;
    ASSERT_EQ(LoadMessages(MsgsTest::ShippedMessageFile(), false), lmLoaded);
    EXPECT_EQ(mainForm.CmdOKCaption, "&OK");
    EXPECT_EQ(mainForm.CmdCancelCaption, "&Cancel");
    EXPECT_EQ(mainForm.MsgDlgConfirm, "Confirm");
    EXPECT_EQ(mainForm.MsgDlgWarning, "Warning");

    // The main window's caption message holds the window title, then one
    // entry for each of the 117 commands.
    EXPECT_EQ(GetMessage(FormValdruneParentForm), "Valdrune");
    QStringList entries;
    // The reads count on the cursor staying on this message. An empty entry would mean that the
    // message has fewer lines than there are commands.
    for (int id = 1; id <= 117; ++id)
        entries.append(GetMessage(mgNextMessage));
    EXPECT_FALSE(entries.contains(QString()));
    EXPECT_EQ(entries.first(), "&File");
    EXPECT_EQ(entries.last(), "&About Valdrune $ About");

    QStringList captions;
    GetMessageList(ControlInitialization, captions);
    EXPECT_EQ(captions.size(), 22);
    EXPECT_EQ(LibraryCategories().size(), 13);
}

namespace {

// The lines of a message read one by one up to its first empty line.
QStringList LinesOf(int id)
{
    QStringList lines;
    for (QString line = GetMessage(id); !line.isEmpty(); line = GetMessage(mgNextMessage))
        lines.append(line);
    ClearExcessMessageLines();
    return lines;
}

} // namespace

// Other parts of the program read these messages line by line at fixed
// positions; the shipped file must hold every line they count on.
TEST_F(MsgsLoad, ShippedFileHasTheLinesReadByPosition)
{
    ASSERT_EQ(LoadMessages(MsgsTest::ShippedMessageFile(), false), lmLoaded);
    // The counts are exact, so a line added to one of these messages in the shipped file needs a
    // change here and in the code that reads it by position. ControlTextStyles, for example, has
    // 11 names and the closing mark, which makes 12.
    struct Case {
        int id;
        int lines; // including a closing "/*"
    };
    // The main window's caption message: its title, then one line a command
    // (ids 1..miHypertext - 1).
    const Case cases[] = {
        {ControlCmdButtons, 13},          {ControlDaysOfWeek, 8},           {ControlDesktops, 9},
        {ControlFontObjects, 9},          {ControlGreekParsingCodes, 84},   {ControlInitialization, 23},
        {ControlMonthsOfYear, 13},        {ControlPrimaryVersionDirectories, 10},
        {ControlPrinterMessages, 5},      {ControlProtocolErrorMessages, 10}, {ControlTextStyles, 12},
        {ControlToolNames, 20},           {ControlUserMaterialTypes, 17},   {FormBasicEditor, 16},
        {FormValdruneParentForm, miHypertext}, {FormVersionLanguageSelection, 12}, {HintBasicEditor, 20},
        {HintDisplayFonts, 7},            {HintWindowToolBar, 21},          {PopMenuBasicEditor, 9},
        {PopMenuForChildWindow, 44},      {PopMenuImages, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinesOf(c.id).size(), c.lines) << MessageName(c.id).toStdString();
}

TEST_F(MsgsLoad, ShippedTextStylesFollowTheOrderOfTheStyleCodes)
{
    ASSERT_EQ(LoadMessages(MsgsTest::ShippedMessageFile(), false), lmLoaded);
    QStringList styles;
    GetMessageList(ControlTextStyles, styles);
    // The whole list is compared in order, because a style's position stands for its code;
    // swapping two names would label the wrong style.
    EXPECT_EQ(styles, (QStringList{"Bold", "Bold Large", "Bold Small", "Bold Underlined", "Italics", "Large", "Small",
                                   "Underline", "Greek", "Hebrew", "Latin"}));
    QStringList days;
    GetMessageList(ControlDaysOfWeek, days);
    // Entry 0 comes before the days, so Sunday has index 1 and Saturday 7. The size is asserted
    // first because at(7) needs eight entries.
    ASSERT_GE(days.size(), 8);
    EXPECT_EQ(days.at(1), "Sunday");
    EXPECT_EQ(days.at(7), "Saturday");
}

TEST_F(MsgsLoad, ShippedCalendarListsEndWithTheirMarkAndPairUp)
{
    ASSERT_EQ(LoadMessages(MsgsTest::ShippedMessageFile(), false), lmLoaded);
    const auto listOf = [](int id) {
        QStringList lines;
        GetMessageList(id, lines);
        return lines;
    };
    // Each list ends with its "/*" line, so it ends where its reader stops.
    for (int id : {ControlAstroCities, ControlAstroCitiesLongitudes, ControlAstroCountry, ControlAstroEpochBeginning,
                   ControlAstroEpochName, ControlAstroGreg, ControlAstroSolarEclipseZone}) {
        // The lines are read singly here because GetMessageList would leave out the mark that is
        // being looked for.
        const QStringList lines = LinesOf(id);
        ASSERT_FALSE(lines.isEmpty()) << MessageName(id).toStdString();
        EXPECT_EQ(lines.last(), "/*") << MessageName(id).toStdString();
    }
    // The lists are read in pairs, entry by entry.
    EXPECT_EQ(listOf(ControlAstroCountry).size(), listOf(ControlAstroGreg).size());
    EXPECT_EQ(listOf(ControlAstroEpochName).size(), listOf(ControlAstroEpochBeginning).size());
    EXPECT_EQ(listOf(ControlAstroCities).size(), listOf(ControlAstroCitiesLongitudes).size());
    EXPECT_EQ(listOf(ControlAstroSolarEclipseZone).size(), 5);
}

TEST_F(MsgsLoad, FileWithAByteOrderMarkIsReadAsUtf8)
{
    QStringList lines = MsgsTest::MessageFileLines({{FormAboutBox, {QString::fromUtf8("Genève café"), "/*"}}});
    // WriteMessageFile writes Latin-1, so the check line and the bytes are made by hand for this
    // file.
    MsgVerifyCrc(lines);
    // These three bytes are the UTF-8 byte order mark, which tells the loader how to decode the
    // rest. The accented letters take two bytes each in the file but count as one character in the
    // check.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    KyvTest::WriteAll(dir + "Messages.Tst", bytes);
    EXPECT_EQ(LoadMessages(dir + "Messages.Tst", false), lmLoaded);
    // The check runs over the decoded characters, so it still matches.
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(GetMessage(FormAboutBox), QString::fromUtf8("Genève café"));
}
