// The batch counter in AVX2 vectors: two vectors of four points, so that their dependency
// chains overlap. Every operation is the scalar one lane by lane (no fused multiply-adds), so
// the counts are countEscape's.
//
// The lanes run in chunks of passes without a branch. A lane that escapes stops counting at once
// and a lane that reaches the stop count stays there, so the counts are exact; what a lane
// computes after that until the chunk ends is thrown away. Orbit values are saved at chunk ends,
// each save twice as many passes after the last.
#include "render/fast/escape_count.h"

#if defined(__x86_64__)

#include <immintrin.h>

#include <bit>
#include <cstdint>

#include "render/fast/orbit_proof.h"

namespace {

constexpr int lanesPerGroup = 4;
constexpr int passesPerChunk = 8;
constexpr int chunksBetweenStopChecks = 128;
// Returns close to the saved value are looked for at every fourth chunk's end, so that the
// escaping points, which never come back, pay little for them.
constexpr int chunksBetweenReturnChecks = 4;

constexpr double allOnes() {
  return std::bit_cast<double>(~std::uint64_t{0});
}

// The points still to come.
struct Feed {
  const PlanePoint* points;
  std::size_t size;
  std::size_t next = 0;
};

// The state of four lanes. A lane without a point has c = 0 and is neither running nor holding
// a point. Masks are all ones or all zeros.
struct Group {
  __m256d cr, ci, zr, zi, savedR, savedI, n, saveAt, running, repeated, holding;
};

// What goes through memory when lanes take new points or are put to the proof. A lane's next
// proof is tried once its count is at least tryFrom and its orbit's squared distance from the
// saved value below tryBelow, while the value saved is the one of saveAt tryBelowAt, else below
// closeReturn.
struct alignas(32) LaneMemory {
  double cr[lanesPerGroup], ci[lanesPerGroup], n[lanesPerGroup], running[lanesPerGroup];
  double holding[lanesPerGroup];
  std::ptrdiff_t point[lanesPerGroup];
  double zr[lanesPerGroup], zi[lanesPerGroup], saveAt[lanesPerGroup], distance[lanesPerGroup];
  double tryFrom[lanesPerGroup], tryBelow[lanesPerGroup], tryBelowAt[lanesPerGroup];
};

#define AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

AVX2_INLINE __m256d sameBits(__m256d a, __m256d b) {
  return _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_castpd_si256(a), _mm256_castpd_si256(b)));
}

// The lanes of a 4-bit set as a mask.
AVX2_INLINE __m256d laneMask(int bits) {
  const __m256i bit = _mm256_and_si256(_mm256_set1_epi64x(bits), _mm256_setr_epi64x(1, 2, 4, 8));
  return _mm256_castsi256_pd(_mm256_cmpgt_epi64(bit, _mm256_setzero_si256()));
}

// One pass of z -> z^2 + c: the count goes up for the lanes still running, then the lanes
// beyond the radius stop running.
AVX2_INLINE void pass(Group& v, __m256d threshold, __m256d stopCount) {
  const __m256d t =
      _mm256_add_pd(_mm256_sub_pd(_mm256_mul_pd(v.zr, v.zr), _mm256_mul_pd(v.zi, v.zi)), v.cr);
  v.zi = _mm256_add_pd(_mm256_mul_pd(_mm256_add_pd(v.zr, v.zr), v.zi), v.ci);
  v.zr = t;
  const __m256d modulus = _mm256_add_pd(_mm256_mul_pd(t, t), _mm256_mul_pd(v.zi, v.zi));
  const __m256d step = _mm256_and_pd(v.running, _mm256_set1_pd(1));
  v.n = _mm256_min_pd(_mm256_add_pd(v.n, step), stopCount);
  v.running = _mm256_andnot_pd(_mm256_cmp_pd(modulus, threshold, _CMP_GT_OQ), v.running);
  v.repeated =
      _mm256_or_pd(v.repeated, _mm256_and_pd(sameBits(v.zr, v.savedR), sameBits(v.zi, v.savedI)));
}

// Puts the lanes of the set to the proof, each with the passes since its save (saved at half
// the count saveAt holds) as the period, their values given through memory so that the groups
// stay in registers; returns the lanes proven, which stop as repeated ones do. One not proven
// waits as the proof says.
__attribute__((target("avx2"), noinline)) __m256d tryProofs(LaneMemory& m, int lanes,
                                                            double threshold) {
  int proven = 0;
  for (int lane = 0; lane < lanesPerGroup; ++lane) {
    if ((lanes >> lane & 1) == 0) continue;
    const int n = static_cast<int>(m.n[lane]), period = n - static_cast<int>(m.saveAt[lane] / 2);
    const OrbitProof proof = proveNeverEscapes(
        {m.cr[lane], m.ci[lane]}, {m.zr[lane], m.zi[lane], period, m.distance[lane]}, threshold);
    proven |= proof.neverEscapes ? 1 << lane : 0;
    m.tryFrom[lane] = n + proof.retryAfter;
    m.tryBelow[lane] = proof.retryAfter > 0 ? closeReturn : m.distance[lane] * retryShrink;
    m.tryBelowAt[lane] = m.saveAt[lane];
  }
  return laneMask(proven);
}

// The lanes, other than those just saved, whose orbit has come close to its saved value, with
// enough passes left to the stop count to pay for a proof: put to the proof.
AVX2_INLINE void lookForReturns(Group& v, LaneMemory& m, __m256d save, __m256d stopCount,
                                double threshold) {
  const __m256d dr = _mm256_sub_pd(v.zr, v.savedR), di = _mm256_sub_pd(v.zi, v.savedI);
  const __m256d distance = _mm256_add_pd(_mm256_mul_pd(dr, dr), _mm256_mul_pd(di, di));
  const __m256d sameSave = _mm256_cmp_pd(_mm256_load_pd(m.tryBelowAt), v.saveAt, _CMP_EQ_OQ);
  const __m256d below =
      _mm256_blendv_pd(_mm256_set1_pd(closeReturn), _mm256_load_pd(m.tryBelow), sameSave);
  const __m256d close = _mm256_and_pd(_mm256_cmp_pd(distance, below, _CMP_LT_OQ),
                                      _mm256_cmp_pd(v.n, _mm256_load_pd(m.tryFrom), _CMP_GE_OQ));
  const __m256d period = _mm256_sub_pd(v.n, _mm256_mul_pd(v.saveAt, _mm256_set1_pd(0.5)));
  const __m256d worth =
      _mm256_add_pd(v.n, _mm256_mul_pd(period, _mm256_set1_pd(passesLeftPerPeriod)));
  const __m256d counting = _mm256_and_pd(v.running, _mm256_cmp_pd(worth, stopCount, _CMP_LT_OQ));
  const int flagged = _mm256_movemask_pd(_mm256_andnot_pd(save, _mm256_and_pd(close, counting)));
  if (flagged == 0) [[likely]]
    return;
  _mm256_store_pd(m.zr, v.zr);
  _mm256_store_pd(m.zi, v.zi);
  _mm256_store_pd(m.n, v.n);
  _mm256_store_pd(m.saveAt, v.saveAt);
  _mm256_store_pd(m.distance, distance);
  v.repeated = _mm256_or_pd(v.repeated, tryProofs(m, flagged, threshold));
}

// At a chunk's end: a save of the orbit where it is due, where asked the proof for the lanes
// that came close to their saved value, and the lanes that are done.
AVX2_INLINE int endChunk(Group& v, LaneMemory& m, __m256d stopCount, double threshold,
                         bool returnsLookedFor) {
  const __m256d save = _mm256_cmp_pd(v.n, v.saveAt, _CMP_GE_OQ);
  v.savedR = _mm256_blendv_pd(v.savedR, v.zr, save);
  v.savedI = _mm256_blendv_pd(v.savedI, v.zi, save);
  v.saveAt = _mm256_blendv_pd(v.saveAt, _mm256_add_pd(v.n, v.n), save);
  if (returnsLookedFor) lookForReturns(v, m, save, stopCount, threshold);
  const __m256d stopped = _mm256_or_pd(_mm256_cmp_pd(v.n, stopCount, _CMP_EQ_OQ), v.repeated);
  const __m256d done = _mm256_or_pd(_mm256_andnot_pd(v.running, v.holding), stopped);
  return _mm256_movemask_pd(_mm256_and_pd(done, v.holding));
}

// Writes the counts of the lanes that are done and gives them the next points; returns how
// many lanes were left without one.
AVX2_INLINE int refill(Group& v, LaneMemory& m, int done, Feed& feed, std::int16_t* counts,
                       std::int16_t stopCount) {
  _mm256_store_pd(m.n, v.n);
  _mm256_store_pd(m.running, v.running);
  int idled = 0;
  for (int lane = 0; lane < lanesPerGroup; ++lane) {
    if ((done >> lane & 1) == 0) continue;
    // A lane that no longer runs has escaped; any other stopped at the stop count or in a
    // cycle, which ends there too.
    const bool escaped = std::bit_cast<std::uint64_t>(m.running[lane]) == 0;
    if (m.point[lane] >= 0)
      counts[m.point[lane]] = escaped ? static_cast<std::int16_t>(m.n[lane]) : stopCount;
    const bool any = feed.next < feed.size;
    const PlanePoint c = any ? feed.points[feed.next] : PlanePoint{0, 0};
    m.cr[lane] = c.cr;
    m.ci[lane] = c.ci;
    m.holding[lane] = any ? allOnes() : 0.0;
    m.point[lane] = any ? static_cast<std::ptrdiff_t>(feed.next++) : -1;
    idled += any ? 0 : 1;
  }
  const __m256d fresh = laneMask(done), zero = _mm256_setzero_pd();
  // Fresh lanes may try a proof at once (no saveAt is 0); whole vectors, so that the loads of
  // lookForReturns find them.
  _mm256_store_pd(m.tryFrom, _mm256_blendv_pd(_mm256_load_pd(m.tryFrom), zero, fresh));
  _mm256_store_pd(m.tryBelowAt, _mm256_blendv_pd(_mm256_load_pd(m.tryBelowAt), zero, fresh));
  v.cr = _mm256_load_pd(m.cr);
  v.ci = _mm256_load_pd(m.ci);
  v.holding = _mm256_load_pd(m.holding);
  v.zr = _mm256_blendv_pd(v.zr, zero, fresh);
  v.zi = _mm256_blendv_pd(v.zi, zero, fresh);
  v.savedR = _mm256_blendv_pd(v.savedR, zero, fresh);
  v.savedI = _mm256_blendv_pd(v.savedI, zero, fresh);
  v.n = _mm256_blendv_pd(v.n, zero, fresh);
  v.saveAt = _mm256_blendv_pd(v.saveAt, _mm256_set1_pd(1), fresh);
  v.running = _mm256_blendv_pd(v.running, v.holding, fresh);
  v.repeated = _mm256_blendv_pd(v.repeated, zero, fresh);
  return idled;
}

// A group whose lanes all take their first points (or stay idle).
AVX2_INLINE Group startGroup(LaneMemory& m, Feed& feed, int& busy) {
  Group v{};
  v.holding = laneMask(15);
  for (int lane = 0; lane < lanesPerGroup; ++lane) m.point[lane] = -1;
  busy += lanesPerGroup - refill(v, m, 15, feed, nullptr, 0);
  return v;
}

// Eight points at a time in 4-wide vectors.
__attribute__((target("avx2"))) bool countAvx2(const PlanePoint* points, std::int16_t* counts,
                                               std::size_t size, const EscapeRule& rule,
                                               const std::atomic<bool>& stop) {
  Feed feed{points, size};
  LaneMemory memoryA{}, memoryB{};
  int busy = 0;
  Group a = startGroup(memoryA, feed, busy), b = startGroup(memoryB, feed, busy);
  const __m256d threshold = _mm256_set1_pd(rule.threshold);
  const __m256d stopCount = _mm256_set1_pd(rule.stopCount);
  while (busy > 0) {
    if (stop.load(std::memory_order_relaxed)) return false;
    int doneA = 0, doneB = 0;
    for (int k = 0; k < chunksBetweenStopChecks && (doneA | doneB) == 0; ++k) {
      for (int p = 0; p < passesPerChunk; ++p) {
        pass(a, threshold, stopCount);
        pass(b, threshold, stopCount);
      }
      const bool looked = k % chunksBetweenReturnChecks == chunksBetweenReturnChecks - 1;
      doneA = endChunk(a, memoryA, stopCount, rule.threshold, looked);
      doneB = endChunk(b, memoryB, stopCount, rule.threshold, looked);
    }
    if (doneA) busy -= refill(a, memoryA, doneA, feed, counts, rule.stopCount);
    if (doneB) busy -= refill(b, memoryB, doneB, feed, counts, rule.stopCount);
  }
  return true;
}

}  // namespace

bool countEscapesAvx2(const PlanePoint* points, std::int16_t* counts, std::size_t size,
                      const EscapeRule& rule, const std::atomic<bool>& stop) {
  return countAvx2(points, counts, size, rule, stop);
}

#endif
