/*
 * Plays a printer stream through a print head that keeps a position, a line spacing and the sheet
 * in the printer. Head::run takes the bytes in order: controls move the position, escape() decodes
 * the sequences, and graphics() and character() turn column bytes and glyphs into calls of
 * strike(), which records the dots. Sheets are opened only when a dot or a form feed needs one.
 * Problems in the stream become warnings in the Printout, and printing goes on.
 */
#include "tools/printer_stream.h"

#include <algorithm>
#include <cstdio>

namespace tools {

namespace {

// All lengths below are in units of 1/4320 inch and divide without remainder: the pins are 60
// units apart, a character is 432 wide and its dot columns are 54 apart.
constexpr std::uint8_t kEsc = 0x1B;
constexpr int kPinPitch = kUnitsPerInch / 72;  // 1/72 inch between pins
constexpr int kPins = 8;
constexpr int kMargin = kUnitsPerInch / 4;
constexpr int kDefaultLineSpacing = kUnitsPerInch / 6;
constexpr int kCharacterWidth = kUnitsPerInch / 10;  // 10 characters per inch
constexpr int kGlyphColumns = 8;
constexpr int kGlyphPitch = kCharacterWidth / kGlyphColumns;
constexpr std::size_t kMostWarnings = 20;

std::string hexByte(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

std::string escName(std::uint8_t command) {
  std::string name = "ESC ";
  if (command > 0x20 && command < 0x7F) name += std::string("'") + char(command) + "' ";
  return name + "(1B " + hexByte(command) + ")";
}

class Head {
 public:
  Head(const Paper& paper, const GlyphSource& glyphs, Printout& out)
      : paper_(paper), glyphs_(glyphs), out_(out) {}

  // Each turn must move i forward: escape() returns an offset beyond the ESC, but never beyond
  // size.
  void run(const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    while (i < size) {
      const std::uint8_t byte = data[i];
      if (byte == kEsc) {
        i = escape(data, size, i);
        continue;
      }
      ++i;
      switch (byte) {
        // A carriage return changes only x_ and a line feed only y_, so a stream needs both to
        // begin a new line at the left margin.
        case '\r': x_ = kMargin; break;
        case '\n': feed(lineSpacing_); break;
        case '\f': formFeed(); break;
        default:
          if (byte >= 0x20 && byte != 0x7F) character(byte, i - 1);
          break;
      }
    }
    if (out_.sheets.empty()) out_.sheets.emplace_back();
    // The totals are known only now. The count of left-out warnings comes last because the one
    // before it may itself be left out; it is pushed directly, past the limit of warn().
    if (dropped_ > 0)
      warn("dots beyond the right edge of the paper were dropped (" + std::to_string(dropped_) +
           ")");
    if (warningsLeftOut_ > 0)
      out_.warnings.push_back(std::to_string(warningsLeftOut_) + " more warnings left out");
  }

 private:
  // Handles the escape sequence at data[at]; returns the offset after it.
  std::size_t escape(const std::uint8_t* data, std::size_t size, std::size_t at) {
    if (at + 1 >= size) {
      warn("escape sequence cut short by the end of the stream at byte offset " +
           std::to_string(at));
      return size;
    }
    const std::uint8_t command = data[at + 1];
    // True when `count` bytes follow the command byte; it must hold before any of them is read.
    const auto parameter = [&](std::size_t count) { return at + 2 + count <= size; };
    switch (command) {
      case 'K':
      case 'L':
      case 'Y':
      case 'Z': {
        if (!parameter(2)) {
          warn(escName(command) + " at byte offset " + std::to_string(at) +
               " cut short by the end of the stream");
          return size;
        }
        // The count is stored low byte first: 2Ch 01h is 44 + 256 = 300 columns. That many bytes
        // are taken as dots, so an ESC value among them starts no sequence.
        const std::size_t announced = data[at + 2] + 256u * data[at + 3];
        const std::size_t from = at + 4;
        const std::size_t there = std::min(announced, size - from);
        if (there < announced)
          warn(escName(command) + " graphics at byte offset " + std::to_string(at) + ": " +
               std::to_string(announced) + " columns announced, " + std::to_string(there) +
               " in the stream");
        graphics(data + from, there, command);
        return from + there;
      }
      case 'A':
      case '3':
      case 'J': {
        if (!parameter(1)) {
          warn(escName(command) + " at byte offset " + std::to_string(at) +
               " cut short by the end of the stream");
          return size;
        }
        const int n = data[at + 2];
        // ESC A only stores its spacing until ESC 2 takes it, while ESC 3 acts at once and ESC J
        // feeds once without changing the spacing. ESC A 8 and ESC 3 24 both mean 480 units.
        if (command == 'A') pendingSpacing_ = n * kPinPitch;
        if (command == '3') lineSpacing_ = n * (kUnitsPerInch / 216);
        if (command == 'J') feed(n * (kUnitsPerInch / 216));
        return at + 3;
      }
      case '2': lineSpacing_ = pendingSpacing_; return at + 2;
      case '0': lineSpacing_ = kUnitsPerInch / 8; return at + 2;
      case '1': lineSpacing_ = 7 * kPinPitch; return at + 2;
      case '@':
        lineSpacing_ = pendingSpacing_ = kDefaultLineSpacing;
        x_ = kMargin;
        return at + 2;
      default:
        // How many parameters an unknown command has cannot be told, so only its two bytes are
        // skipped and what follows is read as ordinary stream.
        warn("unknown escape sequence " + escName(command) + " at byte offset " +
             std::to_string(at) + " ignored");
        return at + 2;
    }
  }

  void graphics(const std::uint8_t* columns, std::size_t count, std::uint8_t mode) {
    const int pitch = mode == 'K'   ? kUnitsPerInch / 60
                      : mode == 'Z' ? kUnitsPerInch / 240
                                    : kUnitsPerInch / 120;
    for (std::size_t c = 0; c < count; ++c) {
      const std::uint8_t byte = columns[c];
      // Bit 7 is the top pin: 81h strikes at y_ and at y_ + 420.
      for (int pin = 0; pin < kPins; ++pin)
        if (byte & (0x80 >> pin)) strike(x_, y_ + pin * kPinPitch);
      advance(pitch);
    }
  }

  void character(std::uint8_t code, std::size_t at) {
    if (code != ' ') {
      const std::uint8_t* glyph = glyphs_ ? glyphs_(code) : nullptr;
      if (glyph) {
        for (int row = 0; row < kPins; ++row)
          for (int column = 0; column < kGlyphColumns; ++column)
            if (glyph[row] & (0x80 >> column))
              strike(x_ + column * kGlyphPitch, y_ + row * kPinPitch);
      } else if (!fontWarned_) {
        // One warning stands for all the text. The head still advances below, so graphics after
        // the text keep their place.
        fontWarned_ = true;
        warn("text at byte offset " + std::to_string(at) + " not printed: no font");
      }
    }
    advance(kCharacterWidth);
  }

  // Beyond the right edge the head stops there: what it strikes is dropped.
  void advance(int units) { x_ = std::min(x_ + units, paper_.width); }

  // Only x needs a check, since feed() keeps y_ where all eight pins fit on the paper.
  void strike(int x, int y) {
    if (x >= paper_.width) {
      ++dropped_;
      return;
    }
    // Opening the sheet at its first dot means that line feeds alone, such as those ending a
    // stream, add no blank sheet.
    if (!sheetOpen_) {
      out_.sheets.emplace_back();
      sheetOpen_ = true;
    }
    out_.sheets.back().dots.push_back(Dot{x, y});
  }

  // Moves the paper up; a line that would not fit above the bottom margin starts a new sheet.
  void feed(int units) {
    y_ += units;
    // The lowest pin is 420 units below y_ and its dot reaches 36 further. On letter paper y_ may
    // therefore go up to 47520 - 1080 - 456 = 45984, which gives 63 lines at the default spacing
    // of 720. What is left of a feed is not carried over to the new sheet.
    if (y_ + (kPins - 1) * kPinPitch + kDotDiameter / 2 > paper_.height - kMargin) {
      sheetOpen_ = false;
      y_ = kMargin;
    }
  }

  // Ejects the sheet in the printer: a form feed on a sheet with nothing on it gives a blank one.
  void formFeed() {
    // With a sheet open there is nothing to add: closing it is enough, and the next dot opens
    // another.
    if (!sheetOpen_) out_.sheets.emplace_back();
    sheetOpen_ = false;
    x_ = kMargin;
    y_ = kMargin;
  }

  void warn(const std::string& text) {
    if (out_.warnings.size() < kMostWarnings) out_.warnings.push_back(text);
    else ++warningsLeftOut_;
  }

  const Paper paper_;
  // Held by reference, like out_, so both must outlive the Head.
  const GlyphSource& glyphs_;
  Printout& out_;
  int x_ = kMargin;
  int y_ = kMargin;
  int lineSpacing_ = kDefaultLineSpacing;
  int pendingSpacing_ = kDefaultLineSpacing;
  bool sheetOpen_ = false;
  bool fontWarned_ = false;
  long dropped_ = 0;
  long warningsLeftOut_ = 0;
};

}  // namespace

// A millimetre is 10/254 inch; adding 127, half the divisor, rounds the division. The width of
// 35716.5 units becomes 35717.
Paper paperA4() {
  // 210 × 297 mm in 1/4320 inch, to the nearest unit.
  return Paper{(210 * kUnitsPerInch * 10 + 127) / 254, (297 * kUnitsPerInch * 10 + 127) / 254};
}

Paper paperLetter() { return Paper{kUnitsPerInch * 17 / 2, kUnitsPerInch * 11}; }

Printout printStream(const std::uint8_t* data, std::size_t size, const Paper& paper,
                     const GlyphSource& glyphs) {
  Printout out;
  Head head(paper, glyphs, out);
  head.run(data, size);
  return out;
}

}  // namespace tools
