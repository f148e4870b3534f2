// The one parameter set of the viewer and the mapping between pixels and plane points.
#pragma once

#include <string>

#include "state/draw_mode.h"

struct ViewParameters {
  std::string drawMode = drawModeName::pset;  // a draw mode's name, maybe with trailing blanks
  float cancelFlag = 0;
  float colourFactor = 0;
  float iterationLimit = 50;
  double escapeRadius = 2;
  float abortFlag = 0;
  double planeXMax = 0.5;
  double planeXMin = -2;
  double planeYMax = 1;
  double planeYMin = -1;
  double screenX1 = 0;
  double screenY1 = 0;
  double screenX2 = 600;
  double screenY2 = 460;
  double scaleX = 0;
  double scaleY = 0;
};

// The view the program starts with: the initial values above.
inline const ViewParameters defaultView;

// The program's one parameter set, kept in the program state.
extern ViewParameters& viewParameters;

struct PlanePoint {
  double cr, ci;
};

void computeScales();
PlanePoint pixelToPlane(float x, float y);
PlanePoint pixelToPlane(const ViewParameters& v, float x, float y);
// The press corner a becomes (planeXMin, planeYMin), the release corner b (planeXMax, planeYMax).
// A selection that maps to no finite window leaves the plane window as it is.
void selectionToPlane(float ax, float ay, float bx, float by);
