// A wait with a deadline: an attempt is made again and again, with a pause
// between, until it is done, gives up, or the deadline passes. The deadline
// is read from a steady clock, so a wait that promises 10 s ends after about
// 10 s however long each attempt takes (an open on a slow share), and a
// change of the system's time does not stretch or cut it.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

// What one attempt says.
enum class Attempt {
    done,     // it worked: stop
    tryAgain, // not now (a lock held, a file in use): try again if time is left
    giveUp,   // it failed in a way waiting does not mend: stop
};

// The clock and the pause of a wait. Tests give one whose time they move.
class CWaitClock {
public:
    using time_point = std::chrono::steady_clock::time_point;
    virtual ~CWaitClock() = default;
    virtual time_point Now() const { return std::chrono::steady_clock::now(); }
    virtual void Pause(std::chrono::milliseconds pause) const { std::this_thread::sleep_for(pause); }

    // The steady clock of the system, shared by every wait.
    static const CWaitClock& Steady()
    {
        static const CWaitClock clock;
        return clock;
    }
};

// Makes attempt() until it returns Attempt::done or Attempt::giveUp, pausing
// retry between two attempts, for at most wait after the first one began.
// The first attempt is always made, and one is made at the deadline itself
// (the last pause is cut short to it), so a wait of 0 is a single attempt.
// Returns what the last attempt said: Attempt::tryAgain when time ran out.
template <class AttemptFn>
Attempt RetryUntil(std::chrono::milliseconds wait, std::chrono::milliseconds retry, AttemptFn&& attempt,
                   const CWaitClock& clock = CWaitClock::Steady())
{
    const CWaitClock::time_point deadline = clock.Now() + wait;
    for (;;) {
        Attempt result = attempt();
        if (result != Attempt::tryAgain)
            return result;
        CWaitClock::time_point now = clock.Now();
        if (now >= deadline)
            return result;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        clock.Pause(std::max(std::chrono::milliseconds(0), std::min(retry, left)));
    }
}
