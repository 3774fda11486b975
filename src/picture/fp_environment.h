// The floating-point state every kernel computes in, set for the computing thread and the
// caller's given back afterwards.
//
// On x86: the x87 unit at extended precision (64-bit significand), rounding to nearest, every
// exception masked: the state a Linux thread starts with, and the one the per-point kernel's
// arithmetic is defined in. MXCSR at its default too (round to nearest, every exception masked, no
// flush-to-zero, no denormals-are-zero): the vector kernels' error-free transforms are exact only
// with gradual underflow and rounding to nearest. Elsewhere the C library's default environment
// (on arm64: round to nearest, no flush-to-zero, for the NEON kernel's transforms; the software
// extended type needs no floating-point state at all).
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <fpu_control.h>
#include <xmmintrin.h>

class KernelFpEnvironment {
 public:
  KernelFpEnvironment() : savedMxcsr_(_mm_getcsr()) {
    _FPU_GETCW(savedControl_);
    fpu_control_t wanted = _FPU_DEFAULT;
    _FPU_SETCW(wanted);
    _mm_setcsr(kDefaultMxcsr);
  }
  ~KernelFpEnvironment() {
    _mm_setcsr(savedMxcsr_);
    _FPU_SETCW(savedControl_);
  }
  KernelFpEnvironment(const KernelFpEnvironment&) = delete;
  KernelFpEnvironment& operator=(const KernelFpEnvironment&) = delete;

 private:
  static constexpr unsigned kDefaultMxcsr = 0x1F80;
  fpu_control_t savedControl_;
  unsigned savedMxcsr_;
};

#else

#include <cfenv>

class KernelFpEnvironment {
 public:
  KernelFpEnvironment() {
    std::fegetenv(&saved_);
    std::fesetenv(FE_DFL_ENV);
  }
  ~KernelFpEnvironment() { std::fesetenv(&saved_); }
  KernelFpEnvironment(const KernelFpEnvironment&) = delete;
  KernelFpEnvironment& operator=(const KernelFpEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

#endif
