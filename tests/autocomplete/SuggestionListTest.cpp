#include "autocomplete/SuggestionList.h"

#include "autocomplete/AutoCompleteModes.h"
#include "tests/autocomplete/RecordingView.h"
#include "tests/autocomplete/ReferenceSuggestionList.h"
#include "tests/ArrayStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <thread>
#include <string>
#include <vector>

namespace {

using CList = CListWithView<CSuggestionList>;
using Calls = std::vector<std::string>;

std::vector<std::string> Display(const CSuggestionList& list)
{
    return Strings(list.m_arrDisplay);
}

void Fill(CSuggestionList& list, std::initializer_list<const char*> entries)
{
    for (const char* psz : entries)
        list.AddString(psz);
}

// A shown list of n entries "e00".."e<n-1>" (already in sorted order).
void ShowNumbered(CList& c, int n, int nRows)
{
    for (int i = 0; i < n; ++i) {
        char sz[16];
        snprintf(sz, sizeof sz, "e%02d", i);
        c.list.AddString(sz);
    }
    c.view.m_nRows = nRows;
    c.list.ShowMatches("e");
    ASSERT_EQ(c.list.ItemCount(), n);
    c.view.m_calls.clear();
}

// Puts entry nTop in the first row as a drag of the scroll bar's thumb does
// (SB_THUMBTRACK), and forgets the calls that made.
void ScrollTopTo(CList& c, int nTop)
{
    c.list.OnScrollRequest(5, nTop);
    c.view.m_calls.clear();
}

} // namespace

TEST(SuggestionList, FiltersByFoldedTextAndSortsByStricmp)
{
    const std::initializer_list<const char*> cities = {"Zagreb", "zadar", "Split"};
    const std::initializer_list<const char*> tea = {"\350aj", "zadar", "\310aj", "\350a\232a"};
    const std::initializer_list<const char*> ties = {"abc", "ABC", "Abd", "Abc", "ab"};
    // "ab\0cd": matching, like sorting, sees a text up to its first NUL.
    const std::initializer_list<const char*> odd = {"", "x", "\232uma", "\212UMA", "s"};
    const std::initializer_list<const char*> cedilla = {"\252a", "\272a", "sa"}; // Şa, şa
    struct Row {
        const char* name;
        std::initializer_list<const char*> search;
        int nMode;
        const char* text;
        std::vector<std::string> expected;
    } rows[] = {
        {"prefix", cities, 0, "za", {"zadar", "Zagreb"}},
        {"not at the start", cities, 0, "re", {}},
        {"anywhere", cities, AC_MODE_ANYWHERE, "re", {"Zagreb"}},
        {"anywhere keeps prefixes", cities, AC_MODE_ANYWHERE, "z", {"zadar", "Zagreb"}},
        {"code page letters fold", tea, 0, "\310A", {"\310aj", "\350aj", "\350a\232a"}},
        {"one letter", tea, 0, "\350", {"\310aj", "\350aj", "\350a\232a"}},
        {"ASCII before accented", tea, AC_MODE_ANYWHERE, "A", {"zadar", "\310aj", "\350aj", "\350a\232a"}},
        {"ties keep search order", ties, 0, "AB", {"ab", "abc", "ABC", "Abc", "Abd"}},
        {"one letter sh", odd, 0, "\232", {"\212UMA", "\232uma"}},
        {"empty entry never matches", odd, AC_MODE_ANYWHERE, "x", {"x"}},
        {"s cedilla finds both cases", cedilla, 0, "\272", {"\252a", "\272a"}},
        {"S cedilla anywhere", cedilla, AC_MODE_ANYWHERE, "\252A", {"\252a", "\272a"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CList c;
        Fill(c.list, row.search);
        c.list.SetMode(row.nMode);
        c.list.ShowMatches(row.text);
        EXPECT_EQ(Display(c.list), row.expected);
        EXPECT_EQ(c.list.ItemCount(), int(row.expected.size()));
        // A short list pulls the top back (to 0) and sets the scroll bar.
        EXPECT_EQ(c.view.m_calls, (row.expected.empty() ? Calls{"hide"} : Calls{"show", "pos 0"}));
    }
}

// Building the index moves the search list's texts into display order;
// the list must read the same afterwards and must not look changed to
// whoever watches it, and copies taken before stay as they were.
TEST(SuggestionList, SearchListKeepsItsTextsThroughAnIndexBuild)
{
    CList c;
    Fill(c.list, {"\232uma", "Zadar"});
    c.list.AddString(CString("a\0b", 3));
    Fill(c.list, {"", "\212uma", "zadar"});
    CString before = c.list.m_arrSearch.GetAt(0);
    unsigned long long nChanges = c.list.m_arrSearch.GetChangeCount();
    c.list.ShowMatches("\212");
    EXPECT_EQ(Display(c.list), (std::vector<std::string>{"\212uma", "\232uma"}));
    EXPECT_EQ(Strings(c.list.m_arrSearch),
              (std::vector<std::string>{"\232uma", "Zadar", std::string("a\0b", 3), "", "\212uma", "zadar"}));
    EXPECT_EQ(c.list.m_arrSearch.GetChangeCount(), nChanges);
    EXPECT_EQ(before, "\232uma");
}

// The list's own changes of its search list ask the view for idle time, in
// which the index gets ready, so that the next keystroke does not build it.
TEST(SuggestionList, ChangesOfTheSearchListGetTheIndexReadyInIdleTime)
{
    CList c;
    c.list.AddString("Moja domovina");
    c.list.AddString("Moja mala");
    EXPECT_EQ(c.view.m_nIdleRequests, 2);
    EXPECT_EQ(c.list.IndexMemoryBytes(), 0u);
    while (c.list.OnIdleTime()) {
    }
    EXPECT_GT(c.list.IndexMemoryBytes(), 0u) << "idle time built the index";

    c.list.ShowMatches("m");
    ASSERT_EQ(c.list.ItemCount(), 2);
    CStringArray arrFound;
    arrFound.Add("C:\\Glazba\\");
    c.list.ReplaceSearchList(std::move(arrFound));
    EXPECT_EQ(Strings(c.list.m_arrSearch), std::vector<std::string>{"C:\\Glazba\\"});
    EXPECT_EQ(c.list.ItemCount(), 0) << "the old rows are gone with their list";
    EXPECT_EQ(c.view.m_nIdleRequests, 3);
}

// A list indexed on a worker: keystrokes before the index is in place scan
// the list and show what the index shows afterwards; a refill while a build
// runs makes that build's result worthless; a list destroyed during a
// build stops it (the sanitizers see a leak or a late access).
TEST(SuggestionList, KeystrokesBeforeABackgroundBuildShowTheSameMatches)
{
    const char* const kTexts[] = {"\232uma", "Zadar", "zadar", "abc", "ABC", "\212uma", "s", "Split", "Dubrovnik grad"};
    auto fill = [&](CList& c, int nCopies) {
        for (int i = 0; i < nCopies; ++i)
            for (const char* psz : kTexts)
                c.list.AddString(CString(psz) + char('0' + i % 10));
    };
    auto show = [](CList& c, const char* pszText, int nMode) {
        c.list.SetMode(nMode);
        c.list.ShowMatches(pszText);
        return Display(c.list);
    };
    CList reference; // indexed on the keystroke
    fill(reference, 300);
    CList c;
    c.list.SetBackgroundIndexFrom(100);
    fill(c, 300);
    for (int nMode : {0, int(AC_MODE_ANYWHERE)}) {
        // The first is typed as the build starts: longer than a sort key.
        for (const char* pszText : {"dubrovnik grad3", "\212", "za", "s", "UMA3", "DUBROVNIK G"}) {
            SCOPED_TRACE(std::string(pszText) + (nMode ? " anywhere" : ""));
            EXPECT_EQ(show(c, pszText, nMode), show(reference, pszText, nMode));
        }
    }
    for (int nMode : {0, int(AC_MODE_ANYWHERE)}) {
        c.list.SetMode(nMode);
        while (c.list.PrepareIndex())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (const char* pszText : {"za", "UMA", "uma3", "\232um", "t5", "zzz"}) {
            SCOPED_TRACE(std::string(pszText) + (nMode ? " anywhere, indexed" : ", indexed"));
            EXPECT_EQ(show(c, pszText, nMode), show(reference, pszText, nMode));
        }
    }

    // A change that is no append: the copies of the first entry go, a new
    // one comes.
    auto change = [](CList& c) {
        c.list.RemoveStrings({c.list.m_arrSearch[0]});
        c.list.AddString("zz");
    };
    change(c);
    change(reference);
    EXPECT_EQ(show(c, "z", 0), show(reference, "z", 0)) << "a change while nothing is built";
    c.list.ReplaceSearchList(CStringArray());
    fill(c, 200);
    reference.list.ReplaceSearchList(CStringArray());
    fill(reference, 200);
    EXPECT_EQ(show(c, "a", AC_MODE_ANYWHERE), show(reference, "a", AC_MODE_ANYWHERE)) << "a refill during a build";
    c.list.ShowAll();
    reference.list.ShowAll();
    EXPECT_EQ(Display(c.list), Display(reference.list)) << "showing all waits for the index";

    CList destroyed;
    destroyed.list.SetBackgroundIndexFrom(1);
    fill(destroyed, 300);
    destroyed.list.ShowMatches("a");
}

TEST(SuggestionList, TextsWithNulMatchUpToTheNul)
{
    CList c;
    c.list.AddString(CString("ab\0cd", 5));
    c.list.AddString(CString("\0ab", 3));
    c.list.SetMode(AC_MODE_ANYWHERE);
    c.list.ShowMatches("cd");
    EXPECT_EQ(c.list.ItemCount(), 0);
    c.list.ShowMatches("b");
    ASSERT_EQ(c.list.ItemCount(), 1);
    EXPECT_EQ(c.list.m_arrDisplay[0].GetLength(), 5);
}

TEST(SuggestionList, ShowingStepsHideOrKeepTheDisplayList)
{
    CList c;
    Fill(c.list, {"ab", "ac", "b"});
    c.list.ShowMatches("a");
    ASSERT_EQ(c.list.ItemCount(), 2);
    c.list.Select(1);
    c.view.m_calls.clear();

    // An empty text hides and leaves the display list as it was.
    c.list.ShowMatches("");
    EXPECT_EQ(c.view.m_calls, Calls{"hide"});
    EXPECT_EQ(Display(c.list), (std::vector<std::string>{"ab", "ac"}));
    EXPECT_EQ(c.list.Selected(), -1) << "hiding resets the selection";

    // Without an owner nothing is filtered.
    c.view.m_bHasOwner = false;
    c.view.m_calls.clear();
    c.list.ShowMatches("b");
    EXPECT_EQ(c.view.m_calls, Calls{"hide"});
    EXPECT_EQ(c.list.ItemCount(), 2);

    // No match: the display list empties and the dropdown hides.
    c.view.m_bHasOwner = true;
    c.list.ShowMatches("zz");
    EXPECT_TRUE(c.list.m_arrDisplay.IsEmpty());
    EXPECT_EQ(c.list.ItemCount(), 0);
}

TEST(SuggestionList, SelectionIsClearedOnlyWhenTheCountChanges)
{
    CList c;
    Fill(c.list, {"abc", "abd", "xy", "abce"});
    struct Row {
        const char* text;
        int nSelectedBefore, nSelectedAfter;
    } rows[] = {
        {"ab", 2, 2},   // as many matches as "a": kept
        {"abc", 2, -1}, // fewer
        {"ABC", 1, 1},  // the same again
        {"x", 1, -1},
    };
    c.list.ShowMatches("a");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        c.list.Select(row.nSelectedBefore);
        c.list.ShowMatches(row.text);
        EXPECT_EQ(c.list.Selected(), row.nSelectedAfter);
    }
}

// Assistive technology hears of new rows by this count, so a keystroke that
// leaves the rows as they were must leave it, and any other must not.
TEST(SuggestionList, RowsCountAsChangedOnlyWhenTheyDiffer)
{
    CList c;
    Fill(c.list, {"ab1", "ab2", "cd1", "cd2"});
    struct Row {
        const char* name;
        void (*act)(CSuggestionList&);
        bool bChanged;
    } rows[] = {
        {"first rows", [](CSuggestionList& l) { l.ShowMatches("a"); }, true},
        {"a letter every row goes on with", [](CSuggestionList& l) { l.ShowMatches("ab"); }, false},
        {"other case, same rows", [](CSuggestionList& l) { l.ShowMatches("AB"); }, false},
        {"as many rows, other texts", [](CSuggestionList& l) { l.ShowMatches("c"); }, true},
        {"fewer rows", [](CSuggestionList& l) { l.ShowMatches("cd2"); }, true},
        {"a new match", [](CSuggestionList& l) { l.AddString("cd22"), l.ShowMatches("cd2"); }, true},
        {"search list refilled with the same texts",
         [](CSuggestionList& l) {
             std::vector<CString> texts(l.m_arrSearch.begin(), l.m_arrSearch.end());
             l.RemoveStrings(texts);
             for (const CString& text : texts)
                 l.AddString(CString(text.GetString()));
             l.ShowMatches("cd2");
         },
         false},
        {"hidden by an empty text", [](CSuggestionList& l) { l.ShowMatches(""); }, false},
        {"no match", [](CSuggestionList& l) { l.ShowMatches("q"); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        unsigned nBefore = c.list.RowChanges();
        row.act(c.list);
        EXPECT_EQ(c.list.RowChanges() != nBefore, row.bChanged);
    }
}

TEST(SuggestionList, ShowAllShowsTheWholeListSortedAndKeepsTheSelection)
{
    CList c;
    c.list.ShowAll();
    EXPECT_TRUE(c.view.m_calls.empty()) << "an empty list is neither shown nor hidden";

    Fill(c.list, {"b", "A", "a"});
    c.list.Select(2);
    c.list.ShowAll();
    EXPECT_EQ(Display(c.list), (std::vector<std::string>{"A", "a", "b"}));
    EXPECT_EQ(c.list.Selected(), 2);
    EXPECT_EQ(c.view.m_calls, (Calls{"show", "pos 0"}));
}

TEST(SuggestionList, GetCurrentSuggestion)
{
    CList c;
    EXPECT_EQ(c.list.GetCurrentSuggestion(), "");
    Fill(c.list, {"b", "a"});
    c.list.ShowMatches("?");
    c.list.ShowAll();
    struct Row {
        int nSelected;
        const char* expected;
    } rows[] = {{-1, "a"}, {0, "a"}, {1, "b"}, {2, "a"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nSelected);
        c.list.Select(row.nSelected);
        EXPECT_EQ(c.list.GetCurrentSuggestion(), row.expected);
        EXPECT_EQ(c.list.Selected(), row.nSelected);
    }
}

TEST(SuggestionList, NavigationKeysWrapOrClamp)
{
    enum { PgUp = 0x21, PgDn = 0x22, End = 0x23, Home = 0x24, Up = 0x26, Down = 0x28, Left = 0x25 };
    struct Row {
        const char* name;
        int nCount, nSelected;
        UINT nKey;
        int nExpected;
    } rows[] = {
        {"up from none", 20, -1, Up, 19},
        {"down from none", 20, -1, Down, 0},
        {"up from first", 20, 0, Up, 19},
        {"down from last", 20, 19, Down, 0},
        {"down", 20, 4, Down, 5},
        {"up", 20, 4, Up, 3},
        {"page up from none", 20, -1, PgUp, 0},
        {"page up clamps", 20, 3, PgUp, 0},
        {"page up", 20, 12, PgUp, 4},
        {"page down from none", 20, -1, PgDn, 7},
        {"page down short list", 5, -1, PgDn, 4},
        {"page down clamps", 20, 15, PgDn, 19},
        {"end", 20, 3, End, 19},
        {"home", 20, 13, Home, 0},
        {"other key keeps", 20, 6, Left, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CList c;
        ShowNumbered(c, row.nCount, 8);
        c.list.Select(row.nSelected);
        char sz[16];
        snprintf(sz, sizeof sz, "e%02d", row.nExpected);
        EXPECT_EQ(c.list.MoveSelection(row.nKey), sz);
        EXPECT_EQ(c.list.Selected(), row.nExpected);
        EXPECT_LE(c.list.TopIndex(), row.nExpected);
        EXPECT_GT(c.list.TopIndex() + 8, row.nExpected) << "the selection is in view";
    }
}

TEST(SuggestionList, ScrollsInStepsOnlyUpToFiftyEntries)
{
    struct Row {
        int nCount;
        size_t nSteps;
    } rows[] = {{50, 42}, {51, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nCount);
        CList c;
        ShowNumbered(c, row.nCount, 8);
        c.list.MoveSelection(0x23); // End
        EXPECT_EQ(c.list.TopIndex(), row.nCount - 8);
        Calls expected;
        for (size_t i = 1; i <= row.nSteps; ++i)
            expected.insert(expected.end(), {"refresh " + std::to_string(i), "sleep 10", "pump"});
        std::string last = "refresh " + std::to_string(row.nCount - 8);
        expected.insert(expected.end(), {last, last}); // end of ScrollToItem, then MoveSelection
        EXPECT_EQ(c.view.m_calls, expected);
    }
}

TEST(SuggestionList, ScrollToItem)
{
    struct Row {
        const char* name;
        int nTop, nIndex;
        BOOL bScrolled;
        int nTopAfter;
    } rows[] = {
        {"first visible", 5, 5, FALSE, 5}, {"last visible", 5, 12, FALSE, 5},   {"below", 5, 13, TRUE, 6},
        {"far below", 0, 30, TRUE, 23},    {"beyond the end", 0, 60, TRUE, 32}, {"above", 10, 3, TRUE, 3},
        {"none", 10, -1, TRUE, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CList c;
        ShowNumbered(c, 40, 8);
        ScrollTopTo(c, row.nTop);
        EXPECT_EQ(c.list.ScrollToItem(row.nIndex, FALSE), row.bScrolled);
        EXPECT_EQ(c.list.TopIndex(), row.nTopAfter);
        EXPECT_EQ(c.view.m_calls, row.bScrolled ? Calls{"refresh " + std::to_string(row.nTopAfter)} : Calls{});
    }
}

TEST(SuggestionList, EnsureSelectionVisibleScrollsAndRepaints)
{
    CList c;
    ShowNumbered(c, 40, 8);
    ScrollTopTo(c, 20);
    c.list.EnsureSelectionVisible(); // no selection: back to the first entry
    EXPECT_EQ(c.list.TopIndex(), 0);
    EXPECT_EQ(c.view.m_calls, (Calls{"refresh 0", "invalidate"}));
}

TEST(SuggestionList, HitTestRowSkipsTheLeftMargin)
{
    struct Row {
        const char* name;
        int x, y, nExpected;
    } rows[] = {
        {"margin", 1, 5, -1},
        {"first pixel", 2, 0, 3},
        {"second row", 50, 16, 4},
        {"row width", 180, 5, -1},
        {"last pixel", 179, 15, 3},
        {"above", 50, -1, -1},
        {"below the entries", 50, 16 * 7, -1},
        {"last entry", 50, 16 * 6 + 15, 9},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CList c;
        ShowNumbered(c, 10, 8);
        ScrollTopTo(c, 3);
        c.list.Select(5);
        EXPECT_EQ(c.list.HitTestRow(row.x, row.y), row.nExpected);
        EXPECT_EQ(c.list.Selected(), row.nExpected >= 0 ? row.nExpected : 5);
    }
}

TEST(SuggestionList, ScrollBarRequests)
{
    struct Row {
        const char* name;
        int nCount, nTop;
        UINT nCode;
        int nPos, nTopAfter;
    } rows[] = {
        {"line up", 40, 5, 0, 0, 4},
        {"line up at top", 40, 0, 0, 0, 0},
        {"line down", 40, 5, 1, 0, 6},
        {"line down at end", 40, 32, 1, 0, 32},
        {"page up", 40, 5, 2, 0, 0},
        {"page up", 40, 20, 2, 0, 12},
        {"page down", 40, 5, 3, 0, 13},
        {"page down at end", 40, 30, 3, 0, 32},
        {"thumb position", 40, 5, 4, 9, 5},
        {"thumb track", 40, 5, 5, 9, 9},
        {"top", 40, 5, 6, 0, 5},
        {"bottom", 40, 5, 7, 0, 5},
        {"end scroll", 40, 5, 8, 0, 5},
        {"line down, all fit", 5, 0, 1, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CList c;
        ShowNumbered(c, row.nCount, 8);
        ScrollTopTo(c, row.nTop);
        c.list.OnScrollRequest(row.nCode, row.nPos);
        EXPECT_EQ(c.list.TopIndex(), row.nTopAfter);
        Calls expected{"pos " + std::to_string(row.nTopAfter)};
        if (row.nTopAfter != row.nTop)
            expected.push_back("invalidate");
        EXPECT_EQ(c.view.m_calls, expected);
    }
}

TEST(SuggestionList, ShowingPullsTheTopBackToAFullLastPage)
{
    CList c;
    ShowNumbered(c, 40, 8);
    ScrollTopTo(c, 30);
    c.list.ShowMatches("e1"); // 10 entries
    EXPECT_EQ(c.list.TopIndex(), 2);
    EXPECT_EQ(c.view.m_calls, (Calls{"show", "pos 2"}));
}

TEST(SuggestionList, SortStringsIsStableAndLeavesShortArrays)
{
    CStringArray one;
    one.Add("x");
    unsigned long long nChanges = one.GetChangeCount();
    CSuggestionList::SortStrings(one);
    EXPECT_EQ(one.GetChangeCount(), nChanges) << "untouched";

    CStringArray arr;
    for (const char* psz : {"\350aj", "b", "\310aj", "B", "zadar", "a"})
        arr.Add(psz);
    CSuggestionList::SortStrings(arr);
    EXPECT_EQ(Strings(arr), (std::vector<std::string>{"a", "b", "B", "zadar", "\310aj", "\350aj"}));
}

TEST(SuggestionList, TextsWithLongCommonStartsSortLikeShortOnes)
{
    // The index sorts by slices of eight bytes and compares the rest as
    // text past a long common start; both must give the stable stricmp order.
    struct Row {
        const char* name;
        size_t nCommon;
    } rows[] = {{"short start", 5}, {"long start", 300}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string common(row.nCommon, 'a');
        CList c;
        CStringArray expected;
        // Enough entries, many of them equal but for ASCII case, that the
        // sort is no plain insertion sort.
        for (int i = 0; i < 60; ++i) {
            CString text(common + (i & 1 ? "A" : "a") + (i & 2 ? "B" : "b") + (i % 5 ? "" : "\310") +
                         (i & 4 ? "x" : "X"));
            c.list.AddString(text);
            expected.Add(text);
        }
        CReferenceSuggestionList::SortStrings(expected);
        c.list.ShowMatches("A");
        ASSERT_EQ(c.list.m_arrDisplay.GetSize(), expected.GetSize());
        for (INT_PTR i = 0; i < expected.GetSize(); ++i)
            EXPECT_EQ(c.list.m_arrDisplay[i].View(), expected[i].View()) << i;
    }
}
