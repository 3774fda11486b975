# What the cross toolchain files share: the compilers, the sysroot of the target's libraries, the
# emulator that runs the target's programs (tests, and the binary the tests start), and the
# programs (pkg-config) taken from the host.
set(CMAKE_C_COMPILER ${TROLLDYP_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TROLLDYP_CROSS_TRIPLET}-g++)

get_filename_component(TROLLDYP_CROSS_SYSROOT
  "${CMAKE_CURRENT_LIST_DIR}/../../build/cross/${TROLLDYP_CROSS_ARCH}/sysroot" ABSOLUTE)
set(TROLLDYP_CROSS_LIBDIR "${TROLLDYP_CROSS_SYSROOT}/usr/lib/${TROLLDYP_CROSS_TRIPLET}")
set(TROLLDYP_CROSS_BASE_LIBDIR "${TROLLDYP_CROSS_SYSROOT}/lib/${TROLLDYP_CROSS_TRIPLET}")

set(CMAKE_FIND_ROOT_PATH "${TROLLDYP_CROSS_SYSROOT}" "/usr/${TROLLDYP_CROSS_TRIPLET}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the target's .pc files only, with their paths inside the sysroot.
set(ENV{PKG_CONFIG_LIBDIR}
    "${TROLLDYP_CROSS_LIBDIR}/pkgconfig:${TROLLDYP_CROSS_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${TROLLDYP_CROSS_SYSROOT}")

# The target's shared libraries of the sysroot, found at link time (also those a library needs)
# and at run time by absolute path, which qemu-user reaches as it is.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-Wl,-rpath-link,${TROLLDYP_CROSS_LIBDIR}:${TROLLDYP_CROSS_BASE_LIBDIR} \
     -Wl,--disable-new-dtags -Wl,-rpath,${TROLLDYP_CROSS_LIBDIR}:${TROLLDYP_CROSS_BASE_LIBDIR}")

set(CMAKE_CROSSCOMPILING_EMULATOR
    "qemu-${CMAKE_SYSTEM_PROCESSOR};-L;/usr/${TROLLDYP_CROSS_TRIPLET}")
