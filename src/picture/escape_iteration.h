// The escape-time iteration z <- z² + c of one point, and the colour of its count.
//
// The reference kernel: any faster kernel must give the same bits. Each line of a step is carried
// in x87 extended precision (numeric/extended.h) and rounded to double when its result is stored.
#pragma once

#include <cstdint>

// Steps taken from z = c until |z|² >= 4, at most maxIter (0 when maxIter <= 0), every step of
// them taken: the plain loop that the other kernels are checked against.
std::int16_t escapeCountFull(double cr, double ci, std::int16_t maxIter);

// The same count. With `cycles`, a point whose stored pair (zr, zi) comes back bit for bit to an
// earlier checkpoint, with no escape on the way, is given maxIter at once (see escape_cycles.h).
std::int16_t escapeCount(double cr, double ci, std::int16_t maxIter, bool cycles);
// With cycle detection as the kernel settings have it (kernel_choice.h).
std::int16_t escapeCount(double cr, double ci, std::int16_t maxIter);

// Colour index of a count: 0 when the point did not escape within maxIter steps, else n mod 15
// with 15 for a remainder of 0 (escaped colours run 1..15, 1..15, ...).
int escapeColourOfCount(std::int16_t n, std::int16_t maxIter);

// The colour index 0..15 of the point c = cr + i·ci.
int escapeColour(double cr, double ci, std::int16_t maxIter);
