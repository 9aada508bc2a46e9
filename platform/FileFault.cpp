/*
 * Counts file calls against one plan shared by the whole process. Arming sets g_bArmed last, after
 * the plan, the steps and the counter are in place.
 */
#include "platform/FileFault.h"

#include <atomic>
#include <cstdlib>

namespace {

// A test may count the calls of a thread it watches from another one.
std::atomic<bool> g_bArmed{false};
FileFaultPlan g_plan;
std::function<void()> g_interleave;
std::atomic<int> g_nCalls{0};

} // namespace

void ArmFileFault(const FileFaultPlan& plan)
{
    g_plan = plan;
    g_interleave = nullptr;
    g_nCalls = 0;
    g_bArmed = true;
}

void ArmInterleave(int nCall, std::function<void()> steps)
{
    g_plan = FileFaultPlan{nCall, 0, 0, false, false};
    g_interleave = std::move(steps);
    g_nCalls = 0;
    g_bArmed = true;
}

void DisarmFileFault()
{
    g_bArmed = false;
}

int FileCallsSinceArmed()
{
    return g_nCalls;
}

LONG InjectedFileFault()
{
    if (!g_bArmed)
        return 0;
    const int nCalls = ++g_nCalls;
    if (g_interleave) {
        if (nCalls == g_plan.nCall) {
            // Disarmed before the steps run, so that their own file calls cannot start them again.
            g_bArmed = false;
            g_interleave();
        }
        return 0;
    }
    // With nCall 3 and nFailing 2, calls 3 and 4 fail. Subtracting avoids the overflow that nCall
    // + nFailing could cause.
    bool bFails = nCalls >= g_plan.nCall && nCalls - g_plan.nCall < g_plan.nFailing;
    if (bFails && g_plan.bKill)
        std::_Exit(9);
    return bFails ? g_plan.lOsError : 0;
}

bool InjectedShortWrite()
{
    return g_bArmed && g_plan.bShortWrite;
}
