// What the terminal tests share: a fresh folder per test, the dump of a state, and the check that
// the emulator's screen shows exactly what a dump says.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/render/colour.h"
#include "platform/cp865.h"
#include "terminal/pty_terminal.h"

namespace termtest {

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trolldyp-terminal-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path path(const std::string& name) const { return folder_ / name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  nlohmann::json readJson(const std::string& name) const {
    return nlohmann::json::parse(readFile(path(name)));
  }
  // Starts the program and waits until the script has written `file` and the screen is still.
  void startAndWaitFor(PtyTerminal& terminal, const std::string& script, const std::string& file,
                       const std::map<std::string, std::string>& environment = {}) {
    ASSERT_TRUE(terminal.start({"--display", "terminal", "--keys", script}, folder_, environment));
    ASSERT_TRUE(terminal.pumpUntil([&] { return exists(file); })) << readFile(path("stderr.txt"));
  }

  std::filesystem::path folder_;
};

// The cells of a dump's row (one UTF-8 character each).
inline std::vector<std::string> dumpCells(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t pos = 0;
  while (pos < row.size()) {
    const std::size_t start = pos;
    cp865::decodeUtf8(row, pos);
    cells.push_back(row.substr(start, pos - start));
  }
  return cells;
}

inline unsigned packed(render::Rgb c) { return unsigned(c.r) << 16 | unsigned(c.g) << 8 | c.b; }

// Compares the emulator's top left `rows` × `columns` cells (all of the dump's by default) with
// the dump: characters, colours in 24 bits (blinking cells may show their foreground in the
// background colour), and the cursor when the area holds all of the screen.
inline void expectScreenEquals(const PtyTerminal& terminal, const nlohmann::json& dump,
                               int rows = -1, int columns = -1) {
  const int dumpRows = dump["rows"], dumpColumns = dump["columns"];
  const bool whole = rows < 0;
  if (rows < 0) rows = dumpRows;
  if (columns < 0) columns = dumpColumns;
  render::Rgb palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = render::egaColour(dump["palette"][std::size_t(i)]);
  int mismatches = 0;
  std::string first;
  for (int row = 0; row < rows; ++row) {
    const std::vector<std::string> cells = dumpCells(dump["text"][std::size_t(row)]);
    const std::string attributes = dump["attributes"][std::size_t(row)];
    for (int column = 0; column < columns; ++column) {
      const EmulatorCell cell = terminal.cell(row, column);
      const auto attribute = static_cast<std::uint8_t>(
          std::stoi(attributes.substr(std::size_t(column) * 2, 2), nullptr, 16));
      const render::CellLook look = dump["mode"] == 7 ? render::monoCellLook(attribute)
                                                      : render::colourCellLook(attribute, palette);
      const bool foregroundRight = cell.foreground == packed(look.foreground) ||
                                   (look.blink && cell.foreground == packed(look.background));
      const bool right = cell.text == cells[std::size_t(column)] && foregroundRight &&
                         cell.background == packed(look.background) && !cell.defaultBackground &&
                         cell.underline == (look.underline && cell.foreground != cell.background);
      if (!right && mismatches++ == 0) {
        std::ostringstream what;
        what << "row " << row + 1 << " column " << column + 1 << ": emulator '" << cell.text << "' "
             << std::hex << cell.foreground << " on " << cell.background << ", dump '"
             << cells[std::size_t(column)] << "' attribute " << int(attribute);
        first = what.str();
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << first;
  if (!whole) return;
  const bool visible = dump["cursor"]["visible"];
  EXPECT_EQ(terminal.cursorVisible(), visible);
  if (visible) {
    EXPECT_EQ(terminal.cursor().col + 1, dump["cursor"]["x"]);
    EXPECT_EQ(terminal.cursor().row + 1, dump["cursor"]["y"]);
  }
}

}  // namespace termtest
