// Everything the program keeps from its start to its end, in one record, so that a fresh start
// is one assignment and misses nothing. Each layer reaches its own records by their names.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "state/render_cursor.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"

// A rectangle as large as the screen records 2 x 640 + 2 x 480 pixels.
constexpr int outlineTrailCapacity = 2240;

// Recorded pixels at indices 1 to count (the caller's count); index 0 is never used.
struct OutlineTrail {
  std::array<float, outlineTrailCapacity + 1> x{}, y{}, colour{};
};

// The background under the menu and the dialogs: 11099 words once the program has started.
using SaveArea = std::vector<std::uint32_t>;
constexpr std::size_t saveAreaWords = 11099;
extern SaveArea& saveArea;

// What a numeric field was last written from. A text that still reads the same gives this value
// back, so a zoom keeps the full precision of its numbers, not only what ten characters show.
struct WrittenField {
  std::string text;
  double value = 0;
};

// What the main loop keeps from pass to pass.
struct MainLoopState {
  RenderCursor cursor;
  float answer = 0;  // the last warning answer since the limit was last 400 or less
  float buttons = 0, x = 0, y = 0;
  float startX = 0, startY = 0;  // where the left button went down
  float endX = 0, endY = 0;      // where the pointer was when the outline was last drawn
  float trailCount = 0;
};

struct ProgramState {
  ViewParameters view;
  WidgetTable widgets;
  FieldTexts defaultTexts;
  FieldTexts backupTexts;  // the dialog's texts as it opened, for a cancel
  std::array<WrittenField, widgetNumber::lastField + 1> writtenFields;
  OutlineTrail outlineTrail;
  SaveArea saveArea;
  MainLoopState mainLoop;
};

extern ProgramState programState;
