// How long a copy of the tool waits for another that holds a list's lock, its
// journal's lock or its .unsaved file: the other holds it for one read, write
// or replacement, milliseconds, or seconds on a slow network share.
#pragma once

#include <chrono>

constexpr std::chrono::milliseconds kLockWait{10000};
constexpr std::chrono::milliseconds kLockRetry{10};
// How long the operator's Enter or Shift+Delete waits for another copy that
// holds the journal's lock: too short to notice. Longer, the change waits
// for the watcher, which stores it as soon as the lock is free.
constexpr std::chrono::milliseconds kEnterLockWait{250};
// How long the journal's lock may stay held, with changes waiting for it,
// before the operator is told which file is held.
constexpr std::chrono::milliseconds kHeldTooLong{30000};
