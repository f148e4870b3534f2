/*
 * Flattens the view parameters and the render cursor into named values, handed one by one to a
 * local JsonLine that then gives the finished text.
 */
#include "state_line.h"

#include "replay/json_line.h"

std::string stateLine(const StateValues& state) {
  const ViewParameters& v = state.view;
  JsonLine line;
  line.field("drawMode", v.drawMode);
  line.field("cancelFlag", v.cancelFlag);
  line.field("colourFactor", v.colourFactor);
  line.field("iterationLimit", v.iterationLimit);
  line.field("escapeRadius", v.escapeRadius);
  line.field("abortFlag", v.abortFlag);
  line.field("planeXMax", v.planeXMax);
  line.field("planeXMin", v.planeXMin);
  line.field("planeYMax", v.planeYMax);
  line.field("planeYMin", v.planeYMin);
  line.field("screenX1", v.screenX1);
  line.field("screenY1", v.screenY1);
  line.field("screenX2", v.screenX2);
  line.field("screenY2", v.screenY2);
  line.field("scaleX", v.scaleX);
  line.field("scaleY", v.scaleY);
  // The cursor's members are plain x and y, so the keys add a prefix to tell them from the other
  // coordinates.
  line.field("cursorX", state.cursor.x);
  line.field("cursorY", state.cursor.y);
  // The whole vector goes under one key, so a text is known only by its position.
  line.field("fields", state.fields);
  return line.str();
}
