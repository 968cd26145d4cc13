// The HTML/XML converter's pure steps: the entity decoder, the interpreter's
// tables and small routines, and the line preparation, each as a table of
// cases.
#include "builders/Html2kyvEntities.h"
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvTags.h"

#include <gtest/gtest.h>

using namespace Html2kyv;

namespace {

// Small inputs go through one conversion step at a time and the result is compared with a fixed
// value, in three groups: entity decoding, tag reading and line preparation. Decoding gives the
// same text with or without a TUndefinedMetaCodes collector; the collector adds the list of
// unknown names while it is alive. The tag routines share state through their arguments: GetItem
// shortens the line it is given, GetFont adds to an error list, and SetState and GetFontCodes
// carry open formats in a TFormatSlots, so the order of the calls matters there. A decode case is
// run both ways from one row.
struct TDecodeCase {
    const char *name;
    QString input;
    QString expected;
    QStringList listed; // during a conversion
};

TEST(Html2kyvEntities, DecodesOnceAndListsTheUnknown)
{
    // The output of a decode is not read again: "&amp;lt;" gives "&lt;" and stays so. A decimal
    // code above 65535, such as 70000, becomes U+FFFF, while five hexadecimal digits are left in
    // the text and listed. A name that is too long, or an ampersand inside plain text, stays as it
    // is and is not listed.
    const QList<TDecodeCase> cases = {
        {"latin-1 fraction", "one &frac12; mile", u"one \u00BD mile"_qs, {}},
        {"named no-break space", "a&nbsp;b", "a b", {}},
        {"decimal no-break space", "a&#160;b", "a b", {}},
        {"hexadecimal alpha", "&#x3B1;", u"\u03B1"_qs, {}},
        {"beyond 16 bits", "x&#70000;", u"x\uFFFF"_qs, {}},
        {"decoded once", "&amp;lt;", "&lt;", {}},
        {"ampersand in a word", "AT&T rates;", "AT&T rates;", {}},
        {"ampersand between blanks", "bread & butter;", "bread & butter;", {}},
        {"nbsp without semicolon", "a&nbsp b", "a&nbsp b", {}},
        {"names keep their case", "Smith &AMP; Sons", "Smith &AMP; Sons", {"&AMP;"}},
        {"five hexadecimal digits", "&#x1D11E;", "&#x1D11E;", {"&#x1D11E;"}},
        {"apostrophe", "don&apos;t", u"don\u2019t"_qs, {}},
        {"en dash is a hyphen", "1&ndash;3", "1-3", {}},
        {"first of latin-1", "&iexcl;Hola!", u"\u00A1Hola!"_qs, {}},
        {"last of latin-1", "&yuml;", u"\u00FF"_qs, {}},
        {"greek letter", "&Sigma;&sigmaf;", u"\u03A3\u03C2"_qs, {}},
        {"quotes", "&ldquo;Amen&rdquo;", u"\u201CAmen\u201D"_qs, {}},
        {"unknown listed once", "&bogus; and &bogus;", "&bogus; and &bogus;", {"&bogus;"}},
        {"too long a name", "&averyverylong;", "&averyverylong;", {}},
        {"last character is never a start", "end&", "end&", {}},
    };
    for (const TDecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceMetaCharacters(c.input), c.expected);
        QStringList listed;
        {
            // The inner block ends the collector's life before the list is compared, and the next
            // case starts with a list and a collector of its own.
            TUndefinedMetaCodes collector(listed);
            EXPECT_EQ(ReplaceMetaCharacters(c.input), c.expected);
        }
        EXPECT_EQ(listed, c.listed);
    }
}

TEST(Html2kyvEntities, NothingIsListedOutsideAConversion)
{
    QStringList listed;
    {
        TUndefinedMetaCodes collector(listed);
        ReplaceMetaCharacters("&first;");
    }
    // Decoded after the collector is gone: the name must not reach the list, which still holds
    // just "&first;".
    ReplaceMetaCharacters("&second;");
    EXPECT_EQ(listed, QStringList{"&first;"});
}

TEST(Html2kyvEntities, TablesHoldTheirNamesInOrder)
{
    int named = 0, latin = 0;
    const TNamedEntity *pairs = NamedEntities(named);
    const char16_t *const *names = Latin1EntityNames(latin);
    // The counts are asserted before the tables are indexed, since pairs[68] and names[94] are the
    // last entries of 69 and 95. The Latin-1 names run without a gap from code 161, so the entry
    // at index 94 is 161 + 94 = 255.
    ASSERT_EQ(named, 69);
    ASSERT_EQ(latin, 95);
    EXPECT_EQ(QStringView(pairs[0].name), u"&amp;");
    EXPECT_EQ(QStringView(pairs[16].name), u"&oelig;");
    EXPECT_EQ(QStringView(pairs[68].name), u"&piv;");
    EXPECT_EQ(QStringView(names[0]), u"&iexcl;");
    EXPECT_EQ(QStringView(names[94]), u"&yuml;");
    // Every Latin-1 name decodes to its own code.
    for (int i = 0; i < latin; ++i)
        EXPECT_EQ(ReplaceMetaCharacters(QString::fromUtf16(names[i])), QString(QChar(char16_t(161 + i))))
            << QString::fromUtf16(names[i]).toStdString();
}

TEST(Html2kyvEntities, InvisibleSpacingGoesZeroWidthJoinerStays)
{
    // The zero-width space, thin space, hair space and zero-width non-joiner between the letters
    // go; the joiner after the e stays, because it affects how its neighbours are shaped.
    EXPECT_EQ(DeleteUnneededUnicodeCharacters(u"a\u200Bb\u2009c\u200Ad\u200Ce\u200Df"_qs), u"abcde\u200Df"_qs);
}

TEST(Html2kyvTags, LooksUpCommands)
{
    // Case does not matter ("p" and "P" are both 61), and text after an equals sign does not hide
    // the command ("font=x" is 27). An unknown command gives 0, a value callers must not take for
    // a tag: TagName gives an empty string for it.
    const QList<QPair<QString, int>> cases = {
        {"p", 61},      {"P", 61},         {"div1", 18},   {"o:p", 60},   {"v:shape", 89}, {"?xml", 91},
        {"!DOCTYPE", 5}, {"st1:place", 5}, {"abbr", 1},    {"thml.body", 83}, {"blink", 0}, {"font=x", 27},
    };
    for (const auto &[command, state] : cases)
        EXPECT_EQ(TagState(command), state) << command.toStdString();
    EXPECT_EQ(TagName(1), "abbr");
    EXPECT_EQ(TagName(91), "?xml");
    EXPECT_EQ(TagName(0), "");
}

TEST(Html2kyvTags, TakesItemsOffTheLine)
{
    // GetItem returns the next tag or the text up to the next tag and cuts it off the line, so
    // three calls empty this one. Spaced dots in text are joined on the way: "said. . . Let" comes
    // back with a single ellipsis character.
    QString line = R"(<p class="x">And God said. . . Let<b>)";
    EXPECT_EQ(GetItem(line), R"(<p class="x">)");
    EXPECT_EQ(GetItem(line), u"And God said\u2026 Let"_qs);
    EXPECT_EQ(GetItem(line), "<b>");
    EXPECT_EQ(line, "");
    QString open = "<b";
    // A tag with no closing bracket is handed back as it is, and IsTag then refuses it, as it does
    // an empty pair of brackets.
    EXPECT_EQ(GetItem(open), "<b");
    EXPECT_FALSE(IsTag("<b"));
    EXPECT_FALSE(IsTag("<>"));
    EXPECT_TRUE(IsTag("<p>"));
}

TEST(Html2kyvTags, ReadsAttributes)
{
    const QString tag = R"(class="FootNote" title="The Gospel" passage="Jn 3:16" lang=GR)";
    // Class and language values come back in lower case, so they can be compared directly; a title
    // or a passage is text for the reader and keeps its case.
    EXPECT_EQ(ScanForKeyWord(tag, tcClass), "footnote");
    EXPECT_EQ(ScanForKeyWord(tag, tcTitle), "The Gospel");
    EXPECT_EQ(ScanForKeyWord(tag, tcPassage), "Jn 3:16");
    EXPECT_EQ(ScanForKeyWord(tag, tcLang), "gr");
    EXPECT_EQ(ScanForKeyWord(tag, tcId), "");
    // An absent attribute reads as empty, except dictionary, which reads as "1": a ThML document
    // that does not say otherwise is a dictionary.
    EXPECT_EQ(ScanForKeyWord(tag, tcDictionary), "1");
    EXPECT_EQ(ScanForKeyWord("dictionary=No", tcDictionary), "no");
    EXPECT_EQ(GetLanguage(tag), tlGreek);
    EXPECT_EQ(GetLanguage("lang=he"), tlHebrew);
    EXPECT_EQ(GetLanguage("lang=la"), tlLatin);
    EXPECT_EQ(GetLanguage("lang=en"), tlNone);
    EXPECT_EQ(GetModifier("FootNote"), 2);
    EXPECT_EQ(GetModifier("footnotenumber"), 6);
    EXPECT_EQ(GetModifier("chapter"), 0);
}

TEST(Html2kyvTags, FindsFonts)
{
    QStringList errors;
    EXPECT_EQ(GetFont("face=KYVGrk.ttf", tcFace, errors), 1);
    // Of a list of faces the first one decides: "Koine-Bold, serif" is font 3.
    EXPECT_EQ(GetFont(R"(face="Koine-Bold, serif")", tcFace, errors), 3);
    EXPECT_EQ(GetFont("face=SCHOLAR", tcFace, errors), 9);
    EXPECT_EQ(GetFont("face=Arial", tcFace, errors), 0);
    EXPECT_EQ(GetFont("size=3", tcFace, errors), 0);
    // Checked before the unknown face is tried, because the calls share one list. Font 0 alone
    // does not tell a plain face or a missing attribute from an unknown one; just the unknown face
    // adds a message.
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(GetFont("face=Wingdings", tcFace, errors), 0);
    EXPECT_EQ(errors, QStringList{"Unknown Font: wingdings"}) << "a face value is read lower-cased";
    EXPECT_TRUE(IsGreekFont(5) && IsHebrewFont(4) && IsTransliterationFont(8));
    EXPECT_FALSE(IsGreekFont(2) || IsHebrewFont(3) || IsTransliterationFont(1));
}

TEST(Html2kyvTags, FormatSlotsOpenWithTextAndCloseAfterIt)
{
    TFormatSlots formats;
    QString paragraph = "In the ";
    // A request changes nothing in the paragraph yet. The opening code comes from GetFontCodes
    // when the text is about to be added, and it is given once.
    SetState(paragraph, formats, tlNone, false, 0);
    EXPECT_EQ(GetFontCodes(formats, false), "\\\\") << "bold opens before its first text";
    // The slot is told that 9 characters, the length of "beginning", were written under it.
    // Closing depends on this: the format has text inside, so a closing code is due, and it goes
    // before the two trailing blanks.
    formats.count[0] += 9;
    paragraph += "\\\\beginning  ";
    EXPECT_EQ(GetFontCodes(formats, false), "") << "nor twice";
    SetState(paragraph, formats, tlNone, true, 0);
    EXPECT_EQ(paragraph, "In the \\\\beginning\\\\  ") << "closing goes after the last letter";

    // A pair with nothing between emits nothing.
    QString empty = "word";
    // Slot 1 is requested and closed with no text and no GetFontCodes call in between, so neither
    // an opening nor a closing code reaches the paragraph.
    SetState(empty, formats, tlNone, false, 1);
    SetState(empty, formats, tlNone, true, 1);
    EXPECT_EQ(empty, "word");

    // Inside Greek text the formats are not requested at all.
    SetState(empty, formats, tlGreek, false, 0);
    EXPECT_FALSE(formats.requested[0]);
    EXPECT_EQ(GetFontCodes(formats, false), "");

    // A run over a paragraph's end closes there and opens with the next text.
    TFormatSlots run;
    QString first;
    SetState(first, run, tlNone, false, 8);
    SetState(first, run, tlNone, false, 1);
    // Slot 8 was requested before slot 1. The code beginning with the backslash comes first both
    // on opening and on closing, so the closing string is not the opening one mirrored.
    EXPECT_EQ(GetFontCodes(run, false), "\\@{+");
    // Both slots now count as holding text. With true the call closes the run at the paragraph's
    // end but keeps the requests, which is why the next call opens the same formats again.
    run.count[1] = run.count[8] = 2;
    EXPECT_EQ(GetFontCodes(run, true), "\\@+}");
    EXPECT_EQ(GetFontCodes(run, false), "\\@{+");
}

TEST(Html2kyvPrepare, PutsEveryTagOnItsOwnLine)
{
    struct TCase {
        const char *name;
        QStringList input;
        QStringList expected;
    };
    // The zero character is added as a QChar because a string literal turned into a QString would
    // end at it.
    const QChar nul(0);
    // A line break inside text turns into a blank at the start of the next piece (" beginning"),
    // and one inside a tag into a blank within the joined tag. A conditional block goes with all
    // it holds; in the nested case the inner endif must not end the outer block, or the lines
    // after it would be kept.
    const QList<TCase> cases = {
        {"tags and text", {"<p>In the <b>beginning</b></p>"}, {"<p>", "In the ", "<b>", "beginning", "</b>", "</p>"}},
        {"nul, soft hyphen, no-break space",
         {QString("God") + nul + u"cre\u00ADated\u00A0the"_qs},
         {"God created the"}},
        {"a source line break in text", {"<p>In the", "beginning</p>"}, {"<p>", "In the", " beginning", "</p>"}},
        {"a tag over two lines", {"<p", "class=\"x\">Word</p>"}, {"<p class=\"x\">", "Word", "</p>"}},
        {"conditional block",
         {"<p>A</p>", "<![if !supportLists]>", "<span>1.</span>", "<![endif]>", "<p>B</p>"},
         {"<p>", "A", "</p>", "<p>", "B", "</p>"}},
        {"comment form, nested",
         {u"<!\u2014[if gte mso 9]>"_qs, "<xml>", "<![if x]>", "<o:p>", "<![endif]>", u"<![endif]\u2014>"_qs,
          "<p>Kept</p>"},
         {"<p>", "Kept", "</p>"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TStringList lines;
        lines.SetLines(c.input);
        FormatCommands(lines);
        QStringList got = lines.ToQStringList();
        // A source line break between tags leaves a line of one blank, which
        // the interpreter passes over; only the tags and texts matter here.
        got.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Html2kyvPrepare, RecognisesHtmlNotesByTheirFirstLines)
{
    TStringList lines;
    // A blank first line, indentation, upper case and an attribute do not keep the tag from being
    // recognised.
    lines.SetLines({"", "  <P class=x>Text", "more"});
    EXPECT_TRUE(IsHTML(lines));
    // A bare less-than sign, an unknown tag and a closing tag are not enough to make a note HTML.
    lines.SetLines({"a < b", "<blink>", "</p>"});
    EXPECT_FALSE(IsHTML(lines));
    QStringList late(11, "plain text");
    late << "<p>";
    lines.SetLines(late);
    EXPECT_FALSE(IsHTML(lines)) << "a tag first on line 12 does not count";
    // The list has indexes 0 to 11, so -1 and 12 are both outside it. They count as blank, and a
    // caller can ask about the line before the first or after the last.
    EXPECT_TRUE(IsLineBlank(lines, -1));
    EXPECT_TRUE(IsLineBlank(lines, 12));
    EXPECT_FALSE(IsLineBlank(lines, 0));
}

} // namespace
