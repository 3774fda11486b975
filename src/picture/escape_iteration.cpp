/*
 * Instantiates the per-point templates with numeric::Ext, so callers get plain functions on
 * doubles, and turns the resulting count into a colour index.
 */
#include "picture/escape_iteration.h"

#include "numeric/extended.h"
#include "picture/escape_point.h"
#include "picture/kernel_choice.h"

std::int16_t escapeCountFull(double cr, double ci, std::int16_t maxIter) {
  return escapeCountFullWith<numeric::Ext>(cr, ci, maxIter);
}

std::int16_t escapeCount(double cr, double ci, std::int16_t maxIter, bool cycles) {
  return escapeCountWith<numeric::Ext>(cr, ci, maxIter, cycles);
}

std::int16_t escapeCount(double cr, double ci, std::int16_t maxIter) {
  return escapeCount(cr, ci, maxIter, kernelSettings().cycles);
}

int escapeColourOfCount(std::int16_t n, std::int16_t maxIter) {
  if (n >= maxIter) return 0;
  // Count 30 leaves 0 and becomes 15, count 31 gives 1; 0 stays reserved for points that reached
  // maxIter.
  const int colour = n % 15;
  return colour == 0 ? 15 : colour;
}

int escapeColour(double cr, double ci, std::int16_t maxIter) {
  return escapeColourOfCount(escapeCount(cr, ci, maxIter), maxIter);
}
