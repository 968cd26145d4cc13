// What core's units keep of the start-up: the menu hot keys, and the record
// of the steps and hooks called, which the start-up order tests read.
#include "core/Initial.h"
#include "core/Services.h"
#include "core/UniCode.h"

#include <gtest/gtest.h>

TEST(ValidHotKeys, DigitsThenUpperCaseInCodeOrder)
{
    Initial::SetValidHotKeys();
    const QString &keys = Initial::ValidHotKeys;
    ASSERT_TRUE(keys.startsWith("0123456789A")) << keys.left(20).toStdString();
    EXPECT_TRUE(keys.mid(10).startsWith("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    for (int i = 10; i < keys.size(); ++i) {
        EXPECT_TRUE(UniCode::IsUpper(keys[i])) << i;
        EXPECT_LE(keys[i].unicode(), 65280);
        if (i > 10) {
            EXPECT_LT(keys[i - 1].unicode(), keys[i].unicode());
        }
    }
}

// The record keeps the newest calls in order, also when it drops its oldest
// half and when the list is read between calls.
TEST(RecordedCalls, TheNewestCallsStayInOrderAcrossTheDrop)
{
    Services::ClearCalls();
    Services::RecordCall("Test.First");
    EXPECT_EQ(Services::Calls(), QStringList{"Test.First"});
    for (int i = 0; i < 99999; ++i)
        Services::RecordCall("Test.Filler");
    EXPECT_EQ(Services::Calls().size(), 100000);
    EXPECT_EQ(Services::Calls().first(), "Test.First");
    Services::RecordCall("Test.Last");
    const QStringList &calls = Services::Calls();
    ASSERT_EQ(calls.size(), 50001);
    EXPECT_EQ(calls.first(), "Test.Filler");
    EXPECT_EQ(calls.last(), "Test.Last");
    EXPECT_EQ(calls.count("Test.First"), 0);
    Services::RecordCall("Test.After");
    EXPECT_EQ(Services::Calls().last(), "Test.After");
    EXPECT_EQ(Services::Calls().size(), 50002);
    Services::ClearCalls();
    EXPECT_TRUE(Services::Calls().isEmpty());
}
