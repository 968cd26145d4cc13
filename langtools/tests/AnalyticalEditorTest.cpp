// The notes editor on a note of an analytical module, with the language
// tools installed as the program installs them: Auto Format adds the reading
// and the meanings, a close teaches the parsing table and writes it after the
// final save, and a construct error stays in the saved note until a close
// after the fix.
#include "langtools/ui/LangtoolsUiInstall.h"

#include "engine/tests/CompiledKjvFixture.h"
#include "engine/tests/NoteStateReset.h"

#include "core/NeighbourServices.h"
#include "core/tests/MessageFileFixture.h"
#include "core/CommonNoteSets.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "langtools/CCAT.h"
#include "langtools/Interlinear.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdAnalytical.h"
#include "notes/ui/BasicEdFindPanels.h"
#include "notes/ui/NotesUiInstall.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const int Genesis1v1 = 1;

const QStringList kGenesis1v1 = {"\\^tyviar:b\\^ In_the_beginning 7225 {prep nfs}",
                                 "\\^arAB\\^ created 1254 8804 {qal-pf-3ms}", "\\^MyIhlOa\\^ God 430 {nmp}",
                                 "In the beginning God created the heaven and the earth."};

class AnalyticalEditorTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        BibleDatServices::ResetHooks();
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::ResetHooks();
        DLLNotes::InitializationDLLNotes();
        ASSERT_TRUE(work_.isValid());
        Services::ShellQueries.IniRegistryRead.Set(
            [this](const QString &key) { return key == "DeveloperWorkFolder" ? work_.path() : QString(); });
        QFile lexicon(work_.filePath("Lex.Txt"));
        ASSERT_TRUE(lexicon.open(QIODevice::WriteOnly));
        lexicon.write("0430 God (2346)\r\n0430 gods (3)\r\n1254 create (42)\r\n7225 beginning (51)\r\n");
        lexicon.close();
        Notes::InstallUiServices();
        LangTools::InstallEditorServices();
        CCAT::InitializationCCat();
        analytical_ = CreateSet("_Analytical");
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
    }
    void TearDown() override
    {
        BasicEd::ResetEditors();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        dialogs_.reset();
        CCAT::FinalizationCCat();
        Services::ShellQueries.IniRegistryRead.Reset();
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        CompiledKjvTest::TearDown();
        Services::ResetAll();
    }

    TNotePtr CreateSet(const QString &abbr)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.Radix = 4;
        control.ModuleCode = mcNotes;
        control.NoteType = BibleFil::ModuleCodeToNoteType(mcNotes);
        control.AssociatedBibleVersion = QStringLiteral("KJV");
        const QString path = root_ + QStringLiteral("/Data/") + abbr;
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->SetModuleTitle(abbr);
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    void Write(const QStringList &text, TNotePtr notePtr = -1)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, notePtr < 0 ? analytical_ : notePtr, Genesis1v1, lines,
                                            QStringLiteral("2026/12/16 05:00"), false, true));
    }
    QStringList Read()
    {
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, analytical_, Genesis1v1, header, lines);
        return lines.ToQStringList();
    }
    BasicEd::TBasicEditor *Open(TNotePtr notePtr = -1)
    {
        BasicEd::BasicEditorFormInit(nullptr, NTS, notePtr < 0 ? analytical_ : notePtr, Genesis1v1, QString(), QString(),
                                     0, 0, esForm);
        return BasicEd::CurrentEditor();
    }
    // Closes the editor, answering Yes to saving the changed text.
    bool Close(BasicEd::TBasicEditor *editor)
    {
        (*dialogs_)->Queue(Platform::dbYes);
        QPointer<BasicEd::TBasicEditor> watched(editor);
        const bool closed = editor->Frame()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!closed)
            (*dialogs_)->Queue(Platform::dbNone); // the answer stays unused
        return closed;
    }
    static QString ParsingFile() { return CCAT::InterlinerarFilepath(CCAT::ParsingFileName); }

    QTemporaryDir work_;
    TNotePtr analytical_ = -1;
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};

} // namespace

TEST_F(AnalyticalEditorTest, AutoFormatAddsTheMeaningsOfTheVerse)
{
    Write(kGenesis1v1);
    BasicEd::TBasicEditor *editor = Open();
    ASSERT_NE(editor, nullptr);
    editor->PopupAutoFormatClick();
    const QString text = editor->MwpBox->toPlainText();
    EXPECT_TRUE(text.contains("\u00BB\u00BB0430 \u00BB\u00BB God (2346); gods (3)")
                || text.contains("\u00BB\u00BB0430 \u00BB\u00BB God")) << text.toStdString();
    EXPECT_TRUE(text.contains("\u00BB\u00BB1254")) << text.toStdString();
    EXPECT_TRUE(text.contains("\u00BB\u00BB7225")) << text.toStdString();
    EXPECT_TRUE(Close(editor));
}

TEST_F(AnalyticalEditorTest, ACloseTeachesTheParsingTableAndWritesItAfterTheFinalSave)
{
    QFile table(ParsingFile());
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("00430 00000 \\^MyIhlOa\\^ \"{nmp}\"\r\n"
                "01254 08804 \\^arAB\\^ \"{*qal-pf-3ms}\"\r\n"
                "07225 00000 \\^tyviar:b\\^ \"{prep} {nfs}\"\r\n");
    table.close();
    Write(kGenesis1v1);
    BasicEd::TBasicEditor *editor = Open();
    ASSERT_NE(editor, nullptr);
    // an edit, so the close saves
    editor->MwpBox->appendPlainText(QStringLiteral("And"));
    EXPECT_TRUE(Close(editor));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QByteArray written = table.readAll();
    table.close();
    EXPECT_TRUE(written.contains("01254 08804 \\^arAB\\^ \"{qal-pf-3ms}\"")) << written.toStdString();
    EXPECT_FALSE(written.contains("{*qal")) << written.toStdString();
    EXPECT_TRUE(Read().join('\n').contains("And"));
}

TEST_F(AnalyticalEditorTest, AConstructErrorStaysInTheSavedNoteUntilACloseAfterTheFix)
{
    QStringList note = kGenesis1v1;
    note[2] = "\\^MyIhlOa\\^ God 430 {nmp-cnst}";
    Write(note);
    BasicEd::TBasicEditor *editor = Open();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Close(editor));
    const QString error = QStringLiteral(" *** CCAT.UpdateParsingFromLine: Contruct Error");
    ASSERT_GE(Read().size(), 3);
    EXPECT_EQ(Read()[2], note[2] + error);

    // a close without the fix keeps it, once
    editor = Open();
    ASSERT_NE(editor, nullptr);
    editor->MwpBox->appendPlainText(QStringLiteral("x"));
    EXPECT_TRUE(Close(editor));
    EXPECT_EQ(Read()[2], note[2] + error);

    // fixed: the next close saves the line without the error text
    editor = Open();
    ASSERT_NE(editor, nullptr);
    QString text = editor->MwpBox->toPlainText();
    text.replace(QStringLiteral("{nmp-cnst}"), QStringLiteral("{nmp}"));
    editor->MwpBox->setPlainText(text);
    EXPECT_TRUE(Close(editor));
    EXPECT_EQ(Read()[2], "\\^MyIhlOa\\^ God 430 {nmp}");
}

// An editor that opens forgets the look-ups already reported, so each shows
// once again in its session.
TEST_F(AnalyticalEditorTest, OpeningAnEditorClearsTheParsingLookUps)
{
    int cleared = 0;
    BasicEd::AnalyticalHooks().ClearParsingLookUps.Set([&] { ++cleared; });
    Write(kGenesis1v1);
    BasicEd::TBasicEditor *editor = Open();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(Close(editor));
}

// A replace through the whole set saves the open note first as the user's own
// save would, so its parsing shorthands are written out before the search.
TEST_F(AnalyticalEditorTest, ANoteSetReplaceWritesOutTheOpenNotesParsingShorthandsFirst)
{
    int updated = 0;
    BasicEd::AnalyticalHooks().UpdateParsingsAbbreviations.Set([&](QStringList &) {
        ++updated;
        return false;
    });
    Write(kGenesis1v1);
    // The replace works on the set's other notes; the open note is the editor's.
    TStringList verse2;
    verse2.SetLines({"And the earth was without form, and void; and the heaven was dark."});
    ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, analytical_, Genesis1v1 + 1, verse2, QStringLiteral("2026/12/16 05:00"),
                                        false, true));
    BasicEd::TBasicEditor *editor = Open();
    ASSERT_NE(editor, nullptr);
    editor->ToolButtons[BasicEd::tbReplace]->click();
    BasicEd::TFindPanels *panels = BasicEd::TFindPanels::Existing(editor);
    ASSERT_NE(panels, nullptr);
    panels->ReplaceFindWhat->setEditText(QStringLiteral("heaven"));
    panels->ReplaceReplaceWith->setEditText(QStringLiteral("heavens"));
    panels->ReplacePreviewInNoteSet->click();
    ASSERT_TRUE(panels->ReplaceReplaceInNoteSet->isEnabled());
    EXPECT_EQ(updated, 0) << "a preview saves nothing";
    panels->ReplaceReplaceInNoteSet->click();
    EXPECT_EQ(updated, 1);
    EXPECT_TRUE(Close(editor));
}

// On the parsings compare desktop a note of the working copy closes only when
// its parsings agree with "_Analytical"; the reference lines show where not.
TEST_F(AnalyticalEditorTest, OnTheCompareDesktopTheWorkingCopyClosesOnlyWhenItsParsingsAgree)
{
    MsgsTest::TTestMainForm main;
    main.DeskTopTitle = BasicEd::ParsingsCompareDesktop;
    const TNotePtr compare = CreateSet("_AnalyticalCompare");
    Write(kGenesis1v1);
    QStringList edited = kGenesis1v1;
    edited[3] = "In the beginning God made the heaven and the earth.";
    Write(edited, compare);
    BasicEd::TBasicEditor *editor = Open(compare);
    ASSERT_NE(editor, nullptr);
    QPointer<BasicEd::TBasicEditor> watched(editor);
    EXPECT_FALSE(editor->Frame()->close());
    ASSERT_TRUE(watched);
    const QString shown = editor->MwpBox->toPlainText();
    EXPECT_TRUE(shown.contains("\u00BB\u00BB ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("\u25A0")) << shown.toStdString();

    // put right: the compare lines go and the note closes
    QString text = editor->MwpBox->toPlainText();
    text.replace("God made", "God created");
    editor->MwpBox->setPlainText(text);
    EXPECT_TRUE(Close(editor));

    // under another desktop the working copy closes as it is
    main.DeskTopTitle = QStringLiteral("Analytical New Testament");
    Write(edited, compare);
    editor = Open(compare);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(Close(editor));
}

namespace {

QString NoteGolden(const QString &name) { return KyvTest::SourceDir() + "/langtools/tests/data/notes/" + name; }

void ExpectGolden(const QStringList &lines, const QString &name)
{
    const QByteArray text = (lines.join("\r\n") + "\r\n").toUtf8();
    if (qEnvironmentVariableIsSet("KYV_WRITE_GOLDEN")) {
        QDir().mkpath(NoteGolden(""));
        QFile file(NoteGolden(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
    }
    EXPECT_EQ(text, KyvTest::ReadAll(NoteGolden(name))) << name.toStdString() << "\n" << text.toStdString();
}

} // namespace

// Auto Format's two passes over a Hebrew and a Greek note with a fixture
// "Lex.Txt" and the verse's Strong's numbers in a fixture "_AV": the first
// pass adds the verb descriptions, the modal marks and the meanings; the
// second puts the English reading after "\&\&" and lists the "_AV" numbers
// no line matched; a finished note is left as it is.
TEST_F(AnalyticalEditorTest, AutoFormatPassesGolden)
{
    const TNotePtr av = CreateSet("_AV");
    const auto writeAv = [&](int verse, const QString &text) {
        TStringList lines;
        lines.SetLines({text});
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, av, verse, lines, QStringLiteral("2026/12/16 05:00"), false, true));
    };
    writeAv(1, "In the beginning 7225 God 430 created 1254 8804 the heaven 8064 and the earth 776");
    writeAv(23146, "The book 976 of the generation 1078 of Jesus 2424 Christ 5547");
    struct Case {
        const char *name;
        int verse;
        QStringList note;
    } cases[] = {
        {"Genesis1v1", 1,
         {"\\^tyviar:b\\^ in beginning 7225 {prep nfs}", "\\^arAB\\^ he created 1254 8804 {qal-pf-3ms}",
          "\\^MyIhlOa\\^ God 430 {nmp}", "\\^tEa\\^ the heaven 853 8064 {obj nmp}", "\\&",
          "In the beginning God created the heaven."}},
        {"Matthew1v1", 23146,
         {"\\~bi/blov\\~ book 976 {n-nsf}", "\\~gene/sewv\\~ of generation 1078 {n-gsf}",
          "\\~)Ihsou=\\~ of Jesus 2424 {n-gsm}", "\\&", "The book of the generation of Jesus shall come."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines = c.note;
        Interlinear::AutoFormatInterlinear(lines, c.verse);
        ExpectGolden(lines, QString::fromLatin1(c.name) + ".First.Txt");
        Interlinear::AutoFormatInterlinear(lines, c.verse);
        ExpectGolden(lines, QString::fromLatin1(c.name) + ".Second.Txt");
        // a Greek circumflex "=" is no acrostic letter: the word stays whole
        if (c.verse > 23145)
            EXPECT_EQ(lines.value(2), "\\~)Ihsou=\\~ of Jesus {n-gsm} 2424");
        const QStringList finished = lines;
        Interlinear::AutoFormatInterlinear(lines, c.verse);
        EXPECT_EQ(lines, finished) << "a finished note stays as it is";
    }
}

// The first pass (the literal holds "shall") marks a modal word inside a
// longer word but not the capitalised one; a word line holding two Greek words is flagged, and so is
// its copy after "\&\&" in the second pass.
TEST_F(AnalyticalEditorTest, ModalMarksAndALineWithTwoGreekWords)
{
    QStringList lines = {"\\~bi/blov\\~ \\~gene/sewv\\~ book 976 {n-nsf}", "\\~)Ihsou=\\~ of Jesus 2424 {n-gsm}", "\\&",
                         "Can Jesus come? He cannot; he shall."};
    Interlinear::AutoFormatInterlinear(lines, 23146);
    const QString literal = lines.filter(QStringLiteral("Jesus come")).value(0);
    EXPECT_TRUE(literal.startsWith(QStringLiteral("Can Jesus"))) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(literal.contains(QStringLiteral("can*not"))) << qPrintable(lines.join('\n'));
    Interlinear::AutoFormatInterlinear(lines, 23146);
    const int second = int(lines.indexOf(QStringLiteral("\\&\\&")));
    ASSERT_GT(second, 0) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ***"))) << qPrintable(lines.join('\n'));
    EXPECT_TRUE(lines[second + 1].endsWith(QStringLiteral(" ***"))) << qPrintable(lines.join('\n'));
    EXPECT_FALSE(lines[1].endsWith(QStringLiteral(" ***"))) << qPrintable(lines.join('\n'));
}
