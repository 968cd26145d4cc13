// The annotation window over John 3:16 of the compiled King James module:
// marking words, keeping them in the annotation set, and the verse reader
// and the passage window showing the annotated verse.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/NeighbourServices.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "notes/Markup.h"
#include "notes/ui/Annotate.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"
#include "textwin/ui/RichBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QListWidget>
#include <QTableWidget>

namespace {

constexpr int John3_16 = 26137;

// Points the user data path at the fixture's own data folder and hooks the markup functions into
// the verse reader, so a mark made in the form can be followed into the stored note and back to
// the displayed verse.
class AnnotateTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or fatal failure in the base returns from the base's SetUp alone, so it is tested
        // here; leaving now keeps savedUserData_ null, which tells TearDown that the path was not
        // changed.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedUserData_ = KyvTypes::UDPath;
        KyvTypes::UDPath = noteSetData_;
        // The verse reader's services, as the notes folder installs them.
        Services::NotesQueries.IsMarkupOnText.Set(&Markup::IsMarkupOnText);
        Services::NotesQueries.FormatMarkupVerseText.Set(
            [](TNoteType type, TNotePtr ptr, const QString &text, TDataBaseOptions options) {
                return Markup::FormatMarkupVerseText(type, ptr, text, options);
            });
        Services::NotesQueries.ConvertAnnotatedTextToExternalRTFFormat.Set(
            &Markup::ConvertAnnotatedTextToExternalRTFFormat);
        // The set's number is held outside the fixture, so one left by an earlier test is dropped
        // before the set is created under the new path.
        Markup::ResetSystemMarkupNotePtr();
        Markup::CreateAnnotatedTextControlSet();
        ASSERT_GE(Markup::SystemMarkupNotePtr(), 0);
    }
    void TearDown() override
    {
        Markup::ResetSystemMarkupNotePtr();
        // GoogleTest runs TearDown after a skipped or failed SetUp too; a null string then means
        // there is no path to put back.
        if (!savedUserData_.isNull())
            KyvTypes::UDPath = savedUserData_;
        KjvNoteSetFixture::TearDown();
    }

    static QString Verse(bool compiledOnly = false)
    {
        // As a passage window reads it.
        Common::HTXTBOX(VSN, 0, tbVerse, KyvTypes::Opt.GetFontSize(), KyvTypes::Opt.GetFixedFontSize(), false, false);
        QString text;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(DLLVTxt::VerseTxt(VSN, 0, John3_16, {}, text, fmNothing, false, {}, compiledOnly), DLLVTxt::vtBuilt);
        return text;
    }
    // Gives the annotation's lines without the header, or an empty list when the set has no
    // section for the verse.
    static QStringList Stored()
    {
        TStringList lines;
        QString header;
        if (!DLLNotes::NoteTextRead(NTS, Markup::SystemMarkupNotePtr(), John3_16, header, lines))
            return {};
        return lines.ToQStringList();
    }
    // Selects the first occurrence of word. Text() includes the markup codes while the selection
    // counts displayed characters, so the index is converted; the length is not, so word must have
    // no code inside it.
    static void Select(TAnnotate &form, const QString &word)
    {
        const int index = int(form.MwpBox->Text().indexOf(word));
        ASSERT_GE(index, 0) << form.MwpBox->Text().toStdString();
        const int at = form.MwpBox->AdjustSelStartWithoutControlCharacters(index);
        form.MwpBox->SetSelStart(at);
        form.MwpBox->SetSelLength(int(word.size()));
        form.SelLengthCheck();
    }

    QString savedUserData_;
};

TEST_P(AnnotateTest, MarkingJohnThreeSixteenShowsInTheReaderAndClearGivesTheCompiledVerseBack)
{
    Verse(); // the first verse read after opening begins a paragraph
    const QString compiled = Verse();
    ASSERT_TRUE(compiled.contains(QStringLiteral("loved"))) << compiled.toStdString();

    {
        TAnnotate form;
        ASSERT_TRUE(form.FormInit(VSN, 0, John3_16, 0xFFFFFF));
        EXPECT_EQ(form.windowTitle(), DLLCalls::VrsToRef(VSN, 0, John3_16, fmXref) + " [KJV]") << "no leading blank";
        EXPECT_FALSE(form.StylesEnabled()) << "nothing selected yet";
        Select(form, QStringLiteral("loved"));
        EXPECT_TRUE(form.StylesEnabled());
        form.TextStylesClick(0);
        EXPECT_TRUE(form.Markup().contains(QStringLiteral("\\\\loved\\\\"))) << form.Markup().toStdString();
        Select(form, QStringLiteral("world"));
        // Colour index 2 gives the code cf3, as index 1 gives cf2 further down; cf17 ends the
        // coloured stretch.
        form.TextColoursClick(2);
        EXPECT_TRUE(form.Markup().contains(QStringLiteral("\\cf3 world\\cf17 "))) << form.Markup().toStdString();
        EXPECT_EQ(form.UndoDepth(), 2);
        form.show();
        QApplication::processEvents();
        form.MwpBox->HookRichBoxShow(QStringLiteral("AnnotateTest"));
        form.MwpBox->PaintRichBoxNow();
        const QString pictures = KyvTest::BinaryDir() + "/notes/pictures";
        QDir().mkpath(pictures);
        EXPECT_TRUE(form.grab().save(pictures + "/AnnotateJohn3_16.png"));
        form.CmdOKClick();
    }
    const QStringList stored = Stored();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0], QStringLiteral("&*& KJV"));
    // In the stored note the backslash of a colour code is the character 0xFFFF, so the search is
    // for that plus cf3; the form and the display show it as a backslash again.
    EXPECT_TRUE(stored[1].contains(QString(QChar(0xFFFF)) + "cf3 world")) << "colours are kept with the escape";

    const QString annotated = Verse();
    EXPECT_NE(annotated, compiled);
    QString raw;
    ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, John3_16, {}, raw, fmRawNothing), DLLVTxt::vtBuilt);
    EXPECT_TRUE(raw.contains(QStringLiteral("\\\\loved\\\\"))) << raw.toStdString();
    EXPECT_TRUE(raw.endsWith(QStringLiteral(" {*}"))) << raw.toStdString();
    EXPECT_TRUE(annotated.contains(QStringLiteral("\\cf3 world"))) << "the colour reaches the display as RTF";
    EXPECT_EQ(Verse(true), compiled) << "the compiled verse is still there";

    TMdiChild *child = Make(ctVSN, John3_16);
    ASSERT_TRUE(child->MWPBox);
    EXPECT_TRUE(child->MWPBox->Text().contains(QStringLiteral("{*"))) << child->MWPBox->Text().toStdString();

    {
        TAnnotate form;
        ASSERT_TRUE(form.FormInit(VSN, 0, John3_16, 0xFFFFFF));
        EXPECT_TRUE(form.Markup().contains(QStringLiteral("\\cf3 world\\cf17 "))) << "the window reads it back";
        // Clear writes to the set at once, so the Cancel after it does not bring the marks back,
        // and the verse below must equal the compiled one.
        form.CmdClearClick();
        EXPECT_TRUE(Stored().isEmpty()) << "Clear removes the section at once";
        form.CmdCancelClick();
    }
    EXPECT_EQ(Verse(), compiled);
}

// The colour grid shows its four rows and columns without scroll bars, also
// in a desktop font large enough that the style's least row height would not
// fit four rows.
TEST_P(AnnotateTest, TheColourGridShowsAllItsRowsWithoutScrollBars)
{
    const QFont saved = QApplication::font();
    // Restores the font even when the ASSERT below returns early; otherwise later tests would run
    // with the large one.
    const auto restore = qScopeGuard([&] { QApplication::setFont(saved); });
    QFont large = saved;
    large.setPixelSize(20);
    QApplication::setFont(large);
    TAnnotate form;
    ASSERT_TRUE(form.FormInit(VSN, 0, John3_16, 0xFFFFFF));
    form.show();
    QApplication::processEvents();
    const QTableWidget &grid = *form.TextColours;
    EXPECT_FALSE(grid.verticalScrollBar()->isVisible());
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    EXPECT_EQ(grid.rowViewportPosition(0), 0);
    // Row 3 is the last of four, so its top plus its height is the lower edge of the grid's
    // contents; the next line does the same for the width.
    EXPECT_LE(grid.rowViewportPosition(3) + grid.rowHeight(3), grid.viewport()->height());
    EXPECT_LE(grid.columnViewportPosition(3) + grid.columnWidth(3), grid.viewport()->width());
    EXPECT_GE(grid.rowHeight(0), 16) << "a row is still a cell one can click";
    form.CmdCancelClick();
}

TEST_P(AnnotateTest, OkWithoutMarkingWritesNothingAndUndoTakesBack)
{
    TAnnotate form;
    ASSERT_TRUE(form.FormInit(VSN, 0, John3_16, 0xFFFFFF));
    const QString original = form.Markup();
    Select(form, QStringLiteral("God"));
    form.TextStylesClick(4);
    EXPECT_NE(form.Markup(), original);
    // The style was the one step on the stack, so a single undo returns the exact starting markup
    // and leaves the button disabled.
    form.CmdUndoClick();
    EXPECT_EQ(form.Markup(), original);
    EXPECT_FALSE(form.CmdUndo->isEnabled());
    form.CmdOKClick();
    EXPECT_TRUE(Stored().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(DLLNotes::NotePth(NTS, Markup::SystemMarkupNotePtr(), John3_16)))
        << "no note file was written";
}

TEST_P(AnnotateTest, AColourOverTheWholeVerseClearsTheEarlierMarksFirst)
{
    TAnnotate form;
    ASSERT_TRUE(form.FormInit(VSN, 0, John3_16, 0xFFFFFF));
    Select(form, QStringLiteral("loved"));
    form.TextStylesClick(0);
    ASSERT_TRUE(form.Markup().contains(QStringLiteral("\\\\loved\\\\")));
    form.MwpBox->SetSelStart(0);
    // The raw text length counts the codes as well, here the two pairs of backslashes around
    // loved, so it is converted to a displayed length that ends with the verse.
    form.MwpBox->SetSelLength(form.MwpBox->AdjustSelStartWithoutControlCharacters(int(form.MwpBox->Text().size())));
    form.TextColoursClick(1);
    EXPECT_TRUE(form.Markup().startsWith(QStringLiteral("\\cf2 For God so loved"))) << form.Markup().toStdString();
    EXPECT_TRUE(form.Markup().contains(QStringLiteral("life.\\cf17 "))) << form.Markup().toStdString();
    // Style and colour would make 2 steps; 1 is left because the clear empties the stack before
    // the colour is recorded.
    EXPECT_EQ(form.UndoDepth(), 1) << "the clear took the earlier steps";
}

TEST_P(AnnotateTest, OnlyBibleVersionsOpen)
{
    const TNotePtr notes = CreateSet(QStringLiteral("Barnes"), mcNotes);
    TAnnotate form;
    EXPECT_FALSE(form.FormInit(NTS, notes, John3_16, 0xFFFFFF));
}

// The one value false gives the suffix Frame; adding true would run the tests in Mdi mode as well.
INSTANTIATE_TEST_SUITE_P(Modes, AnnotateTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Frame"; });

} // namespace
