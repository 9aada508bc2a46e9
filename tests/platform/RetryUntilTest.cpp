/*
 * Tests how attempts and pauses share one deadline. The lambdas count their calls and choose the
 * outcome, while the stepped clock records each pause and moves only by pauses and by the time an
 * attempt is said to take, so the expected counts are exact.
 */
#include "platform/RetryUntil.h"

#include "tests/platform/StepClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace std::chrono_literals;

TEST(RetryUntil, TheDeadlineHoldsWhenEveryAttemptTakesLong)
{
    struct Row {
        const char* name;
        std::chrono::milliseconds attemptTakes;
        int nAttemptsExpected;
    };
    // An attempt may start right at the deadline after a pause, but one that ends there gets no
    // successor: hence 11 quick attempts, yet a single one of 100 ms.
    const Row rows[] = {
        {"quick attempts", 0ms, 11}, // at 0, 10, ..., 90, and one at the deadline
        {"slow attempts", 40ms, 3},  // 0-40, pause 10, 50-90, pause 10, 100-140
        {"one too slow", 5000ms, 1}, // past the deadline after the first
        {"as long as the wait", 100ms, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CStepClock clock;
        int nAttempts = 0;
        Attempt result = RetryUntil(
            100ms, 10ms,
            [&] {
                ++nAttempts;
                // Moving the clock inside the attempt makes its duration count against the
                // deadline, as a slow call's would.
                clock.m_now += row.attemptTakes;
                return Attempt::tryAgain;
            },
            clock);
        EXPECT_EQ(result, Attempt::tryAgain);
        EXPECT_EQ(nAttempts, row.nAttemptsExpected);
        // Nothing waits past the deadline but the attempt that was running.
        EXPECT_LE(clock.m_now - CWaitClock::time_point{}, 100ms + row.attemptTakes);
    }
}

TEST(RetryUntil, StopsAtTheFirstAttemptThatIsDoneOrGivesUp)
{
    for (Attempt last : {Attempt::done, Attempt::giveUp}) {
        CStepClock clock;
        int nAttempts = 0;
        // Ten seconds keeps the deadline out of play; the third attempt ends it, so only two
        // pauses lie between.
        Attempt result = RetryUntil(
            10s, 10ms, [&] { return ++nAttempts == 3 ? last : Attempt::tryAgain; }, clock);
        EXPECT_EQ(result, last);
        EXPECT_EQ(nAttempts, 3);
        EXPECT_EQ(clock.m_pauses, (std::vector<std::chrono::milliseconds>{10ms, 10ms}));
    }
}

TEST(RetryUntil, TheLastPauseIsCutToTheDeadline)
{
    CStepClock clock;
    int nAttempts = 0;
    RetryUntil(
        25ms, 10ms, [&] { return ++nAttempts, Attempt::tryAgain; }, clock);
    // Attempts fall at 0, 10, 20 and 25 ms; a full third pause would overrun to 30.
    EXPECT_EQ(clock.m_pauses, (std::vector<std::chrono::milliseconds>{10ms, 10ms, 5ms}));
    EXPECT_EQ(nAttempts, 4);
}

TEST(RetryUntil, AWaitOfNothingIsOneAttempt)
{
    int nAttempts = 0;
    // No clock is passed here, so the default one is used; a zero wait still makes its one
    // attempt.
    EXPECT_EQ(RetryUntil(0ms, 10ms, [&] { return ++nAttempts, Attempt::tryAgain; }), Attempt::tryAgain);
    EXPECT_EQ(nAttempts, 1);
}
