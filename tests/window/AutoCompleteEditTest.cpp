// CAutoCompleteEdit under Wine: an Edit and a ComboBox in a host window that
// records every WM_COMPLETION_NOTIFY. Typing is WM_CHAR to the control (so
// the control changes its own text and reports EN_CHANGE), keys go the way
// the dialog's loop sends them, and the dialog's side of a key is
// PreTranslateMessage.
#include "WindowTestSupport.h"

#include "autocomplete/AutoCompleteEdit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The control's id, which comes back as the lParam of each recorded notification. It differs from
// the 1000 that the click test sends in, so a note carrying 1100 shows that the edit put in its
// own id.
constexpr int kEditId = 1100;

using Notes = std::vector<std::pair<UINT, LPARAM>>;

// The parent: records the codes and ids of WM_COMPLETION_NOTIFY in order.
class CNotifyHost : public CWnd {
public:
    // Public so that a test can compare the whole sequence and clear it between steps. Comparing
    // the whole vector checks the order and also that nothing extra was sent.
    Notes m_notes;

protected:
    LRESULT OnCompletionNotify(WPARAM wParam, LPARAM lParam)
    {
        m_notes.emplace_back(UINT(wParam), lParam);
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyHost, CWnd)
    ON_MESSAGE(WM_COMPLETION_NOTIFY, OnCompletionNotify)
END_MESSAGE_MAP()

// Opens the protected operations to the tests.
class CTestEdit : public CAutoCompleteEdit {
public:
    using CAutoCompleteEdit::FindWordEnd;
    using CAutoCompleteEdit::FindWordStart;
    using CAutoCompleteEdit::HandleKey;
};

// Fixture for the tests below. A test calls Bind or BindEdit before it touches m_pEdit, and a
// table test calls it once per row to start from a new control and no notes.
class AutoCompleteEditTest : public AutoCompleteBoxTest<CTestEdit> {
protected:
    // A fresh edit bound to a new control in the host and initialised in a
    // mode; a table row binds its own.
    HWND Bind(LPCSTR pszClass, DWORD dwStyle, DWORD dwMode, bool bInit = true)
    {
        // Cleared before the control exists, so anything that binding, Init or SetMode sent to the
        // host would show up in a test's comparison.
        m_host.m_notes.clear();
        HWND hControl = BindControl(m_host, kEditId, pszClass, WS_BORDER | dwStyle);
        // With bInit false, SetMode is left out together with Init, because SetMode runs Init
        // itself on an unattached edit and would undo the point of the case.
        if (bInit) {
            m_pEdit->Init();
            m_pEdit->SetMode(dwMode);
        }
        return hControl;
    }
    HWND BindEdit(DWORD dwMode) { return Bind("Edit", ES_AUTOHSCROLL, dwMode); }

    // A reference to a host that successive Bind calls share, which is why Bind has to empty the
    // notes.
    CNotifyHost& m_host = SuiteHost<CNotifyHost>("AutoCompleteEdit test", 100, 100);
};

// Expected notes as code and control id, in the order the host stores them: wParam first, then
// lParam.
const std::pair<UINT, LPARAM> kChanged{CN_CHANGED, kEditId};
const std::pair<UINT, LPARAM> kAccepted{CN_ACCEPTED, kEditId};

TEST_F(AutoCompleteEditTest, InitRecognisesTheControlKind)
{
    // A ComboBox counts only if it has an Edit inside: CBS_DROPDOWN has one, CBS_DROPDOWNLIST
    // shows its choice as static text. The same window class therefore gives two different kinds.
    struct Row {
        const char* name;
        const char* pszClass;
        DWORD dwStyle;
        CAutoCompleteEdit::Kind kind;
    } rows[] = {
        {"edit", "Edit", ES_AUTOHSCROLL, CAutoCompleteEdit::Kind::edit},
        {"combo box with an edit", "ComboBox", CBS_DROPDOWN, CAutoCompleteEdit::Kind::comboBox},
        {"drop-down list without an edit", "ComboBox", CBS_DROPDOWNLIST, CAutoCompleteEdit::Kind::unattached},
        {"button", "Button", BS_PUSHBUTTON, CAutoCompleteEdit::Kind::unattached},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A local edit instead of the fixture's, since each row needs its own class of control and
        // ends by destroying it.
        CTestEdit edit;
        HWND hControl = ::CreateWindowExA(0, row.pszClass, "", WS_CHILD | WS_VISIBLE | row.dwStyle, 0, 0, 100, 100,
                                          m_host, HMENU(INT_PTR(kEditId)), nullptr, nullptr);
        ASSERT_TRUE(edit.SubclassWindow(hControl));
        edit.Init();
        EXPECT_EQ(row.kind, edit.m_kind);
        // Holds for the unattached rows too: the dropdown window is made whatever the kind.
        EXPECT_NE(nullptr, edit.m_wndList.m_hWnd);
        if (row.kind == CAutoCompleteEdit::Kind::comboBox) {
            // Zeroed so that a failed GetClassNameA leaves an empty string, and the comparison
            // fails plainly instead of reading unset bytes.
            char szClass[32] = {};
            ::GetClassNameA(edit.m_hInnerEdit, szClass, sizeof szClass);
            EXPECT_STREQ("Edit", szClass);
        }
        // An unattached edit keeps no suggestions, and a repeated Init (which
        // SetMode runs for it) keeps its one dropdown window.
        HWND hList = edit.m_wndList.m_hWnd;
        edit.SetMode(AC_MODE_WHOLE_TEXT);
        EXPECT_EQ(hList, edit.m_wndList.m_hWnd);
        edit.AddString("x");
        EXPECT_EQ(row.kind == CAutoCompleteEdit::Kind::unattached ? 0 : 1,
                  edit.m_wndList.Suggestions().m_arrSearch.GetSize());
        // Removes the control while its edit object still exists, and before the next row creates
        // another child with the same id in the host.
        edit.DestroyWindow();
    }
}

TEST_F(AutoCompleteEditTest, SetModeStoresFlagsAndItsEffectsAreOneWay)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    // The rows run in order on one edit and build on each other: the backslash expected from the
    // fourth row on was set by the third. Reordering them changes the expected values. The first
    // two stored modes are written as numbers, so they also pin the flag values: show all with
    // separated must equal 0x12.
    struct Row {
        const char* name;
        DWORD dwMode;
        DWORD dwStored;
        const char* pszSeparators;
        bool bAnywhere;
    } rows[] = {
        {"show all alone adds whole text", AC_MODE_SHOW_ALL, 0x11, "", false},
        {"show all with others is stored as given", AC_MODE_SHOW_ALL | AC_MODE_SEPARATED, 0x12, "", false},
        {"path sets the backslash separator", AC_MODE_PATH, AC_MODE_PATH, "\\", false},
        {"a later mode keeps the separator", AC_MODE_SEPARATED, AC_MODE_SEPARATED, "\\", false},
        {"anywhere turns the list's bit on", AC_MODE_ANYWHERE, AC_MODE_ANYWHERE, "\\", true},
        {"and nothing turns it off", AC_MODE_WHOLE_TEXT, AC_MODE_WHOLE_TEXT, "\\", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_pEdit->SetMode(row.dwMode);
        EXPECT_EQ(row.dwStored, m_pEdit->m_dwMode);
        EXPECT_STREQ(row.pszSeparators, m_pEdit->m_strSeparators);
        // Read from the list and not from m_dwMode, because the two part ways: after the last row
        // m_dwMode holds whole text alone while the list still has the anywhere bit.
        EXPECT_EQ(row.bAnywhere, (m_pEdit->m_wndList.Suggestions().Mode() & AC_MODE_ANYWHERE) != 0);
    }
}

TEST_F(AutoCompleteEditTest, TypingFiltersByTheWholeTextAndNotifiesEveryChange)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    AddStrings({"Zagreb", "zadar", "Split"});

    Type("za");
    EXPECT_TRUE(Shown());
    // Case is ignored both in matching and in this order: d comes before g. A plain byte
    // comparison would put the capital Z first.
    EXPECT_EQ((std::vector<std::string>{"zadar", "Zagreb"}), Displayed());
    // One note for each of the two characters, and none from setting the edit up or adding the
    // strings.
    EXPECT_EQ((Notes{kChanged, kChanged}), m_host.m_notes);

    Type("x");
    EXPECT_FALSE(Shown());
    ::SendMessageA(Input(), WM_CHAR, VK_BACK, 0);
    EXPECT_TRUE(Shown());
    // Two notes for "za", one for "x" and one for the backspace. The change is reported even when
    // nothing matches and the dropdown hides.
    EXPECT_EQ(4u, m_host.m_notes.size());
}

// Between messages the dropdown gives its list the idle time in which the
// index of added suggestions gets ready, before anyone types.
TEST_F(AutoCompleteEditTest, AddedSuggestionsAreIndexedBetweenMessages)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    AddStrings({"Zagreb", "zadar", "Split"});
    // A reference, so the lambda below sees the live list while messages are pumped.
    const CSuggestionList& list = m_pEdit->m_wndList.Suggestions();
    // Adding strings does not build the index by itself. This has to be checked before messages
    // are pumped, or idle time could already have built it.
    EXPECT_EQ(0u, list.IndexMemoryBytes());
    EXPECT_TRUE(PumpUntil([&] { return list.IndexMemoryBytes() > 0; }, 5000)) << "no idle time came";
}

// A dropdown window destroyed while it was getting idle time, and made
// again, gets idle time again for what is added after.
TEST_F(AutoCompleteEditTest, ADropdownMadeAgainGetsIdleTimeAgain)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    AddStrings({"Zagreb", "zadar"});
    // Destroyed before the test pumps messages, so the idle time due for the first two strings has
    // not been used up.
    m_pEdit->m_wndList.DestroyWindow();
    m_pEdit->Init();
    ASSERT_TRUE(m_pEdit->m_wndList.m_hWnd);
    AddStrings({"Split"});
    const CSuggestionList& list = m_pEdit->m_wndList.Suggestions();
    EXPECT_TRUE(PumpUntil([&] { return list.IndexMemoryBytes() > 0; }, 5000)) << "no idle time came";
}

TEST_F(AutoCompleteEditTest, DownWritesTheSuggestionThenReportsChangeAndAcceptance)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    AddStrings({"Zagreb", "zadar", "Split"});
    Type("za");
    // Drops the two notes from typing, so that the comparison below covers the key alone.
    m_host.m_notes.clear();
    ::SendMessageA(Input(), EM_SETMODIFY, FALSE, 0);

    Key(VK_DOWN);
    EXPECT_EQ("zadar", Text());
    // The caret stands behind the fifth character of "zadar" with nothing selected.
    EXPECT_EQ((std::pair<int, int>{5, 5}), Selection());
    // The modify flag was cleared just before the key, so a set flag comes from writing the
    // suggestion. To anyone asking the control, a taken suggestion counts as an edit by the user.
    EXPECT_TRUE(::SendMessageA(Input(), EM_GETMODIFY, 0, 0));
    // The change that writing the suggestion causes is reported but not
    // filtered: the dropdown keeps its rows and its selection.
    EXPECT_EQ((Notes{kChanged, kAccepted}), m_host.m_notes);
    EXPECT_TRUE(Shown());
    EXPECT_EQ((std::vector<std::string>{"zadar", "Zagreb"}), Displayed());
    EXPECT_EQ(0, m_pEdit->m_wndList.Suggestions().Selected());
    EXPECT_FALSE(m_pEdit->m_bBusy);

    // The text is now "zadar", yet the rows are still those found for "za". That is what lets a
    // second Down move on to "Zagreb"; filtering by the written text would have left one row.
    Key(VK_DOWN);
    EXPECT_EQ("Zagreb", Text());
    EXPECT_EQ(1, m_pEdit->m_wndList.Suggestions().Selected());
}

TEST_F(AutoCompleteEditTest, EnterAndEscOnlyCloseAShownDropdown)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    AddStrings({"Zagreb", "zadar"});
    for (UINT nKey : {VK_RETURN, VK_ESCAPE}) {
        SCOPED_TRACE(nKey == VK_RETURN ? "Enter" : "Esc");
        ::SetWindowTextA(*m_pEdit, "");
        Type("za");
        ASSERT_TRUE(Shown());
        // A true result means the key was used up here and does not reach the dialog, where Enter
        // or Esc would normally press its default or cancel button.
        EXPECT_TRUE(PreTranslateKey(nKey));
        EXPECT_FALSE(Shown());
        EXPECT_EQ("za", Text());
        // With the dropdown hidden the key goes on to the dialog.
        EXPECT_FALSE(PreTranslateKey(nKey));
    }
    // Up and Down are the Edit's own keys: the dialog step leaves them alone.
    Type("g");
    // The loop left "za" in the control, so the added letter makes "zag", which still matches
    // "Zagreb".
    ASSERT_TRUE(Shown());
    EXPECT_FALSE(PreTranslateKey(VK_DOWN));
}

TEST_F(AutoCompleteEditTest, KeysThatDoNotNavigateAShownDropdownGoToTheControl)
{
    struct Row {
        const char* name;
        DWORD dwMode;
        const char* pszTyped;
        UINT nKey;
        bool bConsumed;
        bool bShownAfter;
    } rows[] = {
        {"Down with the dropdown hidden", AC_MODE_WHOLE_TEXT, "", VK_DOWN, false, false},
        {"Left with the dropdown shown", AC_MODE_WHOLE_TEXT, "za", VK_LEFT, false, true},
        {"Right with the dropdown shown", AC_MODE_WHOLE_TEXT, "za", VK_RIGHT, false, true},
        {"show all: Down on an empty text", AC_MODE_SHOW_ALL, "", VK_DOWN, true, true},
        {"show all: Down on a text that matches nothing", AC_MODE_SHOW_ALL, "q", VK_DOWN, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BindEdit(row.dwMode);
        AddStrings({"Zagreb", "zadar"});
        Type(row.pszTyped);
        // Called directly to see the result, which tells whether the key was used. The control
        // itself never gets the key, so Left and Right do not move the caret here.
        EXPECT_EQ(row.bConsumed, m_pEdit->HandleKey(row.nKey, false));
        EXPECT_EQ(row.bShownAfter, Shown());
        // Also holds for the row where Down is used: on an empty text it opens the full list and
        // writes nothing yet.
        EXPECT_EQ(row.pszTyped, Text());
    }
}

TEST_F(AutoCompleteEditTest, ShowAllOffersEverythingThenDownTakesTheFirst)
{
    BindEdit(AC_MODE_SHOW_ALL);
    AddStrings({"Zagreb", "zadar", "Split"});
    ::SetFocus(Input());
    Key(VK_DOWN);
    EXPECT_TRUE(Shown());
    // No row is selected when the list opens, so the next Down lands on row 0 and not on row 1.
    EXPECT_EQ(-1, m_pEdit->m_wndList.Suggestions().Selected());
    EXPECT_EQ("", Text());
    Key(VK_DOWN);
    EXPECT_EQ(Displayed().front(), Text());
}

TEST_F(AutoCompleteEditTest, WordCompletionReplacesTheWordAroundTheCaret)
{
    struct Row {
        const char* name;
        // Applied in order. Path mode comes first only to leave the backslash as separator, which
        // the later separated mode keeps.
        std::vector<DWORD> modes;
        const char* pszText;
        int nCaret;
        const char* pszFilter;
        const char* pszAfter;
        std::pair<int, int> selection;
    } rows[] = {
        {"backslash separator, caret inside the word",
         {AC_MODE_PATH, AC_MODE_SEPARATED},
         "ab\\cd",
         4,
         "cd",
         "ab\\cdef",
         {3, 7}},
        {"no separators: the word is the whole text", {AC_MODE_SEPARATED}, "ab\\cd", 5, "ab\\cd", "ab\\cdef", {0, 7}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind("Edit", ES_AUTOHSCROLL, row.modes.front());
        for (DWORD dwMode : row.modes)
            m_pEdit->SetMode(dwMode);
        AddStrings({"cdef", "ab\\cdef", "xyz"});
        ::SetFocus(Input());
        ::SetWindowTextA(*m_pEdit, row.pszText);
        ::SendMessageA(Input(), EM_SETSEL, row.nCaret, row.nCaret);
        // A change at the caret: one character typed and taken back.
        ::SendMessageA(Input(), WM_CHAR, 'q', 0);
        ::SendMessageA(Input(), WM_CHAR, VK_BACK, 0);
        ASSERT_EQ(row.pszText, Text());
        ASSERT_TRUE(Shown());
        // Every match starts with the text that was filtered by, so the first row's beginning
        // shows which word was used: "cd" behind the separator, or all of "ab\cd" without one.
        EXPECT_EQ(row.pszFilter, Displayed().front().substr(0, strlen(row.pszFilter)));
        m_host.m_notes.clear();

        ::SendMessageA(Input(), EM_SETSEL, row.nCaret, row.nCaret);
        Key(VK_DOWN);
        EXPECT_EQ(row.pszAfter, Text());
        // Word completion leaves the written word selected, unlike whole text, which only puts the
        // caret at the end. In "ab\cd" the word starts at 3, and the four letters of "cdef"
        // replace it, giving 3 to 7.
        EXPECT_EQ(row.selection, Selection());
        EXPECT_EQ((Notes{kChanged, kAccepted}), m_host.m_notes);
    }
}

TEST_F(AutoCompleteEditTest, WordBoundaries)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    m_pEdit->SetMode(AC_MODE_PATH);
    // Set directly, as the two functions read the stored text. Its separators are at 2 and 5 and
    // its length is 7.
    m_pEdit->m_strText = "ab\\cd\\e";
    struct Row {
        int nCaret;
        int nStart;
        int nEnd;
    } rows[] = {{0, 0, 2}, {2, 0, 2}, {3, 3, 5}, {4, 3, 5}, {6, 6, 7}, {7, 6, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nCaret);
        // The start is searched from the character before the caret, the end from the caret
        // itself. Caret 0 thus passes -1 and must give 0. Caret 3 passes the separator at 2 and
        // must give 3, so a caret just behind a separator belongs to the word on its right.
        EXPECT_EQ(row.nStart, m_pEdit->FindWordStart(row.nCaret - 1));
        EXPECT_EQ(row.nEnd, m_pEdit->FindWordEnd(row.nCaret));
    }
}

TEST_F(AutoCompleteEditTest, AClickedRowIsTakenAndReportedWithTheEditsOwnId)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    AddStrings({"Zagreb", "zadar"});
    Type("za");
    // Selects the second row by hand, because the message sent below carries no row: the edit
    // takes whatever the list has selected.
    m_pEdit->m_wndList.Suggestions().Select(1);
    m_host.m_notes.clear();
    // What the dropdown sends when a row is clicked.
    ::SendMessageA(*m_pEdit, WM_COMPLETION_NOTIFY, CN_ACCEPTED, 1000);
    EXPECT_EQ("Zagreb", Text());
    EXPECT_EQ(1, m_pEdit->m_wndList.Suggestions().Selected());
    EXPECT_EQ((std::pair<int, int>{6, 6}), Selection());
    EXPECT_EQ((Notes{kChanged, kAccepted}), m_host.m_notes);

    ::SendMessageA(*m_pEdit, WM_COMPLETION_NOTIFY, CN_CHANGED, 1000);
    EXPECT_EQ("Zagreb", Text());
}

TEST_F(AutoCompleteEditTest, LosingTheFocusHidesTheDropdown)
{
    BindEdit(AC_MODE_WHOLE_TEXT);
    AddStrings({"Zagreb"});
    HWND hOther =
        ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 60, 100, 22, m_host, nullptr, nullptr, nullptr);
    Type("Z");
    ASSERT_TRUE(Shown());
    ::SetFocus(hOther);
    EXPECT_FALSE(Shown());
    ::DestroyWindow(hOther);
}

TEST_F(AutoCompleteEditTest, AnUnattachedEditNeitherFiltersNorNotifies)
{
    // The control is subclassed and takes the characters, but without Init its kind stays
    // unattached and no dropdown window is made.
    Bind("Edit", ES_AUTOHSCROLL, 0, false);
    Type("za");
    EXPECT_TRUE(m_host.m_notes.empty());
    EXPECT_EQ(nullptr, m_pEdit->m_wndList.m_hWnd);
}

TEST_F(AutoCompleteEditTest, PathModeFiltersOnlyAtTheEndOfALongerText)
{
    // A drive that does not exist: nothing is scanned, the strings given stay.
    char chDrive = 'Z';
    // Bit 0 stands for A and bit 25 for Z. Where Z is in use, as is common under Wine, the search
    // goes on to Y, and so on down to the first free letter.
    while (::GetLogicalDrives() & (1u << (chDrive - 'A')))
        --chDrive;
    std::string strDrive = std::string(1, chDrive) + ":";
    BindEdit(AC_MODE_PATH);
    m_pEdit->AddString((strDrive + "\\data\\").c_str());
    m_pEdit->AddString((strDrive + "\\dat.txt").c_str());
    Type(strDrive.c_str());
    // A drive letter and colon are not enough; the third character, the backslash, opens the
    // dropdown.
    EXPECT_FALSE(Shown());
    Type("\\");
    EXPECT_TRUE(Shown());
    ::SendMessageA(Input(), EM_SETSEL, 1, 1);
    ::SendMessageA(Input(), WM_CHAR, 'x', 0);
    // The character went in at position 1, so the caret is no longer at the end of the text. Path
    // mode then hides the dropdown and forgets the last directory.
    EXPECT_FALSE(Shown());
    EXPECT_EQ(0u, m_pEdit->m_strLastDir.GetLength());

    // Taking a directory drops its backslash, and that change starts nothing.
    ::SetWindowTextA(*m_pEdit, "");
    Type((strDrive + "\\da").c_str());
    ASSERT_TRUE(Shown());
    // With nothing selected, Up takes the last row, here the directory, since "dat.txt" sorts
    // before "data\".
    Key(VK_UP);
    EXPECT_EQ(strDrive + "\\data", Text());
    EXPECT_TRUE(Shown());
    // Only the written text loses the backslash. The row keeps it, and both rows remain because
    // the edit's own change is not filtered.
    EXPECT_EQ((std::vector<std::string>{strDrive + "\\dat.txt", strDrive + "\\data\\"}), Displayed());
}

TEST_F(AutoCompleteEditTest, BareNamesFilterAnyNonEmptyText)
{
    BindEdit(AC_MODE_BARE_NAMES);
    AddStrings({"ab", "abc"});
    // One character is enough here, while path mode waits for more than a drive and colon.
    Type("a");
    EXPECT_TRUE(Shown());
    ::SendMessageA(Input(), WM_CHAR, VK_BACK, 0);
    EXPECT_FALSE(Shown());
}

TEST_F(AutoCompleteEditTest, ComboBoxTakesUpAndDownAndItsOwnListHidesTheDropdown)
{
    Bind("ComboBox", CBS_DROPDOWN | WS_VSCROLL, AC_MODE_WHOLE_TEXT);
    ASSERT_EQ(CAutoCompleteEdit::Kind::comboBox, m_pEdit->m_kind);
    ::SendMessageA(*m_pEdit, CB_ADDSTRING, 0, LPARAM("own item"));
    AddStrings({"Zagreb", "zadar"});
    Type("za");
    ASSERT_TRUE(Shown());
    // True here but false for a plain Edit: a ComboBox would use the arrow keys to step through
    // its own items, so they must be taken before it sees them.
    EXPECT_TRUE(PreTranslateKey(VK_DOWN));
    EXPECT_EQ("zadar", Text());
    EXPECT_EQ((std::pair<int, int>{5, 5}), Selection());
    // Up from the first of the two rows goes round to the last.
    EXPECT_TRUE(PreTranslateKey(VK_UP));
    EXPECT_EQ("Zagreb", Text());

    ::SendMessageA(*m_pEdit, CB_SHOWDROPDOWN, TRUE, 0);
    // The ComboBox's own list and the dropdown must not be open together; opening the first closes
    // the second.
    EXPECT_FALSE(Shown());
    ::SendMessageA(*m_pEdit, CB_SHOWDROPDOWN, FALSE, 0);
}

} // namespace

// AC_MODE_IGNORE_MARKS reaches the dropdown in whole-text, word and
// anywhere matching, not in path completion, and a later mode without it
// takes it back; a suggestion taken is written with its marks.
TEST_F(AutoCompleteEditTest, IgnoringMarksReachesTheDropdownExceptForPaths)
{
    // The marked letters are octal escapes because those end after three digits. A hex escape
    // would swallow the "a" that follows as one more digit. "Caj" differs in its third letter and
    // must never be offered. In the anywhere row, "sa v" matches from the third character on,
    // across the space.
    struct Row {
        const char* name;
        DWORD dwMode;
        const char* pszTyped;
        std::vector<std::string> offers;
    } rows[] = {
        {"whole text", AC_MODE_WHOLE_TEXT | AC_MODE_IGNORE_MARKS, "cas", {"\310a\232a vina", "\350as"}},
        {"without the flag", AC_MODE_WHOLE_TEXT, "cas", {}},
        {"word", AC_MODE_SEPARATED | AC_MODE_IGNORE_MARKS, "cas", {"\310a\232a vina", "\350as"}},
        {"anywhere", AC_MODE_WHOLE_TEXT | AC_MODE_ANYWHERE | AC_MODE_IGNORE_MARKS, "sa v", {"\310a\232a vina"}},
        {"bare names stay exact", AC_MODE_BARE_NAMES | AC_MODE_IGNORE_MARKS, "cas", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BindEdit(row.dwMode);
        AddStrings({"\310a\232a vina", "\350as", "Caj"});
        Type(row.pszTyped);
        EXPECT_EQ(row.offers, Displayed());
        EXPECT_EQ(!row.offers.empty(), Shown());
        // Nothing to take, and front() on an empty vector is undefined.
        if (row.offers.empty())
            continue;
        Key(VK_DOWN);
        EXPECT_EQ(row.offers.front(), Text()) << "written as stored";
    }

    BindEdit(AC_MODE_WHOLE_TEXT | AC_MODE_IGNORE_MARKS);
    m_pEdit->SetMode(AC_MODE_PATH | AC_MODE_IGNORE_MARKS);
    EXPECT_EQ(0, m_pEdit->m_wndList.Suggestions().Mode() & AC_MODE_IGNORE_MARKS) << "paths are exact";
    // Turns the bit on again after path mode dropped it, so that the last check sees the plain
    // whole-text mode remove it. The anywhere bit, in contrast, stays once set.
    m_pEdit->SetMode(AC_MODE_WHOLE_TEXT | AC_MODE_IGNORE_MARKS);
    m_pEdit->SetMode(AC_MODE_WHOLE_TEXT);
    EXPECT_EQ(0, m_pEdit->m_wndList.Suggestions().Mode() & AC_MODE_IGNORE_MARKS) << "taken back";
}
