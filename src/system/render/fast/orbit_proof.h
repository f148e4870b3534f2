// A proof that an orbit never escapes, found long before the orbit repeats itself bit for bit:
// a disk around its value carried through one cycle of passes, every rounding bounded.
#pragma once

#include "state/view_parameters.h"

// The squared distance between an orbit's value and its saved one below which the counters try
// the proof, and the factor by which it must shrink before the next attempt where the passes
// since the save were found to be no cycle's.
constexpr double closeReturn = 0x1p-20;
constexpr double retryShrink = 0x1p-8;

// What an attempt found: that the orbit never escapes; or else that it is drawn in by a cycle
// of the period, and after how many more passes another attempt is worth making; or, with
// retryAfter 0, that no cycle of the period was found.
struct OrbitProof {
  bool neverEscapes;
  int retryAfter;
};

// Never escapes only if no value the iteration computes after z (the value z = (zr, zi) of the
// orbit of c, which has not escaped) has a squared modulus beyond the threshold as the counters
// compute it: the point then stops at its stop count. `period` is the number of passes after
// which the orbit is expected back near z. Anything else says nothing: no proof was found.
OrbitProof proveNeverEscapes(PlanePoint c, double zr, double zi, int period, double threshold);

// At least the exact value of any operation whose result, rounded to nearest, is v >= 0: the
// next double above v. The proof's bounds are made of these.
double roundedUp(double v);
