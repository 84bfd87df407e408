# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds for 64-bit Windows with Debian's mingw-w64 (posix threads, which
# std::thread and Qt's threads need). Used for Qt and libzip by
# scripts/build-windows and for the program itself (cmake --preset windows).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TRACORY_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRACORY_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRACORY_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TRACORY_MINGW_TRIPLET}-windres)

# The cross-built libraries (Qt, libzip, GoogleTest) sit under one prefix that
# scripts/build-windows passes as TRACORY_WINDOWS_PREFIX; it is kept in the
# environment too, so that try_compile's inner projects see it.
if(TRACORY_WINDOWS_PREFIX)
    set(ENV{TRACORY_WINDOWS_PREFIX} "${TRACORY_WINDOWS_PREFIX}")
elseif(DEFINED ENV{TRACORY_WINDOWS_PREFIX})
    set(TRACORY_WINDOWS_PREFIX "$ENV{TRACORY_WINDOWS_PREFIX}")
endif()
if(NOT TRACORY_WINDOWS_PREFIX)
    message(FATAL_ERROR "The cross-built libraries are not named: run scripts/build-windows, or give "
                        "-DTRACORY_WINDOWS_PREFIX=FOLDER with the folder that `scripts/build-windows --libs-only` prints")
endif()
set(CMAKE_FIND_ROOT_PATH "${TRACORY_WINDOWS_PREFIX}" /usr/${TRACORY_MINGW_TRIPLET})
list(APPEND CMAKE_PREFIX_PATH "${TRACORY_WINDOWS_PREFIX}")
# Libraries and headers come from the Windows side only; programs (moc, rcc,
# the compilers) from the build machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The preset runs the Windows programs (the tests' discovery, ctest) through
# scripts/wine-run as CMAKE_CROSSCOMPILING_EMULATOR; the libraries' builds run none.
