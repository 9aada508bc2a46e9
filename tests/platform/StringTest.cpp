#include "platform/StringArray.h"

#include <gtest/gtest.h>

TEST(CString, CopiesShareTextUntilOneChanges)
{
    CString a("\xe8" "aj"); // čaj in code page 1250
    CString b = a;
    EXPECT_EQ(a.GetString(), b.GetString()); // one buffer
    b.MakeUpper();
    EXPECT_STREQ(a, "\xe8" "aj") << "the original keeps its text";
    EXPECT_STREQ(b, "\xc8" "AJ");
}

TEST(CString, PiecesClampToTheText)
{
    const CString s("abcdef");
    struct Row {
        CString got;
        const char* expected;
    } rows[] = {
        {s.Left(2), "ab"}, {s.Left(-1), ""}, {s.Left(99), "abcdef"}, {s.Mid(4), "ef"},
        {s.Mid(2, 2), "cd"}, {s.Mid(9), ""}, {s.Mid(5, 9), "f"}, {s.Right(3), "def"},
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
    EXPECT_EQ(CString("\xe8" "aj").CompareNoCase("\xc8" "AJ"), 0);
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
