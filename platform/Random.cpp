/*
 * Steps one shared 32-bit state atomically, so that all threads draw from a single sequence.
 */
#include "platform/Random.h"

#include <atomic>
#include <cstdint>

namespace crt {
namespace {

std::atomic<uint32_t> g_state{1};

} // namespace

int rand() noexcept
{
    uint32_t oldState = g_state.load(std::memory_order_relaxed);
    uint32_t newState;
    // A failed exchange reloads oldState, so the step is computed again from the current value.
    do {
        newState = oldState * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(oldState, newState, std::memory_order_relaxed));
    return int((newState >> 16) & 0x7FFF);
}

void srand(unsigned int nSeed) noexcept
{
    g_state.store(nSeed, std::memory_order_relaxed);
}

} // namespace crt
