#include "widgets/find_widget.h"

#include "state/widget_table.h"

namespace {

// Only A to Z change; a key text may hold any byte.
std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Strictly inside: the edge pixels belong to no widget.
bool inside(const Widget& w, float x, float y) {
  return w.x1 < x && x < w.x2 && w.y1 < y && y < w.y2;
}

}  // namespace

void findWidget(float x, float y, const std::string& key, std::string& kind, std::int16_t& index) {
  const bool menu = kind == "main";
  const std::int16_t first = menu ? widgetNumber::firstMenuItem : widgetNumber::firstDialogWidget;
  const std::int16_t last = menu ? widgetNumber::lastMenuItem : widgetNumber::lastDialogWidget;
  const std::string loweredKey = lowerCase(key);
  for (index = first; index <= last; ++index) {
    const Widget& w = widgetTable[index];
    const bool hit = key.empty() ? inside(w, x, y) : loweredKey == w.key.trimmed();
    if (hit) {
      kind = w.kind.str();
      return;
    }
  }
}
