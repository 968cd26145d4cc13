// The HTML/XML converter as a tool: a source file in, its ".Txt" beside it,
// the user's substitution lists, and what the tool reports.
#include "builders/Html2kyv.h"
#include "builders/Html2kyvProcess.h"
#include "builders/tests/BuilderTestSupport.h"
#include "core/KyvTypes.h"
#include "core/StrngLstFiles.h"
#include "engine/DLLNotes.h"
#include "notes/AutoFmtHooks.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

// Runs the converter on small sources in a scratch folder and checks what it returns, logs and
// leaves on disk. Most tests write a source, set the runner's fields through convert() and read
// the results back by name. Others hand lines held in memory to the conversion routine, or to one
// of its steps, with the folder that holds the substitution lists. The editor margin and the log
// hook belong to the whole process, so the test that changes them must put them back before it
// ends.
class Html2kyvConvert : public BuilderTest {
protected:
    QString path(const QString &name) const { return scratch->folder + u'/' + name; }
    bool write(const QString &name, const QByteArray &bytes) const { return KyvTest::WriteAll(path(name), bytes); }
    // Both fields are set on each call, so a control Bible named in one run does not carry over
    // into the next. The result is the tool's own, and runner().Destination can be read
    // afterwards.
    bool convert(const QString &name, const QString &control = QString())
    {
        runner().Source = path(name);
        runner().Control = control;
        return Html2kyv::ConvertHtml2Kyv();
    }
    QStringList log() const { return scratch->logLines(); }
    static QString text(const TStringList &lines) { return lines.ToQStringList().join(u'\n'); }
};

// Two div1 headings should give two notes. The bold tag is broken over two source lines, so tags
// have to be matched across line ends, and &#59; decodes to a semicolon in the middle of a
// sentence.
const QByteArray kSowerSermon = "<html>\r\n<body>\r\n<div1 title=\"The Sower\">\r\n"
                           "<p>Behold, a sower went forth to sow&#59; and when he sowed, some seeds fell by the "
                           "way side.</p>\r\n"
                           "<div1 title=\"The Good Ground\">\r\n<p>But other fell into <b\r\nclass=x>good</b> "
                           "ground&hellip;</p>\r\n</body>\r\n</html>\r\n";

TEST(Html2kyvOutput, IsTheSourcesFolderAndNameWithTxt)
{
    // Only the last suffix is replaced, so Sermons.2024.xml keeps its .2024, and a name without a
    // suffix has .Txt added.
    const struct {
        QString source, output;
    } cases[] = {
        {"/data/Notes.htm", "/data/Notes.Txt"},
        {"/data/Sermons.2024.xml", "/data/Sermons.2024.Txt"},
        {"/data/Readme", "/data/Readme.Txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Html2kyv::OutputFileName(c.source), c.output) << c.source.toStdString();
}

TEST_F(Html2kyvConvert, WritesTheNotesBesideTheSourceAndEndsItsLogFinished)
{
    ASSERT_TRUE(write("Sower.htm", kSowerSermon));
    EXPECT_TRUE(convert("Sower.htm")) << log().join("\n").toStdString();
    EXPECT_EQ(runner().Destination, path("Sower.Txt"));
    ASSERT_FALSE(log().isEmpty());
    EXPECT_EQ(log().first(), "Convert Html/Xml to Kyv - Starting");
    EXPECT_EQ(log().last(), "Convert Html/Xml to Kyv Finished");

    TStringList exp, note;
    ASSERT_TRUE(StrngLst::LoadFromFileExtended(exp, path("Sower.Txt")));
    int position = 0;
    // Note 0 is the index. Both reads share position and ask for rising numbers, 0 and then 2,
    // passing over note 1.
    ASSERT_TRUE(DLLNotes::NoteTextReadFromEXP(exp, note, "0 ", position));
    EXPECT_EQ(note.ToQStringList(), (QStringList{"$Index", "00001 1. The Sower", "00002 2. The Good Ground"}));
    ASSERT_TRUE(DLLNotes::NoteTextReadFromEXP(exp, note, "2 ", position));
    // Unescaped, the text looked for is the word good with two backslashes on either side, the
    // code for bold. The line end inside the source tag must leave no trace in it.
    EXPECT_TRUE(note.Text().contains("into \\\\good\\\\ ground")) << note.Text().toStdString();
    EXPECT_TRUE(QFile::exists(path("Letters.Lst")));

    // A second run over the same source gives the same bytes.
    const QByteArray first = KyvTest::ReadAll(path("Sower.Txt"));
    // The folder now also holds Sower.Txt and Letters.Lst from the first run. Equal bytes show
    // that the old output is replaced, not added to, and that neither file affects the result.
    EXPECT_TRUE(convert("Sower.htm"));
    EXPECT_EQ(KyvTest::ReadAll(path("Sower.Txt")), first);
}

TEST_F(Html2kyvConvert, ReportsEachUnknownTagAndEntityOnceAndStillWrites)
{
    ASSERT_TRUE(write("Odd.htm", "<p>one &bogus; two &bogus;</p>\r\n<blink>three</blink>\r\n<blink>four</blink>\r\n"));
    // False here means that something was reported, not that the run stopped: the log still ends
    // with Finished and the notes are on disk.
    EXPECT_FALSE(convert("Odd.htm"));
    EXPECT_EQ(log().count("Undefined MetaCode - &bogus;"), 1) << log().join("\n").toStdString();
    EXPECT_EQ(log().count("Undefined Command - blink"), 1);
    EXPECT_EQ(log().last(), "Convert Html/Xml to Kyv Finished");
    EXPECT_TRUE(QFile::exists(path("Odd.Txt")));
}

TEST_F(Html2kyvConvert, AnUnknownControlBibleFailsTheRunButWrites)
{
    ASSERT_TRUE(write("Sower.htm", kSowerSermon));
    EXPECT_FALSE(convert("Sower.htm", "Nosuchbible"));
    EXPECT_TRUE(log().contains("Associated Bible Version does not exist <Nosuchbible>"))
        << log().join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(path("Sower.Txt")));
}

TEST_F(Html2kyvConvert, AMissingSourceWritesNothing)
{
    EXPECT_FALSE(convert("Absent.htm"));
    EXPECT_TRUE(log().contains("Unable to open file " + path("Absent.htm"))) << log().join("\n").toStdString();
    EXPECT_FALSE(QFile::exists(path("Absent.Txt")));
}

TEST_F(Html2kyvConvert, ASourceNamedLikeItsOutputIsRefused)
{
    // The output of Book.txt would be Book.Txt, which is the same file where the file system
    // ignores case. All three spellings must be refused, whatever the platform. Each file is
    // removed at the end of its turn so that the next name starts from a clean folder.
    for (const QString name : {"Book.txt", "BOOK.TXT", "Book.Txt"}) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray original = "<p>In the beginning was the Word</p>\r\n";
        ASSERT_TRUE(write(name, original));
        EXPECT_FALSE(convert(name));
        EXPECT_TRUE(log().last().contains(path(name))) << log().last().toStdString();
        // The refusal has to come before anything is written, or the user's only copy of the
        // source would be overwritten by its own conversion.
        EXPECT_EQ(KyvTest::ReadAll(path(name)), original);
        QFile::remove(path(name));
    }
    // Through a link to the folder, too.
    ASSERT_TRUE(write("Book.txt", "<p>x</p>\r\n"));
    ASSERT_TRUE(QFile::link(scratch->folder, path("Linked")));
    runner().Source = path("Linked/Book.txt");
    EXPECT_FALSE(Html2kyv::ConvertHtml2Kyv());
    EXPECT_EQ(KyvTest::ReadAll(path("Book.txt")), "<p>x</p>\r\n");
}

TEST_F(Html2kyvConvert, ABadlyEncodedSourceGivesACorrectedCopyToCheck)
{
    // The line mixes two encodings: a lone E9 byte, which is Latin-1 for e acute and not valid
    // UTF-8 before a space, and C3 A8, which is good UTF-8 for e grave. A hex escape takes in all
    // the hex digits that follow it, so a letter from a to f directly after one would change the
    // byte.
    ASSERT_TRUE(write("Cafe.htm", "<p>caf\xE9 au lait and cr\xC3\xA8me</p>\r\n"));
    convert("Cafe.htm");
    const QString copy = path("Cafe.htm.UNC");
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(log().contains("***Check carefully***! Corrected file saved as " + copy))
        << log().join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(path("Cafe.Txt")));
    const QByteArray written = KyvTest::ReadAll(path("Cafe.Txt"));
    // The lone E9 has become C3 A9 while the good pair C3 A8 is unchanged, so the correction works
    // byte by byte and does not encode the whole line twice.
    EXPECT_TRUE(written.contains("caf\xC3\xA9 au lait and cr\xC3\xA8me")) << written.toStdString();

    // Good UTF-8 without a byte-order mark needs no copy.
    ASSERT_TRUE(write("Creme.htm", "<p>cr\xC3\xA8me</p>\r\n"));
    convert("Creme.htm");
    EXPECT_FALSE(QFile::exists(path("Creme.htm.UNC")));
}

TEST_F(Html2kyvConvert, TheLineWidthIsNinetyDuringAConversionAndRestoredAfterEvenOnAFault)
{
    const int32_t saved = KyvTypes::Opt.EditorRightMargin;
    // A value other than 90 is needed here, or the test could not tell a restored margin from one
    // left at the conversion's width.
    KyvTypes::Opt.EditorRightMargin = 72;
    QList<int32_t> seen;
    // The hook runs whenever the conversion logs a line, which lets the test sample the margin in
    // the middle of a run. It holds a reference to seen, so it must be replaced before seen goes
    // out of scope.
    AutoFmt::AutoFmtHooks.StatusLog.Set([&](const QString &) { seen << KyvTypes::Opt.EditorRightMargin; });
    TStringList lines;
    lines.SetText("<p>Grace be unto you</p>");
    QStringList errors;
    EXPECT_TRUE(Html2kyv::ConvertHtml2KyvRoutine(lines, errors));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), 90);
    EXPECT_EQ(KyvTypes::Opt.EditorRightMargin, 72);

    // The first status line now throws, which ends the conversion partway. The margin can be 72
    // again afterwards only if it is restored while the exception unwinds.
    AutoFmt::AutoFmtHooks.StatusLog.Set([](const QString &) { throw std::runtime_error("step failed"); });
    lines.SetText("<p>Grace be unto you</p>");
    EXPECT_THROW(Html2kyv::ConvertHtml2KyvRoutine(lines, errors), std::runtime_error);
    EXPECT_EQ(KyvTypes::Opt.EditorRightMargin, 72);
    // Without this the throwing hook would stay in place for later tests in the same process and
    // break the first one that logs.
    AutoFmt::AutoFmtHooks.StatusLog.Reset();
    KyvTypes::Opt.EditorRightMargin = saved;
}

TEST_F(Html2kyvConvert, ReplaceListSubstitutesInListOrder)
{
    // Each line holds a search text and its replacement, quoted where they contain blanks. A
    // missing replacement deletes the text, as with (sic), and an empty search text is skipped.
    // Each entry works on the result of those before it, so fourth becomes 4th and then FOURTH.
    ASSERT_TRUE(write("Replace.Lst", "\"Mr. \" \"Mister \"\r\ncolour color\r\n\"(sic) \"\r\n\"\" ignored\r\n"
                                     "fourth 4th\r\n4th FOURTH\r\n"));
    TStringList lines;
    lines.SetText("Mr. Smith's colour (sic) was fourth\r\nno change here\r\n\"\" ignored stays");
    EXPECT_TRUE(Html2kyv::ReplaceStrings(lines, scratch->folder));
    EXPECT_EQ(text(lines), "Mister Smith's color was FOURTH\nno change here\n\"\" ignored stays");

    TStringList untouched;
    untouched.SetText("Mr. Smith");
    // The folder Empty is never created; a missing list gives false and leaves the lines as they
    // were.
    EXPECT_FALSE(Html2kyv::ReplaceStrings(untouched, path("Empty")));
    EXPECT_EQ(text(untouched), "Mr. Smith");
}

TEST_F(Html2kyvConvert, XmlMappingReplacesStartAndEndLinesAndCountsThem)
{
    // The four fields are the start and end to look for, then the start and end to write. The
    // search texts have no closing bracket, so <verse also finds a tag with attributes, such as
    // <verse n="1">.
    ASSERT_TRUE(write("XML2HTML.Txt", "<verse </verse <p> </p>\r\n<title </title \"<h2>\" \"</h2>\"\r\n"));
    TStringList lines;
    lines.SetText("<title level=\"1\">\nThe Sower\n</title>\n<verse n=\"1\">\nBehold\n</verse>\n"
                  "<verse n=\"2\">\nunended");
    EXPECT_TRUE(Html2kyv::ReplaceXMLCodesWithHTMLCodes(lines, scratch->folder));
    // A pair is replaced only when its end is found. The second verse has none, so its start line
    // stays as it was. It is reported as line6, counting from zero, and is left out of the total
    // of 2.
    EXPECT_EQ(text(lines), "<h2>\nThe Sower\n</h2>\n<p>\nBehold\n</p>\n<verse n=\"2\">\nunended");
    const QStringList shown = log();
    const QStringList expected = {"XML to HTML file loaded: <" + path("XML2HTML.Txt") + ">",
                                  "   *** Missing ending code for <verse at line6",
                                  "   Replacement count for \"<verse\" 1", "   Replacement count for \"<title\" 1",
                                  "   Total replaces 2"};
    for (const QString &line : expected)
        EXPECT_TRUE(shown.contains(line)) << line.toStdString() << "\n" << shown.join("\n").toStdString();

    // Missing lists are passed over without a word.
    const int before = log().size();
    EXPECT_FALSE(Html2kyv::ReplaceXMLCodesWithHTMLCodes(lines, path("Empty")));
    EXPECT_EQ(log().size(), before);
}

TEST_F(Html2kyvConvert, TheReplaceListRunsAgainOnlyAfterAnXmlReplacement)
{
    // The replacement contains its own search text, so the number of Amens shows how often the
    // list was run: one pass turns 1 into 2, a second turns 2 into 4.
    ASSERT_TRUE(write("Replace.Lst", "Amen \"Amen Amen\"\r\n"));
    const auto run = [&](const QString &document) {
        TStringList lines;
        lines.SetText(document);
        QStringList errors;
        Html2kyv::ConvertHtml2KyvRoutine(lines, errors, TNotePtrNone, scratch->folder);
        return lines.ToQStringList().join(u' ').count("Amen");
    };
    EXPECT_EQ(run("<p>Amen</p>"), 2);
    ASSERT_TRUE(write("XML2HTML.Txt", "<ending </ending <p> </p>\r\n"));
    EXPECT_EQ(run("<ending>Amen</ending>"), 4);
    // The mapping file is still there, but nothing in this document matches it, so the second pass
    // does not happen. What counts is a replacement made, not a list found.
    EXPECT_EQ(run("<p>Amen</p>"), 2);
}

} // namespace

namespace {

TEST(Html2kyvFixFormatStyles, KeepsLineBreaksInPoetryAndDropsBlanksAroundFlowControl)
{
    // Character 0x7F stands for a line break inside a line. Between an opening \- or \= and the
    // closing \+ it splits the line in two; elsewhere it is dropped and the two parts are joined,
    // as in Beforejoined.
    const QString del(QChar(0x7F));
    const struct {
        const char *name;
        QStringList input;
        QStringList expected;
    } cases[] = {
        {"breaks kept inside poetry only",
         {" Before" + del + "joined", "\\-", " The Lord is my shepherd;" + del + " I shall not want.", "\\+",
          " After" + del + "joined"},
         {" Beforejoined", "\\-", " The Lord is my shepherd;", " I shall not want.", "\\+", " Afterjoined"}},
        {"the centred block form opens poetry too",
         {"\\=", " line one" + del + " line two", "\\+"},
         {"\\=", " line one", " line two", "\\+"}},
        {"blank neighbours of a flow-control line go",
         {" First paragraph.", "", "\\break", "", " Second paragraph."},
         {" First paragraph.", "\\break", " Second paragraph."}},
        {"the first and last lines are left alone",
         {"\\page", "", " Text.", "", "\\page"},
         {"\\page", "", " Text.", "", "\\page"}},
    };
    for (const auto &c : cases) {
        TStringList lines;
        lines.SetLines(c.input);
        Html2kyv::FixFormatStyles(lines);
        EXPECT_EQ(lines.ToQStringList(), c.expected) << c.name;
    }
}

} // namespace

namespace {

TEST(Html2kyvWithoutABible, AScriprefIsKeptAndMarked)
{
    TStringList lines;
    // The output takes the reference from the passage attribute, not from the word between the
    // tags, and with no Bible at hand adds three question marks to it.
    lines.SetText("<p>See <scripref passage=\"Gen 1:1\">it</scripref> here.</p>");
    QStringList errors;
    Html2kyv::ConvertHtml2KyvRoutine(lines, errors);
    EXPECT_TRUE(lines.ToQStringList().join(u' ').contains("Gen 1:1???")) << lines.Text().toStdString();
}

} // namespace
