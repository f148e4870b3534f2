// The iteration count of a plane point as evaluatePoint counts it, found faster: the squared
// modulus against one threshold instead of a square root per pass, and an orbit that repeats
// itself exactly stopped at once, since it can never escape.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "shared/view_parameters.h"

struct EscapeRule {
  double threshold;        // the squared modulus s is beyond the radius exactly when s > threshold
  std::int16_t stopCount;  // the count at which a point that has not escaped stops
};

// The largest s whose square root is at most the radius: as the square root is correctly
// rounded and monotone, sqrt(s) > radius exactly when s > threshold. -inf for a negative radius
// (every modulus is beyond it), NaN for a NaN radius (none is).
double escapeThreshold(double radius);
EscapeRule escapeRuleOf(const ViewParameters& v);

std::int16_t countEscape(PlanePoint c, const EscapeRule& rule);

// Counts of a batch of points; false when stop was raised before all were counted.
using EscapeCounter = bool (*)(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                               const EscapeRule& rule, const std::atomic<bool>& stop);
bool countEscapesPortable(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                          const EscapeRule& rule, const std::atomic<bool>& stop);
// Eight points at a time in 4-wide vectors; only where the processor has AVX2.
bool countEscapesAvx2(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                      const EscapeRule& rule, const std::atomic<bool>& stop);
bool avx2Available();
// The AVX2 counter where the processor has it, else the portable one.
EscapeCounter fastestEscapeCounter();
