/*
 * Checks the grouped index of entries against a plain scan of a small table of texts. The keys are
 * grouped once and queried, then the same object is sorted in place and queried again with the
 * same typed texts, so the unsorted queries have to come first. Both passes take their expected
 * entries from one scan, and the display order compares folded texts, then list positions.
 */
#include "autocomplete/FirstByteGroups.h"

#include "tests/platform/Cp1250Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A text up to its first NUL with ASCII letters in lower case: the display
// order compares these.
std::string Folded(const CString& text)
{
    // Building from the pointer stops at the first NUL, so "\0lj" folds to an empty text and
    // "lj\0ubav" to "lj".
    std::string s(text.GetString());
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch + 32);
    return s;
}

// The first eight bytes of the folded text, the first byte highest.
uint64_t SortKey(const CString& text)
{
    const std::string s = Folded(text);
    uint64_t n = 0;
    // Shorter texts are padded with zero bytes: "lipa" gives 0x6C69706100000000. The cast keeps
    // bytes from 0x80 up from being sign-extended over the higher ones.
    for (size_t i = 0; i < 8; ++i)
        n = n << 8 | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
    return n;
}

} // namespace

// The entries that start with a typed text, found from the keys where they
// hold enough of it and from the texts after their eighth byte: first from
// the groups as they are made (group by group, list order within), then from
// the sorted groups (display order).
TEST(FirstByteGroups, FindStartingWithGivesTheEntriesThatStartWithTheText)
{
    // "dubrovni", "dubrovnik" and both "dubrovnik g" texts share their first eight bytes and so
    // one sort key; only the texts themselves tell them apart.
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
                                        "dubrovnjak",
                                        "\212uma"};
    CFirstByteGroups::Keys keys;
    for (uint32_t i = 0; i < texts.size(); ++i)
        keys.push_back({SortKey(texts[i]), i});
    CFirstByteGroups groups;
    groups.Group(keys.data(), keys.size());

    // Typed texts are in upper case, since the scan below raises only the entry's bytes.
    // "DUBROVNI" fills the eight bytes of a key exactly, "DUBROVNIK" needs a ninth, and "X"
    // matches nothing.
    const char* const kTyped[] = {"L",    "LJ",       "LJUBAV",    "LJUBAV MOJA",  "LJUBAV MOJA D", "\212",
                                  "\252", "DUBROVNI", "DUBROVNIK", "DUBROVNIK G2", "DUBROVNIK G",   "X"};
    auto startingWith = [&](const std::string& typed) {
        std::vector<uint32_t> entries;
        for (uint32_t i = 0; i < texts.size(); ++i) {
            const std::string text(texts[i].GetString());
            bool bStarts = text.size() >= typed.size();
            for (size_t j = 0; bStarts && j < typed.size(); ++j)
                bStarts =
                    cp1250::UpperByte(static_cast<unsigned char>(text[j])) == static_cast<unsigned char>(typed[j]);
            if (bStarts)
                entries.push_back(i);
        }
        return entries;
    };
    auto find = [&](const std::string& typed, bool& bInOrder) {
        CFirstByteGroups::Keys matches;
        bInOrder = groups.FindStartingWith(texts.data(), CTypedText(typed.c_str()), matches);
        std::vector<uint32_t> entries;
        for (const auto& key : matches)
            entries.push_back(key.second);
        return entries;
    };
    auto displayOrder = [&](uint32_t a, uint32_t b) {
        return Folded(texts[a]) != Folded(texts[b]) ? Folded(texts[a]) < Folded(texts[b]) : a < b;
    };

    for (const char* pszTyped : kTyped) {
        // Starts as the opposite of the expected answer, so a call that leaves it unset fails.
        bool bInOrder = true;
        std::vector<uint32_t> found = find(pszTyped, bInOrder);
        // The scan lists entries by position, while "\212" draws its matches from two first bytes,
        // \212 and \232.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, startingWith(pszTyped)) << pszTyped << ", grouped";
        EXPECT_FALSE(bInOrder);
    }
    const std::atomic<bool> bNever{false};
    ASSERT_TRUE(groups.SortEach(
        [&](CFirstByteGroups::Keys& keys, const CFirstByteGroups::Key* group) {
            for (auto& key : keys)
                key.first = 0; // the groups must keep their own sort keys
            std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
                // The second member of a key handed in is a position within the group; the group's
                // key there holds the position in texts.
                return displayOrder(group[a.second].second, group[b.second].second);
            });
        },
        bNever));
    for (const char* pszTyped : kTyped) {
        std::vector<uint32_t> expected = startingWith(pszTyped);
        // For "\212" this gives 5, 16, 4: entries 5 and 16 fold alike and keep list order, and
        // \232 sorts after \212.
        std::sort(expected.begin(), expected.end(), displayOrder);
        bool bInOrder = false;
        EXPECT_EQ(find(pszTyped, bInOrder), expected) << pszTyped << ", sorted";
        EXPECT_TRUE(bInOrder);
    }
    std::vector<uint32_t> all;
    // This also covers the entries that no typed text reaches, such as the two that fold to an
    // empty text.
    for (const auto& key : groups.Sorted())
        all.push_back(key.second);
    std::vector<uint32_t> expected(texts.size());
    for (uint32_t i = 0; i < texts.size(); ++i)
        expected[i] = i;
    std::sort(expected.begin(), expected.end(), displayOrder);
    EXPECT_EQ(all, expected) << "the sorted groups are the display order";
}
