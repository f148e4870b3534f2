// The proof that an orbit never escapes, in disk arithmetic.
//
// A disk D(z0, r) holds the points z with |z - z0| <= r. For every z in it, the pass the
// counters compute, F(z) (each of x*x, y*y, their difference, + cr, x*2*y and + ci rounded to
// nearest), lies in D(F(z0), r (2|z0| + r) + 2E):
//  - exactly, z^2 - z0^2 = w (2 z0 + w) with w = z - z0, at most r (2|z0| + r) in modulus;
//  - F(z) is within E of z^2 + c and F(z0) within E of z0^2 + c, where, with u = 2^-53 and
//    S at least |z|^2 and |z0|^2,
//        E = 6u S + u (|cr| + |ci|) + 2^-1073:
//    a product of doubles is off its exact value by at most u times it or, below the normal
//    range, by 2^-1075; a sum of doubles by at most u times it (below the normal range it is
//    exact); doubling is exact. Summed over the six operations, the two parts are off by at
//    most (5 + 4u + u^2) u S + u (|cr| + |ci|) + 3.0001 * 2^-1075 together.
// Every bound is rounded up after each of its operations, so it is at least its exact value.
//
// A disk D0 that holds the orbit's value z_n is carried through p passes to D1 ... Dp, which
// then hold the values the orbit computes next: z_{n+1} in D1, and so on. If no point of
// D1 ... Dp can escape (the squared modulus the counters compute is at most the threshold all
// over each) and Dp lies inside D0, then z_{n+p} lies in D0 again, and by induction every value
// after z_n lies in one of D1 ... Dp: none escapes. D0 is centred near the point of the cycle
// that draws the orbit in, so that it can be small, and is only as large as it must be to
// hold z_n and to come back inside itself.
#include "render/fast/orbit_proof.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double u = 0x1p-53;       // the relative error of a rounding to nearest
constexpr double tiny = 0x1p-1074;  // the least subnormal, the spacing of the subnormals

struct Point {
  double r, i;
};

struct Disk {
  Point centre;
  double radius;
};

// The counters' pass, operation for operation.
Point pass(Point z, PlanePoint c) {
  return {z.r * z.r - z.i * z.i + c.cr, z.r * 2 * z.i + c.ci};
}

double addUp(double a, double b) {
  return roundedUp(a + b);
}

double mulUp(double a, double b) {
  return roundedUp(a * b);
}

// At least |z|: the square root is rounded to nearest and monotone, and |zr| + |zi| is no less
// than |z| either (far tighter where the squares fall below the normal range).
double modulusUp(Point z) {
  const double root = roundedUp(std::sqrt(addUp(mulUp(z.r, z.r), mulUp(z.i, z.i))));
  return std::min(root, addUp(std::fabs(z.r), std::fabs(z.i)));
}

// At least 2 (u (|cr| + |ci|) + 2^-1073), the part of 2E that is the same for every pass.
double twiceConstantRounding(PlanePoint c) {
  return addUp(mulUp(2 * u, addUp(std::fabs(c.cr), std::fabs(c.ci))), 4 * tiny);
}

// The disk that one pass takes every point of d into; m is at least |d.centre|. With the
// spread r (2m + r), S = (m + r)^2 = m^2 + spread, so the radius spread + 2E is
// spread (1 + 12u) + 12u m^2 + the constant part.
Disk passed(const Disk& d, double m, PlanePoint c, double twiceConstant) {
  const double spread = mulUp(d.radius, addUp(2 * m, d.radius));
  const double centreRounding = addUp(mulUp(12 * u, mulUp(m, m)), twiceConstant);
  return {pass(d.centre, c), addUp(mulUp(spread, 1 + 12 * u), centreRounding)};
}

// At least the squared modulus the counters compute for any point of d, m at least
// |d.centre|: each square comes out at most (1 + u) times its exact value plus 2^-1075, their
// sum at most (1 + u) times its exact value, and (1 + u)^2 < 1 + 2^-51.
double computedModulusBound(const Disk& d, double m) {
  const double reach = addUp(m, d.radius);
  return addUp(mulUp(mulUp(reach, reach), 1 + 0x1p-51), 2 * tiny);
}

// What k passes from w tell, to first order: the derivative of F^k at w, the product of the
// 2 w_j; the modulus L of that product, by which a disk's radius is multiplied; and A, the
// roundings' part of the radius.
struct Run {
  int passes;
  Point end;
  std::complex<double> derivative;
  double multiplier, roundings;
};

// The run from w, over at most p passes, that ends where the orbit first comes back as close
// to w as `enough` (a squared distance), or else 16 times closer than at every earlier return:
// the passes of the cycle, which every multiple of them comes back about as close as.
Run cycleRun(Point w, int period, double enough, PlanePoint c, double twiceConstant) {
  Run run{0, w, 1, 1, 0}, best = run;
  double closest = inf;
  while (run.passes < period && closest > enough) {
    const Point z = run.end;
    const double m2 = z.r * z.r + z.i * z.i, twiceM = 2 * std::sqrt(m2);
    run.derivative *= std::complex<double>(2 * z.r, 2 * z.i);
    run.multiplier *= twiceM;
    run.roundings = run.roundings * twiceM + 12 * u * m2 + twiceConstant;
    run.end = pass(z, c);
    ++run.passes;
    const double dr = run.end.r - w.r, di = run.end.i - w.i, back = dr * dr + di * di;
    if (back * 16 < closest || back <= enough) {
      closest = back;
      best = run;
    }
  }
  return best;
}

// A step of Newton's method from z on F^p(w) - w, towards the point of the cycle near z.
Point newtonStep(Point z, const Run& run) {
  const std::complex<double> step =
      std::complex<double>(run.end.r - z.r, run.end.i - z.i) / (run.derivative - 1.0);
  return {z.r - step.real(), z.i - step.imag()};
}

// At least |a - b|: each difference as computed is within half a step of the exact one.
double distanceUp(Point a, Point b) {
  return modulusUp({roundedUp(std::fabs(a.r - b.r)), roundedUp(std::fabs(a.i - b.i))});
}

// The disks D1 ... Dp that p passes carry D0 to: whether no point of any can escape, and the
// last. Where one can, the rest carry only the centre, whose drift tells whether D0 was
// centred on a cycle.
struct Carried {
  bool withinThreshold;
  Disk last;
};

Carried carry(Disk d, int period, PlanePoint c, double twiceConstant, double threshold) {
  double m = modulusUp(d.centre);
  for (int k = 0; k < period; ++k) {
    d = passed(d, m, c, twiceConstant);
    m = modulusUp(d.centre);
    if (computedModulusBound(d, m) <= threshold) continue;
    for (++k; k < period; ++k) d.centre = pass(d.centre, c);
    return {false, d};
  }
  return {true, d};
}

// The passes to wait for an orbit drawn in by a cycle that did not hold it yet: as many as
// halve its distance from the cycle, and at least enough that an attempt costs little beside
// them.
int passesToWait(double multiplier, int period) {
  const double halving = period * std::log(2.0) / -std::log(multiplier);
  return static_cast<int>(std::min(std::max(halving, 8.0 * period), 32767.0));
}

}  // namespace

// For a normal v, v * 2^-52 is at least the step from v to the next double, so the product
// rounds to at least that next double; for a subnormal v (or 0) the product rounds to at least
// v, and adding the subnormals' spacing, exactly, steps up. inf and NaN stay as they are. A
// result rounded to nearest is never a whole step below the exact value.
double roundedUp(double v) {
  return v * (1 + 0x1p-52) + tiny;
}

double passedRadius(PlanePoint c, double zr, double zi, double radius) {
  return passed({{zr, zi}, radius}, modulusUp({zr, zi}), c, twiceConstantRounding(c)).radius;
}

// D0 is centred on the cycle's point near z, its radius r0 at least the distance from z, so
// that z lies in D0. To first order the disk comes back inside itself when L r0 + A <= r0, plus
// the centre's drift; four times the least such r0 leaves room for the drift and the terms of
// second order.
OrbitProof proveNeverEscapes(PlanePoint c, const OrbitReturn& back, double threshold) {
  if (back.period < 1) return {false, 0};
  const Point z{back.zr, back.zi};
  const double twiceConstant = twiceConstantRounding(c);
  const Run run = cycleRun(z, back.period, back.distance, c, twiceConstant);
  if (!(run.multiplier < 1)) return {false, 0};
  const Point start = newtonStep(z, run);
  const double offset = distanceUp(z, start);
  const double r0 = std::max(offset, 4 * run.roundings / (1 - run.multiplier));
  if (!(r0 < inf)) return {false, 0};
  const Carried carried = carry({start, r0}, run.passes, c, twiceConstant, threshold);
  const double drift = distanceUp(carried.last.centre, start);
  if (carried.withinThreshold && addUp(drift, carried.last.radius) <= r0) return {true, 0};
  const bool onCycle = drift <= offset / 8;
  return {false, onCycle ? passesToWait(run.multiplier, run.passes) : 0};
}
