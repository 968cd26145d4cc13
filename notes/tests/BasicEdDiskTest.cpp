// The notes editor and the note file on disk: a note file of mixed
// encodings saved from the editor keeps every line nobody changed byte for
// byte, and a note changed on disk by another program after it was opened is
// never overwritten unasked (keep mine, else reload or save as), while changes to
// other notes of the same file survive the save.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "engine/DLLNotes.h"
#include "notes/NotesInstall.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/MbCntrlMemo.h"
#include "notes/ui/NotesUiHooks.h"
#include "notes/ui/NotesUiInstall.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <algorithm>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <QToolButton>

namespace BasicEdDiskTests {

using BasicEd::TBasicEditor;

constexpr int Genesis1v5 = 5;
constexpr int Genesis1v6 = 6;

class BasicEdDiskTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Notes::InstallServices();
        Notes::InstallUiServices();
        savedOpt = KyvTypes::Opt;
        savedUserData = KyvTypes::UDPath;
        KyvTypes::UDPath = KyvTest::ScratchDir(QStringLiteral("disk-user-data")) + QLatin1Char('/');
        KyvTypes::Opt.EditorFontName = QStringLiteral("DejaVu Sans Mono");
        KyvTypes::Opt.SetEditorFontSize(10);
        KyvTypes::Opt.PreferencesWrapEditorText = false;
        KyvTypes::Opt.EditorAutoMemoryStickSave = false;
        commentary = CreateSet(QStringLiteral("Gsp"), mcNotes);
        Write(NTS, commentary, Genesis1v5, {QStringLiteral("A first note on the first day.")});
        Write(NTS, commentary, Genesis1v6, {QStringLiteral("The firmament.")});
        DLLNotes::NoteTextReset();
        path = DLLNotes::NotePth(NTS, commentary, DLLNotes::NoteMap(NTS, commentary, Genesis1v5));
        ASSERT_EQ(DLLNotes::NotePth(NTS, commentary, DLLNotes::NoteMap(NTS, commentary, Genesis1v6)), path)
            << "both notes in one file";
        ASSERT_TRUE(KyvTest::ReadAll(path).contains("The firmament.")) << path.toStdString();
    }
    void TearDown() override
    {
        BasicEd::ResetEditors();
        FlushDeletes();
        KyvTypes::Opt = savedOpt;
        KyvTypes::UDPath = savedUserData;
        KjvNoteSetFixture::TearDown();
    }

    TBasicEditor *OpenNote()
    {
        auto *editor = static_cast<TBasicEditor *>(BasicEd::BasicEditorFormInit(
            nullptr, NTS, commentary, Genesis1v5, QString(), QString(), 0, 0, esForm));
        if (editor)
            editor->MwpBox->setFocus();
        return editor;
    }

    // Another program rewrites the note file: Old becomes New in its bytes,
    // and the file's time moves on.
    void ChangeElsewhere(const QByteArray &Old, const QByteArray &New)
    {
        QByteArray bytes = KyvTest::ReadAll(path);
        ASSERT_TRUE(bytes.contains(Old)) << bytes.toStdString();
        bytes.replace(Old, New);
        ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }

    static void Type(TBasicEditor *editor, const QString &text)
    {
        editor->MwpBox->setPlainText(text);
        editor->TBSaveState(true);
    }

    bool SaveAsTheUserDoes(TBasicEditor *editor)
    {
        return editor->TBSaveClick(editor->ToolButtons[BasicEd::tbSave]);
    }

    QStringList Note(int number)
    {
        DLLNotes::NoteTextReset();
        QString header;
        TStringList lines;
        if (!DLLNotes::NoteTextRead(NTS, commentary, number, header, lines))
            return {QStringLiteral("<unreadable>")};
        return lines.ToQStringList();
    }

    TOpt savedOpt;
    QString savedUserData;
    TNotePtr commentary = -1;
    QString path;
};

TEST_P(BasicEdDiskTest, AMixedEncodingNoteFileKeepsItsUntouchedLinesByteForByte)
{
    // Note 5 in UTF-8 and Windows-1252, note 6 in Windows-1252: as a note
    // file that several programs wrote over the years may be.
    QByteArray bytes = KyvTest::ReadAll(path);
    ASSERT_TRUE(bytes.contains("A first note on the first day."));
    bytes.replace("A first note on the first day.",
                  "Caf\xC3\xA9 au lait on the first day.\r\n The na\xEFve \x93light\x94.\r\n Last line.");
    bytes.replace("The firmament.", "The firmament \x96 the heaven.");
    ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
    DLLNotes::NoteTextReset();

    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QStringList shown = MbCntrl::MemoLines(editor->MwpBox);
    ASSERT_EQ(shown.size(), 3) << editor->MwpBox->toPlainText().toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("Caf\u00e9 au lait on the first day."));
    EXPECT_EQ(shown[1], QStringLiteral("The na\u00efve \u201clight\u201d."));

    Type(editor, shown[0] + u'\n' + shown[1] + QStringLiteral("\nLast line, caf\u00e9 noir."));
    ASSERT_TRUE(SaveAsTheUserDoes(editor));
    EXPECT_TRUE(dialogs->Shown().isEmpty()) << dialogs->Shown().last().Text.toStdString();

    const QByteArray after = KyvTest::ReadAll(path);
    EXPECT_FALSE(after.startsWith("\xEF\xBB\xBF")) << "no byte-order mark is added";
    EXPECT_TRUE(after.contains("Caf\xC3\xA9 au lait on the first day.\r\n")) << after.toStdString();
    EXPECT_TRUE(after.contains(" The na\xEFve \x93light\x94.\r\n")) << after.toStdString();
    EXPECT_TRUE(after.contains("The firmament \x96 the heaven.\r\n")) << after.toStdString();
    EXPECT_TRUE(after.contains(" Last line, caf\xC3\xA9 noir.\r\n")) << after.toStdString();
}

// A note file keeps its own byte-order mark state through the editor's save,
// as through a note-set Replace: a file of UTF-8 without the mark does not
// gain one, a file with it keeps it when its text is left ASCII. A note in a
// file that is not there yet is written as before (the mark before text
// outside ASCII).
TEST_P(BasicEdDiskTest, ASavedNoteFileKeepsItsOwnByteOrderMarkState)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    struct TCase {
        const char *Name;
        bool Marked;        // the file as it was
        QString Typed;
        QByteArray Written; // the typed line's bytes in the file
    };
    const QList<TCase> cases = {
        {"UTF-8 without the mark", false, QStringLiteral("Grace \u2013 \u201ctruth\u201d, caf\u00e9."),
         " Grace \xE2\x80\x93 \xE2\x80\x9Ctruth\xE2\x80\x9D, caf\xC3\xA9.\r\n"},
        {"UTF-8 with the mark, left ASCII", true, QStringLiteral("Grace and truth."), " Grace and truth.\r\n"},
        {"UTF-8 with the mark", true, QStringLiteral("Grace \u2014 truth."), " Grace \xE2\x80\x94 truth.\r\n"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QByteArray bytes = KyvTest::ReadAll(path);
        if (bytes.startsWith(bom))
            bytes.remove(0, bom.size());
        bytes.replace("The firmament.", "The firmament \xE2\x80\x93 the heaven.");
        ASSERT_TRUE(KyvTest::WriteAll(path, c.Marked ? bom + bytes : bytes));
        DLLNotes::NoteTextReset();
        TBasicEditor *editor = OpenNote();
        ASSERT_NE(editor, nullptr);
        Type(editor, c.Typed);
        ASSERT_TRUE(SaveAsTheUserDoes(editor));
        const QByteArray after = KyvTest::ReadAll(path);
        EXPECT_EQ(after.startsWith(bom), c.Marked) << after.toStdString();
        EXPECT_TRUE(after.contains(c.Written)) << after.toStdString();
        EXPECT_TRUE(after.contains(" The firmament \xE2\x80\x93 the heaven.\r\n")) << after.toStdString();
        BasicEd::ResetEditors();
        FlushDeletes();
    }

    // A note whose file is new.
    constexpr int John3v16 = 26137;
    const QString newFile = DLLNotes::NotePth(NTS, commentary, DLLNotes::NoteMap(NTS, commentary, John3v16));
    ASSERT_NE(newFile, path);
    ASSERT_FALSE(QFile::exists(newFile));
    auto *editor = static_cast<TBasicEditor *>(
        BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, John3v16, QString(), QString(), 0, 0, esForm));
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("Grace \u2013 truth."));
    ASSERT_TRUE(SaveAsTheUserDoes(editor));
    EXPECT_TRUE(KyvTest::ReadAll(newFile).startsWith(bom));
}

TEST_P(BasicEdDiskTest, ANoteChangedOnDiskAsksAndOkKeepsMine)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ChangeElsewhere("A first note on the first day.", "Written by another program.");
    Type(editor, QStringLiteral("My own words."));
    dialogs->Queue(Platform::dbOK);
    EXPECT_TRUE(SaveAsTheUserDoes(editor));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().at(0).Text.contains(QStringLiteral("changed on disk by another program")));
    EXPECT_EQ(Note(Genesis1v5), QStringList{QStringLiteral("My own words.")});
    EXPECT_EQ(Note(Genesis1v6), QStringList{QStringLiteral("The firmament.")});

    // Saved: the next save finds the file as it left it and asks nothing.
    Type(editor, QStringLiteral("My own words, again."));
    EXPECT_TRUE(SaveAsTheUserDoes(editor));
    EXPECT_EQ(dialogs->Shown().size(), 1);
}

TEST_P(BasicEdDiskTest, ReloadShowsTheFilesTextAndUndoGivesMineBack)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ChangeElsewhere("A first note on the first day.", "Written by another program.");
    Type(editor, QStringLiteral("My own words."));
    dialogs->Queue(Platform::dbNo);
    dialogs->Queue(Platform::dbOK);
    EXPECT_FALSE(SaveAsTheUserDoes(editor));
    ASSERT_EQ(dialogs->Shown().size(), 2);
    EXPECT_TRUE(dialogs->Shown().at(1).Text.startsWith(QStringLiteral("Reload ")));
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("Written by another program."));
    EXPECT_FALSE(editor->IsWorkSpaceChanged());
    EXPECT_EQ(Note(Genesis1v5), QStringList{QStringLiteral("Written by another program.")});

    dialogs->Queue(Platform::dbOK);
    editor->TBCheckpointUndoClick(nullptr);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("My own words."));
}

// The file holds Greek and Hebrew in the program's codes; the text reloaded
// after the question shows them as an opening of the note does, and a save
// keeps them.
TEST_P(BasicEdDiskTest, ReloadShowsGreekAndHebrewAsAnOpeningDoes)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ChangeElsewhere("A first note on the first day.", "Love: \\~a)ga/ph\\~ and \\^)hb\\^.");
    Type(editor, QStringLiteral("My own words."));
    dialogs->Queue(Platform::dbNo);
    dialogs->Queue(Platform::dbOK);
    EXPECT_FALSE(SaveAsTheUserDoes(editor));
    const QString shown = editor->MwpBox->toPlainText();
    EXPECT_EQ(shown, QStringLiteral("Love: \\~a)ga/ph\\~ and \\^)hb\\^.")) << shown.toStdString();

    // A fresh opening shows the same text.
    BasicEd::ResetEditors();
    FlushDeletes();
    DLLNotes::NoteTextReset();
    TBasicEditor *opened = OpenNote();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->MwpBox->toPlainText(), shown);

    // Saved again, the note reads as shown.
    Type(opened, shown + QStringLiteral(" Kept."));
    EXPECT_TRUE(SaveAsTheUserDoes(opened));
    EXPECT_EQ(Note(Genesis1v5), QStringList{shown + QStringLiteral(" Kept.")});
}

// The automatic save takes a checkpoint of the text it saves: Undo to the
// last checkpoint gives back the text of the checkpoint before it at once.
TEST_P(BasicEdDiskTest, UndoToTheCheckpointAfterAnAutomaticSaveTakesOneTry)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    Type(editor, QStringLiteral("My first words."));
    editor->CheckpointDo(false);
    Type(editor, QStringLiteral("My first words, and more of them."));
    editor->AutoSaveTimerTimer();
    EXPECT_EQ(Note(Genesis1v5), QStringList{QStringLiteral("My first words, and more of them.")});
    editor->TBCheckpointUndoClick(editor);
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("My first words."));
}

// Typed, saved (by Ctrl+S or the automatic save), typed again: Undo to the
// last checkpoint gives the saved text back, on screen and in the file,
// never the text from before the save.
TEST_P(BasicEdDiskTest, UndoAfterASaveGivesTheSavedTextBack)
{
    struct TCase {
        const char *Name;
        std::function<void(TBasicEditor *)> Save;
    };
    const QList<TCase> cases{
        {"Ctrl+S", [](TBasicEditor *editor) { QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier); }},
        {"the automatic save", [](TBasicEditor *editor) { editor->AutoSaveTimerTimer(); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TBasicEditor *editor = OpenNote();
        ASSERT_NE(editor, nullptr);
        editor->MwpBox->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->MwpBox, QStringLiteral(" three"));
        c.Save(editor);
        const QString saved = QStringLiteral("A first note on the first day. three");
        ASSERT_EQ(Note(Genesis1v5), QStringList{saved});
        QTest::keyClicks(editor->MwpBox, QStringLiteral(" four"));
        ASSERT_EQ(editor->MwpBox->toPlainText(), saved + QStringLiteral(" four"));
        dialogs->Queue(Platform::dbOK);
        QTest::keyClick(editor->MwpBox, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor->MwpBox->toPlainText(), saved);
        EXPECT_FALSE(editor->IsWorkSpaceChanged());
        EXPECT_FALSE(editor->SaveState) << "the caption shows it saved";
        EXPECT_EQ(Note(Genesis1v5), QStringList{saved});

        // The next undo goes on to the text the editor opened with.
        dialogs->Queue(Platform::dbOK);
        QTest::keyClick(editor->MwpBox, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("A first note on the first day."));
        EXPECT_EQ(Note(Genesis1v5), QStringList{QStringLiteral("A first note on the first day.")});
        BasicEd::ResetEditors();
        FlushDeletes();
    }
}

// A dialog of the editor waits in a loop of its own; the main window's close
// (a logout ends the program that way) may take the editor away meanwhile.
// What the editor does after the dialog is then not done: nothing of the
// gone editor is touched (the sanitizers watch) and the note is not written.
class TDialogsClosingTheEditor : public Platform::TDialogService {
public:
    explicit TDialogsClosingTheEditor(TBasicEditor *Editor) : editor_(Editor) {}
    Platform::TDialogButton Show(const Platform::TDialogRequest &) override
    {
        ++shown_;
        if (editor_)
            delete editor_->Frame();
        return Platform::dbOK;
    }
    int Shown() const { return shown_; }

private:
    QPointer<TBasicEditor> editor_;
    int shown_ = 0;
};

TEST_P(BasicEdDiskTest, TheEditorClosedWhileItsDialogIsUpIsLeftAlone)
{
    struct TCase {
        const char *Name;
        std::function<void(TBasicEditor *)> Run;
        std::function<void()> Before = {};
    };
    const QList<TCase> cases{
        {"the Spelling dialog",
         [](TBasicEditor *editor) {
             const QPointer<TBasicEditor> target(editor);
             BasicEd::CommandHooks().SpellCheckForm.Set([target](QObject *, QStringList &Lines, TNoteType, TNotePtr) {
                 Lines = {QStringLiteral("Corrected by the dialog.")};
                 if (target)
                     delete target->Frame();
                 return true;
             });
             editor->PopupSpellCheckClick();
         }},
        {"the question of Undo to the last checkpoint",
         [](TBasicEditor *editor) { QTest::keyClick(editor->MwpBox, Qt::Key_Z, Qt::ControlModifier); }},
        {"the question before a save over a file changed on disk",
         [](TBasicEditor *editor) { QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier); },
         [this] { ChangeElsewhere("A first note on the first day.", "Written by another program."); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        TBasicEditor *editor = OpenNote();
        ASSERT_NE(editor, nullptr);
        const QPointer<TBasicEditor> alive(editor);
        editor->MwpBox->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->MwpBox, QStringLiteral(" Typed, not saved."));
        const QByteArray fixture = KyvTest::ReadAll(path);
        if (c.Before)
            c.Before();
        const QByteArray before = KyvTest::ReadAll(path);
        TDialogsClosingTheEditor closing(editor);
        Platform::TDialogService *const scripted = Platform::InstalledDialogService();
        Platform::SetDialogService(&closing);
        c.Run(editor);
        Platform::SetDialogService(scripted);
        EXPECT_TRUE(alive.isNull()) << "the dialog closed the editor";
        EXPECT_EQ(KyvTest::ReadAll(path), before) << "the gone editor wrote nothing";
        Notes::InstallUiServices();
        // The next case starts from the note as the fixture wrote it.
        ASSERT_TRUE(KyvTest::WriteAll(path, fixture));
        DLLNotes::NoteTextReset();
    }
}

// A note longer than the editor takes: a key that would add to it is
// refused, one message says why (once), and the text stays as saved, so
// that the caption does not ask for a save that would write nothing.
TEST_P(BasicEdDiskTest, ANoteOverTheLimitRefusesKeysSaysWhyOnceAndStaysSaved)
{
    const QString line = QStringLiteral("abcd ").repeated(19) + QStringLiteral("abc");
    QStringList lines;
    int size = -1;
    while (size <= MbCntrl::MaxMemoTextLength) {
        lines << line;
        size += int(line.size()) + 1;
    }
    Write(NTS, commentary, Genesis1v5, lines);
    DLLNotes::NoteTextReset();
    const QByteArray before = KyvTest::ReadAll(path);
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    const QString shown = editor->MwpBox->toPlainText();
    ASSERT_GT(shown.size(), MbCntrl::MaxMemoTextLength);
    editor->MwpBox->moveCursor(QTextCursor::End);

    QTest::keyClicks(editor->MwpBox, QStringLiteral("more"));
    EXPECT_EQ(editor->MwpBox->toPlainText(), shown);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().first().Text.contains(QString::number(MbCntrl::MaxMemoTextLength)));
    EXPECT_FALSE(editor->IsWorkSpaceChanged());
    EXPECT_FALSE(editor->SaveState) << "the caption does not ask for a save";
    QTest::keyClick(editor->MwpBox, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(KyvTest::ReadAll(path), before);

    // Deleting makes room, and is a change.
    QTest::keyClick(editor->MwpBox, Qt::Key_Backspace);
    EXPECT_EQ(editor->MwpBox->toPlainText(), shown.chopped(1));
    EXPECT_TRUE(editor->IsWorkSpaceChanged());
    EXPECT_EQ(dialogs->Shown().size(), 1) << "said once";
}

TEST_P(BasicEdDiskTest, SaveAsSavesNothingHereAndAnAutomaticSaveNeverAsks)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ChangeElsewhere("A first note on the first day.", "Written by another program.");
    Type(editor, QStringLiteral("My own words."));
    editor->AutoSaveTimerTimer();
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_EQ(Note(Genesis1v5), QStringList{QStringLiteral("Written by another program.")});
    EXPECT_TRUE(editor->IsWorkSpaceChanged());

    // No, then No again: Save As, which the user closes too; nothing is
    // written.
    dialogs->Queue(Platform::dbNo);
    dialogs->Queue(Platform::dbNo);
    EXPECT_FALSE(SaveAsTheUserDoes(editor));
    EXPECT_EQ(dialogs->Shown().size(), 2);
    EXPECT_EQ(Note(Genesis1v5), QStringList{QStringLiteral("Written by another program.")});
    EXPECT_EQ(editor->MwpBox->toPlainText(), QStringLiteral("My own words."));
    EXPECT_TRUE(editor->IsWorkSpaceChanged());
}

TEST_P(BasicEdDiskTest, AnotherNoteOfTheFileChangedIsKeptAndNothingIsAsked)
{
    TBasicEditor *editor = OpenNote();
    ASSERT_NE(editor, nullptr);
    ChangeElsewhere("The firmament.", "The firmament, changed elsewhere.");
    Type(editor, QStringLiteral("My own words."));
    EXPECT_TRUE(SaveAsTheUserDoes(editor));
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_EQ(Note(Genesis1v5), QStringList{QStringLiteral("My own words.")});
    EXPECT_EQ(Note(Genesis1v6), QStringList{QStringLiteral("The firmament, changed elsewhere.")});
}

INSTANTIATE_TEST_SUITE_P(Modes, BasicEdDiskTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace BasicEdDiskTests
