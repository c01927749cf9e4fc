# Cross-builds the Windows programs with MinGW-w64 and runs them under Wine
# (Debian's wine64), so the black-box cases test the .exe files on a Linux
# machine. The compiler is the one of the POSIX thread model
# (g++-mingw-w64-x86-64-posix): the win32 model's runtime has no std::thread,
# which the library and the tool solve on. Its thread library is linked
# statically like the rest of the runtime (-static), so the programs still
# need no DLL but Windows's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine64 keeps its loader outside PATH.
find_program(ZIFRA_WINE NAMES wine64 wine HINTS /usr/lib/wine)
if(ZIFRA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${ZIFRA_WINE}")
endif()
