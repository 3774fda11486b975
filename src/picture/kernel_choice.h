// Which escape-time kernel computes the picture's rows, and whether the kernels detect cycles.
//
// Every kernel gives bit for bit the per-point kernel's counts (escape_iteration.h); they differ
// only in speed. The portable kernel (the per-point loop over the picture's extended type) runs
// everywhere; the x87 kernel where that type is the x87 unit; the vector kernels need AVX2 with
// FMA or AVX-512 (F and DQ) on x86, chosen at run time from what the processor has, NEON on
// arm64, which every arm64 processor has, or WebAssembly SIMD in the web build. The choice can be
// forced with TROLLDYP_KERNEL=x87|avx2|avx512|neon|simd128|portable (a kernel this build or
// processor lacks gives one line on standard error and the best kernel it has), and cycle
// detection switched off with TROLLDYP_CYCLES=0, both read once, at the first use.
#pragma once

#include <cstdint>
#include <span>

#include "numeric/extended.h"

enum class KernelKind : std::uint8_t { X87, Avx2, Avx512, Neon, Simd128, Portable };

// The scalar kernel of this build: the x87 kernel where the extended type is the x87 unit.
#ifdef TROLLDYP_X87_EXTENDED
inline constexpr KernelKind kScalarKernel = KernelKind::X87;
#else
inline constexpr KernelKind kScalarKernel = KernelKind::Portable;
#endif

// How the vector kernels treat the exact x87 step, for testing each path on its own.
enum class FallbackMode : std::uint8_t {
  Normal,  // a lane whose step the vector test cannot prove is stepped by the x87 step
  Always,  // every lane step is taken by the x87 step
  Check,   // every lane step the test accepts is also taken by the x87 step and compared
};

struct KernelSettings {
  KernelKind kind = kScalarKernel;
  bool cycles = true;  // exact cycle detection (a repeating pair ends the pixel at maxIter)
  FallbackMode fallback = FallbackMode::Normal;
};

// What a kernel did, summed over the rows it was given (for benchmarks and tests).
struct KernelStats {
  long long pixels = 0;
  long long iterations = 0;       // steps taken
  long long cycled = 0;           // pixels ended by cycle detection
  long long iterationsSaved = 0;  // steps those pixels did not take up to maxIter
  long long laneSteps = 0;        // steps taken in vector lanes
  long long fallbacks = 0;        // of those, steps taken by the exact x87 step
  long long mismatches = 0;       // FallbackMode::Check: accepted steps the x87 step contradicts
  long long exactPixels = 0;      // pixels the vector kernel left wholly to the x87 kernel
};

// The settings the picture's rows use now: from the environment at the first call.
KernelSettings kernelSettings();
// Replaces them (tests and benchmarks; not while an engine computes rows). A kind the processor
// lacks is replaced by the best one it has.
void setKernelSettings(const KernelSettings& settings);

// Every kernel kind there is, whether or not this processor has it.
std::span<const KernelKind> allKernels();
bool kernelAvailable(KernelKind kind);
KernelKind bestKernel();
const char* kernelName(KernelKind kind);
