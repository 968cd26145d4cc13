// A text note set rewritten with typographic quotation marks and the
// ellipsis character, note by note.
#include "builders/bmascii.h"
#include "search/tests/DictionaryFixture.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/CommonNoteSets.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>

namespace {

// Checks the bmascii conversion on plain lists of lines and as whole tool runs over note files on
// disk. A file test creates a note set, writes files into its numbered folders, names the set in
// the runner's Source, runs ConvertToUniocde and then reads the files and the log back. SetUp must
// have pointed SystemTools at the runner first, since the tests inspect that runner's log. File
// tests return at once when the base fixture has skipped, because no runner exists then.
class AsciiToTypographic : public DictionaryWorldTest {
protected:
    void SetUp() override
    {
        DictionaryWorldTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // here before going on.
        if (IsSkipped())
            return;
        runner_ = std::make_unique<TSystemTools>();
        SystemTools = runner_.get();
        runner_->Caption = "Convert Ascii Noteset";
        runner_->ErrorFileName = "t.txt";
        runner_->SysLogOpen();
    }
    void TearDown() override
    {
        // The runner goes first, in the reverse order of SetUp, while the base fixture's world
        // still stands.
        runner_.reset();
        DictionaryWorldTest::TearDown();
    }
    // The number is padded to two digits: "Cmt" and 1 give the folder Data/Cmt01/ under root_.
    QString folder(const QString &abbr, int n) const
    {
        return root_ + "/Data/" + abbr + QStringLiteral("%1/").arg(n, 2, 10, QLatin1Char('0'));
    }
    // Makes the parent folder when needed. The assertion leaves only this helper; the calling test
    // is marked as failed but runs on.
    void write(const QString &path, const QStringList &lines)
    {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(BuildServices::SaveToFile(lines, path));
    }
    static QStringList read(const QString &path)
    {
        QStringList lines;
        BuildServices::LoadFromFile(lines, path);
        return lines;
    }
    QString log() const { return runner_->SystemLog.join('\n'); }
    std::unique_ptr<TSystemTools> runner_;
};

// The four notes stand for four cases: an ellipsis inside and at the start of a line, straight
// quotes nested in typographic ones, an opening quote without its closing one, and straight quotes
// with no typographic ones around them.
TEST_F(AsciiToTypographic, NotesGetTypographicQuotesAndEllipses)
{
    QStringList failed;
    int total = 0;
    const QStringList lines = {
        "00001 2024/01/01",
        u" He said, \u201CGo . . . now.\u201D"_qs,
        " . . . and more",
        "00002 2024/01/01",
        u" \u201C\"Yes,\" he said to me\u201D"_qs,
        "00003 2024/01/01",
        u" \u201CUnbalanced \"x\" here . . . too"_qs,
        "00004 2024/01/01",
        " \"plain\" quotes",
    };
    const QStringList out = bmascii::ConvertNoteFile(lines, false, total, failed);
    // The blanks around the dots go too, so "Go . . . now" closes up, while the blank that begins
    // a text line stays. The unbalanced note keeps even its spaced dots, as it is left whole.
    EXPECT_EQ(out, QStringList({
                       "00001 2024/01/01",
                       u" He said, \u201CGo\u2026now.\u201D"_qs,
                       u" \u2026and more"_qs,
                       "00002 2024/01/01",
                       u" \u201C\u2018Yes,\u2019 he said to me\u201D"_qs,
                       "00003 2024/01/01",
                       u" \u201CUnbalanced \"x\" here . . . too"_qs,
                       "00004 2024/01/01",
                       " \"plain\" quotes",
                   }));
    // Only the pair around "Yes," counts; ellipses don't add to the total.
    EXPECT_EQ(total, 1);
    EXPECT_EQ(failed, QStringList({"00003"}));

    // ExtractNote takes one note off the front of rest per call. Lines ahead of the first numbered
    // header come out as a note of their own, a header without text is still a note, and an empty
    // list gives false.
    QStringList rest = {"loose line", "00001 a", " text", "00002 b"}, note;
    ASSERT_TRUE(bmascii::ExtractNote(rest, note));
    EXPECT_EQ(note, QStringList({"loose line"}));
    ASSERT_TRUE(bmascii::ExtractNote(rest, note));
    EXPECT_EQ(note, QStringList({"00001 a", " text"}));
    ASSERT_TRUE(bmascii::ExtractNote(rest, note));
    EXPECT_FALSE(bmascii::ExtractNote(rest, note));
}

TEST_F(AsciiToTypographic, EveryNoteFileOfTheSetIsConverted)
{
    if (IsSkipped())
        return;
    CreateTextSet("Cmt", mcNotes);
    const QString control = folder("Cmt", 0) + Common::NoteFileLetter(NTS) + "03000";
    // Set back two days so that the check at the end, with a limit of one day, can tell a
    // rewritten control file from an untouched one.
    QFile(control).setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime);
    // The three files lie in different folders with wide gaps between their numbers, so the walk
    // has to get past note files that don't exist.
    const QString first = folder("Cmt", 1) + "v00001", late = folder("Cmt", 2) + "v00248", last = folder("Cmt", 3) + "v31102";
    // The unbalanced note comes before a good one in the same file, to show that the failure
    // doesn't stop the rest of the file.
    write(first, {"00001 2024/01/01", u" \u201CUnbalanced \"x\" here"_qs, "00002 2024/01/01", " Wait . . . here"});
    write(late, {"00248 2024/01/01", " Wait . . . here"});
    const QStringList unchanged = {"31101 2024/01/01", " Nothing to change."};
    write(last, unchanged + QStringList({"31102 2024/01/01", u" The \u201C\"grace\"\u201D of the Lord"_qs}));
    runner_->Source = "Cmt/";
    // The run succeeds although one note can't be converted; that note is only named in the log.
    ASSERT_TRUE(bmascii::ConvertToUniocde());
    EXPECT_EQ(read(first), QStringList({"00001 2024/01/01", u" \u201CUnbalanced \"x\" here"_qs, "00002 2024/01/01",
                                        u" Wait\u2026here"_qs}));
    EXPECT_EQ(read(late), QStringList({"00248 2024/01/01", u" Wait\u2026here"_qs}));
    EXPECT_EQ(read(last), unchanged + QStringList({"31102 2024/01/01", u" The \u201C\u2018grace\u2019\u201D of the Lord"_qs}));
    EXPECT_TRUE(log().contains("Unmatched Double Quotes, convert note manually: " + folder("Cmt", 1) + "[00001]"))
        << log().toStdString();
    EXPECT_TRUE(log().contains("Convert Ascii Noteset - Ended. Ascii Double Quotes changed: 1"));
    EXPECT_TRUE(runner_->AutoEdit.join('\n').contains("1 1 "));
    // The control file is written again even so.
    EXPECT_GT(QFileInfo(control).lastModified(), QDateTime::currentDateTime().addDays(-1));
}

TEST_F(AsciiToTypographic, TheAnnotationSetsMarkupIsConvertedFirst)
{
    if (IsSkipped())
        return;
    CreateTextSet("SysMrk", mcNotes);
    const QString file = folder("SysMrk", 1) + "v00001";
    write(file, {"00001 2024/01/01", " ~cf1 marked"});
    runner_->Source = "SysMrk/";
    ASSERT_TRUE(bmascii::ConvertToUniocde());
    // The tilde becomes the character U+FFFF and the rest of the code stays; index 1 is the text
    // line below the header.
    EXPECT_EQ(read(file)[1], u" \uFFFFcf1 marked"_qs);
}

TEST_F(AsciiToTypographic, OnlyTextModulesAreConverted)
{
    if (IsSkipped())
        return;
    // A module that exists but isn't in text format and a name that isn't defined fail with
    // different messages, both without the slash of Source.
    runner_->Source = "KJV/";
    EXPECT_FALSE(bmascii::ConvertToUniocde());
    EXPECT_TRUE(log().contains("Module not in text format KJV"));
    runner_->Source = "Absent/";
    EXPECT_FALSE(bmascii::ConvertToUniocde());
    EXPECT_TRUE(log().contains("Note Module not defined: Absent"));
}

} // namespace

namespace {

// The King James Bible as a commentary set of 31,102 verse notes in files of
// a thousand notes: nothing in it needs converting but the last verse, which
// is given a quotation inside a quotation; the walk reaches the last file.
TEST_F(AsciiToTypographic, TheKingJamesCommentaryReachesItsLastNote)
{
    if (IsSkipped())
        return;
    const QStringList &verses = KyvTest::KjvVerses();
    ASSERT_EQ(verses.size(), 31102);
    CreateTextSet("KjvCom", mcNotes);
    QList<QPair<QString, QStringList>> files;
    // First runs 1, 1001, up to 31001, which makes 32 files; the last one holds the 102 notes from
    // 31001 to 31102.
    for (int first = 1; first <= verses.size(); first += 1000) {
        QStringList lines;
        for (int v = first; v < first + 1000 && v <= verses.size(); ++v) {
            QString text = verses[v - 1];
            if (v == verses.size())
                text.replace("The grace", u"The \u201C\"grace\"\u201D"_qs);
            // Each note is two lines, a five-digit header and the text behind a blank, so the
            // altered verse is the last line of the last file.
            lines << QStringLiteral("%1 2024/01/01").arg(v, 5, 10, QLatin1Char('0')) << u' ' + text;
        }
        // Files starting at 1 to 9001 go to folder 01, 10001 to 19001 to 02, and 30001 and 31001
        // to 04.
        const QString path = folder("KjvCom", 1 + first / 10000) + QStringLiteral("v%1").arg(first, 5, 10, QLatin1Char('0'));
        write(path, lines);
        files.append({path, lines});
    }
    runner_->Source = "KjvCom/";
    ASSERT_TRUE(bmascii::ConvertToUniocde());
    // The files before the last must come back line for line; the assertion stops at the first
    // that differs and names it.
    for (qsizetype f = 0; f + 1 < files.size(); ++f)
        ASSERT_EQ(read(files[f].first), files[f].second) << files[f].first.toStdString();
    const QStringList last = read(files.last().first);
    // Equal sizes are required first, so that the comparison of all lines but the last one lines
    // up.
    ASSERT_EQ(last.size(), files.last().second.size());
    EXPECT_EQ(last.mid(0, last.size() - 1), files.last().second.mid(0, last.size() - 1));
    EXPECT_TRUE(last.last().startsWith(u" The \u201C\u2018grace\u2019\u201D of our Lord"_qs)) << last.last().toStdString();
    EXPECT_TRUE(log().contains("Ascii Double Quotes changed: 1")) << log().toStdString();
}

} // namespace
