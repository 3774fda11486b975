/*
 * Puts the machine into a known state and checks the JSON that is made of it. Each test boots
 * first, because the machine is shared by the whole program, and then writes video memory or the
 * EGA planes directly and sets the rest through BIOS calls. The first two tests inspect
 * machineDump's object in text and graphics mode; the last goes through writeDump and parses the
 * file it leaves.
 */
#include "frontend/common/dump.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/bios_data_area.h"
#include "platform/bios_keyboard.h"
#include "platform/bios_video.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace frontend {
namespace {

// A cell is two bytes, character then attribute, in rows of 80: row 2, column 3 starts at (2 × 80
// + 3) × 2 = 326. Text that runs past column 79 goes on in the next row.
void putText(int row, int column, std::string_view cp865Text, std::uint8_t attribute) {
  for (std::size_t i = 0; i < cp865Text.size(); ++i) {
    const auto offset =
        static_cast<std::uint16_t>((std::size_t(row) * 80 + std::size_t(column) + i) * 2);
    pc::writeByte({pc::kColourTextSegment, offset}, static_cast<std::uint8_t>(cp865Text[i]));
    pc::writeByte({pc::kColourTextSegment, static_cast<std::uint16_t>(offset + 1)}, attribute);
  }
}

// ordered_json keeps the order of insertion, so comparing this list checks the order of the keys
// as well as their names.
std::vector<std::string> keysOf(const nlohmann::ordered_json& j) {
  std::vector<std::string> keys;
  for (const auto& item : j.items()) keys.push_back(item.key());
  return keys;
}

TEST(MachineDump, TextScreenAsTheScreenShowsIt) {
  pc::boot({});
  putText(0, 0, "TROLLDYP", 0x1F);
  // The length is given because the zero byte would otherwise end the string after four
  // characters.
  putText(2, 3, std::string_view("\x91\x9B\x86\x01\x00\x7F", 6), 0x4E);  // æøå, ☺, a blank, ⌂
  // Row 4 and column 9 count from 0; the dump counts from 1 and gives y 5 and x 10.
  bios::setCursorPosition(0, 4, 9);
  bios::toggleScrollLock();
  bios::setPaletteRegister(6, 0x06);

  const auto dump = machineDump();
  EXPECT_EQ(keysOf(dump),
            (std::vector<std::string>{"mode", "columns", "rows", "cursor", "scrollLock", "palette",
                                      "text", "attributes"}));
  EXPECT_EQ(dump["mode"], 3);
  EXPECT_EQ(dump["columns"], 80);
  EXPECT_EQ(dump["rows"], 25);
  EXPECT_EQ(dump["cursor"]["x"], 10);
  EXPECT_EQ(dump["cursor"]["y"], 5);
  EXPECT_EQ(dump["cursor"]["visible"], true);
  EXPECT_EQ(dump["scrollLock"], true);
  EXPECT_EQ(dump["palette"],
            (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
  ASSERT_EQ(dump["text"].size(), 25u);
  ASSERT_EQ(dump["attributes"].size(), 25u);
  EXPECT_EQ(dump["text"][0].get<std::string>().substr(0, 9), "TROLLDYP ");
  const std::string row2 = "   æøå☺ ⌂  ";
  // The size counts UTF-8 bytes, not columns: these 11 columns take 18 bytes.
  EXPECT_EQ(dump["text"][2].get<std::string>().substr(0, row2.size()), row2);
  EXPECT_EQ(dump["attributes"][0].get<std::string>().substr(0, 18), "1f1f1f1f1f1f1f1f07");
  EXPECT_EQ(dump["attributes"][2].get<std::string>().size(), 160u);
  // Two hex digits a cell, so offset 4 is column 2, still untouched with 07, followed by the six
  // cells written.
  EXPECT_EQ(dump["attributes"][2].get<std::string>().substr(4, 14), "074e4e4e4e4e4e");

  // Bit 5 of the start line, the high byte, switches the cursor off.
  bios::setCursorShape(0x2000);
  EXPECT_EQ(machineDump()["cursor"]["visible"], false);
}

TEST(MachineDump, GraphicsModeHoldsPixelsInsteadOfText) {
  pc::boot({});
  bios::setVideoMode(0x10);
  auto& planes = pc::machine().ega.planes;
  // A plane holds 80 bytes a line with the leftmost pixel in the top bit, so bit 0 of a line's
  // last byte is column 639.
  planes[0][80 * 349 + 79] = 0x01;  // pixel (639, 349): colour 1 + 8
  planes[3][80 * 349 + 79] = 0x01;
  planes[2][0] = 0x80;  // pixel (0, 0): colour 4
  const auto dump = machineDump();
  EXPECT_EQ(keysOf(dump), (std::vector<std::string>{"mode", "columns", "rows", "cursor",
                                                    "scrollLock", "palette", "pixels"}));
  EXPECT_EQ(dump["mode"], 16);
  EXPECT_EQ(dump["cursor"]["visible"], false);
  ASSERT_EQ(dump["pixels"].size(), 350u);
  for (const auto& row : dump["pixels"]) ASSERT_EQ(row.get<std::string>().size(), 640u);
  EXPECT_EQ(dump["pixels"][0].get<std::string>().substr(0, 3), "400");
  EXPECT_EQ(dump["pixels"][349].get<std::string>().substr(636), "0009");
  EXPECT_EQ(dump["pixels"][1].get<std::string>(), std::string(640, '0'));
}

TEST(MachineDump, WritesTheFileOrSaysWhyNot) {
  pc::boot({});
  putText(0, 0, "X", 0x07);
  // The process id keeps test runs at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("trolldyp-dump-" + std::to_string(::getpid()) + ".json");
  std::string error;
  ASSERT_TRUE(writeDump(path.string(), error)) << error;
  std::ifstream in(path);
  const auto back = nlohmann::json::parse(in);
  std::filesystem::remove(path);
  EXPECT_EQ(back["text"][0].get<std::string>()[0], 'X');

  // The folder does not exist, so creating the file fails whatever rights the user has.
  const std::string unwritable = (path.parent_path() / "no-such-dir-for-dump" / "d.json").string();
  EXPECT_FALSE(writeDump(unwritable, error));
  EXPECT_NE(error.find(unwritable), std::string::npos) << error;
}

}  // namespace
}  // namespace frontend
