#include "autocomplete/SuggestionList.h"

#include "tests/autocomplete/RecordingView.h"
#include "tests/autocomplete/TitleGenerator.h"
#include "tests/ArrayStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

TEST(SuggestionListRemove, RemovesEveryCopyOfThatSpellingOnly)
{
    struct Row {
        const char* name;
        bool bIndexedFirst;  // the list was filtered (its index built) before
        bool bAppendedAfter; // the copies came after that, as new entries
    } rows[] = {
        {"never filtered", false, false},
        {"indexed entries", true, false},
        {"entries appended after the index was built", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CListWithView<CSuggestionList> c;
        const std::vector<std::string> first = {"Moja domovnia", "Moja domovina", "moja domovnia"};
        const std::vector<std::string> later = {"Moja domovnia", "Moja domovnia\0x"s, "Moja domovni\350",
                                                "Moja domovnia"};
        for (const std::string& s : first)
            c.list.AddString(CString(s));
        if (row.bIndexedFirst)
            c.list.ShowMatches("moja");
        for (const std::string& s : later)
            c.list.AddString(CString(s));
        if (row.bIndexedFirst && !row.bAppendedAfter)
            c.list.ShowMatches("moja");

        const SuggestionRemoval removal = c.list.RemoveString("Moja domovnia");
        EXPECT_EQ(removal.text, "Moja domovnia");
        EXPECT_EQ(removal.positions, (std::vector<INT_PTR>{0, 3, 6}));
        EXPECT_EQ((std::vector<std::string>{"Moja domovina", "moja domovnia", "Moja domovnia\0x"s, "Moja domovni\350"}),
                  Strings(c.list.m_arrSearch));
        c.list.ShowMatches("moja domov");
        EXPECT_EQ((std::vector<std::string>{"Moja domovina", "moja domovnia", "Moja domovnia\0x"s, "Moja domovni\350"}),
                  Strings(c.list.m_arrDisplay));

        EXPECT_TRUE(c.list.RemoveString("Moja domovnia").IsEmpty());
        EXPECT_EQ(4, c.list.m_arrSearch.GetSize());
    }
}

// A removal from an indexed list takes its entries out of the index too: no
// build follows (the next keystroke costs what it did), and every search
// finds what an index made afresh finds.
TEST(SuggestionListRemove, TheIndexStaysInStepWithoutABuild)
{
    CTitleGenerator gen(5);
    CStringArray arr;
    for (int i = 0; i < 3000; ++i) {
        arr.Add(gen.Title());
        if (i % 1000 == 7)
            for (const char* psz : {"Moja domovnia", "moja domovnia", "Moja domovina"})
                arr.Add(CString(psz));
    }
    CSuggestionIndex index;
    index.SetBuildAtOnceBelow(size_t(1) << 20);
    index.Complete(arr, false);
    const size_t nIndexed = index.IndexedCount();
    ASSERT_EQ(nIndexed, size_t(arr.GetSize()));
    arr.Add(CString("Moja domovnia")); // a tail entry too
    std::vector<INT_PTR> positions;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        if (arr[i] == "Moja domovnia")
            positions.push_back(i);
    ASSERT_EQ(positions.size(), 4u);

    EXPECT_EQ(index.RemoveEvery(arr, "Moja domovnia"), positions);
    EXPECT_EQ(index.IndexedCount(), nIndexed - 3) << "the index was let go";
    EXPECT_FALSE(index.Holds(arr, "Moja domovnia"));
    EXPECT_TRUE(index.Holds(arr, "moja domovnia"));
    EXPECT_TRUE(index.Holds(arr, "Moja domovina"));

    CSuggestionIndex fresh;
    fresh.SetBuildAtOnceBelow(size_t(1) << 20);
    CStringArray copy = arr;
    fresh.Complete(copy, false);
    for (const char* pszTyped : {"m", "Moja d", "moja domovn", "a", "\310"}) {
        SCOPED_TRACE(pszTyped);
        std::vector<const CString*> found, expected;
        index.Update(arr, false);
        index.Find(arr, CTypedText(pszTyped, false), false, found);
        fresh.Find(copy, CTypedText(pszTyped, false), false, expected);
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_EQ(found[i]->View(), expected[i]->View()) << i;
    }
}
