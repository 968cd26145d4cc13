// The verse-list sort and duplicate removal.
#include "search/VrsLst.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(VrsLstTest, SortAndDedupe)
{
    const struct {
        TVerseListArray list, sorted, deduped;
    } cases[] = {
        {{0}, {0}, {0}},
        {{}, {}, {0}},
        {{1, 7}, {1, 7}, {1, 7}},
        {{5, 3, 1, 3, 2, 1}, {5, 1, 1, 2, 3, 3}, {3, 1, 2, 3}},
        {{4, 9, 9, 9, 9}, {4, 9, 9, 9, 9}, {1, 9}},
        // A count below the length: the rest (a search's query description) is left alone.
        {{3, 30, 10, 20, 5, 4}, {3, 10, 20, 30, 5, 4}, {3, 10, 20, 30}},
        // A count beyond the length sorts what is there.
        {{9, 2, 1}, {9, 1, 2}, {2, 1, 2}},
    };
    for (const auto &c : cases) {
        TVerseListArray list = c.list;
        VrsLst::SSort(list);
        EXPECT_EQ(list, c.sorted);
        VrsLst::SSortDelete(list);
        EXPECT_EQ(list, c.deduped);
    }
}

TEST(VrsLstTest, RandomListsSortAsTheLibraryDoes)
{
    QRandomGenerator random(104);
    for (int round = 0; round < 50; ++round) {
        const int n = int(random.bounded(300));
        TVerseListArray list{n};
        for (int i = 0; i < n; ++i)
            list.append(1 + int(random.bounded(60)));
        TVerseListArray expected = list;
        std::sort(expected.begin() + 1, expected.end());
        VrsLst::SSort(list);
        ASSERT_EQ(list, expected);
        expected.erase(std::unique(expected.begin() + 1, expected.end()), expected.end());
        expected[0] = int(expected.size()) - 1;
        VrsLst::SSortDelete(list);
        ASSERT_EQ(list, expected);
    }
}

} // namespace
