#include "records/PlayLogReader.h"

#include "records/PlayLog.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::string Entry(const std::string& stamp, const std::string& title, const std::string& performer)
{
    return std::string(FormatEntryRecord(CString(stamp), CString(title), CString(performer)).View());
}

// "time|title|performer" for each entry, in order.
std::vector<std::string> Rows(const std::vector<PlayLogEntry>& entries)
{
    std::vector<std::string> rows;
    for (const PlayLogEntry& e : entries)
        rows.push_back(std::string(e.TimeOfDay().View()) + "|" + std::string(e.strTitle.View()) + "|" +
                       std::string(e.strPerformer.View()));
    return rows;
}

class PlayLogReaderTest : public ::testing::Test {
protected:
    void TearDown() override { SetClockForTesting(nullptr); }

    CTempDir m_dir;
    CWorkingDir m_cwd{m_dir.Path()};
};

} // namespace

TEST_F(PlayLogReaderTest, ReadsTheDaysLogsNewestFirstAndSkipsTheRest)
{
    // Two runs of the day (the first torn by a crash, then a closing record)
    // and one of the day before, plus files that only look like logs.
    const std::string torn = Entry("2005.06.08 08:00:05", "Prva", "A") + "\r\n" +
                             Entry("2005.06.08 08:10:00", "Druga", "B") + "\r\n" +
                             Entry("2005.06.08 08:11:00", "Torn", "X").substr(0, 35);
    WriteAll("QV200506080800001.log", torn);
    const std::string second = Entry("2005.06.08 12:00:01", "\310etvrta", "D") + "\r\n" +
                               Entry("2005.06.08 08:10:00", "Tre\346a", "C") + "\r\n" +
                               std::string(FormatClosingRecord("2005.06.08 12:30:00").View()) + "\r\n";
    WriteAll("QV200506081200001.log", second);
    WriteAll("QV200506072300001.log", Entry("2005.06.07 23:00:00", "Ju\350er", "E") + "\r\n");
    WriteAll("titles.txt", Entry("2005.06.08 13:00:00", "Nije dnevnik", "F") + "\r\n");

    EXPECT_EQ(Rows(CPlayLogReader().ReadLogs("20050608")),
              (std::vector<std::string>{"12:00:01|\310etvrta|D", "08:10:00|Tre\346a|C", "08:10:00|Druga|B",
                                        "08:00:05|Prva|A"}));
    EXPECT_EQ(Rows(CPlayLogReader(2).ReadLogs("20050608")),
              (std::vector<std::string>{"12:00:01|\310etvrta|D", "08:10:00|Tre\346a|C"}));
    EXPECT_EQ(ReadAll("QV200506080800001.log"), torn) << "a torn log is left as it is";
    EXPECT_TRUE(CPlayLogReader().ReadLogs("20050609").empty());
}

TEST_F(PlayLogReaderTest, ReadsTodayAlsoWhileARunningCopyWritesItsLog)
{
    SetClockForTesting([]() -> int64_t { return 1118232622; }); // 2005-06-08, midday
    crt::srand(1);
    CPlayLog log;
    log.OpenNewFile();
    ASSERT_EQ(log.GetState(), CPlayLog::State::open);
    log.WriteEntry("Moja domovina", "Hrvatski band aid");
    std::string before = ReadAll(log.GetFilePath());

    std::vector<std::string> rows = Rows(CPlayLogReader().ReadToday());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(8), "|Moja domovina|Hrvatski band aid");

    // The writer goes on as before and the log is unchanged by the reading.
    EXPECT_EQ(ReadAll(log.GetFilePath()), before);
    log.WriteClosing();
    std::string after = ReadAll(log.GetFilePath());
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_NE(after.find(",100,201,202,", before.size()), std::string::npos);
}
