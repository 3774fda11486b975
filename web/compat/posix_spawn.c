// The web build's posix_spawnp: emscripten's C library declares it but has none, and no program
// can be started from a browser or from Node's WebAssembly. It fails as a system without the
// program would (the desktop folder then falls back to ~/Pictures).
#include <errno.h>
#include <spawn.h>

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  (void)pid, (void)file, (void)actions, (void)attributes, (void)argv, (void)envp;
  return ENOSYS;
}
