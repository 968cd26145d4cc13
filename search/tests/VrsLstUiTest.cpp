// The verse-list editor on the King James module: adding references and
// book ranges, insert, change, delete, sort, Add List, context, OK and
// Cancel, and the automatic-editing list it writes.
#include "search/tests/SearchKjvFixture.h"
#include "search/VrsLst.h"
#include "search/ui/VrsLstUi.h"

#include "core/KeyRtns.h"
#include "core/debug.h"
#include "platform/Dialogs.h"
#include "shell/ShellCommands.h"
#include "textwin/ui/Clpbrd.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include "textwin/ui/MdiChildHooks.h"
#include <QTextBlock>

namespace VrsLstUiTestUnit {

// Drives the TVerseLst editor by filling its widgets and calling its click handlers directly. A
// dialog starts from the global user list, works on its own VerseList with the count in element 0,
// and keeps the rows of VrsLst in step with it. The tests compare both sides after an action and
// then look at when the result reaches the global list: on OK, but also on Clear, Save and
// quizzing. Remembered state and key histories outlive a dialog, so the fixture resets them around
// each test.
class VrsLstUiTest : public SearchKjvFixture {
protected:
    void SetUp() override
    {
        SearchKjvFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here; otherwise the setup would go on without the module.
        if (IsSkipped() || HasFatalFailure())
            return;
        UseScratchUserData(QStringLiteral("search-vrslst-ui"));
        // Removed after the switch to the scratch folder, since the path is built from UDPath. A
        // file left by an earlier run would break the check that a one-verse list writes none.
        QFile::remove(KyvTypes::UDPath + QStringLiteral("AutoEdit.Lst"));
        KyvTypes::UserVerseList = {0};
        KyvTypes::SearchVerseList = {0};
        // The editor remembers things between dialogs, such as the row it was left on, and one
        // test's position must not show up in the next.
        VrsLstUi::ResetRemembered();
        KeyRtns::InitialKeyRtns();
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, with the base fixture last.
        KeyRtns::FinalizeKeyRtns();
        VrsLstUi::ResetRemembered();
        SearchKjvFixture::TearDown();
    }

    // Reads the row texts back from the widget, so that a test can see whether the rows still
    // match VerseList.
    static QStringList Items(const TVerseLst &dialog)
    {
        QStringList items;
        for (int row = 0; row < dialog.VrsLst->count(); ++row)
            items << dialog.VrsLst->item(row)->text();
        return items;
    }
    // Does what typing an entry and pressing Add would do. It doesn't look at whether the button
    // is enabled.
    static void Add(TVerseLst &dialog, const char *entry)
    {
        dialog.TxtBox->setEditText(QString::fromUtf8(entry));
        dialog.CmdAddClick();
    }
};
// TEST_P bodies run once for each value listed here, so once in all; without an instantiation they
// would not run.
INSTANTIATE_TEST_SUITE_P(Frame, VrsLstUiTest, ::testing::Values(false));

TEST_P(VrsLstUiTest, EntriesAddTheirVerses)
{
    const struct {
        const char *entry;
        int added;
        const char *first, *last;
    } cases[] = {
        {"Ge 1:1-5", 5, "Gen 1:1", "Gen 1:5"},
        {"Jn 3:16", 1, "Joh 3:16", "Joh 3:16"},
        {"Ruth", 85, "Rut 1:1", "Rut 4:22"},
        {"Obad - Jonah", 69, "Oba 1:1", "Jon 4:11"},
    };
    // Each entry gets a new dialog, and as none is closed with OK the user list stays empty and
    // the counts start from zero. Ruth has 22+23+18+22 = 85 verses; Obadiah's 21 and Jonah's 48
    // make 69.
    for (const auto &c : cases) {
        TVerseLst dialog;
        dialog.TxtBox->setEditText(QString::fromUtf8(c.entry));
        EXPECT_TRUE(dialog.CmdAdd->isEnabled()) << c.entry;
        dialog.CmdAddClick();
        // Fatal on failure, because the lines below use the count as an index and would read past
        // a shorter list. With the count in element 0, the last verse sits at index added.
        ASSERT_EQ(dialog.VerseList[0], c.added) << c.entry;
        EXPECT_EQ(dialog.VrsLst->count(), c.added) << c.entry;
        EXPECT_EQ(dialog.VerseList[1], Verse(QString::fromUtf8(c.first))) << c.entry;
        EXPECT_EQ(dialog.VerseList[c.added], Verse(QString::fromUtf8(c.last))) << c.entry;
        EXPECT_TRUE(dialog.TxtBox->currentText().isEmpty()) << "an added entry is emptied";
        // The history keeps the entry as it was typed, "Jn 3:16" for instance, not in the editor's
        // own spelling of the book.
        EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksVerseReference), QString::fromUtf8(c.entry));
        EXPECT_TRUE(dialog.VrsTxt->toPlainText().startsWith(dialog.VrsLst->item(0)->text()))
            << "the first added verse is shown: " << dialog.VrsTxt->toPlainText().toStdString();
        EXPECT_TRUE(dialog.VLab->text().endsWith(QStringLiteral(" 1/") + QString::number(c.added)))
            << dialog.VLab->text().toStdString();
    }
    EXPECT_EQ(KyvTypes::UserVerseList, TVerseListArray{0}) << "only OK hands the list over";
}

TEST_P(VrsLstUiTest, AnInvalidEntryIsReportedAndAddsNothing)
{
    Platform::TScopedScriptedDialogs dialogs;
    TVerseLst dialog;
    // Three ways to be invalid: an unknown book, a chapter Genesis doesn't have, and text that is
    // no reference at all.
    for (const char *entry : {"Xyz 1:1", "Ge 99:1", "hello world"}) {
        dialog.TxtBox->setEditText(QString::fromUtf8(entry));
        EXPECT_FALSE(dialog.CmdAdd->isEnabled()) << entry;
        EXPECT_FALSE(dialog.CmdInsert->isEnabled()) << entry;
        EXPECT_FALSE(dialog.CmdOK->isEnabled()) << "OK with an invalid entry: " << entry;
        // Called although the button is disabled: the handler checks the entry again by itself and
        // reports it, which gives the three messages counted below.
        dialog.CmdAddClick();
    }
    EXPECT_EQ(dialog.VerseList, TVerseListArray{0});
    ASSERT_EQ(dialogs->Shown().size(), 3);
    EXPECT_TRUE(dialogs->Shown()[0].Text.contains(QStringLiteral("Xyz 1:1"))) << dialogs->Shown()[0].Text.toStdString();
    dialog.TxtBox->setEditText(QStringLiteral("  "));
    EXPECT_TRUE(dialog.CmdOK->isEnabled()) << "an empty entry leaves OK";
}

TEST_P(VrsLstUiTest, InsertChangeAndDeleteKeepListAndItemsTogether)
{
    TVerseLst dialog;
    Add(dialog, "Ge 1:1-3");
    // Insert puts the verses before the selected item.
    dialog.VrsLst->setCurrentRow(1);
    dialog.TxtBox->setEditText(QStringLiteral("Rev 22:21"));
    // Row 1 is element 2 of VerseList, as the count comes first. The new verse takes that place,
    // Gen 1:2 moves down, and the selection stays on row 1, now the inserted verse.
    dialog.CmdInsertClick();
    EXPECT_EQ(dialog.VerseList, Verses({"Gen 1:1", "Rev 22:21", "Gen 1:2", "Gen 1:3"}));
    EXPECT_EQ(Items(dialog), (QStringList{"Ge 1:1", "Re 22:21", "Ge 1:2", "Ge 1:3"}));
    EXPECT_EQ(dialog.VrsLst->currentRow(), 1);

    // Change takes the item out into the entry.
    dialog.VrsLst->setCurrentRow(1);
    dialog.CmdChangeClick();
    // The entry gets the row's text, so it reads "Re 22:21" although "Rev 22:21" was typed.
    EXPECT_EQ(dialog.TxtBox->currentText(), QStringLiteral("Re 22:21"));
    EXPECT_EQ(dialog.VerseList, Verses({"Gen 1:1", "Gen 1:2", "Gen 1:3"}));

    // Deleting the last item selects the new last; the only item leaves
    // an empty list and an empty verse pane.
    dialog.VrsLst->setCurrentRow(2);
    dialog.CmdDeleteClick();
    EXPECT_EQ(dialog.VerseList, Verses({"Gen 1:1", "Gen 1:2"}));
    EXPECT_EQ(dialog.VrsLst->currentRow(), 1);
    EXPECT_TRUE(dialog.VrsTxt->toPlainText().startsWith(QStringLiteral("Ge 1:2")));
    EXPECT_TRUE(dialog.VLab->text().endsWith(QStringLiteral(" 2/2"))) << dialog.VLab->text().toStdString();
    // No row is chosen between these two deletes. They work because a delete leaves a neighbour
    // selected: row 1 goes, then row 0, then nothing is left.
    dialog.CmdDeleteClick();
    dialog.CmdDeleteClick();
    EXPECT_EQ(dialog.VerseList, TVerseListArray{0});
    EXPECT_EQ(dialog.VrsLst->count(), 0);
    EXPECT_TRUE(dialog.VrsTxt->toPlainText().isEmpty());
    // These buttons need a selected item or at least one verse, so emptying the list has to
    // disable them.
    for (QPushButton *b : {dialog.CmdClear, dialog.CmdDelete, dialog.CmdChange, dialog.CmdContext, dialog.CmdSave,
                           dialog.CmdSort})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_P(VrsLstUiTest, SortDedupeAndAddList)
{
    KyvTypes::UserVerseList = Verses({"Gen 1:3", "Gen 1:1", "Gen 1:3", "Gen 1:2", "Gen 1:1"});
    // The working list: hits with a version switch and a number beyond the
    // Bible, and the query's data after its counted verses.
    KyvTypes::SearchVerseList = {4, 31102, 31103, 40000, 23146, 77, 88};
    TVerseLst dialog;
    EXPECT_EQ(dialog.VrsLst->count(), 5);
    EXPECT_TRUE(dialog.CmdSort->isEnabled());
    dialog.CmdSortClick();
    // One click both sorts and drops repeats, so five verses become three, and the rows are
    // rebuilt to match.
    EXPECT_EQ(dialog.VerseList, Verses({"Gen 1:1", "Gen 1:2", "Gen 1:3"}));
    EXPECT_EQ(Items(dialog), (QStringList{"Ge 1:1", "Ge 1:2", "Ge 1:3"}));
    ASSERT_TRUE(dialog.CmdAddList->isEnabled());
    dialog.CmdAddListClick();
    // The count of 4 ends the hits at 23146, so 77 and 88 are not looked at. 31103 and 40000 lie
    // beyond the last verse, 31102, and are dropped. Two verses remain, making 3+2 = 5, and they
    // stay in the order of the hits.
    EXPECT_EQ(dialog.VerseList, (TVerseListArray{5, 1, 2, 3, 31102, 23146}));
    EXPECT_EQ(Items(dialog).mid(3), (QStringList{"Re 22:21", "Mt 1:1"}));

    // The clipboard gets the compact form, one line per book.
    dialog.CmdSaveClipboardClick();
    // The text opens with a line break because the title is empty and its blank line remains;
    // there is none at the end. Books follow the list's order, so Revelation comes before Matthew
    // here.
    EXPECT_EQ(Clpbrd::ClipGetText(), QStringLiteral("\r\n# Ge 1:1-3\r\n# Re 22:21\r\n# Mt 1:1"));
}

TEST_P(VrsLstUiTest, ContextShowsFiveVersesEachSide)
{
    KyvTypes::UserVerseList = Verses({"Gen 1:3", "Rev 22:20"});
    TVerseLst dialog;
    const struct {
        int row;
        const char *first, *caret;
        int lines;
    } cases[] = {
        {0, "Ge 1:1 ", "Ge 1:3 ", 8},     // clamped at the first verse
        {1, "Re 22:15 ", "Re 22:20 ", 7}, // stops after the last verse
    };
    // Five verses before Gen 1:3 would start ahead of the Bible, so the text runs from 1:1 to 1:8,
    // eight lines. Rev 22:20 gives 22:15 to 22:21, seven lines, as one verse follows it.
    for (const auto &c : cases) {
        dialog.VrsLst->setCurrentRow(c.row);
        dialog.CmdContextClick();
        const QStringList lines = dialog.VrsTxt->toPlainText().split(u'\n');
        ASSERT_EQ(lines.size(), c.lines) << dialog.VrsTxt->toPlainText().toStdString();
        // The space at the end of the expected text matters: without it "Ge 1:1" would also match
        // Ge 1:10.
        EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8(c.first))) << lines[0].toStdString();
        // The caret has to stand in the chosen verse's line, which is not the first line of the
        // context.
        EXPECT_TRUE(dialog.VrsTxt->textCursor().block().text().startsWith(QString::fromUtf8(c.caret)))
            << dialog.VrsTxt->textCursor().block().text().toStdString();
    }
}

TEST_P(VrsLstUiTest, OkHandsTheListOverAndCancelDropsIt)
{
    KyvTypes::UserVerseList = Verses({"Gen 1:1"});
    {
        TVerseLst dialog;
        Add(dialog, "Ge 1:2");
        dialog.CmdExitClick();
    }
    EXPECT_EQ(KyvTypes::UserVerseList, Verses({"Gen 1:1"}));
    TVerseLst dialog;
    // OK with a valid entry adds it and stays open.
    dialog.TxtBox->setEditText(QStringLiteral("Ge 1:2"));
    // The first OK uses up the typed reference as Add would, so it isn't lost on closing. The
    // entry is then empty, and the second OK accepts the dialog.
    dialog.CmdOKClick();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.VerseList, Verses({"Gen 1:1", "Gen 1:2"}));
    dialog.CmdOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(KyvTypes::UserVerseList, Verses({"Gen 1:1", "Gen 1:2"}));

    // Clear empties the user list at once, and the caption loses its file.
    TVerseLst cleared;
    EXPECT_TRUE(cleared.windowTitle().endsWith(QStringLiteral("Verse.Lst"))) << cleared.windowTitle().toStdString();
    cleared.CmdClearClick();
    EXPECT_EQ(KyvTypes::UserVerseList, TVerseListArray{0});
    EXPECT_TRUE(cleared.windowTitle().endsWith(QStringLiteral(": ")));
}

TEST_P(VrsLstUiTest, LoadAndSaveGoThroughTheFileCommands)
{
    QList<bool> calls;
    // Stands in for the import command. It leaves its result where the dialog looks for it after
    // the call: the verses in the user list and the file name on top of its history.
    ShellCommands::Handler(miImportVerseList).Set([&](QObject *sender) {
        calls << (sender != nullptr);
        KyvTypes::UserVerseList = Verses({"Exo 3:2", "Exo 3:3"});
        KeyRtns::KeyPush(QStringLiteral("/tmp/Other.Lst"), ksUserVerseList);
    });
    ShellCommands::Handler(miExportVerseList).Set([&](QObject *sender) {
        calls << (sender != nullptr);
        // Export takes its verses from the user list, so the dialog must hand over its own list,
        // with the verse just added, before it runs the command.
        EXPECT_EQ(KyvTypes::UserVerseList, Verses({"Exo 3:2", "Exo 3:3", "Gen 1:1"}));
    });
    TVerseLst dialog;
    dialog.CmdLoadClick();
    EXPECT_EQ(dialog.VerseList, Verses({"Exo 3:2", "Exo 3:3"}));
    EXPECT_TRUE(dialog.windowTitle().endsWith(QStringLiteral(": Other.Lst"))) << "the file's name, not its path: "
                                                                              << dialog.windowTitle().toStdString();
    Add(dialog, "Ge 1:1");
    dialog.CmdSaveClick();
    EXPECT_EQ(calls, (QList<bool>{false, true})) << "import without a caller, export with the dialog";
    // The handlers hold references to the local calls list and would outlive it, so they are
    // cleared before the test returns.
    ShellCommands::Handler(miImportVerseList).Set(nullptr);
    ShellCommands::Handler(miExportVerseList).Set(nullptr);
}

TEST_P(VrsLstUiTest, QuizButtonWritesTheDialogsListAndShowingRestoresThePosition)
{
    debug::InitializationDebug();
    // Clears away an older file, so that the text read below comes from this click.
    QFile::remove(KyvTypes::UDPath + QStringLiteral("QuizWds.Txt"));
    TVerseLst dialog;
    Add(dialog, "Ge 1:1-2");
    dialog.CmdQuizzingClick();
    EXPECT_TRUE(dialog.CmdQuizzing->isEnabled());
    // Quizzing works from the user list too, so the dialog's verses are handed over without an OK.
    EXPECT_EQ(KyvTypes::UserVerseList, Verses({"Gen 1:1", "Gen 1:2"}));
    EXPECT_TRUE(KyvTest::ReadAll(KyvTypes::UDPath + QStringLiteral("QuizWds.Txt")).startsWith("Ge 1:1  In the"));
    debug::FinalizationDebug();

    // After automatic editing the editor opens again at the item it left.
    KyvTypes::UserVerseList = Verses({"Gen 1:1", "Gen 1:2", "Gen 1:3"});
    {
        TVerseLst editing;
        editing.VrsLst->setCurrentRow(2);
        editing.CmdEditClick();
    }
    TVerseLst again;
    again.show();
    // The first dialog is gone by now, so row 2 comes from what the editor remembered outside it.
    // It is checked after show(), not straight after construction.
    EXPECT_EQ(again.VrsLst->currentRow(), 2);
    again.hide();
}

TEST_P(VrsLstUiTest, AutomaticEditingListsTheVersesAfterTheFirst)
{
    const QString file = KyvTypes::UDPath + QStringLiteral("AutoEdit.Lst");
    KeyRtns::KeyPush(QStringLiteral("grace"), ksFindPattern);
    KyvTypes::UserVerseList = Verses({"Gen 1:1"});
    {
        TVerseLst dialog;
        // The first verse is opened in the note editor and the file lists those after it. With one
        // verse nothing is left to list, yet the dialog still closes as accepted.
        dialog.CmdEditClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_FALSE(QFileInfo::exists(file)) << "a one-verse list writes no file";

    // The main window's status line is written again with scrolling in step,
    // and the editor opens on the first verse's note.
    KyvTypes::UserVerseList = Verses({"Gen 1:1", "Joh 3:16", "Rev 22:21"});
    QList<bool> statusInStep;
    // Looks at the scrolling setting during the call itself, since a check after the click could
    // miss a setting that had been put back. Without a main window it records false, which the
    // expectation below allows for.
    VrsLstUi::Hooks().StatusUpDt.Set([&statusInStep] { statusInStep << (MdiForm && MdiForm->GetSyncScrolling()); });
    QList<int> edited;
    // Takes the place of the note editor and keeps the verse number when the call is for a note
    // and comes from the verse list. It returns null, so no editor window is opened.
    MdiChildHooks::Display.BasicEditorFormInit.Set(
        [&edited](QObject *, TNoteType noteType, TNotePtr, int noteNmbr, const QString &, const QString &, int, int,
                  TEditorSource source) -> QObject * {
            if (noteType == NTS && source == esVerseList)
                edited << noteNmbr;
            return nullptr;
        });
    TVerseLst dialog;
    dialog.CmdEditClick();
    // Both hooks refer to local lists, so they are taken off as soon as the click is done.
    VrsLstUi::Hooks().StatusUpDt.Reset();
    MdiChildHooks::Display.BasicEditorFormInit.Reset();
    EXPECT_EQ(statusInStep, QList<bool>{MdiForm != nullptr});
    // Gen 1:1 is number 1, the first verse of the list. It goes to the editor and so is absent
    // from the file, whose two lines start with 26137 for Joh 3:16 and 31102 for Rev 22:21 and
    // carry the last find pattern in quotes.
    EXPECT_EQ(edited, QList<int>{1});
    // UTF-8 with its byte-order mark, since the line ends in U+FFFF.
    EXPECT_EQ(KyvTest::ReadAll(file), QByteArray("\xEF\xBB\xBF"
                                                 "26137 00000 \"grace\" \xEF\xBF\xBF\r\n"
                                                 "31102 00000 \"grace\" \xEF\xBF\xBF\r\n"));
    // Leaving the first verse out of the file doesn't take it out of the user list.
    EXPECT_EQ(KyvTypes::UserVerseList, Verses({"Gen 1:1", "Joh 3:16", "Rev 22:21"}));
    // The text must match exactly; a single trailing space is enough to make it an ordinary line.
    EXPECT_TRUE(VrsLst::IsEndOfAutoEdit(QStringLiteral("End of Auto Edit")));
    EXPECT_FALSE(VrsLst::IsEndOfAutoEdit(QStringLiteral("End of Auto Edit ")));
    EXPECT_TRUE(VrsLst::IsVerseListEdit(99999));
}

} // namespace VrsLstUiTestUnit
