// A proof that an orbit never escapes, found long before the orbit repeats itself bit for bit:
// a disk around its value carried through one cycle of passes, every rounding bounded.
#pragma once

#include "state/view_parameters.h"

// The squared distance between an orbit's value and its saved one below which the counters try
// the proof, and the factor by which it must shrink before they try again after a failure.
constexpr double closeReturn = 0x1p-20;
constexpr double retryShrink = 0x1p-8;

// True only if no value the iteration computes after z (the value z = (zr, zi) of the orbit of
// c, which has not escaped) has a squared modulus beyond the threshold as the counters compute
// it: the point then stops at its stop count. `period` is the number of passes after which the
// orbit is expected back near z. False says nothing: no proof was found.
bool provenNeverEscapes(PlanePoint c, double zr, double zi, int period, double threshold);

// At least the exact value of any operation whose result, rounded to nearest, is v >= 0: a
// value at least one step above v. The proof's bounds are made of these.
double roundedUp(double v);
