// The note editor's Check (Ctrl+K) on a translation item: the program's own
// installation connects it to the mark-up check.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "notes/BasicEdHooks.h"
#include "notes/NotesInstall.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/NotesUiInstall.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/TranslationInstall.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>

class EditorItemCheckTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallServices();
        Notes::InstallUiServices();
        Translation::InstallServices();
    }
    void TearDown() override
    {
        BasicEd::ResetEditors();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BasicEd::Hooks().CheckTranslationItem.Reset();
        BasicEd::Hooks().IsAddStrongsToBibleNoteSet.Reset();
        KjvNoteSetFixture::TearDown();
    }

    BasicEd::TBasicEditor *Open(TNotePtr notePtr, int note)
    {
        auto *editor = static_cast<BasicEd::TBasicEditor *>(
            BasicEd::BasicEditorFormInit(nullptr, NTS, notePtr, note, QString(), QString(), 0, 0, esForm));
        if (editor)
            editor->MwpBox->setFocus();
        return editor;
    }
};

TEST_P(EditorItemCheckTest, CheckAddsTheLineOfLostItalics)
{
    const QStringList item{QStringLiteral(" The \\@word\\@ stands."), QStringLiteral("\\+"),
                           GoogleToolKit::ItemSeparatorLine(), QString(), QStringLiteral(" La palabra está.")};
    const TNotePtr notePtr = CreateSet(QStringLiteral("_SermonsEsp"), mcNotes);
    Write(NTS, notePtr, 5, item);
    Write(NTS, notePtr, 6, {QStringLiteral(" A plain note.")});
    BasicEd::TBasicEditor *editor = Open(notePtr, 5);
    ASSERT_NE(editor, nullptr);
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
    for (const QString &line : editor->JoinedLines())
        EXPECT_FALSE(line.startsWith(QLatin1String("//*")));
}

TEST_P(EditorItemCheckTest, ClickInsideAStrongsNumberSelectsIt)
{
    const TNotePtr notePtr = CreateSet(QStringLiteral("_AddStrongsToBible"), mcNotes);
    Write(NTS, notePtr, 5, {QStringLiteral(" In the beginning\\!<H7225>\\! God")});
    BasicEd::TBasicEditor *editor = Open(notePtr, 5);
    ASSERT_NE(editor, nullptr);
    const QString text = editor->MwpBox->toPlainText();
    const int inside = int(text.indexOf(QLatin1String("7225")));
    ASSERT_GT(inside, 0);
    QTextCursor cursor = editor->MwpBox->textCursor();
    cursor.setPosition(inside);
    editor->MwpBox->setTextCursor(cursor);
    editor->SelectStrongsNumberAtCaret();
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("\\!<H7225>\\!"));
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorItemCheckTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });
