// The stages after the sort, one by one on small inputs: occurrence lists and
// hot-token lines of the merge, the hot-token selection's helpers and ratios,
// and the index optimiser's forms on real files.
#include "compiler/BMHotok.h"
#include "compiler/BMMerge.h"
#include "compiler/BMOptNdx.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "engine/BibleDat.h"
#include "engine/ModuleLayout.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace ModuleLayout;

namespace {

// Lets expected file contents be written as hex literals: values above 127 such as 0x81 would be
// narrowing errors in a braced list of char, so they come in as int and are cast one by one.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray offsetFile(const QList<quint32> &offsets)
{
    // Writes each offset as a 3-byte number, so the file is three times as long as the list and
    // offsets have to stay below 0x1000000.
    QByteArray out;
    for (quint32 value : offsets)
        PutU24(out, value);
    return out;
}

// An ascending list whose steps are Step, with one step of Big at position At.
QList<quint32> offsetsWithStep(int count, quint32 step, int at = -1, quint32 big = 0)
{
    // The list starts at 0, so count offsets give count - 1 steps. The default At of -1 never
    // matches because i starts at 1, which leaves all steps equal.
    QList<quint32> offsets{0};
    for (int i = 1; i < count; ++i)
        offsets << offsets.last() + (i == at ? big : step);
    return offsets;
}

} // namespace

TEST(MergeCompressList, DistancesAndAbsoluteEntries)
{
    QByteArray list;
    QString why;
    ASSERT_TRUE(BMMerge::CompressList({1, 2, 200}, 31102, list, why)) << why.toStdString();
    // An absolute entry carries the low seven bits with 0x80 set, then the value shifted right by
    // seven: 200 is 1 * 128 + 72, giving 0xC8 0x01. The step from 2 to 200 is 198, too large for a
    // byte whose top bit must stay clear, so it is written absolute.
    EXPECT_EQ(list, bytes({0x81, 0x00, 0x01, 0xC8, 0x01})) << "1 absolute, distance 1, 200 absolute";
    ASSERT_TRUE(BMMerge::CompressList({40000}, 40000, list, why));
    // 40000 is 312 * 128 + 64: 0x40 with the flag is 0xC0, and 312 is 0x138, written low byte
    // first as 0x38 0x01.
    EXPECT_EQ(list, bytes({0xC0, 0x38, 0x01})) << "modules of more than 32767 verses take 3-byte entries";
}

TEST(MergeCompressList, ListsTooLongForTheIndexAreRefused)
{
    // 20000 entries 200 apart take 3 bytes each: 60000 bytes, more than a list may hold.
    QList<qint32> verses;
    // Steps of 200 do not fit a one-byte distance, so no entry can be shortened. The last verse is
    // 4000000, the verse total passed below.
    for (int i = 1; i <= 20000; ++i)
        verses << i * 200;
    QByteArray list;
    QString why;
    EXPECT_FALSE(BMMerge::CompressList(verses, 4000000, list, why));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_FALSE(why.isEmpty());
    // The verse total chooses the entry width, not the verse: 31102 gives 2-byte entries, which
    // hold 7 + 8 = 15 bits, and 40000 does not fit.
    EXPECT_FALSE(BMMerge::CompressList({40000}, 31102, list, why)) << "2-byte entries stop at 32767";
}

TEST(MergeHotTokenLine, CountAndCapitalFlag)
{
    // The count is stored as 0x100000 minus itself in six hex digits: 5 gives 0FFFFB and 64001
    // gives 0F05FF. An ascending text sort therefore puts the most frequent token first. Nine
    // places for the token and one for the capital flag make up the 16 characters.
    EXPECT_EQ(BMMerge::HotTokenLine("God", 5, true), "0FFFFBGod      *");
    EXPECT_EQ(BMMerge::HotTokenLine("the", 64001, false), "0F05FFthe       ");
    EXPECT_EQ(BMMerge::HotTokenLine("  .", 2, false).size(), 16);
}

TEST(MergeSizeClass, FromTheNumberOfKeys)
{
    ScratchRunner scratch("sizeclass");
    struct Case {
        bool strongs;
        int keys, strongsKeys;
        bool large, medium;
        int base;
    } cases[] = {
        {true, 23511 + 100, 100, false, false, 7},
        {true, 23512 + 100, 100, false, true, 56536},
        {true, 56280 + 100, 100, true, false, (56380 + 1023) / 256 * 256},
        {false, 32510, 0, false, false, 7},
        {false, 32511, 0, true, false, 7},
    };
    // The base is preset to 7 so that a case which must leave it alone can be told from one that
    // sets it. With Strong's numbers the limits apply to the keys without the Strong's ones: 23511
    // is still small, 23512 is medium. For the large case the base is rounded down to a multiple
    // of 256: 56380 + 1023 = 57403 becomes 57344.
    for (const Case &c : cases) {
        TDBControl module;
        module.SetStrongsNumbersFlg(c.strongs);
        module.SetStrongsBase(7);
        BMMerge::SetSizeClass(module, c.keys, c.strongsKeys);
        EXPECT_EQ(module.LargeDatabaseFlg(), c.large) << c.keys;
        EXPECT_EQ(module.MediumDataBaseFlg(), c.medium) << c.keys;
        EXPECT_EQ(module.StrongsBase(), c.base) << c.keys;
    }
}

TEST(HotTokenHelpers, EntryValueAndCase)
{
    // An entry is the line without its six count digits: nine places of token and then the flag,
    // "*" for a capital.
    EXPECT_EQ(BMHotok::TokenValue("God      *"), "God");
    EXPECT_TRUE(BMHotok::TokenCase("God      *"));
    EXPECT_EQ(BMHotok::TokenValue("the       "), "the");
    EXPECT_FALSE(BMHotok::TokenCase("the       "));
    EXPECT_EQ(BMHotok::TokenValue("  .       "), "  .") << "leading blanks of a markup piece stay";
    EXPECT_EQ(BMHotok::TokenValue("          "), "         ") << "nothing left: the entry without its flag";
}

TEST(HotTokenRatios, BandsAreCumulative)
{
    QStringList candidates;
    // Equal counts make each band's sum a plain product of its slots, and 3000 candidates are more
    // than the 2043 slots up to 2047.
    for (int i = 0; i < 3000; ++i)
        candidates << BMMerge::HotTokenLine("w" + QString::number(i), 11, false);
    // 123 hot slots of count 11: band 1 = 123 * 11 + 10000 div 200 - 1, of
    // 100000 word records.
    QStringList lines = BMHotok::HitRatioLines(candidates, 100000);
    ASSERT_EQ(lines.size(), 5);
    // Slots are numbered from 5, so the band ending at 127 has 123 of them. The added 499 is half
    // a percent of the records less one, which rounds the integer division: (1353 + 499) * 100 /
    // 100000 gives 1%.
    EXPECT_EQ(lines[0], "Hot Tokens Hit Ratio at  127: " + QString::number((123 * 11 + 499) * 100 / 100000) + "%");
    EXPECT_EQ(lines[4], "Hot Tokens Hit Ratio at 2047: " + QString::number((2043 * 11 + 499) * 100 / 100000) + "%")
        << "candidates past slot 2047 are not counted";
    // Candidates that count more tokens than the word records (markup is
    // counted, and is no word): the ratio is of every counted token, and
    // never above 100%.
    lines = BMHotok::HitRatioLines(candidates, 10000);
    // The candidates alone count 33000 tokens against 10000 records, so the divisor becomes 33000
    // plus the rounding term 49. The first band is then 1402 * 100 / 33049 = 4%, the last 68%.
    const qint64 tokens = 3000 * 11 + 49;
    EXPECT_EQ(lines[0], "Hot Tokens Hit Ratio at  127: " + QString::number((123 * 11 + 49) * 100 / tokens) + "%");
    EXPECT_EQ(lines[4], "Hot Tokens Hit Ratio at 2047: " + QString::number((2043 * 11 + 49) * 100 / tokens) + "%");
    // 200 candidates all fit below slot 2047, so the last band covers all 2200 counted tokens,
    // although only 100 word records are given.
    lines = BMHotok::HitRatioLines(candidates.mid(0, 200), 100);
    EXPECT_EQ(lines[4], "Hot Tokens Hit Ratio at 2047: 100%") << "every token is a candidate's";
}

TEST(HotTokenRatios, NoWordsGiveZeroNotADivisionByZero)
{
    // The candidate has a count of 3, yet with no word records all five bands must still be
    // written, each with 0%.
    const QStringList lines = BMHotok::HitRatioLines({BMMerge::HotTokenLine("a", 3, false)}, 0);
    ASSERT_EQ(lines.size(), 5);
    for (const QString &line : lines)
        EXPECT_TRUE(line.endsWith(": 0%")) << line.toStdString();
}

class OptIndexFiles : public ::testing::Test {
protected:
    void SetUp() override { scratch = std::make_unique<ScratchRunner>("optindex"); }
    // Returns the output path whether or not the packing worked, so a caller that cares must pass
    // ok. Every call uses the same two file names, so a result has to be read before the next
    // call.
    QString pack(const QList<quint32> &offsets, bool allow08, bool *ok = nullptr)
    {
        const QString in = scratch->folder + "/in.dat", out = scratch->folder + "/out.opt";
        KyvTest::WriteAll(in, offsetFile(offsets));
        const bool packed = BMOptNdx::OptIndex(allow08, in, out);
        if (ok)
            *ok = packed;
        return out;
    }
    // Tells the form by the record length in the written header, which equals the Packed constant
    // of that form. 0 stands for a packing that failed.
    int formOf(const QList<quint32> &offsets, bool allow08 = true)
    {
        bool ok = false;
        const QByteArray file = KyvTest::ReadAll(pack(offsets, allow08, &ok));
        return ok ? ReadIndexHeader(file).Part1Length : 0;
    }
    std::unique_ptr<ScratchRunner> scratch;
};

TEST_F(OptIndexFiles, TheSmallestFormThatHoldsTheSteps)
{
    // One step decides the form of the whole file: 255 is the most a byte holds, 300 needs twelve
    // bits, and 5000 is past the twelve-bit limit of 4095.
    EXPECT_EQ(formOf(offsetsWithStep(100, 255)), Packed08);
    EXPECT_EQ(formOf(offsetsWithStep(100, 10, 40, 300)), Packed12);
    EXPECT_EQ(formOf(offsetsWithStep(100, 10, 40, 5000)), Packed16);
    EXPECT_EQ(formOf(offsetsWithStep(100, 10), false), Packed12) << "08 not allowed";
}

TEST_F(OptIndexFiles, AStepOver64KFailsAndDeletesItsFiles)
{
    // Starts as true so that the false expected below can only come from the packing.
    bool ok = true;
    const QString out = pack(offsetsWithStep(100, 10, 40, 70000), true, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(QFile::exists(scratch->folder + "/in.dat"));
    bool logged = false;
    // Only the start of the line is compared, because the entry number follows it.
    for (const QString &line : scratch->logLines())
        logged = logged || line.startsWith("Opt 16 - Index > 64K " + out + " No. ");
    EXPECT_TRUE(logged);
}

TEST_F(OptIndexFiles, BasesOf8MiBAndMoreTakeThe12Form)
{
    // The 08 form keeps bit 7 of its base's third byte for itself.
    auto from = [](quint32 first, int count) {
        QList<quint32> offsets;
        for (int i = 0; i < count; ++i)
            offsets << first + quint32(i);
        return offsets;
    };
    // Records hold 32 entries, so the second base here is 0x7FFF00 + 32 = 0x7FFF20, still below
    // 0x800000. Starting at 0x7FFFF0 moves it past that limit.
    EXPECT_EQ(formOf(from(0x7FFF00, 40)), Packed08);
    EXPECT_EQ(formOf(from(0x7FFFF0, 40)), Packed12) << "record 2 starts at 0x800010";
    // Reads the output that the last formOf call left behind.
    const QByteArray file = KyvTest::ReadAll(scratch->folder + "/out.opt");
    // The header fills one whole record, so the entry records start at Packed12. Entry 33 is the
    // first of the second record and shows that a base with its top bit set is read back whole.
    const TPackedIndexView view{file, Packed12, 0, Packed12};
    TIndexEntry entry;
    QString why;
    ASSERT_TRUE(view.Entry(33, entry, why)) << why.toStdString();
    EXPECT_EQ(entry.Offset, 0x800010u);
    EXPECT_EQ(entry.Length, 1u);
}

TEST_F(OptIndexFiles, TwelveBitDeltasAndRecordCounts)
{
    const QByteArray file = KyvTest::ReadAll(pack({0, 0x123, 0x123 + 0x456, 0x123 + 0x456 + 300}, false));
    ASSERT_EQ(file.size(), 2 * Packed12);
    // The first three bytes of a record are its base. Two 12-bit deltas then share three bytes:
    // 0x123 gives 0x23 and the low half of 0x61, 0x456 gives the high half of 0x61 and 0x45.
    EXPECT_EQ(file.mid(Packed12 + 3, 3), bytes({0x23, 0x61, 0x45}));
    EXPECT_EQ(file.mid(0, 3), bytes({1, Packed12, 0})) << "header: offset list, record length";
    // The number of entry records is entries / 32 + 1, with the header record on top: 63 entries
    // give 2 + 1, while 64 give 3 + 1 because an exact multiple still opens another record.
    EXPECT_EQ(KyvTest::ReadAll(pack(offsetsWithStep(64, 1), true)).size(), 3 * Packed08) << "63 entries: 2 records";
    EXPECT_EQ(KyvTest::ReadAll(pack(offsetsWithStep(65, 1), true)).size(), 4 * Packed08)
        << "64 entries: a third record of zero deltas";
}
