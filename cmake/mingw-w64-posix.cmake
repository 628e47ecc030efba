# Cross-compiling for 64-bit Windows with Debian's MinGW-w64. The -posix
# compilers are the ones whose C++ runtime has std::thread and std::mutex,
# which Qt 6 needs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KZM_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KZM_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KZM_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KZM_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the target's tree (and from the
# prefixes a build adds to CMAKE_FIND_ROOT_PATH), never from the host's;
# programs such as moc are the host's.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KZM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
