#include "platform/StringArray.h"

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

// Packed copies outlive their sources and each other in any order (the
// sanitizers see a leaked or early freed allocation), lie one after another,
// and change like any other string.
TEST(CString, PackedCopiesAreOrdinaryStrings)
{
    std::vector<CString> sources = {CString("prva"), CString(), CString("a\0b", 3), CString(std::string(70000, 'x')),
                                    CString("druga")};
    for (int i = 0; i < 3000; ++i) // enough for several allocations
        sources.push_back(CString("pjesma " + std::to_string(i)));
    std::vector<const CString*> order;
    for (const CString& s : sources)
        order.push_back(&s);
    std::vector<CString> copies(sources.size());
    CString::CopyPacked(order.data(), order.size(), copies.data());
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
    std::vector<std::string> texts;
    for (const CString& s : array)
        texts.emplace_back(s.View());
    EXPECT_EQ(texts, (std::vector<std::string>{"pjesma 0", "pjesma 1", "prva!", "prva", "pjesma 2", ""}));
    array.RemoveAll();
    EXPECT_EQ(changed, "prva!");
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
        std::vector<std::string> texts;
        for (const CString& s : a)
            texts.emplace_back(s.View());
        const std::string y(40, 'y');
        EXPECT_EQ(texts, (std::vector<std::string>{"x", y, y, "x", y}));
    }
}

// Whoever keeps something derived from an array (the suggestion index)
// rebuilds it when the count moves: a read must never move it, a change
// other than an append always does.
TEST(CStringArray, OnlyChangesOtherThanAppendsAreCounted)
{
    static_assert(std::is_same_v<decltype(std::declval<CStringArray&>()[0]), const CString&>,
                  "reading an element of a modifiable array must not be able to change it");
    CStringArray arr;
    arr.Add("a");
    arr.Add("b");
    const unsigned long long nStart = arr.GetChangeCount();
    EXPECT_EQ(arr[1], "b");
    EXPECT_EQ(arr.GetAt(0), "a");
    arr.ShareEqual(0, CString("a"));
    const CString* p = &arr.GetAt(1);
    arr.AddAll(&p, 1);
    EXPECT_EQ(arr.GetChangeCount(), nStart) << "reads, appends and an equal text put in place";
    arr.SetAt(0, "c");
    EXPECT_EQ(arr.GetChangeCount(), nStart + 1);
}
