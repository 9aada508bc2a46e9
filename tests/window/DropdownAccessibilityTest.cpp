// The dropdown as assistive technology sees it, under Wine, whose oleacc
// answers within one process: the object behind the dropdown's window
// (AccessibleObjectFromWindow), its name from the box's label, its rows with
// their names, states and places, the actions on them, the events a screen
// reader speaks by (an in-process WINEVENT_OUTOFCONTEXT hook), an object
// that outlives its window, and a window made again.
#include "WindowTestSupport.h"

#include "autocomplete/AutoCompleteListAccessible.h"

#include <oleacc.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBoxId = 1300;

// Offers with Croatian letters (code page 1250 bytes) and the names a screen
// reader must get for them.
struct Offer {
    const char* pszText;
    const wchar_t* pszName;
};
const Offer kOffers[] = {
    {"Moja domovina", L"Moja domovina"},
    {"Moja \350a\232a vina", L"Moja \u010Da\u0161a vina"},
    {"Mo\236e\232 li \232utjeti", L"Mo\u017Ee\u0161 li \u0161utjeti"},
    {"Moj \360a\350ki dom", L"Moj \u0111a\u010Dki dom"},
    {"Mo\350vara \216uta", L"Mo\u010Dvara \u017Duta"},
    {"Mostar \212imi\346", L"Mostar \u0160imi\u0107"},
};

struct CReleaser {
    void operator()(IUnknown* p) const { p->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, CReleaser>;

VARIANT Child(LONG nId)
{
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = nId;
    return var;
}

// A BSTR answer as a string; "<hr>" when the call failed or gave none.
std::wstring BstrText(HRESULT hr, BSTR bstr)
{
    std::wstring text =
        SUCCEEDED(hr) && bstr ? std::wstring(bstr, ::SysStringLen(bstr)) : L"<" + std::to_wstring(hr) + L">";
    ::SysFreeString(bstr);
    return text;
}

std::wstring Name(IAccessible* p, LONG nChild)
{
    BSTR bstr = nullptr;
    HRESULT hr = p->get_accName(Child(nChild), &bstr);
    return BstrText(hr, bstr);
}

LONG Number(HRESULT hr, const VARIANT& var)
{
    return SUCCEEDED(hr) && var.vt == VT_I4 ? var.lVal : -1;
}

LONG Role(IAccessible* p, LONG nChild)
{
    VARIANT var;
    HRESULT hr = p->get_accRole(Child(nChild), &var);
    return Number(hr, var);
}

LONG State(IAccessible* p, LONG nChild)
{
    VARIANT var;
    HRESULT hr = p->get_accState(Child(nChild), &var);
    return Number(hr, var);
}

// The child id of an answer that names one child (accFocus, accSelection,
// accHitTest, accNavigate); 0 for the list itself, -1 for none.
LONG ChildOf(HRESULT hr, const VARIANT& var)
{
    return Number(hr, var);
}

RECT Location(IAccessible* p, LONG nChild)
{
    LONG x = 0, y = 0, cx = 0, cy = 0;
    EXPECT_EQ(S_OK, p->accLocation(&x, &y, &cx, &cy, Child(nChild)));
    return RECT{x, y, x + cx, y + cy};
}

POINT Centre(const RECT& rc)
{
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

// What the in-process hook received for the dropdown's client object, as
// "show", "hide", "reorder", "select 3", "focus 3" (child ids).
std::vector<std::string> g_events;
HWND g_hWatched = nullptr;
bool g_bMarkerSeen = false;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
{
    if (hWnd != g_hWatched) {
        g_bMarkerSeen = g_bMarkerSeen || (dwEvent == EVENT_OBJECT_REORDER && idObject == OBJID_CLIENT && idChild == 7);
        return;
    }
    if (idObject != OBJID_CLIENT)
        return;
    switch (dwEvent) {
    case EVENT_OBJECT_SHOW: g_events.push_back("show"); break;
    case EVENT_OBJECT_HIDE: g_events.push_back("hide"); break;
    case EVENT_OBJECT_REORDER: g_events.push_back("reorder"); break;
    case EVENT_OBJECT_SELECTION: g_events.push_back("select " + std::to_string(idChild)); break;
    case EVENT_OBJECT_FOCUS: g_events.push_back("focus " + std::to_string(idChild)); break;
    default: break;
    }
}

class DropdownAccessibility : public AutoCompleteBoxTest<> {
protected:
    void TearDown() override
    {
        if (m_hHook)
            ::UnhookWinEvent(m_hHook);
        AutoCompleteBoxTest::TearDown();
        if (m_hLabel)
            ::DestroyWindow(m_hLabel);
    }

    // A label and, right after it in tab order, the box with the offers.
    // The pointer waits far from the dropdown, so that only the test moves
    // its highlight.
    void Bind(const wchar_t* pszLabel = L"Naziv &skladbe:", const wchar_t* pszLabelClass = L"Static")
    {
        MouseMoveTo(POINT{::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2});
        if (m_hLabel)
            ::DestroyWindow(m_hLabel);
        m_pEdit.reset();
        m_hLabel = ::CreateWindowExW(0, pszLabelClass, pszLabel, WS_CHILD | WS_VISIBLE, 10, 40, 100, 16, m_host,
                                     nullptr, nullptr, nullptr);
        BindControl(m_host, kBoxId, "Edit", WS_BORDER | ES_AUTOHSCROLL);
        ASSERT_EQ(m_hLabel, ::GetWindow(*m_pEdit, GW_HWNDPREV));
        m_pEdit->Init();
        m_pEdit->SetMode(AC_MODE_WHOLE_TEXT);
        for (const Offer& offer : kOffers)
            m_pEdit->AddString(offer.pszText);
    }
    // Adds offers "Mo 00" to "Mo nn" for a list that scrolls.
    void AddNumbered(int nCount)
    {
        char sz[16];
        for (int i = 0; i < nCount; ++i) {
            std::snprintf(sz, sizeof sz, "Mo %02d", i);
            m_pEdit->AddString(sz);
        }
    }
    CAutoCompleteList& List() const { return m_pEdit->m_wndList; }

    AccessiblePtr Object() const
    {
        IAccessible* p = nullptr;
        HRESULT hr = ::AccessibleObjectFromWindow(List(), DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&p));
        EXPECT_EQ(S_OK, hr);
        return AccessiblePtr(p);
    }

    void StartRecording()
    {
        g_events.clear();
        g_hWatched = List();
        m_hHook = ::SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_SELECTION, nullptr, RecordEvent,
                                    ::GetCurrentProcessId(), ::GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(nullptr, m_hHook);
    }
    // The events received since the last call: raises a marker event of
    // its own after them and handles messages until it arrives, so every
    // event raised before has arrived too.
    std::vector<std::string> Received()
    {
        g_bMarkerSeen = false;
        ::NotifyWinEvent(EVENT_OBJECT_REORDER, m_host, OBJID_CLIENT, 7);
        EXPECT_TRUE(PumpUntil([] { return g_bMarkerSeen; }, 5000)) << "the events never arrived";
        std::vector<std::string> events;
        events.swap(g_events);
        return events;
    }

    CWnd& m_host = SuiteHost("Dropdown accessibility test", 140, 140);
    HWND m_hLabel = nullptr;
    HWINEVENTHOOK m_hHook = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(DropdownAccessibility, AListNamedByItsBoxsLabel)
{
    struct Row {
        const char* name;
        const wchar_t* pszLabel;
        const wchar_t* pszLabelClass;
        const wchar_t* pszName; // nullptr: the list has none
    } rows[] = {
        {"accelerator mark and colon", L"Naziv &skladbe:", L"Static", L"Naziv skladbe"},
        {"Croatian letters", L"Izvo\u0111a\u010D:", L"Static", L"Izvo\u0111a\u010D"},
        {"a doubled ampersand is one", L"R&&B: ", L"Static", L"R&B"},
        {"a button before the box is no label", L"Naziv", L"Button", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(row.pszLabel, row.pszLabelClass);
        Type("mo");
        ASSERT_TRUE(Shown());
        AccessiblePtr p = Object();
        ASSERT_TRUE(p);
        EXPECT_EQ(ROLE_SYSTEM_LIST, Role(p.get(), CHILDID_SELF));
        BSTR bstr = nullptr;
        HRESULT hr = p->get_accName(Child(CHILDID_SELF), &bstr);
        if (row.pszName) {
            EXPECT_EQ(row.pszName, BstrText(hr, bstr));
        } else {
            EXPECT_EQ(S_FALSE, hr);
            EXPECT_EQ(nullptr, bstr);
        }
    }
}

TEST_F(DropdownAccessibility, OneListItemPerRowOfTheDisplayList)
{
    Bind();
    AddNumbered(30);
    Type("mo");
    ASSERT_TRUE(Shown());
    ASSERT_LT(List().Suggestions().VisibleRows(), List().Suggestions().ItemCount()) << "the list must scroll";
    AccessiblePtr p = Object();
    LONG nCount = 0;
    EXPECT_EQ(S_OK, p->get_accChildCount(&nCount));
    EXPECT_EQ(List().Suggestions().m_arrDisplay.GetSize(), nCount);

    // Every row by its name, with the Croatian letters of the offers.
    std::vector<std::string> rows = Displayed();
    for (LONG nChild = 1; nChild <= nCount; ++nChild) {
        const std::string& row = rows[size_t(nChild - 1)];
        SCOPED_TRACE(row);
        std::wstring strExpected(row.begin(), row.end());
        for (const Offer& offer : kOffers)
            if (row == offer.pszText)
                strExpected = offer.pszName;
        EXPECT_EQ(strExpected, Name(p.get(), nChild));
        EXPECT_EQ(ROLE_SYSTEM_LISTITEM, Role(p.get(), nChild));
        IDispatch* pChild = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(S_FALSE, p->get_accChild(Child(nChild), &pChild)) << "rows are simple elements";
        EXPECT_EQ(nullptr, pChild);
    }
    BSTR bstr = nullptr;
    for (LONG nBad : {LONG(-1), nCount + 1}) {
        EXPECT_EQ(E_INVALIDARG, p->get_accName(Child(nBad), &bstr));
        EXPECT_EQ(-1, Role(p.get(), nBad));
    }
}

TEST_F(DropdownAccessibility, ChildCountOfAHundredThousandOffers)
{
    Bind();
    char sz[16];
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(sz, sizeof sz, "Mo %06d", i);
        m_pEdit->AddString(sz);
    }
    Type("mo");
    AccessiblePtr p = Object();
    LONG nCount = 0;
    EXPECT_EQ(S_OK, p->get_accChildCount(&nCount));
    EXPECT_EQ(100000 + LONG(std::size(kOffers)), nCount);
    // " " sorts before every letter: the numbered offers come first.
    EXPECT_EQ(L"Mo 099999", Name(p.get(), 100000));
}

TEST_F(DropdownAccessibility, StatesFollowTheHighlightAndTheScroll)
{
    Bind();
    AddNumbered(30);
    Type("mo");
    AccessiblePtr p = Object();
    LONG nLast = List().Suggestions().ItemCount();
    const LONG kInSight = STATE_SYSTEM_SELECTABLE;
    const LONG kHighlighted = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED | STATE_SYSTEM_FOCUSED;
    const LONG kOutOfSight = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
    auto focus = [&] {
        VARIANT var;
        HRESULT hr = p->get_accFocus(&var);
        return ChildOf(hr, var);
    };
    auto selection = [&] {
        VARIANT var;
        HRESULT hr = p->get_accSelection(&var);
        return ChildOf(hr, var);
    };

    EXPECT_EQ(0, State(p.get(), CHILDID_SELF));
    EXPECT_EQ(kInSight, State(p.get(), 1));
    EXPECT_EQ(kInSight, State(p.get(), List().Suggestions().VisibleRows()));
    EXPECT_EQ(kOutOfSight, State(p.get(), List().Suggestions().VisibleRows() + 1));
    EXPECT_EQ(-1, focus()) << "no row highlighted";
    EXPECT_EQ(-1, selection());

    Key(VK_DOWN);
    EXPECT_EQ(kHighlighted, State(p.get(), 1));
    EXPECT_EQ(kInSight, State(p.get(), 2));
    EXPECT_EQ(1, focus());
    EXPECT_EQ(1, selection());

    // Up from the first row wraps to the last, which scrolls into sight.
    Key(VK_UP);
    EXPECT_EQ(kHighlighted, State(p.get(), nLast));
    EXPECT_EQ(kOutOfSight, State(p.get(), 1));
    EXPECT_EQ(nLast, focus());

    Key(VK_ESCAPE);
    ASSERT_FALSE(Shown());
    EXPECT_EQ(STATE_SYSTEM_INVISIBLE, State(p.get(), CHILDID_SELF));
    EXPECT_EQ(kOutOfSight, State(p.get(), 1));
}

TEST_F(DropdownAccessibility, ARowsLocationIsWhereItIsDrawn)
{
    Bind();
    AddNumbered(30);
    Type("mo");
    AccessiblePtr p = Object();
    const int h = List().Suggestions().ItemHeight();

    // accSelect highlights the row as the pointer does; its location is
    // where the highlight is painted, and hit-tests back to it.
    EXPECT_EQ(S_OK, p->accSelect(SELFLAG_TAKESELECTION | SELFLAG_TAKEFOCUS, Child(3)));
    EXPECT_EQ(2, List().Suggestions().Selected());
    RECT rc = Location(p.get(), 3);
    EXPECT_EQ(h, rc.bottom - rc.top);
    POINT ptInside{rc.left + 1, (rc.top + rc.bottom) / 2};
    POINT ptClient = ptInside;
    List().ScreenToClient(&ptClient);
    EXPECT_EQ(::GetSysColor(COLOR_HIGHLIGHT), PaintedPixel(List(), ptClient.x, ptClient.y));
    EXPECT_EQ(::GetSysColor(COLOR_WINDOW), PaintedPixel(List(), ptClient.x, ptClient.y + h));
    VARIANT var;
    HRESULT hr = p->accHitTest(Centre(rc).x, Centre(rc).y, &var);
    EXPECT_EQ(3, ChildOf(hr, var));

    // A row out of sight lies below the window; a point outside it is no
    // part of the list.
    RECT rcList = Location(p.get(), CHILDID_SELF);
    RECT rcFar = Location(p.get(), 20);
    EXPECT_GE(rcFar.top, rcList.bottom);
    hr = p->accHitTest(rcList.left - 5, rcList.top, &var);
    EXPECT_EQ(S_FALSE, hr);
    EXPECT_EQ(VT_EMPTY, var.vt);

    // Within a list of one selection, nothing else is selected or focused.
    struct Row {
        const char* name;
        LONG nFlags;
        LONG nChild;
        HRESULT hr;
    } rows[] = {
        {"add to the selection", SELFLAG_ADDSELECTION, 4, E_INVALIDARG},
        {"extend the selection", SELFLAG_EXTENDSELECTION, 4, E_INVALIDARG},
        {"the list takes the focus", SELFLAG_TAKEFOCUS, CHILDID_SELF, E_INVALIDARG},
        {"no such row", SELFLAG_TAKESELECTION, 99, E_INVALIDARG},
        {"nothing asked", SELFLAG_NONE, 4, S_OK},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.hr, p->accSelect(row.nFlags, Child(row.nChild)));
        EXPECT_EQ(2, List().Suggestions().Selected());
    }
}

TEST_F(DropdownAccessibility, NavigationWalksTheRows)
{
    Bind();
    Type("mo");
    AccessiblePtr p = Object();
    LONG nLast = List().Suggestions().ItemCount();
    struct Row {
        const char* name;
        LONG nDir;
        LONG nFrom;
        LONG nTo; // -1: none
    } rows[] = {
        {"first child", NAVDIR_FIRSTCHILD, CHILDID_SELF, 1},
        {"last child", NAVDIR_LASTCHILD, CHILDID_SELF, nLast},
        {"next", NAVDIR_NEXT, 2, 3},
        {"down", NAVDIR_DOWN, 2, 3},
        {"previous", NAVDIR_PREVIOUS, 2, 1},
        {"nothing after the last", NAVDIR_NEXT, nLast, -1},
        {"nothing before the first", NAVDIR_UP, 1, -1},
        {"nothing beside a row", NAVDIR_RIGHT, 2, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VARIANT var;
        HRESULT hr = p->accNavigate(row.nDir, Child(row.nFrom), &var);
        EXPECT_EQ(row.nTo, ChildOf(hr, var));
        EXPECT_EQ(row.nTo < 0 ? S_FALSE : S_OK, hr);
    }
}

TEST_F(DropdownAccessibility, DefaultActionTakesTheRowAsAClickDoes)
{
    Bind();
    Type("mo");
    AccessiblePtr p = Object();
    std::string strRow = Displayed()[1];
    BSTR bstr = nullptr;
    HRESULT hr = p->get_accDefaultAction(Child(2), &bstr);
    EXPECT_FALSE(BstrText(hr, bstr).empty());
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, p->accDoDefaultAction(Child(CHILDID_SELF)));
    EXPECT_EQ(E_INVALIDARG, p->accDoDefaultAction(Child(List().Suggestions().ItemCount() + 1)));

    EXPECT_EQ(S_OK, p->accDoDefaultAction(Child(2)));
    EXPECT_TRUE(PumpUntil([&] { return Text() == strRow && !Shown(); }, 5000)) << Text();
}

TEST_F(DropdownAccessibility, EventsForTheKeysAndThePointer)
{
    Bind();
    m_pEdit->AddString("Moja domovina lijepa");
    StartRecording();
    // A text put into the box as a whole (as pasted): it filters, and the
    // keys do not write into it.
    auto paste = [this](const char* pszText) { ::SetWindowTextA(*m_pEdit, pszText); };

    Type("mo");
    EXPECT_EQ(Events{"show"}, Received()) << "one showing, however many letters";
    Key(VK_DOWN);
    EXPECT_EQ((Events{"select 1", "focus 1"}), Received());

    // New rows while it shows; the highlighted row is told again after them.
    paste("moj");
    EXPECT_EQ(Events{"reorder"}, Received());
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_UP);
    EXPECT_EQ((Events{"select 1", "focus 1", "select 2", "focus 2", "select 1", "focus 1"}), Received());
    paste("moja");
    EXPECT_EQ(Events{"reorder"}, Received());
    paste("moja ");
    EXPECT_EQ(Events{}, Received()) << "the same rows again";

    // The pointer highlights the row under it, once.
    LPARAM lRow2 = MAKELPARAM(20, List().Suggestions().ItemHeight() + 2);
    List().SendMessage(WM_MOUSEMOVE, 0, lRow2);
    List().SendMessage(WM_MOUSEMOVE, 0, lRow2 + 5);
    EXPECT_EQ((Events{"select 2", "focus 2"}), Received());

    Key(VK_ESCAPE);
    paste("");
    EXPECT_EQ(Events{"hide"}, Received());
}

// Every call checks its out pointer first, and one that answers an error
// leaves what it points at empty.
TEST_F(DropdownAccessibility, OutPointersAreCheckedFirstAndLeftEmptyOnErrors)
{
    Bind();
    Type("mo");
    ASSERT_TRUE(Shown());
    // The object itself: oleacc's marshalling would answer a null pointer
    // before the object sees it.
    AccessiblePtr p(new CAutoCompleteListAccessible(List()));
    const VARIANT none = Child(99);
    BSTR bstr = nullptr;
    VARIANT var;
    ::VariantInit(&var);
    IDispatch* pdisp = nullptr;
    const auto bstrEmpty = [&] { return bstr == nullptr; };
    const auto varEmpty = [&] { return var.vt == VT_EMPTY; };
    struct Row {
        const char* name;
        std::function<HRESULT(bool bOut)> call; // with an out pointer, or a null one
        std::function<bool()> isEmpty;
    };
    const Row rows[] = {
        {"name", [&](bool b) { return p->get_accName(none, b ? &bstr : nullptr); }, bstrEmpty},
        {"value", [&](bool b) { return p->get_accValue(none, b ? &bstr : nullptr); }, bstrEmpty},
        {"description", [&](bool b) { return p->get_accDescription(none, b ? &bstr : nullptr); }, bstrEmpty},
        {"help", [&](bool b) { return p->get_accHelp(none, b ? &bstr : nullptr); }, bstrEmpty},
        {"shortcut", [&](bool b) { return p->get_accKeyboardShortcut(none, b ? &bstr : nullptr); }, bstrEmpty},
        {"default action", [&](bool b) { return p->get_accDefaultAction(none, b ? &bstr : nullptr); }, bstrEmpty},
        {"role", [&](bool b) { return p->get_accRole(none, b ? &var : nullptr); }, varEmpty},
        {"state", [&](bool b) { return p->get_accState(none, b ? &var : nullptr); }, varEmpty},
        {"navigate", [&](bool b) { return p->accNavigate(NAVDIR_NEXT, none, b ? &var : nullptr); }, varEmpty},
        {"child", [&](bool b) { return p->get_accChild(none, b ? &pdisp : nullptr); }, [&] { return !pdisp; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(E_POINTER, row.call(false));
        bstr = reinterpret_cast<BSTR>(&bstr); // anything but empty
        var.vt = VT_I4;
        pdisp = reinterpret_cast<IDispatch*>(&pdisp);
        EXPECT_EQ(E_INVALIDARG, row.call(true));
        EXPECT_TRUE(row.isEmpty());
    }
    // The calls about the list itself.
    EXPECT_EQ(E_POINTER, p->get_accChildCount(nullptr));
    EXPECT_EQ(E_POINTER, p->get_accParent(nullptr));
    EXPECT_EQ(E_POINTER, p->get_accFocus(nullptr));
    EXPECT_EQ(E_POINTER, p->get_accSelection(nullptr));
    EXPECT_EQ(E_POINTER, p->accHitTest(0, 0, nullptr));
    LONG n = 0;
    EXPECT_EQ(E_POINTER, p->accLocation(&n, &n, &n, nullptr, Child(1)));
    EXPECT_EQ(E_POINTER, p->get_accHelpTopic(nullptr, Child(1), &n));
}

TEST_F(DropdownAccessibility, AnObjectHeldLongerThanItsWindowAnswersNotConnected)
{
    Bind();
    Type("mo");
    AccessiblePtr p = Object();
    EXPECT_EQ(ROLE_SYSTEM_LIST, Role(p.get(), CHILDID_SELF));

    m_pEdit.reset();
    LONG nCount = 5;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, p->get_accChildCount(&nCount));
    EXPECT_EQ(0, nCount);
    BSTR bstr = nullptr;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, p->get_accName(Child(1), &bstr));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, p->accDoDefaultAction(Child(1)));
    VARIANT var;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, p->get_accFocus(&var));
}

// Each window of the dropdown is read through an object of its own, from
// the moment it exists: one made again answers, while the object of the
// first stays disconnected.
TEST_F(DropdownAccessibility, ADropdownWindowMadeAgainAnswersAgain)
{
    Bind();
    Type("mo");
    AccessiblePtr pFirst = Object();
    ASSERT_EQ(ROLE_SYSTEM_LIST, Role(pFirst.get(), CHILDID_SELF));

    Key(VK_ESCAPE);
    List().DestroyWindow();
    m_pEdit->Init();
    ASSERT_NE(nullptr, List().m_hWnd);
    ::SetWindowTextA(*m_pEdit, "moj");
    ASSERT_TRUE(Shown());
    AccessiblePtr p = Object();
    EXPECT_EQ(ROLE_SYSTEM_LIST, Role(p.get(), CHILDID_SELF));
    EXPECT_EQ(L"Naziv skladbe", Name(p.get(), CHILDID_SELF));
    LONG nCount = 0;
    EXPECT_EQ(S_OK, p->get_accChildCount(&nCount));
    EXPECT_EQ(List().Suggestions().ItemCount(), nCount);
    EXPECT_EQ(-1, Role(pFirst.get(), CHILDID_SELF)) << "the first window's object stays disconnected";

    // A box that cannot be completed (a drop-down list) has a dropdown
    // window all the same, which is never attached: it answers too.
    BindControl(m_host, kBoxId, "ComboBox", CBS_DROPDOWNLIST);
    m_pEdit->Init();
    ASSERT_EQ(CAutoCompleteEdit::Kind::unattached, m_pEdit->m_kind);
    p = Object();
    EXPECT_EQ(ROLE_SYSTEM_LIST, Role(p.get(), CHILDID_SELF));
    EXPECT_EQ(S_OK, p->get_accChildCount(&nCount));
    EXPECT_EQ(0, nCount);
}

} // namespace
