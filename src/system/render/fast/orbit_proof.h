// A proof that an orbit never escapes, found long before the orbit repeats itself bit for bit:
// a disk that holds its value, carried through one cycle of passes with every rounding bounded.
#pragma once

#include "state/view_parameters.h"

// The squared distance between an orbit's value and its saved one below which the counters try
// the proof, and the factor by which it must shrink before the next attempt where the passes
// since the save were found to be no cycle's.
constexpr double closeReturn = 0x1p-20;
constexpr double retryShrink = 0x1p-8;
// An attempt is made only while the passes left to the stop count are more than this many times
// the period: a proof costs a few times as much as the passes it carries its disk through.
constexpr int passesLeftPerPeriod = 16;

// What an attempt found: that the orbit never escapes; or else that a cycle of at most the
// period's passes draws it in, and after how many more passes another attempt is worth making;
// or, with retryAfter 0, that no such cycle was found.
struct OrbitProof {
  bool neverEscapes;
  int retryAfter;
};

// The orbit's value z = (zr, zi), which has not escaped, back within a squared distance of
// `distance` from its value `period` passes before.
struct OrbitReturn {
  double zr, zi;
  int period;
  double distance;
};

// Never escapes only if no value the iteration computes after z has a squared modulus beyond
// the threshold as the counters compute it: the point then stops at its stop count. Anything
// else says nothing: no proof was found.
OrbitProof proveNeverEscapes(PlanePoint c, const OrbitReturn& z, double threshold);

// The radius of the disk around the pass of z0 = (zr, zi) that holds the pass, as the counters
// compute it, of every point within `radius` of z0: the bound the proof carries its disks by.
double passedRadius(PlanePoint c, double zr, double zi, double radius);

// At least the exact value of any operation whose result, rounded to nearest, is v >= 0: a
// double at least the next one above v. The proof's bounds are made of these.
double roundedUp(double v);
