/*
 * Tests opening a file that another handle may hold, with a stepped clock in place of real
 * waiting. One CStdioFile holds the file while a second tries for it, and the clock's recorded
 * pauses and final time show how long the attempt went on.
 */
#include "platform/OpenWaiting.h"

#include "platform/StdioFile.h"
#include "tests/TempDir.h"
#include "tests/platform/StepClock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Creates the file when absent, keeps its contents when present, and shares it with nobody, so a
// second open fails while the first lasts.
constexpr UINT kExclusive = CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive;

} // namespace

TEST(OpenWaiting, OpensOnceTheOtherLetsGo)
{
    CTempDir dir;
    CStdioFile other;
    ASSERT_TRUE(other.Open(dir / "held.txt", kExclusive));
    CStepClock clock;
    clock.onPause = [&] {
        // The clock records a pause before it calls onPause, so the holder closes during the third
        // one and the fourth attempt, at 30 ms, succeeds.
        if (clock.m_pauses.size() == 3)
            other.Close();
    };
    CStdioFile file;
    CFileException error;
    EXPECT_TRUE(OpenWaiting(file, dir / "held.txt", kExclusive, 10s, error, clock));
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(clock.m_pauses, (std::vector<std::chrono::milliseconds>{10ms, 10ms, 10ms}));
}

TEST(OpenWaiting, GivesUpAtTheDeadlineWithTheSharingViolation)
{
    for (auto wait : {0ms, 25ms, 2000ms}) {
        SCOPED_TRACE(wait.count());
        CTempDir dir;
        CStdioFile other;
        ASSERT_TRUE(other.Open(dir / "held.txt", kExclusive));
        CStepClock clock;
        CStdioFile file;
        CFileException error;
        EXPECT_FALSE(OpenWaiting(file, dir / "held.txt", kExclusive, wait, error, clock));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        // The wait is used up exactly: 25 ms must not be rounded to 20 or 30, and 0 ms must not
        // pause.
        EXPECT_EQ(clock.m_now - CWaitClock::time_point{}, wait);
    }
}

// Waiting mends only a file that another holds: any other refusal is told at once.
TEST(OpenWaiting, AnyOtherRefusalEndsTheWaitAtOnce)
{
    CTempDir dir;
    CStepClock clock;
    CStdioFile file;
    CFileException error;
    EXPECT_FALSE(OpenWaiting(file, dir / "missing.txt", CFile::modeRead, 10s, error, clock));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_TRUE(clock.m_pauses.empty());
}
