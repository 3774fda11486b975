// What the keys part of the log (TROLLDYP_LOG=keys) wrote to a run's standard error: the
// keystrokes the keyboard buffer stored, the pointer gestures with their planned keystrokes, and
// the other lines.
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr const char* kKeystrokeLine = "trolldyp: [keys] keystroke ";
inline constexpr const char* kGestureLine = "trolldyp: [keys] gesture ";

// The keystroke words stored, in order, as four lower-case hex digits ("1e61"), without the first
// `skipped` (those a key script typed, which come first).
inline std::vector<std::string> loggedKeystrokes(const std::string& log, std::size_t skipped = 0) {
  std::vector<std::string> keys;
  std::istringstream lines(log);
  const std::string prefix = kKeystrokeLine;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 4) continue;
    if (line.find(" stored") == std::string::npos) continue;
    std::string word = line.substr(prefix.size(), 4);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (skipped > 0) {
      --skipped;
      continue;
    }
    keys.push_back(word);
  }
  return keys;
}

// The gestures, each without the line's prefix: "click 500,80: 8F00h 4D00h".
inline std::vector<std::string> loggedGestures(const std::string& log) {
  std::vector<std::string> gestures;
  std::istringstream lines(log);
  const std::string prefix = kGestureLine;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(prefix, 0) == 0) gestures.push_back(line.substr(prefix.size()));
  return gestures;
}

// The lines that are not the keys part's.
inline std::string withoutKeyLog(const std::string& log) {
  std::istringstream lines(log);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("trolldyp: [keys] ", 0) != 0) kept += line + "\n";
  return kept;
}

}  // namespace testsupport
