#include "platform/OpenWaiting.h"

namespace {

// Another opener holds the file only for a read or a write of a few lines.
constexpr std::chrono::milliseconds kRetry{10};

bool IsHeld(const CFileException& error)
{
    return error.m_cause == CFileException::sharingViolation || error.m_cause == CFileException::lockViolation;
}

} // namespace

BOOL OpenWaiting(CFile& file, LPCTSTR pszName, UINT nFlags, std::chrono::milliseconds wait, CFileException& error,
                 const CWaitClock& clock)
{
    return RetryUntil(
               wait, kRetry,
               [&] {
                   if (file.Open(pszName, nFlags, &error))
                       return Attempt::done;
                   return IsHeld(error) ? Attempt::tryAgain : Attempt::giveUp;
               },
               clock) == Attempt::done;
}
