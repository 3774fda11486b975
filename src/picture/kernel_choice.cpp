#include "picture/kernel_choice.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// The module's state: the settings in use, once read from the environment.
struct KernelChoiceState {
  std::once_flag read;
  std::atomic<KernelKind> kind{KernelKind::X87};
  std::atomic<bool> cycles{true};
  std::atomic<FallbackMode> fallback{FallbackMode::Normal};
};

KernelChoiceState state;

void readEnvironment() {
  KernelKind kind = bestKernel();
  if (const char* wanted = std::getenv("TROLLDYP_KERNEL"); wanted && *wanted) {
    bool known = false;
    for (KernelKind k : allKernels()) {
      if (std::strcmp(wanted, kernelName(k)) != 0) continue;
      known = true;
      if (kernelAvailable(k)) {
        kind = k;
      } else {
        std::fprintf(stderr, "trolldyp: this processor has no %s; using the %s kernel\n", wanted,
                     kernelName(kind));
      }
    }
    if (!known)
      std::fprintf(stderr, "trolldyp: TROLLDYP_KERNEL=%s is not x87, avx2 or avx512; using %s\n",
                   wanted, kernelName(kind));
  }
  state.kind.store(kind, std::memory_order_relaxed);
  const char* cycles = std::getenv("TROLLDYP_CYCLES");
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
  std::call_once(state.read, readEnvironment);
  state.kind.store(kernelAvailable(settings.kind) ? settings.kind : bestKernel(),
                   std::memory_order_relaxed);
  state.cycles.store(settings.cycles, std::memory_order_relaxed);
  state.fallback.store(settings.fallback, std::memory_order_relaxed);
}

std::span<const KernelKind> allKernels() {
  static constexpr KernelKind kAll[] = {KernelKind::X87, KernelKind::Avx2, KernelKind::Avx512};
  return kAll;
}

bool kernelAvailable(KernelKind kind) {
  switch (kind) {
    case KernelKind::X87: return true;
    case KernelKind::Avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case KernelKind::Avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
  }
  return false;
}

KernelKind bestKernel() {
  if (kernelAvailable(KernelKind::Avx512)) return KernelKind::Avx512;
  if (kernelAvailable(KernelKind::Avx2)) return KernelKind::Avx2;
  return KernelKind::X87;
}

const char* kernelName(KernelKind kind) {
  switch (kind) {
    case KernelKind::X87: return "x87";
    case KernelKind::Avx2: return "avx2";
    case KernelKind::Avx512: return "avx512";
  }
  return "?";
}
