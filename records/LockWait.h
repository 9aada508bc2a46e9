// How long a copy of the tool waits for another that holds a list's lock, its
// journal's lock or its .unsaved file: the other holds it for one read, write
// or replacement, milliseconds, or seconds on a slow network share.
#pragma once

#include <chrono>

constexpr std::chrono::milliseconds kLockWait{10000};
constexpr std::chrono::milliseconds kLockRetry{10};
