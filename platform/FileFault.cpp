#include "platform/FileFault.h"

#include <cstdlib>

namespace {

bool g_bArmed = false;
FileFaultPlan g_plan;
int g_nCalls = 0;

} // namespace

void ArmFileFault(const FileFaultPlan& plan)
{
    g_plan = plan;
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
    ++g_nCalls;
    bool bFails = g_nCalls >= g_plan.nCall && g_nCalls - g_plan.nCall < g_plan.nFailing;
    if (bFails && g_plan.bKill)
        std::_Exit(9);
    return bFails ? g_plan.lOsError : 0;
}

bool InjectedShortWrite()
{
    return g_bArmed && g_plan.bShortWrite;
}
