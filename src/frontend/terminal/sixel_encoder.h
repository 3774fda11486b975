// Sixel graphics (DEC's DCS … q … ST) of an RGB image of few colours: every colour of the image
// gets a register of its own, so that what the terminal shows is exactly the image (to the whole
// percent a sixel colour is given in). Runs of one sixel are sent with the repeat introducer.
//
// libchafa's sixel output builds its palette from a sample of the pixels and may merge a colour
// that few pixels have with its neighbour; the EGA's picture has at most 16 colours, which fit a
// sixel palette as they are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend::terminal {

// Appends the sixel image of `rgb` (width × height pixels, 3 bytes each). Returns false, with
// nothing appended, when the image has more than 256 colours.
bool appendSixelImage(std::string& out, const std::vector<std::uint8_t>& rgb, int width,
                      int height);

}  // namespace frontend::terminal
