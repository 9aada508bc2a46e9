// Drives CSuggestionList and the step-by-step reference with the same random
// operations (appends, removals, a new search list, typed texts with and
// without marks, mode changes, navigation, mouse and scroll-bar input) and
// requires the same display list, view state and window calls after every
// one of them.
#include "autocomplete/SuggestionList.h"

#include "tests/autocomplete/RecordingView.h"
#include "tests/autocomplete/ReferenceSuggestionList.h"
#include "tests/autocomplete/TitleGenerator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CDifferential {
public:
    // Lists of nBackgroundFrom entries or more are indexed on a worker.
    explicit CDifferential(uint32_t nSeed, size_t nBackgroundFrom = 50000) : m_rand(nSeed)
    {
        m_ours.list.SetBackgroundIndexFrom(nBackgroundFrom);
    }

    uint32_t Next(uint32_t nBelow) { return m_rand.Next(nBelow); }

    // A short text from a few letters that fold and sort in interesting
    // ways (ASCII and code page letters in both cases, a space, rarely NUL).
    CString SmallText(uint32_t nMaxLength)
    {
        static const char kLetters[] = {'a',    'A',    'b',    'B',    'c',    's',    'z', '\xe8',
                                        '\xc8', '\x9a', '\x8a', '\xe0', '\xba', '\xaa', ' '};
        std::string s;
        for (uint32_t n = Next(nMaxLength + 1); n > 0; --n)
            s += Next(40) == 0 ? '\0' : kLetters[Next(sizeof kLetters)];
        return CString(s.data(), int(s.size()));
    }

    // Mostly short; now and then long enough to take every way through the
    // search of an entry (blocks of 16 bytes, over 64 bytes).
    CString Entry(bool bTitles)
    {
        if (Next(12) == 0)
            return bTitles ? m_rand.Title() + " " + m_rand.Title() + " " + m_rand.Title() + m_rand.Title()
                           : SmallText(80);
        return bTitles ? m_rand.Title() : SmallText(5);
    }

    // What the operator types: mostly the start of an entry in any case,
    // with marks ignored now and then without some of its marks.
    std::string TypedText()
    {
        const CStringArray& arr = m_ours.list.m_arrSearch;
        if (arr.IsEmpty() || Next(4) == 0) {
            CString s = SmallText(3);
            return std::string(s.GetString());
        }
        std::string s(arr.GetAt(Next(uint32_t(arr.GetSize()))).GetString());
        size_t nFrom = (m_ours.list.Mode() & AC_MODE_ANYWHERE) && !s.empty() ? Next(uint32_t(s.size())) : 0;
        s = s.substr(nFrom, 1 + Next(4));
        const bool bIgnoreMarks = (m_ours.list.Mode() & AC_MODE_IGNORE_MARKS) != 0;
        for (char& ch : s) {
            if (Next(3) == 0)
                ch = char(CTitleGenerator::ToggleCase(static_cast<unsigned char>(ch)));
            if (bIgnoreMarks && Next(2) == 0)
                ch = char(cp1250::DecomposedBase(static_cast<unsigned char>(ch)));
        }
        return s;
    }

    // Idle time: the index may be put in place or started.
    void Idle()
    {
        m_history += "idle; ";
        m_ours.list.PrepareIndex();
    }

    template <class Op>
    void Both(const std::string& name, Op op)
    {
        m_history += name + "; ";
        op(m_ours.list);
        op(m_ref.list);
        Compare();
    }

    void Add(int n, bool bTitles)
    {
        std::vector<CString> add;
        for (int i = 0; i < n; ++i)
            add.push_back(Entry(bTitles));
        Both("add " + std::to_string(n), [&](auto& l) {
            for (const CString& s : add)
                l.AddString(s);
        });
    }

    void Type()
    {
        std::string text = TypedText();
        Both("type '" + text + "'", [&](auto& l) { l.ShowMatches(text.c_str()); });
    }

    void ToggleAnywhere()
    {
        Both("toggle anywhere", [](auto& l) { l.SetMode(l.Mode() ^ AC_MODE_ANYWHERE); });
    }

    void ToggleIgnoreMarks()
    {
        Both("toggle ignore marks", [](auto& l) { l.SetMode(l.Mode() ^ AC_MODE_IGNORE_MARKS); });
    }

    // An entry of the list now and then, else a text it may not hold.
    CString SomeText(bool bTitles)
    {
        const CStringArray& arr = m_ours.list.m_arrSearch;
        if (arr.IsEmpty() || Next(4) == 0)
            return Entry(bTitles);
        return arr.GetAt(INT_PTR(Next(uint32_t(arr.GetSize()))));
    }

    void Step(bool bTitles)
    {
        switch (Next(18)) {
        case 0: Add(1 + int(Next(Next(8) == 0 ? 300 : 3)), bTitles); break;
        case 1: {
            std::vector<CString> fresh;
            for (uint32_t n = Next(bTitles ? 3000 : 40); n > 0; --n)
                fresh.push_back(Entry(bTitles));
            Both("refill", [&](auto& l) {
                CStringArray arr;
                for (const CString& s : fresh)
                    arr.Add(s);
                l.ReplaceSearchList(std::move(arr));
            });
            break;
        }
        case 2: {
            // A change that is no append, and an append after it.
            std::vector<CString> texts;
            for (uint32_t n = 1 + Next(3); n > 0; --n)
                texts.push_back(SomeText(bTitles));
            CString s = Entry(bTitles);
            INT_PTR nGone[2];
            INT_PTR* p = nGone;
            Both("remove many, add '" + std::string(s.GetString()) + "'", [&](auto& l) {
                *p++ = l.RemoveStrings(texts);
                l.AddString(s);
            });
            EXPECT_EQ(nGone[0], nGone[1]);
            break;
        }
        case 14: {
            CString text = SomeText(bTitles);
            SuggestionRemoval gone[2];
            SuggestionRemoval* p = gone;
            Both("remove '" + std::string(text.GetString()) + "'", [&](auto& l) { *p++ = l.RemoveString(text); });
            EXPECT_EQ(gone[0].positions, gone[1].positions);
            break;
        }
        case 15: {
            CString text = SomeText(bTitles);
            BOOL bHolds[2];
            BOOL* p = bHolds;
            Both("holds '" + std::string(text.GetString()) + "'", [&](auto& l) { *p++ = l.Contains(text); });
            EXPECT_EQ(bHolds[0], bHolds[1]);
            break;
        }
        case 3: ToggleAnywhere(); break;
        case 13: ToggleIgnoreMarks(); break;
        case 4: Both("show all", [](auto& l) { l.ShowAll(); }); break;
        case 5: {
            int nRows = int(Next(12));
            m_ours.view.m_nRows = m_ref.view.m_nRows = nRows;
            Both("rows " + std::to_string(nRows), [](auto&) {});
            break;
        }
        case 6:
            Both("hide", [](auto& l) {
                if (l.ItemCount() > 0)
                    l.ShowMatches("");
            });
            break;
        case 7: {
            UINT nCode = Next(9);
            int nPos = int(Next(40));
            Both("scroll " + std::to_string(nCode), [&](auto& l) { l.OnScrollRequest(nCode, nPos); });
            break;
        }
        case 8: {
            int x = int(Next(200)) - 5, y = int(Next(200)) - 5;
            int nHit[2];
            int* p = nHit;
            Both("hit", [&](auto& l) { *p++ = l.HitTestRow(x, y); });
            EXPECT_EQ(nHit[0], nHit[1]);
            break;
        }
        case 9: {
            int n = int(Next(60)) - 1;
            BOOL bAnimate = BOOL(Next(2));
            BOOL b[2];
            BOOL* p = b;
            Both("scroll to " + std::to_string(n), [&](auto& l) { *p++ = l.ScrollToItem(n, bAnimate); });
            EXPECT_EQ(b[0], b[1]);
            break;
        }
        case 10:
            Both("ensure visible", [](auto& l) { l.EnsureSelectionVisible(); });
            Idle();
            break;
        case 11:
        case 12: {
            static const UINT kKeys[] = {0x21, 0x22, 0x23, 0x24, 0x26, 0x28};
            UINT nKey = kKeys[Next(6)];
            std::string got[2];
            std::string* p = got;
            Both("key " + std::to_string(nKey), [&](auto& l) { *p++ = std::string(l.MoveSelection(nKey).View()); });
            EXPECT_EQ(got[0], got[1]);
            break;
        }
        default: Type(); break;
        }
    }

    void Compare()
    {
        SCOPED_TRACE(m_history.substr(m_history.size() > 600 ? m_history.size() - 600 : 0));
        const auto& a = m_ours.list;
        const auto& b = m_ref.list;
        ASSERT_EQ(a.m_arrDisplay.GetSize(), b.m_arrDisplay.GetSize());
        for (INT_PTR i = 0; i < a.m_arrDisplay.GetSize(); ++i)
            ASSERT_EQ(a.m_arrDisplay.GetAt(i).View(), b.m_arrDisplay.GetAt(i).View()) << "display entry " << i;
        EXPECT_EQ(a.ItemCount(), b.ItemCount());
        EXPECT_EQ(a.Selected(), b.Selected());
        EXPECT_EQ(a.TopIndex(), b.TopIndex());
        EXPECT_EQ(a.VisibleRows(), b.VisibleRows());
        EXPECT_EQ(a.GetCurrentSuggestion().View(), b.GetCurrentSuggestion().View());
        ASSERT_EQ(m_ours.view.m_calls, m_ref.view.m_calls);
        m_ours.view.m_calls.clear();
        m_ref.view.m_calls.clear();
    }

private:
    CTitleGenerator m_rand;
    CListWithView<CSuggestionList> m_ours;
    CListWithView<CReferenceSuggestionList> m_ref;
    std::string m_history;
};

} // namespace

TEST(SuggestionListDifferential, MatchesTheReference)
{
    struct Row {
        const char* name;
        bool bTitles;
        uint32_t nRuns, nSteps;
        size_t nBackgroundFrom;
    } rows[] = {
        {"few short texts, many ties", false, 200, 150, 50000},
        {"thousands of titles", true, 4, 400, 50000},
        {"indexed on a worker", false, 100, 150, 8},
        {"thousands of titles indexed on a worker", true, 4, 400, 500},
    };
    for (const Row& row : rows) {
        for (uint32_t nRun = 1; nRun <= row.nRuns; ++nRun) {
            SCOPED_TRACE(std::string(row.name) + ", run " + std::to_string(nRun));
            CDifferential d(nRun * 7919, row.nBackgroundFrom);
            for (uint32_t i = 0; i < row.nSteps && !HasFatalFailure(); ++i)
                d.Step(row.bTitles);
            ASSERT_FALSE(HasFatalFailure());
        }
    }
}

// A long list that grows by appends big enough to be merged into the index
// several times (with texts that tie with indexed ones), and once too many
// to merge, between keystrokes in both modes.
TEST(SuggestionListDifferential, GrowingListMatchesTheReference)
{
    for (uint32_t nRun = 1; nRun <= 4; ++nRun) {
        SCOPED_TRACE("run " + std::to_string(nRun));
        // Run 4 indexes on a worker, which the appends overtake.
        CDifferential d(nRun * 104729, nRun == 4 ? 1000 : 50000);
        d.Add(5000, nRun != 2);
        for (int nRound = 0; nRound < 8 && !HasFatalFailure(); ++nRound) {
            d.Add(300, nRun != 2);
            for (int i = 0; i < 6 && !HasFatalFailure(); ++i)
                d.Type();
            d.ToggleAnywhere();
            if (nRound % 3 == 1)
                d.ToggleIgnoreMarks();
            d.Idle();
        }
        ASSERT_FALSE(HasFatalFailure());
    }
}
