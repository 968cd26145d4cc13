// The note export and import dialog over text note sets beside the King
// James module: what it lists and enables, a round trip through its OK
// buttons, and a folder that is not there.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/DLLNotes.h"
#include "notes/In_Notes.h"
#include "notes/NotesInstall.h"
#include "notes/ui/ImportNotes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Prepares one note set with two notes and an empty second one, with a scratch folder for the
// exchange files. The tests move notes from the first to the second and compare them.
class ImportNotesDialogTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before its engine is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallServices();
        KeyRtns::InitialKeyRtns();
        // The dialog keeps choices between openings in static state. Clearing it here and in
        // TearDown stops one test from deciding what the next one sees.
        TImportNotes::ResetRemembered();
        // Earlier messages are dropped first, so the titles compared below come from the shipped
        // file.
        Msgs::EndMessages();
        ASSERT_EQ(Msgs::LoadMessages(MsgsTest::ShippedMessageFile(), false), Msgs::lmLoaded);
        savedUD_ = KyvTypes::UDPath;
        // The closing slash matters, because names are appended to this path directly.
        folder_ = KyvTest::ScratchDir(QStringLiteral("import-dialog")) + u'/';
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_ + QStringLiteral("Exchange"));
        KyvTypes::UDPath = folder_;
        exchange_ = folder_ + QStringLiteral("Exchange/");
        // The default folder belongs to the shared main form, so it is saved before being pointed
        // at the scratch folder.
        savedDefault_ = MdiForm->DefaultDirectory[ddNoteImportExport];
        MdiForm->DefaultDirectory[ddNoteImportExport] = exchange_;
        comments_ = CreateSet(QStringLiteral("MyNotes"), mcNotes);
        Write(NTS, comments_, 1, {QStringLiteral("In the beginning: before all things.")});
        // Number 2 is left without a note, and this one has two lines, so the tests cover a gap in
        // the range as well as a note of several lines.
        Write(NTS, comments_, 3, {QStringLiteral("Light, the first work."), QStringLiteral("A second line.")});
        second_ = CreateSet(QStringLiteral("Second"), mcNotes);
        DLLNotes::NoteTextFlushNoteBufferAndReset();
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so the main form may not exist.
        if (MdiForm)
            MdiForm->DefaultDirectory[ddNoteImportExport] = savedDefault_;
        KyvTypes::UDPath = savedUD_;
        TImportNotes::ResetRemembered();
        Msgs::EndMessages();
        KeyRtns::FinalizeKeyRtns();
        // The base goes last, because the steps above still use what it set up.
        KjvNoteSetFixture::TearDown();
    }

    // The search includes the " - " after the abbreviation, so a longer abbreviation with the same
    // beginning does not match. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    static void Select(TImportNotes &form, const QString &abbr)
    {
        const QList<QListWidgetItem *> found = form.IN_Name->findItems(abbr + QStringLiteral(" - "), Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << abbr.toStdString();
        form.IN_Name->setCurrentItem(found.first());
    }

    // Reads the lines of one note for comparison; its header is read too but dropped.
    QStringList Note(TNotePtr set, int number)
    {
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, set, number, header, lines);
        return lines.ToQStringList();
    }

    QString folder_, exchange_, savedUD_, savedDefault_;
    // -1 stands for no set until SetUp has created them.
    TNotePtr comments_ = -1, second_ = -1;
};

TEST_P(ImportNotesDialogTest, ExportThenImportIntoAnEmptySetThroughTheDialog)
{
    {
        // The argument chooses the direction: false exports, true imports. The block destroys this
        // form before the import form opens.
        TImportNotes form(false);
        EXPECT_EQ(form.windowTitle(), Msgs::FormMessageLines(Msgs::FormExportModule).value(0));
        EXPECT_EQ(form.UnicodeConversion->text(), QStringLiteral("Unicode\u2192Ansi"));
        EXPECT_FALSE(form.IN_Sequence->isVisibleTo(&form));
        EXPECT_TRUE(form.In_FromDate->isVisibleTo(&form));
        EXPECT_EQ(form.In_FromDate->currentText(), QStringLiteral("2000/01/01"));
        EXPECT_TRUE(form.IN_BatchMode->isChecked());
        EXPECT_GE(form.IN_Name->count(), 2);
        Select(form, QStringLiteral("MyNotes"));
        EXPECT_EQ(form.ModuleAbr, QStringLiteral("MyNotes"));
        // Nothing to export before a range is given.
        form.IN_Range->setEditText(QString());
        // The handler is called directly so that the state of OK is worked out again after the
        // range text has changed.
        form.IN_NameClick();
        EXPECT_FALSE(form.CmdOK->isEnabled());
        // The grey OK says what it waits for, and the empty box what goes in it.
        EXPECT_TRUE(form.CmdOK->toolTip().contains(QStringLiteral("range"))) << form.CmdOK->toolTip().toStdString();
        EXPECT_FALSE(form.IN_Range->lineEdit()->placeholderText().isEmpty());
        form.IN_Range->setEditText(QStringLiteral("Gen 1"));
        form.IN_NameClick();
        EXPECT_TRUE(form.CmdOK->isEnabled());
        EXPECT_TRUE(form.CmdOK->toolTip().isEmpty());
        EXPECT_TRUE(form.CmdSetRange->isEnabled());
        form.show();
        // Lets the pending layout and paint events run before the picture is taken.
        QApplication::processEvents();
        const QString pictures = KyvTest::BinaryDir() + QStringLiteral("/notes/pictures");
        // Saving a picture does not create its folder.
        QDir().mkpath(pictures);
        EXPECT_TRUE(form.grab().save(pictures + QStringLiteral("/ExportModule.png")));
        form.CmdOKClick();
        EXPECT_FALSE(form.ErrorFlg);
        EXPECT_EQ(form.IN_Range->currentText(), QStringLiteral("Gen 1"));
        EXPECT_TRUE(form.CmdExit->isEnabled());
    }
    ASSERT_TRUE(QFile::exists(exchange_ + QStringLiteral("MyNotes.Exp")));
    // The file opens with the heading of the first note. What follows the "<" is left out of the
    // comparison.
    EXPECT_TRUE(KyvTest::ReadAll(exchange_ + QStringLiteral("MyNotes.Exp")).startsWith("$$$ Ge 1:1 <"));
    // Import finds a set's file by its abbreviation, so renaming the export hands the notes of
    // MyNotes to Second. It also leaves MyNotes without a file, which is why a single set is
    // offered below.
    ASSERT_TRUE(QFile::rename(exchange_ + QStringLiteral("MyNotes.Exp"), exchange_ + QStringLiteral("Second.Exp")));

    TImportNotes form(true);
    EXPECT_EQ(form.windowTitle(), Msgs::FormMessageLines(Msgs::FormImportModule).value(0));
    EXPECT_TRUE(form.IN_Sequence->isVisibleTo(&form));
    EXPECT_FALSE(form.In_FromDate->isVisibleTo(&form));
    // Only the set with an export file in the folder is offered, and chosen.
    ASSERT_EQ(form.IN_Name->count(), 1);
    EXPECT_EQ(form.ModuleAbr, QStringLiteral("Second"));
    EXPECT_TRUE(form.IN_BatchMode->isChecked());
    EXPECT_TRUE(form.CmdOK->isEnabled());
    EXPECT_FALSE(form.UnicodeConversion->isEnabled());
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(KyvTest::BinaryDir() + QStringLiteral("/notes/pictures/ImportModule.png")));
    int statusUpdates = 0;
    // The hook is shared by all instances and captures a local variable by reference, so it is
    // reset right after the click, before the variable goes out of scope.
    TImportNotes::Hooks().StatusUpDt.Set([&statusUpdates] { ++statusUpdates; });
    form.CmdOKExitClick();
    TImportNotes::Hooks().StatusUpDt.Reset();
    EXPECT_FALSE(form.ErrorFlg);
    EXPECT_FALSE(form.isVisible()); // nothing left to import: the dialog closed
    EXPECT_EQ(statusUpdates, 1); // Exit brought the status line up to date
    // A finished import file gets ".$$$" added to its name, so it no longer counts as waiting for
    // import.
    EXPECT_TRUE(QFile::exists(exchange_ + QStringLiteral("Second.Exp.$$$")));
    // Resets the note reader first, so the comparisons do not rest on what the import left in it.
    DLLNotes::NoteTextReset();
    EXPECT_EQ(Note(second_, 1), Note(comments_, 1));
    // The export lays each note out as a paragraph.
    EXPECT_EQ(Note(second_, 3).join(u' ').simplified(), QStringLiteral("Light, the first work. A second line."))
        << Note(second_, 3).join(u'|').toStdString();
}

TEST_P(ImportNotesDialogTest, AFolderThatIsNotThereIsNamedAndTheDialogStaysUsable)
{
    TImportNotes form(false);
    Select(form, QStringLiteral("MyNotes"));
    form.IN_Range->setEditText(QStringLiteral("Gen 1"));
    form.In_Directory->setEditText(folder_ + QStringLiteral("NoSuchFolder"));
    form.IN_NameClick();
    // The answer is queued before the click, since the message box appears during that call.
    dialogs->Queue(Platform::dbOK);
    form.CmdOKClick();
    // Has to be an ASSERT: last() on an empty list is not allowed.
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().last().Text.contains(QStringLiteral("NoSuchFolder")))
        << dialogs->Shown().last().Text.toStdString();
    EXPECT_TRUE(form.CmdExit->isEnabled());
    // The export must not have created the missing folder and written there.
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("NoSuchFolder/MyNotes.Exp")));
}

TEST_P(ImportNotesDialogTest, ImportOffersNothingWithoutAnExportFile)
{
    TImportNotes form(true);
    EXPECT_EQ(form.IN_Name->count(), 0);
    EXPECT_FALSE(form.CmdOK->isEnabled());
    // An empty export file does not count.
    ASSERT_TRUE(KyvTest::WriteAll(exchange_ + QStringLiteral("MyNotes.Exp"), QByteArray()));
    // The call filters the list by the files in the folder and returns whether any set remains. It
    // can be repeated: the set dropped here is offered again once its file has content.
    EXPECT_FALSE(form.DeleteExcessNotesOnImport());
    ASSERT_TRUE(KyvTest::WriteAll(exchange_ + QStringLiteral("MyNotes.Exp"), "$$$ Ge 1:2\r\nAnd the earth.\r\n"));
    EXPECT_TRUE(form.DeleteExcessNotesOnImport());
    EXPECT_EQ(form.IN_Name->count(), 1);
}

TEST_P(ImportNotesDialogTest, ASetMadeAfterAnEarlierOpeningIsOffered)
{
    ASSERT_TRUE(KyvTest::WriteAll(exchange_ + QStringLiteral("MyNotes.Exp"), "$$$ Ge 1:2\r\nAnd the earth.\r\n"));
    {
        // The first opening lists the sets before Sermons exists, and its block ends so that the
        // second form is a new opening.
        TImportNotes form(true);
        ASSERT_EQ(form.IN_Name->count(), 1);
        EXPECT_EQ(form.ModuleAbr, QStringLiteral("MyNotes"));
    }
    // A set made while the program runs, with its export file beside the other.
    const TNotePtr later = CreateSet(QStringLiteral("Sermons"), mcNotes);
    ASSERT_GE(later, 0);
    ASSERT_TRUE(KyvTest::WriteAll(exchange_ + QStringLiteral("Sermons.Exp"), "$$$ Joh 3:16\r\nFor God so loved.\r\n"));
    TImportNotes form(true);
    ASSERT_EQ(form.IN_Name->count(), 2);
    Select(form, QStringLiteral("Sermons"));
    EXPECT_EQ(form.ModuleAbr, QStringLiteral("Sermons"));
    // Within one opening a change of folder still starts from every set.
    form.In_Directory->setEditText(folder_);
    // The parent folder holds no export files, so every set drops out. Going back to the exchange
    // folder must bring both of them back.
    EXPECT_FALSE(form.DeleteExcessNotesOnImport());
    form.In_Directory->setEditText(exchange_);
    EXPECT_TRUE(form.DeleteExcessNotesOnImport());
    EXPECT_EQ(form.IN_Name->count(), 2);
}

TEST_P(ImportNotesDialogTest, PerNoteFilesTravelOneByOne)
{
    {
        TImportNotes form(false);
        Select(form, QStringLiteral("MyNotes"));
        // Without batch mode each note goes to a file of its own instead of one file for the set.
        form.IN_BatchMode->setChecked(false);
        form.IN_Range->setEditText(QStringLiteral("Gen 1"));
        form.IN_BatchModeClick();
        EXPECT_TRUE(form.CmdOK->isEnabled());
        form.CmdOKClick();
        EXPECT_FALSE(form.ErrorFlg);
    }
    // One file a note, named as the engine names the note.
    const QStringList files = QDir(exchange_).entryList(QDir::Files, QDir::Name);
    // Sorting by name keeps the comparison independent of the order on disk. Verse 2 has no note
    // and so no file.
    ASSERT_EQ(files, (QStringList{QStringLiteral("Ge1.1"), QStringLiteral("Ge1.3")}));
    const QString name = files.first();
    EXPECT_TRUE(KyvTest::ReadAll(exchange_ + name).contains("In the beginning"));

    // The import dialog offers only sets with an export file; the per-note
    // import runs on the same transfer state.
    In_Notes::TNoteTransfer t;
    // The fields that the dialog would fill are set by hand. Second can take the files of MyNotes
    // without renaming, because names such as "Ge1.1" do not contain the set.
    t.ModuleAbr = QStringLiteral("Second");
    t.NoteType = NTS;
    t.NotePtr = second_;
    t.DefaultDirectory = exchange_;
    t.Range = QStringLiteral("Gen 1");
    EXPECT_TRUE(In_Notes::IN_Module(t, true));
    EXPECT_FALSE(t.ErrorFlg);
    // Each imported file is renamed separately, as the single export file is in batch mode.
    EXPECT_TRUE(QFile::exists(exchange_ + QStringLiteral("Ge1.1.$$$")));
    EXPECT_TRUE(QFile::exists(exchange_ + QStringLiteral("Ge1.3.$$$")));
    DLLNotes::NoteTextReset();
    EXPECT_EQ(Note(second_, 1), Note(comments_, 1));
    EXPECT_EQ(Note(second_, 3), Note(comments_, 3));
    // Nothing left to import is reported.
    dialogs->Queue(Platform::dbOK);
    // The first run renamed both files, so the same range now finds nothing: the user is told, the
    // call returns false and ErrorFlg is set.
    EXPECT_FALSE(In_Notes::IN_Module(t, true));
    EXPECT_TRUE(t.ErrorFlg);
}

// The suite runs once, with the parameter false. The name function ignores its argument, so a
// second value would need a name of its own, as names within a suite must differ.
INSTANTIATE_TEST_SUITE_P(Modes, ImportNotesDialogTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace
