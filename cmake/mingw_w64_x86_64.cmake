# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 toolchain (the
# POSIX-threads flavour, which has std::thread). The libraries are looked
# for only under KAVUN_WINDOWS_PREFIX, where scripts/build-windows.sh builds
# them from Debian's own sources.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KAVUN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KAVUN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAVUN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KAVUN_MINGW}-windres)
set(CMAKE_AR ${KAVUN_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${KAVUN_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT KAVUN_WINDOWS_PREFIX AND DEFINED ENV{KAVUN_WINDOWS_PREFIX})
  set(KAVUN_WINDOWS_PREFIX $ENV{KAVUN_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${KAVUN_MINGW} ${KAVUN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads only the Windows libraries' files, never the machine's.
if(KAVUN_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${KAVUN_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()
# The libraries are static: link what each needs in turn.
set(PKG_CONFIG_ARGN --static)
