// What the tools' tests share: runs of the built binary (the end-to-end fixture), the program's
// own saved pictures, and PNG files read back as EGA colour indices.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/run_trolldyp.h"
#include "e2e/save_load_support.h"
#include "frontend/png/png_file.h"
#include "frontend/render/colour.h"
#include "picture/picture.h"

namespace tooltest {

using e2e::Bytes;

// An image as colour indices, one row a vector.
using Indices = std::vector<std::vector<int>>;

// A PNG of EGA colours read back as indices into the default palette (-1: another colour).
inline Indices pngIndices(const std::filesystem::path& path) {
  std::string error;
  const auto frame = png::readPng(path.string(), error);
  EXPECT_TRUE(frame) << error;
  Indices rows;
  if (!frame) return rows;
  for (int y = 0; y < frame->height; ++y) {
    std::vector<int> row;
    for (int x = 0; x < frame->width; ++x) {
      int index = -1;
      for (int i = 0; i < 16; ++i)
        if (render::egaColour(defaultPalette[i]) == frame->at(x, y)) index = i;
      row.push_back(index);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The pixels of a graphics-mode dump as indices.
inline Indices dumpIndices(const nlohmann::json& dump) {
  Indices rows;
  for (const auto& line : dump["pixels"]) {
    const std::string hex = line.get<std::string>();
    std::vector<int> row;
    for (const char c : hex) row.push_back(std::stoi(std::string(1, c), nullptr, 16));
    rows.push_back(std::move(row));
  }
  return rows;
}

// The picture rows (packed, two pixels a byte) as indices, with `height` rows in all: rows
// beyond the packed ones are black.
inline Indices packedIndices(const Bytes& packed, int height = kPictureRows) {
  Indices rows(static_cast<std::size_t>(height), std::vector<int>(kPictureColumns, 0));
  for (std::size_t i = 0; i < packed.size() && i / kRowBytes < rows.size(); ++i) {
    rows[i / kRowBytes][(i % kRowBytes) * 2] = packed[i] >> 4;
    rows[i / kRowBytes][(i % kRowBytes) * 2 + 1] = packed[i] & 0x0F;
  }
  return rows;
}

// True once the process catches SIGINT (bit 2 of the SigCgt mask in /proc).
inline bool catchesInterrupt(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) & 2) != 0;
  return false;
}

// Ctrl-C a little after the tool has begun to catch it.
inline void interruptSoon(pid_t pid) {
  for (int i = 0; i < 2000 && !catchesInterrupt(pid); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ::kill(pid, SIGINT);
}

class ToolRun : public e2e::TrolldypRun {
 protected:
  // The program saves the default picture (all of it, or its first row only) as TEST.TDP, with
  // the graphics screen dumped to g.json first.
  void savePicture(bool oneRow = false) {
    const std::string render = oneRow ? "V{poll 1}{Esc}" : "V";
    const e2e::RunResult r = runScript("{Esc}" + render + "H{dump g.json}{Esc}Ltest{Enter}A");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(std::filesystem::exists(path("TEST.TDP")));
  }
  Bytes file(const std::string& name) const { return e2e::readBytes(path(name)); }
};

}  // namespace tooltest
