/*
 * Works out a per-user folder path and opens a folder as a drive. desktopFolder() only builds a
 * string, asking a child process for the pictures folder and falling back on the home folder.
 * openWorkingFolder() is the step that touches the disk; it takes whatever path it is given and
 * reports failure by a null pointer and `error`.
 */
#include "host/desktop_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

extern char** environ;

namespace host {
namespace {

std::string homeFolder() {
  // An empty HOME counts as unset, so the user database is asked next.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

// The output of `xdg-user-dir PICTURES` (run without a shell), its line break removed; empty when
// the program is missing or fails.
std::string xdgPicturesFolder() {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  char name[] = "xdg-user-dir";
  char which[] = "PICTURES";
  char* argv[] = {name, which, nullptr};
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, name, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // read() reports the end only once every write end is closed, so the parent's copy must go
  // before the loop.
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char chunk[512];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) != 0;) {
      if (n < 0) {
        if (errno == EINTR) continue;
        break;
      }
      // Past 4096 bytes the output is still read but dropped, so the child can't block on a full
      // pipe.
      if (text.size() < 4096) text.append(chunk, std::size_t(n));
    }
  }
  close(out[0]);
  int status = 0;
  // waitpid() runs only after a successful spawn, when `child` is a real process to reap.
  if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    return {};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

std::string desktopFolder() {
  const std::string home = homeFolder();
  std::string pictures = xdgPicturesFolder();
  // xdg-user-dir names the home folder itself when no pictures folder is set up.
  const auto same = [](const std::string& a, const std::string& b) {
    // With `ec`, a path that can't be examined compares as different instead of throwing.
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
  };
  if (pictures.empty() || pictures.front() != '/' || (!home.empty() && same(pictures, home)))
    pictures = home + "/Pictures";
  return pictures + "/TROLLDYP";
}

std::shared_ptr<FolderDrive> openWorkingFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder + ": " + ec.message();
    return nullptr;
  }
  // A folder that already existed passes the creation step even when this user can't write in it.
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write in the folder " + folder + ": " + std::strerror(errno);
    return nullptr;
  }
  std::shared_ptr<FolderDrive> drive = FolderDrive::open(folder);
  if (!drive) error = "cannot enter the folder " + folder + ": " + std::strerror(errno);
  return drive;
}

}  // namespace host
