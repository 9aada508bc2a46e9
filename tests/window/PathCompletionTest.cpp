// Path completion under Wine: an Edit in path mode over a temporary folder
// tree on a real drive. Which directory a typed path lists, what becomes a
// suggestion, when the last scan is reused, and which texts never read the
// file system at all.
#include "MessageBoxRecorder.h"
#include "WindowTestSupport.h"

#include "autocomplete/AutoCompleteEdit.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kEditId = 1200;

template <class List>
std::vector<std::string> Sorted(const List& list)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        out.emplace_back(list.GetAt(i).GetString());
    std::sort(out.begin(), out.end());
    return out;
}

std::string Upper(std::string str)
{
    for (char& ch : str)
        if (ch >= 'a' && ch <= 'z')
            ch = char(ch - 'a' + 'A');
    return str;
}

// The tree, in a fresh temporary folder: the folders data, data\b,
// data\secret (hidden) and empty; the files data\a.txt, data\hidden.txt
// (hidden) and data\sys.txt (system).
class PathCompletionTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_strRoot = m_dir.Path().GetString();
        ASSERT_TRUE(m_strRoot.size() > 3 && m_strRoot[1] == ':') << m_strRoot;
        // The suggestions spell the folder as typed, the drive letter upper-cased.
        m_strRoot[0] = char(std::tolower(static_cast<unsigned char>(m_strRoot[0])));
        m_strData = Upper(m_strRoot.substr(0, 1)) + m_strRoot.substr(1) + "\\data\\";
        ASSERT_TRUE(::CreateDirectoryA((m_dir / "data").GetString(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA((m_dir / "empty").GetString(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA(Path("data\\b").c_str(), nullptr));
        ASSERT_TRUE(::CreateDirectoryA(Path("data\\secret").c_str(), nullptr));
        for (const char* psz : {"data\\a.txt", "data\\hidden.txt", "data\\sys.txt"})
            WriteAll(Path(psz).c_str(), "x");
        ASSERT_TRUE(::SetFileAttributesA(Path("data\\hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
        ASSERT_TRUE(::SetFileAttributesA(Path("data\\sys.txt").c_str(), FILE_ATTRIBUTE_SYSTEM));
        ASSERT_TRUE(
            ::SetFileAttributesA(Path("data\\secret").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
    }
    void TearDown() override
    {
        m_pEdit.reset();
        EXPECT_TRUE(m_boxes.m_texts.empty()) << "unexpected message box: " << m_boxes.m_texts.front();
    }

    // The temporary folder joined with a relative path, drive letter in lower case.
    std::string Path(const std::string& strRelative) const { return m_strRoot + "\\" + strRelative; }

    // A fresh edit on a new Edit control, with one string in its search list
    // that only survives when no scan empties the list.
    void Bind(DWORD dwMode)
    {
        m_pEdit = std::make_unique<CAutoCompleteEdit>();
        HWND hControl = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10,
                                          360, 22, m_host, HMENU(INT_PTR(kEditId)), nullptr, nullptr);
        ASSERT_TRUE(m_pEdit->SubclassWindow(hControl));
        m_pEdit->Init();
        m_pEdit->SetMode(dwMode);
        m_pEdit->AddString("sentinel");
    }
    // Puts all of the text but one character into the control unfiltered,
    // places the caret, then types that one character, as a user would.
    void TypeLast(const std::string& strText, int nCaret = -1)
    {
        size_t nLast = nCaret < 0 ? strText.size() - 1 : size_t(nCaret);
        std::string strRest = strText.substr(0, nLast) + strText.substr(nLast + 1);
        m_pEdit->m_bBusy = true;
        ::SetWindowTextA(*m_pEdit, strRest.c_str());
        m_pEdit->m_bBusy = false;
        ::SetFocus(*m_pEdit);
        ::SendMessageA(*m_pEdit, EM_SETSEL, nLast, nLast);
        ::SendMessageA(*m_pEdit, WM_CHAR, WPARAM(static_cast<unsigned char>(strText[nLast])), 0);
    }
    std::vector<std::string> Search() const { return Sorted(m_pEdit->m_wndList.Suggestions().m_arrSearch); }
    std::vector<std::string> Displayed() const { return Sorted(m_pEdit->m_wndList.Suggestions().m_arrDisplay); }
    unsigned long long SearchChanges() const { return m_pEdit->m_wndList.Suggestions().m_arrSearch.GetChangeCount(); }
    bool Shown() const { return m_pEdit->m_wndList.IsWindowVisible() != FALSE; }
    std::string Text() const { return WindowText(*m_pEdit); }
    std::string LastDir() const { return m_pEdit->m_strLastDir.GetString(); }

    CWnd& m_host = SuiteHost("Path completion test", 120, 120);
    CMessageBoxRecorder m_boxes;
    CTempDir m_dir;
    std::string m_strRoot;
    std::string m_strData;
    std::unique_ptr<CAutoCompleteEdit> m_pEdit;
};

TEST_F(PathCompletionTest, ListsTheDirectoryThatTheTextNames)
{
    std::string strRootDir = Upper(m_strRoot.substr(0, 1)) + m_strRoot.substr(1) + "\\";
    const std::vector<std::string> kDataEntries = {m_strData + "a.txt", m_strData + "b\\"};
    const std::vector<std::string> kRootEntries = {strRootDir + "data\\", strRootDir + "empty\\"};
    struct Row {
        const char* name;
        std::string text;
        std::string lastDir;
        std::vector<std::string> search;
        std::vector<std::string> displayed;
    };
    const Row rows[] = {
        {"a directory with its backslash lists it", Path("data\\"), m_strData, kDataEntries, kDataEntries},
        {"a directory without it lists its parent", Path("data"), strRootDir, kRootEntries, {strRootDir + "data\\"}},
        {"a file lists the directory holding it", Path("data\\a.txt"), m_strData, kDataEntries, {m_strData + "a.txt"}},
        {"the drive letter as typed in capitals", Upper(m_strRoot.substr(0, 1)) + Path("data\\").substr(1), m_strData,
         kDataEntries, kDataEntries},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(AC_MODE_PATH);
        TypeLast(row.text);
        EXPECT_EQ(row.lastDir, LastDir());
        EXPECT_EQ(row.search, Search()) << "hidden, system and dot entries never become suggestions";
        EXPECT_EQ(row.displayed, Displayed());
        EXPECT_TRUE(Shown());
    }
}

TEST_F(PathCompletionTest, TheRootOfADriveListsItsEntries)
{
    Bind(AC_MODE_PATH);
    TypeLast(m_strRoot.substr(0, 3));
    std::string strDrive = Upper(m_strRoot.substr(0, 3));
    ASSERT_EQ(strDrive, LastDir());
    // The temporary folder lies below one of the root's directories.
    std::string strFirst = strDrive + m_strRoot.substr(3, m_strRoot.find('\\', 3) - 3) + "\\";
    std::vector<std::string> search = Search();
    ASSERT_FALSE(search.empty());
    for (const std::string& str : search)
        EXPECT_EQ(strDrive, str.substr(0, 3)) << str;
    EXPECT_TRUE(std::any_of(search.begin(), search.end(), [&](const std::string& str) {
        return ::lstrcmpiA(str.c_str(), strFirst.c_str()) == 0;
    })) << strFirst;
}

TEST_F(PathCompletionTest, TextsThatStartNoScan)
{
    CWorkingDir cwd(m_dir.Path());
    std::string strDrive = m_strRoot.substr(0, 2);
    struct Row {
        const char* name;
        DWORD mode;
        std::string text;
        bool shown;
    };
    const Row rows[] = {
        {"two characters", AC_MODE_PATH, strDrive, false},
        {"two characters of the working folder", AC_MODE_PATH, "..", false},
        {"a path that does not exist", AC_MODE_PATH, Path("nothing"), false},
        {"a wildcard", AC_MODE_PATH, Path("d?ta\\"), false},
        {"a star", AC_MODE_PATH, Path("*"), false},
        {"a bare name in the working folder", AC_MODE_PATH, "data", false},
        {"a name relative to a drive's folder", AC_MODE_PATH, strDrive + "data", false},
        {"bare names", AC_MODE_BARE_NAMES, Path("data\\"), false},
        {"bare names with path mode", AC_MODE_BARE_NAMES | AC_MODE_PATH, Path("data\\"), false},
        {"bare names filter what is there", AC_MODE_BARE_NAMES | AC_MODE_PATH, "sent", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(row.mode);
        TypeLast(row.text);
        EXPECT_EQ("", LastDir());
        EXPECT_EQ(std::vector<std::string>{"sentinel"}, Search());
        EXPECT_EQ(row.shown, Shown());
    }
}

TEST_F(PathCompletionTest, ACaretInsideTheTextStartsNoScan)
{
    Bind(AC_MODE_PATH);
    std::string strText = Path("data\\");
    TypeLast(strText, int(strText.size()) - 2);
    ASSERT_EQ(strText, Text());
    EXPECT_EQ("", LastDir());
    EXPECT_EQ(std::vector<std::string>{"sentinel"}, Search());
    EXPECT_FALSE(Shown());
}

TEST_F(PathCompletionTest, TypingOnInTheSameDirectoryReadsItOnce)
{
    Bind(AC_MODE_PATH);
    TypeLast(Path("data\\"));
    ASSERT_EQ(m_strData, LastDir());
    WriteAll(Path("data\\new.txt").c_str(), "x");
    unsigned long long nChanges = SearchChanges();

    // Another spelling of the same directory, and a name in it that does not
    // exist: both filter the entries of the first scan.
    TypeLast(Upper(Path("data\\a.txt")));
    EXPECT_EQ(nChanges, SearchChanges());
    EXPECT_EQ((std::vector<std::string>{m_strData + "a.txt"}), Displayed());
    TypeLast(Path("data\\a.t"));
    EXPECT_EQ((std::vector<std::string>{m_strData + "a.txt"}), Displayed());
    EXPECT_EQ(m_strData, LastDir());

    // Another directory and back: read again.
    TypeLast(Path("data\\b\\"));
    TypeLast(Path("data\\"));
    EXPECT_EQ((std::vector<std::string>{m_strData + "a.txt", m_strData + "b\\", m_strData + "new.txt"}), Search());
}

TEST_F(PathCompletionTest, ExclusionFlagsAndAnEmptyDirectory)
{
    struct Row {
        const char* name;
        const char* dir;
        DWORD exclude;
        std::vector<std::string> entries;
    };
    const Row rows[] = {
        {"everything", "data\\", 0, {"a.txt", "b\\"}},
        {"no directories", "data\\", AC_MODE_NO_DIRS, {"a.txt"}},
        {"no files", "data\\", AC_MODE_NO_FILES, {"b\\"}},
        {"neither", "data\\", AC_MODE_NO_DIRS | AC_MODE_NO_FILES, {}},
        {"an empty directory", "empty\\", 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bind(AC_MODE_PATH | row.exclude);
        TypeLast(Path(row.dir));
        std::vector<std::string> expected;
        for (const std::string& str : row.entries)
            expected.push_back(Upper(m_strRoot.substr(0, 1)) + Path(row.dir).substr(1) + str);
        EXPECT_EQ(expected, Search());
        EXPECT_EQ(expected, Displayed());
        EXPECT_EQ(!expected.empty(), Shown());

        // An empty search list defeats the cache: the same text reads again.
        unsigned long long nChanges = SearchChanges();
        TypeLast(Path(row.dir));
        EXPECT_EQ(expected.empty(), SearchChanges() != nChanges);
    }
}

TEST_F(PathCompletionTest, DownTakesADirectoryWithoutItsBackslashAndStartsNoScan)
{
    Bind(AC_MODE_PATH);
    TypeLast(Path("data\\"));
    ASSERT_TRUE(Shown());
    // With the last directory forgotten, a scan of the change that taking the
    // suggestion causes would empty and refill the search list.
    m_pEdit->m_strLastDir.Empty();
    unsigned long long nChanges = SearchChanges();
    ::SendMessageA(*m_pEdit, WM_KEYDOWN, VK_DOWN, 0);
    ::SendMessageA(*m_pEdit, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(m_strData + "b", Text());
    EXPECT_EQ(nChanges, SearchChanges());
    EXPECT_EQ("", LastDir());
    EXPECT_EQ((std::vector<std::string>{m_strData + "a.txt", m_strData + "b\\"}), Displayed());
    EXPECT_EQ(1, m_pEdit->m_wndList.Suggestions().Selected());
    EXPECT_TRUE(Shown());
}

// Operators' folders and files have Croatian names: they are listed, spelled
// and filtered in code page 1250 like any other.
TEST_F(PathCompletionTest, CroatianNamesAreListedAndFiltered)
{
    const std::string strFolder = "Glazba \310a\232a"; // Glazba Čaša
    const std::string strFile = "\320ur\360evak.txt";  // Đurđevak.txt
    const std::string strDir = "\212uma";              // Šuma
    ASSERT_TRUE(::CreateDirectoryA(Path(strFolder).c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(Path(strFolder + "\\" + strDir).c_str(), nullptr));
    WriteAll(Path(strFolder + "\\" + strFile).c_str(), "x");
    const std::string strListed = Upper(m_strRoot.substr(0, 1)) + Path(strFolder).substr(1) + "\\";

    Bind(AC_MODE_PATH);
    TypeLast(Path(strFolder + "\\"));
    EXPECT_EQ(strListed, LastDir());
    EXPECT_EQ((std::vector<std::string>{strListed + strDir + "\\", strListed + strFile}), Search());

    // Lower-case đ and š find the upper-case names.
    const struct {
        const char* name;
        std::string typed;
        std::string shown;
    } rows[] = {
        {"đ", "\360", strListed + strFile},
        {"šu", "\232u", strListed + strDir + "\\"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TypeLast(Path(strFolder + "\\" + row.typed));
        EXPECT_EQ(std::vector<std::string>{row.shown}, Displayed());
        EXPECT_TRUE(Shown());
    }
}

} // namespace
