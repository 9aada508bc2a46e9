#include "autocomplete/FirstByteGroups.h"

#include "tests/platform/Cp1250Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every entry, whatever its first byte, is in the group of that byte's upper
// case (as Unicode has it for code page 1250), in list order. The key's
// highest byte is the first byte as the display order folds it: ASCII
// letters in lower case, every other byte as it is.
TEST(FirstByteGroups, EachEntryIsInTheGroupOfItsUpperCasedFirstByte)
{
    std::vector<unsigned char> firsts = {0}; // empty, or NUL first
    for (int round = 0; round < 2; ++round)
        for (int b = 1; b < 256; ++b)
            firsts.push_back(static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b));
    std::vector<CFirstByteGroups::Key> keys;
    for (uint32_t i = 0; i < firsts.size(); ++i)
        keys.push_back({uint64_t(firsts[i]) << 56 | 0x78, i});
    CFirstByteGroups groups;
    groups.Group(keys.data(), keys.size());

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

namespace {

// The first eight bytes as the display order compares them: ASCII letters
// in lower case, up to the first NUL, the first byte highest.
uint64_t SortKey(const CString& text)
{
    uint64_t n = 0;
    const char* p = text.GetString();
    for (int i = 0; i < 8; ++i) {
        auto ch = static_cast<unsigned char>(*p ? *p++ : 0);
        n = n << 8 | (ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
    }
    return n;
}

} // namespace

// The entries that start with a typed text, found from the keys where they
// hold enough of it and from the texts after their eighth byte.
TEST(FirstByteGroups, FindStartingWithGivesTheEntriesThatStartWithTheText)
{
    const std::vector<CString> texts = {"Ljubav",
                                        "ljubav moja",
                                        "LJUBAV MOJA DUGA",
                                        "lipa",
                                        "\232uma",
                                        "\212UMA",
                                        "\272x",
                                        "\252X",
                                        "",
                                        CString("\0lj", 3),
                                        CString("lj\0ubav", 7),
                                        "dubrovnik g1",
                                        "Dubrovnik g2",
                                        "dubrovnik",
                                        "dubrovni",
                                        "dubrovnjak"};
    std::vector<CFirstByteGroups::Key> keys;
    for (uint32_t i = 0; i < texts.size(); ++i)
        keys.push_back({SortKey(texts[i]), i});
    CFirstByteGroups groups;
    groups.Group(keys.data(), keys.size());

    for (const char* pszTyped : {"L", "LJ", "LJUBAV", "LJUBAV MOJA", "LJUBAV MOJA D", "\212", "\252", "DUBROVNI",
                                 "DUBROVNIK", "DUBROVNIK G2", "DUBROVNIK G", "X"}) {
        const std::string typed(pszTyped);
        std::vector<uint32_t> expected;
        for (uint32_t i = 0; i < texts.size(); ++i) {
            const std::string text(texts[i].GetString()); // up to the first NUL
            bool bStarts = text.size() >= typed.size();
            for (size_t j = 0; bStarts && j < typed.size(); ++j)
                bStarts =
                    cp1250::UpperByte(static_cast<unsigned char>(text[j])) == static_cast<unsigned char>(typed[j]);
            if (bStarts)
                expected.push_back(i);
        }
        std::vector<CFirstByteGroups::Key> matches;
        groups.FindStartingWith(texts.data(), typed, matches);
        std::vector<uint32_t> actual;
        for (const auto& key : matches)
            actual.push_back(key.second);
        EXPECT_EQ(actual, expected) << typed;
    }
}
