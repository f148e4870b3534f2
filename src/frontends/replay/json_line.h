// One JSON object on one line, written field by field. Numbers are written so that they
// read back exactly, as the type they are held in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The shortest text that reads back as the same value; "null" when it is not finite.
std::string jsonNumber(float value);
std::string jsonNumber(double value);
// Quoted, with '"', '\\' and every byte outside printable ASCII escaped as \u00XX (a byte
// above 127 is read as Latin-1).
std::string jsonString(std::string_view text);

class JsonLine {
 public:
  void field(std::string_view name, float value) { add(name, jsonNumber(value)); }
  void field(std::string_view name, double value) { add(name, jsonNumber(value)); }
  void field(std::string_view name, std::string_view text) { add(name, jsonString(text)); }
  void field(std::string_view name, const std::vector<std::string>& texts);
  // The object as it stands, closed.
  std::string str() const { return text_ + "}"; }

 private:
  void add(std::string_view name, const std::string& value);
  std::string text_ = "{";
};
