// Copies of the tool that share a folder: what one stores reaches the
// others' boxes without a restart, and what an earlier session could not
// save is merged by the next one.
#include "app/ListWatch.h"
#include "platform/FileFault.h"
#include "tests/app/ToolCopy.h"

#include "tests/ArrayStrings.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <new>

namespace {

// The watcher's calls back, counted, for a test to wait for.
struct Callbacks {
    void Called()
    {
        std::lock_guard lock(mutex);
        ++nCalls;
        called.notify_all();
    }
    bool Reached(int n)
    {
        std::unique_lock lock(mutex);
        // A state, not a time: the limit only ends a test that would hang.
        return called.wait_for(lock, std::chrono::minutes(1), [&] { return nCalls >= n; });
    }
    std::mutex mutex;
    std::condition_variable called;
    int nCalls = 0;
};

// Two copies in a folder, the second with its watcher (not started yet).
class EntryWorkflowWatch : public testing::Test {
protected:
    CTempDir dir;
    CWorkingDir cwd{dir.Path()};
    ToolCopy first;
    ToolCopy second;
    Callbacks callbacks;
    CListWatch watch{second.workflow, [this] { callbacks.Called(); }};
};

const IEntryScreen::Box kTitles = IEntryScreen::titleBox;

} // namespace

TEST(EntryWorkflowSharing, AnotherCopysEntriesAndRemovalsReachTheBoxesWithoutARestart)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    WriteAll("titles.txt", "old\r\nstaro\r\n");
    ToolCopy first;
    ToolCopy second;

    first.Enter("Novi naslov", "Novi izvo\360a\350");
    first.Remove(kTitles, "old");
    EXPECT_FALSE(first.workflow.PollChanges()) << "its own changes are no news to it";
    ASSERT_TRUE(second.workflow.PollChanges());
    second.workflow.TakeInChanges();
    EXPECT_EQ(second.Titles(), (std::vector<std::string>{"staro", "Novi naslov"}));
    EXPECT_EQ(second.Performers(), std::vector<std::string>{"Novi izvo\360a\350"});
    EXPECT_EQ(second.screen.m_nChanged[kTitles], 1);
    EXPECT_EQ(second.screen.m_nChanged[IEntryScreen::performerBox], 1);

    // The first closes and saves: the second's boxes stay as they are.
    first.workflow.OnDestroy();
    EXPECT_EQ(first.workflow.TakeMessages(), "");
    EXPECT_EQ(ReadAll("titles.txt"), "staro\r\nNovi naslov\r\n");
    second.workflow.PollChanges();
    second.workflow.TakeInChanges();
    EXPECT_EQ(second.Titles(), (std::vector<std::string>{"staro", "Novi naslov"}));
    EXPECT_EQ(second.screen.m_nChanged[kTitles], 1);

    // An entry the second makes while it had not yet seen the first's: the
    // first's change comes first, the second's after it.
    ToolCopy third;
    third.Remove(kTitles, "staro");
    second.Enter("staro", "x");
    EXPECT_EQ(second.Titles(), (std::vector<std::string>{"Novi naslov", "staro"}));
    second.workflow.OnDestroy();
    EXPECT_EQ(ReadAll("titles.txt"), "Novi naslov\r\nstaro\r\n");
}

// The watcher's thread looks when the folder changes and calls back; the
// changes wait for the UI thread.
TEST_F(EntryWorkflowWatch, TheWatcherCallsBackWhenAnotherCopyStored)
{
    watch.Start();
    first.Enter("Novi naslov", "p");
    EXPECT_TRUE(callbacks.Reached(1));
    watch.Stop();
    second.workflow.TakeInChanges();
    EXPECT_EQ(second.Titles(), std::vector<std::string>{"Novi naslov"});
}

// What escapes a look on the watcher's thread (here memory that runs out in
// its first file call) is told, once, and the watching goes on.
TEST_F(EntryWorkflowWatch, AFailureOnTheWatchersThreadIsToldAndTheWatchingGoesOn)
{
    ArmInterleave(1, [] { throw std::bad_alloc(); });
    watch.Start();
    ASSERT_TRUE(callbacks.Reached(1));
    DisarmFileFault();
    EXPECT_EQ(std::string(second.workflow.TakeMessages().View()),
              "Promjene drugih kopija programa nije mogu\346e preuzeti: Nema dovoljno memorije.\n"
              "Program ih i dalje poku\232ava preuzeti; unosi ove kopije spremaju se kao i prije.");
    first.Enter("Novi naslov", "p");
    ASSERT_TRUE(callbacks.Reached(2));
    watch.Stop();
    second.workflow.TakeInChanges();
    EXPECT_EQ(second.Titles(), std::vector<std::string>{"Novi naslov"});
}

// .unsaved that an earlier session left is merged by the next copy that can
// write the list: at its start, or else at its close, even when it entered
// nothing. It is told once, and no line is doubled. A line with a Ctrl-Z
// byte (an earlier version's) is merged without it, as Enter takes a pasted
// text, and so are the lines after it; a Ctrl-Z as the last byte is the old
// end mark.
TEST(EntryWorkflowSharing, UnsavedLinesAreMergedOnceByTheNextCopyThatCanWriteTheList)
{
    struct Row {
        const char* name;
        bool bReadOnlyAtStart; // the list cannot be written until the close
    } rows[] = {{"at the start", false}, {"at the close", true}};
    namespace fs = std::filesystem;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        WriteAll("titles.txt", "old\r\n");
        WriteAll("titles.txt.unsaved", "u1\r\nold\r\nu\0322\r\nu3\r\n\032");
        if (row.bReadOnlyAtStart)
            fs::permissions("titles.txt", fs::perms::owner_read);
        const std::string path(CFile::GetFullPath("titles.txt").View());
        const std::string told = "Unosi koji se ranije nisu mogli spremiti sada su upisani u popis: " + path +
                                 "\n\204u1\223, \204old\223, \204u2\223, \204u3\223.\n\n"
                                 "Unosi sa znakom Ctrl-Z upisani su u popis bez kontrolnih znakova: " +
                                 path + "\n\204u2\223.";
        ToolCopy copy;
        EXPECT_EQ(copy.workflow.TakeMessages(), "");
        EXPECT_EQ(copy.workflow.MergeLeftovers(), !row.bReadOnlyAtStart);
        copy.workflow.TakeInChanges();
        if (row.bReadOnlyAtStart) {
            EXPECT_EQ(copy.workflow.TakeMessages(), "") << "failures are told at the close";
            EXPECT_EQ(ReadAll("titles.txt.unsaved"), "u1\r\nold\r\nu\0322\r\nu3\r\n\032");
            fs::permissions("titles.txt", fs::perms::owner_write, fs::perm_options::add);
        } else {
            EXPECT_EQ(std::string(copy.workflow.TakeMessages().View()), told);
            EXPECT_EQ(copy.Titles(), (std::vector<std::string>{"old", "u1", "u2", "u3"}));
        }
        copy.workflow.OnDestroy();
        EXPECT_EQ(std::string(copy.workflow.TakeMessages().View()), row.bReadOnlyAtStart ? told : "");
        EXPECT_EQ(ReadAll("titles.txt"), "old\r\nu1\r\nu2\r\nu3\r\n");
        EXPECT_EQ(ReadAll("titles.txt.unsaved"), "<missing>");

        ToolCopy next;
        EXPECT_FALSE(next.workflow.MergeLeftovers());
        EXPECT_EQ(next.workflow.TakeMessages(), "") << "told once";
    }
}

// Another program writes the list anew (a backup put back, say): hundreds of
// texts come and go at once, and the box ends as the list, each text once.
TEST(EntryWorkflowSharing, AListWrittenAnewByAnotherProgramReachesTheBox)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    std::string before, after;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        before += "old " + std::to_string(i) + "\r\n";
        if (i % 2 == 0) {
            after += "old " + std::to_string(i) + "\r\n";
            expected.push_back("old " + std::to_string(i));
        }
    }
    for (int i = 0; i < 300; ++i) {
        after += "new " + std::to_string(i) + "\r\n";
        expected.push_back("new " + std::to_string(i));
    }
    WriteAll("titles.txt", before);
    ToolCopy copy;
    WriteAll("titles.txt", after);
    ASSERT_TRUE(copy.workflow.PollChanges());
    copy.workflow.TakeInChanges();
    std::vector<std::string> titles = copy.Titles();
    std::sort(titles.begin(), titles.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(titles, expected);
}

// Another copy hangs while it holds the journal's lock (a PC frozen on the
// share): this copy's Enters do not wait for it, and their titles reach the
// journal, and the list, once each, when it lets go.
TEST(EntryWorkflowSharing, EntersDoNotWaitForACopyThatHoldsTheJournalsLock)
{
    CTempDir dir;
    CWorkingDir cwd(dir.Path());
    ToolCopy hung;
    ToolCopy copy;
    hung.Enter("prvi");
    CFile holder;
    ASSERT_TRUE(holder.Open("titles.txt.journal", CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(holder.LockRange(1ULL << 62, 1));
    const std::string journal = ReadAll("titles.txt.journal");

    copy.Enter("A");
    copy.Enter("B");
    copy.Enter("A");
    EXPECT_EQ(copy.workflow.TakeMessages(), "") << "a short hold is no failure to tell";
    EXPECT_EQ(copy.Titles(), (std::vector<std::string>{"prvi", "A", "B"}));
    copy.workflow.PollChanges();
    EXPECT_EQ(ReadAll("titles.txt.journal"), journal) << "still held: the titles wait";

    holder.UnlockRange(1ULL << 62, 1);
    holder.Abort();
    copy.workflow.PollChanges();
    ASSERT_TRUE(hung.workflow.PollChanges());
    hung.workflow.TakeInChanges();
    EXPECT_EQ(hung.Titles(), (std::vector<std::string>{"prvi", "A", "B"}));
    copy.workflow.OnDestroy();
    hung.workflow.OnDestroy();
    EXPECT_EQ(copy.workflow.TakeMessages() + hung.workflow.TakeMessages(), "");
    EXPECT_EQ(ReadAll("titles.txt"), "prvi\r\nA\r\nB\r\n");
}
