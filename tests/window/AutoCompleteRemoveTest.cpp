// Shift+Delete in a CAutoCompleteEdit with AC_MODE_ALLOW_REMOVE: a
// highlighted row's text leaves the search list, the parent hears of it
// before the dropdown changes, and without a highlighted row (or without the
// flag) the key is the control's own cut.
#include "WindowTestSupport.h"

#include "autocomplete/AutoCompleteEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kEditId = 1200;

// What the parent was told, in order: the code of each
// WM_COMPLETION_NOTIFY, and for the WM_NOTIFY of CN_REMOVED the removed text
// and the search-list positions it had, how many rows the dropdown held then
// and whether the search list still held the text.
struct Note {
    UINT nCode;
    std::string removed;
    std::vector<INT_PTR> positions;
    INT_PTR nRowsThen;
    bool bStillSearched = false;
    bool operator==(const Note&) const = default;
    friend void PrintTo(const Note& note, std::ostream* os)
    {
        *os << "{0x" << std::hex << note.nCode << std::dec << ", \"" << note.removed << "\", {";
        for (INT_PTR n : note.positions)
            *os << " " << n;
        *os << " }, " << note.nRowsThen << (note.bStillSearched ? ", still searched}" : "}");
    }
};

class CRemoveHost : public CWnd {
public:
    std::vector<Note> m_notes;
    CAutoCompleteEdit* m_pEdit = nullptr;

protected:
    LRESULT OnCompletionNotify(WPARAM wParam, LPARAM lParam)
    {
        EXPECT_EQ(kEditId, lParam);
        m_notes.push_back({UINT(wParam), "", {}, 0});
        return 0;
    }
    void OnRemoved(NMHDR* pNotifyStruct, LRESULT*)
    {
        EXPECT_EQ(m_pEdit->m_hWnd, pNotifyStruct->hwndFrom);
        const SuggestionRemoval& removal = *reinterpret_cast<NMSUGGESTIONREMOVED*>(pNotifyStruct)->pRemoval;
        m_notes.push_back({pNotifyStruct->code, std::string(removal.text.View()), removal.positions,
                           m_pEdit->m_wndList.Suggestions().m_arrDisplay.GetSize(),
                           m_pEdit->HasString(removal.text) != FALSE});
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRemoveHost, CWnd)
    ON_MESSAGE(WM_COMPLETION_NOTIFY, OnCompletionNotify)
    ON_NOTIFY(CN_REMOVED, kEditId, OnRemoved)
END_MESSAGE_MAP()

class AutoCompleteRemoveTest : public AutoCompleteBoxTest<> {
protected:
    void TearDown() override
    {
        PressShift(false);
        m_host.m_pEdit = nullptr;
        AutoCompleteBoxTest::TearDown();
    }

    // A fresh Edit (or ComboBox) in the host with the suggestions of a wrong
    // title.
    void Bind(DWORD dwMode, bool bComboBox = false)
    {
        if (bComboBox)
            BindControl(m_host, kEditId, "ComboBox", CBS_DROPDOWN);
        else
            BindControl(m_host, kEditId, "Edit", WS_BORDER | ES_AUTOHSCROLL);
        m_host.m_pEdit = m_pEdit.get();
        m_pEdit->Init();
        m_pEdit->SetMode(dwMode);
        AddStrings({"Moja domovnia", "Moja domovina", "moja domovnia", "Moja domovnia", "Zagreb"});
    }
    void PressShift(bool bDown)
    {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = keys[VK_LSHIFT] = bDown ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    void ShiftDelete()
    {
        PressShift(true);
        Key(VK_DELETE);
        PressShift(false);
    }
    void ExpectArrowedRowRemoved();

    CRemoveHost& m_host = SuiteHost<CRemoveHost>("AutoCompleteEdit removal test", 120, 120);
};

const std::vector<std::string> kAfterRemoval = {"Moja domovina", "moja domovnia", "Zagreb"};

TEST_F(AutoCompleteRemoveTest, ARowWrittenByAnArrowIsRemovedAndTheTypedTextComesBack)
{
    for (bool bComboBox : {false, true}) {
        SCOPED_TRACE(bComboBox ? "ComboBox" : "Edit");
        Bind(AC_MODE_WHOLE_TEXT | AC_MODE_ALLOW_REMOVE, bComboBox);
        ExpectArrowedRowRemoved();
    }
}

void AutoCompleteRemoveTest::ExpectArrowedRowRemoved()
{
    Type("moja d");
    ASSERT_EQ((std::vector<std::string>{"Moja domovina", "Moja domovnia", "moja domovnia", "Moja domovnia"}),
              Displayed());
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_EQ("Moja domovnia", Text());
    m_host.m_notes.clear();

    ShiftDelete();
    // Both copies of that spelling go; the lower-case one stays.
    EXPECT_EQ(kAfterRemoval, Search());
    EXPECT_EQ("moja d", Text());
    EXPECT_EQ((std::pair<int, int>{6, 6}), Selection());
    // Writing the typed text back is a change of an Edit's text, as every
    // completion's is (a ComboBox reports none for either). The removal is
    // told last, once the search list and the dropdown are as they stay.
    std::vector<Note> notes;
    if (m_pEdit->m_kind == CAutoCompleteEdit::Kind::edit)
        notes.push_back({CN_CHANGED, "", {}, 0});
    notes.push_back({CN_REMOVED, "Moja domovnia", {0, 3}, 2});
    EXPECT_EQ(notes, m_host.m_notes);
    EXPECT_TRUE(Shown());
    EXPECT_EQ((std::vector<std::string>{"Moja domovina", "moja domovnia"}), Displayed());
    EXPECT_EQ(-1, m_pEdit->m_wndList.Suggestions().Selected());

    // Down goes on from the top of the new rows.
    Key(VK_DOWN);
    EXPECT_EQ("Moja domovina", Text());
}

TEST_F(AutoCompleteRemoveTest, ARowHighlightedByThePointerLeavesTheTypedTextAlone)
{
    Bind(AC_MODE_WHOLE_TEXT | AC_MODE_ALLOW_REMOVE);
    Type("moja dom");
    m_pEdit->m_wndList.Suggestions().Select(3); // the row under the pointer
    m_host.m_notes.clear();

    ShiftDelete();
    EXPECT_EQ(kAfterRemoval, Search());
    EXPECT_EQ("moja dom", Text());
    EXPECT_EQ((std::vector<Note>{{CN_REMOVED, "Moja domovnia", {0, 3}, 2}}), m_host.m_notes);
    EXPECT_EQ((std::vector<std::string>{"Moja domovina", "moja domovnia"}), Displayed());

    // The last match removed: the dropdown hides.
    Type("o");
    m_pEdit->m_wndList.Suggestions().Select(0);
    ShiftDelete();
    EXPECT_EQ("moja domo", Text());
    EXPECT_EQ((std::vector<std::string>{"moja domovnia", "Zagreb"}), Search());
    Type("v");
    m_pEdit->m_wndList.Suggestions().Select(0);
    ShiftDelete();
    EXPECT_FALSE(Shown());
    EXPECT_EQ((std::vector<std::string>{"Zagreb"}), Search());
}

TEST_F(AutoCompleteRemoveTest, DeleteWithoutShiftIsTheControlsOwn)
{
    Bind(AC_MODE_WHOLE_TEXT | AC_MODE_ALLOW_REMOVE);
    Type("moja");
    m_pEdit->m_wndList.Suggestions().Select(0);
    ::SendMessageA(*m_pEdit, EM_SETSEL, 0, 1);
    Key(VK_DELETE);
    EXPECT_EQ("oja", Text());
    EXPECT_EQ(5u, Search().size());
}

TEST_F(AutoCompleteRemoveTest, WithoutAHighlightedRowShiftDeleteCuts)
{
    struct Row {
        const char* name;
        DWORD dwMode;
        const char* pszTyped;
        int nHighlighted;
    } rows[] = {
        {"dropdown shown, no row highlighted", AC_MODE_WHOLE_TEXT | AC_MODE_ALLOW_REMOVE, "moja", -1},
        {"dropdown hidden", AC_MODE_WHOLE_TEXT | AC_MODE_ALLOW_REMOVE, "moja x", -1},
        {"a highlighted row but removal not allowed", AC_MODE_WHOLE_TEXT, "moja", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(row.dwMode);
        Type(row.pszTyped);
        m_pEdit->m_wndList.Suggestions().Select(row.nHighlighted);
        ::SendMessageA(*m_pEdit, EM_SETSEL, 0, 4);
        m_host.m_notes.clear();

        ShiftDelete();
        EXPECT_EQ(std::string(row.pszTyped).substr(4), Text());
        EXPECT_EQ(5u, Search().size());
        for (const Note& note : m_host.m_notes)
            EXPECT_NE(CN_REMOVED, note.nCode);
        // Shift+Delete is Cut: the text is on the clipboard.
        ASSERT_TRUE(::OpenClipboard(m_host));
        HANDLE hData = ::GetClipboardData(CF_TEXT);
        EXPECT_STREQ("moja", hData ? static_cast<const char*>(::GlobalLock(hData)) : "");
        if (hData)
            ::GlobalUnlock(hData);
        ::CloseClipboard();
        m_pEdit->DestroyWindow();
    }
}

// An offer that matched through its base letters is removed like any other.
TEST_F(AutoCompleteRemoveTest, AnOfferFoundWithoutMarksIsRemoved)
{
    Bind(AC_MODE_WHOLE_TEXT | AC_MODE_ALLOW_REMOVE | AC_MODE_IGNORE_MARKS);
    for (const char* psz : {"\310a\232a vina", "Casa vina"})
        m_pEdit->AddString(psz);
    Type("casa");
    ASSERT_EQ((std::vector<std::string>{"Casa vina", "\310a\232a vina"}), Displayed());
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_EQ("\310a\232a vina", Text());
    m_host.m_notes.clear();

    ShiftDelete();
    EXPECT_EQ((std::vector<Note>{{CN_CHANGED, "", {}, 0}, {CN_REMOVED, "\310a\232a vina", {5}, 1}}), m_host.m_notes);
    EXPECT_EQ("casa", Text());
    EXPECT_EQ((std::vector<std::string>{"Casa vina"}), Displayed());
    EXPECT_EQ((std::vector<std::string>{"Moja domovnia", "Moja domovina", "moja domovnia", "Moja domovnia", "Zagreb",
                                        "Casa vina"}),
              Search());
}

} // namespace
