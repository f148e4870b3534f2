// The line a `state` step of a replay writes: the view parameters, the render cursor and the texts
// of the numeric fields, one JSON object whose numbers read back exactly as the program holds them.
#pragma once

#include <string>
#include <vector>

#include "state/render_cursor.h"
#include "state/view_parameters.h"

// What the line shows, as the program has it at the step's poll.
struct StateValues {
  ViewParameters view;
  RenderCursor cursor;              // where the main loop's render goes on
  std::vector<std::string> fields;  // the texts of the numeric fields, top to bottom
};

std::string stateLine(const StateValues& state);
