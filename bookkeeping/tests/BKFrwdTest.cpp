// The month that follows a period: the next calendar month, or at the year
// end the first later month whose books exist.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BKFrwd.h"

namespace {

class ForwardDate : public BooksTest {};

TEST_F(ForwardDate, FollowingMonths)
{
    books->FYearEndMonth = "06";
    Write("Books02.Sep", "\r\n");
    Write("Books03.Aug", "\r\n");
    struct Case {
        const char *date, *expected;
    };
    const Case cases[] = {
        {"020115", "020201"}, {"021231", "030101"}, {"991201", "000101"},
        {"020630", "020901"},   // the year end: July and August have no books yet
        {"030601", "030801"},
        {"040601", "040701"},   // no later books at all
    };
    for (const Case &c : cases)
        EXPECT_EQ(BKFrwd::GetForwardDate(c.date), c.expected) << c.date;
    EXPECT_EQ(BKFrwd::GetNextMonthsDate("021215"), "030101");
}

} // namespace
