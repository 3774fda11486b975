/*
 * Turns the state of the current machine into JSON and stores it as a file. machineDump() takes
 * the mode, grid and cursor from the BIOS data area and the palette from the adapter, then adds
 * pixel rows in graphics modes or text and attribute rows otherwise; writeDump() serialises the
 * result and hands it over to be written whole.
 */
#include "frontend/common/dump.h"

#include <cerrno>
#include <cstring>

#include "frontend/render/frame.h"
#include "host/whole_file.h"
#include "platform/bios_data_area.h"
#include "platform/machine.h"

namespace frontend {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

nlohmann::ordered_json pixelRows(const pc::Hardware& m) {
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  const std::uint16_t start = m.ega.crtc.startAddress();
  for (int y = 0; y < m.ega.geometry.height; ++y) {
    std::string row(std::size_t(m.ega.geometry.width), '0');
    for (int x = 0; x < m.ega.geometry.width; ++x)
      row[std::size_t(x)] = kHexDigits[pc::ega::pixelAt(m.ega, start, x, y) & 0x0F];
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

nlohmann::ordered_json machineDump() {
  const pc::Machine& m = pc::machine();
  const std::uint16_t position = bda::cursorPosition(bda::activePage());
  // The ordered type keeps insertion order, so the order of the assignments below is the order of
  // the members in the file.
  nlohmann::ordered_json dump;
  dump["mode"] = bda::videoMode();
  dump["columns"] = bda::columns();
  dump["rows"] = bda::rowsMinusOne() + 1;
  // The position packs a 0-based column in the low byte and row in the high byte: 0403h gives x 4,
  // y 5.
  dump["cursor"] = {{"x", (position & 0xFF) + 1},
                    {"y", (position >> 8) + 1},
                    {"visible", render::visibleCursor(m).has_value()}};
  dump["scrollLock"] = bda::scrollLock();
  dump["palette"] = m.ega.attribute.palette;
  if (m.ega.geometry.graphics) {
    dump["pixels"] = pixelRows(m);
  } else {
    dump["text"] = pc::textRows();
    dump["attributes"] = pc::attributeRows();
  }
  return dump;
}

bool writeDump(const std::string& path, std::string& error) {
  const std::string text = machineDump().dump(2) + "\n";
  if (!host::writeWhole(pc::machine().drive->hostFolder(), path, text)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace frontend
