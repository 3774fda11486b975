// Pixels and the drawing colour of video mode 10h, written straight to the adapter: the colour
// lives in the set/reset register, a plot sets the bit mask to the pixel and does one
// read-modify-write of its byte, a read walks the four planes through read map select.
//
// Coordinates are 16-bit unsigned; colours are masked to 0..15. Points outside the screen
// (egaPlotScreen) or outside the viewport limits (the others) are dropped without touching the
// adapter. Nothing reports an error.
#pragma once

#include <cstdint>

std::uint16_t egaMaxX();
std::uint16_t egaMaxY();

void egaSetColor(std::uint8_t colour);
// At the viewport origin plus (x, y), wrapping at 65536, in egaColor.
void egaPlot(std::uint16_t x, std::uint16_t y);
// As egaPlot, in the given colour; egaColor and the set/reset registers come back as they were.
void egaPlotColor(std::uint16_t x, std::uint16_t y, std::uint8_t colour);
// At the absolute screen point (x, y), in egaColor.
void egaPlotScreen(std::uint16_t x, std::uint16_t y);
// A whole screen row y (0..349) of points, x = 0..639, as egaPlotScreen plots them one after the
// other, each after egaSetColor when its colour differs from `lastColour` (which follows it).
// The bit mask writes, the reads that load the latches and the writes through set/reset happen
// in the same order on the adapter's registers and planes, so they end exactly as the calls one
// by one leave them; only the way through the port and memory services is shortened.
void egaPlotScreenRow(std::uint16_t y, const std::uint8_t* colours, int& lastColour);
// The colour at the viewport origin plus (x, y); 0 for a dropped point (no plane is read).
std::uint8_t egaGetPixel(std::uint16_t x, std::uint16_t y);

// Direct register writes: the bit mask (graphics controller 8), the map mask (sequencer 2).
void egaSetBitMask(std::uint8_t mask);
void egaSetMapMask(std::uint8_t mask);
// The logical function of the write path: 0 replace, 1 OR (graphics controller 3, rotate 0).
// Other values are ignored.
void egaSetFunction(std::uint8_t value);
