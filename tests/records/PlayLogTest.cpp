/*
 * Drives the log writer through naming, opening, writing and failing, and compares the files byte
 * for byte. The name depends on the clock and on one random digit, so the tests fix both and can
 * work out beforehand which file will be opened. Seeding again with 1 stands for a new run and
 * gives the digit 1 once more; a second draw without it gives another. The last test needs a disk
 * it can fill and uses a different fixture.
 */
#include "records/PlayLog.h"

#include "records/PlayLogFormat.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <vector>

using namespace std::string_literals;

namespace {

// 2005-06-08 around midday in any time zone: far from a change of day.
const int64_t kStartTime = 1118232622;

int64_t FixedClock()
{
    return kStartTime;
}
// A time that cannot be formatted: names and timestamps then carry the text Invalid DateTime.
int64_t InvalidClock()
{
    return -1;
}

// Each test is a fresh run: the fixed clock, the unseeded generator, and a
// folder of its own as the working folder.
class PlayLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClockForTesting(FixedClock);
        // Seed 1 is the state a C generator has before any seeding, so the first name drawn in a
        // test ends in the digit 1.
        crt::srand(1);
    }
    void TearDown() override { SetClockForTesting(nullptr); }

    CString Stamp() const { return FormatLocalTime(kStartTime, "%Y.%m.%d %H:%M:%S"); }
    // Built in local time like the writer's own name, so the tests hold in any time zone; the 1 is
    // the first digit drawn after the seeding.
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
    // Two letters, fourteen digits of date and time, the drawn digit and the four characters of
    // the extension.
    EXPECT_EQ(strName.GetLength(), 21);
    EXPECT_TRUE(std::regex_match(strName.GetString(), std::regex(R"(QV\d{14}1\.log)"))) << strName.GetString();

    SetClockForTesting(InvalidClock);
    // Without seeding again the next draw would give 7 instead of 1. The name also loses its QV,
    // because the text for an invalid time replaces the whole formatted part.
    crt::srand(1);
    EXPECT_EQ(log.MakeFileName(), "Invalid DateTime1.log");
}

TEST_F(PlayLogTest, RecordIsWholeInTheFileWhenWritten)
{
    struct Row {
        const char* name;
        bool bClosing;
        std::string title, performer;
        std::string fields; // the line after the timestamp
    } rows[] = {
        {"entry record", false, "Moja domovina", "Hrvatski band aid",
         ",100,201,200,\"Moja domovina\",\"Hrvatski band aid\",\"\\\\manually\\entered\\song.mp3\"\r\n"},
        {"closing record", true, "", "", ",100,201,202,\"\",\"\",\"\"\r\n"},
        {"quotes and commas unchanged", false, "a \"b\", c", ",",
         ",100,201,200,\"a \"b\", c\",\",\",\"\\\\manually\\entered\\song.mp3\"\r\n"},
        {"code page 1250 and NUL bytes", false, "\350aj\0x"s, "\212",
         ",100,201,200,\"\350aj\0x\",\"\212\",\"\\\\manually\\entered\\song.mp3\"\r\n"s},
    };
    // One writer takes the rows in turn, and the whole file is compared after each. A record held
    // back in a buffer, or a change to an earlier line, would show at once.
    CPlayLog log;
    log.OpenNewFile();
    ASSERT_EQ(log.GetState(), CPlayLog::State::open);
    std::string expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.bClosing)
            log.WriteClosing();
        else
            log.WriteEntry(CString(row.title), CString(row.performer));
        expected += Stamp().GetString() + row.fields;
        // Read by another program while the writer still holds the file.
        EXPECT_EQ(ReadAll(LogName()), expected);
    }
}

TEST_F(PlayLogTest, FileOfTheSameNameIsAppendedTo)
{
    // Ends in a line end, so the writer must add its record directly, with no line end of its own
    // before it.
    WriteAll(LogName(), "earlier run\r\n");
    CPlayLog log;
    log.OpenNewFile();
    log.WriteClosing();
    EXPECT_EQ(ReadAll(LogName()),
              "earlier run\r\n" + std::string(Stamp().GetString()) + ",100,201,202,\"\",\"\",\"\"\r\n");
}

TEST_F(PlayLogTest, SecondWriterOfTheSameSecondTakesTheNextFreeDigit)
{
    CPlayLog first;
    first.OpenNewFile();
    ASSERT_EQ(first.GetState(), CPlayLog::State::open);
    EXPECT_EQ(first.GetOpenError().m_cause, CFileException::none);

    // Makes the second writer draw the digit 1 too, which the first one holds, so it has to move
    // on to 2.
    crt::srand(1); // a second run, started in the same second
    CPlayLog second;
    second.OpenNewFile();
    ASSERT_EQ(second.GetState(), CPlayLog::State::open);
    CString strSecond = LogName();
    // The digit follows QV and fourteen digits, so its index is 16. Asking for the length the name
    // already has gives a buffer to write in and keeps the text.
    strSecond.GetBufferSetLength(21)[16] = '2';
    EXPECT_EQ(second.GetFilePath(), CFile::GetFullPath(strSecond));

    first.WriteEntry("first", "");
    second.WriteEntry("second", "");
    // Each file holds its own writer's record alone, so the two runs do not mix.
    EXPECT_EQ(ReadAll(LogName()), std::string(FormatEntryRecord(Stamp(), "first", "").View()) + "\r\n");
    EXPECT_EQ(ReadAll(strSecond), std::string(FormatEntryRecord(Stamp(), "second", "").View()) + "\r\n");
}

TEST_F(PlayLogTest, WriterIsRefusedWhenEveryDigitIsHeld)
{
    std::vector<std::unique_ptr<CFile>> held;
    for (char digit = '0'; digit <= '9'; ++digit) {
        CString strName = LogName();
        strName.GetBufferSetLength(21)[16] = digit;
        held.push_back(std::make_unique<CFile>());
        // Exclusive sharing keeps out any other opening, so whichever digit the writer draws, it
        // finds none free.
        ASSERT_TRUE(held.back()->Open(strName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    }
    CPlayLog log;
    log.OpenNewFile();
    EXPECT_EQ(log.GetState(), CPlayLog::State::closed);
    EXPECT_EQ(log.GetOpenError().m_cause, CFileException::sharingViolation);
    EXPECT_FALSE(log.GetOpenError().GetOsErrorText().IsEmpty());
    // A writer that could not open stays closed, and the entry is dropped without an exception.
    log.WriteEntry("lost", "");
    for (auto& file : held) {
        // Held exclusively, the file can be read only after it is closed. An empty text also shows
        // that it exists, since a missing one would read as <missing>.
        file->Close();
        EXPECT_EQ(ReadAll(file->GetFilePath()), "");
    }
}

TEST_F(PlayLogTest, LineLeftTornByACrashKeepsALineOfItsOwn)
{
    struct Row {
        const char* name;
        std::string before;
        std::string after; // before the new record
    } rows[] = {
        {"torn line", "2005.06.08 15:30:22,100,201,200,\"po", "2005.06.08 15:30:22,100,201,200,\"po\r\n"},
        {"torn after its CR", "x\r", "x\r\r\n"},
        {"empty file", "", ""},
    };
    // A file that does not end in LF gets a full CR LF before the new record. After x and a CR
    // that makes two CRs, as the CR alone does not count as a line end; an empty file gets
    // nothing.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteAll(LogName(), row.before);
        {
            CPlayLog log;
            // Each row needs the digit 1 again, or the writer would open another file than the one
            // just prepared.
            crt::srand(1);
            log.OpenNewFile();
            log.WriteClosing();
            // The second record shows that the line end is put in once after opening, not before
            // each record.
            log.WriteClosing();
        }
        std::string record = std::string(Stamp().GetString()) + ",100,201,202,\"\",\"\",\"\"\r\n";
        EXPECT_EQ(ReadAll(LogName()), row.after + record + record);
    }
}

TEST_F(PlayLogTest, ClosedWriterWritesNothingAndRaisesNothing)
{
    CPlayLog log;
    EXPECT_NO_THROW(log.WriteEntry("a", "b"));
    EXPECT_NO_THROW(log.WriteClosing());
    // Writing while closed does not create the file either.
    EXPECT_EQ(ReadAll(LogName()), "<missing>");
}

TEST_F(PlayLogTest, OpeningAgainClosesTheFirstFile)
{
    CPlayLog log;
    log.OpenNewFile();
    CString strFirst = LogName();
    // Gives the second file a name that cannot meet the first one's, and shows in its timestamp
    // which file the record went to.
    SetClockForTesting(InvalidClock);
    log.OpenNewFile(); // draws 18467: digit 7
    ASSERT_EQ(log.GetState(), CPlayLog::State::open);
    log.WriteClosing();
    EXPECT_EQ(ReadAll("Invalid DateTime7.log"), "Invalid DateTime,100,201,202,\"\",\"\",\"\"\r\n");
    EXPECT_EQ(ReadAll(strFirst), "");
    CFile other;
    // An exclusive opening succeeds only if the writer has let go of the first file, not merely
    // stopped writing to it.
    EXPECT_TRUE(other.Open(strFirst, CFile::modeWrite | CFile::shareExclusive)) << "the first file is still held";
}

using PlayLogOnSmallDisk = SmallDiskTest;

TEST_F(PlayLogOnSmallDisk, FailedWriteLeavesNoTornLine)
{
    const CTempDir& dir = Dir();
    CWorkingDir cwd(dir.Path());
    CPlayLog log;
    log.OpenNewFile();
    ASSERT_EQ(log.GetState(), CPlayLog::State::open);
    log.WriteEntry("first", "");
    std::string first = ReadAll(log.GetFilePath());
    // Leaves too little room for the record of 100 KiB below, while the short first record is
    // already on the disk.
    ASSERT_TRUE(FillDisk(dir.Path(), 8192));

    // Part of this record fits on the disk before it is full.
    CString strLong(std::string(100 * 1024, 'x'));
    try {
        log.WriteEntry(strLong, "");
        // FAIL leaves the test function at once, so the checks below run only after the expected
        // exception.
        FAIL() << "a write onto a full disk raised nothing";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, log.GetFilePath());
    }
    // Whatever part of the long record had reached the file must be gone again, or the next record
    // would be glued to it.
    EXPECT_EQ(ReadAll(log.GetFilePath()), first);

    // Room again: the next record follows the first one directly.
    CFile::Remove("filler");
    log.WriteClosing();
    std::string all = ReadAll(log.GetFilePath());
    EXPECT_EQ(all.substr(0, first.size()), first);
    // The closing record, after a timestamp of its own.
    EXPECT_EQ(all.substr(first.size() + 19), std::string(FormatClosingRecord("").View()) + "\r\n");
}
