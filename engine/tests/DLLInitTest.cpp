// The engine's work areas: start-up, the list reset, verse marks and the paragraph map.
#include "EngineFixture.h"

#include "core/IOLibSignal.h"

#include <QDir>

#include <algorithm>

namespace {

class DLLInitTest : public EngineTest {};

} // namespace

TEST_F(DLLInitTest, StartUpSetsEveryArea)
{
    EXPECT_TRUE(DLLVrsn::MdsPtr);
    EXPECT_EQ(DLLVrsn::MDSGetMdsID(), -1);
    EXPECT_EQ(DLLInit::TextArea.verse_data.size(), 32768);
    EXPECT_EQ(DLLInit::TextArea.Markers.size(), 32768);
    // The search area is the first search's to make.
    EXPECT_FALSE(DLLInit::ListArea);
    EXPECT_EQ(DLLInit::WorkBuffer.size(), 44001);
    EXPECT_EQ(DLLInit::StrongsFlags.size(), 15010);
    EXPECT_TRUE(DLLInit::ParagraphMap.isEmpty());
    EXPECT_FALSE(DLLInit::Search.markflg);
    EXPECT_TRUE(DLLInit::Search.search_word.isEmpty());
}

// The verse arrays start at zero without being written, and every value they
// grow by is zero, whether the room is fresh or held values before; sizes
// on both sides of the point where a block is mapped on its own.
TEST_F(DLLInitTest, ZeroedArraysStartAndGrowWithZeros)
{
    EXPECT_TRUE(std::all_of(DLLInit::TextArea.verse_data.constData(),
                            DLLInit::TextArea.verse_data.constData() + VerseArraySize, [](qint32 v) { return v == 0; }));
    for (const qsizetype size : {qsizetype(1), qsizetype(100), qsizetype(2047), qsizetype(2048), qsizetype(40000)}) {
        TZeroedArray<qint32> codes(size);
        ASSERT_EQ(codes.size(), size);
        EXPECT_EQ(std::count(codes.constData(), codes.constData() + size, 0), size) << size;
        std::fill(codes.data(), codes.data() + size, 7);
        codes.resize(1);                       // the room keeps its sevens
        codes.resize(size);
        EXPECT_EQ(codes[0], 7) << size;
        EXPECT_EQ(std::count(codes.constData() + 1, codes.constData() + size, 0), size - 1) << size;
        codes.resize(3 * size);               // fresh room
        EXPECT_EQ(std::count(codes.constData() + 1, codes.constData() + 3 * size, 0), 3 * size - 1) << size;
        codes.clear();
        EXPECT_EQ(codes.value(0), 0);
        codes.resize(size);
        EXPECT_EQ(std::count(codes.constData(), codes.constData() + size, 0), size) << size;
    }
    TZeroedArray<qint32> codes(5);
    for (int i = 0; i < 5; ++i)
        codes[i] = i + 1;
    EXPECT_EQ(codes.mid(0, 3), QList<qint32>({1, 2, 3}));
    EXPECT_EQ(codes.mid(3, 10), QList<qint32>({4, 5}));
    EXPECT_EQ(codes.mid(2), QList<qint32>({3, 4, 5}));
    EXPECT_TRUE(codes.mid(6, 1).isEmpty());
    EXPECT_EQ(codes.value(5), 0);
    EXPECT_EQ(codes.value(-1), 0);
}

// A reset gives the next search its start: the first list not loaded, the
// whole area as its room, no nodes, no operator, no current word.
TEST_F(DLLInitTest, ListResetStartsTheNextSearch)
{
    DLLInit::ListInit();
    ASSERT_TRUE(DLLInit::ListArea);
    TListArea &list = *DLLInit::ListArea;
    list[0] = 5;
    list[100] = 1;
    DLLInit::Search.listcnt = 3;
    DLLInit::Search.operator_ = SearchOr;
    DLLVrsn::CurrentWord.XrefOffset = 9;
    DLLInit::ListInit();
    EXPECT_EQ(list[0], -1);
    EXPECT_EQ(list.size(), 62205u);
    EXPECT_EQ(DLLInit::Search.maxlist, 62204);
    EXPECT_EQ(DLLInit::Search.listptr, &list);
    EXPECT_EQ(DLLInit::Search.listcnt, 0);
    EXPECT_EQ(DLLInit::Search.operator_, SearchNil);
    EXPECT_EQ(DLLVrsn::CurrentWord.XrefOffset, 0);
}

// The area is made at the size asked, zero but for the first list's "not
// loaded" (pages nothing wrote stay untouched); a later reset keeps it, a
// larger size grows it, and the grown room is zero as well. What a search
// leaves in it is not cleared: nothing reads a value before the search that
// owns it writes it (SearchTest.WhatTheAreaHeldBeforeNeverChangesASearch).
TEST_F(DLLInitTest, TheFirstListResetMakesTheAreaAtTheSizeAsked)
{
    DLLInit::ListInit(70000);
    ASSERT_TRUE(DLLInit::ListArea);
    TListArea &list = *DLLInit::ListArea;
    ASSERT_EQ(list.size(), 70000u);
    EXPECT_EQ(list[0], -1);
    EXPECT_TRUE(std::all_of(list.begin() + 1, list.end(), [](qint32 v) { return v == 0; }));
    EXPECT_EQ(DLLInit::Search.maxlist, 69999);

    std::fill(list.begin(), list.end(), 5);
    DLLInit::ListInit(70000);
    EXPECT_EQ(list.size(), 70000u);
    EXPECT_EQ(list[0], -1);
    EXPECT_EQ(DLLInit::Search.maxlist, 69999);

    DLLInit::ListInit(90000);
    TListArea &grown = *DLLInit::ListArea;
    ASSERT_EQ(grown.size(), 90000u);
    EXPECT_EQ(grown[0], -1);
    EXPECT_TRUE(std::all_of(grown.begin() + 70000, grown.end(), [](qint32 v) { return v == 0; }));
    EXPECT_EQ(DLLInit::Search.maxlist, 89999);

    // A smaller module's reset leaves the room.
    DLLInit::ListInit();
    EXPECT_EQ(DLLInit::ListArea->size(), 90000u);
    EXPECT_EQ(DLLInit::Search.maxlist, 89999);
}

// Marks far into a long entry are cleared as well as the first ones, also
// after the marks area has grown.
TEST_F(DLLInitTest, ClearingTheMarksReachesTheHighestMark)
{
    DLLInit::MarkSet(3);
    DLLInit::MarkSet(32767);
    DLLInit::TextArea.Markers.resize(40000, '\0');
    DLLInit::MarkSet(39999);
    DLLInit::MarkRst();
    for (const int position : {3, 32767, 39999})
        EXPECT_FALSE(DLLInit::MarkTst(position)) << position;
    DLLInit::MarkSet(12);
    DLLInit::MarkRst();
    EXPECT_FALSE(DLLInit::MarkTst(12));
}

TEST_F(DLLInitTest, VerseMarks)
{
    DLLInit::MarkSet(7);
    EXPECT_TRUE(DLLInit::Search.markflg);
    EXPECT_TRUE(DLLInit::MarkTst(7));
    EXPECT_FALSE(DLLInit::MarkTst(8));
    DLLInit::MarkRst();
    EXPECT_FALSE(DLLInit::MarkTst(7));
    EXPECT_FALSE(DLLInit::Search.markflg);
    EXPECT_THROW(DLLInit::MarkTst(32768), SystemError);
    EXPECT_THROW(DLLInit::MarkSet(-1), SystemError);
}

TEST_F(DLLInitTest, ResetWithoutMarksLeavesTheArrayAlone)
{
    DLLInit::MarkSet(3);
    DLLInit::Search.markflg = false;   // as if nothing had been marked
    DLLInit::MarkRst();
    EXPECT_TRUE(DLLInit::MarkTst(3));
}

TEST_F(DLLInitTest, ParagraphMapFromTheProgramFolder)
{
    DLLInit::ParaMInt();
    EXPECT_TRUE(DLLInit::ParagraphMap.isEmpty());
    EXPECT_TRUE(DLLInit::IsParagraphStart(2));   // without a map every verse starts one

    QDir().mkpath(KyvTypes::HDPath);
    QByteArray map(3888, '\0');
    map[0] = char(0x80 | 0x01);   // verses 1 and 8
    map[3887] = 0x01;             // verse 31104
    ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::HDPath + "Paragrap.Map", map));
    DLLInit::ParaMInt();
    ASSERT_EQ(DLLInit::ParagraphMap.size(), 3888);
    EXPECT_TRUE(DLLInit::IsParagraphStart(1));
    EXPECT_FALSE(DLLInit::IsParagraphStart(2));
    EXPECT_TRUE(DLLInit::IsParagraphStart(8));
    EXPECT_TRUE(DLLInit::IsParagraphStart(31104));
    EXPECT_FALSE(DLLInit::IsParagraphStart(31105));
}
