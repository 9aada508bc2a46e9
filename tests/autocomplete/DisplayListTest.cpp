// The display list's rows point to strings that the search list and the
// index hold: they must show the same texts, whatever happens to those, until
// the next filling.
#include "autocomplete/AutoCompleteModes.h"
#include "autocomplete/SuggestionList.h"

#include "tests/ArrayStrings.h"
#include "tests/autocomplete/RecordingView.h"
#include "tests/autocomplete/TitleGenerator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

void WaitForIndex(CSuggestionList& list)
{
    while (list.PrepareIndex())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

TEST(DisplayList, RowsOutliveChangesOfTheListAndTheIndex)
{
    struct Row {
        const char* name;
        int nMode;
        size_t nBackgroundFrom;
    } rows[] = {
        {"prefix, indexed at once", 0, 1000000},
        {"anywhere, indexed on a worker", AC_MODE_ANYWHERE, 100},
        {"anywhere with marks ignored, on a worker", AC_MODE_ANYWHERE | AC_MODE_IGNORE_MARKS, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CListWithView<CSuggestionList> c;
        c.list.SetBackgroundIndexFrom(row.nBackgroundFrom);
        c.list.SetMode(row.nMode);
        CTitleGenerator gen(11);
        for (int i = 0; i < 3000; ++i)
            c.list.AddString(gen.Title());
        c.list.ShowMatches("l");
        WaitForIndex(c.list);
        c.list.ShowMatches("l"); // now from the index
        const std::vector<std::string> shown = Strings(c.list.m_arrDisplay);
        ASSERT_GT(shown.size(), 100u);

        // The search list grows into new storage, the index takes the new
        // entries in (a build, twice), texts shown go (one by one and many
        // at once, from the index and from the entries added since).
        for (int i = 0; i < 5000; ++i)
            c.list.AddString(gen.Title());
        EXPECT_EQ(shown, Strings(c.list.m_arrDisplay)) << "appended";
        WaitForIndex(c.list);
        EXPECT_EQ(shown, Strings(c.list.m_arrDisplay)) << "indexed again";
        c.list.RemoveString(c.list.m_arrDisplay[0]);
        c.list.RemoveString(CString(shown.back().c_str()));
        EXPECT_EQ(shown, Strings(c.list.m_arrDisplay)) << "removed";
        c.list.AddString(CString(shown[1].c_str()));
        c.list.RemoveString(CString(shown[1].c_str()));
        EXPECT_EQ(shown, Strings(c.list.m_arrDisplay)) << "removed from the tail too";
        c.list.RemoveStrings({CString(shown[2].c_str()), CString(shown[3].c_str())});
        EXPECT_EQ(shown, Strings(c.list.m_arrDisplay)) << "removed many";
        for (int nRound = 0; nRound < 3; ++nRound) {
            for (int i = 0; i < 3000; ++i)
                c.list.AddString(gen.Title());
            WaitForIndex(c.list);
        }
        EXPECT_EQ(shown, Strings(c.list.m_arrDisplay)) << "indexed several times";

        // And the next filling finds what a list filled afresh finds.
        CListWithView<CSuggestionList> fresh;
        for (const CString& s : c.list.m_arrSearch)
            fresh.list.AddString(s);
        fresh.list.SetMode(row.nMode);
        c.list.ShowMatches("lj");
        fresh.list.ShowMatches("lj");
        EXPECT_EQ(Strings(fresh.list.m_arrDisplay), Strings(c.list.m_arrDisplay));
    }
}
