// The note-set group of the editor's find and replace panels, driven with
// QTest on a real editor over a commentary on disk: preview, replace, Undo
// Change, and the find panel's preview and Edit.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/ModuleBackupDates.h"
#include "notes/BasicEdAutoEdit.h"
#include "notes/EditrtnsReplace.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/NotesUiInstall.h"
#include "platform/Dialogs.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"
#include "textwin/ui/Showtxt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <algorithm>

namespace BasicEdNoteSetReplaceTests {

using namespace BasicEd;

// Genesis 1:1, 1:2 and 1:3, John 3:16 and 3:17.
constexpr int Genesis1v1 = 1;
// Verse numbers run on one by one, so the tests reach neighbouring verses by adding: John3v16 + 1
// is 26138, John 3:17.
constexpr int John3v16 = 26137;

// Every test gets a new commentary of five notes, four of which hold "light" once. The note open
// in the editor is left out of a note-set command, so a search for "light" finds three hits with
// John 3:16 open and four with Genesis 1:3 open. The tests press the panel's buttons and then
// compare the files on disk, the list shown and the state of the buttons.
class BasicEdNoteSetReplaceTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the rest is built on it.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedUserData = KyvTypes::UDPath;
        // The user data path changes before KeyRtns starts, and TearDown puts it back after
        // KeyRtns is finalized, so KeyRtns works with the scratch folder from start to end.
        KyvTypes::UDPath = KyvTest::ScratchDir(QStringLiteral("note-set-replace-user")) + QLatin1Char('/');
        KeyRtns::InitialKeyRtns();
        Notes::InstallUiServices();
        // The whole option record is copied, so one assignment in TearDown undoes all the changes
        // below.
        savedOpt = KyvTypes::Opt;
        KyvTypes::Opt.EditorFontName = QStringLiteral("DejaVu Sans Mono");
        KyvTypes::Opt.SetEditorFontSize(10);
        KyvTypes::Opt.PreferencesWrapEditorText = false;
        // Every line written below is far shorter than 200 characters, so none reaches the margin.
        KyvTypes::Opt.EditorRightMargin = 200;
        commentary = CreateSet(QStringLiteral("Gsp"), mcNotes);
        Write(NTS, commentary, Genesis1v1, {QStringLiteral(" In the beginning was the light.")});
        // The one note of two lines. Its hit is in the second line, so a search that looked no
        // further than a note's first line would count one hit too few.
        Write(NTS, commentary, Genesis1v1 + 1, {QStringLiteral(" The earth without form;"),
                                                 QStringLiteral(" darkness before the light came.")});
        // The note without "light". A test opens it when all four hits should lie outside the
        // editor, or when it needs a second editor on the set.
        Write(NTS, commentary, Genesis1v1 + 2, {QStringLiteral(" No hit in this note.")});
        Write(NTS, commentary, John3v16, {QStringLiteral(" God so loved the world: the light of it.")});
        Write(NTS, commentary, John3v16 + 1, {QStringLiteral(" Not to condemn; the light shines.")});
        // Files and NoteText read the disk and not the note buffer, so the buffer is flushed
        // before a test takes its first copy of the files.
        DLLNotes::NoteTextFlushNoteBufferAndReset();
    }
    void TearDown() override
    {
        // The editors go first, while KeyRtns and the options they were opened with are still in
        // place.
        BasicEd::ResetEditors();
        FlushDeletes();
        KeyRtns::FinalizeKeyRtns();
        KyvTypes::Opt = savedOpt;
        KyvTypes::UDPath = savedUserData;
        KjvNoteSetFixture::TearDown();
    }

    // Opens the note of a verse in its own editor and shows it, since the tests look at visible
    // windows and screen positions. The result can be null, so callers assert on it. The editor
    // has no parent; TearDown closes it through ResetEditors.
    TBasicEditor *OpenNote(int number)
    {
        auto *editor = static_cast<TBasicEditor *>(
            BasicEd::BasicEditorFormInit(nullptr, NTS, commentary, number, QString(), QString(), 0, 0, esForm));
        if (editor) {
            editor->resize(900, 600);
            editor->show();
            editor->MwpBox->setFocus();
        }
        return editor;
    }

    // Every file of the set (its notes lie in more than one folder) by its
    // path inside the data folder, with its bytes.
    QMap<QString, QByteArray> Files() const
    {
        // The map is sorted by path, so two snapshots compare equal whatever order the folders are
        // read in. A changed byte, a missing file and an extra temporary file each make them
        // differ.
        QMap<QString, QByteArray> files;
        const QDir root(noteSetData_);
        QDirIterator it(noteSetData_, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(root.relativeFilePath(path), KyvTest::ReadAll(path));
        }
        return files;
    }

    // The copies a Replace leaves for Undo Change, known by their ending. An empty list means that
    // the last Replace is final or was undone.
    QStringList UndoCopies() const
    {
        QStringList copies;
        for (const QString &name : Files().keys())
            if (name.endsWith(QLatin1String(".UnDo")))
                copies << name;
        return copies;
    }

    // The note files' text joined, without the control file and the copies.
    QString NoteText() const
    {
        // The files are joined in path order with nothing between them, so the tests look for
        // phrases that lie within one line of a note.
        QString text;
        // The snapshot is kept in a variable because begin and end must come from the same map;
        // two calls of Files would give two maps.
        const QMap<QString, QByteArray> files = Files();
        for (auto it = files.begin(); it != files.end(); ++it)
            if (QFileInfo(it.key()).fileName().startsWith(u'v') && !it.key().endsWith(QLatin1String("03000")) &&
                !it.key().endsWith(QLatin1String(".UnDo")))
                text += QString::fromUtf8(it.value());
        return text;
    }

    // Opens the panel through the toolbar button, as a user would, and fills in both texts. Panels
    // belong to one editor, so a second editor on the same set has its own. Returns null if the
    // click made none.
    TFindPanels *OpenReplacePanel(TBasicEditor *editor, const QString &find, const QString &by)
    {
        editor->ToolButtons[tbReplace]->click();
        TFindPanels *panels = TFindPanels::Existing(editor);
        if (panels) {
            panels->ReplaceFindWhat->setEditText(find);
            panels->ReplaceReplaceWith->setEditText(by);
        }
        return panels;
    }

    // The list a preview or replace shows beside the editor: the newest one
    // open.
    static TShowText *Shown(TBasicEditor *editor)
    {
        // Lists closed earlier may still be children of the editor, so hidden ones are passed
        // over. The loop has no break: the last visible child wins, and with no visible list the
        // result is null.
        TShowText *shown = nullptr;
        for (TShowText *viewer : editor->findChildren<TShowText *>(QStringLiteral("NoteSetLog")))
            if (viewer->isVisible())
                shown = viewer;
        return shown;
    }
    // Without a list the caption is empty, so a comparison with an expected caption fails instead
    // of following a null pointer.
    static QString ShownCaption(TBasicEditor *editor)
    {
        TShowText *viewer = Shown(editor);
        return viewer ? viewer->windowTitle() : QString();
    }
    // Without a list the text is empty, which would satisfy a check that some words are absent.
    // The tests therefore check the caption before they check for missing text.
    static QString ShownText(TBasicEditor *editor)
    {
        TShowText *viewer = Shown(editor);
        return viewer ? viewer->TxtBox->toPlainText() : QString();
    }

    TOpt savedOpt;
    QString savedUserData;
    // Stays -1 until SetUp has created the set.
    TNotePtr commentary = -1;
};

// The whole round trip, with the three buttons checked at each step: Preview enables Replace,
// Replace disables itself and enables Undo Change, and Undo Change disables itself.
TEST_P(BasicEdNoteSetReplaceTest, PreviewReplaceThenUndoChangeGivesTheFilesBack)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    EXPECT_TRUE(panels->ReplacePreviewInNoteSet->isEnabled());
    EXPECT_FALSE(panels->ReplaceReplaceInNoteSet->isEnabled()) << "a preview comes first";
    EXPECT_FALSE(panels->ReplaceUndoInNoteSet->isEnabled());
    // Taken after the editor and the panel are open, so anything their opening writes is not
    // mistaken for the work of the preview.
    const QMap<QString, QByteArray> before = Files();

    // The preview writes nothing; it lists the hits and the files to visit.
    panels->ReplacePreviewInNoteSet->click();
    EXPECT_EQ(Files(), before);
    // The open note (John 3:16) is left to the editor.
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Preview (3)"));
    EXPECT_TRUE(ShownText(editor).contains(QStringLiteral("In the beginning was the light.")));
    EXPECT_TRUE(ShownText(editor).contains(QStringLiteral("->")));
    EXPECT_FALSE(ShownText(editor).contains(QStringLiteral("God so loved")));
    EXPECT_FALSE(panels->ReplaceFilenames.isEmpty());
    // The three are Genesis 1:1, the second line of Genesis 1:2, and John 3:17.
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("3"));
    ASSERT_TRUE(panels->ReplaceReplaceInNoteSet->isEnabled());
    EXPECT_FALSE(editor->PreviewFlg);

    panels->ReplaceReplaceInNoteSet->click();
    // Read straight after the click, with no wait, so Replace must have written its files by the
    // time the click returns.
    const QString replaced = NoteText();
    EXPECT_TRUE(replaced.contains(QStringLiteral("In the beginning was the lamp."))) << replaced.toStdString();
    EXPECT_TRUE(replaced.contains(QStringLiteral("darkness before the lamp came.")));
    EXPECT_TRUE(replaced.contains(QStringLiteral("the lamp shines.")));
    EXPECT_TRUE(replaced.contains(QStringLiteral("God so loved the world: the light of it.")))
        << "the open note is not changed on disk";
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Replace (3)"));
    EXPECT_FALSE(UndoCopies().isEmpty());
    // A second Replace needs a new preview first.
    EXPECT_FALSE(panels->ReplaceReplaceInNoteSet->isEnabled());
    ASSERT_TRUE(panels->ReplaceUndoInNoteSet->isEnabled());

    panels->ReplaceUndoInNoteSet->click();
    // The snapshot covers every file in the data folder, so the control file must come back as it
    // was too, not just the notes.
    EXPECT_EQ(Files(), before) << "every file byte for byte, and no undo copy left";
    EXPECT_FALSE(panels->ReplaceUndoInNoteSet->isEnabled());
    EXPECT_TRUE(editor->MwpBox->toPlainText().contains(QStringLiteral("the light of it")));
}

// An editor that fills the screen leaves no room beside it: the list goes
// over the editor's text, above the panel, and shows one hit a line.
TEST_P(BasicEdNoteSetReplaceTest, TheListOfAFullScreenEditorLeavesThePanelInSightAndShowsAHitALine)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    // Without a screen the editor keeps its size from OpenNote, and the checks below still hold
    // for the list it shows.
    if (const QScreen *screen = editor->window()->screen())
        editor->window()->setGeometry(screen->availableGeometry());
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    panels->ReplacePreviewInNoteSet->click();
    TShowText *preview = Shown(editor);
    ASSERT_NE(preview, nullptr);
    for (QPushButton *button : {panels->ReplaceReplaceInNoteSet, panels->ReplaceUndoInNoteSet}) {
        // The button's corner is mapped to the screen because the list is a window of its own,
        // whose frame is given in screen coordinates. The two rectangles could not be compared
        // otherwise.
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_FALSE(preview->frameGeometry().intersects(place)) << button->objectName().toStdString();
    }
    const QStringList lines = preview->TxtBox->toPlainText().split(u'\n');
    // Three lines with an arrow, and below one arrow in each, together mean that no two hits share
    // a line and no hit is split into two.
    EXPECT_EQ(lines.filter(QStringLiteral("->")).size(), 3) << preview->TxtBox->toPlainText().toStdString();
    for (const QString &line : lines.filter(QStringLiteral("->")))
        EXPECT_EQ(line.count(QStringLiteral("->")), 1) << line.toStdString();
}

// A disk that fills while Replace writes the changed files: no file changes,
// one message says so, the count reads 0, there is nothing to undo and Replace
// can be pressed again; the open note, which nobody edited, stays unchanged.
TEST_P(BasicEdNoteSetReplaceTest, AReplaceOnAFullDiskChangesNothingAndCountsNothing)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    panels->ReplacePreviewInNoteSet->click();
    ASSERT_TRUE(panels->ReplaceReplaceInNoteSet->isEnabled());
    // Taken after the preview and before the faults, so it is the state that the failed Replace
    // has to leave behind.
    const QMap<QString, QByteArray> before = Files();

    // Catches the message boxes, which would otherwise wait for a user, and keeps them for
    // counting.
    Platform::TScopedScriptedDialogs dialogs;
    Platform::FileFaults::Scope faults;
    // Waiting between attempts is replaced by nothing, so repeated tries on the full disk take no
    // time.
    Platform::FileFaults::SetRetrySleep([](int) {});
    int temps = 0;
    // The conditions run from left to right, so temps counts just the writes to temporary files.
    // The first gives 1 > 1, false, and goes through; the second gives 2 > 1 and fails, as does
    // each later one. The disk thus fills when part of the work is already written, and that part
    // has to be cleared away again.
    Platform::FileFaults::SetHook([&temps](Platform::FileFaults::Op op, const QString &path) {
        constexpr int DiskFull = 112;
        return op == Platform::FileFaults::Op::Write && path.endsWith(QStringLiteral(".$$$")) && ++temps > 1 ? DiskFull
                                                                                                            : 0;
    });
    panels->ReplaceReplaceInNoteSet->click();
    // The hook is removed before the files are compared, and stays off for the second Replace
    // below.
    Platform::FileFaults::SetHook({});
    EXPECT_EQ(Files(), before);
    // Several writes may fail, but the user is told once.
    EXPECT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("0"));
    EXPECT_FALSE(panels->ReplaceUndoInNoteSet->isEnabled());
    EXPECT_TRUE(panels->ReplaceReplaceInNoteSet->isEnabled());
    EXPECT_FALSE(editor->IsWorkSpaceChanged());

    // With room again the same Replace goes through whole.
    panels->ReplaceReplaceInNoteSet->click();
    // The full count shows that the failed attempt did not use up the preview.
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("3"));
    EXPECT_TRUE(panels->ReplaceUndoInNoteSet->isEnabled());
    EXPECT_FALSE(editor->IsWorkSpaceChanged()) << "the open note was not changed";
}

// A Replace that runs a while shows a window with Cancel, which keeps the
// rest of the program from input while it is up. Cancel leaves every file as
// it was and says so; the count reads 0, there is nothing to undo, and the
// same Replace can be pressed again.
TEST_P(BasicEdNoteSetReplaceTest, ALongReplaceCanBeCancelledAndLeavesEveryFileAsItWas)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    panels->ReplacePreviewInNoteSet->click();
    ASSERT_TRUE(panels->ReplaceReplaceInNoteSet->isEnabled());
    // Cancel is pressed while the second file is written, so with a single file it would never be
    // pressed.
    ASSERT_GE(panels->ReplaceFilenames.size(), 2) << "the hits lie in two note files";
    const QMap<QString, QByteArray> before = Files();

    Platform::TScopedScriptedDialogs dialogs;
    Platform::FileFaults::Scope faults;
    QStringList temps;
    bool modal = false;
    // This hook fails no write, since every path returns 0. It serves as a way into the middle of
    // a running Replace. Each temporary file is acted on once, at its first write, so later writes
    // to it neither wait nor click again.
    Platform::FileFaults::SetHook([&](Platform::FileFaults::Op op, const QString &path) {
        if (op != Platform::FileFaults::Op::Write || !path.endsWith(QStringLiteral(".$$$")) || temps.contains(path))
            return 0;
        temps << path;
        if (temps.size() == 1) {
            // The first file takes longer than the window waits.
            QThread::msleep(1100);
            return 0;
        }
        // From the second file on the window should be up. It is looked for among all top-level
        // windows because the test has no pointer to it. If it is missing, modal stays false and
        // the check after the Replace reports it.
        QWidget *window = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("NoteSetCancel") && top->isVisible())
                window = top;
        if (window) {
            // Read before the click, because pressing Cancel may take the window down.
            modal = QApplication::activeModalWidget() == window;
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("CmdCancel")), Qt::LeftButton);
        }
        return 0;
    });
    panels->ReplaceReplaceInNoteSet->click();
    Platform::FileFaults::SetHook({});
    // A third temporary file would mean that Replace went on after Cancel.
    EXPECT_EQ(temps.size(), 2);
    EXPECT_TRUE(modal) << "the window with Cancel was up, and modal";
    EXPECT_EQ(Files(), before) << "no file changed, no temporary or undo file left";
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().first().Text.contains(QStringLiteral("cancelled")));
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("0"));
    EXPECT_FALSE(panels->ReplaceUndoInNoteSet->isEnabled());
    EXPECT_TRUE(panels->ReplaceReplaceInNoteSet->isEnabled());
    // The list of the preview is still the one in sight, and it still matches the files.
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Preview (3)")) << "no list of a Replace";
    // The window may still exist, but it must not be visible.
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->objectName() == QLatin1String("NoteSetCancel") && top->isVisible());

    // The hook is off, so this run is not slowed down. It works from the same preview, with no new
    // one in between.
    panels->ReplaceReplaceInNoteSet->click();
    EXPECT_EQ(panels->ReplaceCountResult->text(), QStringLiteral("3"));
    EXPECT_TRUE(NoteText().contains(QStringLiteral("In the beginning was the lamp.")));
    EXPECT_TRUE(panels->ReplaceUndoInNoteSet->isEnabled());
}

// The preview's list stays open beside the editor while the user presses
// Replace and then Undo Change; it is not modal.
TEST_P(BasicEdNoteSetReplaceTest, ThePreviewListIsModelessAndLeavesThePanelFree)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    panels->ReplacePreviewInNoteSet->click();
    TShowText *preview = Shown(editor);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->isModal());
    // Checked for the whole program as well, since another modal window would block the panel just
    // as much.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The panel's buttons are not under the list.
    for (QPushButton *button : {panels->ReplaceReplaceInNoteSet, panels->ReplaceUndoInNoteSet}) {
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_FALSE(preview->frameGeometry().intersects(place)) << button->objectName().toStdString();
    }
    const QString pictures = KyvTest::BinaryDir() + QStringLiteral("/notes/pictures");
    QDir().mkpath(pictures);
    // Saves a picture of the list for a person to look at. The test itself asks no more than that
    // the file could be written.
    EXPECT_TRUE(preview->grab().save(pictures + QStringLiteral("/NoteSetPreviewBesideTheEditor.png")));

    QTest::mouseClick(panels->ReplaceReplaceInNoteSet, Qt::LeftButton);
    EXPECT_TRUE(NoteText().contains(QStringLiteral("In the beginning was the lamp.")));
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Replace (3)")) << "the replace list takes the preview's place";
    // All lists are fetched, hidden ones too, so that the count can show that exactly one is
    // visible and the preview's list is no longer in sight.
    const QList<TShowText *> lists = editor->findChildren<TShowText *>(QStringLiteral("NoteSetLog"));
    EXPECT_EQ(std::count_if(lists.cbegin(), lists.cend(), [](const TShowText *viewer) { return viewer->isVisible(); }),
              1);
    QTest::mouseClick(panels->ReplaceUndoInNoteSet, Qt::LeftButton);
    EXPECT_TRUE(NoteText().contains(QStringLiteral("In the beginning was the light.")));
}

// The word after the & narrows the lines but is not replaced: "the light shines" becomes "the sun
// shines". Genesis 1:1 holds "light" without "shines" and stays as it is, which leaves one hit.
TEST_P(BasicEdNoteSetReplaceTest, ANewPreviewKeepsTheLastReplace)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light & shines"), QStringLiteral("sun"));
    ASSERT_NE(panels, nullptr);
    panels->ReplacePreviewInNoteSet->click();
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Preview (1)")) << "only the line holding the key";
    panels->ReplaceReplaceInNoteSet->click();
    EXPECT_TRUE(NoteText().contains(QStringLiteral("the sun shines.")));
    EXPECT_TRUE(NoteText().contains(QStringLiteral("In the beginning was the light.")));
    // The next preview commits: the change stays and nothing is left to undo.
    panels->ReplaceFindWhat->setEditText(QStringLiteral("absent words"));
    // The preview finds nothing, yet it still makes the earlier Replace final and removes its
    // copies.
    panels->ReplacePreviewInNoteSet->click();
    EXPECT_FALSE(panels->ReplaceUndoInNoteSet->isEnabled());
    EXPECT_FALSE(panels->ReplaceReplaceInNoteSet->isEnabled()) << "no hits";
    EXPECT_TRUE(UndoCopies().isEmpty());
    EXPECT_TRUE(NoteText().contains(QStringLiteral("the sun shines.")));
}

// Genesis 1:3 is open and has no hit, so all four notes with "light" lie outside the editor and
// are listed.
TEST_P(BasicEdNoteSetReplaceTest, FindPreviewListsHitsAndEditOpensTheFirst)
{
    TBasicEditor *editor = OpenNote(Genesis1v1 + 2);
    ASSERT_NE(editor, nullptr);
    editor->ToolButtons[tbFind]->click();
    TFindPanels *panels = TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    panels->FindWhat->setEditText(QStringLiteral("light"));
    EXPECT_FALSE(panels->FindEditInNoteSet->isEnabled());
    const QMap<QString, QByteArray> before = Files();
    panels->FindPreviewInNoteSet->click();
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(ShownCaption(editor), QStringLiteral("Preview (4)"));
    EXPECT_FALSE(ShownText(editor).contains(QStringLiteral("->"))) << "finding only";
    // The first element of a verse list is its count: 4, followed by the four verses in ascending
    // order.
    EXPECT_EQ(KyvTypes::SearchVerseList,
              (TVerseListArray{4, Genesis1v1, Genesis1v1 + 1, John3v16, John3v16 + 1}));
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksFindPattern), QStringLiteral("light"));
    // A find works without a replacement, and the mark for that must not turn up in the
    // replacements offered to the user.
    EXPECT_NE(KeyRtns::KeyGetTopEntry(ksReplacement), Editrtns::FindOnlyMark);
    ASSERT_TRUE(panels->FindEditInNoteSet->isEnabled());

    panels->FindEditInNoteSet->click();
    EXPECT_FALSE(panels->FindEditInNoteSet->isEnabled());
    // Looks for an editor already open on Genesis 1:1, the first verse of the list, and so shows
    // that Edit opened it.
    TBasicEditor *first = FindEditorForm(NTS, commentary, Genesis1v1, QString());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MwpBox->textCursor().selectedText(), QStringLiteral("light"));
    // The other three wait in the auto-edit list for Save Exit.
    EXPECT_EQ(AutoEditRemaining(), 3);
}

// Two effects of a Replace that is not undone: the control file gets a new time, and the copies
// last until another editor opens on the set.
TEST_P(BasicEdNoteSetReplaceTest, AReplaceMarksTheSetForBackupAndANewEditorDropsTheUndoCopies)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    const QString control = ModuleBackupDates::GetModuleControlPath(NTS, commentary);
    ASSERT_FALSE(control.isEmpty());
    const QDateTime old = QDateTime::currentDateTime().addDays(-30);
    {
        // ReadWrite opens the file without emptying it, and the block closes it before Replace
        // needs it.
        QFile file(control);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    panels->ReplacePreviewInNoteSet->click();
    panels->ReplaceReplaceInNoteSet->click();
    // The file was set 30 days back, so a time later than 29 days ago can come only from the
    // Replace. The day between leaves room for file systems that round times.
    EXPECT_GT(QFileInfo(control).lastModified(), old.addDays(1)) << "the next backup takes the set";
    ASSERT_FALSE(UndoCopies().isEmpty());
    const QString replaced = NoteText();

    // An editor opened on the set makes the replace final.
    TBasicEditor *other = OpenNote(Genesis1v1 + 2);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(UndoCopies().isEmpty());
    // Just the copies go; the replaced text stays.
    EXPECT_EQ(NoteText(), replaced);
}

// Undo Change on a full disk: one message, every copy kept and Undo Change
// still offered, also after a preview and in an editor opened on the set
// afterwards; once there is room the next Undo Change gives every file back.
TEST_P(BasicEdNoteSetReplaceTest, UndoChangeOnAFullDiskCanBeDoneAgainOnceThereIsRoom)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    // The state to get back to in the end, taken before the preview and the Replace.
    const QMap<QString, QByteArray> before = Files();
    panels->ReplacePreviewInNoteSet->click();
    panels->ReplaceReplaceInNoteSet->click();
    // Holds the undo copies as well as the changed notes, so comparing with it later shows that no
    // copy was lost and no new file was left behind.
    const QMap<QString, QByteArray> replaced = Files();
    ASSERT_FALSE(UndoCopies().isEmpty());
    {
        // The dialogs and the faults last for this block, so the steps after it run on a disk with
        // room.
        Platform::TScopedScriptedDialogs dialogs;
        Platform::FileFaults::Scope faults;
        Platform::FileFaults::SetRetrySleep([](int) {});
        // Each write to a .Jnl file fails, from the first one on. Undo Change must then stop
        // before it has given back any file, or the set would be left half replaced and half
        // restored.
        Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
            constexpr int DiskFull = 112;
            return op == Platform::FileFaults::Op::Write && path.endsWith(QStringLiteral(".Jnl")) ? DiskFull : 0;
        });
        panels->ReplaceUndoInNoteSet->click();
        Platform::FileFaults::SetHook({});
        EXPECT_EQ(dialogs->Shown().size(), 1);
    }
    EXPECT_EQ(Files(), replaced);
    EXPECT_TRUE(panels->ReplaceUndoInNoteSet->isEnabled());

    // A preview and a new editor on the set keep the copies.
    panels->ReplaceFindWhat->setEditText(QStringLiteral("absent words"));
    // After a Replace alone this preview would remove the copies. After an Undo Change that failed
    // they are kept, as they are the one way back.
    panels->ReplacePreviewInNoteSet->click();
    EXPECT_EQ(Files(), replaced);
    EXPECT_TRUE(panels->ReplaceUndoInNoteSet->isEnabled());
    TBasicEditor *other = OpenNote(Genesis1v1 + 2);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Files(), replaced);
    TFindPanels *otherPanels = OpenReplacePanel(other, QStringLiteral("lamp"), QStringLiteral("light"));
    ASSERT_NE(otherPanels, nullptr);
    // The pending undo belongs to the set and not to the panel that made the Replace, so the
    // second editor's panel offers it too.
    ASSERT_TRUE(otherPanels->ReplaceUndoInNoteSet->isEnabled());

    otherPanels->ReplaceUndoInNoteSet->click();
    EXPECT_EQ(Files(), before) << "every file byte for byte, and no undo copy left";
    EXPECT_FALSE(otherPanels->ReplaceUndoInNoteSet->isEnabled());
}

// A word only the open note holds: the preview lists nothing, and says that
// the open note is left to the editor's own Find.
TEST_P(BasicEdNoteSetReplaceTest, APreviewWithNothingOutsideTheOpenNoteSaysSo)
{
    TBasicEditor *editor = OpenNote(John3v16);
    ASSERT_NE(editor, nullptr);
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("loved"), QStringLiteral("cherished"));
    ASSERT_NE(panels, nullptr);
    // In place before the click, because the preview answers with a message that would otherwise
    // wait for a user.
    Platform::TScopedScriptedDialogs dialogs;
    panels->ReplacePreviewInNoteSet->click();
    EXPECT_EQ(Shown(editor), nullptr);
    // An assertion and not an expectation, since the next line reads the first message and there
    // must be one.
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_TRUE(dialogs->Shown().first().Text.contains(QStringLiteral("The note open in the editor")));
    EXPECT_FALSE(panels->ReplaceReplaceInNoteSet->isEnabled());
}

TEST_P(BasicEdNoteSetReplaceTest, AFileEditorOffersNoNoteSetCommands)
{
    const QString path = KyvTest::ScratchDir(QStringLiteral("note-set-replace-file")) + QStringLiteral("/Note.txt");
    // The file holds the search word, so the buttons are not disabled for want of a hit but
    // because no note set is open.
    ASSERT_TRUE(KyvTest::WriteAll(path, "the light\r\n"));
    auto *editor = static_cast<TBasicEditor *>(
        BasicEd::BasicEditorFormInit(nullptr, ntUndefined, -1, -1, path, QString(), 0, 0, esForm));
    ASSERT_NE(editor, nullptr);
    editor->show();
    // The find panel is never opened here, yet its two buttons can be checked below: both panels
    // belong to one TFindPanels.
    TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
    ASSERT_NE(panels, nullptr);
    for (QPushButton *button : {panels->ReplacePreviewInNoteSet, panels->ReplaceReplaceInNoteSet,
                                panels->ReplaceUndoInNoteSet, panels->FindPreviewInNoteSet, panels->FindEditInNoteSet})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

// The replace panel offers Search User Verse List on a commentary set only
// while the user verse list holds verses.
TEST_P(BasicEdNoteSetReplaceTest, SearchUserVerseListIsOfferedWhileTheListHoldsVerses)
{
    const TVerseListArray saved = KyvTypes::UserVerseList;
    // The first element is the count, so {0} is an empty list and {1, John3v16} holds one verse.
    for (const auto &[list, offered] : {std::pair{TVerseListArray{0}, false}, {TVerseListArray{1, John3v16}, true}}) {
        // Set before the editor and its panel are made, so the panel finds the list in this state
        // when it opens.
        KyvTypes::UserVerseList = list;
        TBasicEditor *editor = OpenNote(John3v16);
        ASSERT_NE(editor, nullptr);
        TFindPanels *panels = OpenReplacePanel(editor, QStringLiteral("light"), QStringLiteral("lamp"));
        ASSERT_NE(panels, nullptr);
        EXPECT_EQ(panels->ReplaceSearchUserVerseList->isEnabled(), offered) << list.size();
        EXPECT_FALSE(panels->ReplaceSearchUserVerseList->isChecked());
        BasicEd::ResetEditors();
        // Deletes the closed editor now instead of at the next turn of the event loop, so the
        // second round starts with a new editor and panel.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The list is shared by the whole program and would otherwise carry over into later tests.
    KyvTypes::UserVerseList = saved;
}

// The fixture takes a bool, and this group runs with false alone, so each test runs once.
INSTANTIATE_TEST_SUITE_P(Modes, BasicEdNoteSetReplaceTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace BasicEdNoteSetReplaceTests
