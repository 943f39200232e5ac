# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix): the POSIX
# thread model, since std::thread and std::mutex, which the boot runner and Qt use, need it there.
# Used to build Qt for Windows (tools/windows/build-qt.sh) and, chained by Qt's qt.toolchain.cmake,
# the project itself (tools/windows/build.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KELPA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KELPA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELPA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KELPA_MINGW_TRIPLE}-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KELPA_MINGW_TRIPLE})
# Programs run on the build machine (64tass, Qt's moc and uic); libraries and headers are Windows ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
