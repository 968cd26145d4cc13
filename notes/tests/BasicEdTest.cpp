// The notes editor over a commentary written with the engine's own writer
// beside the compiled King James module: opening from a notes window, the
// caption, saving on close as the user answers, the window showing the saved
// note, one editor per item, placement of the caret, notification by source,
// the main menu while editors are open, and failed saves.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "compiler/CompileModule.h"
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/ui/CommonDialogs.h"
#include "shell/FrameHooks.h"
#include "shell/MenuCommands.h"
#include "shell/ShellCommands.h"
#include "textwin/ui/Clpbrd.h"
#include "core/WinSysMessages.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/NotesUiInstall.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"
#include "platform/Messages.h"
#include "platform/StringList.h"
#include "textwin/ui/MdicformCommands.h"
#include "textwin/ui/RichBox.h"
#include "testing/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QLabel>
#include <QToolButton>
#include <QTextStream>

#include <cerrno>

namespace {

// Verses are addressed by a running number, so neighbouring verses differ by one: the test that
// needs John 3:17 simply adds 1 and gets 26138.
constexpr int John3v16 = 26137;
constexpr int Genesis1v1 = 1;

// Records the private messages that reach it.
class TMessageSink : public QObject {
public:
    // Used when the sink itself is the addressee, as the caller handed to an editor. Returning
    // true marks the message as handled; everything else goes on to QObject, so ordinary events
    // keep their default treatment.
    bool event(QEvent *Event) override
    {
        if (Event->type() == Platform::TMessageEvent::MessageType()) {
            Received << static_cast<Platform::TMessageEvent *>(Event)->Msg;
            return true;
        }
        return QObject::event(Event);
    }
    // As a filter: the messages posted to another object.
    bool eventFilter(QObject *, QEvent *Event) override
    {
        // The message is noted and false is returned, so the watched object still receives it and
        // acts on it. Returning true here would cut the main window off from its own messages.
        if (Event->type() == Platform::TMessageEvent::MessageType())
            Received << static_cast<Platform::TMessageEvent *>(Event)->Msg;
        return false;
    }
    // Message numbers in order of arrival, repeats included. Nothing empties the list by itself,
    // so a test that runs several cases through one sink has to clear it between them.
    QList<uint32_t> Received;
};

// Fixture for tests that run twice, once with the parameter false (Plain) and once with true
// (Mdi). Each run starts with a fresh commentary holding one note, at John 3:16, and the tests
// compare against that note's exact wording.
class BasicEdTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here. Without the check the lines below would work on a note set and a
        // catalogue that may not have been prepared.
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallUiServices();
        commentary = CreateSet(QStringLiteral("Gsp"), mcNotes);
        // The title is set on whichever catalogue entry is current, so the order is fixed: find
        // the entry, change its title, give the entry back with EndAccess. The title matters
        // because the editor's caption is expected to begin with it.
        ASSERT_TRUE(BibleFil::BibleCtl->FindModuleType(NTS, commentary));
        BibleFil::BibleCtl->SetModuleTitle(QStringLiteral("Commentary on the Gospels"));
        BibleFil::BibleCtl->EndAccess();
        Write(NTS, commentary, John3v16, {QStringLiteral("God so loved the world: a note.")});
    }
    void TearDown() override
    {
        // Editors go first, while the note set they have open still exists. The reset may leave
        // objects waiting for deferred deletion, so these are flushed before the base fixture
        // takes its own things down.
        BasicEd::ResetEditors();
        FlushDeletes();
        KjvNoteSetFixture::TearDown();
    }

    // Opens a notes window on the commentary without a caller. A window that came up is added to
    // the fixture's list of made windows; on failure nothing is added and null is returned, which
    // the tests check before going on.
    TMdiChild *OpenNotesWindow(int verse = John3v16)
    {
        TMdiChild *child = MdiCTL::TB_Note(nullptr, QString(), NTS, commentary, verse, QString(), false);
        if (child)
            made << child;
        return child;
    }

    // Takes the user's way, through the handler of the window's Edit command, with a throwaway
    // object as the sender. The handler's outcome is not passed back, so the editor is picked up
    // as the current one; null means that none is open.
    BasicEd::TBasicEditor *EditFromWindow(TMdiChild *child)
    {
        QObject menuItem;
        MdicformCommands::PopMenuEditClick(child, &menuItem);
        return BasicEd::CurrentEditor();
    }

    // Reads the note back through the engine and not from the editor, so the result is what was
    // really saved. The note's header, which carries the time stamp, is handed out only when the
    // caller supplies a place for it.
    QStringList NoteText(int verse = John3v16, QString *stamp = nullptr)
    {
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, commentary, verse, header, lines);
        if (stamp)
            *stamp = header;
        return lines.ToQStringList();
    }

    // Moves the caret to the end, which also drops a selection left by the caret's placement, and
    // then sends real key presses. The text is therefore appended and goes through the edit
    // control's key handling, unlike text set directly.
    static void Type(BasicEd::TBasicEditor *editor, const QString &text)
    {
        editor->MwpBox->setFocus();
        QTextCursor cursor = editor->MwpBox->textCursor();
        cursor.movePosition(QTextCursor::End);
        editor->MwpBox->setTextCursor(cursor);
        QTest::keyClicks(editor->MwpBox, text);
    }

    // Closes the editor through its frame, as a user would. An accepted close need not destroy the
    // editor at once, so deferred deletions are flushed, and true is returned only if the editor
    // is gone too. After true the caller's pointer must not be used.
    static bool Close(BasicEd::TBasicEditor *editor)
    {
        QPointer<BasicEd::TBasicEditor> watched(editor);
        const bool closed = editor->Frame()->close();
        FlushDeletes();
        return closed && !watched;
    }

    // Writes the lines with CR LF after each one, the last included, and returns the full path.
    // The file is closed when the QFile goes out of scope at the return, so an editor can open it
    // straight away. A failed open is recorded with EXPECT, as ASSERT cannot be used in a function
    // that returns a value.
    QString ScratchFile(const QString &name, const QStringList &lines)
    {
        const QString folder = KyvTest::ScratchDir(QStringLiteral("editor-files"));
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }

    // Stays -1 until SetUp has created the note set.
    TNotePtr commentary = -1;
};

TEST_P(BasicEdTest, EditNoteTypeCloseYesSavesAndTheWindowShowsIt)
{
    TMdiChild *child = OpenNotesWindow();
    ASSERT_NE(child, nullptr);
    BasicEd::TBasicEditor *editor = EditFromWindow(child);
    ASSERT_NE(editor, nullptr);
    // The caption is checked in two pieces because the column after "Col=" is left open here. The
    // note has a single line, hence row 1 of 1 and 100%.
    EXPECT_TRUE(editor->windowTitle().startsWith(
        QStringLiteral("Commentary on the Gospels (Joh 3:16), Row=1/1 (100%) Col=")))
        << editor->windowTitle().toStdString();
    EXPECT_TRUE(editor->windowTitle().endsWith(QStringLiteral(" 2024/05/01 10:30")) ||
                editor->windowTitle().endsWith(QStringLiteral("<2024/05/01 10:30>")))
        << "the note's time stamp: " << editor->windowTitle().toStdString();
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("God so loved the world: a note."));

    // The stamp is taken before the save, so that the comparison further down proves that saving
    // wrote a new one.
    QString before;
    NoteText(John3v16, &before);
    Type(editor, QStringLiteral(" Whosoever believeth."));
    EXPECT_TRUE(editor->IsWorkSpaceChanged());
    // The close asks its question while the call is still running, so the answer has to be waiting
    // in the queue beforehand.
    dialogs->Queue(Platform::dbYes);
    EXPECT_TRUE(Close(editor));
    QString stamp;
    EXPECT_EQ(NoteText(John3v16, &stamp), QStringList{"God so loved the world: a note. Whosoever believeth."});
    EXPECT_NE(stamp, before) << "a fresh time stamp";
    EXPECT_FALSE(stamp.isEmpty());
    // The notes window is told of the save by way of the event loop; its text is read only after
    // the pending events have run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(child->MWPBox->Text().contains(QStringLiteral("believeth")))
        << "the window shows it: " << child->MWPBox->Text().toStdString();
    EXPECT_EQ(BasicEd::CurrentEditor(), nullptr);
    EXPECT_TRUE(BasicEd::Editors().isEmpty());
}

// The editor opened from elsewhere (a passage window, the picker): the notes
// window standing on the verse shows the note as soon as it is saved.
TEST_P(BasicEdTest, ASavedNoteShowsInTheNotesWindowThatWasNotTheCaller)
{
    const int john3v17 = John3v16 + 1;
    TMdiChild *child = OpenNotesWindow(john3v17);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->GetNoteNmbr(), john3v17);
    EXPECT_FALSE(child->MWPBox->Text().contains(QStringLiteral("condemn")));
    // No caller is passed, so the notes window cannot learn of the change as the one that opened
    // the editor. It has to be found by the note it is standing on.
    QObject *opened =
        BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, john3v17, QString(), QString(), 0, 0, esForm);
    ASSERT_NE(opened, nullptr);
    auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
    Type(editor, QStringLiteral("Sent not to condemn: a note."));
    // Saving without closing comes first, to show that the window's refresh hangs on the save. The
    // second round below then saves through the question asked at the close.
    ASSERT_TRUE(editor->TBSaveClick(nullptr));
    QCoreApplication::processEvents();
    // (Word by word: the box may break the line between any two words.)
    EXPECT_TRUE(child->MWPBox->Text().contains(QStringLiteral("condemn")))
        << "after the save: " << child->MWPBox->Text().toStdString();
    Type(editor, QStringLiteral(" Saved at the close."));
    dialogs->Queue(Platform::dbYes);
    EXPECT_TRUE(Close(editor));
    QCoreApplication::processEvents();
    EXPECT_TRUE(child->MWPBox->Text().contains(QStringLiteral("close.")))
        << "after the close: " << child->MWPBox->Text().toStdString();
    // The note of the verse before is untouched.
    EXPECT_EQ(NoteText(John3v16), QStringList{"God so loved the world: a note."});
}

TEST_P(BasicEdTest, CloseWithNoKeepsTheNoteAndAnUnchangedNoteClosesWithoutAsking)
{
    TMdiChild *child = OpenNotesWindow();
    ASSERT_NE(child, nullptr);
    BasicEd::TBasicEditor *editor = EditFromWindow(child);
    ASSERT_NE(editor, nullptr);
    // The same editor path is walked twice. With changed text and the answer No there is exactly
    // one question and the stored note keeps its wording; the reopened note, left alone, must
    // close with the number of dialogs unchanged.
    Type(editor, QStringLiteral(" Dropped."));
    dialogs->Queue(Platform::dbNo);
    const int asked = int(dialogs->Shown().size());
    EXPECT_TRUE(Close(editor));
    EXPECT_EQ(int(dialogs->Shown().size()), asked + 1);
    EXPECT_EQ(NoteText(), QStringList{"God so loved the world: a note."});

    editor = EditFromWindow(child);
    ASSERT_NE(editor, nullptr);
    const int shown = int(dialogs->Shown().size());
    EXPECT_TRUE(Close(editor));
    EXPECT_EQ(int(dialogs->Shown().size()), shown) << "an unchanged note closes without a question";
}

TEST_P(BasicEdTest, ASecondRequestReturnsTheOpenEditor)
{
    QObject *first = BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, John3v16, QString(), QString(), 0, 0, esForm);
    ASSERT_NE(first, nullptr);
    auto *editor = static_cast<BasicEd::TBasicEditor *>(first);
    // Unsaved text serves as the marker: if the second request loaded the note again, these words
    // would be gone.
    Type(editor, QStringLiteral(" unsaved"));
    QObject *second =
        BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, John3v16, QString(), QString(), 0, 0, esForm);
    EXPECT_EQ(second, first);
    EXPECT_EQ(BasicEd::Editors().size(), 1);
    EXPECT_TRUE(editor->MwpBox->toPlainText().endsWith(QStringLiteral(" unsaved"))) << "no reload";

    // Two spellings of one file are one item.
    const QString path = ScratchFile(QStringLiteral("Sermon.Txt"), {QStringLiteral("Line")});
    // Only the spelling handed to the editor differs; no second file is written. Files are told
    // apart by path without regard to case, so the request must lead back to the editor already
    // open. The count of 2 is one note and one file.
    QString other = path;
    other.replace(QStringLiteral("Sermon.Txt"), QStringLiteral("sermon.TXT"));
    QObject *file = BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, esForm);
    QObject *again = BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, other, QString(), 0, 0, esForm);
    EXPECT_EQ(file, again);
    EXPECT_EQ(BasicEd::Editors().size(), 2);
}

// One row of the placement table: where the caller asks the caret to go and what must be selected
// afterwards. NoteLine and NoteChar count from 1. Offsets in SelStart count from 0 over the whole
// text, with two characters for each line break.
struct TPlacementCase {
    const char *Name;
    int NoteLine;
    int NoteChar;
    const char *PositionString;
    const char *Selected;  // the selected text
    int SelStart;          // -1: not checked
};

TEST_P(BasicEdTest, PlacementOfTheCaret)
{
    // The offsets expected below rest on these lengths. The first line has 22 characters and a
    // break of two, so the second starts at 24. The second has 20 characters, codes included, so
    // the third starts at 24 + 22 = 46.
    Write(NTS, commentary, Genesis1v1,
          {QStringLiteral("First line of the note"), QStringLiteral("Second \\@line\\@ here"),
           QStringLiteral("Third line with grace"), QStringLiteral("Last line")});
    // In the last row, column 9 of "Second line here" is the i of "line". In the stored text the
    // code \@ comes before that word, which puts the i at offset 10 of its line and at 24 + 10 =
    // 34 overall.
    const TPlacementCase cases[] = {
        {"PositionString on its line", 3, 0, "grace", "grace", -1},
        {"NoteLine beyond the text: first occurrence anywhere", 40, 0, "line", "line", 6},
        {"PositionString absent from its line starts one before the line", 1, 0, "grace", "", 0},
        {"backslash codes do not count as columns", 2, 9, "", "i", 24 + 10},
    };
    for (const TPlacementCase &c : cases) {
        QObject *opened = BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, Genesis1v1, QString(),
                                                       QString::fromUtf8(c.PositionString), c.NoteLine, c.NoteChar,
                                                       esForm);
        auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
        ASSERT_NE(editor, nullptr) << c.Name;
        EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QString::fromUtf8(c.Selected)) << c.Name;
        if (c.SelStart >= 0)
            EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), c.SelStart) << c.Name;
        // The rows all ask for the same note. If the editor stayed open, the next request would
        // return it instead of opening the note afresh with the new position.
        BasicEd::ResetEditors();
        FlushDeletes();
    }
    // A row's column counts from its start.
    QObject *opened =
        BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, Genesis1v1, QString(), QString(), 3, 3, esForm);
    auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->MwpBox->textCursor().selectedText(), QStringLiteral("i"));
    EXPECT_EQ(MbCntrl::GetSelStart(editor->MwpBox), 24 + 22 + 2);
}

// Plain functions on strings, so no fixture, module or editor is needed.
TEST(BasicEdHelpers, RemoveSpuriousIndentAndRichTextOffsets)
{
    // The indent shared by the lines that hold text is removed. Here the smaller of 3 and 2 blanks
    // is 2, which leaves one blank before "one". The empty line does not count as an indent of
    // zero; in the second list "two" does, and nothing is taken away.
    QStringList indented{QStringLiteral("   one"), QString(), QStringLiteral("  two")};
    BasicEd::RemoveSpuriousIndent(indented);
    EXPECT_EQ(indented, (QStringList{QStringLiteral(" one"), QString(), QStringLiteral("two")}));
    QStringList mixed{QStringLiteral("  one"), QStringLiteral("two")};
    BasicEd::RemoveSpuriousIndent(mixed);
    EXPECT_EQ(mixed, (QStringList{QStringLiteral("  one"), QStringLiteral("two")}));

    // The window shows "God so loved"; the editor holds markup around it.
    const QString memo = QStringLiteral("\\@God\\@ so loved");
    // In the memo text "o l" begins at offset 9, behind the two codes, so the expected result is
    // 10. Offset 0 in the shown text stays 0 even though the memo begins with a code.
    EXPECT_EQ(BasicEd::RichBoxSelStartToMemoSelStart(QStringLiteral("God so loved"), 7, memo),
              memo.indexOf(QStringLiteral("o l")) + 1);
    EXPECT_EQ(BasicEd::RichBoxSelStartToMemoSelStart(QStringLiteral("God"), 0, memo), 0);
}

TEST_P(BasicEdTest, TheLastCloseEnablesTheMainMenuAndExitWaitsForSavedText)
{
    // The main window's items, named as the program's menu names them.
    const int waiting[] = {miToolsAddSupplementaryMaterial, miDeskTopLoad, miEditTools, miFileExit,
                           miImportModule, miToolsGenerationControlFile, miToolsReconfigureSystem,
                           miToolsCopyCDFilesToDisk, miToolsDeleteFilesFromDisk, miToolsRestore,
                           miToolsDirectoryBackup, miWindowResourcesMenu};
    QList<QAction *> items;
    // The items are children of the host and carry the program's object names, since name is how
    // they are looked up. The search for Exit just below confirms that the names can be found.
    for (int id : waiting) {
        items << new QAction(host.get());
        items.last()->setObjectName(MenuCommands::ItemName(id));
    }
    QAction *exit = host->findChild<QAction *>(MenuCommands::ItemName(miFileExit));
    ASSERT_NE(exit, nullptr);
    QObject *opened =
        BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, John3v16, QString(), QString(), 0, 0, esForm);
    auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
    ASSERT_NE(editor, nullptr);
    for (QAction *item : items)
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    Type(editor, QStringLiteral("x"));
    // The status timer is stopped and its handler called directly, so the change is noted at this
    // point in the test and not at whatever moment the timer would have fired.
    editor->UpdateSaveRequiredStatus->Stop();
    editor->UpdateSaveRequiredStatusTimer();
    EXPECT_TRUE(editor->SaveState);
    EXPECT_FALSE(exit->isEnabled()) << "Exit waits while the text is changed";
    EXPECT_FALSE(BasicEd::IsBasicEditorDataSaved());
    // Exit is given back by the save while the editor is still open. The whole list is checked
    // again only after the last editor has closed.
    EXPECT_TRUE(editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave]));
    EXPECT_TRUE(BasicEd::IsBasicEditorDataSaved());
    EXPECT_TRUE(exit->isEnabled());
    EXPECT_TRUE(Close(editor));
    EXPECT_EQ(BasicEd::CurrentEditor(), nullptr);
    EXPECT_FALSE(BasicEd::IsBasicEditorActive());
    for (QAction *item : items)
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

// The source given at the opening decides who hears of the close. Accounting, backup and verse
// list each lead to their own command message to the main window, esFormPost reports to the
// caller, and the remaining two sources expect no message.
TEST_P(BasicEdTest, ClosingNotifiesBySource)
{
    TMessageSink caller;
    TMessageSink main;
    // The main window is a real object with its own work, so it is watched through a filter, while
    // the caller can simply be a sink.
    host->installEventFilter(&main);
    struct TCase {
        TEditorSource Source;
        uint32_t Expected; // 0: none
        bool ToCaller;
    };
    const TCase cases[] = {
        {esForm, 0, false},
        {esEditor, 0, false},
        {esAccounting, WinSys::CM_ExecuteAccounting, false},
        {esBackup, WinSys::CM_ExecuteBackup, false},
        {esVerseList, WinSys::CM_ExecuteVerseList, false},
        {esFormPost, WinSys::CM_EditorClose, true},
    };
    for (const TCase &c : cases) {
        // Both lists start empty for each case; otherwise a message from an earlier source would
        // satisfy or spoil a later check.
        main.Received.clear();
        caller.Received.clear();
        QObject *opened =
            BasicEd::BasicEditorFormInit(&caller, NTS, commentary, John3v16, QString(), QString(), 0, 0, c.Source);
        auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(Close(editor));
        // The notice is posted and not sent, so it has to be delivered before the lists are read.
        QCoreApplication::sendPostedEvents();
        const QList<uint32_t> &got = c.ToCaller ? caller.Received : main.Received;
        // The main window may receive messages that have nothing to do with the editor, so the
        // expected number is looked for among them and the list is not compared as a whole.
        if (c.Expected)
            EXPECT_TRUE(got.contains(c.Expected)) << int(c.Source);
        else
            EXPECT_TRUE(caller.Received.isEmpty() && !main.Received.contains(WinSys::CM_ExecuteAccounting))
                << int(c.Source);
    }
    // The filter is a local object and the host lives on after the test, so the two are parted
    // here.
    host->removeEventFilter(&main);
}

TEST_P(BasicEdTest, AFailedSaveIsReportedKeepsTheTextChangedAndRefusesTheClose)
{
    const QString path = ScratchFile(QStringLiteral("Journal.Txt"), {QStringLiteral("Entry one")});
    // A note is saved through the engine and a file directly, so the same failure is put through
    // both ways.
    for (bool note : {true, false}) {
        QObject *opened = note ? BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, John3v16, QString(), QString(),
                                                              0, 0, esForm)
                               : BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0,
                                                              esForm);
        QPointer<BasicEd::TBasicEditor> editor(static_cast<BasicEd::TBasicEditor *>(opened));
        ASSERT_TRUE(editor);
        Type(editor, QStringLiteral(" more"));
        {
            // The fault is confined to this block. Once the scope ends, writing works again, and
            // the close after the block can succeed with the same editor.
            Platform::FileFaults::Scope faults;
            // A result of 0 lets an operation through and another value makes it fail. Writing and
            // moving are both refused, so a save can neither write in place nor move a finished
            // copy over the old one.
            Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
                return op == Platform::FileFaults::Op::Write || op == Platform::FileFaults::Op::Move ? EACCES : 0;
            });
            const int shown = int(dialogs->Shown().size());
            dialogs->Queue(Platform::dbYes);
            EXPECT_FALSE(editor->Frame()->close()) << (note ? "note" : "file");
            FlushDeletes();
            ASSERT_TRUE(editor) << "the editor stays open";
            EXPECT_TRUE(editor->IsWorkSpaceChanged());
            // The report names the note by the window's caption, the file by its name.
            const QString named = note ? QStringLiteral("(Joh 3:16)") : QStringLiteral("Journal.Txt");
            bool reported = false;
            // The question asked at the close is itself among the new dialogs, so the whole
            // stretch since the close is searched, and only a box of the error kind counts as the
            // report.
            for (int i = shown; i < dialogs->Shown().size(); ++i) {
                reported = reported || (dialogs->Shown()[i].Type == Platform::TDialogType::Error &&
                                        dialogs->Shown()[i].Text.contains(named));
                // The caret's place is no part of the note's name.
                EXPECT_FALSE(dialogs->Shown()[i].Text.contains(QStringLiteral("Row=")))
                    << dialogs->Shown()[i].Text.toStdString();
            }
            EXPECT_TRUE(reported) << named.toStdString();
        }
        // Without the fault it saves and closes.
        dialogs->Queue(Platform::dbYes);
        EXPECT_TRUE(Close(editor));
    }
    // The word typed once is there once: the refused save neither lost it nor stored it twice.
    EXPECT_EQ(NoteText(), QStringList{"God so loved the world: a note. more"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).startsWith(QStringLiteral("Entry one more")));
}

// A save that fails shows one message: the note, the cause in plain words and
// the note's file; the engine's own line goes to the log only.
TEST_P(BasicEdTest, AFailedNoteSaveShowsOneMessageWithTheFileAndTheCause)
{
    struct TCase {
        int Error;
        const char *Cause;
    };
    // The codes go to the editor as the result of the failed write; the second column is the
    // wording a user must see for that code.
    const TCase cases[] = {
        {Platform::WinError::DiskFull, "The disk is full."},
        {Platform::WinError::AccessDenied, "You have no permission to write in the folder"},
    };
    for (const TCase &c : cases) {
        QObject *opened =
            BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, John3v16, QString(), QString(), 0, 0, esForm);
        QPointer<BasicEd::TBasicEditor> editor(static_cast<BasicEd::TBasicEditor *>(opened));
        ASSERT_TRUE(editor);
        Type(editor, QStringLiteral(" more"));
        const int shown = int(dialogs->Shown().size());
        {
            Platform::FileFaults::Scope faults;
            // Being static, the variable can be read by the lambda without a capture. Its
            // initialiser runs a single time, so the value of the present case is assigned
            // separately.
            static int error = 0;
            error = c.Error;
            Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
                return op == Platform::FileFaults::Op::Write ? error : 0;
            });
            // Saving by the button asks no question, unlike a close, so the one new dialog counted
            // below can only be the report.
            EXPECT_FALSE(editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave])) << c.Cause;
        }
        ASSERT_EQ(int(dialogs->Shown().size()), shown + 1) << c.Cause;
        const Platform::TDialogRequest &box = dialogs->Shown().last();
        EXPECT_EQ(box.Type, Platform::TDialogType::Error);
        EXPECT_TRUE(box.Text.contains(QStringLiteral("(Joh 3:16)"))) << box.Text.toStdString();
        EXPECT_TRUE(box.Text.contains(QLatin1String(c.Cause))) << box.Text.toStdString();
        // The note's file in the set's folder.
        const QString file = DLLNotes::LastNoteSaveFailure().Path;
        EXPECT_TRUE(file.contains(QStringLiteral("/Gsp00/v"))) << file.toStdString();
        EXPECT_TRUE(box.Text.contains(u'<' + file + u'>')) << box.Text.toStdString();
        EXPECT_FALSE(box.Text.contains(QStringLiteral("DLLNotes"))) << box.Text.toStdString();
        EXPECT_TRUE(editor->IsWorkSpaceChanged());
        // Without the fault the same text is saved.
        dialogs->Queue(Platform::dbYes);
        EXPECT_TRUE(Close(editor));
        FlushDeletes();
    }
    // The two cases work on the same note one after the other, and each adds its word once the
    // fault is lifted.
    EXPECT_EQ(NoteText(), QStringList{"God so loved the world: a note. more more"});
}

TEST_P(BasicEdTest, CtrlZAsksWithTheCountAndUndoes)
{
    QObject *opened =
        BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, John3v16, QString(), QString(), 0, 0, esForm);
    auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
    ASSERT_NE(editor, nullptr);
    // Opening the note takes the first checkpoint, so a freshly opened text already has a state to
    // go back to.
    EXPECT_EQ(editor->CheckPointMemo.CheckPointNumber(), 1);
    Type(editor, QStringLiteral(" added"));
    editor->CheckpointDo(false);
    EXPECT_EQ(editor->TBCheckpointNumber->text(), QStringLiteral("2"));
    // Typed after the second checkpoint and not covered by one. Ctrl+Z therefore goes back to the
    // text with " added", takes away " again" and uses the checkpoint up: the question shows 2 and
    // the button then shows 1.
    Type(editor, QStringLiteral(" again"));
    dialogs->Queue(Platform::dbOK);
    const int shown = int(dialogs->Shown().size());
    QTest::keyClick(editor->MwpBox, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(int(dialogs->Shown().size()), shown + 1);
    EXPECT_TRUE(dialogs->Shown().last().Text.endsWith(QStringLiteral(" (2)"))) << dialogs->Shown().last().Text.toStdString();
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("God so loved the world: a note. added"));
    EXPECT_EQ(editor->TBCheckpointNumber->text(), QStringLiteral("1"));
}

TEST_P(BasicEdTest, TheProgramsHooksReachTheEditor)
{
    // The compiler's listing opens for editing.
    const QString listing = ScratchFile(QStringLiteral("Listing.Lst"), {QStringLiteral("Error in line 4")});
    // The editor is reached through the compiler's hook and not by a direct call, so this fails if
    // the notes code has not been connected to the rest of the program.
    CompileModule::Hooks().EditFile(listing, QString());
    ASSERT_NE(BasicEd::CurrentEditor(), nullptr);
    EXPECT_EQ(BasicEd::CurrentEditor()->MwpBox->toPlainText(), QStringLiteral("Error in line 4"));
    EXPECT_TRUE(Services::NotesQueries.IsBasicEditorForm(BasicEd::CurrentEditor()));
    EXPECT_TRUE(Clpbrd::IsEditorTarget());

    // The main window's close asks about unsaved text, saves or drops it.
    FrameHooks::THooks &frame = FrameHooks::Hooks();
    EXPECT_FALSE(frame.EditorHasUnsavedText());
    Type(BasicEd::CurrentEditor(), QStringLiteral(" fixed"));
    EXPECT_TRUE(frame.EditorHasUnsavedText());
    EXPECT_TRUE(frame.EditorSave());
    EXPECT_FALSE(frame.EditorHasUnsavedText());
    Type(BasicEd::CurrentEditor(), QStringLiteral(" dropped"));
    // Discarding clears the unsaved state without writing. The file read below must therefore hold
    // " fixed", which was saved, but not " dropped".
    frame.EditorDiscard();
    EXPECT_FALSE(frame.EditorHasUnsavedText());
    QFile file(listing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("Error in line 4 fixed\r\n"));

    // Edit Text File: the chosen file opens; Edit Paste pastes into it.
    const QString text = ScratchFile(QStringLiteral("Study.Txt"), {QStringLiteral("Study")});
    CommonDialogs::TScopedScriptedDialogs files;
    CommonDialogs::TDialogAnswer answer;
    answer.Accepted = true;
    answer.FileName = text;
    // The file dialog is scripted for the rest of the test. Its answer has to be queued before the
    // menu command runs, since the command waits for it.
    files->Queue(answer);
    ShellCommands::Handler(miEditTextFile)(nullptr);
    ASSERT_EQ(files->Shown().size(), 1);
    // The listing's editor has not been closed, so two are open here; the one opened last must be
    // the current one, and the paste below goes into it.
    ASSERT_NE(BasicEd::CurrentEditor(), nullptr);
    EXPECT_EQ(BasicEd::CurrentEditor()->MwpBox->toPlainText(), QStringLiteral("Study"));
    QApplication::clipboard()->setText(QStringLiteral(" pasted"));
    ShellCommands::Handler(miEditPaste)(nullptr);
    EXPECT_TRUE(BasicEd::CurrentEditor()->MwpBox->toPlainText().contains(QStringLiteral(" pasted")));

    // The last close ends the editor's hold on the clipboard.
    Services::NotesEditor.CloseAllBasicEditors();
    FlushDeletes();
    EXPECT_FALSE(BasicEd::IsBasicEditorActive());
    EXPECT_FALSE(Clpbrd::IsEditorTarget());
}

// The hint is the edit control's placeholder and not part of its text. Were it real text, it would
// be saved along with the first words typed.
TEST_P(BasicEdTest, ANoteNotWrittenYetOpensEmptyWithItsHintAside)
{
    QObject *opened =
        BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, Genesis1v1, QString(), QString(), 0, 0, esForm);
    auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->MwpBox->toPlainText().isEmpty());
    EXPECT_FALSE(editor->MwpBox->placeholderText().isEmpty());
    // The book may be abbreviated either way in the caption; the test accepts both.
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("(Ge 1:1)")) ||
                editor->windowTitle().contains(QStringLiteral("(Gen 1:1)")))
        << editor->windowTitle().toStdString();
    Type(editor, QStringLiteral("In the beginning."));
    dialogs->Queue(Platform::dbYes);
    EXPECT_TRUE(Close(editor));
    EXPECT_EQ(NoteText(Genesis1v1), QStringList{"In the beginning."});
}

TEST_P(BasicEdTest, ConsolidatedNotesAreFoundInTheControlFolder)
{
    // The set exists but its consolidated file does not yet, and the answer is an empty name.
    EXPECT_EQ(BasicEd::IsNoteConsolidated(QStringLiteral("Gsp")), QString());
    CreateSet(QStringLiteral("Gsp_Two"), mcNotes);
    // An empty file is enough, for the test turns on its being there. It lies in the folder named
    // after the set with "00" added, and the function returns the bare file name without that
    // folder.
    QFile consolidated(noteSetData_ + QStringLiteral("Gsp00/Gsp.dat"));
    ASSERT_TRUE(consolidated.open(QIODevice::WriteOnly));
    consolidated.close();
    EXPECT_EQ(BasicEd::IsNoteConsolidated(QStringLiteral("Gsp")), QStringLiteral("Gsp.dat"));
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleHandle(), -1) << "the catalogue entry is given back";
    EXPECT_EQ(BasicEd::IsNoteConsolidated(QStringLiteral("Unknown")), QString());
    // A set without a file of its own falls back on the name before "_",
    // looked for in its own control folder.
    QFile shared(noteSetData_ + QStringLiteral("Gsp_Two00/Gsp.dat"));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.close();
    EXPECT_EQ(BasicEd::IsNoteConsolidated(QStringLiteral("Gsp_Two")), QStringLiteral("Gsp.dat"));
}

TEST_P(BasicEdTest, TypingStopsAtTheLimitButALongerTextLoadsWhole)
{
    // Ten characters over the limit: loading must keep them, as cutting would lose part of the
    // user's file at the next save. The limit applies to typing, so the b below is refused.
    const QString path = ScratchFile(QStringLiteral("Long.Txt"),
                                     {QString(MbCntrl::MaxMemoTextLength + 10, QLatin1Char('a'))});
    QObject *opened = BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, esForm);
    auto *editor = static_cast<BasicEd::TBasicEditor *>(opened);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->MwpBox->toPlainText().size(), MbCntrl::MaxMemoTextLength + 10) << "nothing is cut";
    Type(editor, QStringLiteral("b"));
    EXPECT_FALSE(editor->MwpBox->toPlainText().endsWith(u'b')) << "typing past the limit is refused";
    BasicEd::ResetEditors();
    FlushDeletes();

    // The counterpart below the limit, which shows that the refusal above came from the length and
    // not from an editor that accepts no typing at all.
    const QString shortFile = ScratchFile(QStringLiteral("Short.Txt"), {QStringLiteral("abc")});
    editor = static_cast<BasicEd::TBasicEditor *>(
        BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, shortFile, QString(), 0, 0, esForm));
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("d"));
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("abcd"));
}

TEST_P(BasicEdTest, CtrlTabGivesTheKeyboardToTheFirstTextWindow)
{
    TMdiChild *child = OpenNotesWindow();
    ASSERT_NE(child, nullptr);
    BasicEd::TBasicEditor *editor = EditFromWindow(child);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(child->MWPBox, nullptr);
    QCoreApplication::processEvents(); // what the opening posted
    // Both focus steps make sure that the text window does not hold the keyboard beforehand;
    // otherwise the check at the end would pass without the key having done anything.
    child->MWPBox->clearFocus();
    editor->MwpBox->setFocus();
    ASSERT_NE(child->MWPBox->window()->focusWidget(), child->MWPBox);
    int Key = VirtualKeys::VK_TAB;
    // The key is passed by reference, and the handler sets it to 0 once it has dealt with it. A
    // key left as it was would go on to the edit control.
    editor->KeyDownRtn(Key, TShiftState{ssCtrl});
    EXPECT_EQ(Key, 0) << "the key is consumed";
    QCoreApplication::processEvents();
    // The focus is asked of the window that holds the text and not of the application, so the
    // answer does not depend on which window the desktop has made active.
    QWidget *focused = child->MWPBox->window()->focusWidget();
    EXPECT_EQ(focused, child->MWPBox) << "the text window's text has the keyboard; not "
                                       << (focused ? focused->metaObject()->className() : "none") << " "
                                       << (focused ? focused->objectName().toStdString() : std::string());
}

INSTANTIATE_TEST_SUITE_P(Modes, BasicEdTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace
