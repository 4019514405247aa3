# Cross-builds the Windows program with Debian's mingw-w64 (the posix thread model, which the C++
# threads of GoogleTest need). Every executable is linked statically: one .exe, no DLLs beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PIMALORVESTA_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PIMALORVESTA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PIMALORVESTA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PIMALORVESTA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PIMALORVESTA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian's wine64 package keeps its loader out of PATH.
find_program(PIMALORVESTA_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(PIMALORVESTA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR "${PIMALORVESTA_WINE}")
endif()
