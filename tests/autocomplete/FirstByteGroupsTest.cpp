#include "autocomplete/FirstByteGroups.h"

#include "tests/platform/Cp1250Unicode.h"

#include <gtest/gtest.h>

#include <vector>

// Every entry, whatever its first byte, is in the group of that byte's upper
// case (as Unicode has it for code page 1250), in the order noted. The key's
// highest byte is the first byte as the display order folds it: ASCII
// letters in lower case, every other byte as it is.
TEST(FirstByteGroups, EachEntryIsInTheGroupOfItsUpperCasedFirstByte)
{
    std::vector<unsigned char> firsts = {0}; // empty, or NUL first
    for (int round = 0; round < 2; ++round)
        for (int b = 1; b < 256; ++b)
            firsts.push_back(static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
    CFirstByteGroups groups;
    for (uint32_t i = 0; i < firsts.size(); ++i)
        groups.Note({uint64_t(firsts[i]) << 56 | 0x78, i});
    groups.Group();

    size_t nSeen = 0;
    for (int g = 0; g < 256; ++g) {
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < firsts.size(); ++i)
            if (cp1250::UpperByte(firsts[i]) == g)
                expected.push_back(i);
        std::vector<uint32_t> actual;
        for (auto p = groups.GroupBegin(static_cast<unsigned char>(g));
             p != groups.GroupEnd(static_cast<unsigned char>(g)); ++p)
            actual.push_back(p->second);
        EXPECT_EQ(actual, expected) << "group " << g;
        nSeen += actual.size();
    }
    EXPECT_EQ(nSeen, firsts.size());
}
