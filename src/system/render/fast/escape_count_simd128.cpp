// The batch counter in WebAssembly SIMD128 vectors of two f64 lanes: several vectors at once,
// so that their dependency chains overlap. Every operation is the scalar one lane by lane
// (WebAssembly has no fused multiply-add), so the counts are countEscape's.
//
// The lanes run in chunks of passes without a branch, as in the AVX2 counter: a lane that
// escapes stops counting at once and a lane that reaches the stop count stays there, so the
// counts are exact; what a lane computes after that until the chunk ends is thrown away. Orbit
// values are saved at chunk ends, each save twice as many passes after the last. Every other
// chunk is watched: each of its passes compares the orbit with its saved value, bit for bit (a
// value met again stops the lane) and by their squared distance, of which the least is kept, so
// that the return of a cycle shorter than a chunk is seen in every watched chunk. At a watched
// chunk's end, a lane whose orbit came close to its saved value is put to the proof of
// orbit_proof.h in scalar code, as the portable counter does; a lane proven never to escape stops
// at the stop count. The chunks between them pay nothing for the watch, which the escaping points,
// never coming back, gain. Two groups ran fastest under node: the state of more no longer fits the
// registers.
#include "render/fast/escape_count.h"

#ifdef __wasm_simd128__

#include <wasm_simd128.h>

#include <cstdint>
#include <limits>

#include "render/fast/orbit_proof.h"

namespace {

constexpr int lanesPerGroup = 2;
constexpr int groups = 2;
constexpr int passesPerChunk = 16;
constexpr int chunksBetweenStopChecks = 128;
constexpr int chunksBetweenReturnChecks = 2;

// The points still to come.
struct Feed {
  const PlanePoint* points;
  std::size_t size;
  std::size_t next = 0;
};

// The state of two lanes. A lane without a point has c = 0 and is neither running nor holding
// a point. Masks are all ones or all zeros. closest is the least squared distance of the orbit
// from its saved value over the passes of the watched chunk so far. A lane's next proof is tried
// once its count is at least tryFrom and its orbit's squared distance from the saved value below
// tryBelow, while the value saved is the one of saveAt tryBelowAt, else below closeReturn.
struct Group {
  v128_t cr, ci, zr, zi, savedR, savedI, n, saveAt, running, repeated, holding, closest;
  std::ptrdiff_t point[lanesPerGroup];
  double tryFrom[lanesPerGroup], tryBelow[lanesPerGroup], tryBelowAt[lanesPerGroup];
};

#define SIMD_INLINE __attribute__((always_inline)) inline

SIMD_INLINE v128_t sameBits(v128_t a, v128_t b) {
  return wasm_i64x2_eq(a, b);
}

SIMD_INLINE v128_t distanceFromSaved(const Group& v) {
  const v128_t dr = wasm_f64x2_sub(v.zr, v.savedR), di = wasm_f64x2_sub(v.zi, v.savedI);
  return wasm_f64x2_add(wasm_f64x2_mul(dr, dr), wasm_f64x2_mul(di, di));
}

// One pass of z -> z^2 + c: the count goes up for the lanes still running, then the lanes
// beyond the radius stop running. In a watched chunk the new value is compared with the saved
// one.
template <bool watched>
SIMD_INLINE void pass(Group& v, v128_t threshold, v128_t stopCount) {
  const v128_t t =
      wasm_f64x2_add(wasm_f64x2_sub(wasm_f64x2_mul(v.zr, v.zr), wasm_f64x2_mul(v.zi, v.zi)), v.cr);
  v.zi = wasm_f64x2_add(wasm_f64x2_mul(wasm_f64x2_add(v.zr, v.zr), v.zi), v.ci);
  v.zr = t;
  const v128_t modulus = wasm_f64x2_add(wasm_f64x2_mul(t, t), wasm_f64x2_mul(v.zi, v.zi));
  const v128_t step = wasm_v128_and(v.running, wasm_f64x2_splat(1));
  v.n = wasm_f64x2_pmin(stopCount, wasm_f64x2_add(v.n, step));
  v.running = wasm_v128_andnot(v.running, wasm_f64x2_gt(modulus, threshold));
  if (!watched) return;
  v.repeated =
      wasm_v128_or(v.repeated, wasm_v128_and(sameBits(v.zr, v.savedR), sameBits(v.zi, v.savedI)));
  v.closest = wasm_f64x2_pmin(v.closest, distanceFromSaved(v));
}

// Puts the lanes of the set to the proof, each with the passes since its save (saved at half
// the count saveAt holds) as the period. A lane proven stops as a repeated one does; one not
// proven waits as the proof says.
__attribute__((noinline)) void tryProofs(Group& v, int lanes, v128_t distance, double threshold) {
  double cr[lanesPerGroup], ci[lanesPerGroup], zr[lanesPerGroup], zi[lanesPerGroup];
  double n[lanesPerGroup], saveAt[lanesPerGroup], close[lanesPerGroup];
  std::int64_t proven[lanesPerGroup] = {};
  wasm_v128_store(cr, v.cr);
  wasm_v128_store(ci, v.ci);
  wasm_v128_store(zr, v.zr);
  wasm_v128_store(zi, v.zi);
  wasm_v128_store(n, v.n);
  wasm_v128_store(saveAt, v.saveAt);
  wasm_v128_store(close, distance);
  for (int lane = 0; lane < lanesPerGroup; ++lane) {
    if ((lanes >> lane & 1) == 0) continue;
    const int count = static_cast<int>(n[lane]),
              period = count - static_cast<int>(saveAt[lane] / 2);
    const OrbitProof proof = proveNeverEscapes(
        {cr[lane], ci[lane]}, {zr[lane], zi[lane], period, close[lane]}, threshold);
    proven[lane] = proof.neverEscapes ? -1 : 0;
    v.tryFrom[lane] = count + proof.retryAfter;
    v.tryBelow[lane] = proof.retryAfter > 0 ? closeReturn : close[lane] * retryShrink;
    v.tryBelowAt[lane] = saveAt[lane];
  }
  v.repeated = wasm_v128_or(v.repeated, wasm_v128_load(proven));
}

// The lanes, other than those just saved, whose orbit came close to its saved value in the
// watched chunk, with enough passes left to the stop count to pay for a proof: put to the
// proof with their value at the chunk's end. The closest return stands for that value's
// distance: the proof takes it only as how close a return of the cycle to look for, and finds
// the cycle from the value itself.
SIMD_INLINE void lookForReturns(Group& v, v128_t save, v128_t stopCount, double threshold) {
  const v128_t distance = v.closest;
  const v128_t sameSave = wasm_f64x2_eq(wasm_v128_load(v.tryBelowAt), v.saveAt);
  const v128_t below =
      wasm_v128_bitselect(wasm_v128_load(v.tryBelow), wasm_f64x2_splat(closeReturn), sameSave);
  const v128_t close =
      wasm_v128_and(wasm_f64x2_lt(distance, below), wasm_f64x2_ge(v.n, wasm_v128_load(v.tryFrom)));
  const v128_t period = wasm_f64x2_sub(v.n, wasm_f64x2_mul(v.saveAt, wasm_f64x2_splat(0.5)));
  const v128_t worth =
      wasm_f64x2_add(v.n, wasm_f64x2_mul(period, wasm_f64x2_splat(passesLeftPerPeriod)));
  const v128_t counting = wasm_v128_and(v.running, wasm_f64x2_lt(worth, stopCount));
  const int flagged =
      static_cast<int>(wasm_i64x2_bitmask(wasm_v128_andnot(wasm_v128_and(close, counting), save)));
  if (flagged != 0) [[unlikely]]
    tryProofs(v, flagged, distance, threshold);
}

// At a chunk's end: a save of the orbit where it is due, where asked the proof for the lanes
// that came close to their saved value, and the lanes that are done, as a 2-bit set.
SIMD_INLINE int endChunk(Group& v, v128_t stopCount, double threshold, bool returnsLookedFor) {
  const v128_t save = wasm_f64x2_ge(v.n, v.saveAt);
  v.savedR = wasm_v128_bitselect(v.zr, v.savedR, save);
  v.savedI = wasm_v128_bitselect(v.zi, v.savedI, save);
  v.saveAt = wasm_v128_bitselect(wasm_f64x2_add(v.n, v.n), v.saveAt, save);
  if (returnsLookedFor) lookForReturns(v, save, stopCount, threshold);
  const v128_t stopped = wasm_v128_or(wasm_f64x2_eq(v.n, stopCount), v.repeated);
  const v128_t done = wasm_v128_or(wasm_v128_andnot(v.holding, v.running), stopped);
  return static_cast<int>(wasm_i64x2_bitmask(wasm_v128_and(done, v.holding)));
}

// Writes the counts of the lanes that are done and gives them the next points; returns how
// many lanes were left without one.
SIMD_INLINE int refill(Group& v, int done, Feed& feed, std::int16_t* counts,
                       std::int16_t stopCount) {
  double cr[lanesPerGroup], ci[lanesPerGroup], n[lanesPerGroup];
  std::int64_t running[lanesPerGroup], holding[lanesPerGroup], fresh[lanesPerGroup];
  wasm_v128_store(cr, v.cr);
  wasm_v128_store(ci, v.ci);
  wasm_v128_store(n, v.n);
  wasm_v128_store(running, v.running);
  wasm_v128_store(holding, v.holding);
  int idled = 0;
  for (int lane = 0; lane < lanesPerGroup; ++lane) {
    fresh[lane] = (done >> lane & 1) ? -1 : 0;
    if (!fresh[lane]) continue;
    // A lane that no longer runs has escaped; any other stopped at the stop count or in a
    // cycle, which ends there too.
    if (v.point[lane] >= 0)
      counts[v.point[lane]] = running[lane] == 0 ? static_cast<std::int16_t>(n[lane]) : stopCount;
    const bool any = feed.next < feed.size;
    const PlanePoint c = any ? feed.points[feed.next] : PlanePoint{0, 0};
    cr[lane] = c.cr;
    ci[lane] = c.ci;
    holding[lane] = any ? -1 : 0;
    v.point[lane] = any ? static_cast<std::ptrdiff_t>(feed.next++) : -1;
    v.tryFrom[lane] = 0;
    v.tryBelow[lane] = closeReturn;
    v.tryBelowAt[lane] = 0;
    idled += any ? 0 : 1;
  }
  const v128_t isFresh = wasm_v128_load(fresh), zero = wasm_f64x2_splat(0);
  v.cr = wasm_v128_load(cr);
  v.ci = wasm_v128_load(ci);
  v.holding = wasm_v128_load(holding);
  v.zr = wasm_v128_bitselect(zero, v.zr, isFresh);
  v.zi = wasm_v128_bitselect(zero, v.zi, isFresh);
  v.savedR = wasm_v128_bitselect(zero, v.savedR, isFresh);
  v.savedI = wasm_v128_bitselect(zero, v.savedI, isFresh);
  v.n = wasm_v128_bitselect(zero, v.n, isFresh);
  v.saveAt = wasm_v128_bitselect(wasm_f64x2_splat(1), v.saveAt, isFresh);
  v.running = wasm_v128_bitselect(v.holding, v.running, isFresh);
  v.repeated = wasm_v128_bitselect(zero, v.repeated, isFresh);
  return idled;
}

// A group whose lanes all take their first points (or stay idle).
SIMD_INLINE Group startGroup(Feed& feed, int& busy) {
  Group v{};
  v.holding = wasm_i64x2_splat(-1);
  for (int lane = 0; lane < lanesPerGroup; ++lane) v.point[lane] = -1;
  busy += lanesPerGroup - refill(v, 3, feed, nullptr, 0);
  return v;
}

}  // namespace

bool countEscapesSimd128(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                         const EscapeRule& rule, const std::atomic<bool>& stop) {
  Feed feed{points, size};
  int busy = 0;
  Group g[groups];
  for (Group& v : g) v = startGroup(feed, busy);
  const v128_t threshold = wasm_f64x2_splat(rule.threshold);
  const v128_t stopCount = wasm_f64x2_splat(rule.stopCount);
  while (busy > 0) {
    if (stop.load(std::memory_order_relaxed)) return false;
    int done[groups] = {}, anyDone = 0;
    for (int k = 0; k < chunksBetweenStopChecks && anyDone == 0; ++k) {
      const bool looked = k % chunksBetweenReturnChecks == chunksBetweenReturnChecks - 1;
      if (looked) {
        for (Group& v : g) v.closest = wasm_f64x2_splat(std::numeric_limits<double>::infinity());
        for (int p = 0; p < passesPerChunk; ++p)
          for (Group& v : g) pass<true>(v, threshold, stopCount);
      } else {
        for (int p = 0; p < passesPerChunk; ++p)
          for (Group& v : g) pass<false>(v, threshold, stopCount);
      }
      for (int i = 0; i < groups; ++i)
        anyDone |= done[i] = endChunk(g[i], stopCount, rule.threshold, looked);
    }
    for (int i = 0; i < groups; ++i)
      if (done[i]) busy -= refill(g[i], done[i], feed, counts, rule.stopCount);
  }
  return true;
}

#endif
