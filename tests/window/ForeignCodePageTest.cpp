// The window layer on a system whose ANSI code page is not 1250: this file
// runs with LC_ALL=ja_JP.UTF-8, code page 932, whose two-byte characters
// start with bytes that code page 1250 uses for č, š and đ. Every text that
// crosses into Windows must arrive as the character its code page 1250 bytes
// stand for, and come back as the same bytes: window texts, typed letters,
// list rows and headings, drawn rows, file names and the system's messages.
#include "MessageBoxRecorder.h"
#include "WindowTestIds.h"
#include "WindowTestSupport.h"

#include "autocomplete/AutoCompleteEdit.h"
#include "platform/File.h"
#include "platform/FolderNames.h"
#include "platform/OsError.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/FileFind.h"
#include "platform/win32/ListCtrl.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Bytes(const CString& str)
{
    return std::string(str.View());
}

std::vector<std::string> Sorted(const CStringArray& arr)
{
    std::vector<std::string> out = Strings(arr);
    std::sort(out.begin(), out.end());
    return out;
}

// The bytes of a file, read by its code page 1250 name through CFile.
std::string ReadBytes(LPCTSTR pszName)
{
    CFile file;
    if (!file.Open(pszName, CFile::modeRead))
        return "<missing>";
    char buffer[256];
    UINT nRead = file.Read(buffer, sizeof buffer);
    return std::string(buffer, nRead);
}

// Creates an empty file by its UTF-16 name.
bool MakeFile(const std::wstring& strPath)
{
    HANDLE h = ::CreateFileW(strPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(h);
    return true;
}

// Makes a folder the working folder for the life of the scope, by its
// UTF-16 name (a name code page 1250 cannot hold).
class CWideWorkingDir {
public:
    explicit CWideWorkingDir(const std::wstring& strDir)
    {
        ::GetCurrentDirectoryW(MAX_PATH, m_szOld);
        m_bChanged = ::SetCurrentDirectoryW(strDir.c_str()) != FALSE;
    }
    ~CWideWorkingDir() { ::SetCurrentDirectoryW(m_szOld); }
    CWideWorkingDir(const CWideWorkingDir&) = delete;
    CWideWorkingDir& operator=(const CWideWorkingDir&) = delete;

    bool m_bChanged = false;

private:
    wchar_t m_szOld[MAX_PATH] = {};
};

// A modal dialog whose edit gets letters posted as Unicode characters: they
// travel through the dialog's own message loop as a typed letter does.
class CTypingDlg : public CDialog {
public:
    explicit CTypingDlg(std::wstring strLetters) : CDialog(IDD_FRAMEWORK), m_strLetters(std::move(strLetters)) {}

    std::wstring m_strTyped;

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        HWND hEdit = ::GetDlgItem(m_hWnd, IDC_TEST_EDIT);
        for (wchar_t ch : m_strLetters)
            ::PostMessageW(hEdit, WM_CHAR, WPARAM(ch), 1);
        PostMessage(WM_APP);
        SetTimer(1, 5000); // rather than hang
        return TRUE;
    }
    LRESULT OnTyped(WPARAM, LPARAM)
    {
        m_strTyped = GetDlgItem(IDC_TEST_EDIT)->GetWindowTextWide();
        EndDialog(IDOK);
        return 0;
    }
    void OnTimer(UINT_PTR) { EndDialog(IDCANCEL); }

    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_strLetters;
};

BEGIN_MESSAGE_MAP(CTypingDlg, CDialog)
    ON_MESSAGE(WM_APP, OnTyped)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class ForeignCodePage : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
        ::InitCommonControlsEx(&icc);
    }
    void SetUp() override { ASSERT_EQ(932u, ::GetACP()) << "this test runs with LC_ALL=ja_JP.UTF-8"; }
    void TearDown() override
    {
        EXPECT_TRUE(m_boxes.m_texts.empty()) << "unexpected message box: " << m_boxes.m_texts.front();
    }

    // A child control of the host, made by its UTF-16 class name.
    HWND MakeControl(const wchar_t* pszClass, DWORD dwStyle)
    {
        return ::CreateWindowExW(0, pszClass, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | dwStyle, 10, 10, 360, 120,
                                 m_host, HMENU(INT_PTR(1300)), nullptr, nullptr);
    }

    CWnd& m_host = SuiteHost("Foreign code page test", 140, 140);
    CMessageBoxRecorder m_boxes;
};

TEST_F(ForeignCodePage, WindowTextsCrossAsTheirCharacters)
{
    CWnd edit;
    ASSERT_TRUE(edit.SubclassWindow(MakeControl(L"Edit", ES_AUTOHSCROLL)));

    edit.SetWindowText("\310a\232a \360ur\360evak");
    wchar_t szText[64] = {};
    ::GetWindowTextW(edit, szText, 64);
    EXPECT_STREQ(L"\u010Ca\u0161a \u0111ur\u0111evak", szText);
    CString strText;
    edit.GetWindowText(strText);
    EXPECT_EQ("\310a\232a \360ur\360evak", Bytes(strText));

    // A letter the code page cannot hold is '?' in the CString, itself in
    // the wide text, and the lengths agree with the control's positions.
    ::SetWindowTextW(edit, L"\u017Duta \u00F1");
    edit.GetWindowText(strText);
    EXPECT_EQ("\216uta ?", Bytes(strText));
    EXPECT_EQ(L"\u017Duta \u00F1", edit.GetWindowTextWide());
    EXPECT_EQ(6, edit.GetWindowTextLength());
}

TEST_F(ForeignCodePage, TypedLettersArriveThroughTheDialogsLoop)
{
    CTypingDlg dlg(L"\u010D\u0111\u0161 \u00F1");
    ASSERT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"\u010D\u0111\u0161 \u00F1", dlg.m_strTyped);
}

TEST_F(ForeignCodePage, TypedLettersFilterTheDropdown)
{
    CAutoCompleteEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(MakeControl(L"Edit", ES_AUTOHSCROLL)));
    edit.Init();
    edit.SetMode(AC_MODE_WHOLE_TEXT);
    edit.AddString("\310aj za dvoje");
    edit.AddString("Moja domovina");
    ::SetFocus(edit);
    for (wchar_t ch : std::wstring(L"\u010Da"))
        ::SendMessageW(edit, WM_CHAR, WPARAM(ch), 1);
    EXPECT_EQ("\350a", Bytes(edit.m_strText));
    EXPECT_TRUE(edit.m_wndList.IsWindowVisible());
    EXPECT_EQ(std::vector<std::string>{"\310aj za dvoje"}, Strings(edit.m_wndList.Suggestions().m_arrDisplay));
}

TEST_F(ForeignCodePage, ListRowsAndHeadings)
{
    CListCtrl list;
    ASSERT_TRUE(list.SubclassWindow(MakeControl(L"SysListView32", LVS_REPORT)));
    list.InsertColumn(0, "Izvo\360a\350", LVCFMT_LEFT, 100, 0);
    list.InsertColumn(1, "Naziv", LVCFMT_LEFT, 100, 1);
    list.InsertItem(LVIF_TEXT, 0, "\350aj");
    list.SetItem(0, 1, LVIF_TEXT, "\212ljivci");

    wchar_t szText[64] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = szText;
    column.cchTextMax = 64;
    list.SendMessage(LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_STREQ(L"Izvo\u0111a\u010D", szText);
    LVITEMW item{};
    item.iSubItem = 1;
    item.pszText = szText;
    item.cchTextMax = 64;
    list.SendMessage(LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(L"\u0160ljivci", szText);
    EXPECT_EQ("\350aj", Bytes(list.GetItemText(0, 0)));
    EXPECT_EQ("\212ljivci", Bytes(list.GetItemText(0, 1)));
}

// The pixels of a text drawn into a bitmap of its own.
class CDrawnText {
public:
    CDrawnText()
    {
        HDC hScreen = ::GetDC(nullptr);
        m_dc.CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateCompatibleBitmap(hScreen, kSize, kSize);
        ::ReleaseDC(nullptr, hScreen);
        m_hOldBitmap = m_dc.SelectObject(m_hBitmap);
        m_hFont = ::CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
        m_hOldFont = m_dc.SelectObject(m_hFont);
    }
    ~CDrawnText()
    {
        m_dc.SelectObject(m_hOldFont);
        m_dc.SelectObject(m_hOldBitmap);
        ::DeleteObject(m_hFont);
        ::DeleteObject(m_hBitmap);
    }
    CDrawnText(const CDrawnText&) = delete;
    CDrawnText& operator=(const CDrawnText&) = delete;

    template <typename Draw>
    std::vector<COLORREF> Pixels(Draw draw)
    {
        CRect rc(0, 0, kSize, kSize);
        m_dc.FillSolidRect(rc, RGB(255, 255, 255));
        draw(m_dc, rc);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                pixels.push_back(::GetPixel(m_dc, x, y));
        return pixels;
    }

private:
    static constexpr int kSize = 40;
    CDC m_dc;
    HBITMAP m_hBitmap = nullptr;
    HFONT m_hFont = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
};

TEST_F(ForeignCodePage, DrawnRowsShowTheCodePage1250Letters)
{
    CDrawnText drawn;
    auto wide = [](const wchar_t* psz) {
        return [psz](CDC& dc, CRect& rc) { ::DrawTextW(dc, psz, -1, &rc, DT_SINGLELINE | DT_NOPREFIX); };
    };
    std::vector<COLORREF> ours =
        drawn.Pixels([](CDC& dc, CRect& rc) { dc.DrawText("\350\232", -1, &rc, DT_SINGLELINE | DT_NOPREFIX); });
    EXPECT_TRUE(ours == drawn.Pixels(wide(L"\u010D\u0161"))) << "č š as the code page 1250 bytes e8 9a stand for";
    EXPECT_FALSE(ours == drawn.Pixels(wide(L"\u00E8\u0161"))) << "not è, which code page 1252 makes of e8";
}

TEST_F(ForeignCodePage, FilesOpenByTheirRealNames)
{
    CTempDir dir;
    // A working folder whose name code page 1250 cannot hold, as a user
    // folder named in Chinese.
    std::wstring strFolder = ToWide(dir.Path()) + L"\\\u97F3\u4E50 \u010Ca\u0161a";
    ASSERT_TRUE(::CreateDirectoryW(strFolder.c_str(), nullptr));
    CWideWorkingDir cwd(strFolder);
    ASSERT_TRUE(cwd.m_bChanged);

    CFile file;
    CFileException error;
    ASSERT_TRUE(file.Open("\310a\232a.txt", CFile::modeCreate | CFile::modeWrite, &error)) << error.m_lOsError;
    file.Write("x", 1);
    file.Close();
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesW((strFolder + L"\\\u010Ca\u0161a.txt").c_str()));
    EXPECT_TRUE(CFile::Exists("\310a\232a.txt"));

    // Messages name the folder as well as the code page can.
    EXPECT_EQ(Bytes(dir.Path()) + "\\?? \310a\232a\\\310a\232a.txt", Bytes(CFile::GetFullPath("\310a\232a.txt")));
    // Replacing a list there goes by the name that reaches it.
    EXPECT_EQ("\310a\232a.txt", Bytes(CFile::LinkTarget("\310a\232a.txt")));
    ASSERT_TRUE(file.Open("novo.tmp", CFile::modeCreate | CFile::modeWrite, &error));
    file.Write("yz", 2);
    file.Close();
    EXPECT_NO_THROW(CFile::ReplaceFile("novo.tmp", "\310a\232a.txt"));
    EXPECT_EQ("yz", ReadBytes("\310a\232a.txt"));
    EXPECT_TRUE(CFile::Remove("\310a\232a.txt"));
}

TEST_F(ForeignCodePage, ListingsOfferOnlyTheNamesTheCodePageHolds)
{
    CTempDir dir;
    // š is a lead byte of code page 932: the folder part must still end at
    // the backslash after it.
    std::wstring strRoot = ToWide(dir.Path());
    std::wstring strFolder = strRoot + L"\\\u0161";
    ASSERT_TRUE(::CreateDirectoryW(strFolder.c_str(), nullptr));
    for (const wchar_t* pszName : {L"a.txt", L"a\u010D.txt", L"a\u00F1ejo.txt", L"QV\u010D.log", L"QV\u0436.log"})
        ASSERT_TRUE(MakeFile(strFolder + L"\\" + pszName));

    CAutoCompleteEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(MakeControl(L"Edit", ES_AUTOHSCROLL)));
    edit.Init();
    edit.SetMode(AC_MODE_PATH);
    CString strTyped = dir.Path() + "\\\232\\a.txt";
    edit.m_bBusy = true;
    edit.SetWindowText(strTyped.Left(strTyped.GetLength() - 1));
    edit.m_bBusy = false;
    ::SetFocus(edit);
    edit.SendMessage(EM_SETSEL, strTyped.GetLength() - 1, strTyped.GetLength() - 1);
    edit.SendMessage(WM_CHAR, 't', 1);
    CString strDir = dir.Path() + "\\\232\\";
    EXPECT_EQ(Bytes(strDir), Bytes(edit.m_strLastDir));
    EXPECT_EQ(
        (std::vector<std::string>{Bytes(strDir + "QV\350.log"), Bytes(strDir + "a.txt"), Bytes(strDir + "a\350.txt")}),
        Sorted(edit.m_wndList.Suggestions().m_arrSearch));

    CWideWorkingDir cwd(strFolder);
    ASSERT_TRUE(cwd.m_bChanged);
    EXPECT_EQ(std::vector<std::string>{"QV\350.log"}, Strings(ListFilesStartingWith("QV")));
}

TEST_F(ForeignCodePage, SystemMessagesAreReadable)
{
    // In the system's language when the code page can write it, else in
    // English: never a row of question marks.
    CString strText = OsErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(strText.IsEmpty());
    EXPECT_EQ(-1, strText.Find('?')) << Bytes(strText);
}

} // namespace
