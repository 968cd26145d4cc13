// The note editor's Check (Ctrl+K) on a translation item: the program's own
// installation connects it to the mark-up check.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "notes/BasicEdHooks.h"
#include "notes/NotesInstall.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/NotesUiInstall.h"
#include "platform/Dialogs.h"
#include "engine/DLLNotes.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/TranslationInstall.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>

// Opens real note editors on stored notes and judges their commands by the text, the caret, the
// boxes shown and the note as saved. The installations in the set-up connect the editor to the
// translation code through global hooks, and the tear-down clears these and the option string so
// that nothing reaches the next test. A test writes its note first and then opens it; before it
// opens another, it resets the editors and delivers the pending deletions.
class EditorItemCheckTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function, so it has
        // to be asked for here before anything is installed.
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallServices();
        Notes::InstallUiServices();
        Translation::InstallServices();
    }
    void TearDown() override
    {
        BasicEd::ResetEditors();
        // No event loop runs between the steps of a test, so objects waiting for deleteLater would
        // stay alive. Sending the events by hand destroys the editors while the hooks and note
        // sets are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BasicEd::Hooks().CheckTranslationItem.Reset();
        SmartMse::Hooks().IsStrongsNoteSet.Reset();
        BasicEd::Hooks().IsTranslationDebugMode.Reset();
        LanguageTranslationTool::HTMLPrepareOptionsValue.clear();
        KjvNoteSetFixture::TearDown();
    }

    // The set comes before the note type here, the reverse of Write, so that the type can default
    // to NTS. The result can be null, and callers assert it before use.
    BasicEd::TBasicEditor *Open(TNotePtr notePtr, int note, TNoteType noteType = NTS)
    {
        auto *editor = static_cast<BasicEd::TBasicEditor *>(
            BasicEd::BasicEditorFormInit(nullptr, noteType, notePtr, note, QString(), QString(), 0, 0, esForm));
        if (editor)
            editor->MwpBox->setFocus();
        return editor;
    }
};

TEST_P(EditorItemCheckTest, CheckAddsTheLineOfLostItalics)
{
    // The source line holds the italics mark twice and the translation not at all. The difference
    // of 2 is what the added line reports, and it is also the total in the closing line.
    const QStringList item{QStringLiteral(" The \\@word\\@ stands."), QStringLiteral("\\+"),
                           GoogleToolKit::ItemSeparatorLine(), QString(), QStringLiteral(" La palabra está.")};
    const TNotePtr notePtr = CreateSet(QStringLiteral("_SermonsEsp"), mcNotes);
    Write(NTS, notePtr, 5, item);
    Write(NTS, notePtr, 6, {QStringLiteral(" A plain note.")});
    BasicEd::TBasicEditor *editor = Open(notePtr, 5);
    ASSERT_NE(editor, nullptr);
    // The key press goes through the editor's own key handling; further down the menu handler is
    // called directly, so both ways to the check are covered.
    QTest::keyClick(editor->MwpBox, Qt::Key_K, Qt::ControlModifier);
    const QStringList lines = editor->JoinedLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("//*< \\@ > (2) ???"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("//* Errors=2 ???")));
    // A note that is no item is left alone.
    BasicEd::ResetEditors();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = Open(notePtr, 6);
    ASSERT_NE(editor, nullptr);
    editor->PopupCheckClick(nullptr);
    // The second note has no separator, so the check must not add any report line to it.
    for (const QString &line : editor->JoinedLines())
        EXPECT_FALSE(line.startsWith(QLatin1String("//*")));
}

// An item of an HTML translation module: Check shows what damaged its
// skeleton and puts the caret on that line; a sound item passes.
TEST_P(EditorItemCheckTest, CheckShowsADamagedHtmlItemAndGoesToItsLine)
{
    const QString sep = GoogleToolKit::BareSeparator();
    const TNotePtr notePtr = CreateSet(QStringLiteral("PsalmsRadioSpa"), mcNotes);
    Write(NTS, notePtr, 16, {"\\=", "<p> 5", "Blessed is the man", sep + " 5", "Bienaventurado el varón", sep + " 5", "</p> 5"});
    Write(NTS, notePtr, 17, {"\\=", "<p> 6", "Blessed is the man", sep + " 6", "Bienaventurado el varón", "</p> 6"});
    // One OK is scripted, for the box of the damaged item. The sound item is expected to show
    // none.
    Platform::TScopedScriptedDialogs dialogs({Platform::dbOK});
    BasicEd::TBasicEditor *editor = Open(notePtr, 16);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor->MwpBox, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(editor->CheckFailed);
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_EQ(dialogs->Shown().last().Text, QStringLiteral(" Duplicate Text Separator 5 at line: 5"));
    const QStringList shown = editor->MwpBox->toPlainText().split(u'\n');
    const int caretLine = editor->MwpBox->textCursor().blockNumber();
    // The block number is used as an index into the lines, so its range is asserted first.
    ASSERT_LT(caretLine, shown.size());
    EXPECT_EQ(shown[caretLine], sep + " 5") << "the caret is on the second separator";

    BasicEd::ResetEditors();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = Open(notePtr, 17);
    ASSERT_NE(editor, nullptr);
    // The boxes seen so far are counted, so that silence on the sound item shows as an unchanged
    // number.
    const int before = int(dialogs->Shown().size());
    editor->PopupCheckClick(nullptr);
    EXPECT_FALSE(editor->CheckFailed) << "a sound item passes";
    EXPECT_EQ(int(dialogs->Shown().size()), before);
}

TEST_P(EditorItemCheckTest, ClickInsideAStrongsNumberSelectsIt)
{
    const TNotePtr notePtr = CreateSet(QStringLiteral("_AddStrongsToBible"), mcNotes);
    Write(NTS, notePtr, 5, {QStringLiteral(" In the beginning\\!<H7225>\\! God")});
    BasicEd::TBasicEditor *editor = Open(notePtr, 5);
    ASSERT_NE(editor, nullptr);
    const QString text = editor->MwpBox->toPlainText();
    const int inside = int(text.indexOf(QLatin1String("7225")));
    // indexOf gives -1 when the digits are not in the shown text, and the caret would then have no
    // valid place.
    ASSERT_GT(inside, 0);
    QTextCursor cursor = editor->MwpBox->textCursor();
    cursor.setPosition(inside);
    // textCursor returns a copy; the caret moves only when the changed cursor is handed back.
    editor->MwpBox->setTextCursor(cursor);
    editor->SelectStrongsNumberAtCaret();
    // From a caret between the digits the selection grows outwards over the angle brackets to the
    // marks on both sides, not just over the number.
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("\\!<H7225>\\!"));
}

// Save Exit tidies a note's empty lines, except in the workbench's modules,
// whose items keep them.
TEST_P(EditorItemCheckTest, SaveExitKeepsTheEmptyLinesOfATranslationModulesNotes)
{
    const TNotePtr items = CreateSet(QStringLiteral("Kjv.Esp"), mcLanguageTranslation, lcSpanish);
    const TNotePtr sermons = CreateSet(QStringLiteral("_SermonsEsp"), mcNotes);
    // A translation module's notes have a note type of their own, so both the writing and the
    // reading must use it instead of NTS.
    const TNoteType itemType = BibleFil::ModuleCodeToNoteType(mcLanguageTranslation);
    // The five lines are text, empty, text, empty, empty. The translation module keeps all five.
    // The ordinary set keeps the first three: the empty lines at the end go, the one between the
    // texts stays.
    const QStringList typed{QStringLiteral(" In the beginning God created the heaven and the earth."), QString(),
                            QStringLiteral(" En el principio creo Dios los cielos y la tierra."), QString(),
                            QString()};
    struct Case {
        TNoteType Type;
        TNotePtr Set;
        QStringList Expected;
    } cases[] = {{itemType, items, typed}, {NTS, sermons, typed.mid(0, 3)}};
    for (const Case &c : cases) {
        // The old text makes sure that what is read back comes from this save and not from an
        // untouched note.
        Write(c.Type, c.Set, 20, {QStringLiteral(" Old text.")});
        BasicEd::TBasicEditor *editor = Open(c.Set, 20, c.Type);
        ASSERT_NE(editor, nullptr);
        editor->MwpBox->setPlainText(typed.join(u'\n'));
        editor->PopupSaveExitClick();
        DLLNotes::NoteTextReset();
        TStringList saved;
        ASSERT_TRUE(DLLNotes::NoteRead(c.Type, c.Set, 20, saved));
        EXPECT_EQ(saved.ToQStringList(), c.Expected) << int(c.Type);
        BasicEd::ResetEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The hex view of the selection is the developer's, and the translator's
// while the workbench runs in debug mode.
TEST_P(EditorItemCheckTest, HexViewIsOfferedInTheWorkbenchsDebugMode)
{
    const TNotePtr notePtr = CreateSet(QStringLiteral("_SermonsEsp"), mcNotes);
    Write(NTS, notePtr, 5, {QStringLiteral(" A plain note.")});
    BasicEd::TBasicEditor *editor = Open(notePtr, 5);
    ASSERT_NE(editor, nullptr);
    // The marker is global, so its value is kept and put back at the end. It is switched off
    // because a developer would see the entry in either mode, which would hide the effect of the
    // option.
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = false;
    ASSERT_FALSE(KyvTypes::Userlevel(ulDeveloper));
    LanguageTranslationTool::HTMLPrepareOptionsValue = QStringLiteral("0 0 0 0 0");
    editor->PopupMenuPopup();
    EXPECT_FALSE(editor->PopupShowHex->isVisible());
    // Only the first flag differs from the string before. Visibility is worked out when the menu
    // opens, so the popup handler has to run again after the change.
    LanguageTranslationTool::HTMLPrepareOptionsValue = QStringLiteral("1 0 0 0 0");
    editor->PopupMenuPopup();
    EXPECT_TRUE(editor->PopupShowHex->isVisible());
    KyvTypes::DeveloperMarkerFlg = developer;
}

// The suite runs with the single value false. The name function ignores its parameter, so a second
// value would need a name of its own, as test names in a suite must differ.
INSTANTIATE_TEST_SUITE_P(Modes, EditorItemCheckTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });
