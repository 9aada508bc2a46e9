// Correcting and removing through the history's rows: this run's entries and
// today's of an earlier run, one after another in the same log, with the
// rows, the log and the lists kept in step.
#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/TempDir.h"
#include "tests/app/ToolCopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const int64_t kNow = 1118232622; // 2005-06-08 around midday

std::string Line(const std::string& stamp, const char* pszTitle, const char* pszPerformer)
{
    return std::string(FormatEntryRecord(CString(stamp), pszTitle, pszPerformer).View()) + "\r\n";
}

class EntryWorkflowCorrectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClockForTesting([]() -> int64_t { return kNow; });
        crt::srand(1);
    }
    void TearDown() override { SetClockForTesting(nullptr); }

    CTempDir m_dir;
    CWorkingDir m_cwd{m_dir.Path()};
};

} // namespace

TEST_F(EntryWorkflowCorrectionTest, RowsOfThisRunAndOfAnEarlierOneAreCorrectedAndRemovedInTurn)
{
    const std::string earlier = "2005.06.08 09:00:00";
    WriteAll("QV200506080900001.log", Line(earlier, "Stara", "S") + Line(earlier, "Starija", "S"));
    ToolCopy copy;
    copy.workflow.ShowTodaysEntries();
    copy.Enter("a", "x");
    copy.Enter("b", "y");
    copy.Enter("c", "z");
    ASSERT_EQ(copy.screen.m_rows.size(), 5u);
    const std::string stamp(FormatLocalTime(kNow, "%Y.%m.%d %H:%M:%S").View());

    // The oldest of this run grows: the records after it move.
    copy.screen.Type("a duga", "x2");
    EXPECT_TRUE(copy.workflow.CorrectEntry(2));
    copy.workflow.RemoveEntry(1); // "b", where it moved to
    copy.screen.Type("Starija", "S2");
    EXPECT_TRUE(copy.workflow.CorrectEntry(2)); // the earlier run's newest
    copy.Enter("d", "w");
    EXPECT_EQ(copy.workflow.TakeMessages(), "");

    EXPECT_EQ(ReadAll(copy.playLog.GetFilePath()),
              Line(stamp, "a duga", "x2") + Line(stamp, "c", "z") + Line(stamp, "d", "w"));
    EXPECT_EQ(ReadAll("QV200506080900001.log"), Line(earlier, "Stara", "S") + Line(earlier, "Starija", "S2"));
    const std::string time = stamp.substr(11);
    const std::vector<std::vector<std::string>> rows = {{time, "d", "w"},
                                                        {time, "c", "z"},
                                                        {time, "a duga", "x2"},
                                                        {"09:00:00", "Starija", "S2"},
                                                        {"09:00:00", "Stara", "S"}};
    EXPECT_EQ(copy.screen.m_rows, rows);
    // The corrected texts are learned as at any entry.
    const std::vector<std::string> titles = copy.Titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), "a duga"), titles.end());
}

// A refusal is told, and the row and the log stay as they were.
TEST_F(EntryWorkflowCorrectionTest, RecordChangedByHandIsToldAndTheRowStays)
{
    ToolCopy copy;
    copy.Enter("a", "x");
    const std::string log = ReadAll(copy.playLog.GetFilePath());
    const CString strPath = copy.playLog.GetFilePath();
    copy.playLog.CloseForRewrite();
    WriteAll(strPath, "\r\n" + log); // a line put before it by hand
    ASSERT_TRUE(copy.playLog.ReopenAfterRewrite());
    copy.screen.Type("b", "x");
    EXPECT_TRUE(copy.workflow.CorrectEntry(0));
    std::string told(copy.workflow.TakeMessages().View());
    EXPECT_EQ(told.find("Zapisa vi\232e nema u dnevniku kakav je bio"), 0u) << told;
    EXPECT_EQ(copy.screen.m_rows[0][1], "a");
}
