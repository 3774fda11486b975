# Cross build for aarch64 Linux with Debian's g++-aarch64-linux-gnu, against the target's libraries
# that scripts/cross-sysroot.sh unpacks into build/cross/arm64/sysroot; the tests run under
# qemu-aarch64 (qemu-user), with the target's C library from the cross compiler's own folder.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TROLLDYP_CROSS_TRIPLET aarch64-linux-gnu)
set(TROLLDYP_CROSS_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
