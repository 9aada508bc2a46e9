#include "app/EntryWorkflow.h"
#include "tests/app/ScreenStandIn.h"

#include "platform/Clock.h"
#include "platform/FileFault.h"
#include "platform/Random.h"
#include "records/PlayLogFormat.h"
#include "tests/TempDir.h"
#include "tests/ArrayStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
const LONG kIoError = ERROR_READ_FAULT;
#else
const LONG kIoError = EIO;
#endif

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
        nEnd = std::min(nEnd, bytes.size());
        std::string line = bytes.substr(nStart, nEnd - nStart);
        EXPECT_TRUE(std::regex_match(line.substr(0, 19), stamp)) << line;
        records.push_back(line.substr(std::min<size_t>(19, line.size())));
        nStart = nEnd + 2;
    }
    return records;
}

// The CR LF lines of a file's bytes.
std::vector<std::string> RecordsOf(const std::string& bytes)
{
    std::vector<std::string> lines;
    for (size_t nStart = 0, nEnd; nStart < bytes.size(); nStart = nEnd + 2) {
        nEnd = bytes.find("\r\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = bytes.size();
        lines.push_back(bytes.substr(nStart, nEnd - nStart));
    }
    return lines;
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
    list.Add(CString("\310aj"));
    list.Add(CString(""));
    list.Add(CString("a\0b", 3));
    struct Row {
        const char* name;
        CString text;
        BOOL bFound;
    } rows[] = {
        {"same bytes", CString("\310aj"), TRUE},
        {"other case of a letter", CString("\350aj"), FALSE},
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
    WriteAll("performers.txt", "Oliver\r\n\310ola");
    m_workflow.Start();
    m_workflow.LoadSuggestionFiles();
    EXPECT_EQ(m_screen.List(kTitles), (std::vector<std::string>{"a", "b", "", "c"}));

    struct Entry {
        const char* title;
        const char* performer;
    } entries[] = {
        {"\350aj", "Oliver"}, // a new title, a known performer
        {"A", "\350ola"},     // both differ from known ones only in case
        {"", ""},             // the empty title is known from the empty line
        {"A", ""},            // nothing new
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

    EXPECT_EQ(ReadAll("titles.txt"), "a\r\nb\r\n\r\nc\r\n\350aj\r\nA\r\n");
    EXPECT_EQ(ReadAll("performers.txt"), "Oliver\r\n\310ola\r\n\350ola\r\n\r\n");
    std::string strLog = FindPlayLog();
    EXPECT_TRUE(std::regex_match(strLog, std::regex(R"(QV\d{14}1\.log)"))) << strLog;
    const std::string path = ",\"\\\\manually\\entered\\song.mp3\"";
    EXPECT_EQ(RecordsWithoutStamp(ReadAll(strLog.c_str())), (std::vector<std::string>{
                                                                ",100,201,200,\"\350aj\",\"Oliver\"" + path,
                                                                ",100,201,200,\"A\",\"\350ola\"" + path,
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
    const std::string titles("a\0b\r\n\350\232\377\r\n", 10);
    WriteAll("titles.txt", titles);
    m_workflow.Start();
    m_workflow.LoadSuggestionFiles();
    m_workflow.OnDestroy();
    EXPECT_EQ(ReadAll("titles.txt"), titles);
}

TEST_F(EntryWorkflowTest, ListNotReadWholeIsToldAndGetsTheNewEntriesAtClose)
{
    struct Row {
        const char* name;
        std::string titles;
        bool bHeld;        // another program holds titles.txt at start
        bool bReadFails;   // reading titles.txt fails at start
        bool bFolder;      // titles.txt is a folder
        std::string saved; // titles.txt after the close, "" when it cannot be saved
    } rows[] = {
        {"held open at start, free at close", "a\r\n", true, false, false, "a\r\nnew\r\n"},
        {"read error", "a\r\nb\r\n", false, true, false, "a\r\nb\r\nnew\r\n"},
        {"Ctrl-Z with text after it", "a\r\n\032b\r\n", false, false, false, ""},
        {"a folder", "", false, false, true, ""},
        {"Ctrl-Z as the last byte is no error", "a\r\n\032", false, false, false, "a\r\nnew\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        ScreenStandIn screen;
        CPlayLog playLog;
        CEntryWorkflow workflow(screen, playLog);
        if (row.bFolder)
            std::filesystem::create_directory("titles.txt");
        else
            WriteAll("titles.txt", row.titles);
        WriteAll("performers.txt", "p");
        workflow.Start();
        {
            CFile other;
            if (row.bHeld) {
                ASSERT_TRUE(other.Open("titles.txt", CFile::modeRead | CFile::shareExclusive));
            }
            if (row.bReadFails)
                ArmFileFault({2, kIoError}); // the first read of titles.txt, after its open
            workflow.LoadSuggestionFiles();
            DisarmFileFault();
        }
        std::string told(workflow.TakeMessages().View());
        bool bUnreadable = row.saved.empty() || row.bReadFails || row.bHeld;
        std::string strPath(CFile::GetFullPath("titles.txt").View());
        if (bUnreadable) {
            EXPECT_EQ(told.find("Popis nije mogu\346e pro\350itati: " + strPath + "\n"), 0u) << told;
            EXPECT_NE(told.find("pri zatvaranju"), std::string::npos) << told;
        } else {
            EXPECT_EQ(told, "");
        }
        EXPECT_EQ(screen.List(IEntryScreen::performerBox), std::vector<std::string>{"p"});

        screen.Type("new", "new");
        workflow.OnBnClickedEnter();
        workflow.OnDestroy();
        told = workflow.TakeMessages().View();
        if (!row.saved.empty()) {
            EXPECT_EQ(ReadAll("titles.txt"), row.saved);
            EXPECT_EQ(told, "");
        } else {
            if (!row.bFolder) {
                EXPECT_EQ(ReadAll("titles.txt"), row.titles);
            }
            EXPECT_EQ(told.find("Popis nije mogu\346e spremiti: " + strPath + "\n"), 0u) << told;
            EXPECT_NE(told.find("sa\350uvane su u " + strPath + ".journal i bit"), std::string::npos) << told;
        }
        EXPECT_EQ(ReadAll("titles.txt.unsaved"), "<missing>");
        EXPECT_EQ(ReadAll("performers.txt"), "p\r\nnew\r\n");
        EXPECT_EQ(RecordsWithoutStamp(ReadAll(FindPlayLog().c_str())).size(), 2u);

        // Saved or kept in the journal, the next start offers it.
        ScreenStandIn next;
        CPlayLog nextLog;
        CEntryWorkflow nextWorkflow(next, nextLog);
        nextWorkflow.LoadSuggestionFiles();
        EXPECT_TRUE(IsStringInArray("new", next.m_arrSearch[kTitles]));
    }
}

TEST_F(EntryWorkflowTest, ListUnreadableWithoutNewEntriesIsLeftAloneAtClose)
{
    WriteAll("titles.txt", "a\032b");
    m_workflow.Start();
    m_workflow.LoadSuggestionFiles();
    EXPECT_NE(m_workflow.TakeMessages().Find("Ctrl-Z"), -1);
    m_workflow.OnDestroy();
    EXPECT_EQ(m_workflow.TakeMessages(), "") << "told once, at start";
    EXPECT_EQ(ReadAll("titles.txt"), "a\032b");
    EXPECT_EQ(ReadAll("titles.txt.unsaved"), "<missing>");
}

TEST_F(EntryWorkflowTest, TitleWithCtrlZIsMergedWithoutItSoTheListStaysReadable)
{
    WriteAll("titles.txt", "old\r\n");
    // Enter takes no Ctrl-Z into a list; a change that got into the journal
    // another way is merged as Enter takes a pasted text, and told.
    WriteAll("titles.txt.journal", "#0123456789abcdef\r\n+a\032b\r\n+c\032\r\n-c\032\r\n");
    m_workflow.Start();
    m_workflow.LoadSuggestionFiles();
    m_screen.Type("new", "p");
    m_workflow.OnBnClickedEnter();
    m_workflow.OnDestroy();
    EXPECT_EQ(ReadAll("titles.txt"), "old\r\nab\r\nnew\r\n");
    std::string told(m_workflow.TakeMessages().View());
    EXPECT_EQ(told, "Unosi sa znakom Ctrl-Z upisani su u popis bez kontrolnih znakova: " +
                        std::string(CFile::GetFullPath("titles.txt").View()) + "\n\204ab\223.");
}

// A paste may bring line breaks and control characters into a box; the
// record, both lists, the history and the next session's history all get
// the same single line.
TEST(EntryWorkflow, PastedLineBreaksBecomeSpacesAndControlCharactersGo)
{
    struct Row {
        const char* name;
        std::string pasted;
        std::string entered;
    } rows[] = {
        {"CR", "Prvi\rdrugi", "Prvi drugi"},
        {"LF", "Prvi\ndrugi", "Prvi drugi"},
        {"CR LF", "Prvi\r\ndrugi\r\n", "Prvi drugi "},
        {"two line breaks", "a\n\r\nb", "a  b"},
        {"NUL", std::string("a\0b", 3), "ab"},
        {"Ctrl-Z", "a\032b", "ab"},
        {"the rest below 32, and DEL stays", "\001\ta\037b\177", "ab\177"},
    };
    // "title|performer" of each history row.
    auto shown = [](const ScreenStandIn& screen) {
        std::vector<std::string> texts;
        for (const auto& cells : screen.m_rows)
            texts.push_back(cells[1] + "|" + cells[2]);
        return texts;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::string> history{row.entered + "|x" + row.entered};
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        std::string told;
        {
            ScreenStandIn screen;
            CPlayLog playLog;
            CEntryWorkflow workflow(screen, playLog);
            workflow.Start();
            workflow.LoadSuggestionFiles();
            screen.m_strText[IEntryScreen::titleBox] = CString(row.pasted);
            screen.m_strText[IEntryScreen::performerBox] = CString("x" + row.pasted);
            workflow.OnBnClickedEnter();
            EXPECT_EQ(shown(screen), history);
            workflow.OnDestroy();
            told = workflow.TakeMessages().View();
        }
        EXPECT_EQ(told, "");
        EXPECT_EQ(RecordsWithoutStamp(ReadAll(FindPlayLog().c_str())),
                  (std::vector<std::string>{
                      std::string(FormatEntryRecord("", CString(row.entered), CString("x" + row.entered)).View()),
                      std::string(FormatClosingRecord("").View())}));
        EXPECT_EQ(ReadAll("titles.txt"), row.entered + "\r\n");
        EXPECT_EQ(ReadAll("performers.txt"), "x" + row.entered + "\r\n");

        ScreenStandIn screen;
        CPlayLog playLog;
        CEntryWorkflow next(screen, playLog);
        next.LoadSuggestionFiles();
        next.ShowTodaysEntries();
        EXPECT_EQ(screen.List(kTitles), std::vector<std::string>{row.entered});
        EXPECT_EQ(shown(screen), history) << "the next session's history";
    }
}

TEST_F(EntryWorkflowTest, UnopenablePlayLogIsToldAndStillKeepsHistoryAndLists)
{
    CPlayLog playLog("no such folder\\");
    CEntryWorkflow workflow(m_screen, playLog);
    workflow.Start();
    EXPECT_EQ(playLog.GetState(), CPlayLog::State::closed);
    workflow.LoadSuggestionFiles();
    CString strTold = workflow.TakeMessages();
    EXPECT_EQ(strTold.Find("Dnevnik nije mogu\346e otvoriti: " + playLog.GetOpenError().m_strFileName + "\n"), 0)
        << strTold.GetString();
    EXPECT_EQ(playLog.GetOpenError().m_strFileName.Find(CFile::GetFullPath("no such folder")), 0);
    m_screen.Type("t", "p");
    workflow.OnBnClickedEnter();
    workflow.OnDestroy();

    EXPECT_EQ(m_screen.m_rows.size(), 1u);
    EXPECT_EQ(ReadAll("titles.txt"), "t\r\n");
    EXPECT_EQ(ReadAll("performers.txt"), "p\r\n");
    EXPECT_EQ(workflow.TakeMessages(), "");
}

// Copies of the tool in the working folder, each on a thread of its own:
// each starts, enters what enter(screen, workflow, n) enters, and once all
// have done so they close at the same moment. What each told at close.
template <class Enter>
std::vector<std::string> CopiesClosingTogether(int nCopies, Enter enter)
{
    std::atomic<int> nReady{0};
    std::vector<std::string> told(static_cast<size_t>(nCopies));
    auto copy = [&](int n) {
        ScreenStandIn screen;
        CPlayLog playLog;
        CEntryWorkflow workflow(screen, playLog);
        workflow.Start();
        workflow.LoadSuggestionFiles();
        enter(screen, workflow, n);
        for (++nReady; nReady < nCopies;) {
        }
        workflow.OnDestroy();
        told[size_t(n)] = workflow.TakeMessages().View();
    };
    std::vector<std::thread> others;
    for (int n = 1; n < nCopies; ++n)
        others.emplace_back(copy, n);
    copy(0);
    for (std::thread& other : others)
        other.join();
    return told;
}

// Two copies of the tool in one folder, each with its own new title and
// performer, close at the same moment: both keep their entries and records.
TEST(EntryWorkflow, TwoCopiesClosingTogetherKeepEveryNewEntry)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    for (int nRound = 0; nRound < 30; ++nRound) {
        SCOPED_TRACE(nRound);
        WriteAll("titles.txt", "old\r\n");
        WriteAll("performers.txt", "");
        std::vector<std::string> told =
            CopiesClosingTogether(2, [](ScreenStandIn& screen, CEntryWorkflow& workflow, int n) {
                std::string strNew = "new " + std::to_string(n);
                screen.Type(strNew.c_str(), strNew.c_str());
                workflow.OnBnClickedEnter();
            });
        EXPECT_EQ(told[0] + told[1], "");
        std::string titles = ReadAll("titles.txt");
        EXPECT_TRUE(titles == "old\r\nnew 0\r\nnew 1\r\n" || titles == "old\r\nnew 1\r\nnew 0\r\n") << titles;
        std::string performers = ReadAll("performers.txt");
        EXPECT_TRUE(performers == "new 0\r\nnew 1\r\n" || performers == "new 1\r\nnew 0\r\n") << performers;
        size_t nLogs = 0;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            if (entry.path().extension() != ".log")
                continue;
            ++nLogs;
            EXPECT_EQ(RecordsWithoutStamp(ReadAll(entry.path().string().c_str())).size(), 2u);
            std::filesystem::remove(entry.path());
        }
        EXPECT_EQ(nLogs, 2u);
    }
}

// Five copies close together on a list that may not be written, with a
// journal that cannot be written either: each falls back to
// titles.txt.unsaved at the same moment, and each waits there for the one
// before it, so all keep their titles, round after round.
TEST(EntryWorkflow, CopiesFallingBackTogetherAllKeepTheirEntries)
{
    constexpr int kCopies = 5;
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    namespace fs = std::filesystem;
    for (int nRound = 0; nRound < 20; ++nRound) {
        SCOPED_TRACE(nRound);
        WriteAll("titles.txt", "old\r\n");
        fs::permissions("titles.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::create_directory("titles.txt.journal");
        std::vector<std::string> told =
            CopiesClosingTogether(kCopies, [](ScreenStandIn& screen, CEntryWorkflow& workflow, int n) {
                for (int i = 0; i < 3; ++i) {
                    std::string strTitle = "copy " + std::to_string(n) + " title " + std::to_string(i);
                    screen.Type(strTitle.c_str(), "p");
                    workflow.OnBnClickedEnter();
                }
            });
        std::vector<std::string> unsaved = RecordsOf(ReadAll("titles.txt.unsaved"));
        std::sort(unsaved.begin(), unsaved.end());
        std::vector<std::string> expected;
        for (int n = 0; n < kCopies; ++n) {
            EXPECT_NE(told[n].find("spremljeni su u"), std::string::npos) << told[n];
            for (int i = 0; i < 3; ++i)
                expected.push_back("copy " + std::to_string(n) + " title " + std::to_string(i));
        }
        EXPECT_EQ(unsaved, expected);
        fs::permissions("titles.txt", fs::perms::owner_write, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator("."))
            if (entry.path().extension() == ".log" || entry.path().extension() == ".unsaved")
                fs::remove(entry.path());
    }
}

#ifndef _WIN32
// Symbolic links that another account may plant in a shared folder: the
// lock file and .unsaved are never followed, and a list link that names
// nothing is told rather than replaced by a plain file. The title entered
// goes nowhere but where the operator is told it went.
TEST(EntryWorkflow, LinksInTheFolderAreRefusedAndTold)
{
    const std::string kIsLink = "Datoteka je simboli\350ka veza; u nju se ne pi\232e.";
    const std::string kToNothing = "Simboli\350ka veza ne pokazuje ni na jednu datoteku.";
    const std::string kNotThere = "Prijedlozi koje su druge kopije programa dodale ili uklonile mo\236da nisu tu.";
    const std::string kAtClose = "Promjene ove sesije bit \346e upisane u popis pri zatvaranju programa.";
    const std::string kInJournal =
        "Promjene popisa sa\350uvane su u <dir>titles.txt.journal i bit \346e upisane u popis \350im ga bude mogu\346e "
        "spremiti.";
    struct Row {
        const char* name;
        const char* pszLink; // the link in the working folder, to elsewhere/target
        bool bReadOnlyList;  // titles.txt may not be written: the close falls back
        std::string toldAtStart;
        std::string toldAtClose; // with <dir> for the working folder
        std::string unsaved;     // titles.txt.unsaved after the close
    } rows[] = {
        // With a journal that cannot be written either (a folder), the title
        // goes to .unsaved, which is a link.
        {".unsaved is a link", "titles.txt.unsaved", true,
         "Promjene popisa nije mogu\346e pro\350itati: <dir>titles.txt.journal\nIs a directory\n" + kNotThere,
         "Promjenu popisa nije mogu\346e odmah spremiti: <dir>titles.txt.journal\nIs a directory\n" + kAtClose +
             "\n\nPopis nije mogu\346e spremiti: <dir>titles.txt\nPermission denied\n"
             "Novi unosi ove sesije nisu spremljeni ni u <dir>titles.txt.unsaved\n" +
             kIsLink,
         "<link>"},
        {".lock is a link", "titles.txt.lock", false, "",
         "Popis nije mogu\346e spremiti: <dir>titles.txt.lock\n" + kIsLink + "\n" + kInJournal, "<missing>"},
        {"the list is a link to nothing", "titles.txt", false,
         "Popis nije mogu\346e pro\350itati: <dir>titles.txt\n" + kToNothing +
             "\nNovi unosi ove sesije bit \346e dodani u taj popis pri zatvaranju.",
         "Popis nije mogu\346e spremiti: <dir>titles.txt\n" + kToNothing + "\n" + kInJournal, "<missing>"},
        // The title goes to the list at close instead.
        {"the journal is a link", "titles.txt.journal", false,
         "Promjene popisa nije mogu\346e pro\350itati: <dir>titles.txt.journal\n" + kIsLink + "\n" + kNotThere,
         "Promjenu popisa nije mogu\346e odmah spremiti: <dir>titles.txt.journal\n" + kIsLink + "\n" + kAtClose,
         "<missing>"},
    };
    namespace fs = std::filesystem;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        std::string strDir(CFile::GetFullPath("x").View());
        strDir.pop_back(); // the folder with its separator
        auto withDir = [&](std::string text) {
            for (size_t n; (n = text.find("<dir>")) != std::string::npos;)
                text.replace(n, 5, strDir);
            return text;
        };
        fs::create_directory("elsewhere");
        if (std::string(row.pszLink) != "titles.txt")
            WriteAll("titles.txt", "old\r\n");
        if (row.bReadOnlyList) {
            fs::permissions("titles.txt", fs::perms::owner_read);
            fs::create_directory("titles.txt.journal");
        }
        ASSERT_EQ(symlink("elsewhere/target", row.pszLink), 0);
        ScreenStandIn screen;
        CPlayLog playLog;
        CEntryWorkflow workflow(screen, playLog);
        workflow.Start();
        workflow.LoadSuggestionFiles();
        EXPECT_EQ(std::string(workflow.TakeMessages().View()), withDir(row.toldAtStart));
        screen.Type("new", "p");
        workflow.OnBnClickedEnter();
        workflow.OnDestroy();
        EXPECT_EQ(std::string(workflow.TakeMessages().View()), withDir(row.toldAtClose));
        EXPECT_TRUE(fs::is_symlink(row.pszLink)) << "the link was replaced";
        EXPECT_FALSE(fs::exists("elsewhere/target")) << "something was written where the link points";
        if (row.unsaved != "<link>") {
            EXPECT_EQ(ReadAll("titles.txt.unsaved"), row.unsaved);
        }
        if (std::string(row.pszLink) == "titles.txt.journal") {
            EXPECT_EQ(ReadAll("titles.txt"), "old\r\nnew\r\n");
        }
    }
}
#endif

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

// A disk that fills up: an entry whose record cannot be written stops at it,
// an entry whose record got in but whose texts no journal could take keeps
// them for the close, and the close tells each list it could not save.
using EntryWorkflowOnSmallDisk = SmallDiskTest;

TEST_F(EntryWorkflowOnSmallDisk, WriteErrorEndsTheOperation)
{
    const CTempDir& dir = Dir();
    CWorkingDir cwd(dir.Path());
    WriteAll("titles.txt", "old\r\n");
    ScreenStandIn screen;
    CPlayLog playLog;
    CEntryWorkflow workflow(screen, playLog);
    workflow.Start();
    workflow.LoadSuggestionFiles();
    // Room for the play log's first records, none for a journal.
    ASSERT_TRUE(FillDisk(dir.Path(), 4096));

    screen.Type("new", "p");
    workflow.OnBnClickedEnter();
    std::string told(workflow.TakeMessages().View());
    std::string strTitles(CFile::GetFullPath("titles.txt").View());
    std::string strPerformers(CFile::GetFullPath("performers.txt").View());
    EXPECT_EQ(told.find("Promjenu popisa nije mogu\346e odmah spremiti: " + strTitles + ".journal\n"), 0u) << told;
    EXPECT_NE(told.find("Promjenu popisa nije mogu\346e odmah spremiti: " + strPerformers + ".journal\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(screen.List(kTitles), (std::vector<std::string>{"old", "new"}));

    // The entry stops at its record: no new suggestion, no row, no focus.
    std::string strLong(5000, 'x');
    screen.Type(strLong.c_str(), "newer");
    EXPECT_THROW(workflow.OnBnClickedEnter(), CFileException);
    EXPECT_EQ(screen.List(kTitles), (std::vector<std::string>{"old", "new"}));
    EXPECT_EQ(screen.m_rows.size(), 1u);
    EXPECT_EQ(screen.m_nFocused, 1);

    // The close goes through every step: titles.txt keeps what it held, and
    // the operator learns of each failure.
    workflow.OnDestroy();
    EXPECT_EQ(ReadAll("titles.txt"), "old\r\n");
    told = workflow.TakeMessages().View();
    EXPECT_EQ(told.find("Popis nije mogu\346e spremiti: " + strTitles + "\n"), 0u) << told;
    EXPECT_NE(told.find("nisu spremljeni ni u " + strTitles + ".unsaved\n"), std::string::npos) << told;
    EXPECT_NE(told.find("nisu spremljeni ni u " + strPerformers + ".unsaved\n"), std::string::npos) << told;
    std::vector<std::string> records = RecordsWithoutStamp(ReadAll(playLog.GetFilePath()));
    EXPECT_EQ(records.size(), 2u);
}
