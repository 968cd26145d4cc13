// Notes-type windows over text note sets written with the engine's own
// writer, beside the compiled King James module: the item and its caption,
// next and previous item, truncation, reading positions, the look-up of a
// lexicon entry in other lexicons, and double-clicked links (unsafe ones
// included).
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/ModuleBookAccess.h"
#include "core/Msgs.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/BibleDatServices.h"
#include "engine/CommonModuleQueries.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/tests/NoteStateReset.h"
#include "platform/Launcher.h"
#include "core/NeighbourServices.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/TextBox.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"
#include "textwin/ui/RichBox.h"

#include <QDir>
#include <QMenu>
#include <QTabBar>
#include <QMouseEvent>
#include <QFile>

namespace {

// Verses are numbered in one run through the whole Bible. Genesis 3:5, used by the link tests
// below, is 61: 31 verses of chapter 1, 25 of chapter 2 and 5 more. One more or less than John3v16
// is therefore John 3:17 or John 3:15.
constexpr int Genesis1v1 = 1;
constexpr int John3v16 = 26137;
// Windows virtual key codes, passed to DispNote_FormKeyDown as plain integers and not as Qt key
// values.
constexpr int VkEscape = 27, VkPrior = 33, VkNext = 34, VkLeft = 37, VkRight = 39;

// Numbering starts at 1, so the last line is the stem followed by count. A test can then ask
// whether line n was kept by looking for its text.
QStringList Numbered(const QString &stem, int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << stem + QString::number(i);
    return lines;
}

// GetParam() chooses the kind of window: false for a plain one, true for an MDI sub-window.
// Windows that a test opens, itself or through a link, are entered once in the made list of the
// base fixture.
class NotesWindowTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // From here on reports are gathered in Services().Reported, where WasReported looks for
        // them.
        TextWin::RecordReports();
        // The memory of notices already shown outlives a test. Without this, a truncation notice
        // shown by one test could be missing from the next.
        Msgs::ForgetNoticesShown();
    }
    void TearDown() override
    {
        // A test's launcher may hold references to local variables of the test body, which are
        // gone by now, so it is taken out before anything else is torn down.
        Platform::SetProgramLauncher(nullptr);
        KjvNoteSetFixture::TearDown();
        ModuleBookAccess::ResetHooks();
        TextWin::ResetServices();
    }

    // The commentary of the note-set tests: Genesis 1:1 and John 3:16.
    TNotePtr Commentary(const QStringList &genesis = {"In the beginning: a note.", "Second line.", "Third line."})
    {
        // The set has exactly two notes, far apart: one step forward from Genesis 1:1 reaches John
        // 3:16, and the next step already meets the end. The Genesis text can be replaced by the
        // caller, the John text is fixed.
        const TNotePtr set = CreateSet(QStringLiteral("Com"), mcNotes);
        Write(NTS, set, Genesis1v1, genesis);
        Write(NTS, set, John3v16, {"God so loved the world: a note."});
        return set;
    }

    TMdiChild *Open(TNoteType noteType, TNotePtr notePtr, int number)
    {
        // The window that comes back may be one recorded before, hence the check for a duplicate.
        // A null result is handed on for the caller to assert on.
        TMdiChild *child = MdiCTL::TB_Note(nullptr, QString(), noteType, notePtr, number, QString(), false);
        if (child && !made.contains(child))
            made.append(child);
        return child;
    }

    // The text windows open now, to tell which a link opened.
    static QList<TMdiChild *> Windows()
    {
        // The list is a snapshot by pointer: windows opened later do not appear in it, which is
        // what makes it usable as the "before" of OpenedSince.
        QList<TMdiChild *> windows;
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            windows << MdiCTL::GetChildren(i);
        return windows;
    }

    // What each window opened since Before shows: "passage <verse>", "xrefs
    // <list> at <verse>", "note <type>/<module> <item>" or "image <module>
    // <item> of <type>/<module>".
    QStringList OpenedSince(const QList<TMdiChild *> &before)
    {
        // New windows are found by comparing pointers with the snapshot. They stay open
        // afterwards, so a caller needs a fresh snapshot before the next link or the same windows
        // would be listed again.
        QStringList opened;
        for (TMdiChild *child : Windows()) {
            if (before.contains(child))
                continue;
            if (!made.contains(child))
                made.append(child);
            switch (child->FormId) {
            case ctVSN:
                opened << QStringLiteral("passage %1").arg(child->GetNoteNmbr());
                break;
            // VerseList is written out whole, including its leading number: for Genesis 1:1 and
            // John 3:16 it reads 2,1,26137, where the 2 agrees with the number of verses that
            // follow.
            case ctXRF: {
                QStringList list;
                for (int v : child->VerseList)
                    list << QString::number(v);
                opened << QStringLiteral("xrefs ") + list.join(',') + QStringLiteral(" at %1").arg(child->XrefVerseNo);
                break;
            }
            case ctNTS:
                opened << QStringLiteral("note %1/%2 %3")
                              .arg(child->NoteType)
                              .arg(child->NotePtr)
                              .arg(child->GetNoteNmbr());
                break;
            // An image window has two identities: the image module and item it shows, and the type
            // and module of the note window it was opened from. Both go into the text so that a
            // wrong origin is noticed too.
            case ctIMG:
                opened << QStringLiteral("image %1 %2 of %3/%4")
                              .arg(child->NotePtr)
                              .arg(child->GetNoteNmbr())
                              .arg(child->NoteTypeImage)
                              .arg(child->NotePtrImage);
                break;
            // A kind that no test expects still yields a line, so the comparison fails instead of
            // overlooking the window.
            default:
                opened << QStringLiteral("window of kind %1").arg(child->FormId);
            }
        }
        return opened;
    }

    // DispNote_FormKeyDown may change the key it is given, setting it to 0 once handled. Here that
    // change ends in the local parameter; a test that wants to see it calls the handler itself.
    static void Key(TMdiChild *child, int key, bool ctrl = true)
    {
        DispNote::DispNote_FormKeyDown(child, key, ctrl, false, false);
    }

    static QString Caption(int line, int lines)
    {
        return lines > 0 ? QStringLiteral(" (%1/%2 %3%)").arg(line).arg(lines).arg(line * 100 / lines)
                         : QStringLiteral(" (%1/0)").arg(line);
    }

    // A report counts when it contains the text anywhere. Reports pile up during a test, so one
    // that checks a single step clears the list before that step.
    bool WasReported(const QString &text) const
    {
        for (const QString &line : TextWin::Services().Reported)
            if (line.contains(text))
                return true;
        return false;
    }

    // The document holds Text (the box's own text breaks wrapped lines).
    static bool DocumentHas(const TMdiChild *child, const QString &text)
    {
        // MemoLines holds whole paragraphs, and the search goes through them one by one. Text that
        // runs over from one paragraph into the next is therefore not found.
        const QStringList &memo = child->MwpCntrl.MemoLines;
        return std::any_of(memo.begin(), memo.end(), [&text](const QString &para) { return para.contains(text); });
    }

};

TEST_P(NotesWindowTest, ANoteShowsItsLinesWithLineCountAndPercent)
{
    const TNotePtr com = Commentary();
    TMdiChild *child = Open(NTS, com, Genesis1v1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->WindowType, wcNoteWindow);
    EXPECT_TRUE(DocumentHas(child, "In the beginning: a note.")) << child->MWPBox->Text().toStdString();
    EXPECT_TRUE(DocumentHas(child, "Third line."));
    EXPECT_TRUE(child->FormCaption.startsWith("(Com) ")) << child->FormCaption.toStdString();
    EXPECT_TRUE(child->FormCaption.contains(" (1/")) << child->FormCaption.toStdString();
    // The count is the box's lines, which a window laid out anew may change.
    const int lines = child->MWPBox->LinesInRichBox();
    // Three paragraphs need at least three lines. The check also makes sure that the captions
    // compared below are of the form with a percentage.
    ASSERT_GT(lines, 2);
    DispNote::DispNote_ShowTitle(child, 1);
    EXPECT_TRUE(child->FormCaption.endsWith(Caption(1, lines))) << child->FormCaption.toStdString();
    // The last line is the other end of the range and has to come out as exactly 100%.
    DispNote::DispNote_ShowTitle(child, lines);
    EXPECT_TRUE(child->FormCaption.endsWith(Caption(lines, lines))) << child->FormCaption.toStdString();

    // An item that no module has: an empty document, its caption closed after the count.
    TextWin::Services().Reported.clear();
    // Verse 2 lies between the two notes of the set and has none itself. The same window is loaded
    // again, so text left over from Genesis 1:1 would show up in the last check of this step.
    child->SetNoteNmbr(2);
    DispNote::DispNote_FormLoad(child, QString(), NTS, com, 2, true);
    // The count of note lines is 0, while the caption takes its total from the lines of the box.
    // That is why the expected caption is built from LinesInRichBox and not from notelines.
    EXPECT_EQ(child->notelines, 0);
    EXPECT_TRUE(child->FormCaption.endsWith(Caption(1, child->MWPBox->LinesInRichBox())))
        << child->FormCaption.toStdString();
    EXPECT_FALSE(DocumentHas(child, "a note."));

    // A note set kept as text files is the user's to edit: the caption names
    // the first word of the window's Edit item (captioned from the message file).
    ASSERT_EQ(BibleFil::BibleCtl->GetModuleTypeDBCode(NTS, com), dbText);
    // The menu text is set by hand because this test loads no message file. From "&Edit Note" the
    // title should keep "Edit": the ampersand and everything after the first word are dropped.
    child->var_popMenu[PopIndex::PopMenuEdit]->setText("&Edit Note");
    child->SetNoteNmbr(Genesis1v1);
    DispNote::DispNote_FormLoad(child, QString(), NTS, com, Genesis1v1, true);
    EXPECT_TRUE(child->note_title.endsWith(" {Edit}")) << child->note_title.toStdString();
}

// A note with a hanging list, a table, a block quotation and poetry, through
// the window's own conversion into its box; the picture is for the eye.
TEST_P(NotesWindowTest, SectionsListsAndQuotesAsAPicture)
{
    // The typographic quotation marks are given by code point, so the test does not depend on the
    // encoding of the source text.
    const QString open(QChar(0x201C)), close(QChar(0x201D));
    const TNotePtr com = Commentary({" Opening words of the note.", "", " 1. first item of the list",
                                     " 2. second item, long enough to wrap under its own label and not under the number",
                                     "", " \\-", " Book | Chapter | Verse", " Genesis | 1 | 1", " \\+",
                                     " " + open + "Quoted words, set in from both sides." + close, "", " \\=",
                                     " The heavens declare the glory of God;", "   and the firmament sheweth his handywork."});
    TMdiChild *child = Open(NTS, com, Genesis1v1);
    ASSERT_NE(child, nullptr);
    // The window was already laid out when it was opened, so the changed flag takes effect with
    // the second load below.
    child->WordWrapFlg = true; // the main window's default
    DispNote::DispNote_FormLoad(child, QString(), NTS, com, Genesis1v1, true);
    for (const char *text : {"first item of the list", "Genesis", "Quoted words", "firmament"})
        EXPECT_TRUE(DocumentHas(child, text)) << text;
    // The section codes become fonts and paragraphs; none is left to be shown.
    for (const char *code : {"\\+", "\\-", "\\="})
        EXPECT_FALSE(DocumentHas(child, code)) << code;
    if (GetParam())
        return; // the test host's sub-window gives the box no height to paint in
    TRichBox *box = child->MWPBox;
    // The box needs a definite size and a finished paint before its canvas is saved, as the test
    // does not wait for the event loop to do either.
    box->resize(560, 420);
    box->PaintRichBoxNow();
    const QString dir = KyvTest::BinaryDir() + "/textwin/pictures";
    // Saving an image does not create missing folders, so the folder has to exist first.
    QDir().mkpath(dir);
    ASSERT_TRUE(box->Canvas().save(dir + "/NoteSections.png"));
}

TEST_P(NotesWindowTest, NextAndPreviousItemStopAtTheEndsAndEscapeGoesBack)
{
    const TNotePtr com = Commentary();
    TMdiChild *child = Open(NTS, com, Genesis1v1);
    ASSERT_NE(child, nullptr);
    // This has to come before any step, while there is certainly nothing to go back to.
    Key(child, VkEscape, false);
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1) << "Escape without history does nothing";
    Key(child, VkRight);
    EXPECT_EQ(child->GetNoteNmbr(), John3v16);
    EXPECT_TRUE(DocumentHas(child, "God so loved the world"));
    Key(child, VkRight);
    EXPECT_EQ(child->GetNoteNmbr(), John3v16) << "the last note: no step round to the first";
    Key(child, VkLeft);
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1);
    Key(child, VkLeft);
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1) << "the first note";
    EXPECT_EQ(DispNote::HistoryCount(child), 0) << "a commentary keeps no history of its steps";

    // Page keys: Ctrl by chapter (then on to the nearest note), alone by note.
    const struct {
        int key;
        bool ctrl;
        int from, to;
    } pages[] = {{VkNext, true, Genesis1v1, John3v16}, {VkPrior, true, John3v16, Genesis1v1},
                 {VkNext, false, Genesis1v1, John3v16}, {VkPrior, false, John3v16, Genesis1v1}};
    // Each case starts where the one before it ended: 1, 26137, 1, 26137 and back to 1. The
    // assertion at the top stops the loop when a step went wrong, as the later cases would then
    // mean nothing.
    for (const auto &p : pages) {
        ASSERT_EQ(child->GetNoteNmbr(), p.from);
        Key(child, p.key, p.ctrl);
        EXPECT_EQ(child->GetNoteNmbr(), p.to) << p.key << (p.ctrl ? " with Ctrl" : "");
    }

    const TNotePtr lexicon = CreateSet(QStringLiteral("Lex"), mcGreek);
    // The entries 5 and 9 leave a gap, so a step to the right has to look for the next entry that
    // exists and cannot just add one.
    Write(GRK, lexicon, 5, {"entry five"});
    Write(GRK, lexicon, 9, {"entry nine"});
    TMdiChild *lex = Open(GRK, lexicon, 5);
    ASSERT_NE(lex, nullptr);
    ASSERT_NE(lex, child) << "a lexicon never reuses a commentary window";
    EXPECT_EQ(lex->WindowType, wcLexiconWindow);
    Key(lex, VkRight);
    EXPECT_EQ(lex->GetNoteNmbr(), 9);
    // Unlike a commentary, a lexicon window records the entry it leaves, and Escape takes that
    // record off again below.
    EXPECT_EQ(DispNote::HistoryCount(lex), 1);
    Key(lex, VkRight);
    EXPECT_EQ(lex->GetNoteNmbr(), 9) << "the last entry";
    // The handler is called with a variable of the test, not through Key, so that the key set to 0
    // as handled can be seen.
    int key = VkEscape;
    DispNote::DispNote_FormKeyDown(lex, key, false, false, false);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(lex->GetNoteNmbr(), 5) << "Escape takes the history back";
    EXPECT_TRUE(DocumentHas(lex, "entry five"));
    EXPECT_EQ(DispNote::HistoryCount(lex), 0);
}

// One case per mode: each loads a note of eight thousand lines.
TEST_P(NotesWindowTest, ANoteOfEightThousandNinetySixLinesIsShownWhole)
{
    // The limit is 8096 lines. The plain window gets a note of exactly that length, which must
    // stay whole and cause no report; the MDI window gets 8097 lines, of which l8096 must remain
    // and l8097 must go.
    const struct {
        int lines;
        bool truncated;
    } cases[] = {{DispNote::MaxNoteLines, false}, {DispNote::MaxNoteLines + 1, true}};
    const auto &c = cases[GetParam() ? 1 : 0];
    const TNotePtr com = Commentary(Numbered(QStringLiteral("l"), c.lines));
    TMdiChild *child = Open(NTS, com, Genesis1v1);
    ASSERT_NE(child, nullptr);
    const auto shown = [child](int line) { return DocumentHas(child, QStringLiteral("l%1").arg(line)); };
    EXPECT_TRUE(shown(DispNote::MaxNoteLines)) << c.lines;
    EXPECT_EQ(shown(c.lines), !c.truncated) << c.lines;
    // The number in the notice is the limit, not the length of the note: a note of 8097 lines is
    // reported with 8096 as well.
    EXPECT_EQ(WasReported(QStringLiteral("Note has too many paragraphs=8096 Truncated.")), c.truncated)
        << c.lines << ": " << TextWin::Services().Reported.join(" | ").toStdString();
}

// The window is refreshed at every move and change of fonts: the notice that a
// note was cut shows the first time for each note of a session, not at every
// refresh.
TEST_P(NotesWindowTest, ACutNoteIsReportedOncePerNoteInASession)
{
    const QString notice = QStringLiteral("Note has too many paragraphs=8096 Truncated.");
    // The list of reports is not cleared in this test, so the counts add up over all the steps: 1
    // for Genesis, 2 with John, and 3 after the notices are forgotten.
    const auto reports = [&notice] {
        return static_cast<int>(TextWin::Services().Reported.filter(notice).size());
    };
    // At 8101 lines the note is five over the limit. Both items get the same text, so that a
    // second report can only come from the change of item.
    const QStringList longNote = Numbered(QStringLiteral("l"), DispNote::MaxNoteLines + 5);
    const TNotePtr com = Commentary(longNote);
    Write(NTS, com, John3v16, longNote);
    TMdiChild *child = Open(NTS, com, Genesis1v1);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(reports(), 1);
    for (int refresh = 0; refresh < 3; ++refresh)
        DispNote::DispNote_FormLoad(child, child->NoteLang, child->NoteType, child->NotePtr, Genesis1v1, false);
    EXPECT_EQ(reports(), 1) << "a refresh of the same note says nothing more";
    EXPECT_FALSE(DocumentHas(child, QStringLiteral("l%1").arg(DispNote::MaxNoteLines + 1)))
        << "every refresh still cuts the note";

    Key(child, VkRight);
    ASSERT_EQ(child->GetNoteNmbr(), John3v16);
    EXPECT_EQ(reports(), 2) << "another note is reported once too";
    Key(child, VkLeft);
    ASSERT_EQ(child->GetNoteNmbr(), Genesis1v1);
    EXPECT_EQ(reports(), 2) << "going back to the first note";

    // This is the same call SetUp makes. It clears the memory of notices in place of starting the
    // program anew.
    Msgs::ForgetNoticesShown();
    DispNote::DispNote_FormLoad(child, child->NoteLang, child->NoteType, child->NotePtr, Genesis1v1, false);
    EXPECT_EQ(reports(), 3) << "a new session reports it again";
}

TEST_P(NotesWindowTest, AnItemReopensWhereTheReaderLeftIt)
{
    const TNotePtr com = Commentary(Numbered(QStringLiteral("Line number "), 300));
    TMdiChild *child = Open(NTS, com, Genesis1v1);
    ASSERT_NE(child, nullptr);
    TRichBox *box = child->MWPBox;
    ASSERT_GT(box->LinesInRichBox(), 200);
    box->ScrollBarPositionCommand(120);
    ASSERT_EQ(box->GetFirstVisibleLineNumber(), 120);
    box->SetSelStart(box->LineNumberToSelStart(120) + 5);
    // The position is read back from the box, and the later comparisons use what the box accepted,
    // not the value asked for.
    const int selStart = box->GetSelStart();
    ASSERT_GE(selStart, box->LineNumberToSelStart(120));
    ASSERT_GT(selStart, 0);
    ASSERT_EQ(box->GetFirstVisibleLineNumber(), 120) << "the selection lies on the screen";

    Key(child, VkRight);
    ASSERT_EQ(child->GetNoteNmbr(), John3v16);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0);
    Key(child, VkLeft);
    ASSERT_EQ(child->GetNoteNmbr(), Genesis1v1);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 120);
    EXPECT_EQ(box->GetSelStart(), selStart);
    // The start value -1 is no valid selection, so it shows that the call filled in the variable.
    // The two positions travel separately: the first visible line as the return value, the
    // selection through the parameter.
    int remembered = -1;
    EXPECT_EQ(DispNote::WindowPositionRestore(child, remembered), box->LineNumberToSelStart(120));
    EXPECT_EQ(remembered, selStart);
    // The two records belong to Genesis 1:1 and John 3:16, both of which have been left by now.
    EXPECT_EQ(DispNote::WindowPositionCount(), 2) << "one record per item";

    Key(child, VkRight);
    DispNote::WindowPositionSetToFirstLine(NTS, com, Genesis1v1);
    Key(child, VkLeft);
    EXPECT_EQ(box->GetFirstVisibleLineNumber(), 0) << "set to open at its top";
    EXPECT_EQ(box->GetSelStart(), 0);
}

TEST_P(NotesWindowTest, AMissingHebrewEntryComesFromTheLexiconOfTheInterfaceLanguage)
{
    // This set has no language and no entry 42. It serves as the lexicon that lacks the entry, and
    // it must be passed over in the search.
    const TNotePtr plain = CreateSet(QStringLiteral("HA"), mcHebrew);
    const TNotePtr german = CreateSet(QStringLiteral("HB"), mcHebrew, lcGerman);
    const TNotePtr english = CreateSet(QStringLiteral("HC"), mcHebrew, lcEnglish);
    Write(HEB, plain, 7, {"seven"});
    Write(HEB, german, 42, {"from HB"});
    Write(HEB, english, 42, {"from HC"});

    // The language is compared without regard to case, as "Eng" and "eng" show. No lexicon is
    // French, so "Fre" falls back on HB, the earlier made of the two sets that hold entry 42.
    const struct {
        const char *language;
        const char *expected;
    } cases[] = {{"Eng", "from HC"}, {"eng", "from HC"}, {"Fre", "from HB"}, {"Ger", "from HB"}};
    for (const auto &c : cases) {
        KyvTypes::Opt.Language = QString::fromLatin1(c.language);
        // A fresh list for each case, so that lines left from the case before cannot satisfy the
        // check.
        TStringList lines;
        ASSERT_TRUE(DispNote::DispNote_GetMissingGreekHebrewEntry(HEB, 42, lines)) << c.language;
        EXPECT_TRUE(lines.Text().contains(QLatin1String(c.expected))) << c.language << ": " << lines.Text().toStdString();
    }
    TStringList lines;
    EXPECT_FALSE(DispNote::DispNote_GetMissingGreekHebrewEntry(HEB, 43, lines)) << "in no module";
    EXPECT_FALSE(DispNote::DispNote_GetMissingGreekHebrewEntry(NTS, 42, lines)) << "lexicons only";

    KyvTypes::Opt.Language = QStringLiteral("Eng");
    const int shown = int(dialogs->Shown().size());
    // The window asks HA for entry 42, which HA does not have, so the text shown has to come
    // through the same search in the other lexicons.
    TMdiChild *child = Open(HEB, plain, 42);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(DocumentHas(child, "from HC")) << child->MWPBox->Text().toStdString();
    EXPECT_EQ(int(dialogs->Shown().size()), shown) << "an entry found elsewhere is no error";
}

// A link that names no passage is reported as a fresh program reports it: in
// the words of the message file.
TEST_P(NotesWindowTest, AnUnreadableLinkIsReportedInTheMessageFilesWords)
{
    const TNotePtr com = Commentary();
    TMdiChild *child = Open(NTS, com, Genesis1v1);
    ASSERT_NE(child, nullptr);
    // SetUp had reports gathered in a list. Resetting the services takes that back, so the report
    // reaches the dialog and its final wording can be read there.
    TextWin::ResetServices();
    // The destructor unloads the messages even when an assertion leaves the test early. Otherwise
    // later tests would run with loaded messages and see worded reports where they look for
    // identifiers.
    struct TMessages {
        TMessages() { loaded = Msgs::LoadMessages(MsgsTest::ShippedMessageFile(), false) == Msgs::lmLoaded; }
        ~TMessages() { Msgs::EndMessages(); }
        bool loaded;
    } messages;
    ASSERT_TRUE(messages.loaded);
    const qsizetype shown = dialogs->Shown().size();
    // True means that the link was dealt with, not that something opened: a reference that cannot
    // be read counts as used once it is reported.
    EXPECT_TRUE(DispNote::DispNote_FollowLink(child, QStringLiteral("# Xyz 99:99")));
    ASSERT_EQ(dialogs->Shown().size(), shown + 1);
    const QString text = dialogs->Shown().last().Text;
    EXPECT_TRUE(text.startsWith("The reference is not valid.")) << text.toStdString();
    EXPECT_FALSE(text.contains("ErrorInvalidVerseReference")) << text.toStdString();
    EXPECT_EQ(child->GetNoteNmbr(), Genesis1v1);
}

TEST_P(NotesWindowTest, DoubleClickedLinksOpenByTheirKind)
{
    const TNotePtr com = Commentary();
    const TNotePtr lexicon = CreateSet(QStringLiteral("Lex"), mcGreek);
    // The marker {1} stands twice, once in the text and once at the head of the footnote, so
    // following it repeatedly can be seen to move on.
    Write(GRK, lexicon, 5, {"entry five {1} and more", "{1} the footnote"});
    Write(GRK, lexicon, 9, {"entry nine"});
    TMdiChild *child = Open(GRK, lexicon, 5);
    ASSERT_NE(child, nullptr);

    // The same reference, Genesis 3:5 or verse 61, opens a passage by itself but a note when a
    // commentary is named before it. Several references after # open a list. Text that is no link
    // at all returns false and is not reported.
    const struct {
        const char *link;
        bool used;
        QString call; // empty: no window opened
        bool invalidReference;
    } cases[] = {
        {"see passage Gen.3.5", true, QStringLiteral("passage 61"), false},
        {"# Ge 1:1; Joh 3:16", true, QStringLiteral("xrefs 2,1,%1 at 0").arg(John3v16), false},
        {"see Com Gen.3.5", true, QStringLiteral("note %1/%2 61").arg(NTS).arg(com), false},
        {"# Xyz 99:99", true, QString(), true},
        {"zzzq", false, QString(), false},
    };
    for (const auto &c : cases) {
        // Windows opened by earlier cases stay open, so the snapshot is taken again for each one.
        const QList<TMdiChild *> before = Windows();
        TextWin::Services().Reported.clear();
        EXPECT_EQ(DispNote::DispNote_FollowLink(child, QString::fromUtf8(c.link)), c.used) << c.link;
        EXPECT_EQ(OpenedSince(before), c.call.isEmpty() ? QStringList() : QStringList{c.call}) << c.link;
        EXPECT_EQ(child->GetNoteNmbr(), 5) << c.link;
        EXPECT_EQ(WasReported("ErrorInvalidVerseReference"), c.invalidReference)
            << c.link << ": " << TextWin::Services().Reported.join(" | ").toStdString();
    }

    // An image link: the image's own module when the link names none.
    const QList<TMdiChild *> before = Windows();
    THT image;
    image.NoteType = IMG;
    // The value -1 says that the link names no module. The window opened must then have image
    // module 0, and still carry the lexicon as its origin.
    image.NotePtr = -1;
    image.NoteNmbr = 12;
    DispNote::DispNote_OpenLink(child, image, {0});
    EXPECT_EQ(OpenedSince(before), QStringList{QStringLiteral("image 0 12 of %1/%2").arg(GRK).arg(lexicon)});

    // A footnote marker is selected in place, as the box shows it: the
    // markup table sets a thin spacer before its closing brace.
    const QString shown = QStringLiteral("{1") + TextWin::Services().SpacerBeforeItalics + QStringLiteral("}");
    QList<TMdiChild *> windows = Windows();
    EXPECT_TRUE(DispNote::DispNote_FollowLink(child, QStringLiteral("{1}")));
    EXPECT_TRUE(OpenedSince(windows).isEmpty());
    EXPECT_EQ(child->MWPBox->GetSelText(), shown);
    const int first = child->MWPBox->GetSelStart();
    // The same link again finds the next marker, because the first one is already selected. The
    // selected text is the same both times, so the start of the selection is what tells them
    // apart.
    EXPECT_TRUE(DispNote::DispNote_FollowLink(child, QStringLiteral("{1}")));
    EXPECT_GT(child->MWPBox->GetSelStart(), first) << "the next one, the footnote itself";
    EXPECT_EQ(child->MWPBox->GetSelText(), shown);

    // A real double click on the first marker: the box hands it to the window.
    // (The test host's MDI sub-window leaves its box no height to click in.)
    TRichBox *box = child->MWPBox;
    if (!GetParam()) {
        // The selection left by the steps above is removed, so the text found afterwards can only
        // have been selected by the click.
        box->SetSelStart(0);
        box->SetSelLength(0);
        int marker = -1; // the marker's first token (the brace and its number)
        // HighTokenControl is the last index, not a count, hence the <=. The loop ends at the
        // first marker, the one in the text.
        for (int t = 0; t <= box->HighTokenControl() && marker < 0; ++t)
            if (box->TokenText(t).startsWith(QLatin1String("{1")))
                marker = t;
        ASSERT_GE(marker, 0);
        const TTokenControl &token = box->TokenControl(marker);
        // Token positions are measured in the document. Subtracting the height of the token at the
        // display pointer turns them into positions in the box, and half the token's size then
        // leads to its middle.
        const int top = box->TokenControl(box->GetTokenControlDisplayPtr()).Location.y();
        const QPoint at(token.Location.x() + token.TextSize.x() / 2, token.Location.y() - top + token.TextSize.y() / 2);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the result can be checked right away.
        QCoreApplication::sendEvent(box, &click);
        EXPECT_EQ(box->GetSelText(), shown);
        EXPECT_EQ(box->GetSelStart(), first) << "the first marker";
    }

    // A link into the same lexicon replaces the window's content and keeps its history.
    windows = Windows();
    // A bare number names no module and is looked up in the default Greek lexicon. If that were
    // another set than the window's own, the link would not be one into the same lexicon.
    ASSERT_EQ(BibleFil::BibleCtl->GetModuleDefault(GRK), lexicon);
    EXPECT_TRUE(DispNote::DispNote_FollowLink(child, QStringLiteral("9")));
    const QStringList opened = OpenedSince(windows);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(" | ").toStdString();
    EXPECT_EQ(child->GetNoteNmbr(), 9);
    EXPECT_TRUE(DocumentHas(child, "entry nine"));
    EXPECT_EQ(DispNote::HistoryCount(child), 1);
}

// A reference to a book the Bible does not have, in a bold link and in plain
// text: every word of it double-clicked is reported and opens nothing (no
// Latin letter is read as a Greek accent and dropped, leaving "x" for verse
// ten of the note's chapter).
TEST_P(NotesWindowTest, ADoubleClickedReferenceToAnUnknownBookIsReportedAndOpensNothing)
{
    constexpr int John3v17 = John3v16 + 1;
    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    // Both references break into two words, #Xx and 99:99, one pair inside the bold link and one
    // in plain text. The "sermon 4" before them is neither, and the loop below skips it.
    Write(NTS, com, John3v17, {"See sermon 4 here. Bad link {\\#Xx 99:99\\} end. Plain #Xx 99:99"});
    TMdiChild *child = Open(NTS, com, John3v17);
    ASSERT_NE(child, nullptr);
    TRichBox *box = child->MWPBox;
    const auto pointAt = [box](int t) {
        const TTokenControl &token = box->TokenControl(t);
        const int top = box->TokenControl(box->GetTokenControlDisplayPtr()).Location.y();
        return QPoint(token.Location.x() + token.TextSize.x() / 2, token.Location.y() - top + token.TextSize.y() / 2);
    };
    int clicked = 0;
    for (int t = 0; t <= box->HighTokenControl(); ++t) {
        const QString word = box->TokenText(t);
        if (!word.contains(QLatin1String("Xx")) && !word.contains(QLatin1String("99")))
            continue;
        ++clicked;
        // The handler takes the place clicked from the box, not from an argument, so the caret is
        // set first. As no mouse event is sent, this part works in both kinds of window.
        box->SetMousePointerCaret(box->PointToCaret(pointAt(t)));
        const QList<TMdiChild *> before = Windows();
        TextWin::Services().Reported.clear();
        EXPECT_TRUE(DispNote::DispNote_TxtBoxDblClick(child)) << word.toStdString();
        const QStringList opened = OpenedSince(before);
        EXPECT_TRUE(opened.isEmpty()) << word.toStdString() << ": " << opened.join(" | ").toStdString();
        EXPECT_TRUE(WasReported("ErrorInvalidVerseReference"))
            << word.toStdString() << ": " << TextWin::Services().Reported.join(" | ").toStdString();
        EXPECT_EQ(child->GetNoteNmbr(), John3v17);
    }
    // Without this count the test would pass even if no word had matched and nothing had been
    // clicked.
    EXPECT_EQ(clicked, 4) << "both words of both references";

    // A real double click on the plain one: the box hands it to the window.
    // (The test host's MDI sub-window leaves its box no height to click in.)
    if (!GetParam()) {
        // The loop does not stop at a match but keeps the last one, and in the note the plain
        // reference stands after the bold link.
        int plain = -1;
        for (int t = 0; t <= box->HighTokenControl(); ++t)
            if (box->TokenText(t) == QLatin1String("#Xx"))
                plain = t;
        ASSERT_GE(plain, 0);
        const QList<TMdiChild *> before = Windows();
        TextWin::Services().Reported.clear();
        const QPoint at = pointAt(plain);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &click);
        const QStringList opened = OpenedSince(before);
        EXPECT_TRUE(opened.isEmpty()) << opened.join(" | ").toStdString();
        EXPECT_TRUE(WasReported("ErrorInvalidVerseReference"));
    }
}

TEST_P(NotesWindowTest, UnsafeLinksAreRefusedAndNothingStarts)
{
    const TNotePtr lexicon = CreateSet(QStringLiteral("Lex"), mcGreek);
    Write(GRK, lexicon, 5, {"entry five"});
    TMdiChild *child = Open(GRK, lexicon, 5);
    ASSERT_NE(child, nullptr);
    // This is the module's own folder. The relative link targets below are looked up in it, so
    // files are placed both inside it and one level above.
    const QString folder = noteSetData_ + "Lex00/";
    KyvTest::WriteAll(folder + "readme.txt", "a document");
    KyvTest::WriteAll(folder + "tool.sh", "#!/bin/sh\necho hi\n");
    // The permission matters as well as the name: the script is made executable, as a real program
    // would be.
    QFile(folder + "tool.sh").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    KyvTest::WriteAll(folder + "start.desktop", "[Desktop Entry]\nExec=sh\n");
    // The literal is split because E is a hexadecimal digit: written in one piece, the escape
    // would run on into the letters after it. The file has no extension, so only its first bytes
    // and its permissions tell what it is.
    KyvTest::WriteAll(folder + "plain", "\x7f" "ELF");
    QFile(folder + "plain").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    KyvTest::WriteAll(noteSetData_ + "outside.txt", "not the module's");
    // By its name the link lies in the module's folder, but it leads to a file outside it. This
    // case needs the path to be resolved before it is judged.
    QFile::link(noteSetData_ + "outside.txt", folder + "escape.txt");
    QList<QStringList> launches;
    // Launches are written down and nothing is started; returning true reports success to the
    // caller.
    Platform::SetProgramLauncher([&](const QString &program, const QStringList &arguments) {
        launches.append(QStringList{program} + arguments);
        return true;
    });

    // Each target fails for its own reason: a program, a desktop entry, a path that leaves the
    // folder by .., by an absolute path or by a symbolic link, or a scheme that is not accepted.
    // The path ../../x names no file and so brings no message.
    const struct {
        TNoteType kind;
        QString target;
        bool message; // a target that is not there is only logged
    } refused[] = {
        {WE, QStringLiteral("tool.sh"), true},
        {WE, QStringLiteral("plain"), true},
        {DOC, QStringLiteral("start.desktop"), true},
        {DOC, QStringLiteral("../outside.txt"), true},
        {DOC, QStringLiteral("../../x"), false},
        {DOC, noteSetData_ + "outside.txt", true},
        {DOC, QStringLiteral("escape.txt"), true},
        {WE, QStringLiteral("file://") + noteSetData_ + "outside.txt", true},
        {WE, QStringLiteral("javascript:alert(1)"), true},
    };
    for (const auto &c : refused) {
        const int shown = int(dialogs->Shown().size());
        THT link;
        link.NoteType = c.kind;
        link.NoteModifier = c.target;
        DispNote::DispNote_OpenLink(child, link, {0});
        EXPECT_TRUE(launches.isEmpty()) << c.target.toStdString();
        EXPECT_EQ(int(dialogs->Shown().size()) > shown, c.message) << "refused with a message: " << c.target.toStdString();
        // Cleared so that one launch by mistake does not make all the cases after it fail too.
        launches.clear();
    }

    THT document;
    document.NoteType = DOC;
    document.NoteModifier = QStringLiteral("readme.txt");
    DispNote::DispNote_OpenLink(child, document, {0});
    ASSERT_EQ(launches.size(), 1);
    // The program receives the resolved absolute path, so the expected value is made canonical as
    // well; a symbolic link in the path of the test folder would otherwise make them differ.
    EXPECT_EQ(launches[0], QStringList({"xdg-open", QFileInfo(folder + "readme.txt").canonicalFilePath()}));
    launches.clear();

    THT web;
    web.NoteType = WE;
    web.NoteModifier = QStringLiteral("https://example.org/page");
    // A web address is asked about before it opens, so the answer has to be queued before the link
    // is followed. The document above opened without a question.
    dialogs->Queue(Platform::dbNo);
    DispNote::DispNote_OpenLink(child, web, {0});
    EXPECT_TRUE(launches.isEmpty()) << "No: nothing opens";
    dialogs->Queue(Platform::dbYes);
    DispNote::DispNote_OpenLink(child, web, {0});
    EXPECT_EQ(launches, QList<QStringList>({{"xdg-open", "https://example.org/page"}}));
}

TEST_P(NotesWindowTest, AnIndexItemGoesToTheDictionaryView)
{
    const TNotePtr topics = CreateSet(QStringLiteral("Top"), mcTopics);
    // Item 3 is ordinary text and gives the window something to keep. Item 7 begins with the
    // $Index mark, item 8 with $Library behind a formatting code, which must not hide the mark.
    Write(TPC, topics, 3, {"a topic"});
    Write(TPC, topics, 7, {"$Index of words"});
    Write(TPC, topics, 8, {"\\. $Library shelf"});
    QStringList views;
    // The hook writes down what it is asked to open, so the type, module, item and kind of view
    // can be compared as one text.
    MdiChildHooks::Display.OpenDictionaryIndex.Set([&](TNoteType type, TNotePtr ptr, int n, bool library) {
        views << QStringLiteral("%1/%2 %3 %4").arg(type).arg(ptr).arg(n).arg(library ? "library" : "dictionary");
    });
    TMdiChild *child = Open(TPC, topics, 3);
    ASSERT_NE(child, nullptr);
    // A window that is not loaded puts the view off, as the end of this test shows, so the cases
    // below would see no call at all.
    ASSERT_TRUE(child->MwpCntrl.MemoLoadedFlg);
    const struct {
        int item;
        QString view;
    } cases[] = {{7, QStringLiteral("%1/%2 7 dictionary").arg(TPC).arg(topics)},
                 {8, QStringLiteral("%1/%2 8 library").arg(TPC).arg(topics)}};
    for (const auto &c : cases) {
        views.clear();
        child->SetNoteNmbr(c.item);
        DispNote::DispNote_FormLoad(child, QString(), TPC, topics, c.item, true);
        EXPECT_EQ(views, QStringList{c.view}) << c.item;
        EXPECT_TRUE(DocumentHas(child, "a topic")) << "the window keeps what it showed";
    }
    // A window still loading leaves the view to be opened once it is ready.
    views.clear();
    // With the flag taken back the request is accepted, but it is only noted in
    // ReLoadDictionaryFlg and the hook is not called.
    child->MwpCntrl.MemoLoadedFlg = false;
    EXPECT_TRUE(DispNote::DispNote_Dictionary(child, QStringLiteral("$Index")));
    EXPECT_TRUE(child->ReLoadDictionaryFlg);
    EXPECT_TRUE(views.isEmpty());
    // Without the leading $ the words are ordinary text, and the function leaves them to the
    // normal display.
    EXPECT_FALSE(DispNote::DispNote_Dictionary(child, QStringLiteral("Index of words")));
}

TEST_P(NotesWindowTest, ANoteSetTabSwitchesInPlaceOrOpensAtTheNearestEarlierNote)
{
    const TNotePtr com = Commentary();
    const TNotePtr second = CreateSet(QStringLiteral("Cm2"), mcNotes);
    Write(NTS, second, John3v16, {"A second note on John 3:16."});
    // This set has its one note at 26136, the verse before the one shown, so it has nothing at
    // 26137 itself.
    const TNotePtr earlier = CreateSet(QStringLiteral("Cm3"), mcNotes);
    Write(NTS, earlier, John3v16 - 1, {"A note on John 3:15."});
    // FindModule makes the set the current one, and the setting that follows applies to it until
    // EndAccess. Cm3 alone is given smart scrolling here.
    BibleFil::BibleCtl->FindModule(QStringLiteral("Cm3"));
    BibleFil::BibleCtl->SetModuleSmartScrolling(true);
    BibleFil::BibleCtl->EndAccess();
    // The window's note-set submenu lists the selected sets; the tabs follow it.
    for (const char *set : {"Com", "Cm2", "Cm3"}) {
        BibleFil::BibleCtl->FindModule(QLatin1String(set));
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
    }
    TMdiChild *child = Open(NTS, com, John3v16);
    ASSERT_NE(child, nullptr);

    MdicformTabs::UseMainWindowTabList();
    // The list has to be in place before ShowTabs, which builds the tabs from it.
    host->WindowTabModules = {QStringLiteral("Com"), QStringLiteral("Cm2"), QStringLiteral("Cm3")};
    MdicformTabs::ShowTabs(child);
    QTabBar *tabs = MdicformToolBar::ToolBarOf(child)->TabControl;
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Cm2")) << "note sets keep the order of their list";
    EXPECT_EQ(child->TabIndex, 0);

    // A set with a note at the verse: the window switches in place.
    tabs->setCurrentIndex(1);
    // Changing the index emits the signal of the tab bar, so the switch has already happened when
    // the checks begin.
    EXPECT_EQ(child->NotePtr, second);
    EXPECT_EQ(child->GetNoteNmbr(), John3v16);
    EXPECT_TRUE(DocumentHas(child, "A second note on John 3:16."));
    EXPECT_EQ(child->TabIndex, 1);

    // A set whose nearest note is earlier opens there; the verse left is kept
    // to come back to.
    tabs->setCurrentIndex(2);
    // The note may be shown in another window than child, so the window is taken from the host and
    // recorded for cleaning up if it is new.
    auto *shown = qobject_cast<TMdiChild *>(host->Child);
    ASSERT_NE(shown, nullptr);
    if (!made.contains(shown))
        made.append(shown);
    EXPECT_EQ(shown->NotePtr, earlier);
    EXPECT_EQ(shown->GetNoteNmbr(), John3v16 - 1);
    EXPECT_TRUE(DocumentHas(shown, "A note on John 3:15."));
    // The verse left, 26137, is kept in the window the reader came from, while the one shown now
    // stands at 26136.
    EXPECT_EQ(child->SmartNoteNmbr, John3v16);
    Common::ResetModuleQueryHooks();
}

// Every test of the class runs twice, and the function gives the two runs readable names: false
// becomes Plain and true becomes Mdi.
INSTANTIATE_TEST_SUITE_P(Modes, NotesWindowTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Plain"; });

} // namespace
