/*
 * Turns the text of a key log into keystroke words and runs the program on them to collect the
 * windows it renders. readKeyLog loads the file and hands its text to keyLogKeys, which picks the
 * keys out line by line; replayKeyLog then boots a machine and runs programMain with a Replay
 * attached as its host. The program calls back into Replay, which feeds it keys and records
 * pictures. Replay ends the run by throwing pc::ExitRequest, caught in replayKeyLog, so the
 * pictures gathered up to then survive.
 */
#include "tools/movie_keylog.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/common/script_player.h"
#include "host/memory_drive.h"
#include "picture/picture.h"
#include "platform/machine.h"
#include "shell/commands/show_picture.h"
#include "shell/program.h"
#include "shell/program_state.h"
#include "tools/progress.h"
#include "tools/tool_common.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostLogBytes = std::size_t{256} << 20;
// The picture files copied into the replay's drive: no more than these, each no larger.
constexpr std::size_t kMostPictureFiles = 1000;
constexpr std::uintmax_t kMostPictureBytes = std::uintmax_t{24} << 20;

constexpr std::string_view kTypedPrefix = "trolldyp: key ";
constexpr std::string_view kStoredPrefix = "trolldyp: [keys] keystroke ";
constexpr std::string_view kStoredSuffix = " stored";

// Exactly four hex digits in either case, so "1c0d" gives 0x1C0D. from_chars stops at the first
// character that is no digit, hence the check of the end pointer: "1c0g" is refused, not read as
// 0x1C0.
std::optional<std::uint16_t> hexWord(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 4, value, 16);
  if (error != std::errc() || end != text.data() + 4) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// "1C0Dh" or "1C0Dh 'x'" before " stored".
std::optional<std::uint16_t> storedKey(std::string_view rest) {
  // The suffix is required, so a keystroke line that does not end in " stored" yields no key.
  if (rest.size() < kStoredSuffix.size() ||
      rest.substr(rest.size() - kStoredSuffix.size()) != kStoredSuffix)
    return std::nullopt;
  if (rest.size() < 5 || rest[4] != 'h') return std::nullopt;
  return hexWord(rest.substr(0, 4));
}

// The picture files of the current directory, copied onto the replay's drive.
void copyPictureFiles(host::MemoryDrive& drive) {
  std::error_code error;
  std::size_t copied = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
    if (copied >= kMostPictureFiles) break;
    const std::string name = entry.path().filename().string();
    std::error_code sizeError;
    // On an error is_regular_file gives false and file_size the largest uintmax_t, which exceeds
    // the limit, so a file that cannot be examined is skipped.
    if (!hasExtension(name, ".tdp") || !entry.is_regular_file(sizeError) ||
        entry.file_size(sizeError) > kMostPictureBytes)
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::vector<std::uint8_t> content((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    if (in.bad()) continue;
    drive.put(name, std::move(content));
    // Only files put on the drive count towards the limit; skipped entries do not.
    ++copied;
  }
}

// The replay's frontend: types the keys when the program waits for one, and notes the window of
// every rendering pass that computes rows.
class Replay : public pc::HostEvents {
 public:
  explicit Replay(const std::vector<std::uint16_t>& keys) : player_(tokensOf(keys), nullptr) {}

  void keyCheck() override {
    stopOnInterrupt();
    player_.keyCheck();
    // Windows are noted here, while the program polls for keys, so a pass is seen only through its
    // polls. Many polls of one pass leave one entry, since notePicture drops repeats.
    if (renderPassHoldsNewRows()) notePicture();
  }
  void idle() override { waitForKey(); }
  void keyWait() override { waitForKey(); }

  std::vector<PathWindow> pictures;

 private:
  static std::vector<frontend::ScriptToken> tokensOf(const std::vector<std::uint16_t>& keys) {
    std::vector<frontend::ScriptToken> tokens;
    for (const std::uint16_t key : keys) {
      frontend::ScriptToken token;
      token.keystroke = key;
      tokens.push_back(token);
    }
    return tokens;
  }

  void waitForKey() {
    stopOnInterrupt();
    // When the player has nothing more to give, the exception unwinds programMain with code 0.
    if (!player_.wait()) throw pc::ExitRequest{0};
  }

  static void stopOnInterrupt() {
    if (InterruptRequest::raised()) throw pc::ExitRequest{exitcode::kInterrupted};
  }

  void notePicture() {
    const PlaneWindow window{picture.xMin, picture.xMax, picture.yMin, picture.yMax};
    // The comparison is exact and only with the last entry: the passes A, A, B, A give A, B, A, so
    // a return to an earlier picture is kept.
    if (!pictures.empty()) {
      const PathWindow& last = pictures.back();
      if (last.maxIter == picture.maxIter && last.window.xMin == window.xMin &&
          last.window.xMax == window.xMax && last.window.yMin == window.yMin &&
          last.window.yMax == window.yMax)
        return;
    }
    pictures.push_back(PathWindow{window, picture.maxIter});
  }

  frontend::ScriptPlayer player_;
};

}  // namespace

std::vector<std::uint16_t> keyLogKeys(std::string_view text) {
  std::vector<std::uint16_t> typed, stored;
  bool storedLines = false;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, kStoredPrefix.size()) == kStoredPrefix) {
      // Set even when the key in the line is malformed: one stored line is enough to make the
      // typed lines count for nothing. The two kinds are never merged, as a key logged in both
      // forms would then be replayed twice.
      storedLines = true;
      if (const auto key = storedKey(line.substr(kStoredPrefix.size()))) stored.push_back(*key);
    } else if (line.substr(0, kTypedPrefix.size()) == kTypedPrefix) {
      if (const auto key = hexWord(line.substr(kTypedPrefix.size()))) typed.push_back(*key);
    }
  }
  return storedLines ? stored : typed;
}

std::vector<std::uint16_t> readKeyLog(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) failFile("cannot read " + path + ": " + std::strerror(errno));
  std::string text;
  char chunk[1 << 16];
  // The last, short read fails but still has gcount() > 0, so its bytes are appended before the
  // loop ends.
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMostLogBytes) failFile(path + ": larger than 256 MiB, not a key log");
  }
  if (in.bad()) failFile("cannot read " + path);
  std::vector<std::uint16_t> keys = keyLogKeys(text);
  if (keys.empty())
    failFile(
        path +
        ": no keys in it (a key log holds the lines of TROLLDYP_KEYLOG=1 or TROLLDYP_LOG=keys)");
  return keys;
}

std::vector<PathWindow> replayKeyLog(const std::vector<std::uint16_t>& keys, unsigned threads) {
  auto drive = std::make_shared<host::MemoryDrive>();
  copyPictureFiles(*drive);
  pc::MachineConfig config;
  config.threads = threads;
  config.printerPath = "/dev/null";
  config.drive = drive;
  pc::boot(config);
  resetProgram();
  Replay replay(keys);
  pc::attachHost(&replay);
  int code = 0;
  try {
    code = programMain();
  } catch (const pc::ExitRequest& request) {
    code = request.code;
  }
  pc::finish(code, nullptr);
  // Detached before the pictures are moved out and replay, a local object, is destroyed, so that
  // the machine keeps no pointer to it.
  pc::attachHost(nullptr);
  return std::move(replay.pictures);
}

}  // namespace tools
