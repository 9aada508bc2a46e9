#include "app/EntryWorkflow.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <vector>

namespace {

// The dialog's controls as plain objects: one text and one search list per
// box, the history rows newest first, and how often the title box got the
// focus.
class ScreenStandIn : public IEntryScreen {
public:
    CString GetBoxText(Box box) override { return m_strText[box]; }
    void AddString(Box box, const CString& text) override
    {
        if (m_strThrowAt == text)
            CFileException::Throw(CFileException::genericException, -1, CString("titles.txt"));
        m_arrSearch[box].Add(text);
    }
    const CStringArray& GetSearchList(Box box) override { return m_arrSearch[box]; }
    void InsertHistoryRow(const CString& strTime, const CString& strTitle, const CString& strPerformer) override
    {
        m_rows.insert(m_rows.begin(), {std::string(strTime.View()), std::string(strTitle.View()),
                                       std::string(strPerformer.View())});
    }
    void FocusTitleBox() override { ++m_nFocused; }

    void Type(const char* pszTitle, const char* pszPerformer)
    {
        m_strText[titleBox] = pszTitle;
        m_strText[performerBox] = pszPerformer;
    }
    std::vector<std::string> List(Box box) const
    {
        std::vector<std::string> lines;
        for (const CString& text : m_arrSearch[box])
            lines.emplace_back(text.View());
        return lines;
    }

    CString m_strText[2];
    CStringArray m_arrSearch[2];
    std::vector<std::vector<std::string>> m_rows;
    int m_nFocused = 0;
    CString m_strThrowAt = "\x01"; // AddString of this text fails
};

// The one play log file in the working folder, or "".
std::string FindPlayLog()
{
    std::string found;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".log")
            found = entry.path().filename().string();
    return found;
}

// The lines of a play log, each checked to begin with a timestamp that is
// then cut off.
std::vector<std::string> RecordsWithoutStamp(const std::string& bytes)
{
    std::vector<std::string> records;
    const std::regex stamp(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d)");
    size_t nStart = 0;
    while (nStart < bytes.size()) {
        size_t nEnd = bytes.find("\r\n", nStart);
        EXPECT_NE(nEnd, std::string::npos) << "the last record has its line end";
        std::string line = bytes.substr(nStart, nEnd - nStart);
        EXPECT_TRUE(std::regex_match(line.substr(0, 19), stamp)) << line;
        records.push_back(line.substr(19));
        nStart = nEnd + 2;
    }
    return records;
}

class EntryWorkflowTest : public ::testing::Test {
protected:
    void SetUp() override { crt::srand(1); }
    void TearDown() override { SetClockForTesting(nullptr); }

    CTempDir m_dir;
    CWorkingDir m_cwd{m_dir.Path()};
    ScreenStandIn m_screen;
    CPlayLog m_playLog;
    CEntryWorkflow m_workflow{m_screen, m_playLog};
};

const IEntryScreen::Box kTitles = IEntryScreen::titleBox;

} // namespace

TEST(IsStringInArray, ComparesWholeTextsByteForByte)
{
    CStringArray list;
    list.Add(CString("\xc8" "aj"));
    list.Add(CString(""));
    list.Add(CString("a\0b", 3));
    struct Row {
        const char* name;
        CString text;
        BOOL bFound;
    } rows[] = {
        {"same bytes", CString("\xc8" "aj"), TRUE},
        {"other case of a letter", CString("\xe8" "aj"), FALSE},
        {"empty text", CString(""), TRUE},
        {"blank is not trimmed", CString(" "), FALSE},
        {"NUL byte counts", CString("a\0b", 3), TRUE},
        {"text up to the NUL is another text", CString("a"), FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IsStringInArray(row.text, list), row.bFound);
    }
    EXPECT_FALSE(IsStringInArray(CString(""), CStringArray()));
}

TEST_F(EntryWorkflowTest, WholeRun)
{
    WriteAll("titles.txt", "a\nb\n\nc");
    WriteAll("performers.txt", "Oliver\r\n\xc8ola");
    m_workflow.Start();
    m_workflow.LoadSuggestionFiles();
    EXPECT_EQ(m_screen.List(kTitles), (std::vector<std::string>{"a", "b", "", "c"}));

    struct Entry {
        const char* title;
        const char* performer;
    } entries[] = {
        {"\xe8" "aj", "Oliver"}, // a new title, a known performer
        {"A", "\xe8ola"},        // both differ from known ones only in case
        {"", ""},                // the empty title is known from the empty line
        {"A", ""},               // nothing new
    };
    for (const Entry& entry : entries) {
        m_screen.Type(entry.title, entry.performer);
        m_workflow.OnBnClickedEnter();
    }
    EXPECT_EQ(m_screen.m_nFocused, 4);
    ASSERT_EQ(m_screen.m_rows.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& row = m_screen.m_rows[i];
        EXPECT_TRUE(std::regex_match(row[0], std::regex(R"(\d\d:\d\d:\d\d)"))) << row[0];
        EXPECT_EQ(row[1], entries[3 - i].title) << "newest first";
        EXPECT_EQ(row[2], entries[3 - i].performer);
    }
    m_workflow.OnDestroy();

    EXPECT_EQ(ReadAll("titles.txt"), "a\r\nb\r\n\r\nc\r\n\xe8" "aj\r\nA\r\n");
    EXPECT_EQ(ReadAll("performers.txt"), "Oliver\r\n\xc8ola\r\n\xe8ola\r\n\r\n");
    std::string strLog = FindPlayLog();
    EXPECT_TRUE(std::regex_match(strLog, std::regex(R"(QV\d{14}1\.log)"))) << strLog;
    const std::string path = ",\"\\\\manually\\entered\\song.mp3\"";
    EXPECT_EQ(RecordsWithoutStamp(ReadAll(strLog.c_str())), (std::vector<std::string>{
                                                                 ",100,201,200,\"\xe8" "aj\",\"Oliver\"" + path,
                                                                 ",100,201,200,\"A\",\"\xe8ola\"" + path,
                                                                 ",100,201,200,\"\",\"\"" + path,
                                                                 ",100,201,200,\"A\",\"\"" + path,
                                                                 ",100,201,202,\"\",\"\",\"\"",
                                                             }));
}

TEST_F(EntryWorkflowTest, CloseWithoutFilesOrEntries)
{
    m_workflow.Start();
    m_workflow.LoadSuggestionFiles();
    m_workflow.OnDestroy();
    EXPECT_EQ(ReadAll("titles.txt"), "");
    EXPECT_EQ(ReadAll("performers.txt"), "");
    EXPECT_EQ(RecordsWithoutStamp(ReadAll(FindPlayLog().c_str())),
              (std::vector<std::string>{",100,201,202,\"\",\"\",\"\""}));
}

TEST_F(EntryWorkflowTest, LinesWithNulAndHighBytesComeBackByteForByte)
{
    const std::string titles("a\0b\r\n\xe8\x9a\xff\r\n", 10);
    WriteAll("titles.txt", titles);
    m_workflow.Start();
    m_workflow.LoadSuggestionFiles();
    m_workflow.OnDestroy();
    EXPECT_EQ(ReadAll("titles.txt"), titles);
}

TEST_F(EntryWorkflowTest, FileNotReadWholeIsNotRewritten)
{
    struct Row {
        const char* name;
        std::string titles;
        bool bHeld;            // another program holds titles.txt at start
        const char* pszThrowAt; // loading fails at this line
        bool bTitlesSaved;
        bool bPerformersSaved;
    } rows[] = {
        {"held open at start", "a\r\n", true, nullptr, false, true},
        {"Ctrl-Z with text after it", "a\r\n\x1a" "b\r\n", false, nullptr, false, true},
        {"error in the middle of loading", "a\r\nb\r\n", false, "b", false, false},
        {"Ctrl-Z as the last byte", "a\r\n\x1a", false, nullptr, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScreenStandIn screen;
        CPlayLog playLog;
        CEntryWorkflow workflow(screen, playLog);
        WriteAll("titles.txt", row.titles);
        WriteAll("performers.txt", "p");
        if (row.pszThrowAt)
            screen.m_strThrowAt = row.pszThrowAt;
        {
            CFile other;
            if (row.bHeld) {
                ASSERT_TRUE(other.Open("titles.txt", CFile::modeRead | CFile::shareExclusive));
            }
            try {
                workflow.LoadSuggestionFiles();
            } catch (const CFileException&) {
                EXPECT_TRUE(row.pszThrowAt);
            }
        }
        screen.Type("new", "new");
        workflow.OnBnClickedEnter();
        workflow.OnDestroy();
        EXPECT_EQ(ReadAll("titles.txt"), row.bTitlesSaved ? "a\r\nnew\r\n" : row.titles);
        EXPECT_EQ(ReadAll("performers.txt"), row.bPerformersSaved ? "p\r\nnew\r\n" : "p");
    }
}

TEST_F(EntryWorkflowTest, UnopenablePlayLogStillKeepsHistoryAndLists)
{
    SetClockForTesting([]() -> int64_t { return 1118232622; });
    CFile other; // another run holds the play log of this second
    ASSERT_TRUE(other.Open(m_playLog.MakeFileName(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    crt::srand(1);

    m_workflow.Start();
    EXPECT_FALSE(m_playLog.m_bOpen);
    EXPECT_EQ(m_playLog.GetOpenError().m_strFileName, other.GetFilePath());
    m_workflow.LoadSuggestionFiles();
    m_screen.Type("t", "p");
    m_workflow.OnBnClickedEnter();
    m_workflow.OnDestroy();

    EXPECT_EQ(m_screen.m_rows.size(), 1u);
    EXPECT_EQ(ReadAll("titles.txt"), "t\r\n");
    EXPECT_EQ(ReadAll("performers.txt"), "p\r\n");
    other.Close();
    EXPECT_EQ(ReadAll(other.GetFilePath()), "");
}

TEST_F(EntryWorkflowTest, ClockOutsideLocalTimeLeavesTheHistoryTimeEmpty)
{
    SetClockForTesting([]() -> int64_t { return -1; });
    m_workflow.Start();
    m_screen.Type("t", "p");
    m_workflow.OnBnClickedEnter();
    ASSERT_EQ(m_screen.m_rows.size(), 1u);
    EXPECT_EQ(m_screen.m_rows[0][0], "");
    EXPECT_EQ(ReadAll("Invalid DateTime1.log"),
              "Invalid DateTime,100,201,200,\"t\",\"p\",\"\\\\manually\\entered\\song.mp3\"\r\n");
}

TEST(EntryWorkflow, WriteErrorEndsTheOperation)
{
    if (SmallDiskDir().IsEmpty())
        GTEST_SKIP() << "ENTRY_SMALL_DISK is not set: no small file system to fill";
    CSmallDiskLock diskLock;
    CTempDir dir(SmallDiskDir());
    CWorkingDir cwd(dir.Path());
    WriteAll("titles.txt", "old\r\n");
    ScreenStandIn screen;
    CPlayLog playLog;
    CEntryWorkflow workflow(screen, playLog);
    workflow.Start();
    workflow.LoadSuggestionFiles();
    ASSERT_TRUE(FillDisk(dir.Path()));

    // The entry stops at its record: no new suggestion, no row, no focus.
    screen.Type("new", "new");
    EXPECT_THROW(workflow.OnBnClickedEnter(), CFileException);
    EXPECT_EQ(screen.List(kTitles), (std::vector<std::string>{"old"}));
    EXPECT_EQ(screen.m_rows.size(), 0u);
    EXPECT_EQ(screen.m_nFocused, 0);

    // The close stops at titles.txt, which keeps what it held.
    screen.AddString(kTitles, std::string(100 * 1024, 'x').c_str());
    EXPECT_THROW(workflow.OnDestroy(), CFileException);
    EXPECT_EQ(ReadAll("titles.txt"), "old\r\n");
    EXPECT_EQ(ReadAll("performers.txt"), "<missing>");
    EXPECT_EQ(ReadAll(playLog.m_file.GetFilePath()), "");
}
