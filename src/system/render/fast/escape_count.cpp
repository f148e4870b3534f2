#include "render/fast/escape_count.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "render/fast/orbit_proof.h"

namespace {

// The iteration counter is a 16-bit count.
constexpr std::int16_t counterLimit = 32767;

bool sameBits(double a, double b) {
  std::uint64_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// The count at which `n == iterationLimit` first holds, or the counter's own limit.
std::int16_t stopCountOf(float limit) {
  if (limit >= 1 && limit <= counterLimit && limit == std::floor(limit))
    return static_cast<std::int16_t>(limit);
  return counterLimit;
}

}  // namespace

double escapeThreshold(double radius) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (std::isnan(radius)) return radius;
  if (radius < 0) return -inf;
  if (radius == inf) return inf;
  double t = radius * radius;
  while (std::sqrt(t) > radius) t = std::nextafter(t, -inf);
  while (std::sqrt(std::nextafter(t, inf)) <= radius) t = std::nextafter(t, inf);
  return t;
}

EscapeRule escapeRuleOf(const ViewParameters& v) {
  return {escapeThreshold(v.escapeRadius), stopCountOf(v.iterationLimit)};
}

// The orbit is compared with its value at the counts 1, 2, 4, 8, ... (and z = 0 before the first
// pass): a value met again bit for bit repeats everything after it, all of which has been seen
// not to escape. Long before that, a value that comes close to the saved one is put to the proof
// of orbit_proof.h, with the passes since the save as the period, where enough passes are left
// to pay for it. After a proof that fails, the next waits as long as the proof says, or where it
// found no cycle, until the orbit comes much closer or a new value is saved.
EscapeOutcome countEscapeAndPasses(PlanePoint c, const EscapeRule& rule) {
  double zr = 0, zi = 0, savedR = 0, savedI = 0, tryBelow = closeReturn;
  int saveAt = 1, savedAt = 0, tryFrom = 1;
  for (int n = 1;; ++n) {
    const double t = zr * zr - zi * zi + c.cr;
    zi = zr * 2 * zi + c.ci;
    zr = t;
    if (zr * zr + zi * zi > rule.threshold || n == rule.stopCount)
      return {static_cast<std::int16_t>(n), n};
    if (sameBits(zr, savedR) && sameBits(zi, savedI)) return {rule.stopCount, n};
    const double dr = zr - savedR, di = zi - savedI, distance = dr * dr + di * di;
    const int period = n - savedAt;
    if (distance < tryBelow && n >= tryFrom && rule.stopCount - n > passesLeftPerPeriod * period) {
      const OrbitProof proof = proveNeverEscapes(c, {zr, zi, period, distance}, rule.threshold);
      if (proof.neverEscapes) return {rule.stopCount, n};
      tryFrom = n + proof.retryAfter;
      tryBelow = proof.retryAfter > 0 ? closeReturn : distance * retryShrink;
    }
    if (n == saveAt) {
      savedR = zr;
      savedI = zi;
      savedAt = n;
      saveAt *= 2;
      tryBelow = closeReturn;
    }
  }
}

std::int16_t countEscape(PlanePoint c, const EscapeRule& rule) {
  return countEscapeAndPasses(c, rule).count;
}

bool countEscapesPortable(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                          const EscapeRule& rule, const std::atomic<bool>& stop) {
  for (std::size_t i = 0; i < size; ++i) {
    if (stop.load(std::memory_order_relaxed)) return false;
    counts[i] = countEscape(points[i], rule);
  }
  return true;
}

EscapeCounter vectorEscapeCounter() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2") ? countEscapesAvx2 : nullptr;
#elif defined(__wasm_simd128__)
  return countEscapesSimd128;
#else
  return nullptr;
#endif
}

const char* vectorKernelName() {
#if defined(__x86_64__)
  return vectorEscapeCounter() ? "AVX2" : "none";
#elif defined(__wasm_simd128__)
  return "SIMD128";
#else
  return "none";
#endif
}

EscapeCounter fastestEscapeCounter() {
  static const EscapeCounter vector = vectorEscapeCounter();
  return vector ? vector : countEscapesPortable;
}
