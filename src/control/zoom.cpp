#include "control/zoom.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "dialogs/field_texts.h"
#include "dialogs/properties_dialog.h"
#include "platform/number_text.h"
#include "shared/program_state.h"
#include "shared/view_parameters.h"
#include "shared/widget_table.h"

namespace {

constexpr std::size_t fieldWidth = 10;
constexpr int fieldCount = 10;

// The parameters in the order of the fields. Field 2, the iteration limit, is the one 32-bit
// parameter.
constexpr int limitField = 2;
constexpr std::array<double ViewParameters::*, fieldCount + 1> wideParameters = {
    nullptr,
    &ViewParameters::escapeRadius,
    nullptr,
    &ViewParameters::planeXMin,
    &ViewParameters::planeXMax,
    &ViewParameters::planeYMin,
    &ViewParameters::planeYMax,
    &ViewParameters::screenX1,
    &ViewParameters::screenX2,
    &ViewParameters::screenY1,
    &ViewParameters::screenY2,
};

auto& writtenFields = programState.writtenFields;

void writeField(int i, const std::string& text, double value) {
  widgetTable[i].text = text;
  writtenFields[i] = {widgetTable[i].text.str(), value};
}

double fieldValue(int i) {
  const std::string text = widgetTable[i].text.str();
  return text == writtenFields[i].text ? writtenFields[i].value : parseNumber(text);
}

// Beyond the range of 32-bit reals a limit would become infinity, which no number text can
// show: the warning could not print it. The largest 32-bit real of its sign stands in; the
// iteration counter stops far below it either way.
float limitOf(double value) {
  constexpr double largest = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(value, -largest, largest));
}

}  // namespace

void writeFieldTexts() {
  for (int i = 1; i <= fieldCount; ++i) {
    if (i == limitField) {
      const float limit = viewParameters.iterationLimit;
      writeField(i, formatNumberWithin(limit, fieldWidth), limit);
    } else {
      const double value = viewParameters.*wideParameters[i];
      writeField(i, formatNumberWithin(value, fieldWidth), value);
    }
  }
}

void readFieldTexts() {
  for (int i = 1; i <= fieldCount; ++i) {
    if (i == limitField) {
      viewParameters.iterationLimit = limitOf(fieldValue(i));
    } else {
      viewParameters.*wideParameters[i] = fieldValue(i);
    }
  }
}

void zoomAndEdit(float startX, float startY, float endX, float endY, RenderCursor& cursor) {
  // A cancel gives back exactly the view that was zoomed, not its ten-character texts.
  const ViewParameters before = viewParameters;
  writeFieldTexts();
  saveFieldTexts();
  selectionToPlane(startX, startY, endX, endY);
  writeFieldTexts();
  runPropertiesDialog();
  if (viewParameters.cancelFlag == 0) {
    readFieldTexts();
    cursor = {cursorPosition(viewParameters.screenX1), cursorPosition(viewParameters.screenY1)};
  } else {
    viewParameters = before;
  }
  viewParameters.cancelFlag = 0;
}
