/*
 * Builds a JSON object as text that stays open while fields are added. The field methods turn
 * their value into JSON first and hand it to add, which writes it as it is; str closes only a
 * copy, so more fields may follow.
 */
#include "replay/json_line.h"

#include <cmath>
#include <cstdio>

#include "backend/decimal_text.h"

namespace {

template <typename Real>
std::string shortestNumber(Real value) {
  // JSON has no way to write infinity or NaN.
  if (!std::isfinite(value)) return "null";
  return shortestDecimal(value);
}

std::string escaped(unsigned char c) {
  if (c == '"') return "\\\"";
  if (c == '\\') return "\\\\";
  if (c >= ' ' && c <= '~') return std::string(1, static_cast<char>(c));
  char text[8];
  std::snprintf(text, sizeof text, "\\u%04x", c);
  return text;
}

}  // namespace

std::string jsonNumber(float value) {
  return shortestNumber(value);
}
std::string jsonNumber(double value) {
  return shortestNumber(value);
}

std::string jsonString(std::string_view text) {
  std::string quoted = "\"";
  // Without the cast, a byte above 127 could reach the escape as a negative number where char is
  // signed.
  for (const char c : text) quoted += escaped(static_cast<unsigned char>(c));
  return quoted + "\"";
}

void JsonLine::field(std::string_view name, const std::vector<std::string>& texts) {
  std::string list = "[";
  for (const std::string& text : texts) {
    if (list.size() > 1) list += ",";
    list += jsonString(text);
  }
  add(name, list + "]");
}

void JsonLine::add(std::string_view name, const std::string& value) {
  if (text_.size() > 1) text_ += ",";
  text_ += jsonString(name) + ":" + value;
}
