/*
 * Keeps the process-wide kernel settings in three relaxed atomics and answers which kernels this
 * build and processor can run. Readers and the setter both pass through one call_once, so the
 * environment is read before the first load or store and cannot overwrite a later setting. A
 * stored kind has either passed kernelAvailable or is the scalar kernel.
 */
#include "picture/kernel_choice.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "numeric/extended.h"

namespace {

// The module's state: the settings in use, once read from the environment.
struct KernelChoiceState {
  std::once_flag read;
  std::atomic<KernelKind> kind{kScalarKernel};
  std::atomic<bool> cycles{true};
  std::atomic<FallbackMode> fallback{FallbackMode::Normal};
};

KernelChoiceState state;

void readEnvironment() {
  KernelKind kind = bestKernel();
  // An empty value counts as unset. The match is exact: "avx2" selects that kernel, "AVX2" is
  // reported as unknown, and either message leaves kind at the best kernel.
  if (const char* wanted = std::getenv("TROLLDYP_KERNEL"); wanted && *wanted) {
    bool known = false;
    for (KernelKind k : allKernels()) {
      if (std::strcmp(wanted, kernelName(k)) != 0) continue;
      known = true;
      if (kernelAvailable(k)) {
        kind = k;
      } else {
        std::fprintf(stderr, "trolldyp: this build or processor has no %s; using the %s kernel\n",
                     wanted, kernelName(kind));
      }
    }
    if (!known)
      std::fprintf(stderr,
                   "trolldyp: TROLLDYP_KERNEL=%s is not x87, avx2, avx512, neon, simd128 or "
                   "portable; "
                   "using %s\n",
                   wanted, kernelName(kind));
  }
  state.kind.store(kind, std::memory_order_relaxed);
  const char* cycles = std::getenv("TROLLDYP_CYCLES");
  // Only the exact string "0" switches detection off; unset, empty or "00" leave it on.
  state.cycles.store(!(cycles && std::strcmp(cycles, "0") == 0), std::memory_order_relaxed);
}

}  // namespace

KernelSettings kernelSettings() {
  std::call_once(state.read, readEnvironment);
  return KernelSettings{state.kind.load(std::memory_order_relaxed),
                        state.cycles.load(std::memory_order_relaxed),
                        state.fallback.load(std::memory_order_relaxed)};
}

void setKernelSettings(const KernelSettings& settings) {
  // Needed although its values are replaced at once: otherwise the first kernelSettings()
  // afterwards would read the environment and overwrite these stores.
  std::call_once(state.read, readEnvironment);
  // The three fields are stored one by one, so a reader running at the same time could get a mix
  // of old and new.
  state.kind.store(kernelAvailable(settings.kind) ? settings.kind : bestKernel(),
                   std::memory_order_relaxed);
  state.cycles.store(settings.cycles, std::memory_order_relaxed);
  state.fallback.store(settings.fallback, std::memory_order_relaxed);
}

std::span<const KernelKind> allKernels() {
  static constexpr KernelKind kAll[] = {KernelKind::X87,     KernelKind::Avx2,
                                        KernelKind::Avx512,  KernelKind::Neon,
                                        KernelKind::Simd128, KernelKind::Portable};
  return kAll;
}

bool kernelAvailable(KernelKind kind) {
  switch (kind) {
    case KernelKind::X87:
#ifdef TROLLDYP_X87_EXTENDED
      return true;
#else
      return false;
#endif
    case KernelKind::Avx2:
#if defined(__x86_64__)
      // FMA has its own processor feature bit, so AVX2 alone does not prove it.
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
      return false;
#endif
    case KernelKind::Avx512:
#if defined(__x86_64__)
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#else
      return false;
#endif
    case KernelKind::Simd128:
#if defined(__wasm__)
      return true;
#else
      return false;
#endif
    case KernelKind::Neon:
#if defined(__aarch64__)
      return true;
#else
      return false;
#endif
    case KernelKind::Portable: return true;
  }
  return false;
}

KernelKind bestKernel() {
  // The order is the preference: a processor with both AVX-512 and AVX2 gets AVX-512. The other
  // two belong to other targets.
  for (KernelKind kind :
       {KernelKind::Avx512, KernelKind::Avx2, KernelKind::Neon, KernelKind::Simd128})
    if (kernelAvailable(kind)) return kind;
  return kScalarKernel;
}

const char* kernelName(KernelKind kind) {
  switch (kind) {
    case KernelKind::X87: return "x87";
    case KernelKind::Avx2: return "avx2";
    case KernelKind::Avx512: return "avx512";
    case KernelKind::Neon: return "neon";
    case KernelKind::Simd128: return "simd128";
    case KernelKind::Portable: return "portable";
  }
  return "?";
}
