// Web articles as one job: pages cleaned and combined with their index,
// the translated combined file cut back into one file per article, and the
// article named on the status line.
#include "HtmlJobFixture.h"

using namespace PrepareWebPagesForTranslation;

namespace {

const QString Generator = QStringLiteral("<META NAME=\"GENERATOR\" CONTENT=\"OpenOffice.org 3.2  (Win32)\">");

class WebArticlesTest : public HtmlJobTest {
protected:
    void SetUp() override
    {
        HtmlJobTest::SetUp();
        Work = Dir(QStringLiteral("Module/Text"));
        ASSERT_TRUE(QDir().mkpath(Work));
    }
    QString At(const QString &name) const { return Work + QLatin1Char('/') + name; }

    // Three pages of ours, a page already translated, an empty page and one
    // whose comment never ends.
    void WritePages()
    {
        WriteLines(At(QStringLiteral("Shepherd.html")),
                   {"<HTML>", "<HEAD>", Generator, "<!-- a comment", "over two lines -->", "</HEAD>", "<BODY>",
                    "<P>The Lord is my shepherd;\tI shall not want.</P>", "", "   ",
                    "<P>He leadeth me \u2013 beside still waters &amp; pastures.</P>", "</BODY>", "</HTML>"});
        WriteLines(At(QStringLiteral("Vine.html")),
                   {"<HTML>", Generator, "<BODY>", "<P>I am the vine, ye are the branches.</P>",
                    "<div class=\"videoEmbed js-videoEmbed\">", "<iframe", "title=\"The vine\"", "></iframe>", "</div>",
                    "<P>Abide in me.</P>", "<div class=\"videoEmbed js-videoEmbed\">", "<iframe title=\"Fruit\">",
                    "</iframe>", "</div>", "</BODY>", "</HTML>"});
        WriteLines(At(QStringLiteral("Light.html")),
                   {"<HTML>", Generator, "<BODY>", "<P>Ye are the light of the world.</P>", "<P>A city that is set",
                    "<!-- never closed", "on an hill cannot be hid.</P>", "</BODY>", "</HTML>"});
        WriteLines(At(QStringLiteral("Light.SPA.html")), {"<P>Vosotros sois la luz del mundo.</P>"});
        ASSERT_TRUE(KyvTest::WriteAll(At(QStringLiteral("Blank.html")), QByteArray("\r\n")));
    }

    QString Work;
};

TEST_F(WebArticlesTest, PagesAreCleanedAndCombinedWithTheirIndex)
{
    WritePages();
    // The empty page has no generator line: it is ignored, and the result says so.
    EXPECT_FALSE(PrepareWebArticlesForTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa")));
    EXPECT_TRUE(Logged(QStringLiteral("   ***HTML File not created by OpenOffice, Ignored: <Blank.html>.")));
    EXPECT_FALSE(Logged(QStringLiteral("Light.SPA.html")));
    const QStringList combined = FileLines(At(QStringLiteral("Sermons.html")));
    const QStringList golden{
        "<html><body>",
        // Light: its comment opener has no end, so it stays as text.
        "<p>0123456789 \"Light.html\"</p>", "<HTML>", Generator, "<BODY>", "<P>Ye are the light of the world.</P>",
        "<P>A city that is set", "<!-- never closed", "on an hill cannot be hid.</P>", "</BODY>", "</HTML>",
        // Shepherd: comment, blank lines, tab, en dash and entity.
        "<p>0123456789 \"Shepherd.html\"</p>", "<HTML>", "<HEAD>", Generator, "</HEAD>", "<BODY>",
        "<P>The Lord is my shepherd;&#9;I shall not want.</P>", "<P>He leadeth me - beside still waters &amp; pastures.</P>",
        "</BODY>", "</HTML>",
        // Vine: both videos gone.
        "<p>0123456789 \"Vine.html\"</p>", "<HTML>", Generator, "<BODY>", "<P>I am the vine, ye are the branches.</P>",
        "<P>Abide in me.</P>", "</BODY>", "</HTML>", "</body></html>"};
    EXPECT_EQ(combined, golden);
    const QStringList index{"\"Light\" 1", "\"Shepherd\" 11", "\"Vine\" 21"};
    EXPECT_EQ(FileLines(At(QStringLiteral("Articles.Txt"))), index);
    EXPECT_EQ(FileLines(Dir(QStringLiteral("Module")) + QStringLiteral("/Articles.Txt")), index);
    // One count line a page (the test's count takes lines that do not begin
    // with a tag) and the total.
    EXPECT_EQ(FileLines(At(QStringLiteral("WordCountHTML.Txt"))),
              QStringList({"Light.html 6", "Shepherd.html 0", "Vine.html 0", "Total Words: 6"}));
    EXPECT_TRUE(Logged(QStringLiteral("   ***Blank Lines Deleted: 3")));
    EXPECT_TRUE(Logged(QStringLiteral("Web Article: <Shepherd.html> at Line No. 11")));
    EXPECT_TRUE(Logged(QStringLiteral("   ***Comments Deleted: 1")));
    EXPECT_TRUE(Logged(QStringLiteral("   ***Video Deleted title=\"The vine\" Line Delete: 5")));
    EXPECT_TRUE(Logged(QStringLiteral("   ***Video Deleted <iframe title=\"Fruit\"> Line Delete: 4")));
    EXPECT_TRUE(Logged(QStringLiteral("   ***Comment without end kept at Line No. 6")));
    // The old translation of a combined article is gone; the folder is a web-article job.
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Light.SPA.html"))));
    EXPECT_TRUE(IsWebArticles(QStringLiteral("Sermons.Spa"), Work));
}

// Pages as the office suites write them: the old suite's upper-case head,
// and its successor's lower-case one with a self-closing meta element. A
// page from any other editor is still ignored.
TEST_F(WebArticlesTest, PagesOfTheOfficeSuiteAndItsSuccessorAreCombined)
{
    const std::pair<const char *, bool> generators[] = {
        {"<META NAME=\"GENERATOR\" CONTENT=\"OpenOffice.org 3.2  (Win32)\">", true},
        {"\t<meta name=\"generator\" content=\"LibreOffice 7.4.7.2 (Linux)\"/>", true},
        {"<META NAME=\"GENERATOR\" CONTENT=\"LibreOffice 3.5  (Win32)\">", true},
        {"<META NAME=\"GENERATOR\" CONTENT=\"Valdrune", true},
        {"<meta name=\"generator\" content=\"Microsoft Word 15\">", false},
        {"<p>Made with OpenOffice</p>", false},
    };
    for (const auto &[line, valid] : generators) {
        TStringList page;
        page.SetLines({"<html>", "<head>", QString::fromUtf8(line), "</head>", "<body>", "<p>Text.</p>", "</body>",
                       "</html>"});
        EXPECT_EQ(IsValidHTMLFileForTranslation(page), valid) << line;
    }

    for (const QString &name : QDir(KyvTest::SourceDir() + "/translation/tests/data/OfficeJob").entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(KyvTest::SourceDir() + "/translation/tests/data/OfficeJob/" + name, At(name)));
    EXPECT_TRUE(PrepareWebArticlesForTranslation(QStringLiteral("Psalms_Radio.Spa"), Work, QStringLiteral("Spa")))
        << Log().join(u'\n').toStdString();
    EXPECT_FALSE(Logged(QStringLiteral("not created by OpenOffice")));
    const QStringList index = FileLines(At(QStringLiteral("Articles.Txt")));
    ASSERT_EQ(index.size(), 3);
    EXPECT_TRUE(index[0].startsWith("\"Psalm1\" "));
    EXPECT_TRUE(index[1].startsWith("\"Psalm121\" "));
    EXPECT_TRUE(index[2].startsWith("\"Psalm23\" "));
    const QString combined = FileLines(At(QStringLiteral("Psalms_Radio.html"))).join(u'\n');
    for (const char *text : {"Blessed is the man", "I will lift up mine eyes unto the hills", "The LORD is my"})
        EXPECT_TRUE(combined.contains(QLatin1String(text))) << text;
    // Combined again after a preparation: the preparation's work file in the
    // same folder is not an article.
    KyvTest::WriteAll(At(QStringLiteral("Psalms_Radio.Xlate.html")), "<html><body>\r\n<p>\r\nTwo Roads\r\n</p>\r\n");
    ClearLog();
    EXPECT_TRUE(PrepareWebArticlesForTranslation(QStringLiteral("Psalms_Radio.Spa"), Work, QStringLiteral("Spa")))
        << Log().join(u'\n').toStdString();
    EXPECT_EQ(FileLines(At(QStringLiteral("Articles.Txt"))), index);

    // The successor's style sheets stand outside a comment: they go too, so
    // that no rule is sent as text; the style elements stay.
    EXPECT_FALSE(combined.contains(QLatin1String("@page"))) << combined.toStdString();
    EXPECT_FALSE(combined.contains(QLatin1String("font-family")));
    EXPECT_EQ(combined.count(QLatin1String("<style type=\"text/css\">")), 2);

    TStringList page;
    page.SetLines({"<STYLE TYPE=\"text/css\">", "p { margin: 0 }", "</STYLE>", "<style></style>", "<p>Text</p>",
                   "<style>", "never closed"});
    EXPECT_EQ(DeleteStyleSheets(page), 1);
    EXPECT_EQ(page.ToQStringList(), QStringList({"<STYLE TYPE=\"text/css\"></STYLE>", "<style></style>",
                                                 "<p>Text</p>", "<style>", "never closed"}));
}

TEST_F(WebArticlesTest, ExcludedPagesAndAnEmptyFolder)
{
    EXPECT_FALSE(PrepareWebArticlesForTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa")));
    EXPECT_TRUE(Logged(QStringLiteral("   ***No Web Articles Found for Path: <") + Work + QLatin1Char('>')));
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Sermons.html"))));

    Settings[ExcludedPrefixKey] = QStringLiteral("Idx_");
    WriteLines(At(QStringLiteral("idx_Contents.html")), {Generator, "<P>Contents</P>"});
    WriteLines(At(QStringLiteral("Psalm23.html")), {Generator, "<P>The Lord is my shepherd.</P>"});
    EXPECT_TRUE(PrepareWebArticlesForTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa")));
    EXPECT_EQ(FileLines(At(QStringLiteral("Articles.Txt"))), QStringList{"\"Psalm23\" 1"});
    EXPECT_FALSE(PrepareWebArticlesForTranslation(QString(), Work, QStringLiteral("Spa")));
}

TEST_F(WebArticlesTest, APageNamedLikeTheCombinedFileIsKeptAndNothingIsCombined)
{
    // The module Garden.Spa combines into Garden.html: an office page of that
    // name is the user's own.
    const QStringList page{Generator, "<p style=\"margin-bottom: 0.1in\">The garden was quiet.</p>"};
    WriteLines(At(QStringLiteral("Garden.html")), page);
    WriteLines(At(QStringLiteral("Walk.html")), {Generator, "<P>We walked.</P>"});
    EXPECT_FALSE(PrepareWebArticlesForTranslation(QStringLiteral("Garden.Spa"), Work, QStringLiteral("Spa")));
    EXPECT_TRUE(Logged(QStringLiteral("   ***The page <") + At(QStringLiteral("Garden.html")) +
                       QStringLiteral("> has the name of the combined file; rename the page. Nothing was combined.")));
    EXPECT_EQ(FileLines(At(QStringLiteral("Garden.html"))), page);
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Articles.Txt"))));

    // Renamed, the page is combined; combining again replaces the module's own combined file.
    ASSERT_TRUE(QFile::rename(At(QStringLiteral("Garden.html")), At(QStringLiteral("Evening.html"))));
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(PrepareWebArticlesForTranslation(QStringLiteral("Garden.Spa"), Work, QStringLiteral("Spa")));
        EXPECT_EQ(FileLines(At(QStringLiteral("Articles.Txt"))), QStringList({"\"Evening\" 1", "\"Walk\" 4"}));
    }
}

TEST_F(WebArticlesTest, TheReaderTakesNoLinesFromAPreviousPage)
{
    const QString tiny = At(QStringLiteral("Tiny.html"));
    ASSERT_TRUE(KyvTest::WriteAll(tiny, QByteArray("ab")));
    TStringList lines;
    lines.SetLines({"left over"});
    EXPECT_TRUE(LoadFromFileUTF8String(lines, tiny));
    EXPECT_EQ(lines.Count(), 0);
    ASSERT_TRUE(KyvTest::WriteAll(tiny, QByteArray("<P>Caf\xC3\xA9</P>\r\n<P>Two</P>")));
    EXPECT_TRUE(LoadFromFileUTF8String(lines, tiny));
    EXPECT_EQ(lines.ToQStringList(), QStringList({QStringLiteral("<P>Caf\u00E9</P>"), "<P>Two</P>"}));
    EXPECT_FALSE(LoadFromFileUTF8String(lines, At(QStringLiteral("Missing.html"))));
}

// Text that shows the markup characters stays text through Combine and
// Prepare, with the program's own normalisation: the escaped word reaches the
// translator inside its sentence, and what follows it is no paragraph of its
// own.
TEST_F(WebArticlesTest, EscapedMarkupCharactersStayTextThroughCombineAndPrepare)
{
    Translation::InstallHtmlPipelineServices();
    struct Case {
        const char *page;       // the paragraph as the office suite wrote it
        const char *combined;   // the line in the combined file
        const char *prepared;   // the paragraph's text in the work file
    };
    const Case cases[] = {
        {"<P>Say it &lt;exactly&gt;.</P>", "<P>Say it &lt;exactly&gt;.</P>", "Say it &lt;exactly&gt;."},
        {"<P>Bread &amp; wine.</P>", "<P>Bread &amp; wine.</P>", "Bread &amp; wine."},
        {"<P>Numbered &#60;a&#62; &#38; &#x3C;b&#x3e;.</P>", "<P>Numbered &lt;a&gt; &amp; &lt;b&gt;.</P>",
         "Numbered &lt;a&gt; &amp; &lt;b&gt;."},
        {"<P>Caf&eacute; &LT;menu&GT;.</P>", "<P>Caf&#233; &lt;menu&gt;.</P>", "Caf&#233; &lt;menu&gt;."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        for (const QString &name : QDir(Work).entryList(QDir::Files))
            QFile::remove(At(name));
        WriteLines(At(QStringLiteral("Notes.html")),
                   {"<HTML>", Generator, "<BODY>", QString::fromUtf8(c.page), "</BODY>", "</HTML>"});
        ASSERT_TRUE(PrepareWebArticlesForTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa")))
            << Log().join(u'\n').toStdString();
        const QStringList combined = FileLines(At(QStringLiteral("Sermons.html")));
        EXPECT_TRUE(combined.contains(QString::fromUtf8(c.combined))) << combined.join(u'\n').toStdString();

        GoogleHTMLTranslateFormatter::SetDefaultWorkDirectory(Work);
        QString english = At(QStringLiteral("Sermons.html"));
        ASSERT_TRUE(GoogleHTMLTranslateFormatter::PrepareHTMLFileForGoogleTranslation(
            nullptr, english, QStringLiteral("Spa"), QStringLiteral("Sermons.Spa")))
            << Log().join(u'\n').toStdString();
        const QStringList work = FileLines(At(QStringLiteral("Sermons.Xlate.html")));
        const qsizetype at = work.indexOf(QString::fromUtf8(c.prepared));
        ASSERT_GT(at, 0) << work.join(u'\n').toStdString();
        EXPECT_EQ(work[at - 1], QStringLiteral("<p>"));
        EXPECT_EQ(work.value(at + 1), QStringLiteral("</p>"));
        EXPECT_FALSE(work.contains(QStringLiteral("."))) << work.join(u'\n').toStdString();
    }
}

TEST_F(WebArticlesTest, TheCombinedFileAsItsOwnTranslationIsCutBackIntoArticles)
{
    WritePages();
    PrepareWebArticlesForTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa"));
    // A publication keeps the article start lines as text lines of their own.
    TStringList published;
    published.SetLines({"<html>", "<body>"});
    const QStringList combined = FileLines(At(QStringLiteral("Sermons.html")));
    for (int i = 1; i < combined.size() - 1; ++i) {
        const QString &line = combined[i];
        if (line.startsWith(QStringLiteral("<p>0123456789"))) {
            published.Add(QStringLiteral("<p>"));
            published.Add(line.mid(3, line.size() - 7));
            published.Add(QStringLiteral("</p>"));
            published.Add(QString());
        } else {
            published.Add(line);
        }
    }
    published.Add(QStringLiteral("</body>"));
    published.Add(QStringLiteral("</html>"));
    ASSERT_TRUE(StrngLst::SaveToFile(published, At(QStringLiteral("Sermons.Spa.html")), false));

    EXPECT_TRUE(ExtractWebArticlesAfterTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa")))
        << Log().join(u'\n').toStdString();
    EXPECT_EQ(FileLines(At(QStringLiteral("Vine.Spa.html"))),
              QStringList({"<HTML>", Generator, "<BODY>", "<P>I am the vine, ye are the branches.</P>",
                           "<P>Abide in me.</P>", "</BODY>", "</HTML>"}));
    EXPECT_EQ(FileLines(At(QStringLiteral("Light.Spa.html"))).first(), QStringLiteral("<HTML>"));
    EXPECT_EQ(FileLines(At(QStringLiteral("Shepherd.Spa.html"))).size(), 9);
    EXPECT_TRUE(Logged(QStringLiteral("HTML Web Article: <Vine.Spa.html> at ")));
}

TEST_F(WebArticlesTest, ExtractionRefusesNamesOutsideTheFolderAndCountsNames)
{
    WriteLines(At(QStringLiteral("Articles.Txt")), {"\"First\" 1", "\"../Escape\" 5", "\"Last\" 9"});
    WriteLines(At(QStringLiteral("Sermons.Spa.html")),
               {"<html>", "<body>", "<p>", "0123456789 \"a.html\"", "</p>", "<p>Uno</p>", "<p>",
                "0123456789 \"b.html\"", "</p>", "<p>Dos</p>", "</body>", "</html>"});
    EXPECT_FALSE(ExtractWebArticlesAfterTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa")));
    // Two start lines: the last two names are used; the escaping one is refused.
    EXPECT_EQ(FileLines(At(QStringLiteral("Last.Spa.html"))), QStringList{"<p>Dos</p>"});
    EXPECT_FALSE(QFileInfo::exists(Dir(QStringLiteral("Module")) + QStringLiteral("/Escape.Spa.html")));
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("First.Spa.html"))));
    EXPECT_TRUE(Logged(QStringLiteral("Article name refused <../Escape>")));
    EXPECT_TRUE(Logged(QStringLiteral("holds 3 names for 2 articles")));

    for (const char *name : {"sub/x", "..", "C:x", "/etc/x", "a\\b"})
        EXPECT_FALSE(IsSafeArticleName(QLatin1String(name))) << name;
    EXPECT_TRUE(IsSafeArticleName(QStringLiteral("Psalm 23")));

    // Too short, or missing.
    WriteLines(At(QStringLiteral("Sermons.Spa.html")), {"<html>", "<body>", "</body>", "</html>"});
    EXPECT_FALSE(ExtractWebArticlesAfterTranslation(QStringLiteral("Sermons.Spa"), Work, QStringLiteral("Spa")));
    EXPECT_TRUE(Logged(QStringLiteral("HTML File corrupted <") + At(QStringLiteral("Sermons.Spa.html")) +
                       QStringLiteral("> Line Count=4")));
    EXPECT_FALSE(ExtractWebArticlesAfterTranslation(QStringLiteral("Other.Spa"), Work, QStringLiteral("Spa")));
    EXPECT_TRUE(Logged(QStringLiteral("Translated File not found <") + At(QStringLiteral("Other.Spa.html"))));
}

TEST_F(WebArticlesTest, StatusLineNamesTheArticleAndHowFarIntoItTheItemLies)
{
    EXPECT_EQ(GetArticleNameForItemNumber(3, 30), QString());
    SetArticleList({"\"Shepherd\" 1", "\"Vine\" 11", "\"Light\" 21"});
    struct Case {
        int item;
        const char *shown;
    };
    const Case cases[] = {{1, "<Shepherd 0%> "}, {6, "<Shepherd 50%> "}, {10, "<Shepherd 90%> "},
                          {11, "<Vine 0%> "},    {21, "<Light 0%> "},     {30, "<Light 90%> "}};
    for (const Case &c : cases)
        EXPECT_EQ(GetArticleNameForItemNumber(c.item, 30), QLatin1String(c.shown)) << c.item;
    SetArticleList({"\"Shepherd\" 1", "\"Vine\""});
    EXPECT_EQ(GetArticleNameForItemNumber(3, 30), QString());
    GetArticleNameForItemNumberFinal();
    EXPECT_EQ(GetArticleNameForItemNumber(3, 30), QString());

    EXPECT_EQ(GetEnglishModuleAbr(QStringLiteral("Sermons.Spa")), QStringLiteral("Sermons"));
    EXPECT_EQ(GetEnglishModuleAbr(QStringLiteral("Sermons")), QString());
    EXPECT_TRUE(Logged(QStringLiteral("   ***Missing language suffix in Module: Sermons")));
}

} // namespace

// The office suite's pages through Combine and Prepare: each article's title
// reaches the translator once, as its heading, whichever place the article
// holds in the combined file; no head sends its indents as paragraphs.
TEST_F(WebArticlesTest, EachArticlesTitleIsTranslatedOnce)
{
    Translation::InstallHtmlPipelineServices();
    const QString data = KyvTest::SourceDir() + "/translation/tests/data/OfficeJob/";
    for (const QString &name : QDir(data).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(data + name, At(name)));
    ASSERT_TRUE(PrepareWebArticlesForTranslation(QStringLiteral("Psalms_Radio.Spa"), Work, QStringLiteral("Spa")))
        << Log().join(u'\n').toStdString();
    GoogleHTMLTranslateFormatter::SetDefaultWorkDirectory(Work);
    QString english = At(QStringLiteral("Psalms_Radio.html"));
    ASSERT_TRUE(GoogleHTMLTranslateFormatter::PrepareHTMLFileForGoogleTranslation(
        nullptr, english, QStringLiteral("Spa"), QStringLiteral("Psalms_Radio.Spa")))
        << Log().join(u'\n').toStdString();
    const QStringList work = FileLines(At(QStringLiteral("Psalms_Radio.Xlate.html")));
    for (const char *title : {"Two Roads", "My Help Cometh", "The Lord Is My Shepherd"})
        EXPECT_EQ(work.count(QLatin1String(title)), 1) << title << "\n" << work.join(u'\n').toStdString();
    // A page's own tabs (inside its text) stay; none stands alone.
    EXPECT_FALSE(work.contains(GoogleHTMLTranslateFormatter::TabPlaceholder)) << work.join(u'\n').toStdString();
}
