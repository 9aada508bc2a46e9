// Every operation that writes a record file, run again and again with the
// N-th lowest file call failing (N = 1, 2, ... until the operation passes
// untouched), for each kind of failure. After each run: the file is the old
// or the new one, never a mix and never empty; no record is glued to a
// fragment; every record that was acknowledged is there; and every failure
// was raised or told.
#include "app/EntryWorkflow.h"
#include "platform/Clock.h"
#include "platform/FileFault.h"
#include "platform/Random.h"
#include "records/PlayLog.h"
#include "records/PlayLogCorrection.h"
#include "records/PlayLogFormat.h"
#include "records/SuggestionFile.h"
#include "tests/records/Additions.h"
#include "tests/ArrayStrings.h"
#include "tests/app/ScreenStandIn.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// The line of an entry record with an empty performer.
std::string Record(const std::string& stamp, const std::string& title)
{
    return std::string(FormatEntryRecord(CString(stamp), CString(title), "").View());
}

struct FaultKind {
    const char* name;
    LONG lOsError;
    int nFailing;
    bool bShortWrite;
};

const FaultKind kKinds[] = {
    {"disk full once", kDiskFull, 1, false},
    {"I/O error once", kHardIO, 1, false},
    {"short write, then the disk stays full", kDiskFull, INT_MAX, true},
    {"I/O error from then on", kHardIO, INT_MAX, false},
};

// Runs the operation with the n-th call failing; FALSE once it made fewer
// than n calls, that is once it ran untouched.
template <class Operation>
bool RunWithFault(const FaultKind& kind, int n, Operation operation)
{
    ArmFileFault({n, kind.lOsError, kind.nFailing, kind.bShortWrite});
    operation();
    int nCalls = FileCallsSinceArmed();
    DisarmFileFault();
    return nCalls >= n;
}

// Runs the case for every kind of failure and N = 1, 2, ... until it returns
// FALSE: the operation passed untouched.
template <class Case>
void ForEveryFault(Case runCase)
{
    for (const FaultKind& kind : kKinds) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(kind.name) + ", call " + std::to_string(n));
            if (!runCase(kind, n))
                break;
        }
    }
}

std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    size_t nStart = 0;
    while (nStart < bytes.size()) {
        size_t nEnd = bytes.find("\r\n", nStart);
        if (nEnd == std::string::npos) {
            lines.push_back(bytes.substr(nStart) + "<no line end>");
            break;
        }
        lines.push_back(bytes.substr(nStart, nEnd - nStart));
        nStart = nEnd + 2;
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class InjectedFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClockForTesting([]() -> int64_t { return 1118232622; });
    }
    void TearDown() override
    {
        DisarmFileFault();
        SetClockForTesting(nullptr);
    }
};

} // namespace

// A read that fails part way through a list ends the load as unreadable,
// with every line read before it handed on: the later the failing read, the more lines, and
// always the list's first lines.
TEST_F(InjectedFailureTest, LoadThatFailsHandsOnTheLinesReadBeforeTheError)
{
    CTempDir dir;
    std::string bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += "line " + std::to_string(i) + "\r\n";
    WriteAll(dir / "titles.txt", bytes);
    const std::vector<std::string> all = Lines(bytes);
    std::vector<size_t> counts; // lines handed on, for each failing read
    for (int n = 1;; ++n) {
        SCOPED_TRACE("call " + std::to_string(n));
        CStringArray lines;
        ArmFileFault({n, kHardIO, 1, false});
        CFileException error;
        SuggestionLoad load = ReadSuggestionLines(
            dir / "titles.txt", [](void* p, CString& line) { static_cast<CStringArray*>(p)->Add(line); }, &lines,
            &error);
        const bool bRaised = load == SuggestionLoad::unreadable;
        const int nCalls = FileCallsSinceArmed();
        DisarmFileFault();
        for (INT_PTR i = 0; i < lines.GetSize(); ++i)
            ASSERT_EQ(std::string(lines[i].GetString()), all[size_t(i)]);
        // Opening the list and its first read both fail with nothing read.
        if (bRaised && (lines.GetSize() > 0 || counts.empty()))
            counts.push_back(size_t(lines.GetSize()));
        if (nCalls < n) {
            EXPECT_EQ(size_t(lines.GetSize()), all.size());
            break;
        }
    }
    ASSERT_GE(counts.size(), 3u) << "the list takes several reads";
    for (size_t k = 1; k < counts.size() && counts[k - 1] < all.size(); ++k)
        EXPECT_GT(counts[k], counts[k - 1]) << "a read that succeeded handed its lines on";
}

// A save that failed left the old list; one whose folder sync failed after
// the replace says so, apart from a clean save and from a failed one.
TEST_F(InjectedFailureTest, SaveLeavesTheOldOrTheNewListAndTellsWhichFailed)
{
    const std::string old = "a\r\nb\r\n";
    const std::string merged = "a\r\nb\r\nnew\r\n";
    CStringArray added;
    added.Add(CString("new"));
    int nUnconfirmed = 0;
    ForEveryFault([&](const FaultKind& kind, int n) -> bool {
        CTempDir dir;
        CString strName = dir / "titles.txt";
        WriteAll(strName, old);
        SuggestionSaveResult saved;
        bool bTouched = RunWithFault(kind, n, [&] { saved = SaveSuggestionFile(strName, Additions(added)); });
        std::string now = ReadAll(strName);
        switch (saved.outcome) {
        case SuggestionSave::saved: EXPECT_EQ(now, merged); break;
        case SuggestionSave::savedUnconfirmed:
            EXPECT_EQ(now, merged);
            ++nUnconfirmed;
            break;
        default: EXPECT_EQ(now, old) << "a save that failed changed the list"; break;
        }
        if (saved.outcome != SuggestionSave::saved) {
            EXPECT_NE(saved.error.m_cause, CFileException::none);
        }
        // After the list was saved, a journal that could not say so leaves
        // the other copies only the list's file time to go by: no save is
        // known to them by a number then. A journal or .unsaved that could
        // not be read stops no save; the result says so.
        bool bJournalUnread =
            saved.journalError.m_cause != CFileException::none || saved.unsavedError.m_cause != CFileException::none;
        EXPECT_EQ(saved.outcome != SuggestionSave::saved || saved.nSave == 0 || bJournalUnread, bTouched)
            << "a failure went by unnoticed, or nothing failed";
        size_t nFiles = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path().GetString()))
            nFiles += entry.path().extension() == ".tmp";
        EXPECT_EQ(nFiles, 0u) << "a temporary file is left";
        return bTouched;
    });
    EXPECT_GT(nUnconfirmed, 0) << "no run failed at the folder's sync";
}

TEST_F(InjectedFailureTest, RecordIsWholeOrToldAndTheNextOneStartsALine)
{
    ForEveryFault([&](const FaultKind& kind, int n) -> bool {
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        crt::srand(1);
        CPlayLog log;
        log.OpenNewFile();
        EXPECT_EQ(log.GetState(), CPlayLog::State::open);
        log.WriteEntry("first", "");
        const std::string first = Lines(ReadAll(log.GetFilePath()))[0];
        bool bRaised = false;
        bool bMayHoldPart = false;
        bool bTouched = RunWithFault(kind, n, [&] {
            try {
                log.WriteEntry("second", "");
            } catch (const CFileException& e) {
                bRaised = true;
                bMayHoldPart = log.MayHoldPartOfRecord();
                EXPECT_EQ(e.m_cause, CFileException::diskFull);
            }
        });
        EXPECT_EQ(bRaised, bTouched);
        log.WriteEntry("third", "");
        std::vector<std::string> lines = Lines(ReadAll(log.GetFilePath()));
        const std::string second = Record(first.substr(0, 19), "second");
        const std::string third = Record(first.substr(0, 19), "third");
        if (lines.size() < 2) {
            ADD_FAILURE() << "records are missing";
            return false;
        }
        EXPECT_EQ(lines.front(), first);
        EXPECT_EQ(lines.back(), third) << "the next record is glued to something";
        if (!bRaised) {
            EXPECT_EQ(lines, (std::vector<std::string>{first, second, third}));
        } else if (!bMayHoldPart) {
            EXPECT_EQ(lines, (std::vector<std::string>{first, third}));
        } else {
            EXPECT_LE(lines.size(), 3u);
            if (lines.size() == 3) {
                EXPECT_EQ(second.find(lines[1]), 0u) << "only a piece of the failed record: " << lines[1];
            }
        }
        return bTouched;
    });
}

TEST_F(InjectedFailureTest, CutThatFailsTwiceLeavesTheFragmentAsALineOfItsOwn)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    crt::srand(1);
    CPlayLog log;
    log.OpenNewFile();
    // The write puts half the record in; the cut-back after it and the one
    // tried again before the next record fail too.
    ArmFileFault({1, kDiskFull, 3, true});
    EXPECT_THROW(log.WriteEntry("second", ""), CFileException);
    EXPECT_TRUE(log.MayHoldPartOfRecord());
    log.WriteEntry("third", "");
    DisarmFileFault();
    EXPECT_FALSE(log.MayHoldPartOfRecord());
    std::vector<std::string> lines = Lines(ReadAll(log.GetFilePath()));
    ASSERT_EQ(lines.size(), 2u);
    const std::string stamp = lines[0].substr(0, 19);
    const std::string second = Record(stamp, "second");
    EXPECT_EQ(second.find(lines[0]), 0u) << "a piece of the failed record: " << lines[0];
    EXPECT_LT(lines[0].size(), second.size());
    EXPECT_EQ(lines[1], Record(stamp, "third"));
}

namespace {

// The entry workflow's window side, with "new" in both boxes.
struct Screen : ScreenStandIn {
    Screen() { Type("new", "new"); }
};

} // namespace

TEST_F(InjectedFailureTest, CloseKeepsOrTellsEveryNewEntryAndTheClosingRecord)
{
    ForEveryFault([&](const FaultKind& kind, int n) -> bool {
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        WriteAll("titles.txt", "old\r\n");
        crt::srand(1);
        Screen screen;
        CPlayLog playLog;
        CEntryWorkflow workflow(screen, playLog);
        workflow.Start();
        workflow.LoadSuggestionFiles();
        workflow.OnBnClickedEnter();
        EXPECT_EQ(workflow.TakeMessages(), "");
        bool bTouched = RunWithFault(kind, n, [&] { workflow.OnDestroy(); });
        std::string told(workflow.TakeMessages().View());
        if (!bTouched) {
            EXPECT_EQ(told, "");
        } else if (told.empty()) {
            // Only a failure that cost nothing goes untold: emptying a
            // journal whose changes both lists now hold (merged again later,
            // to no effect).
            EXPECT_EQ(ReadAll("titles.txt"), "old\r\nnew\r\n");
            EXPECT_EQ(ReadAll("performers.txt"), "new\r\n");
        }

        std::string titles = ReadAll("titles.txt");
        if (titles != "old\r\nnew\r\n") {
            EXPECT_EQ(titles, "old\r\n");
            EXPECT_TRUE(Contains(told, "titles.txt")) << told;
        } else if (Contains(told, "titles.txt")) {
            // Saved, though the system did not confirm it, or without a
            // journal or .unsaved that could not be read (which keep their
            // lines), or with a journal that could not be emptied (merged
            // again later): told as that.
            EXPECT_TRUE(Contains(told, "Popis je spremljen, ali sustav nije potvrdio") ||
                        Contains(told, "nije mogu\346e pro\350itati") ||
                        Contains(told, "Popis je spremljen, ali promjene nije mogu\346e ukloniti"))
                << told;
        }
        std::string performers = ReadAll("performers.txt");
        if (performers != "new\r\n") {
            // Not written, or written without the journal it could not read.
            EXPECT_TRUE(performers == "<missing>" || performers == "") << performers;
            EXPECT_TRUE(Contains(told, "performers.txt")) << told;
        }
        // Saved, or still in the journal: the next start offers both.
        Screen next;
        CPlayLog nextLog;
        CEntryWorkflow nextWorkflow(next, nextLog);
        nextWorkflow.LoadSuggestionFiles();
        for (IEntryScreen::Box box : {IEntryScreen::titleBox, IEntryScreen::performerBox})
            EXPECT_EQ(std::count(next.m_arrSearch[box].begin(), next.m_arrSearch[box].end(), CString("new")), 1);
        std::vector<std::string> records = Lines(ReadAll(playLog.GetFilePath()));
        if (records.size() < 2 || !Contains(records.back(), ",202,")) {
            EXPECT_TRUE(Contains(told, "Zapis o zatvaranju")) << told;
        }
        return bTouched;
    });
}

// Whatever fails while the log opens, the operator learns which of the two
// it left: no log, or a log whose folder entry a crash may still lose, which
// takes records all the same.
TEST_F(InjectedFailureTest, StartTellsALogNotOpenedOrNotOnTheDisk)
{
    std::set<CPlayLog::State> seen;
    ForEveryFault([&](const FaultKind& kind, int n) -> bool {
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        crt::srand(1);
        Screen screen;
        CPlayLog playLog;
        CEntryWorkflow workflow(screen, playLog);
        bool bTouched = RunWithFault(kind, n, [&] { workflow.Start(); });
        std::string told(workflow.TakeMessages().View());
        seen.insert(playLog.GetState());
        switch (playLog.GetState()) {
        case CPlayLog::State::open: EXPECT_EQ(told, ""); break;
        case CPlayLog::State::closed:
            EXPECT_EQ(told.find("Dnevnik nije mogu\346e otvoriti: " + std::string(CFile::GetFullPath("QV").View())), 0u)
                << told;
            break;
        case CPlayLog::State::openNotDurable:
            EXPECT_EQ(told.find("Novi dnevnik nije mogu\346e trajno upisati u mapu: " +
                                std::string(playLog.GetFilePath().View()) + "\n"),
                      0u)
                << told;
            workflow.OnBnClickedEnter();
            EXPECT_EQ(Lines(ReadAll(playLog.GetFilePath())).size(), 1u);
            break;
        }
        EXPECT_EQ(playLog.GetState() == CPlayLog::State::open, !bTouched);
        return bTouched;
    });
    EXPECT_EQ(seen.count(CPlayLog::State::closed), 1u);
#ifndef _WIN32 // Windows puts a folder's entries on the disk by itself
    EXPECT_EQ(seen.count(CPlayLog::State::openNotDurable), 1u);
#endif
}

namespace {

// This copy's log with two records, the first of which a correction (a new
// title) or a removal changes; the bytes before and after.
struct ChangedLog {
    CPlayLog log;
    PlayLogEntry first;
    CString strPath;
    std::string before;
    std::string after;

    explicit ChangedLog(bool bRemove)
    {
        crt::srand(1);
        log.OpenNewFile();
        first = log.WriteEntry("first", "");
        log.WriteEntry("second", "");
        strPath = log.GetFilePath();
        before = ReadAll(strPath);
        const std::string stamp(first.strTimestamp.View());
        after = (bRemove ? "" : Record(stamp, "fixed") + "\r\n") + Record(stamp, "second") + "\r\n";
    }
    CorrectionResult Change(bool bRemove)
    {
        CPlayLogCorrection correction(log, std::chrono::milliseconds(0));
        return bRemove ? correction.Remove(first) : correction.Correct(first, "fixed", "");
    }
};

size_t TempFiles(const CTempDir& dir)
{
    size_t nFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path().GetString()))
        nFiles += entry.path().extension() == ".tmp";
    return nFiles;
}

} // namespace

// A correction or a removal with any file call failing: the log is the old
// or the new one, whole; only a change that is in the log is reported
// done, and it is in the trail; the writer's next record lands after it,
// or the writer's lost log is told.
TEST_F(InjectedFailureTest, CorrectionOrRemovalLeavesTheOldOrTheNewLogAndTheWriterGoesOn)
{
    for (bool bRemove : {false, true}) {
        ForEveryFault([&](const FaultKind& kind, int n) -> bool {
            SCOPED_TRACE(bRemove ? "removal" : "correction");
            CTempDir dir;
            CWorkingDir cwd(dir.Path());
            ChangedLog changed(bRemove);
            CorrectionResult result;
            bool bTouched = RunWithFault(kind, n, [&] { result = changed.Change(bRemove); });
            const std::string now = ReadAll(changed.strPath);
            if (result.Changed()) {
                EXPECT_EQ(now, changed.after);
                EXPECT_EQ(Lines(ReadAll(CPlayLogCorrection::kTrailName)).size(), 1u);
            } else {
                EXPECT_EQ(now, changed.before) << "a change that failed changed the log";
                EXPECT_NE(result.error.m_cause, CFileException::none);
                // Its trail line is taken out again, unless the disk fails
                // for good: then the log shows that it was not made.
                const std::string trail = ReadAll(CPlayLogCorrection::kTrailName);
                if (kind.nFailing == 1) {
                    EXPECT_TRUE(trail == "<missing>" || trail.empty()) << trail;
                }
            }
            EXPECT_EQ(result.outcome == CorrectionOutcome::done && !result.bReopenFailed, !bTouched)
                << "a failure went by unnoticed, or nothing failed";
            EXPECT_EQ(TempFiles(dir), 0u) << "a temporary file is left";
            if (result.bReopenFailed) {
                EXPECT_EQ(changed.log.GetState(), CPlayLog::State::closed);
                EXPECT_NE(result.reopenError.m_cause, CFileException::none);
            } else {
                EXPECT_NE(changed.log.GetState(), CPlayLog::State::closed);
                changed.log.WriteEntry("third", "");
                EXPECT_EQ(ReadAll(changed.strPath),
                          now + Record(std::string(changed.first.strTimestamp.View()), "third") + "\r\n");
            }
            return bTouched;
        });
    }
}

#ifndef _WIN32
namespace {

// Runs the steps in a child process that is killed right before its n-th
// file call; TRUE when it got that far, FALSE when it ran to its end.
template <class Steps>
bool KilledAtCall(int n, Steps steps)
{
    pid_t child = fork();
    if (child == 0) {
        FileFaultPlan plan;
        plan.nCall = n;
        plan.bKill = true;
        ArmFileFault(plan);
        steps();
        std::_Exit(0);
    }
    int nStatus = 0;
    waitpid(child, &nStatus, 0);
    EXPECT_TRUE(WIFEXITED(nStatus)) << nStatus;
    return WEXITSTATUS(nStatus) == 9;
}

} // namespace

TEST_F(InjectedFailureTest, SaveKilledAtAnyStepLeavesTheOldOrTheNewListAndTheNextSaveTidiesUp)
{
    CStringArray list;
    for (const char* psz : {"a", "b", "new"})
        list.Add(CString(psz));
    bool bKilled = true;
    for (int n = 1; bKilled; ++n) {
        SCOPED_TRACE("killed before call " + std::to_string(n));
        CTempDir dir;
        CString strName = dir / "titles.txt";
        WriteAll(strName, "a\r\nb\r\n");
        bKilled = KilledAtCall(n, [&] { (void)SaveSuggestionFile(strName, Additions(list)); });
        std::string now = ReadAll(strName);
        EXPECT_TRUE(now == "a\r\nb\r\n" || now == "a\r\nb\r\nnew\r\n") << now;
        if (!bKilled) {
            EXPECT_EQ(now, "a\r\nb\r\nnew\r\n");
        }
        // The next save, by a copy started afterwards, merges as ever and
        // removes the temporary file the killed copy left.
        CStringArray other;
        other.Add(CString("other"));
        EXPECT_EQ(SaveSuggestionFile(strName, Additions(other)).outcome, SuggestionSave::saved);
        EXPECT_EQ(ReadAll(strName), now + "other\r\n");
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path().GetString()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

// Killed at any file call of an Enter or of a Shift+Delete: what the
// operator did before it is offered by the next start (once), and so is what
// it did unless it was killed before its change reached the journal; a copy
// started afterwards goes on from there, and its close saves it all once.
TEST_F(InjectedFailureTest, EnterOrRemovalKilledAtAnyStepLosesAndDoublesNothingThatReturned)
{
    struct Row {
        const char* name;
        bool bRemoval;
    } rows[] = {{"Enter", false}, {"Shift+Delete", true}};
    const IEntryScreen::Box kTitles = IEntryScreen::titleBox;
    auto count = [](const CStringArray& list, const char* psz) {
        return std::count(list.begin(), list.end(), CString(psz));
    };
    for (const Row& row : rows) {
        bool bKilled = true;
        for (int n = 1; bKilled; ++n) {
            SCOPED_TRACE(std::string(row.name) + ", killed before call " + std::to_string(n));
            CTempDir dir;
            CWorkingDir cwd(dir.Path());
            WriteAll("titles.txt", "old\r\ngone\r\ngone\r\n");
            pid_t child = fork();
            if (child == 0) {
                Screen screen;
                CPlayLog playLog;
                CEntryWorkflow workflow(screen, playLog);
                workflow.Start();
                workflow.LoadSuggestionFiles();
                screen.m_strText[kTitles] = "earlier";
                workflow.OnBnClickedEnter(); // returned: must stay
                FileFaultPlan plan;
                plan.nCall = n;
                plan.bKill = true;
                ArmFileFault(plan);
                if (row.bRemoval) {
                    workflow.OnSuggestionRemoved(kTitles, screen.RemoveString(kTitles, "gone"));
                } else {
                    screen.m_strText[kTitles] = "t";
                    screen.m_strText[IEntryScreen::performerBox] = "p";
                    workflow.OnBnClickedEnter();
                }
                std::_Exit(0);
            }
            int nStatus = 0;
            waitpid(child, &nStatus, 0);
            ASSERT_TRUE(WIFEXITED(nStatus)) << nStatus;
            bKilled = WEXITSTATUS(nStatus) == 9;

            Screen next;
            CPlayLog nextLog;
            CEntryWorkflow workflow(next, nextLog);
            workflow.Start();
            workflow.LoadSuggestionFiles();
            const CStringArray& titles = next.m_arrSearch[kTitles];
            EXPECT_EQ(count(titles, "old"), 1);
            EXPECT_EQ(count(titles, "earlier"), 1);
            if (row.bRemoval) {
                // Both copies, or (unless killed) none.
                long nGone = count(titles, "gone");
                EXPECT_TRUE(nGone == 0 || (bKilled && nGone == 2)) << nGone;
            } else if (bKilled) {
                EXPECT_LE(count(titles, "t"), 1);
            } else {
                EXPECT_EQ(count(titles, "t"), 1);
                EXPECT_EQ(count(next.m_arrSearch[IEntryScreen::performerBox], "p"), 1);
            }
            std::vector<std::string> before = Strings(titles);
            next.m_strText[kTitles] = "after";
            workflow.OnBnClickedEnter();
            workflow.OnDestroy();
            EXPECT_EQ(workflow.TakeMessages(), "");
            before.push_back("after");
            std::string saved;
            for (const std::string& text : before)
                saved += text + "\r\n";
            EXPECT_EQ(ReadAll("titles.txt"), saved);
        }
    }
}

TEST_F(InjectedFailureTest, PlayLogKilledAtAnyStepGluesNoRecordToTheTornLine)
{
    bool bKilled = true;
    for (int n = 1; bKilled; ++n) {
        SCOPED_TRACE("killed before call " + std::to_string(n));
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        bKilled = KilledAtCall(n, [] {
            crt::srand(1);
            CPlayLog log;
            log.OpenNewFile();
            log.WriteEntry("first", "");
            log.WriteEntry(std::string(100000, 's').c_str(), "");
        });
        // Started again in the same second: the same file.
        crt::srand(1);
        CPlayLog log;
        log.OpenNewFile();
        ASSERT_EQ(log.GetState(), CPlayLog::State::open);
        log.WriteEntry("third", "");
        std::vector<std::string> lines = Lines(ReadAll(log.GetFilePath()));
        ASSERT_GE(lines.size(), 1u);
        const std::string stamp = lines.back().substr(0, 19);
        EXPECT_EQ(lines.back(), Record(stamp, "third"));
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            const std::string& line = lines[i];
            const std::string second = Record(stamp, std::string(100000, 's'));
            EXPECT_TRUE(line == Record(stamp, "first") || second.find(line) == 0) << line.substr(0, 40);
        }
    }
}

// Killed at any file call of a correction or a removal: the log is the old
// or the new one, whole; the next start removes the temporary file, and a
// writer started again on that log appends after it.
TEST_F(InjectedFailureTest, CorrectionOrRemovalKilledAtAnyStepLeavesTheOldOrTheNewLog)
{
    for (bool bRemove : {false, true}) {
        bool bKilled = true;
        for (int n = 1; bKilled; ++n) {
            SCOPED_TRACE(std::string(bRemove ? "removal" : "correction") + ", killed before call " + std::to_string(n));
            CTempDir dir;
            CWorkingDir cwd(dir.Path());
            std::string before, after;
            {
                ChangedLog changed(bRemove); // the bytes only: the child makes its own
                before = changed.before;
                after = changed.after;
            }
            CFile::Remove(CString(FormatCurrentTime("QV%Y%m%d%H%M%S")) + "1.log");
            pid_t child = fork();
            if (child == 0) {
                ChangedLog changed(bRemove);
                FileFaultPlan plan;
                plan.nCall = n;
                plan.bKill = true;
                ArmFileFault(plan);
                changed.Change(bRemove);
                std::_Exit(0);
            }
            int nStatus = 0;
            waitpid(child, &nStatus, 0);
            ASSERT_TRUE(WIFEXITED(nStatus)) << nStatus;
            bKilled = WEXITSTATUS(nStatus) == 9;
            CString strLog = CString(FormatCurrentTime("QV%Y%m%d%H%M%S")) + "1.log";
            const std::string now = ReadAll(strLog);
            EXPECT_TRUE(now == before || now == after) << now;
            if (!bKilled) {
                EXPECT_EQ(now, after);
            }
            CPlayLogCorrection::RemoveLeftovers();
            EXPECT_EQ(TempFiles(dir), 0u);
            crt::srand(1);
            CPlayLog log; // started again in the same second: the same file
            log.OpenNewFile();
            ASSERT_EQ(log.GetFilePath(), CFile::GetFullPath(strLog));
            log.WriteEntry("third", "");
            EXPECT_EQ(ReadAll(strLog), now + Record(now.substr(0, 19), "third") + "\r\n");
        }
    }
}
#endif
