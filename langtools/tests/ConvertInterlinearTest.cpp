// The Hebrew interlinear conversion on an analytical export in a temporary
// developer work folder: the article report, the skip after a footnote
// without its blank, the working lists and the run date.
#include "langtools/CnvtInt.h"
#include "langtools/AnalyticalTools.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysLog.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString ConvFixture(const QString &name) { return KyvTest::SourceDir() + "/langtools/tests/data/interlinear/" + name; }

QStringList ConvRead(const QString &name)
{
    TStringList lines;
    if (!StrngLst::LoadFromFile(lines, name))
        return {};
    return lines.ToQStringList();
}

// The ASSERT inside needs a void function and, on failure, leaves just this helper: the calling
// test is marked as failed but runs on.
void ConvWrite(const QString &name, const QStringList &lines)
{
    TStringList list;
    list.SetLines(lines);
    ASSERT_TRUE(StrngLst::SaveToFile(list, name, false));
}

// Two chapters: a prefixed word, a verb, the article implied by the pointing
// with and without "the" in the literal, an article without the pointing, a
// bracketed reading and "Praise Jah" as one word.
const QStringList ConvExport = {
    "$$$ Ge 1:1 <2026/12/01 10:00>",
    "\\^tyivar:Cb\\^ in beginning \\!<07225>\\! {prep} {nfs}",
    "\\^arAB\\^ created \\!<01254>\\! \\!(8804)\\! {qal-pf-3ms}",
    "\\^MyIhlOa\\^ God \\!<0430>\\! {nmp-pr-dei}",
    "\\+",
    "in beginning \\!<07225>\\! created \\!<01254>\\! \\!(8804)\\! God \\!<0430>\\!",
    "$$$ Ge 1:2 <2026/12/01 10:00>",
    "\\^tyIaAFb:Bb\\^ in ⁴the house \\!<01004>\\! {prep} {nms}",
    "\\^tyIaAFb:Bb\\^ in home \\!<01004>\\! {prep} {nms}",
    "\\^CrEaAh\\^ ⁴the earth \\!<0776>\\! {nfs}",
    "\\+",
    "in ⁴the house \\!<01004>\\! in home \\!<01004>\\! ⁴the earth \\!<0776>\\!",
    "$$$ Ge 2:1 <2026/12/02 10:00>",
    "\\^rbAd:m\\^ from word \\!<01697>\\! {prep} {nms}",
    "\\^hy:wllh\\^ praise Jah \\!<01984>\\! \\!(8761)\\! \\!<03050>\\! {piel-impv-2mp} {n-pr-dei}",
    "\\^rbAd:x\\^ word \\!<01697>\\! {nms}",
    "\\+",
    "from word \\!<01697>\\! praise \\!<01984>\\! \\!(8761)\\! Jah \\!<03050>\\! word \\!<01697>\\!",
};

// Points the conversion at a temporary folder through process-wide hooks: the developer work
// folder, the affix table and the clock. SetUp installs them and TearDown takes them out again, so
// a test here just writes its "_Analytical.Exp", runs the conversion and reads the lists beside
// it.
class ConvertInterlinearTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work_.isValid());
        path_ = work_.path() + u'/';
        Services::ShellQueries.IniRegistryRead.Set(
            [this](const QString &key) { return key == "DeveloperWorkFolder" ? work_.path() : QString(); });
        CnvtInt::SetAffixTableFile(KyvTest::SourceDir() + "/langtools/tests/data/Affixes.Tbl");
        WinSys::SetClock([this] { return now_; });
    }
    void TearDown() override
    {
        // The hooks live outside the fixture, and the clock and registry lambdas hold its this
        // pointer, so they have to go before the object is destroyed.
        WinSys::SetClock(nullptr);
        CnvtInt::SetAffixTableFile(QString());
        Services::ShellQueries.IniRegistryRead.Reset();
    }
    // With KYV_WRITE_GOLDEN set, the fresh output replaces the expected file before the
    // comparison, so such a run accepts whatever was written and the new fixture has to be read
    // through by hand.
    void Golden(const QString &name)
    {
        if (qEnvironmentVariableIsSet("KYV_WRITE_GOLDEN")) {
            QDir().mkpath(ConvFixture(""));
            QFile::remove(ConvFixture(name));
            QFile::copy(path_ + name, ConvFixture(name));
        }
        EXPECT_EQ(KyvTest::ReadAll(path_ + name), KyvTest::ReadAll(ConvFixture(name))) << name.toStdString();
    }

    QTemporaryDir work_;
    QString path_;
    // The same day as the stamp of Ge 2:1 in ConvExport and a day after the two notes of chapter
    // 1; the checks by date depend on this.
    QDateTime now_ = QDateTime(QDate(2026, 12, 2), QTime(9, 0));
    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

TEST_F(ConvertInterlinearTest, WorkingListsGolden)
{
    ConvWrite(path_ + "_Analytical.Exp", ConvExport);
    ASSERT_TRUE(CnvtInt::ConvertHebrewInterlinearWords());
    // Only the verb parsing lists are missing in this world without modules.
    for (const auto &request : dialogs_->Shown())
        EXPECT_TRUE(request.Text.contains("Module not found _HebEng")) << request.Text.toStdString();
    for (const char *name : {"Int.Txt", "Lex.Txt", "_LitHeb.Exp", "_Literal.Exp", "Articles.Txt"})
        Golden(name);
    EXPECT_FALSE(QFile::exists(path_ + "Errors.Txt")) << ConvRead(path_ + "Errors.Txt").join("\n").toStdString();
    EXPECT_TRUE(QFile::exists(path_ + "Affixes.Txt"));
    EXPECT_EQ(ConvRead(path_ + "_LastDate.Chk"), QStringList{"2026/12/02"});

    // Both reports come from Ge 1:2. "⁴the earth" has the marked article in English but no
    // pointing for it in the Hebrew, hence extra; "in home" has the pointing of "in ⁴the house"
    // without the article, hence missing. "in ⁴the house" itself has both and is not reported.
    const QStringList articles = ConvRead(path_ + "Articles.Txt");
    ASSERT_EQ(articles.size(), 2) << articles.join("\n").toStdString();
    EXPECT_EQ(articles[0], " 00002 \"\\^CrEaAh\\^\"  \"Ge 1:2\" \\!<0776>\\! \"Extra Article\"");
    EXPECT_EQ(articles[1], " F:B% 00002 \"\\^tyIaAFb:Bb\\^\"  \"Ge 1:2\" \\!<01004>\\! \"Missing Article\"");

    const QStringList stems = ConvRead(path_ + "Int.Txt");
    // "Praise Jah" becomes its two words; the unmatched "x" of the last chapter is marked
    EXPECT_FALSE(stems.filter("1984 8761 praise").isEmpty()) << stems.join("\n").toStdString();
    EXPECT_FALSE(stems.filter("3050 Jah").isEmpty());
    // contains() compares whole entries, so the two checks on this list also fix what surrounds
    // the word: the number without the leading zero it has in the export, and the tag with the
    // verse or the star at the end. filter() on the stems looks for a part of the line.
    const QStringList glosses = ConvRead(path_ + "Lex.Txt");
    EXPECT_TRUE(glosses.contains("1984 8761 praise //#Ge 2:1//")) << glosses.join("\n").toStdString();
    EXPECT_TRUE(glosses.contains("7225 beginning*"));
    EXPECT_FALSE(stems.filter("Ge 2:1???").isEmpty());
    EXPECT_FALSE(stems.filter("*** Invalid Prefix").isEmpty());
}

TEST_F(ConvertInterlinearTest, MissingFootnoteSpaceSkipsTheConversion)
{
    QStringList lines = ConvExport;
    // The blank between the footnote and "{qal-pf-3ms}" is gone. Index 2 is the second word line
    // of Ge 1:1, and the expected message gives that 2 after the note's header.
    lines[2] = "\\^arAB\\^ created \\!<01254>\\! \\!(8804)\\!{qal-pf-3ms}";
    ConvWrite(path_ + "_Analytical.Exp", lines);
    // True is returned although the lists are skipped, so the result does not tell whether they
    // were made; the error file does.
    ASSERT_TRUE(CnvtInt::ConvertHebrewInterlinearWords());
    EXPECT_FALSE(QFile::exists(path_ + "Int.Txt"));
    EXPECT_FALSE(QFile::exists(path_ + "_Literal.Exp"));
    EXPECT_TRUE(QFile::exists(path_ + "Affixes.Txt"));
    const QStringList errors = ConvRead(path_ + "Errors.Txt");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Missing Space before footnote: <$$$ Ge 1:1 <2026/12/01 10:00>> 2 " + lines[2]);
    ASSERT_FALSE(dialogs_->Shown().isEmpty());
    EXPECT_EQ(dialogs_->Shown()[0].Text, "Errors in Processing Hebrew stored in " + path_ + "Errors.Txt.");
}

TEST_F(ConvertInterlinearTest, SecondRunTheSameDayChecksOnlyThatDaysNotes)
{
    // a literal that does not match its word lines, in a note of an earlier day
    QStringList lines = ConvExport;
    // Index 5 is the literal of Ge 1:1. Its word line at index 3 still says "God", so the two no
    // longer agree.
    lines[5].replace("God", "gods");
    ConvWrite(path_ + "_Analytical.Exp", lines);
    ASSERT_TRUE(CnvtInt::ConvertHebrewInterlinearWords());
    EXPECT_TRUE(QFile::exists(path_ + "Errors.Txt")) << "the first run checks every note";
    // The first run stored 2026/12/02, and Ge 1:1 is stamped a day earlier, so its mismatch is
    // passed over. The error file left by the first run must be gone too, or the next check would
    // find it.
    ASSERT_TRUE(CnvtInt::ConvertHebrewInterlinearWords());
    EXPECT_FALSE(QFile::exists(path_ + "Errors.Txt")) << "the note of 2026/12/01 is not checked again";
    EXPECT_TRUE(QFile::exists(path_ + "Int.Txt"));
    // a note stamped today is checked again
    lines[6] = "$$$ Ge 1:2 <2026/12/02 08:00>";
    // Index 11 is the literal of Ge 1:2, whose word line still says "earth". Its stamp of 08:00
    // lies before the clock's 09:00 at the last run, yet it counts as new: the stored date has no
    // time, so the whole day is checked again.
    lines[11].replace("earth", "world");
    ConvWrite(path_ + "_Analytical.Exp", lines);
    ASSERT_TRUE(CnvtInt::ConvertHebrewInterlinearWords());
    const QStringList errors = ConvRead(path_ + "Errors.Txt");
    EXPECT_FALSE(errors.filter("Ge 1:2").isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors.filter("Ge 1:1").isEmpty()) << errors.join("\n").toStdString();
}

TEST(ConvertInterlinearHelpers, TagsTailsAndReadings)
{
    EXPECT_EQ(CnvtInt::TagAdd("\\^rbd\\^ word 1697", "//#Ge 1:1//"), "\\^rbd\\^ word 1697 //#Ge 1:1//");
    EXPECT_EQ(CnvtInt::TagDelete("\\^rbd\\^ word 1697 //#Ge 1:1//"), "\\^rbd\\^ word 1697");
    const QString tailed = CnvtInt::ParsingsAdd("\\^rbd\\^ word", "{nms}");
    // The empty braces part the word line from its parsings: ParsingsExtract gives what follows
    // them, ParsingsDelete what stands before them, both without the blanks at the join.
    EXPECT_EQ(tailed, "\\^rbd\\^ word {} {nms}");
    EXPECT_EQ(CnvtInt::ParsingsExtract(tailed), "{nms}");
    EXPECT_EQ(CnvtInt::ParsingsDelete(tailed), "\\^rbd\\^ word");
    EXPECT_EQ(CnvtInt::ProcessVariantReadings("\\^lqAq\\^ voice 6963 [\\^loq\\^ voice 6963 \\^yl\\^ my 9999]", "//#Ge 1:1//"),
              (QStringList{"\\^lqAq\\^ voice 6963 //#Ge 1:1//", "\\^loq\\^ voice 6963 //#Ge 1:1//", "\\^yl\\^ my 9999 //#Ge 1:1//"}));
    EXPECT_TRUE(CnvtInt::IsPointedArticle("in ⁴the house"));
    EXPECT_FALSE(CnvtInt::IsPointedArticle("in the house"));
    EXPECT_TRUE(CnvtInt::IsEmbeddedArticle("\\^MyIrAmWFt:Bh_ryCe\\^"));
    EXPECT_TRUE(CnvtInt::IsIgnoreStrongsNumber("\\!<01992>\\!"));
    EXPECT_FALSE(CnvtInt::IsIgnoreStrongsNumber("\\!<01993>\\!"));
    QStringList poetry{"$$$ Ps 1:1", "\\&", "\\^yrEva\\^ blessed 835", "\\&", "blessed", "\\^Nya\\^ not 369"};
    CnvtInt::RemoveHebrewPoetryMarkers(poetry);
    EXPECT_EQ(poetry, (QStringList{"$$$ Ps 1:1", "\\^yrEva\\^ blessed 835", "blessed", "\\^Nya\\^ not 369"}));
}

// Cancel, asked between verses, stops the conversion partway, in the notes
// and in the word lists: the run writes none of its lists and the date of the
// last run stays, so the next run checks the same notes again.
TEST(ConvertInterlinearCancel, CancelPartwayWritesNothingAndKeepsTheLastRunDate)
{
    // There is no fixture here: the hooks below refer to locals of this test, so they are
    // installed by hand and taken out at the end, before the locals go.
    QTemporaryDir work;
    const QString path = work.path() + u'/';
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    CnvtInt::SetAffixTableFile(KyvTest::SourceDir() + "/langtools/tests/data/Affixes.Tbl");
    WinSys::SetClock([] { return QDateTime(QDate(2026, 12, 2), QTime(9, 0)); });
    Platform::TScopedScriptedDialogs dialogs;
    ConvWrite(path + "_Analytical.Exp", ConvExport);
    // With three verses in the export, questions 1 and 2 fall in the pass over the notes and
    // question 4 is the first one after it.
    for (const int cancelAt : {1, 2, 4}) {
        SCOPED_TRACE(cancelAt);
        ConvWrite(path + "_LastDate.Chk", {"2026/11/30"});
        // A list with known text shows an overwrite, and the files removed below show a new write;
        // without both, leftovers of an earlier run would hide the difference.
        ConvWrite(path + "Int.Txt", {"the last run's list"});
        QFile::remove(path + "Lex.Txt");
        QFile::remove(path + "_Literal.Exp");
        int asked = 0;
        AnalyticalTools::SetCancelQuery([&] { return ++asked >= cancelAt; });
        EXPECT_FALSE(CnvtInt::ConvertHebrewInterlinearWords());
        EXPECT_EQ(asked, cancelAt) << "nothing asked after Cancel";
        EXPECT_EQ(ConvRead(path + "_LastDate.Chk"), QStringList{"2026/11/30"});
        EXPECT_EQ(ConvRead(path + "Int.Txt"), QStringList{"the last run's list"});
        EXPECT_FALSE(QFile::exists(path + "Lex.Txt"));
    }
    // not cancelled: the run goes through and asks between verses
    int asked = 0;
    // The query set in the loop refers to a counter that no longer exists, so it has to be
    // replaced before the conversion runs again.
    AnalyticalTools::SetCancelQuery([&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(CnvtInt::ConvertHebrewInterlinearWords());
    EXPECT_GE(asked, 4);
    EXPECT_EQ(ConvRead(path + "_LastDate.Chk"), QStringList{"2026/12/02"});
    EXPECT_TRUE(QFile::exists(path + "Lex.Txt"));
    AnalyticalTools::SetCancelQuery({});
    WinSys::SetClock(nullptr);
    CnvtInt::SetAffixTableFile(QString());
    Services::ShellQueries.IniRegistryRead.Reset();
}

// The glosses of the word list take as long as the words: Cancel is asked
// before each verse in the notes, in the words and in the glosses, and a
// Cancel at the last question still writes nothing.
TEST(ConvertInterlinearCancel, TheGlossesAskToo)
{
    QTemporaryDir work;
    const QString path = work.path() + u'/';
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    CnvtInt::SetAffixTableFile(KyvTest::SourceDir() + "/langtools/tests/data/Affixes.Tbl");
    WinSys::SetClock([] { return QDateTime(QDate(2026, 12, 2), QTime(9, 0)); });
    Platform::TScopedScriptedDialogs dialogs;
    ConvWrite(path + "_Analytical.Exp", ConvExport);
    // A date before the three stamps makes all the notes due for the check. The first run moves it
    // to 2026/12/02, so it is set back before the second run, which then starts from the same
    // state.
    ConvWrite(path + "_LastDate.Chk", {"2026/11/30"});
    int asked = 0;
    AnalyticalTools::SetCancelQuery([&] {
        ++asked;
        return false;
    });
    EXPECT_TRUE(CnvtInt::ConvertHebrewInterlinearWords());
    EXPECT_EQ(asked, 9) << "three verses, each asked in the notes, the words and the glosses";
    // Taken from the full run rather than written as 9, so the second run cancels at the very last
    // question, when the notes and the words are done and one verse of the glosses is left.
    const int last = asked;
    ConvWrite(path + "_LastDate.Chk", {"2026/11/30"});
    ConvWrite(path + "Int.Txt", {"the last run's list"});
    QFile::remove(path + "Lex.Txt");
    QFile::remove(path + "_LitHeb.Exp");
    asked = 0;
    AnalyticalTools::SetCancelQuery([&] { return ++asked >= last; });
    EXPECT_FALSE(CnvtInt::ConvertHebrewInterlinearWords());
    EXPECT_EQ(ConvRead(path + "_LastDate.Chk"), QStringList{"2026/11/30"});
    EXPECT_EQ(ConvRead(path + "Int.Txt"), QStringList{"the last run's list"});
    EXPECT_FALSE(QFile::exists(path + "Lex.Txt"));
    EXPECT_FALSE(QFile::exists(path + "_LitHeb.Exp"));
    AnalyticalTools::SetCancelQuery({});
    WinSys::SetClock(nullptr);
    CnvtInt::SetAffixTableFile(QString());
    Services::ShellQueries.IniRegistryRead.Reset();
}
