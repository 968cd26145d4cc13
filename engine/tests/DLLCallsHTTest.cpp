// The markup replacement table: filling, choosing the output, converting.
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "engine/DLLCallsHT.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

using namespace DLLCalls;

namespace {

// Checks the markup replacement table from filling it with HTRep, through choosing entries by kind
// with HTSelect, to converting text with HTStr. The table is shared state reached through Reps(),
// so it is reset before and after each test. HTSelect comes after the last HTRep and before HTStr,
// because the choice decides which entries act. Dialogs are scripted, so a conversion that reports
// a problem can still be examined.
class ReplacementTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetReps();
        HTClr();
    }
    void TearDown() override { ResetReps(); }

    static QString RaisedBy(const std::function<void()> &work)
    {
        try {
            work();
        } catch (const SystemError &error) {
            return error.Message();
        }
        return QString();
    }

    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

TEST_F(ReplacementTableTest, ReservedSlotsAreSkippedAndAFullTableRaises)
{
    int used = 0;
    for (int i = 0; i < RepsEntries; ++i)
        used += IsReservedSlot(i) ? 0 : 1;
    EXPECT_EQ(used, RepsEntries - 7);
    for (int slot : {59, 60, 61, 91, 93, 139, 155})
        EXPECT_TRUE(IsReservedSlot(slot)) << slot;
    // Fills exactly the free slots. The numbered texts show the shift: x0 to x58 take slots 0 to
    // 58, slots 59 to 61 are passed over, and x59 lands in slot 62.
    for (int i = 0; i < used; ++i)
        HTRep(Kinds({stVerseText}), "x" + QString::number(i), QString(), QString(), fhNoChange);
    EXPECT_EQ(Reps().LastEntry, 222);
    EXPECT_EQ(Reps().Entry[59].Key, 0) << "a skipped slot has no key";
    EXPECT_EQ(Reps().Entry[58].SearchString, "x58");
    EXPECT_EQ(Reps().Entry[62].SearchString, "x59");
    EXPECT_TRUE(RaisedBy([] { HTRep(Kinds({stVerseText}), "more", "", "", fhNoChange); })
                    .contains("DllCalls:HTRep3 - Out of String Space"));
}

TEST_F(ReplacementTableTest, AnEmptySearchTextRaises)
{
    EXPECT_TRUE(RaisedBy([] { HTRep(Kinds({stVerseText}), QString(), "a", "b", fhNoChange); })
                    .contains("DllCalls:HTRep1 - Null input key"));
    // The refusal comes before a slot is taken, so the table still has the -1 of an empty one.
    EXPECT_EQ(Reps().LastEntry, -1);
}

TEST_F(ReplacementTableTest, OccurrencesAlternateBetweenFirstAndSecondText)
{
    HTRep(Kinds({stVerseText}), "\\%", "<u>", "</u>", fhNoChange);
    HTRep(Kinds({stVerseText}), "##", "[hash]", QString(), fhNoChange);
    HTSelect(Kinds({stVerseText}));
    // Odd occurrences take the first text and even ones the second, so the third code opens again
    // and stays unclosed.
    EXPECT_EQ(HTStr("a \\%b\\% c \\%d"), "a <u>b</u> c <u>d");
    EXPECT_EQ(HTStr("## ## ##"), "[hash]  [hash]");
}

TEST_F(ReplacementTableTest, OnlyEntriesWhoseWholeKeyIsChosenApply)
{
    HTRep(Kinds({stVerseText, stClipboard}), "A", "both", "both", fhNoChange);
    HTRep(Kinds({stVerseText}), "B", "verse", "verse", fhNoChange);
    HTRep(Kinds({stEditor}), "C", "editor", "editor", fhNoChange);
    // HTSelect returns the choice it replaces: 0 on a cleared table, and the verse kind on the
    // next call.
    EXPECT_EQ(HTSelect(Kinds({stVerseText})), 0);
    EXPECT_EQ(HTStr("A B C"), "A verse C");
    EXPECT_EQ(HTSelect(Kinds({stVerseText, stClipboard})), Kinds({stVerseText}));
    EXPECT_EQ(HTStr("A B C"), "both verse C");
}

TEST_F(ReplacementTableTest, BreaksSurviveAndTheBoldBreakStaysBold)
{
    HTRep(Kinds({stVerseText}), "\\\\", "<b>", "</b>", fhNoChange);
    HTRep(Kinds({stVerseText}), "\\b", "<wrong>", "<wrong>", fhNoChange);
    HTSelect(Kinds({stVerseText}));
    // The break code begins with the same characters as the second entry's key, yet that entry
    // must not cut into it.
    EXPECT_EQ(HTStr("one\\break two"), "one\\break two");
    EXPECT_EQ(HTStr("\\\\break\\\\"), "<b>break</b>");
}

TEST_F(ReplacementTableTest, ATextHoldingEveryLeadCharacterStillConverts)
{
    HTRep(Kinds({stVerseText}), "\\@", "<i>", "</i>", fhNoChange);
    HTSelect(Kinds({stVerseText}));
    QString text = "\\@x\\@ ";
    // Adds every character from 0xFF down to 0x21, so none of that range is absent from the text.
    for (int c = 0xFF; c > 0x20; --c)
        text += QChar(c);
    const QString converted = HTStr(text);
    EXPECT_TRUE(converted.startsWith("<i>x</i> ")) << converted.toStdString();
    EXPECT_FALSE(converted.contains(QChar(0x20 + 1))) << "the lead character became %";
    EXPECT_TRUE(converted.contains('%'));
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_TRUE(dialogs_->Shown()[0].Caption.startsWith("DLLVTxt.HTStr"));
    EXPECT_TRUE(dialogs_->Shown()[0].Text.startsWith("Out of String Space for line: "));
}

TEST_F(ReplacementTableTest, FontEntriesTrackTheSizeAndSmallRunsRestoreIt)
{
    TReps &reps = Reps();
    reps.NormalFont = "<n>";
    reps.SmallFont = "<s>";
    reps.LargeFont = "<l>";
    HTRep(Kinds({stVerseText}), "\\$", "<title>", "</title>", fhLarge);
    HTRep(Kinds({stVerseText}), "{", "[", "[", fhSmallFontBegin);
    HTRep(Kinds({stVerseText}), "}", "]", "]", fhSmallFontEnd);
    HTSelect(Kinds({stVerseText}));
    EXPECT_EQ(HTStr("\\$T"), "<title>T");
    EXPECT_EQ(reps.FontKind, fhLarge);
    EXPECT_EQ(HTStr("\\$T\\$"), "<title>T</title>") << "every conversion starts with opening codes";
    EXPECT_EQ(reps.FontKind, fhNormal);
    // The closing entry puts the normal font code after its own text, while the opening entry adds
    // no font code.
    EXPECT_EQ(HTStr("a{b}c"), "a[b]<n>c") << "the end of a small run brings back the font in force";
    EXPECT_EQ(HtStgFont(fhSmall, false), "<s>");
    EXPECT_EQ(HtStgFont(fhNormal, true), "<s>");
    EXPECT_EQ(HtStgFont(fhNoChange, false), "");
}

TEST_F(ReplacementTableTest, FootnoteCodesAroundTheDisplaySizeAreTidied)
{
    // Four thirds of the font size, rounded up: size 10 gives 42 / 3 = 14.
    const QString size = "\\fs" + QString::number((4 * KyvTypes::Opt.GetFontSize() + 2) / 3) + " ";
    HTSelect(Kinds({stVerseText}));
    EXPECT_EQ(HTStr("x\\i1 \\{ \\i1 \\i0 " + size + "y"), "x \\{y");
    // On the closing side the non-breaking space before the brace and the italics end after it go
    // too.
    EXPECT_EQ(HTStr("x\\i1 \\i0 " + size + QChar(0xA0) + "\\}\\i0 y"), "x\\}y");
}
