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

const std::string kPath = "\"\\\\manually\\entered\\song.mp3\"";

std::string Entry(const std::string& stamp, const std::string& title, const std::string& performer)
{
    return stamp + ",100,201,200,\"" + title + "\",\"" + performer + "\"," + kPath;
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

} // namespace

TEST(PlayLogReader, ParsesOnlyTheToolsOwnEntryRecords)
{
    const std::string stamp = "2005.06.08 15:31:04";
    struct Row {
        const char* name;
        std::string line;
        bool bTaken;
        std::string title;
        std::string performer;
    } rows[] = {
        {"an entry", Entry(stamp, "Moja domovina", "Hrvatski band aid"), true, "Moja domovina", "Hrvatski band aid"},
        {"Croatian letters", Entry(stamp, "\310a\232a vina", "\320uro \212a\232"), true, "\310a\232a vina",
         "\320uro \212a\232"},
        {"empty texts", Entry(stamp, "", ""), true, "", ""},
        {"quotes and commas inside a text", Entry(stamp, "Pjesma \"X\", opet", "\"Y\""), true, "Pjesma \"X\", opet",
         "\"Y\""},
        {"a NUL byte inside a text", Entry(stamp, "a\0b"s, "c"), true, "a\0b"s, "c"},
        {"quote-comma-quote twice cannot be split", Entry(stamp, "a\",\"b", "c"), false, "", ""},
        {"the closing record", stamp + ",100,201,202,\"\",\"\",\"\"", false, "", ""},
        {"other codes", stamp + ",100,201,201,\"a\",\"b\"," + kPath, false, "", ""},
        {"another path", stamp + ",100,201,200,\"a\",\"b\",\"C:\\song.mp3\"", false, "", ""},
        {"torn in the path", Entry(stamp, "a", "b").substr(0, 60), false, "", ""},
        {"torn in the title", stamp + ",100,201,200,\"Moja dom", false, "", ""},
        {"torn timestamp", "2005.06.0", false, "", ""},
        {"a field too few", stamp + ",100,201,200,\"a\"," + kPath, false, "", ""},
        {"a field too many", stamp + ",100,201,200,\"a\",\"b\",\"c\"," + kPath, false, "", ""},
        {"a blank after a comma", stamp + ", 100,201,200,\"a\",\"b\"," + kPath, false, "", ""},
        {"a timestamp with a letter", Entry("2005.06.08 1x:31:04", "a", "b"), false, "", ""},
        {"the timestamp of a broken clock", Entry("Invalid DateTime", "a", "b"), false, "", ""},
        {"an empty line", "", false, "", ""},
        {"a line end inside the record", Entry(stamp, "a", "b") + "\r", false, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayLogEntry entry;
        ASSERT_EQ(row.bTaken, bool(CPlayLogReader::ParseEntryRecord(CString(row.line), entry)));
        if (!row.bTaken)
            continue;
        EXPECT_EQ(stamp, entry.strTimestamp.View());
        EXPECT_EQ("15:31:04", entry.TimeOfDay().View());
        EXPECT_EQ(row.title, entry.strTitle.View());
        EXPECT_EQ(row.performer, entry.strPerformer.View());
    }
}

class PlayLogReaderFolderTest : public ::testing::Test {
protected:
    void TearDown() override { SetClockForTesting(nullptr); }

    CTempDir m_dir;
    CWorkingDir m_cwd{m_dir.Path()};
};

TEST_F(PlayLogReaderFolderTest, ReadsTheDaysLogsNewestFirstAndSkipsTheRest)
{
    // Two runs of the day (the first torn by a crash, then a closing record)
    // and one of the day before, plus files that only look like logs.
    const std::string torn = Entry("2005.06.08 08:00:05", "Prva", "A") + "\r\n" +
                             Entry("2005.06.08 08:10:00", "Druga", "B") + "\r\n" +
                             "2005.06.08 08:11:00,100,201,200,\"Tor";
    WriteAll("QV200506080800001.log", torn);
    WriteAll("QV200506081200001.log", Entry("2005.06.08 12:00:01", "\310etvrta", "D") + "\r\n" +
                                          Entry("2005.06.08 08:10:00", "Tre\346a", "C") + "\r\n" +
                                          "2005.06.08 12:30:00,100,201,202,\"\",\"\",\"\"\r\n");
    WriteAll("QV200506072300001.log", Entry("2005.06.07 23:00:00", "Ju\350er", "E") + "\r\n");
    WriteAll("titles.txt", Entry("2005.06.08 13:00:00", "Nije dnevnik", "F") + "\r\n");

    EXPECT_EQ((std::vector<std::string>{"12:00:01|\310etvrta|D", "08:10:00|Tre\346a|C", "08:10:00|Druga|B",
                                        "08:00:05|Prva|A"}),
              Rows(CPlayLogReader().ReadLogs("QV20050608")));
    EXPECT_EQ((std::vector<std::string>{"12:00:01|\310etvrta|D", "08:10:00|Tre\346a|C"}),
              Rows(CPlayLogReader(2).ReadLogs("QV20050608")));
    EXPECT_EQ(torn, ReadAll("QV200506080800001.log")) << "a torn log is left as it is";
    EXPECT_TRUE(CPlayLogReader().ReadLogs("QV20050609").empty());
}

TEST_F(PlayLogReaderFolderTest, ReadsTodayAlsoWhileARunningCopyWritesItsLog)
{
    SetClockForTesting([]() -> int64_t { return 1118232622; }); // 2005-06-08, midday
    crt::srand(1);
    CPlayLog log;
    log.OpenNewFile();
    ASSERT_TRUE(log.m_bOpen);
    log.WriteRecord(100, 201, 200, "Moja domovina", "Hrvatski band aid", "\\\\manually\\entered\\song.mp3");
    std::string before = ReadAll(log.m_file.GetFilePath());

    std::vector<std::string> rows = Rows(CPlayLogReader().ReadToday());
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ("|Moja domovina|Hrvatski band aid", rows[0].substr(8));

    // The writer goes on as before and the log is unchanged by the reading.
    EXPECT_EQ(before, ReadAll(log.m_file.GetFilePath()));
    log.WriteRecord(100, 201, 202, "", "", "");
    std::string after = ReadAll(log.m_file.GetFilePath());
    EXPECT_EQ(before, after.substr(0, before.size()));
    EXPECT_NE(std::string::npos, after.find(",100,201,202,", before.size()));
}
