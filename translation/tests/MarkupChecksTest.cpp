// The mark-up checks of translation items.
#include "NoteSetConversionFixture.h"

using namespace GoogleToolKit;

namespace {

QStringList Item(const QStringList &english, const QStringList &translated)
{
    return english + QStringList{"\\+", ItemSeparatorLine(), ""} + translated;
}

QStringList Checked(QStringList lines, bool lexicon = false)
{
    FlagMissingMarkupsInNote(lines, lexicon);
    return lines;
}

QStringList CheckLines(const QStringList &lines)
{
    QStringList checks;
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String("//*")))
            checks << line;
    return checks;
}

} // namespace

using MarkupChecks = NoteSetConversionTest;

TEST_F(MarkupChecks, LostItalicsAndAnExtraBracket)
{
    const QStringList checked =
        Checked(Item({"The \\@word\\@ stands."}, {"La palabra (sic) está."}));
    EXPECT_EQ(checked, (QStringList{"The \\@word\\@ stands.", "\\+", ItemSeparatorLine(), "", "La palabra (sic) está.",
                                    "", "//*< \\@ > (2)< ( > (-1)< ) > (-1) ???", " ", "//* Errors=4 ???"}));
    // Only the codes of the worked example.
    const QStringList example = Checked(Item({"The \\@word\\@ stands."}, {"La palabra (está."}));
    EXPECT_EQ(CheckLines(example), (QStringList{"//*< \\@ > (2)< ( > (-1) ???", "//* Errors=3 ???"}));
}

TEST_F(MarkupChecks, SecondRunChangesNothingAndCorrectionClearsChecks)
{
    const QStringList once = Checked(Item({"A \\@b\\@ {c}."}, {"A b c."}));
    EXPECT_EQ(Checked(once), once);
    // A line of control characters breaks a paragraph without being empty.
    const QStringList controls = Checked(Item({"A (b).", QString(3, QChar(1)), "C."}, {"A b.", QString(3, QChar(1)), "C."}));
    EXPECT_EQ(Checked(controls), controls);
    QStringList corrected = once;
    corrected[4] = QStringLiteral("A \\@b\\@ {c}.");
    EXPECT_TRUE(CheckLines(Checked(corrected)).isEmpty());
    // Matching codes: no check lines, one empty line more at the end.
    const QStringList same = Item({"Same (codes)."}, {"Mismos (códigos)."});
    EXPECT_EQ(Checked(same), same + QStringList{""});
}

TEST_F(MarkupChecks, WhatCountsAsACode)
{
    struct {
        const char *English, *Translated, *Checks;
    } cases[] = {
        {"Keep !!this!! whole", "Guardar esto entero", ""},
        {"Really!", "De veras", "//*< ! > (1) ???"},
        {"\\&note \\& text", "texto", ""},
        {"\\\\bold\\\\ words", "palabras", "//*< \\\\ > (2) ???"},
        {"\\\\bold\\\\ words", "\\\\negrita palabras", "//*< \\\\ > (1) ???"},
        {"plain", "“citado”", "//*< “ > (-1)< ” > (-1) ???"},
    };
    for (const auto &c : cases) {
        QStringList checks = CheckLines(Checked(Item({c.English}, {QString::fromUtf8(c.Translated)})));
        if (!checks.isEmpty())
            checks.removeLast();   // the total
        EXPECT_EQ(checks.join('\n'), QString::fromUtf8(c.Checks)) << c.English;
    }
}

TEST_F(MarkupChecks, ExtraTranslatedParagraphCountsIntoTheLast)
{
    const QStringList checked = Checked(Item({"One (a).", "", "Two [b]."}, {"Uno (a).", "", "Dos [b].", "", "Tres [c]."}));
    EXPECT_EQ(CheckLines(checked), (QStringList{"//*< [ > (-1)< ] > (-1) ???", "//* Errors=2 ???"}));
    // The check line follows the last paragraph.
    const int at = int(checked.indexOf("//*< [ > (-1)< ] > (-1) ???"));
    EXPECT_EQ(checked.value(at - 2), QStringLiteral("Tres [c]."));
}

TEST_F(MarkupChecks, LexiconEntryCountsFromItsFirstSense)
{
    const QStringList english{"logos (λόγος) [noun]", "", "1) a word {spoken}", "2) reason"};
    const QStringList translated{"1) una palabra {dicha}", "2) razón"};
    EXPECT_TRUE(CheckLines(Checked(Item(english, translated), true)).isEmpty());
    EXPECT_FALSE(CheckLines(Checked(Item(english, translated), false)).isEmpty());
}

TEST_F(MarkupChecks, SetSummaryNamesOnlyCodesTheTranslationLacks)
{
    TStringList lines;
    lines.SetLines(QStringList{"ignored before the first header", "$$$ 00001"} + Item({"A (b)."}, {"A b."}) +
                   QStringList{"$$$ 00002"} + Item({"C."}, {"C [d]."}) + QStringList{"$$$ 00003"});
    FlagMissingMarkupsInNoteSet(lines, false);
    EXPECT_EQ(lines[0], QStringLiteral("$$$ 00001"));
    EXPECT_FALSE(lines.ToQStringList().contains("$$$ 00003"));
    EXPECT_EQ(log_, (QStringList{"//Unmatched Code: < ( > (1)", "//Unmatched Code: < ) > (1)", "Total Errors 2"}));
    // Codes only added by the translation: check lines, no summary.
    log_.clear();
    lines.SetLines(QStringList{"$$$ 00002"} + Item({"C."}, {"C [d]."}));
    FlagMissingMarkupsInNoteSet(lines, false);
    EXPECT_TRUE(lines.ToQStringList().contains("//*< [ > (-1)< ] > (-1) ???"));
    EXPECT_TRUE(log_.isEmpty());
}

TEST_F(MarkupChecks, WideCharactersAreMarked)
{
    TStringList lines;
    lines.SetLines({QStringLiteral("α and\u200B “quotes” — é"), QStringLiteral("plain")});
    FlagUnicodeCharacters(lines);
    EXPECT_EQ(lines.ToQStringList(), (QStringList{QStringLiteral("α<03B1-945???> and “quotes” — é"), "plain"}));
}

TEST_F(MarkupChecks, MissingHeadersOfANoteSetPartAndALexiconPart)
{
    TStringList hyper, english, restored;
    hyper.SetLines({BuildNoteSeparator(1), "{note}", BuildNoteSeparator(2)});
    english.SetLines({"<p>VICI[999-0-998]</p>", "<p>Text VICI[999-1-998]</p>", "<p>VICI[999-2-998]</p>", "<p>More</p>"});
    restored.SetLines({"$$$ 00001", "Texto {note}", "Más"});
    EXPECT_FALSE(CheckForMissingHeaders(english, restored, conversion_ + "RADU000.Esp.html", &hyper));
    EXPECT_EQ(log_, QStringList{"Missing Header for <RADU000.Esp.html> 00002"});
    restored.Insert(2, "$$$ 00002");
    log_.clear();
    EXPECT_TRUE(CheckForMissingHeaders(english, restored, conversion_ + "RADU000.Esp.html", &hyper));
    EXPECT_TRUE(log_.isEmpty());
    // A lexicon part keeps its separators as plain lines.
    english.SetLines({"<p>" + BuildNoteSeparator(5) + "</p>", "<p>logos</p>", "<p>" + BuildNoteSeparator(6) + "</p>"});
    restored.SetLines({"$$$ 00005", "logos"});
    EXPECT_FALSE(CheckForMissingHeaders(english, restored, "GrkEng000.Esp.html"));
    EXPECT_EQ(log_, QStringList{"Missing Header for <GrkEng000.Esp.html> 00006"});
}
