#include "records/PlayLog.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <regex>

using namespace std::string_literals;

namespace {

// 2005-06-08 around midday in any time zone: far from a change of day.
const int64_t kStartTime = 1118232622;

int64_t FixedClock() { return kStartTime; }
int64_t InvalidClock() { return -1; }

// Each test is a fresh run: the fixed clock, the unseeded generator, and a
// folder of its own as the working folder.
class PlayLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClockForTesting(FixedClock);
        crt::srand(1);
    }
    void TearDown() override { SetClockForTesting(nullptr); }

    CString Stamp() const { return FormatLocalTime(kStartTime, "%Y.%m.%d %H:%M:%S"); }
    CString LogName() const { return FormatLocalTime(kStartTime, "QV%Y%m%d%H%M%S") + "1.log"; }

    CTempDir m_dir;
    CWorkingDir m_cwd{m_dir.Path()};
};

} // namespace

TEST_F(PlayLogTest, NameIsStartTimeAndTheDigitOne)
{
    CPlayLog log;
    CString strName = log.MakeFileName();
    EXPECT_EQ(strName, LogName());
    EXPECT_EQ(strName.GetLength(), 21);
    EXPECT_TRUE(std::regex_match(strName.GetString(), std::regex(R"(QV\d{14}1\.log)"))) << strName.GetString();

    SetClockForTesting(InvalidClock);
    crt::srand(1);
    EXPECT_EQ(log.MakeFileName(), "Invalid DateTime1.log");
}

TEST_F(PlayLogTest, RecordIsWholeInTheFileWhenWriteRecordReturns)
{
    struct Row {
        const char* name;
        int nCode3;
        std::string title, performer, path;
        std::string fields; // the line after the timestamp
    } rows[] = {
        {"entry record", 200, "Moja domovina", "Hrvatski band aid", "\\\\manually\\entered\\song.mp3",
         ",100,201,200,\"Moja domovina\",\"Hrvatski band aid\",\"\\\\manually\\entered\\song.mp3\"\r\n"},
        {"closing record", 202, "", "", "", ",100,201,202,\"\",\"\",\"\"\r\n"},
        {"quotes and commas unchanged", 200, "a \"b\", c", ",", "\"", ",100,201,200,\"a \"b\", c\",\",\",\"\"\"\r\n"},
        {"code page 1250 and NUL bytes", 200, "\xe8" "aj\0x"s, "\x8a", "", ",100,201,200,\"\xe8" "aj\0x\",\"\x8a\",\"\"\r\n"s},
        {"negative code", -7, "", "", "", ",100,201,-7,\"\",\"\",\"\"\r\n"},
    };
    CPlayLog log;
    log.OpenNewFile();
    ASSERT_TRUE(log.m_bOpen);
    std::string expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.WriteRecord(100, 201, row.nCode3, CString(row.title), CString(row.performer), CString(row.path));
        expected += Stamp().GetString() + row.fields;
        // Read by another program while the writer still holds the file.
        EXPECT_EQ(ReadAll(LogName()), expected);
    }
}

TEST_F(PlayLogTest, FileOfTheSameNameIsAppendedTo)
{
    WriteAll(LogName(), "earlier run\r\n");
    CPlayLog log;
    log.OpenNewFile();
    log.WriteRecord(100, 201, 202, "", "", "");
    EXPECT_EQ(ReadAll(LogName()), "earlier run\r\n" + std::string(Stamp().GetString()) + ",100,201,202,\"\",\"\",\"\"\r\n");
}

TEST_F(PlayLogTest, SecondWriterIsRefusedWhileTheFirstHoldsTheFile)
{
    CPlayLog first;
    first.OpenNewFile();
    ASSERT_TRUE(first.m_bOpen);
    EXPECT_EQ(first.GetOpenError().m_cause, CFileException::none);

    crt::srand(1); // a second run, started in the same second
    CPlayLog second;
    second.OpenNewFile();
    EXPECT_FALSE(second.m_bOpen);
    EXPECT_NE(second.GetOpenError().m_cause, CFileException::none);
    EXPECT_EQ(second.GetOpenError().m_strFileName, CFile::GetFullPath(LogName()));
    EXPECT_FALSE(second.GetOpenError().GetOsErrorText().IsEmpty());
    second.WriteRecord(100, 201, 200, "lost", "", "");

    first.WriteRecord(100, 201, 200, "kept", "", "");
    EXPECT_EQ(ReadAll(LogName()), std::string(Stamp().GetString()) + ",100,201,200,\"kept\",\"\",\"\"\r\n");
}

TEST_F(PlayLogTest, ClosedWriterWritesNothingAndRaisesNothing)
{
    CPlayLog log;
    EXPECT_NO_THROW(log.WriteRecord(100, 201, 200, "a", "b", "c"));
    EXPECT_EQ(ReadAll(LogName()), "<missing>");
}

TEST_F(PlayLogTest, OpeningAgainClosesTheFirstFile)
{
    CPlayLog log;
    log.OpenNewFile();
    CString strFirst = LogName();
    SetClockForTesting(InvalidClock);
    log.OpenNewFile(); // draws 18467: digit 7
    ASSERT_TRUE(log.m_bOpen);
    log.WriteRecord(1, 2, 3, "", "", "");
    EXPECT_EQ(ReadAll("Invalid DateTime7.log"), "Invalid DateTime,1,2,3,\"\",\"\",\"\"\r\n");
    EXPECT_EQ(ReadAll(strFirst), "");
    CFile other;
    EXPECT_TRUE(other.Open(strFirst, CFile::modeWrite | CFile::shareExclusive)) << "the first file is still held";
}

TEST(PlayLog, FailedWriteLeavesNoTornLine)
{
    if (SmallDiskDir().IsEmpty())
        GTEST_SKIP() << "ENTRY_SMALL_DISK is not set: no small file system to fill";
    CSmallDiskLock diskLock;
    CTempDir dir(SmallDiskDir());
    CWorkingDir cwd(dir.Path());
    CPlayLog log;
    log.OpenNewFile();
    ASSERT_TRUE(log.m_bOpen);
    log.WriteRecord(100, 201, 200, "first", "", "");
    std::string first = ReadAll(log.m_file.GetFilePath());
    ASSERT_TRUE(FillDisk(dir.Path(), 8192));

    // Part of this record fits on the disk before it is full.
    CString strLong(std::string(100 * 1024, 'x'));
    try {
        log.WriteRecord(100, 201, 200, strLong, "", "");
        FAIL() << "a write onto a full disk raised nothing";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, log.m_file.GetFilePath());
    }
    EXPECT_EQ(ReadAll(log.m_file.GetFilePath()), first);

    // Room again: the next record follows the first one directly.
    CFile::Remove("filler");
    log.WriteRecord(100, 201, 202, "", "", "");
    std::string all = ReadAll(log.m_file.GetFilePath());
    EXPECT_EQ(all.substr(0, first.size()), first);
    EXPECT_EQ(all.size(), 2 * first.size() - 5);
}
