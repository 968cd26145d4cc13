// Note line preparation: the token breaks PutNoteLine puts into a line and
// the clean lines GetNoteLine reads from a note file. Expected lines spell
// control characters out (see Shown): "|" is the break mark, "$" the line end.
#include "builders/tests/BuilderTestSupport.h"

#include "compiler/BuildServices.h"
#include "platform/Dialogs.h"

namespace {

using namespace BMNoteLine;

// The expected text uses the spelling of Shown, so a failure prints break marks and the line end
// in readable form.
struct TCase {
    const char16_t *input;
    const char16_t *expected;
};

class NoteLine : public BuilderTest {};

TEST_F(NoteLine, PutNoteLineBreaksWordsForTheTokenizer)
{
    const TCase cases[] = {
        // em dashes: joined words split, spaced or doubled dashes left alone
        {u"word\u2014word", u"word | \u2014 | word $"},
        {u"word \u2014 word", u"word \u2014 word $"},
        {u"word\u2014\u2014word", u"word\u2014\u2014word $"},
        // apostrophe, hyphen and no-break space inside a word stand alone
        {u"don\u2019t", u"don | \u2019 | t $"},
        {u"well-known", u"well | - | known $"},
        {u"see\u2026more", u"see | \u2026 | more $"},
        // runs of blanks: 2 -> blank U+001C, 3 -> blank U+001B blank, 7 -> every third U+001B a blank
        {u"a  b", u"a ^b $"},
        {u"a   b", u"a ~ b $"},
        {u"a       b", u"a ~~ ~~ b $"},
        // footnote braces joined to words and punctuation
        {u"word{note}.", u"word | {note} |. $"},
        {u"word {note} next", u"word {note} next $"},
        // a 35-letter word: one break after its 29th letter
        {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaa | aaaaaa $"},
        // abbreviations, "=" and ";"
        {u"U.S.A", u"U.S.A $"},
        {u"said.).Then", u"said.). | Then $"},
        {u"a=b", u"a | = | b $"},
        {u"one;two", u"one; two $"},
        // trailing blanks go, "# " joins its number
        {u"see # 5   ", u"see #5 $"},
        {u"", u" $"},
    };
    // value(0) gives an empty string when put returns no line, so that case shows up as a
    // mismatch.
    for (const TCase &c : cases)
        EXPECT_EQ(Shown(put(QString::fromUtf16(c.input)).value(0)), QString::fromUtf16(c.expected))
            << Shown(QString::fromUtf16(c.input)).toStdString();
}

TEST_F(NoteLine, ReferencesInBibleTextsGetNumberMarkers)
{
    // The note type has to be set before put is called, since it decides whether numbers are
    // marked. With VSN, 3:16 becomes two tokens, #3: and #16, while 3.16 stays one, #3.16. A verse
    // after a comma gets its own marker too.
    BMBldNts::Run().NoteType = VSN;
    const TCase cases[] = {
        {u"3:16", u"#3: | #16 $"},
        {u"3.16", u"#3.16 $"},
        {u"Joh 3:16,17", u"Joh #3: | #16, | #17 $"},
        {u"(3:16)", u"(#3: | #16) $"},
        {u"no numbers", u"no numbers $"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Shown(put(QString::fromUtf16(c.input)).value(0)), QString::fromUtf16(c.expected))
            << Shown(QString::fromUtf16(c.input)).toStdString();
    // A commentary keeps its numbers as they are written.
    BMBldNts::Run().NoteType = NTS;
    EXPECT_EQ(Shown(put("3:16").value(0)), "3:16 $");
}

TEST_F(NoteLine, CaseBreaksOnlyInCaseInsensitiveModules)
{
    // A capital after a small letter starts a new token, so abcDef becomes abc and Def, but a
    // leading run of capitals stays joined. AE turns into one letter after a blank, yet not at the
    // start of the line. A $ in the input is plain text; only the final one stands for the line
    // end.
    const TCase cases[] = {
        {u"ABCdef", u"ABCdef $"},
        {u"abcDef", u"abc | Def $"},
        {u"(Word", u"(Word $"},
        {u"the {Name} and [In", u"the {Name} and [In $"},
        {u"end.(Word", u"end.( | Word $"},
        {u"v.3", u"v. | 3 $"},
        {u"AEon", u"AEon $"},
        {u"an AEon", u"an \u00C6on $"},
        // the keyword of a dictionary or library index header stays whole;
        // the same letters elsewhere do not
        {u"$Index", u"$Index $"},
        {u"\\. $Library", u"\\. $Library $"},
        {u"$index 2 Names", u"$index 2 Names $"},
        {u"see $Index", u"see $Index $"},
        {u"$Indexes", u"$Indexes $"},
    };
    BMBldNts::Run().CaseSensitive = false;
    for (const TCase &c : cases)
        EXPECT_EQ(Shown(put(QString::fromUtf16(c.input)).value(0)), QString::fromUtf16(c.expected))
            << Shown(QString::fromUtf16(c.input)).toStdString();
    BMBldNts::Run().CaseSensitive = true;
    // The word is the same as in the table, so the missing break can only come from the flag.
    EXPECT_EQ(Shown(put("abcDef").value(0)), "abcDef $");
}

TEST_F(NoteLine, GreekAndHebrewRunsBecomeOneTokenPerLetter)
{
    // With the flag on, a break goes between the letters of a run, while the codes stay attached
    // to the first and last letter. The ~ here is part of the code and not a blank substitute.
    runner().ProcessGreekHebrewFlg = true;
    EXPECT_EQ(Shown(put("the \\~abc\\~ word").value(0)), "the \\~a | b | c\\~ word $");
    EXPECT_EQ(Shown(put("\\^ab\\^ and \\~xyz").value(0)), "\\^a | b\\^ and \\~x | yz $")
        << "the last character of the line gets no break";
    runner().ProcessGreekHebrewFlg = false;
    EXPECT_EQ(Shown(put("the \\~abc\\~ word").value(0)), "the \\~abc\\~ word $");
    // The flag is switched on again so that the module code alone accounts for the missing breaks
    // below.
    runner().ProcessGreekHebrewFlg = true;
    BMBldNts::Run().ModuleCode = mcBibleText;
    EXPECT_EQ(Shown(put("the \\~abc\\~ word").value(0)), "the \\~abc\\~ word $") << "Bible texts keep their runs";
}

TEST_F(NoteLine, ImbeddedBracketsOnlyWhenTheModuleAllowsThem)
{
    // This has to run before the flag is added. With the flag, breaks go before and after the
    // opening bracket and after the closing one when a letter follows.
    EXPECT_EQ(Shown(put("word(s)").value(0)), "word(s) $");
    runner().NoteEditFlgs.Add(nfAllowImbeddedBrackets);
    EXPECT_EQ(Shown(put("word(s)x").value(0)), "word | ( | s) | x $");
}

TEST_F(NoteLine, GapsBeforeANoteGetEmptyHeaders)
{
    // Note 5 after note 1 leaves 2, 3 and 4 open, and each gets a header line ahead of the text.
    EXPECT_EQ(put("text", 5, 1), QStringList({"00002", "00003", "00004", "text \x1F"}));
    EXPECT_TRUE(logged().filter("Possible missing").isEmpty()) << "only book sets warn";
    // The log counts topics one lower than the headers do: the gap 2 to 4 is reported as 1-3. A
    // gap of a single note uses the singular wording.
    BMBldNts::Run().ModuleCode = mcBook;
    put("text", 5, 1);
    put("text", 3, 1);
    EXPECT_TRUE(logged().contains("Warning: Possible missing Book Topics 1-3"));
    EXPECT_TRUE(logged().contains("Warning: Possible missing Book Topic 1"));
}

TEST_F(NoteLine, ABlankRunThatSurvivesIsAFormattingError)
{
    Platform::TScopedScriptedDialogs dialogs({Platform::dbOK});
    QString line = "a\u001B  b";
    FixBlanks(line);
    // Shown is here the list of dialogs raised, not the function that spells out control
    // characters. It is read before the second FixBlanks call, so it covers the first line only.
    EXPECT_EQ(dialogs->Shown().size(), 0u) << "two blanks become blank U+001C";
    // The two blanks become a blank and U+001C. Of the four U+001B that follow, the third becomes
    // a blank, and the length of the line does not change.
    line = "a  \u001B\u001B\u001B\u001Bb";
    FixBlanks(line);
    EXPECT_EQ(Shown(line), "a ^~~ ~b");
}

TEST_F(NoteLine, SpecialCharacterInsertionPoints)
{
    // Positions count from 1, and -1 means no break. In "ab-cd" the hyphen is at 3: rightwards the
    // break goes before c at 4, leftwards before the hyphen at 3. Punctuation next to it is
    // skipped, so "ab-.cd" gives 5 and "a.-cd" gives 2. A blank or the line's edge on the other
    // side of the hyphen gives -1, and so does punctuation running to the end.
    struct {
        const char16_t *text;
        int position;
        bool leftwards;
        int expected;
    } cases[] = {
        {u"ab-cd", 3, false, 4}, {u"ab-cd", 3, true, 3},  {u"ab -cd", 4, false, -1}, {u"ab- cd", 3, true, -1},
        {u"ab-.cd", 3, false, 5}, {u"a.-cd", 3, true, 2}, {u"-cd", 1, false, -1},    {u"ab-", 3, true, -1},
        {u"ab-{x", 3, false, 4}, {u"ab-..", 3, false, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSpecialCharacters(QString::fromUtf16(c.text), c.position, 1, c.leftwards), c.expected)
            << QString::fromUtf16(c.text).toStdString() << " " << c.position << " " << c.leftwards;
}

TEST_F(NoteLine, OrphanFormatCodesAreTidied)
{
    // No line end is expected here, because FixOrphanFormatCodes is called without PutNoteLine.
    // Brackets lose their inner blanks except inside a \~ run, and a lone code moves up to the
    // word before it.
    const TCase cases[] = {
        {u"see ( this )", u"see (this)"},
        {u"and \\@ more", u"and\\@ more"},
        {u" lead ( x )", u" lead (x)"},
        {u"a = b", u"a !!\u00A0= b"},
        {u"\\~( a ) \\~", u"\\~( a ) \\~"},
        {u"abc", u"abc"},
        // The English quotation rules: a comma goes inside a closing quote,
        // a semicolon or colon outside; a quote a word follows opens, and
        // stays where it stands after its semicolon or colon, a word apart.
        {u"a word;\"new\", i.e. fresh", u"a word; | \"new,\" i.e. fresh"},
        {u"he said:\"Go\"; and went", u"he said: | \"Go\"; and went"},
        {u"called \"Light;\" and", u"called \"Light\"; and"},
    };
    for (const TCase &c : cases) {
        // The line is changed in place, so each row works on its own copy and the failure text is
        // built from the input again.
        QString line = QString::fromUtf16(c.input);
        FixOrphanFormatCodes(line);
        EXPECT_EQ(Shown(line), QString::fromUtf16(c.expected)) << Shown(QString::fromUtf16(c.input)).toStdString();
    }
}

TEST_F(NoteLine, GetNoteLineKeepsOneBlankLineOfARun)
{
    // Headers come back one higher than in the file, 00001 as 00002, and text lines gain a leading
    // blank. The three empty lines shrink to one, and the single one before c is kept.
    const QStringList file = {"00001", "a", "", "", "", "b", "", "c"};
    QStringList lines;
    for (const TGot &g : get(file))
        lines << g.line;
    EXPECT_EQ(lines, QStringList({"00002", " a", "", " b", "", " c"}));
    EXPECT_TRUE(logged().filter("Too Many Blank Lines").isEmpty());

    runner().NoteEditFlgs.Add(nfShowBlankLinesMessage);
    get(file);
    // Comparing the whole filtered list proves that the single empty line before c is not
    // reported. LineNo 6 is the line of b, the first after the run, and NoteId is the number
    // written in the file.
    EXPECT_EQ(logged().filter("Too Many Blank Lines"),
              QStringList({"Too Many Blank Lines?? - Excess Deleted - " + scratch->folder
                           + "/note.txt LineNo: 6 NoteId: 1 Before Line <b>"}));
}

TEST_F(NoteLine, GetNoteLineDropsIndexMarkersWithTheirContinuations)
{
    // The &&& line goes together with the two indented lines under it, and the next unindented
    // line is text again. The number in front of each result is the note it belongs to, which
    // changes to 13 at the header 00012.
    QStringList lines;
    for (const TGot &g : get({"00003", "&&& Index entry", "  more of it", "  and more", "text", ">> one", ">> two",
                              " \\@x", "00012", "last"}))
        lines << QString::number(g.note) + ":" + g.line;
    EXPECT_EQ(lines, QStringList({"4:00004", "4: text", "4: >> two", "4: \\@x", "13:00013", "13: last"}));
}

TEST_F(NoteLine, GetNoteLineConvertsLinksAndTabs)
{
    QStringList lines;
    for (const TGot &g : get({"00000", "a #Gen 1:1| b", "tab\there  ", " ***Possible Missing Codes", "x _ y"}))
        lines << g.line;
    EXPECT_EQ(lines, QStringList({"00001", " a \\\\#Gen 1:1\\\\ b", " tab here", " x !!_ y"}));
}

TEST_F(NoteLine, InvalidHeadersAreReportedAndStopTheCompile)
{
    const QList<TGot> got = get({"00001", "\u001B2345 text", "@@@@@", "-0001", "after"});
    // The checks below index into the list, so a wrong size has to end the test here.
    ASSERT_EQ(got.size(), 5);
    EXPECT_EQ(Shown(got[1].line), " ~2345 text");
    EXPECT_EQ(got[2].line, " @@@@@");
    EXPECT_EQ(got[3].line, " -0001");
    EXPECT_EQ(got[4].note, 2) << "a header that numbers nothing opens no note";
    EXPECT_TRUE(runner().CriticalError);
    const QStringList log = logged();
    EXPECT_EQ(log.filter("Invalid Note Header").size(), 3) << log.join("\n").toStdString();
    // The log names the file, the line number within it and the line as it was read, without the
    // blank added in front.
    EXPECT_TRUE(log.contains("Invalid Note Header " + scratch->folder + "/note.txt 2 \u001B2345 text"));
}

} // namespace
