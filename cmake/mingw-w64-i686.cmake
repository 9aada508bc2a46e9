# Cross-compiling for 32-bit Windows with mingw-w64 (posix thread model).
# The x86 build's options are the windows-x86 preset's (CMakePresets.json):
# - SSE2 is the floor (-msse2 -mfpmath=sse): every x86 processor that runs
#   Windows 7 has it, the completion's search uses it, and floating point in
#   SSE registers gives the same results as the x64 build (no 80-bit x87
#   intermediates). The compiler realigns the stack itself where SSE values
#   live on it (Windows gives a 32-bit callback 4 bytes of alignment only).
# - Large address aware: on a 64-bit Windows a 32-bit program has 4 GB of
#   address space instead of 2.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
