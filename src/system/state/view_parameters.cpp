#include "state/view_parameters.h"

#include <cmath>

namespace {

bool isFinite(PlanePoint p) {
  return std::isfinite(p.cr) && std::isfinite(p.ci);
}

}  // namespace

void computeScales() {
  auto& v = viewParameters;
  v.scaleX = (v.planeXMax - v.planeXMin) / (v.screenX2 - v.screenX1);
  v.scaleY = (v.planeYMax - v.planeYMin) / (v.screenY2 - v.screenY1);
}

PlanePoint pixelToPlane(float x, float y) {
  return pixelToPlane(viewParameters, x, y);
}

PlanePoint pixelToPlane(const ViewParameters& v, float x, float y) {
  return {(x - v.screenX1) * v.scaleX + v.planeXMin, (y - v.screenY1) * v.scaleY + v.planeYMin};
}

void selectionToPlane(float ax, float ay, float bx, float by) {
  computeScales();
  // Both corners are mapped through the old window before any of it changes.
  const PlanePoint a = pixelToPlane(ax, ay);
  const PlanePoint b = pixelToPlane(bx, by);
  // A screen window of no width or height has no scale, and a plane window near the largest
  // reals can overflow: such a selection names no plane window. The old one stays, so that the
  // dialog opens with numbers it can show and the user can mend the screen window there.
  if (!isFinite(a) || !isFinite(b)) return;
  auto& v = viewParameters;
  v.planeXMin = a.cr;
  v.planeXMax = b.cr;
  v.planeYMin = a.ci;
  v.planeYMax = b.ci;
}
