#include "autocomplete/FirstByteGroups.h"

#include "tests/platform/Cp1250Unicode.h"

#include <gtest/gtest.h>

#include <vector>

// Every entry, whatever its first byte, is in the group of that byte's upper
// case (as Unicode has it for code page 1250), in list order, noted in
// shares as a build notes them.
TEST(FirstByteGroups, EachEntryIsInTheGroupOfItsUpperCasedFirstByte)
{
    std::vector<CString> texts;
    texts.emplace_back();                  // empty
    texts.emplace_back(CString("\0a", 2)); // NUL first
    for (int round = 0; round < 2; ++round)
        for (int b = 1; b < 256; ++b)
            texts.emplace_back(CString(std::string(1, char(b)) + "x"));
    CFirstByteGroups groups;
    groups.Note(texts.data(), 100);
    groups.Note(texts.data() + 100, texts.size() - 100);
    groups.Group();

    size_t nSeen = 0;
    for (int g = 0; g < 256; ++g) {
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < texts.size(); ++i)
            if (cp1250::UpperByte(static_cast<unsigned char>(texts[i].GetString()[0])) == g)
                expected.push_back(i);
        std::vector<uint32_t> actual(groups.GroupBegin(static_cast<unsigned char>(g)),
                                     groups.GroupEnd(static_cast<unsigned char>(g)));
        EXPECT_EQ(actual, expected) << "group " << g;
        nSeen += actual.size();
    }
    EXPECT_EQ(nSeen, texts.size());
}
