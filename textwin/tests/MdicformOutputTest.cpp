// The text window's output commands on the compiled King James module (and
// two more versions over its files): "Clipboard Copy" and "Clipboard Append"
// as RTF, the notes editor as the clipboard's target, the print request a
// window hands the print dialog, and "Save Window RTF Text".
#include "textwin/tests/KjvWindowFixture.h"

#include "core/debug.h"
#include "core/NeighbourServices.h"
#include "textwin/TextWinInstall.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/FormPrint.h"
#include "textwin/ui/MdicformOutput.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/SelWp.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace MdicformOutputTestUnit {

namespace {

// Runs the output commands of real text windows and examines what leaves them: RTF on the
// clipboard, plain text for the notes editor, a print dialog's settings and a saved file. Commands
// go through the popup menu's actions, so the menu's set-up is exercised along with the output
// code. The clipboard, the editor target, the options and the service hooks are global state,
// which the fixture or the test itself puts back. Tests that need a second window turn on
// NewWindowFlg or make the window directly.
constexpr int John3v16 = 26137;
constexpr int Genesis1v1 = 1;

// Returns an empty string when the clipboard has no data or no text/rtf format, which lets a test
// check that no RTF was put there.
QString ClipboardRtf()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? QString::fromLatin1(data->data("text/rtf")) : QString();
}

} // namespace

// Adds the clipboard and printer settings to the King James window fixture. Its own set-up runs
// after the base's and is undone before the base's tear-down.
class MdicformOutputTest : public KjvWindowFixture {
protected:
    void SetUp() override
    {
        KjvWindowFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        TextWin::InstallServices();
        Clpbrd::InitialClpBrd();
        KyvTypes::Opt.PrinterFontName = "DejaVu Serif";
        KyvTypes::Opt.SetPrinterFontSize(11);
    }
    void TearDown() override
    {
        // A test may have left a callback that refers to its own local variables; clearing the
        // target drops it before anything else can call it.
        Clpbrd::EditorTarget() = {};
        SelWp::SetAutomaticPaste(false);
        // Ending and starting the clipboard code again keeps one test's copied verses from
        // reaching the next test's append.
        Clpbrd::FinalClpBrd();
        Clpbrd::InitialClpBrd();
        KjvWindowFixture::TearDown();
    }

    TMdiChild *Open(int verse, const TAltVersion &alternates = {})
    {
        TMdiChild *child = MdiCTL::TB_Text(nullptr, verse, 0, alternates, {});
        // Only a window that was really opened joins the list; a null result is returned for the
        // caller's ASSERT_NE.
        if (child)
            made.append(child);
        return child;
    }

    // "Clipboard Copy" or "Clipboard Append" as the menu performs them.
    static void Menu(TMdiChild *child, int item)
    {
        // The menu is prepared for this window first, as when a user opens it, and only then is
        // the item triggered by its PopIndex position.
        MdicformPopup::PopupPopup(child);
        child->var_popMenu[item]->trigger();
    }
};

TEST_P(MdicformOutputTest, CopyWithoutASelectionTakesTheCurrentVerseInEveryVersion)
{
    // Both added versions read the same King James files, so the same words are expected in all
    // three paragraphs.
    const TNotePtr second = engine.AddBible(QStringLiteral("ASV"), mcBible);
    const TNotePtr third = engine.AddBible(QStringLiteral("WEB"), mcBible);
    TMdiChild *child = Open(John3v16, {second, third});
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(child->MWPBox->GetSelLength(), 0);
    Menu(child, PopIndex::PopMenuCopy);
    const QString rtf = ClipboardRtf();
    ASSERT_TRUE(rtf.startsWith("{\\rtf\\ansi")) << rtf.toStdString();
    ASSERT_TRUE(rtf.endsWith("}"));
    // After the header, three paragraphs: the window's version with the
    // reference, then each alternate.
    const QString body = rtf.mid(rtf.indexOf("\\cf17 ")).chopped(1);
    const QStringList paragraphs = body.split("\\par ", Qt::SkipEmptyParts);
    // Three paragraphs give four parts: what follows the last \par is blanks, not an empty string,
    // so SkipEmptyParts keeps it.
    ASSERT_EQ(paragraphs.size(), 4) << body.toStdString();
    EXPECT_TRUE(paragraphs[3].trimmed().isEmpty()) << paragraphs[3].toStdString();
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(paragraphs[p].count("For God so loved the world"), 1) << p << ": " << paragraphs[p].toStdString();
        EXPECT_TRUE(paragraphs[p].contains("Joh 3:16")) << p;
    }
}

TEST_P(MdicformOutputTest, AppendAfterCopyKeepsBothVersesAndASelectionIsCopiedAsItIs)
{
    TMdiChild *john = Open(John3v16);
    ASSERT_NE(john, nullptr);
    Menu(john, PopIndex::PopMenuCopy);
    // Without this the second Open could reuse John's window, and the append would not come from a
    // window of its own.
    host->NewWindowFlg = true;
    TMdiChild *genesis = Open(Genesis1v1);
    ASSERT_NE(genesis, nullptr);
    ASSERT_NE(genesis, john);
    Menu(genesis, PopIndex::PopMenuCopyAppend);
    QString rtf = ClipboardRtf();
    EXPECT_EQ(rtf.count("{\\rtf"), 1) << "one document";
    EXPECT_TRUE(rtf.contains("For God so loved the world")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("In the beginning God created")) << rtf.toStdString();

    // With a selection only the selection goes, as RTF.
    genesis->MWPBox->SetSelStart(7);
    // Nine characters from position 7 are part of the verse only, so words further on, such as
    // "the heaven and the earth", must be missing from the copy.
    genesis->MWPBox->SetSelLength(9);
    const QString selected = genesis->MWPBox->GetSelText();
    ASSERT_EQ(selected.size(), 9);
    Menu(genesis, PopIndex::PopMenuCopy);
    rtf = ClipboardRtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains(selected)) << selected.toStdString() << " in " << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("For God so loved")) << "Copy starts anew";
    EXPECT_FALSE(rtf.contains("the heaven and the earth")) << "only the selection";
}

TEST_P(MdicformOutputTest, TheNotesEditorAsTargetGetsPlainText)
{
    QString pasted;
    // Three things together send the copy to the editor: a target that says yes, a paste callback
    // and automatic pasting. The callback writes to the local pasted, so it must not outlive this
    // test.
    Clpbrd::EditorTarget().IsBasicEditorClipboardTarget = [] { return true; };
    Clpbrd::EditorTarget().BasicEditorPaste = [&pasted](const QString &text) { pasted = text; };
    SelWp::SetAutomaticPaste(true);
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    Menu(child, PopIndex::PopMenuCopy);
    EXPECT_TRUE(pasted.contains("For God so loved the world")) << pasted.toStdString();
    EXPECT_FALSE(pasted.contains("\\rtf")) << pasted.toStdString();
    EXPECT_FALSE(pasted.contains("{")) << "no RTF header: " << pasted.toStdString();
    EXPECT_TRUE(ClipboardRtf().isEmpty());
}

// The print dialog opens set up for the window: its kind, the module, the
// range and the page title. The dialog is modal: the dialog layer's form
// hook (which shows a form and waits) is the one seam that hands it to the
// test instead of showing it.
TEST_P(MdicformOutputTest, PrintOpensTheDialogWithTheWindowsKindRangeAndTitle)
{
    // Holds copies of the dialog's values, since the hook deletes the dialog before the test looks
    // at them.
    struct TShown {
        TPROpt kind;
        TNotePtr module;
        QString range, title;
    };
    QList<TShown> shown;
    Services::CoreQueries.ShowForm.Set([&shown](QObject *form) -> QObject * {
        auto *dialog = dynamic_cast<TPrinter *>(form);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // and the null case returns by hand.
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        const PrintJobs::TPrintJobs &jobs = dialog->Jobs;
        // Each lexicon kind has its own module list; passage and search windows share
        // VSN_NotePtrs. An empty list yields -1 below, which then fails the comparison with the
        // window's module.
        const TNotePtrs modules = jobs.FormType == prHEB   ? jobs.HEB_NotePtrs
                                  : jobs.FormType == prGRK ? jobs.GRK_NotePtrs
                                                           : jobs.VSN_NotePtrs;
        shown << TShown{jobs.FormType, modules.value(0, -1), dialog->P_RangeTxt->currentText(),
                        dialog->P_PageTitle->currentText()};
        delete dialog;
        return nullptr;
    });
    const TNotePtr hebrew = engine.AddBible(QStringLiteral("HEBLEX"), mcHebrew);
    const TNotePtr greek = engine.AddBible(QStringLiteral("GRKLEX"), mcGreek);
    TMdiChild *passage = Open(John3v16);
    ASSERT_NE(passage, nullptr);
    // The same entry number is written differently by kind: 430 becomes "0430" for the Hebrew
    // lexicon and stays "430" for the Greek. A search window has no range.
    const struct {
        TMdiChild *window;
        TPROpt kind;
        const char *range;
    } cases[] = {
        {Make(ctNTS, 430, HEB, hebrew), prHEB, "0430"},
        {Make(ctNTS, 430, GRK, greek), prGRK, "430"},
        {passage, prVSN, "Joh 3:16"},
        {Make(ctSCH, 1, VSN, 0), prXRF, ""},
    };
    for (const auto &c : cases) {
        shown.clear();
        ASSERT_EQ(c.window->GetNoteNmbr(), c.window == passage ? John3v16 : c.window->GetNoteNmbr());
        Menu(c.window, PopIndex::PopMenuPrintWindow);
        ASSERT_EQ(shown.size(), 1) << c.range;
        EXPECT_EQ(shown[0].kind, c.kind) << c.range;
        EXPECT_EQ(shown[0].range, c.range);
        EXPECT_EQ(shown[0].title, c.window->FormCaption) << c.range;
        EXPECT_EQ(shown[0].module, c.window->NotePtr) << c.range;
    }
    EXPECT_TRUE(passage->FormCaption.contains("Joh 3:16")) << passage->FormCaption.toStdString();
    // The hook refers to the local list shown, so it has to go before the test ends.
    Services::CoreQueries.ShowForm.Reset();
}

// Every saved line has at most 78 characters; a line that ends a paragraph
// is followed by an empty line, other lines are not.
TEST_P(MdicformOutputTest, SaveWindowRtfTextWrapsAtSeventyEightColumns)
{
    const QString folder = KyvTest::ScratchDir(QStringLiteral("window-rtf"));
    const QString kept = KyvTypes::UDPath;
    // The command writes Window.Rtf under UDPath; pointing it at a scratch folder keeps the user's
    // own folder untouched.
    KyvTypes::UDPath = folder + "/";
    TMdiChild *child = Open(John3v16);
    ASSERT_NE(child, nullptr);
    MdicformPopup::PopMenuSetup(child);
    EXPECT_FALSE(child->PopMenuSaveRTFText->isVisible()) << "hidden outside debug and developer modes";
    KyvTypes::MyComputerFlg = true;
    // Visibility is worked out in PopMenuSetup, so the changed flag shows only after a second
    // call.
    MdicformPopup::PopMenuSetup(child);
    EXPECT_TRUE(child->PopMenuSaveRTFText->isVisible()) << "shown on a developer's computer";
    child->PopMenuSaveRTFText->trigger();
    KyvTypes::MyComputerFlg = false;
    KyvTypes::UDPath = kept;

    const QString text = QString::fromLatin1(KyvTest::ReadAll(folder + "/Window.Rtf"));
    ASSERT_FALSE(text.isEmpty());
    ASSERT_TRUE(text.endsWith("\r\n"));
    // Without chopped(2) the final line break would add an empty last line to the list.
    const QStringList lines = text.chopped(2).split("\r\n");
    EXPECT_EQ(lines.first(), "{\\rtf\\ansi");
    int paragraphs = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_LE(lines[i].size(), 78) << i << ": " << lines[i].toStdString();
        if (lines[i].endsWith("\\par ")) {
            ++paragraphs;
            // Stops the test before lines[i + 1] reads past the end, should the last line end a
            // paragraph.
            ASSERT_LT(i + 1, lines.size());
            EXPECT_TRUE(lines[i + 1].isEmpty()) << i;
        }
    }
    EXPECT_GE(paragraphs, 1);
    // replace changes its string in place, so it works on a copy; text is still needed unchanged
    // below. Joining the lines with blanks finds the verse even where it was wrapped.
    EXPECT_TRUE(QString(text).replace("\r\n", " ").contains("For God so loved the world,"))
        << "the text, wrapped at blanks";
    // The file holds exactly the lines WindowRtfLines makes, with a line break after the last one
    // too.
    EXPECT_EQ(text, MdicformOutput::WindowRtfLines(child->MwpCntrl.MemoLines).join("\r\n") + "\r\n");
}

// These tests run in one window mode only, with the parameter false.
INSTANTIATE_TEST_SUITE_P(Modes, MdicformOutputTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace MdicformOutputTestUnit
