// The Strong's number check of a Bible text module against the concordance:
// verse numbers, the comparison of one verse, and the concordance cache.
#include "langtools/CheckStrongsNumber.h"

#include "engine/tests/NoteSetFixture.h"

#include "compiler/SysTool.h"
#include "core/StrngLstFiles.h"
#include "core/debug.h"
#include "engine/DLLNotes.h"
#include "langtools/CCAT.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using CheckStrongsNumber::TNumbers;

// Checks the small functions that the comparison is built on, each with literal input.
TEST(StrongsCheckHelpers, NumbersAndParsings)
{
    const int qalPerfect = CheckStrongsNumber::GetVerbParsing("Qal Perfect");
    EXPECT_EQ(qalPerfect, 8804);
    EXPECT_EQ(CheckStrongsNumber::GetVerbParsing("aphel participle passive"), 8679);
    // An unknown parsing gives -1, which can't be mistaken for a code.
    EXPECT_EQ(CheckStrongsNumber::GetVerbParsing("qal nothing"), -1);
    // A verb and the parsing code after it become one number, 1254 * 10000 + 8804 = 12548804, so
    // that they are compared as a unit. 430 and 8675 are not joined.
    EXPECT_EQ(CheckStrongsNumber::VerbParsingsCombine({1254, 8804, 430, 8675}, false), (TNumbers{12548804, 430, 8675}));
    // A code with no number before it has nothing to join and stays as it is.
    EXPECT_EQ(CheckStrongsNumber::VerbParsingsCombine({8804, 430}, false), (TNumbers{8804, 430}));
    EXPECT_EQ(CheckStrongsNumber::VerbParsingsExpand({12548804, 430}), (TNumbers{1254, 8804, 430}));
    EXPECT_EQ(CheckStrongsNumber::DeleteNegativeNumbers({3, -4, 5}), (TNumbers{3, 5}));
    // The footnote is overwritten with blanks of the same length: three for "{b}" and the two
    // around it make five.
    EXPECT_EQ(CheckStrongsNumber::DeleteFootnotes("a {b} c"), "a     c");
    // The first argument is true for the New Testament; the ignore list depends on it.
    EXPECT_TRUE(CheckStrongsNumber::IsIgnoreNumber(true, 3588));
    EXPECT_FALSE(CheckStrongsNumber::IsIgnoreNumber(false, 3056));
    EXPECT_TRUE(CheckStrongsNumber::IsSkipVerse(22370));
}

// Follows two lines of text through the number reader, then two lines that it complains about.
TEST(StrongsCheckHelpers, NumbersOfAVerse)
{
    const int joh316 = CCAT::VerseNumberOf("Joh 3:16");
    QStringList errors;
    TNumbers numbers, pre;
    ASSERT_TRUE(CheckStrongsNumber::GetStrongsNumbersFromLines(
        {"For God 2316 so 3779 loved 25 5656 \\@the 1063 world\\@ 2889 0", "that {a note 99} he 846 [gave 1325 5656]"},
        joh316, "Joh 3:16", false, numbers, errors, pre));
    // "0" cancels the number before it; verb codes of the New Testament are passed over
    EXPECT_EQ(numbers, (TNumbers{2316, 3779, 25, 1063, 1325}));
    // 846 lands in this separate list and not among the verse's numbers. The 99 inside the
    // footnote braces is in neither.
    EXPECT_EQ(pre, (TNumbers{846}));
    ASSERT_EQ(errors.size(), 1);
    // A number in italics is reported but still kept: 1063 is also in the list above. Verse
    // numbers are padded to five digits, as in 00001 for Ge 1:1.
    EXPECT_EQ(errors[0], "???$" + QString("%1").arg(joh316, 5, 10, QChar(u'0')) + "* Strongs Number: 1063 in italics text for Joh 3:16");
    errors.clear();
    numbers.clear();
    CheckStrongsNumber::GetStrongsNumbersFromLines({"2316 God"}, joh316, "Joh 3:16", true, numbers, errors, pre);
    EXPECT_TRUE(errors.value(0).endsWith("Strongs Number: 2316 by itself Joh 3:16")) << errors.join("|").toStdString();
    // Emptied so that the next check sees only the errors of its own call.
    errors.clear();
    numbers.clear();
    // The "0" has no number before it to cancel, so the line is refused and the result is false.
    EXPECT_FALSE(CheckStrongsNumber::GetStrongsNumbersFromLines({"0 alone"}, 1, "Ge 1:1", false, numbers, errors, pre));
    EXPECT_EQ(errors, QStringList{"??? Invalid Line format <0 alone> Ge 1:1"});
}

// The first list is the concordance's and the second the module's; the error text prints them the
// other way round, the module's numbers before "//" and the concordance's after it.
TEST(StrongsCheckHelpers, OneVerseCompared)
{
    QStringList errors;
    const int nt = CCAT::VerseNumberOf("Joh 1:1");
    // 3588 in the New Testament is never reported
    EXPECT_TRUE(CheckStrongsNumber::CompareStrongsNumbersForVerse(nt, "Joh 1:1", {1722, 3588, 746}, {1722, 746}, errors, {}));
    EXPECT_TRUE(CheckStrongsNumber::CompareStrongsNumbersForVerse(nt, "Joh 1:1", {1722, 746}, {1722, 3588, 746}, errors, {}));
    // a Hebrew verb with its parsing code matches its section
    EXPECT_TRUE(CheckStrongsNumber::CompareStrongsNumbersForVerse(1, "Ge 1:1", {7225, 1254, 8804, 430}, {7225, 1254, 8804, 430},
                                                                  errors, {}));
    // The three calls above shared this list, so one check covers them all.
    EXPECT_TRUE(errors.isEmpty());
    // another parsing reports both
    EXPECT_FALSE(CheckStrongsNumber::CompareStrongsNumbersForVerse(1, "Ge 1:1", {1254, 8804, 430}, {1254, 8799, 430}, errors, {}));
    ASSERT_EQ(errors.size(), 1);
    // One finding is a single string of three lines. A star marks what the other side lacks. 1254
    // is starred although both sides have it, because it is compared together with its parsing:
    // 12548799 against 12548804. 430 agrees and has no star.
    EXPECT_EQ(errors[0], "??? 00001 Ge 1:1 1254 8799 // 1254 8804\r\n    Module: 1254* 8799* 430\r\n    Wigram: 1254* 8804* 430");
}

namespace {

// Adds to the note set catalogue a tool runner whose log can be read, and scripted dialogs in
// place of real ones.
class StrongsCheckTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        // The tool's log, as the runner shows it.
        runner_ = std::make_unique<TSystemTools>();
        // SystemTools is a global pointer that doesn't own the runner; the fixture does.
        SystemTools = runner_.get();
    }
    void TearDown() override
    {
        // Cleared before the runner is destroyed, so the global never points at a deleted object.
        SystemTools = nullptr;
        runner_.reset();
        NoteSetCatalogueTest::TearDown();
    }
    // The log view's lines without their times.
    QStringList Logged() const
    {
        QStringList out;
        // The time takes up the first nine characters of a log line; a change to its format would
        // upset every comparison that uses Logged().
        for (const QString &line : runner_->SystemLog)
            out << line.mid(9);
        return out;
    }
    // In the Bible set the note number is the verse number. In the concordance, Hebrew entries are
    // numbered from 20000, so Strong's 430 is note 20430.
    void Write(TNotePtr set, int number, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, set, number, lines, "2026/12/16 05:00", false, true));
    }
    Platform::TScopedScriptedDialogs dialogs_;
    std::unique_ptr<TSystemTools> runner_;
};

} // namespace

// Takes one cache file through its life: built, deleted, outdated and damaged, with a run of the
// check after each step.
TEST_F(StrongsCheckTest, CacheIsBuiltReusedAndRebuiltWhenOlderOrDamaged)
{
    const TNotePtr wigram = CreateSet("_WigramConcordance", 5);
    const TNotePtr kjv = CreateSet("KJV", 4);
    Write(wigram, 20430, {"430 God", "#Ge 1:1"});
    // The line with the star names the parsing for the references below it. It reaches the cache
    // as the code 8804 after 1254.
    Write(wigram, 21254, {"1254 create", "* Qal Perfect", "#Ge 1:1"});
    Write(kjv, 1, {"In the beginning God 430 created 1254 8804"});
    const QString folder = QFileInfo(CCAT::InterlinerarFilepath("x")).path();
    (void)folder;
    EXPECT_FALSE(CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV"));
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // The module has to be found before its path can be read, and EndAccess then closes the access
    // that FindModule opened.
    ASSERT_TRUE(catalogue.FindModule("_WigramConcordance"));
    const QString control = catalogue.GetModuleNoteControlPath();
    catalogue.EndAccess();
    // The control path may come with or without a closing slash.
    const QString cache = control + (control.endsWith('/') ? "" : "/") + "_Strongs.Exp";
    ASSERT_TRUE(QFile::exists(cache));
    const QByteArray first = KyvTest::ReadAll(cache);
    // A cache entry is the reference, the verse number, the count and then the numbers. Ge 1:1 has
    // 3 of them, because the parsing code 8804 counts as one.
    EXPECT_TRUE(first.contains("$$$ Ge 1:1\r\n1\r\n3\r\n430\r\n1254\r\n8804"));
    // the verse itself agrees: no comparison line for Ge 1:1
    const QByteArray errors = KyvTest::ReadAll(debug::DebugPathAndFileName("Errors.Txt"));
    EXPECT_FALSE(errors.contains("??? 00001")) << errors.left(400).toStdString();

    // deleted: rebuilt the same
    QFile::remove(cache);
    CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV");
    EXPECT_EQ(KyvTest::ReadAll(cache), first);
    // the concordance changes after the cache was written: rebuilt with the change
    Write(wigram, 20430, {"430 God", "#Ge 1:1; 1:2"});
    QFile cacheFile(cache);
    ASSERT_TRUE(cacheFile.open(QIODevice::ReadWrite));
    // Sets the cache back an hour, so that the concordance is newer beyond doubt even where file
    // times are coarse.
    cacheFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    cacheFile.close();
    CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV");
    EXPECT_TRUE(KyvTest::ReadAll(cache).contains("$$$ Ge 1:2\r\n2\r\n1\r\n430"));
    // damaged: built again once
    KyvTest::WriteAll(cache, "$$$ Ge 1:1\r\nx\r\n");
    // The "x" stands where the verse number belongs, so the cache can't be loaded. The run has to
    // recover by building it again and still leave a note of the damage in Errors.Txt.
    CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV");
    // The text may begin with a UTF-8 byte order mark or without one.
    EXPECT_TRUE(KyvTest::ReadAll(cache).startsWith("\xEF\xBB\xBF$$$ Ge 1:1") || KyvTest::ReadAll(cache).startsWith("$$$ Ge 1:1"));
    EXPECT_TRUE(KyvTest::ReadAll(debug::DebugPathAndFileName("Errors.Txt")).contains("Strongs File corrupted at reference <$ Ge 1:1>"));
}

// At first both sets are missing, yet only the concordance is named, since it is looked for first.
// The Bible text is reported once the concordance exists.
TEST_F(StrongsCheckTest, MissingModulesEndTheTool)
{
    // Each stop says what is missing and what the check needs.
    EXPECT_FALSE(CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV"));
    EXPECT_EQ(Logged(), (QStringList{"Checking Strongs Numbers in Bible: KJV", "??? _WigramConcordance not found.",
                                     "Strongs Numbers not checked: the concordance note set _WigramConcordance is "
                                     "needed in the library (install or compile it first)"}));
    // Emptied so that the second comparison sees only the second run's lines.
    runner_->SystemLog.clear();
    CreateSet("_WigramConcordance", 5);
    EXPECT_FALSE(CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV"));
    EXPECT_EQ(Logged(), (QStringList{"Checking Strongs Numbers in Bible: KJV", "??? Module to check <KJV> not found.",
                                     "Strongs Numbers not checked: choose a Bible text note set of the library to check"}));
    // Neither stop got as far as writing an error list.
    EXPECT_FALSE(QFile::exists(debug::DebugPathAndFileName("Errors.Txt")));
}

// Ge 1:1 agrees with the concordance, while Ge 1:2 has 776 where the concordance lists 430. That
// makes one differing verse out of two.
TEST_F(StrongsCheckTest, TheRunEndsWithItsCounts)
{
    const TNotePtr wigram = CreateSet("_WigramConcordance", 5);
    const TNotePtr kjv = CreateSet("KJV", 4);
    Write(wigram, 20430, {"430 God", "#Ge 1:1; 1:2"});
    Write(kjv, 1, {"In the beginning God 430"});
    Write(kjv, 2, {"And the earth 776"});
    CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV");
    // With an empty log, value() gives an empty string for index -1, so the test fails at the
    // checks below and doesn't crash.
    const QString last = Logged().value(Logged().size() - 1);
    // The number of error lines that follows is left open, so this test doesn't depend on it.
    EXPECT_TRUE(last.startsWith("Strongs Numbers checked in 2 verses of KJV: 1 verses differ from _WigramConcordance, "))
        << Logged().join('\n').toStdString();
    EXPECT_TRUE(last.contains(" listed in " + debug::DebugPathAndFileName("Errors.Txt"))) << last.toStdString();
    EXPECT_TRUE(last.endsWith("; the verses in " + debug::DebugPathAndFileName("Verses.Lst"))) << last.toStdString();
}

TEST_F(StrongsCheckTest, AddendumFromComparisonLinesOnly)
{
    // The addendum is made from the numbers before "//", those the translation has and the
    // concordance lacks. Here these are 7307, for two verses, and 430. The third finding has no
    // such comparison and adds nothing.
    CheckStrongsNumber::FixMissingNumbers({"1 ??? 00002 Ge 1:2 7307 // 8064\r\n    Module: 7307*\r\n    Wigram: 8064*",
                                           "2 ??? 00001 Ge 1:1 7307 8799 // 1254",
                                           "3 ??? Wigram Entry not found: 20005",
                                           "4 ??? 00031 Ge 1:31 430 // 3068"});
    const QString file = debug::DebugPathAndFileName("_WigramConcordance.Exp");
    TStringList lines;
    ASSERT_TRUE(StrngLst::LoadFromFile(lines, file));
    const QStringList text = lines.ToQStringList();
    ASSERT_GE(text.size(), 4);
    // 430 comes from the last finding but heads the file, so the order of the findings is not
    // kept.
    EXPECT_EQ(text[0], "$$$ 430") << text.join("\n").toStdString();
    // Two headers for three comparisons: both verses of 7307 share one entry.
    EXPECT_EQ(text.filter("$$$").size(), 2) << text.join("\n").toStdString();
    EXPECT_TRUE(text.join(" ").contains("Ge 1:1")) << text.join("\n").toStdString();
    EXPECT_FALSE(text.join(" ").contains("20005"));
    // nothing to write: the old addendum goes
    CheckStrongsNumber::FixMissingNumbers({"1 ??? Wigram Entry not found: 20005"});
    EXPECT_FALSE(QFile::exists(file));
}

// An entry saved after the cache was written (its file replaced in the
// entries' folder, the control folder untouched): the cache is built again.
TEST_F(StrongsCheckTest, AnEntrySavedAfterTheCacheRebuildsIt)
{
    const TNotePtr wigram = CreateSet("_WigramConcordance", 5);
    const TNotePtr kjv = CreateSet("KJV", 4);
    Write(wigram, 20430, {"430 God", "#Ge 1:1"});
    Write(kjv, 1, {"In the beginning God 430"});
    CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV");
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModule("_WigramConcordance"));
    const QString control = catalogue.GetModuleNoteControlPath();
    catalogue.EndAccess();
    const QString cache = control + (control.endsWith('/') ? "" : "/") + "_Strongs.Exp";
    // Makes sure that Ge 1:2 is not there yet, so that finding it later proves a rebuild.
    ASSERT_FALSE(KyvTest::ReadAll(cache).contains("$$$ Ge 1:2"));
    // No file time is set back here, unlike in the test of the cache's life above: the saved entry
    // alone has to make the cache outdated.
    Write(wigram, 20430, {"430 God", "#Ge 1:1; 1:2"});
    CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV");
    EXPECT_TRUE(KyvTest::ReadAll(cache).contains("$$$ Ge 1:2\r\n2\r\n1\r\n430")) << KyvTest::ReadAll(cache).left(300).toStdString();
    // and unchanged, the cache is kept
    const QDateTime built = QFileInfo(cache).lastModified();
    CheckStrongsNumber::CheckTranslationForStrongsNumbers("KJV");
    // A rebuild would write the file again and give it a new time, so an equal time shows that the
    // cache was reused.
    EXPECT_EQ(QFileInfo(cache).lastModified(), built);
}
