// A clock for tests of waits that only moves when told: each pause advances
// it by the pause, and a test advances it by what an attempt takes. A test
// may also act at a pause (onPause), as another program would meanwhile.
#pragma once

#include "platform/RetryUntil.h"

#include <functional>
#include <vector>

class CStepClock : public CWaitClock {
public:
    mutable time_point m_now{};
    mutable std::vector<std::chrono::milliseconds> m_pauses;
    std::function<void()> onPause;
    time_point Now() const override { return m_now; }
    void Pause(std::chrono::milliseconds pause) const override
    {
        m_pauses.push_back(pause);
        m_now += pause;
        if (onPause)
            onPause();
    }
};
