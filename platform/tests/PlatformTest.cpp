/*
 * Pins the platform's name to "Linux", compared by text and not pointer.
 */
#include "platform/Platform.h"
#include <gtest/gtest.h>

TEST(Platform, HasName) { EXPECT_STREQ(Platform::Name(), "Linux"); }
