# Cross build for s390x Linux with Debian's g++-s390x-linux-gnu, against the target's libraries
# that scripts/cross-sysroot.sh unpacks into build/cross/s390x/sysroot; the tests run under
# qemu-s390x (qemu-user), with the target's C library from the cross compiler's own folder.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TROLLDYP_CROSS_TRIPLET s390x-linux-gnu)
set(TROLLDYP_CROSS_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-common.cmake)
