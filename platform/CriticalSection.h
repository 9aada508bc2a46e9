// CCriticalSection: a lock that the thread holding it may take again
// (a Win32 critical section, or a recursive pthread mutex elsewhere).
// CSingleLock holds one for the life of a scope.
#pragma once

#include "platform/Types.h"

#ifndef _WIN32
#include <pthread.h>
#endif

class CCriticalSection {
public:
    CCriticalSection();
    ~CCriticalSection();
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void Lock();
    void Unlock();

private:
#ifdef _WIN32
    CRITICAL_SECTION m_section;
#else
    pthread_mutex_t m_mutex;
#endif
};

class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* pObject, BOOL bInitialLock = FALSE) : m_pObject(pObject)
    {
        if (bInitialLock)
            Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    void Lock()
    {
        if (!m_bLocked) {
            m_pObject->Lock();
            m_bLocked = true;
        }
    }
    void Unlock()
    {
        if (m_bLocked) {
            m_bLocked = false;
            m_pObject->Unlock();
        }
    }
    bool IsLocked() const noexcept { return m_bLocked; }

private:
    CCriticalSection* m_pObject;
    bool m_bLocked = false;
};
