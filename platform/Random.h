// The platform runtime's pseudo-random generator, as a program that never
// seeds it sees it: state 1 at start, state = state * 214013 + 2531011, each
// draw (state >> 16) & 0x7FFF. The first draw of a run is therefore 41.
#pragma once

namespace crt {

int rand() noexcept;
void srand(unsigned int nSeed) noexcept;

} // namespace crt
