// Reading a replay script from a file, as the replay tool reads its script and the viewer the
// recording it plays.
#pragma once

#include <string>

#include "script/script.h"

// The script in the file at path, or on standard input for "-". A refusal is a ScriptError
// that names where the script came from: "cannot read PATH", or "PATH: line N: what is wrong"
// ("standard input: line N: ..."). A script that comes as bytes is refused by parseScript
// alone, "line N: what is wrong", and its reader names it.
Script readScriptFile(const std::string& path);
