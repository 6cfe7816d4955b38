# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain, posix thread model (so
# that std::thread and std::mutex work). The framework's helper tools stay native: its package
# config imports the build machine's juceaide.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVANE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_AR ${ORVANE_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${ORVANE_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "")
# there is no -posix resource compiler; the plain one is the same tool
set(CMAKE_RC_COMPILER ${ORVANE_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW sysroot and from the private prefix where the set-up
# builds libpng and libjpeg; programs are the build machine's own.
if(NOT ORVANE_MINGW_LIBS)
    if(DEFINED ENV{ORVANE_MINGW_CACHE})
        set(ORVANE_MINGW_LIBS "$ENV{ORVANE_MINGW_CACHE}/root")
    else()
        set(ORVANE_MINGW_LIBS "$ENV{HOME}/.cache/orvane-mingw/root")
    endif()
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${ORVANE_MINGW_TRIPLE} "${ORVANE_MINGW_LIBS}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# packages: both, so that the framework's config on the build machine is found
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
