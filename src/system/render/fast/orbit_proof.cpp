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
// From the orbit's value z_n, D0 = D(z_n, r0) is carried through p passes to D1 ... Dp, which
// hold the values the orbit computes next: z_{n+1} in D1, and so on. If no point of D1 ... Dp
// can escape (the squared modulus the counters compute is at most the threshold all over each)
// and Dp lies inside D0, then every value from z_{n+p} on lies in D0 again, and by induction
// every value after z_n lies in one of D1 ... Dp: none escapes.
#include "render/fast/orbit_proof.h"

#include <cmath>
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

// At least |z|: the square root is rounded to nearest and monotone.
double modulusUp(Point z) {
  return roundedUp(std::sqrt(addUp(mulUp(z.r, z.r), mulUp(z.i, z.i))));
}

// E above, for points of squared modulus at most s; cSize is at least |cr| + |ci|.
double roundingBound(double s, double cSize) {
  return addUp(addUp(mulUp(6 * u, s), mulUp(u, cSize)), 2 * tiny);
}

// The disk that one pass takes every point of d into; m is at least |d.centre|.
Disk passed(const Disk& d, double m, PlanePoint c, double cSize) {
  const double reach = addUp(m, d.radius);
  const double twiceE = 2 * roundingBound(mulUp(reach, reach), cSize);
  const double spread = mulUp(d.radius, addUp(2 * m, d.radius));
  return {pass(d.centre, c), addUp(spread, twiceE)};
}

// At least the squared modulus the counters compute for any point of d, m at least
// |d.centre|: each square comes out at most (1 + u) times its exact value plus 2^-1075, their
// sum at most (1 + u) times its exact value, and (1 + u)^2 < 1 + 2^-51.
double computedModulusBound(const Disk& d, double m) {
  const double reach = addUp(m, d.radius);
  return addUp(mulUp(mulUp(reach, reach), 1 + 0x1p-51), 2 * tiny);
}

// The radius of D0. Over the p passes from z a disk's radius is multiplied, to first order, by
// L, the product of the 2|z_k| (the modulus of the cycle's multiplier), and grows by A, the
// roundings' part, while its centre moves by delta from z. It comes back inside itself to
// first order when L r0 + A + delta <= r0; twice the least such r0 leaves as much room for
// the terms of second order. 0 where L is not below 1.
double startRadius(Point z, int period, PlanePoint c, double cSize) {
  double l = 1, a = 0;
  Point w = z;
  for (int k = 0; k < period; ++k) {
    const double m2 = w.r * w.r + w.i * w.i, twiceM = 2 * std::sqrt(m2);
    l *= twiceM;
    a = a * twiceM + 2 * roundingBound(m2, cSize);
    w = pass(w, c);
  }
  if (!(l < 1)) return 0;
  return 2 * (std::hypot(w.r - z.r, w.i - z.i) + a) / (1 - l);
}

}  // namespace

// For a normal v, v * 2^-52 is at least the step from v to the next double, so the product
// rounds to at least that next double; for a subnormal v (or 0) the product rounds to at
// least v, and adding the subnormals' spacing, exactly, steps up. A result rounded to nearest
// is never a whole step below the exact value.
double roundedUp(double v) {
  return v * (1 + 0x1p-52) + tiny;
}

bool provenNeverEscapes(PlanePoint c, double zr, double zi, int period, double threshold) {
  if (period < 1) return false;
  const Point z{zr, zi};
  const double cSize = addUp(std::fabs(c.cr), std::fabs(c.ci));
  const double r0 = startRadius(z, period, c, cSize);
  if (!(r0 > 0 && r0 < inf)) return false;
  Disk d{z, r0};
  double m = modulusUp(z);
  for (int k = 0; k < period; ++k) {
    d = passed(d, m, c, cSize);
    m = modulusUp(d.centre);
    if (!(computedModulusBound(d, m) <= threshold)) return false;
  }
  // Each difference as computed is within half a step of the exact one.
  const Point shift{roundedUp(std::fabs(d.centre.r - zr)), roundedUp(std::fabs(d.centre.i - zi))};
  return addUp(modulusUp(shift), d.radius) <= r0;
}
