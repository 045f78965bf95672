# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX-threads compilers,
# which give std::thread and std::mutex). Used to build Qt itself and, chained from the
# toolchain file of that Qt, the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(JESSAMAR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${JESSAMAR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${JESSAMAR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${JESSAMAR_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree (and the Qt prefix that Qt's own
# toolchain file adds); programs that run during the build come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${JESSAMAR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
