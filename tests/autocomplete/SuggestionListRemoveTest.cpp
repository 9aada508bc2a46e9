#include "autocomplete/SuggestionList.h"

#include "tests/autocomplete/RecordingView.h"
#include "tests/ArrayStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

} // namespace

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
            c.list.m_arrSearch.Add(CString(s));
        if (row.bIndexedFirst)
            c.list.ShowMatches("moja");
        for (const std::string& s : later)
            c.list.m_arrSearch.Add(CString(s));
        if (row.bIndexedFirst && !row.bAppendedAfter)
            c.list.ShowMatches("moja");

        EXPECT_EQ(3, c.list.RemoveString("Moja domovnia"));
        EXPECT_EQ((std::vector<std::string>{"Moja domovina", "moja domovnia", "Moja domovnia\0x"s, "Moja domovni\350"}),
                  Strings(c.list.m_arrSearch));
        c.list.ShowMatches("moja domov");
        EXPECT_EQ((std::vector<std::string>{"Moja domovina", "moja domovnia", "Moja domovnia\0x"s, "Moja domovni\350"}),
                  Strings(c.list.m_arrDisplay));

        EXPECT_EQ(0, c.list.RemoveString("Moja domovnia"));
        EXPECT_EQ(4, c.list.m_arrSearch.GetSize());
    }
}
