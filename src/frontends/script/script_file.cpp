#include "script/script_file.h"

#include <fstream>
#include <iostream>

namespace {

Script parseNamed(std::istream& in, const std::string& name) {
  try {
    return parseScript(in);
  } catch (const ScriptError& error) {
    throw ScriptError(name + ": " + error.what());
  }
}

}  // namespace

Script readScriptFile(const std::string& path) {
  if (path == "-") return parseNamed(std::cin, "standard input");
  std::ifstream file(path);
  if (!file) throw ScriptError("cannot read " + path);
  return parseNamed(file, path);
}
