// Typing in the notes editor, driven with QTest over a commentary beside the
// compiled King James module: the key table, the wrap column, word wrap,
// indents and tab stops, markup buttons, soft breaks shown and joined again,
// the special-character panel; saving, auto save on the test clock, the
// auto-edit list walked by Save Exit, and copies on a removable volume.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/KyvTypes.h"
#include "core/StrPos.h"
#include "core/VirtualKeys.h"
#include "engine/DLLNotes.h"
#include "notes/BasicEdAutoEdit.h"
#include "notes/BasicEdHooks.h"
#include "notes/BasicEdMemoryStick.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/NotesUiInstall.h"
#include "platform/FileFaults.h"
#include "platform/RemovableVolumes.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"
#include "textwin/WindowTimer.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <cerrno>

namespace BasicEdTypingTests {

using namespace VirtualKeys;
using BasicEd::TBasicEditor;

// Three consecutive verses. SetUp writes a note for the first alone, so the other two are free for
// tests that need an empty verse or a text of their own.
constexpr int John3v16 = 26137;
constexpr int John3v17 = 26138;
constexpr int John3v18 = 26139;

// Long enough to be shown on more than one line at the wrap column, which is what the tests of
// soft breaks need.
const QString John316 = QStringLiteral(
    "For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him should not "
    "perish, but have everlasting life.");

// Fixture for the typing tests. It fixes the options that affect the editor's behaviour, so that
// columns, tab stops and saving do not depend on the settings of the machine, and puts the
// program-wide values back afterwards.
class BasicEdTypingTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallUiServices();
        // The options and the user folder are shared by the whole program, so the previous values
        // are kept for TearDown to restore.
        savedOpt = KyvTypes::Opt;
        savedUserData = KyvTypes::UDPath;
        KyvTypes::UDPath = KyvTest::ScratchDir(QStringLiteral("user-data")) + QLatin1Char('/');
        // A fixed-pitch font at a fixed size, because the wrap column is worked out from measured
        // text width.
        KyvTypes::Opt.EditorFontName = QStringLiteral("DejaVu Sans Mono");
        KyvTypes::Opt.SetEditorFontSize(10);
        // Wrapping and copies to a removable volume start switched off; tests that need them turn
        // them on. A tab size of 4 is what the expected positions in the tab test are built on.
        KyvTypes::Opt.PreferencesWrapEditorText = false;
        KyvTypes::Opt.EditorTabSize = 4;
        KyvTypes::Opt.EditorAutoMemoryStickSave = false;
        commentary = CreateSet(QStringLiteral("Gsp"), mcNotes);
        Write(NTS, commentary, John3v16, {QStringLiteral("God so loved the world: a note.")});
        // A list left by an earlier run would show up in the caption and would be walked by Save
        // Exit, so it is removed before the test as well as after it.
        QFile::remove(BasicEd::AutoEditListPath());
    }
    void TearDown() override
    {
        BasicEd::ResetEditors();
        FlushDeletes();
        // The hooks hold lambdas that refer to local variables of the test that set them. They are
        // reset once the editors are gone, so that none is called after those variables have
        // ceased to exist.
        for (Services::THookBase *hook : HookList())
            hook->Reset();
        BasicEd::SaveStateFaultForTesting() = nullptr;
        Platform::RemovableVolumes::ResetVolumes();
        BasicEd::MemoryStickPath().clear();
        QFile::remove(BasicEd::AutoEditListPath());
        KyvTypes::Opt = savedOpt;
        KyvTypes::UDPath = savedUserData;
        KjvNoteSetFixture::TearDown();
    }

    // Lists the hooks that TearDown resets. A hook that a new test sets has to be added here, or
    // its lambda would outlive the test.
    static QList<Services::THookBase *> HookList()
    {
        BasicEd::TEditorCommandHooks &h = BasicEd::CommandHooks();
        return {&h.PopupFormat, &h.PopupFormatAllParagraphs, &h.TBBackupClick, &h.FindReplaceKey,
                &BasicEd::Hooks().SaveExitAnalyticalCheck};
    }

    // Opens a note without a caller or a wanted position and gives its text the focus, so key
    // presses can follow at once. Null is passed on for the test to check.
    TBasicEditor *OpenNote(int verse = John3v16)
    {
        auto *editor = static_cast<TBasicEditor *>(BasicEd::BasicEditorFormInit(
            nullptr, NTS, commentary, verse, QString(), QString(), 0, 0, esForm));
        if (editor)
            editor->MwpBox->setFocus();
        return editor;
    }

    // For a file the note type is undefined, both numbers are -1 and the path alone names the
    // item.
    TBasicEditor *OpenFile(const QString &path)
    {
        return static_cast<TBasicEditor *>(
            BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, esForm));
    }

    QStringList NoteText(int verse = John3v16)
    {
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, commentary, verse, header, lines);
        return lines.ToQStringList();
    }

    // The lines end in CR LF, the last included, which is also the form expected from files the
    // editor has saved.
    QString ScratchFile(const QString &name, const QStringList &lines)
    {
        const QString path = KyvTest::ScratchDir(QStringLiteral("typing-files")) + QLatin1Char('/') + name;
        KyvTest::WriteAll(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }

    // Replaces the text without a key press, so it neither wraps nor starts the wait that follows
    // a key. The caret counts from 0 with one character for a line break. Tests also use it as a
    // change that no key announced.
    static void SetText(TBasicEditor *editor, const QString &text, int caret)
    {
        editor->MwpBox->setPlainText(text);
        QTextCursor cursor = editor->MwpBox->textCursor();
        cursor.setPosition(caret);
        editor->MwpBox->setTextCursor(cursor);
        editor->MwpBox->setFocus();
    }

    // The lines as they stand in the edit control, soft breaks included. They differ from
    // JoinedLines, which gives the lines as they are saved.
    static QStringList Shown(TBasicEditor *editor) { return editor->MwpBox->toPlainText().split(u'\n'); }

    // The control's own position, which counts a line break as one character.
    static int Caret(TBasicEditor *editor) { return editor->MwpBox->textCursor().position(); }

    TOpt savedOpt;
    QString savedUserData;
    TNotePtr commentary = -1;
};

// ------------------------------------------------------------------ keys

TEST_P(BasicEdTypingTest, KeyTable)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QStringList calls;
    // The hooks write down what was called in place of doing the work. Ctrl+F, for example, must
    // leave "find 70", 70 being the code of F.
    BasicEd::CommandHooks().FindReplaceKey.Set([&](QObject *, int key) { calls << QStringLiteral("find %1").arg(key); });
    BasicEd::CommandHooks().TBBackupClick.Set([&](QObject *) { calls << QStringLiteral("backup"); });
    BasicEd::CommandHooks().PopupFormatAllParagraphs.Set([&](QObject *) { calls << QStringLiteral("format all"); });

    const TShiftState none, ctrl{ssCtrl}, alt{ssAlt};
    // Consumed means that the handler set the key to 0; Call is the one entry expected in the
    // record, empty if no hook is to be called. The two are independent: Ctrl+Home is consumed
    // without calling a hook.
    struct TRow {
        const char *Name;
        int Key;
        TShiftState Shift;
        TBasicEditor::TKeySource Source;
        bool Consumed;
        QString Call;
    };
    // The function keys are numbered in sequence, so F5 is four after F1 and F8 is seven after it.
    const int F5 = VK_F1 + 4, F8 = VK_F1 + 7;
    const TRow rows[] = {
        {"plain F5", F5, none, TBasicEditor::ksEditControl, false, QString()},
        {"plain F8", F8, none, TBasicEditor::ksEditControl, false, QString()},
        {"Ctrl+F5", F5, ctrl, TBasicEditor::ksEditControl, true, QStringLiteral("find %1").arg(F5)},
        {"Alt+F5", F5, alt, TBasicEditor::ksEditControl, true, QStringLiteral("find %1").arg(F5)},
        {"Ctrl+F8", F8, ctrl, TBasicEditor::ksEditControl, true, QStringLiteral("find %1").arg(F8)},
        {"Ctrl+F", 'F', ctrl, TBasicEditor::ksEditControl, true, QStringLiteral("find %1").arg(int('F'))},
        {"Ctrl+R", 'R', ctrl, TBasicEditor::ksEditControl, true, QStringLiteral("find %1").arg(int('R'))},
        {"Ctrl+A", 'A', ctrl, TBasicEditor::ksEditControl, false, QString()},
        {"Ctrl+End", VK_END, ctrl, TBasicEditor::ksEditControl, false, QString()},
        {"Ctrl+Home", VK_HOME, ctrl, TBasicEditor::ksEditControl, true, QString()},
        {"Ctrl+W from the find box", 'W', ctrl, TBasicEditor::ksFindBox, true, QStringLiteral("backup")},
        {"Ctrl+C without a selection", 'C', ctrl, TBasicEditor::ksEditControl, false, QString()},
        {"Escape", VK_ESCAPE, none, TBasicEditor::ksEditControl, false, QString()},
    };
    for (const TRow &row : rows) {
        calls.clear();
        // Every row starts from the same caret without a selection. The row for Ctrl+C depends on
        // that, and no row inherits what an earlier key left behind.
        MbCntrl::SetSelStart(editor->MwpBox, 3);
        int key = row.Key;
        editor->KeyDownRtn(key, row.Shift, row.Source);
        EXPECT_EQ(key == 0, row.Consumed) << row.Name;
        EXPECT_EQ(calls.join(QLatin1Char(',')), row.Call) << row.Name;
    }
    // The table shows Ctrl+A as not consumed, yet the handler has an effect of its own: the whole
    // text is selected although no event has reached the edit control.
    int key = 'A';
    editor->KeyDownRtn(key, ctrl);
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), editor->MwpBox->toPlainText()) << "Ctrl+A selects all";
}

// The same key can mean two things. Pressed in the edit control, the menu's shortcut is taken
// first; passed on from the find box, the editor's key table decides. The test sends Ctrl+B and
// Ctrl+P both ways.
TEST_P(BasicEdTypingTest, MenuShortcutsWinInTheEditControlAndTheTableActsFromTheFindBox)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QStringList calls;
    BasicEd::CommandHooks().TBBackupClick.Set([&](QObject *) { calls << QStringLiteral("backup"); });
    BasicEd::CommandHooks().PopupFormatAllParagraphs.Set([&](QObject *) { calls << QStringLiteral("format all"); });
    const QString text = editor->MwpBox->toPlainText();

    // "God" is selected so that a key wrongly taken as a markup command would leave codes around
    // it and change the text.
    MbCntrl::SetSelection(editor->MwpBox, 0, 3);
    QTest::keyClick(editor->MwpBox, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(editor->MwpBox, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(editor->MwpBox, Qt::Key_U, Qt::ControlModifier);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("backup"), QStringLiteral("format all")}));
    EXPECT_EQ(editor->MwpBox->toPlainText(), text) << "no markup from the menu's keys";
    EXPECT_FALSE(editor->UnicodePanel->isVisible());
    // The option is compared with its earlier value, as Ctrl+W is a switch and not a command to
    // turn wrapping on.
    const bool wrap = KyvTypes::Opt.PreferencesWrapEditorText;
    QTest::keyClick(editor->MwpBox, Qt::Key_W, Qt::ControlModifier);
    EXPECT_NE(KyvTypes::Opt.PreferencesWrapEditorText, wrap) << "Ctrl+W switches wrapping";

    // From the find box the table's own bindings act.
    MbCntrl::SetSelection(editor->MwpBox, 0, 3);
    int key = 'B';
    // Here the same Ctrl+B sets the selection between pairs of backslashes in place of starting a
    // backup.
    editor->KeyDownRtn(key, TShiftState{ssCtrl}, TBasicEditor::ksFindBox);
    EXPECT_EQ(key, 0);
    EXPECT_TRUE(editor->MwpBox->toPlainText().startsWith(QStringLiteral("\\\\God\\\\ so")))
        << editor->MwpBox->toPlainText().toStdString();
    key = 'P';
    editor->KeyDownRtn(key, TShiftState{ssCtrl}, TBasicEditor::ksFindBox);
    // The frame has not been shown, so the question is whether the panel would be visible inside
    // the editor, not whether it is on the screen.
    EXPECT_TRUE(editor->UnicodePanel->isVisibleTo(editor)) << "Ctrl+P shows the special characters";
}

TEST_P(BasicEdTypingTest, BackspaceFiveTimesTakesOneCheckpointAndInsertToggles)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // The text has 22 characters and the caret is at its end; five deletions take away "world" and
    // keep the blank before it.
    SetText(editor, QStringLiteral("God so loved the world"), 22);
    const int before = editor->CheckPointMemo.CheckPointNumber();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(editor->MwpBox, Qt::Key_Backspace);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("God so loved the "));
    // A run of deletions costs a single checkpoint, so one undo brings back the whole run. Typing
    // a letter ends the run, and the next Backspace takes a checkpoint again.
    EXPECT_EQ(editor->CheckPointMemo.CheckPointNumber(), before + 1);
    QTest::keyClick(editor->MwpBox, Qt::Key_X);
    QTest::keyClick(editor->MwpBox, Qt::Key_Backspace);
    EXPECT_EQ(editor->CheckPointMemo.CheckPointNumber(), before + 2) << "a new run, a new checkpoint";

    EXPECT_TRUE(editor->InsertMode);
    QTest::keyClick(editor->MwpBox, Qt::Key_Insert);
    EXPECT_FALSE(editor->InsertMode);
    // The editor's flag and the control's overwrite mode have to change together, otherwise the
    // two would treat the same key differently.
    EXPECT_TRUE(editor->MwpBox->overwriteMode());
    QTest::keyClick(editor->MwpBox, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_FALSE(editor->InsertMode) << "only Insert alone toggles";
    QTest::keyClick(editor->MwpBox, Qt::Key_Insert);
    EXPECT_TRUE(editor->InsertMode);
}

// ------------------------------------------------------------------ wrapping

TEST_P(BasicEdTypingTest, TheWrapColumnFollowsTheWidth)
{
    // A large font, so that widths the tool bar allows give columns below the
    // upper limit.
    KyvTypes::Opt.SetEditorFontSize(20);
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    editor->Frame()->show();
    const QFontMetrics metrics(editor->MwpBox->font());
    // The sample has 36 characters, ten digits and 26 letters. Its measured width stands for the
    // average character when the column is computed from the width of the visible text area.
    const int sample = metrics.horizontalAdvance(QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    for (int width : {900, 1050}) {
        editor->Frame()->resize(width, 400);
        // The column is worked out when the resize is handled, so the pending events run before it
        // is read.
        QCoreApplication::processEvents();
        const int expected = BasicEd::WrapColumnFor(editor->MwpBox->viewport()->width(), sample);
        EXPECT_EQ(BasicEd::WrapColumn(), expected) << width;
        // The result must lie strictly between the limits. At a limit, different widths would give
        // the same column and the comparison above would prove little.
        EXPECT_GT(expected, BasicEd::MinWrapColumn) << width;
        EXPECT_LT(expected, BasicEd::MaxWrapColumn) << width;
    }
}

TEST_P(BasicEdTypingTest, AWordWrapsAtTheColumnAndAWordWithoutABlankStays)
{
    KyvTypes::Opt.PreferencesWrapEditorText = true;
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // Set after the opening, so that it replaces the column derived from the window's width and
    // the expected break can be counted by hand.
    BasicEd::WrapColumn() = 30;
    SetText(editor, QString(), 0);
    QTest::keyClicks(editor->MwpBox, QStringLiteral("  For God so loved the world, that he gave "));
    const QStringList lines = Shown(editor);
    ASSERT_EQ(lines.size(), 2) << editor->MwpBox->toPlainText().toStdString();
    // This line is exactly 30 characters long with its closing blank. With "that" it would reach
    // 34, so the word moves down and takes along the indent of two blanks.
    EXPECT_EQ(lines[0], QStringLiteral("  For God so loved the world, "));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  that he gave"))) << lines[1].toStdString();

    SetText(editor, QString(), 0);
    // Forty characters without a blank offer no place to break, so the line is left longer than
    // the column.
    QTest::keyClicks(editor->MwpBox, QString(40, QLatin1Char('x')) + QLatin1Char(' '));
    EXPECT_EQ(Shown(editor).size(), 1) << "no blank before the column: no wrap";
}

// The note of the field report: a link typed across the wrap column goes to
// the next line whole, so no hard break ever lands between "\\#Joh" and
// "3:16\\".
TEST_P(BasicEdTypingTest, ALinkTypedAcrossTheWrapColumnMovesDownWhole)
{
    KyvTypes::Opt.PreferencesWrapEditorText = true;
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    BasicEd::WrapColumn() = 30;
    SetText(editor, QString(), 0);
    // The text before the link takes up 22 characters. The link's first half ends at 28 and its
    // second at 35, so column 30 falls inside it and the last blank before the column is the one
    // within the link. The break has to go back to the blank ahead of the link.
    QTest::keyClicks(editor->MwpBox, QStringLiteral(" God loved the world, \\\\#Joh 3:16\\\\ here. "));
    const QStringList lines = Shown(editor);
    ASSERT_EQ(lines.size(), 2) << editor->MwpBox->toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral(" God loved the world, "));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral(" \\\\#Joh 3:16\\\\ here."))) << lines[1].toStdString();
}

TEST_P(BasicEdTypingTest, EnterKeepsTheIndent)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // Insert mode, inside the text: the rest moves down under the indent.
    SetText(editor, QStringLiteral("    one two\nnext"), 8);
    QTest::keyClick(editor->MwpBox, Qt::Key_Return);
    // The blank at the caret's left does not stay on the first line, and the part moved down
    // carries one at its end. The new line starts at 8, after seven characters and the break, and
    // the indent of 4 puts the caret at 12.
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("    one"), QStringLiteral("    two "), QStringLiteral("next")}));
    EXPECT_EQ(Caret(editor), 8 + 4);
    // Insert mode, end of the last line: the new line is the indent alone and
    // the caret lands on its column.
    SetText(editor, QStringLiteral("first\n  last"), 12);
    QTest::keyClick(editor->MwpBox, Qt::Key_Return);
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("first"), QStringLiteral("  last"), QStringLiteral("  ")}));
    // The text was 12 characters long; the break makes 13 and the two blanks of the indent 15.
    EXPECT_EQ(Caret(editor), 15);
    // Overtype: the next line takes the indent, nothing is cut.
    QTest::keyClick(editor->MwpBox, Qt::Key_Insert);
    SetText(editor, QStringLiteral("   a b\nc"), 4);
    QTest::keyClick(editor->MwpBox, Qt::Key_Return);
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("   a b"), QStringLiteral("   c ")}));
    EXPECT_EQ(Caret(editor), 7 + 3);
    SetText(editor, QStringLiteral("  last"), 6);
    QTest::keyClick(editor->MwpBox, Qt::Key_Return);
    // On the last line there is no next line to go to, so one is added. It holds three blanks
    // here, the indent of two and one more.
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("  last"), QStringLiteral("   ")}));
    // No indent: Enter is the edit control's own.
    QTest::keyClick(editor->MwpBox, Qt::Key_Insert);
    SetText(editor, QStringLiteral("ab"), 1);
    QTest::keyClick(editor->MwpBox, Qt::Key_Return);
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST_P(BasicEdTypingTest, TabAndShiftTabGoToStops)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // With stops every 4 columns the caret goes from 2 to 4 and then to 8, and Shift+Tab takes it
    // back to 4. The gap is filled with blanks, so no tab character gets into the note.
    SetText(editor, QStringLiteral("ab"), 2);
    QTest::keyClick(editor->MwpBox, Qt::Key_Tab);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("ab  ")) << "padded to the stop";
    EXPECT_EQ(Caret(editor), 4);
    QTest::keyClick(editor->MwpBox, Qt::Key_Tab);
    EXPECT_EQ(Caret(editor), 8);
    // Qt reports Shift+Tab as a key of its own, Backtab, so that is the key to send.
    QTest::keyClick(editor->MwpBox, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Caret(editor), 4);
    EXPECT_FALSE(editor->MwpBox->toPlainText().contains(u'\t'));
}

// ------------------------------------------------------------------ markup

TEST_P(BasicEdTypingTest, ItalicsHugTheTextAndHebrewBeforeAnyKeyMapsTheKeyboard)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // This has to be the first thing done in the editor. Before a key has been pressed, the Hebrew
    // button writes the keyboard command into the first line; the check would not hold after
    // typing.
    editor->ToolButtons[BasicEd::tbHebrew]->click();
    EXPECT_EQ(Shown(editor).first(), QStringLiteral("/mapheb"));
    EXPECT_EQ(Caret(editor), 0);

    SetText(editor, QStringLiteral("God so loved the world"), 0);
    MbCntrl::SetSelection(editor->MwpBox, 6, 7); // " loved "
    // The selection covers seven characters, the word and the blank on either side. The codes are
    // set close to the word and the blanks stay outside them.
    editor->ToolButtons[BasicEd::tbItalics]->click();
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("God so \\@loved\\@ the world"));
    // Only "Go" is selected, yet the codes enclose "God": the selection is widened to the whole
    // word.
    MbCntrl::SetSelection(editor->MwpBox, 0, 2);
    editor->ToolButtons[BasicEd::tbUnderline]->click();
    EXPECT_TRUE(editor->MwpBox->toPlainText().startsWith(QStringLiteral("\\%God\\% so")));
}

TEST_P(BasicEdTypingTest, CaseChangeWithShiftOnReplace)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("god so loved"), 0);
    MbCntrl::SetSelection(editor->MwpBox, 0, 12);
    editor->ChangeHightlightedTextCase();
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("GOD SO LOVED"));
    // No new selection is made between the two calls. The replaced text has to remain selected,
    // for the second call works on it and turns capitals into capitalised words.
    editor->ChangeHightlightedTextCase();
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("God So Loved"));
}

TEST_P(BasicEdTypingTest, TheSpecialCharacterPanel)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // The first argument is the column and the second the row, both from 0. The grid is 19 by 9;
    // the last row is filled up to column 14, and a cell beyond that gives an empty string.
    EXPECT_EQ(BasicEd::UnicodeCharacterCell(0, 0), QStringLiteral("¡"));
    // This character lies outside the basic plane and takes two UTF-16 units, so a cell has to be
    // a string and cannot be a single QChar.
    EXPECT_EQ(BasicEd::UnicodeCharacterCell(9, 0), QStringLiteral("𝔓"));
    EXPECT_EQ(BasicEd::UnicodeCharacterCell(4, 0), QStringLiteral("•"));
    EXPECT_EQ(BasicEd::UnicodeCharacterCell(0, 1), QStringLiteral("■"));
    EXPECT_EQ(BasicEd::UnicodeCharacterCell(18, 4), QStringLiteral("ÿ"));
    EXPECT_EQ(BasicEd::UnicodeCharacterCell(0, 5), QString(QChar(0x2016)));
    EXPECT_EQ(BasicEd::UnicodeCharacterCell(14, 8), QString(QChar(0x1D42)));
    EXPECT_TRUE(BasicEd::UnicodeCharacterCell(15, 8).isEmpty());
    EXPECT_EQ(editor->UnicodeCharacters->columnCount(), 19);
    EXPECT_EQ(editor->UnicodeCharacters->rowCount(), 9);

    editor->Frame()->show();
    QTest::keyClick(editor->MwpBox, Qt::Key_End, Qt::ControlModifier);
    editor->ToolButtons[BasicEd::tbUnicode]->click();
    ASSERT_TRUE(editor->UnicodePanel->isVisibleTo(editor));
    QCoreApplication::processEvents();
    // Saving a picture does not create missing folders, so the folder is made first.
    QDir().mkpath(KyvTest::BinaryDir() + QStringLiteral("/notes/tests"));
    const QString picture = KyvTest::BinaryDir() + QStringLiteral("/notes/tests/SpecialCharacterPanel.png");
    EXPECT_TRUE(editor->UnicodePanel->grab().save(picture)) << picture.toStdString();
    // Choosing a cell does two things: the character goes in at the caret, which was put at the
    // end above, and the panel closes.
    editor->UnicodeCharactersSelectCell(17, 0);
    EXPECT_FALSE(editor->UnicodePanel->isVisibleTo(editor));
    EXPECT_TRUE(editor->MwpBox->toPlainText().endsWith(QStringLiteral("𝔐")));
}

// ------------------------------------------------------------------ soft breaks

TEST_P(BasicEdTypingTest, LongLinesAreShownCutAndSavedWhole)
{
    // The second line contains a real © that belongs to the user's text. It looks like the
    // continuation mark on the screen but must survive when the lines are joined.
    Write(NTS, commentary, John3v17, {John316, QStringLiteral("Text © 1995")});
    TBasicEditor *editor = OpenNote(John3v17);
    ASSERT_NE(editor, nullptr);
    const QStringList shown = Shown(editor);
    // More than two lines for a note of two means that the long one is shown cut.
    ASSERT_GT(shown.size(), 2);
    EXPECT_TRUE(shown[1].startsWith(BasicEd::SoftBreakPrefix())) << shown[1].toStdString();
    EXPECT_EQ(editor->JoinedLines(), (QStringList{John316, QStringLiteral("Text © 1995")}));
    // The continuation lines as the user sees them, "© " at their start.
    editor->Frame()->show();
    QCoreApplication::processEvents();
    QDir().mkpath(KyvTest::BinaryDir() + QStringLiteral("/notes/tests"));
    EXPECT_TRUE(editor->MwpBox->grab().save(KyvTest::BinaryDir() + QStringLiteral("/notes/tests/SoftBreaks.png")));
    QTest::keyClick(editor->MwpBox, Qt::Key_End, Qt::ControlModifier);
    // Another © of the user's own, put in after the opening. The editor's mark is a different
    // character that merely looks the same, so saving must keep this one as well.
    editor->MwpBox->insertPlainText(QStringLiteral(" ©"));
    QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
    const QStringList saved = NoteText(John3v17);
    EXPECT_EQ(saved, (QStringList{John316, QStringLiteral("Text © 1995 ©")})) << saved.join(QLatin1Char('|')).toStdString();
    // The text in the control still differs from the stored lines by its soft breaks; these must
    // not count as a change.
    EXPECT_FALSE(editor->IsWorkSpaceChanged());
    EXPECT_GT(Shown(editor).size(), 2) << "the edit control keeps showing the text cut";
}

// Ctrl+A, Ctrl+C over lines the editor shows cut: the clipboard gets the
// lines whole, without the editor's continuation mark.
TEST_P(BasicEdTypingTest, CopiedTextHoldsTheLinesWholeWithoutTheContinuationMark)
{
    Write(NTS, commentary, John3v17, {John316, QStringLiteral("Text \u00A9 1995")});
    TBasicEditor *editor = OpenNote(John3v17);
    ASSERT_NE(editor, nullptr);
    ASSERT_GT(Shown(editor).size(), 2);
    editor->Frame()->show();
    // Emptied first, so that text left by another test cannot be taken for the result of this
    // copy.
    QApplication::clipboard()->clear();
    QTest::keyClick(editor->MwpBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor->MwpBox, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_FALSE(copied.contains(QChar(BasicEd::SoftBreakMarker))) << copied.toStdString();
    // Exactly two lines must come out, however many the control shows.
    EXPECT_EQ(copied.split(QLatin1Char('\n')), (QStringList{John316, QStringLiteral("Text \u00A9 1995")}))
        << copied.toStdString();
}

// A new user's path: a long paragraph typed without Enter, saved with Ctrl+S,
// the editor closed and opened again on the same verse. With wrapping on the
// blanks break the lines as they are typed and the note keeps those lines;
// with it off the paragraph stays one line, is saved as one and comes back
// cut at the wrap column only in the edit control.
TEST_P(BasicEdTypingTest, ALongParagraphTypedComesBackAsTypedAfterSaveCloseAndReopen)
{
    const QString sentence = QStringLiteral(
        "God sent not his Son into the world to condemn it, and this note gathers what the verse says about "
        "the purpose of the sending, the love behind it and the answer that faith gives. ");
    QString typed;
    // The sentence ends in a blank, so the copies join without running together. The trim
    // afterwards removes the last one, which would otherwise count as an empty word in the split.
    while (typed.size() < 1600)
        typed += sentence;
    typed = typed.trimmed();
    const QStringList typedWords = typed.split(u' ');
    // Turns lines into words regardless of where they were broken. Empty pieces are skipped
    // because a wrapped line may keep the blank it was broken at.
    const auto wordsOf = [](const QStringList &lines) {
        return lines.join(QLatin1Char(' ')).split(u' ', Qt::SkipEmptyParts);
    };
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapping on" : "wrapping off");
        // Each round has a verse of its own, so the second starts with an empty note and not with
        // the text saved by the first.
        const int verse = wrap ? John3v17 : John3v18;
        KyvTypes::Opt.PreferencesWrapEditorText = wrap;
        TBasicEditor *editor = OpenNote(verse);
        ASSERT_NE(editor, nullptr);
        editor->Frame()->show();
        // The window gets its real width before the typing begins, so the column read next is the
        // one that the typing wraps at.
        QCoreApplication::processEvents();
        const int column = BasicEd::WrapColumn();
        ASSERT_GE(column, BasicEd::MinWrapColumn);
        QTest::keyClicks(editor->MwpBox, typed);
        const QStringList shown = Shown(editor);
        if (wrap) {
            // Lines that end at blanks are rarely full, so there must be more of them than the
            // length divided by the column: with 1600 characters and a column of 80, more than 20.
            EXPECT_GT(shown.size(), typed.size() / column) << "the lines break as the blanks are typed";
            // The last words wait for the next blank.
            for (const QString &line : shown.mid(0, shown.size() - 1))
                EXPECT_LE(StrPos::TrimRight(line).size(), column) << line.toStdString();
        } else {
            EXPECT_EQ(shown, QStringList{typed}) << "no wrapping: one line as typed";
        }
        EXPECT_EQ(wordsOf(shown), typedWords);

        QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
        const QStringList saved = NoteText(verse);
        EXPECT_EQ(wordsOf(saved), typedWords);
        if (wrap) {
            EXPECT_EQ(saved.size(), shown.size()) << "the note keeps the lines as typed";
        } else {
            EXPECT_EQ(saved, QStringList{typed});
        }
        // The typed sentence has no © at all, so one found here could come only from the editor's
        // display.
        for (const QString &line : saved)
            EXPECT_FALSE(line.contains(QChar(u'©'))) << "no continuation mark in the note: " << line.toStdString();
        QPointer<TBasicEditor> watched(editor);
        // No answer has been queued, as a note just saved must close without asking.
        EXPECT_TRUE(editor->Frame()->close());
        FlushDeletes();
        EXPECT_TRUE(watched.isNull()) << "a saved note closes without a question";

        editor = OpenNote(verse);
        ASSERT_NE(editor, nullptr);
        // Joining what is displayed has to give back the stored lines exactly, otherwise opening
        // and saving alone would alter the note.
        EXPECT_EQ(editor->JoinedLines(), saved) << "the text as typed";
        const QStringList reopened = Shown(editor);
        if (!wrap) {
            ASSERT_GT(reopened.size(), 1) << "shown cut at the wrap column";
            EXPECT_TRUE(reopened[1].startsWith(BasicEd::SoftBreakPrefix())) << reopened[1].toStdString();
        }
        EXPECT_FALSE(editor->IsWorkSpaceChanged());
        QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(NoteText(verse), saved) << "saving it again changes nothing";
        watched = editor;
        EXPECT_TRUE(editor->Frame()->close());
        FlushDeletes();
        EXPECT_TRUE(watched.isNull());
    }
}

TEST_P(BasicEdTypingTest, TheMarkerCharacterInANoteIsReportedAndReplaced)
{
    // The note is written by the engine and not typed, which is how the editor's private mark gets
    // into a stored text.
    Write(NTS, commentary, John3v18, {QStringLiteral("odd ") + QChar(BasicEd::SoftBreakMarker) + QStringLiteral(" text")});
    const int shown = int(dialogs->Shown().size());
    TBasicEditor *editor = OpenNote(John3v18);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(dialogs->Shown().size(), shown + 1);
    EXPECT_TRUE(dialogs->Shown().last().Text.contains(QStringLiteral("U+FDEF"))) << dialogs->Shown().last().Text.toStdString();
    // Left in place, the character could not be told from the editor's own soft breaks and the
    // joining would go wrong. It is exchanged for another one, with the words around it unchanged.
    EXPECT_EQ(editor->JoinedLines(),
              QStringList{QStringLiteral("odd ") + QChar(BasicEd::SoftBreakMarkerReplacement) + QStringLiteral(" text")});
}

// ------------------------------------------------------------------ saving

TEST_P(BasicEdTypingTest, SavingWritesOnlyChangesForceSaveWritesAndAFileKeepsItsBak)
{
    const QString path = ScratchFile(QStringLiteral("Sermon.Txt"), {QStringLiteral("first text")});
    TBasicEditor *editor = OpenFile(path);
    ASSERT_NE(editor, nullptr);
    // Removed in case an earlier run left one, since the file's presence is the sign that a save
    // has really written.
    QFile::remove(path + QStringLiteral(".Bak"));
    // With nothing to save the call still reports success; only the missing backup shows that the
    // file was left alone.
    EXPECT_TRUE(editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave]));
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".Bak"))) << "unchanged: nothing written";

    // This writes nothing by itself. It makes the next save write although the text is unchanged.
    editor->ForceSave();
    EXPECT_TRUE(editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave]));
    EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral(".Bak"))) << "a forced save writes";

    SetText(editor, QStringLiteral("second text"), 0);
    EXPECT_TRUE(editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave]));
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("second text\r\n"));
    // The backup holds the contents from just before the save: after the second text is written it
    // has the first.
    EXPECT_EQ(KyvTest::ReadAll(path + QStringLiteral(".Bak")), QByteArray("first text\r\n"));

    const QString copy = KyvTest::ScratchDir(QStringLiteral("save-as")) + QStringLiteral("/Copy.Txt");
    SetText(editor, QStringLiteral("third text"), 0);
    // Save As writes to the other path and leaves the edited item as it is. Its own file keeps the
    // second text, and the third is still waiting to be saved there.
    EXPECT_TRUE(editor->PopMenuSaveAsClick(copy));
    EXPECT_EQ(KyvTest::ReadAll(copy), QByteArray("third text\r\n"));
    EXPECT_TRUE(editor->IsWorkSpaceChanged()) << "Save As leaves the edited file's changes pending";
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("second text\r\n"));
}

TEST_P(BasicEdTypingTest, AFailedMarkingCountsStopsTheStatusTimerAndIsReported)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // Starting at 3, a single failure brings the count to 4, past the limit at which the status
    // timer is given up.
    BasicEd::SaveStatusFailureCount() = 3;
    BasicEd::SaveStateFaultForTesting() = [] { throw std::runtime_error("icon"); };
    // Set without a key press, so it is the status handler, called directly below, that has to
    // notice the change.
    SetText(editor, QStringLiteral("changed without a key"), 0);
    editor->UpdateSaveRequiredStatusTimer();
    EXPECT_EQ(BasicEd::SaveStatusFailureCount(), 4);
    EXPECT_FALSE(editor->UpdateSaveRequiredStatus->Enabled());
    // After the failure the present text counts as unchanged, so the same marking is not attempted
    // again and again.
    EXPECT_FALSE(editor->IsWorkSpaceChanged()) << "the text is taken as the reference";
    BasicEd::SaveStateFaultForTesting() = nullptr;
    // The fault is gone, but the count is still 4, and that alone keeps the timer off.
    editor->UpdateSaveRequiredStatusTimer();
    EXPECT_FALSE(editor->UpdateSaveRequiredStatus->Enabled()) << "more than 3: auto save stays off";

    BasicEd::SaveStatusFailureCount() = 0;
    SetText(editor, QStringLiteral("changed again"), 0);
    editor->UpdateSaveRequiredStatusTimer();
    EXPECT_TRUE(editor->SaveState);
    // One marking that succeeds takes the count from 0 to 3, the value from which a single failure
    // was enough to stop the timer above.
    EXPECT_EQ(BasicEd::SaveStatusFailureCount(), 3);
    EXPECT_TRUE(editor->UpdateSaveRequiredStatus->Enabled());
}

TEST_P(BasicEdTypingTest, AutoSaveFifteenSecondsAfterAKeyThenEveryMinute)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor->MwpBox, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor->MwpBox, QStringLiteral("!"));
    // Time passes only as the test advances it, so the edge can be checked to the millisecond:
    // nothing is saved at 14999, and the next one makes 15 seconds.
    WindowClock::Advance(14999);
    EXPECT_EQ(NoteText(), QStringList{QStringLiteral("God so loved the world: a note.")});
    WindowClock::Advance(1);
    EXPECT_EQ(NoteText(), QStringList{QStringLiteral("God so loved the world: a note.!")});

    // A change without a key does not start the short wait. It is saved by the regular timer, a
    // full 60000 milliseconds after the previous save.
    SetText(editor, QStringLiteral("changed by a command"), 0);
    WindowClock::Advance(59999);
    EXPECT_EQ(NoteText(), QStringList{QStringLiteral("God so loved the world: a note.!")});
    WindowClock::Advance(1);
    EXPECT_EQ(NoteText(), QStringList{QStringLiteral("changed by a command")});
}

TEST_P(BasicEdTypingTest, ARefusedAutoSaveLeavesTheTextChanged)
{
    const QString path = ScratchFile(QStringLiteral("Refused.Txt"), {QStringLiteral("text")});
    TBasicEditor *editor = OpenFile(path);
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("text changed"), 0);
    Platform::FileFaults::Scope faults;
    // Only opening the file under test is refused; other files can still be used. The scope lasts
    // until the end of the test, so no later attempt succeeds either.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &file) {
        return op == Platform::FileFaults::Op::Open && file.contains(QStringLiteral("Refused")) ? EACCES : 0;
    });
    editor->AutoSaveTimerTimer();
    EXPECT_TRUE(editor->IsWorkSpaceChanged());
    EXPECT_EQ(KyvTest::ReadAll(path), QByteArray("text\r\n"));
    // The timer keeps running after the refusal, so the pending text gets another chance.
    EXPECT_TRUE(editor->AutoSaveTimer->Enabled());
}

// ------------------------------------------------------------------ auto-edit list

class AutoEditFile {
public:
    explicit AutoEditFile(const QStringList &entries)
    {
        KyvTest::WriteAll(BasicEd::AutoEditListPath(), (entries.join(QStringLiteral("\r\n")) + "\r\n").toUtf8());
    }
};

TEST_P(BasicEdTypingTest, SaveExitWalksTheListThenClosesAndTheListIsGone)
{
    Write(NTS, commentary, John3v17, {QStringLiteral("For God sent not his Son")});
    Write(NTS, commentary, John3v18, {QStringLiteral("He that believeth on him")});
    // An entry consists of the note's number, a line and a message in quotation marks. The three
    // are deliberately out of verse order, as the walk has to follow the list.
    AutoEditFile list({QStringLiteral("26138 1 \"Missing period\""), QStringLiteral("26139 1 \"Odd spacing\""),
                       QStringLiteral("26137 1 \"Check the reference\"")});
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // Three entries and the note now open make four.
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("<Remaining:4>"))) << editor->windowTitle().toStdString();
    QPointer<TBasicEditor> watched(editor);
    const int before = int(dialogs->Shown().size());
    for (int expected : {John3v17, John3v18, John3v16}) {
        dialogs->Queue(Platform::dbOK);
        editor->PopupSaveExitClick();
        // The same editor moves from note to note. It is not closed and replaced between the
        // entries, so the pointer stays usable throughout.
        ASSERT_TRUE(watched);
        EXPECT_EQ(editor->StdWS.NoteNmbr, expected);
    }
    EXPECT_EQ(dialogs->Shown().size(), before + 3);
    EXPECT_EQ(dialogs->Shown()[before].Text, QStringLiteral("Missing period"));
    // Taking the last entry deletes the file. The next Save Exit finds nothing more to visit and
    // closes the editor.
    EXPECT_FALSE(QFileInfo::exists(BasicEd::AutoEditListPath()));
    editor->PopupSaveExitClick();
    FlushDeletes();
    EXPECT_FALSE(watched) << "the last Save Exit closes the editor";
}

TEST_P(BasicEdTypingTest, EndOfAutoEditEmptiesTheListAndCloses)
{
    // The end mark stands before a valid entry, which must be dropped together with it: the editor
    // closes at once and the file is gone.
    AutoEditFile list({BasicEd::EndOfAutoEdit, QStringLiteral("26138 1 \"never reached\"")});
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QPointer<TBasicEditor> watched(editor);
    editor->PopupSaveExitClick();
    FlushDeletes();
    EXPECT_FALSE(watched);
    EXPECT_FALSE(QFileInfo::exists(BasicEd::AutoEditListPath()));
}

TEST_P(BasicEdTypingTest, AutoEditEntries)
{
    // This character marks an entry as a search hit and not an error. It is found in two places,
    // at the start of the quoted text or after the closing quotation mark.
    const QChar mark(0xFFFF);
    // A corrupted line is reported and skipped.
    {
        AutoEditFile list({QStringLiteral("x7 1 \"bad\""), QStringLiteral("26138 0 \"run the check\"")});
        const int before = int(dialogs->Shown().size());
        BasicEd::TAutoEditEntry entry;
        // A single call reports the bad line, passes over it and returns the next good entry,
        // after which the list is used up.
        EXPECT_TRUE(BasicEd::AutoErrorEdit(0, entry));
        EXPECT_EQ(entry.NoteNmbr, John3v17);
        EXPECT_TRUE(entry.RunCheck);
        EXPECT_FALSE(entry.Search) << "an error, not a search's hit";
        ASSERT_EQ(dialogs->Shown().size(), before + 1);
        EXPECT_TRUE(dialogs->Shown().last().Text.contains(QStringLiteral("Corrupted line in AutoEdit list ignored <x7")));
        EXPECT_FALSE(QFileInfo::exists(BasicEd::AutoEditListPath()));
    }
    // Duplicates go, except when a verse list drives the walk.
    for (int line : {1, BasicEd::VerseListNoteLine}) {
        const QString entryText = QStringLiteral("26138 99999 \"") + mark + QStringLiteral("loved\"");
        AutoEditFile list({entryText, entryText});
        BasicEd::TAutoEditEntry entry;
        EXPECT_TRUE(BasicEd::AutoErrorEdit(line, entry));
        // The mark is taken off, so the text can be searched for as it stands.
        EXPECT_EQ(entry.Message, QStringLiteral("loved"));
        EXPECT_TRUE(entry.Search);
        EXPECT_EQ(BasicEd::AutoEditRemaining(), line == BasicEd::VerseListNoteLine ? 1 : 0) << line;
        // The verse-list round leaves an entry behind, so the file is deleted here and not left to
        // the walk.
        QFile::remove(BasicEd::AutoEditListPath());
    }
    // The verse list's own form: the mark after the quoted text.
    {
        // The line is zero here too, but the mark makes it a search hit, so no check is to be run.
        AutoEditFile list({QStringLiteral("26138 00000 \"world\" ") + mark});
        BasicEd::TAutoEditEntry entry;
        EXPECT_TRUE(BasicEd::AutoErrorEdit(0, entry));
        EXPECT_EQ(entry.Message, QStringLiteral("world"));
        EXPECT_FALSE(entry.RunCheck);
        EXPECT_TRUE(entry.Search);
    }
}

TEST_P(BasicEdTypingTest, ASearchEntrySelectsItsTextAndAVerseListStartsAtTheTop)
{
    Write(NTS, commentary, John3v17, {QStringLiteral("For God sent not his Son into the world")});
    AutoEditFile list({QStringLiteral("26138 99999 \"") + QChar(0xFFFF) + QStringLiteral("sent not\"")});
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    // No dialog answer is queued, unlike in the walk over errors: the text of a search entry is
    // selected in the note.
    editor->PopupSaveExitClick();
    EXPECT_EQ(editor->StdWS.NoteNmbr, John3v17);
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("sent not"));
    EXPECT_EQ(editor->StdWS.NoteLine, BasicEd::VerseListNoteLine);
}

// ------------------------------------------------------------------ removable copies

TEST_P(BasicEdTypingTest, RemovableCopiesKeepTheNewestSixteenAndNeverTouchTheUsersFiles)
{
    const QString volume = KyvTest::ScratchDir(QStringLiteral("usb-stick"));
    const QString folder = volume + QStringLiteral("/MemoryStickSave/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The first volume lacks the folder, so the search has to go on to the second.
    Platform::RemovableVolumes::SetVolumesForTesting({KyvTest::ScratchDir(QStringLiteral("usb-empty")), volume});
    KyvTypes::Opt.EditorAutoMemoryStickSave = false;
    EXPECT_TRUE(BasicEd::MemoryStickSavePath().isEmpty()) << "switched off";
    KyvTypes::Opt.EditorAutoMemoryStickSave = true;
    EXPECT_EQ(BasicEd::MemoryStickSavePath(), folder) << "the first volume with the folder";

    // Stands for a file the user put there. It is older business than the copies and must neither
    // be deleted nor counted among the sixteen.
    KyvTest::WriteAll(folder + QStringLiteral("my own notes.txt"), "mine");
    const QDateTime start = QDateTime::currentDateTime().addDays(-1);
    // Makes a copy whose modification time is i minutes after the start, so a higher number is a
    // newer copy. Files written one right after the other could otherwise have times too close to
    // tell which is the oldest.
    auto copy = [&](int i) {
        const QString file = folder + BasicEd::MemoryStickCopyName(QStringLiteral("/notes/Gsp/n%1.dat").arg(i, 2, 10, QLatin1Char('0')));
        KyvTest::WriteAll(file, "copy");
        QFile f(file);
        // The time can be set only on an open file, hence the second opening after the contents
        // are written.
        f.open(QIODevice::ReadWrite);
        f.setFileTime(start.addSecs(i * 60), QFileDevice::FileModificationTime);
        return file;
    };
    for (int i = 1; i <= 16; ++i)
        copy(i);
    BasicEd::MemoryStickCleanup(folder);
    // Sixteen copies and the user's file make 17. After the next copy and cleanup the total is the
    // same again, with n01 gone and n17 in.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 17) << "16 copies stay";
    const QString oldest = folder + BasicEd::MemoryStickCopyName(QStringLiteral("/notes/Gsp/n01.dat"));
    copy(17);
    BasicEd::MemoryStickCleanup(folder);
    EXPECT_FALSE(QFileInfo::exists(oldest)) << "the 17th pushes the oldest out";
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("my own notes.txt"))) << "a foreign file stays";
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 17);

    // A note saved in an editor gets its copy, named after its file.
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, QStringLiteral("copied text"), 0);
    ASSERT_TRUE(editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave]));
    // The name is worked out from the note's path. It may contain no slash, since it has to serve
    // as a single file name in the folder.
    const QString name = BasicEd::MemoryStickCopyName(DLLNotes::NotePth(NTS, commentary, John3v16));
    EXPECT_TRUE(name.startsWith(QChar(u'«')) && !name.contains(u'/')) << name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + name));

    KyvTypes::Opt.EditorAutoMemoryStickSave = false;
    // Called after the option is switched off, so that the removable path is worked out again
    // under the new setting.
    BasicEd::MemoryStickOpen();
    // The earlier copy is removed and the text changed: the save really writes, and a file found
    // afterwards could only be a new copy.
    QFile::remove(folder + name);
    SetText(editor, QStringLiteral("not copied"), 0);
    ASSERT_TRUE(editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave]));
    EXPECT_FALSE(QFileInfo::exists(folder + name)) << "switched off: nothing written";
}

// The base fixture takes a parameter, so these tests need one as well; a single value is given and
// each test runs once.
INSTANTIATE_TEST_SUITE_P(Modes, BasicEdTypingTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace BasicEdTypingTests
