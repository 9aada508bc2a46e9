#include "platform/PackedStrings.h"

#include "platform/StringArray.h"
#include "tests/ArrayStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

} // namespace

// Packed copies outlive their sources and each other in any order (the
// sanitizers see a leaked or early freed allocation), lie one after another,
// and change like any other string.
TEST(CPackedStrings, CopiesAreOrdinaryStrings)
{
    std::vector<CString> sources = {CString("prva"), CString(), CString("a\0b", 3), CString(std::string(70000, 'x')),
                                    CString("druga")};
    for (int i = 0; i < 3000; ++i) // enough for several allocations
        sources.push_back(CString("pjesma " + std::to_string(i)));
    std::vector<const CString*> order;
    for (const CString& s : sources)
        order.push_back(&s);
    std::vector<CString> copies(sources.size());
    CPackedStrings::Copy(order.data(), order.size(), copies.data());
    for (size_t i = 0; i < sources.size(); ++i) {
        ASSERT_EQ(copies[i], sources[i]) << i;
        if (!sources[i].IsEmpty()) {
            EXPECT_NE(copies[i].GetString(), sources[i].GetString()) << i;
        }
    }
    EXPECT_EQ(copies[2].GetLength(), 3) << "NUL bytes are copied too";
    // "pjesma 0" and "pjesma 1" follow one another: a 12-byte header, the
    // text and its NUL, rounded up to 4 bytes.
    EXPECT_EQ(copies[6].GetString(), copies[5].GetString() + 24);
    sources.clear();

    CString kept = copies[4];
    CString changed = copies[0];
    changed += "!";
    EXPECT_EQ(changed, "prva!");
    EXPECT_EQ(copies[0], "prva") << "a change gives the string its own buffer";
    char* pBuffer = kept.GetBufferSetLength(2);
    pBuffer[0] = 'D';
    kept.ReleaseBuffer();
    EXPECT_EQ(kept, "Dr");
    EXPECT_EQ(copies[4], "druga");

    // An array takes and lets go of packed and other strings together; the
    // allocations go with the array's last references, not before.
    CStringArray array;
    std::vector<const CString*> some = {&copies[5], &copies[6], &changed, &copies[0], &copies[7], &copies[1]};
    array.AddAll(some.data(), some.size());
    for (size_t i = copies.size(); i-- > 0;) // from the end: the last allocation goes first
        copies[i].Empty();
    EXPECT_EQ(Strings(array), (std::vector<std::string>{"pjesma 0", "pjesma 1", "prva!", "prva", "pjesma 2", ""}));
    array.RemoveAll();
    EXPECT_EQ(changed, "prva!");
}

// The search list's texts are moved into packed storage behind the back of
// whoever watches its change count: the texts must read the same, the count
// must stay, the packed order must be the one asked for, and strings copied
// from the array before keep their text.
TEST(CPackedStrings, EqualStringsPutInPlaceAreNoChange)
{
    CStringArray arr;
    for (const CString& s : {CString("c"), CString(), CString("a\0b", 3), CString("b"), CString("\232uma")})
        arr.Add(s);
    const std::vector<std::string> texts = Strings(arr);
    const CString before = arr[0];
    const unsigned long long nChanges = arr.GetChangeCount();

    // All five shared from a copy in another order: element i takes
    // sorted[rank[i]].
    std::vector<const CString*> byText = {&arr[1], &arr[2], &arr[3], &arr[0], &arr[4]};
    const std::vector<uint32_t> rank = {3, 0, 1, 2, 4};
    std::vector<CString> sorted(byText.size());
    CPackedStrings::Copy(byText.data(), byText.size(), sorted.data());
    CPackedStrings::ShareEqual(arr, sorted.data(), rank.data(), rank.size());
    sorted.clear(); // the array holds the last references now
    EXPECT_EQ(Strings(arr), texts);
    EXPECT_EQ(arr[3].GetString(), arr[2].GetString() + 16) << "neighbours in the copy's order";
    EXPECT_EQ(arr[0].GetString(), arr[3].GetString() + 16);
    EXPECT_EQ(arr.GetChangeCount(), nChanges);
    EXPECT_EQ(before, "c");
}

#ifndef NDEBUG
// Putting in place is no way to change an element.
TEST(CPackedStringsDeathTest, ShareEqualRefusesOtherBytes)
{
    CStringArray arr;
    arr.Add("Zadar");
    const CString other("zadar");
    const uint32_t rank[] = {0};
    EXPECT_DEATH(CPackedStrings::ShareEqual(arr, &other, rank, 1), "");
}
#endif
