// The date rules of note export: the from-date test and the notice shown
// when a from-date is chosen.
#include "notes/In_Notes.h"

#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// The table fixes the one accepted form: a four-digit year, slashes, and two-digit month and day
// with nothing after them. So 2024/1/2 fails for its short fields and 2024/01/02 09:30 for its
// time. The years 1989 and 1990 stand on either side of the lower limit.
TEST(InNotesDates, IsValidDateTable)
{
    struct Case {
        const char *text;
        bool valid;
    };
    const Case cases[] = {
        {"2000/01/02", true},  {"1990/12/31", true},   {"2024/00/00", true},  // 00 passes
        {"1989/12/31", false}, {"2024/13/01", false},  {"2024/01/32", false}, // ranges as text
        {"2024-01-02", false}, {"2024/1/2", false},    {"20x4/01/02", false}, // form
        {"", false},           {"2024/01/02 09:30", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(In_Notes::IsValidDate(QString::fromLatin1(c.text)), c.valid) << c.text;
}

// 2000/01/01 stands for no from-date, so the call returns false without a box. The day after it
// already counts as a choice.
TEST(InNotesDates, CheckSelectionDateIsQuietForTheNoDateAndShowsTheTextOtherwise)
{
    Platform::TScopedScriptedDialogs dialogs;
    EXPECT_FALSE(In_Notes::CheckSelectionDate(QStringLiteral("2000/01/01"), QStringLiteral("From date"),
                                              QStringLiteral("Export Notes")));
    EXPECT_TRUE(dialogs->Shown().isEmpty());

    EXPECT_TRUE(In_Notes::CheckSelectionDate(QStringLiteral("2000/01/02"),
                                             QStringLiteral("From date (yyyy/mm/dd)  2000/01/02"),
                                             QStringLiteral("Export Notes")));
    ASSERT_EQ(dialogs->Shown().size(), 1);
    EXPECT_EQ(dialogs->Shown().at(0).Caption, QStringLiteral("Export Notes"));
    // The format hint and the two blanks after it are taken out of the label before it is shown.
    EXPECT_EQ(dialogs->Shown().at(0).Text, QStringLiteral("From date 2000/01/02"));

    EXPECT_TRUE(In_Notes::CheckSelectionDate(QStringLiteral("2010/05/06"), QStringLiteral("Since 2010/05/06"),
                                             QStringLiteral("Export Notes")));
    // Shown() keeps the earlier box, so the second notice is at index 1.
    EXPECT_EQ(dialogs->Shown().at(1).Text, QStringLiteral("Since 2010/05/06"));
}

} // namespace
