// Reading what a run of the program leaves: a {dump} file as screen cells, attributes and
// pixels, and the printer file; and the key scripts that bring the program to a state quickly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/run_trolldyp.h"

namespace e2e {

// Closes the about box of the start.
inline constexpr const char* kAfterAbout = "{Esc}";
// From the menu: shows the picture, computes its first row and stops there (Esc waits while the
// row is computed), so the zoom window opens at once.
inline constexpr const char* kFirstRowOnly = "V{poll 1}{Esc}";

// One {dump} of the machine.
class Dump {
 public:
  explicit Dump(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
      ADD_FAILURE() << "no dump " << file;
      return;
    }
    json_ = nlohmann::json::parse(in);
    if (json_.contains("text"))
      for (const auto& row : json_["text"]) cells_.push_back(splitCells(row.get<std::string>()));
    if (json_.contains("attributes"))
      attributes_ = json_["attributes"].get<std::vector<std::string>>();
    if (json_.contains("pixels")) pixels_ = json_["pixels"].get<std::vector<std::string>>();
  }

  const nlohmann::json& json() const { return json_; }
  int mode() const { return json_.value("mode", -1); }

  // The UTF-8 text of count cells from the 1-based (x, y).
  std::string text(int x, int y, int count) const {
    std::string s;
    for (int i = 0; i < count; ++i) s += cell(x + i, y);
    return s;
  }
  // Row y from column x on, trailing blanks removed.
  std::string row(int y, int x = 1) const {
    std::string s = text(x, y, 81 - x);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::string cell(int x, int y) const {
    if (y < 1 || y > int(cells_.size()) || x < 1 || x > int(cells_[y - 1].size())) return "?";
    return cells_[y - 1][x - 1];
  }
  int attr(int x, int y) const {
    return std::stoi(attributes_.at(std::size_t(y - 1)).substr(std::size_t(x - 1) * 2, 2), nullptr,
                     16);
  }
  // True when the count cells from (x, y) all have the attribute.
  bool allAttr(int x, int y, int count, int attribute) const {
    for (int i = 0; i < count; ++i)
      if (attr(x + i, y) != attribute) return false;
    return true;
  }
  // The colour number of pixel (x, y) in mode 10h.
  int pixel(int x, int y) const {
    const char digit = pixels_.at(std::size_t(y)).at(std::size_t(x));
    return digit <= '9' ? digit - '0' : digit - 'a' + 10;
  }
  const std::vector<std::string>& pixelRows() const { return pixels_; }
  std::vector<std::string> textRows() const {
    return json_["text"].get<std::vector<std::string>>();
  }
  const std::vector<std::string>& attributeRows() const { return attributes_; }

 private:
  static std::vector<std::string> splitCells(const std::string& utf8) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < utf8.size();) {
      const auto lead = static_cast<unsigned char>(utf8[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      cells.push_back(utf8.substr(i, length));
      i += length;
    }
    return cells;
  }

  nlohmann::json json_;
  std::vector<std::vector<std::string>> cells_;
  std::vector<std::string> attributes_;
  std::vector<std::string> pixels_;  // 350 rows of 640 hex digits
};

// Whether two dumps show the same text screen (every cell and attribute), naming the first row
// that differs.
inline ::testing::AssertionResult sameScreen(const Dump& a, const Dump& b) {
  const auto at = a.textRows(), bt = b.textRows(), aa = a.attributeRows(), ba = b.attributeRows();
  if (at.size() != bt.size()) return ::testing::AssertionFailure() << "different row counts";
  for (std::size_t y = 0; y < at.size(); ++y) {
    if (at[y] != bt[y])
      return ::testing::AssertionFailure()
             << "row " << y + 1 << ": \"" << at[y] << "\" / \"" << bt[y] << "\"";
    if (aa[y] != ba[y])
      return ::testing::AssertionFailure()
             << "attributes of row " << y + 1 << ": " << aa[y] << " / " << ba[y];
  }
  return ::testing::AssertionSuccess();
}

// A text repeated n times (for lines of frame characters).
inline std::string repeated(const std::string& text, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += text;
  return s;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The printer stream of a screen, as the IBM Graphics dump sends it: a dot for colour 0.
inline std::vector<std::uint8_t> printerStreamOf(const Dump& screen) {
  std::vector<std::uint8_t> s = {0x0D, 0x0A, 0x0A, 0x1B, 0x41, 0x08, 0x1B, 0x32};
  for (int band = 0; band < 349; band += 8) {
    s.insert(s.end(), 7, 0x20);
    s.insert(s.end(), {0x1B, 0x4C, 0x80, 0x02});
    for (int x = 0; x < 640; ++x) {
      std::uint8_t byte = 0;
      for (int k = 0; k < 8 && band + k < 350; ++k)
        if (screen.pixel(x, band + k) == 0) byte = static_cast<std::uint8_t>(byte | 0x80 >> k);
      s.push_back(byte);
    }
    s.insert(s.end(), {0x0D, 0x0A});
  }
  s.insert(s.end(), {0x1B, 0x41, 0x0C, 0x1B, 0x32, 0x0D, 0x0A, 0x0A});
  return s;
}

}  // namespace e2e
