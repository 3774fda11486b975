/*
 * Builds the one current virtual PC, shuts it down and reads its text screen back as strings.
 * Booting closes the old machine's files, installs a fresh machine and only then runs the BIOS
 * set-up on it. Finishing closes files too but leaves the machine in place, so its screen can
 * still be printed. The row readers share one calculation of where the displayed page starts and
 * return nothing in graphics mode.
 */
#include "platform/machine.h"

#include <cstdlib>
#include <memory>

#include "host/folder_drive.h"
#include "platform/bios_data_area.h"
#include "platform/bios_video.h"
#include "platform/cp865.h"
#include "platform/dos.h"
#include "platform/dos_temporaries.h"

namespace pc {
namespace {

// Owns the machine, while detail::current points to the same object; boot() changes both together.
std::unique_ptr<Machine> owned;  // the current machine

// Can run twice on one machine, as when boot() follows finish(): the cleared pointer prevents a
// second fclose.
void closeHostFiles(Machine& m) {
  dos::closeFilesOf(m);
  if (m.printer.file) std::fclose(m.printer.file);
  m.printer.file = nullptr;
}

// The CRTC counts in character cells of two bytes, so start address 2000 becomes offset 4000. The
// cast wraps the offset within the segment.
FarPtr displayedTextStart(const Hardware& m) {
  const std::uint16_t segment = m.ega.geometry.monochrome ? kMonoTextSegment : kColourTextSegment;
  return {segment, static_cast<std::uint16_t>(m.ega.crtc.startAddress() * 2)};
}

}  // namespace

Machine* detail::current = nullptr;

void detail::noMachine() {
  std::fputs("trolldyp: internal error: the virtual PC was used before pc::boot made one\n",
             stderr);
  std::abort();
}

void boot(const MachineConfig& config) {
  // Must come before the old machine is replaced, because its temporary files are removed through
  // its own drive.
  if (owned) closeHostFiles(*owned);
  auto fresh = std::make_unique<Machine>();
  fresh->adapter = config.adapter;
  fresh->config = config;
  fresh->budget.limitBytes = std::size_t(config.memoryKB) * 1024;
  fresh->printer.path = config.printerPath;
  fresh->drive = config.drive ? config.drive : host::FolderDrive::current();
  fresh->clock.start = std::chrono::steady_clock::now();
  owned = std::move(fresh);
  // The BIOS calls below take no machine argument, so the new one has to be current before they
  // run.
  detail::current = owned.get();
  Machine* const current = detail::current;

  Hardware& hw = *current;
  const AdapterFacts& facts = adapterFacts(config.adapter);
  const bool mono = facts.startupMode == kMonoTextMode;
  bda::writeWord(hw, bda::kKeyboardBufferStart, bda::kKeyboardBuffer);
  bda::writeWord(hw, bda::kKeyboardBufferEnd, bda::kKeyboardBuffer + 32);
  // Equal head and tail mean an empty buffer; its 32 bytes are 16 two-byte entries.
  bda::writeWord(hw, bda::kKeyboardHead, bda::kKeyboardBuffer);
  bda::writeWord(hw, bda::kKeyboardTail, bda::kKeyboardBuffer);
  bda::writeWord(hw, bda::kCrtcBase, mono ? 0x3B4 : 0x3D4);
  if (facts.egaBios) {
    bda::writeByte(hw, bda::kEgaInfo, facts.egaInfoByte);
    bda::writeByte(hw, bda::kEgaSwitches, facts.egaSwitches);
  }
  // A VGA shows its text modes in 400 scan lines (16-line cells, 50 rows with the 8 × 8 font);
  // 43 rows need the 350-line form of the EGA.
  if (facts.selectableScanLines) {
    bda::writeByte(hw, bda::kVgaFlags, bda::kVga400LinesBit);
    // Chosen before the mode set, which is when a VGA BIOS applies it; 350 lines divided by 8 give
    // 43 rows.
    if (config.startupRows == 43) bios::selectScanLines(1);
  }
  bios::setVideoMode(facts.startupMode);
  if (config.startupRows > 25) bios::loadRom8x8Font(0);
  // The program's calls are counted from here on.
  current->counters = {};
}

void attachHost(HostEvents* host) { machine().host = host; }

// The host hears of the exit after the files are closed and before the screen is printed. The code
// is returned unchanged.
int finish(int code, std::FILE* out) {
  Machine& m = machine();
  closeHostFiles(m);
  if (m.host) m.host->exiting(code);
  if (out) {
    // Each row is a copy, so trimming leaves the screen memory alone. Blank rows are left out of
    // the output.
    for (std::string row : textRows(m)) {
      while (!row.empty() && row.back() == ' ') row.pop_back();
      if (!row.empty()) std::fprintf(out, "%s\n", row.c_str());
    }
    std::fflush(out);
  }
  return code;
}

std::vector<std::string> textRows() { return textRows(machine()); }
std::vector<std::string> attributeRows() { return attributeRows(machine()); }

// Text memory is plain memory (never the adapter window), so the cells are read from the image.
std::vector<std::string> textRows(const Hardware& m) {
  std::vector<std::string> rows;
  if (m.ega.geometry.graphics) return rows;
  const FarPtr start = displayedTextStart(m);
  for (int r = 0; r < m.ega.geometry.rows; ++r) {
    std::string row;
    for (int c = 0; c < m.ega.geometry.columns; ++c) {
      // In 80 columns, row 1, column 2 lies (80 + 2) * 2 = 164 bytes after the start.
      const FarPtr cell = start + static_cast<std::uint32_t>((r * m.ega.geometry.columns + c) * 2);
      const std::uint8_t ch = m.memory.bytes[cell.linear()];
      cp865::appendUtf8(row, cp865::displayGlyph(ch));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// Each cell gives two hex digits, background half first: 1Fh becomes "1f", so an 80-column row has
// 160 characters.
std::vector<std::string> attributeRows(const Hardware& m) {
  std::vector<std::string> rows;
  if (m.ega.geometry.graphics) return rows;
  static constexpr char kHex[] = "0123456789abcdef";
  const FarPtr start = displayedTextStart(m);
  for (int r = 0; r < m.ega.geometry.rows; ++r) {
    std::string row;
    for (int c = 0; c < m.ega.geometry.columns; ++c) {
      const FarPtr cell =
          start + static_cast<std::uint32_t>((r * m.ega.geometry.columns + c) * 2 + 1);
      const std::uint8_t a = m.memory.bytes[cell.linear()];
      row += kHex[a >> 4];
      row += kHex[a & 15];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace pc
