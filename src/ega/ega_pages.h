// The two display pages of video mode 10h (page 1 only with 256 KB, see egaHas256K), the page
// clear, and the viewport of the clipped pixel operations.
#pragma once

#include <cstdint>

// Fills the first 28,000 bytes of the drawing page with 0 in every plane the map mask enables.
// The drawing colour stays egaColor.
void egaClearPage();
// The page that plotting, reading and clearing address; the page shown stays. Pages other than
// 0 and 1 are ignored.
void egaSetDrawPage(std::uint8_t page);
// The page the display shows (CRTC start address, BIOS active page and page start). Pages other
// than 0 and 1 are ignored.
void egaShowPage(std::uint8_t page);
// Origin and inclusive absolute limits, stored as given.
void egaSetViewport(std::uint16_t originX, std::uint16_t originY, std::uint16_t limitX,
                    std::uint16_t limitY);
