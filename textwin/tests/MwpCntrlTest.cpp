// The document builder: header, paragraphs, limits and the hand-over to a box.
#include "textwin/tests/RichBoxFixture.h"

#include "textwin/MwpCntrl.h"
#include "textwin/ui/MwpCntrlBox.h"

#include <QDir>

namespace MwpCntrlTestUnit {

using namespace MwpCntrl;

namespace {

// Builds rich text documents paragraph by paragraph and checks the text at each stage until a box
// shows it. MWPBox_FormInit leaves a header line and a closing trailer in MemoLines, paragraphs
// are inserted between them, and MWPBox_FormEnd hands the whole to the box. The header tests call
// BuildRTFHeaderText directly and pass Entry for the font entries, so the expected text does not
// depend on the installed fonts. Options and services are shared state that some tests set before
// they build.
QString Entry(const QString &name) { return "\\fnil\\fprq2 " + name; }

class MwpCntrlTest : public RichBoxTest
{
protected:
    void SetUp() override
    {
        RichBoxTest::SetUp();
        InitializationMwpControl();
    }
};

} // namespace

TEST_F(MwpCntrlTest, LoadLimitsByWindowKindAndGrowth)
{
    EXPECT_EQ(InitialLoadLimit(wcSearchWindow), 2097152);
    EXPECT_EQ(InitialLoadLimit(wcXrefsWindow), 262144);
    EXPECT_EQ(InitialLoadLimit(wcPassageWindow), 65536);
    TMwpCntrl cntrl;
    MWPBox_FormInit(box, cntrl, false, 0, {}, VSN, 0, wcPassageWindow, false);
    EXPECT_EQ(cntrl.MemoLoadLimit, 65536);
    // The threshold starts at a quarter of the load limit: 65536 / 4 = 16384.
    EXPECT_EQ(cntrl.MemoThreshHold, 16384);
    QString big(20000, u'x');
    MWPBox_ParaInsert(cntrl, cntrl.MemoMaxParaNo, big);
    // The 20000 characters count four times: 20000 * 4 = 80000, which is above 65536, so the limit
    // grows and the threshold rises to the same figure.
    EXPECT_EQ(cntrl.MemoLoadLimit, 80000);
    EXPECT_EQ(cntrl.MemoThreshHold, 80000);
    EXPECT_EQ(cntrl.MemoLines.last(), "}");
    // MemoMaxParaNo is the index of the trailer: header 0, paragraph 1, trailer 2. Inserting at
    // that index therefore puts a paragraph last in the text yet keeps the closing brace behind
    // it.
    EXPECT_EQ(cntrl.MemoMaxParaNo, 2);
}

TEST_F(MwpCntrlTest, HeaderListsTheFontsInOrder)
{
    TextWin::Services().ModuleFontName.Set([](int version) { return "Version" + QString::number(version); });
    // Ids of 20 + version let the font numbers be traced: the further versions 1 and 2 become f21
    // and f22, while the main version 5 takes the fixed number f10 and not f25.
    TextWin::Services().ModuleFontId.Set([](int version) { return 20 + version; });
    const QString header =
        BuildRTFHeaderText(true, "Display", "Fixed", 12, {}, 5, {1, 2}, wcPassageWindow, Entry);
    const QStringList lines = header.split("\r\n");
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], "{\\rtf\\ansi");
    EXPECT_TRUE(lines[1].startsWith("{\\colortbl;\\red0\\green0\\blue0;\\red128\\green0\\blue0;"));
    EXPECT_TRUE(lines[1].endsWith("\\red255\\green255\\blue255;\\red0\\green0\\blue0;\\red0\\green128\\blue0;}"));
    // The empty entry after colortbl is colour 0, so the 18 listed colours are numbers 1 to 18.
    // The last three are 16 white, 17 black and 18 green, which makes the cf17 of the text line
    // below black.
    EXPECT_EQ(lines[1].count("\\red"), 18);
    EXPECT_EQ(lines[2], "{\\fonttbl");
    EXPECT_EQ(lines[3], "{\\f1\\fnil\\fprq2 Display;}");
    EXPECT_EQ(lines[4], "{\\f2\\fnil\\fprq2 DejaVu Sans;}");
    EXPECT_EQ(lines[5], "{\\f3\\fnil\\fprq2 DejaVu Sans;}");
    EXPECT_EQ(lines[6], "{\\f4\\fnil\\fprq2 Fixed;}");
    EXPECT_EQ(lines[7], "{\\f10\\fnil\\fprq2 Version5;}");
    EXPECT_EQ(lines[8], "{\\f21\\fnil\\fprq2 Version1;}");
    // f10 is the main version's font; the further versions follow in the order given.
    EXPECT_EQ(lines[9], "{\\f22\\fnil\\fprq2 Version2;}}");
    EXPECT_EQ(lines[10], "\\pard\\plain\\f1\\fs24\\cf17 ");
    // The last font entry also closes the font table, hence its second brace.
    EXPECT_EQ(lines[11], "");
    // RTF counts font sizes in half points, so size 12 is written as fs24.
    EXPECT_EQ(lines[12], "\\b0 ");
}

TEST_F(MwpCntrlTest, LineSpacingAndBoldWords)
{
    // With the first argument false the colour and font tables are left out and only the words for
    // style and spacing remain.
    EXPECT_EQ(BuildRTFHeaderText(false, "F", "X", 12, {fsBold}, 0, {}, wcPassageWindow, Entry), "\\b1 ");
    KyvTypes::Opt.LineSpacing = 80;
    // RTF takes 240 as single spacing when slmult1 is set: 240 * 80 / 100 = 192.
    EXPECT_EQ(BuildRTFHeaderText(false, "F", "X", 12, {}, 0, {}, wcPassageWindow, Entry), "\\b0 \\sl192 \\slmult1 ");
    KyvTypes::Opt.LineSpacing = 100;
    // At 100 per cent the spacing is plain single, so no spacing words are written at all.
    EXPECT_FALSE(BuildRTFHeaderText(true, "F", "X", 12, {}, 0, {}, wcPassageWindow, Entry).contains("\\sl"));
}

TEST_F(MwpCntrlTest, SystemFaceNamesBecomeTheDisplayFont)
{
    TextWin::Services().ModuleFontName.Set([](int) { return QString("Segoe UI"); });
    const QString header = BuildRTFHeaderText(true, "DejaVu Serif", "Tahoma", 12, {}, 0, {}, wcPassageWindow, Entry);
    EXPECT_FALSE(header.contains("Segoe UI"));
    EXPECT_FALSE(header.contains("Tahoma"));
    // Both ways in are covered: f4 comes from the fixed font argument "Tahoma", f10 from the
    // module's "Segoe UI". Each ends up with the display font's name.
    EXPECT_TRUE(header.contains("{\\f4\\fnil\\fprq2 DejaVu Serif;}"));
    EXPECT_TRUE(header.contains("{\\f10\\fnil\\fprq2 DejaVu Serif;}"));
}

TEST_F(MwpCntrlTest, DeletingTheHeaderIsARangeError)
{
    TMwpCntrl cntrl;
    MWPBox_FormInit(box, cntrl, false, 0, {}, VSN, 0, wcPassageWindow, false);
    MWPBox_ParaDelete(cntrl, 0);
    EXPECT_EQ(TextWin::Services().Reported, QStringList{"MWPCntrl: Delete Range Error: 1 0"});
    // The refused delete changes nothing: header and trailer are both still there.
    EXPECT_EQ(cntrl.MemoLines.size(), 2);
    QString text = "verse\\par ";
    MWPBox_ParaInsert(cntrl, cntrl.MemoMaxParaNo, text);
    MWPBox_ParaDelete(cntrl, 1);
    EXPECT_EQ(cntrl.MemoLines.size(), 2);
    // Inserting and deleting leave this flag false; it is true after MWPBox_FormEnd in the
    // hand-over test.
    EXPECT_FALSE(cntrl.MemoUpdtFlg);
}

TEST_F(MwpCntrlTest, SmallHelpers)
{
    EXPECT_EQ(MWPBox_Colour(RGBColour(1, 2, 3)), "\\red1\\green2\\blue3;");
    EXPECT_EQ(MWPBox_BuildRTFTrailer(), "}");
    // The braces move inside the doubled backslashes: an opening brace goes behind the pair that
    // follows it, a closing brace in front of the pair before it.
    EXPECT_EQ(FormatFootNoteBolding("a{\\\\b\\\\}c"), "a\\\\{b}\\\\c");
    EXPECT_EQ(MWPBox_MGetFontRTFHeader(nullptr, "DejaVu Sans"), "\\fswiss\\fprq2 DejaVu Sans");
    EXPECT_EQ(MWPBox_MGetFontRTFHeader(nullptr, "DejaVu Sans Mono"), "\\fmodern\\fprq2 DejaVu Sans Mono");
    EXPECT_EQ(MWPBox_MGetFontRTFHeader(nullptr, "DejaVu Serif"), "\\froman\\fprq2 DejaVu Serif");
    EXPECT_TRUE(MWPBox_MGetFontRTFHeader(nullptr, "TimeITEE").startsWith("\\fnil\\fprq"));
    EXPECT_TRUE(MWPBox_MGetFontRTFHeader(nullptr, "TimeITEE").endsWith(" TimelTEE"));
}

TEST_F(MwpCntrlTest, UnreadableFontIsReportedOnce)
{
    // A damaged module's font record: a name no face can carry.
    const QString broken = QString("Bro") + QChar(1) + "ken";
    // An unreadable font yields just a space and its name, without family or pitch words. The
    // second call returns the same, but the counts below stay at one report each.
    EXPECT_EQ(MWPBox_MGetFontRTFHeader(nullptr, broken), " " + broken);
    EXPECT_EQ(MWPBox_MGetFontRTFHeader(nullptr, broken), " " + broken);
    EXPECT_EQ(IncorrectlyInstalledFonts(), QStringList{broken});
    EXPECT_EQ(TextWin::Services().Reported.count("Windows GetTextMetrics function failed for Fontname: \"" + broken + ".\""), 1);
    EXPECT_EQ(TextWin::Services().Reported.count("WarningNewFontsAddedToSystem " +
                                                 QDir(TextWin::Services().DataFolder).filePath(broken)), 1);
    // A face the system lacks is stood in for by a near one and stays readable.
    EXPECT_TRUE(MWPBox_MGetFontRTFHeader(nullptr, "No Such Face").endsWith("\\fprq2 No Such Face"));
    EXPECT_EQ(IncorrectlyInstalledFonts().size(), 1);
}

TEST_F(MwpCntrlTest, DocumentIsHandedToTheBoxAndShown)
{
    TMwpCntrl cntrl;
    MWPBox_FormInit(box, cntrl, false, 0, {}, VSN, 0, wcPassageWindow, false);
    // The program's escape holds a decimal number: 233 is 0xE9, the e with an acute accent. One of
    // the two spaces after it ends the escape and the other belongs to the text.
    for (const char *verse : {"\\li360\\fi-360 first caf\\u000233  verse\\par ", "\\li360\\fi-360 second verse\\par "}) {
        QString text = QString::fromLatin1(verse);
        MWPBox_ParaInsert(cntrl, cntrl.MemoMaxParaNo, text);
    }
    // In "first café verse" the word starts at position 6, so 8 lies between its "a" and "f" and
    // the caret is moved back to 6.
    cntrl.MemoSelStart = 8;   // inside "café"
    MWPBox_FormEnd(box, cntrl, wcPassageWindow, 1, 1, 31102);
    EXPECT_TRUE(cntrl.MemoUpdtFlg);
    // Header, two verses and trailer make four source lines, of which only the verses show as
    // text.
    EXPECT_EQ(box->Lines().size(), 4);
    EXPECT_EQ(box->LinesInRichBox(), 2);
    EXPECT_EQ(box->GetColour(), KyvTypes::Opt.BackColor[wcPassageWindow]);
    EXPECT_EQ(box->GetSelStart(), 6) << "the caret stands at the start of the token";
    EXPECT_EQ(box->FontNameTable().value(1), KyvTypes::Opt.FontName);
    // The program's escapes were decoded before the box saw the document.
    EXPECT_TRUE(box->Lines()[1].contains(QString("caf") + QChar(0xE9)));
    // A fully loaded passage gets no extreme bar.
    EXPECT_FALSE(box->IsScrollBarExtreme());
    // Nothing changed since: a second end only re-applies the limits.
    MWPBox_FormEnd(box, cntrl, wcPassageWindow, 1, 1, 31102);
    EXPECT_EQ(box->LinesInRichBox(), 2);
}

TEST_F(MwpCntrlTest, RightToLeftDocument)
{
    TMwpCntrl cntrl;
    MWPBox_FormInit(box, cntrl, false, 0, {}, VSN, 0, wcPassageWindow, true);
    // The direction is already set by MWPBox_FormInit, before any document has been handed over.
    EXPECT_TRUE(box->IsRightToLeft());
    MWPBox_ControlInit(box);
    EXPECT_TRUE(box->Lines().isEmpty());
    // An emptied box answers 0, not an error value.
    EXPECT_EQ(MWPBox_GetFirstVisibleLine(box), 0);
}

} // namespace MwpCntrlTestUnit
