// The line of a `state` step: every field by its name, in order, its number as the program
// holds it.
#include "state_line.h"

#include <gtest/gtest.h>

#include <string>

TEST(StateLine, EveryFieldInOrder) {
  StateValues state;
  state.view.drawMode = "XOR ";
  state.view.colourFactor = 0.32f;
  state.view.abortFlag = 1;
  state.view.planeXMin = -1.5833333333333333;
  state.view.scaleX = 1.0 / 240;
  state.cursor = {94, 188};
  state.fields = {"-2        ", " 50       "};
  EXPECT_EQ(stateLine(state),
            R"({"drawMode":"XOR ","cancelFlag":0,"colourFactor":0.32,"iterationLimit":50,)"
            R"("escapeRadius":2,"abortFlag":1,"planeXMax":0.5,"planeXMin":-1.5833333333333333,)"
            R"("planeYMax":1,"planeYMin":-1,"screenX1":0,"screenY1":0,"screenX2":600,)"
            R"("screenY2":460,"scaleX":0.004166666666666667,"scaleY":0,"cursorX":94,)"
            R"("cursorY":188,"fields":["-2        "," 50       "]})");
}
