// The first step of the markup conversion, the search texts of the table
// marked in a verse, set against a plain search of the verse for every entry:
// over every verse of the King James module as the engine builds it, with the
// table the text windows fill, and over a table whose search texts start with
// the characters that marks put in.
#include "textwin/tests/KjvEngine.h"

#include "core/KyvTypes.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "platform/Dialogs.h"
#include "textwin/TextBox.h"
#include "textwin/tests/TestOptions.h"

#include <gtest/gtest.h>

using namespace DLLCalls;

namespace {

// Every applying entry searched for in the whole text, in the table's order.
bool MarkedBySearchingEveryEntry(QString &text, QChar lead, const TReps &reps)
{
    bool marked = false;
    for (int i = 0; i <= reps.LastEntry; ++i) {
        const TReplacements &entry = reps.Entry[size_t(i)];
        if (entry.Key == 0 || (entry.Key & reps.Key) != entry.Key || entry.SearchString.isEmpty())
            continue;
        const QString pair = QString(lead) + QChar(i + 32);
        qsizetype at = 0;
        while ((at = text.indexOf(entry.SearchString, at)) >= 0) {
            text.replace(at, entry.SearchString.size(), pair);
            at += pair.size();
            marked = true;
        }
    }
    return marked;
}

// The highest character up to 0xFF that the text lacks, as the conversion
// chooses it.
QChar LeadFor(const QString &text)
{
    int lead = 0xFF;
    while (lead > 0 && text.contains(QChar(lead)))
        --lead;
    return QChar(lead);
}

// The text marked both ways; empty when they agree, else both results.
std::string Disagreement(const QString &text)
{
    const QChar lead = LeadFor(text);
    QString marked = text, searched = text;
    const bool markedAny = MarkSearchTexts(marked, lead, Reps());
    const bool searchedAny = MarkedBySearchingEveryEntry(searched, lead, Reps());
    if (marked == searched && markedAny == searchedAny)
        return {};
    return "text: " + text.toStdString() + "\nmarked: " + marked.toStdString() + "\nsearched: " +
           searched.toStdString();
}

class SearchTextMarksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseTestOptions();
        TextBox::ResetHTStringsCheck();
        HTClr();
    }
    void TearDown() override
    {
        HTSelect(0);
        HTClr();
        TextWin::ResetServices();
    }

    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

// The outputs a verse is converted for: a passage window's, the clipboard's,
// a verse note's, a search hit list's and unformatted printing.
TEST_F(SearchTextMarksTest, EveryKingJamesVerseIsMarkedAsASearchOfEveryEntryMarksIt)
{
    TKjvEngine engine;
    QString error;
    if (!engine.Start(error)) {
        if (error.isEmpty())
            GTEST_SKIP() << "bible-kjv is not installed";
        FAIL() << error.toStdString();
    }
    TextBox::HTStrings(KyvTypes::Opt.GetFontSize(), KyvTypes::Opt.GetFixedFontSize(), false, VSN, 0);
    const std::vector<TStringTypes> outputs = {
        Kinds({stVerseText, stVerseNote, stItalics, stFootNote, stFormatted, stRichText}),
        Kinds({stClipboard, stItalics, stFootNote, stFormatted}),
        Kinds({stVerseNote, stFormatted}),
        Kinds({stNotesDataBaseSearch}),
        Kinds({stUnformattedPrinting, stUnformatted}),
    };
    int markedVerses = 0;
    for (int n = 1; n <= 31102; ++n) {
        // The verse as the engine builds it, before any entry applies.
        HTSelect(0);
        QString text;
        ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmText), DLLVTxt::vtBuilt) << n;
        for (TStringTypes output : outputs) {
            HTSelect(output);
            ASSERT_EQ(Disagreement(text), std::string()) << "verse " << n << ", output " << output;
        }
        HTSelect(outputs[0]);
        QString marked = text;
        markedVerses += MarkSearchTexts(marked, LeadFor(text), Reps()) ? 1 : 0;
    }
    EXPECT_EQ(markedVerses, 31102) << "every verse holds its paragraph and end codes";
}

// Entries found only through an earlier entry's mark (its slot character, or
// a pair across its edge), characters beyond Latin-1 that share a bit of the
// character filter with others, and texts of one character.
TEST_F(SearchTextMarksTest, EntriesThatMatchWhatEarlierMarksPutInAreMarkedAlike)
{
    const TStringTypes key = Kinds({stVerseText});
    // Slot 33 is "A", slot 34 "B": the entries after them search for what
    // their marks are made of.
    for (int i = 0; i < 33; ++i)
        HTRep(key, "zq" + QString::number(i), "", "", fhNoChange);
    HTRep(key, "||", "<p>", "</p>", fhNoChange);                    // slot 33: "A"
    HTRep(key, QString(QChar(0xFD)) + "A", "", "", fhNoChange);    // the lead of a text without 0xFF..0xFD
    HTRep(key, "A", "[a]", "[a]", fhNoChange);
    HTRep(key, "AB", "", "", fhNoChange);
    HTRep(key, "x" + QString(QChar(0xFF)), "", "", fhNoChange);    // across a mark's left edge
    HTRep(key, "\\", "", "", fhNoChange);
    HTRep(key, QString(QChar(0x5D0)) + QChar(0x5D1), "", "", fhNoChange);  // Hebrew, sharing the bits of the next
    HTRep(key, QString(QChar(0x1D0)) + QChar(0x1D1), "", "", fhNoChange);   // slot 40: "H"
    HTRep(key, "\\&", "<end>", "<end>", fhNoChange);
    HTSelect(key);
    const QStringList texts = {
        "||In the beginning||",
        "x||y",
        QString(QChar(0xFF)) + QChar(0xFE) + "x||ABA" + QChar(0xFD) + "AB\\&",
        "A||B",
        QString(QChar(0x5D0)) + QChar(0x5D1) + " " + QChar(0x1D0) + QChar(0x1D1) + " \\&",
        QString(QChar(0x1D0)) + QChar(0x5D1) + "|",
        "zq1zq2zq32zq33 || zq3",
        "",
        "|",
    };
    for (const QString &text : texts)
        EXPECT_EQ(Disagreement(text), std::string()) << text.toStdString();
    // A text holding the one pair: its entry is marked, the Hebrew one is not.
    QString latin = QString(QChar(0x1D0)) + QChar(0x1D1);
    EXPECT_TRUE(MarkSearchTexts(latin, QChar(0xFF), Reps()));
    EXPECT_EQ(latin, QString(QChar(0xFF)) + QChar(u'H'));
}
