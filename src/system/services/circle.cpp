#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

#include "services/pixel_position.h"
#include "services/screen.h"
#include "services/stop.h"

namespace {

constexpr double fullTurn = 2 * std::numbers::pi;
constexpr double largestRadius = 32767;

// The flat part of one quarter of the outline with horizontal radius a and vertical radius b,
// as offsets (x right, y up) from the centre: from the top (0, b) rightwards, each column gets
// the row nearest the curve, for as long as the curve is no steeper than 45 degrees at the
// pixel's upper edge. The steep part is the same walk with the axes swapped, so a circle's
// outline has eight-fold symmetry, and the two walks overlap by enough to leave no gap.
template <class Plot>
void traceFlatPart(long long a, long long b, Plot plot) {
  const long long a2 = a * a, b2 = b * b;
  long long y = b;
  for (long long x = 0; x <= a; ++x) {
    // Down while the midpoint below lies outside: 4 (b2 x^2 + a2 (y - 1/2)^2 - a2 b2) > 0,
    // summed so that no partial result leaves 64 bits for radii up to 32767.
    while (y > 0 && a2 * ((2 * y - 1) * (2 * y - 1) - 4 * b2) + 4 * b2 * x * x > 0) --y;
    if (2 * b2 * x > a2 * (2 * y + 1)) return;
    plot(x, y);
  }
}

// The outline's offsets (x right, y up) in all four quarters: the flat and the steep part of one
// quarter, each mirrored.
template <class Plot>
void traceOutline(long long a, long long b, Plot plot) {
  const auto plotMirrored = [&](long long x, long long y) {
    plot(x, y);
    plot(-x, y);
    plot(x, -y);
    plot(-x, -y);
  };
  traceFlatPart(a, b, plotMirrored);
  traceFlatPart(b, a, [&](long long y, long long x) { plotMirrored(x, y); });
}

// The angle of the offset as seen on the screen, from 0 to 2 pi.
double angleOf(long long x, long long y) {
  const double angle = std::atan2(static_cast<double>(y), static_cast<double>(x));
  return angle < 0 ? angle + fullTurn : angle;
}

// How far apart two angles lie around the circle.
double angularDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, fullTurn - d);
}

// The outline point nearest an angle, of those seen so far.
struct NearestPoint {
  double angle;
  double distance = std::numeric_limits<double>::infinity();
  long long x = 0, y = 0;

  void consider(long long px, long long py, double pointAngle) {
    const double d = angularDistance(pointAngle, angle);
    if (d >= distance) return;
    distance = d;
    x = px;
    y = py;
  }
};

// The points whose angle lies on the arc, counter-clockwise from start to end; the centre, the
// whole outline of radius 0, lies on every arc. An arc shorter than the spacing of the outline's
// points may hold none of them; it lights the points nearest its two ends, so that no arc is
// lost.
template <class Plot>
void traceArc(long long a, long long b, const CircleArc& arc, Plot plot) {
  const double start = std::fabs(arc.startAngle), end = std::fabs(arc.endAngle);
  NearestPoint nearStart{start}, nearEnd{end};
  bool anyOnArc = false;
  traceOutline(a, b, [&](long long x, long long y) {
    const double angle = angleOf(x, y);
    const bool within =
        start <= end ? start <= angle && angle <= end : angle >= start || angle <= end;
    if (within || (x == 0 && y == 0)) {
      plot(x, y);
      anyOnArc = true;
    }
    nearStart.consider(x, y, angle);
    nearEnd.consider(x, y, angle);
  });
  if (anyOnArc) return;
  plot(nearStart.x, nearStart.y);
  plot(nearEnd.x, nearEnd.y);
}

void drawOutline(double centreX, double centreY, double radius, double colour,
                 std::optional<CircleArc> arc, double aspect) {
  checkBreak();
  const double r = std::nearbyint(radius);
  if (!(r >= 0) || std::isnan(aspect)) stopWithFailure("Illegal function call");
  if (r > largestRadius) stopWithFailure("Overflow");
  if (arc && !(std::fabs(arc->startAngle) <= fullTurn && std::fabs(arc->endAngle) <= fullTurn))
    stopWithFailure("Illegal function call");
  aspect = std::fabs(aspect);
  const auto a = static_cast<long long>(aspect <= 1 ? r : std::nearbyint(r / aspect));
  const auto b = static_cast<long long>(aspect <= 1 ? std::nearbyint(r * aspect) : r);
  const long long cx = pixelPosition(centreX), cy = pixelPosition(centreY);
  const int index = drawnColour(colour);
  const auto plotOffset = [&](long long x, long long y) { plotPixel(cx + x, cy - y, index); };
  if (arc) {
    traceArc(a, b, *arc, plotOffset);
  } else {
    traceOutline(a, b, plotOffset);
  }
}

}  // namespace

void drawCircle(double centreX, double centreY, double radius, double colour) {
  drawOutline(centreX, centreY, radius, colour, std::nullopt, 1);
}

void drawCircle(double centreX, double centreY, double radius, double colour, double aspect) {
  drawOutline(centreX, centreY, radius, colour, std::nullopt, aspect);
}

void drawCircle(double centreX, double centreY, double radius, double colour, CircleArc arc) {
  drawOutline(centreX, centreY, radius, colour, arc, 1);
}

void drawCircle(double centreX, double centreY, double radius, double colour, CircleArc arc,
                double aspect) {
  drawOutline(centreX, centreY, radius, colour, arc, aspect);
}
