/*
 * Turns an RGB image into a sixel string in two passes. The first gives each pixel a register
 * number and stops at the 257th distinct colour, before `out` is touched. The second writes the
 * header and palette, then bands of six rows: the colours present in a band are laid over the same
 * rows one after another, '$' going back to the left edge and '-' down to the next band.
 */
#include "frontend/terminal/sixel_encoder.h"

#include <algorithm>
#include <unordered_map>

namespace frontend::terminal {
namespace {

constexpr int kMaxColours = 256;
constexpr int kBandHeight = 6;

// Rounds to the nearest percent: 170 gives 17127 / 255 = 67, and 255 gives 100.
int percent(std::uint8_t level) { return (level * 100 + 127) / 255; }

void appendRun(std::string& out, char sixel, int count) {
  // A repeat takes at least three bytes ('!', the count, the sixel), so it saves only from four
  // on.
  if (count >= 4) {
    out += '!';
    out += std::to_string(count);
    out += sixel;
  } else {
    out.append(std::size_t(count), sixel);
  }
}

}  // namespace

bool appendSixelImage(std::string& out, const std::vector<std::uint8_t>& rgb, int width,
                      int height) {
  // Colour registers in the order the colours first appear.
  std::vector<std::uint8_t> index(std::size_t(width) * std::size_t(height));
  std::vector<std::uint32_t> colours;
  std::unordered_map<std::uint32_t, std::uint8_t> registerOf;
  for (std::size_t i = 0; i < index.size(); ++i) {
    const std::uint32_t c =
        std::uint32_t(rgb[i * 3]) << 16 | std::uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
    auto found = registerOf.find(c);
    if (found == registerOf.end()) {
      // Checked before the insertion, so register numbers stay within 0 to 255 and fit the bytes
      // of `index`.
      if (int(colours.size()) == kMaxColours) return false;
      found = registerOf.emplace(c, std::uint8_t(colours.size())).first;
      colours.push_back(c);
    }
    index[i] = found->second;
  }

  // P2 = 1: pixels left out keep what is behind them (every pixel is drawn).
  out += "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ';' + std::to_string(height);
  for (std::size_t r = 0; r < colours.size(); ++r) {
    out += '#' + std::to_string(r) + ";2;" + std::to_string(percent(colours[r] >> 16 & 0xFF)) +
           ';' + std::to_string(percent(colours[r] >> 8 & 0xFF)) + ';' +
           std::to_string(percent(colours[r] & 0xFF));
  }
  std::vector<char> sixels(static_cast<std::size_t>(width));
  std::vector<bool> present(colours.size());
  for (int top = 0; top < height; top += kBandHeight) {
    // The last band may be short: a height of 350 leaves 2 rows, and the bits of the missing rows
    // stay 0.
    const int rows = std::min(kBandHeight, height - top);
    std::fill(present.begin(), present.end(), false);
    for (int y = top; y < top + rows; ++y)
      for (int x = 0; x < width; ++x)
        present[index[std::size_t(y) * std::size_t(width) + std::size_t(x)]] = true;
    bool firstColour = true;
    for (std::size_t r = 0; r < colours.size(); ++r) {
      if (!present[r]) continue;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int dy = 0; dy < rows; ++dy)
          if (index[std::size_t(top + dy) * std::size_t(width) + std::size_t(x)] == r)
            bits |= 1 << dy;
        // The top row is bit 0 and '?' (63) the empty sixel: rows 0 and 2 set give 5, sent as 'D'.
        sixels[std::size_t(x)] = char('?' + bits);
      }
      // Trailing empty sixels need not be sent.
      int end = width;
      while (end > 0 && sixels[std::size_t(end - 1)] == '?') --end;
      if (!firstColour) out += '$';
      firstColour = false;
      out += '#' + std::to_string(r);
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && sixels[std::size_t(x + run)] == sixels[std::size_t(x)]) ++run;
        appendRun(out, sixels[std::size_t(x)], run);
        x += run;
      }
    }
    if (top + kBandHeight < height) out += '-';
  }
  out += "\x1b\\";
  return true;
}

}  // namespace frontend::terminal
