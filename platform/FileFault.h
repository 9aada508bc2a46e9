// Injected file failures, for tests: the lowest file calls of CFile ask here
// before they reach the system, so that a test can make the N-th call from
// now fail with a given error, once, for a number of calls or from then on,
// or let a write put only part of its bytes in before it fails, or end the
// process right before that call, as a crash or a kill would, or run another
// copy's steps right before it. Nothing fails unless a test arms it.
#pragma once

#include "platform/Types.h"

#include <functional>

struct FileFaultPlan {
    int nCall = 0;            // the call that fails first, counting from 1
    LONG lOsError = 0;        // errno, or GetLastError() under Windows
    int nFailing = 1;         // how many calls from there on fail
    bool bShortWrite = false; // a failing write first puts half its bytes in
    bool bKill = false;       // the process ends before the nCall-th call
};

void ArmFileFault(const FileFaultPlan& plan);
// Fails nothing: runs the steps once, right before the nCall-th call from
// now, which then goes on, and counts no call after that (theirs neither):
// what another copy does between two calls of this one.
void ArmInterleave(int nCall, std::function<void()> steps);
void DisarmFileFault();
// The lowest file calls made since the fault was armed.
int FileCallsSinceArmed();

// Called before each lowest file call: the error to fail it with, or 0.
LONG InjectedFileFault();
// TRUE when the call that InjectedFileFault just failed is to write half.
bool InjectedShortWrite();
