// Carrying a books file's entries into another: the old brought-forward
// block taken off, the first remaining entry dated, a month's header.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkMerge.h"

#include <functional>

namespace {

QStringList Step(const QStringList &lines, const std::function<void(TStringList &)> &step)
{
    TStringList list;
    list.SetLines(lines);
    step(list);
    return list.ToQStringList();
}

TEST(BkMerge, PurgeEntries)
{
    struct Case {
        const char *name;
        QStringList lines;
        QStringList expected;
        QString date;
    };
    const Case cases[] = {
        {"block taken off up to its control line",
         {"020201 d010a010  1500.00 YTD", "020201 aa      1500.00 BTD -END-", "05 ea 10 101 Hay"},
         {"05 ea 10 101 Hay"},
         "020201"},
        {"no block: only the error lines go",
         {"020205 ea 10 101 Hay", "??? unknown account", "06 ea 5 102 Oats"},
         {"020205 ea 10 101 Hay", "06 ea 5 102 Oats"},
         ""},
        {"error lines after the block go too",
         {"x BTD", "???", "07 ea 1"},
         {"07 ea 1"},
         "x"},
        {"only the first marker counts", {"a BTD", "b BTD"}, {"b BTD"}, "a"},
        {"empty", {}, {}, ""},
    };
    for (const Case &c : cases) {
        QString date = "stale";
        EXPECT_EQ(Step(c.lines, [&](TStringList &l) { BkMerge::PurgeEntries(l, "BTD", date); }), c.expected)
            << c.name;
        EXPECT_EQ(date, c.date) << c.name;
    }
}

TEST(BkMerge, AddDateToFirstEntry)
{
    struct Case {
        const char *name;
        QStringList lines;
        QString date;
        QStringList expected;
    };
    const Case cases[] = {
        {"a day takes year and month", {"15 ea 10 101 Hay"}, "020201", {"020215 ea 10 101 Hay"}},
        {"month and day take the year", {"0310 ea 10"}, "020201", {"020310 ea 10"}},
        {"a full date stays", {"020322 ea 10"}, "020201", {"020322 ea 10"}},
        {"no date: the date goes in front", {"ea 10 101 Hay"}, "020201", {"020201 ea 10 101 Hay"}},
        {"comments and blanks are passed over",
         {"* February", "", "  15   ea 10", "16 ea 5"},
         "020201",
         {"* February", "", "020215 ea 10", "16 ea 5"}},
        {"a lone token", {"15"}, "020201", {"020215"}},
        {"no entry line", {"* only a note", ""}, "020201", {"* only a note", ""}},
        {"no date known", {"15 ea 10"}, "", {"15 ea 10"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Step(c.lines, [&](TStringList &l) { BkMerge::AddDateToFirstEntry(l, c.date); }), c.expected)
            << c.name;
}

TEST(BkMerge, AddHeader)
{
    const QString file = "/clients/Farm.acc/Books02.Jan";
    EXPECT_EQ(Step({"020110 ea 10"}, [&](TStringList &l) { BkMerge::AddHeader(l, file); }),
              QStringList({"*", "* Books02.Jan", "*", "020110 ea 10"}));
    EXPECT_EQ(Step({"* January", "020110 ea 10"}, [&](TStringList &l) { BkMerge::AddHeader(l, file); }),
              QStringList({"* January", "020110 ea 10"}));
    EXPECT_EQ(Step({}, [&](TStringList &l) { BkMerge::AddHeader(l, file); }), QStringList());
}

} // namespace
