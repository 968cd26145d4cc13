// Find and replace in the notes editor: the search and replace rules over
// lines as tables, then the Find and Replace panels driven with QTest on a
// real editor over a commentary beside the compiled King James module.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/VirtualKeys.h"
#include "notes/BasicEdFind.h"
#include "notes/BasicEdHooks.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdCustomViewer.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/BasicEdPointerQueries.h"
#include "search/ui/SearchForm.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/NotesUiInstall.h"
#include "shell/MdiFormState.h"
#include "testing/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace BasicEdFindTests {

using namespace BasicEd;

// ------------------------------------------------------------ rules

TEST(BasicEdFind, FindTable)
{
    struct TRow {
        const char *Name;
        QStringList Lines;
        QString Text;
        // Pos goes in as the start and comes back as the hit. On a miss it must come back
        // unchanged, so Hit repeats Pos in the rows that find nothing.
        int Pos;
        bool Backward;
        bool Found;
        int Hit;
    };
    const QStringList lord = {QStringLiteral("The Lord is my shepherd;"), QStringLiteral("the lord and the LORD.")};
    const TRow rows[] = {
        {"capitals match any case", lord, QStringLiteral("LORD"), 0, false, true, 4},
        {"capitals on the next line (break counts two)", lord, QStringLiteral("LORD"), 5, false, true, 30},
        {"mixed case only exactly", lord, QStringLiteral("Lord"), 5, false, false, 5},
        {"lower case only exactly", lord, QStringLiteral("lord"), 0, false, true, 30},
        {"backward finds the last before", lord, QStringLiteral("LORD"), 30, true, true, 30},
        {"backward below the start", lord, QStringLiteral("LORD"), 29, true, true, 4},
        {"backward nothing before", lord, QStringLiteral("Lord"), 3, true, false, 3},
        {"the key is ignored", lord, QStringLiteral("lord & sheep"), 0, false, true, 30},
        {"capitals need a letter", {QStringLiteral("a 1:2 b")}, QStringLiteral("1:2"), 0, false, true, 2},
        {"empty text finds nothing", lord, QString(), 0, false, false, 0},
    };
    for (const TRow &row : rows) {
        // FindNext writes through this argument, so a copy is passed and the row's own Pos stays
        // as given.
        int pos = row.Pos;
        EXPECT_EQ(FindNext(row.Lines, row.Text, pos, row.Backward), row.Found) << row.Name;
        EXPECT_EQ(pos, row.Hit) << row.Name;
    }
}

// Counting follows the case rule of FindNext: a text all in capitals matches any case, so "LORD"
// counts Lord, lord and LORD, while "Lord" counts one.
TEST(BasicEdFind, CountTable)
{
    // After a hit the count moves on by one character, not by the length of the text, so "aa" is
    // found at 0 and at 1.
    EXPECT_EQ(FindCountRtn({QStringLiteral("aaa")}, QStringLiteral("aa")), 2) << "overlapping hits";
    EXPECT_EQ(FindCountRtn({QStringLiteral("Lord lord"), QStringLiteral("LORD")}, QStringLiteral("LORD")), 3);
    EXPECT_EQ(FindCountRtn({QStringLiteral("Lord lord"), QStringLiteral("LORD")}, QStringLiteral("Lord")), 1);
    EXPECT_EQ(FindCountRtn({QStringLiteral("abc")}, QStringLiteral("x")), 0);
}

// The first operator in the text splits it, whichever of the two it is. What follows becomes the
// key as a whole, a later operator included, and the blanks around the split are dropped.
TEST(BasicEdFind, SearchTextAndKey)
{
    struct TRow {
        QString Text, Search, Key;
        TKeyOperator Op;
    };
    const TRow rows[] = {
        {QStringLiteral("grace"), QStringLiteral("grace"), QString(), koNone},
        {QStringLiteral("grace & faith"), QStringLiteral("grace"), QStringLiteral("faith"), koAnd},
        {QStringLiteral("grace ~ faith"), QStringLiteral("grace"), QStringLiteral("faith"), koNot},
        {QStringLiteral("a ~ b & c"), QStringLiteral("a"), QStringLiteral("b & c"), koNot},
        {QStringLiteral("a & b ~ c"), QStringLiteral("a"), QStringLiteral("b ~ c"), koAnd},
    };
    for (const TRow &row : rows) {
        QString key, search;
        TKeyOperator op = koNone;
        GetSearchTextAndKey(row.Text, key, op, search);
        EXPECT_EQ(search, row.Search) << row.Text.toStdString();
        EXPECT_EQ(key, row.Key) << row.Text.toStdString();
        EXPECT_EQ(op, row.Op) << row.Text.toStdString();
    }
    // The arguments are the line, the key and the operator. Without an operator the key is not
    // consulted: "x" lacks "y" and is still replaced. With koAnd the line must hold the key, with
    // koNot it must not.
    EXPECT_TRUE(IsDoFindReplace(QStringLiteral("x"), QStringLiteral("y"), koNone));
    EXPECT_TRUE(IsDoFindReplace(QStringLiteral("xy"), QStringLiteral("y"), koAnd));
    EXPECT_FALSE(IsDoFindReplace(QStringLiteral("xy"), QStringLiteral("y"), koNot));
}

// ReplaceAllLines changes the list in place and returns whether it replaced something. A changed
// line gains one blank at its end; a line left alone keeps its exact text, which is why the
// expected rows reuse the note entries.
TEST(BasicEdFind, ReplaceAllTable)
{
    const QStringList note = {QStringLiteral("grace and faith"), QStringLiteral("grace alone"),
                              QStringLiteral("Grace abounds"), QStringLiteral("no hit here")};
    struct TRow {
        const char *Name;
        QString FindWhat, Replacement;
        QStringList Result;
    };
    const TRow rows[] = {
        {"every line, capitalised too, one trailing blank", QStringLiteral("grace"), QStringLiteral("mercy"),
         {QStringLiteral("mercy and faith "), QStringLiteral("mercy alone "), QStringLiteral("Mercy abounds "),
          QStringLiteral("no hit here")}},
        {"only lines holding the key", QStringLiteral("grace & faith"), QStringLiteral("mercy"),
         {QStringLiteral("mercy and faith "), note[1], note[2], note[3]}},
        {"only lines without the key", QStringLiteral("grace ~ faith"), QStringLiteral("mercy"),
         {note[0], QStringLiteral("mercy alone "), QStringLiteral("Mercy abounds "), note[3]}},
        {"a capitalised search text keeps to its case", QStringLiteral("Grace"), QStringLiteral("Mercy"),
         {note[0], note[1], QStringLiteral("Mercy abounds "), note[3]}},
    };
    for (const TRow &row : rows) {
        // A fresh copy for each row, since the call edits its argument and the next row must start
        // from the same note.
        QStringList lines = note;
        EXPECT_TRUE(ReplaceAllLines(lines, row.FindWhat, row.Replacement)) << row.Name;
        EXPECT_EQ(lines, row.Result) << row.Name;
    }
    QStringList lines = note;
    EXPECT_FALSE(ReplaceAllLines(lines, QStringLiteral("absent"), QStringLiteral("x")));
    // The text before the operator is empty here. That counts as nothing to search for, although
    // the key "grace" is in the note.
    EXPECT_FALSE(ReplaceAllLines(lines, QStringLiteral(" & grace"), QStringLiteral("x"))) << "no search text";
    // Covers both refused calls above: a false result also means the lines were not touched.
    EXPECT_EQ(lines, note);
}

// ------------------------------------------------------------ panels

constexpr int John3v16 = 26137;

// The editor, its panels and the key histories are built anew around each test, so a test may push
// history entries or change the text without a later one seeing it.
class BasicEdFindPanelTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // The base SetUp can skip or fail, and a return from it does not stop this override.
        // Without the check the set below would be created on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        KeyRtns::InitialKeyRtns();
        Notes::InstallUiServices();
        // The options are global, so they are copied before the next lines change them and put
        // back in TearDown.
        savedOpt = KyvTypes::Opt;
        // A fixed font and size with wrapping off keep one text line to one row on screen, which
        // the row arithmetic in HitRowComesBelowThePanelHeight relies on.
        KyvTypes::Opt.EditorFontName = QStringLiteral("DejaVu Sans Mono");
        KyvTypes::Opt.SetEditorFontSize(10);
        KyvTypes::Opt.PreferencesWrapEditorText = false;
        commentary = CreateSet(QStringLiteral("Gsp"), mcNotes);
        Write(NTS, commentary, John3v16, {QStringLiteral("God so loved the world: a note.")});
    }
    void TearDown() override
    {
        // The editors go first, while the key histories, the options and the note set they were
        // opened with still exist. The base is torn down last, in reverse of SetUp.
        BasicEd::ResetEditors();
        FlushDeletes();
        KeyRtns::FinalizeKeyRtns();
        KyvTypes::Opt = savedOpt;
        KjvNoteSetFixture::TearDown();
    }

    // Opens the commentary at the verse SetUp wrote. The result can be null, so callers assert on
    // it before use.
    TBasicEditor *OpenNote()
    {
        auto *editor = static_cast<TBasicEditor *>(BasicEd::BasicEditorFormInit(
            nullptr, NTS, commentary, John3v16, QString(), QString(), 0, 0, esForm));
        if (editor) {
            editor->resize(900, 600);
            // The form has to be shown at a known size before panel positions, visible rows and
            // pointer positions mean anything.
            editor->show();
            editor->MwpBox->setFocus();
        }
        return editor;
    }

    // Opens a plain file instead of a note: the type is ntUndefined, both note numbers are -1 and
    // the path takes their place. RangeBoxes uses it as the editor that has no note set.
    TBasicEditor *OpenFile(const QStringList &lines)
    {
        const QString path = KyvTest::ScratchDir(QStringLiteral("find-files")) + QStringLiteral("/Note.txt");
        KyvTest::WriteAll(path, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        auto *editor = static_cast<TBasicEditor *>(
            BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, esForm));
        if (editor) {
            editor->resize(900, 600);
            editor->show();
        }
        return editor;
    }

    // The caret is given in MbCntrl positions, where a line break counts two, although the lines
    // are joined with a single newline. The second of two lines starts at the length of the first
    // plus 2.
    static void SetText(TBasicEditor *editor, const QStringList &lines, int caret)
    {
        editor->MwpBox->setPlainText(lines.join(u'\n'));
        MbCntrl::SetSelStart(editor->MwpBox, caret);
        editor->MwpBox->setFocus();
    }

    static QStringList Shown(TBasicEditor *editor) { return editor->MwpBox->toPlainText().split(u'\n'); }

    // Takes a capital letter A to Z: 'F' - 'A' is 5, and Qt::Key_A + 5 is Qt::Key_F. The key goes
    // to the edit control, even when a panel box has the focus.
    static void Ctrl(TBasicEditor *editor, char letter)
    {
        QTest::keyClick(editor->MwpBox, Qt::Key(Qt::Key_A + (letter - 'A')), Qt::ControlModifier);
    }

    TOpt savedOpt;
    // Stays -1 until SetUp has created the set; OpenNote passes it on as the note number.
    TNotePtr commentary = -1;
};

TEST_P(BasicEdFindPanelTest, CtrlFOpensFindAndFindsForwardAndBack)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QStringList lines = {QStringLiteral("The Lord is my shepherd;"), QStringLiteral("the lord and the LORD.")};
    SetText(editor, lines, 0);
    EXPECT_FALSE(IsFindOrReplaceShown(editor));
    Ctrl(editor, 'F');
    // Existing looks up the panels that the key press created for this editor. The same object
    // serves Find and Replace and stays valid while hidden, so the tests keep the pointer.
    TFindPanels *panels = TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->IsFindActive());
    EXPECT_FALSE(panels->IsReplaceActive());
    EXPECT_TRUE(IsFindOrReplaceShown(editor));
    // Docked at the bottom right of the edit control.
    const QRect memo(editor->MwpBox->mapTo(editor, QPoint(0, 0)), editor->MwpBox->size());
    // geometry() is relative to the parent, so the edit control's rectangle is first mapped into
    // the editor's coordinates to make the two corners comparable.
    EXPECT_EQ(panels->FindMenu->geometry().bottomRight(), memo.bottomRight());
    // IsMousePointerInSubmenu takes viewport coordinates, so the centre of the panel is mapped
    // from the editor to the viewport first.
    const QPoint onPanel = editor->MwpBox->viewport()->mapFrom(editor, panels->FindMenu->geometry().center());
    EXPECT_TRUE(panels->IsMousePointerInSubmenu(onPanel.x(), onPanel.y()));
    EXPECT_FALSE(panels->IsMousePointerInSubmenu(2, 2));

    // Emptied first, because opening the panel may have filled the box from the selection or the
    // history.
    panels->FindWhat->lineEdit()->clear();
    QTest::keyClicks(panels->FindWhat->lineEdit(), QStringLiteral("LORD"));
    panels->FindCount->click();
    EXPECT_EQ(panels->FindCountResult->text(), QStringLiteral("3"));
    // Enter in the find box runs Find Next, from the caret + the length.
    MbCntrl::SetSelStart(editor->MwpBox, 0);
    QTest::keyClick(panels->FindWhat->lineEdit(), Qt::Key_Return);
    // The start is 0 + 4, and a hit exactly at the start counts, so the "Lord" at 4 is found.
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 4);
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("Lord"));
    panels->FindFindNext->click();
    // The next start is 4 + 4 = 8, which gives the hit at 30; from 30 + 4 = 34 the one after is at
    // 26 + 17 = 43.
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 30);
    panels->FindFindNext->click();
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 43);
    panels->FindFindPrevious->click();
    // A backward FindNext accepts a hit at its start position, so Find Previous has to begin
    // before the caret; otherwise it would stay on 43.
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 30);
    panels->FindFindPrevious->click();
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 4);
    // Nothing before: the caret at the start with the length selected.
    panels->FindFindPrevious->click();
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 0);
    EXPECT_EQ(MbCntrl::GetSelLength(editor->MwpBox), 4);
    // Nothing after: the caret at the end.
    MbCntrl::SetSelStart(editor->MwpBox, 43);
    panels->FindFindNext->click();
    // From 43 the search starts at 47, past the last hit. The end of the text is 26 + 22 = 48.
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 48);
    // Searching also records the text as the newest entry of the find history.
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksFindPattern), QStringLiteral("LORD"));

    // Escape hides the panel; a mouse click in the text too.
    QTest::keyClick(editor->MwpBox, Qt::Key_Escape);
    EXPECT_FALSE(panels->IsFindActive());
    Ctrl(editor, 'F');
    EXPECT_TRUE(panels->IsFindActive());
    // The point lies near the top left corner, away from the panel at the bottom right, so the
    // click reaches the text.
    QTest::mouseClick(editor->MwpBox->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(panels->IsShown());
}

// After a hit far down, the view scrolls so that the hit row has as many rows above it as a panel
// would cover.
TEST_P(BasicEdFindPanelTest, HitRowComesBelowThePanelHeight)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    QStringList lines;
    // Row 80 of 120 starts out of view and has 39 rows after it, so the view has room to scroll
    // the hit up near the top.
    for (int row = 0; row < 120; ++row)
        lines << (row == 80 ? QStringLiteral("here is the target") : QStringLiteral("line %1").arg(row));
    SetText(editor, lines, 0);
    Ctrl(editor, 'F');
    TFindPanels *panels = TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    panels->FindWhat->setEditText(QStringLiteral("target"));
    panels->FindFindNext->click();
    QPlainTextEdit *memo = editor->MwpBox;
    const int shown = MbCntrl::NumberOfLinesInWindow(memo);
    // The next line divides by this count.
    ASSERT_GT(shown, 0);
    // Both divisions round up. With a memo 400 high showing 25 rows, a line is 424 / 25 = 16; a
    // panel 50 high then covers 65 / 16 = 4 rows, and row 76 comes first.
    const int lineHeight = (shown + memo->height() - 1) / shown;
    // The taller of the two panels counts, whichever is shown.
    const int panel = std::max(panels->FindMenu->height(), panels->ReplaceMenu->height());
    const int covered = (lineHeight + panel - 1) / lineHeight;
    EXPECT_EQ(MbCntrl::FirstVisibleRow(memo), 80 - covered);
    EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("target"));
}

TEST_P(BasicEdFindPanelTest, SelectionBecomesTheFindTextAndHistoryFillsAnEmptyBox)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, {QStringLiteral("grace upon grace")}, 0);
    // Pushed before the panel opens, so that the history offers "upon" while the selection offers
    // "grace". The selection must win.
    KeyRtns::KeyPush(QStringLiteral("upon"), ksFindPattern);
    MbCntrl::SetSelection(editor->MwpBox, 11, 5);
    editor->ToolButtons[tbFind]->click();
    TFindPanels *panels = TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    EXPECT_EQ(panels->FindWhat->currentText(), QStringLiteral("grace"));
    EXPECT_EQ(MbCntrl::GetSelLength(editor->MwpBox), 0) << "the selection is removed";
    EXPECT_EQ(panels->FindCountResult->text(), QStringLiteral("2")) << "Count runs at opening";

    panels->FindCloseClick();
    EXPECT_FALSE(panels->IsShown());
    // Closing stores the text of the box, which puts "grace" above the "upon" pushed earlier.
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksFindPattern), QStringLiteral("grace"));
    MbCntrl::SetSelStart(editor->MwpBox, 0);
    Ctrl(editor, 'F');
    EXPECT_EQ(panels->FindWhat->currentText(), QStringLiteral("grace")) << "the newest history entry";
    // The find key again runs Find Next in the shown panel.
    Ctrl(editor, 'F');
    // The start is 0 + 5, so the "grace" at the caret is passed over and the one at 11 is
    // selected.
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 11);
}

// Replace works on the row of the caret and asks the key condition of that row alone. The count
// ignores the key.
TEST_P(BasicEdFindPanelTest, ReplaceKeyConditionsAndRows)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QStringList note = {QStringLiteral("grace and faith"), QStringLiteral("grace alone")};
    SetText(editor, note, 0);
    Ctrl(editor, 'R');
    TFindPanels *panels = TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->IsReplaceActive());
    EXPECT_FALSE(panels->IsFindActive());
    panels->ReplaceFindWhat->setEditText(QStringLiteral("grace & faith"));
    panels->ReplaceReplaceWith->setEditText(QStringLiteral("mercy"));
    // Both rows hold "grace", so the count is 2 although just one of them also holds "faith".
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("2")) << "the count follows the box";

    // The caret on the second row: it lacks the key, nothing changes.
    MbCntrl::SetSelStart(editor->MwpBox, 20);
    panels->ReplaceReplace->click();
    EXPECT_EQ(Shown(editor), note);
    // At the start of a row (just after a line break) that row is replaced.
    panels->ReplaceFindWhat->setEditText(QStringLiteral("grace ~ faith"));
    // 17 is the first position after the break. It must count as the second row, which lacks
    // "faith" and so meets the condition; the first row would be refused.
    MbCntrl::SetSelStart(editor->MwpBox, 17);
    panels->ReplaceReplace->click();
    EXPECT_EQ(Shown(editor), (QStringList{note[0], QStringLiteral("mercy alone ")}));
    // The count is taken again after the replacement: the "grace" of the first row remains.
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("1"));
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksReplacement), QStringLiteral("mercy"));
    // The Replace panel has its own histories, and the search text is stored whole, with operator
    // and key.
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksPattern), QStringLiteral("grace ~ faith"));
    // A checkpoint came first: undo brings the line back.
    editor->CheckpointUnDo();
    EXPECT_EQ(Shown(editor), note);
}

TEST_P(BasicEdFindPanelTest, ReplaceAllAndReplaceNext)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QStringList note = {QStringLiteral("grace and faith"), QStringLiteral("Grace alone"),
                              QStringLiteral("no hit")};
    // The caret is set to 3, not 0, so that the check after Replace All can tell a restored caret
    // from one reset to the start.
    SetText(editor, note, 3);
    editor->ToolButtons[tbReplace]->click();
    TFindPanels *panels = TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    panels->ReplaceFindWhat->setEditText(QStringLiteral("grace"));
    panels->ReplaceReplaceWith->setEditText(QStringLiteral("mercy"));
    panels->ReplaceReplaceAll->click();
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("mercy and faith "), QStringLiteral("Mercy alone "),
                                          QStringLiteral("no hit")}));
    EXPECT_FALSE(panels->IsReplaceActive()) << "Replace All hides the panel";
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("0"));
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 3) << "the caret where it was";

    SetText(editor, {QStringLiteral("a sin"), QStringLiteral("a sin")}, 0);
    // Replace All has hidden the panel, so the key opens it again for the second part.
    Ctrl(editor, 'R');
    panels->ReplaceFindWhat->setEditText(QStringLiteral("sin"));
    panels->ReplaceReplaceWith->setEditText(QStringLiteral("sign"));
    // Replace Next replaces in the caret's row and then searches on from there.
    panels->ReplaceReplaceNext->click();
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("a sign "), QStringLiteral("a sin")}));
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("sin"));
    // "a sign " now has 7 characters with its added blank, so the second row starts at 9 and its
    // "sin" stands at 11.
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 11);
}

TEST_P(BasicEdFindPanelTest, RangeBoxes)
{
    // The boxes read and write this state of the main window directly, so the test holds a pointer
    // to it and sees each click there.
    TMdiFormState *state = &SearchForm::MainWindowState();
    // Set before the panel opens, because opening is what corrects the pair when both are off.
    state->EditorSearchOT = false;
    state->EditorSearchNT = false;
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    Ctrl(editor, 'F');
    TFindPanels *panels = TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->FindSearchOT->isChecked()) << "both off turns both on";
    EXPECT_TRUE(panels->FindSearchNt->isChecked());
    EXPECT_TRUE(state->EditorSearchOT && state->EditorSearchNT);
    EXPECT_TRUE(panels->FindSearchOT->isEnabled());
    panels->FindSearchOT->click();
    EXPECT_FALSE(state->EditorSearchOT);
    EXPECT_FALSE(panels->ReplaceSearchOT->isChecked()) << "the other panel follows";
    // The OT box is already off, so this click would leave neither range chosen. The pair is
    // turned on again instead.
    panels->FindSearchNt->click();
    EXPECT_TRUE(panels->FindSearchOT->isChecked() && panels->FindSearchNt->isChecked());
    EXPECT_TRUE(panels->FindPreviewInNoteSet->isEnabled()) << "a note set offers its preview";
    EXPECT_FALSE(panels->FindEditInNoteSet->isEnabled()) << "Edit needs a preview's hits";
    EXPECT_FALSE(panels->ReplaceUndoInNoteSet->isEnabled());

    // A second editor has panels of its own, and here the range boxes are disabled because a file
    // has no verses of a set to limit.
    TBasicEditor *file = OpenFile({QStringLiteral("plain text")});
    ASSERT_NE(file, nullptr);
    file->ToolButtons[tbFind]->click();
    TFindPanels *filePanels = TFindPanels::Existing(file);
    ASSERT_NE(filePanels, nullptr);
    EXPECT_FALSE(filePanels->FindSearchOT->isEnabled()) << "not a note set";
    EXPECT_FALSE(filePanels->ReplaceSearchNT->isEnabled());
}

// Positions in the line: "so" at 4, "loved" from 7, and the reference from 15 to 23 between its
// two markers.
TEST_P(BasicEdFindPanelTest, PointerQueriesOnTheEditControl)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    SetText(editor, {QStringLiteral("God so loved \\@John 3:16\\@ here")}, 0);
    QPlainTextEdit *memo = editor->MwpBox;
    // Turns a text position into a viewport point. Two pixels right of the cursor edge falls
    // within the character, not on the border between two. The local cursor leaves the editor's
    // own caret where it is.
    const auto pointAt = [memo](int position) {
        QTextCursor cursor(memo->document());
        cursor.setPosition(position);
        const QRect rect = memo->cursorRect(cursor);
        return QPoint(rect.left() + 2, rect.center().y());
    };
    EXPECT_EQ(GetWordAtCaretPoint(editor, pointAt(8)), QStringLiteral("loved"));
    // Off the line's rectangle: right of its end, and two lines below it.
    const QPoint end = pointAt(int(memo->toPlainText().size()));
    // Qt maps a point beyond the text to the nearest position, so the empty result shows that the
    // query also checks the point against the line's rectangle.
    EXPECT_EQ(GetWordAtCaretPoint(editor, end + QPoint(200, 0)), QString());
    const int height = MbCntrl::MemoLineHeight(memo);
    EXPECT_EQ(GetWordAtCaretPoint(editor, pointAt(30) + QPoint(0, 3 * height)), QString());
    EXPECT_TRUE(IsTextAtCaretHighLighted(editor, pointAt(22)));
    EXPECT_FALSE(IsTextAtCaretHighLighted(editor, pointAt(4)));
    // Position 22 is inside "16", yet the whole reference comes back, without its markers.
    EXPECT_EQ(GetHypertextAtCaretPoint(editor, pointAt(22), false), QStringLiteral("John 3:16"));

    // The search dialog's proposal: the selection, else the word at the caret.
    MbCntrl::SetSelStart(memo, 4);
    SearchForm::TEditorProposal proposal;
    // The proposal comes through a hook of the search form and also names the note set, so a
    // search can start from the editor's own set.
    ASSERT_TRUE(SearchForm::Hooks().EditorProposal(proposal));
    EXPECT_EQ(proposal.Text, QStringLiteral("so"));
    EXPECT_EQ(proposal.NoteType, NTS);
    EXPECT_EQ(proposal.NotePtr, commentary);
    MbCntrl::SetSelection(memo, 0, 6);
    ASSERT_TRUE(SearchForm::Hooks().EditorProposal(proposal));
    EXPECT_EQ(proposal.Text, QStringLiteral("God so"));
}

// For a commentary the custom routine yields no viewer, and the menu entry must then neither edit
// the text nor mark the editor as changed.
TEST_P(BasicEdFindPanelTest, CustomLeavesANoteOutsideAnalyticalModulesAlone)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QString before = editor->MwpBox->toPlainText();
    EXPECT_EQ(BasicEdCustomRtn(editor), nullptr);
    editor->PopupCustom->trigger();
    EXPECT_EQ(editor->MwpBox->toPlainText(), before);
    EXPECT_FALSE(editor->IsWorkSpaceChanged());
}

// The TEST_P cases run once for each value listed here. The single value false gives one run, and
// the generator adds "Plain" to its name.
INSTANTIATE_TEST_SUITE_P(Modes, BasicEdFindPanelTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace BasicEdFindTests
