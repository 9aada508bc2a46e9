#include "autocomplete/SuggestionList.h"

#include "tests/autocomplete/RecordingView.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Whoever reads the search list (the workflow, the window code, a test)
// holds it by a reference. No way of reading it may look like a
// change to the index: the next keystroke would build it again, which at a
// million titles costs far more than the keystroke. A build gives every
// entry a new buffer, in display order, so the buffers show whether one
// happened.
TEST(SuggestionList, ReadingTheSearchListNeverRebuildsTheIndex)
{
    CListWithView<CSuggestionList> c;
    for (int i = 0; i < 500; ++i)
        c.list.AddString(CString("pjesma " + std::to_string(i * 7919 % 500)));
    while (c.list.PrepareIndex())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    c.list.ShowMatches("p");
    ASSERT_EQ(c.list.ItemCount(), 500);
    const size_t nIndexBytes = c.list.IndexMemoryBytes();
    ASSERT_GT(nIndexBytes, 0u) << "the keystroke built the index";

    const CStringArray& arr = c.list.m_arrSearch;
    const unsigned long long nChanges = arr.GetChangeCount();
    std::vector<const char*> buffers;
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        buffers.push_back(arr[i].GetString());
    CString kept = arr.GetAt(3);
    const CString* pFirst = arr.GetData();
    size_t nRead = 0;
    for (const CString& s : arr)
        nRead += size_t(s.GetLength() > 0);
    EXPECT_EQ(nRead, size_t(arr.GetSize()));
    EXPECT_EQ(pFirst->GetString(), buffers[0]);
    EXPECT_EQ(kept.GetString(), buffers[3]) << "a copy shares the buffer";

    c.list.ShowMatches("pj");
    EXPECT_EQ(c.list.ItemCount(), 500);
    EXPECT_EQ(arr.GetChangeCount(), nChanges);
    EXPECT_EQ(c.list.IndexMemoryBytes(), nIndexBytes);
    for (INT_PTR i = 0; i < arr.GetSize(); ++i)
        ASSERT_EQ(arr[i].GetString(), buffers[size_t(i)])
            << "entry " << i << " got a new buffer: the index was rebuilt";
}
