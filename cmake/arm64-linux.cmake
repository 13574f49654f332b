# Cross build for Linux arm64 with Debian's cross toolchain (crossbuild-essential-arm64) and an
# arm64 sysroot of Debian packages (scripts/arm64-sysroot.sh). Used by scripts/arm64.sh:
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/arm64-linux.cmake -DTS_ARM64_SYSROOT=DIR ...
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
if(NOT TS_ARM64_SYSROOT)
  set(TS_ARM64_SYSROOT "$ENV{TS_ARM64_SYSROOT}")
endif()
if(NOT TS_ARM64_SYSROOT OR NOT EXISTS "${TS_ARM64_SYSROOT}/usr/include")
  message(FATAL_ERROR "TS_ARM64_SYSROOT must name an arm64 sysroot (scripts/arm64-sysroot.sh)")
endif()
# Checks of the compiler run in projects of their own: hand them the sysroot too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TS_ARM64_SYSROOT)
set(ENV{TS_ARM64_SYSROOT} "${TS_ARM64_SYSROOT}")
set(CMAKE_SYSROOT "${TS_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${TS_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# pkg-config reads the sysroot's .pc files and prefixes their paths with it.
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TS_ARM64_SYSROOT}")
set(ENV{PKG_CONFIG_LIBDIR}
    "${TS_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${TS_ARM64_SYSROOT}/usr/share/pkgconfig:${TS_ARM64_SYSROOT}/usr/lib/pkgconfig")
# The test programs run under qemu, with the sysroot as their root for libraries.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L "${TS_ARM64_SYSROOT}")
# Libraries the sysroot's libraries need at link time.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${TS_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu -Wl,-rpath-link,${TS_ARM64_SYSROOT}/lib/aarch64-linux-gnu")
