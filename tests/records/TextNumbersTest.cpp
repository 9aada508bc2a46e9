#include "records/TextNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Far more texts than the table was made for: it grows, and every text keeps
// its number, the first one it got.
TEST(TextNumbers, NumbersEachTextOnceInTheOrderTheyFirstCome)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 5000; ++i)
        texts.push_back("naslov " + std::to_string(i));
    texts.push_back("");
    CTextNumbers numbers(3);
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(numbers.Add(texts[i]), i);
        ASSERT_EQ(numbers.Add(texts[i / 2]), i / 2);
    }
    EXPECT_EQ(numbers.GetCount(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        ASSERT_EQ(numbers.Find(texts[i]), i);
    EXPECT_EQ(numbers.Find("naslov 5000"), CTextNumbers::npos);
    EXPECT_EQ(numbers.Find("naslov"), CTextNumbers::npos);
}
