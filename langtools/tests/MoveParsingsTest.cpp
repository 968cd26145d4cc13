// Parsing markers of the smart move, the parsing line clean-ups and the
// parsing compare of "_AnalyticalCompare" against "_Analytical".
#include "langtools/MoveParsings.h"

#include "engine/tests/NoteSetFixture.h"

#include "core/KyvTypes.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"

#include <QFile>

#include <gtest/gtest.h>

// Checks the text helpers of the parsing move on literal strings, then runs the whole parsing
// compare on notes written to a temporary module set. The helpers either return a new string or
// list or change the list they are given, so their tests need no fixture. A compare test first
// writes the reference and the compare module, then passes the edited lines. The answer comes back
// twice, as the returned bool and as marked lines appended to that same list. The user verse list,
// the debug path and the debug folder are global state, so a test that changes one of the first
// two puts it back.
TEST(MoveParsings, MarkerOfCopiedText)
{
    // A pasted parsing starts with exactly one blank and loses its star, square and digit. In the
    // second row the blanks at both ends go as well, and one blank is left between the brace and
    // "created".
    const struct {
        const char *text;
        const char *pasted;
    } cases[] = {
        {"{prep n-f}*■3 in", " {prep n-f} in"},
        {"  {qal pf} *■7created  ", " {qal pf} created"},
        {" {n-m} God", " {n-m} God"},       // a brace without a marker: only trimmed
        {"created {qal}*■1", "created {qal}*■1"}, // no brace among the first three
        {"In {prep}*■2", "In {prep}*■2"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MoveParsings::MoveParsingDeleteMarkerFromCopyText(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.pasted))
            << c.text;
    // The marker returned is the star, the square and the digit after it; the "b" behind is left
    // out. A square without the star gives an empty string.
    EXPECT_EQ(MoveParsings::ParsingMarker("a *■5b"), "*■5");
    EXPECT_EQ(MoveParsings::ParsingMarker("a ■5b"), "");
}

TEST(MoveParsings, FootNoteMarkersRemovedFromTheWholeText)
{
    // The sentence holds two markers, so each call below also shows that the marker outside the
    // moved text stays.
    const QString whole = QStringLiteral("In_the beginning {prep n-f}*■3 God created {qal pf}*■7 the heavens");
    // the moved text is found with "_" read as a blank; its trailing "}" is dropped
    EXPECT_EQ(MoveParsings::MoveParsingDeleteFootNoteMarkers(" God created {qal pf}*■7 ", whole),
              "In_the beginning {prep n-f}*■3 God created {qal pf} the heavens");
    // The search reads "In_the" as "In the", but the result keeps the underscore, so the blank
    // form is used for finding only and never written back.
    EXPECT_EQ(MoveParsings::MoveParsingDeleteFootNoteMarkers("In the beginning {prep n-f}*■3}", whole),
              "In_the beginning {prep n-f} God created {qal pf}*■7 the heavens");
    // no brace, no marker, or not found: unchanged
    EXPECT_EQ(MoveParsings::MoveParsingDeleteFootNoteMarkers("God created", whole), whole);
    // This text is found and has a brace but carries no marker, so there is nothing to remove; the
    // next one has a marker but does not occur in the sentence.
    EXPECT_EQ(MoveParsings::MoveParsingDeleteFootNoteMarkers("created {qal pf}", whole), whole);
    EXPECT_EQ(MoveParsings::MoveParsingDeleteFootNoteMarkers("the earth {n-f}*■9", whole), whole);
}

TEST(MoveParsings, FixParsingLinesEveryRow)
{
    // Most rows remove one blank on the inner side of a quote or before a punctuation mark. The
    // last two rows set the limit: "light !" loses its blank, but "stop !! now" keeps it because
    // the exclamation mark is doubled.
    const struct {
        const char *line;
        const char *fixed;
    } cases[] = {
        {"a■b", "ab"},
        {"a•b", "ab"},
        {"“ Hear", "“Hear"},
        {"‘ Hear", "‘Hear"},
        {"Hear ”", "Hear”"},
        {"Hear ’", "Hear’"},
        {"God , said", "God, said"},
        {"said :", "said:"},
        {"said ;", "said;"},
        {"light .", "light."},
        {"light !", "light!"},
        {"light ?", "light?"},
        {"see_GK 1234", "see GK 1234"},
        {"see_KTZ 12", "see KTZ 12"},
        {"\\!\\!", "\\! \\!"},
        {"{n} \u00EF\u00BF\u00BD", "{n}\u00EF\u00BF\u00BD"},
        {"{n}{v}", "{n} {v}"},
        {"stop!! now", "stop!! now"},
        {"stop !! now", "stop !! now"},
    };
    for (const auto &c : cases) {
        QStringList lines{QString::fromUtf8(c.line)};
        // The lines are changed in place, so each row gets a fresh list of one line.
        MoveParsings::FixParsingLines(lines);
        EXPECT_EQ(lines[0], QString::fromUtf8(c.fixed)) << c.line;
    }
}

TEST(MoveParsings, MarkupLinesDeleted)
{
    // the empty line that a compare puts before its lines goes with them
    QStringList lines{"God created", "", "»» God created", "»»x", "", "", "»» the earth"};
    MoveParsings::DeleteParsingsMarkup(lines);
    // "»»x" stays because the markup prefix includes a blank. Of the two empty lines before "»»
    // the earth" only the nearer one goes, so an empty line that belongs to the note survives.
    EXPECT_EQ(lines, (QStringList{"God created", "»»x", ""}));
}

// Inside braces each blank becomes "$" and a line end becomes "$$", which leaves no blank at which
// a word wrap could split a parsing. Blanks outside the braces stay as they are.
TEST(MoveParsings, BracesProtectedAroundTheFormatter)
{
    const QStringList lines{"God {n-m pl", "abs} created {qal pf}"};
    const QStringList protectedLines = MoveParsings::ProtectBraces(lines);
    // The brace opened in the first line closes in the second, so both join into one line: "pl",
    // the line end, "abs" becomes "pl$$abs". The restore step needs the doubled sign to split the
    // line again at the same place.
    EXPECT_EQ(protectedLines, (QStringList{"God {n-m$pl$$abs} created {qal$pf}"}));
    EXPECT_EQ(MoveParsings::RestoreBraces(protectedLines), lines);
}

// The return value is the highest index of the filled list, not its length: three verses give 2,
// one verse gives 0 and an empty list gives -1.
TEST(MoveParsings, SetRangeWithAndWithoutTheUserList)
{
    const TVerseListArray saved = KyvTypes::UserVerseList;
    // Element 0 holds the count and the verses follow it, so this is a list of the three verses
    // 10, 20 and 30.
    KyvTypes::UserVerseList = {3, 10, 20, 30};
    QList<int> list;
    {
        // The scripted answer stands in for the user. With Yes the range 5 to 8 is ignored and the
        // user list is taken.
        Platform::TScopedScriptedDialogs dialogs({Platform::dbYes});
        EXPECT_EQ(MoveParsings::MoveParsingsSetRange(5, 8, true, list), 2);
        EXPECT_EQ(list, (QList<int>{10, 20, 30}));
        ASSERT_EQ(dialogs->Shown().size(), 1);
        EXPECT_EQ(dialogs->Shown()[0].Text, "Instead of verse range, use User Verse list?");
    }
    {
        // With No the range is filled in with both ends included, 5 to 8 giving four verses; the
        // entries of the call before are replaced, not added to.
        Platform::TScopedScriptedDialogs dialogs({Platform::dbNo});
        EXPECT_EQ(MoveParsings::MoveParsingsSetRange(5, 8, true, list), 3);
        EXPECT_EQ(list, (QList<int>{5, 6, 7, 8}));
    }
    {
        // No answer is scripted because a false third argument must not ask at all.
        Platform::TScopedScriptedDialogs dialogs;
        EXPECT_EQ(MoveParsings::MoveParsingsSetRange(7, 7, false, list), 0);
        EXPECT_EQ(list, (QList<int>{7}));
        EXPECT_TRUE(dialogs->Shown().isEmpty());
    }
    {
        // A user list with count 0 gives no verses after Yes; the call does not fall back to the
        // range 5 to 8.
        KyvTypes::UserVerseList = {0};
        Platform::TScopedScriptedDialogs dialogs({Platform::dbYes});
        EXPECT_EQ(MoveParsings::MoveParsingsSetRange(5, 8, true, list), -1);
        EXPECT_TRUE(list.isEmpty());
    }
    KyvTypes::UserVerseList = saved;
}

namespace {

const int Verse = 1;

// Two word lines that start with "\^" codes, then one literal line. The tests change index 2,
// since the literal text is what the compare judges.
QStringList AnalyticalNote()
{
    return {"\\^tyviar:b\\^ 7225 {prep n-f} beginning", "\\^arAB\\^ 1254 8804 {qal pf} created",
            "In_the_beginning {prep n-f} created {qal pf} God {n-m pl} the heavens."};
}

// Gives each test an empty module set, a debug folder and dialogs that record what is shown
// instead of waiting for a user.
class ParsingCompareTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
    }
    // Takes things down in the reverse order of SetUp, the base class last, because it was set up
    // first.
    void TearDown() override
    {
        dialogs_.reset();
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }
    // Creates the module and stores the text as its note for verse 1. The ASSERT ends only this
    // helper, so the calling test would go on after a failed write.
    void Write(const QString &abbr, const QStringList &text)
    {
        const TNotePtr notePtr = CreateSet(abbr, 4);
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, notePtr, Verse, lines, QStringLiteral("2026/12/16 05:00"), false, true));
    }
    static bool Exists(const QString &name) { return QFile::exists(debug::DebugPathAndFileName(name)); }

    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};

// Collects the lines that a compare appended, by the same prefix with its blank that the clean-up
// looks for.
QStringList Marked(const QStringList &lines)
{
    QStringList out;
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("»» ")))
            out << line;
    return out;
}

} // namespace

TEST_F(ParsingCompareTest, EqualNotesMatchAndLeaveNoWorkingFiles)
{
    Write("_Analytical", AnalyticalNote());
    Write("_AnalyticalCompare", AnalyticalNote());
    // The file checks below mean something only when there is a debug folder to look in.
    ASSERT_FALSE(debug::DebugFolder().isEmpty());
    // the developer's review list of the same folder is another file
    QFile review(debug::DebugPathAndFileName("Compare.Txt"));
    ASSERT_TRUE(review.open(QIODevice::WriteOnly));
    review.write("beginning\r\nheavens\r\n");
    review.close();

    QStringList lines = AnalyticalNote();
    EXPECT_TRUE(MoveParsings::AnalyticalParsingsCompare(lines, Verse));
    EXPECT_EQ(lines, AnalyticalNote());
    // After a match both working files are gone, while the similarly named "Compare.Txt" must
    // survive that clean-up.
    EXPECT_FALSE(Exists(MoveParsings::OriginalFileName));
    EXPECT_FALSE(Exists(MoveParsings::CompareFileName));
    EXPECT_TRUE(Exists("Compare.Txt"));
}

TEST_F(ParsingCompareTest, OneChangedCharacterIsMarkedInTheReference)
{
    Write("_Analytical", AnalyticalNote());
    Write("_AnalyticalCompare", AnalyticalNote());
    QStringList lines = AnalyticalNote();
    lines[2].replace("{qal pf}", "{qal pg}");
    const QStringList edited = lines;
    EXPECT_FALSE(MoveParsings::AnalyticalParsingsCompare(lines, Verse));
    // The compare appends one empty line and at least one marked line behind the edited text,
    // hence more than one extra line.
    ASSERT_GT(lines.size(), edited.size() + 1);
    EXPECT_EQ(lines.mid(0, edited.size()), edited);
    EXPECT_EQ(lines[edited.size()], "");
    const QStringList marked = Marked(lines);
    ASSERT_FALSE(marked.isEmpty());
    // The square stands in the reference text just before the first differing character: "pf"
    // against "pg" first differs at the "f".
    EXPECT_TRUE(marked.join(' ').contains("{qal p■f}")) << marked.join('|').toStdString();
    // After a difference both working files stay in the debug folder.
    EXPECT_TRUE(Exists(MoveParsings::OriginalFileName));
    EXPECT_TRUE(Exists(MoveParsings::CompareFileName));

    // the next compare, after the line is put right, deletes the "»» " lines first
    lines[2] = AnalyticalNote()[2];
    EXPECT_TRUE(MoveParsings::AnalyticalParsingsCompare(lines, Verse));
    EXPECT_TRUE(Marked(lines).isEmpty());
    // The separating empty line is gone too, so the note is back to its three lines.
    EXPECT_EQ(lines, AnalyticalNote());
}

TEST_F(ParsingCompareTest, ALongerEditedLineIsADifference)
{
    Write("_Analytical", AnalyticalNote());
    Write("_AnalyticalCompare", AnalyticalNote());
    QStringList lines = AnalyticalNote();
    lines[2] += " And";
    EXPECT_FALSE(MoveParsings::AnalyticalParsingsCompare(lines, Verse));
    const QStringList marked = Marked(lines);
    ASSERT_FALSE(marked.isEmpty());
    // The reference ends where the edited line goes on with " And", so the mark comes after its
    // last character.
    EXPECT_TRUE(marked.join(' ').contains("heavens.■")) << marked.join('|').toStdString();
    // and Save's clean-up leaves the note as it was edited
    MoveParsings::DeleteParsingsMarkup(lines);
    EXPECT_EQ(lines.size(), AnalyticalNote().size());
}

// The reference note's word lines wrap into one line more than the edited
// copy's (its parsings not yet updated by the editor): the literal lines still
// pair with each other, so an unchanged literal matches and a changed one is
// marked at its own character.
TEST_F(ParsingCompareTest, LiteralLinesPairFromEachSidesOwnLiteralStart)
{
    // The reference gets five lines with the literal text from index 3, the edited copy four lines
    // with it from index 2. Pairing by plain line number would set a word line against a literal
    // line.
    QStringList reference = AnalyticalNote();
    reference.insert(1, "\\^MyIhlOa\\^ 0430 {n-m pl} God");
    reference.append("And the earth was without form.");
    QStringList edited = AnalyticalNote();
    edited[1] = "\\^arAB\\^ 1254 8804 {qal pf} created \\^MyIhlOa\\^ 0430 {n-m pl} God";
    edited.append("And the earth was without form.");
    Write("_Analytical", reference);
    Write("_AnalyticalCompare", edited);

    QStringList lines = edited;
    // The word lines differ in number and order here, yet the compare passes, so only the literal
    // lines decide.
    EXPECT_TRUE(MoveParsings::AnalyticalParsingsCompare(lines, Verse)) << Marked(lines).join('|').toStdString();
    EXPECT_EQ(lines, edited);

    lines[3].replace("without", "withut");
    EXPECT_FALSE(MoveParsings::AnalyticalParsingsCompare(lines, Verse));
    const QStringList marked = Marked(lines);
    // Both literal lines of the reference are listed, the equal first one without a square.
    // "without" against "withut" differs at the fifth letter, which gives "with■out".
    ASSERT_EQ(marked.size(), 2) << marked.join('|').toStdString();
    EXPECT_EQ(marked[0], "»» " + reference[3]);
    EXPECT_EQ(marked[1], "»» And the earth was with■out form.");
}

// The working files go to the debug folder; when that folder cannot be made
// (a file stands where it should be) the failed saves are reported, and the
// compare itself still answers.
TEST_F(ParsingCompareTest, AWorkingFileThatCannotBeSavedIsReported)
{
    Write("_Analytical", AnalyticalNote());
    Write("_AnalyticalCompare", AnalyticalNote());
    const QString blocker = data_ + "NotAFolder";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString saved = KyvTypes::UDPath;
    // The path is changed only while the debug folder is being set from it, then put back at once,
    // so the debug folder alone points below the plain file.
    KyvTypes::UDPath = blocker + "/Debug/";
    debug::InitializationDebug();
    KyvTypes::UDPath = saved;
    ASSERT_TRUE(debug::DebugFolder().startsWith(blocker));

    QStringList lines = AnalyticalNote();
    lines[2].replace("{qal pf}", "{qal pg}");
    EXPECT_FALSE(MoveParsings::AnalyticalParsingsCompare(lines, Verse));
    EXPECT_FALSE(Marked(lines).isEmpty());
    const QList<Platform::TDialogRequest> shown = (*dialogs_)->Shown();
    // One message for each of the two working files, each naming the folder that could not be
    // used.
    ASSERT_EQ(shown.size(), 2);
    for (const Platform::TDialogRequest &request : shown)
        EXPECT_TRUE(request.Text.contains(blocker + "/Debug")) << request.Text.toStdString();
}

// The added " And" would count as a difference, so a true result shows that no compare took place.
// The order matters: the first call must run before the reference module is created.
TEST_F(ParsingCompareTest, NothingToCompareWithPasses)
{
    QStringList lines = AnalyticalNote();
    lines[2] += " And";
    const QStringList edited = lines;
    // no reference module
    Write("_AnalyticalCompare", AnalyticalNote());
    EXPECT_TRUE(MoveParsings::AnalyticalParsingsCompare(lines, Verse));
    // a reference module without the note
    Write("_Analytical", AnalyticalNote());
    // The note was written for verse 1 only, so the following verse has a module but no text to
    // compare with.
    EXPECT_TRUE(MoveParsings::AnalyticalParsingsCompare(lines, Verse + 1));
    EXPECT_EQ(lines, edited);
}

// The reference name is the beginning of the compare name, so a test for that beginning alone
// would accept both modules.
TEST_F(ParsingCompareTest, OnlyTheCompareModuleIsAnalyticalParsings)
{
    const TNotePtr reference = CreateSet("_Analytical", 4);
    const TNotePtr compare = CreateSet("_AnalyticalCompare", 4);
    EXPECT_TRUE(MoveParsings::IsAnalyticalParsings(NTS, compare));
    EXPECT_FALSE(MoveParsings::IsAnalyticalParsings(NTS, reference));
}
