#include "control/zoom.h"

#include <algorithm>
#include <limits>
#include <string>

#include "dialogs/field_texts.h"
#include "dialogs/properties_dialog.h"
#include "services/number_text.h"
#include "state/program_state.h"
#include "state/view_parameters.h"
#include "state/widget_table.h"

namespace {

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
  for (int i = widgetNumber::firstField; i <= widgetNumber::lastField; ++i) {
    if (i == limitField) {
      const float limit = viewParameters.iterationLimit;
      writeField(i, formatNumberWithin(limit, fieldTextWidth), limit);
    } else {
      const double value = viewParameters.*fieldParameters[i];
      writeField(i, formatNumberWithin(value, fieldTextWidth), value);
    }
  }
}

void readFieldTexts() {
  for (int i = widgetNumber::firstField; i <= widgetNumber::lastField; ++i) {
    if (i == limitField) {
      viewParameters.iterationLimit = limitOf(fieldValue(i));
    } else {
      viewParameters.*fieldParameters[i] = fieldValue(i);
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
