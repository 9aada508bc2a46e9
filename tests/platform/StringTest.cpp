#include "platform/StringArray.h"
#include "tests/ArrayStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

TEST(CString, CopiesShareTextUntilOneChanges)
{
    CString a("\350aj"); // čaj in code page 1250
    CString b = a;
    EXPECT_EQ(a.GetString(), b.GetString()); // one buffer
    b.MakeUpper();
    EXPECT_STREQ(a, "\350aj") << "the original keeps its text";
    EXPECT_STREQ(b, "\310AJ");
}

TEST(CString, PiecesClampToTheText)
{
    const CString s("abcdef");
    struct Row {
        CString got;
        const char* expected;
    } rows[] = {
        {s.Left(2), "ab"},   {s.Left(-1), ""}, {s.Left(99), "abcdef"}, {s.Mid(4), "ef"},
        {s.Mid(2, 2), "cd"}, {s.Mid(9), ""},   {s.Mid(5, 9), "f"},     {s.Right(3), "def"},
    };
    for (const Row& row : rows)
        EXPECT_STREQ(row.got, row.expected);
}

TEST(CString, KeepsNulBytesAndFindsText)
{
    CString s("a\0b", 3);
    EXPECT_EQ(s.GetLength(), 3);
    s += "cab";
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.Find("ab"), 4);
    EXPECT_EQ(s.Find('b', 3), 5);
    EXPECT_EQ(s.Find("zz"), -1);
    s += s; // appending itself
    EXPECT_EQ(s.GetLength(), 12);
}

TEST(CString, FormatsAndCompares)
{
    CString s;
    s.Format("%s,%d,\"%s\"", "x", -5, "q");
    EXPECT_EQ(s, "x,-5,\"q\"");
    EXPECT_LT(CString("abc").Compare("abd"), 0);
    EXPECT_EQ(CString("\350aj").CompareNoCase("\310AJ"), 0);
    EXPECT_EQ(CString("a") + "b" + CString("c") + 'd', "abcd");
}

TEST(CStringArray, CopyKeepsOrderAndSharesText)
{
    CStringArray a;
    a.Add("x");
    a.Add("y");
    CStringArray b;
    b.Copy(a);
    ASSERT_EQ(b.GetSize(), 2);
    EXPECT_EQ(b[1], "y");
    EXPECT_EQ(a[0].GetString(), b[0].GetString());
}

// A display list may be refilled from its own entries: the copies are
// taken before the array's storage moves, and also when it does not.
TEST(CStringArray, AddAllTakesCopiesOfItsOwnElements)
{
    for (bool bRoom : {false, true}) {
        SCOPED_TRACE(bRoom ? "with room" : "growing");
        CStringArray a;
        if (bRoom)
            a.Reserve(16);
        a.Add("x");
        a.Add(CString(std::string(40, 'y')));
        std::vector<const CString*> own = {&a.GetAt(1), &a.GetAt(0), &a.GetAt(1)};
        a.AddAll(own.data(), own.size());
        const std::string y(40, 'y');
        EXPECT_EQ(Strings(a), (std::vector<std::string>{"x", y, y, "x", y}));
    }
}

// Whoever keeps something derived from an array (the suggestion index)
// rebuilds it when the count moves: a read must never move it, a change
// other than an append always does.
TEST(CStringArray, OnlyChangesOtherThanAppendsAreCounted)
{
    // Every way of reading a modifiable array gives const strings.
    using Array = CStringArray&;
    static_assert(std::is_same_v<decltype(std::declval<Array>()[0]), const CString&>);
    static_assert(std::is_same_v<decltype(std::declval<Array>().GetAt(0)), const CString&>);
    static_assert(std::is_same_v<decltype(std::declval<Array>().GetData()), const CString*>);
    static_assert(std::is_same_v<decltype(*std::declval<Array>().begin()), const CString&>);
    static_assert(std::is_same_v<decltype(*std::declval<Array>().end()), const CString&>);
    CStringArray arr;
    arr.Add("a");
    arr.Add("b");
    const unsigned long long nStart = arr.GetChangeCount();
    EXPECT_EQ(arr[1], "b");
    EXPECT_EQ(arr.GetAt(0), "a");
    for (const CString& s : arr)
        EXPECT_FALSE(s.IsEmpty());
    const CString* p = &arr.GetAt(1);
    arr.AddAll(&p, 1);
    EXPECT_EQ(arr.GetChangeCount(), nStart) << "reads and appends";
    arr.SetAt(0, "c");
    EXPECT_EQ(arr.GetChangeCount(), nStart + 1);
}
