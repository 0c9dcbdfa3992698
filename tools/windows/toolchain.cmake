# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers (POSIX threads, so that
# std::thread and std::mutex work). MHSTRINGS_WINDOWS_PREFIX names the folder of the
# cross-built dependencies (Qt, ICU, GoogleTest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

if(NOT MHSTRINGS_WINDOWS_PREFIX AND DEFINED ENV{MHSTRINGS_WINDOWS_PREFIX})
  set(MHSTRINGS_WINDOWS_PREFIX $ENV{MHSTRINGS_WINDOWS_PREFIX})
endif()
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${MHSTRINGS_WINDOWS_PREFIX})
# The host's programs (Qt's moc, rcc and uic among them) run here; libraries and headers come
# from the Windows folders only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
