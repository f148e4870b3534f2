// The iteration count of a plane point as evaluatePoint counts it, found faster: the squared
// modulus against one threshold instead of a square root per pass, and an orbit stopped as soon
// as it is proven never to escape, by a disk that its passes carry back inside itself or by a
// value met again bit for bit.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "state/view_parameters.h"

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
// The count, and the passes the orbit took until it was found: fewer than the count where the
// orbit was proven never to escape.
struct EscapeOutcome {
  std::int16_t count;
  int passes;
};
EscapeOutcome countEscapeAndPasses(PlanePoint c, const EscapeRule& rule);

// Counts of a batch of points; false when stop was raised before all were counted.
using EscapeCounter = bool (*)(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                               const EscapeRule& rule, const std::atomic<bool>& stop);
bool countEscapesPortable(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                          const EscapeRule& rule, const std::atomic<bool>& stop);
// The vector counters, each built only for the processors that have its instructions: AVX2 on
// x86-64 (used where the processor has it), SIMD128 in a WebAssembly module built with it.
bool countEscapesAvx2(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                      const EscapeRule& rule, const std::atomic<bool>& stop);
bool countEscapesSimd128(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                         const EscapeRule& rule, const std::atomic<bool>& stop);
// The processor's vector counter: AVX2 on x86-64 where the processor has it, SIMD128 where the
// WebAssembly module was built with it; null where there is none. Its counts are
// countEscape's.
EscapeCounter vectorEscapeCounter();
// The vector counter's name for reports, "none" where there is none.
const char* vectorKernelName();
// The vector counter where there is one, else the portable one.
EscapeCounter fastestEscapeCounter();
