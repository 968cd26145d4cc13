// The BDB cross-check: the lexicon's verses against the literal translation's
// Strong's numbers, the error list and the addendum of other references.
#include "langtools/CheckBDB.h"

#include "engine/HebrewVerseMapping.h"
#include "langtools/CCAT.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CheckBDB::TNumberVerses Lists(const QMap<int, QList<int>> &numbers)
{
    CheckBDB::TNumberVerses lists(CheckBDB::HebrewNumbers + 1, TVerseListArray{0});
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        TVerseListArray list{int32_t(it.value().size())};
        for (int verse : it.value())
            list << verse;
        lists[it.key()] = list;
    }
    return lists;
}

int V(const char *reference) { return CCAT::VerseNumberOf(QString::fromLatin1(reference)); }

} // namespace

TEST(CheckBDBCompare, ErrorsAndAddendum)
{
    HebrewVerseMapping::InitializationHebrewVerseMapping();
    // a Hebrew-numbered verse that maps elsewhere
    int shifted = 0;
    for (int n = 1; n <= CheckBDB::LastOTVerse && shifted == 0; ++n)
        if (HebrewVerseMapping::MapHebrewVerseNumberToEnglishVerseNumber(n) != n)
            shifted = n;
    ASSERT_GT(shifted, 0);
    const CheckBDB::TNumberVerses literal = Lists({
        {430, {V("Ge 1:1"), V("Ge 1:2"), V("Ge 1:2"), V("Ge 1:3")}},
        {776, {V("Ge 1:1")}},
        {1254, {shifted + 1}},
        {4480, {V("Ge 1:5")}},
    });
    const CheckBDB::TNumberVerses lexicon = Lists({
        {430, {V("Ge 1:1"), V("Ge 1:2")}},
        {776, {V("Ge 1:1"), V("Ge 1:10")}},
        {1254, {shifted}},
        {4480, {V("Ge 1:6")}},
    });
    QStringList errors, addendum;
    CheckBDB::CompareAnalyticalWithBDB(literal, lexicon, errors, addendum);
    // 430: every lexicon verse is in the literal; Ge 1:3 only in the addendum
    EXPECT_TRUE(errors.filter(QRegularExpression("^(\\?\\?\\?)?430-")).isEmpty()) << errors.join("\n").toStdString();
    ASSERT_GE(addendum.size(), 3);
    EXPECT_EQ(addendum.mid(0, 3), (QStringList{"$$$ 430", "\\=", "Other Reference"}));
    EXPECT_TRUE(addendum.join(" ").contains("Ge 1:3")) << addendum.join("\n").toStdString();
    // 776: the lexicon's Ge 1:10 is missing from the literal
    EXPECT_TRUE(errors.contains("???776-1 BDB Missing References Ge 1:10")) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors.contains("776-1 Analytical Enties Ge 1:1"));
    // 1254: a Hebrew-numbered verse next to a literal verse left over
    EXPECT_FALSE(errors.filter("???1254-1 BDB Hebrew Verses").isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(errors.filter("???1254-1 BDB Missing References").isEmpty());
    // 4480 is never compared
    EXPECT_TRUE(errors.filter("4480").isEmpty());
}

TEST(CheckBDBCompare, LiteralLinesAndLists)
{
    EXPECT_EQ(CheckBDB::StrongsOfLiteralLine("God\\!<0430>\\! created\\!<01254>\\! \\!(8804)\\! “light”0216 x9999"),
              (QList<int>{430, 1254, 216}));
    // "<#0" goes only from lines with a comment footnote
    EXPECT_EQ(CheckBDB::StrongsOfLiteralLine("see <#0776>"), QList<int>{});
    EXPECT_EQ(CheckBDB::StrongsOfLiteralLine("{§ note} <#0776>"), QList<int>{776});
    TVerseListArray list{4, 9, 3, 9, 1};
    CheckBDB::DeleteDuplicateVerseListEntries(list);
    EXPECT_EQ(list, (TVerseListArray{3, 1, 3, 9}));
    list = {3, -1, 5, -1};
    CheckBDB::DeleteVerseListEntries(list);
    EXPECT_EQ(list, (TVerseListArray{1, 5}));
    EXPECT_TRUE(CheckBDB::IsSkipStrongsNo(7318));
}

// A missing module stops the run with one message before anything of the
// previous run is removed; nothing is written and the run is no success.
TEST(CheckBDBTool, MissingModulesStopBeforeTheComparison)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    Services::ShellQueries.IniRegistryRead.Set(
        [&](const QString &key) { return key == "DeveloperWorkFolder" ? work.path() : QString(); });
    const QString previous[] = {"Errors.Txt", "Missing.Txt"};
    for (const QString &file : previous)
        ASSERT_TRUE(KyvTest::WriteAll(work.path() + "/" + file, "previous " + file.toUtf8() + "\n"));
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(CheckBDB::VerifyBDBStrongsSubsetOfAnalytical());
    Services::ShellQueries.IniRegistryRead.Reset();
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown()[0].Text, "CheckBDB.VerifyBDBStrongsSubsetOfAnalytical: Module not found: _Literal");
    for (const QString &file : previous)
        EXPECT_EQ(KyvTest::ReadAll(work.path() + "/" + file), "previous " + file.toUtf8() + "\n") << file.toStdString();
    EXPECT_EQ(QDir(work.path()).entryList(QDir::Files).size(), 2);
}
