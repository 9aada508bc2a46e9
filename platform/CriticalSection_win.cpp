/*
 * Forwards to a Win32 critical section, which its owner must leave as often as it entered.
 */
#include "platform/CriticalSection.h"

CCriticalSection::CCriticalSection()
{
    InitializeCriticalSection(&m_section);
}
CCriticalSection::~CCriticalSection()
{
    DeleteCriticalSection(&m_section);
}
void CCriticalSection::Lock()
{
    EnterCriticalSection(&m_section);
}
void CCriticalSection::Unlock()
{
    LeaveCriticalSection(&m_section);
}
