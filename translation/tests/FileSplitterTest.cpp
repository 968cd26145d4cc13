// The joined English file of a job cut into parts for the document service
// at paragraph starts, and the translated parts joined again.
#include "TranslationPartsFixture.h"

#include "translation/LanguageTranslationFileSplitter.h"

using namespace LanguageTranslationFileSplitter;

namespace {

// Each test writes one English job file with MakeEnglishFile, keeps the returned lines as the
// expected content, and runs Split or Join against the files next to it. The page therefore exists
// twice, on disk and as a list, and the two must stay equal.
class FileSplitterTest : public TranslationPartsTest {
protected:
    // An English work file of exactly Bytes bytes (lines end in CR LF):
    // header, paragraphs of about 80 characters of text, footer. Without
    // paragraphs the body is text lines only.
    QStringList MakeEnglishFile(qint64 Bytes, bool Paragraphs = true)
    {
        QStringList lines{QStringLiteral("<html><body>")};
        const QString footer = QStringLiteral("</body></html>");
        // Sizes are counted in characters and compared with bytes, which holds because the whole
        // text is ASCII. Header and footer with their line ends start the count at 12 + 2 + 14 + 2
        // = 30.
        qint64 size = lines[0].size() + 2 + footer.size() + 2;
        const QString verse = QStringLiteral("Blessed is the man that walketh not in the counsel of the ungodly, ");
        int n = 0;
        const int overhead = Paragraphs ? 5 + 6 : 0;   // "<p>" and "</p>" lines
        while (true) {
            QString text = QString::number(++n) + QLatin1Char(' ') + verse;
            // The length the next text would need to fill the file exactly: what is left after the
            // lines so far, the commands around the text and its own CR LF. For 3,000,000 bytes
            // with paragraphs the first pass gives 3000000 - 30 - 11 - 2 = 2999957.
            const qint64 left = Bytes - size - overhead - 2;
            // Stopping early keeps the filler from getting a length below zero. The pass before
            // had at least 200 characters beyond its own text, so after its 13 bytes of commands
            // and line ends at least 187 remain. Bytes itself must be at least 43 for a first pass
            // with paragraphs.
            if (left < text.size() + 200) {
                text = QString(left, QLatin1Char('x'));
                if (Paragraphs)
                    lines << QStringLiteral("<p>") << text << QStringLiteral("</p>");
                else
                    lines << text;
                break;
            }
            if (Paragraphs)
                lines << QStringLiteral("<p>") << text << QStringLiteral("</p>");
            else
                lines << text;
            size += text.size() + 2 + overhead;
        }
        lines << footer;
        QFile file(Job());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is opened without text mode, so the CR LF written here reaches the disk
        // unchanged on each platform. The last line gets its line end too, as the size count
        // assumes.
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        file.close();
        // Proves the arithmetic above; the tests at SplitLimit and one byte below it depend on the
        // exact size.
        EXPECT_EQ(QFileInfo(Job()).size(), Bytes);
        return lines;
    }
    QString Job() const { return At(QStringLiteral("Psalms.Xlate.html")); }
    // An empty Language names an English part, "Esp" a translated one. The number must be 1 or
    // more for a part; -1 leaves the number out.
    QString Part(int n, const QString &Language = QString()) const
    {
        return FileNameAndPath(Job(), QStringLiteral(".html"), Language, n);
    }
    // Counts from 1 up to the first missing number, so a leftover part behind a gap is not seen.
    // Tests about leftovers ask for such a file by name instead.
    int PartCount() const
    {
        int n = 0;
        while (QFileInfo::exists(Part(n + 1)))
            ++n;
        return n;
    }
    // Lines should be the list MakeEnglishFile returned, since the splitter gets both the list and
    // the name of the file on disk.
    bool Split(const QStringList &Lines)
    {
        TStringList list;
        list.SetLines(Lines);
        return GoogleToolKitSpiltFiles(list, Job());
    }
    bool Join(const QStringList &Lines)
    {
        TStringList list;
        list.SetLines(Lines);
        return GoogleToolKitJoinFiles(list, Job(), QStringLiteral("Esp"));
    }
    // Every part is a page with the header and footer, every part after the
    // first starts a paragraph, and the bodies together are the English body.
    void ExpectPartsRebuild(const QStringList &Lines)
    {
        // Collects the parts' bodies in number order. A line lost, doubled or moved at a cut shows
        // up in the one comparison at the end.
        QStringList body;
        for (int n = 1; n <= PartCount(); ++n) {
            const QStringList part = FileLines(Part(n));
            // An assertion that fails here leaves only this helper, and the calling test goes on.
            // It guards the index 1 below and the removal of the first and last line.
            ASSERT_GE(part.size(), 3);
            EXPECT_EQ(part.first(), Lines.first());
            EXPECT_EQ(part.last(), Lines.last());
            if (n > 1) {
                EXPECT_EQ(part[1], QStringLiteral("<p>")) << n;
            }
            body += part.mid(1, part.size() - 2);
        }
        EXPECT_EQ(body, Lines.mid(1, Lines.size() - 2));
    }
};

TEST_F(FileSplitterTest, PartNamesCarryLanguageAndThreeDigits)
{
    // The number is cut to its last three digits: 1234 gives 234, and 1001 gives 001, the same
    // name as part 1. That clash is why a split must not go beyond 999 parts. The extension is
    // taken as passed, capitals included.
    struct Case {
        const char *Language;
        int Part;
        const char *Ext;
        const char *Name;
    } cases[] = {
        {"", 1, ".html", "Psalms.Xlate.001.html"},   {"", 2, ".html", "Psalms.Xlate.002.html"},
        {"Esp", 1, ".html", "Psalms.Xlate.Esp.001.html"}, {"Esp", -1, ".html", "Psalms.Xlate.Esp.html"},
        {"Esp", 999, ".Txt", "Psalms.Xlate.Esp.999.Txt"}, {"", 1234, ".html", "Psalms.Xlate.234.html"},
        {"", 1001, ".html", "Psalms.Xlate.001.html"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FileNameAndPath(Job(), QLatin1String(c.Ext), QLatin1String(c.Language), c.Part), At(QLatin1String(c.Name)))
            << c.Name;
    // A job name without a folder gives a part name without one.
    EXPECT_EQ(FileNameAndPath(QStringLiteral("Psalms.Xlate.html"), QStringLiteral(".html"), QString(), 3),
              QStringLiteral("Psalms.Xlate.003.html"));
    // Three characters plus the two bytes of CR LF, the same measure MakeEnglishFile uses.
    EXPECT_EQ(LineSize(QStringLiteral("<p>")), 5);
}

TEST_F(FileSplitterTest, FilesBelowTheLimitAreNotSplit)
{
    // The largest size that stays whole. Success is still reported, so a caller cannot tell from
    // the result whether parts exist.
    const QStringList lines = MakeEnglishFile(SplitLimit - 1);
    EXPECT_TRUE(Split(lines));
    EXPECT_EQ(PartCount(), 0);
    EXPECT_FALSE(Logged(QStringLiteral("Translate File split into")));
}

TEST_F(FileSplitterTest, AFileAtTheLimitIsSplitIntoPagesAtParagraphStarts)
{
    const QStringList lines = MakeEnglishFile(SplitLimit);
    EXPECT_TRUE(Split(lines));
    // One byte more than in the test before, and parts are written. Whether one or two come out
    // depends on where the last paragraph start lies, so both are accepted.
    EXPECT_GE(PartCount(), 1);
    EXPECT_LE(PartCount(), 2);
    ExpectPartsRebuild(lines);
}

TEST_F(FileSplitterTest, ThreeMillionBytesGiveThreeParts)
{
    const QStringList lines = MakeEnglishFile(3000000);
    EXPECT_TRUE(Split(lines));
    EXPECT_EQ(PartCount(), 3);
    EXPECT_TRUE(Logged(QStringLiteral("Translate File split into 3 sections for Google Toolkit.")));
    ExpectPartsRebuild(lines);
    // A cut waits for a paragraph start, and a paragraph here takes about 85 bytes, so the sizes
    // come near a million without hitting it. The last part is left out because it holds whatever
    // remains.
    for (int n = 1; n <= 2; ++n)
        EXPECT_NEAR(double(QFileInfo(Part(n)).size()), 1000000.0, 1000.0) << n;
}

TEST_F(FileSplitterTest, ABodyWithoutParagraphsIsOnePart)
{
    // Without a "<p>" line there is no place to cut, so even three times the usual part size stays
    // together, and the page is still written as part 1.
    const QStringList lines = MakeEnglishFile(3000000, false);
    EXPECT_TRUE(Split(lines));
    EXPECT_EQ(PartCount(), 1);
    ExpectPartsRebuild(lines);
}

TEST_F(FileSplitterTest, ASplitDeletesOnlyThisJobsOldEnglishParts)
{
    for (const char *name : {"Psalms.Xlate.007.html", "Job_200010.004.html"})
        WriteLines(At(QLatin1String(name)), {"old"});
    // Each name differs from an old English part of the two jobs in one respect: a longer job
    // name, other characters of the same length, a language, or another extension. Deleting by a
    // loose pattern would catch one of them.
    const QStringList kept{"Job_200010x.001.html", "Job_2XY010.001.html", "Job_200010.Esp.001.html",
                           "Job_200010.001.Txt", "Psalms.Xlate.Esp.001.html"};
    for (const QString &name : kept)
        WriteLines(At(name), {"not ours"});
    // The page is too small to split, so the old parts must go even when no new ones are written.
    const QStringList lines = MakeEnglishFile(SplitLimit - 1);
    ASSERT_TRUE(Split(lines));
    TStringList other;
    other.SetLines(lines);
    ASSERT_TRUE(QFile::copy(Job(), At(QStringLiteral("Job_200010.html"))));
    ASSERT_TRUE(GoogleToolKitSpiltFiles(other, At(QStringLiteral("Job_200010.html"))));
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Psalms.Xlate.007.html"))));
    EXPECT_FALSE(QFileInfo::exists(At(QStringLiteral("Job_200010.004.html"))));
    for (const QString &name : kept)
        EXPECT_TRUE(QFileInfo::exists(At(name))) << name.toStdString();
}

// A file needing more parts than three digits can number: with the real
// limit that is a file of about a gigabyte, so the limit is made smaller.
TEST_F(FileSplitterTest, MorePartsThanTheirNamesCanNumberWriteAndDeleteNothing)
{
    // With a limit of 1,000 bytes this file comes to about 1,100 parts, beyond the 999 that names
    // can carry.
    const QStringList lines = MakeEnglishFile(1100000);
    WriteLines(Part(7), {"an earlier part"});
    TStringList list;
    list.SetLines(lines);
    EXPECT_FALSE(GoogleToolKitSpiltFiles(list, Job(), 1000));
    // The text is checked before and after the number of parts, as the exact count depends on
    // where the paragraphs fall.
    EXPECT_TRUE(Logged(QStringLiteral("*** LanguageTranslationFileSplitter.GoogleToolKitSpiltFiles: <") + Job() +
                       QStringLiteral("> needs ")));
    EXPECT_TRUE(Logged(QStringLiteral(" parts, more than 999; nothing written.")));
    EXPECT_FALSE(QFileInfo::exists(Part(1)));
    EXPECT_EQ(FileLines(Part(7)), QStringList{"an earlier part"});
    // The two files are the job file and the earlier part 7, so nothing else was left behind in
    // the folder.
    EXPECT_EQ(QDir(QFileInfo(Job()).path()).entryList(QDir::Files).size(), 2);
    // The same file in parts of about 2,200 bytes: 500 parts, all numbered.
    ClearLog();
    // 1100000 / 2200 = 500. The old part 7 has a single line, so it would fail the rebuild check
    // below if this split left it in place.
    EXPECT_TRUE(GoogleToolKitSpiltFiles(list, Job(), 2200));
    EXPECT_GE(PartCount(), 490);
    EXPECT_LE(PartCount(), 501);
    ExpectPartsRebuild(lines);
}

TEST_F(FileSplitterTest, PseudoTranslatedPartsJoinIntoTheTranslatedFile)
{
    const QStringList lines = MakeEnglishFile(3000000);
    ASSERT_TRUE(Split(lines));
    // Each part is translated on its own, as the service would return it.
    for (int n = 1; n <= PartCount(); ++n)
        Translate(Part(n), Part(n, QStringLiteral("Esp")));
    ClearLog();
    EXPECT_TRUE(Join(lines)) << Log().join(u'\n').toStdString();
    const QString joined = FileNameAndPath(Job(), QStringLiteral(".html"), QStringLiteral("Esp"), -1);
    // Translating the parts and joining them must equal translating the whole page, so header and
    // footer may appear once only.
    EXPECT_EQ(FileLines(joined), PseudoTranslate(lines));
    EXPECT_TRUE(Logged(QStringLiteral("Combined files saved in file <") + joined + QLatin1Char('>')));
}

TEST_F(FileSplitterTest, AWholeFileTranslationWithoutPartsIsKept)
{
    // The file is below the limit and was never split, so the join finds no parts and has to judge
    // the finished translation already lying under the joined name.
    const QStringList lines = MakeEnglishFile(SplitLimit - 1);
    const QString joined = FileNameAndPath(Job(), QStringLiteral(".html"), QStringLiteral("Esp"), -1);
    WriteLines(joined, PseudoTranslate(lines));
    EXPECT_TRUE(Join(lines));
    EXPECT_EQ(FileLines(joined), PseudoTranslate(lines));
    // One line short: refused, and still the translator's file.
    QStringList shortened = PseudoTranslate(lines);
    // In the English list index 2 is the text of the first paragraph, after the header and "<p>".
    shortened.removeAt(2);
    WriteLines(joined, shortened);
    EXPECT_FALSE(Join(lines));
    EXPECT_TRUE(Logged(QStringLiteral("Lines Dropped in translation")));
    EXPECT_EQ(FileLines(joined), shortened);
    // Neither parts nor a joined file.
    QFile::remove(joined);
    // With nothing to join, the message names the first translated part, not the joined file.
    EXPECT_FALSE(Join(lines));
    EXPECT_TRUE(Logged(QStringLiteral("File not found <") + Part(1, QStringLiteral("Esp")) + QLatin1Char('>')));
}

TEST_F(FileSplitterTest, TheJoinStopsAtAGapAndListsEveryFaultyPart)
{
    const QStringList lines = MakeEnglishFile(5000000);
    ASSERT_TRUE(Split(lines));
    ASSERT_EQ(PartCount(), 5);
    // Part 1 lost a line, part 2 came back in English, part 3 is missing,
    // part 4 is sound but after the gap.
    QStringList first = PseudoTranslate(FileLines(Part(1)));
    first.removeAt(2);
    WriteLines(Part(1, QStringLiteral("Esp")), first);
    // A part returned word for word in English is read as the service having run out of its word
    // allowance.
    WriteLines(Part(2, QStringLiteral("Esp")), FileLines(Part(2)));
    Translate(Part(4), Part(4, QStringLiteral("Esp")));
    EXPECT_FALSE(Join(lines));
    EXPECT_TRUE(Logged(QStringLiteral("*** LanguageTranslationFileSplitter.GoogleToolKitJoinFiles:  Lines Dropped in "
                                      "translation of file <") +
                       Part(1, QStringLiteral("Esp")) + QLatin1Char('>')));
    // Part 2 is reported although part 1 had already failed: a faulty part does not end the check,
    // a missing one does.
    EXPECT_TRUE(Logged(QStringLiteral("Translation word limit exceeded for file <") + Part(2, QStringLiteral("Esp"))));
    EXPECT_FALSE(Logged(Part(4, QStringLiteral("Esp"))));
    // One bad part is enough to keep the joined file from being written.
    EXPECT_FALSE(QFileInfo::exists(FileNameAndPath(Job(), QStringLiteral(".html"), QStringLiteral("Esp"), -1)));
}

TEST_F(FileSplitterTest, TheBasicServiceUsesTextSegments)
{
    SetModes(false, true, false);
    const QStringList lines = MakeEnglishFile(SplitLimit - 1);
    TStringList list;
    list.SetLines(lines);
    EXPECT_TRUE(GoogleSpiltFiles(list, Job(), QStringLiteral("Esp")));
    // These segments are numbered from 000 and end in .Txt, while the HTML parts start at 001.
    // PartCount looks for .html names and so stays at 0.
    EXPECT_TRUE(QFileInfo::exists(At(QStringLiteral("Psalms.Xlate.000.Txt"))));
    EXPECT_TRUE(QFileInfo::exists(At(QStringLiteral("Psalms.Xlate.001.Txt"))));
    EXPECT_EQ(PartCount(), 0);
}

} // namespace
