// The selection as plain text and RTF, and the clipboard service: appends of
// one kind join, a switch of kind starts anew, Hebrew runs are reversed, and a
// failing clipboard asks once.
#include "textwin/tests/KjvBoxFixture.h"

#include "textwin/ui/Clpbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// Lays out small RTF documents and a passage of John 3, selects between two tokens, and compares
// what the box returns as plain text and RTF with what reaches the clipboard. The clipboard
// service keeps its state between tests, so both copy fixtures hold a ClipboardScope that starts
// it before SetUp and resets it after TearDown. The two ClpbrdTest cases call the service
// directly, without a box.
constexpr int John3v14 = 26135;   // absolute verse numbers
constexpr int John3v18 = 26139;

class ClipboardScope
{
public:
    ClipboardScope() { Clpbrd::InitialClpBrd(); }
    ~ClipboardScope()
    {
        // Injected failures go first, so that clearing the clipboard below cannot run into one.
        // The service is then stopped and started again, which leaves it running for tests that
        // hold no scope.
        Clpbrd::InjectFailures({});
        Clpbrd::ClipClr();
        Clpbrd::FinalClpBrd();
        Clpbrd::InitialClpBrd();
    }
};

} // namespace

class RichBoxCopyTest : public RichBoxTest
{
protected:
    // Selects from the token showing First to the one showing Last.
    void Select(const QString &first, const QString &last)
    {
        // The search for the last word starts at the first one, so with "first words" and "second
        // words" a selection from "second" takes the second "words". qMax keeps the start index at
        // 0 when the first word was not found and a is -1.
        const int a = Find(first), b = Find(last, qMax(0, a));
        ASSERT_GE(a, 0) << first.toStdString();
        ASSERT_GE(b, 0) << last.toStdString();
        box->SimulateTextSelectionFromTokenToToken(a, b);
    }
    ClipboardScope clipboard;
};

TEST_F(RichBoxCopyTest, RtfOfASelection)
{
    Show({"\\b1 bold\\b0  {brace} #link plain\\par ", "\\par ", "\\par ", "after three\\par "});
    Select("bold", "plain");
    const QString rtf = box->GetSelTextRTF();
    // The font size is in half points: the header's 12 points come out as \fs24.
    EXPECT_TRUE(rtf.startsWith("\\f1 \\b1 \\fs24 bold")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\{brace\\}")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains(u'#')) << "dropped from the RTF";
    EXPECT_TRUE(box->GetSelText().contains("#link")) << "kept in the plain text";

    Select("plain", "after");
    // Three paragraph ends lie between the words: that of "plain" and those of the two empty
    // paragraphs. The one behind "after three" is past the selection.
    EXPECT_EQ(box->GetSelTextRTF().count("\\par "), 3) << box->GetSelTextRTF().toStdString();
    EXPECT_EQ(box->GetSelText().count("\r\n"), 3);
}

TEST_F(RichBoxCopyTest, GreenTextIsBoldOrColouredAsPrintInColourSays)
{
    box->HookRichBoxCreate("test", wcPassageWindow);
    QString header = TestHeader();
    // Show cannot be used here, as the header needs a third colour for \cf3. If the searched text
    // no longer matches TestHeader, the replacement silently does nothing.
    header.replace("\\red255\\green0\\blue0;}", "\\red255\\green0\\blue0;\\red0\\green128\\blue0;}");
    box->SetLines({header, "plain \\cf3 green\\cf1  again\\par ", "}"});
    box->SetScrollBarSmallChange(1);
    box->HookRichBoxShow("test");
    Select("plain", "again");
    for (bool colour : {false, true}) {
        // The selection is made once and the RTF fetched twice, so the option must take effect
        // when the RTF is built, not when the text is selected.
        KyvTypes::Opt.PrintInColour = colour;
        const QString rtf = box->GetSelTextRTF();
        EXPECT_TRUE(rtf.contains(colour ? "\\cf18 green" : "\\b1 green")) << rtf.toStdString();
        EXPECT_TRUE(rtf.contains(colour ? "\\cf17 " : "\\b0 ")) << rtf.toStdString();
    }
    KyvTypes::Opt.PrintInColour = false;
}

TEST_F(RichBoxCopyTest, AppendsOfOneKindJoinAndASwitchStartsAnew)
{
    Show({"first words\\par ", "second words\\par "});
    Select("first", "words");
    box->CopyToClipboardRTF(false, false);
    Select("second", "words");
    box->CopyToClipboardRTF(false, true);
    const QString rtf = Clpbrd::AccumulatedRTF();
    // The second document loses its opening brace and the first its closing one, which leaves one
    // pair of braces around both.
    EXPECT_EQ(rtf.count("{\\rtf"), 1) << "one document";
    // The second document joins the first after an empty paragraph.
    EXPECT_TRUE(rtf.contains("words\\par \\par \\rtf")) << rtf.toStdString();
    EXPECT_TRUE(rtf.endsWith("words}")) << rtf.toStdString();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat("text/rtf"));
    EXPECT_TRUE(mime->hasFormat("application/rtf"));
    EXPECT_EQ(QString::fromLatin1(mime->data("text/rtf")), rtf);
    EXPECT_TRUE(mime->text().contains("first words")) << mime->text().toStdString();
    EXPECT_TRUE(mime->text().contains("second words"));

    // A plain append starts anew, then plain appends join with an empty line.
    box->CopyToClipboard(true);
    EXPECT_EQ(Clpbrd::ClipGetText(), QStringLiteral("second words"));
    EXPECT_TRUE(Clpbrd::AccumulatedRTF().isEmpty());
    Select("first", "words");
    box->CopyToClipboard(true);
    EXPECT_EQ(Clpbrd::ClipGetText(), QStringLiteral("second words\r\n\r\nfirst words"));
}

TEST_F(RichBoxCopyTest, AFailingClipboardAnsweredNoStopsTheService)
{
    Platform::TScopedScriptedDialogs dialogs({Platform::dbNo});
    Clpbrd::InjectFailures({"AsText.Write"});
    Clpbrd::ClipPutText("one", false);
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Caption, QStringLiteral("ClpBrd"));
    EXPECT_TRUE(dialogs->Shown()[0].Text.startsWith("ClipBoard.AsText.Write (ClipAppend)-Clipboard System Error"));
    EXPECT_FALSE(Clpbrd::IsEnabled());
    // With the failure lifted a write could succeed again; that "two" is still not readable shows
    // the service stays off after the answer No.
    Clpbrd::InjectFailures({});
    Clpbrd::ClipPutText("two", false);
    Clpbrd::ClipPutRTF("{\\rtf1 x}", false);
    EXPECT_EQ(dialogs->Shown().size(), 1) << "nothing more is asked";
    EXPECT_TRUE(Clpbrd::ClipGetText().isEmpty());
}

TEST(ClpbrdTest, HebrewRunsAreReversedInPlace)
{
    const QString a = QStringLiteral("\u05D0\u05D1"), b = QStringLiteral("\u05D2\u05D3");
    const auto reversed = [](QString s) {
        std::reverse(s.begin(), s.end());
        return s;
    };
    struct TCase {
        QString In, Out;
    };
    // With a = alef bet and b = gimel dalet, the blank case gives dalet gimel, blank, bet alef:
    // the words change places too. The comma case gives bet alef, comma, dalet gimel: each word is
    // reversed where it stands.
    const std::vector<TCase> cases = {
        {a + " " + b, reversed(a + " " + b)},                             // two words and a blank: one run
        {a + ":" + b, reversed(a + ":" + b)},                             // a colon stays inside
        {"see " + a + " " + b + " here", "see " + reversed(a + " " + b) + " here"},   // Latin keeps its order
        {"Latin only", "Latin only"},
        {a + ", " + b, reversed(a) + ", " + reversed(b)},                 // a comma ends a run
    };
    for (const TCase &c : cases)
        EXPECT_EQ(Clpbrd::FormatHebrewForClipBoard(c.In), c.Out) << c.In.toStdString();
}

TEST(ClpbrdTest, MemoryBlocksAreRegistered)
{
    void *p = Clpbrd::AllocateMemory(100, "test");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Clpbrd::MemoryBlockSize(p), 100);
    int other = 0;
    EXPECT_EQ(Clpbrd::MemoryBlockSize(&other), 0);
    Clpbrd::FreeMemory(p, "test");
    EXPECT_EQ(p, nullptr);
}

class KjvCopyTest : public KjvBoxTest
{
protected:
    ClipboardScope clipboard;
};

TEST_F(KjvCopyTest, SelectionsOnJohnThreeFourteenToEighteen)
{
    box->resize(520, 600);
    ShowVerses(John3v14, John3v18);
    // Across a soft wrap: one line with one blank.
    const int line1 = box->LineControl()[1].TokenControlPtr;
    ASSERT_EQ(box->TokenText(line1 - 1), QStringLiteral(" ")) << "the line breaks at a blank";
    // Three tokens: the last word of row 0, the blank the line broke at, and the first word of row
    // 1.
    box->SimulateTextSelectionFromTokenToToken(line1 - 2, line1);
    const QString wrap = box->GetSelText();
    EXPECT_EQ(wrap, box->TokenText(line1 - 2) + " " + box->TokenText(line1));
    // Across two verses: the paragraph breaks as CR LF and as "\par ".
    const int fifteen = Find("15");
    // Three tokens to either side of the verse number reach back into verse 14, so the selection
    // crosses one paragraph end.
    box->SimulateTextSelectionFromTokenToToken(fifteen - 3, fifteen + 3);
    const QString text = box->GetSelText();
    const QString rtf = box->GetSelTextRTF();
    ASSERT_GE(text.count("\r\n"), 1) << text.toStdString();
    EXPECT_EQ(rtf.count("\\par "), 1) << rtf.toStdString();
    EXPECT_FALSE(text.endsWith("\r\n")) << "a selection ends at its last token";
    EXPECT_TRUE(rtf.startsWith("\\f")) << "the first token carries its font";
    EXPECT_TRUE(rtf.contains("\\fs")) << rtf.toStdString();
}
