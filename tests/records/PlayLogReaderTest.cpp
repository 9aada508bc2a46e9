/*
 * Writes logs into a folder of its own and checks what the reader makes of them: which files it
 * takes, in what order the entries come, and how damaged or foreign lines are passed over. Entries
 * are flattened to short strings so that a whole result can be compared at once. Two further tests
 * cover the cost of a very large log and reading while a writer still holds its file. File names
 * carry the day, so they must agree with the day asked for.
 */
#include "records/PlayLogReader.h"

#include "records/PlayLog.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#endif

using namespace std::string_literals;

namespace {

// No line end is added, so that a caller can choose CR LF, LF alone or none, or cut the record
// short.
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

// How far the process's peak memory rose above what it held before while
// fn ran, in bytes.
template <class Fn>
size_t PeakMemoryGrowth(Fn fn)
{
#ifdef _WIN32
    // The peak cannot be reset here; this process (one test file) held
    // little before, so the rise of the peak is the reading's.
    PROCESS_MEMORY_COUNTERS before = {}, after = {};
    // The larger of the earlier peak and the current size is taken off afterwards. A peak reached
    // before fn therefore hides growth below it, and the difference cannot fall under zero.
    K32GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    fn();
    K32GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    return after.PeakWorkingSetSize - std::max(before.PeakWorkingSetSize, before.WorkingSetSize);
#else
    // Looks for the line that begins with the field and reads the number after it: std::stoul
    // skips the blanks and stops at the unit. A field that is not there gives 0.
    auto statusKiB = [](const std::string& field) {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, field.size(), field) == 0)
                return size_t(std::stoul(line.substr(field.size())));
        return size_t(0);
    };
    size_t nBefore = statusKiB("VmRSS:");
    // The temporary stream is closed at the end of this statement, so the reset has reached the
    // kernel before fn runs.
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    fn();
    size_t nPeak = statusKiB("VmHWM:");
    // The comparison keeps the unsigned difference from wrapping round; the factor turns KiB into
    // bytes.
    return (nPeak > nBefore ? nPeak - nBefore : 0) * 1024;
#endif
}

// The working folder is built from the path of m_dir, so m_dir has to be declared first; it is
// also destroyed last. The clock is put back after each test, since one of them replaces it.
class PlayLogReaderTest : public ::testing::Test {
protected:
    void TearDown() override { SetClockForTesting(nullptr); }

    CTempDir m_dir;
    CWorkingDir m_cwd{m_dir.Path()};
};

} // namespace

// The cut at 35 characters leaves the 19 of the timestamp, the 13 of the codes with their commas,
// and "To with its opening quote: a record torn inside the title.
TEST_F(PlayLogReaderTest, ReadsTheDaysLogsNewestFirstAndSkipsTheRest)
{
    // Two runs of the day (the first torn by a crash, then a closing record)
    // and one of the day before, plus files that only look like logs.
    const std::string torn = Entry("2005.06.08 08:00:05", "Prva", "A") + "\r\n" +
                             Entry("2005.06.08 08:10:00", "Druga", "B") + "\r\n" +
                             Entry("2005.06.08 08:11:00", "Torn", "X").substr(0, 35);
    WriteAll("QV200506080800001.log", torn);
    // The later time stands first in this log, so reading the file backwards would not give the
    // expected order; the time decides. At 08:10:00 both logs have an entry, and the one from the
    // later log comes first.
    const std::string second = Entry("2005.06.08 12:00:01", "\310etvrta", "D") + "\r\n" +
                               Entry("2005.06.08 08:10:00", "Tre\346a", "C") + "\r\n" +
                               std::string(FormatClosingRecord("2005.06.08 12:30:00").View()) + "\r\n";
    WriteAll("QV200506081200001.log", second);
    // Holds the same records under a name that is no log's; were it read, the rows would appear
    // twice.
    WriteAll("QV200506081200001 - Copy.log", second);
    WriteAll("QV200506072300001.log", Entry("2005.06.07 23:00:00", "Ju\350er", "E") + "\r\n");
    // A well-formed record of the right day, later than the others: it would head the result if
    // the reader went by content instead of file name.
    WriteAll("titles.txt", Entry("2005.06.08 13:00:00", "Nije dnevnik", "F") + "\r\n");

    EXPECT_EQ(Rows(CPlayLogReader().ReadLogs("20050608")),
              (std::vector<std::string>{"12:00:01|\310etvrta|D", "08:10:00|Tre\346a|C", "08:10:00|Druga|B",
                                        "08:00:05|Prva|A"}));
    // The limit counts entries over the day's logs together and keeps the newest.
    EXPECT_EQ(Rows(CPlayLogReader(2).ReadLogs("20050608")),
              (std::vector<std::string>{"12:00:01|\310etvrta|D", "08:10:00|Tre\346a|C"}));
    EXPECT_EQ(ReadAll("QV200506080800001.log"), torn) << "a torn log is left as it is";
    EXPECT_TRUE(CPlayLogReader().ReadLogs("20050609").empty());
}

TEST_F(PlayLogReaderTest, ReadsEveryRecordOfALogWhateverLiesBetween)
{
    // The rows put things between or around these three. Ctrl-Z matters because a file read in
    // text mode under Windows ends there, which would lose what follows. With two CRs before the
    // LF only one belongs to the line end; the other stays in the line, and the record is refused.
    const std::string a = Entry("2005.06.08 08:00:01", "A", "a");
    const std::string b = Entry("2005.06.08 08:00:02", "B", "b");
    const std::string c = Entry("2005.06.08 08:00:03", "C", "c");
    struct Row {
        const char* name;
        std::string log;
        std::vector<std::string> rows;
    } rows[] = {
        {"no line end after the last record", a + "\r\n" + b, {"08:00:02|B|b", "08:00:01|A|a"}},
        {"LF alone as line end", a + "\n" + b + "\n", {"08:00:02|B|b", "08:00:01|A|a"}},
        {"a Ctrl-Z inside a record, as older copies logged it",
         a + "\r\n" + Entry("2005.06.08 08:00:02", "B\032", "b") + "\r\n" + c + "\r\n",
         {"08:00:03|C|c", "08:00:02|B\032|b", "08:00:01|A|a"}},
        {"a Ctrl-Z line between", a + "\r\n\032\r\n" + c + "\r\n", {"08:00:03|C|c", "08:00:01|A|a"}},
        {"a line longer than any record between",
         a + "\r\n" + std::string(300 * 1024, 'x') + "\r\n" + b + "\r\n" + std::string(600 * 1024, 'y') + "\r\n" + c,
         {"08:00:03|C|c", "08:00:02|B|b", "08:00:01|A|a"}},
        {"a CR before the line end is not the record's", a + "\r\r\n" + b + "\r\n", {"08:00:02|B|b"}},
        {"only a line end", "\r\n", {}},
        {"empty", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same name is used again, so each row replaces the log of the row before.
        WriteAll("QV200506080800001.log", row.log);
        EXPECT_EQ(Rows(CPlayLogReader().ReadLogs("20050608")), row.rows);
    }
}

TEST_F(PlayLogReaderTest, LogOf100MBCostsTheRowsShownAndOneBuffer)
{
    {
        // A block of a morning's records again and again, then the newest.
        CFile log;
        ASSERT_TRUE(log.Open("QV200506080000001.log", CFile::modeCreate | CFile::modeWrite));
        std::string block;
        for (int i = 0; i < 10000; ++i)
            block += Entry("2005.06.08 01:00:00", "Stara pjesma " + std::to_string(i), "Izvo\360a\350") + "\r\n";
        // The old records are repeated until the log has reached 100 MiB, so the last block may go
        // somewhat beyond it.
        while (log.GetLength() < (100u << 20))
            log.Write(block.data(), UINT(block.size()));
        block.clear();
        char stamp[32];
        for (int i = 0; i < 1500; ++i) {
            // Gives each record its own second, all later than the old block: i = 500 becomes
            // 02:18:20 and i = 1499 becomes 02:34:59.
            std::snprintf(stamp, sizeof stamp, "2005.06.08 02:%02d:%02d", 10 + i / 60, i % 60);
            block += Entry(stamp, "Naslov " + std::to_string(i), "") + "\r\n";
        }
        log.Write(block.data(), UINT(block.size()));
    }
    std::vector<PlayLogEntry> entries;
    size_t nGrowth = PeakMemoryGrowth([&] { entries = CPlayLogReader().ReadLogs("20050608"); });
    // Far less than the size of the log, so a reader that loads the file whole fails here.
    EXPECT_LT(nGrowth, 16u << 20) << "peak memory while reading";
    std::printf("peak memory while reading a log of 100 MB: %zu KiB more\n", nGrowth / 1024);
    // A reader made without a limit stops at 1000 entries, so of the 1500 new records those from
    // 1499 down to 500 are left.
    ASSERT_EQ(entries.size(), 1000u);
    EXPECT_EQ(entries.front().strTitle, "Naslov 1499");
    EXPECT_EQ(entries.back().strTitle, "Naslov 500");
}

TEST_F(PlayLogReaderTest, ReadsTodayAlsoWhileARunningCopyWritesItsLog)
{
    // The writer's file name and the day the reader looks for must come from the same fixed time,
    // whatever the real date is.
    SetClockForTesting([]() -> int64_t { return 1118232622; }); // 2005-06-08, midday
    crt::srand(1);
    CPlayLog log;
    log.OpenNewFile();
    ASSERT_EQ(log.GetState(), CPlayLog::State::open);
    log.WriteEntry("Moja domovina", "Hrvatski band aid");
    std::string before = ReadAll(log.GetFilePath());

    std::vector<std::string> rows = Rows(CPlayLogReader().ReadToday());
    ASSERT_EQ(rows.size(), 1u);
    // The first eight characters are the time of day, which depends on the time zone of the
    // machine.
    EXPECT_EQ(rows[0].substr(8), "|Moja domovina|Hrvatski band aid");

    // The writer goes on as before and the log is unchanged by the reading.
    EXPECT_EQ(ReadAll(log.GetFilePath()), before);
    log.WriteClosing();
    std::string after = ReadAll(log.GetFilePath());
    EXPECT_EQ(after.substr(0, before.size()), before);
    // The search starts where the earlier text ended, so just the appended part can satisfy it.
    EXPECT_NE(after.find(",100,201,202,", before.size()), std::string::npos);
}
