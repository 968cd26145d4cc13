// The notes editor's pop-up commands over a commentary written with the
// engine's own writer beside the compiled King James module: Auto Format and
// its question, Update Old English and the checkpoint that gives it back, the
// verb fixer, the user verse list, the replace lists, the menu's keys, and a
// raw note formatted as a new user would (with a picture to check by eye).
#include "textwin/tests/KjvNoteSetFixture.h"

#include "compiler/BMChkVrs.h"
#include "core/BackupServices.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "notes/AutoFmtHooks.h"
#include "platform/Messages.h"
#include "shell/ShellCommands.h"
#include "engine/DLLNotes.h"
#include "notes/AutoFormatHooks.h"
#include "notes/BasicEdCommands.h"
#include "notes/BasicEdHooks.h"
#include "notes/EditHooks.h"
#include "notes/NotesInstall.h"
#include "notes/SermonFormat.h"
#include "notes/Spell.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/NotesUiInstall.h"
#include "notes/ui/SpellCheck.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include "core/StrngLstFiles.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace BasicEdCommandsTests {

using BasicEd::TBasicEditor;

// Verses are numbered from Genesis 1:1 as 1, so the fifth verse of the first chapter is 5.
constexpr int Genesis1v5 = 5;

// Each test gets a commentary "Gsp" with one note on Genesis 1:5, scratch data folders and known
// editor options. The dialogs, the engine and the writing of sets come from the base fixture.
// Tests open the note with OpenNote, replace its text with SetText and then press keys as a user
// would.
class BasicEdCommandsTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the code below would go on with no engine behind it.
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallServices();
        Notes::InstallUiServices();
        // The whole option record is saved, so a test may change any option in it and TearDown
        // still puts everything back.
        savedOpt = KyvTypes::Opt;
        savedUserData = KyvTypes::UDPath;
        savedSharedData = KyvTypes::SDPath;
        savedList = KyvTypes::UserVerseList;
        KyvTypes::UDPath = KyvTest::ScratchDir(QStringLiteral("commands-user-data")) + QLatin1Char('/');
        // A fresh shared data folder: no spelling dictionary in it.
        KyvTypes::SDPath = KyvTest::ScratchDir(QStringLiteral("commands-shared-data")) + QLatin1Char('/');
        // A fixed font, a fixed size and no wrapping keep the text in the box broken only where a
        // test breaks it. The test that needs wrapping turns it on itself.
        KyvTypes::Opt.EditorFontName = QStringLiteral("DejaVu Sans Mono");
        KyvTypes::Opt.SetEditorFontSize(10);
        KyvTypes::Opt.PreferencesWrapEditorText = false;
        KyvTypes::Opt.EditorAutoMemoryStickSave = false;
        commentary = CreateSet(QStringLiteral("Gsp"), mcNotes);
        // The editor then opens on a note that exists. Tests that want an empty one clear the text
        // themselves.
        Write(NTS, commentary, Genesis1v5, {QStringLiteral("A first note on the first day.")});
    }
    void TearDown() override
    {
        // The editors go first, while the options, paths and hooks they were working with are
        // still in place.
        BasicEd::ResetEditors();
        FlushDeletes();
        // Tests give these hooks lambdas that refer to their own locals. Resetting them here also
        // covers a test that an ASSERT ended early. Hooks missing from this list must be reset by
        // the test that sets them.
        AutoFmt::AutoFormatHooks().AddParagraphNumbers.Reset();
        AutoFmt::AutoFmtHooks.Edit_FormFmt.Reset();
        AutoFmt::AutoFormatHooks().CheckAnalyticalFootnotes.Reset();
        Services::BackupServices.SetDefaultBackupModule.Reset();
        ShellCommands::Handler(miToolsBackup).Reset();
        KyvTypes::Opt = savedOpt;
        KyvTypes::UDPath = savedUserData;
        KyvTypes::SDPath = savedSharedData;
        KyvTypes::UserVerseList = savedList;
        KjvNoteSetFixture::TearDown();
    }

    // The note on Genesis 1:5 of the commentary, or of Set.
    TBasicEditor *OpenNote(TNotePtr Set = -1)
    {
        // With no Set given the default of -1 picks the commentary. The result may be null, so
        // callers assert on it before use.
        auto *editor = static_cast<TBasicEditor *>(BasicEd::BasicEditorFormInit(
            nullptr, NTS, Set < 0 ? commentary : Set, Genesis1v5, QString(), QString(), 0, 0, esForm));
        if (editor)
            editor->MwpBox->setFocus();
        return editor;
    }

    // Replaces the whole text and then places the caret, since setPlainText sends it back to the
    // start. The position counts characters from 0, with each line break as one.
    static void SetText(TBasicEditor *editor, const QString &text, int caret = 0)
    {
        editor->MwpBox->setPlainText(text);
        QTextCursor cursor = editor->MwpBox->textCursor();
        cursor.setPosition(caret);
        editor->MwpBox->setTextCursor(cursor);
    }

    TOpt savedOpt;
    QString savedUserData;
    QString savedSharedData;
    TVerseListArray savedList;
    // Stays -1 until SetUp has created the set. OpenNote reads it whenever it is called without a
    // set.
    TNotePtr commentary = -1;
};

// The text has straight quotes and a reference in an old style, both of which Auto Format would
// change. Unchanged text therefore shows that Cancel came before any work.
TEST_P(BasicEdCommandsTest, CancelAtAutoFormatLeavesTheTextAndTakesNoCheckpoint)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("He said \"come\" (Gen. 1.5)."));
    // Taken before the key press, so the test also shows that a cancelled command adds no undo
    // step.
    const int checkpoints = editor->CheckPointMemo.CheckPointNumber();
    // The answer is queued before the key press, because the question is put and answered while
    // the key is being handled.
    dialogs->Queue(Platform::dbCancel);
    QTest::keyClick(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_EQ(dialogs->Shown().last().Caption, QStringLiteral("Editor"));
    EXPECT_TRUE(dialogs->Shown().last().Text.endsWith(u'?'));
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("He said \"come\" (Gen. 1.5)."));
    EXPECT_EQ(editor->CheckPointMemo.CheckPointNumber(), checkpoints);
}

TEST_P(BasicEdCommandsTest, ARawNotePastedAndAutoFormattedAsANewUserWould)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    editor->resize(640, 260);
    editor->show();
    // The note SetUp wrote is cleared away, so the pasted text is all there is to format.
    SetText(editor, QString());
    QApplication::clipboard()->setText(QStringLiteral(
        "The evening and the morning were the first day (Gen. 1.5). God called the light \"Day\",\n"
        "as ver. 3 tells; compare John 1:5, where the light shineth in darkness.\n"));
    QTest::keyClick(editor->MwpBox, Qt::Key_V, Qt::ControlModifier);
    // Auto Format works from the caret's line on: the user goes to the top first.
    MbCntrl::SetSelStart(editor->MwpBox, 0);
    dialogs->Queue(Platform::dbOK);
    QTest::keyClick(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
    // Formatting may break the lines anywhere, even inside a reference. Joined with blanks, the
    // text can be searched without regard to the breaks.
    const QString text = editor->JoinedLines().join(u' ');
    // The comma moves inside the closing mark as the quotes turn curly. The two references, typed
    // as "Gen. 1.5" and "John 1:5", both take the short book names and the colon.
    EXPECT_TRUE(text.contains(QStringLiteral("\u201CDay,\u201D"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("#Ge 1:5"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("#Joh 1:5"))) << text.toStdString();
    EXPECT_TRUE(editor->IsWorkSpaceChanged());
    // The picture is there for a person to look at. The test checks that it could be saved, not
    // what it shows.
    const QString picture = KyvTest::ScratchDir(QStringLiteral("commands-pictures")) + QStringLiteral("/AutoFormatInTheEditor.png");
    EXPECT_TRUE(editor->grab().save(picture)) << picture.toStdString();
}

// A plain note typed into the editor with wrapping on, as a new user has it:
// it wraps into rows, a reference over two of them, and the caret ends on
// the last. Ctrl+Q then formats the whole paragraph: both references become
// links, the note is not taken for HTML, and the user's clipboard keeps what
// it held.
TEST_P(BasicEdCommandsTest, AutoFormatLinksTheReferencesOfANoteJustTyped)
{
    KyvTypes::Opt.PreferencesWrapEditorText = true;
    // WrapColumn returns a reference to a shared setting. The guard puts the old value back on
    // every way out of the test, a failed ASSERT included.
    const int savedWrap = BasicEd::WrapColumn();
    const auto restore = qScopeGuard([savedWrap] { BasicEd::WrapColumn() = savedWrap; });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // The note has 62 characters, so 40 columns force a second row. "Joh" ends at column 38, which
    // leaves no room for "10:11." and splits that reference over two rows.
    BasicEd::WrapColumn() = 40;
    const QString note = QStringLiteral("The good shepherd, see Ps 23:1 and Joh 10:11. Grace and truth.");
    SetText(editor, QString());
    // Typed key by key, not set as a whole, because the wrapping under test happens while typing.
    QTest::keyClicks(editor->MwpBox, note);
    ASSERT_GT(editor->MwpBox->document()->blockCount(), 1) << "the note wraps as it is typed";
    // A known text on the clipboard, to show at the end that formatting did not use the clipboard
    // and leave its own text there.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    dialogs->Queue(Platform::dbOK);
    QTest::keyClick(editor->MwpBox, Qt::Key_Q, Qt::ControlModifier);
    const QString text = editor->JoinedLines().join(u' ');
    // In the note's text a link is two backslashes, "#", the reference and two more backslashes.
    // The closing pair is part of the search, so a link cut short would fail.
    for (const char *reference : {"Ps 23:1", "Joh 10:11"})
        EXPECT_TRUE(text.contains(QStringLiteral("\\\\#") + QLatin1String(reference) + QStringLiteral("\\\\")))
            << reference << ": " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Grace and truth."))) << text.toStdString();
    for (const auto &shown : dialogs->Shown())
        EXPECT_FALSE(shown.Text.contains(QStringLiteral("HTML"))) << shown.Text.toStdString();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
}

// Ctrl+E runs on the editor's own set, with
// no module selected in the catalogue (as after start-up): the set's own skip
// list is read from its control folder and the command is offered once until
// an undo of its checkpoint.
TEST_P(BasicEdCommandsTest, UpdateOldEnglishRunsOnTheEditorsOwnSet)
{
    QStringList errors;
    // The word table is shared by the whole process. It is loaded from the source tree here and
    // emptied at the end, so that no other test finds it filled.
    SermonFormat::SetOldEnglishTable(
        SermonFormat::LoadOldEnglishTable(KyvTest::SourceDir() + QStringLiteral("/data/OldEnglish.Tbl"), &errors));
    ASSERT_TRUE(errors.isEmpty());
    // Puts "unto" on the set's own skip list. It must stay in the result while "saith" and "thee"
    // beside it are changed.
    ASSERT_TRUE(KyvTest::WriteAll(noteSetData_ + QStringLiteral("Gsp00/SkipList.Txt"), QByteArray("unto\r\n")));
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("He saith unto them, I come unto thee."));
    // Leaves no module selected, so the command has to find the skip list through the editor's own
    // set.
    BibleFil::BibleCtl->EndAccess();
    ASSERT_TRUE(editor->PopupUpdateOldEnglish->isEnabled());
    dialogs->Queue(Platform::dbOK);
    QTest::keyClick(editor->MwpBox, Qt::Key_E, Qt::ControlModifier);
    // Every replaced word carries a star for the user to look over: "saith" becomes "says*" and
    // "thee" becomes "you*".
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("He says* unto them, I come unto you*."));
    EXPECT_FALSE(editor->PopupUpdateOldEnglish->isEnabled());
    // The count of dialogs is kept and compared after the second key press. A shortcut that still
    // reached the disabled command would add a question.
    const int asked = int(dialogs->Shown().size());
    QTest::keyClick(editor->MwpBox, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(int(dialogs->Shown().size()), asked) << "a disabled item asks nothing";

    // Undoing the checkpoint brings back both the old words and the command itself, which can then
    // be run again.
    editor->TBCheckpointUndoClick(editor->ToolButtons[BasicEd::tbCheckpointUndo]);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("He saith unto them, I come unto thee."));
    EXPECT_TRUE(editor->PopupUpdateOldEnglish->isEnabled());
    SermonFormat::SetOldEnglishTable({});
}

// Greek and Hebrew held as codes are no English: Ctrl+E modernises the words
// around them and leaves every code run as it was, and the save writes them so.
// The tool bar reads as what each button does: a theme icon or a caption of
// its own (no two alike), a tool tip, and a name for screen readers.
TEST_P(BasicEdCommandsTest, EveryToolButtonCanBeToldApart)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QStringList captions, names;
    for (QToolButton *button : editor->ToolButtons) {
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        names << button->accessibleName();
        // Pictures can't be compared here, so a button with an icon is entered under its
        // accessible name and one without under its caption.
        captions << (button->icon().isNull() ? button->text().trimmed() : QStringLiteral("icon ") + button->accessibleName());
    }
    // A set drops duplicates, so its size equals the list's only when no two entries are alike.
    // The list is printed on failure to show which ones clash.
    EXPECT_EQ(QSet<QString>(captions.begin(), captions.end()).size(), captions.size()) << captions.join(u' ').toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << names.join(u'|').toStdString();
}

// The pairs of "\\~" and "\\^" enclose the code runs. Between and after them "cometh" and "thou"
// are changed, while the letters inside the codes must come through untouched, apostrophe
// included.
TEST_P(BasicEdCommandsTest, UpdateOldEnglishLeavesGreekAndHebrewCodesAlone)
{
    QStringList errors;
    SermonFormat::SetOldEnglishTable(
        SermonFormat::LoadOldEnglishTable(KyvTest::SourceDir() + QStringLiteral("/data/OldEnglish.Tbl"), &errors));
    ASSERT_TRUE(errors.isEmpty());
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("The word \\~lo/gov\\~ cometh; thou \\^rb'd\\^ art."));
    BibleFil::BibleCtl->EndAccess();
    dialogs->Queue(Platform::dbOK);
    QTest::keyClick(editor->MwpBox, Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("The word \\~lo/gov\\~ comes*; you* \\^rb'd\\^ art."));
    SermonFormat::SetOldEnglishTable({});
}

// A command that fails on a range error is reported by name; the text and
// the program stay as they were.
TEST_P(BasicEdCommandsTest, ACommandThatThrowsIsReportedAndLeavesTheText)
{
    // The hook adds a line before it throws. If the command worked straight on the editor's text,
    // "half done" would be left in the note, so this shows that a failed command's partial work is
    // dropped.
    AutoFmt::AutoFormatHooks().AddParagraphNumbers.Set([](QStringList &Lines, int) {
        Lines.append(QStringLiteral("half done"));
        throw ERangeError(QStringLiteral("Range check error: BibleCtl.ModuleDBCode ModuleHandle: -1"));
    });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // The caret is put at 3, away from the start, so that a caret reset to 0 by the failed command
    // would show.
    SetText(editor, QStringLiteral("He saith unto them."), 3);
    QTest::keyClick(editor->MwpBox, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("He saith unto them."));
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 3);
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    const QString shown = dialogs->Shown().last().Text;
    // The message opens with the command's name and then carries the exception's own text, so the
    // user can tell what failed and why.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Number Paragraphs: "))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("ModuleHandle: -1"))) << shown.toStdString();
}

// Each row turns an old "verb not" into the form with "did" or "does". The verb goes back to its
// plain form, "knew" to "know" and "loveth" to "love", and a capital at the start of the phrase
// moves to the new first word.
TEST(BasicEdVerbs, FixXNotVerbsTable)
{
    const struct {
        const char *Row;
        const char *Fixed;
    } cases[] = {
        {"and they knew not the time", "and they did not know the time"},
        {"he that loveth not abideth", "he that does not love abideth"},
        {"he said not so", "he did not say so"},
        {"Knew not the way", "Did not know the way"},
        {"he had not gone", "he did not have gone"},
    };
    for (const auto &c : cases) {
        QStringList lines = {QString::fromUtf8(c.Row)};
        // One past the start of the first "not". In "and they knew not the time" the word begins
        // at 14, so end is 15, which lies inside it.
        const int end = int(lines[0].indexOf(QLatin1String("not"))) + 1;
        ASSERT_TRUE(BasicEd::FixNotVerbs(lines, 0, 1, 0, end)) << c.Row;
        EXPECT_EQ(lines[0], QString::fromUtf8(c.Fixed)) << c.Row;
    }
    // There is no verb before a "not" here, so the answer is false, which tells the caller that
    // nothing was replaced.
    QStringList none = {QStringLiteral("nothing to fix")};
    EXPECT_FALSE(BasicEd::FixNotVerbs(none, 0, 1, 0, 3));
}

TEST(BasicEdVerbs, ShowHexGivesTheFirst31Characters)
{
    // The text is shown between angle brackets, followed by each character's code as four hex
    // digits: "A" is 0041 and the Greek alpha 03B1.
    EXPECT_EQ(BasicEd::ShowHexText(QStringLiteral("A\u03B1")), QStringLiteral("<A\u03B1> = 0041 03B1"));
    // Forty characters go in and 31 codes come out. Counting with the leading blank finds each
    // code once.
    EXPECT_EQ(BasicEd::ShowHexText(QString(40, u'x')).count(QLatin1String(" 0078")), 31);
}

TEST_P(BasicEdCommandsTest, AddToUserVerseListWithShiftReplacesTheList)
{
    // The first element is the number of verses that follow, so this list holds two, 100 and 200.
    KyvTypes::UserVerseList = {2, 100, 200};
    // Without Shift the two links are added at the end: the count goes from 2 to 4 and verses 1
    // and 3 follow the old ones. The return value is the number added, not the length of the list.
    EXPECT_EQ(BasicEd::AddToUserVerseList(QStringLiteral("see \\\\#Gen 1:1\\\\ and \\\\#Gen 1:3\\\\"), false), 2);
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{4, 100, 200, 1, 3}));
    // With Shift the old verses are dropped first, which leaves a count of 1 and verse 2.
    EXPECT_EQ(BasicEd::AddToUserVerseList(QStringLiteral("\\\\#Gen 1:2\\\\"), true), 1);
    EXPECT_EQ(KyvTypes::UserVerseList, (TVerseListArray{1, 2}));
}

TEST_P(BasicEdCommandsTest, AReplaceListItemAppendsItsLineAndOpensTheList)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("The Pentateuch opens the Bible."));
    // Position 6 is inside "Pentateuch", which begins at 4. The command must take the whole word
    // around the position, not the part from there on.
    editor->PopupSelStart = 6;
    const QString list = BMChkVrs::GetFileNameForList(NTS, commentary, QStringLiteral("Replace.Lst"));
    // A list left from an earlier run would already hold lines, and the check for exactly one line
    // would fail.
    QFile::remove(list);
    // The item is hidden by default, so the test shows it before triggering it.
    editor->PopupAutoFormatReplaceWord->setVisible(true);
    editor->PopupAutoFormatReplaceWord->trigger();
    TStringList lines;
    ASSERT_TRUE(StrngLst::LoadFromFile(lines, list)) << list.toStdString();
    // The word is entered twice, as the word to find and as its replacement. The user then edits
    // the second one in the list that opens.
    EXPECT_EQ(lines.ToQStringList(), QStringList{QStringLiteral("Pentateuch Pentateuch")});
    TBasicEditor *opened = BasicEd::CurrentEditor();
    ASSERT_NE(opened, nullptr);
    // The list opens in an editor of its own, which becomes the current one, and the note's editor
    // stays as it was.
    EXPECT_NE(opened, editor);
    EXPECT_EQ(opened->MwpBox->toPlainText(), QStringLiteral("Pentateuch Pentateuch"));
}

TEST_P(BasicEdCommandsTest, TheMenuHoldsTheCommandsWithTheirKeys)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->PopupMenu, nullptr);
    // The visibility of the items is worked out when the menu pops up, so this call has to come
    // before the checks below.
    editor->PopupMenuPopup();
    const struct {
        QAction *Action;
        const char *Keys;
    } items[] = {
        {editor->PopupFormat, "Ctrl+T"},          {editor->PopupAutoFormat, "Ctrl+Q"},
        {editor->PopupCheck, "Ctrl+K"},           {editor->PopupSpellCheck, "Ctrl+L"},
        {editor->PopupNumberParagraphs, "Ctrl+N"}, {editor->PopupUpdateOldEnglish, "Ctrl+E"},
        {editor->PopupFormatAllParagraphs, "Ctrl+P"}, {editor->PopupBackup, "Ctrl+B"},
        {editor->PopupWrapEditorText, "Ctrl+W"},
    };
    for (const auto &item : items) {
        EXPECT_EQ(item.Action->shortcut().toString(), QString::fromLatin1(item.Keys)) << item.Keys;
        EXPECT_TRUE(item.Action->isVisible()) << item.Keys;
    }
    EXPECT_TRUE(editor->PopupSaveAs->isVisible());
    // Hidden here, unlike the commands in the table, since it isn't offered on every opening of
    // the menu.
    EXPECT_FALSE(editor->PopupAutoFormatReplaceWord->isVisible());

    // Ctrl+K checks the text: an unpaired bold code is found and selected.
    SetText(editor, QStringLiteral("An \\\\open bold code."));
    // Only the rise of the count matters. It shows that the key ran the check itself, apart from
    // what the check found.
    const int runs = editor->CheckCount;
    QTest::keyClick(editor->MwpBox, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(editor->CheckCount, runs + 1);
    EXPECT_TRUE(editor->CheckFailed);
}

// The caret is in the second paragraph. Its two lines become one, while the first paragraph keeps
// its break, though it would fit on one line as well.
TEST_P(BasicEdCommandsTest, FormatReflowsTheCaretsParagraphOnly)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("a first\nparagraph\n\na second\nparagraph"));
    MbCntrl::SetSelStart(editor->MwpBox, MbCntrl::MapColumnRow2SelStart(MbCntrl::MemoLines(editor->MwpBox), 2, 4));
    QTest::keyClick(editor->MwpBox, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("a first\nparagraph\n\na second paragraph"));
}

TEST_P(BasicEdCommandsTest, AFormatterThatFailsLeavesTheTextAndIsReported)
{
    AutoFmt::AutoFmtHooks.Edit_FormFmt.Set(
        [](TWorkSpace &, TStringList &, int, NoteParagraph::TTextType, TNotePtr, bool, bool) {
            throw std::runtime_error("formatter fault");
        });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("one\ntwo\n\nthree"));
    // Other dialogs may have been shown already, so the test looks for a rise over this count.
    const int shown = int(dialogs->Shown().size());
    QTest::keyClick(editor->MwpBox, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("one\ntwo\n\nthree"));
    ASSERT_GT(int(dialogs->Shown().size()), shown);
    EXPECT_TRUE(dialogs->Shown().last().Text.contains(QLatin1String("formatter fault")))
        << dialogs->Shown().last().Text.toStdString();
    // Ctrl+P went over the whole note, and Ctrl+T takes just the caret's paragraph. Both must
    // leave the text alone when the formatter fails.
    QTest::keyClick(editor->MwpBox, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("one\ntwo\n\nthree"));
}

// A clean Check leaves the caret where the user had it: what is typed next
// lands there, also at the very end of the note.
TEST_P(BasicEdCommandsTest, ACleanCheckLeavesTheCaretWhereItWas)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QString text = QStringLiteral("Grace be with you all.\nAmen.");
    // Covers the start, a place within the first line and the very end, position 28. At 9 the "X"
    // typed later must give "Grace be Xwith you all."
    for (const int at : {0, 9, int(text.size())}) {
        SetText(editor, text);
        QTextCursor cursor = editor->MwpBox->textCursor();
        cursor.setPosition(at);
        editor->MwpBox->setTextCursor(cursor);
        QTest::keyClick(editor->MwpBox, Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(editor->CheckFailed) << at;
        EXPECT_EQ(editor->MwpBox->textCursor().position(), at);
        // Typing is the real proof: the reported position could be right while a selection left by
        // the check swallowed the next key.
        QTest::keyClicks(editor->MwpBox, QStringLiteral("X"));
        EXPECT_EQ(editor->MwpBox->toPlainText(), QString(text).insert(at, u'X')) << at;
    }
}

TEST_P(BasicEdCommandsTest, TheCheckMessageRunsTheCheck)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("A sound note."));
    const int runs = editor->CheckCount;
    // The message is handled before the call returns, so the count can be read straight after it.
    Platform::SendWindowMessage(editor, WinSys::CM_BasicEditorCheck, 0, 0);
    EXPECT_EQ(editor->CheckCount, runs + 1);
    EXPECT_FALSE(editor->CheckFailed);
}

TEST_P(BasicEdCommandsTest, BackupPreselectsTheModuleAndRunsTheMainWindowsBackup)
{
    QStringList calls;
    Services::BackupServices.SetDefaultBackupModule.Set(
        [&](const QString &Name, bool) { calls << QStringLiteral("module ") + Name; });
    ShellCommands::Handler(miToolsBackup).Set([&](QObject *) { calls << QStringLiteral("backup"); });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor->MwpBox, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("module Gsp"), QStringLiteral("backup")}));
}

TEST_P(BasicEdCommandsTest, AnAnalyticalFootnoteErrorIsMarkedAndShown)
{
    const TNotePtr analytical = CreateSet(QStringLiteral("_Analytical"), mcNotes);
    Write(NTS, analytical, Genesis1v5, {QStringLiteral("first line"), QStringLiteral("{1 a footnote")});
    AutoFmt::AutoFormatHooks().CheckAnalyticalFootnotes.Set(
        [](const QStringList &, int &Row, int &Column, QString &Message) {
            Row = 1;
            Column = 0;
            Message = QStringLiteral("Missing }");
            return true;
        });
    auto *editor = static_cast<TBasicEditor *>(BasicEd::BasicEditorFormInit(
        nullptr, NTS, analytical, Genesis1v5, QString(), QString(), 0, 0, esForm));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->PopupCheckClick(editor->PopupCheck));
    EXPECT_TRUE(editor->CheckFailed);
    // The black square is put into the text at the reported row and column, directly before the
    // "{1", and the first line stays as it was.
    EXPECT_EQ(editor->JoinedLines(), (QStringList{QStringLiteral("first line"), QStringLiteral("\u25A0{1 a footnote")}));
    EXPECT_EQ(dialogs->Shown().last().Text, QStringLiteral("Missing }"));
    // The selection runs from the marker to the end of the next word, blank included, so the user
    // sees the place at once.
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("\u25A0{1 "));
}

TEST(BasicEdIgnoreLines, IgnoreLinesGoAndTheRowFollowsItsLine)
{
    const struct {
        QStringList Lines;
        int Row;
        QStringList Expected;
        int ExpectedRow;
        bool Removed;
    } rows[] = {
        {{"//* checked 2024", "In the beginning.", "And the earth."}, 2, {"In the beginning.", "And the earth."}, 1,
         true},
        {{"In the beginning.", "//* a remark", "//* another", "And the earth."}, 3, {"In the beginning.", "And the earth."},
         1, true},
        {{"In the beginning.", "//* last"}, 1, {"In the beginning."}, 0, true},
        {{"a // comment stays", " //* indented stays"}, 1, {"a // comment stays", " //* indented stays"}, 1, false},
        {{"//* only"}, 0, {}, 0, true},
    };
    for (const auto &row : rows) {
        QStringList lines = row.Lines;
        // RemoveIgnoreLines changes both arguments, so it works on copies and the table's own rows
        // stay intact for the failure messages.
        int at = row.Row;
        EXPECT_EQ(BasicEd::RemoveIgnoreLines(lines, at), row.Removed) << row.Lines.join(u'|').toStdString();
        EXPECT_EQ(lines, row.Expected) << row.Lines.join(u'|').toStdString();
        EXPECT_EQ(at, row.ExpectedRow) << row.Lines.join(u'|').toStdString();
    }
}

TEST_P(BasicEdCommandsTest, FormatDropsIgnoreLinesAndZeroStrongsNumbersFirst)
{
    // Collects the flag of each call, so the last check shows both that the hook ran once and that
    // it was told false: 5 is not above 23145.
    QList<bool> zeroStrongs;
    AutoFmt::AutoFormatHooks().DeleteZeroStrongsNumbers.Set([&](QStringList &Lines, bool NewTestament) {
        zeroStrongs << NewTestament;
        // Does only what this test's text needs, taking the 0 off after "light". The reflow must
        // come later, since the joined line is expected without it.
        for (QString &line : Lines)
            line.replace(QStringLiteral(" light 0"), QStringLiteral(" light"));
    });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("//* seen by the reviewer\na first\nparagraph\n\nlet there be light 0\nand there was"));
    // Row 5 is the last line while the ignore line is still in the text. Once that line is gone
    // the same text is row 4, so the command must move its row along to reflow the right
    // paragraph.
    MbCntrl::SetSelStart(editor->MwpBox, MbCntrl::MapColumnRow2SelStart(MbCntrl::MemoLines(editor->MwpBox), 2, 5));
    QTest::keyClick(editor->MwpBox, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(editor->MwpBox->toPlainText(),
              QStringLiteral("a first\nparagraph\n\nlet there be light and there was"));
    // Genesis is numbered after the New Testament in a commentary.
    EXPECT_EQ(zeroStrongs, QList<bool>{Genesis1v5 > 23145});
    // TearDown does not reset this hook, and the lambda refers to a local list, so it has to be
    // cleared here.
    AutoFmt::AutoFormatHooks().DeleteZeroStrongsNumbers.Reset();
}

TEST_P(BasicEdCommandsTest, ShowHexIsOfferedAtTheDeveloperLevelOrInTheTranslationDebugMode)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    bool debugMode = false;
    // The hook reads the variable at each call, so changing debugMode is enough to change the
    // answer for the next opening of the menu.
    BasicEd::Hooks().IsTranslationDebugMode.Set([&] { return debugMode; });
    editor->PopupMenuPopup();
    // With debug mode off the item depends on the user level alone. The test compares with the
    // level in force and sets none itself.
    EXPECT_EQ(editor->PopupShowHex->isVisible(), KyvTypes::Userlevel(ulDeveloper));
    debugMode = true;
    // The menu has to be opened again, since the item's visibility is decided at that moment.
    editor->PopupMenuPopup();
    EXPECT_TRUE(editor->PopupShowHex->isVisible());
    BasicEd::Hooks().IsTranslationDebugMode.Reset();
}

TEST_P(BasicEdCommandsTest, SaveExitRenumbersASermonsParagraphsOnly)
{
    // The sermon collection is the set of that name.
    const TNotePtr sermons = CreateSet(QStringLiteral("_Spurgeon_Sermons"), mcNotes);
    Write(NTS, sermons, Genesis1v5, {QStringLiteral("A sermon.")});
    int numbered = 0;
    // Turns the "$$ " mark into a coded number, so that a look at the start of the text shows
    // whether the numbering ran.
    AutoFmt::AutoFormatHooks().AddParagraphNumbers.Set([&](QStringList &Lines, int) {
        ++numbered;
        for (QString &line : Lines)
            line.replace(QStringLiteral("$$ "), QStringLiteral("\\!\\@1.\\@\\! "));
    });
    // The same text goes through an ordinary commentary first and then the sermon collection. Only
    // the set differs, so it alone must decide the result.
    for (const bool isSermon : {false, true}) {
        numbered = 0;
        TBasicEditor *editor = OpenNote(isSermon ? sermons : -1);
        ASSERT_NE(editor, nullptr);
        SetText(editor, QStringLiteral("$$ The first point.\nMore of it."));
        // The return value says whether the text was changed, which here is true for the sermon
        // and false for the commentary.
        EXPECT_EQ(editor->RenumberSermonParagraphs(), isSermon);
        EXPECT_EQ(numbered, isSermon ? 1 : 0);
        EXPECT_EQ(editor->MwpBox->toPlainText().startsWith(QLatin1String("$$ ")), !isSermon);
        // A sermon without paragraph numbers is left alone.
        SetText(editor, QStringLiteral("No numbers here."));
        EXPECT_FALSE(editor->RenumberSermonParagraphs());
        // Closes this round's editor, so the next one opens its own note with nothing carried
        // over.
        BasicEd::ResetEditors();
        FlushDeletes();
    }
    AutoFmt::AutoFormatHooks().AddParagraphNumbers.Reset();
}

TEST_P(BasicEdCommandsTest, TheDeveloperHearsHowTheSpellingDictionariesStand)
{
    const bool savedFlag = KyvTypes::MyComputerFlg;
    // Stands in for the form and answers false, so the command goes on to its message without
    // opening a window.
    BasicEd::CommandHooks().SpellCheckForm.Set([](QObject *, QStringList &, TNoteType, TNotePtr) { return false; });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    for (const bool developer : {false, true}) {
        KyvTypes::MyComputerFlg = developer;
        // The dialogs of both rounds pile up in one list, so only those from this index on belong
        // to the click below.
        const int before = int(dialogs->Shown().size());
        // Earlier work of this process may have left a dictionary available.
        const bool installed = Spell::IsSystemDictionaryInstalled();
        editor->PopupSpellCheckClick();
        QStringList texts;
        for (int i = before; i < dialogs->Shown().size(); ++i)
            texts << dialogs->Shown()[i].Text;
        const QString plain = Spell::NoDictionaryMessage();
        ASSERT_FALSE(plain.isEmpty());
        // An ordinary user sees the plain message and nothing else. The lines that start with
        // "~~~" are for the developer.
        if (!developer) {
            EXPECT_EQ(texts, QStringList{plain}) << texts.join(u'|').toStdString();
            continue;
        }
        // No dictionary in the scratch user folder: after the start-up the
        // spelling is not available.
        QStringList expected;
        // The first line is expected only when no dictionary was there before the click, which is
        // why installed was read beforehand. The other lines come in either case.
        if (!installed)
            expected << QStringLiteral("~~~BasicEd.PopupSpellCheckClick - Spelling Dictionary not installed");
        expected << QStringLiteral("~~~BasicEd.PopupSpellCheckClick - Spelling Dictionary after initial=False")
                 << QStringLiteral("~~~BasicEd.PopupSpellCheckClick - Spelling Dictionary not enabled.") << plain;
        EXPECT_EQ(texts, expected) << texts.join(u'|').toStdString();
        EXPECT_FALSE(Spell::IsSystemDictionaryInstalled());
    }
    KyvTypes::MyComputerFlg = savedFlag;
    BasicEd::CommandHooks().SpellCheckForm.Reset();
}

TEST_P(BasicEdCommandsTest, SpellCheckOnAFreshProfileSaysWhyItCannotRun)
{
    // The program's own hook, not a stand-in: no dictionary, so no form.
    Notes::InstallUiServices();
    int forms = 0;
    const auto savedShow = TSpellCheck::ShowModal();
    // Counts the forms instead of running them: a form opened by mistake is seen as a wrong number
    // and does not hold up the test waiting for a user.
    TSpellCheck::ShowModal() = [&](TSpellCheck *dialog) {
        ++forms;
        dialog->deleteLater();
    };
    const auto restore = qScopeGuard([&] { TSpellCheck::ShowModal() = savedShow; });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("A note with a mispeled word."));
    const int before = int(dialogs->Shown().size());
    QTest::keyClick(editor->MwpBox, Qt::Key_L, Qt::ControlModifier);
    // Exactly one message, so the user is told once and not again by a later step of the same
    // command.
    ASSERT_EQ(int(dialogs->Shown().size()), before + 1);
    EXPECT_EQ(dialogs->Shown().last().Caption, QStringLiteral("Spell Check"));
    EXPECT_TRUE(dialogs->Shown().last().Text.startsWith(QStringLiteral("No spelling dictionary is installed")))
        << dialogs->Shown().last().Text.toStdString();
    EXPECT_EQ(forms, 0);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("A note with a mispeled word."));
    // Looking for a dictionary leaves the shared data folder as it was.
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + QStringLiteral("SpellSys")));
    EXPECT_TRUE(QDir(KyvTypes::SDPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_P(BasicEdCommandsTest, CheckFromTheMenuEndsWithItsResult)
{
    // Shown is null where the check must fail. The wording of the fault is not tested then, only
    // that it isn't the clean message.
    const struct {
        const char *Text;
        bool Passes;
        const char *Shown;
    } cases[] = {
        {"A clean note on the first day.", true, "Check found no problems in this note."},
        {"A note } with a stray brace.", false, nullptr},
    };
    for (const auto &c : cases) {
        // Adds the case's text to any failure below, as both cases run through the same lines.
        SCOPED_TRACE(c.Text);
        TBasicEditor *editor = OpenNote();
        ASSERT_NE(editor, nullptr);
        editor->show();
        SetText(editor, QString::fromUtf8(c.Text));
        const int before = int(dialogs->Shown().size());
        QTest::keyClick(editor->MwpBox, Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(editor->CheckFailed, !c.Passes);
        // One box either way: the fault, or the clean result.
        ASSERT_EQ(int(dialogs->Shown().size()), before + 1);
        if (c.Shown) {
            EXPECT_EQ(dialogs->Shown().last().Caption, QStringLiteral("Check"));
            EXPECT_EQ(dialogs->Shown().last().Text, QString::fromUtf8(c.Shown));
        } else {
            EXPECT_NE(dialogs->Shown().last().Text, QStringLiteral("Check found no problems in this note."));
        }
        // The keys go back to the text after the box.
        EXPECT_EQ(editor->focusWidget(), editor->MwpBox);
        // Check run by another command stays quiet when it passes.
        if (c.Passes) {
            const int quiet = int(dialogs->Shown().size());
            // A null sender stands for a call from another command. The check still returns its
            // result, but the message about a clean note is left out.
            EXPECT_TRUE(editor->PopupCheckClick(nullptr));
            EXPECT_EQ(int(dialogs->Shown().size()), quiet);
        }
        BasicEd::ResetEditors();
        FlushDeletes();
    }
}

TEST_P(BasicEdCommandsTest, TheParsingCompareReportsAMatchOrShowsTheReferenceLines)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QList<int> verses;
    bool match = true;
    // Stands in for the comparison. On a difference it adds the reference line to the text it was
    // given and returns false, which is how the real one hands its findings to the editor.
    BasicEd::AnalyticalHooks().AnalyticalParsingsCompare.Set([&](QStringList &Lines, int Verse) {
        verses << Verse;
        if (!match)
            Lines << QStringLiteral("\u00BB\u00BB and the evening \u25A0was");
        return match;
    });
    SetText(editor, QStringLiteral("And the evening and the morning were the first day."));
    // Kept for both halves: the match must add one box to this count and the difference none.
    const int shown = int(dialogs->Shown().size());
    EXPECT_TRUE(editor->PopMenuAnalyticalCompareClick());
    ASSERT_EQ(int(dialogs->Shown().size()), shown + 1);
    EXPECT_EQ(dialogs->Shown().last().Caption, QStringLiteral("Parsing Compare"));
    EXPECT_EQ(dialogs->Shown().last().Text, QStringLiteral("Parsings Match"));

    match = false;
    EXPECT_FALSE(editor->PopMenuAnalyticalCompareClick());
    EXPECT_EQ(int(dialogs->Shown().size()), shown + 1) << "no message on a difference";
    // The added line shows up at the end of the editor's text, on a line of its own, which is all
    // the user gets to see of a difference.
    EXPECT_TRUE(editor->MwpBox->toPlainText().endsWith(QStringLiteral("\n\u00BB\u00BB and the evening \u25A0was")));
    // Both calls were given the verse of the open note.
    EXPECT_EQ(verses, (QList<int>{Genesis1v5, Genesis1v5}));
    BasicEd::AnalyticalHooks().AnalyticalParsingsCompare.Reset();
}

// Insert Sermon Link on the developer's computer: the number at the caret
// becomes a link to that sermon of the index, in the editor's text.
TEST_P(BasicEdCommandsTest, InsertSermonLinkTurnsTheNumberAtTheCaretIntoALink)
{
    const QString control = KyvTest::ScratchDir(QStringLiteral("commands-sermon-index")) + u'/';
    ASSERT_TRUE(QFile::copy(KyvTest::SourceDir() + QStringLiteral("/notes/tests/data/sermon/SpIndex.Txt"),
                            control + QStringLiteral("SpIndex.Txt")));
    // Gives a folder for the sermon collection alone. Any other name gets an empty path, so the
    // link can be built only if the command asks for the right set.
    Services::Common.ModuleNoteControlPath.Set([control](const QString &abbreviation) {
        return abbreviation == QStringLiteral("_Spurgeon_Sermons") ? control : QString();
    });
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // Position 22 is directly before the "5": the first line with its break takes 12 characters
    // and "As sermon " another 10.
    SetText(editor, QStringLiteral("First line.\nAs sermon 5 says."), 22);
    editor->PopupCustomLink->trigger();
    // Only the number is replaced. The words on either side stay, and the sermon's title comes
    // from the copied index.
    EXPECT_EQ(editor->JoinedLines().join(u'\n'),
              QStringLiteral("First line.\nAs sermon {\\\\See Spurgeon_Sermons No. 5, “The Shepherd and His Flock” "
                             "6\\\\} says."));
    EXPECT_TRUE(editor->IsWorkSpaceChanged());
    Services::Common.ModuleNoteControlPath.Reset();
}

// There is one mode, false, and its tests carry "Plain" at the end of their names. A further mode
// needs a value here and a name of its own, since test names must be unique.
INSTANTIATE_TEST_SUITE_P(Modes, BasicEdCommandsTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace BasicEdCommandsTests
