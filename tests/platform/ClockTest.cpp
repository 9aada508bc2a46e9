/*
 * Checks the current time by its shape alone, since its value varies, the fixed text for times out
 * of range, and the generator's opening numbers.
 */
#include "platform/Clock.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <regex>

TEST(Clock, FormatsLocalTimeWithStrftimePatterns)
{
    CString s = FormatCurrentTime("%Y.%m.%d %H:%M:%S");
    EXPECT_TRUE(std::regex_match(s.GetString(), std::regex(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d)"))) << s.GetString();
}

TEST(Clock, TimeOutsideTheLocalRangeIsInvalidDateTime)
{
    EXPECT_EQ(FormatLocalTime(-1, "%H:%M:%S"), "Invalid DateTime");
    EXPECT_EQ(FormatLocalTime(int64_t(1) << 40, "QV%Y"), "Invalid DateTime");
}

TEST(Random, UnseededGeneratorStartsWith41)
{
    // Seeding first keeps earlier draws from shifting the sequence, whose three values must be
    // drawn in this order.
    crt::srand(1);
    EXPECT_EQ(crt::rand(), 41);
    EXPECT_EQ(crt::rand(), 18467);
    EXPECT_EQ(crt::rand(), 6334);
}
