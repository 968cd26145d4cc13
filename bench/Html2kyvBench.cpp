// The HTML/XML converter on the King James Bible written as one HTML book
// (a div1 per book, a div2 per chapter, a paragraph per verse with its
// number raised, "&rsquo;" for apostrophes, every tenth paragraph tag broken
// over two source lines) through the tool to its ".Txt". Timed (wall clock;
// goal 5 s) and checked: one note per chapter and the heading index.
//
//   builders_html_bench
#include "bench/BenchTiming.h"
#include "builders/Html2kyv.h"
#include "compiler/BuildServices.h"
#include "compiler/KjvModule.h"
#include "compiler/SysTool.h"
#include "core/KyvTypes.h"
#include "engine/BookTables.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

// A plain text Bible is turned into one large HTML page, saved in a temporary folder and run
// through the converter, whose output file is then read back and its notes counted. The verse and
// chapter counts gathered while the page is written serve as the expected values afterwards. The
// converter gets its input through the global SystemTools object, so that object, its Source and
// the user folders must be set before the call. The exit code is 0 only if the conversion, the
// note count and the time are all as required.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QString error;
    const QString text = KjvModule::BuildTree() + QStringLiteral("/fixtures/kjv.txt");
    if (!KjvModule::WriteKjvText(text, &error)) {
        std::fprintf(stderr, "no King James text: %s\n", qPrintable(error));
        return 1;
    }
    QStringList lines;
    BuildServices::LoadFromFile(lines, text);
    static const QRegularExpression verseLine(QStringLiteral("^\\s+(\\d+) (.*)$"));
    // The first group is greedy, so only the last number is the chapter: "1 Samuel 12" gives "1
    // Samuel" and "12".
    static const QRegularExpression chapterLine(QStringLiteral("^(.+) (\\d+)$"));
    QString html = QStringLiteral("<html>\r\n<body>\r\n"), book;
    int verses = 0, chapters = 0;
    for (const QString &line : std::as_const(lines)) {
        // Verses are tested first because a verse whose text ends in a number would, once trimmed,
        // also pass for a chapter heading.
        const auto verse = verseLine.match(line);
        if (verse.hasMatch()) {
            const QString open = ++verses % 10 == 0 ? QStringLiteral("<p\r\nclass=\"verse\">") : QStringLiteral("<p>");
            // Escaping comes before the apostrophes are replaced; the other way round, the
            // ampersand of "&rsquo;" would itself be escaped to "&amp;rsquo;".
            html += open + "<sup>" + verse.captured(1) + "</sup> "
                    + verse.captured(2).toHtmlEscaped().replace(u'\'', QStringLiteral("&rsquo;")) + "</p>\r\n";
            continue;
        }
        const auto chapter = chapterLine.match(line.trimmed());
        if (!chapter.hasMatch())
            continue;
        // A new div1 starts only when the book name changes. Neither div1 nor div2 gets a closing
        // tag in this page.
        if (chapter.captured(1) != book) {
            book = chapter.captured(1);
            html += "<div1 title=\"" + book + "\">\r\n";
        }
        ++chapters;
        html += "<div2 title=\"Chapter " + chapter.captured(2) + "\">\r\n";
    }
    html += QStringLiteral("</body>\r\n</html>\r\n");

    QTemporaryDir scratch;
    const QString source = scratch.path() + QStringLiteral("/Bible.htm");
    QFile out(source);
    if (!out.open(QIODevice::WriteOnly) || out.write(html.toUtf8()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }
    // The converter opens the page by its name, so all bytes must have reached the file first.
    out.close();
    KyvTypes::UDPath = scratch.path() + u'/';
    BuildServices::SetUserDataFolder(scratch.path() + u'/');
    BuildServices::InitialUnicodeTranslationTables();
    Platform::TScopedScriptedDialogs dialogs;
    TSystemTools runner;
    // The global points at a local object and is therefore cleared again before main returns.
    SystemTools = &runner;
    runner.SysLogOpen();
    runner.Source = source;

    QElapsedTimer clock;
    clock.start();
    const bool clean = Html2kyv::ConvertHtml2Kyv();
    const qint64 ms = clock.elapsed();
    std::printf("King James HTML (%d verses, %d chapters) to note text: %lld ms %s\n", verses, chapters, ms,
                BenchTiming::Target(double(ms), 5000, "ms").c_str());
    QStringList notes;
    BuildServices::LoadFromFile(notes, scratch.path() + QStringLiteral("/Bible.Txt"));
    // Each note is counted by its header line, which starts with three dollar signs and a space.
    // With 1,189 chapters, 1,190 headers are expected.
    const qsizetype headers = notes.filter(QRegularExpression(QStringLiteral("^\\$\\$\\$ "))).size();
    std::printf("notes: %lld (expected %d with the index)\n", qlonglong(headers), chapters + 1);
    SystemTools = nullptr;
    return clean && headers == chapters + 1 && ms < 5000 ? 0 : 1;
}
