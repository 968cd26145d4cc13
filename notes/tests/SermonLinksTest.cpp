// Links and theme cross-references between the sermons of the collection,
// over the sermon index and theme list of the fixture (notes/tests/data/
// sermon), and the exposition's verses from the compiled King James module
// catalogued as "AV".
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/Services.h"
#include "core/WinSysLog.h"
#include "notes/SermonFormat.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString SermonFolder() { return KyvTest::SourceDir() + QStringLiteral("/notes/tests/data/sermon/"); }

// Sermon No. 32 of the fixture index, held as note 32 (its index line is 30).
QStringList FirstDaySermon()
{
    // The tests address these rows by index: row 8 holds a sermon number within a sentence, row 9
    // a theme code, and row 10, the last, the code that asks for all themes. Adding or moving a
    // row means adjusting the caret positions as well.
    return {
        QStringLiteral("\\$The First Day\\$"),
        QString(),
        QStringLiteral("***Formatted but not modernized or thoroughly proofed.***"),
        QString(),
        QStringLiteral("\\!No. 32. A Sermon Delivered On Sabbath Morning, June 3, 1855, By C. H. Spurgeon, At Exeter "
                       "Hall, Strand.\\!"),
        QString(),
        QStringLiteral("\\\\In the beginning God created the heaven and the earth.\\\\ (Ge 1 1-5)"),
        QString(),
        QStringLiteral("As we saw in sermon 4 of the lamp, the word gives light."),
        QStringLiteral("10004"),
        QStringLiteral("99999"),
    };
}
constexpr int FirstDayNote = 32;

// The caret offset of Column (from 0) in Row, as the editor gives it.
int Caret(const QStringList &lines, int row, int column)
{
    // Each earlier row counts its length plus two characters for the line end. In the sermon
    // above, the title has 17 characters and row 1 is empty, so row 2 begins at 17 + 2 + 0 + 2 =
    // 21.
    int offset = 0;
    for (int i = 0; i < row; ++i)
        offset += int(lines[i].size()) + 2;
    return offset + column;
}

// Works on copies of the index and the theme list in a scratch folder, so a test can delete one
// without touching the originals. The folder service and the log path, both shared by the whole
// process, point to that folder during a test and are put back in TearDown.
class SermonLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        control_ = KyvTest::ScratchDir(QStringLiteral("sermon-links")) + u'/';
        // QFile::copy does not overwrite an existing file, so the scratch folder must not hold
        // these files already; the fatal check stops the test if it does.
        for (const char *name : {"SpIndex.Txt", "ThompsonChainIndex.txt"})
            ASSERT_TRUE(QFile::copy(SermonFolder() + QLatin1String(name), control_ + QLatin1String(name)));
        // The local copy lets the stored function keep the path by value instead of holding on to
        // the test object.
        const QString control = control_;
        Services::Common.ModuleNoteControlPath.Set([control](const QString &abbreviation) {
            return abbreviation == QStringLiteral("_Spurgeon_Sermons") ? control : QString();
        });
        WinSys::SetStartupLogPath(control_);
    }
    void TearDown() override
    {
        WinSys::SetStartupLogPath(QString());
        Services::Common.ModuleNoteControlPath.Reset();
    }
    // Reads the log that SetStartupLogPath directs to the scratch folder. Messages of several
    // steps can stand in it together, so the tests look for a text within it and do not compare
    // the whole.
    QString Log() const
    {
        return QString::fromLatin1(KyvTest::ReadAll(control_ + QStringLiteral("Startup.Log")));
    }

    QString control_;
};

// The number follows "No." after a blank or a hyphen. A comma belongs to it, as in the double
// number "45,46", while the full stop behind it does not. Without a number the result is empty.
TEST_F(SermonLinksTest, TheSermonNumberComesFromTheNumberLine)
{
    const struct {
        const char *line;
        const char *number;
    } cases[] = {
        {"\\!No. 1234. A Sermon Delivered On Lord's-Day Morning.\\!", "1234"},
        {"\\!No.-1234. A Sermon\\!", "1234"},
        {"No. 45,46.", "45,46"},
        {"A Sermon without its number", ""},
    };
    for (const auto &c : cases) {
        QStringList lines{QStringLiteral("\\$Title\\$"), QString(), QString::fromUtf8(c.line)};
        EXPECT_EQ(SermonFormat::ExtractSermonNo(lines), QString::fromUtf8(c.number)) << c.line;
    }
    // only lines 1 to 15 are looked at
    QStringList late(16, QStringLiteral("text"));
    // Sixteen rows fill the indexes 0 to 15, so this one lands at 16, the first index beyond the
    // search. The later insert at 15 hits the last one still searched.
    late << QStringLiteral("No. 99");
    EXPECT_EQ(SermonFormat::ExtractSermonNo(late), QString());
    late.insert(15, QStringLiteral("No. 98"));
    EXPECT_EQ(SermonFormat::ExtractSermonNo(late), QStringLiteral("98"));
    EXPECT_EQ(SermonFormat::ExtractSermonNo({QStringLiteral("No. 97 in the title")}), QString());
}

TEST_F(SermonLinksTest, ASermonNumberAtTheCaretBecomesALinkToThatSermon)
{
    const QString lamp = QStringLiteral("As we saw in sermon {\\\\See Spurgeon_Sermons No. 4, “The Lamp and the Path” "
                                        "5\\\\} of the lamp, the word gives light.");
    // on the number and just after it; the title kept as "Lamp and the Path, The"
    for (int column : {20, 21}) {
        // Column 20 is the digit 4 itself and column 21 the position right behind it. Each round
        // starts from a new copy because the call edits the lines.
        QStringList lines = FirstDaySermon();
        SermonFormat::CreateSermonLink(lines, Caret(lines, 8, column), FirstDayNote);
        EXPECT_EQ(lines[8], lamp) << column;
        QStringList rest = FirstDaySermon();
        rest[8] = lamp;
        // Comparing the whole sermon shows that no row but the one with the caret was changed.
        EXPECT_EQ(lines, rest);
    }
    // after the double sermon "17,18" the notes run two ahead of the numbers
    QStringList lines{QStringLiteral("See 33 and 17.")};
    // Offset 5 is the second digit of "33", so the number has to be found from its middle. The
    // last number in the link is the note and not the sermon: No. 4 above leads to note 5, and No.
    // 33 leads to note 33.
    SermonFormat::CreateSermonLink(lines, 5, FirstDayNote);
    EXPECT_EQ(lines[0], QStringLiteral("See {\\\\See Spurgeon_Sermons No. 33, “Rest for the Soul” 33\\\\} and 17."));
    // "17" is no first token of the index ("17,18" is): logged, nothing changes
    const QStringList before = lines;
    // The position is searched anew because the link just inserted has pushed "17." to the right.
    // It can serve directly as the caret offset, since the text has one line.
    SermonFormat::CreateSermonLink(lines, int(lines[0].indexOf(QStringLiteral("17."))), FirstDayNote);
    EXPECT_EQ(lines, before);
    EXPECT_TRUE(Log().contains(QStringLiteral("CreateSermonLink Sermon No. Not Found <17>"))) << Log().toStdString();
    // no number at the caret
    SermonFormat::CreateSermonLink(lines, 1, FirstDayNote);
    EXPECT_EQ(lines, before);
}

// A theme code is 10000 plus the number of the theme: 10004 stands for theme 4, Creation, and
// 10011 for theme 11, which the list lacks. The whole line is replaced, so the number of lines
// stays the same.
TEST_F(SermonLinksTest, AThemeCodeBecomesACrossReferenceLine)
{
    QStringList lines = FirstDaySermon();
    SermonFormat::CreateSermonLink(lines, Caret(lines, 9, 2), FirstDayNote);
    EXPECT_EQ(lines[9], QStringLiteral("&&& Creation-0032 No. 32, The First Day"));
    EXPECT_EQ(lines.size(), FirstDaySermon().size());

    // a theme beyond the list: logged, the line stays
    lines = FirstDaySermon();
    lines[9] = QStringLiteral("10011");
    SermonFormat::CreateSermonLink(lines, Caret(lines, 9, 0), FirstDayNote);
    EXPECT_EQ(lines[9], QStringLiteral("10011"));
    EXPECT_TRUE(Log().contains(QStringLiteral("CreateSermonXref Topic No. Not Found <11>"))) << Log().toStdString();

    // without the theme list
    ASSERT_TRUE(QFile::remove(control_ + QStringLiteral("ThompsonChainIndex.txt")));
    lines = FirstDaySermon();
    // Called directly here to see the return value: on failure it is the code as text, so a caller
    // that puts it back into the row leaves that row unchanged.
    EXPECT_EQ(SermonFormat::CreateSermonXref(lines, 10004, FirstDayNote, 9), QStringLiteral("10004"));
    EXPECT_TRUE(Log().contains(QStringLiteral("CreateSermonXref File Not Found <") + control_ +
                               QStringLiteral("ThompsonChainIndex.txt>")));
}

// Without the index neither the title nor the note of a sermon can be found. The text must then
// stay exactly as it was, and the log names the full path that was tried.
TEST_F(SermonLinksTest, WithoutTheIndexNothingChangesAndTheLogSaysWhy)
{
    ASSERT_TRUE(QFile::remove(control_ + QStringLiteral("SpIndex.Txt")));
    QStringList lines = FirstDaySermon();
    SermonFormat::CreateSermonLink(lines, Caret(lines, 8, 20), FirstDayNote);
    EXPECT_EQ(lines, FirstDaySermon());
    EXPECT_TRUE(Log().contains(QStringLiteral("CreateSermonLink File Not Found <") + control_ +
                               QStringLiteral("SpIndex.Txt>")))
        << Log().toStdString();
}

// The theme cross-references of a sermon's text and the exposition's verses
// need the compiled King James module (as the current Bible, and as "AV").
class SermonKjvTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be asked for here. TearDown still runs afterwards, and resetting the empty dialogs_
        // pointer does no harm.
        if (IsSkipped() || HasFatalFailure())
            return;
        control_ = KyvTest::ScratchDir(QStringLiteral("sermon-kjv")) + u'/';
        for (const char *name : {"SpIndex.Txt", "ThompsonChainIndex.txt"})
            ASSERT_TRUE(QFile::copy(SermonFolder() + QLatin1String(name), control_ + QLatin1String(name)));
        const QString control = control_;
        Services::Common.ModuleNoteControlPath.Set([control](const QString &abbreviation) {
            return abbreviation == QStringLiteral("_Spurgeon_Sermons") ? control : QString();
        });
        WinSys::SetStartupLogPath(control_);
        // Held by pointer because the scripted dialogs must outlive SetUp and end at a set point
        // in TearDown.
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
    }
    // Takes down this class's own parts first and the note set of the base class last, the reverse
    // of SetUp.
    void TearDown() override
    {
        dialogs_.reset();
        WinSys::SetStartupLogPath(QString());
        Services::Common.ModuleNoteControlPath.Reset();
        KjvNoteSetFixture::TearDown();
    }
    QString Log() const
    {
        return QString::fromLatin1(KyvTest::ReadAll(control_ + QStringLiteral("Startup.Log")));
    }
    // Collects the text of every dialog shown so far. The two steps in (*dialogs_)-> are the
    // unique_ptr and then the scripted dialogs' own arrow operator.
    QStringList Reports() const
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : (*dialogs_)->Shown())
            texts << request.Text;
        return texts;
    }

    QString control_;
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};

TEST_P(SermonKjvTest, NinetyNineThousandNineHundredNinetyNineBringsTheThemesOfTheText)
{
    // The first call has no theme module to read, so even the code itself must stay in its row and
    // only the log speaks.
    QStringList lines = FirstDaySermon();
    // no theme module yet
    SermonFormat::CreateSermonLink(lines, Caret(lines, 10, 0), FirstDayNote);
    EXPECT_EQ(lines, FirstDaySermon());
    EXPECT_TRUE(Log().contains(QStringLiteral("CreateSermonXrefs Modules Not Found <_ThemeIndex> or <ThemeIndex>")));

    // Ge 1:1 and Ge 1:3 have theme notes; 1:2, 1:4 and 1:5 have none
    const TNotePtr themes = CreateSet(QStringLiteral("_ThemeIndex"), mcNotes);
    // The theme name is the text after the closing brace, and a line without such a link gives no
    // theme. The numbers inside the braces do not show up in the result.
    Write(NTS, themes, 1, {QStringLiteral("Ge 1:1"), QStringLiteral("{\\\\See Themes on 4\\\\} Creation"),
                           QStringLiteral("{\\\\See Themes on 6\\\\} Faith")});
    Write(NTS, themes, 3, {QStringLiteral("Ge 1:3"), QStringLiteral("{\\\\See Themes on 9\\\\} Light, Spiritual"),
                           QStringLiteral("a line without a theme")});
    lines = FirstDaySermon();
    SermonFormat::CreateSermonLink(lines, Caret(lines, 10, 3), FirstDayNote);
    QStringList expected = FirstDaySermon();
    // The row with the code is taken out and the found themes stand in its place: a heading with a
    // star for each verse that has any, then one line for each theme. Verses without a theme note
    // get no heading, and a comma within a name, as in "Light, Spiritual", is kept.
    expected.removeLast();
    expected << QStringLiteral("*Ge 1:1") << QStringLiteral("&&& Creation-0032 No. 32, The First Day")
             << QStringLiteral("&&& Faith-0032 No. 32, The First Day") << QStringLiteral("*Ge 1:3")
             << QStringLiteral("&&& Light, Spiritual-0032 No. 32, The First Day");
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(Reports().isEmpty()) << Reports().join(u'\n').toStdString();
}

TEST_P(SermonKjvTest, AnUnresolvablePassageIsReported)
{
    // A theme module must exist, even an empty one, or the call would end with the missing module
    // in the log before it got to the passage. This one has the other of the two accepted names.
    CreateSet(QStringLiteral("ThemeIndex"), mcNotes);
    // sermon No. 3's text, moved to an unknown book in this copy of the index
    QFile index(control_ + QStringLiteral("SpIndex.Txt"));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(index.readAll());
    // Closed before the same file is written again below.
    index.close();
    // The sermon lines of this test name no passage, so the one in the message can only come from
    // the index. The quotes in the search text limit the change to an entry with exactly this
    // passage.
    text.replace(QStringLiteral("\"Mt 20:15\""), QStringLiteral("\"Xy 20:15\""));
    ASSERT_TRUE(KyvTest::WriteAll(control_ + QStringLiteral("SpIndex.Txt"), text.toUtf8()));
    QStringList lines{QStringLiteral("\\$The Sovereignty of God\\$"), QStringLiteral("\\!No. 3.\\!"),
                      QStringLiteral("99999")};
    const QStringList before = lines;
    SermonFormat::CreateSermonLink(lines, Caret(lines, 2, 0), 3);
    EXPECT_EQ(lines, before);
    // The whole list is compared, so exactly one dialog may appear.
    EXPECT_EQ(Reports(), QStringList{QStringLiteral("Invalid passages for sermon: 3 Passage: #Xy 20:15")});
}

// The raw sermon's exposition names one verse by its reference: its text
// comes from "AV"; the golden file holds the result.
TEST_P(SermonKjvTest, TheExpositionTakesItsVersesFromTheAuthorisedVersion)
{
    QString text = QString::fromUtf8(KyvTest::ReadAll(SermonFolder() + QStringLiteral("RawSermon.txt")));
    if (text.endsWith(u'\n'))
        text.chop(1);
    QStringList lines = text.split(u'\n');
    // without "AV" the line stays for the editor
    QStringList withoutAV = lines;
    SermonFormat::FormatSpurgeonSermon(withoutAV);
    EXPECT_TRUE(withoutAV.contains(QStringLiteral("\\@107 \\@ Ps119:107")));

    // Has to come after the first run, which depends on "AV" not being there yet.
    engine.AddBible(QStringLiteral("AV"), mcBible);
    SermonFormat::FormatSpurgeonSermon(lines);
    SermonFormat::FormatSpurgeonSermonsVerseNumbers(lines);
    const QString golden = SermonFolder() + QStringLiteral("FormattedSermonAV.txt");
    // As in the formatter's own test, setting this variable rewrites the expected file, and the
    // comparison then proves nothing.
    if (qEnvironmentVariableIsSet("KYV_WRITE_GOLDEN"))
        KyvTest::WriteAll(golden, (lines.join(u'\n') + u'\n').toUtf8());
    QString expected = QString::fromUtf8(KyvTest::ReadAll(golden));
    // Removes the newline at the end of the file without looking, so the expected file must end
    // with one.
    expected.chop(1);
    EXPECT_EQ(lines, expected.split(u'\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "\\\\107\\\\ \\@I am afflicted very much: quicken me, O LORD, according unto thy word.\\@")))
        << lines.join(u'\n').toStdString();
    // Formatting again must not fetch the verse a second time, although "AV" is now present.
    const QStringList once = lines;
    SermonFormat::FormatSpurgeonSermon(lines);
    EXPECT_EQ(lines, once);
}

// A TEST_P suite runs only once it is given values. The single value false goes to the base
// fixture as its parameter and appears in the test names as "Tabbed".
INSTANTIATE_TEST_SUITE_P(Modes, SermonKjvTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return std::string("Tabbed"); });

} // namespace
