// The link policy, the volume search that stands for drive letters, the
// trash and free disk space.
#include "core/CommonDocuments.h"
#include "core/IOLibDrives.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/tests/FileTestSupport.h"
#include "core/tests/WinSysTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <limits>

namespace {

// Records what would have been started or shown instead of doing it.
class LinkFixture : public ::testing::Test {
protected:
    // The launcher notes the program with its arguments as one list and returns true, so the code
    // under test believes the start succeeded. Multimedia files take a separate path and are noted
    // in media.
    LinkFixture() : dir(KyvTest::ScratchDir("links"))
    {
        Platform::SetProgramLauncher([this](const QString &program, const QStringList &arguments) {
            launches.append(QStringList{program} + arguments);
            return true;
        });
        Services::TextWindowQueries.MultiMediaFormInit.Set(
            [this](const QString &file, const QString &) { media.append(file); });
    }
    // The hooks capture this fixture or locals of a test and live in global state. They must be
    // removed here, or a later test would call into destroyed objects. Allowed link folders are
    // global as well and would widen what the next test may open.
    ~LinkFixture() override
    {
        Platform::SetProgramLauncher(nullptr);
        IOLib::SetVolumeProbe(nullptr);
        IOLib::SetFreeSpaceProbe(nullptr);
        Common::ClearAllowedLinkFolders();
        Services::ResetAll();
    }
    // Creates the parent folders and the file below dir and returns its full path. Writing the
    // same name again replaces the content, which the read-me and link tests rely on. The default
    // content is the start of a PDF.
    QString Make(const QString &relative, const QByteArray &bytes = "%PDF-1.4\n")
    {
        const QString path = dir + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        KyvTest::WriteAll(path, bytes);
        return path;
    }
    // Counts the dialogs shown since the fixture was made, whatever their kind. Loops therefore
    // compare it with a value taken before the call.
    int Refusals() { return int(retries.dialogs->Shown().size()); }

    QString dir;
    FileTest::FastRetries retries;
    QList<QStringList> launches;
    QStringList media;
};

TEST_F(LinkFixture, WebAddressesOnly)
{
    const struct {
        const char *address;
        bool web;
    } table[] = {
        {"http://example.org/", true},
        {"https://example.org/help/index.htm?topic=3#x", true},
        {"HTTPS://Example.org", true},
        {"http:///no-host", false},
        {"https:/one-slash", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"mailto:someone@example.org", false},
        {"example.org", false},
        {"", false},
    };
    for (const auto &row : table)
        EXPECT_EQ(Common::IsWebAddress(row.address), row.web) << row.address;
}

// Each row gives a link, what must happen to it and the text to look for. The files made first put
// ordinary documents beside things that only look like documents, so that a decision by file name
// alone would fail some rows.
TEST_F(LinkFixture, OnlyDocumentsInsideTheModuleFolderOpen)
{
    const QString module = dir + "/Module";
    const QString outside = Make("Elsewhere/secret.pdf");
    Make("Module/a.pdf");
    Make("Module/sub/c.html", "<!DOCTYPE html><html><body onload=\"steal()\"><script>steal()</script></body></html>");
    Make("Module/notes.txt", "plain words\n");
    // A named pipe with a document's name: it exists and ends in .pdf but is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(module + "/pipe.pdf").constData(), 0600), 0);
    Make("Module/run.sh", "#!/bin/sh\ntouch hit\n");
    const QString tool = Make("Module/tool", "#!/bin/sh\ntouch hit\n");
    // Without an extension the execute permission is what marks this file as a program.
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    QFile::copy("/bin/true", module + "/prog");
    // A real program under a document's name, so the content has to be looked at as well as the
    // extension.
    QFile::copy("/bin/true", module + "/prog.pdf");
    Make("Module/start.desktop", "[Desktop Entry]\nType=Application\nExec=touch hit\n");
    Make("Module/setup.EXE", "MZ");
    Make("Module/song.mp3", "ID3");
    // The symbolic link lies inside the module but leads out of it. It must be judged by where it
    // leads.
    QFile::link(outside, module + "/escape.pdf");
    QDir().mkpath(module + "/folder");

    // Opened and Page both start one program, but a Page is opened from a copy. Played goes to the
    // multimedia form. Refused shows one dialog that contains the target text. Ignored returns
    // false without a dialog, as for a file that does not exist. In the link column backslashes
    // count as slashes, and the blank before one is dropped: "sub \c.html" finds sub/c.html.
    enum Outcome { Opened, Played, Refused, Ignored, Page };
    const struct {
        QString link;
        Outcome outcome;
        QString target;
    } table[] = {
        {"a.pdf", Opened, module + "/a.pdf"},
        {module + "/sub/c.html", Page, module + "/sub/c.html"},
        {"sub \\c.html", Page, module + "/sub/c.html"},
        {"sub\\c.html", Page, module + "/sub/c.html"},
        {"pipe.pdf", Refused, "pipe.pdf"},
        {"notes.txt", Opened, module + "/notes.txt"},
        {"folder", Opened, module + "/folder"},
        {"https://example.org/x", Opened, "https://example.org/x"},
        {"song.mp3", Played, module + "/song.mp3"},
        {outside, Refused, outside},
        {"../Elsewhere/secret.pdf", Refused, "Elsewhere/secret.pdf"},
        {"escape.pdf", Refused, "escape.pdf"},
        {"run.sh", Refused, "run.sh"},
        {"tool", Refused, "tool"},
        {"prog", Refused, "prog"},
        {"prog.pdf", Refused, "prog.pdf"},
        {"start.desktop", Refused, "start.desktop"},
        {"setup.EXE", Refused, "setup.EXE"},
        {"file://" + module + "/a.pdf", Refused, "file://"},
        {"javascript:alert(1)", Refused, "javascript:alert(1)"},
        {"missing.pdf", Ignored, ""},
        {"C:\\Docs\\a.pdf", Ignored, ""},
        {"", Ignored, ""},
    };
    for (const auto &row : table) {
        // The records are emptied for each row, while the dialogs keep adding up and are compared
        // by difference.
        launches.clear();
        media.clear();
        const int before = Refusals();
        const bool opened = Common::LinkToDocument(row.link, module);
        const std::string where = row.link.toStdString();
        EXPECT_EQ(opened, row.outcome == Opened || row.outcome == Played || row.outcome == Page) << where;
        EXPECT_EQ(launches.size(), row.outcome == Opened || row.outcome == Page ? 1 : 0) << where;
        // A page opens from a copy whose content policy lets no script run,
        // its pictures found beside the page itself.
        if (row.outcome == Page && !launches.isEmpty()) {
            // The list holds the program and one argument, the path of the copy. The assert
            // protects the index in the next step.
            ASSERT_EQ(launches[0].size(), 2) << where;
            const QString copy = launches[0][1];
            EXPECT_NE(copy, row.target) << where;
            EXPECT_FALSE(copy.startsWith(module)) << where;
            const QByteArray original = KyvTest::ReadAll(row.target);
            const QByteArray shown = KyvTest::ReadAll(copy);
            // The copy must begin with exactly this head. The base address points to the page's
            // original folder, so relative pictures are still found, and the policy comes before
            // anything of the page itself. The subfolder in the base shows that it follows the
            // page, not the module.
            EXPECT_TRUE(shown.startsWith("<!DOCTYPE html><meta charset=\"utf-8\"><base href=\"file://" +
                                         QFile::encodeName(module) +
                                         "/sub/\"><meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                                         "'none'; script-src 'none';"))
                << shown.toStdString();
            // The page's script and event attribute are left out.
            EXPECT_TRUE(original.contains("steal()"));
            // The onload attribute and the script element with its text are gone, and the page's
            // own doctype is not repeated after the new head.
            EXPECT_TRUE(shown.endsWith("<html><body></body></html>")) << shown.toStdString();
        }
        EXPECT_EQ(media.size(), row.outcome == Played ? 1 : 0) << where;
        EXPECT_EQ(Refusals() - before, row.outcome == Refused ? 1 : 0) << where;
        // The launcher gets the full resolved path, even where the link was relative; a web
        // address is passed on as it was.
        if (row.outcome == Opened && !launches.isEmpty())
            EXPECT_EQ(launches[0], QStringList({"xdg-open", row.target})) << where;
        if (row.outcome == Played && !media.isEmpty())
            EXPECT_EQ(media[0], row.target) << where;
        // The refusal names the link's target, and the same text must also be found in the log.
        if (row.outcome == Refused) {
            const QString text = retries.dialogs->Shown().last().Text;
            EXPECT_TRUE(text.contains(row.target)) << text.toStdString();
            EXPECT_TRUE(retries.Logged(text)) << text.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(module + "/hit"));

    // A folder the user chose counts as the link's own.
    EXPECT_FALSE(Common::LinkToDocument(outside, module));
    // The trailing slash is accepted. From here on the folder counts beside the module's own, so
    // the link refused just before now opens.
    Common::AllowLinkFolder(dir + "/Elsewhere/");
    launches.clear();
    EXPECT_TRUE(Common::LinkToDocument(outside, module));
    EXPECT_EQ(launches, QList<QStringList>({{"xdg-open", outside}}));
    // A relative link needs the folder it came from.
    EXPECT_FALSE(Common::LinkToDocument("a.pdf"));
}

// A copy's link as the browser would follow it: the local file of the
// first link of the kind in the text, empty when there is none.
QString CopyNamed(const QByteArray &text, const QString &name)
{
    const QRegularExpression link(QStringLiteral("href=\"(file://[^\"#]*/") + QRegularExpression::escape(name) +
                                      QStringLiteral(")[\"#]"),
                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = link.match(QString::fromLatin1(text));
    return match.hasMatch() ? QUrl(match.captured(1)).toLocalFile() : QString();
}

// A click inside a page's copy stays among copies: the pages and documents it
// links to in the module's folder are copied (the pages without scripts), a
// web link leads to a page that asks first, a page outside leads nowhere,
// and a page that would move on by itself stays where it is.
TEST_F(LinkFixture, APageLinksOnlyToCopiesThatRunNoScripts)
{
    const QString module = dir + "/Module";
    Make("Elsewhere/x.html", "<html><script>steal()</script></html>");
    Make("Module/doc.pdf");
    // The links are written with double quotes, single quotes and none, and in both cases of
    // letters. They lead to a page, a page with an encoded blank, a page outside the module, the
    // web, a document, a place in this page and a file that does not exist.
    Make("Module/index.html", "<!DOCTYPE html><html><body>"
                              "<a href=\"b.html#part\">B</a> <A HREF='sub/c%20d.htm'>C</A> <a href=../Elsewhere/x.html>X</a>"
                              " <a href=\"https://example.org/\">W</a> <a href=\"doc.pdf\">D</a> <a href=\"#top\">T</a>"
                              " <a href=\"missing.html\">M</a></body></html>");
    // This page links back to index.html, so copying has to end although the two pages refer to
    // each other. Its refresh would leave the page without a click.
    Make("Module/b.html", "<html><head><meta http-equiv=\"Refresh\" content=\"0; url=evil.html\"></head>"
                          "<body><a href=\"index.html\">back</a><script>steal()</script></body></html>");
    // Bytes above 127 show whether the copy passes the text through a character conversion.
    Make("Module/sub/c d.htm", "<html><body>\xE2\x80\x9Cquoted\xE2\x80\x9D</body></html>");

    ASSERT_TRUE(Common::LinkToDocument("index.html", module));
    ASSERT_EQ(launches.size(), 1);
    const QString index = launches[0].last();
    const QByteArray shown = KyvTest::ReadAll(index);
    const QString b = CopyNamed(shown, "b.html");
    const QString c = CopyNamed(shown, "c%20d.htm");
    const QString pdf = CopyNamed(shown, "doc.pdf");
    // The three copies are read further down, so an empty path ends the test here.
    ASSERT_FALSE(b.isEmpty()) << shown.toStdString();
    ASSERT_FALSE(c.isEmpty()) << shown.toStdString();
    ASSERT_FALSE(pdf.isEmpty()) << shown.toStdString();
    // The place "#part" is carried over behind the address of the copy.
    EXPECT_TRUE(shown.contains("b.html#part\">B</a>")) << shown.toStdString();
    // A place in the page is the place in the copy: the base address would
    // take a bare "#top" to the original folder.
    EXPECT_EQ(CopyNamed(shown, "index.html"), index) << shown.toStdString();
    EXPECT_TRUE(shown.contains("index.html#top\">T</a>")) << shown.toStdString();
    // A link that may not be followed loses its href but keeps its tag and text, so the page still
    // reads the same. The next check expects this for a target that does not exist, too.
    EXPECT_TRUE(shown.contains("<a>X</a>")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("<a>M</a>")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Elsewhere"));
    // The web address is not in this copy at all; it stands in the separate page that the link
    // leads to.
    EXPECT_FALSE(shown.contains("example.org"));

    for (const QString &copy : {b, c, pdf})
        EXPECT_FALSE(copy.startsWith(module)) << copy.toStdString();
    for (const QString &copy : {b, c})
        EXPECT_TRUE(KyvTest::ReadAll(copy).contains("script-src 'none'")) << copy.toStdString();
    // A document is copied unchanged, unlike a page, which gets a new head and loses its scripts.
    EXPECT_EQ(KyvTest::ReadAll(pdf), KyvTest::ReadAll(module + "/doc.pdf"));
    const QByteArray second = KyvTest::ReadAll(b);
    // The link back leads to the copy already made, not to a second copy of index.html.
    EXPECT_EQ(CopyNamed(second, "index.html"), index) << second.toStdString();
    EXPECT_FALSE(second.toLower().contains("refresh")) << second.toStdString();
    EXPECT_FALSE(second.contains("steal")) << second.toStdString();
    // The text is written byte for byte.
    EXPECT_TRUE(KyvTest::ReadAll(c).endsWith("<html><body>\xE2\x80\x9Cquoted\xE2\x80\x9D</body></html>"));

    // The web link's page asks what a module's web link asks, the address its one link.
    const QRegularExpression web(QStringLiteral("<a href=\"(file://[^\"]*)\">W</a>"));
    // The link is found by its text "W", as the name of the question page's file is not fixed
    // here.
    const QRegularExpressionMatch question = web.match(QString::fromLatin1(shown));
    ASSERT_TRUE(question.hasMatch()) << shown.toStdString();
    const QByteArray asked = KyvTest::ReadAll(QUrl(question.captured(1)).toLocalFile());
    EXPECT_TRUE(asked.contains("Open this web address in the browser?")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("<a href=\"https://example.org/\">https://example.org/</a>")) << asked.toStdString();
    EXPECT_TRUE(asked.contains("default-src 'none'")) << asked.toStdString();
}

// Every way a page may write a link the browser reads: the copy's link leads
// to a made copy or nowhere, never to the original page or to a file whose
// scripts run when opened, however the link is written.
TEST_F(LinkFixture, NoWayOfWritingALinkReachesTheOriginalPage)
{
    // Each row is put into the body of a fresh index.html and copied. evil.htm may be copied
    // without its script. The svg and xhtml files may not be reached at all, however the address
    // is written.
    const QString module = dir + "/Module";
    const QByteArray evil = "<html><body><script>steal()</script>evil page</body></html>";
    Make("Module/evil.htm", evil);
    Make("Module/evil.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><script>steal()</script></svg>");
    Make("Module/evil.xhtml", "<html xmlns=\"http://www.w3.org/1999/xhtml\"><script>steal()</script></html>");
    // The name says picture but the target is the svg file, so this link must lead nowhere.
    QFile::link(module + "/evil.svg", module + "/pic.png");

    // CopyOfEvil expects a link to a copy of evil.htm, Nowhere a tag left without its address, and
    // Gone no such tag. Addresses count as a browser reads them: "&#46;" is a dot, so
    // "evil&#46;htm" is evil.htm, while "&perod;" is no known name and finds no file. Blanks at
    // the ends and tabs inside are dropped. Of two href attributes the first one counts.
    enum Outcome { CopyOfEvil, Nowhere, Gone };
    const struct {
        const char *markup;
        Outcome outcome;
    } table[] = {
        // The five forms that passed a search for links by pattern.
        {"<a href=\"evil&#46;htm\">x</a>", CopyOfEvil},
        {"<a href=\"evil.svg\">x</a>", Nowhere},
        {"<a href=\"evil.xhtml\">x</a>", Nowhere},
        {"<meta http-equiv=\"&#82;efresh\" content=\"0;url=evil.htm\">", Gone},
        {"<a title=\"x>y\" href=\"evil.htm\">x</a>", CopyOfEvil},
        // And their neighbours.
        {"<a href=\"evil&#X2e;htm\">x</a>", CopyOfEvil},
        {"<a href=\"evil&period;htm\">x</a>", CopyOfEvil},
        {"<a href=\"evil&perod;htm\">x</a>", Nowhere},
        {"<a href=\" evil.h\ttm \">x</a>", CopyOfEvil},
        {"<a href=\".\\evil.htm\">x</a>", CopyOfEvil},
        {"<a href='evil.htm' href=\"evil.svg\">x</a>", CopyOfEvil},
        {"<a href=\"evil.svg\" href='evil.htm'>x</a>", Nowhere},
        {"<a href=\"pic.png\">x</a>", Nowhere},
        {"<a href=\"evil.svg#x\">x</a>", Nowhere},
        {"<a href=\"\">x</a>", Nowhere},
        {"<a href=\".\">x</a>", Nowhere},
        {"<a href=\"file:///etc/passwd\">x</a>", Nowhere},
        {"<a href=\"file://host/share/evil.htm\">x</a>", Nowhere},
        {"<a href=\"java&#x09;script:steal()\">x</a>", Nowhere},
        {"<a href=\"data:text/html,&lt;script&gt;steal()&lt;/script&gt;\">x</a>", Nowhere},
        {"<svg><a xlink:href=\"evil.xhtml\"><text>x</text></a></svg>", Nowhere},
        {"<svg><a href=\"evil.svg\"><set attributeName=\"href\" to=\"evil.svg\"/></a></svg>", Nowhere},
        {"<!-- <a title=\"--> <a href=evil.svg>x</a> \"", Nowhere},
        {"<base href=\"file:///\"><a href=\"evil.svg\">x</a>", Nowhere},
        {"<form action=\"evil.svg\"><button formaction=\"evil.xhtml\">x</button></form>", Nowhere},
        {"<iframe src=\"evil.svg\"></iframe><object data=\"evil.svg\"></object>", Nowhere},
        {"<META HTTP-EQUIV=REFRESH CONTENT=\"0;url=evil.htm\">", Gone},
        {"<meta http-equiv=\" refresh\" content=\"0;url=evil.htm\">", Gone},
        {"<title><a href=\"evil.svg\"></title>", Gone},
        {"<style></style><a href=evil.svg></style>", Nowhere},
    };
    for (const auto &row : table) {
        const QString where = row.markup;
        Make("Module/index.html", "<!DOCTYPE html><html><body>" + QByteArray(row.markup) + "</body></html>");
        QString why;
        // Returns the path of the copy, or an empty string with the reason in why.
        const QString copy = Common::ScriptFreePageCopy(module + "/index.html", module, why);
        ASSERT_FALSE(copy.isEmpty()) << why.toStdString();
        const QByteArray shown = KyvTest::ReadAll(copy);
        const std::string text = where.toStdString() + "\n" + shown.toStdString();
        // The original folder is named once: as the base of the pictures.
        EXPECT_EQ(shown.count(QUrl::fromLocalFile(module).toEncoded()), 1) << text;
        // No tag names the files whose scripts run (a title's text may).
        static const QRegularExpression scripted(QStringLiteral("<[^<>]*evil\\.(svg|xhtml)"));
        // The pattern stays inside one tag, since it allows no angle bracket between "<" and the
        // file name. Text outside a tag may still mention these files.
        EXPECT_FALSE(scripted.match(QString::fromLatin1(shown)).hasMatch()) << text;
        EXPECT_FALSE(shown.toLower().contains("refresh")) << text;
        // An animation element could set a new href after loading, and a base of the page's own
        // would redirect relative links. Neither may be left in the copy.
        EXPECT_FALSE(shown.contains("<set") || shown.contains("<base href=\"file:///\"")) << text;
        const QString evilCopy = CopyNamed(shown, "evil.htm");
        // Checks both directions: a copy must be linked in the CopyOfEvil rows and must not be
        // linked in the other rows.
        EXPECT_EQ(!evilCopy.isEmpty(), row.outcome == CopyOfEvil) << text;
        if (!evilCopy.isEmpty()) {
            EXPECT_FALSE(evilCopy.startsWith(module)) << text;
            const QByteArray copied = KyvTest::ReadAll(evilCopy);
            // Finding "evil page" proves that the visible text survived, so an empty copy would
            // not pass.
            EXPECT_TRUE(copied.contains("script-src 'none'") && copied.contains("evil page")) << copied.toStdString();
            EXPECT_FALSE(copied.contains("steal")) << copied.toStdString();
        }
        // Shows that the address was removed from a tag that is still there, rather than the whole
        // element being lost.
        if (row.outcome == Nowhere)
            EXPECT_TRUE(shown.contains("<a>") || shown.contains("<button>") || shown.contains("<iframe>")) << text;
    }
}

// Links inside modules (note windows, dictionary entries) share one routine:
// documents of known types inside the module's own folder, web addresses
// after a question, nothing else.
TEST_F(LinkFixture, AModuleLinkStaysInsideItsModuleAndOpensOnlyDocuments)
{
    // The files carry extensions of things that start or unpack programs, with harmless content.
    // OpenModuleLink must refuse them although they lie inside the module's own folder.
    const QString module = dir + "/Module";
    Make("Module/guide.pdf");
    Make("Module/app.jnlp", "<jnlp><application-desc/></jnlp>");
    Make("Module/app.flatpakref", "[Flatpak Ref]\nName=x\n");
    Make("Module/tool.pyz", "PK");
    Make("Module/setup.zip", "PK");
    Make("Module/song.mp3", "ID3");
    const QString volume = dir + "/vol";
    Make("vol/Docs/a.pdf");
    // The probe stands for the list of mounted volumes; each entry ends in a slash.
    IOLib::SetVolumeProbe([&] { return QStringList{volume + "/"}; });

    // For a "?:" link the order of the checks shows: a file that exists on a volume is refused
    // with a dialog, while one that is not found is ignored quietly.
    enum Outcome { Opened, Played, Refused, Ignored };
    const struct {
        QString link;
        Outcome outcome;
    } table[] = {
        {"guide.pdf", Opened},
        {"song.mp3", Played},
        {"app.jnlp", Refused},
        {"app.flatpakref", Refused},
        {"tool.pyz", Refused},
        {"setup.zip", Refused},
        // A volume link reaches a file outside the module: not from a module.
        {"?:\\Docs\\a.pdf", Refused},
        {"?:/Docs/missing.pdf", Ignored},
    };
    for (const auto &row : table) {
        launches.clear();
        media.clear();
        const int before = Refusals();
        const bool opened = Common::OpenModuleLink(row.link, module);
        const std::string where = row.link.toStdString();
        EXPECT_EQ(opened, row.outcome == Opened || row.outcome == Played) << where;
        EXPECT_EQ(launches.size(), row.outcome == Opened ? 1 : 0) << where;
        EXPECT_EQ(media.size(), row.outcome == Played ? 1 : 0) << where;
        EXPECT_EQ(Refusals() - before, row.outcome == Refused ? 1 : 0) << where;
    }
    // The same document types hold for every link, a volume link included.
    launches.clear();
    // LinkToDocument refuses the same type but does accept the volume link that OpenModuleLink
    // refused. One launch in total proves both.
    EXPECT_FALSE(Common::LinkToDocument("app.jnlp", module));
    EXPECT_TRUE(Common::LinkToDocument("?:/Docs/a.pdf", module));
    EXPECT_EQ(launches.size(), 1);

    // A web address asks first; No opens nothing.
    launches.clear();
    // The queued answer is taken by the next dialog, here the question about the web address.
    retries.dialogs->Queue(Platform::dbNo);
    EXPECT_FALSE(Common::OpenModuleLink("https://example.org/x", module));
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_TRUE(retries.dialogs->Shown().last().Text.contains("https://example.org/x"));
    retries.dialogs->Queue(Platform::dbYes);
    EXPECT_TRUE(Common::OpenModuleLink("https://example.org/x", module));
    EXPECT_EQ(launches, QList<QStringList>({{"xdg-open", "https://example.org/x"}}));
}

TEST_F(LinkFixture, VolumeLinksSearchTheMountedVolumesInOrder)
{
    const QString first = dir + "/vol1";
    const QString second = dir + "/vol2";
    // The first volume has the folder but not the file, so the search has to go on to the second
    // volume instead of settling for a matching folder.
    QDir().mkpath(first + "/Docs");
    Make("vol2/Docs/a.pdf");
    QFile::copy("/bin/true", second + "/Docs/run");
    IOLib::SetVolumeProbe([&] { return QStringList{first + "/", second + "/"}; });

    EXPECT_EQ(Common::FindOnVolumes("?:/Docs/a.pdf"), second + "/Docs/a.pdf");
    EXPECT_TRUE(Common::LinkToDocument("?:\\Docs\\a.pdf", dir + "/Module"));
    EXPECT_EQ(launches, QList<QStringList>({{"xdg-open", second + "/Docs/a.pdf"}}));

    // A link made of shell text opens nothing and runs nothing.
    launches.clear();
    // The quote and the semicolons would end a command and start another if the link were passed
    // through a shell. Here they are part of a file name that does not exist.
    const QString hostile = "?:/x\"; touch " + dir + "/F; \"";
    EXPECT_FALSE(Common::LinkToDocument(hostile, dir + "/Module"));
    EXPECT_FALSE(Common::LinkToDocument("?:/Docs/run", dir + "/Module"));
    EXPECT_FALSE(Common::LinkToDocument("?:/Docs/none.pdf", dir + "/Module"));
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir + "/F"));
    EXPECT_FALSE(QFileInfo::exists("F"));
    // Of the three links above only the program Docs/run exists, so it alone brings up a dialog.
    // The other two are not found and stay silent.
    EXPECT_EQ(Refusals(), 1);
}

// A folder and a web address are opened through xdg-open. A program file and an address with
// another scheme return false and start nothing.
TEST_F(LinkFixture, ExplorerOpensWhatTheProgramChoseButNoProgram)
{
    Make("Backups/b.zip", "PK");
    QFile::copy("/bin/true", dir + "/Backups/prog");
    EXPECT_TRUE(Common::LinkToWindowsExplorer(dir + "/Backups"));
    EXPECT_TRUE(Common::LinkToWindowsExplorer("https://example.org/"));
    EXPECT_FALSE(Common::LinkToWindowsExplorer(dir + "/Backups/prog"));
    EXPECT_FALSE(Common::LinkToWindowsExplorer("smb://server/share"));
    EXPECT_EQ(launches, QList<QStringList>({{"xdg-open", dir + "/Backups"}, {"xdg-open", "https://example.org/"}}));
}

// ---- trash

class Trash : public LinkFixture {
protected:
    // Adds a scratch set of user folders, so the trash these tests fill lies below xdg.root and
    // not in the real user's data folder.
    Trash() : xdg("trash") {}
    WinSysTest::ScratchXdg xdg;
};

TEST_F(Trash, FileLandsInTheTrashWithItsInfo)
{
    const QString file = xdg.root + "/home/old notes.txt";
    ASSERT_TRUE(KyvTest::WriteAll(file, "kept for later"));
    ASSERT_TRUE(Common::SendToRecycleBin(file));
    EXPECT_FALSE(QFileInfo::exists(file));
    const QString trash = xdg.root + "/data/Trash";
    // The trash keeps the file itself in "files" and a description under the same name plus
    // ".trashinfo" in "info". Both must be there for a desktop to list and restore it.
    EXPECT_EQ(KyvTest::ReadAll(trash + "/files/old notes.txt"), "kept for later");
    const QString info = QString::fromUtf8(KyvTest::ReadAll(trash + "/info/old notes.txt.trashinfo"));
    EXPECT_TRUE(info.startsWith("[Trash Info]")) << info.toStdString();
    EXPECT_TRUE(info.contains("Path=")) << info.toStdString();
    // A successful move shows no dialog.
    EXPECT_EQ(Refusals(), 0);
}

// A new account may have no data folder yet: the trash is made in it, and
// nothing lands in the current folder.
TEST_F(Trash, AMissingDataFolderIsMadeForTheTrash)
{
    ASSERT_TRUE(QDir(xdg.root + "/data").removeRecursively());
    const QString work = xdg.root + "/work";
    ASSERT_TRUE(QDir().mkpath(work));
    // The current folder belongs to the whole process. It is restored before the result is
    // asserted, since a failing assert would leave the test and later tests would run in the
    // scratch folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    const QString file = xdg.root + "/home/first.txt";
    ASSERT_TRUE(KyvTest::WriteAll(file, "first"));
    const bool sent = Common::SendToRecycleBin(file);
    QDir::setCurrent(previous);
    ASSERT_TRUE(sent);
    EXPECT_EQ(KyvTest::ReadAll(xdg.root + "/data/Trash/files/first.txt"), "first");
    EXPECT_TRUE(QDir(work).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) << "nothing in the current folder";
}

TEST_F(Trash, UnusableTrashKeepsTheFileAndSaysSo)
{
    // A file where the trash folder should be: nothing can go there.
    ASSERT_TRUE(KyvTest::WriteAll(xdg.root + "/data/Trash", "not a folder"));
    const QString file = xdg.root + "/home/keep.txt";
    ASSERT_TRUE(KyvTest::WriteAll(file, "still here"));
    // When the trash cannot be used, the file must stay where it is with its content unchanged. It
    // is never deleted as a fallback, and one dialog names it.
    EXPECT_FALSE(Common::SendToRecycleBin(file));
    EXPECT_EQ(KyvTest::ReadAll(file), "still here");
    ASSERT_EQ(Refusals(), 1);
    EXPECT_TRUE(retries.dialogs->Shown().first().Text.contains(file));
}

// ---- free space

TEST_F(LinkFixture, FreeSpaceInKilobytesClampedOrMinusOneWhenUnknown)
{
    // Two tebibytes less 1024 bytes are 2147483647 kilobytes, exactly the largest 32-bit value,
    // and 2097151 whole megabytes. Three tebibytes would overflow and are clamped to the same
    // figures. 1023 bytes round down to 0, and a negative answer from the probe means unknown and
    // is passed on as -1.
    const qint64 tebibyte = qint64(1) << 40;
    const struct {
        qint64 bytes;
        int32_t kilobytes;
        int32_t megabytes;
    } table[] = {
        {10 * 1024 * 1024, 10240, 10},
        {1023, 0, 0},
        {2 * tebibyte - 1024, std::numeric_limits<int32_t>::max(), 2097151},
        {3 * tebibyte, std::numeric_limits<int32_t>::max(), 2097151},
        {-1, -1, -1},
    };
    for (const auto &row : table) {
        QString asked;
        // Notes the path the probe was asked for and answers with the row's number of bytes.
        IOLib::SetFreeSpaceProbe([&](const QString &path) {
            asked = path;
            return row.bytes;
        });
        const int before = Refusals();
        EXPECT_EQ(Common::FreeHardDriveSpace(dir + "/sub/x"), row.kilobytes) << row.bytes;
        EXPECT_EQ(asked, dir + "/sub/x");
        // Compared before ShowFreeSpace runs, so this counts the dialog of the first call alone.
        EXPECT_EQ(Refusals() - before, row.bytes < 0 ? 1 : 0) << row.bytes;
        // A plain object is enough, as the text is set through the "text" property. An unknown
        // amount shows as "?" and not as -1.
        QObject label;
        EXPECT_EQ(Common::ShowFreeSpace(&label, "Free:", dir), row.megabytes);
        EXPECT_EQ(label.property("text").toString(),
                  "Free: " + (row.bytes < 0 ? QString("?") : QString::number(row.megabytes)) + " MB");
    }
    // The last row is the unknown one, so the latest dialog comes from its ShowFreeSpace call and
    // names that folder.
    EXPECT_TRUE(retries.dialogs->Shown().last().Text.contains(dir));
    // Not an absolute path: the current folder's file system.
    QString asked;
    IOLib::SetFreeSpaceProbe([&](const QString &path) {
        asked = path;
        return qint64(4096);
    });
    // 4096 bytes are 4 kilobytes. The drive form is not an absolute path here, so the probe must
    // be asked about the current folder.
    EXPECT_EQ(Common::FreeHardDriveSpace("1:\\x"), 4);
    EXPECT_EQ(asked, QDir::currentPath());
    // Without a probe the real file system answers; the amount varies, so only a positive result
    // is expected.
    IOLib::SetFreeSpaceProbe(nullptr);
    EXPECT_GT(Common::FreeHardDriveSpace(dir), 0);
}

// Open.bmp does not exist, so the name with "_" is returned. Save.bmp exists and is returned as it
// is.
TEST_F(LinkFixture, IconFileFallsBackToTheUnderscoreName)
{
    Services::ShellQueries.GetIconPath.Set([this] { return dir + "/Icons/"; });
    Make("Icons/Open_.bmp", "BM");
    Make("Icons/Save.bmp", "BM");
    EXPECT_EQ(Common::GetIconPathAndFilename("Open", ".bmp"), dir + "/Icons/Open_.bmp");
    EXPECT_EQ(Common::GetIconPathAndFilename("Save", ".bmp"), dir + "/Icons/Save.bmp");
}

TEST_F(LinkFixture, AutoSelectPathIsTheDefaultForEveryUser)
{
    Make("found/Text.Dat", "x");
    // The file does exist in the folder offered, and still the default folder is the answer.
    EXPECT_EQ(Common::AutoSelectPath("Text.Dat", dir + "/default/", {dir + "/found"}), dir + "/default/");
}

} // namespace

namespace {

// ---- module read-me and multimedia

TEST_F(LinkFixture, ReadMePrefersNameTxtThenAbbrDocThenRights)
{
    // The files are added from the lowest rank to the highest, and each call must move on to the
    // new one: Copyrite.Dat, then _KJV.Doc, then KJV.Txt, whose name drops the leading "_". The
    // abbreviation is the first word of the title, and blanks before it are skipped.
    const QString folder = dir + "/Notes/";
    Services::Common.ModuleNoteControlPath.Set([&](const QString &abbr) { return abbr == "_KJV" ? folder : QString(); });
    Make("Notes/Copyrite.Dat", "Rights\r\n");
    EXPECT_EQ(Common::SetUpReadMe("_KJV King James"), folder + "Copyrite.Dat");
    Make("Notes/_KJV.Doc", "doc");
    EXPECT_EQ(Common::SetUpReadMe("_KJV King James"), folder + "_KJV.Doc");
    Make("Notes/KJV.Txt", "Read me\x1f first\r\nline \x1e two\r\n");
    EXPECT_EQ(Common::SetUpReadMe("  _KJV King James"), folder + "KJV.Txt");
    EXPECT_EQ(Common::SetUpReadMe(""), "");
    // The hook knows no folder for this abbreviation, and without a folder there is no read-me.
    EXPECT_EQ(Common::SetUpReadMe("NONE x"), "");

    Common::ShowModuleReadme("_KJV King James");
    // The dialog counted here is the read-me itself, not a refusal.
    ASSERT_EQ(Refusals(), 1);
    const Platform::TDialogRequest shown = retries.dialogs->Shown().last();
    EXPECT_EQ(shown.Caption, folder + "KJV.Txt");
    // The character 0x1F is dropped and the blank after it stays; 0x1E goes together with the
    // blanks on both sides, which joins "line" and "two". After an empty line follows the text of
    // Copyrite.Dat.
    EXPECT_TRUE(shown.Text.startsWith("Read me first\r\nlinetwo\r\n\r\nRights\r\n")) << shown.Text.toStdString();

    // Spaced dots become the ellipsis only when the current module is English.
    Make("Notes/KJV.Txt", "Wait . . . then\r\n");
    // No hook tells the language yet, so the dots stay as written. Once the module counts as
    // English, the three dots and the blanks around them become one character.
    Common::ShowModuleReadme("_KJV King James");
    EXPECT_TRUE(retries.dialogs->Shown().last().Text.startsWith("Wait . . . then\r\n"));
    Services::Common.IsCurrentModuleEnglish.Set([] { return true; });
    Common::ShowModuleReadme("_KJV King James");
    EXPECT_TRUE(retries.dialogs->Shown().last().Text.startsWith(QString::fromUtf8("Wait\u2026then\r\n")))
        << retries.dialogs->Shown().last().Text.toStdString();
}

TEST_F(LinkFixture, SoundPlaysAndOtherItemsShowFromTheModuleOrItsAlternative)
{
    Make("Media/m00001.wav", "RIFF");
    Make("Alt/m00002.mp4", "....");
    // Stands in for the path lookup: pointer 1 gives the folder Media, others give Alt; item 1 is
    // a .wav and others are .mp4. The number is padded to five digits, so item 2 is m00002.
    Services::Common.GetMultiMediaPath.Set([&](TNoteType, TNotePtr ptr, int n) {
        return QString("%1/%2/m%3").arg(dir, ptr == 1 ? "Media" : "Alt").arg(n, 5, 10, QChar('0')) +
               (n == 1 ? ".wav" : ".mp4");
    });
    QStringList played;
    Services::TextWindowQueries.AsyncSoundPlayer.Set([&](const QString &file) {
        played << file;
        return true;
    });
    // A .wav goes to the sound player and must not open the multimedia form as well.
    EXPECT_TRUE(Common::SoundPlayer(NTS, 1, NTS, 2, 1, "Sound"));
    EXPECT_EQ(played, QStringList({dir + "/Media/m00001.wav"}));
    EXPECT_TRUE(media.isEmpty());
    // Media has no m00002.mp4, so the alternative module's file is shown, and through the form
    // since it is no sound.
    EXPECT_TRUE(Common::SoundPlayer(NTS, 1, NTS, 2, 2, "Video"));
    EXPECT_EQ(media, QStringList({dir + "/Alt/m00002.mp4"}));
    // Item 3 exists in neither folder, which gives false.
    EXPECT_FALSE(Common::SoundPlayer(NTS, 1, NTS, 2, 3, "None"));
    EXPECT_TRUE(Common::ShowMultiMedia(NTS, 1, NTS, 2, 2, "Video"));
    // Both modules are the same here, so there is no other folder to fall back on and item 2 is
    // not found.
    EXPECT_FALSE(Common::ShowMultiMedia(NTS, 1, NTS, 1, 2, "Video"));
}

} // namespace
