#include "records/PlayLogCorrection.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "records/PlayLogReader.h"
#include "tests/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const int64_t kNow = 1118232622; // 2005-06-08 around midday

std::string Line(const char* pszStamp, const char* pszTitle, const char* pszPerformer)
{
    return std::string(FormatEntryRecord(pszStamp, pszTitle, pszPerformer).View());
}

// A log of an earlier run: two entries with another program's line between
// them, and the closing record.
const std::string kFirst = Line("2005.06.08 10:00:00", "Prva", "Izvo\360a\350 A");
const std::string kSecond = Line("2005.06.08 10:05:00", "Druga", "Izvo\360a\350 B");
const std::string kOther = "2005.06.08 10:02:00,100,201,300,\"jingle\",\"\",\"C:\\jingles\\a.mp3\"";
const std::string kClosing = std::string(FormatClosingRecord("2005.06.08 11:00:00").View());
const std::string kEarlierLog = kFirst + "\r\n" + kOther + "\r\n" + kSecond + "\r\n" + kClosing + "\r\n";
const char kEarlierName[] = "QV200506081000001.log";

class PlayLogCorrectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetClockForTesting([]() -> int64_t { return kNow; });
        crt::srand(1);
    }
    void TearDown() override { SetClockForTesting(nullptr); }

    // The earlier log's records as the history reads them, newest first.
    std::vector<PlayLogEntry> Earlier()
    {
        WriteAll(kEarlierName, kEarlierLog);
        return CPlayLogReader().ReadLogs("20050608");
    }
    std::string TrailLine(const std::string& log, const std::string& old, const std::string& now) const
    {
        return std::string(FormatLocalTime(kNow, "%Y.%m.%d %H:%M:%S").View()) + "\t" + log + "\t" + old + "\t" + now +
               "\r\n";
    }

    CTempDir m_dir;
    CWorkingDir m_cwd{m_dir.Path()};
    CPlayLog m_ownLog; // not open: the earlier log is not this copy's
};

} // namespace

// A correction keeps the record's timestamp and place and every other byte;
// a removal takes out the line alone; each leaves its line in the trail.
TEST_F(PlayLogCorrectionTest, ChangesOnlyThatRecordsLineAndLeavesATrail)
{
    std::vector<PlayLogEntry> entries = Earlier();
    ASSERT_EQ(entries.size(), 2u);
    CPlayLogCorrection correction(m_ownLog);

    CorrectionResult corrected = correction.Correct(entries[0], "Druga", "Izvo\360a\350 C");
    EXPECT_EQ(corrected.outcome, CorrectionOutcome::done);
    const std::string fixed = Line("2005.06.08 10:05:00", "Druga", "Izvo\360a\350 C");
    EXPECT_EQ(ReadAll(kEarlierName), kFirst + "\r\n" + kOther + "\r\n" + fixed + "\r\n" + kClosing + "\r\n");
    EXPECT_EQ(corrected.nShift, 0);

    CorrectionResult removed = correction.Remove(entries[1]);
    EXPECT_EQ(removed.outcome, CorrectionOutcome::done);
    EXPECT_EQ(ReadAll(kEarlierName), kOther + "\r\n" + fixed + "\r\n" + kClosing + "\r\n");
    EXPECT_EQ(removed.nShift, -LONGLONG(kFirst.size() + 2));

    EXPECT_EQ(ReadAll(CPlayLogCorrection::kTrailName),
              TrailLine(kEarlierName, kSecond, fixed) + TrailLine(kEarlierName, kFirst, "obrisan"));
    // The history never takes the trail for a log.
    EXPECT_EQ(CPlayLogReader().ReadLogs("20050608").size(), 1u);
}

// What may not be changed is left byte for byte, with no trail line.
TEST_F(PlayLogCorrectionTest, RefusesWhatItMayNotChange)
{
    enum class Setup { sameTexts, lineChanged, logGone, otherCopy, otherPcMark };
    struct Case {
        const char* name;
        Setup setup;
        CorrectionOutcome outcome;
    };
    const Case cases[] = {
        {"the same texts", Setup::sameTexts, CorrectionOutcome::unchanged},
        {"a line changed by hand", Setup::lineChanged, CorrectionOutcome::lineChanged},
        {"the log gone", Setup::logGone, CorrectionOutcome::lineChanged},
        {"a log another copy writes", Setup::otherCopy, CorrectionOutcome::writtenByOther},
        {"a log another PC's copy marks as written", Setup::otherPcMark, CorrectionOutcome::writtenByOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        std::vector<PlayLogEntry> entries = Earlier();
        PlayLogEntry record = entries[0];
        std::string expected = kEarlierLog;
        CPlayLog other;
        CFile mark;
        CString strTitle = "Ispravak";
        switch (c.setup) {
        case Setup::sameTexts: strTitle = record.strTitle; break;
        case Setup::lineChanged:
            expected = kFirst + "\r\n" + kOther + "\r\n" + kSecond + " \r\n" + kClosing + "\r\n";
            WriteAll(kEarlierName, expected);
            break;
        case Setup::logGone:
            CFile::Remove(kEarlierName);
            expected = "<missing>";
            break;
        case Setup::otherCopy:
            other.OpenNewFile();
            record = other.WriteEntry("Tu\360i", "Zapis");
            expected = ReadAll(record.strLogName);
            break;
        case Setup::otherPcMark:
            // Where the share mode does not reach, the writer's mark does.
            ASSERT_TRUE(mark.Open(kEarlierName, CFile::modeRead | CFile::shareDenyNone));
            ASSERT_TRUE(mark.LockRange(CPlayLog::kWriterMark, 1));
            break;
        }
        CPlayLogCorrection correction(m_ownLog, std::chrono::milliseconds(0));
        CorrectionResult result = correction.Correct(record, strTitle, record.strPerformer);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(ReadAll(record.strLogName), expected);
        EXPECT_EQ(ReadAll(CPlayLogCorrection::kTrailName), "<missing>");
        if (c.outcome == CorrectionOutcome::writtenByOther) {
            EXPECT_EQ(result.error.m_strFileName, CFile::GetFullPath(record.strLogName));
            EXPECT_EQ(correction.Remove(record).outcome, c.outcome);
        }
    }
}

// A reader that holds the log keeps the change out for the wait, and it
// is told; once the reader lets go the same change goes through. Under
// Windows even a reader that shares everything but deletion keeps the
// replace out (it is tried again for a while).
TEST_F(PlayLogCorrectionTest, ReaderThatHoldsTheLogIsWaitedForThenTold)
{
    std::vector<UINT> shares = {CFile::shareDenyWrite};
#ifdef _WIN32
    shares.push_back(CFile::shareDenyNone);
#endif
    for (UINT nShare : shares) {
        SCOPED_TRACE(nShare);
        CTempDir dir;
        CWorkingDir cwd(dir.Path());
        std::vector<PlayLogEntry> entries = Earlier();
        CPlayLogCorrection correction(m_ownLog, std::chrono::milliseconds(50));
        CFile reader;
        ASSERT_TRUE(reader.Open(kEarlierName, CFile::modeRead | nShare));
        CorrectionResult held = correction.Remove(entries[0]);
        EXPECT_EQ(held.outcome, CorrectionOutcome::inUse);
        EXPECT_EQ(held.error.m_strFileName, CFile::GetFullPath(kEarlierName));
        EXPECT_EQ(ReadAll(kEarlierName), kEarlierLog);
        EXPECT_EQ(ReadAll(CPlayLogCorrection::kTrailName), nShare == CFile::shareDenyWrite ? "<missing>" : "");
        reader.Close();
        EXPECT_EQ(correction.Remove(entries[0]).outcome, CorrectionOutcome::done);
        EXPECT_EQ(ReadAll(kEarlierName), kFirst + "\r\n" + kOther + "\r\n" + kClosing + "\r\n");
    }
}

// This copy's own log: corrected while it is open, and the writer appends
// after the new file, holding it as before.
TEST_F(PlayLogCorrectionTest, OwnWriterGoesOnAfterTheNewFileWithTheSameShareRules)
{
    m_ownLog.OpenNewFile();
    ASSERT_EQ(m_ownLog.GetState(), CPlayLog::State::open);
    PlayLogEntry first = m_ownLog.WriteEntry("Prva", "A");
    PlayLogEntry second = m_ownLog.WriteEntry("Druga", "B");
    EXPECT_EQ(second.nOffset, first.nOffset + FormatEntryRecord(first).GetLength() + 2);
    CPlayLogCorrection correction(m_ownLog);
    CorrectionResult result = correction.Correct(first, "Prva pjesma", "A");
    ASSERT_EQ(result.outcome, CorrectionOutcome::done);
    EXPECT_EQ(m_ownLog.GetState(), CPlayLog::State::open);
    m_ownLog.WriteEntry("Tre\346a", "C");
    const std::string stamp(first.strTimestamp.View());
    EXPECT_EQ(ReadAll(m_ownLog.GetFilePath()), Line(stamp.c_str(), "Prva pjesma", "A") + "\r\n" +
                                                   Line(stamp.c_str(), "Druga", "B") + "\r\n" +
                                                   Line(stamp.c_str(), "Tre\346a", "C") + "\r\n");
    // The record after the corrected one moved by what the line grew.
    second.nOffset += ULONGLONG(result.nShift);
    CPlayLog otherCopy;
    CPlayLogCorrection fromOther(otherCopy, std::chrono::milliseconds(0));
    EXPECT_EQ(fromOther.Remove(second).outcome, CorrectionOutcome::writtenByOther);
    EXPECT_EQ(correction.Remove(second).outcome, CorrectionOutcome::done);
}

// A temporary file that a killed change left goes at the next start; a
// list's own and an unrelated file stay.
TEST_F(PlayLogCorrectionTest, LeftoverOfAKilledChangeIsRemoved)
{
    WriteAll(kEarlierName, kEarlierLog);
    const std::string left = std::string(kEarlierName) + ".999999999-1.tmp";
    WriteAll(left.c_str(), kEarlierLog);
    WriteAll("titles.txt.999999999-1.tmp", "a\r\n");
    CPlayLogCorrection::RemoveLeftovers();
    EXPECT_EQ(ReadAll(left.c_str()), "<missing>");
    EXPECT_EQ(ReadAll("titles.txt.999999999-1.tmp"), "a\r\n");
    EXPECT_EQ(ReadAll(kEarlierName), kEarlierLog);
}
